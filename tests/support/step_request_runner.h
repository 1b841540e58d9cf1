#pragma once

#include <deque>
#include <optional>

#include "platform/server_request.h"

namespace tarn::testing {

// A runner the test steps by hand, to see what happens between a request's fetch and its apply,
// as it happens while a window's request is in flight.
class StepRequestRunner : public RequestRunner {
 public:
  void Submit(Prepare prepare) override { waiting_.push_back(std::move(prepare)); }
  bool Busy() const override { return current_.has_value() || !waiting_.empty(); }
  int Waiting() const { return static_cast<int>(waiting_.size()); }

  // Prepares the next request and fetches its answers.
  void Fetch() {
    current_ = waiting_.front()();
    waiting_.pop_front();
    if (current_->fetch) current_->fetch();
  }
  // Applies the fetched request and shows its boxes.
  void Apply() {
    ServerRequest request = std::move(*current_);
    current_.reset();
    const ServerRequest::Report report = request.apply();
    if (report) report();
  }
  void RunAll() {
    while (!waiting_.empty()) {
      Fetch();
      Apply();
    }
  }

 private:
  std::deque<Prepare> waiting_;
  std::optional<ServerRequest> current_;
};

}  // namespace tarn::testing
