/*
 * Drives the monitor against the simulated game server over loopback with the real HTTP client,
 * one scenario per test. Each test builds the store and monitor through Start, which runs the
 * start-up lookup. It then ticks the timer, edits the simulated world, sets server faults or moves
 * the clock. Afterwards it reads back the Players and CurrentGames tables, the alert list, the
 * dialogs and LastCheck. RewritingHttp sits between the loader and the network so a test can edit
 * an answer's text on its way in. The first tick after Start is the quiet load that later ticks
 * compare against, so most tests tick once before changing anything.
 */
#include "app/monitor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/http.h"
#include "platform/registry.h"
#include "platform/system_time_zone.h"
#include "platform/xml.h"
#include "sim/sim_server.h"
#include "sim/world.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/monitor_fixture.h"
#include "support/sim_worlds.h"
#include "support/step_request_runner.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using namespace std::chrono_literals;

// Keeps every tray icon in the order it was set, so a test can count how often the alert icon was
// shown. Caption changes are dropped because tests read Caption() from the monitor.
class RecordingView : public MonitorView {
 public:
  // Appends rather than replaces, so two alerts in a row give two entries even when the icon name
  // is the same.
  void ChangeImageTray(const std::string& icon) override { icons.push_back(icon); }
  void CaptionChanged(const std::string&) override {}
  std::vector<std::string> icons;
};

// The real HTTP client, with the answers edited on the way in, for documents the simulated
// server would never send.
class RewritingHttp : public Http {
 public:
  // Only text answers pass through rewrite; files fetched by GetToFile go through unchanged, so an
  // edit never touches a download.
  std::string GetText(const std::string& url) override { return rewrite(http_->GetText(url)); }
  std::string GetToFile(const std::string& url, const std::filesystem::path& file) override {
    return http_->GetToFile(url, file);
  }
  // Starts as the identity. A test that installs an editing lambda puts the identity back itself,
  // because the same object serves every later request in that test.
  std::function<std::string(std::string)> rewrite = [](std::string text) { return text; };

 private:
  // A small limit on documents, so an endless answer is refused quickly.
  std::unique_ptr<Http> http_ =
      MakeCurlHttp({.connectTimeout = 2000ms, .stallTime = 5s, .maxTextBytes = 1 << 20});
};

// The fixture's world, clock, dialogs, profile folder and server come from MonitorFixture; the
// members below add the monitor's own view, HTTP stack and store.
class MonitorTest : public testing::MonitorFixture {
 protected:
  // With a runner, the requests wait for the test to step them.
  void Start(RequestRunner* runner = nullptr) {
    // A fresh store on the same data folder each time, so calling Start again after resetting
    // monitor_ and db_ behaves like a restart over the files left on disk.
    db_ = std::make_unique<TFormDBMonitor>(dialogs_, clock_);
    db_->FormCreate(dir_ / "data");
    // With runner null the requests run inline. With a StepRequestRunner they wait until the test
    // fetches and applies them.
    monitor_ =
        std::make_unique<Monitor>(MonitorServices{*db_, loader_, dialogs_, clock_, env_, registry_,
                                                  bias_, host_, "HH:mm:ss", runner},
                                  &view_);
    // Runs the start-up's player lookup and reads the periods, but no game list is loaded until
    // the first Timer1Timer.
    monitor_->PrepareStartup();
  }

  // The alert list flattened to one line per item, in display order, so whole sequences can be
  // matched with ElementsAre.
  std::vector<std::string> Messages() {
    std::vector<std::string> lines;
    const TAlertMessages& messages = monitor_->Alerts().Messages();
    for (int i = 0; i < messages.Count(); ++i) lines.push_back(OneLineText(messages.Item(i)));
    return lines;
  }

  // Every Players row as "id alias current|no", in append order.
  std::string CurrentMarks() {
    // Builds text such as "42 alpha current, 7 beta no", which catches both a duplicated row and a
    // second current mark in one comparison.
    std::string marks;
    Table& players = db_->Players;
    // Records are numbered from 1. SetRecNo moves the table's own current record, so after this
    // the Players table rests on its last row.
    for (int r = 1; r <= players.RecordCount(); ++r) {
      players.SetRecNo(r);
      if (!marks.empty()) marks += ", ";
      marks += players.Field("player_id").AsText() + " " + players.Field("alies").AsText() +
               (players.Field("current").AsBool() ? " current" : " no");
    }
    return marks;
  }

  // Ids rather than whole rows, because these tests only ask which games are stored.
  std::vector<int64_t> StoredGameIds() {
    std::vector<int64_t> ids;
    Table& games = db_->CurrentGames;
    for (int r = 1; r <= games.RecordCount(); ++r) {
      games.SetRecNo(r);
      ids.push_back(games.Field("game_id").AsInt());
    }
    // Sorted so the comparison ignores the order in which the store appended or deleted rows.
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // Every request under the XML path then answers 503 until the faults are cleared, whichever mode
  // it asks for.
  void Down() { server_.SetFault(sim::kXmlPath, sim::Fault{0ms, 503}); }

  RecordingView view_;
  // Taken once per test; the error boxes begin with this host, so tests match on it.
  std::string host_ = ServerHost();
  RewritingHttp http_;
  // Declared after http_ on purpose: members are built in declaration order, and the loader needs
  // a constructed client.
  HttpXmlLoader loader_{http_};
  // Held by pointer so a test can reset and rebuild both. Tests always reset monitor_ before db_.
  std::unique_ptr<TFormDBMonitor> db_;
  std::unique_ptr<Monitor> monitor_;
};

TEST_F(MonitorTest, FirstStartStoresThePlayerAndTheFirstTickLoadsEveryGameQuietly) {
  Start();
  // The zone is decided at the first start from the fixture's system time zone, before any game is
  // stored.
  EXPECT_EQ(db_->GlobalSettings.Field("time_zone_index").AsInt(), 15);  // the system's GMT+1
  EXPECT_EQ(db_->GlobalSettings.Field("time_zone_h").AsInt(), 1);
  // The caption carries alias and rating only once the lookup succeeded; compare the test with the
  // server down.
  EXPECT_EQ(monitor_->Caption(), "Tarn Monitor - alpha - 1700.5");
  ASSERT_TRUE(db_->Players.Locate("current", true));
  EXPECT_EQ(db_->Players.Field("alies").AsText(), "alpha");
  EXPECT_EQ(db_->Tournaments.RecordCount(), 2);  // tournament 1 is left out

  EXPECT_EQ(monitor_->Timer1Timer(), 10 * 60000);  // the delivered ten-minute period
  EXPECT_FALSE(monitor_->FirstRun());
  EXPECT_EQ(db_->CurrentGames.RecNo(), 1);  // a fresh list starts at its top
  EXPECT_THAT(StoredGameIds(), ElementsAre(100, 101));
  // A zero summary, not one "New game" line per game, because the first load stores games without
  // announcing them.
  EXPECT_THAT(Messages(), ElementsAre("12:12:09 Checking result: New games: 0 Updated games: 0 "
                                      "Finished games: 0"));
  // No tray alert is raised by the quiet load.
  EXPECT_THAT(view_.icons, IsEmpty());
  EXPECT_THAT(dialogs_.messages, IsEmpty());
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(MonitorTest, ChecksAnnounceCompetitorMovesNewAndFinishedGamesButNotOwnMoves) {
  Start();
  // The quiet load; the edits below are measured against what it stored.
  monitor_->Timer1Timer();
  server_.Edit([](sim::World& w) {
    w.MoveCompetitor(100);
    w.MoveOwn(101);
  });
  // Beta's move in 100 is announced; alpha's own move in 101 is only stored.
  monitor_->Timer1Timer();
  // The first item is the first load's summary.
  EXPECT_THAT(Messages(), ElementsAre(::testing::_, "12:12:09 Updated game: with beta on Eden"));
  ASSERT_TRUE(db_->CurrentGames.Locate("game_id", 101));
  EXPECT_EQ(db_->CurrentGames.Field("own_turn").AsInt(), 5);  // stored without a message

  server_.Edit([](sim::World& w) {
    w.StartGame(testing::MakeGame(102, 9, "pl", 42, "iron"));
    w.FinishGame(100, 42, sim::kWon);
  });
  monitor_->Timer1Timer();
  const auto& messages = monitor_->Alerts().Messages();
  // Four items: the first summary, beta's move in 100, the new game 102 and the finish of 100.
  ASSERT_EQ(messages.Count(), 4);
  EXPECT_EQ(OneLineText(messages.Item(2)), "12:12:09 New game: with delta on Station \"Thunder\"");
  EXPECT_EQ(messages.Item(2).ImageIndex(), 1);  // alpha plays "fnu" there
  EXPECT_EQ(OneLineText(messages.Item(3)), "12:12:09 Finished game: with beta on Eden");
  EXPECT_EQ(messages.Item(3).ImageIndex(), 0);
  // MessageCount follows the alert list, here 4.
  EXPECT_EQ(monitor_->MessageCount(), 4);
  // The newest item, the fourth, is selected after the tick that added it.
  EXPECT_EQ(monitor_->Alerts().Selected(), 4);
  EXPECT_TRUE(monitor_->TrayAlert());
  // One alert icon for each tick that announced something, two in all.
  EXPECT_THAT(view_.icons, ElementsAre("tarnMon2.ico", "tarnMon2.ico"));
  EXPECT_THAT(StoredGameIds(), ElementsAre(101, 102));

  monitor_->Timer1Timer();  // nothing changed on the server
  EXPECT_EQ(monitor_->Alerts().Messages().Count(), 4);
  EXPECT_EQ(view_.icons.size(), 2u);

  // Closing the alert window ends the tray alert and sets the normal icon back.
  monitor_->Alerts().Close();
  EXPECT_FALSE(monitor_->TrayAlert());
  EXPECT_EQ(view_.icons.back(), "tarnMon.ico");
}

TEST_F(MonitorTest, AfterDeletingTheGamesACheckAnnouncesEachAsNewAndALoadDoesNot) {
  Start();
  monitor_->Timer1Timer();
  // With nothing stored, the next check finds every server game new.
  ASSERT_TRUE(monitor_->DeleteCurrentGames());
  EXPECT_THAT(StoredGameIds(), IsEmpty());
  monitor_->Timer1Timer();
  EXPECT_THAT(Messages(), ElementsAre(::testing::_, "12:12:09 New game: with beta on Eden",
                                      "12:12:09 New game: with gamma on Lion's Eye"));

  ASSERT_TRUE(monitor_->DeleteCurrentGames());
  // The load stores the games again quietly. Afterwards the alert list holds only its zero
  // summary; the two "New game" lines are gone.
  ASSERT_TRUE(monitor_->LoadCurrentGames());
  EXPECT_THAT(Messages(), ElementsAre("12:12:09 Checking result: New games: 0 Updated games: 0 "
                                      "Finished games: 0"));
  EXPECT_THAT(StoredGameIds(), ElementsAre(100, 101));
}

TEST_F(MonitorTest, AnUnreachableServerChangesNothingAndTheNextTickAfterItWorks) {
  // Down before Start, so the start-up's player lookup already fails.
  Down();
  Start();
  TS_CURRGAME stored;  // left from an earlier run
  stored.game_id = 99;
  stored.own_side = "pl";
  stored.competitor_name = "beta";
  // A game the server no longer lists, so the first good check must count it finished.
  db_->InsertCurrentGame(stored);
  EXPECT_THAT(dialogs_.messages, IsEmpty());  // the first check's failure waits for its retry
  // No rating in the caption, since the lookup never succeeded.
  EXPECT_EQ(monitor_->Caption(), "Tarn Monitor - alpha");

  EXPECT_EQ(monitor_->CheckInterval(), 10 * 60000);  // the periods were still read
  // The quiet first load has not happened yet, so it is tried again every minute.
  EXPECT_EQ(monitor_->Timer1Timer(), 60000);
  EXPECT_EQ(monitor_->Timer1Timer(), 60000);
  // The box comes with the first tick, which is the retry of the start's failed check. The second
  // tick, of the same outage, adds none.
  EXPECT_THAT(dialogs_.messages, ElementsAre(StartsWith(host_ + " does not allowed\n")));
  EXPECT_TRUE(monitor_->FirstRun());
  EXPECT_THAT(StoredGameIds(), ElementsAre(99));
  EXPECT_THAT(Messages(), IsEmpty());
  // No server client has been set up while the player is still unknown.
  EXPECT_EQ(monitor_->ServerClient(), nullptr);

  server_.ClearFaults();
  // Once the server answers, the interval goes back to the configured ten minutes.
  EXPECT_EQ(monitor_->Timer1Timer(), 10 * 60000);
  // The pending first load counts its changes in the summary only: 100 and 101 are new, and the
  // leftover 99 is finished, with no separate lines.
  EXPECT_THAT(Messages(), ElementsAre("12:12:09 Checking result: New games: 2 Updated games: 0 "
                                      "Finished games: 1"));
  EXPECT_THAT(StoredGameIds(), ElementsAre(100, 101));
  EXPECT_EQ(monitor_->Caption(), "Tarn Monitor - alpha - 1700.5");  // stored once reachable
}

// The first load is done before the faults, so failures here are those of an ordinary check, not
// of the start.
TEST_F(MonitorTest, ABrokenDocumentEndsTheTickAndLeavesTheGamesAsTheyWere) {
  Start();
  monitor_->Timer1Timer();
  // A real finish waits on the server while the list is broken, to show it is announced once a
  // list arrives.
  server_.Edit([](sim::World& w) { w.FinishGame(100, 42, sim::kLost); });
  for (const auto body : {sim::Fault::Body::Truncated, sim::Fault::Body::Malformed,
                          sim::Fault::Body::ClosedConnection}) {
    server_.SetFault(sim::XmlModeKey("games_current"), sim::Fault{0ms, 0, body});
    // A broken list keeps the ten-minute period; only a pending first load is retried every
    // minute.
    EXPECT_EQ(monitor_->Timer1Timer(), 10 * 60000);
    server_.ClearFaults();
  }
  EXPECT_EQ(dialogs_.errors.size(), 1u);  // one outage, whatever its causes
  EXPECT_THAT(StoredGameIds(), ElementsAre(100, 101));
  // Just the first summary: nothing was announced from a broken document.
  EXPECT_EQ(monitor_->Alerts().Messages().Count(), 1);

  monitor_->Timer1Timer();
  // The first good list after the faults announces the finish that was waiting.
  EXPECT_THAT(Messages(), ElementsAre(::testing::_, "12:12:09 Finished game: with beta on Eden"));
}

// Whatever the server answers instead of the game list, the stored games stay as they were and
// nothing is announced; the next good answer is checked as usual.
TEST_F(MonitorTest, HostileGameListAnswersChangeNothing) {
  using Body = sim::Fault::Body;
  // Each case pairs a fault on the game list with a piece of the error text the user is shown.
  const struct {
    const char* what;
    sim::Fault fault;
    const char* error;
  } cases[] = {
      {"an error page", {0ms, 0, Body::ErrorPage}, "with an error: Internal server error"},
      {"a 404", {0ms, 404}, "404"},
      {"an endless list", {0ms, 0, Body::Endless}, "over the limit"},
      {"a truncated list", {0ms, 0, Body::Truncated}, "broken off"},
      {"a connection closed at once", {0ms, 0, Body::ClosedConnection}, "without an answer"},
  };
  Start();
  // The quiet load comes first, so each case has stored games it could disturb.
  monitor_->Timer1Timer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared per case, so each expectation sees only that case's box.
    dialogs_.errors.clear();
    server_.SetFault(sim::XmlModeKey("games_current"), c.fault);
    // A direct Check shows its own box each time, unlike the timer's one box per outage.
    EXPECT_FALSE(monitor_->Check());
    server_.ClearFaults();
    EXPECT_THAT(dialogs_.errors, ElementsAre(HasSubstr(c.error)));
    EXPECT_THAT(StoredGameIds(), ElementsAre(100, 101));
    // Only the first summary is there; no case announced anything.
    EXPECT_EQ(monitor_->Alerts().Messages().Count(), 1);
  }
  // A slow but steady line is no fault.
  server_.SetFault(sim::XmlModeKey("games_current"), sim::Fault{.bytesPerSecond = 4000});
  // A real move under the slow fault, to show the slow answer is read in full and compared.
  server_.Edit([](sim::World& w) { w.MoveCompetitor(100); });
  EXPECT_TRUE(monitor_->Check());
  // A plain string given to EXPECT_THAT acts as an equality matcher.
  EXPECT_THAT(Messages().back(), "12:12:09 Updated game: with beta on Eden");
}

TEST_F(MonitorTest, APlayersRefreshAnsweredWithOtherPlayersTouchesOnlyTheirOwnRows) {
  Start();
  monitor_->Timer1Timer();
  // The first refresh stores the competitors beta and gamma, so there are rows an answer about
  // others could disturb.
  ASSERT_TRUE(monitor_->UpdatePlayers());
  const std::string rows = CurrentMarks();
  // With answers naming a player that was not asked for, the refresh still reports success, but
  // every row reads as before.
  for (const auto body : {sim::Fault::Body::OtherPlayer, sim::Fault::Body::ExtraPlayer}) {
    server_.SetFault(sim::XmlModeKey("player_info"), sim::Fault{0ms, 0, body});
    EXPECT_TRUE(monitor_->UpdatePlayers());
    EXPECT_EQ(CurrentMarks(), rows);
  }
  server_.SetFault(sim::XmlModeKey("player_info"), sim::Fault{0ms, 0, sim::Fault::Body::ErrorPage});
  // An error page fails the refresh, and the rows stay unchanged.
  EXPECT_FALSE(monitor_->UpdatePlayers());
  EXPECT_EQ(CurrentMarks(), rows);
  EXPECT_THAT(dialogs_.messages,
              ::testing::Contains(StartsWith(host_ + " does not allowed\nThe server answered")));
}

TEST_F(MonitorTest, AnUnknownAliasIsReportedAndNothingIsChecked) {
  // The profile names an alias the simulated server does not know.
  testing::WriteText(dir_ / "profile" / "Tarn Frontlines" / "settings.ini",
                     "[misc]\nlast_network_alias=ghost\n");
  Start();
  // No current row is stored for an alias the server does not know.
  EXPECT_FALSE(db_->Players.Locate("current", true));
  monitor_->Timer1Timer();
  monitor_->Timer1Timer();
  EXPECT_THAT(dialogs_.messages, ElementsAre("Player ghost not found"));  // once, at the retry
  EXPECT_THAT(StoredGameIds(), IsEmpty());
  EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(MonitorTest, ANewMonitoredPlayerTakesOverWithoutAnnouncingTheOldGamesAsFinished) {
  Start();
  monitor_->Timer1Timer();
  // Game 103 goes to gamma's list, so the switch below has a game only he plays.
  server_.Edit([](sim::World& w) { w.StartGame(testing::MakeGame(103, 8, "fnu", 9, "swamp")); });
  ASSERT_TRUE(monitor_->SaveMonitoredPlayer("gamma"));
  EXPECT_EQ(monitor_->MonitoredAlias(), "gamma");
  EXPECT_EQ(monitor_->Caption(), "Tarn Monitor - gamma - 1600");
  // Gamma's games replace alpha's: 101 (alpha and gamma) and 103; 100, alpha against beta, is
  // dropped without being counted finished.
  EXPECT_THAT(StoredGameIds(), ElementsAre(101, 103));
  // Alpha keeps his row without the current mark; gamma's row is the current one.
  EXPECT_EQ(CurrentMarks(), "42 alpha no, 8 gamma current");

  monitor_->Timer1Timer();
  EXPECT_EQ(monitor_->Alerts().Messages().Count(), 1);  // only the first summary
  EXPECT_THAT(dialogs_.messages, IsEmpty());

  const int lookups = server_.RequestCount(sim::XmlModeKey("player_info"));
  ASSERT_TRUE(monitor_->SaveMonitoredPlayer("gamma"));  // the same player: nothing to fetch
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("player_info")), lookups);
  // An unknown alias is refused and the monitored player stays gamma.
  EXPECT_FALSE(monitor_->SaveMonitoredPlayer("ghost"));
  EXPECT_EQ(monitor_->MonitoredAlias(), "gamma");
}

TEST_F(MonitorTest, PlayersAreRefreshedOnlyStrictlyAfterTheirTime) {
  // The store is prepared before Start so the start reads a last_sync one day old.
  db_ = std::make_unique<TFormDBMonitor>(dialogs_, clock_);
  db_->FormCreate(dir_ / "data");
  db_->GlobalSettings.Edit();
  db_->GlobalSettings.SetField("last_sync", DateTime(clock_.now.Days() - 1.0));
  db_->GlobalSettings.Post();
  // Closed so the store built by Start reads the value from disk.
  db_->Close();
  Start();
  // Next refresh = last_sync + 1 day, which is exactly now.
  ASSERT_EQ(monitor_->NextPlayersRefresh().TotalMilliseconds(), clock_.now.TotalMilliseconds());

  monitor_->Timer1Timer();
  const int lookups = server_.RequestCount(sim::XmlModeKey("player_info"));
  // One second later, 1.0 / 86400 of a day, puts the clock strictly past the due time.
  clock_.now = DateTime(clock_.now.Days() + 1.0 / 86400);
  // A new rating for beta on the server, to see the refresh store it.
  server_.Edit([](sim::World& w) { w.AddPlayer(testing::MakePlayer(7, "beta", "1999")); });
  monitor_->Timer1Timer();
  EXPECT_GT(server_.RequestCount(sim::XmlModeKey("player_info")), lookups);
  ASSERT_TRUE(db_->Players.Locate("player_id", 7));  // competitors were added and filled
  EXPECT_EQ(db_->Players.Field("score_glicko").AsText(), "1999");
  EXPECT_TRUE(db_->GlobalSettings.Field("last_sync").AsDateTime().SameSecond(clock_.now));
  // The next refresh is set one day after this one.
  EXPECT_TRUE(monitor_->NextPlayersRefresh().SameSecond(DateTime(clock_.now.Days() + 1.0)));
}

TEST_F(MonitorTest, EveryTickLeavesItsChangesOnDisk) {
  Start();
  monitor_->Timer1Timer();
  server_.Edit([](sim::World& w) { w.FinishGame(101, 42, sim::kLost); });
  // The tick that stores the finish of 101 is the last write before the second store reads the
  // files.
  monitor_->Timer1Timer();

  // A second store over the same files sees what a process killed now would leave behind.
  testing::RecordingDialogs otherDialogs;
  // Opened while the first store is still open, so only what is already written to the files is
  // seen.
  TFormDBMonitor onDisk(otherDialogs, clock_);
  onDisk.FormCreate(dir_ / "data");
  // Only 100 is on disk: the finish of 101 was written by the tick itself.
  EXPECT_EQ(onDisk.CurrentGames.RecordCount(), 1);
  EXPECT_TRUE(onDisk.CurrentGames.Locate("game_id", 100));
  EXPECT_TRUE(onDisk.Players.Locate("current", true));
  EXPECT_THAT(otherDialogs.errors, IsEmpty());
}

TEST_F(MonitorTest, AnUnreadableGameIsLeftOutAndReportedWithoutHidingTheOthers) {
  Start();
  monitor_->Timer1Timer();
  server_.Edit([](sim::World& w) {
    // Only this element of the list becomes unreadable; the other changes show the rest of the
    // list is still applied.
    w.GetGame(101).players[1].status = 40000;  // alpha's status there is no small integer
    w.MoveCompetitor(100);
    w.StartGame(testing::MakeGame(102, 9, "pl", 42, "iron"));
  });
  // False because one element could not be read, even though the others were applied.
  EXPECT_FALSE(monitor_->Check());
  // 101 is neither announced finished nor deleted; the others are announced as usual.
  EXPECT_THAT(Messages(), ElementsAre(::testing::_, "12:12:09 Updated game: with beta on Eden",
                                      "12:12:09 New game: with delta on Station \"Thunder\""));
  // 101 stays stored: an element that cannot be read is not taken as a finished game.
  EXPECT_THAT(StoredGameIds(), ElementsAre(100, 101, 102));
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  // The box names the game by its id when the id could still be read.
  EXPECT_THAT(dialogs_.errors[0], HasSubstr("Game 101: "));
  EXPECT_THAT(dialogs_.errors[0], HasSubstr("'status'"));

  // With the id unreadable too, the check cannot tell which game it was: nothing is finished.
  server_.Edit([](sim::World& w) {
    // 100 finishes on the server while 101 is mended.
    w.FinishGame(100, 42, sim::kWon);
    w.GetGame(101).players[1].status = 1;
  });
  // Replaces the first id="102" in the answer, so one element has no readable id.
  http_.rewrite = [](std::string text) {
    const std::string id = "id=\"102\"";
    const size_t at = text.find(id);
    return at == std::string::npos ? text : text.replace(at, id.size(), "id=\"x\"");
  };
  dialogs_.errors.clear();
  EXPECT_FALSE(monitor_->Check());
  // Still three items: 100 is not announced finished, because the element without an id could be
  // it.
  EXPECT_EQ(monitor_->Alerts().Messages().Count(), 3);
  EXPECT_THAT(StoredGameIds(), ElementsAre(100, 101, 102));
  // Without a readable id the element is named by its place in the list.
  EXPECT_THAT(dialogs_.errors, ElementsAre(HasSubstr("Game number 2: ")));

  http_.rewrite = [](std::string text) { return text; };
  // With the answer left as sent, the waiting finish of 100 is announced.
  EXPECT_TRUE(monitor_->Check());
  EXPECT_THAT(Messages().back(), "12:12:09 Finished game: with beta on Eden");
}

TEST_F(MonitorTest, AnUnreadableGameDuringAPlayerChangeKeepsTheReadableOnes) {
  Start();
  monitor_->Timer1Timer();
  server_.Edit([](sim::World& w) {
    // Game 104 carries an unreadable status, so gamma's list has one element to leave out.
    sim::SimGame broken = testing::MakeGame(104, 9, "pl", 8, "swamp");
    broken.players[1].status = 40000;  // gamma's status is no small integer
    w.StartGame(broken);
  });
  // The player change succeeds although one element of his list could not be read.
  EXPECT_TRUE(monitor_->SaveMonitoredPlayer("gamma"));
  EXPECT_EQ(monitor_->MonitoredAlias(), "gamma");
  // Only 101 is stored; 104 is left out and named in the box.
  EXPECT_THAT(StoredGameIds(), ElementsAre(101));
  EXPECT_THAT(dialogs_.errors, ElementsAre(HasSubstr("Game 104: ")));
}

TEST_F(MonitorTest, EachPlayerHasOneRowAndOnlyTheMonitoredOneIsCurrent) {
  Start();
  monitor_->Timer1Timer();
  // Re-saving a player who already has a row must move the mark, not add a row.
  ASSERT_TRUE(monitor_->UpdatePlayers());  // stores the competitors beta and gamma
  EXPECT_EQ(CurrentMarks(), "42 alpha current, 7 beta no, 8 gamma no");
  ASSERT_TRUE(monitor_->SaveMonitoredPlayer("beta"));
  // The current mark moves to beta's existing row; no row is added.
  EXPECT_EQ(CurrentMarks(), "42 alpha no, 7 beta current, 8 gamma no");
  ASSERT_TRUE(monitor_->UpdatePlayers());
  ASSERT_TRUE(monitor_->SaveMonitoredPlayer("alpha"));
  ASSERT_TRUE(monitor_->UpdatePlayers());
  // After switching back, the same three rows, with alpha current again.
  EXPECT_EQ(CurrentMarks(), "42 alpha current, 7 beta no, 8 gamma no");
}

TEST_F(MonitorTest, AReplacedPlayerGivesWayAndTheNewOneKeepsOneRow) {
  Start();
  monitor_->Timer1Timer();
  ASSERT_TRUE(monitor_->UpdatePlayers());  // stores the competitors beta and gamma
  ASSERT_EQ(CurrentMarks(), "42 alpha current, 7 beta no, 8 gamma no");
  // Delta has no row: alpha's row takes him.
  ASSERT_TRUE(monitor_->SaveMonitoredPlayer("delta", PreviousPlayerRow::Replaced));
  // Alpha's row, first in the table, now holds delta with his id 9.
  EXPECT_EQ(CurrentMarks(), "9 delta current, 7 beta no, 8 gamma no");
  // Gamma has a row of his own: delta's row goes, and gamma is not stored twice.
  ASSERT_TRUE(monitor_->SaveMonitoredPlayer("gamma", PreviousPlayerRow::Replaced));
  // Delta's row is gone, and gamma's own row takes the current mark.
  EXPECT_EQ(CurrentMarks(), "7 beta no, 8 gamma current");
  EXPECT_EQ(monitor_->MonitoredAlias(), "gamma");
}

TEST_F(MonitorTest, ADeletedPlayerStopsTheChecksUntilAnotherIsSaved) {
  Start();
  monitor_->Timer1Timer();
  const int lists = server_.RequestCount(sim::XmlModeKey("games_current"));
  // Deleting the player also empties the stored games.
  ASSERT_TRUE(monitor_->DeleteMonitoredPlayer());
  EXPECT_EQ(CurrentMarks(), "");
  EXPECT_THAT(StoredGameIds(), IsEmpty());
  EXPECT_EQ(monitor_->Caption(), "Tarn Monitor");
  // The status says no player is monitored.
  EXPECT_EQ(monitor_->LastCheck().text, kNoMonitoredPlayer);

  server_.Edit([](sim::World& w) { w.FinishGame(100, 42, sim::kWon); });
  monitor_->Timer1Timer();
  // With no player, no game list is asked for, by the timer or by Check.
  EXPECT_FALSE(monitor_->Check());
  monitor_->RefillCurrentGames();  // there is no list of anybody's to refill from
  // The count is unchanged, so neither the tick, the check nor the refill reached the server.
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("games_current")), lists);
  EXPECT_EQ(monitor_->Alerts().Messages().Count(), 1);  // the first summary alone
  EXPECT_THAT(StoredGameIds(), IsEmpty());

  ASSERT_TRUE(monitor_->SaveMonitoredPlayer("alpha"));
  // Saving alpha again loads his list at once; 100 has finished meanwhile, so only 101 is stored.
  EXPECT_THAT(StoredGameIds(), ElementsAre(101));
  EXPECT_TRUE(monitor_->Check());
}

TEST_F(MonitorTest, AnAliasTooLongForThePlayersTableIsRefusedBeforeAnyRequest) {
  Start();
  const std::string before = CurrentMarks();
  const int lookups = server_.RequestCount(sim::XmlModeKey("player_info"));
  // Sixty-one ASCII letters, one over the table's limit.
  EXPECT_FALSE(monitor_->SaveMonitoredPlayer(std::string(61, 'x')));
  EXPECT_THAT(dialogs_.errors, ElementsAre(HasSubstr("longer than the 60 characters")));
  // Refused before any lookup: the request count is unchanged.
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("player_info")), lookups);
  EXPECT_EQ(CurrentMarks(), before);
  EXPECT_EQ(monitor_->MonitoredAlias(), "alpha");

  std::string sixtyLetters;  // counted in characters, not bytes
  // Sixty repetitions of a two-byte sequence, 120 bytes, which a byte count would refuse.
  for (int i = 0; i < 60; ++i) sixtyLetters += "\xD0\x96";
  EXPECT_FALSE(monitor_->SaveMonitoredPlayer(sixtyLetters));
  // "not found" shows the length check passed and the lookup was made.
  EXPECT_THAT(dialogs_.messages, ElementsAre("Player " + sixtyLetters + " not found"));
}

TEST_F(MonitorTest, NamingAPlayerFirstDecidesTheTimeZoneBeforeHisGamesAreStored) {
  db_ = std::make_unique<TFormDBMonitor>(dialogs_, clock_);
  db_->FormCreate(dir_ / "data");
  monitor_ = std::make_unique<Monitor>(
      MonitorServices{*db_, loader_, dialogs_, clock_, env_, registry_, bias_, host_}, &view_);
  // The monitor is built but PrepareStartup is not run before the save.
  ASSERT_TRUE(monitor_->SaveMonitoredPlayer("alpha"));  // before any start-up
  EXPECT_EQ(db_->GlobalSettings.Field("time_zone_h").AsInt(), 1);
  // The monitor goes before the store, then Start builds both anew over the same files.
  monitor_.reset();
  db_.reset();

  Start();
  monitor_->Timer1Timer();
  // The games stored by the save are not announced as new by the next start's first tick.
  EXPECT_THAT(Messages(), ElementsAre("12:12:09 Checking result: New games: 0 Updated games: 0 "
                                      "Finished games: 0"));
}

TEST_F(MonitorTest, PlayersAreNotCountedAsRefreshedByATickThatReachedNobody) {
  db_ = std::make_unique<TFormDBMonitor>(dialogs_, clock_);
  db_->FormCreate(dir_ / "data");
  db_->GlobalSettings.Edit();
  // Two days old, so the refresh is already due when the monitor starts.
  db_->GlobalSettings.SetField("last_sync", DateTime(clock_.now.Days() - 2.0));
  db_->GlobalSettings.Post();
  db_->Close();
  // Down before Start, so the due refresh can only be tried against a failing server.
  Down();
  Start();
  const DateTime lastSync = db_->GlobalSettings.Field("last_sync").AsDateTime();
  // Due time = last_sync + 1 day, one day in the past.
  ASSERT_LT(monitor_->NextPlayersRefresh().TotalMilliseconds(), clock_.now.TotalMilliseconds());
  monitor_->Timer1Timer();
  // A tick that reached nobody leaves last_sync as it was, so the refresh stays due.
  EXPECT_EQ(db_->GlobalSettings.Field("last_sync").AsDateTime().TotalMilliseconds(),
            lastSync.TotalMilliseconds());
  EXPECT_FALSE(monitor_->UpdatePlayers());
  // The closing message is shown even though the refresh failed.
  EXPECT_THAT(dialogs_.messages.back(), "Players were updated");

  server_.ClearFaults();
  // With the server back, the same due refresh runs: last_sync becomes now and beta's row is
  // added.
  monitor_->Timer1Timer();
  EXPECT_TRUE(db_->GlobalSettings.Field("last_sync").AsDateTime().SameSecond(clock_.now));
  EXPECT_TRUE(db_->Players.Locate("player_id", 7));
}

// A box waits for a click, and the checks must not wait with it: a tick falling due while the
// box of the last one is open runs, and being of the same outage it opens no second box.
TEST_F(MonitorTest, TicksGoOnWhileTheBoxOfAFailedOneIsOpen) {
  // A message box that lets the next timer tick through while it is open.
  class ReenteringDialogs : public testing::RecordingDialogs {
   public:
    // Run once from inside the next ShowMessage, as a tick arriving while a box waits for its
    // click.
    std::function<void()> whileOpen;
    void ShowMessage(const std::string& text) override {
      RecordingDialogs::ShowMessage(text);
      // std::exchange clears the hook before calling it, so a box opened by the nested tick does
      // not run it again.
      if (whileOpen) std::exchange(whileOpen, nullptr)();
    }
  } dialogs;
  // Down before the store is built, so the start-up lookup already fails.
  Down();
  db_ = std::make_unique<TFormDBMonitor>(dialogs, clock_);
  db_->FormCreate(dir_ / "data");
  monitor_ = std::make_unique<Monitor>(
      MonitorServices{*db_, loader_, dialogs, clock_, env_, registry_, bias_, host_}, &view_);
  // PrepareStartup runs before the hook is set, so the start-up's failure cannot trigger a nested
  // tick.
  monitor_->PrepareStartup();
  int nestedInterval = -1;
  // The nested tick's interval is kept to show it ran to the end while the box was open.
  dialogs.whileOpen = [&] { nestedInterval = monitor_->Timer1Timer(); };
  monitor_->Timer1Timer();
  // One box: the nested tick belongs to the same outage.
  EXPECT_EQ(dialogs.messages.size(), 1u);
  // The nested tick still waits on the first load, so it asks to run again in a minute.
  EXPECT_EQ(nestedInterval, 60000);
  // The start-up's lookup, the tick's and the one of the tick behind the box.
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("player_info")), 3);
}

TEST_F(MonitorTest, UpdatePlayersTellsItIsDoneAlsoWithoutAPlayer) {
  // A profile with no last alias, so the monitor has no player from the start.
  testing::WriteText(dir_ / "profile" / "Tarn Frontlines" / "settings.ini", "[misc]\n");
  Start();
  ASSERT_TRUE(monitor_->UpdatePlayers());
  EXPECT_THAT(dialogs_.messages, ElementsAre("Players were updated"));
  // No request at all under the XML path.
  EXPECT_EQ(server_.RequestCount(sim::kXmlPath), 0);
  EXPECT_FALSE(monitor_->LoadCurrentGames());
  EXPECT_FALSE(monitor_->Check());
  // One box each for the load and the check, both with the same text.
  EXPECT_THAT(dialogs_.errors, ElementsAre(kNoMonitoredPlayer, kNoMonitoredPlayer));
}

TEST_F(MonitorTest, TheLastCheckTellsWhatItFoundOrSinceWhenTheServerGaveNoList) {
  using Result = CheckOutcome::Result;
  Down();
  const DateTime start = clock_.now;
  Start();  // the player could not be looked up: the status tells from the start
  // The start-up's failed lookup already counts as unreachable.
  EXPECT_EQ(monitor_->LastCheck().result, Result::Unreachable);
  monitor_->Timer1Timer();
  EXPECT_EQ(monitor_->LastCheck().result, Result::Unreachable);
  EXPECT_THAT(monitor_->LastCheck().text, HasSubstr("503"));
  // The outage is dated from the start, when the first request failed.
  EXPECT_EQ(monitor_->LastCheck().since, start);

  // One minute later: 1 / 1440 of a day.
  clock_.now = DateTime(start.Days() + 1.0 / 1440);
  monitor_->Timer1Timer();
  // time moves with every check; since stays at the first failure.
  EXPECT_EQ(monitor_->LastCheck().time, clock_.now);
  EXPECT_EQ(monitor_->LastCheck().since, start);  // failing since the first failure

  server_.ClearFaults();
  monitor_->Timer1Timer();
  EXPECT_EQ(monitor_->LastCheck().result, Result::Checked);
  // Both games found, nothing announced since the first load.
  EXPECT_EQ(monitor_->LastCheck().text, "2 current games, nothing new");

  server_.Edit([](sim::World& w) {
    w.MoveCompetitor(100);
    w.FinishGame(101, 42, sim::kLost);
    w.StartGame(testing::MakeGame(102, 9, "pl", 42, "iron"));
  });
  monitor_->Timer1Timer();
  // Two current games: 100 and the new 102, with 101 finished.
  EXPECT_EQ(monitor_->LastCheck().text, "2 current games, 1 new, 1 updated, 1 finished");

  server_.SetFault(sim::XmlModeKey("games_current"),
                   sim::Fault{0ms, 0, sim::Fault::Body::ClosedConnection});
  // Two minutes after the start, so a new outage can be told apart from the first.
  clock_.now = DateTime(start.Days() + 2.0 / 1440);
  EXPECT_FALSE(monitor_->Check());
  EXPECT_EQ(monitor_->LastCheck().result, Result::Unreachable);
  // since starts again, because a good check came between the two outages.
  EXPECT_EQ(monitor_->LastCheck().since, clock_.now);
  // The status text is the same text the box showed.
  EXPECT_EQ(monitor_->LastCheck().text, dialogs_.errors.back());
}

TEST_F(MonitorTest, ALastCheckWithoutAPlayerToAskSaysWhy) {
  const struct {
    const char* settings;
    const char* text;
  } cases[] = {
      {"[misc]\nlast_network_alias=ghost\n", "The server does not know the player ghost"},
      {"[misc]\n", kNoMonitoredPlayer},
  };
  // Each case rewrites the profile, then starts a monitor on the same data folder.
  for (const auto& c : cases) {
    testing::WriteText(dir_ / "profile" / "Tarn Frontlines" / "settings.ini", c.settings);
    Start();
    monitor_->Timer1Timer();
    // Failed, not Unreachable: the server answered, but there was no player to ask about.
    EXPECT_EQ(monitor_->LastCheck().result, CheckOutcome::Result::Failed) << c.settings;
    EXPECT_EQ(monitor_->LastCheck().text, c.text);
    // Reset so the next case's Start builds both again.
    monitor_.reset();
    db_.reset();
  }
}

TEST_F(MonitorTest, CaptionOnALaterShowingAndUnusableCheckPeriods) {
  Start();
  // Called alone after the start, this caption is spelled differently from the one set by the
  // start.
  monitor_->IdentifyPlayer();
  EXPECT_EQ(monitor_->Caption(), "TARN Monitor - alpha - 1700.5");

  for (const auto& [minutes, interval] :
       {std::pair{-1, 0}, {0, 0}, {5, 300000}, {1000000, 7 * 24 * 60 * 60000}}) {
    db_->GlobalSettings.Edit();
    // Changed in the store, which only a newly built monitor reads.
    db_->GlobalSettings.SetField("sync_period_currgames", minutes);
    db_->GlobalSettings.Post();
    // The periods are read once, by the start's identification: a new monitor reads them anew.
    monitor_ = std::make_unique<Monitor>(
        MonitorServices{*db_, loader_, dialogs_, clock_, env_, registry_, bias_, host_}, &view_);
    monitor_->IdentifyPlayer();
    EXPECT_EQ(monitor_->CheckInterval(), interval) << minutes;
  }
}

// The timer's checks through an outage: one box at its first failure whatever the causes that
// follow, the status kept in the last check, the first good check ends it, and the next outage
// is told again.
TEST_F(MonitorTest, AnOutageIsToldOnceUntilAGoodCheckEndsIt) {
  using Result = CheckOutcome::Result;
  // The first load is done, so the outage below is that of ordinary checks.
  Start();
  monitor_->Timer1Timer();
  ASSERT_THAT(dialogs_.errors, IsEmpty());
  Down();
  const DateTime outage = clock_.now;
  // The first failing tick of the outage opens the box.
  monitor_->Timer1Timer();
  EXPECT_THAT(dialogs_.errors, ElementsAre(HasSubstr("503")));
  clock_.now = DateTime(outage.Days() + 1.0 / 1440);
  // A different cause in the same outage opens no second box.
  server_.SetFault(sim::kXmlPath, sim::Fault{0ms, 0, sim::Fault::Body::Malformed});
  monitor_->Timer1Timer();
  monitor_->Timer1Timer();
  EXPECT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(monitor_->LastCheck().since, outage);
  // The status shows the latest cause, while since stays at the first failure.
  EXPECT_THAT(monitor_->LastCheck().text, Not(HasSubstr("503")));  // the latest cause

  server_.ClearFaults();
  monitor_->Timer1Timer();
  EXPECT_EQ(monitor_->LastCheck().result, Result::Checked);
  // reachableAgain marks only the first good check after an outage.
  EXPECT_TRUE(monitor_->LastCheck().reachableAgain);
  monitor_->Timer1Timer();
  EXPECT_FALSE(monitor_->LastCheck().reachableAgain);

  Down();
  monitor_->Timer1Timer();
  monitor_->Timer1Timer();
  // A new outage after a good check is told again, with a second box.
  EXPECT_EQ(dialogs_.errors.size(), 2u);
  // What the user asks himself reports each failure.
  EXPECT_FALSE(monitor_->Check());
  EXPECT_FALSE(monitor_->LoadCurrentGames());
  // Two more boxes, one for each request the user made: four in all.
  EXPECT_EQ(dialogs_.errors.size(), 4u);
}

// The network is often not up in the first second after login: the first check's failure is
// in the status at once, in a box only when the retry a minute later fails too.
TEST_F(MonitorTest, AFailedFirstCheckIsToldWhenItsRetryFailsToo) {
  Down();
  Start();
  EXPECT_THAT(dialogs_.messages, IsEmpty());
  EXPECT_EQ(monitor_->LastCheck().result, CheckOutcome::Result::Unreachable);
  // The start's failed check sets the one-minute retry at once.
  EXPECT_EQ(monitor_->TimerInterval(), 60000);
  // The retry fails too, and only now is the box shown.
  EXPECT_EQ(monitor_->Timer1Timer(), 60000);
  EXPECT_THAT(dialogs_.messages, ElementsAre(StartsWith(host_ + " does not allowed\n")));
  monitor_->Timer1Timer();
  EXPECT_EQ(dialogs_.messages.size(), 1u);

  // With the player stored, the start's check is for the tournament list.
  server_.ClearFaults();
  // The server is back: this tick stores the player, so the next start has one.
  monitor_->Timer1Timer();
  ASSERT_TRUE(db_->Players.Locate("current", true));
  // The monitor goes first; the store is closed, and Start builds a new one over the same files.
  monitor_.reset();
  db_->Close();
  Down();
  dialogs_.messages.clear();
  // A failing start with a stored player shows nothing yet.
  Start();
  EXPECT_THAT(dialogs_.messages, IsEmpty());
  EXPECT_THAT(dialogs_.errors, IsEmpty());
  monitor_->Timer1Timer();
  monitor_->Timer1Timer();
  // The first tick is the retry of the start's check, which fails again: one box in all, of either
  // kind.
  EXPECT_EQ(dialogs_.messages.size() + dialogs_.errors.size(), 1u);
}

TEST_F(MonitorTest, APlayersRefreshThatFailsReportsOnceAndStopsAsking) {
  Start();
  monitor_->Timer1Timer();
  // Eleven stored players, ids 500 to 510, each of which could be asked about.
  for (int32_t id = 500; id < 511; ++id) {
    TS_PLAYER player;
    player.player_id = id;
    db_->AppendPlayer(player);
  }
  const int asked = server_.RequestCount(sim::XmlModeKey("player_info"));
  Down();
  // With the server down, the refresh reports failure.
  EXPECT_FALSE(monitor_->UpdatePlayers());
  EXPECT_THAT(dialogs_.messages,
              ElementsAre(StartsWith(host_ + " does not allowed\n"), "Players were updated"));
  // One request only: the refresh stops asking after the first failure.
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("player_info")), asked + 1);
}

TEST_F(MonitorTest, AListWithTheSameUnreadableGameIsToldOnceByTheTimer) {
  Start();
  monitor_->Timer1Timer();
  server_.Edit([](sim::World& w) { w.GetGame(101).players[1].status = 40000; });
  // Two ticks with the same unreadable element give one box.
  monitor_->Timer1Timer();
  monitor_->Timer1Timer();
  EXPECT_THAT(dialogs_.errors, ElementsAre(HasSubstr("Game 101: ")));
  // A second element, 100, loses its readable id, so this list's faults are new.
  http_.rewrite = [](std::string text) {
    const std::string id = "id=\"100\"";
    const size_t at = text.find(id);
    return at == std::string::npos ? text : text.replace(at, id.size(), "id=\"x\"");
  };
  monitor_->Timer1Timer();
  // A second box, for the changed set of unreadable elements.
  EXPECT_EQ(dialogs_.errors.size(), 2u);
  // Mended and broken again, it is news again.
  http_.rewrite = [](std::string text) { return text; };
  // Mended on this tick, so breaking it again on the next counts as news.
  server_.Edit([](sim::World& w) { w.GetGame(101).players[1].status = 1; });
  monitor_->Timer1Timer();
  server_.Edit([](sim::World& w) { w.GetGame(101).players[1].status = 40000; });
  monitor_->Timer1Timer();
  // A third box once 101 breaks again.
  EXPECT_EQ(dialogs_.errors.size(), 3u);
}

// While a tick's answer is on its way nothing has changed yet, a tick falling due is skipped,
// and an answer for a player given up meanwhile is dropped.
TEST_F(MonitorTest, ATickChangesNothingUntilItsAnswerIsAppliedAndNothingForAPlayerGivenUp) {
  // Requests wait until the test calls Fetch and Apply, or RunAll for both.
  testing::StepRequestRunner runner;
  Start(&runner);
  // Runs the start-up's lookup.
  runner.RunAll();  // the start-up's lookup
  monitor_->Timer1Timer();
  runner.RunAll();
  ASSERT_THAT(StoredGameIds(), ElementsAre(100, 101));

  server_.Edit([](sim::World& w) { w.FinishGame(100, 42, sim::kLost); });
  monitor_->Timer1Timer();
  // The list is fetched but not applied yet.
  runner.Fetch();
  const int asked = server_.RequestCount(sim::kXmlPath);
  // Nothing is stored before Apply: 100 is still there.
  EXPECT_THAT(StoredGameIds(), ElementsAre(100, 101));
  monitor_->Timer1Timer();  // falls due while the answer is on its way: skipped
  // Nothing is waiting: the skipped tick queued no request of its own.
  EXPECT_EQ(runner.Waiting(), 0);
  runner.Apply();
  // Apply finishes 100 from the answer that was already fetched.
  EXPECT_THAT(StoredGameIds(), ElementsAre(101));
  EXPECT_EQ(server_.RequestCount(sim::kXmlPath), asked);  // the step read what was fetched

  server_.Edit([](sim::World& w) { w.MoveCompetitor(101); });
  const int messages = monitor_->Alerts().Messages().Count();
  monitor_->Timer1Timer();
  runner.Fetch();
  // The player is given up between fetching and applying the answer.
  ASSERT_TRUE(monitor_->DeleteMonitoredPlayer());
  runner.Apply();
  // The answer for the old player is dropped: no message is added.
  EXPECT_EQ(monitor_->Alerts().Messages().Count(), messages);
  EXPECT_THAT(StoredGameIds(), IsEmpty());
  EXPECT_EQ(monitor_->LastCheck().text, kNoMonitoredPlayer);
}

// When alpha's time in game 100 (beta on Eden, his move) runs out, as stored.
DateTime OwnDeadlineOf100(TFormDBMonitor& db) {
  // A separate cursor, so the CurrentGames table keeps its current record.
  const std::unique_ptr<Cursor> games = db.CurrentGames.CreateCursor();
  EXPECT_TRUE(games->Locate("game_id", 100));
  // Deadline = the competitor's turn date + turn_limit, counted in days.
  return DateTime(games->Field("competitor_turn_date").AsDateTime().Days() +
                  static_cast<double>(games->Field("turn_limit").AsInt()));
}

DateTime Before(DateTime moment, int minutes, int seconds = 0) {
  // Example: 312 min 30 s is 18750 s, and 18750 / 86400 of a day before the moment.
  return DateTime(moment.Days() - (minutes * 60 + seconds) / 86400.0);
}

TEST_F(MonitorTest, AGameWhoseTimeRunsOutIsRemindedOncePerTurnAcrossRestarts) {
  Start();
  // The quiet load stores 100 with its turn dates, which the deadline is read from.
  monitor_->Timer1Timer();  // the first load
  EXPECT_THAT(Messages(), ElementsAre(StartsWith("12:12:09 Checking result:")));
  // 5 h 12 min 30 s before the deadline.
  clock_.now = Before(OwnDeadlineOf100(*db_), 5 * 60 + 12, 30);
  view_.icons.clear();
  monitor_->Timer1Timer();
  // The leftover 30 seconds do not show: "5 h 12 min left".
  const std::string reminder =
      clock_.now.Format("HH:mm:ss") + " Your time runs out: with beta on Eden, 5 h 12 min left";
  EXPECT_THAT(Messages(), ElementsAre(StartsWith("12:12:09 Checking result:"), reminder));
  // The reminder is selected as the newest item.
  EXPECT_EQ(monitor_->Alerts().Selected(), 2);
  EXPECT_THAT(view_.icons, ElementsAre(Monitor::kTrayAlertIcon));
  EXPECT_TRUE(monitor_->TrayAlert());

  clock_.now = Before(OwnDeadlineOf100(*db_), 60);
  monitor_->Timer1Timer();
  // Remind reports true, yet the same turn adds no second message: the count stays at 2.
  EXPECT_TRUE(monitor_->Remind());
  EXPECT_EQ(Messages().size(), 2u);

  // A restart remembers the turn reminded.
  monitor_.reset();
  // The monitor goes first, then the store; Start reopens the same files, reminded_turn included.
  db_.reset();
  Start();
  monitor_->Timer1Timer();
  monitor_->Timer1Timer();
  // After the restart the list holds only the new summary, and no reminder is given again for the
  // same turn.
  EXPECT_THAT(Messages(), ElementsAre(StartsWith(clock_.now.Format("HH:mm:ss") + " Checking")));

  // Alpha moves and beta answers: the next turn is reminded again once it falls under the limit.
  server_.Edit([](sim::World& w) {
    w.MoveOwn(100);
    w.MoveCompetitor(100);
  });
  clock_.now = Before(OwnDeadlineOf100(*db_), 24 * 60);  // the old turn's time: the new has 27 h
  monitor_->Timer1Timer();
  EXPECT_THAT(Messages().back(), ::testing::EndsWith("Updated game: with beta on Eden"));
  // 2 h 0 min 30 s before the new deadline gives "2 h 0 min left".
  clock_.now = Before(OwnDeadlineOf100(*db_), 2 * 60, 30);
  EXPECT_TRUE(monitor_->Remind());
  EXPECT_THAT(Messages().back(),
              ::testing::EndsWith("Your time runs out: with beta on Eden, 2 h 0 min left"));
  const size_t told = Messages().size();

  // Expired, the game is past reminding.
  clock_.now = DateTime(OwnDeadlineOf100(*db_).Days() + 1.0 / 1440);
  // reminded_turn is cleared by hand, so only the expired deadline can keep the game quiet.
  db_->CurrentGames.Locate("game_id", 100);
  db_->CurrentGames.Edit();
  db_->CurrentGames.SetField("reminded_turn", Value());
  db_->CurrentGames.Post();
  monitor_->Timer1Timer();
  // No new message: a deadline already past is not reminded.
  EXPECT_EQ(Messages().size(), told);
}

TEST_F(MonitorTest, AFailingCheckStillReminds) {
  Start();
  monitor_->Timer1Timer();
  // The server fails from now on, with the stored deadlines kept from the first load.
  Down();
  // Half an hour before the deadline stored before the outage.
  clock_.now = Before(OwnDeadlineOf100(*db_), 30);
  monitor_->Timer1Timer();
  // The reminder comes from the stored games even though the list could not be fetched.
  EXPECT_THAT(Messages().back(),
              ::testing::EndsWith("Your time runs out: with beta on Eden, 30 min left"));
}
}  // namespace
}  // namespace tarn
