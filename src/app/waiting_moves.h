#pragma once

#include <optional>
#include <string>

#include "base/date_time.h"

namespace tarn {

class Table;

// The current games that await the monitored player's move, and the one among them whose time
// runs out first, as CurrentGames holds them at the moment they were read.
class WaitingMoves {
 public:
  // Reads on a cursor of its own, so the table's current row stays where it is; a closed table
  // holds no games.
  explicit WaitingMoves(const Table& games);

  int Count() const { return count_; }
  // "3 games await your move; first to run out: Eden with Kestrel, 5 h 12 min",
  // "1 game awaits your move; ...", or "No game awaits your move", the time left taken at `now`.
  std::string Sentence(DateTime now) const;

 private:
  struct FirstToRunOut {
    std::string mapName;
    std::string competitorName;
    DateTime deadline;
  };

  int count_ = 0;
  std::optional<FirstToRunOut> first_;
};

}  // namespace tarn
