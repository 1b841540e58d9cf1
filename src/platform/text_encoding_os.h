#pragma once

#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace tarn {

// Shared by the text conversion and its system halves.

// The name in small letters without "-" and "_", so "UTF-8", "utf8" and "Utf_8" compare equal.
std::string FoldedEncodingName(std::string_view name);

// The error for an encoding the system's converter does not know.
UnknownEncodingError UnknownEncoding(std::string_view encoding);

// Defined by each system's half: the text converted to UTF-8 by the system's converter, for an
// encoding name that holds only the characters of registered names. Throws UnknownEncodingError.
std::string ConvertPlainNamedToUtf8(std::string_view text, std::string_view encoding);

}  // namespace tarn
