/*
 * Checks ReplayRefusal, which looks at the start of a downloaded body and its media type and
 * returns either nullopt to accept it or the reason it cannot be a replay. Refused forms are an
 * empty body, a page found after leading blanks or a byte order mark in any letter case or
 * declared by an HTML type, and a short message served as plain text. Each reason ends with the
 * media type in parentheses when one was given. The contents win over the type, so a replay passes
 * whatever type the server names.
 */
#include "game/replay_content.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

// A replay's own beginning: a header line, then binary bytes.
std::string ReplayStart() {
  // A header line followed by 3000 bytes computed from their index.
  std::string bytes = "TARN replay of game 100, turns 4-3\n";
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 7 % 256);
  return bytes;
}

TEST(ReplayContentTest, WhatNoReplayCanBeIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string start;
    const char* type;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "application/octet-stream", "an empty file (application/octet-stream)"},
      {"empty, untyped", "", "", "an empty file"},
      {"a page sent as a file", "<!DOCTYPE html><html></html>", "application/octet-stream",
       "a page (application/octet-stream)"},
      {"a page in other letter case after blanks", " \r\n\t<HtMl><body>gone</body></HTML>", "",
       "a page"},
      {"a page after a byte order mark", "\xEF\xBB\xBF<!doctype html>", "", "a page"},
      {"an XML document sent as a file", "<?XML version=\"1.0\"?><error/>", "application/x-rep",
       "a page (application/x-rep)"},
      {"a page type", "binary\x01\x02", "Text/HTML; charset=utf-8",
       "a page (Text/HTML; charset=utf-8)"},
      {"a short plain text", "File not found\r\n", "text/plain",
       "the message \"File not found\" (text/plain)"},
      {"a short plain text with a charset, over lines", "Not\nfound ÄÖ",
       "TEXT/PLAIN; charset=utf-8", "the message \"Not found ÄÖ\" (TEXT/PLAIN; charset=utf-8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // value_or shows an unexpected acceptance as readable text in the failure output.
    EXPECT_EQ(ReplayRefusal(c.start, c.type).value_or("(accepted)"), c.reason);
  }
}

// A body counts as a message only when it is short and plain text is its type. 1 KB of letters
// under text/plain, or "File not found" under another type, are accepted.
TEST(ReplayContentTest, AReplayPassesWhateverTypeTheServerNamesIt) {
  struct Case {
    const char* what;
    std::string start;
    const char* type;
  };
  const Case cases[] = {
      {"a replay", ReplayStart(), "application/octet-stream"},
      {"a replay named text/plain", ReplayStart(), "text/plain"},
      {"a replay without a type", ReplayStart(), ""},
      {"a short binary file named text/plain", std::string("RP\x00\x01\x02", 5), "text/plain"},
      {"a printable text of 1 KB named text/plain", std::string(1024, 'a'), "text/plain"},
      {"a short text of another type", "File not found", "application/octet-stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReplayRefusal(c.start, c.type), std::nullopt);
  }
}

}  // namespace
}  // namespace tarn
