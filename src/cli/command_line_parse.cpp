/*
 * Turns the program's argument list into a CommandLine, throwing UsageError for anything it cannot
 * place, and builds the usage text from the same command table. Parsing runs in two phases. First,
 * global options are read until the first word that is not an option, and that word becomes the
 * command. Then each remaining argument goes to that command's takeArgument function from
 * kCommandWords. One Arguments cursor is shared by both phases and by the per-command functions,
 * so an option that takes a value moves it on for all of them. Checks that span several arguments
 * run after the loops.
 */
#include "cli/command_line_parse.h"

#include <limits>
#include <string_view>

#include "base/numbers.h"
#include "server/server_address.h"

namespace tarn {
namespace {

// The longest --interval: a week, as for the check period of the settings.
constexpr int kLongestIntervalSeconds = 7 * 24 * 60 * 60;

// The arguments after a command's name, taken one by one.
class Arguments {
 public:
  // `next` is the index of the first argument to take. The vector is held by reference and must
  // outlive the cursor.
  Arguments(const std::vector<std::string>& args, size_t next) : args_(args), next_(next) {}
  bool Done() const { return next_ >= args_.size(); }
  // There is no bounds check here: callers test Done first.
  const std::string& Next() { return args_[next_++]; }
  // Takes the word after an option as its value, as in "--map X". When the arguments end there,
  // the error names the option that lacks one.
  const std::string& ValueOf(const std::string& option) {
    if (Done()) throw UsageError(option + " needs a value");
    return Next();
  }

 private:
  const std::vector<std::string>& args_;
  size_t next_;
};

// The call inside is qualified with tarn:: so that it reaches the general number parser and does
// not recurse into this overload. The range is inclusive and lies within int, so the cast cannot
// overflow. For example, "--ticks 0" fails because the minimum is 1.
int ParseWholeNumber(const std::string& option, const std::string& text, int minimum, int maximum) {
  const std::optional<int64_t> value = tarn::ParseWholeNumber(text);
  if (!value || *value < minimum || *value > maximum) {
    throw UsageError(option + " takes a whole number from " + std::to_string(minimum) + " to " +
                     std::to_string(maximum) + ", not '" + text + "'");
  }
  return static_cast<int>(*value);
}

// The flags and valued options may come in any order. The first word not starting with "-" becomes
// the alias; a second such word falls through to false and is rejected.
bool SearchArgument(CommandLine& cl, const std::string& a, Arguments& args) {
  if (a == "--all") {
    cl.allGames = true;
  } else if (a == "--from") {
    cl.fromDate = args.ValueOf(a);
  } else if (a == "--competitor") {
    cl.competitor = args.ValueOf(a);
  } else if (a == "--map") {
    cl.map = args.ValueOf(a);
  } else if (a == "--side") {
    cl.side = args.ValueOf(a);
    // Only the side is checked here. The date and names are stored as given.
    if (cl.side != "pl" && cl.side != "fnu" && cl.side != "both") {
      throw UsageError("--side takes pl, fnu or both, not '" + cl.side + "'");
    }
  } else if (a == "--games") {
    cl.listGames = true;
  } else if (!a.starts_with("-") && !cl.alias) {
    cl.alias = a;
  } else {
    return false;
  }
  return true;
}

// Each option may be repeated, and the last value wins.
bool WatchArgument(CommandLine& cl, const std::string& a, Arguments& args) {
  if (a == "--interval") {
    cl.intervalSeconds = ParseWholeNumber(a, args.ValueOf(a), 1, kLongestIntervalSeconds);
  } else if (a == "--ticks") {
    cl.ticks = ParseWholeNumber(a, args.ValueOf(a), 1, std::numeric_limits<int>::max());
  } else {
    return false;
  }
  return true;
}

// Takes a single bare word; options and a second word are refused.
bool PlayerArgument(CommandLine& cl, const std::string& a, Arguments&) {
  if (cl.alias || a.starts_with("-")) return false;
  cl.alias = a;
  return true;
}

// The flag is assigned, not or-ed, but a false answer makes the parser throw, so the reset never
// survives.
bool TournamentsArgument(CommandLine& cl, const std::string& a, Arguments&) {
  cl.refresh = a == "--refresh";
  return cl.refresh;
}

// The first bare word must be a number from 1 up, or ParseWholeNumber throws under the name
// GAME_ID. A second bare word is refused.
bool ReplayArgument(CommandLine& cl, const std::string& a, Arguments&) {
  if (a == "--run") {
    cl.runGame = true;
  } else if (!a.starts_with("-") && !cl.gameId) {
    cl.gameId = ParseWholeNumber("GAME_ID", a, 1, std::numeric_limits<int>::max());
  } else {
    return false;
  }
  return true;
}

// A command word as the command line takes it: its arguments and its line of the usage text.
struct CommandWord {
  std::string_view name;
  std::string_view arguments;  // as the usage text shows them
  std::string_view description;
  // Takes one argument after the command's name; false when it is none of the command's.
  bool (*takeArgument)(CommandLine& cl, const std::string& argument, Arguments& args);
};

// The table order is the order of the usage text. A null takeArgument means the command accepts no
// arguments at all.
constexpr CommandWord kCommandWords[] = {
    {"load", "", "load the current games and print the summary", nullptr},
    {"check", "", "check the current games once and print what changed", nullptr},
    {"watch", "[--interval SECONDS] [--ticks N]",
     "run the monitoring timer and print every message", WatchArgument},
    {"status", "", "show the current games with the time left", nullptr},
    {"player", "[ALIAS]", "show the monitored player, or monitor ALIAS from now on",
     PlayerArgument},
    {"players", "", "refresh the stored players from the server", nullptr},
    {"tournaments", "[--refresh]", "list the tournaments, fetching them when needed",
     TournamentsArgument},
    {"search",
     "ALIAS [--all] [--from DATE] [--competitor NAME] [--map NAME]\n"
     "         [--side pl|fnu|both] [--games]",
     "search a player's games (current ones, or --all) and sum them up;\n"
     "                          DATE is \"yyyy-MM-dd HH:mm:ss\", a NAME ending in * matches\n"
     "                          every name that begins so; --games lists the games found",
     SearchArgument},
    {"replay", "GAME_ID [--run]",
     "fetch a current game's replay and print its file (--run: start the game with it)",
     ReplayArgument},
};

// Exact, case-sensitive match; an unknown word answers null.
const CommandWord* FindCommandWord(std::string_view name) {
  for (const CommandWord& command : kCommandWords) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace

std::string UsageText() {
  constexpr size_t kDescriptionColumn = 26;
  std::string text =
      "Usage: tarn-monitor [--data-dir DIR] [--server HOST[:PORT]] [--demo] [--table-browser]\n"
      "                    [COMMAND]\n"
      "\n"
      "Without a command the main window opens.\n"
      "\n"
      "Commands:\n";
  for (const CommandWord& command : kCommandWords) {
    std::string synopsis = "  " + std::string(command.name);
    if (!command.arguments.empty()) synopsis += " " + std::string(command.arguments);
    // Pads the synopsis to column 26. For example, "  load" is 6 characters and gets 20 spaces. A
    // synopsis that reaches the column, like search's, ends its line, and the description starts
    // on the next line at that column.
    synopsis += synopsis.size() < kDescriptionColumn
                    ? std::string(kDescriptionColumn - synopsis.size(), ' ')
                    : "\n" + std::string(kDescriptionColumn, ' ');
    text += synopsis + std::string(command.description) + "\n";
  }
  return text +
         "\n"
         "Options:\n"
         "  --data-dir DIR          the data folder (default: $TARN_MONITOR_DATA, a 'db' folder\n"
         "                          beside the program, or the user's data folder)\n"
         "  --server HOST[:PORT]    the game server (default: $TARN_SERVER or the built-in one)\n"
         "  --demo                  run against a simulated game server with fresh demo data\n"
         "  --table-browser         open the table browser instead of the main window, to look\n"
         "                          at and repair the stored tables\n"
         "  --help                  show this text\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  Arguments rest(args, 0);
  // The loop stops at the command word, so options after it go to the command's own parser: "check
  // --demo" is rejected as unexpected.
  while (!rest.Done() && cl.command.empty()) {
    const std::string& a = rest.Next();
    if (a == "--data-dir") {
      cl.dataDir = rest.ValueOf(a);
      // Catches an explicitly empty value such as --data-dir "".
      if (cl.dataDir->empty()) throw UsageError("--data-dir needs a folder");
    } else if (a == "--server") {
      cl.server = rest.ValueOf(a);
      try {
        ValidateServerHost(*cl.server);
      } catch (const std::invalid_argument& e) {
        // The host check's invalid_argument is rethrown as UsageError, so it is handled like every
        // other bad argument.
        throw UsageError(e.what());
      }
    } else if (a == "--demo") {
      cl.demo = true;
    } else if (a == "--table-browser") {
      cl.tableBrowser = true;
    } else if (a == "--help" || a == "-h") {
      // Only a flag: parsing goes on and can still throw on later arguments.
      cl.help = true;
    } else if (a.starts_with("-")) {
      // This includes a lone "-".
      throw UsageError("Unknown option '" + a + "'");
    } else {
      cl.command = a;
    }
  }
  // Checked whether or not a command follows.
  if (cl.demo && cl.server) {
    throw UsageError("--demo runs a simulated server of its own and takes no --server");
  }
  // Returning here skips the --table-browser check, so that option is allowed without a command.
  if (cl.command.empty()) return cl;
  const CommandWord* command = FindCommandWord(cl.command);
  if (!command) throw UsageError("Unknown command '" + cl.command + "'");
  if (cl.tableBrowser) throw UsageError("--table-browser opens a window and takes no command");
  // The cursor resumes right after the command word.
  while (!rest.Done()) {
    const std::string& a = rest.Next();
    if (!command->takeArgument || !command->takeArgument(cl, a, rest)) {
      throw UsageError("Unexpected '" + a + "' after " + cl.command);
    }
  }
  // "player" also fills alias but leaves it optional; only search and replay require their word.
  if (cl.command == "search" && !cl.alias) throw UsageError("search needs the ALIAS to search");
  if (cl.command == "replay" && !cl.gameId) {
    throw UsageError("replay needs the GAME_ID of a current game");
  }
  return cl;
}

}  // namespace tarn
