#pragma once

#include <string>
#include <vector>

#include "app/held_messages.h"

namespace tarn {

// What the timer's checks tell in a box, so that a tray monitor left alone overnight is not
// found under a pile of boxes, all saying the server was away. An outage (a run of failed checks,
// whatever their causes) is told once, at its first failed check; only the first good check
// ends it. The very first check of a run tells nothing when it fails, since the network is
// often not up yet just after login: its retry tells. A list with unreadable games is told when
// its report differs from the last one told.
class TickReports {
 public:
  // The messages of one check that are to be shown; `failed` when the check failed.
  std::vector<HeldMessage> ToShow(bool failed, const std::vector<HeldMessage>& held);
  bool InOutage() const { return inOutage_; }

 private:
  int checks_ = 0;
  bool inOutage_ = false;
  bool outageTold_ = false;
  std::string lastProblemsTold_;
};

}  // namespace tarn
