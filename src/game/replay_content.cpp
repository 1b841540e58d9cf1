#include "game/replay_content.h"

#include "base/text.h"

namespace tarn {
namespace {

// A text this short is a server's message; a replay is longer.
constexpr size_t kLongestMessage = 1024;
// What of a message the refusal quotes.
constexpr int kQuotedMessage = 200;

std::string_view TypeWithoutParameters(std::string_view type) {
  return TrimBlanks(type.substr(0, type.find(';')));
}

// A media type of a page a server writes for people or programs ("text/html; charset=utf-8",
// "text/xml", "application/xml"), which no replay is.
bool IsPageType(std::string_view type) {
  for (const std::string_view page :
       {"text/html", "text/xml", "application/xml", "application/xhtml+xml"}) {
    if (EqualsIgnoringCase(TypeWithoutParameters(type), page)) return true;
  }
  return false;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && EqualsIgnoringCase(text.substr(0, start.size()), start);
}

bool BeginsAsPage(std::string_view start) {
  if (start.starts_with(kUtf8Bom)) start.remove_prefix(kUtf8Bom.size());
  start = TrimBlanks(start);
  for (const std::string_view opening : {"<!DOCTYPE", "<html", "<?xml"}) {
    if (StartsWithIgnoringCase(start, opening)) return true;
  }
  return false;
}

bool IsControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// UTF-8 text without control characters but line ends and tabs.
bool IsPrintableText(std::string_view text) {
  while (!text.empty()) {
    const size_t length = Utf8SequenceLength(text);
    if (length == 0 || (length == 1 && IsControl(static_cast<unsigned char>(text.front())))) {
      return false;
    }
    // U+0080 to U+009F, the second set of control characters.
    if (length == 2 && text[0] == '\xC2' && static_cast<unsigned char>(text[1]) < 0xA0) {
      return false;
    }
    text.remove_prefix(length);
  }
  return true;
}

// The message on one line, as much as a box shows.
std::string Quoted(std::string_view message) {
  std::string line(TrimBlanks(message));
  for (char& c : line) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return "\"" + CutToCodePoints(line, kQuotedMessage) + "\"";
}

}  // namespace

std::optional<std::string> ReplayRefusal(std::string_view start, std::string_view mediaType) {
  const std::string typeText = mediaType.empty() ? "" : " (" + std::string(mediaType) + ")";
  if (start.empty()) return "an empty file" + typeText;
  if (IsPageType(mediaType) || BeginsAsPage(start)) return "a page" + typeText;
  if (EqualsIgnoringCase(TypeWithoutParameters(mediaType), "text/plain") &&
      start.size() < kLongestMessage && IsPrintableText(start)) {
    return "the message " + Quoted(start) + typeText;
  }
  return std::nullopt;
}

}  // namespace tarn
