/*
 * Tests WaitingMoves, which reads the current games table and builds one sentence. The sentence
 * counts the games that await the player's move and names the one whose time runs out first, with
 * its map, its competitor and the time left. Each case fills a fresh database under a fixed clock.
 * Building the sentence must leave the table's current record where it was, and a closed table
 * counts as holding no waiting game.
 */
#include "app/waiting_moves.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/db_monitor.h"
#include "support/fakes.h"

namespace tarn {
namespace {

using testing::FixedClock;
using testing::RecordingDialogs;

// All dates fall in one month; minutes default to zero.
DateTime At(int day, int hour, int minute = 0) {
  return *DateTime::FromFields(2024, 1, day, hour, minute);
}

// A daily game of three days; when the player is to move, his time runs out three days after
// `competitorTurn`.
TS_CURRGAME Game(int id, const char* mapId, const char* competitor, bool newTurn,
                 DateTime competitorTurn = At(10, 12)) {
  TS_CURRGAME game;
  game.game_id = id;
  game.map_id = mapId;
  game.competitor_name = competitor;
  game.turn_limit = 3;
  game.new_turn = newTurn;
  game.own_turn_date = At(9, 12);
  game.competitor_turn_date = competitorTurn;
  return game;
}

TEST(WaitingMovesTest, CountsTheWaitingGamesAndNamesTheFirstToRunOut) {
  // Now is the 12th at 12:00, and the limit is three days. A competitor's turn on the 10th at
  // 17:12 leaves 1 d 5 h 12 min, which shows as 1 d 5 h. A turn on the 9th at 17:12 leaves 5 h 12
  // min.
  const DateTime now = At(12, 12);
  // A turn on the 8th at 12:00 ran out a day ago and reads Time expired, yet it still counts as
  // waiting. A map id the Maps table lacks is printed as stored, while "eden" is printed as Eden.
  const struct {
    const char* name;
    std::vector<TS_CURRGAME> games;
    const char* sentence;
  } cases[] = {
      {"no games", {}, "No game awaits your move"},
      {"none waiting",
       {Game(1, "eden", "Kestrel", false), Game(2, "anubis", "Heron", false)},
       "No game awaits your move"},
      {"one waiting",
       {Game(1, "anubis", "Heron", false), Game(2, "eden", "Kestrel", true, At(10, 17, 12))},
       "1 game awaits your move; first to run out: Eden with Kestrel, 1 d 5 h"},
      // The earliest deadline wins wherever it stands, not the first or the last row.
      {"several waiting",
       {Game(1, "anubis", "Heron", true, At(11, 12)),
        Game(2, "eden", "Kestrel", true, At(9, 17, 12)),
        Game(3, "emerald", "Owl", true, At(10, 12)), Game(4, "iron", "Lark", false)},
       "3 games await your move; first to run out: Eden with Kestrel, 5 h 12 min"},
      {"run out already",
       {Game(1, "eden", "Kestrel", true, At(8, 12)), Game(2, "anubis", "Heron", true)},
       "2 games await your move; first to run out: Eden with Kestrel, Time expired"},
      {"a map the Maps table does not know",
       {Game(1, "atlantis", "Kestrel", true, At(9, 13))},
       "1 game awaits your move; first to run out: atlantis with Kestrel, 1 h 0 min"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialogs dialogs;
    FixedClock clock(now);
    TFormDBMonitor db(dialogs, clock);
    for (const TS_CURRGAME& game : c.games) db.InsertCurrentGame(game);
    // The cursor position is kept so the check after Sentence proves that walking the rows does
    // not move it.
    const int current = db.CurrentGames.RecNo();
    const WaitingMoves waiting(db.CurrentGames);
    EXPECT_EQ(waiting.Sentence(now), c.sentence);
    EXPECT_EQ(db.CurrentGames.RecNo(), current);
  }
}

TEST(WaitingMovesTest, AClosedTableHoldsNoWaitingGame) {
  RecordingDialogs dialogs;
  FixedClock clock;
  TFormDBMonitor db(dialogs, clock);
  db.InsertCurrentGame(Game(1, "eden", "Kestrel", true));
  db.CurrentGames.Close();
  // Once closed, the table reads as empty, so the waiting game inserted before it was closed is
  // not counted.
  EXPECT_EQ(WaitingMoves(db.CurrentGames).Sentence(clock.Now()), "No game awaits your move");
}

}  // namespace
}  // namespace tarn
