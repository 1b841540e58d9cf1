// Documents a careless or hostile server sends that are well-formed but not what they seem: in a
// code page, with impossible dates, with one game id twice. Over loopback with the real HTTP and
// XML code, each answer is read for what it holds: the texts arrive whole, an element that cannot
// be trusted is named and left out, and no stored game is announced moved or finished because of
// it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/monitor.h"
#include "app/player_games_search.h"
#include "platform/http.h"
#include "platform/registry.h"
#include "platform/xml.h"
#include "sim/sim_server.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/monitor_fixture.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using Body = sim::Fault::Body;

const std::string kVasya = "Вася";

// alpha's world with a player whose alias and name are Cyrillic, in two running games.
sim::World WorldWithVasya() {
  sim::World w = testing::AlphaHistoryWorld();
  sim::SimPlayer vasya = testing::MakePlayer(20, kVasya);
  vasya.name = "Василий Ёлкин";
  w.AddPlayer(vasya);
  w.StartGame(testing::MakeGame(200, 20, "pl", 7, "eden"));
  w.StartGame(testing::MakeGame(201, 8, "pl", 20, "eden"));
  return w;
}

// One monitor started on a fresh data folder while the server works, its first tick done.
class Desk {
 public:
  Desk(const std::string& host, Http& http) : loader_(http) {
    testing::MakeProfileOfAlpha(dir_, env_);
    db.FormCreate(dir_ / "data");
    monitor = std::make_unique<Monitor>(
        MonitorServices{db, loader_, dialogs, clock_, env_, registry_, bias_, host});
    monitor->PrepareStartup();
    monitor->Timer1Timer();
    search = std::make_unique<PlayerGamesSearch>(monitor->Server());
    dialogs.messages.clear();
    dialogs.errors.clear();
  }

  // A search as the "Player Games" page runs it: guarded, its error shown in a box.
  bool Search(const std::string& alias, bool allGames) {
    PlayerGamesQuery query;
    query.alias = alias;
    query.allGames = allGames;
    return monitor->Guarded([&] { search->ButtonSearchPlayerClick(query); });
  }

  // What the user was told, every box in order.
  std::string Told() const {
    std::string told;
    for (const auto* boxes : {&dialogs.messages, &dialogs.errors}) {
      for (const std::string& box : *boxes) told += box + "\n";
    }
    return told;
  }

  // Every CurrentGames row as text, in append order.
  std::vector<std::string> CurrentGames() const {
    std::vector<std::string> rows;
    for (const auto& row : db.CurrentGames.Rows()) {
      std::string text;
      for (const Value& value : row) text += value.AsText() + "|";
      rows.push_back(text);
    }
    return rows;
  }

  // The last line the monitor showed, such as its check's summary.
  std::string LastAlert() {
    const TAlertMessages& messages = monitor->Alerts().Messages();
    return messages.Count() == 0 ? "" : OneLineText(messages.Item(messages.Count() - 1));
  }

  testing::RecordingDialogs dialogs;

 private:
  testing::TempDir dir_;
  testing::FixedClock clock_;
  testing::FakeEnvironment env_;
  WineRegistry registry_{""};
  testing::FixedTimeZone bias_;
  HttpXmlLoader loader_;

 public:
  TFormDBMonitor db{dialogs, clock_};
  std::unique_ptr<Monitor> monitor;
  std::unique_ptr<PlayerGamesSearch> search;
};

struct HostileCase {
  const char* name;
  std::string faultKey;
  Body body;
  // Sends the requests as the program does; false when they failed or left something out.
  std::function<bool(Desk&)> send;
  bool succeeds;
  // What the user is told, "" for nothing.
  std::string told;
  // What must hold afterwards; the CurrentGames rows before the fault are given.
  std::function<void(Desk&, const std::vector<std::string>& gamesBefore)> check;
};

// A check whose list had an element that cannot be trusted changes no stored game and announces
// none as moved or finished.
void ExpectStoredGamesUntouched(Desk& desk, const std::vector<std::string>& gamesBefore) {
  EXPECT_EQ(desk.CurrentGames(), gamesBefore);
  EXPECT_THAT(desk.LastAlert(), HasSubstr("New games: 0 Updated games: 0 Finished games: 0"));
}

// A search of Vasya finds his games by the alias typed, with his name as he wrote it.
void ExpectVasyasGamesFound(Desk& desk, const std::vector<std::string>&) {
  const PlayerGamesLabels& labels = desk.search->Labels();
  EXPECT_EQ(labels.name, "Василий Ёлкин");
  EXPECT_EQ(labels.selectedGames, "2");
  EXPECT_THAT(desk.search->Competitors(), ::testing::ElementsAre("beta", "gamma"));
}

std::vector<HostileCase> HostileCases() {
  const auto check = [](Desk& d) { return d.monitor->Check(); };
  const auto searchVasya = [](Desk& d) { return d.Search(kVasya, false); };
  return {
      {"a search in windows-1251, declared", sim::kXmlPath, Body::Windows1251, searchVasya, true,
       "", ExpectVasyasGamesFound},
      {"a search in windows-1251, named by the HTTP charset", sim::kXmlPath, Body::Charset1251,
       searchVasya, true, "", ExpectVasyasGamesFound},
      {"the monitored player looked up in windows-1251", sim::XmlModeKey("player_info"),
       Body::Windows1251, [](Desk& d) { return d.monitor->SaveMonitoredPlayer(kVasya); }, true, "",
       [](Desk& d, const std::vector<std::string>&) {
         ASSERT_TRUE(d.db.Players.Locate("current", true));
         EXPECT_EQ(d.db.Players.Field("alies").AsText(), kVasya);
         EXPECT_EQ(d.db.Players.Field("name").AsText(), "Василий Ёлкин");
         EXPECT_EQ(d.monitor->Caption(), "Tarn Monitor - " + kVasya + " - 1500.0");
       }},
      {"a check with impossible turn dates", sim::XmlModeKey("games_current"), Body::ImpossibleDate,
       check, false,
       "Game 100: The attribute 'turn_date' of a <player> element is '2008-02-30 25:61:61', "
       "which is not a date and time",
       ExpectStoredGamesUntouched},
      {"a check with one game id for every game", sim::XmlModeKey("games_current"),
       Body::SameGameId, check, false,
       "Game 100: the list holds this id 3 times; every element after the first is left out",
       ExpectStoredGamesUntouched},
      {"a search with one game id for every game", sim::XmlModeKey("games_all"), Body::SameGameId,
       [](Desk& d) { return d.Search("alpha", true); }, true,
       "Game 100: the list holds this id 6 times; every element after the first is left out",
       [](Desk& d, const std::vector<std::string>&) {
         // The first element alone is read; the count of games is the list's own.
         EXPECT_EQ(d.db.PlayerGames.RecordCount(), 1);
         EXPECT_TRUE(d.db.PlayerGames.Locate("game_id", 100));
         EXPECT_EQ(d.db.PlayerGames.Field("competitor_name").AsText(), "beta");
         EXPECT_EQ(d.search->Labels().totalGames, "6");
         EXPECT_EQ(d.search->Labels().selectedGames, "1");
       }},
  };
}

TEST(HostileDocumentsTest, EachAnswerIsReadForWhatItHolds) {
  sim::SimServer server(WorldWithVasya());
  const std::string host = "127.0.0.1:" + std::to_string(server.Start());
  const std::unique_ptr<Http> http = MakeCurlHttp({.connectTimeout = 1000ms, .stallTime = 5s});

  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    server.ClearFaults();
    Desk desk(host, *http);
    const std::vector<std::string> gamesBefore = desk.CurrentGames();

    server.SetFault(c.faultKey, {.body = c.body});
    EXPECT_EQ(c.send(desk), c.succeeds);
    server.ClearFaults();

    if (c.told.empty()) {
      EXPECT_EQ(desk.Told(), "");
    } else {
      EXPECT_THAT(desk.Told(), HasSubstr(c.told));
    }
    c.check(desk, gamesBefore);
  }
}

}  // namespace
}  // namespace tarn
