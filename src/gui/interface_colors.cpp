/*
 * Maps the stored interface colours onto Qt colours and keeps one window's background and text
 * colours applied to the window and to its child parts. ToQColor takes an RGB colour as it is and
 * looks a system colour up by index in a table of palette entries. DesktopPalette gives bars a
 * palette that ignores the window's colours. WindowColors remembers the last background and font
 * it set, so Reapply can push them onto parts made later. Its parts callback is called again at
 * every change.
 */
#include "gui/interface_colors.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>

namespace tarn {
namespace {

// One entry of the system colour table: the palette group and role whose colour stands in for a
// desktop system colour.
struct PaletteEntry {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// The desktop's system colours by index, each with the palette entry that plays its part.
constexpr std::array<PaletteEntry, 31> kSystemColors = {{
    {QPalette::Active, QPalette::Button},             // 0 scroll bar
    {QPalette::Active, QPalette::Dark},               // 1 desktop
    {QPalette::Active, QPalette::Highlight},          // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},        // 3 inactive caption
    {QPalette::Active, QPalette::Window},             // 4 menu
    {QPalette::Active, QPalette::Base},               // 5 window
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::Text},               // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 caption text
    {QPalette::Active, QPalette::Button},             // 10 active border
    {QPalette::Inactive, QPalette::Button},           // 11 inactive border
    {QPalette::Active, QPalette::Mid},                // 12 application workspace
    {QPalette::Active, QPalette::Highlight},          // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},    // 14 highlight text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::Text},             // 17 grey text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive caption text
    {QPalette::Active, QPalette::Light},              // 20 button highlight
    {QPalette::Active, QPalette::Shadow},             // 21 dark 3D shadow
    {QPalette::Active, QPalette::Midlight},           // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},        // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 tool tip background
    {QPalette::Active, QPalette::Window},             // 25 unused by the desktop
    {QPalette::Active, QPalette::Link},               // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},          // 27 active caption gradient
    {QPalette::Inactive, QPalette::Highlight},        // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},          // 29 highlighted menu item
    {QPalette::Active, QPalette::Window},             // 30 menu bar
}};

// Copies the widget's palette and sets each listed role in every colour group at once. It then
// sets the copy back, so roles not listed keep their colours. An empty role list leaves the
// widget's colours as they were.
void SetColor(QWidget& widget, const std::vector<QPalette::ColorRole>& roles, const QColor& color) {
  QPalette own = widget.palette();
  for (const QPalette::ColorRole role : roles) own.setColor(role, color);
  widget.setPalette(own);
}

}  // namespace

QColor ToQColor(const InterfaceColor& color, const QPalette& palette) {
  // For example, system index 15 gives the Active Button colour, and index 31 or more falls back
  // to the Window colour.
  if (!color.system) return QColor(color.red, color.green, color.blue);
  const auto index = static_cast<size_t>(color.systemIndex);
  // If systemIndex is a signed type, a negative value wraps to a huge size_t here and takes the
  // same fallback.
  if (index >= kSystemColors.size()) return palette.color(QPalette::Window);
  return palette.color(kSystemColors[index].group, kSystemColors[index].role);
}

QPalette DesktopPalette() {
  QPalette palette = QGuiApplication::palette();
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      // Setting each entry to its own value marks it as set on the palette, so a widget given this
      // palette does not inherit those entries from its parent.
      palette.setColor(g, r, palette.color(g, r));
    }
  }
  return palette;
}

WindowColors::WindowColors(QWidget& window, Parts parts)
    : window_(window), parts_(std::move(parts)) {}

void WindowColors::SetDesignedLook() {
  SetBackground(QColor::fromRgb(kDesignedBackground));
  SetFont(QColor::fromRgb(kDesignedFont));
}

void WindowColors::SetBackground(const QColor& color) {
  // Kept so Reapply can set the same colour again on parts made since.
  background_ = color;
  SetColor(window_, {QPalette::Window}, color);
  if (!parts_) return;
  // The parts are asked for again at each call, so the list covers every part that exists now.
  for (const ColoredPart& part : parts_()) SetColor(*part.widget, part.background, color);
}

void WindowColors::SetFont(const QColor& color) {
  font_ = color;
  SetColor(window_, {QPalette::WindowText}, color);
  if (!parts_) return;
  for (const ColoredPart& part : parts_()) SetColor(*part.widget, part.font, color);
}

void WindowColors::SetStored(const std::optional<InterfaceColor>& background,
                             const std::optional<InterfaceColor>& font) {
  // System colours are resolved against the application palette, not the window's own. The
  // window's palette already holds the colours set here, so resolving against it would return
  // them.
  const QPalette desktop = QGuiApplication::palette();
  if (background) SetBackground(ToQColor(*background, desktop));
  if (font) SetFont(ToQColor(*font, desktop));
}

// Sets both colours again with the values kept by the last SetBackground and SetFont calls.
void WindowColors::Reapply() {
  SetBackground(background_);
  SetFont(font_);
}

}  // namespace tarn
