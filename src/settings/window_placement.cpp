#include "settings/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarn {
namespace {

// The strip along a window's top edge where it is grabbed, and the part of it that must lie on
// one screen so that a pointer can still take hold of it.
constexpr int kTitleStrip = 20;
constexpr int kGripWidth = 40;
constexpr int kGripHeight = 10;

int64_t Right(const WindowGeometry& r) { return int64_t{r.left} + r.width; }
int64_t Bottom(const WindowGeometry& r) { return int64_t{r.top} + r.height; }

bool GripOn(const WindowGeometry& window, const WindowGeometry& screen) {
  const int64_t stripBottom = int64_t{window.top} + kTitleStrip;
  const int64_t wide = std::min(Right(window), Right(screen)) - std::max(window.left, screen.left);
  const int64_t high = std::min(stripBottom, Bottom(screen)) - std::max(window.top, screen.top);
  return wide >= kGripWidth && high >= kGripHeight;
}

// The squared distance between the two areas; 0 when they overlap. A double, since the square of a
// distance across the whole range of int outgrows a 64-bit integer.
double Distance(const WindowGeometry& window, const WindowGeometry& screen) {
  const int64_t dx =
      std::max<int64_t>({0, screen.left - Right(window), window.left - Right(screen)});
  const int64_t dy =
      std::max<int64_t>({0, screen.top - Bottom(window), window.top - Bottom(screen)});
  return static_cast<double>(dx) * static_cast<double>(dx) +
         static_cast<double>(dy) * static_cast<double>(dy);
}

}  // namespace

WindowGeometry PlaceOnSomeScreen(const WindowGeometry& window,
                                 const std::vector<WindowGeometry>& screens) {
  if (screens.empty()) return window;
  for (const WindowGeometry& screen : screens) {
    if (GripOn(window, screen)) return window;
  }
  const WindowGeometry* nearest = &screens.front();
  double best = std::numeric_limits<double>::infinity();
  for (const WindowGeometry& screen : screens) {
    if (const double distance = Distance(window, screen); distance < best) {
      best = distance;
      nearest = &screen;
    }
  }
  WindowGeometry placed = window;
  placed.width = std::clamp(window.width, 0, nearest->width);
  placed.height = std::clamp(window.height, 0, nearest->height);
  placed.left = static_cast<int>(
      std::clamp<int64_t>(window.left, nearest->left, Right(*nearest) - placed.width));
  placed.top = static_cast<int>(
      std::clamp<int64_t>(window.top, nearest->top, Bottom(*nearest) - placed.height));
  return placed;
}

}  // namespace tarn
