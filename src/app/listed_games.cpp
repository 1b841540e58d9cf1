#include "app/listed_games.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "platform/xml.h"
#include "server/server_data_error.h"
#include "server/xml_tarn.h"

namespace tarn {

std::string ListedGames::ProblemText() const {
  if (problems.empty()) return {};
  std::string text = "Left out of the game list, since the server sent them unreadable:";
  for (const std::string& problem : problems) text += "\n" + problem;
  return text;
}

ListedGames ReadListedGames(TXMLTarn& client) {
  ListedGames list;
  list.games.reserve(static_cast<size_t>(client.GameCount));
  // Elements per game id, and the ids met more than once in the order they were met again: a
  // later element with an id met before is left out, so two games never mix into one row.
  std::unordered_map<int32_t, int> elementsOfId;
  std::vector<int32_t> repeatedIds;
  for (int i = 0; i < client.GameCount; ++i) {
    const XmlElement element = client.Document->Root().Child(i);
    const auto id = ParseWholeNumberIn<int32_t>(element.Attribute("id").value_or(""));
    if (id && ++elementsOfId[*id] > 1) {
      if (elementsOfId[*id] == 2) repeatedIds.push_back(*id);
      continue;
    }
    try {
      client.ReadGame(i);
      list.games.push_back(std::move(client.Game));
    } catch (const ServerDataError& error) {
      if (id) {
        list.unreadableIds.insert(*id);
        list.problems.push_back("Game " + std::to_string(*id) + ": " + error.what());
      } else {
        list.unreadableWithoutId = true;
        list.problems.push_back("Game number " + std::to_string(i + 1) + ": " + error.what());
      }
    }
  }
  for (const int32_t id : repeatedIds) {
    list.problems.push_back("Game " + std::to_string(id) + ": the list holds this id " +
                            std::to_string(elementsOfId[id]) +
                            " times; every element after the first is left out");
  }
  // An element under another game's id may stand for any stored game.
  if (!repeatedIds.empty()) list.unreadableWithoutId = true;
  client.ClearGame();
  return list;
}

}  // namespace tarn
