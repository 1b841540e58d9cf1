/*
 * Checks DefaultGameDirectories, which fills the tarndir and replaydir rows of a UserSettings
 * table only where they are empty. tarndir comes from the game's registry value and replaydir from
 * the profile folder plus "Tarn Frontlines/replays". GameKeyRegistry stands in for the registry.
 * The fixture's Run loads the rows, applies the defaults and returns each row as a name and value
 * pair, while Changed() tells whether anything was written. The Wine case reads system.reg under a
 * prefix, and a file there that cannot be opened is reported and skipped.
 */
#include "game/game_directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/bad_files.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using testing::FakeEnvironment;

// A registry holding at most the game's key, which answers only for that key and value name.
class GameKeyRegistry : public Registry {
 public:
  // An unopened key or any other key path gives nullopt, as if the key were absent. An open key
  // gives the stored folder for the game's value name, an empty string if none is set, and an
  // empty string for every other value name.
  std::optional<std::string> ReadLocalMachineString(std::string_view keyPath,
                                                    std::string_view valueName) const override {
    if (!keyOpens || keyPath != kGameRegistryKey) return std::nullopt;
    return valueName == kGameRegistryValue ? gameDir.value_or("") : "";
  }

  // Set to false to model a machine where the game's key cannot be opened.
  bool keyOpens = true;
  // Left unset to model a key that opens but holds no folder, which reads back as an empty string.
  std::optional<std::string> gameDir;
};

using Rows = std::vector<std::vector<Value>>;
using Texts = std::vector<std::vector<std::string>>;

class DefaultGameDirectoriesTest : public ::testing::Test {
 protected:
  // The rows as texts after the defaults were filled in.
  Texts Run(Rows rows) {
    // Load replaces the table's rows, so each Run starts from exactly the rows it is given.
    userSettings.Load(std::move(rows));
    DefaultGameDirectories(userSettings, registry, env, dialogs);
    Texts texts;
    // Only the first two columns are read, in order: Name, then Value.
    for (const auto& row : userSettings.Rows()) texts.push_back({row[0].AsText(), row[1].AsText()});
    return texts;
  }

  Table userSettings{"UserSettings",
                     {{"Name", ColumnType::Text, 50}, {"Value", ColumnType::Text, 255}}};
  GameKeyRegistry registry;
  FakeEnvironment env{{"USERPROFILE", "/home/alpha/"}};
  testing::RecordingDialogs dialogs;
  // Built from the platform separator, so the expected replays path matches on any system.
  const std::string sep{static_cast<char>(std::filesystem::path::preferred_separator)};
};

TEST_F(DefaultGameDirectoriesTest, EmptySettingsAreFilledFromTheRegistryAndTheProfile) {
  registry.gameDir = "C:\\Games\\Tarn";
  // A null Value counts as empty, like "". The profile "/home/alpha/" ends in a separator, yet the
  // result is "/home/alpha" + sep + "Tarn Frontlines" + sep + "replays", with no doubled
  // separator. The row named "other" is left alone.
  EXPECT_EQ(Run({{"tarndir", ""}, {"other", ""}, {"replaydir", Value()}}),
            (Texts{{"tarndir", "C:\\Games\\Tarn"},
                   {"other", ""},
                   {"replaydir", "/home/alpha" + sep + "Tarn Frontlines" + sep + "replays"}}));
  EXPECT_TRUE(userSettings.Changed());
}

// gameDir is unset, so the key answers "". Writing that empty folder still counts as a change, and
// no replaydir row is created.
TEST_F(DefaultGameDirectoriesTest, TheGameKeyWithoutItsValueStoresAnEmptyFolder) {
  EXPECT_EQ(Run({{"tarndir", ""}}), (Texts{{"tarndir", ""}}));
  EXPECT_TRUE(userSettings.Changed());
}

// With no key and no USERPROFILE there is nothing to fill in, so the rows stay as loaded and the
// table reports no change.
TEST_F(DefaultGameDirectoriesTest, NothingIsWrittenWithoutKeyOrProfileOrEmptyRow) {
  registry.keyOpens = false;
  env.variables.clear();  // no profile folder of any kind
  EXPECT_EQ(Run({{"tarndir", ""}, {"replaydir", ""}}), (Texts{{"tarndir", ""}, {"replaydir", ""}}));
  EXPECT_FALSE(userSettings.Changed());

  // Now both sources have values, but rows that already hold a folder are never overwritten.
  registry.keyOpens = true;
  registry.gameDir = "C:\\Other";
  env.variables["USERPROFILE"] = "/home/alpha";
  EXPECT_EQ(Run({{"tarndir", "/opt/tarn"}, {"replaydir", "/r"}}),
            (Texts{{"tarndir", "/opt/tarn"}, {"replaydir", "/r"}}));
  // Names are matched exactly; missing rows are not created.
  EXPECT_EQ(Run({{"TarnDir", ""}, {"replaydir ", ""}}),
            (Texts{{"TarnDir", ""}, {"replaydir ", ""}}));
  EXPECT_FALSE(userSettings.Changed());
}

// Goes through WineRegistry with a real file at prefix/system.reg instead of the fake registry.
TEST(DefaultGameDirectoriesFromWineTest, ARegistryFileThatIsNoFileIsToldAndSkipped) {
  for (const testing::BadFile& bad : testing::BadFiles(256)) {
    SCOPED_TRACE(bad.what);
    testing::TempDir prefix;
    bad.make(prefix / "system.reg");
    Table userSettings{"UserSettings",
                       {{"Name", ColumnType::Text, 50}, {"Value", ColumnType::Text, 255}}};
    userSettings.Load({{"tarndir", ""}, {"replaydir", ""}});
    testing::RecordingDialogs dialogs;
    DefaultGameDirectories(userSettings, WineRegistry(prefix.Path()),
                           FakeEnvironment{{"USERPROFILE", "/home/alpha"}}, dialogs);
    // One error only, naming the quoted system.reg path and the bad kind's reason.
    EXPECT_EQ(dialogs.errors,
              std::vector<std::string>{"Cannot open file \"" + (prefix / "system.reg").string() +
                                       "\". " + bad.reason + " The file is skipped."});
    // The replays folder does not depend on the registry.
    ASSERT_TRUE(userSettings.Locate("Name", Value("tarndir")));
    // Locate makes the matching row current, and Field reads that row's Value.
    EXPECT_EQ(userSettings.Field("Value").AsText(), "");
    ASSERT_TRUE(userSettings.Locate("Name", Value("replaydir")));
    EXPECT_NE(userSettings.Field("Value").AsText(), "");
  }
}

}  // namespace
}  // namespace tarn
