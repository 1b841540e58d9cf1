/*
 * Checks the replay addresses built from a host, a game id, the player's turn, side and new-turn
 * flag. The file part joins two turn numbers with an underscore, and the test expects the results
 * below.
 */
#include "game/replay_url.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(ReplayUrlTest, TheFileIsNamedByTheTurnsTheSideAndTheTurnMarkGive) {
  struct Case {
    int64_t ownTurn;
    const char* ownSide;
    bool newTurn;
    const char* numbers;
  };
  // The cases follow one rule. For exactly "pl", the numbers are the turn, then the turn minus one
  // unless it is a new turn (12 false gives 12_11). For any other side, including "PL" and "", the
  // first is the turn plus one on a new turn (12 true gives 13_12), then the turn. Zero and
  // negative turns are not clamped.
  const Case cases[] = {
      {12, "pl", false, "12_11"},  {12, "pl", true, "12_12"},  {12, "fnu", true, "13_12"},
      {12, "fnu", false, "12_12"}, {12, "PL", false, "12_12"},  // "pl" only in small letters
      {12, "", true, "13_12"},     {0, "pl", false, "0_-1"},   {-3, "fnu", true, "-2_-3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplayFileUrl("tarn.example.com:8080", 4711, c.ownTurn, c.ownSide, c.newTurn),
              std::string("http://tarn.example.com:8080/tarn/gamereplays/game_4711_") + c.numbers +
                  ".rep")
        << c.ownTurn << " " << c.ownSide << " " << c.newTurn;
  }
}

TEST(ReplayUrlTest, ThePreparationPageNamesTheGame) {
  EXPECT_EQ(ReplayPreparationUrl("127.0.0.1:5000", 4711),
            "http://127.0.0.1:5000/tarn/get_replay.php?act=getreplay&game_id=4711");
}

}  // namespace
}  // namespace tarn
