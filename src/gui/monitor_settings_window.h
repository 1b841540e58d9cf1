#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "settings/monitor_settings_form.h"
#include "ui_monitor_settings_window.h"

class QComboBox;

namespace tarn {

class Autostart;
class Dialogs;
class Environment;
class TFormDBMonitor;
class TForm1;

// The settings window (modeless, always on top, created once and hidden when closed): a thin view
// over MonitorSettingsForm. Each of its steps runs inside the monitor's guard, so errors reach the
// error box and what Save wrote reaches disk at once.
class TFormMonitorSettings : public QWidget,
                             public Ui::TFormMonitorSettings,
                             private MonitorSettingsView {
  Q_OBJECT

 public:
  // program: the running executable, which the login start names.
  TFormMonitorSettings(TForm1& mainWindow, TFormDBMonitor& db, Dialogs& dialogs,
                       const Environment& environment, std::filesystem::path program,
                       QWidget* parent = nullptr);
  ~TFormMonitorSettings() override;

  const MonitorSettingsForm& Logic() const { return form_; }

 public slots:
  void FormShow();
  void ButtonSaveClick();
  void SpeedButton1Click();
  void SpeedButton2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowStoreLastPosition(bool ticked) override;
  void ShowToolbarChoice(bool ticked) override;
  void SetBackgroundColor(const InterfaceColor& color) override;
  void SetFontColor(const InterfaceColor& color) override;
  void ShowMainToolBar(bool visible) override;

  bool Guarded(const std::function<void()>& step);
  void SetOwnColor(QPalette::ColorRole role, const QColor& color);
  // The boxes and the Save button as the logic holds them now.
  void ShowState();
  void ConnectPeriodBox(QLineEdit* box, const char* column);

  TForm1& main_;
  std::unique_ptr<Autostart> autostart_;
  MonitorSettingsForm form_;
};

}  // namespace tarn
