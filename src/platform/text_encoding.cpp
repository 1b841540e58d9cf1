#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>

#include "base/text.h"
#include "platform/text_encoding_os.h"

namespace tarn {

std::string FoldedEncodingName(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

UnknownEncodingError UnknownEncoding(std::string_view encoding) {
  return UnknownEncodingError("the encoding \"" + WithValidUtf8(encoding) +
                              "\" is unknown to this system's converter");
}

namespace {

// A name comes from the server; only the characters of registered encoding names reach the
// converter, so no option of the converter (such as "//IGNORE") can be slipped in.
bool IsPlainEncodingName(std::string_view name) {
  return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
           c == ':';
  });
}

}  // namespace

bool IsUnicodeEncodingName(std::string_view name) {
  const std::string folded = FoldedEncodingName(name);
  return folded == "utf8" || folded == "utf16" || folded == "utf16le" || folded == "utf16be" ||
         folded == "usascii" || folded == "ascii";
}

std::string ConvertToUtf8(std::string_view text, std::string_view encoding) {
  if (!IsPlainEncodingName(encoding)) throw UnknownEncoding(encoding);
  return ConvertPlainNamedToUtf8(text, encoding);
}

std::string CharsetOfMediaType(std::string_view mediaType) {
  // Parameters follow the type, each after a ";": name=value, the value maybe quoted.
  for (size_t semicolon = mediaType.find(';'); semicolon != std::string_view::npos;
       semicolon = mediaType.find(';', semicolon + 1)) {
    const std::string_view parameter = TrimBlanks(
        mediaType.substr(semicolon + 1, mediaType.find(';', semicolon + 1) - semicolon - 1));
    const size_t equals = parameter.find('=');
    if (equals == std::string_view::npos ||
        !EqualsIgnoringCase(TrimBlanks(parameter.substr(0, equals)), "charset")) {
      continue;
    }
    std::string_view value = TrimBlanks(parameter.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return {};
}

}  // namespace tarn
