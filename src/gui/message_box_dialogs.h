#pragma once

#include <QPointer>
#include <QWidget>
#include <deque>
#include <string>

#include "platform/dialogs.h"

namespace tarn {

// The message boxes and the file and folder pickers of the windows: modal boxes titled with the
// application's name. While an error box is open a later error opens no second box on top of it: it
// waits and is shown when the open one is closed, so every failure of a command the user gave is
// told.
class MessageBoxDialogs : public Dialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  // The desktop's folder dialog, folders only.
  std::optional<std::string> BrowseForFolder(const std::string& title) override;
  // The desktop's file dialog as it comes: its own title, every file shown. Without a folder
  // (or with an empty one) it opens where a file was last picked.
  std::optional<std::string> ChooseFileToOpen(const std::optional<std::string>& folder) override;

  // Errors that came while an error box was open and wait for it to close.
  int WaitingErrors() const { return static_cast<int>(waiting_.size()); }

 private:
  QPointer<QWidget> parent_;
  bool errorOpen_ = false;
  std::deque<std::string> waiting_;
  QString lastFileFolder_;  // where the file dialog picked its last file
};

}  // namespace tarn
