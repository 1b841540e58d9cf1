// Server date texts, with the stored time-zone texts they are shifted by. The input is the date
// text, optionally preceded by the zone's hours and minutes, each on a line of its own.

#include <string>

#include "base/date_time.h"
#include "fuzz_support.h"
#include "server/server_address.h"
#include "server/server_data_error.h"
#include "server/server_date.h"

namespace {

std::string_view TakeLine(std::string_view& text) {
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return {};
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

// A date the program can show and send again: on the calendar, or the null date.
void RequireOnTheCalendar(tarn::DateTime date) {
  using tarn::fuzzing::Require;
  if (date.IsNull()) return;
  const tarn::DateTime::Fields f = date.ToFields();
  Require(f.year >= 1 && f.year <= 9999, "a read date lies on the calendar");
  Require(tarn::DateTime::FromFields(f).has_value(), "a read date has valid fields");
  tarn::ServerDateText(date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarn;
  std::string_view text = fuzzing::InputText(data, size);
  ServerTimeZone zone;
  zone.hours = std::string(TakeLine(text));
  zone.minutes = std::string(TakeLine(text));
  for (const bool shift : {false, true}) {
    try {
      RequireOnTheCalendar(ParseServerDate(text, shift, zone));
    } catch (const ServerDataError&) {
    }
  }
  return 0;
}
