/*
 * Checks PlaceOnSomeScreen against a table of stored geometries and known screens. A window whose
 * title strip still reaches a screen keeps its place. One off every screen moves onto the nearest
 * screen and shrinks to fit it, and with no screens known it comes back unchanged.
 */
#include "settings/window_placement.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Geometry is {top, left, height, width}.
TEST(WindowPlacementTest, AWindowOffEveryScreenMovesOntoTheNearestOne) {
  // A 1920-wide screen 1040 high, then from x 1920 a 2560-wide screen 1440 high, so the screens
  // end at x 4480.
  const std::vector<WindowGeometry> twoScreens = {{0, 0, 1040, 1920}, {0, 1920, 1440, 2560}};
  // Each case carries a name so that a failed expectation says which case failed.
  const struct {
    const char* name;
    WindowGeometry stored;
    std::vector<WindowGeometry> screens;
    WindowGeometry placed;
  } cases[] = {
      {"on the first screen", {227, 344, 568, 1005}, twoScreens, {227, 344, 568, 1005}},
      {"across both screens", {100, 1500, 500, 800}, twoScreens, {100, 1500, 500, 800}},
      {"partly off, its grip still on", {1000, 1800, 500, 400}, twoScreens, {1000, 1800, 500, 400}},
      {"only a corner of the title strip on",
       {1035, 100, 500, 400},
       twoScreens,
       {540, 100, 500, 400}},
      {"a sliver of the strip at the side", {100, -390, 500, 400}, twoScreens, {100, 0, 500, 400}},
      {"above every screen", {-600, 300, 500, 400}, twoScreens, {0, 300, 500, 400}},
      {"on a screen that is gone, right", {200, 5000, 500, 800}, twoScreens, {200, 3680, 500, 800}},
      {"below the taller screen", {2000, 2000, 500, 800}, twoScreens, {940, 2000, 500, 800}},
      {"far left, nearer the first screen", {300, -3000, 500, 400}, twoScreens, {300, 0, 500, 400}},
      {"larger than the screen it moves to",
       {-5000, 0, 2000, 3000},
       twoScreens,
       {0, 0, 1040, 1920}},
      {"no screens known: left alone", {-5000, -5000, 10, 10}, {}, {-5000, -5000, 10, 10}},
      {"numbers at the ends of int",
       {2147483647, 2147483647, 100, 100},
       twoScreens,
       {1340, 4380, 100, 100}},
  };
  // A moved window's far edge meets the screen's edge. 540 is 1040 - 500, 3680 is 4480 - 800, and
  // 940 is 1440 - 500. For int's maximum, 1340 is 1440 - 100 and 4380 is 4480 - 100, so none of
  // the arithmetic may overflow.
  for (const auto& c : cases) {
    const WindowGeometry placed = PlaceOnSomeScreen(c.stored, c.screens);
    EXPECT_EQ(placed.top, c.placed.top) << c.name;
    EXPECT_EQ(placed.left, c.placed.left) << c.name;
    EXPECT_EQ(placed.height, c.placed.height) << c.name;
    EXPECT_EQ(placed.width, c.placed.width) << c.name;
  }
}

}  // namespace
}  // namespace tarn
