/*
 * Turns tarn-sim's command-line arguments into SimOptions, and throws SimUsageError with a
 * readable reason for any bad argument. Options may come in any order. Every option except --demo
 * takes the next argument as its value. Numbers are range-checked by NumberOf, and each --fault
 * value is split into a key and a fault checked by ParseFaultKey and ParseFault. Exactly one of
 * --scenario or --demo must be given.
 */
#include "sim/sim_options.h"

#include <charconv>
#include <string_view>

namespace tarn::sim {
namespace {

// The whole value must be a base-ten number within the bounds. For --port, "80" passes, while
// "80x", "" and "-1" throw.
long NumberOf(const std::string& option, const std::string& value, long low, long high) {
  long number = 0;
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || stop != end || value.empty() || number < low || number > high) {
    throw SimUsageError(option + " needs a number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not \"" + value + "\"");
  }
  return number;
}

// "KEY=KIND": the key may hold a "=" itself (mode=NAME), a fault never does.
void AddFault(FaultMap& faults, const std::string& value) {
  // Splitting at the last "=" works because a fault never holds one.
  // "mode=player_info=other_player" splits into key mode=player_info and fault other_player, and
  // "/=delay:100" into key / and fault delay:100.
  const size_t equals = value.rfind('=');
  // "mode=NAME" alone is a key without its fault.
  if (equals == std::string::npos || (value.find('=') == equals && value.starts_with("mode="))) {
    throw SimUsageError("--fault needs KEY=KIND, not \"" + value + "\"");
  }
  // A FaultError from either parser is rethrown as a SimUsageError quoting the whole value, so the
  // caller only ever sees usage errors.
  try {
    const std::string key = ParseFaultKey(std::string_view(value).substr(0, equals));
    // A second --fault for the same key is refused rather than merged; several kinds for one key
    // must share one value.
    if (!faults.emplace(key, ParseFault(std::string_view(value).substr(equals + 1))).second) {
      throw SimUsageError("--fault for " + key + " given twice; join its kinds with \",\"");
    }
  } catch (const FaultError& error) {
    throw SimUsageError("--fault " + value + ": " + error.what());
  }
}

}  // namespace

const char* const kSimUsage =
    "Usage: tarn-sim [--port N] (--scenario FILE | --demo) [--timeline SECONDS] [--seed N]\n"
    "                [--fault KEY=KIND]...\n"
    "  --port N            port on 127.0.0.1 (default 8080, 0 picks a free one)\n"
    "  --scenario FILE     the world to serve, a JSON scenario\n"
    "  --demo              the built-in demo scenario\n"
    "  --timeline SECONDS  every SECONDS a step of the games' life (default: the world stands "
    "still)\n"
    "  --seed N            seed of the timeline (default 1)\n"
    "  --fault KEY=KIND    requests on KEY misbehave; repeatable, over the scenario's faults\n"
    "      KEY   mode=NAME (one mode of the XML interface), or a path:\n"
    "            /tarn/prokladko/xml_server_v2.php, /tarn/get_replay.php, /tarn/gamereplays/, /\n"
    "      KIND  one or more of delay:MS, status:CODE, slow:BYTES (a second), joined by \",\",\n"
    "            and at most one of malformed, truncated, closed, error_page, other_player,\n"
    "            extra_player, endless, missing_attribute, error_message, bare_error,\n"
    "            windows_1251, charset_1251, unknown_encoding, impossible_date, same_game_id,\n"
    "            empty, not_found_text, page_as_file, untyped_page, as_plain_text\n"
    "      e.g.  --fault mode=player_info=other_player --fault /tarn/gamereplays/=slow:2000\n";

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
  SimOptions options;
  // Values are taken by position. In "--port --demo", --demo becomes the port's value and fails as
  // a number, not as a missing value. A repeated --scenario keeps the last file given.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--demo") {
      options.demo = true;
      continue;
    }
    if (option != "--scenario" && option != "--port" && option != "--timeline" &&
        option != "--seed" && option != "--fault") {
      throw SimUsageError("unknown option \"" + option + "\"");
    }
    if (i + 1 >= args.size()) throw SimUsageError(option + " needs a value");
    const std::string& value = args[++i];
    if (option == "--scenario") {
      options.scenario = value;
    } else if (option == "--port") {
      options.port = int(NumberOf(option, value, 0, 65535));
    } else if (option == "--timeline") {
      options.timelineSeconds = int(NumberOf(option, value, 1, 86400));
    } else if (option == "--seed") {
      options.seed = unsigned(NumberOf(option, value, 0, 4294967295L));
    } else {
      AddFault(options.faults, value);
    }
  }
  // The two sides are equal when both options or neither were given. So "--demo --scenario x"
  // throws, and so does an empty argument list.
  if (options.demo == options.scenario.has_value()) {
    throw SimUsageError("give either --scenario FILE or --demo");
  }
  return options;
}

}  // namespace tarn::sim
