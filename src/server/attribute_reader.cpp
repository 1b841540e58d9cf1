/*
 * Converts the attributes of one server XML element into typed values. Each reader takes the raw
 * text from Raw and converts it. An absent or unconvertible value throws ServerDataError through
 * Fail, so a caller never gets a half-read value. Date readers pass the zone given at construction
 * to the server-date parsers.
 */
#include "server/attribute_reader.h"

#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "server/server_data_error.h"

namespace tarn {

// An absent attribute throws instead of giving "", so it is never taken for an empty text. An
// attribute that is present but empty comes back as "".
std::string_view AttributeReader::Raw(std::string_view name) const {
  const auto value = element_.Attribute(name);
  if (!value) {
    throw ServerDataError("The server sent a <" + std::string(element_.Name()) +
                          "> element without the attribute '" + std::string(name) + "'");
  }
  return *value;
}

void AttributeReader::Fail(std::string_view name, std::string_view value,
                           std::string_view what) const {
  throw ServerDataError("The attribute '" + std::string(name) + "' of a <" +
                        std::string(element_.Name()) + "> element is '" + std::string(value) +
                        "', which is not " + std::string(what));
}

int32_t AttributeReader::Int(std::string_view name) const {
  const std::string_view text = Raw(name);
  const std::optional<int32_t> value = ParseWholeNumberIn<int32_t>(text);
  if (!value) Fail(name, text, "a whole number");
  return *value;
}

// Int runs first, so a non-number fails as "a whole number". Only an in-range int32 reaches the
// 16-bit check: "40000" fails here with the value in the message.
int16_t AttributeReader::SmallInt(std::string_view name) const {
  const int32_t value = Int(name);
  if (!FitsIn<int16_t>(value)) {
    Fail(name, std::to_string(value), "a whole number from -32768 to 32767");
  }
  return static_cast<int16_t>(value);
}

bool AttributeReader::Bool(std::string_view name) const {
  const std::string_view text = Raw(name);
  const std::optional<bool> value = ParseBoolText(text);
  if (!value) Fail(name, text, "a boolean");
  return *value;
}

std::string AttributeReader::Text(std::string_view name) const { return std::string(Raw(name)); }

DateTime AttributeReader::Date(std::string_view name, bool shift) const {
  const std::string_view text = Raw(name);
  // ParseServerDate throws only for a piece that is no number, and Fail rethrows that with the
  // element and attribute named. An impossible date gives the empty DateTime and no error.
  try {
    return ParseServerDate(text, shift, zone_);
  } catch (const ServerDataError&) {
    Fail(name, text, "a date and time");
  }
}

DateTime AttributeReader::CalendarDate(std::string_view name, bool shift) const {
  const std::string_view text = Raw(name);
  try {
    if (const std::optional<DateTime> date = ParseCalendarServerDate(text, shift, zone_)) {
      return *date;
    }
  } catch (const ServerDataError&) {
    // A piece that is no number fails below, as an impossible date does.
  }
  // Reached for an impossible date and for a piece that is no number alike, so both throw the same
  // message.
  Fail(name, text, "a date and time");
}

}  // namespace tarn
