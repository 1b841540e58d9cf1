#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/records.h"

namespace tarn {

class TXMLTarn;

// The games of a loaded list that could be read, and what kept the others from it.
struct ListedGames {
  std::vector<TS_CURRGAME> games;
  std::vector<std::string> problems;  // one line per unreadable element
  std::unordered_set<int32_t> unreadableIds;
  // Some element left out could stand for any game: its id could not be read, or was another's.
  bool unreadableWithoutId = false;

  bool Complete() const { return problems.empty(); }
  // The one message that names every element left out; empty when none was.
  std::string ProblemText() const;
};

// Reads every game of the client's list before any row changes; an element that cannot be read
// is left out and named, so it hides none of the others. So is an element whose game id an
// earlier element of the list holds already.
ListedGames ReadListedGames(TXMLTarn& client);

}  // namespace tarn
