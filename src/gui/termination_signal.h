#pragma once

#include <QObject>

class QSocketNotifier;

namespace tarn {

// The system's request to end the program (SIGTERM, as at logout or from `kill`, and Ctrl+C's
// SIGINT) turned into a signal on the user-interface thread, so the program can end as its close
// box ends it: the window's place stored and every table written. A second such request ends the
// program at once, as it would without this, should the first find the window busy for long.
// One at a time; the default actions come back when it goes.
class TerminationSignal : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignal(QObject* parent = nullptr);
  ~TerminationSignal() override;

 signals:
  void Received();

 private:
  void Drain();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tarn
