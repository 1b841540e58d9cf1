#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/alert_messages.h"
#include "app/held_messages.h"
#include "app/reminders.h"
#include "app/tick_reports.h"
#include "base/date_time.h"
#include "platform/fetched_documents.h"
#include "platform/server_request.h"
#include "server/xml_tarn.h"

namespace tarn {

class Clock;
class Dialogs;
class Environment;
class Registry;
class ServerFetch;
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
  // Where the requests to the server run; none: in a row, on the caller's thread.
  RequestRunner* runner = nullptr;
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
  // Checked: the checks had failed until this one, which ended the outage.
  bool reachableAgain = false;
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
  // A request's answers were applied (or dropped), before its boxes are shown.
  virtual void RequestEnded() {}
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

  // Told when a request of a command has ended: true when it did what it was asked.
  using Done = std::function<void(bool)>;

  // The start-up sequence. A failing step is reported and the next steps still run; the lookup
  // of a player not stored yet is the run's first check, reported as the timer's checks are.
  void PrepareStartup();

  // One timer tick; answers the interval in milliseconds until the next one (0: no more ticks).
  // A tick that comes while another tick, a command or a request runs is skipped. With a runner
  // of another thread the tick goes on after the answer comes; the view hears RequestEnded.
  int Timer1Timer();

  // The commands. Those that ask the server run through the runner and tell `done` how they
  // ended; what they answer is that result when the runner runs them in a row (the command
  // line), else false until they end. False when failed (the error was reported) or skipped.
  bool DeleteCurrentGames();
  bool LoadCurrentGames(Done done = {});
  // Tells "Players were updated" in every case; false when the server could not be asked.
  bool UpdatePlayers(Done done = {});
  // One periodic check by hand; false when it failed, the server could not be asked or a game
  // of the list could not be read.
  bool Check(Done done = {});
  // Looks the alias up and makes him the monitored player at once, his current games replacing
  // the stored ones. False when the player could not be found.
  bool SaveMonitoredPlayer(const std::string& alias,
                           PreviousPlayerRow previous = PreviousPlayerRow::Kept, Done done = {});
  // Deletes the stored current player and the current games: nothing is monitored, and the checks
  // say so, until a player is saved.
  bool DeleteMonitoredPlayer();
  // Fills CurrentGames afresh from the monitored player's latest list, without asking the server.
  bool RefillCurrentGames();
  // The stored tournament names, fetched first when none are stored or when refresh is set;
  // `listed` hears them once they are in.
  bool Tournaments(bool refresh, std::function<void(const std::vector<std::string>&)> listed);
  // The stored tournament names in table order, without asking the server.
  std::vector<std::string> StoredTournamentNames() const;

  // The close button of the notification window.
  void AlertWindowClosed();

  // Reminds of the games whose time runs out, for a timer of its own: a failed or skipped check
  // does not hold reminders back. False when it failed or was skipped.
  bool Remind();

  // Runs one tick, command or window step: skipped while another runs (false), errors reported
  // (false) once the guard is let go, changed tables saved.
  bool Guarded(const std::function<void()>& operation);

  // A step over documents of the server: `fetch` (when set) fetches ahead on the runner's thread
  // what `step` will ask for, and `step` runs guarded once they are in, its boxes shown after.
  struct Request {
    std::string description;  // what is being fetched
    bool userStarted = true;  // the user's own: it may be cancelled
    std::function<void(ServerFetch&)> fetch;
    // Also on the runner's thread, after `fetch`: a transfer that is no document (a replay file).
    std::function<void()> download;
    std::function<void()> step;
    // Once the step has let go of the guard: which of its boxes are shown (all when unset).
    std::function<std::vector<HeldMessage>(bool ok, std::vector<HeldMessage> held)> reports;
    Done done;
  };
  // Runs the request made when its turn comes (after a request in flight).
  void RunRequest(std::function<Request()> prepare);
  // A request is being fetched or waits for its turn.
  bool RequestBusy() const { return runner_->Busy(); }
  // The message boxes as the monitor's steps show them: held while the guard is held.
  Dialogs& Messages() { return messages_; }

  // The game server as this monitor reaches it, for the other clients of the same server.
  ServerContext Server();

  const std::string& Caption() const { return caption_; }
  const CheckOutcome& LastCheck() const { return lastCheck_; }
  int TimerInterval() const { return timerInterval_; }
  AlertMessages& Alerts() { return alerts_; }

  // The run state the windows show.
  const std::string& MonitoredAlias() const { return monitoredAlias_; }
  // The client holding the monitored player; nullptr until he could be read.
  const TXMLTarn* ServerClient() const { return serverClient_.get(); }
  // The quiet first load of the current games has not happened yet.
  bool FirstRun() const { return firstRun_; }
  DateTime NextPlayersRefresh() const { return nextPlayersRefresh_; }
  // The check period in milliseconds; 0: none is set.
  int CheckInterval() const { return checkInterval_; }
  int MessageCount() const { return messageCount_; }
  // The tray shows the alert picture.
  bool TrayAlert() const { return trayAlert_; }

  // For tests: lets go of the server client, so the next check looks the monitored player up
  // again, as the first check after a start does.
  void DropServerClientForTest() { serverClient_.reset(); }

  // The steps, public for the windows and tests; they raise errors instead of reporting them.
  void DetectTimeZone();
  // The time zone must be decided before any server time is read into a table.
  void DecideTimeZone();
  // The monitored alias, the caption and the periods; the lookup of a player not stored yet
  // follows as a request of its own.
  void IdentifyPlayer();
  // Answers false when no player could be read, so nothing was loaded.
  bool SynchronizeCurrentGames();
  void FillCurrentGames(const std::vector<TS_CURRGAME>& listed);
  int CheckCurrentGames();
  // Adds and announces the reminders that are due.
  void RemindTimeRunningOut();

 private:
  struct GuardedRun {
    bool ran = false;  // false: skipped, another step held the guard
    bool ok = false;   // ran without an error
    std::vector<HeldMessage> held;
  };
  // The guard and the saving of Guarded; the boxes are handed back instead of shown.
  GuardedRun RunGuarded(const std::function<void()>& operation);
  // The steps of a check: what `check` answers, or the error that ended it, becomes the last
  // check's outcome. Ticks (and the start-up's lookup) report once per outage; a check by hand
  // reports every failure.
  enum class CheckKind { Tick, ByHand };
  // `refreshedPlayers`: the players a refresh due in the check will ask for.
  void RunCheck(CheckKind kind, std::string description, std::function<CheckOutcome()> check,
                Done done, std::vector<int64_t> refreshedPlayers = {});
  // Records a check's outcome; answers whether it failed.
  bool RecordOutcome(CheckOutcome outcome);
  // What a check of the current games fetches ahead: the monitored player's list, and his
  // lookup while no client holds him.
  std::function<void(ServerFetch&)> CurrentGamesFetch();
  // The start-up's lookup of a player not stored yet.
  void LookUpAtStartup();
  // Shows the messages added since `addedBefore` and puts the tray's alert picture up.
  void Announce(int64_t addedBefore);
  // The outcome of a check that could not ask the server for the list.
  CheckOutcome NoPlayerOutcome() const;
  // The server client for the monitored player, created when absent; nullptr while the player
  // cannot be read. `created` tells whether this call created it (its list is then fresh).
  TXMLTarn* EnsureServerClient(GameListMode mode, bool* created = nullptr);
  std::unique_ptr<TXMLTarn> CreateClient(const std::string& alias, GameListMode mode);
  // The server client with the current games just loaded; nullptr while no player can be read.
  TXMLTarn* ServerClientWithFreshList();
  // What a walk over the listed games changed in the stored ones.
  struct ListChanges {
    int newGames = 0;
    int updatedGames = 0;
    int finishedGames = 0;
    bool Any() const { return newGames + updatedGames + finishedGames > 0; }
  };
  // Whether the walk writes a message for each new, updated and finished game.
  enum class GameMessages { Quiet, Written };
  // Merges the listed games into the stored ones and deletes the stored games the list no
  // longer holds.
  ListChanges MergeListedGames(const ListedGames& listed, GameMessages messages);
  // Every game of the client's list that could be read; the others are reported once.
  ListedGames ReadList(TXMLTarn& client);
  // Stored games absent from the list; none while an unreadable element might be any of them.
  std::vector<int32_t> FinishedGameIds(const ListedGames& list);
  // Stores the player as the one current row: his own row by id when he has one (another row
  // would duplicate him), and the mark taken from every other row.
  void StoreCurrentPlayer(TS_PLAYER player, PreviousPlayerRow previous = PreviousPlayerRow::Kept);
  bool AliasFits(const std::string& alias) const;
  // Refuses an alias the Players table could not hold whole: cut, it would name nobody.
  void CheckAliasFits(const std::string& alias) const;
  std::string MapName(const std::string& mapId);
  void FillTournamentList();
  void UpdateCaption(const char* prefix = "Tarn Monitor");
  void RefreshPlayersWhenDue();

  MonitorServices s_;
  MonitorView* view_;
  std::string monitoredAlias_;
  std::unique_ptr<TXMLTarn> serverClient_;
  bool firstRun_ = true;
  DateTime nextPlayersRefresh_;
  int checkInterval_ = 0;
  int messageCount_ = 0;
  bool trayAlert_ = false;
  InlineRequestRunner inlineRunner_;
  RequestRunner* runner_;
  PrefetchingLoader loader_;  // the server as the steps see it: documents fetched ahead first
  HeldDialogs messages_;      // the boxes as the steps see them: held while the guard is held
  TickReports tickReports_;
  // Counts the monitored players made or deleted, so that an answer for a player replaced
  // while it was being fetched is dropped.
  uint64_t playerGeneration_ = 0;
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
