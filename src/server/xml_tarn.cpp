/*
 * Talks to the game server on behalf of the monitor: it builds request URLs, loads answers,
 * rejects error answers, and reads players, game-list entries and tournaments into records and
 * tables. Create looks the player up by alias and loads one game list into Document and GameCount.
 * ReadGame then reads one entry of that list into Game and relies on Player being set.
 * UpdatePlayers and LoadTournaments write to the tables of the database held in the context. A
 * malformed element is rethrown through ReadAnswer with its request URL.
 */
#include "server/xml_tarn.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "base/numbers.h"
#include "platform/dialogs.h"
#include "server/attribute_reader.h"
#include "server/error_answer.h"
#include "server/server_address.h"
#include "server/server_data_error.h"
#include "store/db_monitor.h"

namespace tarn {
namespace {

constexpr const char* kRequestPath = "/tarn/prokladko/xml_server_v2.php";
// The origin for a game's turn_limit: the whole days after this instant become turn_limit, and the
// time of day becomes freeze_time.
constexpr const char* kTurnLimitBase = "2000-01-01 00:00:00";

// The column texts are passed as they stand. A text that is no number is not refused here; the
// date parser then gives no date for shifted values.
ServerTimeZone StoredTimeZone(const TFormDBMonitor& db) {
  return {db.GlobalSettings.Field("time_zone_h").AsText(),
          db.GlobalSettings.Field("time_zone_m").AsText()};
}

// Entries are read by child position, so a missing position throws a message naming both the
// game's index in the list and the position.
XmlElement RequiredChild(const XmlElement& parent, int index, int gameIndex) {
  XmlElement child = parent.Child(index);
  if (child.IsNull()) {
    throw ServerDataError("Game " + std::to_string(gameIndex) + " of the game list has no child " +
                          "element number " + std::to_string(index));
  }
  return child;
}

// Reads the elements of one answer; an element that cannot be read is told with the request it
// came in, since the element alone does not say which of the requests sent it.
template <class Read>
auto ReadAnswer(const std::string& url, Read read) {
  try {
    return read();
  } catch (const ServerDataError& error) {
    throw ServerDataError("The answer to " + url + " cannot be read: " + error.what());
  }
}

// Whole hours of a time of day, halves going to the even neighbour.
int32_t RoundedHours(DateTime t) {
  // Rounds half to even. 1:30:00 is 5400 seconds, so hours is 1 with 1800 left over, exactly half
  // on an odd hour, which gives 2. 2:30:00 stays 2, and 2:31:00 has 1860 left over and gives 3.
  const DateTime::Fields f = t.ToFields();
  const int seconds = f.hour * 3600 + f.minute * 60 + f.second;
  int32_t hours = seconds / 3600;
  const int rest = seconds % 3600;
  if (rest * 2 > 3600 || (rest * 2 == 3600 && hours % 2 == 1)) ++hours;
  return hours;
}

std::string Url(const std::string& host, const std::string& query) {
  return "http://" + host + kRequestPath + "?" + query;
}

}  // namespace

TXMLTarn::TXMLTarn(ServerContext context) : context_(std::move(context)) {}

std::string TXMLTarn::PlayerByAliasUrl(const std::string& host, const std::string& alias) {
  return Url(host, "mode=player_info&user_name=" + EncodeQueryValue(alias));
}

std::string TXMLTarn::PlayerByIdUrl(const std::string& host, int64_t id) {
  return Url(host, "mode=player_info&user_id=" + std::to_string(id));
}

std::string TXMLTarn::GameListUrl(const std::string& host, GameListMode mode,
                                  const TS_PLAYER& player, DateTime fromDate) {
  // Both query tails are built. The by-id modes use byId, and the two Since modes use since.
  const std::string byId = "&user_id=" + std::to_string(player.player_id);
  // The two Since lists name the player and a date, on the host with "www."
  const std::string since = "&user_name=" + EncodeQueryValue(player.alies) +
                            "&fromdate=" + EncodeQueryValue(ServerDateText(fromDate));
  switch (mode) {
    case GameListMode::CurrentGames:
      return Url(host, "mode=games_current" + byId);
    case GameListMode::AllGames:
      return Url(host, "mode=games_all" + byId);
    case GameListMode::CurrentGamesSince:
      return Url(WithWwwPrefix(host), "mode=games_current" + since);
    case GameListMode::AllGamesSince:
      return Url(WithWwwPrefix(host), "mode=games_all" + since);
    // None, or any value not listed, falls through to an empty URL. The shown callers skip None
    // before asking for a URL.
    case GameListMode::None:
      break;
  }
  return {};
}

std::string TXMLTarn::TournamentListUrl(const std::string& host) {
  return Url(host, "mode=tournament_list");
}

// Ids of Players rows first, then competitors of current games, each id kept once in the order it
// is first met.
std::vector<int64_t> TXMLTarn::PlayerIdsToUpdate(const TFormDBMonitor& db) {
  std::vector<int64_t> ids;
  std::unordered_set<int64_t> seen;
  const auto add = [&](const Value& id) {
    if (seen.insert(id.AsInt()).second) ids.push_back(id.AsInt());
  };
  const std::unique_ptr<Cursor> players = db.Players.CreateCursor();
  for (players->First(); !players->Eof(); players->Next()) add(players->Field("player_id"));
  const std::unique_ptr<Cursor> games = db.CurrentGames.CreateCursor();
  for (games->First(); !games->Eof(); games->Next()) add(games->Field("competitor_id"));
  return ids;
}

std::unique_ptr<TXMLTarn> TXMLTarn::Create(ServerContext context, const std::string& alias,
                                           GameListMode mode, DateTime fromDate) {
  // The client is returned even when the lookup fails. A load failure is told by LookupFailure,
  // and a player not found is told by Player.player_id staying 0. No null pointer is returned.
  std::unique_ptr<TXMLTarn> client(new TXMLTarn(std::move(context)));
  const ServerContext& ctx = client->context_;
  std::string cause;
  const std::string url = PlayerByAliasUrl(ctx.host, alias);
  const std::shared_ptr<const XmlDocument> doc = client->TryLoad(url, cause);
  if (!doc) {
    client->ShowNotAllowed(cause);
    client->LookupFailure = cause;
    return client;
  }
  TS_PLAYER player;
  if (doc->Root().ChildCount() > 0) {
    // Only the first child is read. A malformed player throws out of Create with the URL.
    player = ReadAnswer(url, [&] { return client->ReadPlayer(doc->Root().Child(0)); });
  }
  // Id 0 is what callers take for "not read"; an answer that carries it names no player.
  if (player.player_id == 0) {
    ctx.dialogs.ShowMessage("Player " + alias + " not found");
    return client;
  }
  client->Player = std::move(player);
  // A game-list load that fails throws XmlLoadError out of Create, so Mode is then left unset and
  // the client is not returned.
  switch (mode) {
    case GameListMode::CurrentGames:
      client->LoadCurrentGames();
      break;
    case GameListMode::AllGames:
      client->LoadAllGames();
      break;
    case GameListMode::CurrentGamesSince:
      client->LoadCurrentGamesSince(fromDate);
      break;
    case GameListMode::AllGamesSince:
      client->LoadAllGamesSince(fromDate);
      break;
    case GameListMode::None:
      break;
  }
  client->Mode = mode;
  return client;
}

std::shared_ptr<const XmlDocument> TXMLTarn::Load(const std::string& url) const {
  // A null document passes through. TryLoad and LoadGameList each decide what a null answer means
  // for them.
  std::shared_ptr<const XmlDocument> doc = context_.loader.Load(url);
  // An error answer is a failed request, not a list without entries: taken as an empty game list
  // it would make every stored game look finished.
  if (doc) {
    if (const std::optional<std::string> error = ErrorAnswerText(doc->Root())) {
      throw XmlLoadError("The server answered " + url + " with an error" +
                         (error->empty() ? "" : ": " + *error));
    }
  }
  return doc;
}

std::shared_ptr<const XmlDocument> TXMLTarn::TryLoad(const std::string& url,
                                                     std::string& cause) const {
  // Turns both a null answer and an XmlLoadError into nullptr with cause filled in, so callers
  // have a single failure path. Other exceptions still propagate.
  try {
    std::shared_ptr<const XmlDocument> doc = Load(url);
    if (!doc) cause = "The server answered " + url + " with nothing";
    return doc;
  } catch (const XmlLoadError& error) {
    cause = error.what();
    return nullptr;
  }
}

void TXMLTarn::ShowNotAllowed(const std::string& cause) const {
  context_.dialogs.ShowMessage(context_.host + " does not allowed\n" + cause);
}

// Load runs before anything is assigned, so when it throws, Document and GameCount both keep the
// previous list.
void TXMLTarn::LoadGameList(const std::string& url) {
  std::shared_ptr<const XmlDocument> doc = Load(url);
  if (!doc) throw XmlLoadError("The server answered " + url + " with nothing");
  GameCount = doc->Root().ChildCount();
  Document = std::move(doc);
}

void TXMLTarn::LoadCurrentGames() {
  LoadGameList(GameListUrl(context_.host, GameListMode::CurrentGames, Player, {}));
}

void TXMLTarn::LoadAllGames() {
  LoadGameList(GameListUrl(context_.host, GameListMode::AllGames, Player, {}));
}

void TXMLTarn::LoadCurrentGamesSince(DateTime fromDate) {
  LoadGameList(GameListUrl(context_.host, GameListMode::CurrentGamesSince, Player, fromDate));
}

void TXMLTarn::LoadAllGamesSince(DateTime fromDate) {
  LoadGameList(GameListUrl(context_.host, GameListMode::AllGamesSince, Player, fromDate));
}

// mentor_game survives the reset. If ReadGame returns early, or throws before the settings child
// is read, Game keeps the previous entry's mentor flag.
void TXMLTarn::ClearGame() {
  const bool mentorGame = Game.mentor_game;
  Game = TS_CURRGAME();
  Game.mentor_game = mentorGame;
}

void TXMLTarn::ReadGame(int index) {
  ClearGame();
  // No list or an index out of range leaves Game as cleared instead of throwing.
  if (!Document || GameCount <= 0 || index < 0 || index >= GameCount) return;
  const ServerTimeZone zone = StoredTimeZone(context_.db);
  // Parsed once for the whole process and without shift, as the origin of the day count below.
  static const DateTime base = ParseServerDate(kTurnLimitBase, false, {});

  const XmlElement g = Document->Root().Child(index);
  const AttributeReader game(g, zone);
  Game.game_id = game.Int("id");
  Game.start_time = game.CalendarDate("start_time");
  Game.active_deadline = game.CalendarDate("activeDeadline");
  Game.passive_remaining_time = game.Int("passiveRemainingTime");
  Game.tourney = game.Bool("tourney");

  const AttributeReader settings(RequiredChild(g, 0, index), zone);
  Game.mentor_game = settings.Bool("mentorGame");
  Game.rating_game = settings.Bool("ratingGame");
  Game.chess_clock = settings.Bool("useChessClock");
  Game.unit_set = settings.Int("unitSet");
  Game.revenue_turns = settings.Int("revenue_turns_count");
  Game.alies_density = settings.Int("alliesDensityCode");
  Game.ingame_time = settings.Int("ingame_time_left");
  // Read without shift, like base, so the stored time zone does not move the difference or the
  // hours taken from it.
  const DateTime turnLimit = settings.CalendarDate("turn_limit", false);
  Game.freeze_time = RoundedHours(turnLimit);
  // For example, a turn_limit two and a half days after the base gives turn_limit 2 and
  // freeze_time 12.
  Game.turn_limit = std::trunc(turnLimit.Days() - base.Days());
  Game.map_id = settings.Text("planet");

  // After the settings child comes an optional <tournament> child, then the two sides. A
  // tournament moves both sides one position further on.
  const XmlElement second = RequiredChild(g, 1, index);
  XmlElement first = second;
  int otherPosition = 2;
  if (second.Name() == "tournament") {
    const AttributeReader tournament(second, zone);
    Game.tournament_id = tournament.Int("id");
    Game.tournament_name = tournament.Text("name");
    first = RequiredChild(g, 2, index);
    otherPosition = 3;
  }
  const XmlElement other = RequiredChild(g, otherPosition, index);
  // The side whose id equals the player's is taken as own. When the first side's id is absent or
  // no number, the comparison is false and the other side becomes own.
  const bool firstIsOwn =
      ParseWholeNumberIn<int32_t>(first.Attribute("id").value_or("")) == Player.player_id;
  const AttributeReader own(firstIsOwn ? first : other, zone);
  const AttributeReader competitor(firstIsOwn ? other : first, zone);

  Game.competitor_id = competitor.Int("id");
  Game.own_side = own.Text("side");
  Game.competitor_name = competitor.Text("alias");
  Game.game_status = own.SmallInt("status");
  Game.own_turn = own.Int("turn");
  Game.competitor_turn = competitor.Int("turn");
  Game.own_turn_date = own.CalendarDate("turn_date");
  Game.competitor_turn_date = competitor.CalendarDate("turn_date");

  // Widened to 64 bits so the subtraction cannot overflow. On side "pl" equal turns mean a new
  // turn, and on side "fnu" differing turns do. Any other side leaves new_turn as ClearGame set
  // it.
  const int64_t turnDifference = static_cast<int64_t>(Game.own_turn) - Game.competitor_turn;
  if (Game.own_side == "pl") Game.new_turn = turnDifference == 0;
  if (Game.own_side == "fnu") Game.new_turn = turnDifference != 0;

  Game.player_id = Player.player_id;
  Game.player_name = Player.alies;
}

// Every attribute is required, so one that is absent or malformed throws ServerDataError and no
// partial player is returned.
TS_PLAYER TXMLTarn::ReadPlayer(const XmlElement& element) const {
  const ServerTimeZone zone = StoredTimeZone(context_.db);
  const AttributeReader a(element, zone);
  TS_PLAYER p;
  p.player_id = a.Int("id");
  p.name = a.Text("name");
  p.country = a.Text("country");
  p.email = a.Text("email");
  p.alies = a.Text("alias");
  p.user_type = a.SmallInt("user_type");
  p.last_login = a.Date("last_login");
  p.stat_score = a.Int("stat_score");
  p.stat_wins = a.Int("stat_wins");
  p.stat_looses = a.Int("stat_looses");
  p.stat_drawns = a.Int("stat_drawns");
  p.country_code = a.SmallInt("country_code");
  p.reg_date = a.Date("reg_date");
  p.player_occupation = a.Text("player_occupation");
  p.score_exp = a.Int("score_exp");
  p.score_glicko = a.Text("score_glicko");
  p.place_glicko = a.Int("place_glicko");
  p.place_exp = a.Int("place_exp");
  p.stat_active = a.Int("stat_active");
  p.avatar_state = a.Text("avatar_state");
  p.gender = a.Text("gender");
  p.add_info = a.Text("add_info");
  return p;
}

bool TXMLTarn::UpdatePlayers() {
  TFormDBMonitor& db = context_.db;
  Table& players = db.Players;

  // Each competitor of a current game first gets a Players row that holds only its id, so the
  // batched requests below cover it too.
  const std::unique_ptr<Cursor> gameRows = db.CurrentGames.CreateCursor();
  for (gameRows->First(); !gameRows->Eof(); gameRows->Next()) {
    const Value competitorId = gameRows->Field("competitor_id");
    if (!players.Locate("player_id", competitorId)) {
      players.Append();
      players.SetField("player_id", competitorId);
      players.Post();
    }
  }

  // The ids are read through a cursor of their own; the table's cursor goes to each row written.
  const std::unique_ptr<Cursor> rows = players.CreateCursor();
  bool complete = true;
  rows->First();
  while (!rows->Eof()) {
    std::string ids;
    std::unordered_set<int64_t> asked;
    // Each batch takes up to kPlayerBatchSize ids joined by commas. With a batch size of 3 and
    // five rows, the requests carry "1,2,3" and then "4,5".
    for (int k = 0; k < kPlayerBatchSize && !rows->Eof(); ++k, rows->Next()) {
      const int64_t id = rows->Field("player_id").AsInt();
      asked.insert(id);
      if (!ids.empty()) ids += ",";
      ids += std::to_string(id);
    }
    std::string cause;
    const std::string url = Url(context_.host, "mode=player_info&user_id=" + ids);
    const std::shared_ptr<const XmlDocument> doc = TryLoad(url, cause);
    if (!doc) {
      // A server that failed one player fails the next alike: one report, and the rest wait
      // for the next refresh rather than each waiting for its own time-out.
      ShowNotAllowed(cause);
      complete = false;
      break;
    }
    // The whole batch is parsed before any row is written. A malformed entry throws with the URL
    // and writes nothing of this batch, while earlier batches stay written.
    const std::vector<TS_PLAYER> answered = ReadAnswer(url, [&] {
      std::vector<TS_PLAYER> read;
      const XmlElement root = doc->Root();
      for (int c = 0; c < root.ChildCount(); ++c) read.push_back(ReadPlayer(root.Child(c)));
      return read;
    });
    for (TS_PLAYER player : answered) {
      // Only the row of the very player answered is his: a server that answers with someone
      // else, or with one player more, must not turn other rows into copies of him.
      if (!asked.contains(player.player_id) || !players.Locate("player_id", player.player_id)) {
        continue;
      }
      // current marks only the row of the player this client was created for.
      player.current = player.player_id == Player.player_id;
      db.UpdatePlayer(player);
    }
  }
  // False when a batch failed to load. Rows from that batch on keep their stored data.
  return complete;
}

// Answers -1 for ids that are left out of the list and 0 for all others. For a few ids, name gets
// a fixed text that replaces the server's name; for the rest it stays empty.
int TXMLTarn::FixedTournamentName(int32_t id, std::string& name) {
  name.clear();
  switch (id) {
    case 1:
    case 3:
    case 4:
    case 14:
    case 26:
    case 68:
    case 69:
    case 80:
    case 86:
      return -1;
    case 15:
      name = "T.A.R.N. - Летний Кубок RU 2008 (Раунд 1)";
      break;
    case 17:
      name = "T.A.R.N. - Летний Кубок RU 2008 (Раунд 2)";
      break;
    case 18:
      name = "T.A.R.N. - Летний Кубок RU 2008 (Утешительный раунд)";
      break;
    case 20:
      name = "T.A.R.N. - Летний Кубок RU 2008 (Раунд 3 )";
      break;
    case 22:
      name = "T.A.R.N. - Летний Кубок RU 2008 (Финал)";
      break;
    case 23:
      name = "T.A.R.N. - Летний Кубок RU 2008 (Утешительный финал)";
      break;
    default:
      break;
  }
  return 0;
}

TS_TOURNAMENT TXMLTarn::ReadTournament(const XmlElement& element,
                                       const std::string& fixedName) const {
  const ServerTimeZone zone = StoredTimeZone(context_.db);
  const AttributeReader a(element, zone);
  TS_TOURNAMENT t;
  t.tournament_id = a.Int("id");
  t.tournament_name = fixedName.empty() ? a.Text("name") : fixedName;
  t.last_updated = a.Date("lastUpdated");
  t.default_win_score = a.SmallInt("default_win_score");
  t.type = a.Text("type");
  t.start_date = a.Date("start_date");
  t.accept_players = a.Int("accept_players");
  t.status = a.Int("status");
  // Only <moderator> children are read. While moderator1_id is 0, each one fills moderator1; after
  // that, each later one overwrites moderator2, so with three moderators the last one wins.
  for (int c = 0; c < element.ChildCount(); ++c) {
    const XmlElement child = element.Child(c);
    if (child.Name() != "moderator") continue;
    const AttributeReader moderator(child, zone);
    if (t.moderator1_id == 0) {
      t.moderator1_id = moderator.Int("id");
      t.moderator1_alias = moderator.Text("alias");
    } else {
      t.moderator2_id = moderator.Int("id");
      t.moderator2_alias = moderator.Text("alias");
    }
  }
  return t;
}

void TXMLTarn::LoadTournaments() {
  const std::string url = TournamentListUrl(context_.host);
  const std::shared_ptr<const XmlDocument> doc = Load(url);
  // A null answer only shows a message and leaves the table unchanged. An error answer throws out
  // of Load instead.
  if (!doc) {
    context_.dialogs.ShowMessage("Error to load XML from " + context_.host);
    return;
  }
  // The whole list is read before the table is touched, so a broken element leaves the stored
  // tournaments as they were instead of a half-replaced list.
  const std::vector<TS_TOURNAMENT> tournaments = ReadAnswer(url, [&] {
    std::vector<TS_TOURNAMENT> read;
    const XmlElement root = doc->Root();
    for (int c = 0; c < root.ChildCount(); ++c) {
      const XmlElement element = root.Child(c);
      // The id alone is read first to decide whether the entry is skipped. No date is read there,
      // so an empty zone is enough.
      const int32_t id = AttributeReader(element, {}).Int("id");
      std::string fixedName;
      if (FixedTournamentName(id, fixedName) < 0) continue;
      read.push_back(ReadTournament(element, fixedName));
    }
    return read;
  });

  // The table is emptied only here, after every kept entry was read without error.
  context_.db.Tournaments.DeleteAll();
  for (const TS_TOURNAMENT& t : tournaments) context_.db.AppendTournament(t);
}

}  // namespace tarn
