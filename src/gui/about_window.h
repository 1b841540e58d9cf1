#pragma once

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <string>

namespace tarn {

class Dialogs;
class Shell;

// The about window: the program's picture, its version and a link to the game server's home
// page, opened in the desktop's browser. Made anew on every request and gone when closed.
class TFormAbout : public QWidget {
  Q_OBJECT

 public:
  // The shell and the dialogs must outlive the window.
  TFormAbout(const std::string& serverHost, const QPixmap& picture, Shell& shell, Dialogs& dialogs,
             QWidget* parent = nullptr);

  // The link's address.
  const std::string& HomePage() const { return homePage_; }

  QLabel* Image1;
  QLabel* Label1;
  QLabel* LabelClubLink;

 public slots:
  void LabelClubLinkClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string homePage_;
  Shell& shell_;
  Dialogs& dialogs_;
};

}  // namespace tarn
