#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "gui/interface_colors.h"
#include "settings/monitor_settings_form.h"

class QLineEdit;

namespace Ui {
class TFormMonitorSettings;
}

namespace tarn {

class Autostart;
class Dialogs;
class Environment;
class Monitor;
class TFormDBMonitor;

// The settings window (modeless, always on top, created once and hidden when closed): a thin view
// over MonitorSettingsForm. Each of its steps runs inside the monitor's guard, so errors reach the
// error box and what Save wrote reaches disk at once. The main window's look changes through its
// signals.
class TFormMonitorSettings : public QWidget, private MonitorSettingsView {
  Q_OBJECT

 public:
  // program: the running executable, which the login start names.
  TFormMonitorSettings(Monitor& monitor, TFormDBMonitor& db, Dialogs& dialogs,
                       const Environment& environment, std::filesystem::path program,
                       QWidget* parent = nullptr);
  ~TFormMonitorSettings() override;

  const MonitorSettingsForm& Logic() const { return form_; }

 signals:
  // The main window's colours, shown when the window is shown and changed on Save.
  void BackgroundColorChanged(const QColor& color);
  void FontColorChanged(const QColor& color);
  // The main window's tool bar, changed on Save.
  void MainToolBarChanged(bool visible);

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
  // The boxes and the Save button as the logic holds them now.
  void ShowState();
  void ConnectPeriodBox(QLineEdit* box, const char* column);

  Monitor& monitor_;
  std::unique_ptr<Ui::TFormMonitorSettings> ui_;
  WindowColors colors_;
  std::unique_ptr<Autostart> autostart_;
  MonitorSettingsForm form_;
};

}  // namespace tarn
