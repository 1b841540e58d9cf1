/*
 * Tests the two path mappings between a Wine prefix and native paths: WindowsPathInWine names a
 * native file by a drive letter, and NativePathInWine turns a drive path back into a native one.
 * The fixture builds a prefix whose dosdevices hold c: as a relative link to drive_c, d: as a link
 * to a second temporary folder and z: as a link to the root. The cases check that the most
 * specific drive wins, that default drives apply without the links or the prefix, that the
 * mappings lead back to the same place, and that two dots never climb above a drive's root.
 */
#include "platform/wine_prefix.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tarn {
namespace {

using testing::TempDir;

// A prefix as Wine lays it out: drive C in the prefix, D: on a folder elsewhere, Z: the root.
class WinePathsTest : public ::testing::Test {
 protected:
  WinePathsTest() {
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directories(prefix / "drive_c");
    // The c: link is relative, so it resolves against dosdevices to the prefix's drive_c.
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    std::filesystem::create_directory_symlink(elsewhere.Path(), prefix / "dosdevices" / "d:");
    // z: on the root holds every file that no other drive holds.
    std::filesystem::create_directory_symlink("/", prefix / "dosdevices" / "z:");
  }

  TempDir prefix;
  TempDir elsewhere;
};

TEST_F(WinePathsTest, ANativeFileIsNamedByTheMostSpecificDriveThatHoldsIt) {
  const std::string root = prefix.Path().string();
  struct Case {
    std::filesystem::path native;
    std::string windows;
  };
  // Both the root and the elsewhere folder hold that folder's files, and D:, the more specific
  // drive, names them; the folder itself becomes "D:\".
  const Case cases[] = {
      {prefix / "drive_c" / "users" / "me" / "my replays" / "1_a_b.rep",
       "C:\\users\\me\\my replays\\1_a_b.rep"},
      {elsewhere / "r" / "7_O'Neil_x.rep", "D:\\r\\7_O'Neil_x.rep"},
      {elsewhere.Path(), "D:\\"},
      {"/tmp/other folder/2_a_b.rep", "Z:\\tmp\\other folder\\2_a_b.rep"},
      // The prefix itself is not inside drive C.
      {prefix / "drive_c2" / "x.rep", "Z:" +
                                          [&] {
                                            // The Z: name of a native path is the whole path with
                                            // every slash turned into a backslash.
                                            std::string path =
                                                (prefix / "drive_c2" / "x.rep").string();
                                            std::replace(path.begin(), path.end(), '/', '\\');
                                            return path;
                                          }()},
      {prefix / "drive_c" / "a" / ".." / "b.rep", "C:\\b.rep"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsPathInWine(c.native, prefix.Path()), c.windows) << c.native;
  }
}

TEST_F(WinePathsTest, WithoutDeviceLinksOrWithoutAPrefixWinesDefaultDrivesApply) {
  // With dosdevices removed, drive_c is still C: and everything else Z:, and the same holds
  // without any prefix.
  std::filesystem::remove_all(prefix / "dosdevices");
  EXPECT_EQ(WindowsPathInWine(prefix / "drive_c" / "r" / "1.rep", prefix.Path()), "C:\\r\\1.rep");
  EXPECT_EQ(WindowsPathInWine("/srv/r/1.rep", prefix.Path()), "Z:\\srv\\r\\1.rep");
  EXPECT_EQ(WindowsPathInWine("/srv/r/1.rep", std::nullopt), "Z:\\srv\\r\\1.rep");
}

TEST_F(WinePathsTest, DrivePathsLeadBackIntoThePrefix) {
  const std::string root = prefix.Path().string();
  // d: in lower case with forward slashes leads through the device link; a native absolute path
  // and the drive-relative C:relative are left as they are.
  EXPECT_EQ(NativePathInWine("C:\\Games\\Tarn", prefix.Path()), root + "/drive_c/Games/Tarn");
  EXPECT_EQ(NativePathInWine("d:/r", prefix.Path()), root + "/dosdevices/d:/r");
  EXPECT_EQ(NativePathInWine("/home/me/tarn", prefix.Path()), "/home/me/tarn");
  EXPECT_EQ(NativePathInWine("C:relative", prefix.Path()), "C:relative");
  // Both ways round, a file keeps its place.
  const std::string native = NativePathInWine("D:\\r\\1.rep", prefix.Path());
  EXPECT_EQ(WindowsPathInWine(native, prefix.Path()), "D:\\r\\1.rep");
}

TEST_F(WinePathsTest, TwoDotsNeverClimbAboveTheDrivesRoot) {
  const std::string driveC = prefix.Path().string() + "/drive_c";
  // Two dots at a drive's root stay at the root, a single dot is dropped and a trailing separator
  // is kept; for d: the result stays under the dosdevices link.
  const std::pair<const char*, std::string> cases[] = {
      {"C:\\..\\..\\..\\etc", driveC + "/etc"},
      {"C:/../../etc/passwd", driveC + "/etc/passwd"},
      {"C:\\Games\\..\\..\\..\\Tarn", driveC + "/Tarn"},
      {"C:\\Games\\.\\Tarn\\..\\Other\\", driveC + "/Games/Other/"},
      {"C:\\..", driveC + "/"},
      {"d:\\..\\..\\x", prefix.Path().string() + "/dosdevices/d:/x"},
  };
  for (const auto& [windowsPath, native] : cases) {
    SCOPED_TRACE(windowsPath);
    EXPECT_EQ(NativePathInWine(windowsPath, prefix.Path()), native);
  }
}

}  // namespace
}  // namespace tarn
