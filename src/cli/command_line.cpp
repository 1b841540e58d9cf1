#include "cli/command_line.h"

#include <stdexcept>
#include <string_view>

#include "app/monitor.h"
#include "app/player_games_columns.h"
#include "app/player_games_search.h"
#include "app/remaining_time.h"
#include "base/text.h"
#include "cli/console_dialogs.h"
#include "cli/console_output.h"
#include "game/game_launcher.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "session/monitor_session.h"
#include "store/db_monitor.h"

namespace tarn {
namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kTimeFormat = "HH:mm:ss";

// Prints each notification once, as one line, when the monitor shows them.
class ConsoleAlerts : public AlertWindowView {
 public:
  ConsoleAlerts(AlertMessages& alerts, ConsoleOutput& out)
      : alerts_(alerts), out_(out), printed_(alerts.Added()) {}
  void ShowRequested() override {
    const TAlertMessages& messages = alerts_.Messages();
    const int fresh = static_cast<int>(alerts_.Added() - printed_);
    for (int i = std::max(0, messages.Count() - fresh); i < messages.Count(); ++i) {
      out_.Line(OneLineText(messages.Item(i)));
    }
    out_.Flush();
    printed_ = alerts_.Added();
  }
  void CloseRequested() override {}

 private:
  AlertMessages& alerts_;
  ConsoleOutput& out_;
  int64_t printed_;
};

std::string DateText(const Value& value) {
  return value.IsNull() ? ""
                        : value.AsDateTime().Format(std::string(kDateFormat) + " " + kTimeFormat);
}

// A column of the status table: the text padded to a width counted in characters, not bytes,
// so names with letters beyond ASCII keep the columns straight.
std::string Cell(const std::string& text, size_t width) {
  const std::string shown = PrintableText(text);
  const size_t characters = CodePointCount(shown);
  return shown + std::string(width > characters ? width - characters : 0, ' ') + " ";
}

// One run of a command: the command line and everything the commands work on.
struct CommandRun {
  const CommandLine& cl;
  const Console& console;
  ConsoleOutput& out;
  Monitor& monitor;
  TFormDBMonitor& db;
  const Clock& clock;
  Dialogs& dialogs;
  Http& http;
};

int Load(CommandRun& run) { return run.monitor.LoadCurrentGames() ? 0 : 1; }
int Check(CommandRun& run) { return run.monitor.Check() ? 0 : 1; }
int Players(CommandRun& run) { return run.monitor.UpdatePlayers() ? 0 : 1; }

int Watch(CommandRun& run) {
  Monitor& monitor = run.monitor;
  if (monitor.MonitoredAlias().empty()) {
    run.dialogs.ShowError(kNoMonitoredPlayer);
    return 1;
  }
  std::chrono::milliseconds interval(monitor.TimerInterval());
  // The option paces the retries of a first load that failed as well as the checks.
  if (run.cl.intervalSeconds && interval.count() == Monitor::kFirstTickRetryInterval) {
    interval = std::chrono::seconds(*run.cl.intervalSeconds);
  }
  for (int tick = 0; !run.cl.ticks || tick < *run.cl.ticks; ++tick) {
    if (!run.console.wait(interval)) break;
    interval = std::chrono::milliseconds(monitor.Timer1Timer());
    // The option paces the retries of a first load that failed as well as the checks.
    if (run.cl.intervalSeconds) interval = std::chrono::seconds(*run.cl.intervalSeconds);
    if (interval.count() == 0) break;  // no check period: the timer stops after its first tick
  }
  return 0;
}

int Status(CommandRun& run) {
  ConsoleOutput& out = run.out;
  Table& games = run.db.CurrentGames;
  if (games.RecordCount() == 0) {
    out.Line("No current games.");
    return 0;
  }
  static constexpr size_t kColumns = 10;
  static constexpr size_t kWidths[kColumns] = {8, 18, 20, 4, 19, 22, 18, 18, 12, 0};
  // The last column, without a title, marks the games that await the player's move.
  const std::string headers[kColumns] = {"Game",         "Map",
                                         "Competitor",   "Side",
                                         "My turn date", "Competitor's turn date",
                                         "Your time",    "Competitor's time",
                                         "Time left",    ""};
  auto printRow = [&out](const std::string(&cells)[kColumns]) {
    std::string line;
    for (size_t i = 0; i < kColumns; ++i) line += Cell(cells[i], kWidths[i]);
    line.erase(line.find_last_not_of(' ') + 1);
    out.Line(line);
  };
  printRow(headers);
  const DateTime now = run.clock.Now();
  const std::unique_ptr<Cursor> rows = games.CreateCursor();
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const RemainingTimeTexts times = RemainingTimes(now, CurrentGameClock(*rows), kTimeFormat);
    const Value deadline = rows->Field("own_deadline");
    const bool yourMove = rows->Field("new_turn").AsBool();
    printRow({rows->Field("game_id").AsText(), rows->Field("map_name").AsText(),
              rows->Field("competitor_name").AsText(), rows->Field("own_side").AsText(),
              DateText(rows->Field("own_turn_date")), DateText(rows->Field("competitor_turn_date")),
              times.yourTime, times.competitorTime,
              deadline.IsNull() ? "" : CompactTimeLeft(now, deadline.AsDateTime()),
              yourMove ? "Your move" : ""});
  }
  return 0;
}

int Player(CommandRun& run) {
  if (run.cl.alias && !run.monitor.SaveMonitoredPlayer(*run.cl.alias)) return 1;
  Table& players = run.db.Players;
  ConsoleOutput& out = run.out;
  if (!players.Locate("current", true)) {
    out.Line("No monitored player.");
    return 0;
  }
  out.Line("Alias: " + players.Field("alies").AsText());
  out.Line("Player ID: " + players.Field("player_id").AsText());
  out.Line("Glicko: " + players.Field("score_glicko").AsText());
  out.Line("Experience: " + players.Field("score_exp").AsText());
  return 0;
}

int Tournaments(CommandRun& run) {
  std::vector<std::string> names;
  const auto listed = [&names](const std::vector<std::string>& stored) { names = stored; };
  if (!run.monitor.Tournaments(run.cl.refresh, listed)) return 1;
  for (const std::string& name : names) run.out.Line(name);
  return 0;
}

// A date of the player's details, the time left out at midnight as the page shows it.
std::string LabelDate(const std::optional<DateTime>& date) {
  return date && !date->IsNull() ? Value(*date).AsText() : "";
}

// The player games search as the page runs it, printed label by label.
int Search(CommandRun& run) {
  const CommandLine& cl = run.cl;
  run.monitor.DecideTimeZone();
  PlayerGamesSearch search(run.monitor.Server());
  PlayerGamesQuery query;
  query.alias = *cl.alias;
  query.allGames = cl.allGames;
  if (cl.fromDate) query.fromDate = *cl.fromDate;
  query.competitor = cl.competitor;
  query.map = cl.map;
  query.pl = cl.side != "fnu";
  query.fnu = cl.side != "pl";
  search.ButtonSearchPlayerClick(query);
  // An unknown player or a server that could not be asked has been reported already.
  if (!search.SearchClient() || search.SearchClient()->Player.player_id == 0) return 1;

  const PlayerGamesLabels& l = search.Labels();
  const std::pair<const char*, std::string> labels[] = {
      {"", l.infoCaption},
      {"Name: ", l.name},
      {"Country: ", l.country},
      {"Email: ", l.email},
      {"Last login: ", LabelDate(l.lastLogin)},
      {"Registration date: ", LabelDate(l.regDate)},
      {"Glicko: ", l.glicko},
      {"Score: ", l.score},
      {"Current games: ", l.currentGames},
      {"Total games: ", l.totalGames},
      {"Selected games: ", l.selectedGames},
      {"Winnings: ", l.winnings},
      {"Draws: ", l.draws},
      {"Defeats: ", l.defeats}};
  for (const auto& [title, text] : labels) run.out.Line(title + text);
  if (!cl.listGames) return 0;
  Table& games = run.db.PlayerGames;
  const std::vector<PlayerGamesColumn>& columns = PlayerGamesColumns();
  for (int row = 0; row < games.RecordCount(); ++row) {
    std::vector<std::string> cells;
    for (size_t column = 0; column < columns.size(); ++column) {
      if (!columns[column].shown) continue;
      cells.push_back(
          PlayerGamesCellText(columns[column].name, games.FieldAt(row, static_cast<int>(column))));
    }
    run.out.Fields(cells);
  }
  return 0;
}

// Run Replay of the "General" page for the current game of that id, the game started only when
// asked. Prints the replay file when it was fetched (and the game started, when asked).
int Replay(CommandRun& run) {
  const std::unique_ptr<Cursor> players = run.db.Players.CreateCursor();
  if (!players->Locate("current", true)) {
    run.dialogs.ShowError(kNoMonitoredPlayer);
    return 1;
  }
  const std::unique_ptr<Cursor> games = run.db.CurrentGames.CreateCursor();
  if (!games->Locate("game_id", Value(*run.cl.gameId))) {
    run.dialogs.ShowError("Game " + std::to_string(*run.cl.gameId) +
                          " is not among the current games");
    return 1;
  }
  const ReplayGame game = CurrentGameForReplay(*games, players->Field("alies").AsText());
  const std::unique_ptr<Shell> shell = MakeSystemShell(run.console.environment);
  GameLauncher launcher({run.db.UserSettings, run.http, *shell, run.dialogs,
                         run.console.environment, run.monitor.Server().host});
  const ReplayRun replay =
      run.cl.runGame ? launcher.RunReplay2Click(game) : launcher.SaveReplay(game);
  if (!replay.downloaded || (run.cl.runGame && !replay.started)) return 1;
  run.out.Line(replay.file.string());
  return 0;
}

// What a command does when it runs.
struct CommandBody {
  std::string_view name;
  // Runs the start-up first (player, periods, tournaments). The others show what is stored.
  bool startUp;
  int (*run)(CommandRun& run);
};

constexpr CommandBody kCommands[] = {
    {"load", true, Load},
    {"check", true, Check},
    {"watch", true, Watch},
    {"status", false, Status},
    {"player", false, Player},
    {"players", true, Players},
    {"tournaments", true, Tournaments},
    {"search", false, Search},
    {"replay", false, Replay},
};

// The body of a command the command line has taken; an unknown name is refused like any
// failure of the command.
const CommandBody& CommandNamed(std::string_view name) {
  for (const CommandBody& command : kCommands) {
    if (command.name == name) return command;
  }
  throw std::invalid_argument("Unknown command '" + std::string(name) + "'");
}

// Ctrl+C while a command runs: it ends as soon as the running request gives up.
int ExitStatus(int status, const Console& console) {
  return console.interrupted ? kInterruptedStatus : status;
}

// A command that only shows what is stored leaves the data folder unlocked and unchanged, so it
// works beside a running monitor. The demo fills its fresh folder first, so it writes.
bool OnlyLooks(const CommandLine& cl) {
  return !cl.demo && (cl.command == "status" || (cl.command == "player" && !cl.alias));
}

int RunCommand(CommandRun& run) {
  const CommandBody& command = CommandNamed(run.cl.command);
  if (command.startUp) run.monitor.PrepareStartup();
  return command.run(run);
}

}  // namespace

int RunCommandLine(const CommandLine& cl, const Console& console) {
  ConsoleDialogs dialogs(console.err);
  try {
    // Ctrl+C breaks off a request under way instead of waiting for the server.
    MonitorSession session({cl.dataDir, cl.server, cl.demo, OnlyLooks(cl)}, console.environment,
                           console.executablePath.parent_path(), dialogs, &console.interrupted);
    if (!session.LoadTables()) {
      ConsoleOutput(console.err).Lines(kRepairTableAdvice);
      return 1;
    }
    TFormDBMonitor& db = session.Db();
    Monitor monitor(session.Services(kTimeFormat));
    ConsoleOutput out(console.out);
    CommandRun run{
        cl, console, out, monitor, db, session.SessionClock(), dialogs, session.SessionHttp()};
    if (cl.demo && !CommandNamed(cl.command).startUp && !cl.alias) {
      // A demo folder is new on every run: the games are loaded first so there is something
      // to show.
      monitor.PrepareStartup();
      monitor.LoadCurrentGames();
    }
    ConsoleAlerts printer(monitor.Alerts(), out);
    monitor.Alerts().SetView(&printer);

    const int status = RunCommand(run);
    db.Close();
    return ExitStatus(status, console);
  } catch (const std::exception& e) {
    dialogs.ShowError(e.what());
    return ExitStatus(1, console);
  }
}

}  // namespace tarn
