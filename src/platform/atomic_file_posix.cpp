#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file_os.h"

namespace tarn {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

void CheckRegular(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) FailToRead(IsADirectoryText());
  if (!S_ISREG(info.st_mode)) FailToRead(kNotRegularFile);
}

}  // namespace

void WriteSynced(const std::filesystem::path& temp, std::string_view content,
                 const std::filesystem::path& file) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) FailToWrite(file, ErrnoText());
  bool ok = true;
  while (ok && !content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    ok = written > 0;
    if (ok) content.remove_prefix(static_cast<size_t>(written));
  }
  ok = ok && ::fsync(fd) == 0;
  const std::string reason = ok ? std::string() : ErrnoText();
  ok = ::close(fd) == 0 && ok;
  if (!ok) FailToWrite(file, reason.empty() ? ErrnoText() : reason);
}

void SyncToDisk(const std::filesystem::path& complete, const std::filesystem::path& file) {
  const int fd = ::open(complete.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailToWrite(file, ErrnoText());
  const bool ok = ::fsync(fd) == 0;
  const std::string reason = ok ? std::string() : ErrnoText();
  ::close(fd);
  if (!ok) FailToWrite(file, reason);
}

void RenameIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& file) {
  if (::rename(temp.c_str(), file.c_str()) != 0) FailToWrite(file, ErrnoText());
  // The rename itself must survive a power cut too.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

void ReadRegularInto(LimitedContent& content, const std::filesystem::path& file) {
  struct stat info {};
  // Devices are refused before they are opened, since opening one can already do something.
  // When stat fails, open says why.
  if (::stat(file.c_str(), &info) == 0) CheckRegular(info);
  // Something else may take the file's place meanwhile: O_NONBLOCK keeps a FIFO from waiting for
  // a writer, and the type is looked at again on what was opened.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) FailToRead(ErrnoText());
  struct CloseAtEnd {
    int fd;
    ~CloseAtEnd() { ::close(fd); }
  } closeAtEnd{fd};
  if (::fstat(fd, &info) != 0) FailToRead(ErrnoText());
  CheckRegular(info);
  content.CheckSize(static_cast<std::uintmax_t>(info.st_size));
  content.Reserve(static_cast<std::uintmax_t>(info.st_size));
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      FailToRead(ErrnoText());
    }
    content.Append(chunk, static_cast<size_t>(got));
  }
}

}  // namespace tarn
