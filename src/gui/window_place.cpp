#include "gui/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "settings/window_placement.h"

namespace tarn {

QRect PlaceOnSomeScreen(const QRect& stored) {
  std::vector<WindowGeometry> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    screens.push_back({area.top(), area.left(), area.height(), area.width()});
  }
  const WindowGeometry placed =
      PlaceOnSomeScreen({stored.top(), stored.left(), stored.height(), stored.width()}, screens);
  return {placed.left, placed.top, placed.width, placed.height};
}

}  // namespace tarn
