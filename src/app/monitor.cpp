/*
 * Monitors one player's games on the server, on a timer and at the user's request. Every server
 * action is a Request built by a prepare function inside a job submitted to the runner: its fetch
 * fills shared documents through a ServerFetch, then apply hands those documents to the loader,
 * runs the step under the busy_ guard, lets reports rewrite the held boxes, and answers a closure
 * that shows them and calls done. The guard holds message boxes and saves the database after each
 * step. A check merges the listed games into CurrentGames, writes alert messages, announces them
 * and records the outcome. Switching or deleting the player raises playerGeneration_, so answers
 * prepared for the old player are dropped.
 */
#include "app/monitor.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "app/listed_games.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/game_client_settings.h"
#include "game/game_directories.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/system_time_zone.h"
#include "platform/xml.h"
#include "server/server_data_error.h"
#include "server/server_fetch.h"
#include "server/time_zone.h"
#include "store/db_monitor.h"

namespace tarn {
namespace {

// The longest check period taken from the settings; a week keeps the milliseconds in an int.
constexpr int64_t kLongestCheckMinutes = 7 * 24 * 60;

// A period in whole units from the settings; empty, zero or negative counts as not set, since a
// negative period would make the timer fire without pause.
int64_t Period(const Value& value) { return std::max<int64_t>(0, value.AsInt()); }

// The alias is empty: nothing can be checked until a player is named.
[[noreturn]] void NoMonitoredPlayer() { throw std::runtime_error(kNoMonitoredPlayer); }

// "5 current games, 1 new, 2 finished", or "..., nothing new".
std::string FoundText(int games, int newGames, int updatedGames, int finishedGames) {
  // Example: (5, 1, 0, 2) gives "5 current games, 1 new, 2 finished", and (1, 0, 0, 0) gives "1
  // current game, nothing new".
  std::string text = std::to_string(games) + (games == 1 ? " current game" : " current games");
  if (newGames + updatedGames + finishedGames == 0) return text + ", nothing new";
  const std::pair<int, const char*> counts[] = {
      {newGames, " new"}, {updatedGames, " updated"}, {finishedGames, " finished"}};
  for (const auto& [count, what] : counts) {
    // Kinds with a zero count are left out.
    if (count > 0) text += ", " + std::to_string(count) + what;
  }
  return text;
}

}  // namespace

Monitor::Monitor(MonitorServices services, MonitorView* view)
    : s_(std::move(services)),
      view_(view),
      runner_(s_.runner ? s_.runner : &inlineRunner_),
      loader_(s_.loader),
      messages_(s_.dialogs),
      writer_(alerts_, messageCount_, s_.timeFormat),
      reminders_(s_.db, writer_) {
  // A message the user deletes from the window lowers the writer's counter, keeping the two in
  // step.
  alerts_.OnDeleteMessage = [this](int) { --messageCount_; };
  alerts_.OnClose = [this] { AlertWindowClosed(); };
}

Monitor::~Monitor() = default;

bool Monitor::Guarded(const std::function<void()>& operation) {
  const GuardedRun run = RunGuarded(operation);
  // Held boxes are shown only after RunGuarded has cleared busy_.
  messages_.Show(run.held);
  return run.ok;
}

Monitor::GuardedRun Monitor::RunGuarded(const std::function<void()>& operation) {
  GuardedRun run;
  // While another guarded step runs, nothing is run and the default-built result comes back, with
  // ran unset.
  if (busy_) return run;
  busy_ = true;
  messages_.Hold();
  run.ran = run.ok = true;
  try {
    // Boxes asked for inside operation go to the held list and not to the screen.
    operation();
  } catch (const std::exception& e) {
    messages_.ShowError(e.what());
    run.ok = false;
  }
  // Whatever the operation changed reaches disk now, so a crash later loses nothing.
  try {
    // The save runs even after the operation threw, and a failing save also makes the run fail.
    s_.db.SaveChanges();
  } catch (const std::exception& e) {
    messages_.ShowError(e.what());
    run.ok = false;
  }
  // Released before busy_ clears, so the boxes are handed back rather than shown inside the guard.
  run.held = messages_.Release();
  busy_ = false;
  return run;
}

void Monitor::RunRequest(std::function<Request()> prepare) {
  runner_->Submit([this, prepare = std::move(prepare)] {
    // prepare runs only when the runner runs the job, so it reads the monitor's state as it stands
    // then, not at the call.
    const Request made = prepare();
    // Shared between fetch, which fills it, and apply, which hands it to the loader.
    auto fetched = std::make_shared<FetchedDocuments>();
    ServerRequest request;
    request.description = made.description;
    request.userStarted = made.userStarted;
    if (made.fetch || made.download) {
      request.fetch = [fetched, fetch = made.fetch, download = made.download,
                       &server = loader_.Server(), host = s_.serverHost] {
        ServerFetch ahead(*fetched, server, host);
        if (fetch) fetch(ahead);
        if (download) download();
      };
    }
    // A dropped request still reports, with done(false).
    if (made.done) request.dropped = [done = made.done] { done(false); };
    request.apply = [this, fetched, made]() -> ServerRequest::Report {
      loader_.Use(fetched);
      GuardedRun run = RunGuarded(made.step);
      // The loader reads the fetched documents only while the step runs.
      loader_.Use(nullptr);
      // reports runs only when the step actually ran; it gets the step's success and may replace
      // the held boxes.
      if (run.ran && made.reports) run.held = made.reports(run.ok, std::move(run.held));
      if (view_) view_->RequestEnded();
      // The boxes and done wait for the returned closure, so they run after apply has finished.
      return [this, held = std::move(run.held), ok = run.ok, done = made.done] {
        messages_.Show(held);
        if (done) done(ok);
      };
    };
    return request;
  });
}

std::function<void(ServerFetch&)> Monitor::CurrentGamesFetch() {
  // An existing client asks for its player's list by player; otherwise the alias is looked up
  // together with its games; with no alias the fetch is empty.
  if (serverClient_) {
    return [player = serverClient_->Player](ServerFetch& fetch) {
      fetch.Games(player, GameListMode::CurrentGames, {});
    };
  }
  if (monitoredAlias_.empty()) return {};
  return [alias = monitoredAlias_](ServerFetch& fetch) {
    fetch.PlayerAndGames(alias, GameListMode::CurrentGames, {});
  };
}

// Example: a first failure at T sets since to T, a further failure keeps T, and the next success
// sets reachableAgain. The return is true for any result other than Checked.
bool Monitor::RecordOutcome(CheckOutcome outcome) {
  outcome.time = s_.clock.Now();
  const bool failingAlready = lastCheck_.result == CheckOutcome::Result::Unreachable ||
                              lastCheck_.result == CheckOutcome::Result::Failed;
  const bool failed = outcome.result != CheckOutcome::Result::Checked;
  if (failed) {
    outcome.since = failingAlready ? lastCheck_.since : outcome.time;
  } else {
    outcome.reachableAgain = failingAlready;
  }
  lastCheck_ = std::move(outcome);
  return failed;
}

void Monitor::RunCheck(CheckKind kind, std::string description, std::function<CheckOutcome()> check,
                       Done done, std::vector<int64_t> refreshedPlayers) {
  // Shared by the step and reports, since reports needs the outcome the step produced.
  struct CheckState {
    CheckOutcome outcome;
    bool dropped = false;
  };
  RunRequest([this, kind, description = std::move(description), check = std::move(check),
              done = std::move(done), refreshedPlayers = std::move(refreshedPlayers)] {
    const auto state = std::make_shared<CheckState>();
    Request request;
    request.description = description;
    request.userStarted = kind == CheckKind::ByHand;
    request.done = done;
    // CurrentGamesFetch runs while the request is prepared, so it captures the client or alias of
    // that moment.
    request.fetch = [games = CurrentGamesFetch(), refreshedPlayers](ServerFetch& fetch) {
      if (games) games(fetch);
      if (!refreshedPlayers.empty()) fetch.Players(refreshedPlayers);
    };
    // The generation is captured when the request is prepared and compared when it is applied.
    request.step = [this, check, state, generation = playerGeneration_] {
      // An answer for a player given up meanwhile is not his successor's.
      if (generation != playerGeneration_) {
        state->dropped = true;
        return;
      }
      try {
        state->outcome = check();
      } catch (const XmlLoadError& e) {
        state->outcome = {CheckOutcome::Result::Unreachable, {}, {}, e.what()};
        throw;
      } catch (const std::exception& e) {
        state->outcome = {CheckOutcome::Result::Failed, {}, {}, e.what()};
        throw;
      }
    };
    request.reports = [this, kind, state](bool, std::vector<HeldMessage> held) {
      // Also after a check that failed: the stored games still tell whose time runs out.
      Remind();
      // A dropped check records nothing and discards its boxes.
      if (state->dropped) return std::vector<HeldMessage>{};
      const bool failed = RecordOutcome(state->outcome);
      // A check by hand shows every box; a tick leaves that to tickReports_, where list problems
      // alone do not count as a complaint.
      if (kind == CheckKind::ByHand) return held;
      const bool complained = std::any_of(held.begin(), held.end(), [](const HeldMessage& m) {
        return m.kind != HeldMessage::Kind::ListProblems;
      });
      return tickReports_.ToShow(failed || complained, held);
    };
    return request;
  });
}

CheckOutcome Monitor::NoPlayerOutcome() const {
  // No alias gives Failed with kNoMonitoredPlayer; a lookup failure text gives Unreachable;
  // otherwise the server is taken not to know the player.
  if (monitoredAlias_.empty()) return {CheckOutcome::Result::Failed, {}, {}, kNoMonitoredPlayer};
  if (!lookupFailure_.empty()) {
    return {CheckOutcome::Result::Unreachable, {}, {}, lookupFailure_};
  }
  return {CheckOutcome::Result::Failed,
          {},
          {},
          "The server does not know the player " + monitoredAlias_};
}

void Monitor::PrepareStartup() {
  // Each step runs on its own: a server that cannot be reached must not keep the periods, the
  // caption or the stored directories from being set up.
  const std::function<void()> steps[] = {
      [this] { DecideTimeZone(); },
      [this] {
        DefaultGameDirectories(s_.db.UserSettings, s_.registry, s_.environment, messages_);
      },
      [this] { IdentifyPlayer(); },
      [this] { s_.db.PlayerGames.DeleteAll(); },
  };
  // Each step runs under its own guard, so one that throws shows its error and the next still
  // runs.
  for (const auto& step : steps) Guarded(step);
  // Runs after IdentifyPlayer, so monitoredAlias_ is set by then.
  LookUpAtStartup();
}

void Monitor::LookUpAtStartup() {
  const bool stored = s_.db.Players.Locate("current", true);
  const bool tournamentsWanted = s_.db.Tournaments.RecordCount() == 0;
  // There is nothing to look up without an alias, or when a player is stored and tournaments are
  // present.
  if (monitoredAlias_.empty() || (stored && !tournamentsWanted)) return;
  RunRequest([this, stored, tournamentsWanted] {
    Request request;
    request.description = "Looking up " + monitoredAlias_;
    request.userStarted = false;
    request.fetch = [alias = monitoredAlias_, stored, tournamentsWanted](ServerFetch& fetch) {
      // A stored player needs no game list. A failed lookup stops the fetch before tournaments are
      // asked for.
      if (!fetch.PlayerAndGames(alias, stored ? GameListMode::None : GameListMode::CurrentGames,
                                {})) {
        return;
      }
      if (tournamentsWanted) fetch.Tournaments();
    };
    request.step = [this, stored] {
      // The lookup error is kept so that FillTournamentList still runs, and it is rethrown
      // afterwards.
      std::exception_ptr lookupError;
      if (!stored) {
        try {
          EnsureServerClient(GameListMode::CurrentGames);
        } catch (...) {
          lookupError = std::current_exception();
        }
      }
      FillTournamentList();
      if (lookupError) std::rethrow_exception(lookupError);
    };
    // The start-up's lookup is the run's first check: a failure is told as the timer's are,
    // and the first tick retries it a minute later rather than at once.
    request.reports = [this](bool ok, std::vector<HeldMessage> held) {
      // Held boxes, or having neither a client nor a stored player, also count as a failure.
      const bool failed =
          !ok || !held.empty() || (!serverClient_ && !s_.db.Players.Locate("current", true));
      if (failed) {
        timerInterval_ = kFirstTickRetryInterval;
        // Only a lookup that left no client records the no-player outcome.
        if (!serverClient_) RecordOutcome(NoPlayerOutcome());
      }
      return tickReports_.ToShow(failed, held);
    };
    return request;
  });
}

void Monitor::DetectTimeZone() {
  const auto choice = TimeZoneFromBias(s_.systemTimeZone.StandardBiasMinutes());
  // The time zone is stored only when the system bias maps to a known zone.
  if (choice) s_.db.SetTimeZone(choice->index, choice->hours, choice->minutes);
}

void Monitor::DecideTimeZone() {
  // Detects the time zone only while none is stored.
  if (s_.db.GlobalSettings.Field("time_zone_h").AsText().empty()) DetectTimeZone();
}

bool Monitor::AliasFits(const std::string& alias) const {
  const ColumnDef& column = s_.db.Players.Columns()[s_.db.Players.FieldIndex("alies")];
  // A size of zero or less means no limit. The count is in code points, not bytes: with size 20,
  // an alias of 21 code points does not fit.
  return column.size <= 0 || CodePointCount(alias) <= static_cast<size_t>(column.size);
}

void Monitor::CheckAliasFits(const std::string& alias) const {
  if (!AliasFits(alias)) {
    const ColumnDef& column = s_.db.Players.Columns()[s_.db.Players.FieldIndex("alies")];
    throw std::invalid_argument("The alias \"" + alias + "\" is longer than the " +
                                std::to_string(column.size) + " characters an alias can have");
  }
}

ServerContext Monitor::Server() { return {loader_, messages_, s_.db, s_.serverHost}; }

std::unique_ptr<TXMLTarn> Monitor::CreateClient(const std::string& alias, GameListMode mode) {
  // The alias check and the time-zone choice both come before the client is made.
  CheckAliasFits(alias);
  DecideTimeZone();
  return TXMLTarn::Create(Server(), alias, mode, s_.clock.Now());
}

void Monitor::IdentifyPlayer() {
  // With an alias already known only the caption is set, and the periods are not read again.
  if (!monitoredAlias_.empty()) {
    UpdateCaption("TARN Monitor");
    return;
  }
  // The stored current player's alias comes first; without one, the last network alias is read
  // from the environment.
  monitoredAlias_ = s_.db.Players.Locate("current", true)
                        ? s_.db.Players.Field("alies").AsText()
                        : ReadLastNetworkAlias(s_.environment, messages_);
  UpdateCaption();
  const Table& settings = s_.db.GlobalSettings;
  // Example: last_sync on day D with a period of 7 days makes the refresh due from D + 7.
  if (const int64_t days = Period(settings.Field("sync_period_players")); days > 0) {
    nextPlayersRefresh_ =
        DateTime(settings.Field("last_sync").AsDateTime().Days() + static_cast<double>(days));
  }
  // Capped at a week: 10080 minutes make 604,800,000 milliseconds, which fits an int. A period of
  // zero keeps the current interval.
  const int64_t minutes =
      std::min(Period(settings.Field("sync_period_currgames")), kLongestCheckMinutes);
  if (minutes > 0) checkInterval_ = static_cast<int>(minutes * 60000);
}

TXMLTarn* Monitor::EnsureServerClient(GameListMode mode, bool* created) {
  if (created) *created = false;
  // An existing client is answered as it is, and with no alias the answer is null, both without
  // any request.
  if (serverClient_ || monitoredAlias_.empty()) return serverClient_.get();
  std::unique_ptr<TXMLTarn> client = CreateClient(monitoredAlias_, mode);
  // lookupFailure_ is replaced on every attempt, and is empty after a success.
  lookupFailure_ = client->LookupFailure;
  // A client whose player could not be read is not kept: the next tick asks again, and no check
  // ever runs on a list that was not loaded.
  if (client->Player.player_id == 0) return nullptr;
  // A player is stored only when no row is current yet.
  if (!s_.db.Players.Locate("current", true)) {
    StoreCurrentPlayer(client->Player);
    UpdateCaption();
  }
  serverClient_ = std::move(client);
  if (created) *created = true;
  return serverClient_.get();
}

void Monitor::StoreCurrentPlayer(TS_PLAYER player, PreviousPlayerRow previous) {
  Table& players = s_.db.Players;
  // Besides answering, a true result leaves the table positioned on the current row, which the
  // later Edit and Delete rely on.
  const auto anotherIsCurrent = [&] {
    return players.Locate("current", true) &&
           players.Field("player_id").AsInt() != player.player_id;
  };
  player.current = true;
  if (previous == PreviousPlayerRow::Replaced && anotherIsCurrent()) {
    // The current player gives way: his row takes the new player, unless the new player has a
    // row of his own, which a second one would duplicate.
    const bool ownRow = players.Locate("player_id", player.player_id);
    // Called for its positioning: it moves back to the current row after Locate moved to the new
    // player's own row.
    anotherIsCurrent();
    if (ownRow) {
      // The old current row goes, and the new player's own row is updated below.
      players.Delete();
    } else {
      s_.db.UpdatePlayer(player);
    }
  }
  // Clears the flag on every other current row, one at a time, until only the new player can be
  // current.
  while (anotherIsCurrent()) {
    players.Edit();
    players.SetField("current", false);
    players.Post();
  }
  if (players.Locate("player_id", player.player_id)) {
    s_.db.UpdatePlayer(player);
  } else {
    s_.db.AppendPlayer(player);
  }
}

void Monitor::UpdateCaption(const char* prefix) {
  caption_ = prefix;
  if (!monitoredAlias_.empty()) caption_ += " - " + monitoredAlias_;
  // Without a stored current player there is no rating to show, rather than another row's.
  if (s_.db.Players.Locate("current", true)) {
    caption_ += " - " + s_.db.Players.Field("score_glicko").AsText();
  }
  // The view is told even when the caption did not change.
  if (view_) view_->CaptionChanged(caption_);
}

int Monitor::Timer1Timer() {
  // A tick that falls due while another step or request runs is skipped.
  if (busy_ || runner_->Busy()) return timerInterval_;
  const bool refreshDue =
      s_.clock.Now().TotalMilliseconds() > nextPlayersRefresh_.TotalMilliseconds();
  RunCheck(
      CheckKind::Tick, "Checking the games of " + monitoredAlias_,
      [this] {
        Table& games = s_.db.CurrentGames;
        // The selected row is remembered because merging moves the table's position; it is
        // restored below when rows remain.
        const int selected = games.RecNo();
        bool listed = false;
        // The first successful tick is a quiet load that writes only a summary; later ticks write
        // a message for each game.
        if (firstRun_) {
          timerInterval_ = kFirstTickRetryInterval;
          // Until a player could be read the quiet first load has not happened; like a first load
          // that failed, it is tried again a minute later.
          listed = SynchronizeCurrentGames();
          if (listed) {
            firstRun_ = false;
            timerInterval_ = checkInterval_;
          }
        } else {
          CheckCurrentGames();
          // A tick counts as listed only when a client exists.
          listed = serverClient_ != nullptr;
        }
        RefreshPlayersWhenDue();
        if (selected > 0 && games.RecordCount() > 0) games.SetRecNo(selected);
        return listed ? CheckOutcome{CheckOutcome::Result::Checked, {}, {}, found_}
                      : NoPlayerOutcome();
      },
      {}, refreshDue ? TXMLTarn::PlayerIdsToUpdate(s_.db) : std::vector<int64_t>{});
  return timerInterval_;
}

void Monitor::RefreshPlayersWhenDue() {
  const DateTime now = s_.clock.Now();
  // Both moments are kept to the millisecond, as stored; "strictly later" is judged at that grain.
  if (now.TotalMilliseconds() <= nextPlayersRefresh_.TotalMilliseconds()) return;
  // A tick that could not reach the player has refreshed nobody: the refresh stays due.
  if (!serverClient_) return;
  // Players are refreshed only through a client.
  serverClient_->UpdatePlayers();
  Table& settings = s_.db.GlobalSettings;
  // Example: a period of 3 days makes the next refresh due three days from now; last_sync is
  // stored as now.
  nextPlayersRefresh_ =
      DateTime(now.Days() + static_cast<double>(Period(settings.Field("sync_period_players"))));
  settings.Edit();
  settings.SetField("last_sync", now);
  settings.Post();
}

TXMLTarn* Monitor::ServerClientWithFreshList() {
  bool created = false;
  TXMLTarn* client = EnsureServerClient(GameListMode::CurrentGames, &created);
  // A client made just now holds a fresh list already.
  if (client && !created) client->LoadCurrentGames();
  return client;
}

ListedGames Monitor::ReadList(TXMLTarn& client) {
  ListedGames list = ReadListedGames(client);
  // Check reads listComplete_ to tell its caller whether the whole list was taken in.
  listComplete_ = list.Complete();
  if (!listComplete_) messages_.Add({HeldMessage::Kind::ListProblems, list.ProblemText()});
  return list;
}

bool Monitor::SynchronizeCurrentGames() {
  TXMLTarn* client = ServerClientWithFreshList();
  if (!client) return false;
  const ListedGames listed = ReadList(*client);
  ListChanges changes;
  Table& games = s_.db.CurrentGames;
  // An empty table is filled without counting anything as new; otherwise the merge counts its
  // changes without writing messages.
  if (games.RecordCount() == 0) {
    FillCurrentGames(listed.games);
  } else {
    changes = MergeListedGames(listed, GameMessages::Quiet);
    // Puts the grid on the first row when there is more than one.
    if (games.RecordCount() > 1) games.SetRecNo(1);
  }
  found_ =
      FoundText(games.RecordCount(), changes.newGames, changes.updatedGames, changes.finishedGames);
  // The summary replaces every alert message with this load's counts.
  writer_.AddSummary(s_.clock.Now(), changes.newGames, changes.updatedGames, changes.finishedGames);
  return true;
}

Monitor::ListChanges Monitor::MergeListedGames(const ListedGames& listed, GameMessages messages) {
  ListChanges changes;
  const bool written = messages == GameMessages::Written;
  for (const TS_CURRGAME& game : listed.games) {
    const MergeResult merge = s_.db.MergeCurrentGame(game);
    // Each bool comparison adds 1 or 0.
    changes.newGames += merge == MergeResult::NewGame;
    changes.updatedGames += merge == MergeResult::CompetitorMoved;
    if (written && (merge == MergeResult::NewGame || merge == MergeResult::CompetitorMoved)) {
      writer_.AddGameMessage(
          merge == MergeResult::NewGame ? GameMessageKind::New : GameMessageKind::Updated,
          s_.clock.Now(), game.own_side, game.competitor_name, MapName(game.map_id), game.game_id);
    }
  }
  Table& games = s_.db.CurrentGames;
  // Only stored games missing from the list count as finished; an id already gone from the table
  // is skipped.
  for (const int32_t id : FinishedGameIds(listed)) {
    if (!games.Locate("game_id", id)) continue;
    if (written) {
      // The message is built from the stored row before that row is deleted.
      writer_.AddGameMessage(
          GameMessageKind::Finished, s_.clock.Now(), games.Field("own_side").AsText(),
          games.Field("competitor_name").AsText(), games.Field("map_name").AsText(), id);
    }
    ++changes.finishedGames;
    games.Delete();
  }
  return changes;
}

void Monitor::FillCurrentGames(const std::vector<TS_CURRGAME>& listed) {
  Table& games = s_.db.CurrentGames;
  games.DeleteAll();
  for (const TS_CURRGAME& game : listed) s_.db.InsertCurrentGame(game);
  // The grid and its details start at the top of a fresh list, not at its last row.
  if (games.RecordCount() > 0) games.SetRecNo(1);
}

std::vector<int32_t> Monitor::FinishedGameIds(const ListedGames& list) {
  std::vector<int32_t> finished;
  // An element that could be any game blocks every finish. Otherwise, unreadable ids still count
  // as listed: with games 1, 2 and 3 stored, 1 read and 3 unreadable, only 2 is finished.
  if (list.unreadableWithoutId) return finished;
  std::unordered_set<int32_t> listed = list.unreadableIds;
  for (const TS_CURRGAME& game : list.games) listed.insert(game.game_id);
  // A cursor of its own, so that a grid following the table does not jump through every row.
  const std::unique_ptr<Cursor> games = s_.db.CurrentGames.CreateCursor();
  for (games->First(); !games->Eof(); games->Next()) {
    const auto id = static_cast<int32_t>(games->Field("game_id").AsInt());
    if (!listed.contains(id)) finished.push_back(id);
  }
  return finished;
}

std::string Monitor::MapName(const std::string& mapId) { return s_.db.MapName(mapId).AsText(); }

int Monitor::CheckCurrentGames() {
  TXMLTarn* client = ServerClientWithFreshList();
  // Without a client nothing is checked and 0 is answered.
  if (!client) return 0;
  const ListedGames listed = ReadList(*client);
  // Read before the merge, so the announcement counts just this check's messages.
  const int64_t addedBefore = alerts_.Added();
  const ListChanges changes = MergeListedGames(listed, GameMessages::Written);
  found_ = FoundText(s_.db.CurrentGames.RecordCount(), changes.newGames, changes.updatedGames,
                     changes.finishedGames);
  // Nothing is announced when nothing changed.
  if (!changes.Any()) return 0;
  Announce(addedBefore);
  return 1;
}

void Monitor::Announce(int64_t addedBefore) {
  writer_.Announce(addedBefore);
  if (view_) view_->ChangeImageTray(kTrayAlertIcon);
  // trayAlert_ lets closing the window restore the plain icon just once.
  trayAlert_ = true;
}

void Monitor::RemindTimeRunningOut() {
  const int64_t addedBefore = alerts_.Added();
  // Announces only when at least one reminder was added.
  if (reminders_.Remind(s_.clock.Now()) > 0) Announce(addedBefore);
}

bool Monitor::Remind() {
  return Guarded([this] { RemindTimeRunningOut(); });
}

void Monitor::AlertWindowClosed() {
  if (!trayAlert_) return;
  if (view_) view_->ChangeImageTray(kTrayIcon);
  trayAlert_ = false;
}

bool Monitor::DeleteCurrentGames() {
  return Guarded([this] { s_.db.CurrentGames.DeleteAll(); });
}

bool Monitor::LoadCurrentGames(Done done) {
  // The result is read as soon as RunCheck returns, so it is true only if the request was applied
  // before then.
  auto loaded = std::make_shared<bool>(false);
  RunCheck(
      CheckKind::ByHand, "Loading the current games of " + monitoredAlias_,
      [this, loaded] {
        if (monitoredAlias_.empty()) NoMonitoredPlayer();
        *loaded = SynchronizeCurrentGames();
        return *loaded ? CheckOutcome{CheckOutcome::Result::Checked, {}, {}, found_}
                       : NoPlayerOutcome();
      },
      [loaded, done](bool ok) {
        // done reports true only when the step succeeded and a list was loaded.
        if (done) done(ok && *loaded);
      },
      {});
  return *loaded;
}

bool Monitor::UpdatePlayers(Done done) {
  auto updated = std::make_shared<bool>(false);
  RunRequest([this, updated, done] {
    *updated = monitoredAlias_.empty();
    Request request;
    request.description = "Updating the players";
    request.fetch = [lookup = CurrentGamesFetch(),
                     ids = TXMLTarn::PlayerIdsToUpdate(s_.db)](ServerFetch& fetch) {
      if (lookup) lookup(fetch);
      fetch.Players(ids);
    };
    request.step = [this, updated] {
      if (TXMLTarn* client = EnsureServerClient(GameListMode::CurrentGames))
        *updated = client->UpdatePlayers();
      messages_.ShowMessage("Players were updated");
    };
    request.done = [updated, done](bool ok) {
      *updated = ok && *updated;
      if (done) done(*updated);
    };
    return request;
  });
  return *updated;
}

bool Monitor::Check(Done done) {
  auto asked = std::make_shared<bool>(false);
  RunCheck(
      CheckKind::ByHand, "Checking the games of " + monitoredAlias_,
      [this, asked] {
        if (monitoredAlias_.empty()) NoMonitoredPlayer();
        CheckCurrentGames();
        *asked = serverClient_ != nullptr && listComplete_;
        return serverClient_ ? CheckOutcome{CheckOutcome::Result::Checked, {}, {}, found_}
                             : NoPlayerOutcome();
      },
      [asked, done](bool ok) {
        *asked = ok && *asked;
        if (done) done(*asked);
      },
      {});
  return *asked;
}

bool Monitor::SaveMonitoredPlayer(const std::string& alias, PreviousPlayerRow previous, Done done) {
  struct SaveState {
    bool saved = false;
    bool loaded = false;
  };
  const auto state = std::make_shared<SaveState>();
  RunRequest([this, alias, previous, done, state] {
    Table& players = s_.db.Players;
    // When the alias is already the current player's, nothing is fetched and the step only reports
    // it saved.
    const bool shownAlready =
        players.Locate("current", true) && players.Field("alies").AsText() == alias;
    Request request;
    request.description = "Looking up " + alias;
    // The fetch is left out for an empty alias, an unchanged one, or one too long; the step then
    // throws or returns on its own checks.
    if (!alias.empty() && !shownAlready && AliasFits(alias)) {
      request.fetch = [alias](ServerFetch& fetch) {
        fetch.PlayerAndGames(alias, GameListMode::CurrentGames, {});
      };
    }
    request.step = [this, alias, previous, shownAlready, state] {
      if (alias.empty()) throw std::invalid_argument("A player alias is needed");
      if (shownAlready) {
        state->saved = true;
        return;
      }
      std::unique_ptr<TXMLTarn> client = CreateClient(alias, GameListMode::CurrentGames);
      // When the player could not be read, nothing is stored and saved stays false.
      if (client->Player.player_id == 0) return;
      const ListedGames listed = ReadList(*client);
      StoreCurrentPlayer(client->Player, previous);
      // The new player's games replace the old player's at once, so the next check announces
      // nothing of the old list as finished.
      FillCurrentGames(listed.games);
      monitoredAlias_ = alias;
      serverClient_ = std::move(client);
      // Raising the generation makes checks prepared for the old player drop their answers.
      ++playerGeneration_;
      lookupFailure_.clear();
      UpdateCaption();
      found_ = FoundText(s_.db.CurrentGames.RecordCount(), 0, 0, 0);
      state->saved = state->loaded = true;
      // The list just loaded is what the monitor now knows: a failure of the old player's
      // checks no longer applies.
      lastCheck_ = {CheckOutcome::Result::Checked, s_.clock.Now(), {}, found_};
    };
    request.done = [state, done](bool) {
      // done gets saved whether or not the step succeeded.
      if (done) done(state->saved);
    };
    return request;
  });
  return state->saved;
}

bool Monitor::DeleteMonitoredPlayer() {
  const bool ok = Guarded([this] {
    // The checks stop first, so a table that cannot be changed does not keep them going.
    monitoredAlias_.clear();
    serverClient_.reset();
    ++playerGeneration_;
    lookupFailure_.clear();
    if (s_.db.Players.Locate("current", true)) s_.db.Players.Delete();
    s_.db.CurrentGames.DeleteAll();
    UpdateCaption();
  });
  // Only when the first lines of the guarded step ran and cleared the alias does the outcome
  // become no-player, with time and since set to now.
  if (monitoredAlias_.empty()) {
    lastCheck_ = NoPlayerOutcome();
    lastCheck_.time = lastCheck_.since = s_.clock.Now();
  }
  return ok;
}

bool Monitor::RefillCurrentGames() {
  return Guarded([this] {
    // Refills from the client's current document without asking the server again.
    if (serverClient_) FillCurrentGames(ReadList(*serverClient_).games);
  });
}

void Monitor::FillTournamentList() {
  // Tournaments are fetched only while none are stored.
  if (s_.db.Tournaments.RecordCount() > 0) return;
  // Without a stored player the lookup of this start-up has just been made; when it failed,
  // asking again at once would only repeat its message.
  if (!serverClient_ && !s_.db.Players.Locate("current", true)) return;
  if (TXMLTarn* client = EnsureServerClient(GameListMode::None)) client->LoadTournaments();
}

bool Monitor::Tournaments(bool refresh,
                          std::function<void(const std::vector<std::string>&)> listed) {
  auto shown = std::make_shared<bool>(false);
  RunRequest([this, refresh, listed, shown] {
    // Fetches when asked to refresh or when nothing is stored.
    const bool fetchWanted = refresh || s_.db.Tournaments.RecordCount() == 0;
    Request request;
    request.description = "Fetching the tournaments";
    if (fetchWanted && !monitoredAlias_.empty()) {
      request.fetch = [lookup =
                           serverClient_ ? std::string() : monitoredAlias_](ServerFetch& fetch) {
        if (!lookup.empty() && !fetch.PlayerAndGames(lookup, GameListMode::None, {})) return;
        fetch.Tournaments();
      };
    }
    request.step = [this, fetchWanted, listed, shown] {
      if (fetchWanted) {
        if (monitoredAlias_.empty()) NoMonitoredPlayer();
        TXMLTarn* client = EnsureServerClient(GameListMode::None);
        if (!client) return;  // the failed lookup has told why
        client->LoadTournaments();
      }
      // listed gets the stored names even when nothing was fetched.
      if (listed) listed(StoredTournamentNames());
      *shown = true;
    };
    // shown stays true only when the step succeeded.
    request.done = [shown](bool ok) { *shown = ok && *shown; };
    return request;
  });
  return *shown;
}

std::vector<std::string> Monitor::StoredTournamentNames() const {
  std::vector<std::string> names;
  // A cursor of its own leaves the table's position as it was.
  const std::unique_ptr<Cursor> rows = s_.db.Tournaments.CreateCursor();
  for (rows->First(); !rows->Eof(); rows->Next()) {
    names.push_back(rows->Field("tournament_name").AsText());
  }
  return names;
}

}  // namespace tarn
