/*
 * Keeps the settings window's changes in memory and writes them together when the user saves.
 * Interface property changes are queued in pending_, one entry per name. Period texts, folder
 * texts and the optional choices are held in fields, and getters fall back to the stored values
 * while a choice is unset. FormShow resets that state and loads the stored look, folders and
 * periods. ButtonSaveClick checks the folders, then writes periods, reminder and notification
 * choices, the queued properties (applying each to the view), the folders and the start at login,
 * in that order.
 */
#include "settings/monitor_settings_form.h"

#include <stdexcept>
#include <system_error>

#include "app/reminders.h"
#include "game/game_client.h"
#include "platform/autostart.h"
#include "platform/dialogs.h"
#include "settings/form_properties.h"
#include "store/db_monitor.h"
#include "store/table_types.h"

namespace tarn {
namespace {

// Values of the UserSettings "Name" column for the rows that hold the two folders.
constexpr const char* kTarndir = "tarndir";
constexpr const char* kReplaydir = "replaydir";

// Reads a saved property's text as a boolean, throwing a message that carries the property's name
// and text when it is not one.
bool BoolValue(const TS_INTERFACE_PRTY& property) {
  const std::optional<bool> value = ReadBoolProperty(property.property_value);
  if (!value) {
    throw std::runtime_error(property.property_name + ": '" + property.property_value +
                             "' is not a boolean");
  }
  return *value;
}

// Same as BoolValue, for a colour text.
InterfaceColor ColorValue(const TS_INTERFACE_PRTY& property) {
  const std::optional<InterfaceColor> value = ReadColorProperty(property.property_value);
  if (!value) {
    throw std::runtime_error(property.property_name + ": '" + property.property_value +
                             "' is not a colour");
  }
  return *value;
}

}  // namespace

MonitorSettingsForm::MonitorSettingsForm(TFormDBMonitor& db, Dialogs& dialogs,
                                         MonitorSettingsView& view, Autostart& autostart,
                                         const Environment& environment,
                                         std::filesystem::path program)
    : db_(db),
      dialogs_(dialogs),
      view_(view),
      autostart_(autostart),
      environment_(environment),
      program_(std::move(program)) {}

// Clearing the queue and the unset choices makes the getters read the stored values again, so
// changes dropped by closing without Save do not carry into the next showing.
void MonitorSettingsForm::FormShow() {
  pending_.clear();
  startAtLogin_.reset();
  remindHours_.reset();
  desktopNotifications_.reset();
  const std::vector<std::string> problems =
      ApplyInterfaceProperties(ReadInterfaceProperties(db_.InterfaceSettings, ""));
  LoadDirectories();
  currentGamesPeriod_ = db_.GlobalSettings.Field(kCurrentGamesPeriod).AsText();
  playersPeriod_ = db_.GlobalSettings.Field(kPlayersPeriod).AsText();
  // Reported last, so that one unreadable property does not keep the folders and periods from
  // loading.
  ReportLeftOutProperties(problems);
}

// Only the properties ReadFormProperties could read are set on the view; the rest come back as
// problem texts.
std::vector<std::string> MonitorSettingsForm::ApplyInterfaceProperties(
    const TA_INTERFACE_PRTY& properties) {
  // A bad text leaves its control as it was; the others still take their values.
  FormProperties read = ReadFormProperties(properties, kFormMonitorSettingsNumbers);
  if (read.storeLastPosition) view_.ShowStoreLastPosition(*read.storeLastPosition);
  if (read.toolBarVisible) view_.ShowToolbarChoice(*read.toolBarVisible);
  if (read.backgroundColor) view_.SetBackgroundColor(*read.backgroundColor);
  if (read.fontColor) view_.SetFontColor(*read.fontColor);
  return std::move(read.problems);
}

// A folder with no stored row leaves its box's text as it was.
void MonitorSettingsForm::LoadDirectories() {
  const std::unique_ptr<Cursor> rows = db_.UserSettings.CreateCursor();
  if (rows->Locate("Name", kTarndir)) EditTarndir = rows->Field("Value").AsText();
  if (rows->Locate("Name", kReplaydir)) EditReplaydir = rows->Field("Value").AsText();
}

// A later change to the same name replaces the queued value, so picking one colour and then
// another queues only the second. The property number starts at 0 and is filled in from the stored
// row on Save.
void MonitorSettingsForm::QueueProperty(const std::string& name, const std::string& value) {
  for (TS_INTERFACE_PRTY& entry : pending_) {
    if (entry.property_name == name) {
      entry.property_value = value;
      return;
    }
  }
  pending_.push_back({"", 0, name, value});
}

void MonitorSettingsForm::CBStoreLastPositionClick(bool ticked) {
  QueueProperty("StoreLastPosition", BoolPropertyText(ticked));
  saveEnabled_ = true;
}

void MonitorSettingsForm::CBShowToolbarClick(bool ticked) {
  QueueProperty("Form1.ToolBar1.Visible", BoolPropertyText(ticked));
  saveEnabled_ = true;
}

// One choice sets the colour of both the main window and the player window.
void MonitorSettingsForm::ColorBoxBackgroundChange(const InterfaceColor& color) {
  QueueProperty("Form1.Color", ColorPropertyText(color));
  QueueProperty("FormPlayer.Color", ColorPropertyText(color));
  saveEnabled_ = true;
}

void MonitorSettingsForm::ColorBoxFontChange(const InterfaceColor& color) {
  QueueProperty("Form1.Font.Color", ColorPropertyText(color));
  QueueProperty("FormPlayer.Font.Color", ColorPropertyText(color));
  saveEnabled_ = true;
}

// Enables Save even for a key the box refuses, since the text is only judged on Save.
void MonitorSettingsForm::PeriodKeyPress() {
  PeriodsChanged = true;
  saveEnabled_ = true;
}

void MonitorSettingsForm::PeriodEdited(const char* column, const std::string& text) {
  // Judged on Save: a lone "-" may be on its way to "-5".
  (std::string_view(column) == kCurrentGamesPeriod ? currentGamesPeriod_ : playersPeriod_) = text;
}

std::string MonitorSettingsForm::PeriodText(const char* column) const {
  return std::string_view(column) == kCurrentGamesPeriod ? currentGamesPeriod_ : playersPeriod_;
}

void MonitorSettingsForm::FolderChanged() {
  saveEnabled_ = true;
  DirectoriesChanged = true;
}

// A cancelled dialog returns nothing and marks nothing as changed.
std::optional<std::string> MonitorSettingsForm::PickFolder(const char* title) {
  std::optional<std::string> folder = dialogs_.BrowseForFolder(title);
  if (folder) FolderChanged();
  return folder;
}

void MonitorSettingsForm::SpeedButton1Click() {
  if (auto folder = PickFolder("Select TARN directory")) EditTarndir = *folder;
}

void MonitorSettingsForm::SpeedButton2Click() {
  if (auto folder = PickFolder("Select replays directory")) EditReplaydir = *folder;
}

void MonitorSettingsForm::EditTarndirChange(const std::string& text) {
  EditTarndir = text;
  FolderChanged();
}

void MonitorSettingsForm::EditReplaydirChange(const std::string& text) {
  EditReplaydir = text;
  FolderChanged();
}

// The error_code overload makes a folder that cannot be queried count as missing instead of
// throwing a filesystem error; LocalFolder turns the stored text into a path on this system.
void MonitorSettingsForm::CheckFolder(const std::string& text) const {
  if (text.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_directory(LocalFolder(text, environment_), error)) {
    throw std::runtime_error("The folder " + text + " does not exist");
  }
}

// Until the user ticks or unticks the box, the answer is the current autostart state.
bool MonitorSettingsForm::StartsAtLogin() const {
  return startAtLogin_.value_or(autostart_.Enabled());
}

bool MonitorSettingsForm::StartAtLoginAvailable() const { return autostart_.Available(); }

void MonitorSettingsForm::StartAtLoginClick(bool ticked) {
  startAtLogin_ = ticked;
  saveEnabled_ = true;
}

void MonitorSettingsForm::RemindHoursChanged(int hours) {
  remindHours_ = hours;
  saveEnabled_ = true;
}

void MonitorSettingsForm::DesktopNotificationsClick(bool ticked) {
  desktopNotifications_ = ticked;
  saveEnabled_ = true;
}

// The value chosen and not yet saved, or the one stored in GlobalSettings.
int MonitorSettingsForm::RemindHours() const {
  return remindHours_.value_or(tarn::RemindHours(db_.GlobalSettings));
}

bool MonitorSettingsForm::DesktopNotifications() const {
  return desktopNotifications_.value_or(DesktopNotificationsWanted(db_.GlobalSettings));
}

// Both period texts go into one row edit; if either is rejected the edit is cancelled, so neither
// period is written.
void MonitorSettingsForm::SavePeriods() {
  Table& settings = db_.GlobalSettings;
  settings.Edit();
  try {
    settings.SetFieldText(kCurrentGamesPeriod, currentGamesPeriod_);
    settings.SetFieldText(kPlayersPeriod, playersPeriod_);
  } catch (const TableError&) {
    // A text that is no whole number: the row keeps what it held.
    settings.Cancel();
    // Rethrowing stops ButtonSaveClick before anything later is written; saveEnabled_ is only
    // cleared at its end, so Save stays enabled.
    throw;
  }
  settings.Post();
}

// The folder checks come first, so a bad folder throws before any table is written.
void MonitorSettingsForm::ButtonSaveClick() {
  if (DirectoriesChanged) {
    CheckFolder(EditTarndir);
    CheckFolder(EditReplaydir);
  }
  if (PeriodsChanged) SavePeriods();
  // Both choices share one edit of the GlobalSettings row; clearing them after Post makes the
  // getters read what was stored.
  if (remindHours_ || desktopNotifications_) {
    Table& settings = db_.GlobalSettings;
    settings.Edit();
    if (remindHours_) settings.SetField("remind_hours", *remindHours_);
    if (desktopNotifications_) settings.SetField("desktop_notifications", *desktopNotifications_);
    settings.Post();
    remindHours_.reset();
    desktopNotifications_.reset();
  }
  SavePendingProperties();
  if (DirectoriesChanged) SaveDirectories();
  // Autostart is changed only when the choice differs from the current state, so ticking and
  // unticking again does nothing.
  if (startAtLogin_ && *startAtLogin_ != autostart_.Enabled()) {
    if (*startAtLogin_) {
      autostart_.Enable(program_);
    } else {
      autostart_.Disable();
    }
  }
  startAtLogin_.reset();
  saveEnabled_ = false;
}

// A name with no stored row is skipped and not applied. The row's property_no is copied into the
// entry and decides which view call ApplyProperty makes.
void MonitorSettingsForm::SavePendingProperties() {
  Table& table = db_.InterfaceSettings;
  for (TS_INTERFACE_PRTY& entry : pending_) {
    if (!table.Locate("property_name", entry.property_name)) continue;
    table.Edit();
    table.SetField("property_value", entry.property_value);
    entry.property_no = static_cast<int32_t>(table.Field("property_no").AsInt());
    table.Post();
    ApplyProperty(entry);
  }
}

// A text that cannot be read throws here after its row was already posted, and the loop in
// SavePendingProperties stops at that entry.
void MonitorSettingsForm::ApplyProperty(const TS_INTERFACE_PRTY& property) {
  switch (property.property_no) {
    case 1:
      view_.ShowMainToolBar(BoolValue(property));
      break;
    case 2:
      view_.SetBackgroundColor(ColorValue(property));
      break;
    case 3:
      view_.SetFontColor(ColorValue(property));
      break;
    default:
      // The player window takes its colours when it is shown next.
      break;
  }
}

// Both folders are written whenever either changed. A missing row is skipped, and the flag is
// cleared so the next Save does not check or write them again.
void MonitorSettingsForm::SaveDirectories() {
  Table& rows = db_.UserSettings;
  for (const auto& [name, text] :
       {std::pair{kTarndir, &EditTarndir}, {kReplaydir, &EditReplaydir}}) {
    if (!rows.Locate("Name", name)) continue;
    rows.Edit();
    rows.SetField("Value", *text);
    rows.Post();
  }
  DirectoriesChanged = false;
}

void MonitorSettingsForm::FormClose(const WindowGeometry& geometry) {
  StoreFormPosition(db_.InterfaceSettings, kFormName, geometry);
}

// A place is answered only when both top and left could be read; width and height are left at 0.
std::optional<WindowGeometry> MonitorSettingsForm::StoredPlace() const {
  const FormProperties read = ReadFormProperties(
      ReadInterfaceProperties(db_.InterfaceSettings, kFormName), kFormMonitorSettingsPlace);
  if (!read.top || !read.left) return std::nullopt;
  return WindowGeometry{*read.top, *read.left, 0, 0};
}

}  // namespace tarn
