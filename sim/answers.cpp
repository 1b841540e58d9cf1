/*
 * Builds the simulated game server's answers: the XML interface modes, replay preparation and
 * replay files, a home page, error pages, and text rewrites that make a document faulty on purpose
 * (another encoding, a missing attribute, impossible dates, repeated game ids) or endless. Query
 * values are looked up by key, and a number must fill its whole text. A request with a missing key
 * or a bad number or date gets status 400 with the reason. Each rewrite works on the written text
 * with plain searches and returns a text it cannot apply to unchanged.
 */
#include "sim/answers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "sim/documents.h"

namespace tarn::sim {
namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr std::string_view kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Only the first occurrence is replaced; a text without it is left as it is.
void ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
  if (const size_t at = text.find(what); at != std::string::npos) {
    text.replace(at, what.size(), with);
  }
}

// The code point of the UTF-8 sequence at text[at], and its length; a stray byte stands for
// itself.
std::pair<char32_t, size_t> CodePointAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  // The length comes from the lead byte alone: below 0x80 is 1, 0xF0 and up is 4, 0xE0 and up is
  // 3, and every other byte, continuation bytes included, counts as 2.
  const size_t length = byte(0) < 0x80 ? 1 : byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : 2;
  if (length == 1 || at + length > text.size()) return {byte(0), 1};
  // The mask keeps the lead's payload bits (0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes), and each
  // following byte adds its low six bits; for example D0 96 gives 0x10 << 6 | 0x16 = U+0416.
  char32_t c = byte(0) & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
  return {c, length};
}

// ASCII stays; Cyrillic letters take their windows-1251 bytes; anything else becomes "?".
std::string Windows1251Text(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const auto [c, length] = CodePointAt(utf8, at);
    at += length;
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c >= 0x410 && c <= 0x44F) {
      // U+0410 to U+044F map in order onto 0xC0 to 0xFF, so U+0416 becomes 0xC6; a stray byte of
      // 0x80 and up lands in the "?" case.
      text += static_cast<char>(0xC0 + (c - 0x410));
    } else if (c == 0x401 || c == 0x451) {
      text += static_cast<char>(c == 0x401 ? 0xA8 : 0xB8);  // Ё and ё
    } else {
      text += '?';
    }
  }
  return text;
}

SimResponse Xml(std::string body) { return {200, kXmlContentType, std::move(body)}; }
// The reason ends with a newline so the plain-text body is one whole line.
SimResponse BadRequest(std::string reason) { return {400, kTextType, std::move(reason) + "\n"}; }

std::optional<std::string> Param(const QueryParams& query, const std::string& key) {
  auto it = query.find(key);
  if (it == query.end()) return std::nullopt;
  return it->second;
}

std::optional<int> ToInt(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A sign other than '-', spaces, trailing characters, an empty text or a value beyond int all
  // give nothing, so "12a" and "" are refused.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The ids of a "1,2,3" list, or nothing when one of them is no number.
std::optional<std::vector<int>> ToIdList(std::string_view text) {
  std::vector<int> ids;
  while (true) {
    const size_t comma = text.find(',');
    // An empty text, an empty item as in "1,,2", or a trailing comma fails here and refuses the
    // whole list; repeated ids are kept.
    std::optional<int> id = ToInt(text.substr(0, comma));
    if (!id) return std::nullopt;
    ids.push_back(*id);
    if (comma == std::string_view::npos) return ids;
    text.remove_prefix(comma + 1);
  }
}

// The players a faulty server answers with in place of those found.
std::vector<const SimPlayer*> Answered(const World& world, std::vector<const SimPlayer*> found,
                                       PlayerAnswer answer) {
  switch (answer) {
    case PlayerAnswer::Asked:
      break;
    case PlayerAnswer::Other:
      // In a world of one player the next one is the same.
      for (const SimPlayer*& player : found) {
        // The index is found from the pointer's place in the world's list and wraps, so with three
        // players the one at index 2 is answered as the one at index 0.
        player = &world.players[size_t(player - world.players.data() + 1) % world.players.size()];
      }
      break;
    case PlayerAnswer::Extra:
      // Only the first world player not yet found is added; when every player was found, nothing
      // is added.
      for (const SimPlayer& player : world.players) {
        if (std::find(found.begin(), found.end(), &player) == found.end()) {
          found.push_back(&player);
          break;
        }
      }
      break;
  }
  return found;
}

SimResponse PlayerInfo(const World& world, const QueryParams& query, PlayerAnswer answer) {
  std::vector<const SimPlayer*> found;
  // A user_name wins over a user_id given alongside it; an unknown alias or unknown ids leave the
  // list empty instead of failing.
  if (auto alias = Param(query, "user_name")) {
    if (const SimPlayer* player = world.FindPlayerByAlias(*alias)) found.push_back(player);
  } else if (auto idText = Param(query, "user_id")) {
    std::optional<std::vector<int>> ids = ToIdList(*idText);
    if (!ids) return BadRequest("user_id is not a list of numbers: " + *idText);
    for (int id : *ids) {
      if (const SimPlayer* player = world.FindPlayer(id)) found.push_back(player);
    }
  } else {
    return BadRequest("player_info needs user_name or user_id");
  }
  // The faulty answer, if any, is applied after the lookup, so it also acts on an empty result.
  return Xml(PlayerInfoDocument(Answered(world, std::move(found), answer)));
}

SimResponse Games(const World& world, const QueryParams& query, bool includeFinished) {
  const SimPlayer* player = nullptr;
  if (auto alias = Param(query, "user_name")) {
    player = world.FindPlayerByAlias(*alias);
  } else if (auto idText = Param(query, "user_id")) {
    std::optional<int> id = ToInt(*idText);
    if (!id) return BadRequest("user_id is not a number: " + *idText);
    player = world.FindPlayer(*id);
  } else {
    return BadRequest("a game list needs user_name or user_id");
  }
  std::optional<SimTime> from;
  if (auto fromText = Param(query, "fromdate")) {
    from = ParseServerTime(*fromText);
    if (!from) return BadRequest("fromdate is not a date: " + *fromText);
  }
  std::vector<const SimGame*> games;
  // An unknown player gives a games document with no games.
  if (player) {
    for (const SimGame& game : world.games) {
      if (!game.Find(player->id) || (game.Finished() && !includeFinished)) continue;
      // A game is dropped only when both its start and its last turn are before the date, so a
      // game started on May 20 and last played on June 3 stays in a list from June 1.
      if (from && game.startTime < *from && game.LastTurn() < *from) continue;
      games.push_back(&game);
    }
  }
  return Xml(GamesDocument(world, games));
}

}  // namespace

SimResponse AnswerXmlInterface(const World& world, const QueryParams& query, PlayerAnswer players) {
  // A missing mode reads as empty and falls through to the unknown-mode answer; the player answer
  // only affects player_info.
  const std::string mode = Param(query, "mode").value_or("");
  if (mode == "player_info") return PlayerInfo(world, query, players);
  if (mode == "games_current") return Games(world, query, false);
  if (mode == "games_all") return Games(world, query, true);
  if (mode == "tournament_list") return Xml(TournamentListDocument(world.tournaments));
  return BadRequest("unknown mode: " + mode);
}

SimResponse AnswerReplayPreparation(const World& world, const QueryParams& query) {
  std::optional<int> gameId = ToInt(Param(query, "game_id").value_or(""));
  // A missing act compares unequal, so the answer is "Error"; both outcomes are sent with status
  // 200.
  const bool known = Param(query, "act") == "getreplay" && gameId && world.FindGame(*gameId);
  return {200, kTextType, known ? "OK" : "Error"};
}

SimResponse AnswerReplayFile(const World& world, int gameId, int first, int second) {
  const SimGame* game = world.FindGame(gameId);
  // A replay can reach one turn past the further player; for turns 4 and 6 that is 7, so 6 to 7
  // exists and 7 to 8 does not. An equal pair also passes, since the difference may be zero.
  const int reached = game ? std::max(game->players[0].turn, game->players[1].turn) + 1 : -1;
  const bool exists = game && first >= 0 && second >= 0 && first <= reached && second <= reached &&
                      std::abs(first - second) <= 1;
  if (!exists) return {404, kTextType, "No such replay\n"};
  return {200, "application/octet-stream", ReplayBytes(gameId, first, second)};
}

SimResponse AnswerHomePage(const World& world) {
  const SimPlayer* monitored = world.FindPlayer(world.monitoredPlayerId);
  std::string body =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>TARN</title></head><body>\n"
      "<h1>TARN game server (simulated)</h1>\n<p>" +
      std::to_string(world.players.size()) + " players, " + std::to_string(world.games.size()) +
      " games, " + std::to_string(world.tournaments.size()) + " tournaments.</p>\n";
  if (monitored) {
    // The ampersand is escaped because it sits inside an HTML attribute.
    body += "<p><a href=\"/tarn/prokladko/xml_server_v2.php?mode=games_current&amp;user_id=" +
            std::to_string(monitored->id) + "\">Current games of player " +
            std::to_string(monitored->id) + "</a></p>\n";
  }
  body += "</body></html>\n";
  return {200, "text/html; charset=utf-8", std::move(body)};
}

std::string WithoutAnAttribute(std::string document) {
  // The position of the next element's start tag from `from`, past declarations, comments and
  // end tags.
  const auto nextStartTag = [&document](size_t from) {
    for (size_t at = document.find('<', from); at != std::string::npos;
         at = document.find('<', at + 1)) {
      // A '<' followed by '?', '!' or '/' is a declaration, comment or end tag and is skipped.
      if (at + 1 < document.size() &&
          std::string_view("?!/").find(document[at + 1]) == std::string_view::npos) {
        return at;
      }
    }
    return std::string::npos;
  };
  const size_t root = nextStartTag(0);
  if (root == std::string::npos) return document;
  const size_t rootEnd = document.find('>', root);
  // A root written <root/> has no children.
  if (rootEnd == std::string::npos || document[rootEnd - 1] == '/') return document;
  const size_t element = nextStartTag(rootEnd);
  if (element == std::string::npos) return document;
  // Values are written escaped, so neither '>' nor '"' occurs inside one.
  const size_t tagEnd = document.find('>', element);
  if (tagEnd == std::string::npos) return document;
  // The last double quote before the child's '>' closes its last attribute, the quote before it
  // opens the value, and the space before that starts the name; any of these found before the
  // child leaves the text unchanged.
  const size_t closingQuote = document.rfind('"', tagEnd);
  if (closingQuote == std::string::npos || closingQuote < element) return document;
  const size_t openingQuote = document.rfind('"', closingQuote - 1);
  const size_t nameStart = document.rfind(' ', openingQuote);
  if (openingQuote <= element || nameStart == std::string::npos || nameStart < element) {
    return document;
  }
  // From the space through the closing quote is removed, so <game id="1" tourney="0"/> becomes
  // <game id="1"/>.
  document.erase(nameStart, closingQuote + 1 - nameStart);
  return document;
}

SimResponse ErrorPageAnswer(ErrorForm form) {
  // Every form is sent with status 200 and the XML content type; Text is also what follows the
  // switch.
  switch (form) {
    case ErrorForm::MessageAttribute:
      return Xml("<error code=\"500\" message=\"Database down\"/>");
    case ErrorForm::Bare:
      return Xml("<Error/>");
    case ErrorForm::Text:
      break;
  }
  return Xml("<error code=\"500\">Internal server error</error>");
}

SimResponse InWindows1251(SimResponse response, bool declared) {
  // Only an exact match of the UTF-8 XML content type is converted.
  if (response.contentType != kXmlContentType) return response;
  std::string body = Windows1251Text(response.body);
  if (declared) {
    // The HTTP type loses its charset, so only the declaration names the encoding.
    ReplaceFirst(body, kUtf8Declaration, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
    return {response.status, "text/xml", std::move(body)};
  }
  // The declaration is removed together with its newline, and only the HTTP charset names the
  // encoding.
  ReplaceFirst(body, std::string(kUtf8Declaration) + "\n", "");
  return {response.status, "text/xml; charset=windows-1251", std::move(body)};
}

SimResponse InUnknownEncoding(SimResponse response) {
  if (response.contentType != kXmlContentType) return response;
  // Only the declaration changes; the body's bytes stay UTF-8.
  ReplaceFirst(response.body, kUtf8Declaration,
               "<?xml version=\"1.0\" encoding=\"x-tarn-unknown\"?>");
  response.contentType = "text/xml";
  return response;
}

std::string WithImpossibleTurnDates(std::string document) {
  constexpr std::string_view kTurnDate = "turn_date=\"";
  const size_t game = document.find("<game ");
  const size_t gameEnd = document.find("</game>", game);
  if (game == std::string::npos || gameEnd == std::string::npos) return document;
  // Replacing each value with one of the same length keeps gameEnd, found once before the loop,
  // pointing at the same place.
  for (size_t at = document.find(kTurnDate, game); at < gameEnd;
       at = document.find(kTurnDate, at + 1)) {
    const size_t value = at + kTurnDate.size();
    // Turn dates are written "YYYY-MM-DD hh:mm:ss", as long as the impossible one.
    document.replace(value, document.find('"', value) - value, "2008-02-30 25:61:61");
  }
  return document;
}

std::string WithTheFirstGameId(std::string document) {
  constexpr std::string_view kGameId = "<game id=\"";
  const size_t first = document.find(kGameId);
  if (first == std::string::npos) return document;
  const size_t firstValue = first + kGameId.size();
  // The first id is copied as text into every later game, so ids 7, 12 and 130 all become 7; the
  // lengths can differ, so each search restarts from the spot just replaced.
  const std::string id = document.substr(firstValue, document.find('"', firstValue) - firstValue);
  for (size_t at = document.find(kGameId, firstValue); at != std::string::npos;
       at = document.find(kGameId, at + 1)) {
    const size_t value = at + kGameId.size();
    document.replace(value, document.find('"', value) - value, id);
  }
  return document;
}

std::string_view EndlessGameList::Next() {
  // The returned view points into piece_ and is valid only until the next call.
  piece_.clear();
  // Only the first call opens the document, and no call closes it.
  if (nextId_ == 1) piece_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<games>\n";
  // Each call adds 200 self-closing games with consecutive ids, so the first call gives ids 1 to
  // 200 and the second 201 to 400.
  for (int i = 0; i < 200; ++i, ++nextId_) {
    piece_ += "<game id=\"" + std::to_string(nextId_) +
              "\" start_time=\"2008-06-01 12:00:00\" activeDeadline=\"2008-06-04 12:00:00\" "
              "passiveRemainingTime=\"0\" tourney=\"0\"/>\n";
  }
  return piece_;
}

std::string ReplayBytes(int gameId, int first, int second) {
  std::string bytes = "TARN replay of game " + std::to_string(gameId) + ", turns " +
                      std::to_string(first) + "-" + std::to_string(second) + "\n";
  // The seed mixes the three numbers, so any change to one gives other bytes.
  std::mt19937 random(uint32_t(gameId) * 2654435761u ^ uint32_t(first) * 40503u ^ uint32_t(second));
  // The size counts the header line too; game 5 gives 2053 bytes in all.
  const size_t size = 2048 + size_t(gameId % 1024);
  while (bytes.size() < size) bytes += char(random() & 0xFF);
  return bytes;
}

}  // namespace tarn::sim
