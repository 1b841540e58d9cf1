#include "platform/new_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarn {

#ifdef _WIN32

NewFile::NewFile(const std::filesystem::path& file)
    // CREATE_NEW fails on any existing name, a link included, and never follows one.
    : handle_(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
  open_ = handle_ != INVALID_HANDLE_VALUE;
  if (!open_) Fail();
}

NewFile::~NewFile() { Close(); }

void NewFile::Fail() {
  if (failure_.empty()) {
    failure_ = std::system_category().message(static_cast<int>(GetLastError()));
  }
}

bool NewFile::Write(std::string_view data) {
  while (open_ && failure_.empty() && !data.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size(), 1u << 30));
    if (!WriteFile(handle_, data.data(), chunk, &written, nullptr)) Fail();
    data.remove_prefix(written);
  }
  return open_ && failure_.empty();
}

bool NewFile::Close() {
  if (open_) {
    open_ = false;
    if (!CloseHandle(handle_)) Fail();
  }
  return failure_.empty();
}

#else

NewFile::NewFile(const std::filesystem::path& file)
    : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)) {
  open_ = fd_ >= 0;
  if (!open_) Fail();
}

NewFile::~NewFile() { Close(); }

void NewFile::Fail() {
  if (failure_.empty()) failure_ = std::strerror(errno);
}

bool NewFile::Write(std::string_view data) {
  while (open_ && failure_.empty() && !data.empty()) {
    const ssize_t written = ::write(fd_, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      Fail();
    } else {
      data.remove_prefix(static_cast<size_t>(written));
    }
  }
  return open_ && failure_.empty();
}

bool NewFile::Close() {
  if (open_) {
    open_ = false;
    if (::close(fd_) != 0) Fail();
  }
  return failure_.empty();
}

#endif

void RemoveLeftoverFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(file, error);
  if (error || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) {
    return;
  }
  // Removing a link takes the link away, never what it leads to.
  std::filesystem::remove(file, error);
}

}  // namespace tarn
