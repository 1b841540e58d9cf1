#pragma once

#include <filesystem>

#include "session/monitor_session.h"

namespace tarn {

class Environment;
class TForm1;
class TFormMonitorSettings;

// The look the settings window shows and saves reaches the main window.
void ConnectLook(const TFormMonitorSettings& settings, TForm1& form);

// The desktop program: the application titled "Tarn Monitor", the main window, the player and
// settings windows and the table browser, then the store holder loaded last, and the event loop.
// With `tableBrowser` only the table browser opens, for maintenance, and closing it ends the
// program. Answers the exit status.
int RunDesktop(int& argc, char** argv, const SessionOptions& options, bool tableBrowser,
               const Environment& environment, const std::filesystem::path& executablePath);

}  // namespace tarn
