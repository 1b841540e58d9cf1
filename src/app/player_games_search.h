#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "server/xml_tarn.h"

namespace tarn {

class ServerFetch;

// What the "Player Games" page asks for: its text boxes and check boxes as they stand.
struct PlayerGamesQuery {
  static constexpr const char* kEmptyFromDate = "    -  -     :  :  ";

  std::string alias;
  bool allGames = false;                  // "All games" rather than "Current games"
  std::string fromDate = kEmptyFromDate;  // the masked box's text
  std::string competitor;
  std::string map;
  bool pl = true;
  bool fnu = true;
};

// What the page's player and statistics boxes show.
struct PlayerGamesLabels {
  std::string infoCaption = "Player Info";
  std::string name;
  std::string country;
  std::string email;
  // Written by the view in its own date format; nothing until a player was shown.
  std::optional<DateTime> lastLogin;
  std::optional<DateTime> regDate;
  std::string glicko;
  std::string score;
  std::string currentGames;
  std::string totalGames;
  std::string selectedGames = "0";
  std::string winnings = "0";
  std::string draws = "0";
  std::string defeats = "0";
};

// The search of any player's games: fetches his details and a game list, keeps the games in
// PlayerGames, narrows them by competitor, map and side and sums them up. The server finds a
// player whatever the letter case of the alias typed, so the games are narrowed, and the search
// remembered, by the alias as the server spells it. A search with the alias and range of the
// previous one fetches nothing and only narrows again. Errors are thrown with their message; a
// failed search changes nothing, so it can be repeated as it was.
class PlayerGamesSearch {
 public:
  explicit PlayerGamesSearch(ServerContext context);
  ~PlayerGamesSearch();

  // True when the games shown are now those of the query's player, fetched or narrowed again;
  // false for an empty alias or a player the server could not be asked for (reported).
  bool ButtonSearchPlayerClick(const PlayerGamesQuery& query);
  // The alias of the last search the server answered, as the server spells it; the alias box
  // shows it after a search.
  const std::string& SearchedAlias() const { return previousAlias_; }
  // What a search of the query will ask the server, to be fetched ahead of it: nothing when it
  // only narrows the games of the last one (or cannot run).
  std::function<void(ServerFetch&)> FetchFor(const PlayerGamesQuery& query) const;
  // "Fetching all games of Vesper", for a status line.
  static std::string FetchDescription(const PlayerGamesQuery& query);

  // True when the alias (compared exactly) or the mode differs from those of the last search the
  // server answered.
  bool SearchKeyChanged(const std::string& alias, GameListMode mode) const;
  // The from-date box's text as a date and time; nothing for the empty mask. Throws "'%s' is not
  // a valid date and time" for any other text that is not one.
  static std::optional<DateTime> ReadFromDate(const std::string& text);
  // The from-date box's text after "Today" was checked.
  static std::string TodayFromDate(DateTime now);

  void FilterPlayerGames(TXMLTarn& client, bool isNew, const PlayerGamesQuery& query);
  void ShowPlayerState(const TXMLTarn& client);
  void ShowPlayerInfo(const TXMLTarn& client);
  void ShowGameStatistics();

  const PlayerGamesLabels& Labels() const { return labels_; }
  // The competitors of the last fetched list, each once whatever its letter case, sorted.
  const std::vector<std::string>& Competitors() const { return competitors_; }
  const TXMLTarn* SearchClient() const { return searchClient_.get(); }

 private:
  void StoreGames(TXMLTarn& client);
  std::string FilterText(const PlayerGamesQuery& query) const;

  ServerContext context_;
  std::unique_ptr<TXMLTarn> searchClient_;
  std::string previousAlias_;
  GameListMode previousMode_ = GameListMode::CurrentGames;
  PlayerGamesLabels labels_;
  std::vector<std::string> competitors_;
};

}  // namespace tarn
