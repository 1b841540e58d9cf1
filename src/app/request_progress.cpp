/*
 * Turns a request's received and expected byte counts into one progress line; one unit is chosen
 * for both amounts so they read alike.
 */
#include "app/request_progress.h"

#include <cstdio>

namespace tarn {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Tenths of a megabyte from a tenth on, whole kilobytes below.
std::string Amount(int64_t bytes, bool inMegabytes) {
  char text[32];
  if (inMegabytes) {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / kMegabyte);
  } else {
    // Rounded up, so a single byte shows as 1 KB rather than 0.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>((bytes + 1023) / 1024));
  }
  return text;
}

}  // namespace

std::string RequestProgressText(const std::string& description, int64_t received, int64_t total) {
  if (received <= 0) return description + "...";
  // The unit follows the larger count: 300 000 of 2 000 000 bytes passes the tenth of a megabyte
  // (104 857.6) and reads 0.3 of 1.9 MB.
  const bool inMegabytes = (total > received ? total : received) >= kMegabyte / 10;
  const std::string unit = inMegabytes ? " MB" : " KB";
  if (total > 0 && total >= received) {
    return description + ": " + Amount(received, inMegabytes) + " of " +
           Amount(total, inMegabytes) + unit;
  }
  return description + ": " + Amount(received, inMegabytes) + unit;
}

}  // namespace tarn
