#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>

#include "cli/command_line_parse.h"

namespace tarn {

class Environment;

// What a run of the command line reaches outside itself.
struct Console {
  std::ostream& out;
  std::ostream& err;
  const Environment& environment;
  std::filesystem::path executablePath;
  // Set when the user asks to stop (Ctrl+C): a request under way is broken off, `watch` ends.
  const std::atomic<bool>& interrupted;
  // Waits for the duration; false when it was interrupted.
  std::function<bool(std::chrono::milliseconds)> wait;
};

// Exit status of a command that was interrupted, as shells report it for Ctrl+C.
inline constexpr int kInterruptedStatus = 130;

// Runs the command line; answers the exit status.
int RunCommandLine(const CommandLine& commandLine, const Console& console);

}  // namespace tarn
