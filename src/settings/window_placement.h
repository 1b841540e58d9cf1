#pragma once

#include <vector>

#include "settings/interface_properties.h"

namespace tarn {

// Where a window restored from its stored place goes. A window stays where it was stored when a
// grip of its title strip lies on one of the screens; otherwise (the screen it was on is gone, or
// the stored numbers are far off) it is moved onto the nearest screen, shrunk to that screen where
// it is larger, since a window nobody can reach cannot be moved back by hand. The screens are the
// usable areas of the desktop's screens, the first one winning a tie; without screens nothing
// moves.
WindowGeometry PlaceOnSomeScreen(const WindowGeometry& window,
                                 const std::vector<WindowGeometry>& screens);

}  // namespace tarn
