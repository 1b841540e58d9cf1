/*
 * Byte-level text helpers: ASCII blanks and case, and UTF-8 measured, checked, repaired, made
 * printable and cut by code points. Repair and printing share one loop that walks sequence by
 * sequence and writes U+FFFD for each rejected byte or chosen sequence.
 */
#include "base/text.h"

#include <algorithm>

#include "base/numbers.h"

namespace tarn {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // find_last_not_of cannot fail here since a non-blank was found, so the length is at least 1.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::optional<bool> ParseBoolText(std::string_view text) {
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  // Otherwise a number as ParseWholeNumber reads it decides: zero is false, any other value true.
  if (const auto number = ParseWholeNumber(text)) return *number != 0;
  return std::nullopt;
}

size_t CodePointCount(std::string_view text) {
  // Counts each byte not of the form 10xxxxxx, that is each lead or single byte.
  return static_cast<size_t>(
      std::ranges::count_if(text, [](char c) { return !IsContinuationByte(c); }));
}

size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty()) return 0;
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char least = 0x80, most = 0xBF;  // bounds of the second byte
  if (lead < 0x80) return 1;
  // C0 and C1 would only start overlong two-byte forms, and F5 onward lie beyond U+10FFFF, so they
  // fall to the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After E0 a second byte below A0, or after F0 one below 90, would give an overlong form;
    // after F4 one above 8F goes past U+10FFFF.
    if (lead == 0xE0) least = 0xA0;
    if (lead == 0xED) most = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) least = 0x90;
    if (lead == 0xF4) most = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < least || byte(1) > most) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = Utf8SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// The text with every byte that is not part of a valid UTF-8 sequence, and every sequence the
// predicate picks, replaced by U+FFFD.
template <typename Replaced>
std::string WithReplacements(std::string_view text, Replaced replaced) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const size_t length = Utf8SequenceLength(text);
    const std::string_view sequence = text.substr(0, length);
    result += length == 0 || replaced(sequence) ? kReplacementCharacter : sequence;
    // An invalid byte is skipped alone, so the next byte may start a valid sequence again: E2 41
    // gives U+FFFD then "A".
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return result;
}

// C0 controls and DEL are single bytes; the C1 controls U+0080 to U+009F are C2 80 to C2 9F.
bool IsControlCharacter(std::string_view sequence) {
  const auto first = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return first < 0x20 || first == 0x7F;
  return sequence.size() == 2 && first == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

}  // namespace

std::string WithValidUtf8(std::string_view text) {
  return WithReplacements(text, [](std::string_view) { return false; });
}

std::string PrintableText(std::string_view text) {
  return WithReplacements(text, IsControlCharacter);
}

std::string CutToCodePoints(std::string_view text, int size) {
  int codePoints = 0;
  // The check comes at each code point's first byte before counting it, so the cut falls just
  // before code point size+1 and never inside one; size 0 gives an empty text.
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (codePoints == size) return std::string(text.substr(0, i));
    ++codePoints;
  }
  return std::string(text);
}

}  // namespace tarn
