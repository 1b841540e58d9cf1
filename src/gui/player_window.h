#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "gui/interface_colors.h"
#include "settings/player_form.h"

namespace Ui {
class FormPlayer;
}

namespace tarn {

class Monitor;
class TFormDBMonitor;

// The player window: the monitored player by alias, his id and scores, his deletion and the time
// zone of server times. Made once, shown modeless and only hidden when closed; a thin view over
// PlayerForm.
class TFormPlayer : public QWidget {
  Q_OBJECT

 public:
  // Nothing here touches a table until the window is shown. The monitor and the store holder
  // must outlive the window.
  TFormPlayer(Monitor& monitor, TFormDBMonitor& db, QWidget* parent = nullptr);
  ~TFormPlayer() override;

  // The window "Load" shows.
  void SetTableBrowser(QWidget* browser) { tableBrowser_ = browser; }

 signals:
  // Save or Delete changed the monitored player.
  void MonitoredPlayerChanged();

 public slots:
  void FormShow();
  void EditAliesKeyPress();
  void ComboBoxTimeZoneChange(int index);
  void ButtonSaveClick();
  void ButtonDeleteClick();
  void BitBtnCloseClick();
  void ButtonLoadClick();  // its button is never visible: the table browser is for maintenance

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The widgets as the form says.
  void ShowFormState();
  // Numbers 12 to 17: the place, the background and the font colour.
  void ApplyInterfaceProperties(const FormProperties& stored);
  bool Guarded(const std::function<void()>& step);

  Monitor& monitor_;
  std::unique_ptr<Ui::FormPlayer> ui_;
  WindowColors colors_;
  PlayerForm form_;
  QPointer<QWidget> tableBrowser_;
};

}  // namespace tarn
