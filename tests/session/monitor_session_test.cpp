/*
 * Builds a MonitorSession from its options, a fake environment and recording dialogs, then checks
 * which data folder it settles on and what the loaded tables hold. With the demo switch on and no
 * folder named, the session picks its own folder and seeds a player database there, and the
 * monitor built from its services checks every 60000 ms. A folder the user names keeps its stored
 * sync_period_currgames of 10, even in the demo.
 */
#include "session/monitor_session.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

TEST(MonitorSessionTest, TheDemoRunsOnItsOwnFolderAndChecksEveryMinute) {
  testing::TempDir dir;
  testing::FakeEnvironment environment;
  testing::RecordingDialogs dialogs;
  // The first option is the data folder and the third switches the demo on; leaving the folder
  // empty lets the session choose DataDir itself.
  MonitorSession session({std::nullopt, std::nullopt, true}, environment, dir.Path(), dialogs);
  ASSERT_TRUE(session.LoadTables());
  EXPECT_TRUE(session.Demo());
  EXPECT_TRUE(std::filesystem::exists(session.DataDir() / "db" / "players.cds"));
  Monitor monitor(session.Services("HH:mm:ss"));
  monitor.PrepareStartup();
  EXPECT_EQ(monitor.MonitoredAlias(), "Vesper");  // from the demo's own user profile
  EXPECT_EQ(monitor.CheckInterval(), 60000);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST(MonitorSessionTest, AFolderOfTheUsersOwnKeepsItsCheckPeriodAlsoInTheDemo) {
  testing::TempDir dir;
  testing::FakeEnvironment environment;
  testing::RecordingDialogs dialogs;
  MonitorSession session({(dir / "data").string(), std::nullopt, true}, environment, dir.Path(),
                         dialogs);
  ASSERT_TRUE(session.LoadTables());
  EXPECT_EQ(session.DataDir(), dir / "data");
  EXPECT_EQ(session.Db().GlobalSettings.Field("sync_period_currgames").AsInt(), 10);
}

}  // namespace
}  // namespace tarn
