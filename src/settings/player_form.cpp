#include "settings/player_form.h"

#include <memory>

#include "app/monitor.h"
#include "server/time_zone.h"
#include "store/db_monitor.h"

namespace tarn {

PlayerForm::PlayerForm(Monitor& monitor, TFormDBMonitor& db) : monitor_(monitor), db_(db) {}

void PlayerForm::FormShow() {
  listFetched_ = false;
  PlayerShown = db_.Players.Locate("current", true);
  if (PlayerShown) {
    ShowStoredPlayer();
    alias_ = ShownAlias;
  } else {
    // Nothing of a player who is no longer stored stays on show: his alias would keep Save from
    // storing him again.
    ShowNoPlayer();
  }
  const Value index = db_.GlobalSettings.Field("time_zone_index");
  if (!index.IsNull()) {
    const int64_t position = index.AsInt();
    const bool listed = position >= 0 && position < static_cast<int64_t>(kTimeZoneChoices.size());
    timeZoneIndex_ = listed ? static_cast<int>(position) : -1;
  }
}

void PlayerForm::EditAliesKeyPress(const std::string& alias) {
  alias_ = alias;
  aliasChanged_ = true;
  saveEnabled_ = true;
}

void PlayerForm::ComboBoxTimeZoneChange(int index) {
  timeZoneIndex_ = index;
  timeZoneChanged_ = true;
  saveEnabled_ = true;
}

void PlayerForm::ButtonSaveClick() {
  // The zone first, so the games of a player saved with it are read in the zone chosen. A zone
  // that cannot be stored is reported, and Save still goes on with the alias.
  saveEnabled_ = false;
  if (!timeZoneChanged_) return;
  timeZoneChanged_ = false;
  SaveTimeZone();
}

bool PlayerForm::SaveAlias(const std::function<void(bool changed)>& ended) {
  if (!aliasChanged_) {
    if (ended) ended(false);
    return false;
  }
  aliasChanged_ = false;
  return SavePlayer(ended);
}

bool PlayerForm::SavePlayer(const std::function<void(bool changed)>& ended) {
  if (alias_.empty() || alias_ == ShownAlias) {
    if (ended) ended(false);
    return false;
  }
  const PreviousPlayerRow previous =
      PlayerShown ? PreviousPlayerRow::Replaced : PreviousPlayerRow::Kept;
  PlayerShown = false;
  const auto changed = std::make_shared<bool>(false);
  monitor_.SaveMonitoredPlayer(alias_, previous, [this, changed, ended](bool saved) {
    // A player the server does not know has been reported by the lookup; nothing changes.
    if (saved) listFetched_ = true;
    *changed = saved;
    if (ended) ended(saved);
  });
  return *changed;
}

void PlayerForm::ShowSavedPlayer() {
  PlayerShown = db_.Players.Locate("current", true);
  if (PlayerShown) ShowStoredPlayer();
}

void PlayerForm::SaveTimeZone() {
  if (timeZoneIndex_ < 0 || timeZoneIndex_ >= static_cast<int>(kTimeZoneChoices.size())) return;
  const TimeZoneChoice& choice = kTimeZoneChoices[static_cast<size_t>(timeZoneIndex_)];
  db_.SetTimeZone(choice.index, choice.hours, choice.minutes);
}

bool PlayerForm::ButtonDeleteClick() {
  const bool shown = PlayerShown;
  if (shown) {
    monitor_.DeleteMonitoredPlayer();
    ShowNoPlayer();
  }
  PlayerShown = false;
  return shown;
}

void PlayerForm::FormClose() {
  if (PlayerShown && listFetched_) monitor_.RefillCurrentGames();
  listFetched_ = false;
}

void PlayerForm::StorePlace(const WindowGeometry& place) {
  StoreFormPosition(db_.InterfaceSettings, kFormName, place);
}

void PlayerForm::ShowStoredLook(const std::function<void(const FormProperties&)>& apply) {
  const FormProperties stored = ReadFormProperties(
      ReadInterfaceProperties(db_.InterfaceSettings, kFormName), kFormPlayerNumbers);
  apply(stored);
  ReportLeftOutProperties(stored.problems);
}

void PlayerForm::ShowStoredPlayer() {
  const Table& players = db_.Players;
  ShownAlias = players.Field("alies").AsText();
  playerId_ = players.Field("player_id").AsText();
  glicko_ = players.Field("score_glicko").AsText();
  experience_ = players.Field("score_exp").AsText();
}

void PlayerForm::ShowNoPlayer() {
  alias_.clear();
  ShownAlias.clear();
  playerId_.clear();
  glicko_ = "0";
  experience_ = "0";
}

}  // namespace tarn
