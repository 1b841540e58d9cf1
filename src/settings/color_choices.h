#pragma once

#include <string>
#include <vector>

#include "settings/interface_properties.h"

namespace tarn {

struct ColorChoice {
  std::string name;
  InterfaceColor color;
};

// The colours a colour list offers, in its order: the sixteen standard colours, the four extended
// ones, then the desktop's own colours by their readable names (these follow the desktop's theme
// and are stored as system colours).
const std::vector<ColorChoice>& ColorChoices();

}  // namespace tarn
