#pragma once

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarn::sim {

// Request keys, used for faults and request counts: a path, or the XML interface's path with
// "?mode=" and one mode.
inline constexpr const char* kXmlPath = "/tarn/prokladko/xml_server_v2.php";
inline constexpr const char* kReplayPreparationPath = "/tarn/get_replay.php";
inline constexpr const char* kReplayFilesPath = "/tarn/gamereplays/";
inline constexpr const char* kHomePath = "/";
std::string XmlModeKey(const std::string& mode);

// A way to misbehave on the requests of one key.
struct Fault {
  enum class Body {
    Intact,
    Malformed,         // the answer's text with a stray end tag: no longer well-formed XML
    Truncated,         // the length of the whole answer is announced, half of it is sent
    ClosedConnection,  // the connection is closed without any answer
    ErrorPage,         // status 200 and <error code="500">Internal server error</error>
    OtherPlayer,       // player_info: the next player of the world in place of each one asked
    ExtraPlayer,       // player_info: the players asked and one more
    Endless,           // <games>, then <game/> elements until the client or the server stops
    MissingAttribute,  // the first element inside the root without its last attribute
    ErrorMessage,      // status 200 and <error code="500" message="Database down"/>
    BareError,         // status 200 and <Error/>
    Windows1251,       // an XML answer in windows-1251, named by its declaration
    Charset1251,       // an XML answer in windows-1251, named only by the HTTP charset
    UnknownEncoding,   // an XML answer declared in an encoding no converter knows
    ImpossibleDate,    // the turn dates of a game list's first game are 2008-02-30 25:61:61
    SameGameId,        // every game of a game list with the first game's id
    EmptyBody,         // status 200 and nothing in the body
    NotFoundText,      // status 200, text/plain "File not found"
    PageAsFile,        // status 200, an HTML page sent as application/octet-stream
    UntypedPage,       // status 200, a byte order mark, blanks and an HTML page, no media type
    AsPlainText,       // the answer itself, but named text/plain
  };
  std::chrono::milliseconds delay{0};
  int status = 0;  // 0 keeps the answer's own status
  Body body = Body::Intact;
  int bytesPerSecond = 0;  // above 0: the answer goes out at this steady rate
};

// Faults by request key.
using FaultMap = std::map<std::string, Fault>;

// A fault or key whose text cannot be read; the text says why.
class FaultError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The written form of keys and faults, for scenarios and tarn-sim's options.
//
// A key is "mode=NAME" for one mode of the XML interface, or one of the request paths
// "/tarn/prokladko/xml_server_v2.php" (every mode), "/tarn/get_replay.php",
// "/tarn/gamereplays/" (every replay file) and "/" (the home page).
//
// A fault is one or more of these, joined by ",":
//   delay:MS             wait MS milliseconds before answering (up to 600000)
//   status:CODE          answer with HTTP status CODE (100 to 599)
//   slow:BYTES           send the answer at a steady BYTES a second
// and at most one of:
//   malformed            a stray end tag after the document
//   truncated            announce the whole length, send half, hang up
//   closed               close the connection without an answer
//   error_page           status 200 and <error code="500">Internal server error</error>
//   other_player         player_info answers with the next player of the world instead
//   extra_player         player_info answers with the players asked and one more
//   endless              a game list that never ends
//   missing_attribute    the first element inside the root lacks its last attribute
//   error_message        status 200 and <error code="500" message="Database down"/>
//   bare_error           status 200 and <Error/>
//   windows_1251         an XML answer in windows-1251, named by its declaration
//   charset_1251         an XML answer in windows-1251, named only by the HTTP charset
//   unknown_encoding     an XML answer declared in the encoding "x-tarn-unknown"
//   impossible_date      the turn dates of a game list's first game are 2008-02-30 25:61:61
//   same_game_id         every game of a game list takes the first game's id
//   empty                status 200 and an empty body
//   not_found_text       status 200 and a text/plain "File not found"
//   page_as_file         status 200 and an HTML page named application/octet-stream
//   untyped_page         status 200 and an HTML page after a byte order mark, no media type
//   as_plain_text        the answer as it is, named text/plain
// error_message to same_game_id change only XML answers, and the last two of them only game
// lists; empty to as_plain_text are for replay files.
// For example "delay:3000,status:503" or "endless,slow:200".
std::string ParseFaultKey(std::string_view text);
Fault ParseFault(std::string_view text);

}  // namespace tarn::sim
