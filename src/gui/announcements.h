#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "gui/desktop_notifier.h"

namespace tarn {

class Monitor;
class TFormDBMonitor;

// What the window adds to the monitor's announcements: the desktop's own notification of each,
// when the player asked for them, and a look for reminders once a minute, so that a failing or
// skipped check does not hold them back.
class Announcements : public QObject {
  Q_OBJECT

 public:
  static constexpr int kReminderPeriodMs = 60000;

  // `notifier` may be none: then messages stay in the program.
  Announcements(Monitor& monitor, TFormDBMonitor& db, std::unique_ptr<DesktopNotifier> notifier,
                QObject* parent = nullptr);
  ~Announcements() override;

  QTimer* ReminderTimer;

 signals:
  // A notification was activated: the game of its newest message, 0 for none.
  void GameActivated(int gameId);

 public slots:
  void ReminderTimerTimer();

 private:
  Monitor& monitor_;
  std::unique_ptr<DesktopNotifier> notifier_;
};

}  // namespace tarn
