#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/atomic_file.h"

namespace tarn {

// Shared by the whole-file reads and writes and their system halves.

// Throws FileWriteError: "Cannot write file "<path>". <reason>".
[[noreturn]] void FailToWrite(const std::filesystem::path& file, const std::string& reason);
// Throws FileReadError with the reason alone.
[[noreturn]] void FailToRead(const std::string& reason);
// The system's text for a folder where a file was expected.
std::string IsADirectoryText();

inline constexpr const char* kNotRegularFile = "The file is not a regular file.";
inline constexpr std::size_t kReadChunk = 1 << 16;

// Collects what a file gives, refusing it once it holds more than the limit: a file may still grow
// after its size was looked at.
class LimitedContent {
 public:
  explicit LimitedContent(std::uintmax_t largestMegabytes)
      : largestMegabytes_(largestMegabytes), largest_(largestMegabytes << 20) {}

  void CheckSize(std::uintmax_t size) const {
    if (size > largest_) {
      FailToRead("The file is larger than " + std::to_string(largestMegabytes_) + " MB.");
    }
  }
  void Reserve(std::uintmax_t size) { text_.reserve(static_cast<std::size_t>(size)); }
  void Append(const char* data, std::size_t size) {
    CheckSize(text_.size() + size);
    text_.append(data, size);
  }
  std::string Take() { return std::move(text_); }

 private:
  std::uintmax_t largestMegabytes_;
  std::uintmax_t largest_;
  std::string text_;
};

// Defined by each system's half; each failure throws as FailToWrite or FailToRead do, naming
// `file`, the file the caller asked for.

// Writes the content into `temp` (made or emptied) and waits until it has reached the disk.
void WriteSynced(const std::filesystem::path& temp, std::string_view content,
                 const std::filesystem::path& file);
// Waits until the complete file's content has reached the disk.
void SyncToDisk(const std::filesystem::path& complete, const std::filesystem::path& file);
// Gives `temp` the name `file` in one step, replacing what had it.
void RenameIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& file);
// Reads a regular file (or the one a link leads to) into the content, refusing anything else.
void ReadRegularInto(LimitedContent& content, const std::filesystem::path& file);

}  // namespace tarn
