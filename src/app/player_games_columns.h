#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"

namespace tarn {

// How the found games show a column of PlayerGames: its title, or hidden.
struct PlayerGamesColumn {
  std::string_view name;
  std::string_view title;  // empty: the column's own name
  bool shown = true;
};

// Every PlayerGames column in table order, as the "Player Games" grid shows it.
const std::vector<PlayerGamesColumn>& PlayerGamesColumns();

// The text of a found game's cell: the time limit in minutes or "Unlimited", the allies density
// in words, the status in a word; any other cell its value's text. The grid draws pictures over
// some of these; the command line prints them.
std::string PlayerGamesCellText(std::string_view column, const Value& value);

// Seconds as whole minutes, halves to the even number: 7230 is 120, 7290 is 122.
int64_t RoundedMinutes(int64_t seconds);

}  // namespace tarn
