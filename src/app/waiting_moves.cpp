/*
 * Counts the current games that await the player's move in one pass over the table, keeping the
 * one with the earliest own deadline, which Sentence then puts into words with the time left.
 */
#include "app/waiting_moves.h"

#include "app/remaining_time.h"
#include "store/table.h"

namespace tarn {

WaitingMoves::WaitingMoves(const Table& games) {
  if (!games.Active()) return;
  const std::unique_ptr<Cursor> rows = games.CreateCursor();
  for (rows->First(); !rows->Eof(); rows->Next()) {
    if (!rows->Field("new_turn").AsBool()) continue;
    ++count_;
    const Value deadline = rows->Field("own_deadline");
    // Games without a deadline still count but cannot be first; on equal deadlines the earlier row
    // stays, since only a strictly earlier deadline replaces it.
    if (deadline.IsNull() || (first_ && first_->deadline <= deadline.AsDateTime())) continue;
    std::string mapName = rows->Field("map_name").AsText();
    // A map the Maps table did not know has no name; its id still tells which game it is.
    if (mapName.empty()) mapName = rows->Field("map_id").AsText();
    first_ = FirstToRunOut{std::move(mapName), rows->Field("competitor_name").AsText(),
                           deadline.AsDateTime()};
  }
}

std::string WaitingMoves::Sentence(DateTime now) const {
  if (count_ == 0) return "No game awaits your move";
  std::string text =
      count_ == 1 ? "1 game awaits your move" : std::to_string(count_) + " games await your move";
  if (!first_) return text;
  return text + "; first to run out: " + first_->mapName + " with " + first_->competitorName +
         ", " + CompactTimeLeft(now, first_->deadline);
}

}  // namespace tarn
