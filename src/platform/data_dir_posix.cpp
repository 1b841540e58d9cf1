#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/data_dir.h"
#include "platform/data_dir_os.h"

namespace tarn {

std::optional<std::filesystem::path> UserDataHome(const Environment& environment) {
  // A relative XDG_DATA_HOME is invalid and to be ignored.
  if (const auto xdg = NonEmptyVariable(environment, "XDG_DATA_HOME");
      xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg);
  }
  if (const auto home = NonEmptyVariable(environment, "HOME")) {
    return std::filesystem::path(*home) / ".local" / "share";
  }
  return std::nullopt;
}

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
  const std::filesystem::path lockFile = PrepareLockFile(dataDir);
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) DataDirLockFailed(dataDir, std::strerror(errno));
  // flock belongs to this open file, so a second lock in the same process is refused too.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    ::close(fd);
    if (lockError == EWOULDBLOCK) DataDirInUse(dataDir);
    DataDirLockFailed(dataDir, std::strerror(lockError));
  }
  fd_ = fd;
}

DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace tarn
