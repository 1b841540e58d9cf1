// The simulated server's requests, read with the program's own HTTP and XML code.
#include "sim/sim_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "platform/http.h"
#include "platform/xml.h"
#include "sim/answers.h"
#include "sim/scenario.h"
#include "support/temp_dir.h"

namespace tarn::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test gets a fresh SimServer over DemoWorld, started in SetUp. Members are built in
// declaration order, so http_ exists before loader_ takes a reference to it.
class SimServerTest : public ::testing::Test {
 protected:
  void SetUp() override { server_.Start(); }

  // Xml and Column ask the fixture's own server. The At forms take a base URL, so the same checks
  // can run against another server, such as one built from a scenario file.
  std::shared_ptr<const XmlDocument> Xml(const std::string& query) {
    return XmlAt(server_.BaseUrl(), query);
  }
  // Builds BASE + kXmlPath + "?" + query. Load throws XmlLoadError on a refused request, which
  // BadRequestsAreRefused relies on.
  std::shared_ptr<const XmlDocument> XmlAt(const std::string& base, const std::string& query) {
    return loader_.Load(base + kXmlPath + "?" + query);
  }
  std::vector<std::string> Column(const std::string& query, std::string_view attribute) {
    return ColumnAt(server_.BaseUrl(), query, attribute);
  }
  // The values of one attribute over the root's children.
  std::vector<std::string> ColumnAt(const std::string& base, const std::string& query,
                                    std::string_view attribute) {
    auto doc = XmlAt(base, query);
    std::vector<std::string> values;
    for (int i = 0; i < doc->Root().ChildCount(); ++i) {
      // A child without the attribute yields "(none)", so a missing attribute shows in the column
      // instead of shortening it.
      values.emplace_back(doc->Root().Child(i).Attribute(attribute).value_or("(none)"));
    }
    return values;
  }

  SimServer server_{DemoWorld()};
  // Five-second connect and stall times bound how long one request may keep a test waiting.
  std::unique_ptr<Http> http_ = MakeCurlHttp(
      {.connectTimeout = std::chrono::seconds(5), .stallTime = std::chrono::seconds(5)});
  HttpXmlLoader loader_{*http_};
};

TEST_F(SimServerTest, PlayerInfoByAliasByIdListAndUnknown) {
  // The alias goes URL-encoded in the query. Every attribute listed below must be present in the
  // answer, even one with an empty value.
  auto doc = Xml("mode=player_info&user_name=Lion%27s%20Mane");
  ASSERT_EQ(doc->Root().ChildCount(), 1);
  XmlElement player = doc->Root().Child(0);
  for (const char* attribute : {"id",           "name",
                                "country",      "email",
                                "alias",        "user_type",
                                "last_login",   "stat_score",
                                "stat_wins",    "stat_looses",
                                "stat_drawns",  "country_code",
                                "reg_date",     "player_occupation",
                                "score_exp",    "score_glicko",
                                "place_glicko", "place_exp",
                                "stat_active",  "avatar_state",
                                "gender",       "add_info"}) {
    EXPECT_TRUE(player.Attribute(attribute).has_value()) << attribute;
  }
  EXPECT_EQ(player.Attribute("alias"), "Lion's Mane");
  // A percent-encoded name with non-ASCII bytes finds player 1004.
  EXPECT_THAT(Column("mode=player_info&user_name=%C5%BDeljko", "id"), ElementsAre("1004"));
  // An id list is answered in the order given, and an id with no player, 99999 here, adds nothing.
  EXPECT_THAT(Column("mode=player_info&user_id=1002,99999,1001", "alias"),
              ElementsAre("Kestrel", "Vesper"));
  // Like the real service, other letters find the player; the answer spells him as he is.
  EXPECT_THAT(Column("mode=player_info&user_name=vesper", "alias"), ElementsAre("Vesper"));
  // An unknown or empty name is no error: the answer is an empty list.
  EXPECT_THAT(Column("mode=player_info&user_name=nobody", "id"), ElementsAre());
  EXPECT_THAT(Column("mode=player_info&user_name=", "id"), ElementsAre());
}

// A game element holds, in order, a settings child, a tournament child only when the game belongs
// to one, and then the two players.
TEST_F(SimServerTest, GameListsHaveSettingsOptionalTournamentAndTwoPlayers) {
  auto doc = Xml("mode=games_current&user_id=1001");
  ASSERT_EQ(doc->Root().ChildCount(), 10);
  XmlElement tournamentGame = doc->Root().Child(0);  // 52001, in tournament 15
  EXPECT_EQ(tournamentGame.Attribute("id"), "52001");
  EXPECT_EQ(tournamentGame.Child(0).Name(), "settings");
  EXPECT_EQ(tournamentGame.Child(0).Attribute("turn_limit"), "2000-01-04 12:00:00");
  EXPECT_EQ(tournamentGame.Child(1).Name(), "tournament");
  EXPECT_EQ(tournamentGame.Child(1).Attribute("id"), "15");
  EXPECT_EQ(tournamentGame.Child(2).Attribute("side"), "pl");
  EXPECT_EQ(tournamentGame.Child(3).Attribute("alias"), "Kestrel");
  // Without a tournament the players move up to children 1 and 2; here the competitor comes before
  // player 1001.
  XmlElement plainGame = doc->Root().Child(1);  // 52002, the competitor listed first
  EXPECT_EQ(plainGame.ChildCount(), 3);
  EXPECT_EQ(plainGame.Child(1).Attribute("alias"), "Lion's Mane");
  EXPECT_EQ(plainGame.Child(2).Attribute("id"), "1001");

  // Vesper is player 1001, so asking by name gives the same ten current games.
  EXPECT_EQ(Xml("mode=games_current&user_name=Vesper")->Root().ChildCount(), 10);
  // games_all holds at least 310 games for 1001. An id with no player gives an empty list, not an
  // error.
  EXPECT_GE(Xml("mode=games_all&user_id=1001")->Root().ChildCount(), 310);
  EXPECT_EQ(Xml("mode=games_all&user_id=4242")->Root().ChildCount(), 0);
}

// fromdate keeps a game when its start time or either player's latest turn falls after the given
// time.
TEST_F(SimServerTest, FromDateKeepsGamesStartedOrPlayedSince) {
  const SimTime now = SimNow();
  server_.Edit([now](World& world) {
    // Keeping only three games makes the expected id lists short and exact.
    world.games.erase(world.games.begin() + 3, world.games.end());  // three games are enough
    world.games[0].startTime = now - std::chrono::days(10);         // old, played recently
    world.games[0].players[0].turnDate = now - std::chrono::days(9);
    world.games[0].players[1].turnDate = now - std::chrono::hours(2);
    world.games[1].startTime = now - std::chrono::hours(1);  // new
    world.games[1].players[0].turnDate = world.games[1].players[1].turnDate =
        now - std::chrono::hours(1);
    world.games[2].startTime = now - std::chrono::days(10);  // old, quiet
    world.games[2].players[0].turnDate = world.games[2].players[1].turnDate =
        now - std::chrono::days(8);
  });
  // Ids are read from a snapshot after the edit, since the kept games are whatever the demo world
  // listed first.
  const std::string ids0 = std::to_string(server_.Snapshot().games[0].id);
  const std::string ids1 = std::to_string(server_.Snapshot().games[1].id);
  const std::string ids2 = std::to_string(server_.Snapshot().games[2].id);
  const std::string query = "mode=games_all&user_name=Vesper&fromdate=";
  // The server's time text has a space at index 10 between date and time; it is sent as %20 to
  // stay valid in the query.
  auto fromText = [](SimTime t) {
    std::string text = FormatServerTime(t);
    return text.replace(10, 1, "%20");
  };
  // 20 days back keeps all three games. 3 hours back drops the quiet one, 90 minutes back keeps
  // only the game started an hour ago, and a future time keeps none.
  EXPECT_THAT(Column(query + fromText(now - std::chrono::days(20)), "id"),
              ElementsAre(ids0, ids1, ids2));
  EXPECT_THAT(Column(query + fromText(now - std::chrono::hours(3)), "id"), ElementsAre(ids0, ids1));
  EXPECT_THAT(Column(query + fromText(now - std::chrono::minutes(90)), "id"), ElementsAre(ids1));
  EXPECT_THAT(Column(query + fromText(now + std::chrono::hours(1)), "id"), ElementsAre());
  // A date alone, the first ten characters, is accepted too and here keeps all three.
  EXPECT_THAT(Column(query + FormatServerTime(now - std::chrono::days(20)).substr(0, 10), "id"),
              ElementsAre(ids0, ids1, ids2));
}

// Each query must be refused with HTTP 400. The cases are an unknown or absent mode, player_info
// with neither name nor id, a non-numeric id, an empty item in an id list and month 13 in
// fromdate.
TEST_F(SimServerTest, BadRequestsAreRefused) {
  for (const char* query :
       {"mode=unknown", "", "mode=player_info", "mode=games_all&user_id=x",
        "mode=player_info&user_id=1,,2", "mode=games_current&user_id=1001&fromdate=2008-13-01"}) {
    // ADD_FAILURE runs only if Xml returns, that is, if the server accepted the query.
    try {
      Xml(query);
      ADD_FAILURE() << query;
    } catch (const XmlLoadError& error) {
      EXPECT_THAT(error.what(), HasSubstr("HTTP 400")) << query;
    }
  }
}

TEST_F(SimServerTest, TournamentListWithModerators) {
  auto doc = Xml("mode=tournament_list");
  std::map<std::string, int> moderators;
  for (int i = 0; i < doc->Root().ChildCount(); ++i) {
    XmlElement t = doc->Root().Child(i);
    for (const char* attribute : {"id", "name", "lastUpdated", "default_win_score", "type",
                                  "start_date", "accept_players", "status"}) {
      EXPECT_TRUE(t.Attribute(attribute).has_value()) << attribute;
    }
    // The child count of each tournament is kept by id, to compare three known tournaments below.
    moderators[std::string(*t.Attribute("id"))] = t.ChildCount();
    for (int m = 0; m < t.ChildCount(); ++m) EXPECT_EQ(t.Child(m).Name(), "moderator");
  }
  EXPECT_EQ(moderators["18"], 0);
  EXPECT_EQ(moderators["15"], 1);
  EXPECT_EQ(moderators["20"], 3);
}

TEST_F(SimServerTest, ReplayPreparationAndFiles) {
  const std::string base = server_.BaseUrl();
  // The preparation step answers plain text: OK for a known game, Error for an unknown or empty
  // id.
  EXPECT_EQ(http_->GetText(base + "/tarn/get_replay.php?act=getreplay&game_id=52001"), "OK");
  EXPECT_EQ(http_->GetText(base + "/tarn/get_replay.php?act=getreplay&game_id=1"), "Error");
  EXPECT_EQ(http_->GetText(base + "/tarn/get_replay.php?act=getreplay&game_id="), "Error");
  // A replay file is named game_ID_A_B.rep, and its bytes must equal ReplayBytes for the same
  // three numbers.
  EXPECT_EQ(http_->GetText(base + "/tarn/gamereplays/game_52007_31_30.rep"),
            ReplayBytes(52007, 31, 30));
  // No file stands behind any of these names. They are an unknown game, other numbers for a known
  // game, a negative number and a name with only two numbers.
  for (const char* missing : {"game_1_1_1.rep", "game_52007_40_40.rep", "game_52007_31_29.rep",
                              "game_52009_0_-1.rep", "game_52007_31.rep"}) {
    EXPECT_THROW(http_->GetText(base + "/tarn/gamereplays/" + missing), HttpError) << missing;
  }
  // The one file read plus the four well-formed missing names make 5.
  EXPECT_EQ(server_.RequestCount(kReplayFilesPath), 5);  // the malformed name never reached it
}

// Edit changes the world under a running server, and the next request shows the change with no
// restart.
TEST_F(SimServerTest, WorldChangesShowInTheNextDocument) {
  // Child 3 of the first current game, 52001, is its competitor, as the game-list test shows.
  auto competitorOf52001 = [this](std::string_view attribute) {
    auto doc = Xml("mode=games_current&user_id=1001");
    return std::string(doc->Root().Child(0).Child(3).Attribute(attribute).value_or(""));
  };
  // The competitor's move must raise his turn by one and set turn_date to the move's time.
  const int turnBefore = std::stoi(competitorOf52001("turn"));
  const SimTime moveTime = SimNow() + std::chrono::hours(1);
  server_.Edit([moveTime](World& world) { world.MoveCompetitor(52001, moveTime); });
  EXPECT_EQ(competitorOf52001("turn"), std::to_string(turnBefore + 1));
  EXPECT_EQ(competitorOf52001("turn_date"), FormatServerTime(moveTime));

  // Finishing 52001 as a win for 1001 takes it out of the current list, so ten games become nine.
  server_.Edit([](World& world) { world.FinishGame(52001, 1001, kWon); });
  EXPECT_EQ(Xml("mode=games_current&user_id=1001")->Root().ChildCount(), 9);
  // Three requests came from the helper and one from the line above. Counts are kept per mode key,
  // so games_all stays at 0.
  EXPECT_EQ(server_.RequestCount(XmlModeKey("games_current")), 4);
  EXPECT_EQ(server_.RequestCount(XmlModeKey("games_all")), 0);
}

// Up to `enough` bytes of the answer, read with a client of its own: this one may stop reading.
std::string FirstBytes(int port, const std::string& pathAndQuery, size_t enough) {
  std::string text;
  httplib::Client client("127.0.0.1", port);
  // httplib hands over the body in pieces. Returning false once `enough` bytes are in cancels the
  // transfer, so even an endless answer ends, and text keeps what arrived.
  client.Get(pathAndQuery, [&](const char* data, size_t size) {
    text.append(data, size);
    return text.size() < enough;
  });
  return text;
}

std::string ReadText(const std::filesystem::path& file) {
  // Reads the whole file as raw bytes.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each case runs twice. First the fault is set in code on the fixture's server. Then the same
// fault is written into a copy of the demo scenario and loaded into a second server, and both must
// answer alike.
TEST_F(SimServerTest, NewFaultsAnswerAsTheySayFromCodeAndFromAScenarioFile) {
  struct Case {
    // The fault as a scenario writes it, and as code sets it.
    const char* key;
    const char* fault;
    std::string codeKey;
    Fault codeFault;
    // check takes the server to ask, so one lambda serves both runs; it captures the fixture by
    // reference for its helpers.
    std::function<void(const SimServer& server)> check;
  };
  const std::string replay = "/tarn/gamereplays/game_52001_14_14.rep";
  const Case cases[] = {
      {"mode=games_current",
       "error_page",
       XmlModeKey("games_current"),
       {.body = Fault::Body::ErrorPage},
       [&](const SimServer& server) {
         // An error page still comes with status 200, so the loader parses it and the root is
         // <error> instead of <games>.
         auto doc = XmlAt(server.BaseUrl(), "mode=games_current&user_id=1001");  // status 200
         EXPECT_EQ(doc->Root().Name(), "error");
         EXPECT_EQ(doc->Root().Attribute("code"), "500");
         EXPECT_EQ(doc->Root().OwnText(), "Internal server error");
       }},
      {"mode=player_info",
       "other_player",
       XmlModeKey("player_info"),
       {.body = Fault::Body::OtherPlayer},
       [&](const SimServer& server) {
         // Under OtherPlayer each id answers with the player after it, so Vesper, 1001, gives
         // 1002.
         EXPECT_THAT(ColumnAt(server.BaseUrl(), "mode=player_info&user_name=Vesper", "id"),
                     ElementsAre("1002"));
         EXPECT_THAT(ColumnAt(server.BaseUrl(), "mode=player_info&user_id=1016,1002", "id"),
                     ElementsAre("1001", "1003"));  // the last player's next is the first
       }},
      {"mode=player_info",
       "extra_player",
       XmlModeKey("player_info"),
       {.body = Fault::Body::ExtraPlayer},
       [&](const SimServer& server) {
         // ExtraPlayer adds one player that was not asked for after the ones that were.
         EXPECT_THAT(ColumnAt(server.BaseUrl(), "mode=player_info&user_id=1002", "id"),
                     ElementsAre("1002", "1001"));
         EXPECT_THAT(ColumnAt(server.BaseUrl(), "mode=player_info&user_id=1001,1002", "id"),
                     ElementsAre("1001", "1002", "1003"));
       }},
      {"/tarn/gamereplays/",
       "slow:20000",
       kReplayFilesPath,
       {.bytesPerSecond = 20000},
       [&](const SimServer& server) {
         // A throttled answer must still arrive whole, byte for byte.
         EXPECT_EQ(http_->GetText(server.BaseUrl() + replay), ReplayBytes(52001, 14, 14));
       }},
      {"mode=games_all",
       "endless",
       XmlModeKey("games_all"),
       {.body = Fault::Body::Endless},
       [&](const SimServer& server) {
         // FirstBytes stops at 1 MiB; a reader waiting for the end of this answer would never
         // return.
         const std::string text = FirstBytes(
             server.Port(), std::string(kXmlPath) + "?mode=games_all&user_id=1001", 1 << 20);
         EXPECT_GE(text.size(), size_t(1) << 20);  // far beyond the 168 KB of the whole list
         EXPECT_THAT(text, ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<games>\n<game id=\"1\" "));
         // The stream keeps producing well-formed game elements, one per line, through id 5000.
         EXPECT_THAT(text, HasSubstr("\"/>\n<game id=\"5000\" "));
       }},
      {"mode=games_current",
       "missing_attribute",
       XmlModeKey("games_current"),
       {.body = Fault::Body::MissingAttribute},
       [&](const SimServer& server) {
         // Only the first game lacks its last attribute; everything else is as always.
         const std::string games = "mode=games_current&user_id=1001";
         // Only tourney is expected missing, and only on game 0; passiveRemainingTime shows that
         // the other attributes are kept on every game.
         const std::vector<std::string> tourney = ColumnAt(server.BaseUrl(), games, "tourney");
         ASSERT_GE(tourney.size(), 2u);
         EXPECT_EQ(tourney[0], "(none)");
         EXPECT_THAT(std::vector(tourney.begin() + 1, tourney.end()),
                     ::testing::Each(::testing::Ne("(none)")));
         EXPECT_THAT(ColumnAt(server.BaseUrl(), games, "passiveRemainingTime"),
                     ::testing::Each(::testing::Ne("(none)")));
       }},
      {"mode=tournament_list",
       "error_message",
       XmlModeKey("tournament_list"),
       {.body = Fault::Body::ErrorMessage},
       [&](const SimServer& server) {
         // Read raw so the bytes are compared exactly: no XML declaration, and the message sits in
         // an attribute.
         EXPECT_EQ(FirstBytes(server.Port(), std::string(kXmlPath) + "?mode=tournament_list", 200),
                   "<error code=\"500\" message=\"Database down\"/>");
       }},
      {"mode=player_info",
       "bare_error",
       XmlModeKey("player_info"),
       {.body = Fault::Body::BareError},
       [&](const SimServer& server) {
         // The whole answer is an element with neither code nor message.
         EXPECT_EQ(FirstBytes(server.Port(),
                              std::string(kXmlPath) + "?mode=player_info&user_id=1001", 200),
                   "<Error/>");
       }},
      {"/tarn/prokladko/xml_server_v2.php",
       "windows_1251",
       kXmlPath,
       {.body = Fault::Body::Windows1251},
       [&](const SimServer& server) {
         // Fetched raw, since the header and the declared encoding are what is checked.
         const auto answer = httplib::Client("127.0.0.1", server.Port())
                                 .Get(std::string(kXmlPath) + "?mode=player_info&user_id=1001");
         ASSERT_TRUE(answer);
         // Only the declaration names windows-1251; the Content-Type carries no charset.
         EXPECT_EQ(answer->get_header_value("Content-Type"), "text/xml");
         EXPECT_THAT(answer->body, ::testing::StartsWith("<?xml version=\"1.0\" "
                                                         "encoding=\"windows-1251\"?>"));
         // An ASCII alias is the same in either encoding, so it can be searched for as is.
         EXPECT_THAT(answer->body, HasSubstr("alias=\"Vesper\""));
       }},
      {"mode=games_current",
       "charset_1251",
       XmlModeKey("games_current"),
       {.body = Fault::Body::Charset1251},
       [&](const SimServer& server) {
         const auto answer = httplib::Client("127.0.0.1", server.Port())
                                 .Get(std::string(kXmlPath) + "?mode=games_current&user_id=1001");
         ASSERT_TRUE(answer);
         // Here the charset is in the header alone, and the body starts without a declaration.
         EXPECT_EQ(answer->get_header_value("Content-Type"), "text/xml; charset=windows-1251");
         EXPECT_THAT(answer->body, ::testing::StartsWith("<games>"));
       }},
      {"mode=games_current",
       "unknown_encoding",
       XmlModeKey("games_current"),
       {.body = Fault::Body::UnknownEncoding},
       [&](const SimServer& server) {
         // Read raw, since the check is on the declaration's bytes.
         EXPECT_THAT(FirstBytes(server.Port(),
                                std::string(kXmlPath) + "?mode=games_current&user_id=1001", 100),
                     ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"x-tarn-unknown\"?>"));
       }},
      {"mode=games_current",
       "impossible_date",
       XmlModeKey("games_current"),
       {.body = Fault::Body::ImpossibleDate},
       [&](const SimServer& server) {
         // Only the first game's two turn dates are impossible.
         const std::string list = FirstBytes(
             server.Port(), std::string(kXmlPath) + "?mode=games_current&user_id=1001", 1 << 20);
         // Counts occurrences of the impossible turn date, searching again from at + 1 so that
         // each match is counted once.
         const auto impossibleIn = [](std::string_view text) {
           int count = 0;
           for (size_t at = text.find("turn_date=\"2008-02-30 25:61:61\"");
                at != std::string_view::npos;
                at = text.find("turn_date=\"2008-02-30 25:61:61\"", at + 1)) {
             ++count;
           }
           return count;
         };
         // The end of the first game. The assertion below makes sure a second game exists, so
         // "only the first" has something to compare with.
         const size_t firstGameEnd = list.find("</game>");
         ASSERT_NE(list.find("</game>", firstGameEnd + 1), std::string::npos);
         // Both impossible dates lie in the first game, and the whole list holds no others.
         EXPECT_EQ(impossibleIn(std::string_view(list).substr(0, firstGameEnd)), 2);
         EXPECT_EQ(impossibleIn(list), 2);
       }},
      {"mode=games_all",
       "same_game_id",
       XmlModeKey("games_all"),
       {.body = Fault::Body::SameGameId},
       [&](const SimServer& server) {
         // Under SameGameId every game carries the first game's id.
         const std::vector<std::string> ids =
             ColumnAt(server.BaseUrl(), "mode=games_all&user_id=1001", "id");
         ASSERT_GE(ids.size(), 2u);
         EXPECT_THAT(ids, ::testing::Each(ids[0]));
       }},
  };
  // The demo scenario's text is the base each case adds its fault to.
  const std::string demo = ReadText(TARN_SIM_SCENARIO_DIR "/demo.json");
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.fault);
    // The fault is cleared after each check, so faults never pile up on the fixture's server.
    server_.SetFault(c.codeKey, c.codeFault);
    c.check(server_);
    server_.ClearFaults();

    std::string scenario = demo;
    // Inserts a "faults" member before the last '}', which closes the scenario's top-level object.
    // The leading comma needs that object to hold a member already.
    scenario.insert(scenario.rfind('}'),
                    std::string(",\n \"faults\": {\"") + c.key + "\": \"" + c.fault + "\"}\n");
    // The temporary ofstream flushes and closes at the end of the statement, before LoadScenario
    // reads the file.
    std::ofstream(dir / "faulty.json") << scenario;
    Scenario loaded = LoadScenario(dir / "faulty.json");
    // A second server on a port of its own, built from the file's world and faults.
    SimServer faulty(std::move(loaded.world), std::move(loaded.faults));
    faulty.Start();
    c.check(faulty);
  }
}

// Stop must cut off answers still streaming, endless or merely throttled, rather than wait for
// them to finish.
TEST_F(SimServerTest, StopEndsAnswersStillBeingSent) {
  const std::string list = std::string(kXmlPath) + "?mode=games_all&user_id=1001";
  for (const Fault& fault :
       {Fault{.body = Fault::Body::Endless},
        Fault{.body = Fault::Body::Endless, .bytesPerSecond = 100}, Fault{.bytesPerSecond = 10}}) {
    // A fresh server for each fault, with the fault given at construction.
    SimServer server(DemoWorld(), {{XmlModeKey("games_all"), fault}});
    server.Start();
    // The promise tells the main thread that bytes have started arriving, so Stop lands in the
    // middle of an answer.
    std::promise<void> receiving;
    bool received = false;
    bool complete = true;
    std::thread client([&] {
      httplib::Client http("127.0.0.1", server.Port());
      // Get yields a false result when the transfer does not complete, so complete turns false
      // once Stop breaks the answer.
      complete = bool(http.Get(list, [&](const char*, size_t) {
        if (!received) receiving.set_value();
        received = true;
        return true;
      }));
      // Also sets the promise when the request ended before any bytes came, so the main thread
      // never waits forever.
      if (!received) receiving.set_value();
    });
    receiving.get_future().wait();
    server.Stop();
    // received and complete are written only by the client thread, and join orders those writes
    // before the reads below.
    client.join();
    EXPECT_TRUE(received);
    EXPECT_FALSE(complete);
  }
}

}  // namespace
}  // namespace tarn::sim
