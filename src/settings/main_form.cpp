/*
 * Drives the main window's logic on behalf of a view: it schedules the monitor's ticks, applies
 * the window's stored look, tracks whether the request under way was started by the user, and
 * composes the status texts. Replay commands go through a launcher built once from the user
 * settings, HTTP client, shell, monitor messages, environment and server host. RunReplay hands the
 * fetch to the monitor's request runner, so the download step and the finishing step share one
 * ReplayFetch.
 */
#include "settings/main_form.h"

#include "app/monitor.h"
#include "app/request_progress.h"
#include "app/status_line_text.h"
#include "app/waiting_moves.h"
#include "platform/clock.h"
#include "settings/interface_properties.h"
#include "store/db_monitor.h"

namespace tarn {

MainForm::MainForm(MainFormServices services, MainFormView& view)
    : s_(services),
      view_(view),
      launcher_({s_.db.UserSettings, s_.http, s_.shell, s_.monitor.Messages(), s_.environment,
                 s_.monitor.Server().host}) {}

// The first tick uses the monitor's start-up interval rather than TimerInterval.
void MainForm::FormCreate() { ScheduleTick(Monitor::kFirstTickInterval); }

void MainForm::FormShow() {
  // While a request is busy no tick is scheduled here; RequestEnded schedules the next one when a
  // background request finishes.
  if (!s_.monitor.RequestBusy()) ScheduleTick(s_.monitor.TimerInterval());
  const FormProperties stored = ReadFormProperties(
      ReadInterfaceProperties(s_.db.InterfaceSettings, kFormName), kForm1Numbers);
  ApplyInterfaceProperties(stored);
  FillMapFilter();
  // Problems are reported only after the look and the map filter are applied, so a bad stored
  // value still leaves the rest in place.
  ReportLeftOutProperties(stored.problems);
}

void MainForm::ApplyInterfaceProperties(const FormProperties& stored) {
  if (stored.toolBarVisible) view_.ShowToolBar(*stored.toolBarVisible);
  if (stored.backgroundColor) view_.SetBackgroundColor(*stored.backgroundColor);
  if (stored.fontColor) view_.SetFontColor(*stored.fontColor);
  // PlaceWindow receives every part, including those left unset.
  view_.PlaceWindow(stored);
}

void MainForm::FillMapFilter() {
  std::vector<std::string> maps;
  const std::unique_ptr<Cursor> rows = s_.db.Maps.CreateCursor();
  // One entry per Maps row, in the cursor's order.
  for (rows->First(); !rows->Eof(); rows->Next()) maps.push_back(rows->Field("map_name").AsText());
  view_.ShowMapFilter(maps);
}

void MainForm::Timer1Timer() {
  const bool skipped = s_.monitor.RequestBusy();
  // If this tick started a request (not busy before, busy after), a delay of 0 stops the timer and
  // clears the next check, and RequestEnded schedules the following tick; otherwise the monitor's
  // returned delay is used.
  const int next = s_.monitor.Timer1Timer();
  ScheduleTick(!skipped && s_.monitor.RequestBusy() ? 0 : next);
}

void MainForm::ScheduleTick(int milliseconds) {
  view_.ScheduleTick(milliseconds);
  // A positive delay records when the next check is due, for the status line; zero leaves none.
  if (milliseconds > 0) {
    nextCheck_ = DateTime(s_.clock.Now().Days() + milliseconds / DateTime::kMsPerDay);
  } else {
    nextCheck_.reset();
  }
}

void MainForm::RequestStarted(bool userStarted) {
  // Remembered so that RequestEnded knows whether to re-enable commands or to schedule a tick.
  userRequestInFlight_ = userStarted;
  // A background check disables nothing, so the window does not flicker each minute.
  if (userRequestInFlight_) view_.EnableServerCommands(false);
}

void MainForm::RequestEnded() {
  if (userRequestInFlight_) {
    view_.EnableServerCommands(true);
  } else {
    // A tick or the start-up's lookup decides when the next tick comes.
    ScheduleTick(s_.monitor.TimerInterval());
  }
  // Reset so that the next request starts as a background one unless told otherwise.
  userRequestInFlight_ = false;
}

GlanceTexts MainForm::GlanceNow(const std::optional<RequestInFlight>& inFlight,
                                std::string_view timeFormat) const {
  const CheckOutcome& last = s_.monitor.LastCheck();
  const std::string waiting = WaitingMoves(s_.db.CurrentGames).Sentence(s_.clock.Now());
  // After an Unreachable or Failed check, the waiting-moves sentence is left off the status line.
  const bool outage = last.result == CheckOutcome::Result::Unreachable ||
                      last.result == CheckOutcome::Result::Failed;
  // A request in flight shows its progress; otherwise the line gives the last check's outcome and
  // next check time.
  std::string line =
      inFlight ? RequestProgressText(inFlight->description, inFlight->received, inFlight->total)
               : StatusLineText(last, nextCheck_, timeFormat) +
                     (outage ? std::string() : " " + waiting + ".");
  // The line, the last check's own text and the waiting sentence are returned separately.
  return {std::move(line), last.text, waiting};
}

ReplayGame MainForm::SelectedGame() const {
  // The replay target follows the list shown: the player-games row, or else the current game row
  // with the monitored alias.
  if (view_.PlayerGamesShown()) return PlayerGameForReplay(s_.db.PlayerGames);
  return CurrentGameForReplay(s_.db.CurrentGames, s_.monitor.MonitoredAlias());
}

void MainForm::RunTARN1Click() { launcher_.RunTARN1Click(); }

void MainForm::Openreplay1Click() { launcher_.Openreplay1Click(); }

void MainForm::DownloadReplay1Click() { launcher_.DownloadReplay1Click(SelectedGame().gameId); }

std::optional<ReplayPlan> MainForm::PlanReplay() {
  return launcher_.PlanReplay(SelectedGame(), true);
}

void MainForm::RunReplay(const ReplayPlan& plan) {
  // The transfer runs off the user-interface thread when the monitor has a runner of its own;
  // what came of it is told on that thread.
  const auto fetched = std::make_shared<ReplayFetch>();
  // The lambda captures plan by copy and fetched by shared pointer, so the download and the
  // finishing step can run after RunReplay returns; this is captured too, so the MainForm must
  // outlive the request.
  s_.monitor.RunRequest([this, plan, fetched] {
    Monitor::Request request;
    request.description = "Fetching the replay of game " + std::to_string(plan.game.gameId);
    request.download = [this, plan, fetched] { *fetched = launcher_.FetchReplay(plan); };
    request.step = [this, plan, fetched] { launcher_.FinishReplay(plan, *fetched); };
    return request;
  });
}

// Moves the CurrentGames cursor to the row with that game_id.
void MainForm::ShowGame(int gameId) { s_.db.CurrentGames.Locate("game_id", gameId); }

void MainForm::FormClose(const WindowGeometry& geometry) {
  // Stored under kFormName, the same name FormShow reads from.
  StoreFormPosition(s_.db.InterfaceSettings, kFormName, geometry);
}

}  // namespace tarn
