#include "gui/message_box_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "gui/gui_test_support.h"

namespace tarn {
namespace {

// "title: text" of every message box on screen, sorted.
QStringList OpenBoxes() {
  QStringList boxes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
      boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
    }
  }
  boxes.sort();
  return boxes;
}

// Once the next box is up: notes the open boxes, runs `whileOpen`, then closes the box.
void WhenABoxIsOpen(
    QStringList& seen, const std::function<void()>& whileOpen = [] {}) {
  QTimer::singleShot(0, [&seen, whileOpen] {
    seen << OpenBoxes();
    whileOpen();
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
}

TEST(MessageBoxDialogsTest, AnErrorWhileAnErrorBoxIsOpenIsShownWhenItCloses) {
  MessageBoxDialogs dialogs;
  // Each box as it opens: what is on screen then; the first one gets a second error behind it.
  QList<QStringList> onScreen;
  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    onScreen << OpenBoxes();
    if (onScreen.size() == 1) dialogs.ShowError("Search failed");
    box->accept();
  });
  clicker.start(0);
  dialogs.ShowError("Server not reachable");
  clicker.stop();
  ASSERT_EQ(onScreen.size(), 2);
  EXPECT_EQ(onScreen[0], QStringList{QStringLiteral("Tarn Monitor: Server not reachable")});
  EXPECT_EQ(onScreen[1], QStringList{QStringLiteral("Tarn Monitor: Search failed")});
  EXPECT_EQ(dialogs.WaitingErrors(), 0);
}

TEST(MessageBoxDialogsTest, MessagesAreShownEvenBehindAnErrorBox) {
  MessageBoxDialogs dialogs;
  QStringList seen;
  QStringList inner;
  WhenABoxIsOpen(seen, [&] {
    WhenABoxIsOpen(inner);
    dialogs.ShowMessage("Players were updated");
  });
  dialogs.ShowError("Server not reachable");
  EXPECT_EQ(inner, (QStringList{QStringLiteral("Tarn Monitor: Players were updated"),
                                QStringLiteral("Tarn Monitor: Server not reachable")}));
  EXPECT_TRUE(OpenBoxes().isEmpty());
}

}  // namespace
}  // namespace tarn
