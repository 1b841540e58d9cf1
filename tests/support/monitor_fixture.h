#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/registry.h"
#include "sim/sim_server.h"
#include "sim/world.h"
#include "support/fakes.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

namespace tarn::testing {

// A user's profile in `dir` whose game client last played as alpha, named by USERPROFILE in
// `env`: there a monitor's first start finds the player to monitor.
inline void MakeProfileOfAlpha(const TempDir& dir, FakeEnvironment& env) {
  const auto profile = dir / "profile";
  std::filesystem::create_directories(profile / "Tarn Frontlines");
  WriteText(profile / "Tarn Frontlines" / "settings.ini", "[misc]\nlast_network_alias=alpha\n");
  env.variables["USERPROFILE"] = profile.string();
}

// What a monitor runs on, as the program hands it over: a fresh folder, fake dialogs, clock,
// environment and time zone, an empty registry, and the simulated server on loopback. The user's
// profile names alpha as the game client's last player.
class MonitorFixture : public ::testing::Test {
 protected:
  explicit MonitorFixture(sim::World world = AlphaWorld()) : server_(std::move(world)) {
    server_.Start();
    MakeProfileOfAlpha(dir_, env_);
  }

  // The server's address as a monitor is given it.
  std::string ServerHost() const { return "127.0.0.1:" + std::to_string(server_.Port()); }

  TempDir dir_;
  RecordingDialogs dialogs_;
  FixedClock clock_;
  FakeEnvironment env_;
  WineRegistry registry_{""};
  FixedTimeZone bias_;
  sim::SimServer server_;
};

}  // namespace tarn::testing
