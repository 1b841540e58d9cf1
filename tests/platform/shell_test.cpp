/*
 * Tests the system Shell made by MakeSystemShell over a fake environment whose PATH is a temporary
 * folder. StartDetached looks a bare program name up in that PATH, starts it in the given folder
 * with the arguments passed as they are, and reports failures as ShellError of kind
 * ProgramNotFound or StartFailed with the reason in its text. OpenUrl with no browser opener in
 * the PATH fails naming the link. A LaunchRecorder over the folder reports the folder and
 * arguments of a launch of record-launch.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/launch_recorder.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using testing::FakeEnvironment;
using testing::LaunchRecorder;
using testing::TempDir;

TEST(SystemShellTest, StartsTheProgramInItsFolderWithTheArgumentsAsTheyAre) {
  TempDir dir;
  const std::filesystem::path workingDir = dir / "game folder";
  std::filesystem::create_directories(workingDir);
  LaunchRecorder recorder(dir.Path());
  // A shell would split, expand or run parts of these.
  const std::vector<std::string> arguments = {
      "tarn.exe", "Z:\\tmp\\my replays\\1_O'Neil_\"beta\".rep", "$HOME; rm -rf x", "", "*"};
  FakeEnvironment env{{"PATH", dir.Path().string()}};
  const std::unique_ptr<Shell> shell = MakeSystemShell(env);

  // Found in the PATH, and by its path relative to the folder the program runs in.
  shell->StartDetached("record-launch", arguments, workingDir);
  const auto launch = recorder.WaitForLaunch();
  // Without a launch reported in time the checks below cannot run, so the test stops here.
  ASSERT_TRUE(launch);
  // Compared with the canonical form of the folder.
  EXPECT_EQ(launch->workingDir, std::filesystem::canonical(workingDir));
  EXPECT_EQ(launch->arguments, arguments);
}

TEST(SystemShellTest, AProgramThatCannotStartIsACleanError) {
  TempDir dir;
  testing::WriteText(dir / "not-executable", "#!/bin/sh\n");
  FakeEnvironment env{{"PATH", dir.Path().string()}};
  const std::unique_ptr<Shell> shell = MakeSystemShell(env);
  struct Case {
    std::filesystem::path program;
    std::filesystem::path workingDir;
    ShellError::Kind kind;
    std::string saying;
  };
  // A bare name missing from the PATH and a missing absolute path are ProgramNotFound; a file
  // without execute permission, or a working folder that does not exist, is StartFailed.
  const Case cases[] = {
      {"wine", dir.Path(), ShellError::Kind::ProgramNotFound, "\"wine\": there is no such program"},
      {dir / "missing", dir.Path(), ShellError::Kind::ProgramNotFound, "No such file"},
      {dir / "not-executable", dir.Path(), ShellError::Kind::StartFailed, "Permission denied"},
      {"/bin/sh", dir / "no folder", ShellError::Kind::StartFailed,
       "in \"" + (dir / "no folder").string() + "\""},
  };
  for (const Case& c : cases) {
    try {
      shell->StartDetached(c.program, {}, c.workingDir);
      // Reached only when no ShellError was thrown.
      ADD_FAILURE() << c.program << " started";
    } catch (const ShellError& error) {
      EXPECT_EQ(error.kind(), c.kind) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.saying), std::string::npos) << error.what();
    }
  }
}

TEST(SystemShellTest, ALinkWithoutABrowserOpenerSaysWhichLink) {
  TempDir dir;
  // The PATH holds only an empty folder, so no browser opener can be found.
  FakeEnvironment env{{"PATH", dir.Path().string()}};
  try {
    MakeSystemShell(env)->OpenUrl("http://127.0.0.1:1/tarn/get_replay.php?act=getreplay&game_id=7");
    FAIL() << "opened";
  } catch (const ShellError& error) {
    EXPECT_NE(std::string(error.what()).find("game_id=7 in a browser"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace tarn
