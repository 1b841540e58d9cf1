/*
 * Drives MainForm over a real store in a fresh folder and a Monitor that talks to the fixture's
 * simulated server, while a RecordingView captures what the window is told. The cases follow the
 * window's life. FormCreate schedules the first tick, and FormShow applies the stored look and
 * place and lists the maps. RequestStarted and RequestEnded around each monitor request decide
 * whether the timer pauses and the commands are disabled, and FormClose stores the place.
 * SelectedGame and GlanceNow are checked against the store's games and the monitor's last check.
 */
#include "settings/main_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "app/monitor.h"
#include "platform/http.h"
#include "platform/xml.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/monitor_fixture.h"
#include "support/step_request_runner.h"

namespace tarn {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using namespace std::chrono_literals;

// What the window was asked to show, as one line per call.
class RecordingView : public MainFormView {
 public:
  void ShowToolBar(bool visible) override { calls.push_back(visible ? "tool bar" : "no tool bar"); }
  void SetBackgroundColor(const InterfaceColor& color) override {
    calls.push_back("background " + ColorPropertyText(color));
  }
  void SetFontColor(const InterfaceColor& color) override {
    calls.push_back("font " + ColorPropertyText(color));
  }
  // An absent value shows as "-", so one line records which of the four places were stored.
  void PlaceWindow(const FormProperties& stored) override {
    const auto part = [](const std::optional<int>& value) {
      return value ? std::to_string(*value) : std::string("-");
    };
    calls.push_back("place " + part(stored.top) + " " + part(stored.left) + " " +
                    part(stored.height) + " " + part(stored.width));
  }
  void ShowMapFilter(const std::vector<std::string>& shown) override { maps = shown; }
  // Every scheduled interval is kept in order; a 0 marks the timer being stopped while a request
  // is out.
  void ScheduleTick(int milliseconds) override { ticks.push_back(milliseconds); }
  void EnableServerCommands(bool enabled) override {
    calls.push_back(enabled ? "commands on" : "commands off");
  }
  // Decides whether SelectedGame reads the searched player's page or the current games.
  bool PlayerGamesShown() const override { return playerGamesShown; }

  std::vector<std::string> calls;
  std::vector<std::string> maps;
  std::vector<int> ticks;
  bool playerGamesShown = false;
};

class MonitorViewStub : public MonitorView {
 public:
  void ChangeImageTray(const std::string&) override {}
  void CaptionChanged(const std::string&) override {}
};

// The main window's logic over a store in a fresh folder and a monitor of the simulated server.
class MainFormTest : public testing::MonitorFixture {
 protected:
  // The store lives under "data" in the fixture's folder; the monitor and form are built later by
  // Form, so each case can choose its runner.
  MainFormTest() { db_.FormCreate(dir_ / "data"); }

  // With a runner, the monitor's requests wait for the test to step them.
  MainForm& Form(RequestRunner* runner = nullptr) {
    // Each call rebuilds both the monitor and the form over the same store, so a loop that calls
    // Form again starts from fresh objects but sees earlier writes.
    monitor_ =
        std::make_unique<Monitor>(MonitorServices{db_, loader_, dialogs_, clock_, env_, registry_,
                                                  bias_, ServerHost(), "HH:mm:ss", runner},
                                  &monitorView_);
    form_ = std::make_unique<MainForm>(
        MainFormServices{db_, *monitor_, clock_, *http_, shell_, env_}, view_);
    return *form_;
  }

  void SetProperty(const std::string& name, const std::string& value) {
    WriteInterfaceProperties(db_.InterfaceSettings, {{"", 0, name, value}});
  }
  std::string StoredProperty(const std::string& name) {
    const auto rows = db_.InterfaceSettings.CreateCursor();
    return rows->Locate("property_name", name) ? rows->Field("property_value").AsText() : "-";
  }
  DateTime In(int milliseconds) const {
    return DateTime(clock_.now.Days() + milliseconds / DateTime::kMsPerDay);
  }

  // A real curl client with a 2000 ms connect timeout; the Monitor is given ServerHost to reach
  // the simulated server.
  std::unique_ptr<Http> http_ = MakeCurlHttp({.connectTimeout = 2000ms});
  HttpXmlLoader loader_{*http_};
  TFormDBMonitor db_{dialogs_, clock_};
  testing::RecordingShell shell_;
  MonitorViewStub monitorView_;
  RecordingView view_;
  // Declared after the store and the view, so they are destroyed before the objects they refer to.
  std::unique_ptr<Monitor> monitor_;
  std::unique_ptr<MainForm> form_;
};

TEST_F(MainFormTest, ShowingAppliesTheStoredLookAndPlaceAndListsEveryMap) {
  SetProperty("Form1.ToolBar1.Visible", "0");
  SetProperty("Form1.Color", "255");             // red
  SetProperty("Form1.Font.Color", "-16777201");  // the desktop's button face
  SetProperty("Form1.Top", "30");
  SetProperty("Form1.Left", "40");
  SetProperty("Form1.Height", "300");
  SetProperty("Form1.Width", "500");
  // Another window's rows are none of this one's business.
  SetProperty("FormPlayer.Color", "65280");
  SetProperty("FormPlayer.Top", "7");

  Form().FormShow();
  // Calls come in the order tool bar, background, font, place, and only Form1's values appear. The
  // filter lists every map_name row, 28 in the shipped store, in table order.
  EXPECT_THAT(view_.calls, ElementsAre("no tool bar", "background 255", "font -16777201",
                                       "place 30 40 300 500"));
  std::vector<std::string> maps;
  const auto rows = db_.Maps.CreateCursor();
  for (rows->First(); !rows->Eof(); rows->Next()) maps.push_back(rows->Field("map_name").AsText());
  ASSERT_EQ(maps.size(), 28u);
  EXPECT_EQ(view_.maps, maps);
}

TEST_F(MainFormTest, AStoredValueThatIsNoValueIsReportedOnceTheRestIsApplied) {
  SetProperty("Form1.Color", "dark");
  SetProperty("Form1.Width", "640");
  MainForm& form = Form();
  // FormShow throws only after applying everything readable, so the checks after the catch still
  // see the place and maps.
  try {
    form.FormShow();
    ADD_FAILURE() << "nothing reported";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), EndsWith("\nForm1.Color: 'dark' is not a colour"));
  }
  // The shipped values of the others still apply; the colour that could not be read is left out.
  EXPECT_THAT(view_.calls, Contains(AllOf(StartsWith("place "), EndsWith(" 640"))));
  EXPECT_THAT(view_.calls, Not(Contains(StartsWith("background"))));
  EXPECT_EQ(view_.maps.size(), 28u);
}

TEST_F(MainFormTest, TheNextCheckFollowsTheTimerAndATickWaitsForItsAnswer) {
  testing::StepRequestRunner runner;
  MainForm& form = Form(&runner);
  // FormCreate schedules kFirstTickInterval, and NextCheck reports the moment that interval ends.
  form.FormCreate();
  EXPECT_THAT(view_.ticks, ElementsAre(Monitor::kFirstTickInterval));
  EXPECT_EQ(form.NextCheck(), In(Monitor::kFirstTickInterval));

  // The start-up's lookup of the player is on its way: its end decides the next tick.
  monitor_->PrepareStartup();
  ASSERT_TRUE(monitor_->RequestBusy());
  // While the start-up request is busy, showing the window schedules no new tick.
  form.FormShow();
  EXPECT_THAT(view_.ticks, ElementsAre(Monitor::kFirstTickInterval));
  view_.calls.clear();
  runner.RunAll();
  // The runner finishes the request, RequestStarted(false) marks it as a background request, and
  // RequestEnded then schedules the monitor's TimerInterval.
  form.RequestStarted(false);
  form.RequestEnded();
  EXPECT_THAT(view_.ticks, ElementsAre(Monitor::kFirstTickInterval, monitor_->TimerInterval()));
  EXPECT_EQ(form.NextCheck(), In(monitor_->TimerInterval()));

  // A tick that asks the server stops the timer until its answer is in.
  form.Timer1Timer();
  ASSERT_TRUE(monitor_->RequestBusy());
  // The timer is set to 0, and NextCheck has no moment while the answer is pending.
  EXPECT_EQ(view_.ticks.back(), 0);
  EXPECT_EQ(form.NextCheck(), std::nullopt);
  runner.RunAll();
  form.RequestStarted(false);
  form.RequestEnded();
  EXPECT_EQ(view_.ticks.back(), 10 * 60000);  // the delivered ten-minute period
  EXPECT_EQ(form.NextCheck(), In(10 * 60000));
  EXPECT_THAT(view_.calls, IsEmpty());  // a background check disables nothing
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(MainFormTest, TheUsersOwnRequestDisablesTheCommandsAndLeavesTheTimerAlone) {
  MainForm& form = Form();
  form.FormCreate();
  // True marks the user's own request: the commands go off and come back on at its end, and the
  // tick schedule is untouched.
  form.RequestStarted(true);
  EXPECT_TRUE(form.UserRequestInFlight());
  form.RequestEnded();
  EXPECT_FALSE(form.UserRequestInFlight());
  EXPECT_THAT(view_.calls, ElementsAre("commands off", "commands on"));
  EXPECT_THAT(view_.ticks, ElementsAre(Monitor::kFirstTickInterval));
  EXPECT_EQ(form.NextCheck(), In(Monitor::kFirstTickInterval));
}

TEST_F(MainFormTest, TheSelectedGameIsThatOfThePageShownSeenFromItsPlayer) {
  MainForm& form = Form();
  monitor_->PrepareStartup();
  ASSERT_EQ(monitor_->MonitoredAlias(), "alpha");
  // A current game is seen from the monitored player, so alpha becomes its player. A searched game
  // keeps its own player, quote included, with alpha as the competitor.
  TS_CURRGAME current;
  current.game_id = 100;
  current.competitor_name = "beta";
  db_.InsertCurrentGame(current);
  TS_CURRGAME searched;
  searched.game_id = 105;
  searched.player_name = "o'neil";
  searched.competitor_name = "alpha";
  db_.InsertPlayerGame(searched);

  struct Case {
    bool playerGamesShown;
    int64_t gameId;
    const char* playerName;
    const char* competitorName;
  };
  for (const Case& c : {Case{false, 100, "alpha", "beta"}, Case{true, 105, "o'neil", "alpha"}}) {
    view_.playerGamesShown = c.playerGamesShown;
    const ReplayGame game = form.SelectedGame();
    EXPECT_EQ(game.gameId, c.gameId);
    EXPECT_EQ(game.playerName, c.playerName);
    EXPECT_EQ(game.competitorName, c.competitorName);
  }

  // A page without games has none selected: the command is refused, nothing is fetched.
  db_.PlayerGames.DeleteAll();
  EXPECT_THROW(form.SelectedGame(), std::runtime_error);
  EXPECT_THROW(form.PlanReplay(), std::runtime_error);
}

TEST_F(MainFormTest, ClosingStoresThePlaceOnlyWhilePositionsAreStored) {
  // With "-1" closing writes the new top of 35; with "0" the 227 set just before stays.
  for (const auto& [store, top] : {std::pair{"-1", "35"}, std::pair{"0", "227"}}) {
    SetProperty("StoreLastPosition", store);
    SetProperty("Form1.Top", "227");
    Form().FormClose({35, 25, 420, 610});
    EXPECT_EQ(StoredProperty("Form1.Top"), top) << store;
  }
}

TEST_F(MainFormTest, TheStatusLineTellsTheFetchFirstAndTheWaitingMovesOutsideAnOutage) {
  MainForm& form = Form();
  monitor_->PrepareStartup();
  // After a completed check there is a waiting text, and with no request in flight the status line
  // ends with it.
  monitor_->Timer1Timer();
  GlanceTexts glance = form.GlanceNow(std::nullopt, "HH:mm:ss");
  ASSERT_FALSE(glance.trayWaiting.empty());
  EXPECT_THAT(glance.statusLine, EndsWith(" " + glance.trayWaiting + "."));

  // The byte counts 3 << 20 and 10 << 20 show as 3.0 of 10.0 MB after the label, and the tray
  // still shows the wait.
  glance = form.GlanceNow(RequestInFlight{"Fetching all games of Vesper", 3 << 20, 10 << 20},
                          "HH:mm:ss");
  EXPECT_EQ(glance.statusLine, "Fetching all games of Vesper: 3.0 of 10.0 MB");
  EXPECT_FALSE(glance.trayWaiting.empty());

  // The XML path answers 503 and the clock is moved a day ahead before the tick, so the check ends
  // Unreachable. The status line then leads with the outage and leaves out the waiting text.
  server_.SetFault(sim::kXmlPath, sim::Fault{0ms, 503});
  clock_.now = DateTime(clock_.now.Days() + 1);
  monitor_->Timer1Timer();
  ASSERT_EQ(monitor_->LastCheck().result, CheckOutcome::Result::Unreachable);
  glance = form.GlanceNow(std::nullopt, "HH:mm:ss");
  EXPECT_FALSE(glance.trayWaiting.empty());
  EXPECT_THAT(glance.statusLine, StartsWith("Server not reachable since "));
  EXPECT_THAT(glance.statusLine, Not(HasSubstr(glance.trayWaiting)));
  EXPECT_EQ(glance.statusTip, monitor_->LastCheck().text);
}

}  // namespace
}  // namespace tarn
