#pragma once

#include "base/game_clock.h"

namespace tarn {

class Cursor;

// The clock fields of the current row of a cursor over CurrentGames.
GameClock CurrentGameClock(const Cursor& games);

}  // namespace tarn
