#pragma once

#include <QColor>
#include <QPalette>
#include <functional>
#include <optional>
#include <vector>

#include "settings/interface_properties.h"

class QWidget;

namespace tarn {

// A stored colour as the desktop shows it: an RGB colour as it is, a system colour as the entry
// of the palette that plays the same part (the button face is the palette's button colour).
QColor ToQColor(const InterfaceColor& color, const QPalette& palette);

// The desktop's palette with every entry its own, so a window's colours do not reach the widget
// that takes it (menus, tool bars, tabs keep the desktop's look).
QPalette DesktopPalette();

// The designed look of the windows until the stored properties say otherwise: yellow on black.
inline constexpr QRgb kDesignedBackground = 0xFF000000;
inline constexpr QRgb kDesignedFont = 0xFFFFFF00;

// A part of a window that shows the window's colours too, and the palette entries it shows them
// in (the ground of a box, the cells of a grid, the titles over them).
struct ColoredPart {
  QWidget* widget;
  std::vector<QPalette::ColorRole> background;
  std::vector<QPalette::ColorRole> font;
};

// The background and font colours of one window: its own ground and text, and the parts that
// take them too. The parts are asked for at each change, so parts made later follow with
// Reapply.
class WindowColors {
 public:
  using Parts = std::function<std::vector<ColoredPart>()>;

  explicit WindowColors(QWidget& window, Parts parts = {});

  // Yellow on black.
  void SetDesignedLook();
  void SetBackground(const QColor& color);
  void SetFont(const QColor& color);
  // The colours of a stored look; a colour not stored stays as it is.
  void SetStored(const std::optional<InterfaceColor>& background,
                 const std::optional<InterfaceColor>& font);
  // The colours set so far once more, for the parts made since.
  void Reapply();

 private:
  QWidget& window_;
  Parts parts_;
  QColor background_;
  QColor font_;
};

}  // namespace tarn
