#pragma once

#include <functional>
#include <string>

#include "settings/form_properties.h"

namespace tarn {

class Monitor;
class TFormDBMonitor;

// The player window without its widgets: the monitored player by alias, his stored id and
// scores, his deletion, and the time zone of the server times. Saving an alias makes that player
// the monitored one at once, through the monitor; closing the window after such a Save fills
// the current games afresh from his list. The window runs each step inside the monitor's guard,
// except those that hand over to the monitor's own commands and requests.
class PlayerForm {
 public:
  PlayerForm(Monitor& monitor, TFormDBMonitor& db);

  static constexpr const char* kFormName = "FormPlayer";

  // The window handlers.
  void FormShow();
  void EditAliesKeyPress(const std::string& alias);
  void ComboBoxTimeZoneChange(int index);
  // Save's own part: the zone chosen is stored; Save is disabled.
  void ButtonSaveClick();
  // Save's request, after ButtonSaveClick and outside the guard: an alias typed becomes the
  // monitored player through the monitor's lookup. Answers whether the monitored player changed;
  // `ended` hears it once the lookup has ended (at once when the monitor's requests run in a row).
  bool SaveAlias(const std::function<void(bool changed)>& ended);
  // Once the lookup saved the player: the stored player is shown.
  void ShowSavedPlayer();
  // Answers whether the monitored player changed.
  bool ButtonDeleteClick();
  // The window closes: the games of a player saved in this showing refill CurrentGames, through
  // the monitor's own command.
  void FormClose();
  // The window's place is stored when positions are.
  void StorePlace(const WindowGeometry& place);

  // At each show: the window applies its stored colours and place, then whatever could not be read
  // is reported.
  void ShowStoredLook(const std::function<void(const FormProperties&)>& apply);

  // What the window shows.
  const std::string& Alias() const { return alias_; }
  std::string GroupCaption() const { return "Player ID: " + playerId_; }
  const std::string& Glicko() const { return glicko_; }
  const std::string& Experience() const { return experience_; }
  // The time zone's list position; -1 for none.
  int TimeZoneIndex() const { return timeZoneIndex_; }
  bool SaveEnabled() const { return saveEnabled_; }
  bool DeleteEnabled() const { return PlayerShown; }

  // A stored player is shown: found at show or saved, and not deleted since.
  bool PlayerShown = false;
  // The alias of the player last shown or saved; Save looks up only a different one.
  std::string ShownAlias;

 private:
  // Answers whether the monitored player changed, and tells `ended` when that is known.
  bool SavePlayer(const std::function<void(bool changed)>& ended);
  void SaveTimeZone();
  void ShowStoredPlayer();
  void ShowNoPlayer();

  Monitor& monitor_;
  TFormDBMonitor& db_;
  std::string alias_;
  std::string playerId_;
  std::string glicko_ = "0";
  std::string experience_ = "0";
  int timeZoneIndex_ = -1;
  bool saveEnabled_ = false;
  bool aliasChanged_ = false;
  bool timeZoneChanged_ = false;
  // A Save of this showing fetched the shown player's list; only that list refills the games.
  bool listFetched_ = false;
};

}  // namespace tarn
