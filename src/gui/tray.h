#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <string>

class QMenu;

namespace tarn {

class Desktop;

// The program's icon in the desktop's tray, from start to exit: its picture, its tip (the main
// window's caption of the moment it was last set, cut to 63 characters, and under it a line of
// the games that await the player's move) and its menu.
class Tray : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTipLength = 63;
  // What the platform shows of a tip at most, in characters; 0 when it shows all.
#ifdef Q_OS_WIN
  static constexpr int kPlatformTipLength = 127;
#else
  static constexpr int kPlatformTipLength = 0;
#endif

  explicit Tray(const Desktop& desktop, QObject* parent = nullptr);

  // Adds the icon with the program's own picture and its menu.
  void Create(const std::string& caption, QMenu* menu);
  // Switches to the picture of that file and refreshes the tip. Throws when the picture cannot be
  // loaded; the icon then stays as it was.
  void ChangeImage(const std::string& fileName, const std::string& caption);
  void Remove();
  // The tip's second line; empty leaves the caption alone.
  void SetWaitingLine(const std::string& line);
  // A message beside the icon, where the desktop shows one.
  void ShowMessage(const QString& title, const QString& text);

  // The file of the picture shown; empty while the program's own picture is shown.
  const std::string& ImageFile() const { return imageFile_; }
  QString Tip() const { return icon_.toolTip(); }
  bool Shown() const { return icon_.isVisible(); }

 signals:
  void DoubleClicked();
  void MessageClicked();

 private:
  void SetTip(const std::string& caption);

  const Desktop& desktop_;
  QSystemTrayIcon icon_;
  std::string imageFile_;
  std::string caption_;
  std::string waitingLine_;
};

}  // namespace tarn
