/*
 * Tests RemainingTimes, which turns a GameClock and the current moment into a time-left text for
 * each side, and CompactTimeLeft, which shortens the time up to a deadline. At fixes moments
 * within one month, and Daily and Chess build clocks without and with chess clock. The
 * table-driven cases go through ExpectTexts, which compares both texts.
 */
#include "app/remaining_time.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Dereferences the result of FromFields, so the fields must form a valid moment.
DateTime At(int day, int hour, int minute = 0, int second = 0, int msec = 0) {
  return *DateTime::FromFields(2024, 1, day, hour, minute, second, msec);
}

// A game without chess clock.
GameClock Daily(bool newTurn, int turnLimit, DateTime ownTurnDate, DateTime competitorTurnDate) {
  GameClock game;
  game.newTurn = newTurn;
  game.turnLimit = turnLimit;
  game.ownTurnDate = ownTurnDate;
  game.competitorTurnDate = competitorTurnDate;
  return game;
}

GameClock Chess(bool newTurn, int turnLimit, DateTime ownTurnDate, DateTime competitorTurnDate,
                DateTime activeDeadline, int64_t passiveRemainingTime) {
  // Starts from the daily clock and adds the chess clock fields on top.
  GameClock game = Daily(newTurn, turnLimit, ownTurnDate, competitorTurnDate);
  game.chessClock = true;
  game.activeDeadline = activeDeadline;
  game.passiveRemainingTime = passiveRemainingTime;
  return game;
}

struct Case {
  const char* name;
  DateTime now;
  GameClock game;
  const char* yourTime;
  const char* competitorTime;
};

// SCOPED_TRACE puts the case name on any failure.
void ExpectTexts(const Case& c, std::string_view format = "HH:mm:ss") {
  SCOPED_TRACE(c.name);
  const RemainingTimeTexts texts = RemainingTimes(c.now, c.game, format);
  EXPECT_EQ(texts.yourTime, c.yourTime);
  EXPECT_EQ(texts.competitorTime, c.competitorTime);
}

TEST(RemainingTimesTest, WithoutChessClockTheSideToMoveCountsDownFromTheOtherSidesTurn) {
  // In the worked example, 19 hours have passed since the competitor's turn, so 72 minus 19 gives
  // 53 hours, which is 2 Days 05:00:00. The side not to move always shows the full limit. At
  // exactly 72 hours the time has expired. With 1 h 0.4 s used of a 2-day limit, 46:59:59.6
  // remains and the fraction is dropped.
  const Case cases[] = {
      {"worked example", At(11, 10), Daily(true, 3, DateTime(), At(10, 15)), "2 Days 05:00:00",
       "3 Days 00:00:00"},
      {"2 days 1 hour used", At(12, 16), Daily(true, 3, DateTime(), At(10, 15)), "0 Days 23:00:00",
       "3 Days 00:00:00"},
      {"limit used up", At(13, 15), Daily(true, 3, DateTime(), At(10, 15)), "Time expired",
       "3 Days 00:00:00"},
      {"one second left", At(13, 14, 59, 59), Daily(true, 3, DateTime(), At(10, 15)),
       "0 Days 00:00:01", "3 Days 00:00:00"},
      {"competitor to move", At(11, 10), Daily(false, 3, At(10, 15), At(1, 1)), "3 Days 00:00:00",
       "2 Days 05:00:00"},
      {"part seconds are not rounded up", At(10, 16, 0, 0, 400),
       Daily(true, 2, DateTime(), At(10, 15)), "1 Days 22:59:59", "2 Days 00:00:00"},
      {"no limit", At(10, 15), Daily(true, 0, DateTime(), At(10, 15)), "Time expired",
       "0 Days 00:00:00"},
  };
  for (const Case& c : cases) ExpectTexts(c);
}

// The moments where counting whole days and a wrapped time of day goes wrong.
TEST(RemainingTimesTest, WholeDaysElapsedAndTurnDatesAheadOfNowKeepTheTimeLeft) {
  // Exactly 24 of 72 hours used gives 2 whole days. A turn date later than now shows the full
  // limit, not more.
  const Case cases[] = {
      {"just moved", At(10, 15), Daily(true, 3, DateTime(), At(10, 15)), "3 Days 00:00:00",
       "3 Days 00:00:00"},
      {"exactly one day used", At(11, 15), Daily(true, 3, DateTime(), At(10, 15)),
       "2 Days 00:00:00", "3 Days 00:00:00"},
      {"turn date an hour ahead", At(10, 14), Daily(true, 3, DateTime(), At(10, 15)),
       "3 Days 00:00:00", "3 Days 00:00:00"},
  };
  for (const Case& c : cases) ExpectTexts(c);
}

TEST(RemainingTimesTest, ChessClockShowsTheDeadlineToTheSideToMoveAndTheStoreToTheOther) {
  // The side to move gets the deadline minus now, for example 25 h 1 min 1 s as 1 Days 01:01:01.
  // In the negative store case, the store of -3600 plus the limit of 600 gives -3000, which is
  // shown as zero.
  const Case cases[] = {
      // Passive: 3600 s stored + the smaller of 600 and the 7200 s since the own turn.
      {"before the deadline", At(10, 12),
       Chess(true, 600, At(10, 10), DateTime(), At(11, 13, 1, 1), 3600), "1 Days 01:01:01",
       "0 Days 01:10:00"},
      // Passive: 86400 s stored + the 60 s since the own turn, below the limit.
      {"deadline passed", At(10, 12),
       Chess(true, 600, At(10, 11, 59), DateTime(), At(10, 11), 86400), "Time expired",
       "1 Days 00:01:00"},
      {"deadline now", At(10, 12), Chess(true, 0, DateTime(), DateTime(), At(10, 12), 5),
       "Time expired", "0 Days 00:00:05"},
      // Competitor to move: the passive side is ours and counts from the competitor's turn.
      {"competitor to move", At(10, 12),
       Chess(false, 600, At(10, 11, 59), At(10, 10), At(10, 12, 30), 0), "0 Days 00:10:00",
       "0 Days 00:30:00"},
      {"negative store", At(10, 12), Chess(true, 600, At(10, 11), DateTime(), At(10, 13), -3600),
       "0 Days 01:00:00", "0 Days 00:00:00"},
  };
  for (const Case& c : cases) ExpectTexts(c);
}

// The last second of the calendar as a deadline, a turn date or a limit of days read from it.
TEST(RemainingTimesTest, FarDatesGiveTheirTimeWithoutOverflow) {
  const DateTime last = *DateTime::FromFields(9999, 12, 31, 23, 59, 59);
  const int farLimit = 2921939;  // days from 2000-01-01 to 9999-12-31
  // 2921939 days is about 2.5e11 seconds, more than a 32-bit count can hold, so these texts come
  // out right only with wider arithmetic.
  const Case cases[] = {
      {"a far deadline", At(10, 12), Chess(true, 0, DateTime(), DateTime(), last, 0),
       "2913164 Days 11:59:59", "0 Days 00:00:00"},
      {"a far limit", At(10, 12), Daily(true, farLimit, DateTime(), At(10, 12)),
       "2921939 Days 00:00:00", "2921939 Days 00:00:00"},
      {"a far turn date", At(10, 12), Daily(true, 3, DateTime(), last), "3 Days 00:00:00",
       "3 Days 00:00:00"},
  };
  for (const Case& c : cases) ExpectTexts(c);
}

TEST(RemainingTimesTest, TheTimeOfDayFollowsTheGivenFormatButTheFullLimitDoesNot) {
  // Now is 18:59:30 after the turn date, which leaves 53:00:30; HH:mm drops the 30 seconds, while
  // the full limit keeps HH:mm:ss.
  ExpectTexts({"format", At(11, 10), Daily(true, 3, DateTime(), At(10, 15, 0, 30)), "2 Days 05:00",
               "3 Days 00:00:00"},
              "HH:mm");
}

TEST(CompactTimeLeftTest, CutsToTheTwoLargestUnits) {
  const struct {
    DateTime now;
    DateTime deadline;
    const char* text;
  } cases[] = {
      {At(10, 12), At(13, 8, 59, 59), "2 d 20 h"},
      {At(10, 12), At(11, 12), "1 d 0 h"},
      {At(10, 12), At(10, 17, 12, 59, 999), "5 h 12 min"},
      {At(10, 12), At(10, 13), "1 h 0 min"},
      {At(10, 12), At(10, 12, 45, 59), "45 min"},
      {At(10, 12), At(10, 12, 45, 30), "45 min"},
      {At(10, 12), At(12, 12, 30), "2 d 0 h"},
      {At(10, 12), At(10, 12, 0, 59), "0 min"},
      {At(10, 12), At(10, 12, 0, 0, 1), "0 min"},
      {At(10, 12), At(10, 12), "Time expired"},
      {At(10, 12), At(9, 12), "Time expired"},
  };
  // Units are truncated, not rounded. For example, 2 d 20 h 59 min 59 s shows as "2 d 20 h", under
  // an hour only minutes are shown, and zero or less reads as expired.
  for (const auto& c : cases) {
    EXPECT_EQ(CompactTimeLeft(c.now, c.deadline), c.text) << c.text;
  }
}

}  // namespace
}  // namespace tarn
