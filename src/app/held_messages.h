#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace tarn {

// A message box a guarded step asked for.
struct HeldMessage {
  enum class Kind {
    Message,       // a plain box
    Error,         // the error box of a failure
    ListProblems,  // the error box telling the unreadable games of a list
  };
  Kind kind;
  std::string text;

  bool operator==(const HeldMessage&) const = default;
};

// The monitor's message boxes. While a guarded step runs they are held and shown after it has
// let go of the guard: a box waits for a click, and the ticks must not wait with it. The folder
// and file pickers are asked at once, since the step needs their answer to go on.
class HeldDialogs : public Dialogs {
 public:
  explicit HeldDialogs(Dialogs& shown) : shown_(shown) {}

  void ShowMessage(const std::string& text) override { Add({HeldMessage::Kind::Message, text}); }
  void ShowError(const std::string& text) override { Add({HeldMessage::Kind::Error, text}); }
  std::optional<std::string> BrowseForFolder(const std::string& title) override {
    return shown_.BrowseForFolder(title);
  }
  std::optional<std::string> ChooseFileToOpen(const std::optional<std::string>& folder) override {
    return shown_.ChooseFileToOpen(folder);
  }

  // Held while holding, else shown at once.
  void Add(HeldMessage message);
  void Hold() { holding_ = true; }
  // Stops holding; answers what was held, in the order asked.
  std::vector<HeldMessage> Release();
  void Show(const std::vector<HeldMessage>& messages);

 private:
  Dialogs& shown_;
  bool holding_ = false;
  std::vector<HeldMessage> held_;
};

}  // namespace tarn
