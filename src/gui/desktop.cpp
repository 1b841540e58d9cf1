/*
 * Implements the running desktop by forwarding each picture request to the pictures module's free
 * functions, adding the executable's folder for tray icons, and picks a notifier by platform.
 */
#include "gui/desktop.h"

#include <QSystemTrayIcon>

#include "gui/desktop_notifier.h"
#include "gui/pictures.h"

namespace tarn {

QIcon SystemDesktop::AppIcon() const { return tarn::AppIcon(); }

QIcon SystemDesktop::TrayIcon(const std::string& fileName) const {
  return tarn::TrayIcon(exeDir_, fileName);
}

QIcon SystemDesktop::SmallIcon(int index) const { return tarn::SmallIcon(index); }

QPixmap SystemDesktop::MessageImage(int index, qreal devicePixelRatio) const {
  return tarn::MessageImage(index, devicePixelRatio);
}

QPixmap SystemDesktop::SmallImage(int index, qreal devicePixelRatio) const {
  return tarn::SmallImage(index, devicePixelRatio);
}

QPixmap SystemDesktop::MapPicture(int imgNo, qreal devicePixelRatio) const {
  return tarn::MapPicture(imgNo, devicePixelRatio);
}

bool SystemDesktop::TrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

std::unique_ptr<DesktopNotifier> SystemDesktop::MakeNotifier(Tray& tray) const {
#if defined(Q_OS_LINUX)
  (void)tray;
  // On Linux the freedesktop service on the session bus shows the notifications with the program's
  // icon, and the tray goes unused; elsewhere the tray's own messages carry them.
  return std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus(), AppIcon());
#else
  return std::make_unique<TrayNotifier>(tray);
#endif
}

}  // namespace tarn
