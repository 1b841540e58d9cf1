/*
 * Gives the desktop-entry autostart, its folder taken from the environment.
 */
#include "platform/autostart.h"

namespace tarn {

std::unique_ptr<Autostart> MakeAutostart(const Environment& environment) {
  return std::make_unique<DesktopEntryAutostart>(AutostartFolder(environment));
}

}  // namespace tarn
