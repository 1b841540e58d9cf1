/*
 * Tests WineRegistry, which reads string values of local machine keys from the system.reg of a
 * Wine prefix. The fixture writes a system.reg around a given section, with a key of the same name
 * outside Wow6432Node holding a wrong path and a subkey after it, so only an exact key path may
 * match. The cases cover how quoted values are unescaped into UTF-8, how drive paths are led into
 * the prefix, where a value ends at NUL, and how a key without the value (an empty string) differs
 * from a missing key (nullopt).
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tarn {
namespace {

using testing::TempDir;
using testing::WriteText;

// Written with single backslashes and a leading one; in system.reg the same key has doubled
// backslashes and no leading one.
constexpr std::string_view kKey = "\\SOFTWARE\\Wow6432Node\\Brightmoor\\Paths";

// A prefix whose system.reg holds the game's key among others, as Wine writes it.
class WineRegistryTest : public ::testing::Test {
 protected:
  // The decoy before the section would give C:\Wrong\View and the subkey after it C:\Later, so
  // either result shows a wrong match.
  void WriteSystemReg(std::string_view pathsSection) {
    WriteText(
        prefix / "system.reg",
        "WINE REGISTRY Version 2\r\n;; All keys relative to \\\\Machine\r\n\r\n#arch=win64\r\n"
        "\r\n[Software\\\\Brightmoor\\\\Paths] 1700000000\r\n"
        "\"Tarn Frontlines\"=\"C:\\\\Wrong\\\\View\"\r\n\r\n" +
            std::string(pathsSection) +
            "\r\n[Software\\\\Wow6432Node\\\\Brightmoor\\\\Paths\\\\Later] 1700000000\r\n"
            "\"Tarn Frontlines\"=\"C:\\\\Later\"\r\n");
  }
  // A missing key reads as "(no key)", kept apart from an empty string.
  std::string Read(std::string_view valueName = "Tarn Frontlines") {
    return registry.ReadLocalMachineString(kKey, valueName).value_or("(no key)");
  }

  TempDir prefix;
  WineRegistry registry{prefix.Path()};
};

TEST_F(WineRegistryTest, StringValuesAreUnescapedAndDrivePathsLeadIntoThePrefix) {
  const std::string driveC = (prefix.Path() / "drive_c").string();
  const std::string driveD = (prefix.Path() / "dosdevices" / "d:").string();
  struct Case {
    const char* valueLine;
    std::string expected;
  };
  // Value names match in any case; C: leads to drive_c and D: to dosdevices/d:; the str(2): form
  // reads like a plain string; a path without a drive letter only loses its escapes; \x escapes
  // are UTF-16 code units, a surrogate pair giving one character.
  const Case cases[] = {
      {R"("Tarn Frontlines"="C:\\Games\\Tarn")", driveC + "/Games/Tarn"},
      {R"("TARN FRONTLINES"="c:\\Program Files (x86)\\Tarn")",
       driveC + "/Program Files (x86)/Tarn"},
      {R"("Tarn Frontlines"="D:\\Tarn")", driveD + "/Tarn"},
      {R"("Tarn Frontlines"=str(2):"C:\\Tarn")", driveC + "/Tarn"},
      {R"("Tarn Frontlines"="\\\\server\\share \"q\"")", R"(\\server\share "q")"},
      {R"("Tarn Frontlines"="C:\\Spiele\\\xc4\x4e2d\xd83d\xde00")",
       driveC + "/Spiele/\xC3\x84\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      // A surrogate without its other half, or an escaped byte of a UTF-8 sequence, leaves the
      // value UTF-8.
      {R"("Tarn Frontlines"="C:\\\Ax\xde00")", driveC + "/Ax\xEF\xBF\xBD"},
      {R"("Tarn Frontlines"="C:\\\xde00\xd83dx\xd83d\x41\xd83d")",
       driveC + "/\xEF\xBF\xBD\xEF\xBF\xBDx\xEF\xBF\xBD"
                "A\xEF\xBF\xBD"},
      {"\"Tarn Frontlines\"=\"C:\\\\\\\xC3\xA4\"", driveC + "/\xC3\xA4"},
      {R"("Tarn Frontlines"="")", ""},
      {R"("Tarn Frontlines"=dword:00000001)", ""},
      {R"("Tarn Frontlines"="C:\\broken)", ""},
      // Windows reads a value up to its first NUL, however it is escaped.
      {R"("Tarn Frontlines"="C:\\Tarn\0\\..\\..\\etc")", driveC + "/Tarn"},
      {R"("Tarn Frontlines"="C:\\Tarn\x0000evil")", driveC + "/Tarn"},
      {R"("Tarn Frontlines"="C:\\Tarn\000")", driveC + "/Tarn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.valueLine);
    // A #time line and another value precede the case's line, so the reader must pass over both.
    WriteSystemReg(std::string("[Software\\\\Wow6432Node\\\\Brightmoor\\\\Paths] 1700000000\r\n"
                               "#time=1d9a4a3c8e0e0b2\r\n\"Other\"=\"x\"\r\n") +
                   c.valueLine + "\r\n");
    EXPECT_EQ(Read(), c.expected);
  }
}

TEST_F(WineRegistryTest, AKeyWithoutTheValueOpensEmptyAndAMissingKeyDoesNotOpen) {
  // The key's name in other letters still matches the key.
  WriteSystemReg(
      "[software\\\\wow6432node\\\\BRIGHTMOOR\\\\paths] 1700000000\r\n\"Other\"=\"x\"\r\n");
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(Read("Other"), "x");

  // Only a subkey written: the key itself exists without values.
  WriteSystemReg("");
  EXPECT_EQ(Read(), "");

  // A file without the key gives nullopt, while the other key in it is still read.
  WriteText(prefix / "system.reg", "WINE REGISTRY Version 2\n[Software\\\\Other] 1\n\"a\"=\"b\"\n");
  EXPECT_EQ(Read(), "(no key)");
  EXPECT_EQ(registry.ReadLocalMachineString("\\SOFTWARE\\Other", "a"), "b");
}

// Neither a prefix without system.reg nor an empty prefix path has any key.
TEST(WineRegistryWithoutFileTest, NoPrefixOrNoFileHasNoKeys) {
  TempDir empty;
  EXPECT_EQ(WineRegistry(empty.Path()).ReadLocalMachineString(kKey, "Tarn Frontlines"),
            std::nullopt);
  EXPECT_EQ(WineRegistry("").ReadLocalMachineString(kKey, "Tarn Frontlines"), std::nullopt);
}

}  // namespace
}  // namespace tarn
