#pragma once

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QString>
#include <cstdint>
#include <map>

#include "app/alert_messages.h"

namespace tarn {

class Tray;

// The desktop's own notifications: one per announcement, activated by the user.
class DesktopNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  virtual void Notify(const Announcement& announcement) = 0;

 signals:
  // The user activated a notification; the game of its newest message, 0 for none.
  void Activated(int gameId);
};

// The freedesktop notification service on a session bus. The calls do not wait: without a
// service nothing is shown and nothing is reported.
class FreedesktopNotifier : public DesktopNotifier {
  Q_OBJECT

 public:
  // The notifications show `icon` as their picture.
  FreedesktopNotifier(QDBusConnection bus, const QIcon& icon, QObject* parent = nullptr);
  void Notify(const Announcement& announcement) override;

 private slots:
  void ActionInvoked(uint id, const QString& actionKey);

 private:
  QDBusConnection bus_;
  QIcon icon_;
  bool bodyMarkup_ = false;        // the service reads the body as markup, so texts are escaped
  std::map<uint, int32_t> games_;  // the game of each notification sent, by its id
};

// The tray icon's own messages, where the desktop has no notification service of its own.
class TrayNotifier : public DesktopNotifier {
  Q_OBJECT

 public:
  explicit TrayNotifier(Tray& tray, QObject* parent = nullptr);
  void Notify(const Announcement& announcement) override;

 private:
  Tray& tray_;
  int32_t lastGame_ = 0;  // a tray shows one message at a time: the last one's game
};

}  // namespace tarn
