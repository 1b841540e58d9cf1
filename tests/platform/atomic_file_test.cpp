/*
 * Checks that WriteFileAtomically, when a write fails partway, throws FileWriteError, keeps the
 * earlier content whole, leaves no second file in the folder and still serves the next write.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using testing::FileSizeLimit;

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  testing::TempDir dir;
  const auto file = dir / "players.cds";
  WriteFileAtomically(file, "old content");
  {
    // The limit is scoped so it is lifted before the file is read back and written again.
    const FileSizeLimit limit(4096);
    EXPECT_THROW(WriteFileAtomically(file, std::string(100000, 'x')), FileWriteError);
  }
  EXPECT_EQ(testing::ReadText(file), "old content");
  // Only players.cds may remain; a leftover temporary file would make the count 2.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);

  WriteFileAtomically(file, "new content");
  EXPECT_EQ(testing::ReadText(file), "new content");
}

}  // namespace
}  // namespace tarn
