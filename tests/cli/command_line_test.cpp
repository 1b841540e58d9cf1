/*
 * Tests the command-line front end. ParseCommandLine turns arguments into a CommandLine or throws
 * UsageError, and RunCommandLine runs the command against a data folder and a simulated game
 * server. TestConsole supplies captured output and error streams, a fake environment, an interrupt
 * flag, and a wait callback that records each pause instead of sleeping. The fixture starts a
 * world where alpha plays beta and points USERPROFILE at a profile whose game settings name alpha.
 * Most tests run several commands on one folder in turn, so later commands read the tables that
 * earlier ones wrote.
 */
#include "cli/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "sim/answers.h"
#include "sim/sim_server.h"
#include "sim/world.h"
#include "store/store_tables.h"
#include "store/table_file.h"
#include "support/fakes.h"
#include "support/launch_recorder.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

TEST(CommandLineTest, ParsesOptionsCommandsAndTheirArguments) {
  // Global options come before the command and the command's own options after it; watch's
  // interval and tick count are read as integers.
  const CommandLine watch = ParseCommandLine(
      {"--data-dir", "/d", "--server", "h:1", "watch", "--interval", "5", "--ticks", "3"});
  EXPECT_EQ(watch.dataDir, "/d");
  EXPECT_EQ(watch.server, "h:1");
  EXPECT_EQ(watch.command, "watch");
  EXPECT_EQ(watch.intervalSeconds, 5);
  EXPECT_EQ(watch.ticks, 3);
  // An alias given as one argument keeps its spaces and apostrophe.
  EXPECT_EQ(ParseCommandLine({"--demo", "player", "Lion's Mane"}).alias, "Lion's Mane");
  EXPECT_TRUE(ParseCommandLine({"tournaments", "--refresh"}).refresh);
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  const CommandLine replay = ParseCommandLine({"replay", "100", "--run"});
  EXPECT_EQ(replay.gameId, 100);
  EXPECT_TRUE(replay.runGame);
  // No arguments parse to an empty command rather than an error.
  EXPECT_EQ(ParseCommandLine({}).command, "");
  // --table-browser combines with --demo but only without a command, as the refused cases below
  // show.
  const CommandLine browser = ParseCommandLine({"--demo", "--table-browser"});
  EXPECT_TRUE(browser.tableBrowser);
  EXPECT_TRUE(browser.demo);
  EXPECT_EQ(browser.command, "");
  EXPECT_FALSE(ParseCommandLine({}).tableBrowser);
  EXPECT_NE(UsageText().find("--table-browser"), std::string::npos);
}

TEST(CommandLineTest, RefusesWhatItDoesNotUnderstand) {
  // Each list must throw UsageError. The lists include missing option values, an unknown option or
  // command, and extra arguments. They also include a zero interval, a non-numeric or partly
  // numeric count, and a server given as a URL or with a port that does not fit. Finally come
  // --demo together with --server, an empty data folder, and replay without exactly one positive
  // id or with a flag other than --run.
  const std::vector<std::vector<std::string>> bad = {
      {"--data-dir"},
      {"--bogus", "load"},
      {"fly"},
      {"load", "extra"},
      {"watch", "--interval"},
      {"watch", "--interval", "0"},
      {"watch", "--ticks", "x"},
      {"watch", "--ticks", "2x"},
      {"player", "a", "b"},
      {"check", "--refresh"},
      {"--server", "http://x", "load"},
      {"--server", "x:99999", "load"},
      // milliseconds of these would not fit an int
      {"watch", "--interval", "2147484"},
      {"watch", "--interval", "604801"},
      {"--demo", "--server", "h:1", "load"},
      {"--data-dir", "", "load"},
      {"replay"},
      {"replay", "--run"},
      {"replay", "x"},
      {"replay", "0"},
      {"replay", "1", "2"},
      {"replay", "1", "--all"},
      // the browser is a window; a command runs without one
      {"--table-browser", "status"},
      {"status", "--table-browser"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseCommandLine(args), UsageError) << ::testing::PrintToString(args);
  }
}

// The program's streams, environment and waits, kept for the test to read.
struct TestConsole {
  // Clears the captured streams, the recorded waits and the interrupt flag first, so every call
  // reports only its own command. The wait callback records the requested pause and returns true
  // at once without sleeping.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    waits.clear();
    interrupted = false;
    return RunCommandLine(ParseCommandLine(args),
                          {out, err, environment, "/nowhere/tarn-monitor", interrupted,
                           [this](std::chrono::milliseconds ms) {
                             waits.push_back(ms);
                             return true;
                           }});
  }

  std::ostringstream out;
  std::ostringstream err;
  testing::FakeEnvironment environment;
  std::vector<std::chrono::milliseconds> waits;
  // This is atomic because a second thread may set it while a command runs, as the Ctrl+C test
  // does.
  std::atomic<bool> interrupted{false};
};

// alpha (42) plays beta (7) on Eden.
sim::World TwoPlayerWorld() {
  sim::World world;
  world.monitoredPlayerId = 42;
  world.AddPlayer(testing::MakePlayer(42, "alpha"));
  world.AddPlayer(testing::MakePlayer(7, "beta"));
  world.StartGame(testing::MakeGame(100, 42, "pl", 7, "eden"));
  return world;
}

// A data folder, a game client that names alpha, and the program run over them.
class CommandLineRunTest : public ::testing::Test {
 protected:
  // The server starts first, then the profile's settings.ini names alpha as last_network_alias.
  // The start-up reads that alias to choose the player when the data folder names none.
  CommandLineRunTest() : server_(TwoPlayerWorld()) {
    server_.Start();
    std::filesystem::create_directories(dir_ / "profile" / "Tarn Frontlines");
    testing::WriteText(dir_ / "profile" / "Tarn Frontlines" / "settings.ini",
                       "[misc]\nlast_network_alias=alpha\n");
    console_.environment.variables["USERPROFILE"] = (dir_ / "profile").string();
  }
  // Prefixes the data folder under the temporary directory and the server's local port, so each
  // test names only its command. dataDir picks a subfolder, which lets a test start on a fresh
  // folder.
  int Run(std::vector<std::string> args, const std::string& dataDir = "data") {
    args.insert(args.begin(), {"--data-dir", (dir_ / dataDir).string(), "--server",
                               "127.0.0.1:" + std::to_string(server_.Port())});
    return console_.Run(args);
  }

  sim::SimServer server_;
  testing::TempDir dir_;
  TestConsole console_;
};

TEST_F(CommandLineRunTest, NamingAPlayerOnANewFolderKeepsHisTurnDatesInTheDecidedZone) {
  // Naming the player and checking print nothing. The following load then finds no new, updated or
  // finished games, so the first check already stored the game as the server has it.
  EXPECT_EQ(Run({"player", "alpha"}), 0);
  EXPECT_EQ(Run({"check"}), 0);
  EXPECT_EQ(console_.out.str(), "");  // nothing moved, so nothing is announced
  EXPECT_EQ(Run({"load"}), 0);
  EXPECT_NE(console_.out.str().find("New games: 0 Updated games: 0 Finished games: 0"),
            std::string::npos)
      << console_.out.str();
}

TEST_F(CommandLineRunTest, SearchFindsTheGamesOfAnAliasTypedInOtherLetters) {
  // The alias is typed in capitals and still matches alpha's one game, id 100.
  EXPECT_EQ(Run({"search", "ALPHA", "--all", "--games"}), 0) << console_.err.str();
  const std::string out = console_.out.str();
  EXPECT_NE(out.find("Total games: 1\nSelected games: 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n100\t"), std::string::npos) << out;
}

TEST_F(CommandLineRunTest, TextsFromTheServerReachTheTerminalWithTheirControlsReplaced) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  // The competitor's name carries an escape sequence, a bell, and a newline followed by text
  // shaped like another output line. `shown` is how every command must print it, with each control
  // byte as U+FFFD.
  const std::string forger = "b\x1B[2J\x07\nFinished game: forged";
  const std::string shown = "b" + r + "[2J" + r + r + "Finished game: forged";
  ASSERT_EQ(Run({"player", "alpha"}), 0);
  server_.Edit([&](sim::World& w) {
    w.AddPlayer(testing::MakePlayer(9, forger));
    w.StartGame(testing::MakeGame(101, 42, "pl", 9, "eden"));
  });
  const struct {
    std::vector<std::string> args;
    std::string expected;  // a line of the output
  } commands[] = {
      {{"check"}, " New game: with " + shown + " on Eden\n"},
      {{"status"}, " " + shown + " pl "},
      {{"search", "alpha", "--games"}, "\t" + shown + "\t"},
      {{"search", forger}, "Name: Name of " + shown + "\n"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(Run(c.args), 0) << console_.err.str();
    const std::string out = console_.out.str();
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    // No byte below 0x20 may reach either stream except the newlines and tabs the program writes
    // itself.
    for (const char byte : out + console_.err.str()) {
      EXPECT_TRUE(byte == '\n' || byte == '\t' || static_cast<unsigned char>(byte) >= 0x20)
          << "control byte " << static_cast<int>(byte) << " in " << out;
    }
  }
  // One game moved: one line.
  server_.Edit([](sim::World& w) { w.MoveCompetitor(101); });
  EXPECT_EQ(Run({"check"}), 0);
  const std::string out = console_.out.str();
  // The forged name's newline must not split the announcement, so a single moved game gives
  // exactly one line.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// A player the start-up could not read has been reported once; the command does not ask again.
TEST_F(CommandLineRunTest, APlayerTheStartUpCouldNotReadIsReportedOnce) {
  // ghost is an alias the server does not know. For alpha, the player_info request answers with
  // status 500, and the program's message for that ends in " does not allowed".
  const struct {
    const char* alias;
    sim::Fault fault;
    const char* told;
  } cases[] = {
      {"ghost", {}, "Player ghost not found\n"},
      {"alpha", {.status = 500}, " does not allowed\n"},
  };
  for (const auto& c : cases) {
    testing::WriteText(dir_ / "profile" / "Tarn Frontlines" / "settings.ini",
                       std::string("[misc]\nlast_network_alias=") + c.alias + "\n");
    server_.SetFault(sim::XmlModeKey("player_info"), c.fault);
    for (const char* command : {"load", "check"}) {
      SCOPED_TRACE(std::string(c.alias) + " " + command);
      // Each command runs on its own fresh folder so the start-up lookup happens anew. Both load
      // and check must exit with 1, and the message must appear exactly once in the error stream.
      EXPECT_EQ(Run({command}, std::string("fresh-") + c.alias + "-" + command), 1);
      const std::string err = console_.err.str();
      const size_t first = err.find(c.told);
      ASSERT_NE(first, std::string::npos) << err;
      EXPECT_EQ(err.find(c.told, first + 1), std::string::npos) << err;
    }
  }
}

TEST_F(CommandLineRunTest, ABrokenTableFileIsSetAsideOnceAndEveryCommandRunsOn) {
  ASSERT_EQ(Run({"load"}), 0);
  for (const char* file : {"globalsettings.cds", "players.cds"}) {
    const std::filesystem::path path = std::filesystem::absolute(dir_ / "data" / "db" / file);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    // The file is overwritten with text that is not valid JSON.
    testing::WriteText(path, "{\"table\": broken");
    const std::filesystem::path copy = path.string() + ".broken";
    // Only the first command after the damage reports it, naming the file and the .broken copy.
    // The later commands say nothing, and all three exit with 0.
    for (const char* command : {"check", "status", "player"}) {
      SCOPED_TRACE(std::string(file) + " " + command);
      EXPECT_EQ(Run({command}), 0) << console_.err.str();
      const std::string err = console_.err.str();
      // Told by the first command only, naming both files.
      const bool first = std::string_view(command) == "check";
      EXPECT_EQ(err.find("The file \"" + path.string() +
                         "\" did not hold a valid table: The file "
                         "is not valid JSON") != std::string::npos,
                first)
          << err;
      EXPECT_EQ(err.find("It is kept as \"" + copy.string() + "\"") != std::string::npos, first)
          << err;
      // The copy must hold the bad text unchanged after every command.
      EXPECT_EQ(testing::ReadText(copy), "{\"table\": broken");
    }
    std::filesystem::remove(copy);
  }
}

TEST_F(CommandLineRunTest, WatchPacesTheRetriesOfAFailedFirstLoadByItsInterval) {
  // Every XML request answers 503 at once, so both the start-up load and each tick fail.
  server_.SetFault(sim::kXmlPath, sim::Fault{std::chrono::milliseconds(0), 503});
  EXPECT_EQ(Run({"watch", "--interval", "2", "--ticks", "3"}), 0);
  using std::chrono::milliseconds;
  // The start-up's lookup failed already: the first tick is its first retry.
  EXPECT_EQ(console_.waits,
            (std::vector{milliseconds(2000), milliseconds(2000), milliseconds(2000)}));
}

TEST_F(CommandLineRunTest, CtrlCBreaksOffAHangingRequestAndLeavesTheTablesWhole) {
  ASSERT_EQ(Run({"load"}), 0);
  // games_current requests hang for 20 s, far longer than the 300 ms after which the other thread
  // sets the interrupt flag.
  server_.SetFault(sim::XmlModeKey("games_current"), sim::Fault{std::chrono::seconds(20)});
  std::thread pressCtrlC([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    console_.interrupted = true;
  });
  // The check must stop with kInterruptedStatus instead of waiting out the hang.
  EXPECT_EQ(Run({"check"}), kInterruptedStatus);
  pressCtrlC.join();
  EXPECT_NE(console_.err.str().find("cancelled"), std::string::npos) << console_.err.str();
  server_.ClearFaults();
  // With the faults cleared, status still reads the Eden game from the tables the cancelled check
  // left behind, and it prints no error.
  EXPECT_EQ(Run({"status"}), 0);
  EXPECT_NE(console_.out.str().find("Eden"), std::string::npos);
  EXPECT_EQ(console_.err.str(), "");
}

TEST_F(CommandLineRunTest, StatusShowsTheTimeLeftAndMarksTheGamesThatAwaitTheMove) {
  // alpha begins in 100 ("pl" at equal turns); gamma begins in 101, where alpha plays "fnu".
  server_.Edit([](sim::World& w) {
    w.AddPlayer(testing::MakePlayer(8, "gamma"));
    // Game 101 is started by gamma on iron, with alpha as the second player.
    w.StartGame(testing::MakeGame(101, 8, "pl", 42, "iron"));
  });
  ASSERT_EQ(Run({"load"}), 0) << console_.err.str();
  ASSERT_EQ(Run({"status"}), 0) << console_.err.str();
  std::istringstream lines(console_.out.str());
  std::string header, waiting, notWaiting;
  std::getline(lines, header);
  std::getline(lines, waiting);
  std::getline(lines, notWaiting);
  EXPECT_TRUE(header.ends_with("Competitor's time  Time left")) << header;
  // Beta moved three hours ago and the limit is three days.
  EXPECT_TRUE(waiting.starts_with("100 ")) << waiting;
  // Three days minus three hours is 2 d 20 h. The row of the game awaiting alpha ends with Your
  // move.
  EXPECT_TRUE(waiting.ends_with(" 2 d 20 h     Your move")) << waiting;
  // Gamma's clock runs; alpha's time is the full limit, with nothing after gamma's.
  EXPECT_TRUE(
      std::regex_match(notWaiting, std::regex("101 .* 3 Days 00:00:00 +2 Days 20:\\d\\d:\\d\\d")))
      << notWaiting;
}

TEST_F(CommandLineRunTest, TheCommandsThatOnlyLookNeverWriteTheDataFolder) {
  // A folder that does not exist stays so.
  for (const char* command : {"status", "player"}) {
    // status and player on a folder that does not exist must not create it.
    EXPECT_EQ(Run({command}, "new"), 0) << command << console_.err.str();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new")) << command;
  }
  EXPECT_EQ(Run({"status"}, "new"), 0);
  EXPECT_EQ(console_.out.str(), "No current games.\n");

  // A folder in use keeps every file as it was, though a table of an older version is shown
  // with what it lacks filled in.
  ASSERT_EQ(Run({"load"}), 0);
  const std::filesystem::path games = dir_ / "data" / "db" / "currgames.cds";
  // The last column, own_deadline, is dropped so the table is written without it.
  std::vector<ColumnDef> olderColumns = CurrentGamesDefinition().columns;
  ASSERT_EQ(olderColumns.back().name, "own_deadline");
  olderColumns.pop_back();
  TableRows rows = ReadTableFile(games, "CurrentGames", olderColumns).rows;
  for (std::vector<Value>& row : rows) row.resize(olderColumns.size());  // the deadline left out
  WriteTableFile(games, "CurrentGames", olderColumns, rows);
  // Every file's content under the data folder is captured so it can be compared after the two
  // commands that only read.
  std::map<std::filesystem::path, std::string> before;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "data")) {
    if (entry.is_regular_file()) before[entry.path()] = testing::ReadText(entry.path());
  }
  EXPECT_EQ(Run({"status"}), 0) << console_.err.str();
  // status still marks the waiting game although the deadline column is absent from the file.
  EXPECT_NE(console_.out.str().find(" Your move\n"), std::string::npos) << console_.out.str();
  EXPECT_EQ(Run({"player"}), 0) << console_.err.str();
  EXPECT_EQ(console_.out.str().substr(0, 13), "Alias: alpha\n");
  std::map<std::filesystem::path, std::string> after;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "data")) {
    if (entry.is_regular_file()) after[entry.path()] = testing::ReadText(entry.path());
  }
  // The captures must be equal: no file was changed, created or removed.
  EXPECT_EQ(after, before);
}

TEST_F(CommandLineRunTest, PlayersFailsWhenThePlayerCannotBeRead) {
  // Every XML request fails with status 500, so players exits with 1. The error stream must hold
  // both the "Players were updated" text and the server's message.
  server_.SetFault(sim::kXmlPath, sim::Fault{std::chrono::milliseconds(0), 500});
  EXPECT_EQ(Run({"players"}), 1);
  EXPECT_NE(console_.err.str().find("Players were updated"), std::string::npos);
  EXPECT_NE(console_.err.str().find(" does not allowed\n"), std::string::npos);
}

TEST_F(CommandLineRunTest, ReplayFetchesACurrentGamesReplayAndStartsTheGameOnlyWhenAsked) {
  // The game's registry entry in a Wine prefix, which the start-up turns into the game folder.
  const std::filesystem::path prefix = dir_ / "wine";
  std::filesystem::create_directories(prefix / "drive_c" / "Games" / "Tarn");
  testing::WriteText(prefix / "drive_c" / "Games" / "Tarn" / "tarn.exe", "MZ");
  // The registry text maps the game's key to C:\Games\Tarn, the folder created above under
  // drive_c.
  testing::WriteText(prefix / "system.reg",
                     "WINE REGISTRY Version 2\n\n[Software\\\\Wow6432Node\\\\Brightmoor\\\\Paths]"
                     " 1700000000\n\"Tarn Frontlines\"=\"C:\\\\Games\\\\Tarn\"\n");
  const std::filesystem::path replays = dir_ / "profile" / "Tarn Frontlines" / "replays";
  std::filesystem::create_directories(replays);
  // The recorder's program is set as TARN_GAME_LAUNCHER, so the launch can be read back through
  // WaitForLaunch.
  testing::LaunchRecorder recorder(dir_.Path());
  console_.environment.variables["WINEPREFIX"] = prefix.string();
  console_.environment.variables["TARN_GAME_LAUNCHER"] = recorder.Program().string();
  ASSERT_EQ(Run({"load"}), 0);

  // alpha plays "pl" at turn 4, and it is his turn: turns 4 and 4.
  const std::filesystem::path file = replays / "100_alpha_beta.rep";
  // The replay file is named from the game id and both aliases, and its path is the only output.
  EXPECT_EQ(Run({"replay", "100"}), 0) << console_.err.str();
  EXPECT_EQ(console_.out.str(), file.string() + "\n");
  // The file must hold the server's replay bytes for game 100 at turns 4 and 4. Without --run, no
  // launch is recorded.
  EXPECT_TRUE(testing::ReadText(file) == sim::ReplayBytes(100, 4, 4));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "launch.txt"));

  EXPECT_EQ(Run({"replay", "100", "--run"}), 0) << console_.err.str();
  EXPECT_EQ(console_.out.str(), file.string() + "\n");
  const auto launch = recorder.WaitForLaunch();
  ASSERT_TRUE(launch);
  // With --run, tarn.exe is started in the game folder and given the replay as a Windows path on
  // drive Z:.
  EXPECT_EQ(launch->workingDir, std::filesystem::canonical(prefix / "drive_c" / "Games" / "Tarn"));
  ASSERT_EQ(launch->arguments.size(), 2u);
  EXPECT_EQ(launch->arguments[0], "tarn.exe");
  EXPECT_TRUE(launch->arguments[1].starts_with("Z:\\")) << launch->arguments[1];
  EXPECT_TRUE(launch->arguments[1].ends_with("\\replays\\100_alpha_beta.rep"))
      << launch->arguments[1];

  // An id not among the current games fails with status 1 and prints no path.
  EXPECT_EQ(Run({"replay", "555"}), 1);
  EXPECT_EQ(console_.out.str(), "");
  EXPECT_NE(console_.err.str().find("Game 555 is not among the current games"), std::string::npos)
      << console_.err.str();

  // The replay download is cut short, so the command fails with status 1.
  server_.SetFault(sim::kReplayFilesPath,
                   sim::Fault{std::chrono::milliseconds(0), 0, sim::Fault::Body::Truncated});
  EXPECT_EQ(Run({"replay", "100"}), 1);
  EXPECT_EQ(console_.out.str(), "");
  EXPECT_NE(console_.err.str().find("The replay of game 100 could not be downloaded"),
            std::string::npos)
      << console_.err.str();
  // The file from the earlier download is left as it was.
  EXPECT_TRUE(testing::ReadText(file) == sim::ReplayBytes(100, 4, 4));
}

TEST(CommandLineTest, TheDemoRunsOnItsOwnProfileAndServer) {
  TestConsole console;
  // --demo needs no folder or server options; its profile names the player Vesper.
  EXPECT_EQ(console.Run({"--demo", "player"}), 0);
  EXPECT_NE(console.out.str().find("Alias: Vesper\n"), std::string::npos) << console.err.str();
}

TEST_F(CommandLineRunTest, CheckAndWatchPrintTheReminderOfAGameWhoseTimeRunsOutOnce) {
  using namespace std::chrono_literals;
  // Beta moved so long ago that alpha has 5 h 12 min (and half a minute) left.
  server_.Edit([](sim::World& w) {
    // The competitor's turn is set 72 h minus 5 h 12 min 30 s before now, so with the three-day
    // limit 5 h 12 min 30 s remain.
    w.GetGame(100).players[1].turnDate = sim::SimNow() - 72h + 5h + 12min + 30s;
  });
  EXPECT_EQ(Run({"player", "alpha"}), 0);
  EXPECT_EQ(Run({"check"}), 0);
  // The regex allows 11 or 12 minutes because time passes between the edit and the check.
  EXPECT_THAT(console_.out.str(),
              ::testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9] Your time runs out: with "
                                      "beta on Eden, 5 h 1[12] min left\n"));
  // A second check and a two-tick watch print no reminder, since this turn was reminded already.
  EXPECT_EQ(Run({"check"}), 0);
  EXPECT_EQ(console_.out.str(), "");
  EXPECT_EQ(Run({"watch", "--interval", "1", "--ticks", "2"}), 0);
  EXPECT_EQ(console_.out.str().find("Your time runs out"), std::string::npos);
}

// The whole program against the simulated server: its files, its output and its exit status.
TEST(CommandLineTest, LoadCheckAndStatusAgainstTheServer) {
  sim::SimServer server(TwoPlayerWorld());
  server.Start();

  testing::TempDir dir;
  std::filesystem::create_directories(dir / "profile" / "Tarn Frontlines");
  testing::WriteText(dir / "profile" / "Tarn Frontlines" / "settings.ini",
                     "[misc]\nlast_network_alias=alpha\n");
  TestConsole console;
  console.environment.variables["USERPROFILE"] = (dir / "profile").string();
  // Each call prefixes the folder and the server and returns the exit status together with the
  // output.
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", (dir / "data").string(), "--server",
                               "127.0.0.1:" + std::to_string(server.Port())});
    const int status = console.Run(args);
    return std::make_pair(status, console.out.str());
  };

  auto [status, out] = run({"load"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find(" Checking result: New games: 0 Updated games: 0 Finished games: 0\n"),
            std::string::npos)
      << out;

  // A check right after the load prints nothing, since nothing moved.
  std::tie(status, out) = run({"check"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "");

  server.Edit([](sim::World& w) { w.MoveCompetitor(100); });
  // After beta moves, check announces the updated game.
  std::tie(status, out) = run({"check"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find(" Updated game: with beta on Eden\n"), std::string::npos) << out;

  std::tie(status, out) = run({"status"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Eden"), std::string::npos) << out;

  // Each tick of watch prints its own checking result.
  std::tie(status, out) = run({"watch", "--interval", "1", "--ticks", "2"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find(" Checking result: New games: 0 Updated games: 0 Finished games: 0\n"),
            std::string::npos)
      << out;

  std::tie(status, out) = run({"player"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Alias: alpha\n"), std::string::npos) << out;

  server.SetFault(sim::kXmlPath, sim::Fault{std::chrono::milliseconds(0), 500});
  // A 500 on every XML request makes check exit with 1.
  std::tie(status, out) = run({"check"});
  EXPECT_EQ(status, 1);

  // A data folder whose game client names nobody: the commands that need a player say so.
  testing::WriteText(dir / "profile" / "Tarn Frontlines" / "settings.ini", "[misc]\n");
  server.ClearFaults();
  for (const char* command : {"load", "check", "watch"}) {
    // "empty" is a folder never used before, and the profile now names nobody, so no player can be
    // found.
    EXPECT_EQ(console.Run({"--data-dir", (dir / "empty").string(), "--server",
                           "127.0.0.1:" + std::to_string(server.Port()), command}),
              1)
        << command;
    EXPECT_NE(console.err.str().find("No player is monitored yet"), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace tarn
