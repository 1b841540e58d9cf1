/*
 * Checks MonitorSettingsForm, the settings window for interface properties, the two folders, the
 * global periods, reminder hours, desktop notifications and the login start. FormShow loads
 * everything from the store into the view and the edit fields, and drops choices that were not
 * saved. Each change handler only records a pending entry or an edited field and enables Save.
 * ButtonSaveClick checks the folders and periods first, then writes and applies the pending
 * entries by their row numbers. The fixture shows the form once and clears the recorded calls, so
 * each case sees only what its own steps cause.
 */
#include "settings/monitor_settings_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/autostart.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the window was told to show, as one line per call.
class RecordingView : public MonitorSettingsView {
 public:
  // Each boolean call becomes one line ending in "on" or "off", and colours are written as their
  // stored text.
  void ShowStoreLastPosition(bool ticked) override { Add("store position", ticked); }
  void ShowToolbarChoice(bool ticked) override { Add("toolbar box", ticked); }
  void SetBackgroundColor(const InterfaceColor& color) override {
    calls.push_back("background " + ColorPropertyText(color));
  }
  void SetFontColor(const InterfaceColor& color) override {
    calls.push_back("font " + ColorPropertyText(color));
  }
  void ShowMainToolBar(bool visible) override { Add("main tool bar", visible); }

  std::vector<std::string> calls;

 private:
  void Add(const std::string& what, bool on) { calls.push_back(what + (on ? " on" : " off")); }
};

// The fields are the system flag, the system index, then red, green and blue; kRed stores as 255,
// kBlue as 16711680, and kButtonFace is system index 15.
constexpr InterfaceColor kRed{false, 0, 255, 0, 0};
constexpr InterfaceColor kBlue{false, 0, 0, 0, 255};
constexpr InterfaceColor kButtonFace{true, 15};

class MonitorSettingsFormTest : public ::testing::Test {
 protected:
  MonitorSettingsFormTest() {
    db_.FormCreate(dir_.Path());
    form_.FormShow();
    view_.calls.clear();
  }

  std::string Property(const std::string& name) {
    const auto rows = db_.InterfaceSettings.CreateCursor();
    return rows->Locate("property_name", name) ? rows->Field("property_value").AsText() : "-";
  }
  std::string UserSetting(const std::string& name) {
    const auto rows = db_.UserSettings.CreateCursor();
    return rows->Locate("Name", name) ? rows->Field("Value").AsText() : "-";
  }
  // The stored row, not the edit buffer of the table's own cursor.
  std::string StoredPeriod(const char* column) {
    const auto rows = db_.GlobalSettings.CreateCursor();
    rows->First();
    return rows->Field(column).AsText();
  }
  // Each typed period goes through PeriodKeyPress and then PeriodEdited for its column, as one key
  // press would.
  void Type(const char* column, const std::string& text) {
    form_.PeriodKeyPress();
    form_.PeriodEdited(column, text);
  }

  testing::TempDir dir_;
  testing::RecordingDialogs dialogs_;
  testing::FixedClock clock_;
  TFormDBMonitor db_{dialogs_, clock_};
  RecordingView view_;
  // Login starts go to a desktop entry under the temp folder, and WINEPREFIX points at "wine"
  // there so drive-letter paths can be resolved.
  DesktopEntryAutostart autostart_{dir_ / "autostart"};
  testing::FakeEnvironment env_{{"WINEPREFIX", (dir_ / "wine").string()}};
  // The program path contains a space, which the written Exec line has to keep inside quotes.
  MonitorSettingsForm form_{db_,        dialogs_, view_,
                            autostart_, env_,     "/opt/tarn monitor/tarn-monitor"};
};

TEST_F(MonitorSettingsFormTest, ShowingAppliesTheStoredLookAndLoadsFoldersAndPeriods) {
  WriteInterfaceProperties(db_.InterfaceSettings, {{"", 0, "StoreLastPosition", "False"},
                                                   {"", 0, "Form1.Color", "-16777201"},
                                                   {"", 0, "Form1.Font.Color", "255"}});
  db_.UserSettings.Locate("Name", "tarndir");
  db_.UserSettings.Edit();
  db_.UserSettings.SetField("Value", "/games/tarn");
  db_.UserSettings.Post();

  form_.FormShow();
  // Numbers 0 to 3 only, in stored order; the positions of the windows are no business here.
  EXPECT_THAT(view_.calls, ElementsAre("store position off", "toolbar box on",
                                       "background -16777201", "font 255"));
  // The folder comes from the UserSettings row and the periods from GlobalSettings; nothing is
  // pending yet, so Save starts disabled.
  EXPECT_EQ(form_.EditTarndir, "/games/tarn");
  EXPECT_EQ(form_.PeriodText(MonitorSettingsForm::kCurrentGamesPeriod), "10");
  EXPECT_EQ(form_.PeriodText(MonitorSettingsForm::kPlayersPeriod), "1");
  EXPECT_FALSE(form_.SaveEnabled());
}

TEST_F(MonitorSettingsFormTest, ABadStoredValueIsLeftOutAndReportedAfterTheRestIsLoaded) {
  WriteInterfaceProperties(db_.InterfaceSettings, {{"", 0, "Form1.ToolBar1.Visible", "maybe"},
                                                   {"", 0, "Form1.Color", "dark"}});
  // The typed text is replaced even though FormShow throws: the bad values are skipped, the rest
  // is loaded, and then both problems are reported together.
  form_.EditTarndir = "typed";
  try {
    form_.FormShow();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Form1.ToolBar1.Visible: 'maybe' is not a boolean"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Form1.Color: 'dark' is not a colour"));
  }
  // The switch shows its shipped true, the unreadable tool bar and background make no call, and
  // the font keeps its shipped 65535.
  EXPECT_THAT(view_.calls, ElementsAre("store position on", "font 65535"));
  EXPECT_EQ(form_.EditTarndir, "");  // reloaded from its row all the same
}

TEST_F(MonitorSettingsFormTest, OnePendingEntryPerNameHoldingTheLastChoice) {
  // Changes are only recorded. Background and font each add an entry for Form1 and for FormPlayer,
  // and a later choice replaces the value of its name in place, so the order of first appearance
  // stays.
  form_.ColorBoxBackgroundChange(kRed);
  form_.CBStoreLastPositionClick(false);
  form_.ColorBoxBackgroundChange(kBlue);
  form_.CBStoreLastPositionClick(true);
  form_.ColorBoxFontChange(kButtonFace);
  EXPECT_TRUE(form_.SaveEnabled());
  std::vector<std::string> pending;
  for (const auto& p : form_.PendingProperties()) {
    pending.push_back(p.property_name + "=" + p.property_value);
  }
  EXPECT_THAT(pending, ElementsAre("Form1.Color=16711680", "FormPlayer.Color=16711680",
                                   "StoreLastPosition=-1", "Form1.Font.Color=-16777201",
                                   "FormPlayer.Font.Color=-16777201"));
  EXPECT_EQ(Property("Form1.Color"), "0");  // nothing written before Save
  EXPECT_THAT(view_.calls, IsEmpty());      // nor applied

  form_.FormShow();  // a new showing drops what was not saved
  EXPECT_THAT(form_.PendingProperties(), IsEmpty());
  EXPECT_TRUE(form_.SaveEnabled());
}

TEST_F(MonitorSettingsFormTest, SaveWritesAndAppliesExactlyThePendingChanges) {
  // The whole table is read before and after, so any stray change would show, and an equal size
  // means no row was added.
  const auto before = ReadInterfaceProperties(db_.InterfaceSettings, "");
  form_.CBShowToolbarClick(false);
  form_.ColorBoxFontChange(kButtonFace);
  form_.ButtonSaveClick();

  const auto after = ReadInterfaceProperties(db_.InterfaceSettings, "");
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i].property_value != before[i].property_value) {
      changed.push_back(after[i].property_name + "=" + after[i].property_value);
    }
  }
  EXPECT_THAT(changed, ElementsAre("Form1.ToolBar1.Visible=0", "Form1.Font.Color=-16777201",
                                   "FormPlayer.Font.Color=-16777201"));
  // Applied by the numbers of their rows: the player window's colour waits for its next showing.
  EXPECT_THAT(view_.calls, ElementsAre("main tool bar off", "font -16777201"));
  // Pending entries survive Save; the second, Form1.Font.Color, carries number 3, within the range
  // this window applies.
  EXPECT_EQ(form_.PendingProperties()[1].property_no, 3);
  EXPECT_FALSE(form_.SaveEnabled());
  // The settings row is left browsing after Save, and tarndir stays empty because the folder box
  // was never filled.
  EXPECT_EQ(db_.GlobalSettings.State(), EditState::Browse);
  EXPECT_EQ(UserSetting("tarndir"), "");

  // The entries stay: a second Save writes and applies them again.
  view_.calls.clear();
  form_.ButtonSaveClick();
  EXPECT_THAT(view_.calls, ElementsAre("main tool bar off", "font -16777201"));
}

TEST_F(MonitorSettingsFormTest, APendingNameWithoutARowIsSkipped) {
  // With Form1.Color's row deleted, its pending entry is skipped while FormPlayer.Color still
  // receives 255.
  ASSERT_TRUE(db_.InterfaceSettings.Locate("property_name", "Form1.Color"));
  db_.InterfaceSettings.Delete();
  form_.ColorBoxBackgroundChange(kRed);
  form_.ButtonSaveClick();
  EXPECT_EQ(Property("Form1.Color"), "-");
  EXPECT_EQ(Property("FormPlayer.Color"), "255");
  EXPECT_THAT(view_.calls, IsEmpty());  // the player window's number applies nothing here
}

TEST_F(MonitorSettingsFormTest, APickedFolderFillsTheBoxAndATypedOneIsStoredWithIt) {
  // SpeedButton2 asks for the replays folder; with no picked folder queued, the dialog counts as
  // cancelled.
  form_.SpeedButton2Click();  // cancelled: nothing changes
  EXPECT_EQ(form_.EditReplaydir, "");
  EXPECT_FALSE(form_.SaveEnabled());

  const std::string picked = (dir_ / "picked").string();
  const std::string typed = (dir_ / "typed").string();
  std::filesystem::create_directories(picked);
  std::filesystem::create_directories(typed);
  dialogs_.pickedFolders = {picked};
  form_.SpeedButton1Click();
  EXPECT_EQ(form_.EditTarndir, picked);
  EXPECT_TRUE(form_.SaveEnabled());
  // The typed replay folder and the picked TARN folder are written by the same Save.
  form_.EditReplaydirChange(typed);
  form_.ButtonSaveClick();
  EXPECT_EQ(UserSetting("tarndir"), picked);
  EXPECT_EQ(UserSetting("replaydir"), typed);
  EXPECT_FALSE(form_.SaveEnabled());
  EXPECT_THAT(dialogs_.folderTitles,
              ElementsAre("Select replays directory", "Select TARN directory"));
}

TEST_F(MonitorSettingsFormTest, ATypedFolderIsStoredOnSaveWhenItExistsHere) {
  std::filesystem::create_directories(dir_ / "games" / "tarn");
  std::filesystem::create_directories(dir_ / "wine" / "drive_c" / "Games" / "Tarn");
  testing::WriteText(dir_ / "a file", "not a folder");
  struct Case {
    std::string typed;
    bool stored;
  };
  // Drive-letter paths are looked up inside the WINEPREFIX's drive_c, so C:\Games\Tarn exists
  // through the folders made above. A missing path or a plain file is refused.
  const Case cases[] = {
      {(dir_ / "games" / "tarn").string(), true},
      {"C:\\Games\\Tarn", true},  // in the Wine prefix, as the game folder is read
      {"", true},                 // an emptied box stores no folder
      {(dir_ / "games" / "missing").string(), false},
      {"C:\\Games\\Missing", false},
      {(dir_ / "a file").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string before = UserSetting("tarndir");
    // Form1.Color is reset to 0 and a red change recorded each round, so a refused Save can be
    // seen to write nothing.
    WriteInterfaceProperties(db_.InterfaceSettings, {{"", 0, "Form1.Color", "0"}});
    form_.FormShow();
    form_.ColorBoxBackgroundChange(kRed);
    form_.EditTarndirChange(c.typed);
    EXPECT_TRUE(form_.SaveEnabled());  // typing alone enables Save
    if (c.stored) {
      form_.ButtonSaveClick();
      EXPECT_EQ(UserSetting("tarndir"), c.typed);
      EXPECT_FALSE(form_.SaveEnabled());
      continue;
    }
    // A refused folder throws with its path in the message before anything is written.
    try {
      form_.ButtonSaveClick();
      ADD_FAILURE() << "Save took a folder that does not exist";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), "The folder " + c.typed + " does not exist");
    }
    // Nothing was written, and the window keeps what the user typed.
    EXPECT_EQ(UserSetting("tarndir"), before);
    EXPECT_EQ(Property("Form1.Color"), "0");
    EXPECT_EQ(form_.EditTarndir, c.typed);
    EXPECT_TRUE(form_.SaveEnabled());
    // Putting the earlier folder back lets the same pending red go through, which shows the entry
    // outlived the refused Save.
    form_.EditTarndirChange(before);
    form_.ButtonSaveClick();  // mended, Save goes through
    EXPECT_EQ(Property("Form1.Color"), "255");
  }
}

TEST_F(MonitorSettingsFormTest, PeriodsArePostedOnSaveAndALoneMinusStopsSave) {
  using F = MonitorSettingsForm;
  // A lone minus enables Save but cannot post as an integer. The error names the table and the
  // field, and it stops Save before the colour is written.
  Type(F::kCurrentGamesPeriod, "-");
  EXPECT_TRUE(form_.SaveEnabled());
  form_.ColorBoxBackgroundChange(kRed);
  EXPECT_THROW(
      {
        try {
          form_.ButtonSaveClick();
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(),
                       "GlobalSettings: '-' is not a valid integer value for field "
                       "'sync_period_currgames'");
          throw;
        }
      },
      std::exception);
  EXPECT_TRUE(form_.SaveEnabled());
  EXPECT_EQ(Property("Form1.Color"), "0");  // the later steps did not run
  EXPECT_EQ(StoredPeriod(F::kCurrentGamesPeriod), "10");

  // A negative period is stored just as it was typed.
  Type(F::kCurrentGamesPeriod, "-5");
  Type(F::kPlayersPeriod, "");
  form_.ButtonSaveClick();
  EXPECT_EQ(StoredPeriod(F::kCurrentGamesPeriod), "-5");
  EXPECT_EQ(StoredPeriod(F::kPlayersPeriod), "");  // an empty box stores an empty field
  EXPECT_EQ(Property("Form1.Color"), "255");
}

TEST_F(MonitorSettingsFormTest, APeriodTypedAndNotSavedNeverReachesTheRow) {
  using F = MonitorSettingsForm;
  Type(F::kCurrentGamesPeriod, "25");
  Type(F::kPlayersPeriod, "-");
  form_.FormClose({1, 2, 3, 4});  // Cancel, Close and the close box
  // Closing cancels the edit: the row is back in Browse with its stored 10, and the next showing
  // reads 10 again.
  EXPECT_EQ(db_.GlobalSettings.State(), EditState::Browse);
  EXPECT_EQ(db_.GlobalSettings.Field(F::kCurrentGamesPeriod).AsText(), "10");
  form_.FormShow();
  EXPECT_EQ(form_.PeriodText(F::kCurrentGamesPeriod), "10");

  // Another post of the row, as the player refresh does with last_sync, writes no typed period.
  Type(F::kCurrentGamesPeriod, "25");
  db_.GlobalSettings.Edit();
  db_.GlobalSettings.SetField("last_sync", clock_.Now());
  db_.GlobalSettings.Post();
  // The typed 25 is not part of that post, so the stored row keeps 10 until Save.
  EXPECT_EQ(StoredPeriod(F::kCurrentGamesPeriod), "10");
  form_.ButtonSaveClick();
  EXPECT_EQ(StoredPeriod(F::kCurrentGamesPeriod), "25");
}

TEST_F(MonitorSettingsFormTest, ClosingStoresThePlaceWhileThePositionsAreStored) {
  // With the switch on, closing writes the four FormMonitorSettings values and keeps them as
  // StoredPlace.
  form_.FormClose({40, 50, 177, 337});
  EXPECT_EQ(Property("FormMonitorSettings.Top"), "40");
  EXPECT_EQ(Property("FormMonitorSettings.Width"), "337");
  ASSERT_TRUE(form_.StoredPlace());
  EXPECT_EQ(form_.StoredPlace()->top, 40);
  EXPECT_EQ(form_.StoredPlace()->left, 50);

  // With the switch off the rows keep 40, and StoredPlace is empty because Left no longer reads as
  // a number.
  WriteInterfaceProperties(db_.InterfaceSettings, {{"", 0, "StoreLastPosition", "0"},
                                                   {"", 0, "FormMonitorSettings.Left", "x"}});
  form_.FormClose({1, 2, 3, 4});
  EXPECT_EQ(Property("FormMonitorSettings.Top"), "40");
  EXPECT_EQ(form_.StoredPlace(), std::nullopt);  // a place that does not read is no place
}

TEST_F(MonitorSettingsFormTest, TheLoginStartIsWrittenAndRemovedOnSave) {
  // Clicking only records the choice; Save writes the desktop entry, or removes it when the choice
  // is off.
  EXPECT_TRUE(form_.StartAtLoginAvailable());
  EXPECT_FALSE(form_.StartsAtLogin());
  form_.StartAtLoginClick(true);
  EXPECT_TRUE(form_.StartsAtLogin());
  EXPECT_FALSE(autostart_.Enabled());  // not before Save
  form_.ButtonSaveClick();
  EXPECT_TRUE(autostart_.Enabled());
  // The whole program path is quoted on the Exec line because it contains a space.
  EXPECT_THAT(testing::ReadText(dir_ / "autostart" / "tarn-monitor.desktop"),
              ::testing::HasSubstr("\nExec=\"/opt/tarn monitor/tarn-monitor\"\n"));

  form_.StartAtLoginClick(false);
  form_.FormShow();  // an unsaved choice is dropped by the next showing
  EXPECT_TRUE(form_.StartsAtLogin());
  form_.StartAtLoginClick(false);
  form_.ButtonSaveClick();
  EXPECT_FALSE(autostart_.Enabled());
}

TEST_F(MonitorSettingsFormTest, ReminderHoursAndDesktopNotificationsAreWrittenOnlyBySave) {
  // Reads the stored values through a fresh cursor, so the form's own fields cannot be mistaken
  // for them.
  const auto stored = [this] {
    const auto rows = db_.GlobalSettings.CreateCursor();
    rows->First();
    return std::make_pair(rows->Field("remind_hours").AsInt(),
                          rows->Field("desktop_notifications").AsBool());
  };
  // The shipped values are 12 hours with notifications off.
  EXPECT_EQ(form_.RemindHours(), 12);
  EXPECT_FALSE(form_.DesktopNotifications());
  form_.RemindHoursChanged(3);
  form_.DesktopNotificationsClick(true);
  EXPECT_TRUE(form_.SaveEnabled());
  EXPECT_EQ(form_.RemindHours(), 3);
  EXPECT_TRUE(form_.DesktopNotifications());
  EXPECT_EQ(stored(), std::make_pair(int64_t{12}, false));

  form_.FormShow();  // closed without Save and shown again
  EXPECT_EQ(form_.RemindHours(), 12);
  EXPECT_FALSE(form_.DesktopNotifications());
  EXPECT_EQ(stored(), std::make_pair(int64_t{12}, false));

  // Zero hours is stored as given, and the next showing reads it back.
  form_.RemindHoursChanged(0);
  form_.DesktopNotificationsClick(true);
  form_.ButtonSaveClick();
  EXPECT_EQ(stored(), std::make_pair(int64_t{0}, true));
  EXPECT_FALSE(form_.SaveEnabled());
  form_.FormShow();
  EXPECT_EQ(form_.RemindHours(), 0);
  EXPECT_TRUE(form_.DesktopNotifications());
}

}  // namespace
}  // namespace tarn
