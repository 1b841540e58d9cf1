/*
 * Converts text in an IANA-named encoding to UTF-8 by way of a Windows code page. The name is
 * folded and mapped to a page number, then the text is widened to UTF-16 and narrowed again to
 * UTF-8. A name or page the system lacks throws UnknownEncodingError.
 */
#include <windows.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <utility>

#include "platform/text_encoding_os.h"

namespace tarn {
namespace {

// The whole rest of the name after `prefix` must be decimal digits: "cp1251" with "cp" gives 1251,
// while "cp" alone or "cp12x" gives nothing.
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
  const std::string folded = FoldedEncodingName(encoding);
  for (const std::string_view prefix : {"windows", "cp", "ibm"}) {
    if (auto page = NumberAfter(folded, prefix)) return page;
  }
  // Each ISO 8859 part adds its number to 28590, so "ISO-8859-5" folds to "iso88595" and gives
  // page 28595.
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

}  // namespace

std::string ConvertPlainNamedToUtf8(std::string_view text, std::string_view encoding) {
  const std::optional<UINT> page = CodePageOf(encoding);
  // IsValidCodePage turns away a page number that is not installed on this system, such as an
  // unknown "cp" number.
  if (!page || !IsValidCodePage(*page)) throw UnknownEncoding(encoding);
  if (text.empty()) return {};
  // The Win32 conversion calls take the length as an int.
  if (text.size() > static_cast<size_t>(INT_MAX)) {
    throw UnknownEncodingError("the text is too long to convert");
  }
  const int inSize = static_cast<int>(text.size());
  // With no output buffer, the call returns the number of UTF-16 units needed; zero means the
  // conversion failed.
  const int wideSize = MultiByteToWideChar(*page, 0, text.data(), inSize, nullptr, 0);
  if (wideSize <= 0) throw UnknownEncoding(encoding);
  std::wstring wide(static_cast<size_t>(wideSize), L'\0');
  MultiByteToWideChar(*page, 0, text.data(), inSize, wide.data(), wideSize);
  // The same two-call pattern: first the size of the UTF-8 result, then the call that fills it.
  const int outSize =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(std::max(outSize, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, utf8.data(), outSize, nullptr, nullptr);
  return utf8;
}

}  // namespace tarn
