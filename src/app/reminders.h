#pragma once

#include "base/date_time.h"

namespace tarn {

class AlertMessageWriter;
class Cursor;
class TFormDBMonitor;

// The hours of the reminder when the settings do not say (a data folder from before reminders).
inline constexpr int kDefaultRemindHours = 12;
// The settings row's hours under which a reminder comes; 0: never.
int RemindHours(const Cursor& globalSettings);
// Whether the settings row asks for the desktop's own notifications too.
bool DesktopNotificationsWanted(const Cursor& globalSettings);

// Tells the player, once per game and turn, that his time to move in a game runs out within the
// hours he chose. The turn told is stored with the game, so neither a later look nor a restart
// tells it again, while the game's next turn is told afresh.
class Reminders {
 public:
  Reminders(TFormDBMonitor& db, AlertMessageWriter& writer);

  // Adds a message for every game that awaits the player's move with less than the set hours
  // left (and not expired) and was not told this turn; answers how many were added.
  int Remind(DateTime now);

 private:
  TFormDBMonitor& db_;
  AlertMessageWriter& writer_;
};

}  // namespace tarn
