/*
 * Bridges Qt geometry and the settings layer's WindowGeometry, whose fields run top, left, height,
 * width, while QRect takes left, top, width, height. ApplyStoredPlace merges the stored parts with
 * the window's own and clamps the size to the window's limits. It then adds the frame, lets the
 * settings layer keep the rectangle on a screen, and takes the frame off again.
 */
#include "gui/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "settings/window_placement.h"

namespace tarn {

QRect PlaceOnSomeScreen(const QRect& stored) {
  std::vector<WindowGeometry> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    // availableGeometry leaves out taskbars and docks, so a restored window is not placed under
    // them.
    screens.push_back({area.top(), area.left(), area.height(), area.width()});
  }
  const WindowGeometry placed =
      PlaceOnSomeScreen({stored.top(), stored.left(), stored.height(), stored.width()}, screens);
  return {placed.left, placed.top, placed.width, placed.height};
}

void ApplyStoredPlace(QWidget& window, const FormProperties& stored) {
  QPoint corner = window.pos();
  if (stored.top) corner.setY(*stored.top);
  if (stored.left) corner.setX(*stored.left);
  QSize size = window.size();
  if (stored.height) size.setHeight(*stored.height);
  if (stored.width) size.setWidth(*stored.width);
  // Clamped before placing, so the rectangle judged against the screens already has the final
  // size.
  size = size.expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
  // What must be reachable is the window with its frame.
  const QSize frame = window.frameGeometry().size() - window.size();
  // For example, a stored 800x600 with a 16x39 frame is placed as 816x639 and resized back to
  // 800x600.
  const QRect placed = PlaceOnSomeScreen(QRect(corner, size + frame));
  window.move(placed.topLeft());
  window.resize(placed.size() - frame);
}

WindowGeometry FormPosition(const QWidget& window) {
  return {window.y(), window.x(), window.height(), window.width()};
}

}  // namespace tarn
