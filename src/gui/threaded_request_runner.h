#pragma once

#include <QObject>
#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <thread>

#include "platform/server_request.h"

namespace tarn {

// The window's runner: each request's fetch runs on a thread of its own, so the window paints,
// scrolls and answers while the server is slow; the request is prepared and applied on the
// user-interface thread, one at a time, in the order submitted.
class ThreadedRequestRunner : public QObject, public RequestRunner {
  Q_OBJECT

 public:
  // `cancel` is the flag the HTTP client breaks off its request on.
  explicit ThreadedRequestRunner(std::atomic<bool>& cancel, QObject* parent = nullptr);
  // As Abandon.
  ~ThreadedRequestRunner() override;

  void Submit(Prepare prepare) override;
  bool Busy() const override { return current_.has_value() || !waiting_.empty(); }

  // The request being fetched: what it fetches, and whether the user started it.
  bool InFlight() const { return current_.has_value(); }
  std::string Description() const { return current_ ? current_->description : std::string(); }
  bool UserStarted() const { return current_ && current_->userStarted; }
  // Breaks off the user's request in flight; it changes nothing.
  void Cancel();
  // The window closes: the request in flight is broken off and waited for, nothing of it is
  // applied, and none waiting starts.
  void Abandon();

 signals:
  void Started();
  // The request in flight was applied (before its boxes are shown) or cancelled.
  void Ended();

 private:
  void StartNext();
  void FetchEnded();

  std::atomic<bool>& cancel_;
  std::deque<Prepare> waiting_;
  std::optional<ServerRequest> current_;
  std::thread fetching_;
  bool cancelled_ = false;
};

}  // namespace tarn
