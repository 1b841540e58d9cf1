#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

namespace tarn {

// Where the user's profile is when USERPROFILE does not say: nothing on Windows; elsewhere the
// user's folder of the Wine prefix when it exists, else $HOME.
std::optional<std::string> UserProfileWithoutVariable(const Environment& env);

}  // namespace tarn
