/*
 * Wraps the text in double quotes without escaping any quotes inside it.
 */
#include "platform/system_shell_os.h"

namespace tarn {

std::string QuotedName(const std::string& text) { return "\"" + text + "\""; }

}  // namespace tarn
