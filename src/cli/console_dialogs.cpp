/*
 * Writes dialog texts line by line to the error stream, and drops an error identical to the one
 * shown just before.
 */
#include "cli/console_dialogs.h"

namespace tarn {

void ConsoleDialogs::ShowMessage(const std::string& text) { err_.Lines(text); }

void ConsoleDialogs::ShowError(const std::string& text) {
  if (text == lastError_) return;
  lastError_ = text;
  err_.Lines("Error: " + text);
}

}  // namespace tarn
