/*
 * Checks GameLauncher against the simulated server with real HTTP. RunReplay2Click asks the server
 * to prepare a replay, downloads it into the replays folder as gameId_player_competitor.rep and
 * starts tarn.exe through the Shell. Failed or refused downloads keep an earlier file if one
 * exists, and otherwise nothing starts. Folders are checked before any request, and the
 * ".download" side file is never written through. The other tests cover argument passing through
 * the system shell, Wine prefixes, the browser link and how ReplayGame is taken from a row of the
 * Games table.
 */
#include "game/game_launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "sim/answers.h"
#include "sim/sim_server.h"
#include "support/fakes.h"
#include "support/launch_recorder.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using testing::ReadText;
using testing::WriteText;

// How Wine's Z: drive names a file of this system.
std::string OnDriveZ(const std::filesystem::path& file) {
  // Example: "/tmp/d/my replays/a.rep" becomes "Z:\tmp\d\my replays\a.rep". Every slash is turned
  // into a backslash and the drive letter is put in front.
  std::string path = file.string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

// Lists only the names directly in the folder, without recursing. They are sorted so that
// comparisons do not depend on directory order.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// alpha plays "pl" in game 100 against beta, both at turn 4, on the simulated server; the game
// folder holds tarn.exe and the replays folder is empty.
class GameLauncherTest : public ::testing::Test {
 protected:
  // The server is started before any launcher is built. tarn.exe is a two-byte file, so the game
  // folder only has to hold a file of that name.
  GameLauncherTest() : server_(testing::AlphaWorld()) {
    server_.Start();
    std::filesystem::create_directories(gameDir_);
    WriteText(gameDir_ / "tarn.exe", "MZ");
    std::filesystem::create_directories(replayDir_);
    SetDirectories(gameDir_.string(), replayDir_.string());
  }

  // Replaces the whole settings table with exactly these two rows, so earlier folders do not
  // linger between cases.
  void SetDirectories(const std::string& gameDir, const std::string& replayDir) {
    userSettings_.Load(
        {{Value("tarndir"), Value(gameDir)}, {Value("replaydir"), Value(replayDir)}});
  }

  // Each launcher uses the fixture's settings, Http, dialogs and environment and the server's
  // loopback address. The Shell is a parameter, so tests can pass either the recording shell or a
  // system shell.
  GameLauncher Launcher(Shell& shell) {
    return GameLauncher({userSettings_, *http_, shell, dialogs_, env_,
                         "127.0.0.1:" + std::to_string(server_.Port())});
  }

  // How many requests the simulated server received for the given path key.
  int Requests(const char* key) const { return server_.RequestCount(key); }

  sim::SimServer server_;
  testing::TempDir dir_;
  std::filesystem::path gameDir_ = dir_ / "Tarn Frontlines";
  std::filesystem::path replayDir_ = dir_ / "my replays";
  Table userSettings_{"UserSettings",
                      {{"Name", ColumnType::Text, 50}, {"Value", ColumnType::Text, 255}}};
  // A real curl client, so the requests actually travel to the simulated server.
  std::unique_ptr<Http> http_ = MakeCurlHttp();
  testing::RecordingShell shell_;
  testing::RecordingDialogs dialogs_;
  testing::FakeEnvironment env_;
  const ReplayGame game_{100, 4, "pl", false, "alpha", "beta"};
  // The name joins game id, player and competitor with underscores: 100, alpha and beta give
  // "100_alpha_beta.rep".
  const std::filesystem::path replayFile_ = replayDir_ / "100_alpha_beta.rep";
};

// The first click must download, report the file's path and start "wine" with tarn.exe and the
// replay's Z: path, working in the game folder.
TEST_F(GameLauncherTest, RunReplayFetchesTheReplayAfreshEachTimeAndStartsTheGameWithIt) {
  GameLauncher launcher = Launcher(shell_);
  const ReplayRun first = launcher.RunReplay2Click(game_);
  EXPECT_TRUE(first.downloaded && first.started);
  EXPECT_EQ(first.file, replayFile_);
  // pl, not its turn: turns 4 and 3
  EXPECT_TRUE(ReadText(replayFile_) == sim::ReplayBytes(100, 4, 3));
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_EQ(shell_.starts[0].program, "wine");
  EXPECT_EQ(shell_.starts[0].arguments,
            (std::vector<std::string>{"tarn.exe", OnDriveZ(replayFile_)}));
  EXPECT_EQ(shell_.starts[0].workingDir, gameDir_);

  // A second click overwrites the stale file with fresh bytes, costing one more preparation
  // request and one more file request. Only the .rep file remains afterwards, with no side file
  // left behind.
  WriteText(replayFile_, "stale");
  EXPECT_TRUE(launcher.RunReplay2Click(game_).downloaded);
  EXPECT_TRUE(ReadText(replayFile_) == sim::ReplayBytes(100, 4, 3));
  EXPECT_EQ(Requests(sim::kReplayPreparationPath), 2);
  EXPECT_EQ(Requests(sim::kReplayFilesPath), 2);
  EXPECT_EQ(shell_.starts.size(), 2u);
  EXPECT_EQ(FilesIn(replayDir_), std::vector<std::string>{"100_alpha_beta.rep"});
  EXPECT_TRUE(dialogs_.messages.empty() && dialogs_.errors.empty());
}

// Each case runs twice. With an earlier file, it is kept unchanged and opened, and one error names
// the cause. Without one, nothing starts, the folder stays empty and the error ends by saying the
// game is not started.
TEST_F(GameLauncherTest, AFailedFetchKeepsTheEarlierFileWholeAndStartsOnlyWithAWholeFile) {
  struct Case {
    const char* what;
    int64_t gameId;  // 555 is unknown to the server, which answers "Error"
    const char* faultKey;
    sim::Fault fault;
    const char* saying;
  };
  // A default Fault, used only by the case that sets no fault and uses the unknown game 555
  // instead.
  const sim::Fault none;
  const Case cases[] = {
      {"no replay", 555, nullptr, none, "The server has no replay of game 555."},
      {"preparation refused",
       100,
       sim::kReplayPreparationPath,
       {std::chrono::milliseconds(0), 503},
       "of game 100 could not be prepared"},
      {"transfer broken off",
       100,
       sim::kReplayFilesPath,
       {std::chrono::milliseconds(0), 0, sim::Fault::Body::Truncated},
       "of game 100 could not be downloaded"},
      {"connection closed",
       100,
       sim::kReplayFilesPath,
       {std::chrono::milliseconds(0), 0, sim::Fault::Body::ClosedConnection},
       "of game 100 could not be downloaded"},
      {"no such file",
       100,
       sim::kReplayFilesPath,
       {std::chrono::milliseconds(0), 404},
       "of game 100 could not be downloaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's fault so it does not affect this one.
    server_.ClearFaults();
    if (c.faultKey) server_.SetFault(c.faultKey, c.fault);
    ReplayGame game = game_;
    game.gameId = c.gameId;
    GameLauncher launcher = Launcher(shell_);
    // Asks the launcher for the file name it will use, so the 555 case writes 555_alpha_beta.rep
    // rather than the fixture's file.
    const std::filesystem::path file = launcher.ReplayFileName(game);

    WriteText(file, "earlier replay");
    shell_.starts.clear();
    dialogs_.errors.clear();
    const ReplayRun withEarlier = launcher.RunReplay2Click(game);
    EXPECT_TRUE(!withEarlier.downloaded && withEarlier.kept && withEarlier.started);
    EXPECT_EQ(ReadText(file), "earlier replay");
    // The failed attempt leaves no partial or side file next to the kept one.
    EXPECT_EQ(FilesIn(replayDir_), std::vector<std::string>{file.filename().string()});
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_NE(dialogs_.errors[0].find(c.saying), std::string::npos) << dialogs_.errors[0];
    EXPECT_NE(dialogs_.errors[0].find("\"" + file.string() + "\" is kept and opened instead."),
              std::string::npos)
        << dialogs_.errors[0];
    ASSERT_EQ(shell_.starts.size(), 1u);
    EXPECT_EQ(shell_.starts[0].arguments.back(), OnDriveZ(file));

    std::filesystem::remove(file);
    shell_.starts.clear();
    dialogs_.errors.clear();
    const ReplayRun withoutFile = launcher.RunReplay2Click(game);
    // With nothing to fall back on, all three flags are false.
    EXPECT_FALSE(withoutFile.downloaded || withoutFile.kept || withoutFile.started);
    EXPECT_TRUE(FilesIn(replayDir_).empty());
    EXPECT_TRUE(shell_.starts.empty());
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_NE(dialogs_.errors[0].find("The game is not started."), std::string::npos)
        << dialogs_.errors[0];
  }
}

// Each body is a wrong answer to the file request. The error is built as "could not be downloaded:
// the server answered " followed by the refusal reason, so each case checks its own reason text.
TEST_F(GameLauncherTest, AnAnswerThatIsNoReplayKeepsTheEarlierFileAndSaysWhy) {
  struct Case {
    const char* what;
    sim::Fault::Body body;
    const char* saying;
  };
  const Case cases[] = {
      {"an empty body", sim::Fault::Body::EmptyBody,
       "with an empty file (application/octet-stream) instead of the replay"},
      {"a message as plain text", sim::Fault::Body::NotFoundText,
       "with the message \"File not found\" (text/plain) instead of the replay"},
      {"a page sent as a file", sim::Fault::Body::PageAsFile,
       "with a page (application/octet-stream) instead of the replay"},
      {"a page without a media type", sim::Fault::Body::UntypedPage,
       "with a page instead of the replay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the body is set, and the status keeps its default.
    server_.SetFault(sim::kReplayFilesPath, {.body = c.body});
    GameLauncher launcher = Launcher(shell_);
    WriteText(replayFile_, "earlier replay");
    shell_.starts.clear();
    dialogs_.errors.clear();
    const ReplayRun run = launcher.RunReplay2Click(game_);
    EXPECT_TRUE(!run.downloaded && run.kept && run.started);
    EXPECT_EQ(ReadText(replayFile_), "earlier replay");
    EXPECT_EQ(FilesIn(replayDir_), std::vector<std::string>{replayFile_.filename().string()});
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_NE(dialogs_.errors[0].find("The replay of game 100 could not be downloaded: the server "
                                      "answered "),
              std::string::npos)
        << dialogs_.errors[0];
    EXPECT_NE(dialogs_.errors[0].find(c.saying), std::string::npos) << dialogs_.errors[0];
    EXPECT_NE(dialogs_.errors[0].find("is kept and opened instead."), std::string::npos);
  }
}

// The content decides, not the media type: a real replay labelled text/plain replaces the earlier
// file without any error.
TEST_F(GameLauncherTest, AReplayNamedPlainTextIsStillAReplay) {
  server_.SetFault(sim::kReplayFilesPath, {.body = sim::Fault::Body::AsPlainText});
  WriteText(replayFile_, "earlier replay");
  const ReplayRun run = Launcher(shell_).RunReplay2Click(game_);
  EXPECT_TRUE(run.downloaded && run.started);
  EXPECT_TRUE(ReadText(replayFile_) == sim::ReplayBytes(100, 4, 3));
  EXPECT_TRUE(dialogs_.errors.empty());
}

// The side file is the replay's name plus ".download". Whether it is a link to another file, a
// link to nothing or a half-written file, the other file must keep "precious", the link's target
// must never be created and the side path must be gone afterwards.
TEST_F(GameLauncherTest, ADownloadFileLeftInTheReplaysFolderIsNeverWrittenThrough) {
  // Another file that a link left in place of the download's own file leads to: neither a
  // complete download nor a refused one may change it.
  const auto other = dir_ / "someone else's file";
  const auto leftover = replayDir_ / "100_alpha_beta.rep.download";
  struct Case {
    const char* what;
    std::function<void()> leave;
    int status;  // of the replay file's answer
  };
  const Case cases[] = {
      {"a link, and the replay comes", [&] { std::filesystem::create_symlink(other, leftover); },
       0},
      {"a link, and the server has no file",
       [&] { std::filesystem::create_symlink(other, leftover); }, 404},
      {"a link to nothing yet",
       [&] { std::filesystem::create_symlink(dir_ / "nothing", leftover); }, 0},
      {"a half-written file of an earlier run", [&] { WriteText(leftover, "TARN replay of"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_.SetFault(sim::kReplayFilesPath, {.status = c.status});
    // Each case starts with no replay file, so a successful download can be checked from scratch.
    std::filesystem::remove(replayFile_);
    WriteText(other, "precious");
    c.leave();
    const bool downloaded = Launcher(shell_).SaveReplay(game_).downloaded;
    // Cases with status 0 expect a download, and the 404 case expects none. The dialog errors are
    // printed if this fails.
    EXPECT_EQ(downloaded, c.status == 0) << ::testing::PrintToString(dialogs_.errors);
    EXPECT_EQ(ReadText(other), "precious");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nothing"));
    // The finished replay must be a regular file, never the leftover link moved into place.
    EXPECT_FALSE(std::filesystem::is_symlink(replayFile_));
    if (c.status == 0) {
      EXPECT_TRUE(ReadText(replayFile_) == sim::ReplayBytes(100, 4, 3));
    }
    // symlink_status is used so that a dangling link also counts as still existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(leftover)));
    dialogs_.errors.clear();
  }
}

// The working directory is moved to dir_, where "Tarn Frontlines" and "my replays" would resolve
// as relative paths, yet they must still be refused. Drive-relative forms such as "C:" and "D:my
// replays" are refused too. Each refusal shows one message naming the value and the setting's
// label, and no request is made.
TEST_F(GameLauncherTest, AFolderThatIsNoFullPathIsRefusedWhereverTheMonitorWasStarted) {
  // Started in the folder that holds both: relative paths would find them.
  const std::filesystem::path startedIn = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Path());
  struct Case {
    std::string gameDir;
    std::string replayDir;
    std::string saying;
  };
  const std::string gameDir = gameDir_.string();
  const std::string replayDir = replayDir_.string();
  const Case cases[] = {
      {"Tarn Frontlines", replayDir, RelativeFolderMessage("Tarn Frontlines", "TARN Directory")},
      {"./Tarn Frontlines", replayDir,
       RelativeFolderMessage("./Tarn Frontlines", "TARN Directory")},
      {"C:", replayDir, RelativeFolderMessage("C:", "TARN Directory")},
      {gameDir, "my replays", RelativeFolderMessage("my replays", "Replays Directory")},
      {gameDir, "D:my replays", RelativeFolderMessage("D:my replays", "Replays Directory")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameDir + " | " + c.replayDir);
    SetDirectories(c.gameDir, c.replayDir);
    dialogs_.messages.clear();
    shell_.starts.clear();
    const ReplayRun run = Launcher(shell_).RunReplay2Click(game_);
    EXPECT_FALSE(run.downloaded || run.started);
    EXPECT_EQ(dialogs_.messages, std::vector<std::string>{c.saying});
    EXPECT_TRUE(shell_.starts.empty());
    EXPECT_EQ(Requests(sim::kReplayPreparationPath), 0);
  }
  // The loop uses only EXPECT, so this line is always reached and later tests run in the original
  // folder.
  std::filesystem::current_path(startedIn);
}

// Both problems are reported in order, the game folder first and then the missing replays folder,
// and no request, start or file follows.
TEST_F(GameLauncherTest, WithoutGameAndReplaysFolderRunReplayTellsBothInOrderAndDoesNothing) {
  struct Case {
    const char* what;
    std::vector<std::vector<Value>> rows;
    std::string shownGameDir;
  };
  // In the second case tarndir points at the replays folder, which has no tarn.exe, and there is
  // no replaydir row at all.
  const Case cases[] = {
      {"both empty", {{Value("tarndir"), Value("")}, {Value("replaydir"), Value("")}}, ""},
      {"no tarn.exe, no replaydir row",
       {{Value("tarndir"), Value(replayDir_.string())}},
       replayDir_.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    userSettings_.Load(c.rows);
    dialogs_.messages.clear();
    const ReplayRun run = Launcher(shell_).RunReplay2Click(game_);
    EXPECT_TRUE(run.file.empty());
    EXPECT_EQ(dialogs_.messages, (std::vector<std::string>{WrongDirectoryMessage(c.shownGameDir),
                                                           kNoReplayDirectory}));
  }
  // The second case leaves its wrong-directory message here, which shows the message's full
  // wording.
  EXPECT_EQ(dialogs_.messages[0], "Wrong directory " + replayDir_.string() +
                                      ". Check settings path to file tarn.exe in "
                                      "Settings->System->TARN Directory");
  EXPECT_EQ(Requests(sim::kReplayPreparationPath) + Requests(sim::kReplayFilesPath), 0);
  EXPECT_TRUE(shell_.starts.empty());
  EXPECT_TRUE(FilesIn(replayDir_).empty());
}

// A competitor name with ".." parts, whether joined by slashes or backslashes, would place the
// replay outside the folder. It is refused with an error quoting the name.
TEST_F(GameLauncherTest, AnAliasThatWouldLeadOutOfTheReplaysFolderIsRefusedBeforeAnyRequest) {
  for (const char* alias : {"../../evil", "a\\..\\..\\b"}) {
    ReplayGame game = game_;
    game.competitorName = alias;
    dialogs_.errors.clear();
    EXPECT_FALSE(Launcher(shell_).RunReplay2Click(game).started);
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_NE(dialogs_.errors[0].find(alias), std::string::npos) << dialogs_.errors[0];
  }
  EXPECT_EQ(Requests(sim::kReplayPreparationPath), 0);
  EXPECT_TRUE(shell_.starts.empty());
  // dir_ still holds only its two folders, so nothing was written anywhere.
  EXPECT_TRUE(FilesIn(dir_.Path()) == (std::vector<std::string>{"Tarn Frontlines", "my replays"}));
}

// TARN_GAME_LAUNCHER names the program the system shell runs in place of the game launcher. Here
// it is a recorder that reports its working directory and arguments.
TEST_F(GameLauncherTest, TheLauncherGetsTheReplayPathWholeWithSpacesAndQuotes) {
  testing::LaunchRecorder recorder(dir_.Path());
  env_.variables["TARN_GAME_LAUNCHER"] = recorder.Program().string();
  const std::unique_ptr<Shell> shell = MakeSystemShell(env_);
  ReplayGame game = game_;
  game.playerName = "O'Neil \"the\" Bold";

  const ReplayRun run = Launcher(*shell).RunReplay2Click(game);
  ASSERT_TRUE(run.started) << ::testing::PrintToString(dialogs_.errors);
  const auto launch = recorder.WaitForLaunch();
  ASSERT_TRUE(launch);
  // The recorder sees the canonical form of the game folder.
  EXPECT_EQ(launch->workingDir, std::filesystem::canonical(gameDir_));
  // The player name containing an apostrophe, double quotes and spaces arrives as part of a single
  // argument, unchanged.
  EXPECT_EQ(launch->arguments,
            (std::vector<std::string>{"tarn.exe",
                                      OnDriveZ(replayDir_ / "100_O'Neil \"the\" Bold_beta.rep")}));
}

// PATH points only at the replays folder, so the system shell finds no wine. RunTARN1Click fails
// with one error that mentions Wine and the TARN_GAME_LAUNCHER variable.
TEST_F(GameLauncherTest, AMissingWineIsToldWithWhatToDo) {
  env_.variables["PATH"] = (dir_ / "my replays").string();
  const std::unique_ptr<Shell> shell = MakeSystemShell(env_);
  EXPECT_FALSE(Launcher(*shell).RunTARN1Click());
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  const std::string& error = dialogs_.errors[0];
  EXPECT_NE(error.find("Wine is needed"), std::string::npos) << error;
  EXPECT_NE(error.find("TARN_GAME_LAUNCHER"), std::string::npos) << error;
}

TEST_F(GameLauncherTest, RunTarnAndOpenReplayStartTheGameInItsFolder) {
  GameLauncher launcher = Launcher(shell_);
  // Plain start: tarn.exe with no further arguments.
  EXPECT_TRUE(launcher.RunTARN1Click());

  // A reference, so it also reflects the folders offered by the later clicks.
  const std::vector<std::optional<std::string>>& offeredFolders = dialogs_.fileFolders;
  dialogs_.chosenFile = "/srv/old replays/1_a_b.rep";
  // The chosen file is passed in its Z: form. A cancelled dialog, given as nullopt, starts nothing
  // and returns false.
  EXPECT_TRUE(launcher.Openreplay1Click());
  dialogs_.chosenFile = std::nullopt;
  EXPECT_FALSE(launcher.Openreplay1Click());
  // Both dialogs were opened in the replays folder.
  EXPECT_EQ(offeredFolders, (std::vector<std::optional<std::string>>(2, replayDir_.string())));

  ASSERT_EQ(shell_.starts.size(), 2u);
  EXPECT_EQ(shell_.starts[0].arguments, std::vector<std::string>{"tarn.exe"});
  EXPECT_EQ(shell_.starts[1].arguments,
            (std::vector<std::string>{"tarn.exe", "Z:\\srv\\old replays\\1_a_b.rep"}));
  for (const auto& start : shell_.starts) EXPECT_EQ(start.workingDir, gameDir_);

  // Without the game the dialog is not even shown.
  std::filesystem::remove(gameDir_ / "tarn.exe");
  // With tarn.exe gone, both clicks show the wrong-directory message for the game folder, no file
  // dialog is opened (still 2 offers) and nothing starts.
  EXPECT_FALSE(launcher.RunTARN1Click());
  dialogs_.chosenFile = "/x.rep";
  EXPECT_FALSE(launcher.Openreplay1Click());
  EXPECT_EQ(offeredFolders.size(), 2u);
  EXPECT_EQ(dialogs_.messages, std::vector<std::string>(2, WrongDirectoryMessage(gameDir_)));
  EXPECT_EQ(shell_.starts.size(), 2u);
}

// WINEPREFIX maps "C:\Games\Tarn" to prefix/drive_c/Games/Tarn for finding and running the game.
// The replay argument stays in its Windows form, "C:\replays\...", rather than a Z: path.
TEST_F(GameLauncherTest, AGameFolderStoredTheWindowsWayIsFoundInTheWinePrefix) {
  testing::TempDir prefix;
  std::filesystem::create_directories(prefix / "drive_c" / "Games" / "Tarn");
  WriteText(prefix / "drive_c" / "Games" / "Tarn" / "tarn.exe", "MZ");
  env_.variables["WINEPREFIX"] = prefix.Path().string();
  SetDirectories("C:\\Games\\Tarn", "C:\\replays");
  std::filesystem::create_directories(prefix / "drive_c" / "replays");

  GameLauncher launcher = Launcher(shell_);
  EXPECT_TRUE(launcher.RunReplay2Click(game_).started) << ::testing::PrintToString(dialogs_.errors);
  EXPECT_TRUE(ReadText(prefix / "drive_c" / "replays" / "100_alpha_beta.rep") ==
              sim::ReplayBytes(100, 4, 3));
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_EQ(shell_.starts[0].workingDir, prefix / "drive_c" / "Games" / "Tarn");
  EXPECT_EQ(shell_.starts[0].arguments,
            (std::vector<std::string>{"tarn.exe", "C:\\replays\\100_alpha_beta.rep"}));

  // The message names the folder as the settings hold it.
  SetDirectories("C:\\Games\\Elsewhere", "C:\\replays");
  EXPECT_FALSE(launcher.RunTARN1Click());
  EXPECT_EQ(dialogs_.messages,
            std::vector<std::string>{WrongDirectoryMessage("C:\\Games\\Elsewhere")});
}

// The link for game 4711 is the preparation page on the configured server, opened through the
// shell. A shell failure is shown as the error text unchanged.
TEST_F(GameLauncherTest, DownloadReplayHandsThePreparationPageToTheBrowser) {
  GameLauncher launcher = Launcher(shell_);
  EXPECT_TRUE(launcher.DownloadReplay1Click(4711));
  EXPECT_EQ(shell_.urls,
            std::vector<std::string>{"http://127.0.0.1:" + std::to_string(server_.Port()) +
                                     "/tarn/get_replay.php?act=getreplay&game_id=4711"});
  shell_.failure = ShellError(ShellError::Kind::ProgramNotFound, "Cannot open the link");
  EXPECT_FALSE(launcher.DownloadReplay1Click(4711));
  EXPECT_EQ(dialogs_.errors, std::vector<std::string>{"Cannot open the link"});
  EXPECT_EQ(Requests(sim::kReplayPreparationPath), 0);  // the browser asks, not the monitor
}

// The game comes from the Games table's current row, and an empty table throws runtime_error.
// CurrentGameForReplay uses the given name as the player, while PlayerGameForReplay takes it from
// the player_name column.
TEST(ReplayGameTest, TheGameValuesComeFromTheRowOfThePageShown) {
  Table games("Games", {{"game_id", ColumnType::Integer},
                        {"player_name", ColumnType::Text, 60},
                        {"competitor_name", ColumnType::Text, 30},
                        {"own_side", ColumnType::Text, 3},
                        {"own_turn", ColumnType::Integer},
                        {"new_turn", ColumnType::Boolean}});
  games.Load({});
  EXPECT_THROW(CurrentGameForReplay(games, "alpha"), std::runtime_error);
  games.Load({{Value(int64_t(4711)), Value("gamma"), Value("beta"), Value("fnu"),
               Value(int64_t(12)), Value(true)}});
  games.First();
  const ReplayGame general = CurrentGameForReplay(games, "alpha");
  EXPECT_EQ(general.playerName, "alpha");
  EXPECT_EQ(PlayerGameForReplay(games).playerName, "gamma");
  EXPECT_EQ(general.gameId, 4711);
  EXPECT_EQ(general.ownTurn, 12);
  EXPECT_EQ(general.ownSide, "fnu");
  EXPECT_TRUE(general.newTurn);
  EXPECT_EQ(general.competitorName, "beta");
}

}  // namespace
}  // namespace tarn
