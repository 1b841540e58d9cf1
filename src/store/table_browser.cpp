/*
 * Maps each choice in the maintenance window to a table of the store holder, and runs the window's
 * commands on the table it shows. Load picks the shown table; the other commands work on it
 * through the table's cursor.
 */
#include "store/table_browser.h"

#include <array>

#include "store/db_monitor.h"

namespace tarn {

Table& TableBrowser::TableOf(Choice choice) const {
  switch (choice) {
    case Choice::GlobalSettings:
      return db_.GlobalSettings;
    case Choice::Players:
      return db_.Players;
    case Choice::CurrentGames:
      return db_.CurrentGames;
    case Choice::InterfaceSettings:
      return db_.InterfaceSettings;
    case Choice::UserSettings:
      return db_.UserSettings;
    case Choice::PlayerGames:
      return db_.PlayerGames;
    case Choice::Maps:
      return db_.Maps;
    case Choice::Tournaments:
      // Tournaments leaves the switch and is returned below, so every path returns a table.
      break;
  }
  return db_.Tournaments;
}

Table* TableBrowser::Load(const std::function<bool(Choice)>& chosen) {
  // Players is asked first, ahead of the order of the Choice values.
  static constexpr std::array<Choice, 8> kAsked = {
      Choice::Players,      Choice::GlobalSettings, Choice::CurrentGames, Choice::InterfaceSettings,
      Choice::UserSettings, Choice::PlayerGames,    Choice::Maps,         Choice::Tournaments};
  DropNewRow();
  shown_ = nullptr;
  for (const Choice choice : kAsked) {
    if (chosen(choice)) {
      shown_ = &TableOf(choice);
      break;
    }
  }
  return shown_;
}

void TableBrowser::Save() {
  if (!shown_) return;
  // Edit does nothing while a row is already being edited or inserted, so Post stores that row; on
  // an empty table Edit starts an insert and Post stores it empty.
  shown_->Edit();
  shown_->Post();
}

void TableBrowser::New() {
  if (shown_) shown_->Append();
}

void TableBrowser::Delete() {
  if (shown_) shown_->Delete();
}

void TableBrowser::DropNewRow() {
  if (shown_ && shown_->Active() && shown_->State() == EditState::Insert) shown_->Cancel();
}

}  // namespace tarn
