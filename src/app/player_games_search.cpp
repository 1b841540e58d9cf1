#include "app/player_games_search.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "app/listed_games.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/dialogs.h"
#include "server/server_fetch.h"
#include "store/db_monitor.h"
#include "store/filter_expression.h"

namespace tarn {
namespace {

GameListMode SearchMode(bool allGames, bool since) {
  if (since) return allGames ? GameListMode::AllGamesSince : GameListMode::CurrentGamesSince;
  return allGames ? GameListMode::AllGames : GameListMode::CurrentGames;
}

// A competitor's alias as the list's look-up compares it: letter case ignored.
std::string FoldedAlias(std::string_view alias) {
  std::string folded(alias);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The fields of a from-date: year, month, day, hour, minute, second, as typed between the
// separators. The masked box keeps its blanks in place, so "2024-05-01   :  :  " is a date
// without a time; typed freely the time may be left out or written without seconds.
std::optional<std::array<std::string_view, 6>> FromDateFields(std::string_view text) {
  static constexpr std::string_view kMask = "0000-99-99 90:00:00";
  std::array<std::string_view, 6> fields{};
  if (text.size() == kMask.size() && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
      text[13] == ':' && text[16] == ':') {
    static constexpr size_t kStarts[] = {0, 5, 8, 11, 14, 17};
    static constexpr size_t kLengths[] = {4, 2, 2, 2, 2, 2};
    for (size_t i = 0; i < fields.size(); ++i) {
      fields[i] = TrimBlanks(text.substr(kStarts[i], kLengths[i]));
    }
    return fields;
  }
  text = TrimBlanks(text);
  const size_t blank = text.find(' ');
  const std::string_view date = text.substr(0, blank);
  const std::string_view time =
      blank == std::string_view::npos ? std::string_view{} : TrimBlanks(text.substr(blank));
  auto split = [](std::string_view part, char separator, std::string_view* out, size_t most) {
    size_t count = 0;
    while (!part.empty()) {
      if (count == most) return size_t{most + 1};
      const size_t at = part.find(separator);
      out[count++] = part.substr(0, at);
      if (at == std::string_view::npos) break;
      part.remove_prefix(at + 1);
      if (part.empty()) return size_t{most + 1};  // a separator with nothing after it
    }
    return count;
  };
  if (split(date, '-', &fields[0], 3) != 3) return std::nullopt;
  const size_t timeFields = split(time, ':', &fields[3], 3);
  if (timeFields == 1 || timeFields > 3) return std::nullopt;
  if (timeFields == 2) fields[5] = "0";
  return fields;
}

}  // namespace

PlayerGamesSearch::PlayerGamesSearch(ServerContext context) : context_(std::move(context)) {}

PlayerGamesSearch::~PlayerGamesSearch() = default;

bool PlayerGamesSearch::SearchKeyChanged(const std::string& alias, GameListMode mode) const {
  return alias != previousAlias_ || mode != previousMode_;
}

std::optional<DateTime> PlayerGamesSearch::ReadFromDate(const std::string& text) {
  if (text == PlayerGamesQuery::kEmptyFromDate) return std::nullopt;
  const auto invalid = [&text] {
    return std::runtime_error("'" + text + "' is not a valid date and time");
  };
  const auto fields = FromDateFields(text);
  if (!fields) throw invalid();
  // A time left blank as a whole is midnight; a part of one left blank is no time.
  const bool noTime = std::all_of(fields->begin() + 3, fields->end(),
                                  [](std::string_view field) { return field.empty(); });
  std::array<int, 6> numbers{};
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i >= 3 && noTime) break;
    const std::string_view field = (*fields)[i];
    const bool digits =
        !field.empty() && field.size() <= 4 &&
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) throw invalid();
    numbers[i] = static_cast<int>(*ParseWholeNumber(field));
  }
  const auto date =
      DateTime::FromFields(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
  if (!date) throw invalid();
  return date;
}

std::string PlayerGamesSearch::TodayFromDate(DateTime now) {
  return now.Format("yyyy-MM-dd") + " 00:00:00";
}

std::function<void(ServerFetch&)> PlayerGamesSearch::FetchFor(const PlayerGamesQuery& query) const {
  if (query.alias.empty()) return {};
  std::optional<DateTime> fromDate;
  try {
    fromDate = ReadFromDate(query.fromDate);
  } catch (const std::exception&) {
    return {};  // the search itself says what is wrong with the date
  }
  const GameListMode mode = SearchMode(query.allGames, fromDate.has_value());
  if (!SearchKeyChanged(query.alias, mode)) return {};
  return [alias = query.alias, mode, from = fromDate.value_or(DateTime())](ServerFetch& fetch) {
    fetch.PlayerAndGames(alias, mode, from);
  };
}

std::string PlayerGamesSearch::FetchDescription(const PlayerGamesQuery& query) {
  return std::string("Fetching ") + (query.allGames ? "all" : "current") + " games of " +
         query.alias;
}

bool PlayerGamesSearch::ButtonSearchPlayerClick(const PlayerGamesQuery& query) {
  if (query.alias.empty()) return false;
  const std::optional<DateTime> fromDate = ReadFromDate(query.fromDate);
  const GameListMode mode = SearchMode(query.allGames, fromDate.has_value());
  const bool isNew = SearchKeyChanged(query.alias, mode);
  if (isNew) {
    // The old games, the old client and the remembered key stay until the server has answered,
    // so a search that failed leaves the page as it was and can be repeated as it was.
    std::unique_ptr<TXMLTarn> client =
        TXMLTarn::Create(context_, query.alias, mode, fromDate.value_or(DateTime()));
    if (!client->LookupFailure.empty()) return false;
    // A grid over the games follows thousands of deletions as one change.
    const TableBatch batch(context_.db.PlayerGames);
    context_.db.PlayerGames.SetFiltered(false);
    context_.db.PlayerGames.DeleteAll();
    searchClient_ = std::move(client);
    // An unknown player has no spelling of the server's: the typed one is kept.
    previousAlias_ =
        searchClient_->Player.alies.empty() ? query.alias : searchClient_->Player.alies;
    previousMode_ = mode;
    ShowPlayerState(*searchClient_);
    ShowPlayerInfo(*searchClient_);
  }
  if (searchClient_) FilterPlayerGames(*searchClient_, isNew, query);
  return true;
}

void PlayerGamesSearch::ShowPlayerState(const TXMLTarn& client) {
  labels_.glicko = client.Player.score_glicko;
  labels_.score = std::to_string(client.Player.score_exp);
  switch (client.Mode) {
    case GameListMode::CurrentGames:
    case GameListMode::CurrentGamesSince:
      labels_.currentGames = std::to_string(client.GameCount);
      labels_.totalGames = "-";
      break;
    case GameListMode::AllGames:
    case GameListMode::AllGamesSince:
      labels_.totalGames = std::to_string(client.GameCount);
      break;
    case GameListMode::None:
      break;
  }
}

void PlayerGamesSearch::ShowPlayerInfo(const TXMLTarn& client) {
  labels_.infoCaption = "Player Info - " + std::to_string(client.Player.player_id);
  labels_.name = client.Player.name;
  labels_.country = client.Player.country;
  labels_.email = client.Player.email;
  labels_.lastLogin = client.Player.last_login;
  labels_.regDate = client.Player.reg_date;
}

void PlayerGamesSearch::StoreGames(TXMLTarn& client) {
  ListedGames listed = ReadListedGames(client);
  // Every game is read: the server's document, several times the size of the rows it gave, is
  // not needed by the narrowing searches that follow.
  client.Document.reset();
  competitors_.clear();
  std::unordered_set<std::string> listedCompetitors;
  int running = 0;
  for (TS_CURRGAME& game : listed.games) {
    if (listedCompetitors.insert(FoldedAlias(game.competitor_name)).second) {
      competitors_.push_back(game.competitor_name);
    }
    running += game.game_status == 1;
    context_.db.MergePlayerGame(std::move(game));
  }
  labels_.currentGames = std::to_string(running);
  std::stable_sort(
      competitors_.begin(), competitors_.end(),
      [](const std::string& a, const std::string& b) { return FoldedAlias(a) < FoldedAlias(b); });
  // The readable games are kept and shown; the others are named once.
  if (!listed.Complete()) context_.dialogs.ShowError(listed.ProblemText());
}

std::string PlayerGamesSearch::FilterText(const PlayerGamesQuery& query) const {
  std::string text = "player_name = " + QuoteFilterConstant(previousAlias_);
  if (!query.competitor.empty()) {
    text += " AND competitor_name = " + QuoteFilterConstant(query.competitor);
  }
  if (!query.map.empty()) text += " AND map_name = " + QuoteFilterConstant(query.map);
  if (!(query.pl && query.fnu)) {
    if (!query.pl && !query.fnu) context_.dialogs.ShowMessage("Side can not be empty");
    text += query.fnu ? " AND own_side = 'fnu'" : " AND own_side = 'pl'";
  }
  return text;
}

void PlayerGamesSearch::FilterPlayerGames(TXMLTarn& client, bool isNew,
                                          const PlayerGamesQuery& query) {
  Table& games = context_.db.PlayerGames;
  // A grid over the games follows thousands of merges and the new filter as one change.
  const TableBatch batch(games);
  games.SetFiltered(false);
  if (isNew) StoreGames(client);
  games.SetIndexName("GameIdIndex");
  games.SetFilter(FilterText(query));
  games.SetFiltered(true);
  ShowGameStatistics();
}

void PlayerGamesSearch::ShowGameStatistics() {
  Table& games = context_.db.PlayerGames;
  const int status = games.FieldIndex("game_status");
  int running = 0, won = 0, drawn = 0, lost = 0;
  for (int position = 0; position < games.RecordCount(); ++position) {
    switch (games.FieldAt(position, status).AsInt()) {
      case 1:
        ++running;
        break;
      case 2:
        ++won;
        break;
      case 3:
        ++drawn;
        break;
      case 4:
      case 5:
      case 6:
        ++lost;
        break;
      default:
        break;
    }
  }
  labels_.selectedGames = std::to_string(running + won + drawn + lost);
  labels_.winnings = std::to_string(won);
  labels_.draws = std::to_string(drawn);
  labels_.defeats = std::to_string(lost);
  games.SetRecNo(1);
}

}  // namespace tarn
