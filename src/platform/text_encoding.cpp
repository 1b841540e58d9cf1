#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>

#ifdef _WIN32
#include <windows.h>

#include <charconv>
#include <climits>
#include <optional>
#include <utility>
#else
#include <iconv.h>

#include <cerrno>
#include <memory>
#endif

#include "base/text.h"

namespace tarn {
namespace {

// The name in small letters without "-" and "_", so "UTF-8", "utf8" and "Utf_8" compare equal.
std::string FoldedName(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// A name comes from the server; only the characters of registered encoding names reach the
// converter, so no option of the converter (such as "//IGNORE") can be slipped in.
bool IsPlainEncodingName(std::string_view name) {
  return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
           c == ':';
  });
}

UnknownEncodingError Unknown(std::string_view encoding) {
  return UnknownEncodingError("the encoding \"" + WithValidUtf8(encoding) +
                              "\" is unknown to this system's converter");
}

#ifdef _WIN32

std::optional<UINT> NumberAfter(std::string_view folded, std::string_view prefix) {
  if (!folded.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = folded.substr(prefix.size());
  UINT number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return std::nullopt;
  }
  return number;
}

// The Windows code page of an IANA encoding name; nothing for a name without one.
std::optional<UINT> CodePageOf(std::string_view encoding) {
  const std::string folded = FoldedName(encoding);
  for (const std::string_view prefix : {"windows", "cp", "ibm"}) {
    if (auto page = NumberAfter(folded, prefix)) return page;
  }
  if (auto part = NumberAfter(folded, "iso8859")) return 28590 + *part;
  static constexpr std::pair<std::string_view, UINT> kNamed[] = {
      {"koi8r", 20866},        {"koi8u", 21866},  {"latin1", 28591}, {"macintosh", 10000},
      {"xmaccyrillic", 10007}, {"shiftjis", 932}, {"gb2312", 936},   {"gbk", 936},
      {"big5", 950},           {"euckr", 51949},  {"eucjp", 20932},
  };
  for (const auto& [name, page] : kNamed) {
    if (folded == name) return page;
  }
  return std::nullopt;
}

#else

struct IconvCloser {
  void operator()(void* converter) const { iconv_close(static_cast<iconv_t>(converter)); }
};

#endif

}  // namespace

bool IsUnicodeEncodingName(std::string_view name) {
  const std::string folded = FoldedName(name);
  return folded == "utf8" || folded == "utf16" || folded == "utf16le" || folded == "utf16be" ||
         folded == "usascii" || folded == "ascii";
}

#ifdef _WIN32

std::string ConvertToUtf8(std::string_view text, std::string_view encoding) {
  const std::optional<UINT> page =
      IsPlainEncodingName(encoding) ? CodePageOf(encoding) : std::nullopt;
  if (!page || !IsValidCodePage(*page)) throw Unknown(encoding);
  if (text.empty()) return {};
  if (text.size() > size_t(INT_MAX)) throw UnknownEncodingError("the text is too long to convert");
  const int inSize = static_cast<int>(text.size());
  const int wideSize = MultiByteToWideChar(*page, 0, text.data(), inSize, nullptr, 0);
  if (wideSize <= 0) throw Unknown(encoding);
  std::wstring wide(static_cast<size_t>(wideSize), L'\0');
  MultiByteToWideChar(*page, 0, text.data(), inSize, wide.data(), wideSize);
  const int outSize =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(std::max(outSize, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, utf8.data(), outSize, nullptr, nullptr);
  return utf8;
}

#else

std::string ConvertToUtf8(std::string_view text, std::string_view encoding) {
  if (!IsPlainEncodingName(encoding)) throw Unknown(encoding);
  const iconv_t opened = iconv_open("UTF-8", std::string(encoding).c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) throw Unknown(encoding);
  const std::unique_ptr<void, IconvCloser> converter(opened);

  std::string utf8;
  utf8.reserve(text.size() * 2);
  char buffer[4096];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  // The last round, without input, ends a shift sequence of a stateful encoding.
  for (bool flushed = false; !flushed;) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const bool flushing = inLeft == 0;
    const size_t result = flushing ? iconv(opened, nullptr, nullptr, &out, &outLeft)
                                   : iconv(opened, &in, &inLeft, &out, &outLeft);
    utf8.append(buffer, static_cast<size_t>(out - buffer));
    if (result != static_cast<size_t>(-1)) {
      flushed = flushing;
      continue;
    }
    if (errno == E2BIG) continue;
    if (flushing) break;
    // A byte that is invalid here, or a sequence cut off at the end.
    utf8 += "\xEF\xBF\xBD";
    ++in;
    --inLeft;
    iconv(opened, nullptr, nullptr, nullptr, nullptr);
  }
  return utf8;
}

#endif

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
