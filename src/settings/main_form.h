#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "game/game_launcher.h"
#include "settings/form_properties.h"

namespace tarn {

class Clock;
class Monitor;
class TFormDBMonitor;

// What the main window's logic asks of the window.
class MainFormView {
 public:
  virtual ~MainFormView() = default;
  virtual void ShowToolBar(bool visible) = 0;
  // The window's colour and its grids' cells; their titles are written in it.
  virtual void SetBackgroundColor(const InterfaceColor& color) = 0;
  // The text colour of the window and of its grids' cells.
  virtual void SetFontColor(const InterfaceColor& color) = 0;
  // Moves and sizes the window to the parts of its place that were stored.
  virtual void PlaceWindow(const FormProperties& stored) = 0;
  // The player games page's map filter: these maps, none of them chosen.
  virtual void ShowMapFilter(const std::vector<std::string>& maps) = 0;
  // The timer's next tick in `milliseconds`; none for 0.
  virtual void ScheduleTick(int milliseconds) = 0;
  // The commands that would start another request, enabled or not.
  virtual void EnableServerCommands(bool enabled) = 0;
  // Whether the page shown is the player games page (else the current games count).
  virtual bool PlayerGamesShown() const = 0;
};

// What the main window reaches outside itself besides the monitor it drives.
struct MainFormServices {
  TFormDBMonitor& db;
  Monitor& monitor;
  const Clock& clock;
  Http& http;
  Shell& shell;
  const Environment& environment;
};

// The request in flight as the status line tells it: its description and how many of how many
// bytes came (-1: the size is not known).
struct RequestInFlight {
  std::string description;
  int64_t received = 0;
  int64_t total = -1;
};

// What the window tells at a glance: the status line and its tip, and the tray tip's line of the
// games that await the player's move.
struct GlanceTexts {
  std::string statusLine;
  std::string statusTip;
  std::string trayWaiting;
};

// The main window without its widgets: its stored look and place, the map filter, the timer's
// schedule and the commands over the game selected on the page shown. Each step that fails
// throws with the message for the user; the window runs it inside the monitor's guard. The
// monitor's own commands (the tick among them) take the guard themselves.
class MainForm {
 public:
  static constexpr const char* kFormName = "Form1";

  MainForm(MainFormServices services, MainFormView& view);

  // The window is made: the first tick comes a moment later.
  void FormCreate();
  // The start-up has run: the next tick comes at the monitor's interval (a failed lookup of the
  // player is retried then, not at the first tick), unless its request is still on its way. Then
  // the stored look and place and the map filter; the stored values that could not be read are
  // reported once the rest is applied.
  void FormShow();
  // One tick of the monitor. A tick that started a request goes on when its answer is in: the
  // timer waits until then, and the next one is timed from there.
  void Timer1Timer();
  // A request began; the user's own disables the commands that would start another.
  void RequestStarted(bool userStarted);
  // The request ended: the user's commands come back, or the check decides the next tick.
  void RequestEnded();
  bool UserRequestInFlight() const { return userRequestInFlight_; }
  // When the timer's next tick checks; nothing while no tick is due.
  const std::optional<DateTime>& NextCheck() const { return nextCheck_; }
  // What is being fetched stands first on the status line while it lasts; else the last check
  // and the next, then the games that await the player's move, which leave the line (not the
  // tray) while a server outage is told. Times of day in `timeFormat`.
  GlanceTexts GlanceNow(const std::optional<RequestInFlight>& inFlight,
                        std::string_view timeFormat) const;

  // The game selected on the page shown: the current games', or the player games' on that page.
  // Throws when that page has no current row.
  ReplayGame SelectedGame() const;
  void RunTARN1Click();
  void Openreplay1Click();
  void DownloadReplay1Click();
  // Run Replay in two parts: the plan for the selected game (nothing when a setting stops it,
  // reported), then its transfer as a request of the monitor, the game started with what came.
  std::optional<ReplayPlan> PlanReplay();
  void RunReplay(const ReplayPlan& plan);
  // A notification's game becomes the current games' current row.
  void ShowGame(int gameId);

  // The window closes: its place is stored when positions are.
  void FormClose(const WindowGeometry& geometry);

 private:
  void ApplyInterfaceProperties(const FormProperties& stored);
  void FillMapFilter();
  void ScheduleTick(int milliseconds);

  MainFormServices s_;
  MainFormView& view_;
  GameLauncher launcher_;
  std::optional<DateTime> nextCheck_;
  bool userRequestInFlight_ = false;
};

}  // namespace tarn
