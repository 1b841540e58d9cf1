/*
 * Tests of the main window, each run step by step by hand: the fixture builds the form over a
 * store already loaded in a fresh folder, a test calls Timer1Timer itself for each tick against
 * the in-process simulated server, and it reads the results as soon as the call returns. Between
 * ticks a test edits the simulated world, moves the fake clock with Later, sets faults on the
 * server or makes the fake desktop fail or lack a tray. The first show runs the start-up, which
 * applies the stored interface properties and fills the pages, and the first tick ends the first
 * run. Recording dialogs collect every error and message for the checks.
 */
#include "gui/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "gui_test_support.h"
#include "main_window_fixture.h"
#include "settings/interface_properties.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/sim_worlds.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Only built, never shown: these are the values the window has before any start-up. A timer of
// 1000 ms means the first check falls due one second after creation.
TEST_F(MainWindowTest, IsMadeAsDesignedWithTheTimerRunningAndTheTrayShown) {
  TForm1& form = Form();
  EXPECT_EQ(form.windowTitle().toStdString(), "Tarn Monitor");
  EXPECT_EQ(form.size(), QSize(1005, 568));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(form.palette().color(QPalette::WindowText), QColor(Qt::yellow));
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_EQ(form.Timer1->interval(), 1000);
  EXPECT_TRUE(form.SystemTray().Shown());
  EXPECT_EQ(form.SystemTray().Tip().toStdString(), "Tarn Monitor");
  EXPECT_EQ(form.SystemTray().ImageFile(), "");  // the program's own picture
  EXPECT_TRUE(form.RunState().FirstRun());

  // Hidden pages still count in the tab widget, so only the visible tabs are collected.
  auto* pages = testing::Child<QTabWidget>(form, "PageControl1");
  ASSERT_NE(pages, nullptr);
  std::vector<std::string> shown;
  for (int i = 0; i < pages->count(); ++i) {
    if (pages->isTabVisible(i)) shown.push_back(pages->tabText(i).toStdString());
  }
  EXPECT_THAT(shown, ElementsAre("General", "Player Games"));  // "Maps" and "Tournaments" hidden
  EXPECT_EQ(pages->currentWidget()->objectName().toStdString(), "TabGeneral");
}

// From General, four presses of Ctrl+Tab alternate between the two shown pages and end on General
// again. From there, Ctrl+Shift+Backtab wraps back to Player Games, so the two hidden pages are
// skipped both ways.
TEST_F(MainWindowTest, CtrlTabStepsThroughTheShownPagesOnly) {
  TForm1& form = Form();
  form.show();
  auto* pages = testing::Child<QTabWidget>(form, "PageControl1");
  std::vector<std::string> visited;
  for (int step = 0; step < 4; ++step) {
    QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
    visited.push_back(pages->currentWidget()->objectName().toStdString());
  }
  EXPECT_THAT(visited, ElementsAre("TabPlayerGames", "TabGeneral", "TabPlayerGames", "TabGeneral"));
  QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages->currentWidget()->objectName().toStdString(), "TabPlayerGames");
}

// Each row gives an action's object name, text and shortcut, and its tool-bar hint where it has
// one. A null hint means that action has no tool-bar button, so its tooltip is not checked.
TEST_F(MainWindowTest, MenusAndToolBarAsDesigned) {
  TForm1& form = Form();
  const struct {
    const char* action;
    const char* text;
    const char* shortcut;
    const char* hint;  // of its tool-bar button
  } items[] = {
      {"Deletecurrentgames1", "Delete current games", "Ctrl+D", "Delete current games"},
      {"Loadcurrentgames1", "Load current games", "Ctrl+L", "Load current games"},
      {"Updateplayers1", "Update players", "Ctrl+U", "Update players"},
      {"Player", "Player", "Ctrl+F1", nullptr},
      {"Settings", "Settings", "Ctrl+F2", nullptr},
      {"RunTARN1", "Run TARN", "Ctrl+M", "Run TARN"},
      {"Openreplay1", "Open Replay", "Ctrl+O", "Open Replay"},
      {"DownloadReplay1", "Download Replay", "Ctrl+W", "Download Selected Replay"},
      {"RunReplay2", "Run Replay", "Ctrl+R", "Run Selected Replay"},
      {"About1", "About...", "F1", nullptr},
  };
  for (const auto& item : items) {
    auto* action = testing::Child<QAction>(form, item.action);
    ASSERT_NE(action, nullptr) << item.action;
    EXPECT_EQ(action->text().toStdString(), item.text);
    // Both sides are parsed as QKeySequence, so "Ctrl+F1" compares equal however the action stored
    // it.
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
    if (item.hint) {
      EXPECT_EQ(action->toolTip().toStdString(), item.hint);
    }
  }
  // Separators have no object name, so they are recorded as "|" to keep the groups visible in the
  // expected list.
  std::vector<std::string> bar;
  for (QAction* action : testing::Child<QToolBar>(form, "ToolBar1")->actions()) {
    bar.push_back(action->isSeparator() ? "|" : action->objectName().toStdString());
  }
  EXPECT_THAT(bar, ElementsAre("Deletecurrentgames1", "Loadcurrentgames1", "Updateplayers1", "|",
                               "RunTARN1", "Openreplay1", "|", "DownloadReplay1", "RunReplay2"));
  std::vector<std::string> tray, grid;
  for (QAction* action : form.PopupMenu->actions()) tray.push_back(action->text().toStdString());
  EXPECT_THAT(tray, ElementsAre("Show Messages", "Exit"));
  for (QAction* action : form.TablePopup->actions()) grid.push_back(action->text().toStdString());
  EXPECT_THAT(grid, ElementsAre("Download Replay", "Run Replay"));
}

// The properties are written before Form() first builds the window, so only the start-up on the
// first show can apply them.
TEST_F(MainWindowTest,
       TheFirstShowingStartsUpAppliesThePropertiesAndIsNotRepeatedAfterTheFirstTick) {
  SetProperty("Form1.ToolBar1.Visible", "0");
  SetProperty("Form1.Color", "255");             // red
  SetProperty("Form1.Font.Color", "-16777201");  // the desktop's button face
  SetProperty("Form1.Top", "30");
  SetProperty("Form1.Left", "40");
  SetProperty("Form1.Height", "300");
  SetProperty("Form1.Width", "500");
  // Left in the store before the run, this row must be gone after the first show. Re-inserted
  // later, it must survive, which proves the start-up ran once.
  TS_CURRGAME searched;  // a player games search of an earlier run
  searched.game_id = 5;
  db_.InsertPlayerGame(searched);

  TForm1& form = Form();
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), "Tarn Monitor - alpha - 1700.5");
  // After the first show the interval is ten minutes, 10 * 60000 ms, while the timer itself still
  // runs at 1000 ms until the first tick.
  EXPECT_EQ(form.RunState().CheckInterval(), 10 * 60000);
  // The daily players refresh falls due one whole day after the stored last_sync.
  EXPECT_EQ(form.RunState().NextPlayersRefresh(),
            DateTime(db_.GlobalSettings.Field("last_sync").AsDateTime().Days() + 1));
  EXPECT_TRUE(testing::Child<QToolBar>(form, "ToolBar1")->isHidden());
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(form.palette().color(QPalette::WindowText),
            QGuiApplication::palette().color(QPalette::Button));
  ASSERT_NE(form.General, nullptr);  // the current games page, made once the tables are there
  EXPECT_EQ(form.General->Grid()->palette().color(QPalette::Base), QColor(Qt::red));
  EXPECT_EQ(form.General->Grid()->palette().color(QPalette::Text),
            QGuiApplication::palette().color(QPalette::Button));
  EXPECT_EQ(form.pos(), QPoint(40, 30));
  EXPECT_EQ(form.size(), QSize(500, 300));
  QComboBox* maps = testing::Child<QComboBox>(*form.PlayerGames, "CBMapFilter");
  // The map filter is filled from the Maps table: 28 entries, with the first record's name first.
  ASSERT_EQ(maps->count(), 28);
  db_.Maps.First();
  EXPECT_EQ(maps->itemText(0).toStdString(), db_.Maps.Field("map_name").AsText());
  EXPECT_EQ(db_.PlayerGames.RecordCount(), 0);
  EXPECT_THAT(dialogs_.errors, IsEmpty());

  // Shown again, before the first tick or after it: the start-up is not repeated.
  db_.InsertPlayerGame(searched);
  form.hide();
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), "Tarn Monitor - alpha - 1700.5");
  EXPECT_EQ(maps->count(), 28);
  EXPECT_EQ(db_.PlayerGames.RecordCount(), 1);

  // The first tick ends the first run. A colour stored after it must not reach the palette when
  // the window is shown again.
  form.Timer1Timer();
  ASSERT_FALSE(form.RunState().FirstRun());
  SetProperty("Form1.Color", "65280");
  form.hide();
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), "Tarn Monitor - alpha - 1700.5");
  EXPECT_EQ(db_.PlayerGames.RecordCount(), 1);
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(maps->count(), 28);
}

// A bad value costs only its own property: one error ending in the property and its text, the
// palette stays at the default black, and the width and the map list are still applied.
TEST_F(MainWindowTest, AStoredValueThatIsNoValueIsReportedAndTheOthersStillApply) {
  SetProperty("Form1.Color", "dark");
  SetProperty("Form1.Width", "640");
  TForm1& form = Form();
  form.show();
  EXPECT_THAT(dialogs_.errors, ElementsAre(EndsWith("\nForm1.Color: 'dark' is not a colour")));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(form.width(), 640);
  EXPECT_EQ(testing::Child<QComboBox>(*form.PlayerGames, "CBMapFilter")->count(), 28);
}

// The first tick sets the ten-minute interval and fades in the summary, which is closed so that
// the next tick's alerts show on their own.
TEST_F(MainWindowTest, ATickThatAnnouncesShowsTheNewestMessageAndSwitchesTheTray) {
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  EXPECT_EQ(form.Timer1->interval(), 10 * 60000);
  EXPECT_EQ(form.AlertWindow1->CurrentState(), TAlertWindow::State::FadingIn);  // the summary
  EXPECT_EQ(form.SystemTray().ImageFile(), "");  // a full load does not touch the tray
  form.AlertWindow1->CloseRequested();

  server_.Edit([](sim::World& w) {
    w.MoveCompetitor(100);
    w.StartGame(testing::MakeGame(102, 42, "fnu", 8, "iron"));
  });
  // The competitor's move in 100 and the new game 102 take the list to three messages, and the
  // newest is selected.
  form.Timer1Timer();
  EXPECT_EQ(Alerts().Messages().Count(), 3);
  EXPECT_EQ(form.RunState().MessageCount(), 3);
  EXPECT_EQ(Alerts().Selected(), 3);
  EXPECT_TRUE(form.AlertWindow1->isVisible());
  EXPECT_EQ(form.AlertWindow1->PositionText().toStdString(), "3 of 3");
  EXPECT_EQ(form.SystemTray().ImageFile(), "tarnMon2.ico");
  EXPECT_TRUE(form.RunState().TrayAlert());
  // Beta moved in 100; alpha plays "fnu" at equal turns in 101 and 102: none is his move.
  EXPECT_EQ(form.SystemTray().Tip().toStdString(),
            "Tarn Monitor - alpha - 1700.5\nNo game awaits your move");
}

// Row 0 of the grid is made current, so the current record of CurrentGames is game 100.
TEST_F(MainWindowTest, TheGridFollowsATickAndKeepsTheSelectedRow) {
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  QTableView* grid = form.General->Grid();
  ASSERT_EQ(grid->model()->rowCount(), 2);
  grid->setCurrentIndex(grid->model()->index(0, 2));
  ASSERT_EQ(db_.CurrentGames.Field("game_id").AsInt(), 100);

  server_.Edit([](sim::World& w) {
    w.FinishGame(101, 42, sim::kWon);
    w.StartGame(testing::MakeGame(102, 42, "fnu", 8, "iron"));
    w.StartGame(testing::MakeGame(103, 7, "pl", 42, "eden"));
  });
  // 101 finished and 102 and 103 started: 2 - 1 + 2 = 3 rows. The current row and record stay on
  // game 100 across the reload.
  form.Timer1Timer();
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(db_.CurrentGames.Field("game_id").AsInt(), 100);
}

// The caption has 60 ASCII characters, then three characters of two UTF-8 bytes each, then "yz":
// 65 characters and 68 bytes. Cut to 63, it keeps all three wide characters and drops "yz", so the
// cut counts characters, not bytes.
TEST_F(MainWindowTest, TheTrayTipIsTheCaptionCutTo63Characters) {
  TForm1& form = Form();
  form.SystemTray().ChangeImage("tarnMon2.ico",
                                std::string(60, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9yz");
  EXPECT_EQ(form.SystemTray().Tip().size(), 63);
  EXPECT_TRUE(form.SystemTray().Tip().endsWith(QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9")));
}

TEST_F(MainWindowTest, TheTrayTipAndTheStatusLineCountTheGamesThatAwaitTheMove) {
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  // Alpha plays "pl" in game 100 and "fnu" in game 101, both at equal turns: 100 is his move.
  ASSERT_TRUE(db_.CurrentGames.Locate("game_id", 100));
  const double deadline = db_.CurrentGames.Field("own_deadline").AsDateTime().Days();
  // The clock is set 5 h 12 min 30 s before game 100's deadline, that is 18750 / 86400 of a day.
  // The text shows "5 h 12 min", so the leftover seconds are dropped.
  clock_.now = DateTime(deadline - (5 * 3600 + 12 * 60 + 30) / 86400.0);
  form.Timer1Timer();
  const std::string oneWaiting =
      "1 game awaits your move; first to run out: Eden with beta, 5 h 12 min";
  // The reminder of game 100 put the alert picture up, with the caption of now.
  EXPECT_EQ(form.SystemTray().Tip().toStdString(), "Tarn Monitor - alpha - 1700.5\n" + oneWaiting);
  EXPECT_THAT(Status().toStdString(), EndsWith(". " + oneWaiting + "."));

  // Beta's move in 101 and a new game where alpha begins: three wait, 100 still runs out first.
  server_.Edit([](sim::World& w) {
    w.MoveCompetitor(101);
    w.StartGame(testing::MakeGame(102, 42, "pl", 9, "iron"));
  });
  form.Timer1Timer();
  const std::string threeWaiting =
      "3 games await your move; first to run out: Eden with beta, 5 h 12 min";
  EXPECT_EQ(form.SystemTray().Tip().toStdString(),
            "Tarn Monitor - alpha - 1700.5\n" + threeWaiting);
  EXPECT_THAT(Status().toStdString(), EndsWith(". " + threeWaiting + "."));

  // With alpha's own moves in all three games, none waits, and both the tip and the status line
  // fall back to the same no-game text.
  server_.Edit([](sim::World& w) {
    for (const int game : {100, 101, 102}) w.MoveOwn(game);
  });
  form.Timer1Timer();
  EXPECT_EQ(form.SystemTray().Tip().toStdString(),
            "Tarn Monitor - alpha - 1700.5\nNo game awaits your move");
  EXPECT_THAT(Status().toStdString(), EndsWith(". No game awaits your move."));
}

// Two ticks, the second with the competitor's move in 100, put the tray into its alert state
// before the window is closed.
TEST_F(MainWindowTest, ClosingTheAlertWindowSwitchesTheTrayBackAndKeepsTheMessages) {
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  server_.Edit([](sim::World& w) { w.MoveCompetitor(100); });
  form.Timer1Timer();
  ASSERT_TRUE(form.RunState().TrayAlert());

  // Closing by the button hides the window and restores the plain tray picture, but keeps both
  // messages.
  form.AlertWindow1->findChild<QAbstractButton*>(QStringLiteral("ButtonClose"))->click();
  EXPECT_FALSE(form.AlertWindow1->isVisible());
  EXPECT_EQ(form.SystemTray().ImageFile(), "tarnMon.ico");
  EXPECT_FALSE(form.RunState().TrayAlert());
  EXPECT_EQ(Alerts().Messages().Count(), 2);

  // "Show Messages" brings them back, at the newest while the window is up.
  Alerts().Select(1);
  // With the window closed, Show Messages reopens it at the selection made before. A second click,
  // with the window up, jumps to the newest message, 2.
  form.M1Click();
  EXPECT_TRUE(form.AlertWindow1->isVisible());
  EXPECT_EQ(Alerts().Selected(), 1);
  form.M1Click();
  EXPECT_EQ(Alerts().Selected(), 2);
}

TEST_F(MainWindowTest, ATrayPictureThatCannotBeLoadedIsReportedAndTheTrayStaysAsItWas) {
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  server_.Edit([](sim::World& w) { w.MoveCompetitor(100); });
  form.Timer1Timer();
  // Tray icons fail only from here on, so the alert picture was set before and only the switch
  // back fails.
  desktop_.failTrayIcons = true;
  form.AlertWindow1->findChild<QAbstractButton*>(QStringLiteral("ButtonClose"))->click();
  EXPECT_THAT(dialogs_.errors, ElementsAre("Cannot read the picture tarnMon.ico"));
  EXPECT_EQ(form.SystemTray().ImageFile(), "tarnMon2.ico");
  EXPECT_TRUE(form.RunState().TrayAlert());
}

// The full load leaves exactly one message, so deleting it empties the list.
TEST_F(MainWindowTest, DeletingTheOnlyMessageClosesTheWindowAndSwitchesTheTrayBack) {
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  server_.Edit([](sim::World& w) { w.MoveCompetitor(100); });
  form.Timer1Timer();
  form.Loadcurrentgames1Click();  // a full load leaves the summary alone
  ASSERT_EQ(Alerts().Messages().Count(), 1);
  ASSERT_TRUE(form.RunState().TrayAlert());

  // An empty list closes the window and restores the tray as a close would. The monitor's own
  // count follows the alert list down to 0.
  form.AlertWindow1->findChild<QAbstractButton*>(QStringLiteral("ButtonDelete"))->click();
  EXPECT_EQ(Alerts().Messages().Count(), 0);
  EXPECT_EQ(form.RunState().MessageCount(), 0);
  EXPECT_FALSE(form.AlertWindow1->isVisible());
  EXPECT_EQ(form.SystemTray().ImageFile(), "tarnMon.ico");
  EXPECT_FALSE(form.RunState().TrayAlert());
}

// The clock stands at 12:12:09 and the timer at 1000 ms, so before any tick the next check is
// 12:12:10. After the first check at 12:12:09, the ten-minute interval gives 12:22:09.
TEST_F(MainWindowTest, TheStatusLineTellsWhatTheLastCheckFoundOrSinceWhenTheServerIsAway) {
  TForm1& form = Form();
  form.show();
  EXPECT_EQ(Status().toStdString(),
            "No check yet. Next check at 12:12:10. No game awaits your move.");
  form.Timer1Timer();
  EXPECT_THAT(Status().toStdString(),
              StartsWith("Checked at 12:12:09: 2 current games, nothing new. Next check at "
                         "12:22:09. 1 game awaits your move; first to run out: Eden with beta, "));

  // The fault answers every request with 503. The check failing at 12:22:09 starts the outage, and
  // the next check is again ten minutes later, at 12:32:09.
  server_.SetFault(sim::kXmlPath, sim::Fault{0ms, 503});
  Later(10);
  form.Timer1Timer();
  EXPECT_THAT(Status().toStdString(), StartsWith("Server not reachable since 12:22:09: "));
  EXPECT_THAT(Status().toStdString(), EndsWith(". Next check at 12:32:09."));
  EXPECT_THAT(Status().toStdString(), ::testing::HasSubstr("503"));
  // The status line shows the error in short, and its tooltip carries the whole text of the last
  // error reported.
  EXPECT_EQ(form.StatusText->toolTip().toStdString(), dialogs_.errors.back());
  // A second failure ten minutes later keeps the start of the outage at 12:22:09 rather than
  // moving it.
  Later(10);
  form.Timer1Timer();
  EXPECT_THAT(Status().toStdString(), StartsWith("Server not reachable since 12:22:09: "));
}

// In the "-1" pass, closing writes the moved and resized geometry. In the "0" pass, the stored
// values stay as they were before the show.
TEST_F(MainWindowTest, ClosingStopsTheTimerStoresThePositionWhenAskedAndWritesTheTables) {
  for (const char* store : {"-1", "0"}) {
    SetProperty("StoreLastPosition", store);
    SetProperty("Form1.Top", "227");
    TForm1& form = Form();
    form.show();
    form.move(25, 35);
    form.resize(610, 420);
    form.close();
    EXPECT_FALSE(form.Timer1->isActive()) << store;
    EXPECT_FALSE(form.SystemTray().Shown());

    // A second store opened on the same folder reads only what the close wrote to disk.
    testing::RecordingDialogs otherDialogs;
    TFormDBMonitor onDisk(otherDialogs, clock_);
    onDisk.FormCreate(dir_ / "data");
    const bool stored = std::string(store) == "-1";
    EXPECT_EQ(StoredProperty(onDisk, "Form1.Top"), stored ? "35" : "227") << store;
    EXPECT_EQ(StoredProperty(onDisk, "Form1.Left"), stored ? "25" : "40");
    EXPECT_EQ(StoredProperty(onDisk, "Form1.Width"), stored ? "610" : "500");
    EXPECT_EQ(StoredProperty(onDisk, "Form1.Height"), stored ? "420" : "300");
    EXPECT_EQ(StoredProperty(onDisk, "StoreLastPosition"), store);
    // A fresh form is built in the next pass. Left, Width and Height are set back because the "-1"
    // pass wrote 25, 610 and 420 over them, and the "0" pass expects 40, 500 and 300.
    form_.reset();
    SetProperty("Form1.Left", "40");
    SetProperty("Form1.Width", "500");
    SetProperty("Form1.Height", "300");
  }
}

// The form is rebuilt for each pass, so each window is made under that pass's tray setting.
TEST_F(MainWindowTest, MinimisingHidesInTheTrayOnlyWhenThereIsOne) {
  for (const bool tray : {true, false}) {
    desktop_.trayAvailable = tray;
    TForm1& form = Form();
    form.show();
    form.showMinimized();
    // Posted events are delivered first, so anything the minimise queued has run before the
    // window's state is read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form.isHidden(), tray) << tray;
    EXPECT_TRUE(form.isMinimized());
    form.ShowFromTray();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
    form_.reset();
  }
}

// Plain widgets stand in for the player and settings windows, so the test sees only whether each
// action shows its window.
TEST_F(MainWindowTest, MenuItemsOpenTheirWindows) {
  TForm1& form = Form();
  QWidget player, settings;
  form.SetDialogWindows(&player, &settings);
  testing::Child<QAction>(form, "Player")->trigger();
  EXPECT_TRUE(player.isVisible());
  testing::Child<QAction>(form, "Settings")->trigger();
  EXPECT_TRUE(settings.isVisible());
  testing::Child<QAction>(form, "About1")->trigger();
  testing::Child<QAction>(form, "About1")->trigger();
  // Two clicks give two About windows as children of the form, because none is reused.
  EXPECT_EQ(form.findChildren<TFormAbout*>().size(), 2);  // a new one on every click
}

TEST_F(MainWindowTest, TheReminderTimerLooksEveryMinuteAlsoWhileTheChecksFail) {
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  EXPECT_TRUE(form.Notices().ReminderTimer->isActive());
  EXPECT_EQ(form.Notices().ReminderTimer->interval(), 60000);
  form.AlertWindow1->CloseRequested();
  // From here every check fails, which shows the reminder works from the games already stored.
  server_.SetFault(sim::kXmlPath, sim::Fault{0ms, 503});
  ASSERT_TRUE(db_.CurrentGames.Locate("game_id", 100));  // beta on Eden, alpha's move
  // The deadline is the competitor's turn date plus turn_limit days. The clock stands 45.5 minutes
  // before it, and the message says 45 min, with the half minute dropped.
  const double deadline = db_.CurrentGames.Field("competitor_turn_date").AsDateTime().Days() +
                          static_cast<double>(db_.CurrentGames.Field("turn_limit").AsInt());
  clock_.now = DateTime(deadline - 45.5 / 1440);
  form.Notices().ReminderTimerTimer();
  ASSERT_EQ(Alerts().Messages().Count(), 2);
  EXPECT_EQ(OneLineText(Alerts().Messages().Item(1)),
            clock_.now.Format("HH:mm:ss") + " Your time runs out: with beta on Eden, 45 min left");
  EXPECT_EQ(Alerts().Selected(), 2);
  EXPECT_TRUE(form.AlertWindow1->isVisible());
  EXPECT_EQ(form.SystemTray().ImageFile(), "tarnMon2.ico");
  // A second look at the same moment adds nothing, so a game's reminder is given once.
  form.Notices().ReminderTimerTimer();
  EXPECT_EQ(Alerts().Messages().Count(), 2);
}

}  // namespace
}  // namespace tarn
