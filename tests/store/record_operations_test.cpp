/*
 * Tests how TFormDBMonitor writes records into its tables. It merges game records into
 * CurrentGames and PlayerGames, inserts and updates them, works out the own deadline and the map
 * name, edits the time-zone settings row, and appends players and tournaments. Each test gets a
 * fresh monitor that uses a fixed clock. Tick moves that clock on one hour, so a test can tell a
 * row stamped at insert from one stamped at a later merge. Merge results are compared as ints: 0
 * Unchanged, 1 NewGame, 2 CompetitorMoved and 3 OwnMoved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store/db_monitor.h"
#include "support/fakes.h"

namespace tarn {
namespace {

using testing::FixedClock;
using testing::RecordingDialogs;
using testing::SteppingClock;

// The dereference assumes FromFields accepts the fields, so the time parts must be in range.
DateTime At(int hour, int minute, int second, int msec = 0) {
  return *DateTime::FromFields(2008, 6, 1, hour, minute, second, msec);
}

// Baseline record with every field filled in. Tests alter single fields and check the stored row
// against these values, such as 9:00 for the own turn, 10:00 for the competitor's turn and 20:00
// for active_deadline.
TS_CURRGAME Game(int id) {
  TS_CURRGAME game;
  game.game_id = id;
  game.player_id = 77;
  game.player_name = "Searched";
  game.map_id = "lions eye";
  game.start_time = At(8, 0, 0);
  game.turn_limit = -3;
  game.ingame_time = 40;
  game.active_deadline = At(20, 0, 0);
  game.passive_remaining_time = 100;
  game.freeze_time = 6;
  game.alies_density = 2;
  game.revenue_turns = 3;
  game.unit_set = 4;
  game.chess_clock = true;
  game.rating_game = true;
  game.tourney = true;
  game.tournament_id = 12;
  game.tournament_name = "Spring Cup";
  game.own_side = "pl";
  game.competitor_id = 5;
  game.competitor_name = "Rival";
  game.game_status = 1;
  game.own_turn = 7;
  game.own_turn_date = At(9, 0, 0);
  game.competitor_turn_date = At(10, 0, 0);
  game.new_turn = true;
  game.mentor_game = true;
  return game;
}

class RecordOperationsTest : public ::testing::Test {
 protected:
  DateTime Now() const { return clock_.now; }
  // 1/24 of a day is one hour.
  void Tick() { clock_.now = DateTime(clock_.now.Days() + 1.0 / 24); }

  RecordingDialogs dialogs_;
  FixedClock clock_{*DateTime::FromFields(2011, 1, 2, 3, 4, 5)};
  // Declared after dialogs_ and clock_ because members are built in declaration order, and the
  // monitor takes both by reference.
  TFormDBMonitor db_{dialogs_, clock_};
};

// Only a change in a turn date, to the second, counts as a move. The same cases are run against
// both game tables.
TEST_F(RecordOperationsTest, MergeAnswersByTheTurnDates) {
  struct Case {
    const char* what;
    void (*change)(TS_CURRGAME&);
    int expected;
  };
  const Case cases[] = {
      {"same record", [](TS_CURRGAME&) {}, 0},
      {"only milliseconds",
       [](TS_CURRGAME& g) {
         // Milliseconds differ but the seconds match, so this is still Unchanged.
         g.own_turn_date = At(9, 0, 0, 999);
         g.competitor_turn_date = At(10, 0, 0, 400);
       },
       0},
      {"only game_status", [](TS_CURRGAME& g) { g.game_status = 3; }, 0},
      {"competitor moved", [](TS_CURRGAME& g) { g.competitor_turn_date = At(11, 0, 0); }, 2},
      {"both moved",
       [](TS_CURRGAME& g) {
         // When both sides moved, the competitor's move is the one reported.
         g.competitor_turn_date = At(11, 0, 0);
         g.own_turn_date = At(10, 30, 0);
       },
       2},
      {"own moved", [](TS_CURRGAME& g) { g.own_turn_date = At(9, 0, 1); }, 3},
  };
  for (const auto& c : cases) {
    for (const bool playerGames : {false, true}) {
      Table& games = playerGames ? db_.PlayerGames : db_.CurrentGames;
      auto merge = [&](TS_CURRGAME g) {
        return static_cast<int>(playerGames ? db_.MergePlayerGame(g) : db_.MergeCurrentGame(g));
      };
      // Rows build up across iterations, so the count plus 100 gives an id not yet in the table,
      // and the first merge inserts.
      const int id = static_cast<int>(games.RecordCount()) + 100;
      ASSERT_EQ(merge(Game(id)), 1) << c.what;
      // The hour between insert and merge lets date_update show whether the merge wrote the row.
      Tick();
      TS_CURRGAME changed = Game(id);
      c.change(changed);
      EXPECT_EQ(merge(changed), c.expected) << c.what;
      ASSERT_TRUE(games.Locate("game_id", id));
      // game_status stays as inserted even in the case that changed it.
      EXPECT_EQ(games.Field("game_status").AsInt(), 1) << c.what;
      // Unchanged leaves date_update at the insert time, one hour before now. The check is to the
      // second, so the arithmetic on the day count need not be exact.
      const DateTime expectedUpdate = c.expected == 0 ? DateTime(Now().Days() - 1.0 / 24) : Now();
      EXPECT_TRUE(games.Field("date_update").AsDateTime().SameSecond(expectedUpdate)) << c.what;
    }
  }
}

TEST_F(RecordOperationsTest, InsertWritesTheRecordMapNameAndClock) {
  // Each reading of this clock moves it on 1/86400 of a day, which is one second.
  SteppingClock stepping(Now(), 1.0 / 86400);
  TFormDBMonitor db(dialogs_, stepping);
  TS_CURRGAME game = Game(1);
  // A 31-character name, expected to be stored cut to 30.
  game.competitor_name = std::string(31, 'c');
  // Remembers the Maps row that is current before the insert.
  const std::string mapsRow = db.Maps.Field("map_id").AsText();
  EXPECT_EQ(db.MergePlayerGame(game), MergeResult::NewGame);
  Table& games = db.PlayerGames;
  EXPECT_EQ(games.Field("player_id").AsInt(), 77);
  EXPECT_EQ(games.Field("player_name").AsText(), "Searched");
  // The map_id "lions eye" is turned into its display name through the Maps table.
  EXPECT_EQ(games.Field("map_name").AsText(), "Lion's Eye");
  // The map's name is looked up apart: a grid over Maps keeps its row.
  EXPECT_EQ(db.Maps.Field("map_id").AsText(), mapsRow);
  EXPECT_EQ(games.Field("competitor_name").AsText(), std::string(30, 'c'));
  EXPECT_EQ(games.Field("turn_limit"), Value(-3));
  EXPECT_EQ(games.Field("tournament_name").AsText(), "Spring Cup");
  EXPECT_EQ(games.Field("freeze_time").AsInt(), 6);
  EXPECT_TRUE(games.Field("chess_clock").AsBool());
  // The record sets mentor_game to true, yet the new row leaves that column empty.
  EXPECT_TRUE(games.Field("mentor_game").IsNull());
  // A new row is made at one moment, read once.
  EXPECT_EQ(games.Field("date_create").AsDateTime(), Now());
  EXPECT_EQ(games.Field("date_update").AsDateTime(), Now());
}

// A merge writes only the turn-related columns. The status, freeze_time, turn_limit, tournament
// and map columns keep their insert values.
TEST_F(RecordOperationsTest, UpdateChangesOnlyTheTurnColumns) {
  db_.InsertCurrentGame(Game(1));
  TS_CURRGAME moved = Game(1);
  moved.competitor_turn_date = At(11, 0, 0);
  moved.own_turn = 8;
  moved.new_turn = false;
  moved.active_deadline = At(22, 0, 0);
  moved.passive_remaining_time = 50;
  moved.game_status = 4;
  moved.freeze_time = 0;
  moved.turn_limit = 9;
  moved.tournament_name = "Other";
  moved.map_id = "eden";
  // After this tick, date_update moves to the new time while date_create stays one hour older.
  Tick();
  ASSERT_EQ(db_.MergeCurrentGame(moved), MergeResult::CompetitorMoved);
  const Table& games = db_.CurrentGames;
  EXPECT_EQ(games.RecordCount(), 1);
  EXPECT_EQ(games.Field("own_turn").AsInt(), 8);
  EXPECT_FALSE(games.Field("new_turn").AsBool());
  EXPECT_EQ(games.Field("active_deadline").AsDateTime(), At(22, 0, 0));
  EXPECT_EQ(games.Field("passive_remaining_time").AsInt(), 50);
  EXPECT_EQ(games.Field("game_status").AsInt(), 1);
  EXPECT_EQ(games.Field("freeze_time").AsInt(), 6);
  EXPECT_EQ(games.Field("turn_limit").AsInt(), -3);
  EXPECT_EQ(games.Field("tournament_name").AsText(), "Spring Cup");
  EXPECT_EQ(games.Field("map_id").AsText(), "lions eye");
  EXPECT_EQ(games.Field("date_update").AsDateTime(), Now());
  EXPECT_LT(games.Field("date_create").AsDateTime(), Now());
}

// A chess-clock game takes active_deadline as its deadline. A daily game whose turn is new takes
// the competitor's turn date plus turn_limit days. Any other game gets no deadline.
TEST_F(RecordOperationsTest, TheOwnDeadlineIsWrittenWithTheGameAndEmptyWhileNotHisMove) {
  const auto daily = [](int id, bool newTurn, DateTime competitorTurn) {
    TS_CURRGAME game = Game(id);
    game.chess_clock = false;
    game.turn_limit = 3;
    game.new_turn = newTurn;
    game.competitor_turn_date = competitorTurn;
    return game;
  };
  const auto deadline = [this](int id) {
    EXPECT_TRUE(db_.CurrentGames.Locate("game_id", id));
    return db_.CurrentGames.Field("own_deadline");
  };
  db_.InsertCurrentGame(Game(1));
  db_.InsertCurrentGame(daily(2, true, At(10, 0, 0)));
  db_.InsertCurrentGame(daily(3, false, At(10, 0, 0)));
  EXPECT_EQ(deadline(1), Value(At(20, 0, 0)));
  // 10:00 plus turn_limit 3 gives three days later at 10:00.
  EXPECT_EQ(deadline(2), Value(DateTime(At(10, 0, 0).Days() + 3)));
  EXPECT_TRUE(deadline(3).IsNull());

  // The competitor moves in 3: the player's clock starts; he moves in 2: it stops.
  ASSERT_EQ(db_.MergeCurrentGame(daily(3, true, At(11, 30, 0))), MergeResult::CompetitorMoved);
  // A later own turn date with new_turn false is reported as OwnMoved and clears the deadline.
  TS_CURRGAME ownMove = daily(2, false, At(10, 0, 0));
  ownMove.own_turn_date = At(12, 0, 0);
  ASSERT_EQ(db_.MergeCurrentGame(ownMove), MergeResult::OwnMoved);
  EXPECT_EQ(deadline(3), Value(DateTime(At(11, 30, 0).Days() + 3)));
  EXPECT_TRUE(deadline(2).IsNull());

  // The games of a search keep no deadline, and are written without one.
  db_.InsertPlayerGame(Game(1));
  // PlayerGames has no own_deadline column, so reading it throws TableError.
  db_.UpdatePlayerGame(daily(1, true, At(11, 0, 0)));
  EXPECT_EQ(db_.PlayerGames.Field("competitor_turn_date"), Value(At(11, 0, 0)));
  EXPECT_THROW(db_.PlayerGames.Field("own_deadline"), TableError);
}

// The merge finds the row by game_id and keeps its player columns. The only difference it weighs
// is the own turn date, 9:30 against 9:00.
TEST_F(RecordOperationsTest, PlayerGamesAreMatchedByGameIdAlone) {
  db_.InsertPlayerGame(Game(1));
  TS_CURRGAME other = Game(1);
  other.player_id = 78;
  other.player_name = "Someone else";
  other.own_turn_date = At(9, 30, 0);
  EXPECT_EQ(db_.MergePlayerGame(other), MergeResult::OwnMoved);
  EXPECT_EQ(db_.PlayerGames.RecordCount(), 1);
  EXPECT_EQ(db_.PlayerGames.Field("player_id").AsInt(), 77);
  EXPECT_EQ(db_.PlayerGames.Field("player_name").AsText(), "Searched");
}

TEST_F(RecordOperationsTest, UnknownMapLeavesTheMapNameEmpty) {
  // Matching is exact: the case differs in "Iron", and "" matches no map. Each insert leaves the
  // new row current.
  for (const char* mapId : {"atlantis", "Iron", ""}) {
    TS_CURRGAME game = Game(1);
    game.map_id = mapId;
    db_.InsertCurrentGame(game);
    EXPECT_TRUE(db_.CurrentGames.Field("map_name").IsNull()) << mapId;
  }
  TS_CURRGAME iron = Game(2);
  iron.map_id = "iron";
  db_.InsertCurrentGame(iron);
  // The map name is stored as the Maps table gives it, with its quotes.
  EXPECT_EQ(db_.CurrentGames.Field("map_name").AsText(), "Station \"Thunder\"");
}

TEST_F(RecordOperationsTest, TheRowIsACopyOfTheRecord) {
  TS_CURRGAME game = Game(1);
  db_.InsertCurrentGame(game);
  // Clearing the local record after the insert must not reach the stored row.
  game = TS_CURRGAME();
  EXPECT_EQ(db_.CurrentGames.Field("competitor_name").AsText(), "Rival");
  EXPECT_EQ(db_.MergeCurrentGame(Game(1)), MergeResult::Unchanged);
}

TEST_F(RecordOperationsTest, AClosedTableRefusesAndKeepsNoHalfRow) {
  // With Maps closed, the map-name lookup fails inside the insert. The insert must then be
  // cancelled, leaving CurrentGames browsing with no row and nothing changed.
  db_.Maps.Close();
  EXPECT_THROW(db_.InsertCurrentGame(Game(1)), TableError);
  EXPECT_EQ(db_.CurrentGames.State(), EditState::Browse);
  EXPECT_EQ(db_.CurrentGames.RecordCount(), 0);
  EXPECT_FALSE(db_.CurrentGames.Changed());

  db_.CurrentGames.Close();
  try {
    db_.MergeCurrentGame(Game(1));
    FAIL();
  } catch (const TableError& error) {
    // The error names the table that refused.
    EXPECT_THAT(error.what(), ::testing::StartsWith("CurrentGames: "));
  }
}

// The single existing settings row is edited in place, so its other columns, such as the sync
// period of 10, keep their values.
TEST_F(RecordOperationsTest, SetTimeZoneEditsTheOneRow) {
  db_.SetTimeZone(21, 5, 30);
  const Table& settings = db_.GlobalSettings;
  EXPECT_EQ(settings.RecordCount(), 1);
  EXPECT_EQ(settings.Field("time_zone_index").AsInt(), 21);
  EXPECT_EQ(settings.Field("time_zone_h").AsInt(), 5);
  EXPECT_EQ(settings.Field("time_zone_m").AsInt(), 30);
  EXPECT_EQ(settings.Field("sync_period_currgames").AsInt(), 10);
  EXPECT_TRUE(settings.Changed());
}

TEST_F(RecordOperationsTest, SetTimeZoneOnAnEmptyTableMakesTheRow) {
  // With no settings row, a new one is appended. Only its three time-zone columns are filled and
  // the other six stay empty.
  db_.GlobalSettings.Delete();
  ASSERT_EQ(db_.GlobalSettings.RecordCount(), 0);
  db_.SetTimeZone(8, -4, 30);
  const auto rows = db_.GlobalSettings.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0],
            (std::vector<Value>{8, -4, 30, Value(), Value(), Value(), Value(), Value(), Value()}));
}

// The code fields occupation, avatar_state and gender are strings, stored as whole numbers.
TS_PLAYER Player() {
  TS_PLAYER player;
  player.player_id = 9;
  player.name = "Ann";
  player.country = "Ísland";
  player.email = "ann@example.org";
  player.alies = "Annie";
  player.user_type = 2;
  player.last_login = At(9, 0, 0);
  player.stat_score = 1500;
  player.stat_wins = 10;
  player.stat_looses = 4;
  player.stat_drawns = 1;
  player.country_code = 354;
  player.reg_date = At(1, 0, 0);
  player.player_occupation = "3";
  player.score_exp = 80;
  player.score_glicko = "1623.5";
  player.current = true;
  player.place_glicko = 12;
  player.place_exp = 30;
  player.stat_active = 5;
  player.avatar_state = "1";
  player.gender = "2";
  player.add_info = "hello";
  return player;
}

// Column order differs from the record: alies comes before name. score_glicko stays as text, and
// the three codes become ints.
TEST_F(RecordOperationsTest, AppendPlayerWritesEveryColumn) {
  db_.AppendPlayer(Player());
  EXPECT_EQ(db_.Players.Rows(),
            (std::vector<std::vector<Value>>{
                {9,        "Annie",     "Ann",       "Ísland", "ann@example.org",
                 2,        At(9, 0, 0), 1500,        10,       4,
                 1,        354,         At(1, 0, 0), 3,        80,
                 "1623.5", true,        12,          30,       5,
                 1,        2,           "hello"}}));
}

TEST_F(RecordOperationsTest, CodesThatAreNoSmallWholeNumbersStayEmpty) {
  // An empty string, a non-number, a fraction, a leading space or 40000 all leave the code empty.
  // The row is still posted each time, so five rows result.
  for (const char* code : {"", "x", "1.5", " 2", "40000"}) {
    TS_PLAYER player = Player();
    player.gender = code;
    player.avatar_state = code;
    player.player_occupation = code;
    db_.AppendPlayer(player);
    EXPECT_EQ(db_.Players.State(), EditState::Browse) << code;
    EXPECT_TRUE(db_.Players.Field("gender").IsNull()) << code;
    EXPECT_TRUE(db_.Players.Field("avatar_state").IsNull()) << code;
    EXPECT_TRUE(db_.Players.Field("player_occupation").IsNull()) << code;
    EXPECT_EQ(db_.Players.Field("add_info").AsText(), "hello") << code;
  }
  EXPECT_EQ(db_.Players.RecordCount(), 5);
}

// UpdatePlayer writes over whichever row is current. Here that is "Annie", found with Locate, and
// the "Bob" row is left as it was.
TEST_F(RecordOperationsTest, UpdatePlayerRewritesTheCurrentRow) {
  db_.AppendPlayer(Player());
  TS_PLAYER other = Player();
  other.player_id = 10;
  other.alies = "Bob";
  db_.AppendPlayer(other);
  ASSERT_TRUE(db_.Players.Locate("alies", "Annie"));
  TS_PLAYER changed = Player();
  changed.stat_score = 1600;
  changed.current = false;
  changed.gender = "";
  db_.UpdatePlayer(changed);
  EXPECT_EQ(db_.Players.RecordCount(), 2);
  EXPECT_EQ(db_.Players.Field("stat_score").AsInt(), 1600);
  EXPECT_FALSE(db_.Players.Field("current").AsBool());
  // An empty gender code clears the stored value.
  EXPECT_TRUE(db_.Players.Field("gender").IsNull());
  ASSERT_TRUE(db_.Players.Locate("alies", "Bob"));
  EXPECT_EQ(db_.Players.Field("stat_score").AsInt(), 1500);
}

// The record leaves the eighth and ninth columns unset, and they come out as 0 and empty.
TEST_F(RecordOperationsTest, AppendTournamentWritesEveryColumn) {
  TS_TOURNAMENT t;
  t.tournament_id = 3;
  t.start_date = At(12, 0, 0);
  t.accept_players = 1;
  t.status = 2;
  t.tournament_name = "Cup";
  t.moderator1_id = 4;
  t.moderator1_alias = "Mod";
  t.last_updated = At(13, 0, 0);
  t.default_win_score = 3;
  t.type = "swiss";
  db_.AppendTournament(t);
  EXPECT_EQ(db_.Tournaments.Rows(),
            (std::vector<std::vector<Value>>{
                {3, At(12, 0, 0), 1, 2, "Cup", 4, "Mod", 0, Value(), At(13, 0, 0), 3, "swiss"}}));
}

}  // namespace
}  // namespace tarn
