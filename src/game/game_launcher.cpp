/*
 * Carries out the actions that start the game, open a replay file and fetch a replay, using the
 * UserSettings rows tarndir and replaydir. The folder checks GameExecutableFound and
 * ReplayDirectorySet show their own message and answer false, so a failed check ends an action
 * quietly. A replay goes through PlanReplay, FetchReplay and FinishReplay. The plan fixes the URL
 * and file name, the downloader writes the file, and the finish reports a failed fetch, falls back
 * on an earlier file and starts the game when asked.
 */
#include "game/game_launcher.h"

#include <stdexcept>

#include "game/replay_url.h"

namespace tarn {
namespace {

// The field order must match the member order of ReplayGame, which is built by aggregate
// initialisation.
ReplayGame GameOfRow(const Cursor& games, std::string playerName) {
  if (games.RecordCount() == 0 || games.RecNo() == 0) {
    throw std::runtime_error("No game is selected");
  }
  return {games.Field("game_id").AsInt(),
          games.Field("own_turn").AsInt(),
          games.Field("own_side").AsText(),
          games.Field("new_turn").AsBool(),
          std::move(playerName),
          games.Field("competitor_name").AsText()};
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::string WrongDirectoryMessage(const std::string& gameDir) {
  return "Wrong directory " + gameDir +
         ". Check settings path to file tarn.exe in Settings->System->TARN Directory";
}

std::string RelativeFolderMessage(const std::string& folder, const char* setting) {
  return "The folder \"" + folder + "\" is no full path, so it would depend on the folder the " +
         "monitor was started from. Set the full path in Settings->System->" + setting;
}

ReplayGame CurrentGameForReplay(const Cursor& currentGames, const std::string& monitoredAlias) {
  return GameOfRow(currentGames, monitoredAlias);
}

ReplayGame PlayerGameForReplay(const Cursor& playerGames) {
  return GameOfRow(playerGames, playerGames.Field("player_name").AsText());
}

// downloader_ and client_ are built from s_ after the services were moved into it, so they rely on
// s_ being declared before them.
GameLauncher::GameLauncher(GameLauncherServices services)
    : s_(std::move(services)),
      downloader_(s_.http, s_.serverHost),
      client_(s_.shell, s_.environment) {}

// && short-circuits: the game is not started when the folder check has already shown its message.
bool GameLauncher::RunTARN1Click() { return GameExecutableFound() && StartGame(std::nullopt); }

bool GameLauncher::Openreplay1Click() {
  if (!GameExecutableFound()) return false;
  std::optional<std::string> folder = Setting("replaydir");
  // An unset or empty setting reaches the picker as it is.
  if (folder && !folder->empty()) {
    // A relative folder would open wherever the monitor was started; the picker decides instead.
    folder = IsFullFolderPath(*folder)
                 ? std::optional(LocalFolder(*folder, s_.environment).string())
                 : std::nullopt;
  }
  const std::optional<std::string> chosen = s_.dialogs.ChooseFileToOpen(folder);
  // A cancelled or empty choice ends the action without a message.
  if (!chosen || chosen->empty()) return false;
  return StartGame(std::filesystem::path(*chosen));
}

// Opens the server's preparation page through the shell instead of downloading here. It answers
// true once the shell accepted the URL.
bool GameLauncher::DownloadReplay1Click(int64_t gameId) {
  try {
    s_.shell.OpenUrl(ReplayPreparationUrl(s_.serverHost, gameId));
    return true;
  } catch (const ShellError& error) {
    s_.dialogs.ShowError(error.what());
    return false;
  }
}

ReplayRun GameLauncher::RunReplay2Click(const ReplayGame& game) {
  const std::optional<ReplayPlan> plan = PlanReplay(game, true);
  if (!plan) return {};
  return FinishReplay(*plan, FetchReplay(*plan));
}

// Same path as RunReplay2Click, but with starting false: only the replays folder is checked and
// the game is not started.
ReplayRun GameLauncher::SaveReplay(const ReplayGame& game) {
  const std::optional<ReplayPlan> plan = PlanReplay(game, false);
  if (!plan) return {};
  return FinishReplay(*plan, FetchReplay(*plan));
}

std::optional<ReplayPlan> GameLauncher::PlanReplay(const ReplayGame& game, bool starting) {
  if (starting) {
    // Both are told, the game folder first.
    const bool gameFound = GameExecutableFound();
    // Both checks run before the test, so each shows its message; a short-circuit would hide the
    // second.
    const bool replayDirSet = ReplayDirectorySet();
    if (!gameFound || !replayDirSet) return std::nullopt;
  } else if (!ReplayDirectorySet()) {
    return std::nullopt;
  }
  // Aliases come from the server: one with a separator would lead the file out of the folder.
  for (const std::string* alias : {&game.playerName, &game.competitorName}) {
    // The string_view of length 3 includes the NUL character, where a plain C string literal would
    // end.
    if (alias->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
      s_.dialogs.ShowError("The replay of game " + std::to_string(game.gameId) +
                           " is not saved: the alias \"" + *alias +
                           "\" cannot be part of a file name.");
      return std::nullopt;
    }
  }
  // The starting flag travels in the plan so FinishReplay knows whether to launch.
  return ReplayPlan{
      game, ReplayFileUrl(s_.serverHost, game.gameId, game.ownTurn, game.ownSide, game.newTurn),
      ReplayFileName(game), starting};
}

ReplayFetch GameLauncher::FetchReplay(const ReplayPlan& plan) {
  return downloader_.FetchReplay(plan.url, plan.file, plan.game.gameId);
}

ReplayRun GameLauncher::FinishReplay(const ReplayPlan& plan, const ReplayFetch& fetched) {
  ReplayRun run;
  run.file = plan.file;
  run.downloaded = fetched.written;
  if (!run.downloaded) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path answer false instead of throwing.
    run.kept = std::filesystem::is_regular_file(run.file, error);
    std::string text = fetched.failure + ".";
    if (run.kept) {
      text += " The earlier replay file " + Quoted(run.file) + " is kept" +
              (plan.starting ? " and opened instead." : ".");
    } else if (plan.starting) {
      text += " The game is not started.";
    }
    s_.dialogs.ShowError(text);
  }
  // An earlier file is opened too when the fetch failed but that file exists.
  if (plan.starting && (run.downloaded || run.kept)) run.started = StartGame(run.file);
  return run;
}

std::filesystem::path GameLauncher::ReplayFileName(const ReplayGame& game) const {
  // For game 42, player "a" and competitor "b", this gives "42_a_b.rep" in the replays folder.
  // PlanReplay calls it only after the folder was found non-empty and the aliases free of
  // separators.
  return FileInFolder(
      Setting("replaydir").value_or(""),
      std::to_string(game.gameId) + "_" + game.playerName + "_" + game.competitorName + ".rep",
      s_.environment);
}

std::optional<std::string> GameLauncher::Setting(const char* name) const {
  // Each call locates the row anew through a cursor of its own.
  const std::unique_ptr<Cursor> settings = s_.userSettings.CreateCursor();
  // A missing row answers nullopt, which is distinct from a row with an empty value.
  if (!settings->Locate("Name", Value(std::string(name)))) return std::nullopt;
  return settings->Field("Value").AsText();
}

std::string GameLauncher::GameDir() const { return Setting("tarndir").value_or(""); }

bool GameLauncher::FullPathOrEmpty(const std::string& folder, const char* setting) {
  // An empty folder passes here so that the caller can give its own message for it.
  if (folder.empty() || IsFullFolderPath(folder)) return true;
  s_.dialogs.ShowMessage(RelativeFolderMessage(folder, setting));
  return false;
}

bool GameLauncher::GameExecutableFound() {
  const std::string gameDir = GameDir();
  if (!FullPathOrEmpty(gameDir, "TARN Directory")) return false;
  std::error_code error;
  // Without a folder the name would point at the root of the file system.
  if (!gameDir.empty() && std::filesystem::is_regular_file(
                              FileInFolder(gameDir, kGameExecutable, s_.environment), error)) {
    return true;
  }
  // Also reached for an empty folder, in which case the message names an empty directory.
  s_.dialogs.ShowMessage(WrongDirectoryMessage(gameDir));
  return false;
}

bool GameLauncher::ReplayDirectorySet() {
  const std::string folder = Setting("replaydir").value_or("");
  if (!FullPathOrEmpty(folder, "Replays Directory")) return false;
  if (!folder.empty()) return true;
  // Reached only for an empty setting, because a relative one was already reported above.
  s_.dialogs.ShowMessage(kNoReplayDirectory);
  return false;
}

bool GameLauncher::StartGame(const std::optional<std::filesystem::path>& replay) {
  try {
    // The stored folder is translated on each start, such as a drive path into the Wine prefix
    // elsewhere than on Windows.
    client_.Start(LocalFolder(GameDir(), s_.environment), replay);
    return true;
  } catch (const ShellError& error) {
    s_.dialogs.ShowError(error.what());
    return false;
  }
}

}  // namespace tarn
