/*
 * Tests OwnDeadline applied to ClockOf a game. On the player's move, the deadline is the
 * competitor's turn plus turn_limit days, or active_deadline on a chess clock. With no limit, it
 * is the competitor's turn itself. On the competitor's move, there is no deadline.
 */
#include "base/game_clock.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

DateTime At(int day, int hour, int minute = 0, int second = 0, int msec = 0) {
  return *DateTime::FromFields(2024, 1, day, hour, minute, second, msec);
}

TS_CURRGAME Game(bool newTurn, bool chessClock, double turnLimit) {
  TS_CURRGAME game;
  game.new_turn = newTurn;
  game.chess_clock = chessClock;
  game.turn_limit = turnLimit;
  game.own_turn_date = At(9, 8);
  // Seconds and milliseconds are set so the day arithmetic must keep them: 10th 15:30:05.250 plus
  // three days gives 13th 15:30:05.250.
  game.competitor_turn_date = At(10, 15, 30, 5, 250);
  game.active_deadline = At(12, 7, 45);
  game.passive_remaining_time = 3600;
  return game;
}

TEST(OwnDeadlineTest, IsWhenThePlayersTimeForHisMoveRunsOut) {
  const struct {
    const char* name;
    TS_CURRGAME game;
    std::optional<DateTime> deadline;
  } cases[] = {
      {"his move, limit in days from the competitor's turn", Game(true, false, 3),
       At(13, 15, 30, 5, 250)},
      {"his move on a chess clock", Game(true, true, 600), At(12, 7, 45)},
      {"no limit: at the competitor's turn", Game(true, false, 0), At(10, 15, 30, 5, 250)},
      {"the competitor's move", Game(false, false, 3), std::nullopt},
      {"the competitor's move on a chess clock", Game(false, true, 600), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DateTime> deadline = OwnDeadline(ClockOf(c.game));
    ASSERT_EQ(deadline.has_value(), c.deadline.has_value());
    if (deadline) {
      // Comparing whole milliseconds means the added days must land on the exact millisecond, not
      // merely near it.
      EXPECT_EQ(deadline->TotalMilliseconds(), c.deadline->TotalMilliseconds());
    }
  }
}

}  // namespace
}  // namespace tarn
