/*
 * Reads one value from an initialisation file in a single pass over its lines, tracking whether
 * the current line lies inside the wanted section.
 */
#include "platform/ini_file.h"

#include <sstream>

#include "base/text.h"
#include "platform/atomic_file.h"

namespace tarn {

std::string ReadIniString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view defaultValue) {
  const std::optional<std::string> content = ReadFileIfPresent(file, kLargestIniFileMegabytes);
  if (!content) return std::string(defaultValue);
  std::istringstream in(*content);

  std::string line;
  bool inSection = false;
  bool firstLine = true;
  while (std::getline(in, line)) {
    std::string_view text = line;
    // Only the file's first line can carry the byte order mark.
    if (firstLine && text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    firstLine = false;
    text = TrimBlanks(text);
    if (text.empty() || text.front() == ';') continue;
    if (text.front() == '[') {
      // Only the first section of the name counts.
      if (inSection) break;
      const size_t close = text.find(']');
      // A header without ']' matches no section, so its keys are skipped; "[ Game ]" matches the
      // section "game".
      inSection = close != std::string_view::npos &&
                  EqualsIgnoringCase(TrimBlanks(text.substr(1, close - 1)), section);
      continue;
    }
    const size_t equals = text.find('=');
    // Lines without '=' are skipped; in "Path = C:\x = y" the key is Path and the value is "C:\x =
    // y", split at the first '='.
    if (inSection && equals != std::string_view::npos &&
        EqualsIgnoringCase(TrimBlanks(text.substr(0, equals)), key)) {
      return std::string(TrimBlanks(text.substr(equals + 1)));
    }
  }
  return std::string(defaultValue);
}

}  // namespace tarn
