// Every kind of request the monitor sends, against every way the server can fail, over loopback
// with the real HTTP and XML code. For each: the user is told what failed, no table loses or
// half-changes a row, no file is half-written, and the same request works once the server is back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/monitor.h"
#include "app/player_games_search.h"
#include "game/game_launcher.h"
#include "platform/http.h"
#include "platform/registry.h"
#include "platform/xml.h"
#include "sim/answers.h"
#include "sim/sim_server.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using Body = sim::Fault::Body;

// The ways the server fails, each with what the message must say about it.
enum class Failure {
  Status500,
  Status404,
  Stall,
  Malformed,
  Truncated,
  MissingAttribute,
  ErrorPage,
  ErrorMessage,
  BareError,
  UnknownEncoding,
  Closed,
  Endless,
};

struct FailureCase {
  Failure failure;
  const char* name;
  sim::Fault fault;
  const char* saying;
};

// The client below gives up on an answer that stalls for a second; the stall lasts three, as
// the client looks at the rate only about once a second.
const FailureCase kFailures[] = {
    {Failure::Status500, "HTTP 500", {.status = 500}, "HTTP 500"},
    {Failure::Status404, "HTTP 404", {.status = 404}, "HTTP 404"},
    {Failure::Stall, "a stall", {.delay = 3000ms}, "stalled"},
    {Failure::Malformed, "a malformed answer", {.body = Body::Malformed}, "Malformed XML"},
    {Failure::Truncated, "a truncated answer", {.body = Body::Truncated}, "broken off"},
    {Failure::MissingAttribute,
     "a missing attribute",
     {.body = Body::MissingAttribute},
     "without the attribute"},
    {Failure::ErrorPage,
     "an error page",
     {.body = Body::ErrorPage},
     "with an error: Internal server error"},
    {Failure::ErrorMessage,
     "an error answer with a message attribute",
     {.body = Body::ErrorMessage},
     "with an error: Database down"},
    {Failure::BareError, "an empty error answer", {.body = Body::BareError}, "with an error"},
    {Failure::UnknownEncoding,
     "an unknown encoding",
     {.body = Body::UnknownEncoding},
     "the encoding \"x-tarn-unknown\" is unknown"},
    {Failure::Closed, "a closed connection", {.body = Body::ClosedConnection}, "without an answer"},
    {Failure::Endless, "an endless answer", {.body = Body::Endless}, "over the limit"},
};

// Every row of every table, as text, by table.
using TableRows = std::map<std::string, std::vector<std::string>>;
// Every file of a folder and its bytes, by name.
using FolderFiles = std::map<std::string, std::string>;

FolderFiles FilesIn(const std::filesystem::path& folder) {
  FolderFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = testing::ReadText(entry.path());
  }
  return files;
}

std::string RowText(const std::vector<Value>& row) {
  std::string text;
  for (const Value& value : row) text += value.AsText() + "|";
  return text;
}

TableRows RowsOf(TFormDBMonitor& db) {
  TableRows rows;
  for (Table* table : {&db.Players, &db.Maps, &db.CurrentGames, &db.GlobalSettings,
                       &db.InterfaceSettings, &db.UserSettings, &db.PlayerGames, &db.Tournaments}) {
    for (const auto& row : table->Rows()) rows[table->Name()].push_back(RowText(row));
  }
  return rows;
}

// One monitor as the program runs it: started on a fresh data folder while the server works,
// the first tick done and the competitors stored, with a replays folder.
class Desk {
 public:
  Desk(const std::string& host, Http& http) : host_(host), http_(http) {
    const auto profile = dir_ / "profile";
    std::filesystem::create_directories(profile / "Tarn Frontlines");
    testing::WriteText(profile / "Tarn Frontlines" / "settings.ini",
                       "[misc]\nlast_network_alias=alpha\n");
    env_.variables["USERPROFILE"] = profile.string();
    std::filesystem::create_directories(ReplayDir());
    db_.FormCreate(dir_ / "data");
    monitor.PrepareStartup();
    monitor.Timer1Timer();
    monitor.UpdatePlayers();
    db_.UserSettings.Locate("Name", Value("replaydir"));
    db_.UserSettings.Edit();
    db_.UserSettings.SetField("Value", Value(ReplayDir().string()));
    db_.UserSettings.Post();
    db_.SaveChanges();
    dialogs.messages.clear();
    dialogs.errors.clear();
  }

  TableRows Tables() { return RowsOf(db_); }
  // The tables as a second store reads them from the files, as a program started now would.
  TableRows TablesOnDisk() {
    testing::RecordingDialogs otherDialogs;
    TFormDBMonitor onDisk(otherDialogs, clock_);
    onDisk.FormCreate(dir_ / "data");
    EXPECT_THAT(otherDialogs.errors, ::testing::IsEmpty());
    return RowsOf(onDisk);
  }
  FolderFiles TableFiles() const { return FilesIn(dir_ / "data" / "db"); }
  std::filesystem::path ReplayDir() const { return dir_ / "replays"; }

  // What the user was told, every box in order.
  std::vector<std::string> Told() const {
    std::vector<std::string> told = dialogs.messages;
    told.insert(told.end(), dialogs.errors.begin(), dialogs.errors.end());
    return told;
  }

  // A search as the "Player Games" page runs it: guarded, its error shown in a box.
  bool Search(PlayerGamesSearch& search, bool allGames, const char* fromDate) {
    PlayerGamesQuery query;
    query.alias = "alpha";
    query.allGames = allGames;
    if (fromDate) query.fromDate = fromDate;
    return monitor.Guarded([&] { search.ButtonSearchPlayerClick(query); });
  }
  PlayerGamesSearch& PageSearch() { return search_; }
  PlayerGamesSearch AnotherSearch() { return PlayerGamesSearch(monitor.Server()); }

  GameLauncher Launcher() {
    return GameLauncher({db_.UserSettings, http_, shell_, dialogs, env_, host_});
  }

  testing::RecordingDialogs dialogs;

 private:
  std::string host_;
  Http& http_;
  testing::TempDir dir_;
  testing::FixedClock clock_;
  testing::FakeEnvironment env_;
  WineRegistry registry_{""};
  testing::FixedTimeZone bias_;
  testing::RecordingShell shell_;
  HttpXmlLoader loader_{http_};
  TFormDBMonitor db_{dialogs, clock_};

 public:
  Monitor monitor{MonitorServices{db_, loader_, dialogs, clock_, env_, registry_, bias_, host_}};

 private:
  PlayerGamesSearch search_{monitor.Server()};
};

// Game 100 of alpha against beta, whose replay the replay rows fetch.
const ReplayGame kReplayGame{100, 4, "pl", false, "alpha", "beta"};

// One kind of request: how to send it and how its failure is told.
struct RequestCase {
  const char* name = "";
  std::string faultKey{};
  // Runs before the tables and files are taken as they were; may be empty.
  std::function<void(Desk&)> prepare{};
  // Sends the request as the program does; false when it failed.
  std::function<bool(Desk&)> send{};
  // What the message of a failed request names: the request, or what it was for.
  std::string naming{};
  // What the message of an answer missing an attribute names instead: the element and attribute.
  std::string namingMissing{};
  // What the message of an error answer says instead, for a request whose answer is no document.
  std::string sayingErrorPage{};
  // The game lists of a search keep the games that could be read when one could not: the rows of
  // that game (the first of the list) may go, every other row is whole.
  bool keepsReadableGames = false;
  bool replay = false;
  // Failures that do not apply to this request, each with the reason.
  std::map<Failure, const char*> skipped{};
};

const char* const kPlainTextAnswer =
    "the preparation answer is plain text: any text but \"Error\" means ready and is not read "
    "further; the replay file's own request decides";
const char* const kOpaqueFile =
    "a replay file is opaque bytes with no form the monitor could check";

std::vector<RequestCase> RequestCases() {
  const auto search = [](bool allGames, const char* fromDate) {
    return RequestCase{
        .prepare =
            [allGames, fromDate](Desk& d) {
              // The stored games are those of the very request, so a search that keeps only the
              // readable games shows exactly what it left out.
              PlayerGamesSearch earlier = d.AnotherSearch();
              ASSERT_TRUE(d.Search(earlier, allGames, fromDate));
            },
        .send = [allGames,
                 fromDate](Desk& d) { return d.Search(d.PageSearch(), allGames, fromDate); },
        .namingMissing =
            "Game 100: The server sent a <game> element without the attribute "
            "'tourney'",
        .keepsReadableGames = true,
    };
  };
  RequestCase all = search(true, nullptr);
  all.name = "all games (the search)";
  all.faultKey = sim::XmlModeKey("games_all");
  all.naming = "mode=games_all&user_id=42";
  RequestCase currentSince = search(false, "2001-01-01");
  currentSince.name = "current games since a date (the search)";
  currentSince.faultKey = sim::XmlModeKey("games_current");
  currentSince.naming = "mode=games_current&user_name=alpha&fromdate=2001-01-01";
  RequestCase allSince = search(true, "2001-01-01");
  allSince.name = "all games since a date (the search)";
  allSince.faultKey = sim::XmlModeKey("games_all");
  allSince.naming = "mode=games_all&user_name=alpha&fromdate=2001-01-01";

  const auto saveReplay = [](Desk& d) { return d.Launcher().SaveReplay(kReplayGame).downloaded; };
  const auto earlierReplay = [](Desk& d) {
    testing::WriteText(d.Launcher().ReplayFileName(kReplayGame), "earlier replay");
  };
  const auto playerMissing = [](const std::string& query) {
    return query +
           " cannot be read: The server sent a <player> element without the attribute 'add_info'";
  };

  return {
      {.name = "player by alias (player ALIAS)",
       .faultKey = sim::XmlModeKey("player_info"),
       .send = [](Desk& d) { return d.monitor.SaveMonitoredPlayer("gamma"); },
       .naming = "mode=player_info&user_name=gamma",
       .namingMissing = playerMissing("mode=player_info&user_name=gamma")},
      {.name = "player by alias (the lookup of a check, as at start-up)",
       .faultKey = sim::XmlModeKey("player_info"),
       .prepare = [](Desk& d) { d.monitor.DropServerClientForTest(); },
       .send = [](Desk& d) { return d.monitor.Check(); },
       .naming = "mode=player_info&user_name=alpha",
       .namingMissing = playerMissing("mode=player_info&user_name=alpha")},
      {.name = "player by id (the players refresh)",
       .faultKey = sim::XmlModeKey("player_info"),
       .send = [](Desk& d) { return d.monitor.UpdatePlayers(); },
       .naming = "mode=player_info&user_id=",
       .namingMissing = playerMissing("mode=player_info&user_id=42")},
      {.name = "current games (a check)",
       .faultKey = sim::XmlModeKey("games_current"),
       .send = [](Desk& d) { return d.monitor.Check(); },
       .naming = "mode=games_current&user_id=42",
       .namingMissing = "Game 100: The server sent a <game> element without the attribute "
                        "'tourney'"},
      all,
      currentSince,
      allSince,
      {.name = "tournaments",
       .faultKey = sim::XmlModeKey("tournament_list"),
       .send = [](Desk& d) { return d.monitor.Tournaments(true, {}); },
       .naming = "mode=tournament_list",
       .namingMissing = "mode=tournament_list cannot be read: The server sent a <tournament> "
                        "element without the attribute 'status'"},
      {.name = "replay preparation",
       .faultKey = sim::kReplayPreparationPath,
       .prepare = earlierReplay,
       .send = saveReplay,
       .naming = "The replay of game 100 could not be prepared",
       .replay = true,
       .skipped = {{Failure::Malformed, kPlainTextAnswer},
                   {Failure::MissingAttribute, kPlainTextAnswer},
                   {Failure::ErrorPage, kPlainTextAnswer},
                   {Failure::ErrorMessage, kPlainTextAnswer},
                   {Failure::BareError, kPlainTextAnswer},
                   {Failure::UnknownEncoding, kPlainTextAnswer}}},
      {.name = "replay file",
       .faultKey = sim::kReplayFilesPath,
       .prepare = earlierReplay,
       .send = saveReplay,
       .naming = "The replay of game 100 could not be downloaded",
       .sayingErrorPage = "with a page (text/xml; charset=utf-8) instead of the replay",
       .replay = true,
       .skipped = {{Failure::Malformed, kOpaqueFile},
                   {Failure::MissingAttribute, kOpaqueFile},
                   {Failure::UnknownEncoding, kOpaqueFile}}},
  };
}

// Rows in an order that does not depend on how they were appended.
std::vector<std::string> Sorted(std::vector<std::string> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(FaultSuiteTest, EveryRequestSurvivesEveryServerFailure) {
  sim::SimServer server(testing::AlphaHistoryWorld());
  const std::string host = "127.0.0.1:" + std::to_string(server.Start());
  // Short limits keep a stall to a second and an endless answer to a megabyte.
  const std::unique_ptr<Http> http = MakeCurlHttp({.connectTimeout = 1000ms,
                                                   .stallBytesPerSecond = 1000,
                                                   .stallTime = 1s,
                                                   .maxTextBytes = 1 << 20,
                                                   .maxFileBytes = 1 << 20});

  for (const RequestCase& request : RequestCases()) {
    for (const FailureCase& failure : kFailures) {
      if (request.skipped.contains(failure.failure)) continue;
      SCOPED_TRACE(std::string(request.name) + ", " + failure.name);
      server.ClearFaults();
      Desk desk(host, *http);
      if (request.prepare) request.prepare(desk);
      desk.dialogs.messages.clear();
      desk.dialogs.errors.clear();
      const TableRows tables = desk.Tables();
      const FolderFiles tableFiles = desk.TableFiles();
      const FolderFiles replays = FilesIn(desk.ReplayDir());

      server.SetFault(request.faultKey, failure.fault);
      const bool sent = request.send(desk);
      server.ClearFaults();

      // The user is told what failed, in one message naming the request and the failure.
      const bool missing = failure.failure == Failure::MissingAttribute;
      const std::string& naming = missing ? request.namingMissing : request.naming;
      const bool keepsReadable = missing && request.keepsReadableGames;
      if (!keepsReadable) {
        EXPECT_FALSE(sent) << "a failure reported as success";
      }
      const bool errorAnswer = failure.failure == Failure::ErrorPage ||
                               failure.failure == Failure::ErrorMessage ||
                               failure.failure == Failure::BareError;
      const bool page = errorAnswer && !request.sayingErrorPage.empty();
      const std::string& saying = page ? request.sayingErrorPage : failure.saying;
      EXPECT_THAT(desk.Told(),
                  ::testing::Contains(::testing::AllOf(HasSubstr(naming), HasSubstr(saying))));

      // No table loses or half-changes a row; a search that keeps the readable games leaves out
      // only the game it could not read.
      const TableRows after = desk.Tables();
      if (keepsReadable) {
        std::vector<std::string> expected;
        for (const std::string& row : tables.at("PlayerGames")) {
          if (!row.starts_with("100|")) expected.push_back(row);
        }
        EXPECT_EQ(Sorted(after.at("PlayerGames")), Sorted(expected));
        TableRows others = after;
        others["PlayerGames"] = tables.at("PlayerGames");
        EXPECT_EQ(others, tables);
      } else {
        EXPECT_EQ(after, tables);
      }
      // Every table file reads back whole and as it was (but for the games a search left out),
      // and nothing else is left beside them.
      EXPECT_EQ(desk.TablesOnDisk(), after);
      FolderFiles filesAfter = desk.TableFiles();
      if (keepsReadable) filesAfter["playergames.cds"] = tableFiles.at("playergames.cds");
      EXPECT_TRUE(filesAfter == tableFiles) << "a table file changed or was left beside them";
      // An earlier replay stays byte for byte, and no temporary file is left.
      EXPECT_EQ(FilesIn(desk.ReplayDir()), replays);

      // Once the server is back, the same request works.
      desk.dialogs.messages.clear();
      desk.dialogs.errors.clear();
      EXPECT_TRUE(request.send(desk)) << ::testing::PrintToString(desk.Told());
      EXPECT_THAT(desk.dialogs.errors, ::testing::IsEmpty());
      if (request.replay) {
        EXPECT_EQ(testing::ReadText(desk.Launcher().ReplayFileName(kReplayGame)),
                  sim::ReplayBytes(100, 4, 3));
      }
    }
  }
}

}  // namespace
}  // namespace tarn
