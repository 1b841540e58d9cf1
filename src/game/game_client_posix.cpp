#include "game/game_client.h"
#include "game/game_client_os.h"
#include "platform/wine_prefix.h"

namespace tarn {

std::optional<std::string> SystemGameLauncher() { return kWine; }

std::string SystemGamePath(const std::filesystem::path& absoluteReplay, const Environment& env) {
  return WindowsPathInWine(absoluteReplay, WinePrefix(env));
}

std::filesystem::path LocalFolder(const std::string& stored, const Environment& env) {
  if (IsWindowsDrivePath(stored)) {
    // Without a prefix there is no such drive; the path then names nothing here.
    if (const auto prefix = WinePrefix(env)) return NativePathInWine(stored, *prefix);
  }
  return stored;
}

}  // namespace tarn
