#include "app/tick_reports.h"

namespace tarn {

std::vector<HeldMessage> TickReports::ToShow(bool failed, const std::vector<HeldMessage>& held) {
  const bool firstCheck = checks_++ == 0;
  std::vector<HeldMessage> shown;
  std::string problems;
  for (const HeldMessage& message : held) {
    if (message.kind == HeldMessage::Kind::ListProblems) problems = message.text;
  }
  if (failed) {
    if (!inOutage_) {
      inOutage_ = true;
      outageTold_ = false;
    }
    if (outageTold_ || firstCheck) return shown;
    outageTold_ = true;
    for (const HeldMessage& message : held) {
      if (message.kind != HeldMessage::Kind::ListProblems) shown.push_back(message);
    }
  } else {
    inOutage_ = false;
  }
  // A list that reads whole again clears the last report: the same fault coming back is news.
  if (problems != lastProblemsTold_) {
    lastProblemsTold_ = problems;
    if (!problems.empty()) shown.push_back({HeldMessage::Kind::ListProblems, problems});
  }
  return shown;
}

}  // namespace tarn
