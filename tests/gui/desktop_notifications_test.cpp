/*
 * Checks that the main window announces changes through the desktop notification service. Each
 * test runs its own D-Bus daemon with a fake service that records every Notify call. The fake
 * desktop connects the window's notifier to that bus by address. Tests toggle the global setting,
 * advance the simulated server, and fire the timer by hand. They then wait for the asynchronous
 * calls, or for the window's reaction to an activated notification.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <vector>

#include "gui/main_window.h"
#include "gui_test_support.h"
#include "main_window_fixture.h"
#include "store/db_monitor.h"

namespace tarn {
namespace {

using ::testing::HasSubstr;

// The well-known name and object path of the freedesktop notification service, which the fake
// claims on the private bus.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// A notification service of the desktop that keeps what it was asked to show.
class FakeNotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Notification {
    QString app, summary, body;
    QStringList actions;
    QVariantMap hints;
  };
  std::vector<Notification> shown;

 public slots:
  // Advertises body text and actions, the two features the tests inspect.
  QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }
  // Stores every call. The returned id is the list size, so the first notification is 1, the id
  // Activate(1) refers to.
  uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
              const QStringList& actions, const QVariantMap& hints, int) {
    shown.push_back({app, summary, body, actions, hints});
    return static_cast<uint>(shown.size());  // ids from 1
  }
};

// A session bus of the test's own, with the fake service on it.
class PrivateBus {
 public:
  // Starts a session daemon in the foreground and reads the address it prints to standard output,
  // waiting up to 30 s. If none arrives, address stays empty, which the first test asserts
  // against.
  PrivateBus() {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (daemon_.waitForReadyRead(30000)) address = QString::fromUtf8(daemon_.readLine()).trimmed();
    bus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(address, QStringLiteral("fake-notification-service")));
    bus_->registerService(kService);
    // Exports the service's public slots, so Notify and GetCapabilities answer calls made on the
    // bus.
    bus_->registerObject(kPath, &service, QDBusConnection::ExportAllSlots);
  }
  // Drops this connection and also the named one the fake desktop's notifier opened, so neither
  // outlives the daemon. Then it stops the daemon and waits for it to exit.
  ~PrivateBus() {
    bus_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-service"));
    QDBusConnection::disconnectFromBus(QStringLiteral("tarn-monitor-under-test"));
    daemon_.kill();
    daemon_.waitForFinished();
  }
  // The user activates a notification.
  void Activate(uint id) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << QStringLiteral("default");
    bus_->send(signal);
  }

  QString address;
  FakeNotificationService service;

 private:
  QProcess daemon_;
  std::unique_ptr<QDBusConnection> bus_;
};

class DesktopNotificationsTest : public MainWindowTest {
 protected:
  // bus_ is a member of this class, constructed after the base and before this body runs, so its
  // address is already known.
  DesktopNotificationsTest() { desktop_.notificationBus = bus_.address; }

  // Goes through Edit, SetField and Post like any settings change, so the window reacts as to a
  // user's edit.
  void Want(bool on) {
    db_.GlobalSettings.Edit();
    db_.GlobalSettings.SetField("desktop_notifications", on);
    db_.GlobalSettings.Post();
  }
  // Waits for the service to have shown `count` notifications.
  bool Shown(size_t count) {
    // D-Bus delivery is asynchronous, so this polls, processing events, for up to 10 s.
    return QTest::qWaitFor([&] { return bus_.service.shown.size() >= count; }, 10000);
  }
  std::vector<FakeNotificationService::Notification>& Notifications() { return bus_.service.shown; }

  PrivateBus bus_;
};

TEST_F(DesktopNotificationsTest, EachAnnouncingCheckSendsOneNotificationWithItsMessages) {
  ASSERT_FALSE(bus_.address.isEmpty());
  Want(true);
  TForm1& form = Form();
  form.show();
  // The first load only fills the table; announcing starts with the next check.
  form.Timer1Timer();  // a first load that counts no game tells the desktop nothing
  // One competitor move and one new game arrive in a single check, so they must share one
  // notification.
  server_.Edit([](sim::World& w) {
    w.MoveCompetitor(100);
    w.StartGame(testing::MakeGame(102, 42, "fnu", 8, "iron"));
  });
  form.Timer1Timer();
  ASSERT_TRUE(Shown(1));
  // An unchanged check must not reach the service, or the next wait would be satisfied by the
  // wrong notification.
  form.Timer1Timer();  // nothing new: nothing to tell
  server_.Edit([](sim::World& w) { w.FinishGame(101, 42, sim::kWon); });
  form.Timer1Timer();
  ASSERT_TRUE(Shown(2));
  ASSERT_EQ(Notifications().size(), 2u);

  const auto& first = Notifications()[0];
  EXPECT_EQ(first.app.toStdString(), "Tarn Monitor");
  EXPECT_EQ(first.summary.toStdString(), "1 new game, 1 updated game");
  EXPECT_THAT(first.body.toStdString(), HasSubstr(" Updated game: with beta on Eden\n"));
  EXPECT_THAT(first.body.toStdString(), HasSubstr(" New game: with gamma on Station \"Thunder\""));
  EXPECT_TRUE(first.hints.contains(QStringLiteral("image-data")));
  EXPECT_TRUE(first.actions.contains(QStringLiteral("default")));
  EXPECT_EQ(Notifications()[1].summary.toStdString(), "1 finished game");
  EXPECT_THAT(Notifications()[1].body.toStdString(), HasSubstr(" Finished game: with gamma on"));
}

TEST_F(DesktopNotificationsTest, NothingReachesTheDesktopWhileTheSettingIsOff) {
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  server_.Edit([](sim::World& w) { w.MoveCompetitor(100); });
  form.Timer1Timer();
  // Two messages in the popup: the update and the new game.
  ASSERT_EQ(Alerts().Messages().Count(), 2);  // announced in the program's own window
  Want(true);
  server_.Edit([](sim::World& w) { w.FinishGame(101, 42, sim::kWon); });
  form.Timer1Timer();
  ASSERT_TRUE(Shown(1));
  // Turning the setting on later does not replay the earlier announcements; only the finish
  // reaches the desktop.
  ASSERT_EQ(Notifications().size(), 1u);
  EXPECT_EQ(Notifications()[0].summary.toStdString(), "1 finished game");
}

TEST_F(DesktopNotificationsTest, ActivatingANotificationShowsTheWindowOnItsNewestGame) {
  Want(true);
  TForm1& form = Form();
  form.show();
  form.Timer1Timer();
  QTableView* grid = form.General->Grid();
  // Starts on game 100 in the first row, and hides the window on another tab. Activation must then
  // switch tab, record and row.
  grid->setCurrentIndex(grid->model()->index(0, 2));
  ASSERT_EQ(db_.CurrentGames.Field("game_id").AsInt(), 100);
  server_.Edit([](sim::World& w) {
    w.MoveCompetitor(100);
    w.StartGame(testing::MakeGame(102, 42, "fnu", 8, "iron"));
  });
  form.Timer1Timer();
  ASSERT_TRUE(Shown(1));
  auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  ASSERT_NE(pages, nullptr);
  pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TabPlayerGames")));
  form.hide();

  bus_.Activate(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.isVisible(); }, 10000));
  EXPECT_EQ(pages->currentWidget()->objectName().toStdString(), "TabGeneral");
  EXPECT_EQ(db_.CurrentGames.Field("game_id").AsInt(), 102);
  // The grid follows, from the first row to the third.
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid->currentIndex().row() == 2; }, 10000));
}

}  // namespace
}  // namespace tarn

#include "desktop_notifications_test.moc"
