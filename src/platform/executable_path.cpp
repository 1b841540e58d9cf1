/*
 * Finds the running program's file: the system's answer first, otherwise argv0 made absolute.
 */
#include "platform/executable_path.h"

#include <system_error>
#include <utility>

#include "platform/executable_path_os.h"

namespace tarn {

std::filesystem::path ExecutablePath(const char* argv0) {
  if (auto executable = RunningProgramFile()) return std::move(*executable);
  std::error_code ignored;
  // A null argv0 counts as empty, and a failure answers an empty path instead of throwing.
  return std::filesystem::absolute(argv0 ? argv0 : "", ignored);
}

}  // namespace tarn
