/*
 * Runs an action and turns any exception into an error dialog: a std::exception shows its own
 * message, and anything else shows a fixed one.
 */
#include "gui/report_errors.h"

#include <exception>

#include "platform/dialogs.h"

namespace tarn {

bool ReportErrors(Dialogs& dialogs, const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    dialogs.ShowError(error.what());
  } catch (...) {
    dialogs.ShowError("An unexpected error ended the operation");
  }
  return false;
}

}  // namespace tarn
