#include "gui/threaded_request_runner.h"

#include <exception>
#include <utility>

namespace tarn {

ThreadedRequestRunner::ThreadedRequestRunner(std::atomic<bool>& cancel, QObject* parent)
    : QObject(parent), cancel_(cancel) {}

ThreadedRequestRunner::~ThreadedRequestRunner() { Abandon(); }

void ThreadedRequestRunner::Submit(Prepare prepare) {
  waiting_.push_back(std::move(prepare));
  StartNext();
}

void ThreadedRequestRunner::StartNext() {
  if (current_ || waiting_.empty()) return;
  const Prepare prepare = std::move(waiting_.front());
  waiting_.pop_front();
  current_ = prepare();
  emit Started();
  // The thread only fetches; the answer comes back through the event loop, so that it is
  // applied on this thread, between two events.
  fetching_ = std::thread([this, fetch = current_->fetch] {
    if (fetch) fetch();
    QMetaObject::invokeMethod(this, &ThreadedRequestRunner::FetchEnded, Qt::QueuedConnection);
  });
}

void ThreadedRequestRunner::FetchEnded() {
  if (!current_) return;  // abandoned meanwhile
  fetching_.join();
  ServerRequest ended = std::move(*current_);
  current_.reset();
  const bool cancelled = std::exchange(cancelled_, false);
  cancel_ = false;
  ServerRequest::Report report;
  if (!cancelled && ended.apply) report = ended.apply();
  if (cancelled && ended.dropped) ended.dropped();
  emit Ended();
  // The next request starts before this one's boxes wait for a click.
  StartNext();
  if (report) report();
}

void ThreadedRequestRunner::Abandon() {
  waiting_.clear();
  if (!current_) return;
  // The fetch may reach into the window that is closing: it is broken off and waited for here,
  // which takes no longer than the HTTP client needs to see the flag.
  cancel_ = true;
  if (fetching_.joinable()) fetching_.join();
  current_.reset();
  cancelled_ = false;
  cancel_ = false;
}

void ThreadedRequestRunner::Cancel() {
  if (!UserStarted()) return;
  cancelled_ = true;
  cancel_ = true;
}

}  // namespace tarn
