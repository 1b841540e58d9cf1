#pragma once

#include <filesystem>
#include <optional>

namespace tarn {

// The running program's file as the system tells it; nothing when it cannot.
std::optional<std::filesystem::path> RunningProgramFile();

}  // namespace tarn
