#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarn {

// An initialisation file beyond this is none, and reading it could exhaust the memory.
inline constexpr std::uintmax_t kLargestIniFileMegabytes = 16;

// A value of an initialisation file, read the way Windows reads one: section and key names in any
// letter case, the value without surrounding blanks, lines starting with ';' ignored, CR LF or LF
// line ends, a UTF-8 byte order mark skipped. The first matching key of the first matching section
// wins. A missing file, section or key gives `defaultValue`. A file of that name that is no
// regular file (a link to one is fine) or larger than kLargestIniFileMegabytes, or that cannot
// be read, throws FileReadError naming it, without blocking on it or reading it whole first.
std::string ReadIniString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view defaultValue);

}  // namespace tarn
