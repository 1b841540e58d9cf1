// Faults in their written form, as scenarios and tarn-sim's options give them.
#include "sim/fault.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/sim_options.h"

namespace tarn::sim {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// Compares the four fields one by one, so a mismatch reports which field differs.
void ExpectSame(const Fault& actual, const Fault& expected) {
  EXPECT_EQ(actual.delay, expected.delay);
  EXPECT_EQ(actual.status, expected.status);
  EXPECT_EQ(actual.body, expected.body);
  EXPECT_EQ(actual.bytesPerSecond, expected.bytesPerSecond);
}

// The last case's delay:0 must equal the delay a Fault holds by default, so no delay and a zero
// delay read the same.
TEST(FaultTextTest, ReadsEveryKindAndCombinations) {
  // Kind names are lower case with underscores. delay, status and slow take a number after a
  // colon; the other kinds take none, and kinds join with commas in any order.
  const std::pair<const char*, Fault> cases[] = {
      {"delay:3000", {.delay = 3000ms}},
      {"status:503", {.status = 503}},
      {"slow:2000", {.bytesPerSecond = 2000}},
      {"malformed", {.body = Fault::Body::Malformed}},
      {"truncated", {.body = Fault::Body::Truncated}},
      {"closed", {.body = Fault::Body::ClosedConnection}},
      {"error_page", {.body = Fault::Body::ErrorPage}},
      {"other_player", {.body = Fault::Body::OtherPlayer}},
      {"extra_player", {.body = Fault::Body::ExtraPlayer}},
      {"endless", {.body = Fault::Body::Endless}},
      {"missing_attribute", {.body = Fault::Body::MissingAttribute}},
      {"error_message", {.body = Fault::Body::ErrorMessage}},
      {"bare_error", {.body = Fault::Body::BareError}},
      {"windows_1251", {.body = Fault::Body::Windows1251}},
      {"charset_1251", {.body = Fault::Body::Charset1251}},
      {"unknown_encoding", {.body = Fault::Body::UnknownEncoding}},
      {"impossible_date", {.body = Fault::Body::ImpossibleDate}},
      {"same_game_id", {.body = Fault::Body::SameGameId}},
      {"empty", {.body = Fault::Body::EmptyBody}},
      {"not_found_text", {.body = Fault::Body::NotFoundText}},
      {"page_as_file", {.body = Fault::Body::PageAsFile}},
      {"untyped_page", {.body = Fault::Body::UntypedPage}},
      {"as_plain_text", {.body = Fault::Body::AsPlainText}},
      {"endless,slow:200", {.body = Fault::Body::Endless, .bytesPerSecond = 200}},
      {"status:500,delay:0,truncated,slow:1",
       {.status = 500, .body = Fault::Body::Truncated, .bytesPerSecond = 1}},
  };
  // SCOPED_TRACE attaches the fault text to every failure raised inside ExpectSame.
  for (const auto& [text, fault] : cases) {
    SCOPED_TRACE(text);
    ExpectSame(ParseFault(text), fault);
  }
}

// Each bad text must throw a FaultError whose message contains the reason. Matching a substring
// lets the message say more, such as the list of known kinds after "known:".
TEST(FaultTextTest, BadFaultsSayWhy) {
  // slow needs a number from 1, delay a plain number from 0 to 600000 with no unit, and status a
  // number from 100 to 599. A fault holds one body kind at most and no kind twice, a trailing
  // comma is refused, and kind names are case sensitive.
  const std::pair<const char*, const char*> cases[] = {
      {"", "no fault given"},
      {"slow", "\"slow\" needs a number from 1"},
      {"slow:0", "\"slow:0\" needs a number from 1"},
      {"slow:fast", "\"slow:fast\" needs a number"},
      {"delay:-5", "\"delay:-5\" needs a number from 0 to 600000"},
      {"delay:3000ms", "\"delay:3000ms\" needs a number"},
      {"status:99", "from 100 to 599"},
      {"status:600", "from 100 to 599"},
      {"closed:1", "\"closed\" takes no value"},
      {"malformed,endless", "one kind of answer at a time"},
      {"delay:1,delay:2", "\"delay\" given twice"},
      {"delay:1,", "nothing after the last \",\""},
      {"Closed", "unknown fault \"Closed\"; known: delay:MS"},
      {"hang", "unknown fault \"hang\""},
  };
  // ThrowsMessage checks both the exception type and its what() text; the streamed text names the
  // input on failure.
  for (const auto& [text, reason] : cases) {
    EXPECT_THAT([&] { ParseFault(text); }, ::testing::ThrowsMessage<FaultError>(HasSubstr(reason)))
        << text;
  }
}

// A key is either mode=NAME, which yields the same key XmlModeKey builds, or one of the four
// served path constants, which is returned as given.
TEST(FaultTextTest, KeysAreAModeOrAServedPath) {
  EXPECT_EQ(ParseFaultKey("mode=player_info"), XmlModeKey("player_info"));
  for (const char* path : {kXmlPath, kReplayPreparationPath, kReplayFilesPath, kHomePath}) {
    EXPECT_EQ(ParseFaultKey(path), path);
  }
  // "Player Info" counts as no mode name at all. A bare name without mode= is an unknown key, and
  // so is a path missing the trailing slash of the served replay path.
  const std::pair<const char*, const char*> bad[] = {
      {"mode=", "no mode name"},
      {"mode=Player Info", "no mode name"},
      {"player_info", "unknown request key \"player_info\""},
      {"/tarn/gamereplays", "unknown request key"},
      {"", "unknown request key"},
  };
  for (const auto& [text, reason] : bad) {
    EXPECT_THAT([&] { ParseFaultKey(text); },
                ::testing::ThrowsMessage<FaultError>(HasSubstr(reason)))
        << text;
  }
}

// Options may come in any order and --fault may repeat. Each value is KEY=KIND, where the key
// itself may hold '=', and the faults land in a map by parsed key.
TEST(SimOptionsTest, FaultsAreRepeatableKeyEqualsKind) {
  const SimOptions options =
      ParseSimOptions({"--demo", "--fault", "mode=player_info=other_player", "--port", "0",
                       "--fault", "/tarn/gamereplays/=slow:2000,delay:100"});
  EXPECT_TRUE(options.demo);
  EXPECT_EQ(options.port, 0);
  // Exactly one fault per key given.
  ASSERT_EQ(options.faults.size(), 2u);
  ExpectSame(options.faults.at(XmlModeKey("player_info")), {.body = Fault::Body::OtherPlayer});
  ExpectSame(options.faults.at(kReplayFilesPath), {.delay = 100ms, .bytesPerSecond = 2000});
  // Without --fault the map stays empty, and --scenario alone is a complete command line.
  EXPECT_TRUE(ParseSimOptions({"--scenario", "world.json"}).faults.empty());
}

// Each bad command line must throw SimUsageError. Errors about a fault begin with the --fault
// value, as in "--fault /tarn/replays/=closed: unknown".
TEST(SimOptionsTest, BadCommandLinesSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // A value without a kind is refused, as are an unknown key, a bad kind and one key given in two
  // options. So are a non-numeric port, a zero timeline and an unknown option, and exactly one of
  // --scenario and --demo must be given.
  const Case cases[] = {
      {{"--demo", "--fault"}, "--fault needs a value"},
      {{"--demo", "--fault", "closed"}, "--fault needs KEY=KIND, not \"closed\""},
      {{"--demo", "--fault", "mode=player_info"}, "--fault needs KEY=KIND"},
      {{"--demo", "--fault", "/tarn/replays/=closed"}, "--fault /tarn/replays/=closed: unknown"},
      {{"--demo", "--fault", "mode=games_all=slow"}, "\"slow\" needs a number"},
      {{"--demo", "--fault", "mode=games_all=closed", "--fault", "mode=games_all=delay:9"},
       "given twice"},
      {{"--demo", "--port", "http"}, "--port needs a number from 0 to 65535, not \"http\""},
      {{"--demo", "--timeline", "0"}, "--timeline needs a number from 1"},
      {{"--demo", "--verbose"}, "unknown option \"--verbose\""},
      {{}, "give either --scenario FILE or --demo"},
      {{"--demo", "--scenario", "world.json"}, "give either --scenario FILE or --demo"},
  };
  // PrintToString shows the argument vector when a case fails.
  for (const Case& c : cases) {
    EXPECT_THAT([&] { ParseSimOptions(c.args); },
                ::testing::ThrowsMessage<SimUsageError>(HasSubstr(c.reason)))
        << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace tarn::sim
