#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "sim/world.h"

namespace tarn::sim {

// Decoded query values by key.
using QueryParams = std::multimap<std::string, std::string>;

inline constexpr const char* kXmlContentType = "text/xml; charset=utf-8";

struct SimResponse {
  int status = 200;
  std::string contentType;
  std::string body;
};

// Whom player_info answers with: the players asked, or on purpose someone else, so a client that
// does not check the ids it gets back is caught.
enum class PlayerAnswer {
  Asked,
  Other,  // the next player of the world's list in place of each player found
  Extra,  // the players found and the first other player of the world
};

// "/tarn/prokladko/xml_server_v2.php": the modes player_info, games_current, games_all and
// tournament_list. An unknown player gives a root without children; an unknown mode, a missing
// key or a value that is no number or date gives 400 with the reason.
SimResponse AnswerXmlInterface(const World& world, const QueryParams& query,
                               PlayerAnswer players = PlayerAnswer::Asked);
// "/tarn/get_replay.php?act=getreplay&game_id=N": "OK" for a known game, else "Error".
SimResponse AnswerReplayPreparation(const World& world, const QueryParams& query);
// "/tarn/gamereplays/game_ID_FIRST_SECOND.rep": the replay of a known game between two adjacent
// turns it has reached, else 404.
SimResponse AnswerReplayFile(const World& world, int gameId, int first, int second);
SimResponse AnswerHomePage(const World& world);
// What some servers send in place of a document: status 200 with an <error> root, which tells
// what went wrong in its text, in its message attribute, or not at all.
enum class ErrorForm { Text, MessageAttribute, Bare };
SimResponse ErrorPageAnswer(ErrorForm form = ErrorForm::Text);

// An XML answer in windows-1251 (Cyrillic letters; any other character beyond ASCII becomes "?"),
// the encoding named by the document's declaration, or only by the HTTP charset. Any other answer
// is returned as it is.
SimResponse InWindows1251(SimResponse response, bool declared);
// An XML answer whose declaration names an encoding that no converter knows.
SimResponse InUnknownEncoding(SimResponse response);

// A game list whose first game has turn dates that are no calendar date and time; any other text
// is returned as it is.
std::string WithImpossibleTurnDates(std::string document);
// A game list whose games all carry the first game's id; any other text is returned as it is.
std::string WithTheFirstGameId(std::string document);

// The document with the last attribute of the first element inside its root left out, so a
// client that reads an attribute without checking it is there is caught. A text without such an
// element (a plain-text answer, a root without children) is returned as it is.
std::string WithoutAnAttribute(std::string document);

// A game list that never ends: each call gives the next piece, the document's start first.
class EndlessGameList {
 public:
  std::string_view Next();

 private:
  int64_t nextId_ = 1;
  std::string piece_;
};

// The bytes of a replay file; the same numbers always give the same bytes.
std::string ReplayBytes(int gameId, int first, int second);

}  // namespace tarn::sim
