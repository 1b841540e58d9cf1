#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace tarn {

// Shared by the data folder's code and its system halves.

// A variable that is set to a non-empty value.
std::optional<std::string> NonEmptyVariable(const Environment& environment, const char* name);

// Creates the data folder when needed and names its lock file; DataDirError when it cannot.
std::filesystem::path PrepareLockFile(const std::filesystem::path& dataDir);

[[noreturn]] void DataDirLockFailed(const std::filesystem::path& dataDir,
                                    const std::string& reason);
[[noreturn]] void DataDirInUse(const std::filesystem::path& dataDir);

// Defined by each system's half.

// The folder in which the user's programs keep their data (%LOCALAPPDATA% on Windows,
// $XDG_DATA_HOME or ~/.local/share elsewhere); nothing when the environment names none.
std::optional<std::filesystem::path> UserDataHome(const Environment& environment);

}  // namespace tarn
