#pragma once

#include <ostream>
#include <string>

#include "cli/console_output.h"
#include "platform/dialogs.h"

namespace tarn {

// The message boxes of the command line: their texts go to the error stream, a line for each of
// their lines. An error that ended a command and then the closing save again is told once.
class ConsoleDialogs : public Dialogs {
 public:
  explicit ConsoleDialogs(std::ostream& err) : err_(err) {}
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  // The command line takes folders as arguments: nothing is picked here.
  std::optional<std::string> BrowseForFolder(const std::string&) override { return std::nullopt; }
  // Nor files: a replay is fetched and started by the replay command.
  std::optional<std::string> ChooseFileToOpen(const std::optional<std::string>&) override {
    return std::nullopt;
  }

 private:
  ConsoleOutput err_;
  std::string lastError_;
};

}  // namespace tarn
