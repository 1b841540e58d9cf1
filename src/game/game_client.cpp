/*
 * Builds the program and arguments that start the game client, hands them to the Shell, and turns
 * stored folder settings into local paths. The launcher is TARN_GAME_LAUNCHER when set and
 * non-empty, otherwise the per-system default. With a launcher, the executable name and a
 * translated replay path become its arguments. Without one, the executable in the game folder is
 * started with the replay path unchanged.
 */
#include "game/game_client.h"

#include "game/game_client_os.h"
#include "platform/wine_prefix.h"

namespace tarn {
namespace {

constexpr const char* kLauncherVariable = "TARN_GAME_LAUNCHER";

// The replay file as the game client is to be given it.
std::string GamePathOf(const std::filesystem::path& replay, const Environment& env) {
  return SystemGamePath(std::filesystem::absolute(replay), env);
}

}  // namespace

// A drive path counts only when something follows its first two characters; otherwise the system's
// own idea of an absolute path decides.
bool IsFullFolderPath(const std::string& stored) {
  return (IsWindowsDrivePath(stored) && stored.size() > 2) ||
         std::filesystem::path(stored).is_absolute();
}

std::filesystem::path FileInFolder(const std::string& stored, std::string_view name,
                                   const Environment& env) {
  std::filesystem::path file = LocalFolder(stored, env);
  // Concatenation, unlike operator/, never lets the name replace the folder.
  file += std::filesystem::path::preferred_separator;
  file += std::string(name);
  return file;
}

GameClient::GameClient(Shell& shell, const Environment& env) : shell_(shell), env_(env) {}

std::optional<std::string> GameClient::Launcher() const {
  // An empty variable counts as unset.
  if (auto launcher = env_.Get(kLauncherVariable); launcher && !launcher->empty()) {
    return launcher;
  }
  return SystemGameLauncher();
}

void GameClient::Start(const std::filesystem::path& gameDir,
                       const std::optional<std::filesystem::path>& replay) {
  const std::optional<std::string> launcher = Launcher();
  std::vector<std::string> arguments;
  // With a launcher, the bare executable name is its first argument, and gameDir is passed as the
  // third argument of StartDetached.
  if (launcher) arguments.emplace_back(kGameExecutable);
  // The replay path is translated only for a launcher; the game started directly gets it
  // unchanged.
  if (replay) arguments.push_back(launcher ? GamePathOf(*replay, env_) : replay->string());
  try {
    if (launcher) {
      shell_.StartDetached(*launcher, arguments, gameDir);
    } else {
      shell_.StartDetached(gameDir / kGameExecutable, arguments, gameDir);
    }
  } catch (const ShellError& error) {
    // Only a missing launcher named exactly kWine gets the longer explanation. Other errors, and a
    // missing custom launcher, are rethrown unchanged.
    if (error.kind() != ShellError::Kind::ProgramNotFound || launcher != kWine) throw;
    throw ShellError(error.kind(),
                     std::string("The game client is a Windows program, and Wine is needed to "
                                 "start it here: ") +
                         error.what() +
                         ". Install Wine, or name the program that starts "
                         "Windows programs in the environment variable " +
                         kLauncherVariable + ".");
  }
}

}  // namespace tarn
