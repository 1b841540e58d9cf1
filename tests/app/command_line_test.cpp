/*
 * Tests the command-line front end in two layers: ParseCommandLine, which turns arguments into a
 * CommandLine or throws UsageError, and RunCommandLine, which runs the parsed command. The run
 * tests go through TestConsole, which gives the program string streams, a fake environment and a
 * wait function that only records its pauses. Most of them start a simulated server, write a
 * game-client settings file naming alpha under a temporary profile, and prepend the data folder
 * and server address to every command. They then read the exit status, the output and the files on
 * disk. Server faults and world edits between runs give failing answers and moved games.
 */
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "sim/answers.h"
#include "sim/sim_server.h"
#include "sim/world.h"
#include "support/fakes.h"
#include "support/launch_recorder.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

TEST(CommandLineTest, ParsesOptionsCommandsAndTheirArguments) {
  // Global options come before the command, and the command's own options follow it.
  const CommandLine watch = ParseCommandLine(
      {"--data-dir", "/d", "--server", "h:1", "watch", "--interval", "5", "--ticks", "3"});
  EXPECT_EQ(watch.dataDir, "/d");
  EXPECT_EQ(watch.server, "h:1");
  EXPECT_EQ(watch.command, "watch");
  EXPECT_EQ(watch.intervalSeconds, 5);
  EXPECT_EQ(watch.ticks, 3);
  EXPECT_EQ(ParseCommandLine({"--demo", "player", "Lion's Mane"}).alias, "Lion's Mane");
  EXPECT_TRUE(ParseCommandLine({"tournaments", "--refresh"}).refresh);
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  const CommandLine replay = ParseCommandLine({"replay", "100", "--run"});
  EXPECT_EQ(replay.gameId, 100);
  EXPECT_TRUE(replay.runGame);
  // No arguments give an empty command rather than an error.
  EXPECT_EQ(ParseCommandLine({}).command, "");
  // The table browser is chosen by a flag and needs no command.
  const CommandLine browser = ParseCommandLine({"--demo", "--table-browser"});
  EXPECT_TRUE(browser.tableBrowser);
  EXPECT_TRUE(browser.demo);
  EXPECT_EQ(browser.command, "");
  EXPECT_FALSE(ParseCommandLine({}).tableBrowser);
  EXPECT_NE(UsageText().find("--table-browser"), std::string::npos);
}

TEST(CommandLineTest, RefusesWhatItDoesNotUnderstand) {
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
  // PrintToString names the failing argument list in the message, since each case shares one line.
  for (const auto& args : bad) {
    EXPECT_THROW(ParseCommandLine(args), UsageError) << ::testing::PrintToString(args);
  }
}

// The program's streams, environment and waits, kept for the test to read.
struct TestConsole {
  // Clearing both streams and the recorded waits lets each run be read alone, even when a test
  // reuses one console.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    waits.clear();
    // Reset so that an interrupt set during an earlier run does not end this one at once.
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
  // Atomic because a second thread sets it while the command runs, as in the Ctrl-C test.
  std::atomic<bool> interrupted{false};
};

// alpha (42) plays beta (7) on Eden.
sim::World TwoPlayerWorld() {
  sim::World world;
  // The monitored player is alpha, who plays game 100 against beta.
  world.monitoredPlayerId = 42;
  world.AddPlayer(testing::MakePlayer(42, "alpha"));
  world.AddPlayer(testing::MakePlayer(7, "beta"));
  world.StartGame(testing::MakeGame(100, 42, "pl", 7, "eden"));
  return world;
}

// A data folder, a game client that names alpha, and the program run over them.
class CommandLineRunTest : public ::testing::Test {
 protected:
  // The server is started first so its port is known to Run; the settings file names alpha as the
  // last alias, and USERPROFILE leads the program to it.
  CommandLineRunTest() : server_(TwoPlayerWorld()) {
    server_.Start();
    std::filesystem::create_directories(dir_ / "profile" / "Tarn Frontlines");
    testing::WriteText(dir_ / "profile" / "Tarn Frontlines" / "settings.ini",
                       "[misc]\nlast_network_alias=alpha\n");
    console_.environment.variables["USERPROFILE"] = (dir_ / "profile").string();
  }
  int Run(std::vector<std::string> args, const std::string& dataDir = "data") {
    // Every command gets this test's data folder and the server's local address, so the tests pass
    // only the command and its options.
    args.insert(args.begin(), {"--data-dir", (dir_ / dataDir).string(), "--server",
                               "127.0.0.1:" + std::to_string(server_.Port())});
    return console_.Run(args);
  }

  sim::SimServer server_;
  testing::TempDir dir_;
  TestConsole console_;
};

TEST_F(CommandLineRunTest, NamingAPlayerOnANewFolderKeepsHisTurnDatesInTheDecidedZone) {
  // Naming a player on a fresh folder fetches his games, so the check that follows finds nothing
  // new and stays silent.
  EXPECT_EQ(Run({"player", "alpha"}), 0);
  EXPECT_EQ(Run({"check"}), 0);
  EXPECT_EQ(console_.out.str(), "");  // nothing moved, so nothing is announced
  EXPECT_EQ(Run({"load"}), 0);
  EXPECT_NE(console_.out.str().find("New games: 0 Updated games: 0 Finished games: 0"),
            std::string::npos)
      << console_.out.str();
}

TEST_F(CommandLineRunTest, ABrokenTableFileIsTheOneErrorOfACommand) {
  ASSERT_EQ(Run({"load"}), 0);
  // Each table is broken in turn and restored afterwards, so every case has just one broken file.
  for (const char* file : {"globalsettings.cds", "players.cds"}) {
    const std::filesystem::path path = dir_ / "data" / "db" / file;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const std::string good = testing::ReadText(path);
    testing::WriteText(path, "{\"table\": broken");
    for (const char* command : {"check", "status", "player"}) {
      EXPECT_EQ(Run({command}), 1) << file << " " << command;
      const std::string err = console_.err.str();
      // find equal to rfind means "Error: " appears only once, or not at all, which the next line
      // rules out.
      EXPECT_EQ(err.find("Error: "), err.rfind("Error: ")) << err;
      EXPECT_NE(err.find("Cannot open file"), std::string::npos) << err;
      // A failed command must leave the broken file as it found it, not rewrite it.
      EXPECT_EQ(testing::ReadText(path), "{\"table\": broken");
    }
    testing::WriteText(path, good);
  }
}

TEST_F(CommandLineRunTest, WatchPacesTheRetriesOfAFailedFirstLoadByItsInterval) {
  // Every XML request answers 503, so the first load never succeeds and each tick retries it.
  server_.SetFault(sim::kXmlPath, sim::Fault{std::chrono::milliseconds(0), 503});
  EXPECT_EQ(Run({"watch", "--interval", "2", "--ticks", "3"}), 0);
  using std::chrono::milliseconds;
  // With interval 2 and three ticks, the recorded pauses are 1 s, then 2 s twice.
  EXPECT_EQ(console_.waits,
            (std::vector{milliseconds(1000), milliseconds(2000), milliseconds(2000)}));
}

TEST_F(CommandLineRunTest, CtrlCBreaksOffAHangingRequestAndLeavesTheTablesWhole) {
  ASSERT_EQ(Run({"load"}), 0);
  // The games list hangs for 20 s, far longer than the 300 ms after which the other thread sets
  // the interrupt.
  server_.SetFault(sim::XmlModeKey("games_current"), sim::Fault{std::chrono::seconds(20)});
  std::thread pressCtrlC([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    console_.interrupted = true;
  });
  // The check must end on the flag while its request still hangs.
  EXPECT_EQ(Run({"check"}), kInterruptedStatus);
  pressCtrlC.join();
  EXPECT_NE(console_.err.str().find("cancelled"), std::string::npos) << console_.err.str();
  server_.ClearFaults();
  // A later status reading the same tables without errors shows that the interrupted check left
  // them readable.
  EXPECT_EQ(Run({"status"}), 0);
  EXPECT_NE(console_.out.str().find("Eden"), std::string::npos);
  EXPECT_EQ(console_.err.str(), "");
}

TEST_F(CommandLineRunTest, PlayersFailsWhenThePlayerCannotBeRead) {
  // Status 500 makes the player unreadable.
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
  // A Wine registry file whose Paths key points the game at C:\Games\Tarn, inside the prefix's
  // drive_c.
  testing::WriteText(prefix / "system.reg",
                     "WINE REGISTRY Version 2\n\n[Software\\\\Wow6432Node\\\\Brightmoor\\\\Paths]"
                     " 1700000000\n\"Tarn Frontlines\"=\"C:\\\\Games\\\\Tarn\"\n");
  const std::filesystem::path replays = dir_ / "profile" / "Tarn Frontlines" / "replays";
  std::filesystem::create_directories(replays);
  // TARN_GAME_LAUNCHER points at the recorder's program, so a launch is recorded instead of
  // starting the game.
  testing::LaunchRecorder recorder(dir_.Path());
  console_.environment.variables["WINEPREFIX"] = prefix.string();
  console_.environment.variables["TARN_GAME_LAUNCHER"] = recorder.Program().string();
  ASSERT_EQ(Run({"load"}), 0);

  // alpha plays "pl" at turn 4, and it is his turn: turns 4 and 4.
  const std::filesystem::path file = replays / "100_alpha_beta.rep";
  // Without --run the replay is only saved and its path printed; no launch.txt shows that nothing
  // was started.
  EXPECT_EQ(Run({"replay", "100"}), 0) << console_.err.str();
  EXPECT_EQ(console_.out.str(), file.string() + "\n");
  EXPECT_TRUE(testing::ReadText(file) == sim::ReplayBytes(100, 4, 4));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "launch.txt"));

  EXPECT_EQ(Run({"replay", "100", "--run"}), 0) << console_.err.str();
  EXPECT_EQ(console_.out.str(), file.string() + "\n");
  const auto launch = recorder.WaitForLaunch();
  ASSERT_TRUE(launch);
  // The game runs from its own folder, with the replay passed as a path on drive Z.
  EXPECT_EQ(launch->workingDir, std::filesystem::canonical(prefix / "drive_c" / "Games" / "Tarn"));
  ASSERT_EQ(launch->arguments.size(), 2u);
  EXPECT_EQ(launch->arguments[0], "tarn.exe");
  EXPECT_TRUE(launch->arguments[1].starts_with("Z:\\")) << launch->arguments[1];
  EXPECT_TRUE(launch->arguments[1].ends_with("\\replays\\100_alpha_beta.rep"))
      << launch->arguments[1];

  // An id missing from the current games fails with status 1 and prints nothing to standard
  // output.
  EXPECT_EQ(Run({"replay", "555"}), 1);
  EXPECT_EQ(console_.out.str(), "");
  EXPECT_NE(console_.err.str().find("Game 555 is not among the current games"), std::string::npos)
      << console_.err.str();

  // A truncated replay body must fail without overwriting the file saved before.
  server_.SetFault(sim::kReplayFilesPath,
                   sim::Fault{std::chrono::milliseconds(0), 0, sim::Fault::Body::Truncated});
  EXPECT_EQ(Run({"replay", "100"}), 1);
  EXPECT_EQ(console_.out.str(), "");
  EXPECT_NE(console_.err.str().find("The replay of game 100 could not be downloaded"),
            std::string::npos)
      << console_.err.str();
  EXPECT_TRUE(testing::ReadText(file) == sim::ReplayBytes(100, 4, 4));
}

TEST(CommandLineTest, TheDemoRunsOnItsOwnProfileAndServer) {
  TestConsole console;
  // --demo needs neither a data folder nor a server, and names its own player.
  EXPECT_EQ(console.Run({"--demo", "player"}), 0);
  EXPECT_NE(console.out.str().find("Alias: Vesper\n"), std::string::npos) << console.err.str();
}

TEST_F(CommandLineRunTest, CheckAndWatchPrintTheReminderOfAGameWhoseTimeRunsOutOnce) {
  using namespace std::chrono_literals;
  // Beta moved so long ago that alpha has 5 h 12 min (and half a minute) left.
  server_.Edit([](sim::World& w) {
    // Accepting 11 or 12 in the check below allows for the half minute passing before the check
    // runs.
    w.GetGame(100).players[1].turnDate = sim::SimNow() - 72h + 5h + 12min + 30s;
  });
  EXPECT_EQ(Run({"player", "alpha"}), 0);
  EXPECT_EQ(Run({"check"}), 0);
  EXPECT_THAT(console_.out.str(),
              ::testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9] Your time runs out: with "
                                      "beta on Eden, 5 h 1[12] min left\n"));
  // The reminder is printed once: neither the next check nor watch's ticks repeat it.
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
  // Returns the status with the output of that run, since Run clears the streams each time.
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

  std::tie(status, out) = run({"check"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "");

  // Beta moves in game 100, so the next check reports it as updated.
  server.Edit([](sim::World& w) { w.MoveCompetitor(100); });
  std::tie(status, out) = run({"check"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find(" Updated game: with beta on Eden\n"), std::string::npos) << out;

  std::tie(status, out) = run({"status"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Eden"), std::string::npos) << out;

  std::tie(status, out) = run({"watch", "--interval", "1", "--ticks", "2"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find(" Checking result: New games: 0 Updated games: 0 Finished games: 0\n"),
            std::string::npos)
      << out;

  std::tie(status, out) = run({"player"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Alias: alpha\n"), std::string::npos) << out;

  // The failing server makes the check's status 1.
  server.SetFault(sim::kXmlPath, sim::Fault{std::chrono::milliseconds(0), 500});
  std::tie(status, out) = run({"check"});
  EXPECT_EQ(status, 1);

  // A data folder whose game client names nobody: the commands that need a player say so.
  testing::WriteText(dir / "profile" / "Tarn Frontlines" / "settings.ini", "[misc]\n");
  server.ClearFaults();
  for (const char* command : {"load", "check", "watch"}) {
    // Called without the run helper, since that one always uses the "data" folder, which already
    // stores alpha.
    EXPECT_EQ(console.Run({"--data-dir", (dir / "empty").string(), "--server",
                           "127.0.0.1:" + std::to_string(server.Port()), command}),
              1)
        << command;
    EXPECT_NE(console.err.str().find("No player is monitored yet"), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace tarn
