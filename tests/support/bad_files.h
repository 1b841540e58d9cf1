#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tarn::testing {

// Something in a file's place that no program should read as its file, and the reason a reader
// that refuses it gives.
struct BadFile {
  std::string what;
  std::function<void(const std::filesystem::path&)> make;
  std::string reason;
};

// A folder, a FIFO (a reader that opens it waits for a writer for ever), a link to /dev/zero
// (endless) and a sparse file just over `largestMegabytes` (no disk space used).
inline std::vector<BadFile> BadFiles(std::uintmax_t largestMegabytes) {
  return {
      {"a folder", [](const auto& file) { std::filesystem::create_directory(file); },
       std::strerror(EISDIR)},
      {"a FIFO", [](const auto& file) { ::mkfifo(file.c_str(), 0600); },
       "The file is not a regular file."},
      {"a link to /dev/zero",
       [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "The file is not a regular file."},
      {"a file over " + std::to_string(largestMegabytes) + " MB",
       [largestMegabytes](const auto& file) {
         { std::ofstream create(file); }
         std::filesystem::resize_file(file, (largestMegabytes << 20) + 1);
       },
       "The file is larger than " + std::to_string(largestMegabytes) + " MB."},
  };
}

}  // namespace tarn::testing
