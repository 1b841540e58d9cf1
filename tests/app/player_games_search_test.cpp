/*
 * Tests the player games search against a simulated server. Each test feeds PlayerGamesQuery
 * values built by the fixture into ButtonSearchPlayerClick. It then checks the requests the server
 * counted, the rows left in the monitor's PlayerGames table, the labels and the competitor list.
 * The same alias and game range asked again causes no request, and filters on competitor, map and
 * side are recounted from the rows already fetched. A failed or invalid search leaves the earlier
 * alias, rows and labels in place.
 */
#include "app/player_games_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/http.h"
#include "platform/xml.h"
#include "sim/sim_server.h"
#include "sim/world.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class PlayerGamesSearchTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so server_ is started before search_ is given its
  // address. db_ and search_ come after dialogs_, clock_ and loader_, which they are handed.
  PlayerGamesSearchTest()
      : server_(testing::AlphaHistoryWorld()),
        db_(dialogs_, clock_),
        search_({loader_, dialogs_, db_, "127.0.0.1:" + std::to_string(server_.Start())}) {}

  // Runs before every test body, so each test starts with the form created in its own temporary
  // directory.
  void SetUp() override { db_.FormCreate(dir_.Path()); }

  // allGames true asks for the full game list and false for the running games only; every other
  // field keeps the query's default.
  PlayerGamesQuery Query(const std::string& alias, bool allGames = true) {
    PlayerGamesQuery query;
    query.alias = alias;
    query.allGames = allGames;
    return query;
  }

  // The shown games' ids, in the shown order.
  std::vector<int64_t> ShownIds() {
    // Rows are read in table order, so the result also checks the order the search leaves them in.
    std::vector<int64_t> ids;
    Table& games = db_.PlayerGames;
    for (int i = 0; i < games.RecordCount(); ++i) {
      ids.push_back(games.FieldAt(i, games.FieldIndex("game_id")).AsInt());
    }
    return ids;
  }

  // Selected, winnings, draws, defeats.
  std::vector<std::string> Statistics() {
    const PlayerGamesLabels& l = search_.Labels();
    return {l.selectedGames, l.winnings, l.draws, l.defeats};
  }

  // Counts player info requests only; game list requests are counted by the tests under their own
  // keys.
  int Fetches() { return server_.RequestCount(sim::XmlModeKey("player_info")); }

  sim::SimServer server_;
  testing::TempDir dir_;
  testing::RecordingDialogs dialogs_;
  testing::FixedClock clock_;
  // http_ must be declared before loader_, which is built from *http_.
  std::unique_ptr<Http> http_ = MakeCurlHttp();
  HttpXmlLoader loader_{*http_};
  TFormDBMonitor db_;
  PlayerGamesSearch search_;
};

TEST_F(PlayerGamesSearchTest, AFirstSearchFetchesAndSumsUpAndARepeatedOneFetchesNothing) {
  search_.ButtonSearchPlayerClick(Query("alpha"));
  EXPECT_EQ(Fetches(), 1);
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("games_all")), 1);
  EXPECT_THAT(ShownIds(), ElementsAre(100, 101, 102, 103, 104, 105));
  // Six games, of which one each is a win, a draw and a defeat.
  EXPECT_THAT(Statistics(), ElementsAre("6", "1", "1", "1"));
  const PlayerGamesLabels& labels = search_.Labels();
  EXPECT_EQ(labels.infoCaption, "Player Info - 42");
  EXPECT_EQ(labels.name, "Name of alpha");
  EXPECT_EQ(labels.glicko, "1700.5");
  EXPECT_EQ(labels.currentGames, "3");
  EXPECT_EQ(labels.totalGames, "6");
  // beta and BETA are one entry, in the form met first; the list is sorted.
  EXPECT_THAT(search_.Competitors(), ElementsAre("beta", "gamma", "o'neil"));

  search_.ButtonSearchPlayerClick(Query("alpha"));
  PlayerGamesQuery fromDate = Query("alpha");
  fromDate.fromDate = "2020-01-01 00:00:00";
  search_.ButtonSearchPlayerClick(fromDate);  // a new range: with a date, so mode 3
  // The plain repeat asked nothing, and the first dated query made the second fetch.
  EXPECT_EQ(Fetches(), 2);
  fromDate.fromDate = "2021-06-01 12:00:00";
  search_.ButtonSearchPlayerClick(fromDate);  // only the date changed
  // Moving the date within the dated range reuses what was fetched.
  EXPECT_EQ(Fetches(), 2);
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(PlayerGamesSearchTest, CurrentGamesCountTheRunningOnesAndLeaveTheTotalOpen) {
  search_.ButtonSearchPlayerClick(Query("alpha", false));
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("games_current")), 1);
  EXPECT_THAT(ShownIds(), ElementsAre(100, 101, 105));
  EXPECT_EQ(search_.Labels().currentGames, "3");
  EXPECT_EQ(search_.Labels().totalGames, "-");
  // None of the three running games counts as a win, draw or defeat.
  EXPECT_THAT(Statistics(), ElementsAre("3", "0", "0", "0"));
}

TEST_F(PlayerGamesSearchTest, NarrowingRecountsWithoutAskingTheServer) {
  search_.ButtonSearchPlayerClick(Query("alpha"));
  struct Case {
    std::string competitor, map;
    bool pl, fnu;
    std::vector<int64_t> ids;
    std::vector<std::string> statistics;
  };
  // A trailing * matches a prefix, so "Lion*" finds the same games as "Lion's Eye" and "g*" finds
  // gamma. Clearing pl leaves the fnu side, games 101 and 103.
  const Case cases[] = {
      {"beta", "", true, true, {100, 104}, {"2", "0", "0", "1"}},
      {"BETA", "", true, true, {102}, {"1", "1", "0", "0"}},  // the filter keeps letter case
      {"", "Eden", true, true, {100, 102, 103, 104}, {"4", "1", "1", "1"}},
      {"", "Lion's Eye", true, true, {101, 105}, {"2", "0", "0", "0"}},
      {"", "Lion*", true, true, {101, 105}, {"2", "0", "0", "0"}},
      {"o'neil", "", true, true, {105}, {"1", "0", "0", "0"}},
      {"", "", false, true, {101, 103}, {"2", "0", "1", "0"}},
      {"g*", "Eden", true, true, {103}, {"1", "0", "1", "0"}},
  };
  for (const Case& c : cases) {
    PlayerGamesQuery query = Query("alpha");
    query.competitor = c.competitor;
    query.map = c.map;
    query.pl = c.pl;
    query.fnu = c.fnu;
    search_.ButtonSearchPlayerClick(query);
    EXPECT_EQ(ShownIds(), c.ids) << c.competitor << " " << c.map;
    EXPECT_EQ(Statistics(), c.statistics) << c.competitor << " " << c.map;
  }
  // All eight narrowings together cost no request beyond the first search.
  EXPECT_EQ(Fetches(), 1);
  EXPECT_THAT(dialogs_.messages, IsEmpty());
}

TEST_F(PlayerGamesSearchTest, BothSidesUncheckedSaysSoAndShowsThePlSide) {
  search_.ButtonSearchPlayerClick(Query("alpha"));
  PlayerGamesQuery query = Query("alpha");
  query.pl = query.fnu = false;
  search_.ButtonSearchPlayerClick(query);
  EXPECT_THAT(dialogs_.messages, ElementsAre("Side can not be empty"));
  // These are the four games outside the fnu-only case of the narrowing test, so pl and fnu split
  // the six games between them.
  EXPECT_THAT(ShownIds(), ElementsAre(100, 102, 104, 105));
}

TEST_F(PlayerGamesSearchTest, AnAliasInOtherLettersShowsTheGamesUnderTheServersSpelling) {
  for (const std::string typed : {"ALPHA", "Alpha"}) {
    EXPECT_TRUE(search_.ButtonSearchPlayerClick(Query(typed)));
    EXPECT_EQ(search_.SearchedAlias(), "alpha");
    EXPECT_THAT(ShownIds(), ElementsAre(100, 101, 102, 103, 104, 105));
    EXPECT_THAT(Statistics(), ElementsAre("6", "1", "1", "1"));
  }
  // Each typed spelling made its own request, although both resolved to the same player.
  EXPECT_EQ(Fetches(), 2);
  // Searching again with the spelling the alias box now shows narrows without a request.
  PlayerGamesQuery query = Query("alpha");
  query.map = "Eden";
  EXPECT_TRUE(search_.ButtonSearchPlayerClick(query));
  EXPECT_EQ(Fetches(), 2);
  EXPECT_THAT(ShownIds(), ElementsAre(100, 102, 103, 104));
}

TEST_F(PlayerGamesSearchTest, AnAliasWithAnApostropheFiltersRight) {
  search_.ButtonSearchPlayerClick(Query("o'neil"));
  EXPECT_THAT(ShownIds(), ElementsAre(105));
  // alpha is the only competitor in game 105, the one game o'neil plays.
  EXPECT_THAT(search_.Competitors(), ElementsAre("alpha"));
}

TEST_F(PlayerGamesSearchTest, AWrongFromDateSaysSoAndChangesNothing) {
  search_.ButtonSearchPlayerClick(Query("alpha"));
  for (const std::string text :
       {"2024-13-01 00:00:00", "2024-02-30 00:00:00", "2024-01-01 12:  :00", "yesterday", "-",
        "2024-01-01 25:00:00", "2024--01"}) {
    PlayerGamesQuery query = Query("beta");
    query.fromDate = text;
    try {
      search_.ButtonSearchPlayerClick(query);
      ADD_FAILURE() << text << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), "'" + text + "' is not a valid date and time");
    }
  }
  // The date is checked before any request: the alias differs from the shown one, yet nothing was
  // fetched and the labels stay as they were.
  EXPECT_EQ(Fetches(), 1);
  EXPECT_THAT(ShownIds(), ElementsAre(100, 101, 102, 103, 104, 105));
  EXPECT_EQ(search_.Labels().infoCaption, "Player Info - 42");
}

TEST(PlayerGamesFromDateTest, TheMaskedBoxAndTypedTextsReadAsDates) {
  struct Case {
    std::string text;
    std::string expected;  // storage text; empty for no date
  };
  const Case cases[] = {
      {PlayerGamesQuery::kEmptyFromDate, ""},
      {"2024-05-01 13:04:05", "2024-05-01 13:04:05.000"},
      {"2024-05-01   :  :  ", "2024-05-01 00:00:00.000"},  // the mask's blanks for no time
      {"2024- 5- 1  9:04:05", "2024-05-01 09:04:05.000"},
      {"2024-5-1", "2024-05-01 00:00:00.000"},
      {"2024-05-01 9:30", "2024-05-01 09:30:00.000"},
  };
  for (const Case& c : cases) {
    const auto date = PlayerGamesSearch::ReadFromDate(c.text);
    EXPECT_EQ(date ? date->ToStorageText() : "", c.expected) << c.text;
  }
  // The time of day is cut to midnight and the text has no milliseconds, unlike the storage text.
  EXPECT_EQ(PlayerGamesSearch::TodayFromDate(*DateTime::FromFields(2026, 12, 11, 15, 30)),
            "2026-12-11 00:00:00");
}

TEST_F(PlayerGamesSearchTest, AFailedSearchLeavesThePageAsItWasAndCanBeRepeated) {
  search_.ButtonSearchPlayerClick(Query("alpha"));
  server_.SetFault(sim::XmlModeKey("player_info"), sim::Fault{{}, 500});
  // A failed player request returns false and shows a message instead of throwing.
  EXPECT_FALSE(search_.ButtonSearchPlayerClick(Query("beta")));
  EXPECT_THAT(dialogs_.messages, ElementsAre(HasSubstr("does not allowed")));
  EXPECT_EQ(search_.SearchedAlias(), "alpha");
  EXPECT_THAT(ShownIds(), ElementsAre(100, 101, 102, 103, 104, 105));
  EXPECT_EQ(search_.Labels().infoCaption, "Player Info - 42");

  // A game list that fails ends the search with its error, and nothing changes either.
  server_.ClearFaults();
  server_.SetFault(sim::XmlModeKey("games_all"), sim::Fault{{}, 500});
  // A game list failure throws to the caller instead of returning false.
  EXPECT_THROW(search_.ButtonSearchPlayerClick(Query("beta")), XmlLoadError);
  EXPECT_THAT(ShownIds(), ElementsAre(100, 101, 102, 103, 104, 105));

  server_.ClearFaults();
  search_.ButtonSearchPlayerClick(Query("beta"));
  EXPECT_EQ(search_.Labels().infoCaption, "Player Info - 7");
  EXPECT_THAT(ShownIds(), ElementsAre(100, 104));
}

TEST_F(PlayerGamesSearchTest, AnUnknownPlayerShowsAnEmptyPlayerAndNoGames) {
  search_.ButtonSearchPlayerClick(Query("alpha"));
  // An unknown player still counts as a successful search.
  EXPECT_TRUE(search_.ButtonSearchPlayerClick(Query("nobody")));
  EXPECT_EQ(search_.SearchedAlias(), "nobody");  // no spelling of the server's: as typed
  EXPECT_THAT(dialogs_.messages, ElementsAre("Player nobody not found"));
  EXPECT_EQ(search_.Labels().infoCaption, "Player Info - 0");
  EXPECT_EQ(search_.Labels().glicko, "");
  EXPECT_EQ(search_.Labels().score, "0");
  EXPECT_EQ(db_.PlayerGames.RecordCount(), 0);
  // The server answered: the same search again asks nothing.
  search_.ButtonSearchPlayerClick(Query("nobody"));
  // One request for alpha and one for nobody.
  EXPECT_EQ(Fetches(), 2);
}

TEST_F(PlayerGamesSearchTest, AnEmptyAliasChangesNothing) {
  search_.ButtonSearchPlayerClick(Query(""));
  EXPECT_EQ(Fetches(), 0);
  EXPECT_EQ(search_.Labels().infoCaption, "Player Info");
}

}  // namespace
}  // namespace tarn
