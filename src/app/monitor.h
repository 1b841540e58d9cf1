#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/alert_messages.h"
#include "app/reminders.h"
#include "base/date_time.h"
#include "server/xml_tarn.h"

namespace tarn {

class Clock;
class Dialogs;
class Environment;
class Registry;
class SystemTimeZone;
class TFormDBMonitor;
class XmlLoader;
struct ListedGames;

// Everything the monitor reaches outside itself.
struct MonitorServices {
  TFormDBMonitor& db;
  XmlLoader& loader;
  Dialogs& dialogs;
  const Clock& clock;
  const Environment& environment;
  const Registry& registry;
  const SystemTimeZone& systemTimeZone;
  std::string serverHost;
  std::string timeFormat = "HH:mm:ss";
};

// Why a command that needs the monitored player cannot run.
inline constexpr const char* kNoMonitoredPlayer =
    "No player is monitored yet: name one in the player window or with "
    "\"tarn-monitor player ALIAS\"";

// How the last check of the current games ended (a timer tick, or a load or check by hand), so a
// window can tell at a glance whether the monitor is blind.
struct CheckOutcome {
  enum class Result { None, Checked, Unreachable, Failed };
  Result result = Result::None;
  DateTime time;     // when it ended
  DateTime since;    // Unreachable and Failed: when the checks began to fail
  std::string text;  // Checked: what was found; Unreachable: why no list came; Failed: the error
};

// What becomes of the stored current player's row when another player is saved in his place.
enum class PreviousPlayerRow {
  Kept,      // stays, no longer marked current
  Replaced,  // gives way to the new player
};

// The tray and the caption: the window draws them, the command line ignores them.
class MonitorView {
 public:
  virtual ~MonitorView() = default;
  virtual void ChangeImageTray(const std::string& iconFile) = 0;
  virtual void CaptionChanged(const std::string& caption) = 0;
};

// The monitoring of one player's running games: start-up, the timer cycle and the commands that
// run the same steps by hand. The main window drives it with a timer, the command line directly.
class Monitor {
 public:
  static constexpr int kFirstTickInterval = 1000;
  static constexpr int kFirstTickRetryInterval = 60000;
  static constexpr const char* kTrayIcon = "tarnMon.ico";
  static constexpr const char* kTrayAlertIcon = "tarnMon2.ico";

  explicit Monitor(MonitorServices services, MonitorView* view = nullptr);
  ~Monitor();

  // The start-up sequence. A failing step is reported and the next steps still run.
  void PrepareStartup();

  // One timer tick; answers the interval in milliseconds until the next one (0: no more ticks).
  // A tick that comes while another tick or a command runs is skipped.
  int Timer1Timer();

  // The commands; each answers false when it failed (the error was reported) or was skipped.
  bool DeleteCurrentGames();
  bool LoadCurrentGames();
  // Tells "Players were updated" in every case; false when the server could not be asked.
  bool UpdatePlayers();
  // One periodic check by hand; false when it failed, the server could not be asked or a game
  // of the list could not be read.
  bool Check();
  // Looks the alias up and makes him the monitored player at once, his current games replacing
  // the stored ones. False when the player could not be found.
  bool SaveMonitoredPlayer(const std::string& alias,
                           PreviousPlayerRow previous = PreviousPlayerRow::Kept);
  // Deletes the stored current player and the current games: nothing is monitored, and the checks
  // say so, until a player is saved.
  bool DeleteMonitoredPlayer();
  // Fills CurrentGames afresh from the monitored player's latest list, without asking the server.
  bool RefillCurrentGames();
  // The stored tournament names, fetched first when none are stored or when refresh is set.
  bool Tournaments(bool refresh, std::vector<std::string>& names);
  // The stored tournament names in table order, without asking the server.
  std::vector<std::string> StoredTournamentNames() const;

  // The close button of the notification window.
  void AlertWindowClosed();

  // Reminds of the games whose time runs out, for a timer of its own: a failed or skipped check
  // does not hold reminders back. False when it failed or was skipped.
  bool Remind();

  // Runs one tick, command or window step: skipped while another runs (false), errors reported
  // (false), changed tables saved.
  bool Guarded(const std::function<void()>& operation);

  // The game server as this monitor reaches it, for the other clients of the same server.
  ServerContext Server() const;

  const std::string& Caption() const { return caption_; }
  const CheckOutcome& LastCheck() const { return lastCheck_; }
  int TimerInterval() const { return timerInterval_; }
  AlertMessages& Alerts() { return alerts_; }

  // The run state shared with the windows.
  std::string MonitoredAlias;
  std::unique_ptr<TXMLTarn> ServerClient;
  bool FirstRun = true;
  DateTime NextPlayersRefresh;
  int CheckInterval = 0;
  int MessageCount = 0;
  bool TrayAlert = false;

  // The steps, public for the windows and tests; they raise errors instead of reporting them.
  void DetectTimeZone();
  // The time zone must be decided before any server time is read into a table.
  void DecideTimeZone();
  void IdentifyPlayer();
  // Answers false when no player could be read, so nothing was loaded.
  bool SynchronizeCurrentGames();
  void FillCurrentGames(const std::vector<TS_CURRGAME>& listed);
  int CheckCurrentGames();
  // Adds and announces the reminders that are due.
  void RemindTimeRunningOut();

 private:
  // Shows the messages added since `addedBefore` and puts the tray's alert picture up.
  void Announce(int64_t addedBefore);
  // Guarded, for an operation that checks the games; what it answers, or the error that ended
  // it, becomes the last check's outcome.
  bool GuardedCheck(const std::function<CheckOutcome()>& check);
  // The outcome of a check that could not ask the server for the list.
  CheckOutcome NoPlayerOutcome() const;
  // The server client for the monitored player, created when absent; nullptr while the player
  // cannot be read. `created` tells whether this call created it (its list is then fresh).
  TXMLTarn* EnsureServerClient(GameListMode mode, bool* created = nullptr);
  std::unique_ptr<TXMLTarn> CreateClient(const std::string& alias, GameListMode mode);
  // The server client with the current games just loaded; nullptr while no player can be read.
  TXMLTarn* ServerClientWithFreshList();
  // Every game of the client's list that could be read; the others are reported once.
  ListedGames ReadList(TXMLTarn& client);
  // Stored games absent from the list; none while an unreadable element might be any of them.
  std::vector<int32_t> FinishedGameIds(const ListedGames& list);
  // Stores the player as the one current row: his own row by id when he has one (another row
  // would duplicate him), and the mark taken from every other row.
  void StoreCurrentPlayer(TS_PLAYER player, PreviousPlayerRow previous = PreviousPlayerRow::Kept);
  // Refuses an alias the Players table could not hold whole: cut, it would name nobody.
  void CheckAliasFits(const std::string& alias) const;
  std::string MapName(const std::string& mapId);
  void FillTournamentList();
  void UpdateCaption(const char* prefix = "Tarn Monitor");
  void RefreshPlayersWhenDue();

  MonitorServices s_;
  MonitorView* view_;
  AlertMessages alerts_;
  AlertMessageWriter writer_;
  Reminders reminders_;
  std::string caption_ = "Tarn Monitor";
  int timerInterval_ = kFirstTickInterval;
  bool busy_ = false;
  bool listComplete_ = true;   // whether the last list read had no unreadable element
  std::string lookupFailure_;  // why the last lookup of the monitored player got no answer
  std::string found_;          // what the last check that loaded a list found
  CheckOutcome lastCheck_;
};

}  // namespace tarn
