/*
 * Checks ToQColor. A colour not marked as a system colour keeps its own values, while a system
 * colour picks the matching entry from the Active group of the given palette.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "gui/interface_colors.h"
#include "gui_test_support.h"

namespace tarn {
namespace {

TEST(InterfaceColorsTest, RgbAsItIsAndSystemColoursFromThePalette) {
  // Each role gets its own colour, so looking up the wrong role shows up as a mismatch.
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
  palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(7, 8, 9));
  palette.setColor(QPalette::Active, QPalette::Window, QColor(10, 11, 12));
  // With the flag false, the last three values are red, green and blue, so 255, 255, 0 is yellow.
  EXPECT_EQ(ToQColor({false, 0, 255, 255, 0}, palette), QColor(Qt::yellow));
  EXPECT_EQ(ToQColor({true, 15, 0, 0, 0}, palette), QColor(1, 2, 3));     // button face
  EXPECT_EQ(ToQColor({true, 13, 0, 0, 0}, palette), QColor(4, 5, 6));     // highlight
  EXPECT_EQ(ToQColor({true, 24, 0, 0, 0}, palette), QColor(7, 8, 9));     // tool tip background
  EXPECT_EQ(ToQColor({true, 30, 0, 0, 0}, palette), QColor(10, 11, 12));  // menu bar
}

}  // namespace
}  // namespace tarn
