/*
 * Drives the settings window through a main window fixture and checks each result in three places:
 * on the widgets, on the main form, and in a second table set read fresh from the data folder, so
 * that only what was written to the file counts. Settings() builds the window once over the form's
 * run state, the monitor tables, the recording dialogs and an environment whose config home lies
 * under the test folder. Controls are worked with simulated clicks and keys, and Choose emits the
 * list's activation by hand. Edits take effect only on Save; Cancel, Close and the close box drop
 * them, yet the window's place is still stored.
 */
#include "gui/monitor_settings_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "gui/desktop_program.h"
#include "gui/main_window.h"
#include "gui_test_support.h"
#include "main_window_fixture.h"
#include "store/db_monitor.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds on MainWindowTest, which supplies dir_, env_, db_, dialogs_, clock_, SetProperty and
// Form() used throughout.
class MonitorSettingsWindowTest : public MainWindowTest {
 protected:
  // Sends the window's config home to dir_/config, so the login-start entry written on Save lands
  // under the test folder, where TheLoginStartBoxWritesTheEntryOnSave looks for config/autostart,
  // and not in the user's own config.
  MonitorSettingsWindowTest() { env_.variables["XDG_CONFIG_HOME"] = (dir_ / "config").string(); }

  // Makes the window on the first call and hands back that same instance afterwards, so a test can
  // close it, show it again and see what it reloads from the tables.
  TFormMonitorSettings& Settings() {
    if (!settings_) {
      // The program path holds a space on purpose: the login-start test expects it quoted in the
      // Exec line.
      settings_ = std::make_unique<TFormMonitorSettings>(Form().RunState(), db_, dialogs_, env_,
                                                         "/opt/my apps/tarn-monitor");
      // Links the window to the main form so that a saved colour recolours both windows, as
      // ASavedColourRecoloursBothWindowsAndReachesTheFile checks.
      ConnectLook(*settings_, Form());
    }
    return *settings_;
  }
  // The tables as the file holds them now.
  std::string OnDisk(const std::string& property) {
    // Own dialogs, so that a read which reports something cannot add entries to dialogs_.errors,
    // which the tests compare as exact lists.
    testing::RecordingDialogs otherDialogs;
    // A second table set over the same data folder, separate from db_, so that unsaved edits held
    // in memory cannot show up.
    TFormDBMonitor onDisk(otherDialogs, clock_);
    onDisk.FormCreate(dir_ / "data");
    return StoredProperty(onDisk, property);
  }
  // Same fresh read for a user setting. It returns "-" when no row has that name, so a missing row
  // is told apart from a row stored empty (""), which is the case for tarndir before it is saved.
  std::string OnDiskUserSetting(const std::string& name) {
    testing::RecordingDialogs otherDialogs;
    TFormDBMonitor onDisk(otherDialogs, clock_);
    onDisk.FormCreate(dir_ / "data");
    return onDisk.UserSettings.Locate("Name", name) ? onDisk.UserSettings.Field("Value").AsText()
                                                    : "-";
  }
  // Picks an entry the way a user would. A missing name fails the test and leaves the helper
  // before anything is changed.
  static void Choose(QComboBox* list, const QString& name) {
    const int index = list->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction, so
    // it is emitted by hand for the window to react.
    emit list->activated(index);
  }

  // Null until Settings() first runs; it is freed together with the fixture.
  std::unique_ptr<TFormMonitorSettings> settings_;
};

TEST_F(MonitorSettingsWindowTest, PagesControlsAndCaptionsAsDesigned) {
  TFormMonitorSettings& window = Settings();
  window.show();
  EXPECT_EQ(window.windowTitle().toStdString(), "Settings");
  // The window is kept above the main window.
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  // Minimum sizes only, since the platform may lay the window out larger.
  EXPECT_GE(window.width(), 337);
  EXPECT_GE(window.height(), 177);
  std::vector<std::string> pages;
  for (int i = 0; i < testing::Child<QTabWidget>(window, "PageControl1")->count(); ++i) {
    pages.push_back(testing::Child<QTabWidget>(window, "PageControl1")->tabText(i).toStdString());
  }
  EXPECT_THAT(pages, ElementsAre("Synchronize", "System", "Interface"));
  EXPECT_EQ(testing::Child<QTabWidget>(window, "PageControl1")->currentIndex(), 0);
  // The new-version box exists but is not shown.
  EXPECT_TRUE(testing::Child<QCheckBox>(window, "CheckNewVersion")->isHidden());
  // Save starts disabled: nothing has changed yet.
  EXPECT_FALSE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());
  // DBEdit1 holds sync_period_currgames and DBEdit2 holds sync_period_players, as the error in
  // PeriodBoxes... and the check after closing in CancelClose... show.
  EXPECT_EQ(testing::Child<QLineEdit>(window, "DBEdit1")->text().toStdString(), "10");
  EXPECT_EQ(testing::Child<QLineEdit>(window, "DBEdit2")->text().toStdString(), "1");
  EXPECT_TRUE(testing::Child<QCheckBox>(window, "CBShowToolbar")->isChecked());
  EXPECT_TRUE(testing::Child<QCheckBox>(window, "CBStoreLastPosition")->isChecked());
  EXPECT_FALSE(testing::Child<QCheckBox>(window, "CBStartAtLogin")->isChecked());
  EXPECT_EQ(testing::Child<QComboBox>(window, "ColorBoxBackground")->currentText().toStdString(),
            "Black");
  EXPECT_EQ(testing::Child<QComboBox>(window, "ColorBoxFont")->currentText().toStdString(),
            "Yellow");
  // Besides the plain colours, the lists offer named system colours, whose actual value depends on
  // the desktop palette.
  for (const char* name : {"Maroon", "Money Green", "Button Face", "Window Text"}) {
    EXPECT_GE(
        testing::Child<QComboBox>(window, "ColorBoxBackground")->findText(QString::fromUtf8(name)),
        0)
        << name;
  }
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(MonitorSettingsWindowTest, ASavedColourRecoloursBothWindowsAndReachesTheFile) {
  TForm1& form = Form();
  TFormMonitorSettings& window = Settings();
  window.show();
  Choose(testing::Child<QComboBox>(window, "ColorBoxBackground"), QStringLiteral("Red"));
  Choose(testing::Child<QComboBox>(window, "ColorBoxFont"), QStringLiteral("Button Face"));
  EXPECT_TRUE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());
  // Choosing alone enables Save but leaves the main form black.
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));  // not before Save

  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  // A successful Save disables the button again.
  EXPECT_FALSE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());
  // Button Face is read from the application palette at run time, so the test holds on any theme.
  const QColor buttonFace = QGuiApplication::palette().color(QPalette::Button);
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(form.palette().color(QPalette::WindowText), buttonFace);
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(window.palette().color(QPalette::WindowText), buttonFace);
  // These are the values the file is expected to hold for red and for the system colour Button
  // Face.
  EXPECT_EQ(OnDisk("Form1.Color"), "255");
  EXPECT_EQ(OnDisk("FormPlayer.Font.Color"), "-16777201");

  // Shown again, the list names the stored system colour.
  window.close();
  // Showing the window again reloads it from the tables, so the stored system colour must map back
  // to its name and not to a plain colour.
  window.show();
  EXPECT_EQ(testing::Child<QComboBox>(window, "ColorBoxFont")->currentText().toStdString(),
            "Button Face");
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(MonitorSettingsWindowTest, TheToolBarChoiceTakesEffectOnSave) {
  TForm1& form = Form();
  TFormMonitorSettings& window = Settings();
  window.show();
  auto* toolBar = form.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
  // The box starts checked, so this click turns the tool bar off.
  QTest::mouseClick(testing::Child<QCheckBox>(window, "CBShowToolbar"), Qt::LeftButton);
  // Not applied before Save.
  EXPECT_FALSE(toolBar->isHidden());
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  EXPECT_TRUE(toolBar->isHidden());
  EXPECT_EQ(OnDisk("Form1.ToolBar1.Visible"), "0");
}

TEST_F(MonitorSettingsWindowTest, PeriodBoxesTakeNumberCharactersAndALoneMinusIsReportedOnSave) {
  // Showing the form makes start-up read the period: 10 minutes gives 10 * 60000 = 600000 ms.
  Form().show();  // start-up reads the check period
  ASSERT_EQ(Form().RunState().CheckInterval(), 10 * 60000);
  TFormMonitorSettings& window = Settings();
  window.show();
  testing::Child<QLineEdit>(window, "DBEdit1")->clear();
  // The box takes only number characters, so "x" is dropped, yet the keystroke still counts as a
  // change.
  QTest::keyClicks(testing::Child<QLineEdit>(window, "DBEdit1"),
                   QStringLiteral("x"));  // refused, yet Save is enabled
  EXPECT_EQ(testing::Child<QLineEdit>(window, "DBEdit1")->text().toStdString(), "");
  EXPECT_TRUE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());
  // A lone minus gets into the box because it can begin a negative number; it is caught only when
  // the row is posted.
  QTest::keyClicks(testing::Child<QLineEdit>(window, "DBEdit1"), QStringLiteral("-"));
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  EXPECT_THAT(dialogs_.errors,
              ElementsAre("GlobalSettings: '-' is not a valid integer value for field "
                          "'sync_period_currgames'"));
  // After the failed post Save stays enabled, so the user can correct the value and retry.
  EXPECT_TRUE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());

  testing::Child<QLineEdit>(window, "DBEdit1")->selectAll();
  QTest::keyClicks(testing::Child<QLineEdit>(window, "DBEdit1"), QStringLiteral("15"));
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  // Still a single error: 15 was posted.
  EXPECT_EQ(dialogs_.errors.size(), 1u);
  // Fresh read from disk confirms the new period reached the file.
  testing::RecordingDialogs otherDialogs;
  TFormDBMonitor onDisk(otherDialogs, clock_);
  onDisk.FormCreate(dir_ / "data");
  EXPECT_EQ(onDisk.GlobalSettings.Field("sync_period_currgames").AsInt(), 15);
  // Read at start-up only: the running timer keeps its period until the next start.
  EXPECT_EQ(Form().RunState().CheckInterval(), 10 * 60000);
}

TEST_F(MonitorSettingsWindowTest, CancelCloseAndTheCloseBoxLeaveEveryTableAsSaved) {
  // Set so that every closing path below also stores the window's place.
  SetProperty("StoreLastPosition", "-1");
  TFormMonitorSettings& window = Settings();
  // The three ways out, each run through the same pass below.
  const std::function<void()> closings[] = {
      [&] {
        QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonCancel"), Qt::LeftButton);
      },
      [&] {
        QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonClose"), Qt::LeftButton);
      },
      [&] { window.close(); },  // the close box
  };
  // Each pass types a period of 7 and a folder, moves the window, closes it, and then expects none
  // of the typed values kept.
  for (const auto& close : closings) {
    window.show();
    testing::Child<QLineEdit>(window, "DBEdit2")->selectAll();
    QTest::keyClicks(testing::Child<QLineEdit>(window, "DBEdit2"), QStringLiteral("7"));
    testing::Child<QLineEdit>(window, "EditTarndir")->selectAll();
    QTest::keyClicks(testing::Child<QLineEdit>(window, "EditTarndir"),
                     QString::fromStdString(dir_.Path().string()));
    // A one-pixel move on each pass, so the stored Left must follow the new x and cannot match by
    // chance.
    window.move(window.pos() + QPoint(1, 0));
    close();
    EXPECT_FALSE(window.isVisible());
    // Browse means the edit was cancelled and not left pending on the row.
    EXPECT_EQ(db_.GlobalSettings.State(), EditState::Browse);
    EXPECT_EQ(db_.GlobalSettings.Field("sync_period_players").AsInt(), 1);
    // The place is stored even though the edits are dropped.
    EXPECT_EQ(OnDisk("FormMonitorSettings.Left"), std::to_string(window.x()));  // still stored
    window.show();
    EXPECT_EQ(testing::Child<QLineEdit>(window, "DBEdit2")->text().toStdString(), "1");
    EXPECT_EQ(testing::Child<QLineEdit>(window, "EditTarndir")->text().toStdString(), "");
    // Hidden, so the next pass's show() reloads the controls again.
    window.hide();
  }
  // The row's next post, as the players refresh writes last_sync, takes no typed period.
  db_.GlobalSettings.Edit();
  db_.GlobalSettings.SetField("last_sync", clock_.Now());
  db_.GlobalSettings.Post();
  EXPECT_EQ(db_.GlobalSettings.Field("sync_period_players").AsInt(), 1);
}

TEST_F(MonitorSettingsWindowTest, AFolderTypedOrPickedIsStoredOnSaveWhenItExists) {
  TFormMonitorSettings& window = Settings();
  window.show();
  // No folder is queued in dialogs_, so the picker gives nothing back, the box stays empty and
  // Save stays off.
  QTest::mouseClick(testing::Child<QToolButton>(window, "SpeedButton1"),
                    Qt::LeftButton);  // cancelled
  EXPECT_EQ(testing::Child<QLineEdit>(window, "EditTarndir")->text().toStdString(), "");
  EXPECT_FALSE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());

  // A path under the test folder that is never created.
  const std::string missing = (dir_ / "missing").string();
  QTest::keyClicks(testing::Child<QLineEdit>(window, "EditReplaydir"),
                   QString::fromStdString(missing));
  EXPECT_TRUE(
      testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());  // typing is a change
  // Queues the answer for the next folder dialog.
  dialogs_.pickedFolders = {"/picked/tarn"};
  QTest::mouseClick(testing::Child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
  EXPECT_EQ(testing::Child<QLineEdit>(window, "EditTarndir")->text().toStdString(), "/picked/tarn");
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  // Only the tarn folder is reported although the replay folder is missing too: the check stops at
  // the first missing folder.
  EXPECT_THAT(dialogs_.errors, ElementsAre("The folder /picked/tarn does not exist"));
  // The window stays as it is, nothing written.
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());
  EXPECT_EQ(testing::Child<QLineEdit>(window, "EditReplaydir")->text().toStdString(), missing);
  // A failed check writes nothing, so tarndir is still stored empty.
  EXPECT_EQ(OnDiskUserSetting("tarndir"), "");

  const std::string tarn = (dir_ / "tarn").string();
  const std::string replays = (dir_ / "replays").string();
  std::filesystem::create_directories(tarn);
  std::filesystem::create_directories(replays);
  testing::Child<QLineEdit>(window, "EditTarndir")->selectAll();
  QTest::keyClicks(testing::Child<QLineEdit>(window, "EditTarndir"), QString::fromStdString(tarn));
  // With tarndir now present, the replay folder is the one reported.
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  EXPECT_THAT(dialogs_.errors, ElementsAre("The folder /picked/tarn does not exist",
                                           "The folder " + missing + " does not exist"));
  testing::Child<QLineEdit>(window, "EditReplaydir")->selectAll();
  QTest::keyClicks(testing::Child<QLineEdit>(window, "EditReplaydir"),
                   QString::fromStdString(replays));
  // Both folders exist: the save goes through and Save is disabled.
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  EXPECT_EQ(dialogs_.errors.size(), 2u);
  EXPECT_FALSE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());
  EXPECT_EQ(OnDiskUserSetting("tarndir"), tarn);
  EXPECT_EQ(OnDiskUserSetting("replaydir"), replays);

  testing::Child<QLineEdit>(window, "EditReplaydir")->selectAll();
  // An emptied box means no folder: it is not checked for existence and is stored as "".
  QTest::keyClick(testing::Child<QLineEdit>(window, "EditReplaydir"),
                  Qt::Key_Delete);  // emptied: no folder
  EXPECT_TRUE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  EXPECT_EQ(OnDiskUserSetting("replaydir"), "");
  EXPECT_EQ(OnDiskUserSetting("tarndir"), tarn);
}

TEST_F(MonitorSettingsWindowTest, TheLoginStartBoxWritesTheEntryOnSave) {
  TFormMonitorSettings& window = Settings();
  window.show();
  QTest::mouseClick(testing::Child<QCheckBox>(window, "CBStartAtLogin"), Qt::LeftButton);
  const auto entry = dir_ / "config" / "autostart" / "tarn-monitor.desktop";
  EXPECT_FALSE(std::filesystem::exists(entry));
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  // The path holds a space, so Exec must quote it for the entry to start the right program.
  EXPECT_THAT(testing::ReadText(entry),
              ::testing::HasSubstr("\nExec=\"/opt/my apps/tarn-monitor\"\n"));
  window.close();
  // Reopened, the box shows the saved choice.
  window.show();
  EXPECT_TRUE(testing::Child<QCheckBox>(window, "CBStartAtLogin")->isChecked());
}

TEST_F(MonitorSettingsWindowTest, ClosingStoresThePlaceAndAPlaceOffEveryScreenIsBroughtBack) {
  // Positions are taken relative to the available area, so the test holds on any screen layout.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  TFormMonitorSettings& window = Settings();
  window.show();
  window.move(screen.left() + 30, screen.top() + 20);
  // Close stores Left and Top through the same path as the close box.
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonClose"), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(OnDisk("FormMonitorSettings.Left"), std::to_string(screen.left() + 30));
  EXPECT_EQ(OnDisk("FormMonitorSettings.Top"), std::to_string(screen.top() + 20));
  window.show();
  EXPECT_EQ(window.pos(), QPoint(screen.left() + 30, screen.top() + 20));
  window.close();

  // A Left of -9000 is off every screen.
  SetProperty("FormMonitorSettings.Left", "-9000");
  window.show();
  // Pulled back to the screen's left edge, while the Top, still on screen, is kept.
  EXPECT_EQ(window.pos(), QPoint(screen.left(), screen.top() + 20));
  window.close();

  // The main window follows the same rule.
  SetProperty("Form1.Top", "-9000");
  SetProperty("Form1.Left", "40");
  SetProperty("Form1.Height", "300");
  SetProperty("Form1.Width", "500");
  Form().show();
  EXPECT_EQ(Form().pos(), QPoint(screen.left() + 40, screen.top()));
  EXPECT_EQ(Form().size(), QSize(500, 300));
}

TEST_F(MonitorSettingsWindowTest, TheReminderAndNotificationChoicesAreSavedBySaveAndNotByCancel) {
  TFormMonitorSettings& window = Settings();
  window.show();
  // Reads both choices from a fresh table set, so only what was written to the file is seen.
  const auto onDisk = [this] {
    testing::RecordingDialogs otherDialogs;
    TFormDBMonitor stored(otherDialogs, clock_);
    stored.FormCreate(dir_ / "data");
    return std::make_pair(stored.GlobalSettings.Field("remind_hours").AsInt(),
                          stored.GlobalSettings.Field("desktop_notifications").AsBool());
  };
  // Defaults: 12 hours, notifications off.
  EXPECT_EQ(testing::Child<QSpinBox>(window, "SpinRemindHours")->value(), 12);
  EXPECT_FALSE(testing::Child<QCheckBox>(window, "CBDesktopNotifications")->isChecked());
  // Both controls sit on the first page (index 0, Synchronize), the page shown on opening.
  EXPECT_EQ(testing::Child<QTabWidget>(window, "PageControl1")
                ->indexOf(testing::Child<QSpinBox>(window, "SpinRemindHours")->parentWidget()),
            0);
  EXPECT_EQ(
      testing::Child<QTabWidget>(window, "PageControl1")
          ->indexOf(testing::Child<QCheckBox>(window, "CBDesktopNotifications")->parentWidget()),
      0);

  testing::Child<QSpinBox>(window, "SpinRemindHours")->setValue(3);
  QTest::mouseClick(testing::Child<QCheckBox>(window, "CBDesktopNotifications"), Qt::LeftButton);
  EXPECT_TRUE(testing::Child<QPushButton>(window, "ButtonSave")->isEnabled());
  // Cancel despite the pending change: the file keeps 12 and false.
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonCancel"), Qt::LeftButton);
  EXPECT_EQ(onDisk(), std::make_pair(int64_t{12}, false));
  // Reopened after Cancel, the window shows the stored values and not the values last typed.
  window.show();
  EXPECT_EQ(testing::Child<QSpinBox>(window, "SpinRemindHours")->value(), 12);
  EXPECT_FALSE(testing::Child<QCheckBox>(window, "CBDesktopNotifications")->isChecked());

  testing::Child<QSpinBox>(window, "SpinRemindHours")->setValue(0);
  // Zero is shown as the word "never" in place of a number.
  EXPECT_EQ(testing::Child<QSpinBox>(window, "SpinRemindHours")->text().toStdString(), "never");
  QTest::mouseClick(testing::Child<QCheckBox>(window, "CBDesktopNotifications"), Qt::LeftButton);
  QTest::mouseClick(testing::Child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
  // Save writes both values together.
  EXPECT_EQ(onDisk(), std::make_pair(int64_t{0}, true));
  window.close();
  window.show();
  // Reopened, the window reads back what was saved.
  EXPECT_EQ(testing::Child<QSpinBox>(window, "SpinRemindHours")->value(), 0);
  EXPECT_TRUE(testing::Child<QCheckBox>(window, "CBDesktopNotifications")->isChecked());
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

}  // namespace
}  // namespace tarn
