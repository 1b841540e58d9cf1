#include "platform/new_file.h"

#include <system_error>

namespace tarn {

NewFile::~NewFile() { Close(); }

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
