#pragma once

#include <optional>
#include <string>

namespace tarn {

// Message boxes and the file and folder pickers. The window shows real boxes, the command line
// prints, tests record.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A plain modal message box with one of the program's fixed messages.
  virtual void ShowMessage(const std::string& text) = 0;
  // The standard error box (stop icon, application title) for an error that ended an operation.
  virtual void ShowError(const std::string& text) = 0;
  // The full path of a folder the user picks under the title, or nothing when he cancels.
  virtual std::optional<std::string> BrowseForFolder(const std::string& title) = 0;
  // The full path of an existing file the user picks, the picker opened in the folder given
  // (nothing: where it was last used), or nothing when he cancels.
  virtual std::optional<std::string> ChooseFileToOpen(const std::optional<std::string>& folder) = 0;
};

}  // namespace tarn
