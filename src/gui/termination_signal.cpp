#include "gui/termination_signal.h"

#include <QSocketNotifier>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#endif

namespace tarn {

#ifdef Q_OS_UNIX
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The pipe from the handler to the event loop: a handler may do little more than write().
int pipeFds[2] = {-1, -1};

void OnTermination(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request: nothing is lost.
  [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
  errno = saved;
}

void SetAction(int signal, void (*handler)(int), int flags) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
  if (pipeFds[0] >= 0) throw std::logic_error("one TerminationSignal at a time");
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("Cannot watch for the end of the session: ") +
                             std::strerror(errno));
  }
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::Drain);
  // Reset to the default by its own delivery: the second request ends the program at once.
  for (const int signal : kSignals) SetAction(signal, OnTermination, SA_RESTART | SA_RESETHAND);
}

TerminationSignal::~TerminationSignal() {
  for (const int signal : kSignals) SetAction(signal, SIG_DFL, 0);
  delete notifier_;
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

void TerminationSignal::Drain() {
  char bytes[16];
  while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
  }
  emit Received();
}

#else

// Windows sends a window program no such signals: it closes the window, which ends it cleanly.
TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {}
TerminationSignal::~TerminationSignal() = default;
void TerminationSignal::Drain() {}

#endif

}  // namespace tarn
