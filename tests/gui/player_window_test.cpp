/*
 * Tests the player window against the main window and a simulated server. The areas covered are
 * showing the stored player and time zone, saving a new alias or zone, deleting the player,
 * refilling games on close, and applying and storing the window's look and place from stored
 * properties. The fixture builds the player window lazily and connects its player-change signal to
 * the main window's status-line update. Tests drive the window through child widgets found by
 * object name, then check the database tables, the server's request counts and the recorded
 * dialogs. The last test covers the about window through the plain main window fixture.
 */
#include "gui/player_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "gui_test_support.h"
#include "main_window_fixture.h"
#include "store/db_monitor.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The player window beside the main window, wired as the program wires them, over the simulated
// server whose alpha (42) plays games 100 and 101 and whose gamma (8) plays 101.
class PlayerWindowTest : public MainWindowTest {
 protected:
  // The main window shown and its first check made: alpha is monitored with his two games.
  void Start() {
    Form().show();
    // Calling the timer handler directly makes the first check happen now instead of waiting for
    // the timer, so the Players and CurrentGames rows exist before any test opens the player
    // window.
    Form().Timer1Timer();
  }
  TFormPlayer& Player() {
    // The window is created on the first call only, so every close and show later in a test reuses
    // the same instance, kept until the fixture is destroyed.
    if (!player_) {
      player_ = std::make_unique<TFormPlayer>(Form().RunState(), db_);
      // Tests that check the main window's title or status after a Save or Delete rely on this
      // connection to carry the change to the main window.
      QObject::connect(player_.get(), &TFormPlayer::MonitoredPlayerChanged, &Form(),
                       &TForm1::UpdateStatusLine);
    }
    return *player_;
  }
  // Replaces the alias box's text as a user types it.
  void Type(const QString& alias) {
    // Selecting everything and pressing Backspace empties the box first, so the keys that follow
    // replace the text instead of appending to it, and each key goes through the widget's key
    // handling as a user's would.
    testing::Child<QLineEdit>(Player(), "EditAlies")->selectAll();
    QTest::keyClick(testing::Child<QLineEdit>(Player(), "EditAlies"), Qt::Key_Backspace);
    QTest::keyClicks(testing::Child<QLineEdit>(Player(), "EditAlies"), alias);
  }
  void ChooseZone(int index) {
    testing::Child<QComboBox>(Player(), "ComboBoxTimeZone")->setCurrentIndex(index);
    // Qt emits activated only for user interaction, not for setCurrentIndex, so the signal is
    // emitted by hand to reach the window's handler as a real choice would.
    emit testing::Child<QComboBox>(Player(), "ComboBoxTimeZone")->activated(index);
  }
  void Save() {
    // An ASSERT inside a void helper returns from the helper only; the test is marked failed but
    // goes on after the call.
    ASSERT_TRUE(testing::Child<QPushButton>(Player(), "ButtonSave")->isEnabled());
    testing::Child<QPushButton>(Player(), "ButtonSave")->click();
  }
  // What the window shows: alias, group caption, Glicko, experience.
  std::vector<std::string> Shown() {
    TFormPlayer& p = Player();
    // The order of the four strings is the order the ElementsAre expectations below list them in.
    return {testing::Child<QLineEdit>(p, "EditAlies")->text().toStdString(),
            testing::Child<QGroupBox>(p, "GroupBox1")->title().toStdString(),
            testing::Child<QLabel>(p, "LabelGlickoValue")->text().toStdString(),
            testing::Child<QLabel>(p, "LabelExpValue")->text().toStdString()};
  }
  // Every Players row as "id alias current|no", in append order.
  std::string PlayerRows() {
    std::string rows;
    const auto players = db_.Players.CreateCursor();
    for (players->First(); !players->Eof(); players->Next()) {
      if (!rows.empty()) rows += ", ";
      // For example, after a failed lookup and a Save of gamma this yields "42 alpha no, 8 gamma
      // current".
      rows += players->Field("player_id").AsText() + " " + players->Field("alies").AsText() +
              (players->Field("current").AsBool() ? " current" : " no");
    }
    return rows;
  }
  std::vector<int64_t> GameIds() {
    std::vector<int64_t> ids;
    const auto games = db_.CurrentGames.CreateCursor();
    for (games->First(); !games->Eof(); games->Next())
      ids.push_back(games->Field("game_id").AsInt());
    // Sorted so the expectations do not depend on the order rows were stored in.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Tests compare this count before and after a Save to prove that no player lookup reached the
  // server.
  int Lookups() { return server_.RequestCount(sim::XmlModeKey("player_info")); }

  std::unique_ptr<TFormPlayer> player_;
};

TEST_F(PlayerWindowTest, ShowsTheStoredPlayerAndZoneAsDesigned) {
  Start();
  TFormPlayer& player = Player();
  player.show();
  EXPECT_EQ(player.windowTitle(), QStringLiteral("Player"));
  EXPECT_TRUE(player.windowFlags() & Qt::WindowStaysOnTopHint);
  // Compared with at least, since the window system may make a window larger than designed.
  EXPECT_GE(player.width(), 325);
  EXPECT_GE(player.height(), 156);
  EXPECT_EQ(player.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(player.palette().color(QPalette::WindowText), QColor(Qt::yellow));
  EXPECT_EQ(testing::Child<QLineEdit>(player, "EditAlies")->palette().color(QPalette::Base),
            QColor(Qt::black));
  // Thirty-three zones, with index 22 being GMT+05:45; the zone test below chooses that index.
  ASSERT_EQ(testing::Child<QComboBox>(player, "ComboBoxTimeZone")->count(), 33);
  EXPECT_EQ(testing::Child<QComboBox>(player, "ComboBoxTimeZone")->itemText(0),
            QStringLiteral("(GMT-12:00)"));
  EXPECT_EQ(testing::Child<QComboBox>(player, "ComboBoxTimeZone")->itemText(22),
            QStringLiteral("(GMT+05:45)"));
  EXPECT_EQ(testing::Child<QComboBox>(player, "ComboBoxTimeZone")->itemText(32),
            QStringLiteral("(GMT+13:00)"));
  EXPECT_FALSE(testing::Child<QPushButton>(player, "ButtonLoad")->isVisible());

  EXPECT_THAT(Shown(), ElementsAre("alpha", "Player ID: 42", "1700.5", "0"));
  // The system's zone, one hour east of GMT, was stored at start-up.
  EXPECT_EQ(testing::Child<QComboBox>(player, "ComboBoxTimeZone")->currentText(),
            QStringLiteral("(GMT+01:00)"));
  EXPECT_TRUE(testing::Child<QPushButton>(player, "ButtonDelete")->isEnabled());
  // Nothing has been edited yet, so Save starts disabled.
  EXPECT_FALSE(testing::Child<QPushButton>(player, "ButtonSave")->isEnabled());
}

TEST_F(PlayerWindowTest, TheAliasAlreadyShownContactsNoServerAndChangesNothing) {
  Start();
  Player().show();
  // Both snapshots are taken after showing, so the comparisons measure only what the Save did.
  const std::string rows = PlayerRows();
  const int lookups = Lookups();
  // The Backspace inside Type changes the text on the way, so Save becomes enabled even though the
  // box ends with the alias it started with.
  Type(QStringLiteral("alpha"));
  Save();
  EXPECT_EQ(Lookups(), lookups);
  EXPECT_EQ(PlayerRows(), rows);
  EXPECT_THAT(GameIds(), ElementsAre(100, 101));
  // After the Save the box again matches the stored player, so Save is disabled once more.
  EXPECT_FALSE(testing::Child<QPushButton>(Player(), "ButtonSave")->isEnabled());
  EXPECT_TRUE(testing::Child<QPushButton>(Player(), "ButtonDelete")->isEnabled());
}

TEST_F(PlayerWindowTest, ANewAliasReplacesTheShownPlayerWhoIsMonitoredAtOnce) {
  Start();
  // Alerts counted before the switch, so the check after game 100 finishes sees only what that
  // check announced.
  const int announced = Alerts().Messages().Count();
  ASSERT_THAT(PlayerRows(), HasSubstr("42 alpha current"));
  Player().show();
  Type(QStringLiteral("gamma"));
  Save();

  EXPECT_THAT(Shown(), ElementsAre("gamma", "Player ID: 8", "1600", "0"));
  EXPECT_THAT(PlayerRows(), Not(HasSubstr("alpha")));
  EXPECT_THAT(PlayerRows(), HasSubstr("8 gamma current"));
  EXPECT_EQ(Form().windowTitle(), QStringLiteral("Tarn Monitor - gamma - 1600"));
  EXPECT_EQ(Form().RunState().MonitoredAlias(), "gamma");
  // Gamma plays only game 101, so alpha's game 100 leaves the current games.
  EXPECT_THAT(GameIds(), ElementsAre(101));
  EXPECT_THAT(Status().toStdString(), HasSubstr("1 current game, nothing new."));

  // Alpha's game 100 finishes; it was never gamma's, so nothing is announced finished.
  server_.Edit([](sim::World& w) { w.FinishGame(100, 42, sim::kWon); });
  Later(10);
  Form().Timer1Timer();
  // The "+ 0" spells out that the finished game adds no alert.
  EXPECT_EQ(Alerts().Messages().Count(), announced + 0);
  EXPECT_THAT(Status().toStdString(), HasSubstr("1 current game, nothing new."));
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(PlayerWindowTest, AfterAFailedLookupTheNextSaveAddsThePlayerAsTheOnlyCurrentOne) {
  Start();
  Player().show();
  Type(QStringLiteral("ghost"));
  Save();
  // A failed lookup is reported as a message, not an error, and leaves the monitored player as it
  // was.
  EXPECT_THAT(dialogs_.messages, ElementsAre("Player ghost not found"));
  EXPECT_EQ(Form().RunState().MonitoredAlias(), "alpha");
  EXPECT_THAT(PlayerRows(), HasSubstr("42 alpha current"));
  // Delete needs the box to name a stored player, and "ghost" names none.
  EXPECT_FALSE(testing::Child<QPushButton>(Player(), "ButtonDelete")
                   ->isEnabled());  // the box names no stored player

  Type(QStringLiteral("gamma"));
  Save();
  const std::string rows = PlayerRows();
  EXPECT_THAT(rows, HasSubstr("42 alpha no"));
  EXPECT_THAT(rows, HasSubstr("8 gamma current"));
  // The first and last "current" being at the same place means the word occurs once, so alpha lost
  // the flag when gamma gained it.
  EXPECT_EQ(rows.find("current"), rows.rfind("current"));  // the one current row
  EXPECT_TRUE(testing::Child<QPushButton>(Player(), "ButtonDelete")->isEnabled());
}

TEST_F(PlayerWindowTest, AChosenZoneIsStoredWithoutAFetchAndConvertsLaterServerTimes) {
  Start();
  Player().show();
  // Read while the zone stored at start-up, GMT+01:00, is in force.
  const DateTime before = [&] {
    db_.CurrentGames.Locate("game_id", 100);
    return db_.CurrentGames.Field("own_turn_date").AsDateTime();
  }();
  const struct {
    int index, hours, minutes;
  } cases[] = {{22, 5, 45}, {8, -4, 30}, {14, 0, 0}, {22, 5, 45}};
  const int lookups = Lookups();
  for (const auto& c : cases) {
    ChooseZone(c.index);
    Save();
    EXPECT_EQ(db_.GlobalSettings.Field("time_zone_index").AsInt(), c.index);
    EXPECT_EQ(db_.GlobalSettings.Field("time_zone_h").AsInt(), c.hours);
    EXPECT_EQ(db_.GlobalSettings.Field("time_zone_m").AsInt(), c.minutes);
  }
  // Zone changes alone never trigger a player lookup.
  EXPECT_EQ(Lookups(), lookups);
  EXPECT_FALSE(testing::Child<QPushButton>(Player(), "ButtonSave")->isEnabled());

  // From GMT+01:00 to GMT+05:45: games read from now on are 4:45 later.
  Form().Deletecurrentgames1Click();
  Form().Loadcurrentgames1Click();
  ASSERT_TRUE(db_.CurrentGames.Locate("game_id", 100));
  const DateTime after = db_.CurrentGames.Field("own_turn_date").AsDateTime();
  EXPECT_EQ(after.TotalMilliseconds() - before.TotalMilliseconds(), (4 * 60 + 45) * 60000);

  // Closing and showing again makes the window read the stored zone index afresh.
  Player().close();
  Player().show();
  EXPECT_EQ(testing::Child<QComboBox>(Player(), "ComboBoxTimeZone")->currentText(),
            QStringLiteral("(GMT+05:45)"));
}

TEST_F(PlayerWindowTest, DeleteEmptiesTheWindowAndTheGamesAndStopsTheChecks) {
  Start();
  Player().show();
  testing::Child<QPushButton>(Player(), "ButtonDelete")->click();

  // With no player, the caption keeps its prefix with nothing after it, and both numbers read
  // zero.
  EXPECT_THAT(Shown(), ElementsAre("", "Player ID: ", "0", "0"));
  EXPECT_FALSE(testing::Child<QPushButton>(Player(), "ButtonDelete")->isEnabled());
  EXPECT_THAT(PlayerRows(), Not(HasSubstr("alpha")));
  EXPECT_THAT(GameIds(), IsEmpty());
  EXPECT_EQ(Form().windowTitle(), QStringLiteral("Tarn Monitor"));
  EXPECT_THAT(Status().toStdString(), HasSubstr(kNoMonitoredPlayer));

  // Snapshot of game list requests, so the check below can show the timer made none.
  const int listRequests = server_.RequestCount(sim::XmlModeKey("games_current"));
  Later(10);
  Form().Timer1Timer();
  // With no monitored player the check reports false and sends no games_current request.
  EXPECT_FALSE(Form().RunState().Check());
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("games_current")), listRequests);
  // Exactly one error dialog carries the no-player text.
  EXPECT_THAT(dialogs_.errors, ElementsAre(kNoMonitoredPlayer));
  EXPECT_THAT(Status().toStdString(), HasSubstr(kNoMonitoredPlayer));
  EXPECT_THAT(GameIds(), IsEmpty());

  // Shown again, the window has no player; a Save monitors one again.
  Player().close();
  Player().show();
  EXPECT_THAT(Shown(), ElementsAre("", "Player ID: ", "0", "0"));
  EXPECT_FALSE(testing::Child<QPushButton>(Player(), "ButtonDelete")->isEnabled());
  Type(QStringLiteral("alpha"));
  Save();
  EXPECT_THAT(PlayerRows(), HasSubstr("42 alpha current"));
  EXPECT_THAT(GameIds(), ElementsAre(100, 101));
  // After the Save, checks run again and alpha's two games are back.
  EXPECT_TRUE(Form().RunState().Check());
  EXPECT_TRUE(testing::Child<QPushButton>(Player(), "ButtonDelete")->isEnabled());
}

TEST_F(PlayerWindowTest, ClosingRefillsTheGamesOnlyAfterASaveOfTheSameShowing) {
  Start();
  Player().show();
  Type(QStringLiteral("gamma"));
  Save();
  // The games are emptied after a Save in this showing, and the close below refills them with
  // gamma's game 101.
  Form().Deletecurrentgames1Click();
  testing::Child<QPushButton>(Player(), "BitBtnClose")->click();
  EXPECT_FALSE(Player().isVisible());
  EXPECT_THAT(GameIds(), ElementsAre(101));

  // The next showing saves nothing: its close leaves the games as they are.
  Player().show();
  // This showing has no Save, so the games emptied here stay empty after its close.
  Form().Deletecurrentgames1Click();
  testing::Child<QPushButton>(Player(), "BitBtnClose")->click();
  EXPECT_THAT(GameIds(), IsEmpty());

  // A Save whose lookup failed shows no player: nothing is refilled either.
  Player().show();
  Type(QStringLiteral("ghost"));
  Save();
  // The lookup for ghost failed, so this close refills nothing, leaving the games empty.
  testing::Child<QPushButton>(Player(), "BitBtnClose")->click();
  EXPECT_THAT(GameIds(), IsEmpty());
}

TEST_F(PlayerWindowTest, WithoutAStoredPlayerTheWindowOpensEmptyAndSaveStoresTheFirst) {
  // Written before Start so start-up reads this alias; the checks below show that no current
  // player is stored after it.
  testing::WriteText(dir_ / "profile" / "Tarn Frontlines" / "settings.ini",
                     "[misc]\nlast_network_alias=ghost\n");
  Start();
  // Start-up's messages are cleared so the final IsEmpty covers only the Save.
  dialogs_.messages.clear();
  Player().show();
  EXPECT_THAT(Shown(), ElementsAre("", "Player ID: ", "0", "0"));
  EXPECT_FALSE(testing::Child<QPushButton>(Player(), "ButtonDelete")->isEnabled());
  EXPECT_FALSE(db_.Players.Locate("current", true));

  Type(QStringLiteral("alpha"));
  Save();
  EXPECT_THAT(Shown(), ElementsAre("alpha", "Player ID: 42", "1700.5", "0"));
  EXPECT_EQ(PlayerRows(), "42 alpha current");
  EXPECT_EQ(Form().windowTitle(), QStringLiteral("Tarn Monitor - alpha - 1700.5"));
  EXPECT_TRUE(testing::Child<QPushButton>(Player(), "ButtonDelete")->isEnabled());
  EXPECT_THAT(dialogs_.messages, IsEmpty());
}

TEST_F(PlayerWindowTest, ShowingAppliesTheStoredColoursAndPlaceKeptOnAScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  Start();
  SetProperty("FormPlayer.Color", "255");             // red
  SetProperty("FormPlayer.Font.Color", "-16777201");  // the desktop's button face
  SetProperty("FormPlayer.Top", std::to_string(screen.top() + 30));
  SetProperty("FormPlayer.Left", std::to_string(screen.left() + 40));
  SetProperty("FormPlayer.Height", "900");  // the border is fixed: the window keeps its size
  SetProperty("FormPlayer.Width", "20");
  SetProperty("Form1.Color", "65280");  // the main window's rows are not the player window's
  TFormPlayer& player = Player();
  // Captured before showing, so the later comparison proves that the stored height of 900 and
  // width of 20 were ignored.
  const QSize designed = player.size();
  player.show();
  // The expected font colour is taken from the application palette's button colour on this
  // desktop.
  const QColor buttonFace = QGuiApplication::palette().color(QPalette::Button);
  EXPECT_EQ(player.palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(player.palette().color(QPalette::WindowText), buttonFace);
  // The editable boxes take the window colour as their background and the font colour as their
  // text.
  for (QWidget* box :
       std::initializer_list<QWidget*>{testing::Child<QLineEdit>(player, "EditAlies"),
                                       testing::Child<QComboBox>(player, "ComboBoxTimeZone")}) {
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(box->palette().color(QPalette::Text), buttonFace);
  }
  // The stored Left and Top set the position exactly when they lie on the screen.
  EXPECT_EQ(player.pos(), QPoint(screen.left() + 40, screen.top() + 30));
  EXPECT_EQ(player.size(), designed);

  // Taken afresh at every showing; a place off every screen is brought back onto one.
  player.close();
  SetProperty("FormPlayer.Color", "0");
  SetProperty("FormPlayer.Left", "-9000");
  // Only Left is off screen, so x is pulled back to the screen's left edge while the stored Top is
  // kept; colour 0 gives black.
  player.show();
  EXPECT_EQ(player.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(player.pos(), QPoint(screen.left(), screen.top() + 30));
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(PlayerWindowTest, ClosingStoresThePlaceOnlyWhilePositionsAreStored) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  Start();
  const struct {
    const char* store;
    bool stored;
  } cases[] = {{"-1", true}, {"True", true}, {"0", false}, {"nonsense", false}};
  for (const auto& c : cases) {
    SetProperty("StoreLastPosition", c.store);
    // Reset in every round, so the rounds that do not store show these values on disk unchanged.
    SetProperty("FormPlayer.Top", "236");
    SetProperty("FormPlayer.Left", "742");
    Player().show();
    Player().move(screen.left() + 15, screen.top() + 25);
    testing::Child<QPushButton>(Player(), "BitBtnClose")->click();

    testing::RecordingDialogs otherDialogs;
    // A second monitor reads the data directory afresh, so the checks see what the close wrote to
    // disk, not what is in memory.
    TFormDBMonitor onDisk(otherDialogs, clock_);
    onDisk.FormCreate(dir_ / "data");
    EXPECT_EQ(StoredProperty(onDisk, "FormPlayer.Top"),
              c.stored ? std::to_string(screen.top() + 25) : "236")
        << c.store;
    EXPECT_EQ(StoredProperty(onDisk, "FormPlayer.Left"),
              c.stored ? std::to_string(screen.left() + 15) : "742")
        << c.store;
    if (c.stored) {
      // Height and width are compared only when storing is on, since only then does the close
      // write them.
      EXPECT_EQ(StoredProperty(onDisk, "FormPlayer.Height"), std::to_string(Player().height()));
      EXPECT_EQ(StoredProperty(onDisk, "FormPlayer.Width"), std::to_string(Player().width()));
    }
    // The main window's stored place is untouched in every case.
    EXPECT_EQ(StoredProperty(onDisk, "Form1.Left"), "344");  // only the player window's place
  }
}

TEST_F(PlayerWindowTest, ABadStoredValueIsReportedOnceAndTheRestStillApplies) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  Start();
  // Two bad values are set, Color and Left; Font.Color and Top are valid and must still apply.
  SetProperty("FormPlayer.Color", "dark");
  SetProperty("FormPlayer.Font.Color", "255");
  SetProperty("FormPlayer.Top", std::to_string(screen.top() + 50));
  SetProperty("FormPlayer.Left", "12px");
  TFormPlayer& player = Player();
  // Moved before showing, so the unreadable Left leaves x at 60 while the valid Top sets y to 50.
  player.move(screen.left() + 60, screen.top() + 10);
  player.show();

  // A single error dialog holds both problems, so the user is told once.
  ASSERT_THAT(dialogs_.errors, ElementsAre(HasSubstr("FormPlayer.Color: 'dark' is not a colour")));
  EXPECT_THAT(dialogs_.errors.front(), HasSubstr("FormPlayer.Left: '12px' is not a whole number"));
  // The unreadable window colour leaves the designed black in place.
  EXPECT_EQ(player.palette().color(QPalette::Window), QColor(Qt::black));  // as designed
  EXPECT_EQ(player.palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(player.pos(), QPoint(screen.left() + 60, screen.top() + 50));
  // The player part of the showing is not held up by the look.
  EXPECT_THAT(Shown(), ElementsAre("alpha", "Player ID: 42", "1700.5", "0"));
}

// The about window: a new one per request, gone when closed.
TEST_F(MainWindowTest, AboutShowsTheVersionAndOpensTheServersHomePage) {
  TForm1& form = Form();
  QAction* about = form.findChild<QAction*>(QStringLiteral("About1"));
  about->trigger();
  // Two triggers make two separate about windows, both children of the main window.
  about->trigger();
  QList<TFormAbout*> windows = form.findChildren<TFormAbout*>();
  ASSERT_EQ(windows.size(), 2);
  TFormAbout* window = windows.front();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("About Tarn Monitor"));
  // The about window uses the application's default window colour.
  EXPECT_EQ(window->palette().color(QPalette::Window),
            QGuiApplication::palette().color(QPalette::Window));  // not the main window's black
  EXPECT_EQ(window->Label1->text(), QStringLiteral("Version " TARN_MONITOR_VERSION));
  EXPECT_EQ(window->LabelClubLink->text(), QStringLiteral("Viz"));
  EXPECT_TRUE(window->LabelClubLink->font().underline());
  EXPECT_EQ(window->LabelClubLink->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(window->Image1->pixmap().size(), QSize(73, 73));

  // The home page is built from the simulated server's port, so the expected URL depends on that
  // port.
  const std::string home = "http://127.0.0.1:" + std::to_string(server_.Port()) + "/";
  QTest::mouseClick(window->LabelClubLink, Qt::LeftButton);
  EXPECT_THAT(shell_.urls, ElementsAre(home));
  EXPECT_TRUE(window->isVisible());
  // The next click's open request fails with this error, which must reach an error dialog with its
  // text unchanged.
  shell_.failure = ShellError(ShellError::Kind::ProgramNotFound, "Cannot open " + home + " here");
  QTest::mouseClick(window->LabelClubLink, Qt::LeftButton);
  EXPECT_THAT(dialogs_.errors, ElementsAre("Cannot open " + home + " here"));

  // The guarded pointer becomes null once the widget is destroyed, which proves closing deleted
  // the window.
  QPointer<TFormAbout> closed = window;
  window->close();
  // Processing deferred deletes runs any pending deleteLater now, so destruction can be observed
  // without returning to the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  // Only the window that was never closed is left.
  EXPECT_EQ(form.findChildren<TFormAbout*>().size(), 1);
}

}  // namespace
}  // namespace tarn
