/*
 * Runs prepare, fetch, apply and report in a row; Busy is true only during prepare and fetch, even
 * when they throw.
 */
#include "platform/server_request.h"

namespace tarn {

void InlineRequestRunner::Submit(Prepare prepare) {
  running_ = true;
  ServerRequest request;
  try {
    request = prepare();
    if (request.fetch) request.fetch();
  } catch (...) {
    running_ = false;
    throw;
  }
  running_ = false;
  const ServerRequest::Report report = request.apply ? request.apply() : nullptr;
  if (report) report();
}

}  // namespace tarn
