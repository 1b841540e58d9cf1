/*
 * Windows half of the data folder: the user folder comes only from LOCALAPPDATA, and the lock is
 * an exclusive lock over the whole lock file, held by the open handle until the destructor closes
 * it.
 */
#include <windows.h>

#include <system_error>

#include "platform/data_dir.h"
#include "platform/data_dir_os.h"

namespace tarn {

std::optional<std::filesystem::path> UserDataHome(const Environment& environment) {
  if (const auto local = NonEmptyVariable(environment, "LOCALAPPDATA")) {
    return std::filesystem::path(*local);
  }
  return std::nullopt;
}

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
  const std::filesystem::path lockFile = PrepareLockFile(dataDir);
  HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DataDirLockFailed(dataDir, std::system_category().message(static_cast<int>(GetLastError())));
  }
  OVERLAPPED whole{};
  // MAXDWORD low and high cover every offset; FAIL_IMMEDIATELY makes a taken lock return at once
  // instead of waiting.
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                  MAXDWORD, &whole)) {
    CloseHandle(handle);
    DataDirInUse(dataDir);
  }
  handle_ = handle;
}

DataDirLock::~DataDirLock() { CloseHandle(static_cast<HANDLE>(handle_)); }

}  // namespace tarn
