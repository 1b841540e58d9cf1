#pragma once

#include <functional>

namespace tarn {

class Dialogs;

// Runs one user action; an error it raises is shown through `dialogs` and answered with false,
// so nothing escapes into the event loop. For what runs without a monitor, whose guard does this
// for everything else.
bool ReportErrors(Dialogs& dialogs, const std::function<void()>& action);

}  // namespace tarn
