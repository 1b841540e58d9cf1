#pragma once

#include <QRect>

namespace tarn {

// A stored window place as it can be restored on the screens of now: unchanged while the window
// can be grabbed on one of them, otherwise moved onto the nearest one (see PlaceOnSomeScreen).
QRect PlaceOnSomeScreen(const QRect& stored);

}  // namespace tarn
