#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "cli/command_line.h"
#include "cli/console_output.h"
#include "platform/executable_path.h"
#include "platform/system_environment.h"
#ifdef TARN_DESKTOP
#include "gui/desktop_program.h"
#endif

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The first Ctrl+C asks the command to stop; a second one ends the program at once.
void OnInterrupt(int signal) {
  interrupted = true;
  std::signal(signal, SIG_DFL);
}

// After Ctrl+C a command stops by itself within moments: a request under way is broken off, a
// wait ends, the tables are written. Something the system keeps waiting on (a read of a file that
// never answers) cannot be broken off like that, so after this grace the program ends at once,
// its tables as they were last written.
constexpr std::chrono::seconds kGraceAfterInterrupt{2};

void EndAfterGraceOnceInterrupted() {
  std::thread([] {
    while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(kGraceAfterInterrupt);
    std::_Exit(tarn::kInterruptedStatus);
  }).detach();
}

bool Wait(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (!interrupted && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return !interrupted;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tarn::CommandLine commandLine;
  try {
    commandLine = tarn::ParseCommandLine(args);
  } catch (const tarn::UsageError& e) {
    // The message quotes the argument as typed.
    tarn::ConsoleOutput(std::cerr).Line(std::string("tarn-monitor: ") + e.what());
    std::cerr << "\n" << tarn::UsageText();
    return 2;
  }
  if (commandLine.help) {
    std::cout << tarn::UsageText();
    return 0;
  }
#ifdef SIGXFSZ
  // A write beyond the limit on file sizes then fails like one to a full disk: the program says
  // the file could not be written and keeps running, instead of being ended by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  const tarn::SystemEnvironment environment;
  if (commandLine.command.empty()) {
#ifdef TARN_DESKTOP
    return tarn::RunDesktop(argc, argv, {commandLine.dataDir, commandLine.server, commandLine.demo},
                            commandLine.tableBrowser, environment, tarn::ExecutablePath(argv[0]));
#else
    std::cerr << "tarn-monitor: a command is needed (this build has no windows)\n\n"
              << tarn::UsageText();
    return 2;
#endif
  }
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  EndAfterGraceOnceInterrupted();
  return tarn::RunCommandLine(commandLine, {std::cout, std::cerr, environment,
                                            tarn::ExecutablePath(argv[0]), interrupted, Wait});
}
