#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarn {

// An encoding that the system's converter does not know; the text names it.
class UnknownEncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True for the encodings the XML parser reads by itself (UTF-8 and UTF-16, and ASCII, which UTF-8
// contains), named in any letter case, with or without the "-".
bool IsUnicodeEncodingName(std::string_view name);

// The text converted from `encoding` (an IANA name such as "windows-1251" or "KOI8-R") to UTF-8
// with the system's converter. A byte that is not valid in that encoding is replaced (by U+FFFD,
// as a stray byte of a UTF-8 document is; by the code page's own stand-in on Windows). Throws
// UnknownEncodingError for an encoding the converter does not know.
std::string ConvertToUtf8(std::string_view text, std::string_view encoding);

// The charset parameter of an HTTP media type ("text/xml; charset=windows-1251"), without quotes;
// "" when there is none.
std::string CharsetOfMediaType(std::string_view mediaType);

}  // namespace tarn
