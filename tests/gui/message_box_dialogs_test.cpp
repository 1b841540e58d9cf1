#include "gui/message_box_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "gui/gui_test_support.h"
#include "support/temp_dir.h"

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

// What a file dialog showed when it was up.
struct FileDialogSeen {
  QString title;
  QStringList filters;
  QString suffix;
  QString folder;
};

// Once the next file dialog is up: notes what it shows, then picks `file` in it, or cancels.
void WhenAFileDialogIsOpen(std::vector<FileDialogSeen>& seen, std::optional<QString> file) {
  QTimer::singleShot(0, [&seen, file] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no file dialog is up";
      return;
    }
    seen.push_back({dialog->windowTitle(), dialog->nameFilters(), dialog->defaultSuffix(),
                    dialog->directory().absolutePath()});
    if (!file) return dialog->reject();
    dialog->selectFile(*file);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
  });
}

TEST(MessageBoxDialogsTest, TheFileDialogShowsEveryFileAndOpensWhereAFileWasLastPicked) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "replays");
  std::filesystem::create_directories(dir / "old replays");
  testing::WriteText(dir / "old replays" / "7_a_b.rep", "replay");
  const QString replays = QString::fromStdString((dir / "replays").string());
  const QString old = QString::fromStdString((dir / "old replays").string());
  const std::string picked = (dir / "old replays" / "7_a_b.rep").string();
  MessageBoxDialogs dialogs;
  std::vector<FileDialogSeen> seen;

  WhenAFileDialogIsOpen(seen, QString::fromStdString(picked));
  EXPECT_EQ(dialogs.ChooseFileToOpen(old.toStdString()), picked);
  WhenAFileDialogIsOpen(seen, std::nullopt);
  EXPECT_EQ(dialogs.ChooseFileToOpen(replays.toStdString()), std::nullopt);
  // Without a folder, or with an empty one, it opens where the last file was picked, not where
  // it was last cancelled.
  WhenAFileDialogIsOpen(seen, std::nullopt);
  EXPECT_EQ(dialogs.ChooseFileToOpen(std::nullopt), std::nullopt);
  WhenAFileDialogIsOpen(seen, std::nullopt);
  EXPECT_EQ(dialogs.ChooseFileToOpen(""), std::nullopt);

  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].folder, old);
  EXPECT_EQ(seen[1].folder, replays);
  EXPECT_EQ(seen[2].folder, old);
  EXPECT_EQ(seen[3].folder, old);
  for (const FileDialogSeen& dialog : seen) {
    EXPECT_EQ(dialog.title, QFileDialog().windowTitle());    // the desktop's own, not ours
    EXPECT_EQ(dialog.filters, QFileDialog().nameFilters());  // every file shown
    EXPECT_EQ(dialog.suffix, QString());
  }
}

}  // namespace
}  // namespace tarn
