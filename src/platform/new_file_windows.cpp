/*
 * Creates the file with CREATE_NEW and no sharing, writes it with WriteFile, and keeps the
 * system's message for the first error only.
 */
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/new_file.h"

namespace tarn {

NewFile::NewFile(const std::filesystem::path& file)
    // CREATE_NEW fails on any existing name, a link included, and never follows one.
    : handle_(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
  open_ = handle_ != INVALID_HANDLE_VALUE;
  if (!open_) Fail();
}

void NewFile::Fail() {
  if (failure_.empty()) {
    failure_ = std::system_category().message(static_cast<int>(GetLastError()));
  }
}

bool NewFile::Write(std::string_view data) {
  while (open_ && failure_.empty() && !data.empty()) {
    DWORD written = 0;
    // WriteFile takes a DWORD count, so data goes at most 1u << 30 bytes per call; a 3 GiB string
    // takes three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size(), 1u << 30));
    if (!WriteFile(handle_, data.data(), chunk, &written, nullptr)) Fail();
    // After a failed call the loop stops, because failure_ is then set.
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

}  // namespace tarn
