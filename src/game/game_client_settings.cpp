/*
 * Reads the alias from the game's settings.ini below the profile folder. Without a profile folder
 * it answers empty without touching the disk, and a read error is shown and treated as no value.
 */
#include "game/game_client_settings.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/user_profile.h"

namespace tarn {

std::string ReadLastNetworkAlias(const Environment& env, Dialogs& dialogs) {
  const std::string profileDir = UserProfileDir(env);
  if (profileDir.empty()) return {};
  const std::string file = JoinWindowsRelative(profileDir, "\\Tarn Frontlines\\settings.ini");
  try {
    return ReadIniString(file, "misc", "last_network_alias", "");
  } catch (const FileReadError& error) {
    dialogs.ShowError(error.what() + std::string(kFileSkipped));
    return {};
  }
}

}  // namespace tarn
