/*
 * Lists the PlayerGames columns with their grid titles and visibility, and turns integer cells of
 * some columns into display text. The time limit becomes rounded minutes or "Unlimited", and the
 * allies density and game status become words. Null cells, non-integer cells and unmatched numbers
 * keep their value's text.
 */
#include "app/player_games_columns.h"

namespace tarn {
namespace {

// The time limit the server sends for a game without one.
constexpr int64_t kUnlimitedTime = 7260;

}  // namespace

const std::vector<PlayerGamesColumn>& PlayerGamesColumns() {
  // A function-local static is built once on the first call, so the returned reference stays
  // valid. Entries without a third value are shown. "mentor_game" is shown with an empty title, so
  // its own name is used.
  static const std::vector<PlayerGamesColumn> columns = {
      {"game_id", "Game ID"},
      {"player_id", "", false},
      {"player_name", "", false},
      {"map_id", "", false},
      {"map_name", "Map name"},
      {"competitor_id", "", false},
      {"competitor_name", "Competitor"},
      {"own_side", "Player side"},
      {"own_turn", "Player turn"},
      {"own_turn_date", "Player turn date"},
      {"competitor_turn_date", "Competitors turn date"},
      {"game_status", "Status"},
      {"start_time", "Start date"},
      {"turn_limit", "Turn limit"},
      {"ingame_time", "Time limit"},
      {"alies_density", "Alies density"},
      {"revenue_turns", "Revenue turns"},
      {"unit_set", "", false},
      {"chess_clock", "Chess clock"},
      {"rating_game", "Rating game"},
      {"tourney", "Tournament"},
      {"tournament_id", "", false},
      {"date_create", "", false},
      {"date_update", "", false},
      {"new_turn", "", false},
      {"tournament_name", "Tournament name"},
      {"active_deadline", "", false},
      {"passive_remaining_time", "", false},
      {"freeze_time", "Freeze hours"},
      {"mentor_game", ""},
  };
  return columns;
}

int64_t RoundedMinutes(int64_t seconds) {
  int64_t minutes = seconds / 60;
  int64_t rest = seconds % 60;
  if (rest < 0) {  // division truncates toward zero; the rest is wanted from the floor
    rest += 60;
    --minutes;
  }
  // Ties go to the even minute. 150 s gives 2 rest 30 and stays 2, while 210 s gives 3 rest 30 and
  // becomes 4. After flooring, -90 s gives -2 rest 30 and stays -2.
  if (rest * 2 > 60 || (rest * 2 == 60 && minutes % 2 != 0)) ++minutes;
  return minutes;
}

std::string PlayerGamesCellText(std::string_view column, const Value& value) {
  // Null and non-integer values return here, so the look-ups below only ever see integers.
  if (value.IsNull() || !value.IsInt()) return value.AsText();
  const int64_t number = value.AsInt();
  // The unlimited marker is checked before rounding. Otherwise 7260 would show as "121 Min.".
  if (column == "ingame_time") {
    return number == kUnlimitedTime ? "Unlimited"
                                    : std::to_string(RoundedMinutes(number)) + " Min.";
  }
  if (column == "alies_density") {
    static constexpr const char* kDensities[] = {"Min", "Low", "Middle", "High", "Max"};
    if (number >= 0 && number < 5) return kDensities[number];
  }
  if (column == "game_status") {
    static constexpr const char* kStatuses[] = {"Running", "Won", "Draw", "Lost", "Lost", "Lost"};
    // Statuses 4, 5 and 6 all read "Lost". Any other number falls through to the value's text.
    if (number >= 1 && number <= 6) return kStatuses[number - 1];
  }
  return value.AsText();
}

}  // namespace tarn
