#pragma once

#include <string>

#include "platform/dialogs.h"
#include "platform/environment.h"

namespace tarn {

// The alias the game client last played online with, from its settings file below the user's
// profile folder; empty when the file or the value is missing. A settings file that cannot be
// read (no regular file, too large) is reported through the dialogs and skipped.
std::string ReadLastNetworkAlias(const Environment& env, Dialogs& dialogs);

}  // namespace tarn
