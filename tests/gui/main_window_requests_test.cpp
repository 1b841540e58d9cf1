// The main window as the program runs it: its requests fetched on a thread of their own by the
// real HTTP client, against the simulated server over loopback, and message boxes that stay open,
// with the event loop going on inside them, until the test closes them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <utility>

#include "gui/threaded_request_runner.h"
#include "gui_test_support.h"
#include "main_window_fixture.h"
#include "sim/generator.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

// Long enough for any request of these tests on a loaded machine or under a sanitizer; a wait
// that runs out is a failure, never a measure of speed.
constexpr int kPatienceMs = 180000;

// Message boxes as modal boxes behave: each runs an event loop of its own, in which the window's
// timers and answers go on, until it is closed. The test's step for the next box runs inside that
// loop; the box closes when the step returns (at once when there is none).
class ModalBoxes {
 public:
  explicit ModalBoxes(testing::RecordingDialogs& dialogs) {
    dialogs.whileShown = [this] { Open(); };
  }
  void WhileNextOpen(std::function<void()> step) { step_ = std::move(step); }
  int Opened() const { return opened_; }

 private:
  void Open() {
    ++opened_;
    const std::function<void()> step = std::exchange(step_, nullptr);
    QEventLoop box;
    QTimer::singleShot(0, &box, [&] {
      if (step) step();
      box.quit();
    });
    box.exec();
  }

  std::function<void()> step_;
  int opened_ = 0;
};

// What the Player Games page shows: its rows and every box of its statistics.
struct PlayerGamesView {
  int rows = 0;
  int stored = 0;
  std::vector<std::string> labels;
  std::vector<std::string> competitors;
  std::string alias;
  bool operator==(const PlayerGamesView&) const = default;
};

void PrintTo(const PlayerGamesView& view, std::ostream* os) {
  *os << view.rows << " rows, " << view.stored << " stored, labels "
      << ::testing::PrintToString(view.labels) << ", competitors "
      << ::testing::PrintToString(view.competitors) << ", alias " << view.alias;
}

class MainWindowRequestsTest : public MainWindowTest {
 protected:
  explicit MainWindowRequestsTest(sim::World world = testing::AlphaWorld())
      : MainWindowTest(std::move(world)) {}

  ~MainWindowRequestsTest() override {
    // An answer still on its way is dropped while the window it was for still stands.
    runner_.Abandon();
    Idle();
    window_.reset();
  }

  TForm1& Window() {
    if (!window_) {
      window_ = std::make_unique<TForm1>(
          MonitorServices{db_, threadedLoader_, dialogs_, clock_, env_, registry_, bias_,
                          "127.0.0.1:" + std::to_string(server_.Port())},
          desktop_, dir_ / "data", *threadedHttp_, shell_, &runner_, &progress_);
    }
    return *window_;
  }
  // The window shown, its start-up's lookup ended.
  TForm1& Shown() {
    TForm1& form = Window();
    form.show();
    EXPECT_TRUE(Idle());
    return form;
  }
  // Waits, with the event loop running, until every request of the window has ended and its
  // boxes were closed.
  bool Idle() {
    return QTest::qWaitFor([this] { return !runner_.Busy(); }, kPatienceMs);
  }
  // One tick, run to its end.
  void Tick() {
    Window().Timer1Timer();
    ASSERT_TRUE(Idle());
  }
  void Search(const QString& alias, bool allGames) {
    PlayerGamesPage& page = *Window().PlayerGames;
    testing::Child<QLineEdit>(page, "EditAliesFilter")->setText(alias);
    (allGames ? testing::Child<QRadioButton>(page, "RBModeAll")
              : testing::Child<QRadioButton>(page, "RBModeCurr"))
        ->setChecked(true);
    testing::Child<QPushButton>(page, "ButtonSearchPlayer")->click();
  }
  QString Status() { return Window().StatusText->text(); }
  int Asked(const char* mode) { return server_.RequestCount(sim::XmlModeKey(mode)); }
  int BoxesShown() { return static_cast<int>(dialogs_.errors.size() + dialogs_.messages.size()); }

  PlayerGamesView ShownPlayerGames() {
    PlayerGamesPage& page = *Window().PlayerGames;
    PlayerGamesView view;
    view.rows = testing::Child<QTableView>(page, "DBGridPlayerGames")->model()->rowCount();
    view.stored = db_.PlayerGames.RecordCount();
    for (const QLabel* label :
         {testing::Child<QLabel>(page, "LabelGlicko"), testing::Child<QLabel>(page, "LabelScore"),
          testing::Child<QLabel>(page, "LabelCurrentGames"),
          testing::Child<QLabel>(page, "LabelTotalGames"),
          testing::Child<QLabel>(page, "LabelSelectedGames"),
          testing::Child<QLabel>(page, "LabelWinnings"), testing::Child<QLabel>(page, "LabelDraws"),
          testing::Child<QLabel>(page, "LabelDefeats"),
          testing::Child<QLabel>(page, "LabelName")}) {
      view.labels.push_back(label->text().toStdString());
    }
    view.labels.push_back(testing::Child<QGroupBox>(page, "GBoxPlayerInfo")->title().toStdString());
    for (int i = 0; i < testing::Child<QComboBox>(page, "CBCompetitorFilter")->count(); ++i) {
      view.competitors.push_back(
          testing::Child<QComboBox>(page, "CBCompetitorFilter")->itemText(i).toStdString());
    }
    view.alias = testing::Child<QLineEdit>(page, "EditAliesFilter")->text().toStdString();
    return view;
  }

  ModalBoxes boxes_{dialogs_};
  std::atomic<bool> cancel_{false};
  TransferProgress progress_;
  std::unique_ptr<Http> threadedHttp_ =
      MakeCurlHttp({.connectTimeout = 2000ms, .cancel = &cancel_, .progress = &progress_});
  HttpXmlLoader threadedLoader_{*threadedHttp_};
  ThreadedRequestRunner runner_{cancel_};
  std::unique_ptr<TForm1> window_;
};

// The user's own request, however often, leaves the periodic check where it was timed.
TEST_F(MainWindowRequestsTest, TheUsersOwnRequestLeavesTheNextCheckWhereItWas) {
  TForm1& form = Shown();
  Tick();
  const std::string ticked = Status().toStdString();
  const size_t at = ticked.find(" Next check at ");
  ASSERT_NE(at, std::string::npos) << ticked;
  const std::string nextCheck = ticked.substr(at, ticked.find('.', at) - at);
  const int interval = form.Timer1->interval();
  Later(5);
  Search(QStringLiteral("alpha"), false);
  ASSERT_TRUE(Idle());
  EXPECT_THAT(Status().toStdString(), HasSubstr(nextCheck));
  EXPECT_EQ(form.Timer1->interval(), interval);
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

// A test of a table names itself after its case.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& tested) {
  return tested.param.name;
}

// A box waits for a click, and the monitor must not wait with it: the ticks falling due while the
// box of a failed one is open run, the same outage opens no second box, and the first good check
// ends the outage.
TEST_F(MainWindowRequestsTest, TicksGoOnWhileTheBoxOfAFailedOneIsOpenAndAnOutageIsToldOnce) {
  TForm1& form = Shown();
  Tick();
  ASSERT_THAT(dialogs_.errors, IsEmpty());

  server_.SetFault(sim::XmlModeKey("games_current"), sim::Fault{0ms, 503});
  Later(10);
  const std::string outageStart = clock_.now.Format("HH:mm:ss");
  int askedWhileOpen = -1;
  int boxesWhileOpen = -1;
  QString statusWhileOpen;
  boxes_.WhileNextOpen([&] {
    const int asked = Asked("games_current");
    for (int tick = 0; tick < 2; ++tick) {
      Later(10);
      form.Timer1Timer();
      ASSERT_TRUE(Idle());
    }
    askedWhileOpen = Asked("games_current") - asked;
    boxesWhileOpen = BoxesShown();
    statusWhileOpen = Status();
  });
  Tick();
  EXPECT_EQ(boxes_.Opened(), 1);
  EXPECT_THAT(dialogs_.errors, ElementsAre(HasSubstr("503")));
  EXPECT_GE(askedWhileOpen, 2);  // the server heard both ticks behind the box
  EXPECT_EQ(boxesWhileOpen, 1);
  EXPECT_THAT(statusWhileOpen.toStdString(),
              StartsWith("Server not reachable since " + outageStart + ": "));

  server_.ClearFaults();
  Later(10);
  const std::string backAt = clock_.now.Format("HH:mm:ss");
  Tick();
  EXPECT_THAT(Status().toStdString(), StartsWith("Server reachable again since " + backAt + ": "));
  EXPECT_EQ(BoxesShown(), 1);

  // The outage over, the next failure is news again.
  server_.SetFault(sim::XmlModeKey("games_current"), sim::Fault{0ms, 503});
  Later(10);
  Tick();
  Later(10);
  Tick();
  EXPECT_EQ(dialogs_.errors.size(), 2u);
  EXPECT_EQ(boxes_.Opened(), 2);
}

// How a players refresh is asked for: by the user, or by a tick when it is due.
struct RefreshCase {
  const char* name;
  bool byCommand;  // Update players; else a tick with the refresh due
};
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class FailingPlayersRefreshTest : public MainWindowRequestsTest,
                                  public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(FailingPlayersRefreshTest, WithManyPlayersReportsOnce) {
  TForm1& form = Shown();
  Tick();
  for (int32_t id = 500; id < 511; ++id) {
    TS_PLAYER player;
    player.player_id = id;
    db_.AppendPlayer(player);
  }
  ASSERT_EQ(BoxesShown(), 0);
  const int asked = Asked("player_info");
  server_.SetFault(sim::kXmlPath, sim::Fault{0ms, 503});
  Later(10);
  if (GetParam().byCommand) {
    testing::Child<QAction>(form, "Updateplayers1")->trigger();
    ASSERT_TRUE(Idle());
    EXPECT_THAT(dialogs_.messages,
                ElementsAre(StartsWith("127.0.0.1:" + std::to_string(server_.Port()) +
                                       " does not allowed\n"),
                            "Players were updated"));
    EXPECT_THAT(dialogs_.errors, IsEmpty());
  } else {
    Later(24 * 60);  // the daily players refresh falls due
    Tick();
    EXPECT_EQ(BoxesShown(), 1);
  }
  EXPECT_LE(Asked("player_info"), asked + 1);
  EXPECT_EQ(boxes_.Opened(), BoxesShown());
}

INSTANTIATE_TEST_SUITE_P(MainWindowRequests, FailingPlayersRefreshTest,
                         ::testing::Values(RefreshCase{"ByUpdatePlayers", true},
                                           RefreshCase{"ByADueTick", false}),
                         CaseName<RefreshCase>);

// Why no monitored player could be read at the start.
struct UnreadablePlayerCase {
  const char* name;
  const char* alias;  // in the game client's settings
  bool downAtStart;   // the server answers nothing during the start-up
};
void PrintTo(const UnreadablePlayerCase& c, std::ostream* os) { *os << c.name; }

class UnreadablePlayerTest : public MainWindowRequestsTest,
                             public ::testing::WithParamInterface<UnreadablePlayerCase> {
 protected:
  UnreadablePlayerTest() : MainWindowRequestsTest(testing::AlphaHistoryWorld()) {
    testing::WriteText(dir_ / "profile" / "Tarn Frontlines" / "settings.ini",
                       std::string("[misc]\nlast_network_alias=") + GetParam().alias + "\n");
  }
};

// While no monitored player could be read, the start-up is not finished; a window hidden in the
// tray and shown again must still show what the user had searched and chosen.
TEST_P(UnreadablePlayerTest, AHideAndShowLeavesThePlayerGamesAsTheyWere) {
  if (GetParam().downAtStart) server_.SetFault(sim::kXmlPath, sim::Fault{0ms, 503});
  TForm1& form = Shown();
  server_.ClearFaults();
  ASSERT_TRUE(form.RunState().FirstRun());
  ASSERT_FALSE(form.RunState().ServerClient());

  Search(QStringLiteral("alpha"), true);
  ASSERT_TRUE(Idle());
  PlayerGamesPage& page = *form.PlayerGames;
  testing::Child<QComboBox>(page, "CBMapFilter")->setCurrentIndex(3);
  const PlayerGamesView searched = ShownPlayerGames();
  ASSERT_EQ(searched.rows, 6);
  const QString map = testing::Child<QComboBox>(page, "CBMapFilter")->currentText();
  const int maps = testing::Child<QComboBox>(page, "CBMapFilter")->count();
  const int asked = server_.RequestCount(sim::kXmlPath);
  const int boxes = BoxesShown();

  form.hide();
  form.show();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(ShownPlayerGames(), searched);
  EXPECT_EQ(testing::Child<QComboBox>(page, "CBMapFilter")->currentText(), map);
  EXPECT_EQ(testing::Child<QComboBox>(page, "CBMapFilter")->count(), maps);
  EXPECT_EQ(server_.RequestCount(sim::kXmlPath), asked);
  EXPECT_EQ(BoxesShown(), boxes);
}

INSTANTIATE_TEST_SUITE_P(MainWindowRequests, UnreadablePlayerTest,
                         ::testing::Values(UnreadablePlayerCase{"UnknownAlias", "nobody", false},
                                           UnreadablePlayerCase{"ServerDownAtStart", "alpha",
                                                                true}),
                         CaseName<UnreadablePlayerCase>);

// What becomes of the monitored player while a tick's answer for him is on its way.
struct ReplacedPlayerCase {
  const char* name;
  const char* successor;  // saved after the deletion; none: nobody is monitored
  std::vector<int64_t> games;
};
void PrintTo(const ReplacedPlayerCase& c, std::ostream* os) { *os << c.name; }

class ReplacedPlayerTest : public MainWindowRequestsTest,
                           public ::testing::WithParamInterface<ReplacedPlayerCase> {};

// A tick's answer that arrives after the monitored player was given up belongs to nobody: it is
// neither announced nor merged into the games of a player saved in his place.
TEST_P(ReplacedPlayerTest, AnAnswerForHimIsDropped) {
  TForm1& form = Shown();
  Tick();
  Monitor& monitor = form.RunState();
  const int messages = monitor.Alerts().Messages().Count();
  const std::string tray = form.SystemTray().ImageFile();

  server_.Edit([](sim::World& w) { w.MoveCompetitor(101); });
  server_.SetFault(sim::XmlModeKey("games_current"), sim::Fault{.delay = 300ms});
  Later(10);
  form.Timer1Timer();
  // Nothing can be applied before the event loop runs again.
  ASSERT_TRUE(runner_.InFlight());
  ASSERT_TRUE(monitor.DeleteMonitoredPlayer());
  const char* successor = GetParam().successor;
  if (successor) monitor.SaveMonitoredPlayer(successor, PreviousPlayerRow::Replaced);
  ASSERT_TRUE(Idle());

  EXPECT_EQ(monitor.Alerts().Messages().Count(), messages);
  EXPECT_EQ(form.SystemTray().ImageFile(), tray);
  std::vector<int64_t> stored;
  for (int r = 1; r <= db_.CurrentGames.RecordCount(); ++r) {
    db_.CurrentGames.SetRecNo(r);
    stored.push_back(db_.CurrentGames.Field("game_id").AsInt());
  }
  EXPECT_EQ(stored, GetParam().games);
  EXPECT_EQ(monitor.MonitoredAlias(), successor ? successor : "");
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(MainWindowRequests, ReplacedPlayerTest,
                         ::testing::Values(ReplacedPlayerCase{"Deleted", nullptr, {}},
                                           ReplacedPlayerCase{"ReplacedByBeta", "beta", {100}}),
                         CaseName<ReplacedPlayerCase>);

// A world in which alpha has a long history, so that an "All games" search over a slow line
// takes a while.
sim::World LongHistoryWorld() {
  sim::World world = testing::AlphaWorld();
  sim::GameGenerator(11).AddHistory(world, 42, 2500, 100000, sim::SimNow());
  return world;
}

class MainWindowSlowSearchTest : public MainWindowRequestsTest {
 protected:
  MainWindowSlowSearchTest() : MainWindowRequestsTest(LongHistoryWorld()) {}
};

// While a long search comes in, the window goes on (a timer of no interval keeps firing), its
// tables stay as they were, and the status line tells how far the transfer is; the result is
// shown when the answer is whole.
TEST_F(MainWindowSlowSearchTest, TheWindowGoesOnWhileASlowSearchRunsAndShowsItsResultWhenWhole) {
  TForm1& form = Shown();
  Search(QStringLiteral("alpha"), false);  // his running games: a short answer
  ASSERT_TRUE(Idle());
  const PlayerGamesView before = ShownPlayerGames();
  ASSERT_EQ(before.rows, 2);
  server_.SetFault(sim::XmlModeKey("games_all"), sim::Fault{.bytesPerSecond = 400000});
  int beatsInFlight = 0;
  QTimer heartbeat;
  heartbeat.setInterval(0);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    if (runner_.InFlight()) ++beatsInFlight;
  });
  heartbeat.start();

  Search(QStringLiteral("alpha"), true);
  ASSERT_TRUE(runner_.InFlight());
  EXPECT_FALSE(testing::Child<QPushButton>(*form.PlayerGames, "ButtonSearchPlayer")->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !runner_.InFlight() || Status().contains(QStringLiteral(" MB")); },
      kPatienceMs));
  ASSERT_TRUE(runner_.InFlight());
  EXPECT_THAT(Status().toStdString(),
              MatchesRegex("Fetching all games of alpha: [0-9]+\\.[0-9] of [0-9]+\\.[0-9] MB"));
  EXPECT_GT(progress_.received.load(), 0);
  EXPECT_EQ(ShownPlayerGames(), before);

  ASSERT_TRUE(Idle());
  heartbeat.stop();
  EXPECT_GT(beatsInFlight, 1);
  const PlayerGamesView found = ShownPlayerGames();
  EXPECT_EQ(found.rows, 2502);
  EXPECT_EQ(found.stored, 2502);
  EXPECT_EQ(testing::Child<QLabel>(*form.PlayerGames, "LabelTotalGames")->text(),
            QStringLiteral("2502"));
  EXPECT_TRUE(testing::Child<QPushButton>(*form.PlayerGames, "ButtonSearchPlayer")->isEnabled());
  EXPECT_EQ(testing::Child<QPushButton>(*form.PlayerGames, "ButtonSearchPlayer")->text(),
            QStringLiteral("Search"));
  EXPECT_THAT(Status().toStdString(), Not(HasSubstr("Fetching")));
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(MainWindowSlowSearchTest, CancelLeavesThePlayerGamesAsTheyWereAndTheNextSearchRuns) {
  TForm1& form = Shown();
  Search(QStringLiteral("alpha"), false);  // his running games: a short answer
  ASSERT_TRUE(Idle());
  const PlayerGamesView before = ShownPlayerGames();
  ASSERT_EQ(before.rows, 2);

  server_.SetFault(sim::XmlModeKey("games_all"), sim::Fault{.bytesPerSecond = 20000});
  Search(QStringLiteral("alpha"), true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress_.received.load() > 0; }, kPatienceMs));
  ASSERT_TRUE(runner_.InFlight());
  ASSERT_TRUE(form.CancelRequest->isVisible());
  EXPECT_FALSE(testing::Child<QAction>(form, "Loadcurrentgames1")->isEnabled());
  form.CancelRequest->click();
  ASSERT_TRUE(Idle());

  EXPECT_EQ(ShownPlayerGames(), before);
  EXPECT_FALSE(form.CancelRequest->isVisible());
  EXPECT_TRUE(testing::Child<QAction>(form, "Loadcurrentgames1")->isEnabled());
  EXPECT_TRUE(testing::Child<QPushButton>(*form.PlayerGames, "ButtonSearchPlayer")->isEnabled());
  EXPECT_EQ(testing::Child<QPushButton>(*form.PlayerGames, "ButtonSearchPlayer")->text(),
            QStringLiteral("Search"));
  EXPECT_THAT(dialogs_.errors, IsEmpty());

  // Cancel broke off that request only.
  server_.ClearFaults();
  Search(QStringLiteral("alpha"), true);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(ShownPlayerGames().rows, 2502);
}

}  // namespace
}  // namespace tarn
