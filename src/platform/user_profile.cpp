/*
 * Finds the user's profile folder: USERPROFILE when it is set and not empty, else the system's
 * fallback, and "" when neither gives one. Also joins a folder with a backslash-separated relative
 * path in native separators.
 */
#include "platform/user_profile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/user_profile_os.h"

namespace tarn {
namespace {

// "C:\Users\me\" becomes "C:\Users\me", and a root "/" becomes "".
std::string WithoutTrailingSeparators(std::string dir) {
  while (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace

std::string UserProfileDir(const Environment& env) {
  if (auto profile = env.Get("USERPROFILE"); profile && !profile->empty()) {
    return WithoutTrailingSeparators(std::move(*profile));
  }
  if (auto profile = UserProfileWithoutVariable(env)) {
    return WithoutTrailingSeparators(std::move(*profile));
  }
  return {};
}

std::string JoinWindowsRelative(std::string_view dir, std::string_view windowsRelative) {
  std::string relative(windowsRelative);
  constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
  std::replace(relative.begin(), relative.end(), '\\', kSeparator);
  // No separator is added between the two, so `windowsRelative` must begin with one.
  return std::string(dir) + relative;
}

}  // namespace tarn
