#include "gui/message_box_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace tarn {

void MessageBoxDialogs::ShowMessage(const std::string& text) {
  QMessageBox::information(parent_, QApplication::applicationDisplayName(),
                           QString::fromStdString(text));
}

void MessageBoxDialogs::ShowError(const std::string& text) {
  waiting_.push_back(text);
  if (errorOpen_) return;
  errorOpen_ = true;
  while (!waiting_.empty()) {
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
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(folder).toStdString();
}

}  // namespace tarn
