/*
 * Checks StatusLineText, which joins the outcome of the last server check and the time of the next
 * check into one status line. A Checked result reports when the check ran and what it found.
 * Unreachable and Failed report since when the trouble lasts and keep only part of the error text.
 * A missing next time says that no check period is set.
 */
#include "app/status_line_text.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Every case falls on one fixed day, so only clock times appear in the text.
DateTime At(int hour, int minute, int second) {
  return *DateTime::FromFields(2010, 4, 25, hour, minute, second);
}

TEST(StatusLineTest, SaysWhatTheLastCheckFoundOrWhyThereWasNone) {
  using Result = CheckOutcome::Result;
  const DateTime next = At(14, 15, 0);
  // The cases show which part of the error is kept. For an unreachable server it is the piece
  // after the last ": " of the last line. For a failing check it is the first line, with a full
  // stop added unless the line already ends with one. The time shown is the outcome's third field
  // (14:05 while the last check was 14:09), not the last check.
  const struct {
    CheckOutcome last;
    std::optional<DateTime> next;
    const char* text;
  } cases[] = {
      {{}, next, "No check yet. Next check at 14:15:00."},
      {{Result::Checked, At(14, 5, 0), {}, "5 current games, 1 new"},
       next,
       "Checked at 14:05:00: 5 current games, 1 new. Next check at 14:15:00."},
      {{Result::Checked, At(14, 5, 0), {}, "2 current games, nothing new"},
       std::nullopt,
       "Checked at 14:05:00: 2 current games, nothing new. No further checks: no check period "
       "is set."},
      {{Result::Unreachable, At(14, 9, 0), At(14, 5, 0),
        "Cannot load XML from http://h/x: Cannot connect to http://h/x: Connection refused"},
       next,
       "Server not reachable since 14:05:00: Connection refused. Next check at 14:15:00."},
      {{Result::Unreachable, At(14, 5, 0), At(14, 5, 0),
        "h does not allowed\nCannot connect to http://h/x: Connection timed out"},
       next,
       "Server not reachable since 14:05:00: Connection timed out. Next check at 14:15:00."},
      {{Result::Failed, At(14, 5, 0), At(14, 1, 0), "Cannot write the file x.\nDisk full"},
       next,
       "Checks failing since 14:01:00: Cannot write the file x. Next check at 14:15:00."},
      // A server's text keeps to one line, its control characters shown as U+FFFD.
      {{Result::Failed, At(14, 5, 0), At(14, 1, 0), "Database \x1B[31mdown\tnow\r\nat 3"},
       next,
       "Checks failing since 14:01:00: Database \xEF\xBF\xBD[31mdown\xEF\xBF\xBDnow\xEF\xBF\xBD. "
       "Next check at 14:15:00."},
  };
  for (const auto& c : cases) {
    // The format string sets how both the outcome time and the next check time are printed.
    EXPECT_EQ(StatusLineText(c.last, c.next, "HH:mm:ss"), c.text);
  }
}

}  // namespace
}  // namespace tarn
