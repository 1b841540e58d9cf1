/*
 * Creates the file with O_EXCL and O_NOFOLLOW, so an existing name or a link makes it fail, and
 * keeps the text of the first error only.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/new_file.h"

namespace tarn {

NewFile::NewFile(const std::filesystem::path& file)
    : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)) {
  open_ = fd_ >= 0;
  if (!open_) Fail();
}

void NewFile::Fail() {
  if (failure_.empty()) failure_ = std::strerror(errno);
}

bool NewFile::Write(std::string_view data) {
  while (open_ && failure_.empty() && !data.empty()) {
    const ssize_t written = ::write(fd_, data.data(), data.size());
    // A write cut short by a signal is retried.
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure, so the loop cannot spin.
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

}  // namespace tarn
