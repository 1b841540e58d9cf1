#pragma once

#include <functional>
#include <string>

namespace tarn {

// One request of the program to the game server, in the three steps that keep a window awake
// while it waits: prepared on the caller's thread (copying what the fetch needs), fetched on any
// thread (transfer and parse only: no table, no box) and applied on the caller's thread once the
// fetch has ended. What the apply step answers is run last, after the runner is free for the
// next request: the boxes telling what happened, which may wait for a click.
struct ServerRequest {
  using Report = std::function<void()>;

  std::string description;   // what is being fetched, for a status line
  bool userStarted = false;  // the user's own: it may be cancelled and holds off other commands
  std::function<void()> fetch;
  std::function<Report()> apply;
  // Instead of apply, when the request was cancelled: it changed nothing.
  std::function<void()> dropped;
};

// Runs requests one at a time. A request submitted while another is in flight waits its turn;
// it is prepared only when its turn comes, so it sees what the one before it changed.
class RequestRunner {
 public:
  using Prepare = std::function<ServerRequest()>;

  virtual ~RequestRunner() = default;
  virtual void Submit(Prepare prepare) = 0;
  // A request is being fetched or waits for its turn.
  virtual bool Busy() const = 0;
};

// The command line's runner: the three steps in a row, on the caller's thread.
class InlineRequestRunner final : public RequestRunner {
 public:
  void Submit(Prepare prepare) override;
  bool Busy() const override { return running_; }

 private:
  bool running_ = false;
};

}  // namespace tarn
