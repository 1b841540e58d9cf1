/*
 * Defines the columns, indexes and starting rows of the program's eight tables. Each definition
 * function builds its TableDefinition once in a function-local static and returns a reference to
 * it, so the pointers TFormDBMonitor keeps stay valid for the whole run. A definition gives the
 * table name, file name, columns, id column, indexes and two row sets: the rows the constructor
 * loads before any file is read, then the delivered rows a new file is written with. Row values
 * are positional and follow the columns in order; the two game tables share GameColumnsFromMap.
 */
#include "store/store_tables.h"

namespace tarn {
namespace {

// Short names for the column types, to keep the column lists below readable.
constexpr ColumnType kInt = ColumnType::Integer;
constexpr ColumnType kSmall = ColumnType::SmallInt;
constexpr ColumnType kText = ColumnType::Text;
constexpr ColumnType kBool = ColumnType::Boolean;
constexpr ColumnType kDate = ColumnType::DateTime;

// FromFields returns an optional; At takes its value and is used only with the fixed fields of
// kEntered, which fills the row dates of Maps and the last_sync of GlobalSettings.
DateTime At(int year, int month, int day, int hour, int minute, int second) {
  return *DateTime::FromFields(year, month, day, hour, minute, second);
}

// The moment the built-in rows were entered.
const DateTime kEntered = At(2010, 4, 25, 12, 12, 9);

// Columns of a game seen from the own player's side, from `map_id` on: the same in CurrentGames
// and PlayerGames.
std::vector<ColumnDef> GameColumnsFromMap() {
  // Twenty-seven columns shared by both game tables; InsertGame fills them by name through
  // kNewGameColumns, which lacks mentor_game, so that column stays empty in a new game row.
  return {{"map_id", kText, 20},
          {"map_name", kText, 20},
          {"competitor_id", kInt},
          {"competitor_name", kText, 30},
          {"own_side", kText, 3},
          {"own_turn", kInt},
          {"own_turn_date", kDate},
          {"competitor_turn_date", kDate},
          {"game_status", kSmall},
          {"start_time", kDate},
          {"turn_limit", kInt},
          {"ingame_time", kInt},
          {"alies_density", kInt},
          {"revenue_turns", kInt},
          {"unit_set", kInt},
          {"chess_clock", kBool},
          {"rating_game", kBool},
          {"tourney", kBool},
          {"tournament_id", kInt},
          {"date_create", kDate},
          {"date_update", kDate},
          {"new_turn", kBool},
          {"tournament_name", kText, 100},
          {"active_deadline", kDate},
          {"passive_remaining_time", kInt},
          {"freeze_time", kInt},
          {"mentor_game", kBool}};
}

// Appends then to a copy of first: game_id, the 27 shared columns, then reminded_turn and
// own_deadline give CurrentGames 30 columns, and the player's three plus the 27 give PlayerGames
// 30.
std::vector<ColumnDef> Joined(std::vector<ColumnDef> first, const std::vector<ColumnDef>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// A current game keeps the moment the player's time for his move runs out too, so that the grid
// can order the games by the time left.
std::vector<ColumnDef> CurrentGamesColumns() {
  // reminded_turn: the last turn of each game whose running out was told, so it is told once.
  // own_deadline: when the player's time for his move runs out, for the grid's order.
  return Joined(Joined({{"game_id", kInt}}, GameColumnsFromMap()),
                {{"reminded_turn", kInt}, {"own_deadline", kDate}});
}

// Called for both row sets of MapsDefinition, so both hold the same rows.
TableRows MapRows() {
  // Only the text fields of a map; img_no and the two dates are added as the rows are built.
  struct Map {
    const char* id;
    const char* name;
    const char* size;
  };
  // In the order of their pictures: a map's position here is its img_no.
  static constexpr Map kMaps[] = {
      {"altalim", "Altaliman", "Small"},
      {"antarcticus", "Antarcticus", "Medium"},
      {"anubis", "Anubis", "Medium"},
      {"beotorum", "Beotorum", "Medium"},
      {"bizarria", "Bizarria", "Extra Small"},
      {"brimstone", "Brimstone", "Small"},
      {"butterfly", "Butterfly", "Small"},
      {"crateus", "Crateus", "Medium"},
      {"eden", "Eden", "Medium"},
      {"emerald", "Emerald", "Small"},
      {"inferno", "Inferno", "Large"},
      {"iron", "Station \"Thunder\"", "Small"},
      {"island", "Treasure Island", "Small"},
      {"lions eye", "Lion's Eye", "Small"},
      {"micronesia", "Micronesia", "Extra Smal"},
      {"midgard", "Midgard", "Medium"},
      {"new paradise", "New Paradise", "Large"},
      {"noble rust", "Noble Rust", "Medium"},
      {"san fernando", "San Fernando", "Small"},
      {"swamp", "The Swamp", "Large"},
      {"switzerland", "Sea Switzerland", "Extra Large"},
      {"trinity", "Trinity", "Large"},
      {"twin islands", "Twin Islands", "Medium"},
      {"v6", "V6", "Small"},
      {"v6 demo", "V6 Demo", "Small"},
      {"wasserland", "Wasserland", "Large"},
      {"demoland", "Demoland", "Small"},
      {"aurora", "Aurora", "Large"},
  };
  // Each row follows the Maps columns: map_id, map_name, map_size, img_no, date_create,
  // date_update. imgNo counts from 0, so altalim gets 0 and aurora, the 28th entry, gets 27; a new
  // map must stand at the position of its picture.
  TableRows rows;
  int imgNo = 0;
  for (const Map& map : kMaps) {
    rows.push_back({map.id, map.name, map.size, imgNo++, kEntered, kEntered});
  }
  return rows;
}

// Each row is form_name, property_no, property_name, property_value, with the value kept as text.
// property_no runs from 0 to 17 in list order, and property_name is the id column, so each name
// appears once.
TableRows InterfaceRows() {
  // Both check boxes start ticked; windows start where their layout puts them, black with
  // yellow text. The switch belongs to no single window, so no window's read picks it up.
  return {
      {"", 0, "StoreLastPosition", "-1"},
      {"Form1", 1, "Form1.ToolBar1.Visible", "-1"},
      {"Form1", 2, "Form1.Color", "0"},
      {"Form1", 3, "Form1.Font.Color", "65535"},
      {"Form1", 4, "Form1.Top", "227"},
      {"Form1", 5, "Form1.Left", "344"},
      {"Form1", 6, "Form1.Height", "568"},
      {"Form1", 7, "Form1.Width", "1005"},
      {"FormMonitorSettings", 8, "FormMonitorSettings.Top", "300"},
      {"FormMonitorSettings", 9, "FormMonitorSettings.Left", "560"},
      {"FormMonitorSettings", 10, "FormMonitorSettings.Height", "330"},
      {"FormMonitorSettings", 11, "FormMonitorSettings.Width", "480"},
      {"FormPlayer", 12, "FormPlayer.Top", "236"},
      {"FormPlayer", 13, "FormPlayer.Left", "742"},
      {"FormPlayer", 14, "FormPlayer.Height", "156"},
      {"FormPlayer", 15, "FormPlayer.Width", "325"},
      {"FormPlayer", 16, "FormPlayer.Color", "0"},
      {"FormPlayer", 17, "FormPlayer.Font.Color", "65535"},
  };
}

}  // namespace

// No indexes and no starting rows, so Players holds nothing until its file loads or players are
// appended; WritePlayer fills player_occupation, avatar_state and gender through SmallIntOrEmpty.
const TableDefinition& PlayersDefinition() {
  static const TableDefinition kDefinition{"Players",
                                           "players.cds",
                                           {{"player_id", kInt},      {"alies", kText, 60},
                                            {"name", kText, 60},      {"country", kText, 60},
                                            {"email", kText, 60},     {"user_type", kSmall},
                                            {"last_login", kDate},    {"stat_score", kInt},
                                            {"stat_wins", kInt},      {"stat_looses", kInt},
                                            {"stat_drawns", kInt},    {"country_code", kSmall},
                                            {"reg_date", kDate},      {"player_occupation", kSmall},
                                            {"score_exp", kInt},      {"score_glicko", kText, 20},
                                            {"current", kBool},       {"place_glicko", kInt},
                                            {"place_exp", kInt},      {"stat_active", kInt},
                                            {"avatar_state", kSmall}, {"gender", kSmall},
                                            {"add_info", kText, 200}},
                                           "player_id",
                                           {},
                                           {},
                                           {}};
  // Built on the first call and kept until the program ends, so the reference stays valid.
  return kDefinition;
}

// The table holds the 28 maps before its file loads, and a new maps.cds is written with the same
// rows; MapName looks names up here.
const TableDefinition& MapsDefinition() {
  static const TableDefinition kDefinition{"Maps",
                                           "maps.cds",
                                           {{"map_id", kText, 20},
                                            {"map_name", kText, 20},
                                            {"map_size", kText, 20},
                                            {"img_no", kSmall},
                                            {"date_create", kDate},
                                            {"date_update", kDate}},
                                           "map_id",
                                           {},
                                           MapRows(),
                                           MapRows()};
  return kDefinition;
}

// No indexes and no starting rows; its rows come from the server's game lists.
const TableDefinition& CurrentGamesDefinition() {
  static const TableDefinition kDefinition{
      "CurrentGames", "currgames.cds", CurrentGamesColumns(), "game_id", {}, {}, {}};
  return kDefinition;
}

// Values follow the nine columns in order, so in both rows 10 and 1 are the two sync periods, true
// is check_new_version, 12 is remind_hours and false is desktop_notifications; the rows differ
// only in the three time-zone fields.
const TableDefinition& GlobalSettingsDefinition() {
  static const TableDefinition kDefinition{
      "GlobalSettings",
      "globalsettings.cds",
      {{"time_zone_index", kInt},
       {"time_zone_h", kInt},
       {"time_zone_m", kInt},
       {"last_sync", kDate},
       {"sync_period_currgames", kInt},
       {"sync_period_players", kInt},
       {"check_new_version", kBool},
       {"remind_hours", kSmall},
       {"desktop_notifications", kBool}},
      // Its one row is edited where it stands.
      "",
      {},
      {{16, 2, 0, kEntered, 10, 1, true, 12, false}},
      // A new data folder takes its time zone from the
      // system at the first start rather than a fixed one.
      {{Value(), Value(), Value(), kEntered, 10, 1, true, 12, false}}};
  return kDefinition;
}

// The built-in row set is empty, so the table is empty until its file loads; a new file gets the
// 18 rows of InterfaceRows.
const TableDefinition& InterfaceSettingsDefinition() {
  static const TableDefinition kDefinition{"InterfaceSettings",
                                           "interfacesettings.cds",
                                           {{"form_name", kText, 50},
                                            {"property_no", kInt},
                                            {"property_name", kText, 256},
                                            {"property_value", kText, 256}},
                                           "property_name",
                                           {},
                                           {},
                                           InterfaceRows()};
  return kDefinition;
}

// Only a new file gets the tarndir and replaydir rows, keyed by Name; before the file loads the
// table is empty.
const TableDefinition& UserSettingsDefinition() {
  static const TableDefinition kDefinition{"UserSettings",
                                           "usersettings.cds",
                                           {{"Name", kText, 50}, {"Value", kText, 1024}},
                                           "Name",
                                           {},
                                           {},
                                           {{"tarndir", ""}, {"replaydir", ""}}};
  return kDefinition;
}

// Lacks reminded_turn and own_deadline, so InsertGame writes no deadline here and UpdateGame sets
// none. The three named indexes cover the two turn dates and game_id.
const TableDefinition& PlayerGamesDefinition() {
  static const TableDefinition kDefinition{
      "PlayerGames",
      "playergames.cds",
      Joined({{"game_id", kInt}, {"player_id", kInt}, {"player_name", kText, 60}},
             GameColumnsFromMap()),
      "game_id",
      {{"OwnTurnDateIndex", "own_turn_date", true},
       {"CompTurnDateIndex", "competitor_turn_date", true},
       {"GameIdIndex", "game_id", false}},
      {},
      {}};
  return kDefinition;
}

// Its twelve columns are the fields AppendTournament sets, and it has no indexes and no starting
// rows.
const TableDefinition& TournamentsDefinition() {
  static const TableDefinition kDefinition{"Tournaments",
                                           "tournaments.cds",
                                           {{"tournament_id", kInt},
                                            {"start_date", kDate},
                                            {"accept_players", kInt},
                                            {"status", kInt},
                                            {"tournament_name", kText, 120},
                                            {"moderator1_id", kInt},
                                            {"moderator1_alias", kText, 60},
                                            {"moderator2_id", kInt},
                                            {"moderator2_alias", kText, 60},
                                            {"last_updated", kDate},
                                            {"default_win_score", kSmall},
                                            {"type", kText, 20}},
                                           "tournament_id",
                                           {},
                                           {},
                                           {}};
  return kDefinition;
}

}  // namespace tarn
