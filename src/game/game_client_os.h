#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace tarn {

// Defined by each system's half of the game client's start.

// The program that starts the Windows game on this system: nothing on Windows, where it starts
// by itself; elsewhere kWine.
std::optional<std::string> SystemGameLauncher();

// The absolute replay file as the game client is to be given it: as it is on Windows, elsewhere
// as the programs of the Wine prefix reach it.
std::string SystemGamePath(const std::filesystem::path& absoluteReplay, const Environment& env);

inline constexpr const char* kWine = "wine";

}  // namespace tarn
