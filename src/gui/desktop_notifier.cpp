/*
 * Shows announcements as desktop notifications, either through the freedesktop notification
 * service over D-Bus or through the tray's messages, and maps a user's activation back to the
 * announced game. The D-Bus notifier asks the service for its capabilities once to learn whether
 * bodies are read as markup. It sends each notification without waiting and records the returned
 * notification id against the game id, so that a later ActionInvoked signal can be matched. The
 * tray notifier only remembers the last game shown.
 */
#include "gui/desktop_notifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

#include "gui/tray.h"

namespace {

// The picture of a notification as the service takes it in the "image-data" hint.
struct NotificationImage {
  int width = 0;
  int height = 0;
  int rowStride = 0;
  bool hasAlpha = true;
  int bitsPerSample = 8;
  int channels = 4;
  QByteArray data;
};

}  // namespace

// Declared at global scope so the type can be registered with qDBusRegisterMetaType in the
// constructor and carried inside a QVariant hint.
Q_DECLARE_METATYPE(NotificationImage)

namespace {

// Writes the fields as one structure in the order the image-data hint expects: width, height, row
// stride, alpha flag, bits per sample, channels, bytes.
QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& image) {
  argument.beginStructure();
  argument << image.width << image.height << image.rowStride << image.hasAlpha
           << image.bitsPerSample << image.channels << image.data;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage& image) {
  argument.beginStructure();
  argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >>
      image.bitsPerSample >> image.channels >> image.data;
  argument.endStructure();
  return argument;
}

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kIconSize = 48;
// Notifications whose activation is still awaited; older ones are forgotten.
constexpr size_t kRememberedNotifications = 64;

// Rendered at 48 x 48 and converted to RGBA8888, so four 8-bit channels with alpha match the
// struct's defaults; the row stride is taken from the image, which may pad its rows.
NotificationImage ImageOf(const QIcon& icon) {
  const QImage image =
      icon.pixmap(kIconSize, kIconSize).toImage().convertToFormat(QImage::Format_RGBA8888);
  NotificationImage data;
  data.width = image.width();
  data.height = image.height();
  data.rowStride = static_cast<int>(image.bytesPerLine());
  data.data = QByteArray(reinterpret_cast<const char*>(image.constBits()),
                         static_cast<qsizetype>(image.sizeInBytes()));
  return data;
}

QString Body(const tarn::Announcement& announcement, bool markup) {
  QStringList lines;
  for (const std::string& line : announcement.lines) {
    const QString text = QString::fromStdString(line);
    // When the service reads markup, characters such as < and & are escaped so that they show as
    // written.
    lines << (markup ? text.toHtmlEscaped() : text);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

namespace tarn {

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, const QIcon& icon, QObject* parent)
    : DesktopNotifier(parent), bus_(std::move(bus)), icon_(icon) {
  qDBusRegisterMetaType<NotificationImage>();
  bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(ActionInvoked(uint, QString)));
  auto* capabilities = new QDBusPendingCallWatcher(
      bus_.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                    QStringLiteral("GetCapabilities"))),
      this);
  connect(capabilities, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<QStringList> reply = *call;
            if (!reply.isError())
              bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
            call->deleteLater();
          });
}

void FreedesktopNotifier::Notify(const Announcement& announcement) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tarn-monitor"));
  hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageOf(icon_)));
  // Notify arguments in order: app name, replaces-id 0 for a new notification, no icon name,
  // summary, body, action key and label pairs, hints, and -1 for the server's default timeout.
  call << QStringLiteral("Tarn Monitor") << uint{0} << QString()
       << QString::fromStdString(announcement.title) << Body(announcement, bodyMarkup_)
       << QStringList{QStringLiteral("default"), QStringLiteral("Show")} << hints << -1;
  auto* sent = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  const int32_t gameId = announcement.gameId;
  connect(sent, &QDBusPendingCallWatcher::finished, this,
          [this, gameId](QDBusPendingCallWatcher* reply) {
            const QDBusPendingReply<uint> id = *reply;
            if (!id.isError()) {
              games_[id.value()] = gameId;
              // The map is ordered by id, so once more than 64 are held the entry with the
              // smallest id is dropped.
              if (games_.size() > kRememberedNotifications) games_.erase(games_.begin());
            }
            reply->deleteLater();
          });
}

void FreedesktopNotifier::ActionInvoked(uint id, const QString&) {
  const auto sent = games_.find(id);
  if (sent == games_.end()) return;  // another program's notification
  const int32_t gameId = sent->second;
  // Erased on the first activation, so a repeated ActionInvoked for the same id is ignored.
  games_.erase(sent);
  emit Activated(gameId);
}

TrayNotifier::TrayNotifier(Tray& tray, QObject* parent) : DesktopNotifier(parent), tray_(tray) {
  // A tray click does not say which message it was, so it reports the last announced game, 0
  // before any.
  connect(&tray_, &Tray::MessageClicked, this, [this] { emit Activated(lastGame_); });
}

void TrayNotifier::Notify(const Announcement& announcement) {
  lastGame_ = announcement.gameId;
  tray_.ShowMessage(QString::fromStdString(announcement.title), Body(announcement, false));
}

}  // namespace tarn
