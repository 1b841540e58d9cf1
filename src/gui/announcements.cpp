/*
 * Wires the monitor's announcements to an optional desktop notifier and drives the monitor's
 * reminder check from a one-minute timer. The destructor clears the announcement hook set here,
 * since that hook captures this object.
 */
#include "gui/announcements.h"

#include "app/monitor.h"
#include "app/reminders.h"
#include "store/db_monitor.h"

namespace tarn {

Announcements::Announcements(Monitor& monitor, TFormDBMonitor& db,
                             std::unique_ptr<DesktopNotifier> notifier, QObject* parent)
    : QObject(parent),
      ReminderTimer(new QTimer(this)),
      monitor_(monitor),
      notifier_(std::move(notifier)) {
  ReminderTimer->setObjectName(QStringLiteral("ReminderTimer"));
  connect(ReminderTimer, &QTimer::timeout, this, &Announcements::ReminderTimerTimer);
  ReminderTimer->start(kReminderPeriodMs);
  // Without a notifier the reminder timer still runs, but no announcement hook is set and no
  // activation is passed on.
  if (!notifier_) return;
  connect(notifier_.get(), &DesktopNotifier::Activated, this, &Announcements::GameActivated);
  // The choice is read at each announcement, so a saved change holds from the next one.
  monitor_.Alerts().OnAnnounce = [this, settings = &db.GlobalSettings](const Announcement& a) {
    if (DesktopNotificationsWanted(*settings)) notifier_->Notify(a);
  };
}

Announcements::~Announcements() { monitor_.Alerts().OnAnnounce = nullptr; }

void Announcements::ReminderTimerTimer() { monitor_.Remind(); }

}  // namespace tarn
