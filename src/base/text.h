#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string_view TrimBlanks(std::string_view text);

// Equal when compared with ASCII letters in any case, whatever the locale: key, column and
// host names and the words true and false are compared so.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// "True"/"False" in any letter case, or a whole decimal number (non-zero is true).
std::optional<bool> ParseBoolText(std::string_view text);

// Characters (code points) of a UTF-8 text; bytes that are not valid UTF-8 count one each.
size_t CodePointCount(std::string_view text);

// Length of the valid UTF-8 sequence at the start of the text (no overlong forms, no surrogates,
// nothing beyond U+10FFFF); 0 when it is not one or the text is empty.
size_t Utf8SequenceLength(std::string_view text);
bool IsValidUtf8(std::string_view text);
// The text with every byte that is not part of a valid UTF-8 sequence replaced by U+FFFD.
std::string WithValidUtf8(std::string_view text);
// A text from outside as one line a terminal or a label shows as it is: every C0 and C1 control
// character (line breaks and tabs among them), DEL and every byte that is not valid UTF-8 is
// U+FFFD, so no escape sequence acts and no line break forges a line of its own.
std::string PrintableText(std::string_view text);

// The first `size` code points of a UTF-8 text; a code point is never split. Bytes that are not
// valid UTF-8 count one each, so a malformed text is cut, never overrun.
std::string CutToCodePoints(std::string_view text, int size);

}  // namespace tarn
