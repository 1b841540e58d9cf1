#pragma once

#include <QWidget>

// Windows and pages of later work, here as the places their menu items and tabs open. Each grows
// into a window of its own.

namespace tarn {

// The settings window (modeless, created once, hidden when closed).
class TFormMonitorSettings : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMonitorSettings(QWidget* parent = nullptr);
};

}  // namespace tarn
