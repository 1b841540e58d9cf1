/*
 * Checks how ParseServerDate and ParseCalendarServerDate read server date text into a DateTime,
 * with an optional shift by a ServerTimeZone given as hours and minutes text. The cases fix the
 * shift arithmetic and the zero result for a missing or impossible date or an unusable zone. They
 * also fix the ServerDataError thrown when the pieces of the text are not numbers. The calendar
 * variant must tell an impossible date apart from the all-zero "no date".
 */
#include "server/server_date.h"

#include <gtest/gtest.h>

#include "server/server_data_error.h"

namespace tarn {
namespace {

// Parses with the shift on and formats to whole seconds, so the cases below compare plain text.
std::string Local(std::string_view text, const ServerTimeZone& zone) {
  return ParseServerDate(text, true, zone).Format("yyyy-MM-dd HH:mm:ss");
}

TEST(ParseServerDateTest, ShiftsByTheStoredZone) {
  struct Case {
    ServerTimeZone zone;
    const char* expected;
  };
  // From a server time of 10:00, a non-empty hours text h moves the time by h + 1 hours: "3" gives
  // 14:00 and "-5" gives 06:00 before the minutes. Empty hours move it by nothing and empty
  // minutes by zero. For hours of zero or more the minutes keep their sign, so "2" with "-15"
  // gives 13:00 - 0:15 = 12:45.
  const Case cases[] = {
      {{"3", "0"}, "2008-06-01 14:00:00"},
      {{"0", "0"}, "2008-06-01 11:00:00"},
      // West of GMT the minutes count westwards too: GMT-5:30 lies 30 minutes before GMT-5.
      {{"-5", "30"}, "2008-06-01 05:30:00"},
      {{"-5", "-30"}, "2008-06-01 05:30:00"},
      {{"-4", "30"}, "2008-06-01 06:30:00"},
      {{"5", "45"}, "2008-06-01 16:45:00"},
      {{"", ""}, "2008-06-01 10:00:00"},
      {{"", "30"}, "2008-06-01 10:30:00"},
      {{"3", ""}, "2008-06-01 14:00:00"},
      {{"2", "-15"}, "2008-06-01 12:45:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Local("2008-06-01 10:00:00", c.zone), c.expected)
        << "hours '" << c.zone.hours << "' minutes '" << c.zone.minutes << "'";
  }
}

TEST(ParseServerDateTest, ShiftAppliesTheExactFormulas) {
  const DateTime server = ParseServerDate("2008-06-01 10:00:00", false, {});
  // The shift is applied in two steps on the day value, hours "5" plus one and then 45 minutes.
  // EXPECT_EQ on doubles means both steps must keep this order and these divisors.
  double expected = (server.Days() * 24 + 6) / 24;
  expected = (expected * 1440 + 45) / 1440;
  EXPECT_EQ(ParseServerDate("2008-06-01 10:00:00", true, {"5", "45"}).Days(), expected);
}

TEST(ParseServerDateTest, ShiftCrossesMidnight) {
  EXPECT_EQ(Local("2008-06-01 22:30:00", {"3", "0"}), "2008-06-02 02:30:00");
  // 00:10 moved by -3 + 1 = -2 hours is 22:10 the day before, and the 30 minutes count westwards,
  // giving 21:40.
  EXPECT_EQ(Local("2008-01-01 00:10:00", {"-3", "30"}), "2007-12-31 21:40:00");
}

TEST(ParseServerDateTest, WithoutShiftGivesTheServerTime) {
  const DateTime t = ParseServerDate("2008-06-01 10:00:00", false, {"3", "30"});
  EXPECT_EQ(t, DateTime::FromFields(2008, 6, 1, 10));
}

TEST(ParseServerDateTest, OnlyPositionsAreRead) {
  // The slash, the T, the fraction and the trailing text are ignored. Only the digits at the fixed
  // positions of yyyy-MM-dd HH:mm:ss are read.
  EXPECT_EQ(ParseServerDate("2008/06/01T10:00:00.123 extra", false, {}),
            DateTime::FromFields(2008, 6, 1, 10));
}

TEST(ParseServerDateTest, NoDateOrImpossibleDateGivesZero) {
  for (const char* text :
       {"0000-00-00 00:00:00", "2008-02-30 12:00:00", "2008-06-01 24:00:00", "2008-13-01 10:00:00",
        "2008-06-01 10:60:00", "0000-01-01 10:00:00", "2008-06-01 10:-1:00"}) {
    for (bool shift : {false, true}) {
      // A zero result is not shifted, so even with the +4 h 30 min zone the day value stays at 0.
      EXPECT_EQ(ParseServerDate(text, shift, {"3", "30"}).Days(), 0.0) << text;
    }
  }
}

// The reading of game elements tells an impossible date from "no date"; a far date is a date.
TEST(ParseServerDateTest, TheCalendarReadingGivesNothingForAnImpossibleDate) {
  // The all-zero text gives an empty DateTime rather than nullopt. 2007-02-29, hour 24 and year 0
  // with a real month give nullopt. A year 9999 date is still a date.
  const struct {
    const char* text;
    std::optional<DateTime> date;
  } cases[] = {
      {"0000-00-00 00:00:00", DateTime()},
      {"2008-02-29 12:00:00", DateTime::FromFields(2008, 2, 29, 12)},
      {"9999-12-31 23:59:59", DateTime::FromFields(9999, 12, 31, 23, 59, 59)},
      {"2008-02-30 25:61:61", std::nullopt},
      {"2007-02-29 12:00:00", std::nullopt},
      {"2008-06-01 24:00:00", std::nullopt},
      {"0000-01-01 10:00:00", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseCalendarServerDate(c.text, false, {"3", "30"}), c.date) << c.text;
  }
  // Text too short for all six pieces throws instead of giving nullopt.
  EXPECT_THROW(ParseCalendarServerDate("2008-06-01", false, {}), ServerDataError);
}

TEST(ParseServerDateTest, AZoneTextThatIsNoNumberGivesZero) {
  for (const ServerTimeZone& zone :
       {ServerTimeZone{"x", "0"}, ServerTimeZone{"3", "half"}, ServerTimeZone{"3.5", ""},
        ServerTimeZone{"99999999999", ""}, ServerTimeZone{"2147483647", ""}}) {
    EXPECT_EQ(ParseServerDate("2008-06-01 10:00:00", true, zone).Days(), 0.0) << zone.hours;
  }
}

TEST(ParseServerDateTest, PiecesThatAreNoNumbersAreErrors) {
  // A space or a plus sign inside a two-digit piece makes that piece no number.
  for (const char* text : {"", "2008-06-01", "2008-06-01 10:00", "20x8-06-01 10:00:00",
                           "2008-06-01 10:00:0a", "2008-06-01 1 :00:00", "2008-06-01 ++:00:00"}) {
    EXPECT_THROW(ParseServerDate(text, false, {}), ServerDataError) << text;
  }
  try {
    ParseServerDate("2008-06-01", true, {});
    FAIL();
  } catch (const ServerDataError& e) {
    // The message quotes the whole input text.
    EXPECT_STREQ(e.what(), "'2008-06-01' is not a valid server date");
  }
}

}  // namespace
}  // namespace tarn
