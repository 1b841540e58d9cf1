/*
 * Wraps one QSystemTrayIcon owned by the object. Create sets its menu, picture and tip and shows
 * it, and ChangeImage swaps the picture. SetTip builds the tooltip from the caption and the
 * waiting line. The last caption is kept so a new waiting line can rebuild the tip without being
 * given the caption again.
 */
#include "gui/tray.h"

#include <QMenu>

#include "base/text.h"
#include "gui/desktop.h"

namespace tarn {

Tray::Tray(const Desktop& desktop, QObject* parent) : QObject(parent), desktop_(desktop) {
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // Only a double click is passed on; single and middle clicks and the menu request emit
    // nothing.
    if (why == QSystemTrayIcon::DoubleClick) emit DoubleClicked();
  });
  connect(&icon_, &QSystemTrayIcon::messageClicked, this, &Tray::MessageClicked);
}

void Tray::Create(const std::string& caption, QMenu* menu) {
  icon_.setContextMenu(menu);
  icon_.setIcon(desktop_.AppIcon());
  SetTip(caption);
  icon_.show();
}

void Tray::ChangeImage(const std::string& fileName, const std::string& caption) {
  // The picture is loaded before any member changes, so a throw leaves the icon, imageFile_ and
  // the tip as they were.
  const QIcon picture = desktop_.TrayIcon(fileName);
  icon_.setIcon(picture);
  imageFile_ = fileName;
  SetTip(caption);
}

void Tray::Remove() { icon_.hide(); }

void Tray::SetWaitingLine(const std::string& line) {
  waitingLine_ = line;
  // Rebuilds the tip from the caption stored by the last SetTip.
  SetTip(caption_);
}

void Tray::ShowMessage(const QString& title, const QString& text) {
  icon_.showMessage(title, text, desktop_.AppIcon());
}

void Tray::SetTip(const std::string& caption) {
  caption_ = caption;
  std::string tip = CutToCodePoints(caption, kTipLength);
  if (!waitingLine_.empty()) tip += "\n" + waitingLine_;
  // The caption is cut first, then the whole tip. For example, 63 caption characters, a line break
  // and a 100-character waiting line make 164 characters, which Windows cuts to 127, so the
  // waiting line loses its end.
  if constexpr (kPlatformTipLength > 0) tip = CutToCodePoints(tip, kPlatformTipLength);
  icon_.setToolTip(QString::fromStdString(tip));
}

}  // namespace tarn
