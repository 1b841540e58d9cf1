#pragma once

#include <functional>

namespace tarn {

// Runs one user action the way a window runs its commands (the monitor's guard); answers whether
// it ran through.
using ActionGuard = std::function<bool(const std::function<void()>&)>;

}  // namespace tarn
