/*
 * Builds the error texts and, for writes, the order of the system half's steps. The content is
 * written and synced to a temporary file, which is then renamed over the target. A failure removes
 * the temporary file and rethrows. Reads go through LimitedContent, and ReadFileIfPresent tells an
 * absent file from one that cannot be read.
 */
#include "platform/atomic_file.h"

#include <string>
#include <system_error>

#include "platform/atomic_file_os.h"

namespace tarn {

void FailToWrite(const std::filesystem::path& file, const std::string& reason) {
  throw FileWriteError("Cannot write file \"" + file.string() + "\". " + reason);
}

void FailToRead(const std::string& reason) { throw FileReadError(reason); }

std::string IsADirectoryText() { return std::make_error_code(std::errc::is_a_directory).message(); }

void WriteFileAtomically(const std::filesystem::path& file, std::string_view content) {
  std::filesystem::path temp = file;
  // The temporary name is the file's own plus ".tmp", for example "games.db" becomes
  // "games.db.tmp", so it sits in the same folder the rename works in.
  temp += ".tmp";
  try {
    WriteSynced(temp, content, file);
    RenameIntoPlace(temp, file);
  } catch (...) {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing over the error being rethrown.
    std::filesystem::remove(temp, ignored);
    throw;
  }
}

void MoveIntoPlace(const std::filesystem::path& complete, const std::filesystem::path& file) {
  // Synced before the rename, so the name never points at content still on its way to the disk.
  SyncToDisk(complete, file);
  RenameIntoPlace(complete, file);
}

std::string ReadRegularFile(const std::filesystem::path& file, std::uintmax_t largestMegabytes) {
  LimitedContent content(largestMegabytes);
  ReadRegularInto(content, file);
  return content.Take();
}

std::optional<std::string> ReadFileIfPresent(const std::filesystem::path& file,
                                             std::uintmax_t largestMegabytes) {
  std::error_code error;
  // Only a clean "does not exist" answers nothing. When the check itself fails, the read goes
  // ahead and its error says why.
  if (!std::filesystem::exists(file, error) && !error) return std::nullopt;
  try {
    return ReadRegularFile(file, largestMegabytes);
  } catch (const FileReadError& failure) {
    throw FileReadError("Cannot open file \"" + file.string() + "\". " + failure.what());
  }
}

}  // namespace tarn
