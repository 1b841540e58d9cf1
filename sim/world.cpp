/*
 * Keeps a simulated world of players, tournaments and games in vectors that are searched by id,
 * with games held in ascending id order so that each new id follows the last one. A game's two
 * entries are told apart by the monitored player's id: moving "own" or "competitor" advances one
 * entry's turn and date, and finishing sets a status on both entries at once. Lookups answer
 * nullptr when nothing matches. Changes that break a rule throw WorldError and leave the world as
 * it was.
 */
#include "sim/world.h"

#include <algorithm>

namespace tarn::sim {
namespace {

// Folds only ASCII A–Z. The four-iterator std::equal answers false when the lengths differ, so
// "Ab" matches "aB" but not "ab ".
bool SameLetters(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

template <class Items>
auto FindById(Items& items, int id) -> decltype(&items.front()) {
  auto it =
      std::find_if(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
  return it == items.end() ? nullptr : &*it;
}

// With monitored true it answers the entry of monitoredPlayerId; with false, the first entry of
// anyone else. It throws when no entry qualifies, such as the monitored player's entry in a game
// he does not play.
SimGamePlayer& Entry(SimGame& game, bool monitored, int monitoredPlayerId) {
  for (SimGamePlayer& player : game.players) {
    if ((player.playerId == monitoredPlayerId) == monitored) return player;
  }
  throw WorldError("Game " + std::to_string(game.id) + " is not a game of player " +
                   std::to_string(monitoredPlayerId));
}

void Move(SimGame& game, SimGamePlayer& player, SimTime now) {
  // A finished game refuses moves before any turn changes.
  if (game.Finished()) throw WorldError("Game " + std::to_string(game.id) + " has finished");
  ++player.turn;
  player.turnDate = now;
}

}  // namespace

const SimGamePlayer* SimGame::Find(int playerId) const {
  for (const SimGamePlayer& player : players) {
    if (player.playerId == playerId) return &player;
  }
  return nullptr;
}

size_t SimGame::ToMove() const {
  // The "pl" entry starts the game; when players[0] is not "pl", players[1] is taken as the
  // starter. The game needs at least two entries.
  const SimGamePlayer& first = players[0].side == "pl" ? players[0] : players[1];
  const bool firstToMove = players[0].turn == players[1].turn;
  // With equal turns the starter moves, otherwise the other entry does. Example: players[0] is
  // "pl" with turns 3 and 3, so the answer is 0; with turns 4 and 3 it is 1.
  return (&first == &players[0]) == firstToMove ? 0 : 1;
}

SimTime SimGame::LastTurn() const { return std::max(players[0].turnDate, players[1].turnDate); }

int OpponentStatus(int status) {
  // A win for one side is a loss for the other; lost, resigned and timed out all give the opponent
  // a win; any other status is mirrored unchanged.
  switch (status) {
    case kWon:
      return kLost;
    case kLost:
    case kResigned:
    case kTimedOut:
      return kWon;
    default:
      return status;
  }
}

const SimPlayer* World::FindPlayer(int id) const { return FindById(players, id); }

const SimPlayer* World::FindPlayerByAlias(std::string_view alias) const {
  // Like the real service: an alias typed in other letters finds the player, the exact spelling
  // first.
  auto it = std::find_if(players.begin(), players.end(),
                         [alias](const SimPlayer& player) { return player.alias == alias; });
  // The case-blind pass runs only when no exact spelling matched, and takes the first such player
  // in vector order.
  if (it == players.end()) {
    it = std::find_if(players.begin(), players.end(), [alias](const SimPlayer& player) {
      return SameLetters(player.alias, alias);
    });
  }
  return it == players.end() ? nullptr : &*it;
}

SimGame& World::GetGame(int gameId) {
  SimGame* game = FindById(games, gameId);
  if (!game) throw WorldError("No game " + std::to_string(gameId));
  return *game;
}

const SimGame* World::FindGame(int gameId) const { return FindById(games, gameId); }

const SimTournament* World::FindTournament(int id) const { return FindById(tournaments, id); }

// Relies on the id order that StartGame keeps, so the last game holds the highest id; an empty
// world starts at 1.
int World::NextGameId() const { return games.empty() ? 1 : games.back().id + 1; }

void World::MoveCompetitor(int gameId, SimTime now) {
  SimGame& game = GetGame(gameId);
  Move(game, Entry(game, false, monitoredPlayerId), now);
}

void World::MoveOwn(int gameId, SimTime now) {
  SimGame& game = GetGame(gameId);
  Move(game, Entry(game, true, monitoredPlayerId), now);
}

void World::FinishGame(int gameId, int playerId, int status, SimTime now) {
  // Final statuses are the inclusive numeric range kWon..kTimedOut, so the check relies on the
  // order of those constants.
  if (status < kWon || status > kTimedOut) {
    throw WorldError("Not a final status: " + std::to_string(status));
  }
  SimGame& game = GetGame(gameId);
  if (game.Finished()) throw WorldError("Game " + std::to_string(gameId) + " has finished");
  if (!game.Find(playerId)) {
    throw WorldError("Player " + std::to_string(playerId) + " does not play game " +
                     std::to_string(gameId));
  }
  for (SimGamePlayer& player : game.players) {
    // Every entry other than the named player gets the mirrored status, so one call finishes the
    // game for both sides.
    player.status = player.playerId == playerId ? status : OpponentStatus(status);
  }
  // The player to move ended the game.
  game.players[game.ToMove()].turnDate = now;
}

int World::StartGame(SimGame game) {
  // Every check runs before the insert, so a rejected game leaves the list untouched.
  if (FindGame(game.id)) throw WorldError("Game " + std::to_string(game.id) + " exists already");
  for (const SimGamePlayer& player : game.players) {
    if (!FindPlayer(player.playerId)) {
      throw WorldError("Game " + std::to_string(game.id) + " names unknown player " +
                       std::to_string(player.playerId));
    }
  }
  // Inserting at the lower bound keeps games ascending by id, which NextGameId and the id searches
  // rely on.
  auto at = std::lower_bound(games.begin(), games.end(), game.id,
                             [](const SimGame& g, int id) { return g.id < id; });
  return games.insert(at, std::move(game))->id;
}

void World::AddPlayer(SimPlayer player) {
  // A player with a known id replaces the stored one wholesale rather than being added a second
  // time.
  if (SimPlayer* existing = FindById(players, player.id)) {
    *existing = std::move(player);
  } else {
    players.push_back(std::move(player));
  }
}

}  // namespace tarn::sim
