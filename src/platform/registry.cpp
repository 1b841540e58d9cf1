#include "platform/registry.h"

#include <algorithm>

#include "base/text.h"
#include "platform/atomic_file.h"
#include "platform/registry_os.h"
#include "platform/wine_prefix.h"

namespace tarn {

std::string_view WithoutLeadingBackslashes(std::string_view keyPath) {
  while (keyPath.starts_with('\\')) keyPath.remove_prefix(1);
  return keyPath;
}

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads Wine's escaped text from the start of `text` up to an unescaped `terminator`, and drops
// what was read, terminator included. Escapes: \\ \" \] and the other C escapes, \x with up to four
// hex digits of a UTF-16 unit, octal with up to three digits. A surrogate that is not one half of
// a pair becomes U+FFFD, as Windows converts it, so the text stays UTF-8. Nothing when the text
// ends first.
std::optional<std::string> TakeEscaped(std::string_view& text, char terminator) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  char16_t highSurrogate = 0;
  auto endPair = [&] {
    if (highSurrogate != 0) AppendUtf8(out, kReplacement);
    highSurrogate = 0;
  };
  auto putUnit = [&](char32_t unit) {
    if (highSurrogate != 0 && unit >= 0xDC00 && unit < 0xE000) {
      AppendUtf8(out, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
      highSurrogate = 0;
      return;
    }
    endPair();
    if (unit >= 0xD800 && unit < 0xDC00) {
      highSurrogate = static_cast<char16_t>(unit);
    } else {
      AppendUtf8(out, unit >= 0xDC00 && unit < 0xE000 ? kReplacement : unit);
    }
  };
  size_t i = 0;
  while (i < text.size() && text[i] != terminator) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      endPair();
      out += text[i++];
      continue;
    }
    const char c = text[i + 1];
    i += 2;
    static constexpr std::string_view kNamed = "abefnrtv";
    static constexpr std::string_view kCodes = "\a\b\x1B\f\n\r\t\v";
    if (const size_t named = kNamed.find(c); named != std::string_view::npos) {
      putUnit(static_cast<unsigned char>(kCodes[named]));
    } else if (c == 'x' && i < text.size() && HexDigit(text[i]) >= 0) {
      char32_t unit = 0;
      for (int n = 0; n < 4 && i < text.size() && HexDigit(text[i]) >= 0; ++n) {
        unit = unit * 16 + static_cast<char32_t>(HexDigit(text[i++]));
      }
      putUnit(unit);
    } else if (c >= '0' && c <= '7') {
      char32_t unit = static_cast<char32_t>(c - '0');
      for (int n = 1; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n) {
        unit = unit * 8 + static_cast<char32_t>(text[i++] - '0');
      }
      putUnit(unit);
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      // An escaped byte of a UTF-8 sequence stays a byte of it.
      endPair();
      out += c;
    } else {
      putUnit(static_cast<unsigned char>(c));
    }
  }
  if (i == text.size()) return std::nullopt;
  endPair();
  text.remove_prefix(i + 1);
  return out;
}

// The string of a value line `"name"="text"` (or `str(2):"text"`, an expandable string) when its
// name is `valueName`: "" for a value of another type, nothing for a line of another value.
std::optional<std::string> StringOfValueLine(std::string_view line, std::string_view valueName) {
  std::optional<std::string> name;
  if (line.starts_with('@')) {
    name = "";
    line.remove_prefix(1);
  } else if (line.starts_with('"')) {
    line.remove_prefix(1);
    name = TakeEscaped(line, '"');
  }
  if (!name || !EqualsIgnoringCase(*name, valueName) || !line.starts_with('=')) return std::nullopt;
  line.remove_prefix(1);
  if (line.starts_with("str(2):")) line.remove_prefix(7);
  if (!line.starts_with('"')) return std::string();
  line.remove_prefix(1);
  std::string text = TakeEscaped(line, '"').value_or(std::string());
  // Windows reads a string only up to its first NUL; what follows it is no part of the path.
  text.resize(std::min(text.find('\0'), text.size()));
  return text;
}

bool IsKeyOrItsSubkey(std::string_view section, std::string_view key) {
  return EqualsIgnoringCase(section.substr(0, key.size()), key) &&
         (section.size() == key.size() || section[key.size()] == '\\');
}

}  // namespace

WineRegistry::WineRegistry(std::filesystem::path prefix) : prefix_(std::move(prefix)) {}

std::optional<std::string> WineRegistry::ReadLocalMachineString(std::string_view keyPath,
                                                                std::string_view valueName) const {
  if (prefix_.empty()) return std::nullopt;
  const std::optional<std::string> content =
      ReadFileIfPresent(prefix_ / "system.reg", kLargestRegistryFileMegabytes);
  if (!content) return std::nullopt;

  const std::string_view key = WithoutLeadingBackslashes(keyPath);
  bool keyExists = false;
  bool inKey = false;
  std::optional<std::string> value;
  for (std::string_view rest = *content; !rest.empty();) {
    const size_t lineEnd = std::min(rest.find('\n'), rest.size());
    std::string_view text = TrimBlanks(rest.substr(0, lineEnd));
    rest.remove_prefix(std::min(lineEnd + 1, rest.size()));
    if (text.starts_with('[')) {
      text.remove_prefix(1);
      const std::optional<std::string> section = TakeEscaped(text, ']');
      inKey = section && EqualsIgnoringCase(*section, key);
      keyExists = keyExists || (section && IsKeyOrItsSubkey(*section, key));
    } else if (inKey && !value) {
      value = StringOfValueLine(text, valueName);
    }
  }
  if (!keyExists) return std::nullopt;
  return value ? NativePathInWine(*value, prefix_) : std::string();
}

}  // namespace tarn
