/*
 * Checks ReadLastNetworkAlias, which takes the profile folder from USERPROFILE, reads "Tarn
 * Frontlines/settings.ini" there and returns its last_network_alias value. The result is an empty
 * string when there is no profile, no file or a file that cannot be opened. A path that cannot be
 * opened is reported once through the dialogs, with the path and the reason, and is then skipped.
 */
#include "game/game_client_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/bad_files.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using testing::FakeEnvironment;
using testing::TempDir;

TEST(GameClientSettingsTest, TheLastNetworkAliasComesFromTheSettingsFileInTheProfile) {
  TempDir profile;
  const FakeEnvironment env{{"USERPROFILE", profile.Path().string()}};
  testing::RecordingDialogs dialogs;
  EXPECT_EQ(ReadLastNetworkAlias(env, dialogs), "");

  std::filesystem::create_directories(profile / "Tarn Frontlines");
  // CRLF line ends, blanks around '=' and around the value, an earlier [graphics] section and the
  // header spelled [Misc] must all still yield plain "alpha".
  testing::WriteText(profile / "Tarn Frontlines" / "settings.ini",
                     "[graphics]\r\nwidth=800\r\n[Misc]\r\nlast_network_alias = alpha \r\n");
  EXPECT_EQ(ReadLastNetworkAlias(env, dialogs), "alpha");

  // Without USERPROFILE there is no profile to look in, so the result is empty and no dialog is
  // raised.
  EXPECT_EQ(ReadLastNetworkAlias(FakeEnvironment{}, dialogs), "");
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST(GameClientSettingsTest, ASettingsFileThatIsNoFileIsToldAndSkippedWithoutWaitingOrReading) {
  for (const testing::BadFile& bad : testing::BadFiles(16)) {
    SCOPED_TRACE(bad.what);
    TempDir profile;
    const FakeEnvironment env{{"USERPROFILE", profile.Path().string()}};
    std::filesystem::create_directories(profile / "Tarn Frontlines");
    const auto file = profile / "Tarn Frontlines" / "settings.ini";
    bad.make(file);
    testing::RecordingDialogs dialogs;
    EXPECT_EQ(ReadLastNetworkAlias(env, dialogs), "");
    // Exactly one error per bad kind, made of the quoted path, the kind's own reason and the fixed
    // closing sentence.
    EXPECT_EQ(dialogs.errors,
              std::vector<std::string>{"Cannot open file \"" + file.string() + "\". " + bad.reason +
                                       " The file is skipped."});
  }
}

}  // namespace
}  // namespace tarn
