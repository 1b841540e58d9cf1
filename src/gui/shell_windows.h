#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// Windows and pages of later work, here as the places their menu items and tabs open. Each grows
// into a window of its own.

namespace tarn {

// The player window (modeless, created once, hidden when closed).
class TFormPlayer : public QWidget {
  Q_OBJECT
 public:
  explicit TFormPlayer(QWidget* parent = nullptr);
  // The window "Load" shows.
  void SetTableBrowser(QWidget* browser) { tableBrowser_ = browser; }
  QPushButton* ButtonLoad;  // never visible: the table browser is for maintenance only
 public slots:
  void ButtonLoadClick();

 private:
  QPointer<QWidget> tableBrowser_;
};

// The about window, made anew on every request and gone when closed.
class TFormAbout : public QWidget {
  Q_OBJECT
 public:
  explicit TFormAbout(QWidget* parent = nullptr);
};

}  // namespace tarn
