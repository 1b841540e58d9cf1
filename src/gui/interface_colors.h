#pragma once

#include <QColor>
#include <QPalette>

#include "settings/interface_properties.h"

namespace tarn {

// A stored colour as the desktop shows it: an RGB colour as it is, a system colour as the entry
// of the palette that plays the same part (the button face is the palette's button colour).
QColor ToQColor(const InterfaceColor& color, const QPalette& palette);

// The desktop's palette with every entry its own, so the colours of a window it is set on do not
// reach it.
QPalette DesktopPalette();

}  // namespace tarn
