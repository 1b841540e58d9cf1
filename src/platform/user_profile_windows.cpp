#include "platform/user_profile_os.h"

namespace tarn {

// Windows always sets USERPROFILE; without it there is no profile to guess.
std::optional<std::string> UserProfileWithoutVariable(const Environment&) { return std::nullopt; }

}  // namespace tarn
