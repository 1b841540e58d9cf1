/*
 * Windows half of writing a file through a temporary one and of reading a file under a size limit.
 * WriteSynced fills and flushes a temporary file, RenameIntoPlace moves it over the target with
 * write-through, SyncToDisk flushes an existing file again, and ReadRegularInto reads a regular
 * file into a LimitedContent. Each write failure names the target file, not the temporary one.
 */
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/atomic_file_os.h"

namespace tarn {
namespace {

std::string LastErrorText() {
  // Turns the thread's last Win32 error into the system's text, so it must run before any other
  // call that could reset that error.
  return std::system_category().message(static_cast<int>(GetLastError()));
}

}  // namespace

void WriteSynced(const std::filesystem::path& temp, std::string_view content,
                 const std::filesystem::path& file) {
  // Share mode 0 keeps other openers off the temporary file while it is written; CREATE_ALWAYS
  // truncates any file already at that path.
  HANDLE handle = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) FailToWrite(file, LastErrorText());
  bool ok = true;
  while (ok && !content.empty()) {
    DWORD written = 0;
    // WriteFile takes a DWORD count, so content goes in pieces of at most 1 GiB; a 3 GiB string
    // takes three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size(), 1u << 30));
    ok = WriteFile(handle, content.data(), chunk, &written, nullptr) != 0;
    content.remove_prefix(written);
  }
  ok = ok && FlushFileBuffers(handle) != 0;
  // The error text is read before CloseHandle, which could replace the last error.
  const std::string reason = ok ? std::string() : LastErrorText();
  CloseHandle(handle);
  if (!ok) FailToWrite(file, reason);
}

void SyncToDisk(const std::filesystem::path& complete, const std::filesystem::path& file) {
  HANDLE handle = CreateFileW(complete.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) FailToWrite(file, LastErrorText());
  const bool ok = FlushFileBuffers(handle) != 0;
  const std::string reason = ok ? std::string() : LastErrorText();
  CloseHandle(handle);
  if (!ok) FailToWrite(file, reason);
}

void RenameIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& file) {
  // REPLACE_EXISTING lets the move overwrite the old file; WRITE_THROUGH makes the call return
  // only once the move is on disk.
  if (!MoveFileExW(temp.c_str(), file.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    FailToWrite(file, LastErrorText());
  }
}

// Folders hold no FIFOs here, so looking at the type before opening cannot be raced into a block.
void ReadRegularInto(LimitedContent& content, const std::filesystem::path& file) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error) FailToRead(error.message());
  if (std::filesystem::is_directory(status)) FailToRead(IsADirectoryText());
  if (!std::filesystem::is_regular_file(status)) FailToRead(kNotRegularFile);
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) FailToRead(error.message());
  // The size comes from the directory entry; the loop still appends whatever the stream actually
  // yields.
  content.CheckSize(size);
  content.Reserve(size);
  std::ifstream in(file, std::ios::binary);
  if (!in) FailToRead(std::strerror(errno));
  char chunk[kReadChunk];
  // The read of the last partial chunk fails, yet gcount keeps its bytes, so the second test
  // appends that tail: 10 bytes with a chunk of 4 give appends of 4, 4 and 2.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    content.Append(chunk, static_cast<size_t>(in.gcount()));
  }
  // End of file sets fail but not bad, so only a real read error is reported.
  if (in.bad()) FailToRead(std::strerror(errno));
}

}  // namespace tarn
