/*
 * Reads the /proc/self/exe link, which names the running program, and answers nothing when reading
 * it fails.
 */
#include <system_error>

#include "platform/executable_path_os.h"

namespace tarn {

std::optional<std::filesystem::path> RunningProgramFile() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return executable;
}

}  // namespace tarn
