#pragma once

#include <string>

#include "platform/shell.h"

namespace tarn {

// A program's or folder's name in double quotes, as the shell's messages show it.
std::string QuotedName(const std::string& text);

}  // namespace tarn
