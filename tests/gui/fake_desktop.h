#pragma once

#include <QDBusConnection>
#include <QPixmap>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/desktop.h"
#include "gui/desktop_notifier.h"

namespace tarn::testing {

// Plain pictures, a tray that is there or not as the test says, and tray pictures that can be
// made to fail.
class FakeDesktop : public Desktop {
 public:
  QIcon AppIcon() const override { return QIcon(Picture(16, Qt::yellow)); }
  QIcon TrayIcon(const std::string& fileName) const override {
    if (failTrayIcons) throw std::runtime_error("Cannot read the picture " + fileName);
    return QIcon(Picture(16, fileName == "tarnMon2.ico" ? Qt::red : Qt::green));
  }
  QIcon SmallIcon(int) const override { return QIcon(Picture(16, Qt::gray)); }
  QPixmap MessageImage(int, qreal) const override { return Picture(32, Qt::blue); }
  QPixmap SmallImage(int, qreal) const override { return Picture(16, Qt::gray); }
  // A colour of its own for each map, so a test can tell which map is shown.
  QPixmap MapPicture(int imgNo, qreal) const override {
    QPixmap pixmap(128, 128);
    pixmap.fill(QColor(imgNo * 8 % 256, 100, 50));
    return pixmap;
  }
  bool TrayAvailable() const override { return trayAvailable; }
  // The notification service on the test's own bus, when it runs one.
  std::unique_ptr<DesktopNotifier> MakeNotifier(Tray&) const override {
    if (notificationBus.isEmpty()) return nullptr;
    return std::make_unique<FreedesktopNotifier>(
        QDBusConnection::connectToBus(notificationBus, QStringLiteral("tarn-monitor-under-test")),
        AppIcon());
  }

  bool trayAvailable = true;
  QString notificationBus;
  bool failTrayIcons = false;

 private:
  static QPixmap Picture(int size, Qt::GlobalColor color) {
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return pixmap;
  }
};

}  // namespace tarn::testing
