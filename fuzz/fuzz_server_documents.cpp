// The game server's documents (player, game list, tournament list) as the server client reads
// them: every mode of creation, every game element, the player refresh and the tournament list.

#include <filesystem>
#include <string>

#include "app/listed_games.h"
#include "fuzz_support.h"
#include "platform/http.h"
#include "platform/xml.h"
#include "server/server_data_error.h"
#include "server/xml_tarn.h"
#include "store/db_monitor.h"
#include "store/store_tables.h"
#include "store/table_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn::fuzzing {
namespace {

constexpr const char* kAlias = "alpha";
constexpr const char* kPlayerLookup = "mode=player_info&user_name=";
const std::string kPlayerDocument =
    "<players><player id='42' name='Alpha' country='Neverland' email='a@x' alias='alpha' "
    "user_type='1' last_login='2008-06-01 10:00:00' stat_score='10' stat_wins='5' "
    "stat_looses='3' stat_drawns='2' country_code='7' reg_date='2007-01-01 00:00:00' "
    "player_occupation='3' score_exp='120' score_glicko='1500.5' place_glicko='4' place_exp='9' "
    "stat_active='2' avatar_state='1' gender='0' add_info=''/></players>";

// The server: every request is answered with the fuzz input, except the lookup of the player by
// alias when the input should be a game list rather than the player.
class FuzzHttp : public Http {
 public:
  std::string GetText(const std::string& url) override {
    if (!playerFromInput && url.find(kPlayerLookup) != std::string::npos) return kPlayerDocument;
    return std::string(input);
  }
  std::string GetToFile(const std::string& url, const std::filesystem::path&) override {
    throw HttpError(HttpError::Kind::NoConnection, "No files here: " + url);
  }

  std::string_view input;
  bool playerFromInput = false;
};

struct World {
  testing::TempDir dir;
  testing::SilentDialogs dialogs;
  testing::FixedClock clock;
  TFormDBMonitor db{dialogs, clock};
  FuzzHttp http;
  HttpXmlLoader loader{http};

  World() { db.FormCreate(dir.Path()); }
  ServerContext Context() { return {loader, dialogs, db, "tarn.test"}; }
};

World& TheWorld() {
  static World world;
  return world;
}

// What the server sent reaches the table files and reads back from them as it was stored.
void RequireStoredAsRead(const Table& table, const TableDefinition& definition) {
  const TableRows rows = table.Rows();
  TableFileContent again;
  try {
    again = ParseTableFileText(TableFileText(definition.name, definition.columns, rows),
                               definition.name, definition.columns, definition.idColumn);
  } catch (const TableFileError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    Require(false, "a table written after a server document reads back");
  }
  for (size_t r = 0; r < rows.size() && r < again.rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == again.rows[r][c]) continue;
      std::fprintf(stderr, "%s row %zu column %s: stored '%s', read back '%s'\n",
                   definition.name.c_str(), r + 1, definition.columns[c].name.c_str(),
                   rows[r][c].AsText().c_str(), again.rows[r][c].AsText().c_str());
    }
  }
  Require(again.rows == rows, "a table written after a server document reads back as it was");
}

void ReadEveryGame(World& world, TXMLTarn& client) {
  for (int i = -1; i <= client.GameCount; ++i) {
    try {
      client.ReadGame(i);
    } catch (const ServerDataError&) {
    }
  }
  ListedGames listed = ReadListedGames(client);
  for (TS_CURRGAME& game : listed.games) world.db.MergeCurrentGame(std::move(game));
  RequireStoredAsRead(world.db.CurrentGames, CurrentGamesDefinition());
}

void LoadTournamentsAllOrNothing(World& world, TXMLTarn& client) {
  Table& tournaments = world.db.Tournaments;
  tournaments.DeleteAll();
  tournaments.Append();
  tournaments.SetField("tournament_id", 999);
  tournaments.Post();
  try {
    client.LoadTournaments();
    RequireStoredAsRead(tournaments, TournamentsDefinition());
  } catch (const ServerDataError&) {
    Require(tournaments.RecordCount() == 1 && tournaments.Locate("tournament_id", 999),
            "a tournament list that failed left the stored tournaments as they were");
  } catch (const XmlLoadError&) {
    Require(tournaments.RecordCount() == 1, "an unloadable tournament list changed nothing");
  }
}

}  // namespace
}  // namespace tarn::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarn;
  using namespace tarn::fuzzing;
  World& world = TheWorld();
  world.http.input = InputText(data, size);
  world.db.CurrentGames.DeleteAll();
  world.db.Players.DeleteAll();

  // The input as the player document.
  world.http.playerFromInput = true;
  try {
    TXMLTarn::Create(world.Context(), kAlias, GameListMode::None, {});
  } catch (const ServerDataError&) {
  }

  // The input as each game list of a player that was found, then as the players and tournaments.
  world.http.playerFromInput = false;
  for (const GameListMode mode :
       {GameListMode::CurrentGames, GameListMode::AllGames, GameListMode::CurrentGamesSince,
        GameListMode::AllGamesSince, GameListMode::None}) {
    std::unique_ptr<TXMLTarn> client;
    try {
      client = TXMLTarn::Create(world.Context(), kAlias, mode, *DateTime::FromFields(2008, 6, 1));
    } catch (const XmlLoadError&) {
      continue;
    }
    Require(client->Player.player_id == 42, "the player of the fixed lookup was read");
    ReadEveryGame(world, *client);
    if (mode != GameListMode::None) continue;
    try {
      client->UpdatePlayers();
    } catch (const ServerDataError&) {
    }
    RequireStoredAsRead(world.db.Players, PlayersDefinition());
    LoadTournamentsAllOrNothing(world, *client);
  }
  return 0;
}
