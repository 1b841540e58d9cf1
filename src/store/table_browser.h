#pragma once

#include <functional>

namespace tarn {

class Table;
class TFormDBMonitor;

// The maintenance browser over the store holder's tables: which table a choice names and the
// browser's four commands on the table it shows. The commands raise the tables' errors.
class TableBrowser {
 public:
  // The tables on offer, as the window lists them from top to bottom.
  enum class Choice {
    GlobalSettings,
    Players,
    CurrentGames,
    InterfaceSettings,
    UserSettings,
    PlayerGames,
    Maps,
    Tournaments
  };
  explicit TableBrowser(TFormDBMonitor& db) : db_(db) {}

  Table& TableOf(Choice choice) const;

  // "Load": shows the table of the first chosen entry, Players asked first, then the others as
  // listed; none when nothing is chosen. Answers the table shown. A new row the table shown
  // before was given and never stored is dropped (see DropNewRow).
  Table* Load(const std::function<bool(Choice)>& chosen);
  Table* Shown() const { return shown_; }

  // With no table shown the three commands do nothing.
  // "Save": stores the row being edited or inserted, or the current row unchanged; on an empty
  // table a new empty row.
  void Save();
  // "New": starts a new row, stored by "Save" or by moving to another row.
  void New();
  // "Delete": deletes the current row without asking; a new row not yet stored is dropped.
  void Delete();
  // The window closes or shows another table: a new row of the table shown that was never stored
  // is dropped, rather than stored empty by whatever operation next touches that table.
  void DropNewRow();

 private:
  TFormDBMonitor& db_;
  Table* shown_ = nullptr;
};

}  // namespace tarn
