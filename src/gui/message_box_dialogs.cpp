/*
 * Implements the Dialogs interface with Qt's modal message boxes and file pickers, all parented to
 * parent_. ShowError queues each text in waiting_ and, guarded by errorOpen_, shows the queued
 * texts in one loop, one box after another. ChooseFileToOpen remembers the folder of the last
 * picked file for later calls.
 */
#include "gui/message_box_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tarn {

void MessageBoxDialogs::ShowMessage(const std::string& text) {
  QMessageBox::information(parent_, QApplication::applicationDisplayName(),
                           QString::fromStdString(text));
}

void MessageBoxDialogs::ShowError(const std::string& text) {
  waiting_.push_back(text);
  // A call made while QMessageBox::critical below runs its own event loop only queues its text,
  // and the outer loop shows it next.
  if (errorOpen_) return;
  errorOpen_ = true;
  while (!waiting_.empty()) {
    // The text is taken off the queue before the box opens, because the box's event loop may push
    // more texts.
    const std::string next = std::move(waiting_.front());
    waiting_.pop_front();
    QMessageBox::critical(parent_, QApplication::applicationDisplayName(),
                          QString::fromStdString(next));
  }
  errorOpen_ = false;
}

std::optional<std::string> MessageBoxDialogs::BrowseForFolder(const std::string& title) {
  const QString folder = QFileDialog::getExistingDirectory(parent_, QString::fromStdString(title),
                                                           QString(), QFileDialog::ShowDirsOnly);
  // An empty result means the user cancelled.
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(folder).toStdString();
}

std::optional<std::string> MessageBoxDialogs::ChooseFileToOpen(
    const std::optional<std::string>& folder) {
  const QString start =
      folder && !folder->empty() ? QString::fromStdString(*folder) : lastFileFolder_;
  const QString file = QFileDialog::getOpenFileName(parent_, QString(), start);
  if (file.isEmpty()) return std::nullopt;
  // Only a picked file updates the remembered folder; a cancel keeps the old one.
  lastFileFolder_ = QFileInfo(file).absolutePath();
  return file.toStdString();
}

}  // namespace tarn
