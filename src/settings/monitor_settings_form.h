#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/records.h"
#include "settings/interface_properties.h"

namespace tarn {

class Autostart;
class Dialogs;
class Environment;
class TFormDBMonitor;

// What the settings window draws, and the main window's look it changes.
class MonitorSettingsView {
 public:
  virtual ~MonitorSettingsView() = default;
  virtual void ShowStoreLastPosition(bool ticked) = 0;
  virtual void ShowToolbarChoice(bool ticked) = 0;
  // The colour list, the settings window and the main window take the colour.
  virtual void SetBackgroundColor(const InterfaceColor& color) = 0;
  virtual void SetFontColor(const InterfaceColor& color) = 0;
  // The main window's tool bar, at once.
  virtual void ShowMainToolBar(bool visible) = 0;
};

// The settings window without its widgets: the check periods, the game and replays folders, the
// look of the windows and the start at login, collected while the user changes them and written
// together on Save. Each step that fails throws with the message for the user; the window runs
// them inside the monitor's guard, so what was written reaches disk.
class MonitorSettingsForm {
 public:
  static constexpr const char* kFormName = "FormMonitorSettings";
  static constexpr const char* kCurrentGamesPeriod = "sync_period_currgames";
  static constexpr const char* kPlayersPeriod = "sync_period_players";

  // The environment tells where a folder stored the Windows way lies on this system.
  MonitorSettingsForm(TFormDBMonitor& db, Dialogs& dialogs, MonitorSettingsView& view,
                      Autostart& autostart, const Environment& environment,
                      std::filesystem::path program);

  // The window is shown: nothing pending, the stored look, folders and periods loaded. A stored
  // value that is no value of its kind is left out and reported once the rest is loaded.
  void FormShow();

  // The change handlers: each queues its change and enables Save; nothing is written.
  void CBStoreLastPositionClick(bool ticked);
  void CBShowToolbarClick(bool ticked);
  void ColorBoxBackgroundChange(const InterfaceColor& color);
  void ColorBoxFontChange(const InterfaceColor& color);
  // A key typed into a period box, taken or not.
  void PeriodKeyPress();
  // The text of a period box after an edit, kept for Save; the GlobalSettings row is not touched
  // before, so a window closed without Save leaves it as stored.
  void PeriodEdited(const char* column, const std::string& text);
  // The folder buttons: a picked folder replaces the box's text and marks both folders for Save.
  void SpeedButton1Click();
  void SpeedButton2Click();
  // A folder box's text after the user typed in it: marks both folders for Save.
  void EditTarndirChange(const std::string& text);
  void EditReplaydirChange(const std::string& text);
  void StartAtLoginClick(bool ticked);
  void RemindHoursChanged(int hours);
  void DesktopNotificationsClick(bool ticked);

  // Writes the periods, the reminder and notification choices, the pending properties (applying
  // each), the folders once one was picked or typed, and the start at login. A changed folder box
  // that names no existing folder (an emptied box stores no folder), or a period that is no whole
  // number, stops it before anything is written, Save staying enabled.
  void ButtonSaveClick();

  // The window closes: its place is stored when positions are.
  void FormClose(const WindowGeometry& geometry);

  bool SaveEnabled() const { return saveEnabled_; }
  const TA_INTERFACE_PRTY& PendingProperties() const { return pending_; }
  // The boxes' texts; the window keeps them in step with what the user types.
  std::string EditTarndir, EditReplaydir;
  std::string PeriodText(const char* column) const;
  bool StartsAtLogin() const;
  bool StartAtLoginAvailable() const;
  // The choices as stored, or as changed and not yet saved.
  int RemindHours() const;
  bool DesktopNotifications() const;
  // The stored place of this window (top and left), when one is stored.
  std::optional<WindowGeometry> StoredPlace() const;

 private:
  void QueueProperty(const std::string& name, const std::string& value);
  void SavePendingProperties();
  void ApplyProperty(const TS_INTERFACE_PRTY& property);
  // Applies numbers 0 to 3; answers what could not be read.
  std::vector<std::string> ApplyInterfaceProperties(const TA_INTERFACE_PRTY& properties);
  void LoadDirectories();
  void SaveDirectories();
  std::optional<std::string> PickFolder(const char* title);
  void FolderChanged();
  // Throws "The folder ... does not exist" for a box's text that names no folder here.
  void CheckFolder(const std::string& text) const;
  void SavePeriods();

  TFormDBMonitor& db_;
  Dialogs& dialogs_;
  MonitorSettingsView& view_;
  Autostart& autostart_;
  const Environment& environment_;
  std::filesystem::path program_;
  TA_INTERFACE_PRTY pending_;
  std::string currentGamesPeriod_, playersPeriod_;
  std::optional<bool> startAtLogin_;  // the choice awaiting Save
  std::optional<int> remindHours_;
  std::optional<bool> desktopNotifications_;
  bool saveEnabled_ = false;
  bool PeriodsChanged = false;
  bool DirectoriesChanged = false;
};

}  // namespace tarn
