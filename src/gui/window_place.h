#pragma once

#include <QRect>

#include "settings/form_properties.h"

class QWidget;

namespace tarn {

// A stored window place as it can be restored on the screens of now: unchanged while the window
// can be grabbed on one of them, otherwise moved onto the nearest one (see PlaceOnSomeScreen).
QRect PlaceOnSomeScreen(const QRect& stored);

// Moves and sizes a window to the parts of its place that were stored, kept on some screen; a
// part not stored keeps the window's own. A window of fixed size keeps that size, and no window
// gets smaller than its layout allows: the size judged on the screens is the size it will have.
void ApplyStoredPlace(QWidget& window, const FormProperties& stored);

// The place StoreFormPosition keeps: the outer top left corner, which move() takes back, and the
// size inside the frame, which resize() takes back.
WindowGeometry FormPosition(const QWidget& window);

}  // namespace tarn
