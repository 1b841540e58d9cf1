/*
 * Runs the curl-backed Http against a local simulated game server, whose faults are set per path
 * or per XML mode, and checks the kind and message of each HttpError. Each fixture test starts the
 * server, makes a temporary folder named after its port and removes both afterwards. The client's
 * limits (2 s to connect, a stall under 1000 bytes a second for 1 s, 100000 bytes of text, 120000
 * bytes of file) are set against the demo world's sizes. The cases cover bodies, downloads,
 * existing names, disk and size limits, stalls, cancelling, statuses and failed connections.
 */
#include "platform/http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/xml.h"
#include "sim/answers.h"
#include "sim/scenario.h"
#include "sim/sim_server.h"
#include "support/file_size_limit.h"

namespace tarn {
namespace {

using namespace std::chrono_literals;
using sim::Fault;
using ::testing::HasSubstr;

// The kind and message of a caught HttpError; left default when nothing was thrown.
struct Failure {
  HttpError::Kind kind;
  std::string message;
};

// Runs the request and returns the HttpError it throws; if it returns normally, a nonfatal failure
// is recorded and an empty Failure returned, so the caller's own checks fail too. Exceptions of
// other types leave the test.
Failure FailureOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const HttpError& error) {
    return {error.kind(), error.what()};
  }
  ADD_FAILURE() << "the request succeeded";
  return {};
}

// Reads the whole file as bytes; a missing file reads as an empty string, because inserting from a
// buffer that yields no characters leaves the output empty.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Start();
    // The port in the name keeps the folders of servers running at the same time apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("tarn_http_test_" + std::to_string(server_.Port()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    server_.Stop();
    std::filesystem::remove_all(dir_);
  }
  std::string Url(const std::string& pathAndQuery) const {
    return server_.BaseUrl() + pathAndQuery;
  }

  sim::SimServer server_{sim::DemoWorld()};
  // The demo's games_all list (168 KB) is over both size limits, half of it under them.
  std::unique_ptr<Http> http_ = MakeCurlHttp({.connectTimeout = 2000ms,
                                              .stallBytesPerSecond = 1000,
                                              .stallTime = 1s,
                                              .maxTextBytes = 100000,
                                              .maxFileBytes = 120000});
  std::filesystem::path dir_;
};

TEST_F(CurlHttpTest, GetTextReturnsTheBody) {
  EXPECT_THAT(http_->GetText(Url("/")), HasSubstr("TARN game server"));
  std::string games =
      http_->GetText(Url("/tarn/prokladko/xml_server_v2.php?mode=games_current&user_id=1001"));
  // games_current for user 1001 holds 10 games in the demo world.
  EXPECT_EQ(XmlDocument::Parse(games)->Root().ChildCount(), 10);
}

TEST_F(CurlHttpTest, GetToFileCreatesTheFileWithTheBodyAndTellsItsType) {
  const auto file = dir_ / "52001_Vesper_Kestrel.rep";
  // GetToFile returns the media type of the answer.
  EXPECT_EQ(http_->GetToFile(Url("/tarn/gamereplays/game_52001_14_14.rep"), file),
            "application/octet-stream");
  EXPECT_EQ(ReadFile(file), sim::ReplayBytes(52001, 14, 14));
}

TEST_F(CurlHttpTest, GetToFileNeverWritesThroughANameThatExists) {
  // Whatever has the name, another file or a link (to a file, or to none yet), stays as it is,
  // and so does what a link leads to: nothing is asked of the server.
  const auto other = dir_ / "other file";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a file", [](const auto& file) { std::ofstream(file) << "a file of its own"; }},
      {"a link to a file", [&](const auto& file) { std::filesystem::create_symlink(other, file); }},
      {"a link to nothing",
       [&](const auto& file) { std::filesystem::create_symlink(dir_ / "nothing", file); }},
  };
  // Each case starts afresh: other is rewritten, the name made, and its content and kind kept to
  // compare after the refused download.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(other) << "another file";
    const auto file = dir_ / "52001.rep.download";
    c.make(file);
    // ReadFile follows links, so a link to nothing reads as empty.
    const std::string before = ReadFile(file);
    // symlink_status looks at the name itself, not at a link's target, so a link must still be a
    // link afterwards.
    const auto type = std::filesystem::symlink_status(file).type();
    const Failure failure =
        FailureOf([&] { http_->GetToFile(Url("/tarn/gamereplays/game_52001_14_14.rep"), file); });
    EXPECT_EQ(failure.kind, HttpError::Kind::LocalFile);
    EXPECT_THAT(failure.message, HasSubstr("Cannot create file " + file.string()));
    // The message carries the system's text for EEXIST, the error of a creation refused because
    // the name exists.
    EXPECT_THAT(failure.message, HasSubstr(std::strerror(EEXIST)));
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
    EXPECT_EQ(ReadFile(other), "another file");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nothing"));
    // The file is created before the transfer starts, so a refused name means no request reaches
    // the server.
    EXPECT_EQ(server_.RequestCount(sim::kReplayFilesPath), 0);
    // Removed so the next case can put its own kind of thing under the name.
    std::filesystem::remove(file);
  }
}

TEST_F(CurlHttpTest, ADownloadTheDiskCannotHoldSaysWhyAndLeavesNoFile) {
  const auto file = dir_ / "52001.rep";
  const std::string url = Url("/tarn/gamereplays/game_52001_14_14.rep");
  Failure failure;
  {
    // With writes past 1000 bytes refused, the download fails with EFBIG partway and the partly
    // written file must be gone.
    const testing::FileSizeLimit limit(1000);  // the replay has over 2 KB
    failure = FailureOf([&] { http_->GetToFile(url, file); });
  }
  EXPECT_EQ(failure.kind, HttpError::Kind::LocalFile);
  // The message names the file, the URL and the system's reason.
  EXPECT_EQ(failure.message,
            "Cannot write file " + file.string() + " for " + url + ": " + std::strerror(EFBIG));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CurlHttpTest, FaultsAreRecognisableFailuresNamingTheUrl) {
  const std::string url = Url("/tarn/prokladko/xml_server_v2.php?mode=tournament_list");
  struct Case {
    Fault fault;
    HttpError::Kind kind;
    const char* text;
  };
  // A 302 counts as a failure, not as a redirect to follow; a 5 s delay sends nothing for longer
  // than the 1 s stall time, so it ends as a Timeout.
  for (const Case& c : {
           Case{{.status = 500}, HttpError::Kind::Status, "HTTP 500"},
           Case{{.status = 302}, HttpError::Kind::Status, "HTTP 302"},
           Case{{.delay = 5000ms},
                HttpError::Kind::Timeout,
                "stalled: under 1000 bytes a second for 1 s"},
           Case{{.body = Fault::Body::ClosedConnection},
                HttpError::Kind::BrokenTransfer,
                "closed without an answer"},
           Case{{.body = Fault::Body::Truncated}, HttpError::Kind::BrokenTransfer, "broken off"},
       }) {
    server_.SetFault(sim::XmlModeKey("tournament_list"), c.fault);
    Failure failure = FailureOf([&] { http_->GetText(url); });
    EXPECT_EQ(failure.kind, c.kind) << c.text;
    EXPECT_THAT(failure.message, HasSubstr(url));
    EXPECT_THAT(failure.message, HasSubstr(c.text));
  }
  // With the fault cleared the same URL succeeds, so a failed request leaves the client usable.
  server_.ClearFaults();
  EXPECT_NO_THROW(http_->GetText(url));
}

TEST_F(CurlHttpTest, LimitsStopTheTransferAndAreNamed) {
  // games_all is about 168 KB, over both limits; games_current is small.
  const std::string list = Url("/tarn/prokladko/xml_server_v2.php?mode=games_all&user_id=1001");
  const std::string small =
      Url("/tarn/prokladko/xml_server_v2.php?mode=games_current&user_id=1001");
  const std::string stalled =
      "The transfer from " + small + " stalled: under 1000 bytes a second for 1 s";
  const std::string textTooLarge =
      "The answer from " + list + " is over the limit of 100000 bytes for a document";
  const std::string fileTooLarge =
      "The answer from " + list + " is over the limit of 120000 bytes for a file";
  struct Case {
    const char* what;
    Fault fault;
    std::string url;
    bool toFile;
    HttpError::Kind kind;
    std::string message;
  };
  // 200 bytes a second is under the 1000-byte stall rate, so both text and download stall; an
  // endless body is cut at the limit of its target, 100000 bytes for text and 120000 for a file.
  const Case cases[] = {
      {"a line slower than the limit",
       {.bytesPerSecond = 200},
       small,
       false,
       HttpError::Kind::Timeout,
       stalled},
      {"a download on a line slower than the limit",
       {.bytesPerSecond = 200},
       small,
       true,
       HttpError::Kind::Timeout,
       stalled},
      {"a list without end",
       {.body = Fault::Body::Endless},
       list,
       false,
       HttpError::Kind::TooLarge,
       textTooLarge},
      {"a download without end",
       {.body = Fault::Body::Endless},
       list,
       true,
       HttpError::Kind::TooLarge,
       fileTooLarge},
      // Half of the announced length is sent: only a look at the announced size refuses it.
      {"an announced size over the limit",
       {.body = Fault::Body::Truncated},
       list,
       false,
       HttpError::Kind::TooLarge,
       textTooLarge},
      {"a download of an announced size over the limit",
       {.body = Fault::Body::Truncated},
       list,
       true,
       HttpError::Kind::TooLarge,
       fileTooLarge},
  };
  const auto file = dir_ / "list.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fault is set on the whole XML path, so both list URLs carry it.
    server_.SetFault(sim::kXmlPath, c.fault);
    Failure failure = FailureOf([&] {
      if (c.toFile) {
        http_->GetToFile(c.url, file);
      } else {
        http_->GetText(c.url);
      }
    });
    EXPECT_EQ(failure.kind, c.kind);
    EXPECT_EQ(failure.message, c.message);
    // No case may leave list.xml behind, a download cut off partway included.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// At 4000 bytes a second the 5.6 KB list takes about 1.4 s, longer than the 1 s stall time, and at
// 2500 bytes a second the 2.8 KB replay takes about 1.1 s; both stay above 1000 bytes a second, so
// neither counts as stalled.
TEST_F(CurlHttpTest, SlowButSteadyLineTakesLongerThanTheStallTimeAndCompletes) {
  const std::string list = Url("/tarn/prokladko/xml_server_v2.php?mode=games_current&user_id=1001");
  const std::string replay = Url("/tarn/gamereplays/game_52001_14_14.rep");
  const std::string intactList = http_->GetText(list);
  server_.SetFault(sim::XmlModeKey("games_current"), {.bytesPerSecond = 4000});  // 5.6 KB
  EXPECT_EQ(http_->GetText(list), intactList);
  server_.SetFault(sim::kReplayFilesPath, {.bytesPerSecond = 2500});  // 2.8 KB
  const auto file = dir_ / "52001.rep";
  http_->GetToFile(replay, file);
  EXPECT_EQ(ReadFile(file), sim::ReplayBytes(52001, 14, 14));
}

TEST_F(CurlHttpTest, CancelStopsAHangingRequestAndTheNextOneWorks) {
  std::atomic<bool> cancel = false;
  // No stall limit in reach: only the cancel can end these requests soon.
  auto http = MakeCurlHttp({.cancel = &cancel});
  const std::string url = Url("/tarn/prokladko/xml_server_v2.php?mode=tournament_list");
  const std::string key = sim::XmlModeKey("tournament_list");
  const auto file = dir_ / "tournaments.xml";
  for (const bool toFile : {false, true}) {
    SCOPED_TRACE(toFile ? "GetToFile" : "GetText");
    // A 30 s delay keeps the request hanging far longer than the test waits.
    server_.SetFault(key, {.delay = 30s});
    const int before = server_.RequestCount(key);
    // The flag is raised only once the server has seen the request, so the cancel hits a request
    // already in flight.
    std::thread canceller([&] {
      while (server_.RequestCount(key) == before) std::this_thread::sleep_for(5ms);
      cancel = true;
    });
    auto request = [&] {
      if (toFile) {
        http->GetToFile(url, file);
      } else {
        http->GetText(url);
      }
    };
    Failure failure = FailureOf(request);
    // Joined before checking so the thread never outlives the flag it writes.
    canceller.join();
    EXPECT_EQ(failure.kind, HttpError::Kind::Cancelled);
    EXPECT_EQ(failure.message, "The request to " + url + " was cancelled");
    EXPECT_FALSE(std::filesystem::exists(file));

    server_.ClearFaults();
    // A request made with the flag still up fails at once: the count stays one over before, that
    // one being the hanging request.
    EXPECT_EQ(FailureOf(request).kind, HttpError::Kind::Cancelled);  // while the flag is up
    EXPECT_EQ(server_.RequestCount(key), before + 1);
    // Lowering the flag lets the next request through on the same client.
    cancel = false;
    EXPECT_NO_THROW(request());
  }
  // The last request of the GetToFile round wrote the list to the file.
  EXPECT_THAT(ReadFile(file), HasSubstr("<tournaments>"));
}

TEST_F(CurlHttpTest, UnknownPathIsAStatusFailure) {
  Failure failure = FailureOf([&] { http_->GetText(Url("/tarn/nothing.php")); });
  EXPECT_EQ(failure.kind, HttpError::Kind::Status);
  EXPECT_THAT(failure.message, HasSubstr("HTTP 404"));
}

// Both a 500 status and a body cut short must leave no file; FailureOf's result is not needed,
// only the file's absence.
TEST_F(CurlHttpTest, FailedDownloadLeavesNoFile) {
  const auto file = dir_ / "52001.rep";
  for (Fault fault : {Fault{.status = 500}, Fault{.body = Fault::Body::Truncated}}) {
    server_.SetFault(sim::kReplayFilesPath, fault);
    FailureOf([&] { http_->GetToFile(Url("/tarn/gamereplays/game_52001_14_14.rep"), file); });
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// A file in a missing folder cannot be created, so GetToFile fails with LocalFile before asking
// the server.
TEST_F(CurlHttpTest, UncreatableFileFailsBeforeAnyRequest) {
  const auto file = dir_ / "missing folder" / "52001.rep";
  Failure failure =
      FailureOf([&] { http_->GetToFile(Url("/tarn/gamereplays/game_52001_14_14.rep"), file); });
  EXPECT_EQ(failure.kind, HttpError::Kind::LocalFile);
  EXPECT_THAT(failure.message, HasSubstr(file.string()));
  EXPECT_EQ(server_.RequestCount(sim::kReplayFilesPath), 0);
}

// HttpXmlLoader turns a malformed body into an XmlLoadError naming the URL.
TEST_F(CurlHttpTest, MalformedDocumentIsAnXmlLoadError) {
  server_.SetFault(sim::kXmlPath, {.body = Fault::Body::Malformed});
  HttpXmlLoader loader(*http_);
  const std::string url = Url("/tarn/prokladko/xml_server_v2.php?mode=player_info&user_id=1001");
  EXPECT_THAT([&] { loader.Load(url); }, ::testing::ThrowsMessage<XmlLoadError>(HasSubstr(url)));
}

// Nothing listens on port 1 of the loopback, so the connection is refused at once and reported as
// NoConnection.
TEST(CurlHttpNoServerTest, NothingListeningIsNoConnection) {
  auto http = MakeCurlHttp();
  const std::string url = "http://127.0.0.1:1/tarn/x";
  Failure failure = FailureOf([&] { http->GetText(url); });
  EXPECT_EQ(failure.kind, HttpError::Kind::NoConnection);
  EXPECT_EQ(failure.message, "Cannot connect to " + url + ": Connection refused");
}

// A listener whose queue of connections is full: the next connection is not taken.
class FullListener {
 public:
  // Binds to port 0 so the system picks a free port, read back through getsockname, listens with a
  // backlog of 0 and fills the queue with three connections, so a further connect waits
  // unanswered.
  FullListener() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      // A failed setup is recorded, but construction goes on.
      ADD_FAILURE() << "no listener";
    }
    port_ = ntohs(address.sin_port);
    for (int& filler : fillers_) {
      filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      // Nonblocking, so each connect returns at once instead of waiting on the full queue; its
      // result is not checked.
      connect(filler, reinterpret_cast<sockaddr*>(&address), size);
    }
  }
  // Closing the fillers and the listener frees the port.
  ~FullListener() {
    for (int filler : fillers_) close(filler);
    close(listener_);
  }
  int Port() const { return port_; }

 private:
  int listener_;
  int fillers_[3] = {};
  int port_ = 0;
};

// With the queue full the connect is never taken, so the 300 ms connect timeout ends it as a
// Timeout naming that limit.
TEST(CurlHttpNoServerTest, ConnectionNotTakenInTimeNamesTheConnectLimit) {
  FullListener listener;
  auto http = MakeCurlHttp({.connectTimeout = 300ms});
  const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/tarn/x";
  Failure failure = FailureOf([&] { http->GetText(url); });
  EXPECT_EQ(failure.kind, HttpError::Kind::Timeout);
  EXPECT_EQ(failure.message, "Cannot connect to " + url + " within 300 ms");
}

}  // namespace
}  // namespace tarn
