/*
 * Builds the fixed list of colour choices that colour lists offer: named RGB colours first, then
 * desktop system colours referred to by index. The list is a function-local static, built on the
 * first call and shared by reference with every later caller.
 */
#include "settings/color_choices.h"

namespace tarn {
namespace {

// A fixed colour: the flag is false, the index is 0, and the three channels carry the colour.
ColorChoice Rgb(const char* name, uint8_t red, uint8_t green, uint8_t blue) {
  return {name, InterfaceColor{false, 0, red, green, blue}};
}

// A system colour carries only its index; the remaining fields take their defaults.
ColorChoice System(const char* name, int index) { return {name, InterfaceColor{true, index}}; }

}  // namespace

// Positions in this vector are the positions a list shows, so inserting or reordering entries
// moves them; system indices must stay the desktop's own.
const std::vector<ColorChoice>& ColorChoices() {
  static const std::vector<ColorChoice> kChoices = {
      Rgb("Black", 0, 0, 0),
      Rgb("Maroon", 128, 0, 0),
      Rgb("Green", 0, 128, 0),
      Rgb("Olive", 128, 128, 0),
      Rgb("Navy", 0, 0, 128),
      Rgb("Purple", 128, 0, 128),
      Rgb("Teal", 0, 128, 128),
      Rgb("Gray", 128, 128, 128),
      Rgb("Silver", 192, 192, 192),
      Rgb("Red", 255, 0, 0),
      Rgb("Lime", 0, 255, 0),
      Rgb("Yellow", 255, 255, 0),
      Rgb("Blue", 0, 0, 255),
      Rgb("Fuchsia", 255, 0, 255),
      Rgb("Aqua", 0, 255, 255),
      Rgb("White", 255, 255, 255),
      Rgb("Money Green", 192, 220, 192),
      Rgb("Sky Blue", 166, 202, 240),
      Rgb("Cream", 255, 251, 240),
      Rgb("Medium Gray", 160, 160, 164),
      System("Scroll Bar", 0),
      System("Desktop", 1),
      System("Active Caption", 2),
      System("Inactive Caption", 3),
      System("Menu", 4),
      System("Window", 5),
      System("Window Frame", 6),
      System("Menu Text", 7),
      System("Window Text", 8),
      System("Caption Text", 9),
      System("Active Border", 10),
      System("Inactive Border", 11),
      System("Application Workspace", 12),
      System("Highlight", 13),
      System("Highlight Text", 14),
      System("Button Face", 15),
      System("Button Shadow", 16),
      System("Gray Text", 17),
      System("Button Text", 18),
      System("Inactive Caption Text", 19),
      System("Button Highlight", 20),
      System("3D Dark Shadow", 21),
      System("3D Light", 22),
      System("Info Text", 23),
      System("Info Background", 24),
      // 25 is a colour the desktop does not use.
      System("Hot Light", 26),
      System("Gradient Active Caption", 27),
      System("Gradient Inactive Caption", 28),
      System("Menu Highlight", 29),
      System("Menu Bar", 30),
  };
  // The static lives until the program ends, so the returned reference stays valid.
  return kChoices;
}

}  // namespace tarn
