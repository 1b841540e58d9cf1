/*
 * Reads the written form of request keys and faults, and throws FaultError with a message quoting
 * any text it cannot read. ParseFaultKey accepts mode=NAME, which it turns into the XML path with
 * ?mode=NAME, or one of four fixed request paths. ParseFault splits its text at commas and fills
 * one Fault: numbered parts go through NumberIn and body kinds through the kBodyNames table. Each
 * name may appear only once, and at most one body kind is allowed.
 */
#include "sim/fault.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

namespace tarn::sim {
namespace {

struct BodyName {
  std::string_view name;
  Fault::Body body;
};

// BodyNamed searches this table in order. Intact has no written name, so it can only arise as the
// default.
constexpr BodyName kBodyNames[] = {
    {"malformed", Fault::Body::Malformed},
    {"truncated", Fault::Body::Truncated},
    {"closed", Fault::Body::ClosedConnection},
    {"error_page", Fault::Body::ErrorPage},
    {"other_player", Fault::Body::OtherPlayer},
    {"extra_player", Fault::Body::ExtraPlayer},
    {"endless", Fault::Body::Endless},
    {"missing_attribute", Fault::Body::MissingAttribute},
    {"error_message", Fault::Body::ErrorMessage},
    {"bare_error", Fault::Body::BareError},
    {"windows_1251", Fault::Body::Windows1251},
    {"charset_1251", Fault::Body::Charset1251},
    {"unknown_encoding", Fault::Body::UnknownEncoding},
    {"impossible_date", Fault::Body::ImpossibleDate},
    {"same_game_id", Fault::Body::SameGameId},
    {"empty", Fault::Body::EmptyBody},
    {"not_found_text", Fault::Body::NotFoundText},
    {"page_as_file", Fault::Body::PageAsFile},
    {"untyped_page", Fault::Body::UntypedPage},
    {"as_plain_text", Fault::Body::AsPlainText},
};

// Used only in error messages, so it has to be kept in step with kBodyNames and the three numbered
// names ParseFault handles itself.
constexpr const char* kKnownFaults =
    "delay:MS, status:CODE, slow:BYTES, malformed, truncated, closed, error_page, "
    "other_player, extra_player, endless, missing_attribute, error_message, bare_error, "
    "windows_1251, charset_1251, unknown_encoding, impossible_date, same_game_id, empty, "
    "not_found_text, page_as_file, untyped_page, as_plain_text";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A name missing from the table gives nullopt, which ParseFault reports as an unknown fault.
std::optional<Fault::Body> BodyNamed(std::string_view name) {
  for (const BodyName& entry : kBodyNames) {
    if (entry.name == name) return entry.body;
  }
  return std::nullopt;
}

// The number after the colon of "name:number", which must lie within low to high.
int NumberIn(std::string_view part, int low, int high) {
  // For example, "delay:3000" gives 3000. These all throw: "delay" with no colon, "delay:",
  // "delay:3s" with trailing characters, values outside the range, and values too large for int,
  // which from_chars reports as an error.
  const size_t colon = part.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view value = part.substr(colon + 1);
    const char* end = value.data() + value.size();
    int number = 0;
    auto [stop, error] = std::from_chars(value.data(), end, number);
    if (error == std::errc() && stop == end && !value.empty() && number >= low && number <= high) {
      return number;
    }
  }
  throw FaultError(Quoted(part) + " needs a number from " + std::to_string(low) + " to " +
                   std::to_string(high) + " after the colon");
}

}  // namespace

// For example, "games_all" becomes the XML path followed by ?mode=games_all. The mode name itself
// is not checked here.
std::string XmlModeKey(const std::string& mode) { return std::string(kXmlPath) + "?mode=" + mode; }

std::string ParseFaultKey(std::string_view text) {
  constexpr std::string_view kModePrefix = "mode=";
  if (text.starts_with(kModePrefix)) {
    const std::string_view mode = text.substr(kModePrefix.size());
    // Only lowercase ASCII letters and "_" are allowed, so "mode=" alone and "mode=Games" both
    // throw.
    const bool named = !mode.empty() && std::all_of(mode.begin(), mode.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || c == '_';
    });
    if (!named) throw FaultError("no mode name of small letters and \"_\" in " + Quoted(text));
    return XmlModeKey(std::string(mode));
  }
  // Only exact matches count, so a path with a query or an extra segment is rejected.
  for (const char* path : {kXmlPath, kReplayPreparationPath, kReplayFilesPath, kHomePath}) {
    if (text == path) return path;
  }
  throw FaultError("unknown request key " + Quoted(text) + "; a key is mode=NAME or one of " +
                   kXmlPath + ", " + kReplayPreparationPath + ", " + kReplayFilesPath + ", " +
                   kHomePath);
}

Fault ParseFault(std::string_view text) {
  if (text.empty()) throw FaultError("no fault given; known: " + std::string(kKnownFaults));
  Fault fault;
  std::set<std::string_view> given;
  // A trailing comma is rejected. An empty part between two commas, or before a leading comma,
  // reaches the name checks as an empty name and is reported as an unknown fault.
  for (std::string_view rest = text; !rest.empty();) {
    const size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (comma != std::string_view::npos && rest.empty()) {
      throw FaultError("nothing after the last \",\" in " + Quoted(text));
    }
    const size_t colon = part.find(':');
    const std::string_view name = part.substr(0, colon);
    // Repeats are judged by the name before any colon, so "delay:1,delay:2" throws just like a
    // repeated body name.
    if (!given.insert(name).second) {
      throw FaultError(Quoted(name) + " given twice in " + Quoted(text));
    }
    if (name == "delay") {
      fault.delay = std::chrono::milliseconds(NumberIn(part, 0, 600000));
    } else if (name == "status") {
      fault.status = NumberIn(part, 100, 599);
    } else if (name == "slow") {
      // The lower bound of 1 means "slow:0" is refused, even though 0 is the Fault field's
      // full-speed value.
      fault.bytesPerSecond = NumberIn(part, 1, 1 << 30);
    } else if (std::optional<Fault::Body> body = BodyNamed(name)) {
      // Any colon is refused here, even with nothing after it, as in "endless:".
      if (colon != std::string_view::npos) throw FaultError(Quoted(name) + " takes no value");
      // Because the field starts as Intact, a second body kind finds it already set and throws.
      if (fault.body != Fault::Body::Intact) {
        throw FaultError("one kind of answer at a time in " + Quoted(text));
      }
      fault.body = *body;
    } else {
      throw FaultError("unknown fault " + Quoted(part) + "; known: " + kKnownFaults);
    }
  }
  return fault;
}

}  // namespace tarn::sim
