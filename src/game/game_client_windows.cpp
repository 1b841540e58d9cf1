/*
 * On Windows the game starts by itself, and both stored folders and replay paths are used exactly
 * as given.
 */
#include "game/game_client.h"
#include "game/game_client_os.h"

namespace tarn {

std::optional<std::string> SystemGameLauncher() { return std::nullopt; }

std::string SystemGamePath(const std::filesystem::path& absoluteReplay, const Environment&) {
  return absoluteReplay.string();
}

std::filesystem::path LocalFolder(const std::string& stored, const Environment&) { return stored; }

}  // namespace tarn
