#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "settings/player_form.h"
#include "ui_player_window.h"

namespace tarn {

class Monitor;
class TFormDBMonitor;

// The player window: the monitored player by alias, his id and scores, his deletion and the time
// zone of server times. Made once, shown modeless and only hidden when closed; a thin view over
// PlayerForm.
class TFormPlayer : public QWidget, public Ui::FormPlayer {
  Q_OBJECT

 public:
  // The designed look.
  static constexpr QRgb kDesignedBackground = 0xFF000000;  // black
  static constexpr QRgb kDesignedFont = 0xFFFFFF00;        // yellow

  // Nothing here touches a table until the window is shown. The monitor and the store holder
  // must outlive the window.
  TFormPlayer(Monitor& monitor, TFormDBMonitor& db, QWidget* parent = nullptr);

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
  void ApplyBackgroundColor(const QColor& color);
  void ApplyFontColor(const QColor& color);
  // The boxes that take the window's colours.
  std::array<QWidget*, 2> Boxes() const { return {EditAlies, ComboBoxTimeZone}; }

  PlayerForm form_;
  QPointer<QWidget> tableBrowser_;
};

}  // namespace tarn
