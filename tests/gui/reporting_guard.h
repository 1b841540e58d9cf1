#pragma once

#include <exception>
#include <functional>

#include "app/action_guard.h"
#include "platform/dialogs.h"

namespace tarn::testing {

// The monitor's guard as far as a model or page without a monitor needs it: an error the step
// raises is shown through `dialogs` and answered with false.
inline ActionGuard ReportingGuard(Dialogs& dialogs) {
  return [&dialogs](const std::function<void()>& step) {
    try {
      step();
      return true;
    } catch (const std::exception& error) {
      dialogs.ShowError(error.what());
      return false;
    }
  };
}

}  // namespace tarn::testing
