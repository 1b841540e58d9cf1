#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/game_client.h"
#include "game/replay_download.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/http.h"
#include "platform/shell.h"
#include "store/table.h"

namespace tarn {

// Said when the replays folder is not set.
inline constexpr const char* kNoReplayDirectory =
    "You should set the path to replay directory in Settings->System->Replays Directory";

// Said when the game folder holds no game client; names the folder as stored.
std::string WrongDirectoryMessage(const std::string& gameDir);

// Said when a stored folder is no full path; `setting` is its name in Settings->System.
std::string RelativeFolderMessage(const std::string& folder, const char* setting);

// The values of one game that its replay needs, from the current row of the page shown.
struct ReplayGame {
  int64_t gameId = 0;
  int64_t ownTurn = 0;
  std::string ownSide;
  bool newTurn = false;
  std::string playerName;  // the player whose side the game is seen from
  std::string competitorName;
};

// The current row of CurrentGames (the "General" page), seen from the monitored player. Throws
// std::runtime_error when there is no current row.
ReplayGame CurrentGameForReplay(const Cursor& currentGames, const std::string& monitoredAlias);
// The current row of PlayerGames (the "Player Games" page), seen from the row's player.
ReplayGame PlayerGameForReplay(const Cursor& playerGames);

// What the commands reach outside themselves.
struct GameLauncherServices {
  const Table& userSettings;
  Http& http;
  Shell& shell;
  Dialogs& dialogs;
  const Environment& environment;
  std::string serverHost;
};

// What came of fetching a replay, and of starting the game with it.
struct ReplayRun {
  std::filesystem::path file;  // the local replay file; empty when the command stopped earlier
  bool downloaded = false;     // fetched afresh and complete
  bool kept = false;           // not fetched, and an earlier file of that name stays whole
  bool started = false;        // the game client was started with the file
};

// A replay to fetch, as decided on the user-interface thread before the transfer.
struct ReplayPlan {
  ReplayGame game;
  std::string url;
  std::filesystem::path file;
  bool starting = false;  // the game client is started with it (Run Replay)
};

// The commands that start the game client and fetch replays, as the main window's menus, tool
// bar and grid menus give them. Each reports what stops it through the dialogs; errors of the
// tables are thrown.
class GameLauncher {
 public:
  explicit GameLauncher(GameLauncherServices services);

  // Run TARN. False when nothing was started (reported).
  bool RunTARN1Click();

  // Open Replay: the game client with a replay file the user picks, the picker opened in the
  // replays folder. False when nothing was started (cancelled, or reported).
  bool Openreplay1Click();

  // Download Replay: the game's replay preparation page in the desktop's browser. False when no
  // browser could be started (reported).
  bool DownloadReplay1Click(int64_t gameId);

  // Run Replay: fetches the game's replay into the replays folder, every time anew, and starts
  // the game client with it. When the fetch fails an earlier file of that name stays whole and
  // the game is started with it; without one nothing is started.
  ReplayRun RunReplay2Click(const ReplayGame& game);

  // The replay fetch of Run Replay without starting the game (no game folder needed).
  ReplayRun SaveReplay(const ReplayGame& game);

  // Run Replay (starting) or SaveReplay in three steps, so that a window can transfer off its
  // user-interface thread: the plan, nothing when a setting stops it (reported); the transfer,
  // which reads no table and reports nothing; then what came of it, reported, the game started.
  std::optional<ReplayPlan> PlanReplay(const ReplayGame& game, bool starting);
  ReplayFetch FetchReplay(const ReplayPlan& plan);
  ReplayRun FinishReplay(const ReplayPlan& plan, const ReplayFetch& fetched);

  // The local replay file of a game: "<replaydir>/<game id>_<player>_<competitor>.rep".
  std::filesystem::path ReplayFileName(const ReplayGame& game) const;

 private:
  // The value of a user setting; nothing when its row is missing.
  std::optional<std::string> Setting(const char* name) const;
  std::string GameDir() const;
  // Tells when the game folder holds no game client or is no full path.
  bool GameExecutableFound();
  // Tells when the replays folder is not set or is no full path.
  bool ReplayDirectorySet();
  // Tells when a folder that is set is no full path.
  bool FullPathOrEmpty(const std::string& folder, const char* setting);
  bool StartGame(const std::optional<std::filesystem::path>& replay);

  GameLauncherServices s_;
  ReplayDownloader downloader_;
  GameClient client_;
};

}  // namespace tarn
