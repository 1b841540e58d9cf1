/*
 * Tests the autostart support: AutostartFolder picks the folder from an environment,
 * DesktopEntryExec turns a program path into a desktop entry's Exec value, and
 * DesktopEntryAutostart writes and removes tarn-monitor.desktop in a given folder. The cases pin
 * the folder rules, the quoting and escaping of Exec, the entry's first lines, and that a refused
 * Enable leaves no entry behind.
 */
#include "platform/autostart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using ::testing::HasSubstr;

TEST(AutostartTest, TheFolderFollowsTheDesktopsConfigurationFolder) {
  // XDG_CONFIG_HOME counts only when it is absolute and not empty; otherwise HOME/.config is used,
  // and with neither set there is no folder.
  const struct {
    testing::FakeEnvironment environment;
    std::optional<std::filesystem::path> folder;
  } cases[] = {
      {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, "/cfg/autostart"},
      {{{"HOME", "/home/u"}}, "/home/u/.config/autostart"},
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.config/autostart"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/autostart"},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AutostartFolder(c.environment), c.folder);
}

// Spaces and apostrophes put the whole path in double quotes, a percent sign is doubled without
// quoting, and non-ASCII letters stay as they are.
TEST(AutostartTest, ExecQuotesWhatTheDesktopWouldSplitOrExpand) {
  const struct {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/usr/bin/tarn-monitor", "/usr/bin/tarn-monitor"},
      {"/opt/my apps/tarn-monitor", "\"/opt/my apps/tarn-monitor\""},
      {"/opt/it's/tarn", "\"/opt/it's/tarn\""},
      // Inside the quotes ", `, $ and \ take a backslash, which the value's own escape doubles.
      {"/opt/$HOME/tarn", "\"/opt/\\\\$HOME/tarn\""},
      {"/opt/a\"b/tarn", "\"/opt/a\\\\\"b/tarn\""},
      {"/opt/a\\b/tarn", "\"/opt/a\\\\\\\\b/tarn\""},
      {"/opt/100%/tarn", "/opt/100%%/tarn"},
      {"/opt/Über/tarn", "/opt/Über/tarn"},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopEntryExec(c.path), c.exec) << c.path;
  // A newline cannot be written into the entry's one Exec line, so the path is refused.
  EXPECT_THROW(DesktopEntryExec("/opt/a\nb/tarn"), std::invalid_argument);
}

// A folder given at construction makes autostart available; Enable creates config/autostart when
// it is missing.
TEST(AutostartTest, TheEntryIsWrittenAndRemoved) {
  testing::TempDir dir;
  DesktopEntryAutostart autostart(dir / "config" / "autostart");
  EXPECT_TRUE(autostart.Available());
  EXPECT_FALSE(autostart.Enabled());
  autostart.Disable();  // nothing to remove is no error

  autostart.Enable("/opt/my apps/tarn-monitor");  // the folder is made on the way
  EXPECT_TRUE(autostart.Enabled());
  const std::string text = testing::ReadText(dir / "config" / "autostart" / "tarn-monitor.desktop");
  // rfind from position 0 checks that the text begins with the header.
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_THAT(text, HasSubstr("\nType=Application\n"));
  EXPECT_THAT(text, HasSubstr("\nExec=\"/opt/my apps/tarn-monitor\"\n"));

  autostart.Disable();
  EXPECT_FALSE(autostart.Enabled());
  EXPECT_FALSE(std::filesystem::exists(dir / "config" / "autostart" / "tarn-monitor.desktop"));
}

// Three refusals: a folder path under a regular file, no folder at all, and a path with a newline;
// none of them leaves the entry enabled.
TEST(AutostartTest, FailuresSayWhyAndChangeNothing) {
  testing::TempDir dir;
  testing::WriteText(dir / "file", "not a folder");
  DesktopEntryAutostart blocked(dir / "file" / "autostart");
  EXPECT_THROW(blocked.Enable("/usr/bin/tarn-monitor"), FileWriteError);
  EXPECT_FALSE(blocked.Enabled());

  DesktopEntryAutostart nowhere(std::nullopt);
  EXPECT_FALSE(nowhere.Available());
  EXPECT_FALSE(nowhere.Enabled());
  EXPECT_THROW(nowhere.Enable("/usr/bin/tarn-monitor"), FileWriteError);

  DesktopEntryAutostart folder(dir.Path());
  // The bad path is refused with invalid_argument before anything is written, so Enabled stays
  // false.
  EXPECT_THROW(folder.Enable("/opt/a\nb"), std::invalid_argument);
  EXPECT_FALSE(folder.Enabled());
}

}  // namespace
}  // namespace tarn
