/*
 * Tests the reminders that post an alert when a game awaiting the player's move has less time left
 * than the set number of hours. The fixture wires a database monitor, built on fake dialogs and a
 * fake clock, to an alert writer. Reminders reads the current games from that database and posts
 * through the writer, and each Remind call drains the posted alerts into one-line texts. The cases
 * cover the limit's boundaries, a turn that is reminded only once until its turn number changes,
 * and a settings file written without the reminder columns.
 */
#include "app/reminders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/alert_messages.h"
#include "store/db_monitor.h"
#include "store/store_tables.h"
#include "store/table_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// All cases run at this instant, so every alert's time stamp reads 12:00:00 unless a test passes a
// later time.
const DateTime kNow = *DateTime::FromFields(2024, 1, 10, 12, 0, 0);

// DateTime holds days as a fractional count, so minutes are divided by 1440: 90 minutes adds
// 0.0625 day. Negative minutes give an instant in the past.
DateTime MinutesFromNow(double minutes) { return DateTime(kNow.Days() + minutes / 1440); }

// A game of Kestrel's on Eden at the player's turn 4, whose time runs out `left` minutes from now
// when it is his move.
TS_CURRGAME Game(int32_t id, double left, bool newTurn = true, bool chessClock = false) {
  TS_CURRGAME game;
  game.game_id = id;
  game.map_id = "eden";
  game.own_side = "fnu";
  game.competitor_name = "Kestrel";
  game.own_turn = 4;
  game.turn_limit = 3;
  game.new_turn = newTurn;
  game.chess_clock = chessClock;
  // The competitor's turn lies three days (3 * 1440 minutes) before active_deadline, so that turn
  // plus the three-day turn_limit lands on the same instant as active_deadline, which a chess
  // clock uses. For left = 60 the competitor moved 4260 minutes ago.
  game.competitor_turn_date = MinutesFromNow(left - 3 * 1440);
  game.active_deadline = MinutesFromNow(left);
  return game;
}

class RemindersTest : public ::testing::Test {
 protected:
  // Runs the reminders at `now` and returns each posted alert as its one-line text. The alerts are
  // then cleared so the next call sees only what it posted itself.
  std::vector<std::string> Remind(DateTime now = kNow) {
    reminders_.Remind(now);
    std::vector<std::string> lines;
    for (int i = 0; i < alerts_.Messages().Count(); ++i) {
      lines.push_back(OneLineText(alerts_.Messages().Item(i)));
    }
    alerts_.Clear();
    return lines;
  }
  // Writes remind_hours into the global settings record. An empty Value leaves the field unset, so
  // the default of 12 hours applies.
  void SetRemindHours(const Value& hours) {
    db_.GlobalSettings.Edit();
    db_.GlobalSettings.SetField("remind_hours", hours);
    db_.GlobalSettings.Post();
  }

  testing::RecordingDialogs dialogs_;
  testing::FixedClock clock_;
  // Members are declared in dependency order: the fakes come before db_, and alerts_ and
  // messageCount_ come before writer_, so each object is built before the one that takes it.
  TFormDBMonitor db_{dialogs_, clock_};
  AlertMessages alerts_;
  // The writer increments this counter once per message; after one reminder it must read 1.
  int messageCount_ = 0;
  // This format makes the header stamp read like "12:00:00".
  AlertMessageWriter writer_{alerts_, messageCount_, "HH:mm:ss"};
  Reminders reminders_{db_, writer_};
};

TEST_F(RemindersTest, AGameAwaitingTheMoveUnderTheLimitIsRemindedWithItsTimeLeft) {
  // A reminder fires only when the time left is above zero and strictly below the limit. Under the
  // default 12 hours, 719 minutes fires and 720 does not. A limit of 0 or below turns reminders
  // off, and a game on the competitor's move is never reminded.
  const struct {
    const char* name;
    TS_CURRGAME game;
    Value hours;
    bool reminded;
  } cases[] = {
      {"5 h 12 min left", Game(1, 5 * 60 + 12.5), Value(), true},
      {"just under the default limit", Game(1, 12 * 60 - 1), Value(), true},
      {"at the limit", Game(1, 12 * 60), Value(), false},
      {"a set limit", Game(1, 20 * 60), Value(24), true},
      {"never", Game(1, 30), Value(0), false},
      {"a negative limit", Game(1, 30), Value(-5), false},
      {"expired", Game(1, -1), Value(), false},
      {"expiring now", Game(1, 0), Value(), false},
      {"the competitor's move", Game(1, 30, false), Value(), false},
      {"chess clock", Game(1, 45.5, true, true), Value(), true},
  };
  // Each case clears the game table and sets its own limit, so no game or limit carries over from
  // the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db_.CurrentGames.DeleteAll();
    db_.InsertCurrentGame(c.game);
    SetRemindHours(c.hours);
    const std::vector<std::string> lines = Remind();
    if (!c.reminded) {
      EXPECT_THAT(lines, IsEmpty());
      continue;
    }
    // A reminded case yields exactly one line. Only its prefix is checked here; the time-left
    // wording is checked by the next test.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0],
                ::testing::StartsWith("12:00:00 Your time runs out: with Kestrel on Eden, "));
  }
}

TEST_F(RemindersTest, TheMessageTellsTheCompactTimeLeftAndTheGame) {
  // With 5 h 12.5 min left, the message shows 5 h 12 min.
  db_.InsertCurrentGame(Game(1, 5 * 60 + 12.5));
  reminders_.Remind(kNow);
  ASSERT_EQ(alerts_.Messages().Count(), 1);
  const TAlertMessage& message = alerts_.Messages().Item(0);
  EXPECT_EQ(OneLineText(message),
            "12:00:00 Your time runs out: with Kestrel on Eden, 5 h 12 min left");
  EXPECT_EQ(message.Lines().size(), 3u);  // header, separator, game
  EXPECT_EQ(message.ImageIndex(), kOtherSideImage);
  EXPECT_EQ(message.GameId(), 1);
  EXPECT_EQ(messageCount_, 1);
}

TEST_F(RemindersTest, EachTurnIsRemindedOnce) {
  db_.InsertCurrentGame(Game(1, 60));
  db_.InsertCurrentGame(Game(2, 90));
  // Two games under the limit give two lines. A minute later both turns have been reminded
  // already, so nothing is posted.
  EXPECT_EQ(Remind().size(), 2u);
  EXPECT_THAT(Remind(MinutesFromNow(1)), IsEmpty());
  // The player moved in game 2 and the competitor answered: a new turn with little time again.
  ASSERT_TRUE(db_.CurrentGames.Locate("game_id", 2));
  // The same id at own turn 5 with 30 minutes left counts as a new turn; at two minutes past kNow,
  // 28 minutes remain.
  TS_CURRGAME next = Game(2, 30);
  next.own_turn = 5;
  db_.UpdateCurrentGame(next);
  EXPECT_THAT(Remind(MinutesFromNow(2)),
              ElementsAre("12:02:00 Your time runs out: with Kestrel on Eden, 28 min left"));
  // The new turn is also reminded only once.
  EXPECT_THAT(Remind(MinutesFromNow(3)), IsEmpty());
}

TEST(RemindSettingsTest, ASettingsFileWithoutTheNewColumnsReadsTheirDefaults) {
  testing::TempDir dir;
  std::vector<ColumnDef> older = GlobalSettingsDefinition().columns;
  older.resize(older.size() - 2);  // before reminders and desktop notifications
  std::filesystem::create_directories(dir / "db");
  // The single row holds values for the older columns only.
  WriteTableFile(dir / "db" / "globalsettings.cds", "GlobalSettings", older,
                 {{16, 2, 0, DateTime(), 10, 1, true}});
  testing::RecordingDialogs dialogs;
  testing::FixedClock clock;
  TFormDBMonitor db(dialogs, clock);
  // Loading must raise no error dialog and must fill the two missing columns with their defaults:
  // a 12-hour limit and no desktop notifications.
  db.FormCreate(dir.Path());
  EXPECT_THAT(dialogs.errors, IsEmpty());
  EXPECT_EQ(RemindHours(db.GlobalSettings), 12);
  EXPECT_FALSE(DesktopNotificationsWanted(db.GlobalSettings));
}

}  // namespace
}  // namespace tarn
