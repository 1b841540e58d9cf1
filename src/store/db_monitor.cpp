/*
 * Keeps the program's eight tables in memory, loads them from the files of a db folder and writes
 * server game, player and tournament records into them. The constructor fills each table with its
 * built-in rows; FormCreate then reloads each table from its file, creating a missing file from
 * the delivered rows, or running on what could be read through LoadBroken. A StoredTable's file
 * path is the shared state that decides saving: it is set only in a run that may write, and
 * SaveChanges writes only changed tables that have one. Each record operation puts a row in Append
 * or Edit state and posts it through WriteRow. Close saves once and closes every table, and the
 * destructor calls it.
 */
#include "store/db_monitor.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <system_error>

#include "base/game_clock.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "store/column_values.h"
#include "store/current_game_clock.h"
#include "store/store_tables.h"
#include "store/table_file.h"

namespace tarn {
namespace {

// The columns a listed game fills in a new row of CurrentGames or PlayerGames (which alone has
// the player's two), in the order InsertGame gives their values.
constexpr std::string_view kNewGameColumns[] = {
    "game_id",       "player_id",     "player_name",          "map_id",
    "map_name",      "competitor_id", "competitor_name",      "own_side",
    "own_turn",      "own_turn_date", "competitor_turn_date", "game_status",
    "start_time",    "turn_limit",    "ingame_time",          "alies_density",
    "revenue_turns", "unit_set",      "chess_clock",          "rating_game",
    "tourney",       "new_turn",      "tournament_id",        "tournament_name",
    "date_create",   "date_update",   "active_deadline",      "passive_remaining_time",
    "freeze_time",   "own_deadline"};

// Runs the assignments of a row that is being appended or edited and posts it; when an
// assignment fails the row is given up, so no half-written row is left behind.
template <typename Assign>
void WriteRow(Cursor& table, Assign assign) {
  // The caller has already called Append or Edit; Post is inside the try, so a row the table
  // refuses to post is cancelled too.
  try {
    assign();
    table.Post();
  } catch (...) {
    // Cancel runs only while the table is open and still appending or editing; the exception is
    // then rethrown, with the table back to browsing.
    if (table.Active() && table.State() != EditState::Browse) table.Cancel();
    throw;
  }
}

// When the player's time for his move runs out; empty while it is not his move.
Value OwnDeadlineValue(const TS_CURRGAME& game) {
  const std::optional<DateTime> deadline = OwnDeadline(ClockOf(game));
  return deadline ? Value(*deadline) : Value();
}

// A code the server sends as text, for a small-integer column: empty when it is not a whole
// number the column can hold, so that one odd code does not cost the whole record.
Value SmallIntOrEmpty(const std::string& text) {
  // For example "3" gives 3, while "40000" (above the int16_t maximum of 32767) or "x" gives a
  // null Value; the number is widened to int64_t to build the Value.
  const auto number = ParseWholeNumberIn<int16_t>(text);
  return number ? Value(int64_t{*number}) : Value();
}

// The columns of a table's rows as its file holds them: its own, then the foreign ones it kept.
std::vector<ColumnDef> FileColumns(const Table& table) {
  // SaveChanges and LoadBroken write with this list, so the foreign columns a file was loaded with
  // go back into the file.
  std::vector<ColumnDef> columns = table.Columns();
  const auto& foreign = table.ForeignColumns();
  columns.insert(columns.end(), foreign.begin(), foreign.end());
  return columns;
}

// The reason as a sentence of a longer message.
std::string Sentence(const std::string& reason) {
  // "Disk full" becomes "Disk full."; a reason that already ends with a full stop is kept, so the
  // message never shows two.
  return reason.ends_with('.') ? reason : reason + ".";
}

// A table with the definition's columns and indexes, before any rows are loaded.
Table EmptyTable(const TableDefinition& definition) {
  return Table(definition.name, definition.columns, definition.indexes);
}

}  // namespace

// The position vectors are built from CurrentGames and PlayerGames in this list, which works
// because those Table members are declared before the vectors and so are already constructed;
// tables_ sets the order in which tables load and are saved.
TFormDBMonitor::TFormDBMonitor(Dialogs& dialogs, const Clock& clock)
    : Players(EmptyTable(PlayersDefinition())),
      Maps(EmptyTable(MapsDefinition())),
      CurrentGames(EmptyTable(CurrentGamesDefinition())),
      GlobalSettings(EmptyTable(GlobalSettingsDefinition())),
      InterfaceSettings(EmptyTable(InterfaceSettingsDefinition())),
      UserSettings(EmptyTable(UserSettingsDefinition())),
      PlayerGames(EmptyTable(PlayerGamesDefinition())),
      Tournaments(EmptyTable(TournamentsDefinition())),
      dialogs_(dialogs),
      clock_(clock),
      currentGamePositions_(NewGamePositions(CurrentGames)),
      playerGamePositions_(NewGamePositions(PlayerGames)),
      tables_{{&GlobalSettings, &GlobalSettingsDefinition(), {}},
              {&CurrentGames, &CurrentGamesDefinition(), {}},
              {&Maps, &MapsDefinition(), {}},
              {&Players, &PlayersDefinition(), {}},
              {&InterfaceSettings, &InterfaceSettingsDefinition(), {}},
              {&UserSettings, &UserSettingsDefinition(), {}},
              {&PlayerGames, &PlayerGamesDefinition(), {}},
              {&Tournaments, &TournamentsDefinition(), {}}} {
  // Each table holds its built-in rows before FormCreate, and keeps them if FormCreate is never
  // called.
  for (StoredTable& stored : tables_) stored.table->Load(stored.definition->builtIn);
}

// CurrentGames has no player_id or player_name, so those two entries are -1 there; PlayerGames has
// no own_deadline, so the last entry is -1 there.
std::vector<int> TFormDBMonitor::NewGamePositions(const Cursor& games) {
  std::vector<int> positions;
  for (const std::string_view column : kNewGameColumns) {
    positions.push_back(FindColumn(games.Columns(), column));
  }
  return positions;
}

// Close can throw from SaveChanges, and no exception may leave a destructor, so the error is shown
// instead; if showing it fails too, it is dropped.
TFormDBMonitor::~TFormDBMonitor() {
  try {
    Close();
  } catch (const std::exception& error) {
    try {
      dialogs_.ShowError(error.what());
    } catch (...) {
      // Nothing is left to tell the user with.
    }
  }
}

void TFormDBMonitor::FormCreate(const std::filesystem::path& dataDir, LastSearch lastSearch,
                                TableAccess access) {
  // Made absolute so the file paths kept in tables_ do not depend on a later change of the working
  // directory.
  const std::filesystem::path dbDir = std::filesystem::absolute(dataDir) / "db";
  if (access == TableAccess::ReadWrite) {
    std::error_code ignored;  // a folder that cannot be made shows in each table's error
    std::filesystem::create_directories(dbDir, ignored);
  }
  for (StoredTable& stored : tables_) {
    // Every table but PlayerGames is read from its file; PlayerGames only when lastSearch is Read.
    LoadTable(stored, dbDir, stored.table != &PlayerGames || lastSearch == LastSearch::Read,
              access);
  }
  // Runs after all tables are loaded; in a read-only run the filled values stay in memory, since
  // no table has a file to be written to.
  FillMissingOwnDeadlines();
}

// A file written before the deadline was kept holds none; it follows from each game's clock, so
// that a waiting game shows its time left before its next move.
void TFormDBMonitor::FillMissingOwnDeadlines() {
  // CurrentGames is closed when its file could not be read at all, and then there is nothing to
  // fill.
  if (!CurrentGames.Active()) return;
  // A separate cursor walks the rows, so the table's own current row is left where it is.
  const std::unique_ptr<Cursor> games = CurrentGames.CreateCursor();
  for (games->First(); !games->Eof(); games->Next()) {
    if (!games->Field("own_deadline").IsNull()) continue;
    const std::optional<DateTime> deadline = OwnDeadline(CurrentGameClock(*games));
    if (!deadline) continue;
    // Edit puts the row in edit state; WriteRow sets the field and posts, or cancels on failure.
    games->Edit();
    WriteRow(*games, [&] { games->SetField("own_deadline", *deadline); });
  }
}

void TFormDBMonitor::LoadTable(StoredTable& stored, const std::filesystem::path& dbDir, bool read,
                               TableAccess access) {
  const TableDefinition& definition = *stored.definition;
  const std::filesystem::path file = dbDir / definition.fileName;
  // The file is cleared and the table closed first, so any path that fails below leaves a table
  // without a file, which SaveChanges never writes.
  stored.file.clear();
  stored.table->Close();
  try {
    std::error_code error;
    // A file counts as missing only when exists reports false without an error; when the check
    // itself fails, the file is treated as present and the read below reports why.
    const bool missing = !std::filesystem::exists(file, error) && !error;
    if (missing && access == TableAccess::ReadOnly) {
      stored.table->Load(definition.delivered);
      return;
    }
    // A new file is written with the delivered rows, then read or skipped like any other.
    if (missing) WriteTableFile(file, definition.name, definition.columns, definition.delivered);
    // A skipped table starts empty but keeps its file, which stays untouched until a change makes
    // SaveChanges overwrite it.
    if (!read) {
      stored.table->Load({});
      if (access == TableAccess::ReadWrite) stored.file = file;
      return;
    }
    TableFileContent content;
    try {
      content = ReadTableFile(file, definition.name, definition.columns, definition.idColumn);
    } catch (const TableContentError& broken) {
      // No valid table at all: the table runs on the delivered rows, and with nothing left out the
      // message says it starts from its delivered content.
      LoadBroken(stored, file, {{}, definition.delivered, {}}, broken.reason(), access);
      return;
    }
    // The first reason stands for all rows left out; the rows that could be read still load.
    if (!content.leftOut.empty()) {
      const std::string reason = content.leftOut.front();
      LoadBroken(stored, file, std::move(content), reason, access);
      return;
    }
    stored.table->Load(std::move(content.rows), std::move(content.foreignColumns));
    // A table without its file is never written.
    if (access == TableAccess::ReadWrite) stored.file = file;
  } catch (const TableFileError& error) {
    // The table stays closed and without a file, so SaveChanges and FillMissingOwnDeadlines both
    // pass it by.
    stored.table->Close();
    dialogs_.ShowError(error.what());
  }
}

void TFormDBMonitor::LoadBroken(StoredTable& stored, const std::filesystem::path& file,
                                TableFileContent content, const std::string& reason,
                                TableAccess access) {
  // Zero rows left out gives "the table starts from its delivered content", one gives "1 row is
  // left out and the others load", three gives "3 rows are left out and the others load".
  const size_t leftOut = content.leftOut.size();
  const std::string runsOn = leftOut == 0 ? "the table starts from its delivered content"
                                          : std::to_string(leftOut) +
                                                (leftOut == 1 ? " row is" : " rows are") +
                                                " left out and the others load";
  stored.table->Load(std::move(content.rows), std::move(content.foreignColumns));
  // Read-only: the broken file is neither copied nor rewritten and the table gets no file, so
  // nothing of it is saved.
  if (access == TableAccess::ReadOnly) {
    dialogs_.ShowError("Cannot open file \"" + file.string() + "\". " + Sentence(reason) +
                       " For now " + runsOn + "; the file is left as it is.");
    return;
  }
  // The broken file is copied aside before it is overwritten. If the copy or the write throws
  // TableFileError, LoadTable's outer catch closes the table, and stored.file is still empty.
  const std::filesystem::path copy = KeepBrokenCopy(file);
  // Rewritten at once with what the table holds, kept foreign columns included, so the next start
  // reads a valid table.
  WriteTableFile(file, stored.definition->name, FileColumns(*stored.table), stored.table->Rows());
  stored.file = file;
  dialogs_.ShowError("The file \"" + file.string() +
                     "\" did not hold a valid table: " + Sentence(reason) + " It is kept as \"" +
                     copy.string() + "\", and " + runsOn + ".");
}

void TFormDBMonitor::SaveChanges() {
  // Failures are collected, so one file that cannot be written does not stop the others from being
  // saved; the thrown message has one line per failed table.
  std::string failures;
  for (StoredTable& stored : tables_) {
    if (stored.file.empty() || !stored.table->Active() || !stored.table->Changed()) continue;
    try {
      WriteTableFile(stored.file, stored.definition->name, FileColumns(*stored.table),
                     stored.table->Rows());
      // Marked saved only after the write returns, so a failed table stays changed for the next
      // call.
      stored.table->MarkSaved();
    } catch (const TableFileError& error) {
      // The other tables are still written; this one stays changed and is tried again.
      failures += (failures.empty() ? "" : "\n") + std::string(error.what());
    }
  }
  if (!failures.empty()) throw TableFileError(failures);
}

void TFormDBMonitor::Close() {
  // closed_ is set before saving, so a second call, such as the destructor's after an explicit
  // Close, does nothing even when the first save threw.
  if (closed_) return;
  closed_ = true;
  // The local struct's destructor closes every table as Close leaves, whether SaveChanges returns
  // or throws.
  struct CloseTables {
    std::vector<StoredTable>& tables;
    ~CloseTables() {
      for (StoredTable& stored : tables) stored.table->Close();
    }
  } closeTables{tables_};
  SaveChanges();
}

Value TFormDBMonitor::MapName(const std::string& mapId) {
  // The lookup cursor is made on first use and kept; Locate moves only this cursor.
  if (!mapLookup_) mapLookup_ = Maps.CreateCursor();
  return mapLookup_->Locate("map_id", mapId) ? mapLookup_->Field("map_name") : Value();
}

void TFormDBMonitor::InsertGame(Table& games, const TS_CURRGAME& game) {
  // One clock reading fills both date_create and date_update, so a new row's two dates are equal;
  // turn_limit is rounded with llround before it is stored.
  const DateTime now = clock_.Now();
  // In the order of kNewGameColumns.
  const Value values[] = {game.game_id,
                          game.player_id,
                          game.player_name,
                          game.map_id,
                          MapName(game.map_id),
                          game.competitor_id,
                          game.competitor_name,
                          game.own_side,
                          game.own_turn,
                          game.own_turn_date,
                          game.competitor_turn_date,
                          game.game_status,
                          game.start_time,
                          static_cast<int64_t>(std::llround(game.turn_limit)),
                          game.ingame_time,
                          game.alies_density,
                          game.revenue_turns,
                          game.unit_set,
                          game.chess_clock,
                          game.rating_game,
                          game.tourney,
                          game.new_turn,
                          game.tournament_id,
                          game.tournament_name,
                          now,
                          now,
                          game.active_deadline,
                          game.passive_remaining_time,
                          game.freeze_time,
                          OwnDeadlineValue(game)};
  // Values are matched to positions by index, so lists of different lengths stop the build here.
  static_assert(std::size(values) == std::size(kNewGameColumns));
  // Any table other than PlayerGames, which here means CurrentGames, uses the CurrentGames
  // positions.
  const std::vector<int>& positions =
      &games == &PlayerGames ? playerGamePositions_ : currentGamePositions_;
  games.Append();
  WriteRow(games, [&] {
    for (size_t i = 0; i < positions.size(); ++i) {
      // A -1 position marks a column this table lacks, and its value is dropped; mentor_game and
      // reminded_turn are in no list and stay empty.
      if (positions[i] >= 0) games.SetFieldAt(positions[i], values[i]);
    }
  });
}

// Edit works on the table's current row: MergeGame locates the game first, and direct callers of
// UpdateCurrentGame or UpdatePlayerGame must have the row selected. Only turn, clock and
// date_update fields change.
void TFormDBMonitor::UpdateGame(Table& games, const TS_CURRGAME& game) {
  games.Edit();
  WriteRow(games, [&] {
    games.SetField("own_turn", game.own_turn);
    games.SetField("own_turn_date", game.own_turn_date);
    games.SetField("competitor_turn_date", game.competitor_turn_date);
    games.SetField("new_turn", game.new_turn);
    games.SetField("date_update", clock_.Now());
    games.SetField("active_deadline", game.active_deadline);
    games.SetField("passive_remaining_time", game.passive_remaining_time);
    // Only CurrentGames has an own_deadline column.
    if (&games == &CurrentGames) games.SetField("own_deadline", OwnDeadlineValue(game));
  });
}

MergeResult TFormDBMonitor::MergeGame(Table& games, const TS_CURRGAME& game) {
  // Locate also moves the table onto the matching row, which UpdateGame then edits.
  if (!games.Locate("game_id", game.game_id)) {
    InsertGame(games, game);
    return MergeResult::NewGame;
  }
  // Turn dates count as equal when they show the same to the whole second.
  const bool competitorMoved =
      !game.competitor_turn_date.SameSecond(games.Field("competitor_turn_date").AsDateTime());
  const bool ownMoved = !game.own_turn_date.SameSecond(games.Field("own_turn_date").AsDateTime());
  // The competitor's date is checked first, so when both changed the result is CompetitorMoved;
  // both cases make the same update.
  if (competitorMoved) {
    UpdateGame(games, game);
    return MergeResult::CompetitorMoved;
  }
  if (ownMoved) {
    UpdateGame(games, game);
    return MergeResult::OwnMoved;
  }
  // Dates equal to the second leave the row, and its date_update, untouched.
  return MergeResult::Unchanged;
}

void TFormDBMonitor::InsertCurrentGame(TS_CURRGAME game) { InsertGame(CurrentGames, game); }

void TFormDBMonitor::InsertPlayerGame(TS_CURRGAME game) { InsertGame(PlayerGames, game); }

void TFormDBMonitor::UpdateCurrentGame(TS_CURRGAME game) { UpdateGame(CurrentGames, game); }

void TFormDBMonitor::UpdatePlayerGame(TS_CURRGAME game) { UpdateGame(PlayerGames, game); }

MergeResult TFormDBMonitor::MergeCurrentGame(TS_CURRGAME game) {
  return MergeGame(CurrentGames, game);
}

MergeResult TFormDBMonitor::MergePlayerGame(TS_CURRGAME game) {
  return MergeGame(PlayerGames, game);
}

// Edits the current row of GlobalSettings, its only row in a delivered file; the three fields post
// together or not at all.
void TFormDBMonitor::SetTimeZone(int index, int hours, int minutes) {
  GlobalSettings.Edit();
  WriteRow(GlobalSettings, [&] {
    GlobalSettings.SetField("time_zone_index", index);
    GlobalSettings.SetField("time_zone_h", hours);
    GlobalSettings.SetField("time_zone_m", minutes);
  });
}

// The row must already be in append or edit state, as AppendPlayer and UpdatePlayer make it. A
// code that does not fit a small integer is stored empty instead of failing the player.
void TFormDBMonitor::WritePlayer(Table& players, const TS_PLAYER& player) {
  WriteRow(players, [&] {
    players.SetField("player_id", player.player_id);
    players.SetField("alies", player.alies);
    players.SetField("name", player.name);
    players.SetField("country", player.country);
    players.SetField("email", player.email);
    players.SetField("user_type", player.user_type);
    players.SetField("last_login", player.last_login);
    players.SetField("stat_score", player.stat_score);
    players.SetField("stat_wins", player.stat_wins);
    players.SetField("stat_looses", player.stat_looses);
    players.SetField("stat_drawns", player.stat_drawns);
    players.SetField("country_code", player.country_code);
    players.SetField("reg_date", player.reg_date);
    players.SetField("player_occupation", SmallIntOrEmpty(player.player_occupation));
    players.SetField("score_exp", player.score_exp);
    players.SetField("score_glicko", player.score_glicko);
    players.SetField("current", player.current);
    players.SetField("place_glicko", player.place_glicko);
    players.SetField("place_exp", player.place_exp);
    players.SetField("stat_active", player.stat_active);
    players.SetField("avatar_state", SmallIntOrEmpty(player.avatar_state));
    players.SetField("gender", SmallIntOrEmpty(player.gender));
    players.SetField("add_info", player.add_info);
  });
}

void TFormDBMonitor::AppendPlayer(TS_PLAYER player) {
  Players.Append();
  WritePlayer(Players, player);
}

// Edit changes whichever row Players is on, so the caller must have it on the player.
void TFormDBMonitor::UpdatePlayer(TS_PLAYER player) {
  Players.Edit();
  WritePlayer(Players, player);
}

// A failed assignment cancels the new tournament row.
void TFormDBMonitor::AppendTournament(TS_TOURNAMENT tournament) {
  Tournaments.Append();
  WriteRow(Tournaments, [&] {
    Tournaments.SetField("tournament_id", tournament.tournament_id);
    Tournaments.SetField("start_date", tournament.start_date);
    Tournaments.SetField("accept_players", tournament.accept_players);
    Tournaments.SetField("status", tournament.status);
    Tournaments.SetField("tournament_name", tournament.tournament_name);
    Tournaments.SetField("moderator1_id", tournament.moderator1_id);
    Tournaments.SetField("moderator1_alias", tournament.moderator1_alias);
    Tournaments.SetField("moderator2_id", tournament.moderator2_id);
    Tournaments.SetField("moderator2_alias", tournament.moderator2_alias);
    Tournaments.SetField("last_updated", tournament.last_updated);
    Tournaments.SetField("default_win_score", tournament.default_win_score);
    Tournaments.SetField("type", tournament.type);
  });
}

}  // namespace tarn
