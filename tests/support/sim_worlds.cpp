/*
 * Builds simulated worlds for tests. MakePlayer and MakeGame produce single records, AlphaWorld
 * assembles them into a world that monitors player 42, and AlphaHistoryWorld adds players and
 * finished games on top of it. All times in a game are offsets from one SimNow reading, so they
 * are always relative to when the world is built.
 */
#include "support/sim_worlds.h"

#include <chrono>

namespace tarn::testing {

using namespace std::chrono_literals;

sim::SimPlayer MakePlayer(int id, const std::string& alias, const std::string& glicko) {
  sim::SimPlayer p;
  p.id = id;
  p.alias = alias;
  // Appended rather than added: GCC 12 warns falsely (-Wrestrict) about operator+ here.
  p.name = "Name of ";
  p.name += alias;
  p.scoreGlicko = glicko;
  p.gender = "1";
  return p;
}

sim::SimGame MakeGame(int id, int first, const std::string& firstSide, int second,
                      const std::string& planet) {
  // Read once so the start, deadline and both move times keep exact gaps from each other.
  const sim::SimTime now = sim::SimNow();
  sim::SimGame g;
  g.id = id;
  g.planet = planet;
  g.startTime = now - 72h;
  g.activeDeadline = now + 24h;
  g.players[0] = {first, firstSide, sim::kRunning, 4, now - 5h};
  // The second player takes the other side: "pl" gives "fnu", and any other side gives "pl".
  g.players[1] = {second, firstSide == "pl" ? "fnu" : "pl", sim::kRunning, 4, now - 3h};
  return g;
}

sim::World AlphaWorld() {
  sim::World w;
  w.monitoredPlayerId = 42;
  for (auto p : {MakePlayer(42, "alpha", "1700.5"), MakePlayer(7, "beta"),
                 MakePlayer(8, "gamma", "1600"), MakePlayer(9, "delta")}) {
    w.AddPlayer(p);
  }
  w.StartGame(MakeGame(100, 42, "pl", 7, "eden"));
  w.StartGame(MakeGame(101, 8, "pl", 42, "lions eye"));
  // Tournaments are pushed unsorted, in the order 15, 1, 77.
  for (const int id : {15, 1, 77}) {
    sim::SimTournament t;
    t.id = id;
    t.name = "Cup " + std::to_string(id);
    w.tournaments.push_back(t);
  }
  return w;
}

namespace {

// The game is taken by value, so the caller's record is unchanged; players[0] gets ownStatus.
sim::SimGame Finished(sim::SimGame game, int ownStatus, int otherStatus) {
  game.players[0].status = ownStatus;
  game.players[1].status = otherStatus;
  return game;
}

}  // namespace

sim::World AlphaHistoryWorld() {
  sim::World w = AlphaWorld();
  w.AddPlayer(MakePlayer(10, "BETA"));
  w.AddPlayer(MakePlayer(11, "o'neil"));
  w.StartGame(Finished(MakeGame(102, 42, "pl", 10, "eden"), sim::kWon, sim::kLost));
  w.StartGame(Finished(MakeGame(103, 42, "fnu", 8, "eden"), sim::kDrawn, sim::kDrawn));
  w.StartGame(Finished(MakeGame(104, 42, "pl", 7, "eden"), sim::kLost, sim::kWon));
  w.StartGame(MakeGame(105, 11, "fnu", 42, "lions eye"));
  return w;
}

}  // namespace tarn::testing
