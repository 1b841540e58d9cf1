/*
 * Runs TFormDBMonitor over a temporary data folder and checks how its eight table files are
 * seeded, read, set aside when broken and written back. Start builds the monitor with recording
 * dialogs and a fixed clock and calls FormCreate on the folder. End destroys it, and that is when
 * unsaved changes reach the files and failures at exit are reported. Footprint and backdated
 * modification times show whether a run touched a file. Each broken or unreadable file must
 * produce exactly one error dialog.
 */
#include "store/db_monitor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "store/column_values.h"
#include "store/store_tables.h"
#include "store/table_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;
using testing::FixedClock;
using ::testing::HasSubstr;
using testing::ReadText;
using testing::RecordingDialogs;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteText;

// All eight files a seeded data folder holds; BackdateFiles and the read-only test depend on the
// full list.
const char* const kFiles[] = {"globalsettings.cds", "currgames.cds",         "maps.cds",
                              "players.cds",        "interfacesettings.cds", "usersettings.cds",
                              "playergames.cds",    "tournaments.cds"};

// What a path holds, as far as a write over it would show: its kind, and a link's target or a
// regular file's size, time and (unless it is huge) bytes.
std::string Footprint(const fs::path& path) {
  // symlink_status inspects the entry itself, so a link is reported as a link and a FIFO is never
  // opened, which would block.
  const fs::file_status status = fs::symlink_status(path);
  switch (status.type()) {
    case fs::file_type::symlink:
      return "link to " + fs::read_symlink(path).string();
    case fs::file_type::fifo:
      return "fifo";
    case fs::file_type::directory: {
      std::string entries = "folder:";
      for (const auto& entry : fs::directory_iterator(path)) entries += " " + entry.path().string();
      return entries;
    }
    case fs::file_type::regular: {
      const auto size = fs::file_size(path);
      // The write time is compared only as raw clock ticks; all that matters is that it changes
      // when the file is written.
      const auto time = fs::last_write_time(path).time_since_epoch().count();
      // Files of 1 MiB or more are not read, so the 512 MiB sparse file is compared by size and
      // time alone.
      return "file of " + std::to_string(size) + " bytes at " + std::to_string(time) + ": " +
             (size < (1u << 20) ? ReadText(path) : "(large)");
    }
    default:
      return "something else";
  }
}

// The definition's columns without the one that tells its rows apart.
std::vector<ColumnDef> WithoutIdColumn(const TableDefinition& definition) {
  std::vector<ColumnDef> columns;
  for (const ColumnDef& column : definition.columns) {
    if (column.name != definition.idColumn) columns.push_back(column);
  }
  return columns;
}

// Only id and alias are set; every other field keeps TS_PLAYER's default.
TS_PLAYER Player(int id, const std::string& alias) {
  TS_PLAYER player;
  player.player_id = id;
  player.alies = alias;
  return player;
}

class DbMonitorTest : public ::testing::Test {
 protected:
  // Db("") is the db folder itself.
  fs::path Db(const std::string& file) const { return data_.Path() / "db" / file; }

  // Starts a run on the data folder; the previous run ends first.
  TFormDBMonitor& Start() {
    // Resetting first destroys any earlier monitor, which saves its changes, before the new one
    // opens the same files.
    db_.reset();
    db_ = std::make_unique<TFormDBMonitor>(dialogs_, clock_);
    db_->FormCreate(data_.Path());
    return *db_;
  }
  void End() { db_.reset(); }
  // A fresh data folder as a first run leaves it, but `fileName` holding `content`; its path.
  fs::path FreshFolderWith(const std::string& fileName, const std::string& content) {
    End();
    // Removing the db folder and running once reseeds every file, so earlier cases leave nothing
    // behind.
    fs::remove_all(Db(""));
    Start();
    End();
    // Absolute, because the dialogs name files by absolute path.
    const fs::path file = fs::absolute(Db(fileName));
    WriteText(file, content);
    return file;
  }

  // Backdates every table file, so that any later write shows in the modification time.
  std::map<std::string, fs::file_time_type> BackdateFiles() {
    std::map<std::string, fs::file_time_type> times;
    for (const char* file : kFiles) {
      // A day back, so a rewrite stamped with the current time always differs. The time is read
      // back because the file system may round what it stores.
      const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
      fs::last_write_time(Db(file), old);
      times[file] = fs::last_write_time(Db(file));
    }
    return times;
  }
  std::vector<std::string> RewrittenFiles(
      const std::map<std::string, fs::file_time_type>& before) const {
    std::vector<std::string> rewritten;
    for (const auto& [file, time] : before) {
      // Any change of the stored time counts as a rewrite.
      if (fs::last_write_time(Db(file)) != time) rewritten.push_back(file);
    }
    return rewritten;
  }

  TempDir data_;
  RecordingDialogs dialogs_;
  // The fixed clock gives the monitor a known now, which date_create is checked against.
  FixedClock clock_;
  std::unique_ptr<TFormDBMonitor> db_;
};

TEST_F(DbMonitorTest, ANewDataFolderIsSeededWithTheDeliveredContent) {
  TFormDBMonitor& db = Start();
  EXPECT_THAT(dialogs_.errors, ::testing::IsEmpty());
  for (const char* file : kFiles) EXPECT_TRUE(fs::is_regular_file(Db(file))) << file;

  EXPECT_EQ(db.GlobalSettings.RecordCount(), 1);
  // The time zone is left empty so that the first start takes the system's.
  EXPECT_TRUE(db.GlobalSettings.Field("time_zone_index").IsNull());
  EXPECT_TRUE(db.GlobalSettings.Field("time_zone_h").IsNull());
  EXPECT_TRUE(db.GlobalSettings.Field("time_zone_m").IsNull());
  // The delivered last_sync is a fixed moment, not the clock's now.
  EXPECT_EQ(db.GlobalSettings.Field("last_sync").AsDateTime(),
            DateTime::FromFields(2010, 4, 25, 12, 12, 9));
  EXPECT_TRUE(db.GlobalSettings.Field("check_new_version").AsBool());

  EXPECT_EQ(db.Maps.RecordCount(), 28);
  ASSERT_TRUE(db.Maps.Locate("map_id", "iron"));
  EXPECT_EQ(db.Maps.Field("map_name").AsText(), "Station \"Thunder\"");
  EXPECT_EQ(db.Maps.Field("img_no").AsInt(), 11);
  ASSERT_TRUE(db.Maps.Locate("map_id", "micronesia"));
  EXPECT_EQ(db.Maps.Field("map_size").AsText(), "Extra Smal");
  ASSERT_TRUE(db.Maps.Locate("map_id", "aurora"));
  EXPECT_EQ(db.Maps.Field("img_no").AsInt(), 27);

  EXPECT_EQ(db.UserSettings.RecordCount(), 2);
  EXPECT_TRUE(db.UserSettings.Locate("Name", "tarndir"));
  EXPECT_TRUE(db.UserSettings.Locate("Name", "replaydir"));
  // Field reads the row located last, replaydir, whose value starts empty.
  EXPECT_EQ(db.UserSettings.Field("Value").AsText(), "");

  EXPECT_EQ(db.InterfaceSettings.RecordCount(), 18);
  const std::pair<const char*, const char*> properties[] = {
      {"StoreLastPosition", "-1"}, {"Form1.ToolBar1.Visible", "-1"}, {"Form1.Font.Color", "65535"},
      {"Form1.Left", "344"},       {"FormPlayer.Top", "236"},        {"FormPlayer.Color", "0"}};
  for (const auto& [name, value] : properties) {
    ASSERT_TRUE(db.InterfaceSettings.Locate("property_name", name)) << name;
    EXPECT_EQ(db.InterfaceSettings.Field("property_value").AsText(), value) << name;
  }
  // The four tables filled at run time start with no rows.
  for (Table* empty : {&db.Players, &db.CurrentGames, &db.PlayerGames, &db.Tournaments}) {
    EXPECT_EQ(empty->RecordCount(), 0) << empty->Name();
  }
}

TEST_F(DbMonitorTest, AMissingFileIsMadeAgainAndTheOthersAreKept) {
  // The player appended in the first run is saved at its End and must survive the reseeding of
  // maps alone.
  Start().AppendPlayer(Player(5, "Kept"));
  End();
  fs::remove(Db("maps.cds"));
  TFormDBMonitor& db = Start();
  EXPECT_THAT(dialogs_.errors, ::testing::IsEmpty());
  EXPECT_EQ(db.Maps.RecordCount(), 28);
  EXPECT_TRUE(fs::exists(Db("maps.cds")));
  ASSERT_EQ(db.Players.RecordCount(), 1);
  EXPECT_EQ(db.Players.Field("alies").AsText(), "Kept");
}

TEST_F(DbMonitorTest, AnUnreadableFileIsReportedClosedAndNeverWritten) {
  Start();
  End();
  fs::remove(Db("globalsettings.cds"));
  // A FIFO takes the place of the global settings file.
  ASSERT_EQ(::mkfifo(Db("globalsettings.cds").c_str(), 0644), 0);
  TFormDBMonitor& db = Start();
  const std::string path = fs::absolute(Db("globalsettings.cds")).string();
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_THAT(dialogs_.errors[0], StartsWith("Cannot open file \"" + path + "\". "));
  EXPECT_THAT(dialogs_.errors[0], HasSubstr("not a regular file"));

  EXPECT_FALSE(db.GlobalSettings.Active());
  // The closed table refuses writes with TableError.
  EXPECT_THROW(db.SetTimeZone(14, 0, 0), TableError);
  EXPECT_EQ(db.Maps.RecordCount(), 28);  // loaded after the failing table all the same
  EXPECT_EQ(db.UserSettings.RecordCount(), 2);
  TS_CURRGAME game;
  game.game_id = 1;
  // Other tables still take changes, and End saves them.
  db.InsertCurrentGame(game);
  End();
  // The FIFO is left as it was, since nothing was written over it.
  EXPECT_EQ(Footprint(Db("globalsettings.cds")), "fifo");
  EXPECT_EQ(ReadTableFile(Db("currgames.cds"), "CurrentGames", CurrentGamesDefinition().columns)
                .rows.size(),
            1u);
}

TEST_F(DbMonitorTest, AFileThatCannotBeReadIsReportedClosedAndNeverWritten) {
  // Setting such a file aside could lose what it holds: the start ends instead.
  struct Case {
    const TableDefinition& definition;
    // A pointer to member picks out which of the monitor's tables each case checks.
    Table TFormDBMonitor::*table;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  // The two non-regular cases share one reason; the directory case gets the system's own error
  // text instead.
  const std::string notRegular = "The file is not a regular file.";
  const Case cases[] = {
      // Opening a FIFO for reading waits for a writer: the start would never end.
      {CurrentGamesDefinition(), &TFormDBMonitor::CurrentGames,
       [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, notRegular},
      // A device never ends: reading it all would exhaust the memory.
      {PlayersDefinition(), &TFormDBMonitor::Players,
       [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, notRegular},
      {MapsDefinition(), &TFormDBMonitor::Maps,
       [](const fs::path& file) {
         fs::create_directory(file);
         WriteText(file / "inside.txt", "kept");
       },
       "Is a directory"},
      // Sparse: the size is there without the bytes being written.
      {TournamentsDefinition(), &TFormDBMonitor::Tournaments,
       [](const fs::path& file) {
         WriteText(file, TableFileText("Tournaments", TournamentsDefinition().columns, {}));
         // (512 << 20) + 1 is 536870913 bytes, one byte over 512 MiB.
         fs::resize_file(file, (std::uintmax_t{512} << 20) + 1);
       },
       "The file is larger than 512 MB."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition.fileName + ": " + c.reason);
    // Each case starts from a freshly seeded folder and then replaces one file.
    End();
    fs::remove_all(Db(""));
    Start();
    End();
    const fs::path file = Db(c.definition.fileName);
    fs::remove(file);
    c.make(file);
    // Taken before the run; the same footprint after End shows the run neither wrote over the file
    // nor moved it.
    const std::string before = Footprint(file);
    // Dialogs from the reseeding runs are dropped, so only the failing start's error is counted.
    dialogs_.errors.clear();

    TFormDBMonitor& db = Start();
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_EQ(dialogs_.errors[0],
              "Cannot open file \"" + fs::absolute(file).string() + "\". " + c.reason);
    // Applies the member pointer to this run's monitor.
    Table& table = db.*c.table;
    EXPECT_FALSE(table.Active());
    // Append and Post form one statement, so the closed table may refuse at either call.
    EXPECT_THROW(
        {
          table.Append();
          table.Post();
        },
        TableError);
    EXPECT_EQ(db.GlobalSettings.RecordCount(), 1);  // the others load all the same
    // A change elsewhere makes End save, and the unreadable file must come through that save
    // untouched.
    db.SetTimeZone(14, 0, 0);
    End();
    EXPECT_EQ(Footprint(file), before);
    EXPECT_EQ(dialogs_.errors.size(), 1u);  // nothing failed at the end either
  }
}

// Broken table files of each kind: what the file holds, why it is broken, and what the table runs
// on afterwards (as the texts of its identifying column).
struct BrokenFileCase {
  std::string what;
  const TableDefinition* definition;
  std::string content;
  std::string reason;
  std::vector<std::string> runsOn;
};

// Players with the monitored player first, as a file that this program wrote would hold them,
// then the given rows.
std::string PlayersText(const std::string& moreRows) {
  // Row 1 is [42, "alpha", true]. The rows passed in go straight after it, so they must begin with
  // their own comma.
  return R"({"table": "Players", "version": 1, "columns": [
      {"name": "player_id", "type": "integer"}, {"name": "alies", "type": "text", "size": 60},
      {"name": "current", "type": "boolean"}],
    "rows": [[42, "alpha", true])" +
         moreRows + "]}";
}

// The first column of each delivered map row, the ids a Maps table runs on when its file is
// unusable.
std::vector<std::string> MapIds() {
  std::vector<std::string> ids;
  for (const auto& row : MapsDefinition().delivered) ids.push_back(row[0].AsText());
  return ids;
}

std::vector<BrokenFileCase> BrokenFileCases() {
  // A file that cannot be read as a table leaves it on its delivered rows: every map, or no rows
  // for Players. A file with bad rows keeps every good row and drops only the bad one, so with row
  // 2 bad, 42 and 44 remain.
  std::vector<BrokenFileCase> cases = {
      {"not JSON", &MapsDefinition(), "{\"table\": broken", "The file is not valid JSON", MapIds()},
      {"the wrong shape", &MapsDefinition(), "[1, 2, 3]", "The file does not hold a table.",
       MapIds()},
      {"another table",
       &PlayersDefinition(),
       TableFileText("Maps", MapsDefinition().columns, {}),
       "The file holds the table \"Maps\", not \"Players\".",
       {}},
      {"a row of the wrong length",
       &PlayersDefinition(),
       PlayersText(R"(, [43, "beta"])"),
       "Row 2 does not hold one value for each of the 3 columns.",
       {}},
      {"a value of the wrong type",
       &PlayersDefinition(),
       PlayersText(R"(, [43, "beta", "yes"], [44, "gamma", false])"),
       "Row 2, column `current`: \"yes\" is not true or false.",
       {"42", "44"}},
      {"a duplicate key",
       &PlayersDefinition(),
       PlayersText(R"(, [43, "beta", false], [42, "alpha again", false])"),
       "Row 3: the `player_id` 42 is that of an earlier row.",
       {"42", "43"}},
  };
  // Without the column that tells its rows apart, each table starts from its delivered content.
  for (const TableDefinition* definition :
       {&CurrentGamesDefinition(), &PlayerGamesDefinition(), &PlayersDefinition(),
        &TournamentsDefinition(), &MapsDefinition(), &UserSettingsDefinition(),
        &InterfaceSettingsDefinition()}) {
    const std::vector<ColumnDef> columns = WithoutIdColumn(*definition);
    std::vector<std::string> delivered;
    // The id column's position in the full definition, used to read the delivered ids.
    const size_t id = static_cast<size_t>(FindColumn(definition->columns, definition->idColumn));
    for (const auto& row : definition->delivered) delivered.push_back(row[id].AsText());
    // One row of all-null values; the expected ids are the delivered ones.
    cases.push_back(
        {"no column " + definition->idColumn, definition,
         TableFileText(definition->name, columns, {std::vector<Value>(columns.size(), Value())}),
         "The file has no column `" + definition->idColumn + "`, which tells its rows apart.",
         delivered});
  }
  return cases;
}

Table& TableOf(TFormDBMonitor& db, const TableDefinition& definition) {
  // Finds the monitor's table by name. A definition matching none throws, so such a case cannot
  // pass quietly.
  for (Table* table : {&db.Players, &db.Maps, &db.CurrentGames, &db.GlobalSettings,
                       &db.InterfaceSettings, &db.UserSettings, &db.PlayerGames, &db.Tournaments}) {
    if (table->Name() == definition.name) return *table;
  }
  throw std::logic_error("no table " + definition.name);
}

std::vector<std::string> IdsOf(const Table& table, const TableDefinition& definition) {
  std::vector<std::string> ids;
  // The id column is looked up among the columns the table runs with.
  const int id = FindColumn(table.Columns(), definition.idColumn);
  for (const auto& row : table.Rows()) ids.push_back(row[static_cast<size_t>(id)].AsText());
  return ids;
}

TEST_F(DbMonitorTest, ABrokenTableFileIsSetAsideOnceAndTheTableRunsOnWhatCanBeRead) {
  for (const BrokenFileCase& c : BrokenFileCases()) {
    SCOPED_TRACE(c.definition->fileName + ": " + c.what);
    const fs::path file = FreshFolderWith(c.definition->fileName, c.content);
    // An earlier one is never overwritten: the copy takes the next free name.
    WriteText(fs::path(file.string() + ".broken"), "set aside before");
    dialogs_.errors.clear();

    TFormDBMonitor& db = Start();
    const fs::path copy = file.string() + ".broken-2";
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_THAT(dialogs_.errors[0], StartsWith("The file \"" + file.string() +
                                               "\" did not hold a valid table: " + c.reason));
    EXPECT_THAT(dialogs_.errors[0], HasSubstr("It is kept as \"" + copy.string() + "\""));
    // The copy holds the broken bytes unchanged.
    EXPECT_EQ(ReadText(copy), c.content);
    EXPECT_EQ(ReadText(fs::path(file.string() + ".broken")), "set aside before");
    Table& table = TableOf(db, *c.definition);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(IdsOf(table, *c.definition), c.runsOn);
    EXPECT_EQ(db.GlobalSettings.RecordCount(), 1);  // the others load as usual
    // A change elsewhere makes End save, and the broken table's file is written along with it.
    db.SetTimeZone(14, 0, 0);
    End();

    // The file now holds what the table ran on, and the next start tells nothing.
    dialogs_.errors.clear();
    TFormDBMonitor& again = Start();
    EXPECT_THAT(dialogs_.errors, ::testing::IsEmpty());
    EXPECT_EQ(IdsOf(TableOf(again, *c.definition), *c.definition), c.runsOn);
    // No third copy appears, so the written file reads back as valid.
    EXPECT_FALSE(fs::exists(file.string() + ".broken-3"));
  }
}

TEST_F(DbMonitorTest, AReaderWithoutTheLockRunsABrokenTableInMemoryAndChangesNoFile) {
  for (const BrokenFileCase& c : BrokenFileCases()) {
    SCOPED_TRACE(c.definition->fileName + ": " + c.what);
    const fs::path file = FreshFolderWith(c.definition->fileName, c.content);
    const std::string before = Footprint(file);
    dialogs_.errors.clear();

    auto db = std::make_unique<TFormDBMonitor>(dialogs_, clock_);
    // With LastSearch::Read and TableAccess::ReadOnly, the error says only that the file cannot be
    // opened and names no copy.
    db->FormCreate(data_.Path(), LastSearch::Read, TableAccess::ReadOnly);
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_THAT(dialogs_.errors[0],
                StartsWith("Cannot open file \"" + file.string() + "\". " + c.reason));
    Table& table = TableOf(*db, *c.definition);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(IdsOf(table, *c.definition), c.runsOn);
    // Appending and posting work in memory, but with read-only access they must not reach the
    // file.
    table.Append();
    table.Post();
    db.reset();
    EXPECT_EQ(Footprint(file), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Db(""))) {
      names.push_back(entry.path().filename().string());
    }
    // Exactly the eight table files remain, with no .broken copy and no .tmp file beside them.
    EXPECT_EQ(names.size(), std::size(kFiles)) << ::testing::PrintToString(names);
    EXPECT_EQ(dialogs_.errors.size(), 1u);
  }
}

TEST_F(DbMonitorTest, ColumnsOfANewerVersionStayWithTheirRows) {
  Start();
  End();
  // A newer version added clan, joined and veteran, one of them among the known columns.
  WriteText(Db("players.cds"), R"({"table": "Players", "version": 1, "columns": [
      {"name": "player_id", "type": "integer"}, {"name": "clan", "type": "text", "size": 12},
      {"name": "alies", "type": "text", "size": 60}, {"name": "joined", "type": "datetime"},
      {"name": "veteran", "type": "boolean"}, {"name": "current", "type": "boolean"}],
    "rows": [[1, "Wolves", "Ann", "2009-01-02 03:04:05.000", true, false],
             [2, "Bears", "Bob", null, false, true],
             [3, null, "Cid", "2010-06-07 08:09:10.000", null, null]]})");
  TFormDBMonitor& db = Start();
  EXPECT_THAT(dialogs_.errors, ::testing::IsEmpty());
  Table& players = db.Players;
  ASSERT_EQ(players.Columns().size(), PlayersDefinition().columns.size());
  for (size_t i = 0; i < players.Columns().size(); ++i) {
    EXPECT_EQ(players.Columns()[i].name, PlayersDefinition().columns[i].name);
  }
  // An unknown column can be reached neither by name nor by an index past the known ones.
  EXPECT_THROW(players.Field("clan"), TableError);
  EXPECT_THROW(players.FieldAt(0, static_cast<int>(players.Columns().size())), TableError);
  EXPECT_EQ(players.FieldAt(0, players.FieldIndex("alies")), Value("Ann"));
  // Values are mapped by name: row 0's alies is Ann although clan stood before it in the file.
  EXPECT_EQ(players.FieldAt(0, players.FieldIndex("current")), Value(false));

  ASSERT_TRUE(players.Locate("player_id", 1));
  players.Edit();
  players.SetField("alies", "Anna");
  players.Post();
  ASSERT_TRUE(players.Locate("player_id", 2));
  // Deleting row 2 drops its unknown values as well.
  players.Delete();
  db.AppendPlayer(Player(4, "Dan"));
  End();

  const nlohmann::json file = nlohmann::json::parse(ReadText(Db("players.cds")));
  const nlohmann::json& columns = file["columns"];
  const size_t known = PlayersDefinition().columns.size();
  ASSERT_EQ(columns.size(), known + 3);
  // Unknown columns keep their definitions, size included, in file order after the known ones.
  EXPECT_EQ(columns[known], (nlohmann::json{{"name", "clan"}, {"type", "text"}, {"size", 12}}));
  EXPECT_EQ(columns[known + 1], (nlohmann::json{{"name", "joined"}, {"type", "datetime"}}));
  EXPECT_EQ(columns[known + 2], (nlohmann::json{{"name", "veteran"}, {"type", "boolean"}}));
  // Cells 0 and 1 are player_id and alies, as the expected rows show; the rest are the three
  // unknown cells.
  const auto row = [&](size_t r) {
    const nlohmann::json& cells = file["rows"][r];
    return nlohmann::json{cells[0], cells[1], cells[known], cells[known + 1], cells[known + 2]};
  };
  ASSERT_EQ(file["rows"].size(), 3u);
  EXPECT_EQ(row(0), nlohmann::json::parse(R"([1, "Anna", "Wolves", "2009-01-02 03:04:05.000",
                                              true])"));
  EXPECT_EQ(row(1), nlohmann::json::parse(R"([3, "Cid", null, "2010-06-07 08:09:10.000", null])"));
  // The appended player gets null in every unknown column.
  EXPECT_EQ(row(2), nlohmann::json::parse(R"([4, "Dan", null, null, null])"));

  // The file the program wrote reads back the same way.
  EXPECT_EQ(Start().Players.RecordCount(), 3);
  EXPECT_THAT(dialogs_.errors, ::testing::IsEmpty());
}

TEST_F(DbMonitorTest, CurrentGamesOfAnOlderVersionGetTheirOwnDeadlineFromTheirClock) {
  Start();
  End();
  // Written before the deadline was kept: a waiting daily game, a waiting chess-clock game and
  // one where the competitor is to move.
  WriteText(Db("currgames.cds"), R"({"table": "CurrentGames", "version": 1, "columns": [
      {"name": "game_id", "type": "integer"}, {"name": "competitor_turn_date", "type": "datetime"},
      {"name": "turn_limit", "type": "integer"}, {"name": "chess_clock", "type": "boolean"},
      {"name": "new_turn", "type": "boolean"}, {"name": "active_deadline", "type": "datetime"}],
    "rows": [[1, "2024-01-10 15:00:00.000", 3, false, true, null],
             [2, "2024-01-10 15:00:00.000", 600, true, true, "2024-01-11 09:30:00.000"],
             [3, "2024-01-10 15:00:00.000", 3, false, false, null]]})");
  Table& games = Start().CurrentGames;
  EXPECT_THAT(dialogs_.errors, ::testing::IsEmpty());
  const int deadline = games.FieldIndex("own_deadline");
  ASSERT_EQ(games.RecordCount(), 3);
  // A waiting daily game's deadline is the competitor's turn date plus turn_limit days: 2024-01-10
  // 15:00 plus 3 is 2024-01-13 15:00.
  EXPECT_EQ(games.FieldAt(0, deadline), Value(*DateTime::FromFields(2024, 1, 13, 15)));
  // A chess-clock game takes its active_deadline instead, and its turn_limit of 600 is not added.
  EXPECT_EQ(games.FieldAt(1, deadline), Value(*DateTime::FromFields(2024, 1, 11, 9, 30)));
  // With new_turn false the deadline stays null.
  EXPECT_TRUE(games.FieldAt(2, deadline).IsNull());
  End();

  // The next start reads the deadlines it wrote.
  const nlohmann::json file = nlohmann::json::parse(ReadText(Db("currgames.cds")));
  // The new column is written last, and the deadline derived at start-up is stored.
  EXPECT_EQ(file["columns"].back()["name"], "own_deadline");
  EXPECT_EQ(file["rows"][0].back(), "2024-01-13 15:00:00.000");
}

TEST_F(DbMonitorTest, ARunThatChangesNothingWritesNothing) {
  TFormDBMonitor& db = Start();
  const auto before = BackdateFiles();
  db.Maps.Locate("map_id", "eden");  // moving and reading are no changes
  // Choosing an index and saving with nothing to do leave every file as backdated.
  db.PlayerGames.SetIndexName("GameIdIndex");
  db.SaveChanges();
  End();
  EXPECT_THAT(RewrittenFiles(before), ::testing::IsEmpty());
  // No FILE.tmp may be left in the folder either.
  for (const char* file : kFiles) EXPECT_FALSE(fs::exists(Db(std::string(file) + ".tmp")));
}

// Only tables posted to or deleted from since the last save are written, and a save clears that
// mark.
TEST_F(DbMonitorTest, SaveChangesWritesTheChangedTablesOnce) {
  TFormDBMonitor& db = Start();
  auto before = BackdateFiles();
  db.UserSettings.Edit();  // a post counts even when no value differs
  db.UserSettings.Post();
  while (db.Maps.RecordCount() > 0) db.Maps.Delete();
  db.SaveChanges();
  EXPECT_THAT(RewrittenFiles(before),
              ::testing::UnorderedElementsAre("usersettings.cds", "maps.cds"));
  EXPECT_TRUE(ReadTableFile(Db("maps.cds"), "Maps", MapsDefinition().columns).rows.empty());

  // A second save with nothing new writes nothing, and neither does End.
  before = BackdateFiles();
  db.SaveChanges();
  End();
  EXPECT_THAT(RewrittenFiles(before), ::testing::IsEmpty());
  // The emptied Maps table stays empty on the next start and is not reseeded.
  EXPECT_EQ(Start().Maps.RecordCount(), 0);
}

TEST_F(DbMonitorTest, ChangesComeBackInTheNextRun) {
  TS_CURRGAME game;
  game.game_id = 42;
  game.map_id = "lions eye";
  // Non-ASCII text must come back from the file unchanged.
  game.competitor_name = "Лев Толстой 象";
  game.own_turn_date = *DateTime::FromFields(2008, 6, 1, 10, 0, 0, 250);
  game.chess_clock = true;
  Start().InsertCurrentGame(game);
  End();
  Table& games = Start().CurrentGames;
  ASSERT_EQ(games.RecordCount(), 1);
  EXPECT_EQ(games.Field("competitor_name").AsText(), "Лев Толстой 象");
  // map_name is filled from the Maps table by map_id, though only map_id was given.
  EXPECT_EQ(games.Field("map_name").AsText(), "Lion's Eye");
  // Milliseconds are kept: 250 comes back as .250 in the storage text.
  EXPECT_EQ(games.Field("own_turn_date").AsDateTime().ToStorageText(), "2008-06-01 10:00:00.250");
  EXPECT_EQ(games.Field("date_create").AsDateTime(), clock_.now);
  EXPECT_TRUE(games.Field("chess_clock").AsBool());
  // A field left unset is stored as null.
  EXPECT_TRUE(games.Field("mentor_game").IsNull());
}

TEST_F(DbMonitorTest, TheLastSearchSkippedStartsEmptyAndItsFileStaysUntilTheTableChanges) {
  TS_CURRGAME game;
  game.game_id = 7;
  Start().InsertPlayerGame(game);
  End();
  const std::string stored = ReadText(Db("playergames.cds"));

  TFormDBMonitor skipping(dialogs_, clock_);
  // With LastSearch::Skip, PlayerGames starts empty although its file holds game 7.
  skipping.FormCreate(data_.Path(), LastSearch::Skip);
  EXPECT_EQ(skipping.PlayerGames.RecordCount(), 0);
  skipping.PlayerGames.DeleteAll();  // the start-up's emptying changes nothing
  skipping.SaveChanges();
  EXPECT_EQ(ReadText(Db("playergames.cds")), stored);

  game.game_id = 8;
  skipping.InsertPlayerGame(game);
  // Close saves as destruction does, so the next run sees game 8 alone.
  skipping.Close();
  Table& games = Start().PlayerGames;
  ASSERT_EQ(games.RecordCount(), 1);
  EXPECT_EQ(games.Field("game_id").AsInt(), 8);
}

// A save that cannot write one file throws TableFileError. It still writes the other changed
// tables and keeps the failing one marked changed.
TEST_F(DbMonitorTest, AFailedSaveKeepsTheOldFileAndWritesTheOthers) {
  TFormDBMonitor& db = Start();
  db.AppendPlayer(Player(5, "Five"));
  db.SetTimeZone(14, 0, 0);
  // Something took the name of the players file while the program ran.
  fs::remove(Db("players.cds"));
  // A non-empty folder under the file's name makes the write fail.
  fs::create_directories(Db("players.cds") / "inside");
  try {
    db.SaveChanges();
    FAIL() << "saved into a folder";
  } catch (const TableFileError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Cannot write file \"" + Db("players.cds").string()));
  }
  EXPECT_TRUE(fs::exists(Db("players.cds") / "inside"));
  // Row 0, column 0 holds the 14 given to SetTimeZone, so global settings was saved despite the
  // failure.
  EXPECT_EQ(
      ReadTableFile(Db("globalsettings.cds"), "GlobalSettings", GlobalSettingsDefinition().columns)
          .rows[0][0],
      Value(14));
  EXPECT_TRUE(db.Players.Changed());  // tried again at the next save
  fs::remove_all(Db("players.cds"));
  // With the folder gone, the next save writes the one appended player.
  db.SaveChanges();
  EXPECT_EQ(ReadTableFile(Db("players.cds"), "Players", PlayersDefinition().columns).rows.size(),
            1u);
}

TEST_F(DbMonitorTest, AFailedSaveAtExitIsReported) {
  Start().AppendPlayer(Player(5, "Five"));
  fs::remove(Db("players.cds"));
  fs::create_directories(Db("players.cds") / "inside");
  // The change that cannot be written at End is reported through the dialogs, with exactly one
  // error.
  End();
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_THAT(dialogs_.errors[0], StartsWith("Cannot write file"));
}

}  // namespace
}  // namespace tarn
