// `watch` over thousands of ticks against a world that moves at every tick: memory and open
// files stay where they were once the run had settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <streambuf>
#include <thread>

#include "cli/command_line.h"
#include "sim/sim_server.h"
#include "sim/timeline.h"
#include "support/fakes.h"
#include "support/sim_worlds.h"
#include "support/soak_probes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

// Counts the lines written to it and keeps none, so the test itself does not grow.
class LineCounter : public std::streambuf {
 public:
  int Lines() const { return lines_; }

 protected:
  int_type overflow(int_type c) override {
    if (c == '\n') ++lines_;
    return c;
  }

 private:
  int lines_ = 0;
};

TEST(WatchSoakTest, ThousandsOfTicksKeepMemoryAndOpenFilesLevel) {
  const int ticks = testing::SoakTicks(3000);
  const int filesBefore = testing::OpenFiles();
  sim::SimServer server(testing::AlphaWorld());
  server.Start();
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "profile" / "Tarn Frontlines");
  testing::WriteText(dir / "profile" / "Tarn Frontlines" / "settings.ini",
                     "[misc]\nlast_network_alias=alpha\n");
  testing::FakeEnvironment environment;
  environment.variables["USERPROFILE"] = (dir / "profile").string();

  LineCounter outLines, errLines;
  std::ostream out(&outLines), err(&errLines);
  std::atomic<bool> interrupted{false};
  sim::Timeline timeline(7);
  sim::SimTime worldTime = sim::SimNow();
  int tick = 0;
  testing::ResourceSample settled, last;
  const auto wait = [&](std::chrono::milliseconds) {
    // A minute of the world passes between two ticks, so every move shows in the turn dates.
    worldTime += std::chrono::minutes(1);
    server.Edit([&](sim::World& world) { timeline.Step(world, worldTime); });
    if (tick == 100) settled = testing::ResourceSample::Now();
    if (tick == ticks - 1) last = testing::ResourceSample::Now();
    ++tick;
    return true;
  };
  const int status =
      RunCommandLine(ParseCommandLine({"--data-dir", (dir / "data").string(), "--server",
                                       "127.0.0.1:" + std::to_string(server.Port()), "watch",
                                       "--interval", "1", "--ticks", std::to_string(ticks)}),
                     {out, err, environment, "/nowhere/tarn-monitor", interrupted, wait});

  EXPECT_EQ(status, 0);
  EXPECT_EQ(tick, ticks);
  EXPECT_EQ(errLines.Lines(), 0);
  // Nearly every tick announces something.
  EXPECT_GT(outLines.Lines(), ticks / 2);
  if (testing::kResidentMemoryTellsLeaks) {
    EXPECT_LE(last.residentKb, settled.residentKb + testing::kSoakMemoryMarginKb)
        << "after tick 100: " << settled.residentKb << " kB, at the end: " << last.residentKb;
  }
  // The server's side of the last request may still be closing.
  EXPECT_LE(last.openFiles, settled.openFiles + 2);
  server.Stop();
  EXPECT_EQ(testing::OpenFiles(), filesBefore);
}

}  // namespace
}  // namespace tarn
