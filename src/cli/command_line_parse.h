#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarn {

// A command line that does not say what it should; answered with the usage text and exit 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  std::optional<std::string> dataDir;
  std::optional<std::string> server;
  bool demo = false;
  bool help = false;
  bool tableBrowser = false;  // the table browser instead of the main window
  std::string command;        // empty: a window
  std::optional<int> intervalSeconds;
  std::optional<int> ticks;
  std::optional<std::string> alias;
  bool refresh = false;
  // search
  bool allGames = false;
  std::optional<std::string> fromDate;
  std::string competitor;
  std::string map;
  std::string side = "both";
  bool listGames = false;
  // replay
  std::optional<int> gameId;
  bool runGame = false;
};

// The options, the command word and its arguments; throws UsageError when they do not say what
// to do.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace tarn
