/*
 * Queues message and error boxes while holding and shows them through the wrapped dialogs when
 * shown later; when not holding, boxes go straight through.
 */
#include "app/held_messages.h"

#include <utility>

namespace tarn {

void HeldDialogs::Add(HeldMessage message) {
  if (holding_) {
    held_.push_back(std::move(message));
  } else {
    Show({std::move(message)});
  }
}

std::vector<HeldMessage> HeldDialogs::Release() {
  holding_ = false;
  return std::exchange(held_, {});
}

void HeldDialogs::Show(const std::vector<HeldMessage>& messages) {
  for (const HeldMessage& message : messages) {
    // Error and ListProblems both reach ShowError.
    if (message.kind == HeldMessage::Kind::Message) {
      shown_.ShowMessage(message.text);
    } else {
      shown_.ShowError(message.text);
    }
  }
}

}  // namespace tarn
