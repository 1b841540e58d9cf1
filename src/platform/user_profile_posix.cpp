/*
 * Finds a profile folder when USERPROFILE is unset. It uses the Wine prefix's drive_c/users/<user>
 * folder when that exists, taking the user from USER or else LOGNAME, and otherwise falls back to
 * $HOME.
 */
#include <filesystem>
#include <system_error>

#include "platform/user_profile_os.h"
#include "platform/wine_prefix.h"

namespace tarn {
namespace {

std::optional<std::string> WineUserProfile(const Environment& env) {
  const auto prefix = WinePrefix(env);
  // Scheduled jobs often run without USER but with LOGNAME.
  auto user = env.Get("USER");
  if (!user || user->empty()) user = env.Get("LOGNAME");
  if (!prefix || !user || user->empty()) return std::nullopt;
  const std::filesystem::path profile = *prefix / "drive_c" / "users" / *user;
  std::error_code error;
  // With an error_code, an unreadable path does not throw; it counts as no folder.
  if (!std::filesystem::is_directory(profile, error)) return std::nullopt;
  return profile.string();
}

}  // namespace

std::optional<std::string> UserProfileWithoutVariable(const Environment& env) {
  if (auto wineProfile = WineUserProfile(env)) return wineProfile;
  // HOME may be unset too, and then the result is nothing.
  return env.Get("HOME");
}

}  // namespace tarn
