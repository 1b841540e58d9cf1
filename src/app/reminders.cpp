#include "app/reminders.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/alert_messages.h"
#include "app/remaining_time.h"
#include "store/db_monitor.h"

namespace tarn {
namespace {

constexpr int64_t kMsPerHour = 3600000;

// Whether the game's current turn has been told already.
bool RemindedThisTurn(const Cursor& games) {
  const Value reminded = games.Field("reminded_turn");
  return !reminded.IsNull() && reminded.AsInt() == games.Field("own_turn").AsInt();
}

}  // namespace

int RemindHours(const Cursor& globalSettings) {
  const Value hours = globalSettings.Field("remind_hours");
  // A negative number of hours cannot be under any time left: it reads as never.
  return hours.IsNull() ? kDefaultRemindHours
                        : static_cast<int>(std::max<int64_t>(0, hours.AsInt()));
}

bool DesktopNotificationsWanted(const Cursor& globalSettings) {
  return globalSettings.Field("desktop_notifications").AsBool();
}

Reminders::Reminders(TFormDBMonitor& db, AlertMessageWriter& writer) : db_(db), writer_(writer) {}

int Reminders::Remind(DateTime now) {
  const int hours = RemindHours(db_.GlobalSettings);
  if (hours == 0) return 0;
  int added = 0;
  // A cursor of its own, so that a grid following the table does not jump through every row.
  const std::unique_ptr<Cursor> games = db_.CurrentGames.CreateCursor();
  for (games->First(); !games->Eof(); games->Next()) {
    const std::optional<DateTime> deadline = OwnDeadline(CurrentGameClock(*games));
    if (!deadline || RemindedThisTurn(*games)) continue;
    const int64_t leftMs = deadline->TotalMilliseconds() - now.TotalMilliseconds();
    if (leftMs <= 0 || leftMs >= hours * kMsPerHour) continue;
    games->Edit();
    games->SetField("reminded_turn", games->Field("own_turn").AsInt());
    games->Post();
    writer_.AddReminder(now, games->Field("own_side").AsText(),
                        games->Field("competitor_name").AsText(), games->Field("map_name").AsText(),
                        CompactTimeLeft(now, *deadline),
                        static_cast<int32_t>(games->Field("game_id").AsInt()));
    ++added;
  }
  return added;
}

}  // namespace tarn
