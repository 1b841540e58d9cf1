#include "gui/desktop_program.h"

#include <QApplication>
#include <atomic>
#include <functional>
#include <memory>

#include "gui/date_formats.h"
#include "gui/desktop.h"
#include "gui/main_window.h"
#include "gui/message_box_dialogs.h"
#include "gui/monitor_settings_window.h"
#include "gui/player_window.h"
#include "gui/table_browser_window.h"
#include "gui/termination_signal.h"
#include "gui/threaded_request_runner.h"
#include "platform/shell.h"

namespace tarn {
namespace {

// The tables alone in their browser: the same data folder, lock and loading as the main window,
// and each command inside a monitor's guard as there, so changes reach disk at once.
int RunTableBrowser(MonitorSession& session, MessageBoxDialogs& dialogs) {
  // The browser shows every table as stored, the last search's games among them.
  if (!session.LoadTables(LastSearch::Read)) {
    dialogs.ShowError(kRepairTableAdvice);
    return 1;
  }
  Monitor monitor(session.Services(DateFormats::System().clockTime));
  TableBrowserWindow browser(
      session.Db(), [&monitor](const std::function<void()>& op) { return monitor.Guarded(op); });
  dialogs.SetParent(&browser);
  QObject::connect(&browser, &TableBrowserWindow::Closed, qApp, &QCoreApplication::quit);
  // Asked to end by the system, it ends as its close box ends it.
  TerminationSignal termination;
  QObject::connect(&termination, &TerminationSignal::Received, &browser, &QWidget::close);
  browser.show();
  const int status = QApplication::exec();
  session.Db().Close();
  return status;
}

}  // namespace

void ConnectLook(const TFormMonitorSettings& settings, TForm1& form) {
  QObject::connect(&settings, &TFormMonitorSettings::BackgroundColorChanged, &form,
                   &TForm1::ApplyBackgroundColor);
  QObject::connect(&settings, &TFormMonitorSettings::FontColorChanged, &form,
                   &TForm1::ApplyFontColor);
  QObject::connect(&settings, &TFormMonitorSettings::MainToolBarChanged, &form,
                   &TForm1::ShowToolBar);
}

int RunDesktop(int& argc, char** argv, const SessionOptions& options, bool tableBrowser,
               const Environment& environment, const std::filesystem::path& executablePath) {
  QApplication app(argc, argv);
  // The title of the message boxes; the windows name themselves without it.
  QApplication::setApplicationName(QStringLiteral("Tarn Monitor"));
  QApplication::setDesktopFileName(QStringLiteral("tarn-monitor"));
  // The program lives on in the tray while no window is shown; only the main window ends it.
  QApplication::setQuitOnLastWindowClosed(false);
  const SystemDesktop desktop(executablePath.parent_path());
  QApplication::setWindowIcon(desktop.AppIcon());

  MessageBoxDialogs dialogs;
  // Set to break off the window's request in flight.
  std::atomic<bool> cancel{false};
  try {
    MonitorSession session(options, environment, executablePath.parent_path(), dialogs, &cancel);
    if (tableBrowser) return RunTableBrowser(session, dialogs);
    // The times of the notifications as the desktop writes a time of day.
    const std::unique_ptr<Shell> shell = MakeSystemShell(environment);
    // Made before the window and gone after it, so no answer arrives for a window gone.
    ThreadedRequestRunner runner(cancel);
    TForm1 form(session.Services(DateFormats::System().clockTime), desktop, session.DataDir(),
                session.SessionHttp(), *shell, &runner, &session.Progress());
    dialogs.SetParent(&form);
    TFormPlayer player(form.RunState(), session.Db());
    QObject::connect(&player, &TFormPlayer::MonitoredPlayerChanged, &form,
                     &TForm1::UpdateStatusLine);
    TFormMonitorSettings settings(form.RunState(), session.Db(), dialogs, environment,
                                  executablePath);
    ConnectLook(settings, form);
    form.SetDialogWindows(&player, &settings);
    TableBrowserWindow browser(session.Db(), [&form](const std::function<void()>& op) {
      return form.RunState().Guarded(op);
    });
    player.SetTableBrowser(&browser);
    if (!session.LoadTables()) {
      dialogs.ShowError(kRepairTableAdvice);
      return 1;
    }
    QObject::connect(&form, &TForm1::Closed, &app, &QCoreApplication::quit);
    // Asked to end by the system (at logout, by `kill`), the program ends as its close box ends
    // it: the window's place stored, every table written.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::Received, &form, &QWidget::close);
    form.show();
    const int status = QApplication::exec();
    session.Db().Close();
    return status;
  } catch (const std::exception& e) {
    dialogs.ShowError(e.what());
    return 1;
  }
}

}  // namespace tarn
