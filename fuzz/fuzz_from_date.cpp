// The player games search's from-date text, as typed into its masked box. A text that reads as a
// date gives one on the calendar that the search can send to the server.

#include <stdexcept>
#include <string>

#include "app/player_games_search.h"
#include "fuzz_support.h"
#include "server/server_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarn;
  using fuzzing::Require;
  const std::string text(fuzzing::InputText(data, size));
  std::optional<DateTime> date;
  try {
    date = PlayerGamesSearch::ReadFromDate(text);
  } catch (const std::runtime_error& error) {
    // A message is a C string: a text with a NUL in it is named up to there.
    Require(text.find('\0') != std::string::npos ||
                std::string(error.what()) == "'" + text + "' is not a valid date and time",
            "a refused from-date is named in the message");
    return 0;
  }
  if (!date) return 0;
  const DateTime::Fields f = date->ToFields();
  Require(f.year >= 1 && f.year <= 9999, "a from-date lies on the calendar");
  // What the box shows after "Today" reads back as the same day.
  const std::string today = PlayerGamesSearch::TodayFromDate(*date);
  const std::optional<DateTime> again = PlayerGamesSearch::ReadFromDate(today);
  Require(again && again->ToFields().day == f.day && again->ToFields().month == f.month &&
              again->ToFields().year == f.year,
          "a from-date written by Today reads back as its day");
  ServerDateText(*date);
  return 0;
}
