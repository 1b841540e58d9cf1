#pragma once

#include <string_view>

namespace tarn {

// A key path such as "\SOFTWARE\Vendor\Key" without its leading backslashes, as both the Wine
// prefix's registry file and Windows' own registry name it.
std::string_view WithoutLeadingBackslashes(std::string_view keyPath);

}  // namespace tarn
