#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/records.h"
#include "store/table.h"

namespace tarn {

class Clock;
class Dialogs;
struct TableDefinition;
struct TableFileContent;

// What merging a listed game into a games table did; the numbers are the ones callers count by.
enum class MergeResult {
  Unchanged = 0,
  NewGame = 1,          // appended
  CompetitorMoved = 2,  // the competitor's turn date changed (the own one may have too)
  OwnMoved = 3,         // only the own turn date changed
};

// Whether PlayerGames is read from its file when the tables load. It holds the games of the last
// search only, and every start of the monitor and every new search empties it, so only the table
// browser shows what it held; skipped, it starts empty and its file stays as it is until the
// table changes, which spares every start the reading of a long history.
enum class LastSearch { Read, Skip };

// Whether a run may change the data folder. One that only looks makes no folder or file, and
// never writes a table: what it is missing it shows from the delivered content, in memory.
// A table file that holds no valid table, or rows that cannot be read, runs either way: from
// its delivered content when the file holds no table, else without the rows that cannot be read,
// and the user is told once. Only a run that may write keeps a copy of the file as "NAME.broken"
// (-2, -3, ... when taken) and writes the file anew with what the table runs on.
enum class TableAccess { ReadWrite, ReadOnly };

// The store holder: the eight tables of the program, their files and the record operations
// that write server records into them.
class TFormDBMonitor {
 public:
  TFormDBMonitor(Dialogs& dialogs, const Clock& clock);
  ~TFormDBMonitor();  // writes every changed table (as Close)

  // Loads the eight tables from dataDir/db. A missing db/ folder or file is created from the
  // delivered content first. A file that holds no valid table, or rows that cannot be read, is
  // dealt with as `access` says (see TableAccess). A file that cannot be read at all (no regular
  // file, too large, no permission) is reported through Dialogs::ShowError with "Cannot open file
  // \"<path>\". <reason>"; that table stays closed for the run and is never written, since setting
  // the file aside could lose what it holds; the other tables load normally.
  void FormCreate(const std::filesystem::path& dataDir, LastSearch lastSearch = LastSearch::Read,
                  TableAccess access = TableAccess::ReadWrite);

  // Writes every table that changed since it was loaded or last saved (atomically).
  // Throws with a clear message when a file cannot be written; the old file stays intact.
  void SaveChanges();
  // SaveChanges, then closes the tables. Called at exit.
  void Close();

  Table Players;
  Table Maps;
  Table CurrentGames;
  Table GlobalSettings;
  Table InterfaceSettings;
  Table UserSettings;
  Table PlayerGames;
  Table Tournaments;

  // Record operations. Each takes its own copy of the record and posts at once.
  void InsertCurrentGame(TS_CURRGAME game);
  void InsertPlayerGame(TS_CURRGAME game);
  void UpdateCurrentGame(TS_CURRGAME game);
  void UpdatePlayerGame(TS_CURRGAME game);
  MergeResult MergeCurrentGame(TS_CURRGAME game);
  MergeResult MergePlayerGame(TS_CURRGAME game);
  void SetTimeZone(int index, int hours, int minutes);
  void AppendPlayer(TS_PLAYER player);
  void UpdatePlayer(TS_PLAYER player);
  void AppendTournament(TS_TOURNAMENT tournament);
  // The `map_name` of a map id; null when no map has the id. Looked up apart from the Maps
  // table's own cursor, so a grid over Maps keeps its row and a row being typed there is not
  // posted half-filled by a merge.
  Value MapName(const std::string& mapId);

 private:
  // One of the eight tables with the file it is written to; no file while it has not been loaded
  // or when its file could not be made or read.
  struct StoredTable {
    Table* table;
    const TableDefinition* definition;
    std::filesystem::path file;
  };

  void LoadTable(StoredTable& stored, const std::filesystem::path& dbDir, bool read,
                 TableAccess access);
  // Runs the table on what could be read of its broken file and tells the user.
  void LoadBroken(StoredTable& stored, const std::filesystem::path& file, TableFileContent content,
                  const std::string& reason, TableAccess access);
  void FillMissingOwnDeadlines();
  void InsertGame(Table& games, const TS_CURRGAME& game);
  void UpdateGame(Table& games, const TS_CURRGAME& game);
  MergeResult MergeGame(Table& games, const TS_CURRGAME& game);
  // Where each column a new game fills stands in the table; -1 for one it does not have.
  static std::vector<int> NewGamePositions(const Cursor& games);
  static void WritePlayer(Table& players, const TS_PLAYER& player);

  Dialogs& dialogs_;
  const Clock& clock_;
  std::unique_ptr<Cursor> mapLookup_;
  // Found once: a long game list writes thirty values a game.
  std::vector<int> currentGamePositions_;
  std::vector<int> playerGamePositions_;
  std::vector<StoredTable> tables_;  // in load order
  bool closed_ = false;
};

}  // namespace tarn
