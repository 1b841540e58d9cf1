#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/shell.h"

namespace tarn {

// The game client's program in its folder.
inline constexpr std::string_view kGameExecutable = "tarn.exe";

// A folder as the settings store it ("tarndir", "replaydir"), as this system reaches it. The
// value may come from the game's registry entry or be typed in: elsewhere than on Windows a drive
// path ("C:\Games\Tarn") leads into the Wine prefix, anything else is a path of this system.
std::filesystem::path LocalFolder(const std::string& stored, const Environment& env);

// True for a stored folder that names one place whatever the current folder is: a drive path
// from the drive's root ("C:\Games\Tarn") or a full path of this system. "Tarn", "C:Tarn" and
// "C:" would lead wherever the monitor happened to be started.
bool IsFullFolderPath(const std::string& stored);

// A file in a stored folder: the folder, this system's separator and the name. Nothing is taken
// off the folder's text, so a trailing separator gives a doubled one, which every system reads as
// one.
std::filesystem::path FileInFolder(const std::string& stored, std::string_view name,
                                   const Environment& env);

// Starts the game client "tarn.exe" in its folder. On Windows the program itself, with the replay
// file as the whole parameter text; elsewhere through Wine, "wine tarn.exe FILE", the file named
// as the programs of the Wine prefix reach it. The environment variable TARN_GAME_LAUNCHER names
// a program that takes wine's place (on Windows too) and gets the same arguments.
class GameClient {
 public:
  GameClient(Shell& shell, const Environment& env);

  // Starts the game in `gameDir` with the replay file, or with none. Throws ShellError with a
  // message that says what is missing.
  void Start(const std::filesystem::path& gameDir,
             const std::optional<std::filesystem::path>& replay);

 private:
  // The program that starts the Windows game here; nothing when it starts by itself.
  std::optional<std::string> Launcher() const;

  Shell& shell_;
  const Environment& env_;
};

}  // namespace tarn
