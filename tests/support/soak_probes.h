#pragma once

// What a long run of the program holds of the machine, read from /proc, for the soak tests.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarn::testing {

// How much resident memory may grow between the settled start of a soak and its end. Honest
// growth (caches filling, the allocator's pools) stays well inside it; a leak of a few hundred
// bytes a tick over thousands of ticks does not.
inline constexpr long kSoakMemoryMarginKb = 3 * 1024;

// The open file descriptors of this process.
inline int OpenFiles() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count - 1;  // the iterator's own
}

struct ResourceSample {
  long residentKb = 0;
  int openFiles = 0;

  static ResourceSample Now() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return {resident * (sysconf(_SC_PAGESIZE) / 1024), OpenFiles()};
  }
};

#if defined(__SANITIZE_ADDRESS__)
#define TARN_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARN_SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef TARN_SOAK_UNDER_ASAN
// AddressSanitizer holds freed memory back in its quarantine, so resident memory grows for a
// long time without any leak; its leak check at exit watches for leaks instead.
inline constexpr bool kResidentMemoryTellsLeaks = false;
#else
inline constexpr bool kResidentMemoryTellsLeaks = true;
#endif

// A soak's ticks: fewer under AddressSanitizer, which makes every tick several times slower; the
// environment variable TARN_SOAK_TICKS sets them by hand.
inline int SoakTicks(int ticks) {
  if (const char* set = std::getenv("TARN_SOAK_TICKS")) return std::stoi(set);
  return kResidentMemoryTellsLeaks ? ticks : ticks / 5;
}

}  // namespace tarn::testing
