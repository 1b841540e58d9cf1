/*
 * Tests the alert window's message list and the writer that fills it. The fixture wires the window
 * to a view that records show and close requests, and to handlers that stand in for the monitor's
 * counter and close event. Each test adds messages through AlertMessageWriter, then reads back the
 * stored lines, the one-based selection (0 when empty), the view's calls and the fired events. The
 * writer raises messageCount and the delete handler lowers it, so the tests can check it against
 * the window's count.
 */
#include "app/alert_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace {

using Lines = std::vector<std::string>;

// Keeps the requests in order, so a test can assert the exact sequence, such as one "show" per
// check.
class RecordingView : public AlertWindowView {
 public:
  void ShowRequested() override { calls.push_back("show"); }
  void CloseRequested() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

// The monitor's side of the window: its counter and its handlers of the window's events.
class AlertMessagesTest : public ::testing::Test {
 protected:
  AlertMessagesTest() {
    window.SetView(&view);
    // The window reports zero-based indexes: deleting the shown third of three messages records 2.
    window.OnDeleteMessage = [this](int index) {
      deletedIndexes.push_back(index);
      messageCount -= 1;
    };
    window.OnClose = [this] { ++closeEvents; };
  }

  // A fixed moment, dereferenced without a check, so every header reads "14:05:09" with the
  // writer's format.
  const DateTime now = *DateTime::FromFields(2024, 3, 5, 14, 5, 9);
  AlertMessages window;
  RecordingView view;
  int messageCount = 0;
  // Declared after window and messageCount because members are built in declaration order, and the
  // writer is given both.
  AlertMessageWriter writer{window, messageCount, "HH:mm:ss"};
  std::vector<int> deletedIndexes;
  int closeEvents = 0;
};

TEST_F(AlertMessagesTest, SummaryReplacesEveryMessageAndShowsItself) {
  writer.AddGameMessage(GameMessageKind::New, now, "pl", "alpha", "Eden");
  writer.AddGameMessage(GameMessageKind::Finished, now, "fnu", "beta", "Rift");
  window.Select(2);

  // Selection 2 of two messages must fall back to 1, since the summary leaves a single message.
  writer.AddSummary(now, 2, 0, 1);

  ASSERT_EQ(window.Messages().Count(), 1);
  EXPECT_EQ(messageCount, 1);
  EXPECT_EQ(window.Selected(), 1);
  EXPECT_TRUE(window.Bold());
  const TAlertMessage& summary = window.Messages().Item(0);
  // Each text line is its own item, with a "\n\r" item between neighbours; OneLineText later drops
  // these separators.
  EXPECT_EQ(summary.Lines(), (Lines{"14:05:09 Checking result:", "\n\r", "New games: 2", "\n\r",
                                    "Updated games: 0", "\n\r", "Finished games: 1"}));
  EXPECT_EQ(summary.ImageIndex(), 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"show"}));
}

TEST_F(AlertMessagesTest, GameMessagesAccumulateWithHeaderSeparatorAndSideImage) {
  struct Case {
    GameMessageKind kind;
    const char* side;
    Lines lines;
    int image;
  };
  // Here only side "pl" gives image 0; "fnu", upper-case "PL" and an empty side all give 1.
  const Case cases[] = {
      {GameMessageKind::New, "pl", {"14:05:09 New game:", "\n\r", "with beta on Eden"}, 0},
      {GameMessageKind::Updated, "fnu", {"14:05:09 Updated game:", "\n\r", "with beta on Eden"}, 1},
      {GameMessageKind::Finished,
       "fnu",
       {"14:05:09 Finished game:", "\n\r", "with beta on Eden"},
       1},
      {GameMessageKind::Finished,
       "PL",
       {"14:05:09 Finished game:", "\n\r", "with beta on Eden"},
       1},
      {GameMessageKind::New, "", {"14:05:09 New game:", "\n\r", "with beta on Eden"}, 1},
  };
  for (const Case& c : cases) writer.AddGameMessage(c.kind, now, c.side, "beta", "Eden");

  ASSERT_EQ(window.Messages().Count(), std::size(cases));
  EXPECT_EQ(messageCount, static_cast<int>(std::size(cases)));
  for (int i = 0; i < window.Messages().Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(window.Messages().Item(i).Lines(), cases[i].lines);
    EXPECT_EQ(window.Messages().Item(i).ImageIndex(), cases[i].image);
  }
  // Adding game messages alone never asks the view to show; only the summary here, or Announce,
  // does.
  EXPECT_TRUE(view.calls.empty()) << "a check shows the window once, after its last message";
}

// The summary plus kKeptAlertMessages - 1 messages fill the window exactly, so each later message
// pushes out the oldest.
TEST_F(AlertMessagesTest, BeyondTheKeptNumberTheOldestGiveWayAndTheShownOneStaysShown) {
  writer.AddSummary(now, 0, 0, 0);
  for (int i = 1; i < kKeptAlertMessages; ++i) {
    writer.AddGameMessage(GameMessageKind::Updated, now, "pl", "c" + std::to_string(i), "Eden");
  }
  ASSERT_EQ(window.Messages().Count(), kKeptAlertMessages);
  window.Select(3);  // "c2"

  for (int i = 0; i < 3; ++i) {
    writer.AddGameMessage(GameMessageKind::New, now, "pl", "n" + std::to_string(i), "Eden");
  }

  EXPECT_EQ(window.Messages().Count(), kKeptAlertMessages);
  EXPECT_EQ(messageCount, kKeptAlertMessages);
  EXPECT_EQ(window.Messages().Item(0).Lines()[2], "with c3 on Eden");  // summary, c1, c2 gone
  EXPECT_EQ(window.Messages().Item(kKeptAlertMessages - 1).Lines()[2], "with n2 on Eden");
  // The shown message was dropped: the oldest kept one is shown in its place.
  EXPECT_EQ(window.Selected(), 1);
  // Selection follows its message. After the drops Item(0) is c3, so selection 10 holds c12;
  // dropping c3 moves c12 to Item(8) and the selection to 9.
  window.Select(10);
  writer.AddGameMessage(GameMessageKind::New, now, "pl", "n3", "Eden");
  EXPECT_EQ(window.Selected(), 9);
  EXPECT_EQ(window.Messages().Item(8).Lines()[2], "with c12 on Eden");
}

TEST_F(AlertMessagesTest, OneLineTextDropsSeparatorsAndJoinsWithSpaces) {
  writer.AddGameMessage(GameMessageKind::New, now, "pl", "beta", "Eden");
  EXPECT_EQ(OneLineText(window.Messages().Item(0)), "14:05:09 New game: with beta on Eden");
  // An empty map name still leaves "on " with its trailing space.
  writer.AddGameMessage(GameMessageKind::Updated, now, "pl", "Lion's Eye", "");
  EXPECT_EQ(OneLineText(window.Messages().Item(1)), "14:05:09 Updated game: with Lion's Eye on ");

  writer.AddSummary(now, 2, 0, 1);
  EXPECT_EQ(OneLineText(window.Messages().Item(0)),
            "14:05:09 Checking result: New games: 2 Updated games: 0 Finished games: 1");
}

TEST_F(AlertMessagesTest, NamesFromTheServerStayOnTheirLineWhateverTheyHold) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  // Escape, bell, CR and LF each become one U+FFFD while printable text such as "[2J" stays, so a
  // name cannot start a line that looks like a second message.
  writer.AddGameMessage(GameMessageKind::Finished, now, "pl",
                        "b\x1B[2J\x07\n01:31:00 Finished game: with Halcyon", "New\r\nParadise");
  ASSERT_EQ(window.Messages().Item(0).Lines().size(), 3u);
  EXPECT_EQ(window.Messages().Item(0).Lines()[2],
            "with b" + r + "[2J" + r + r + "01:31:00 Finished game: with Halcyon on New" + r + r +
                "Paradise");
}

TEST_F(AlertMessagesTest, DeletingTheOnlyMessageCountsDownAndCloses) {
  writer.AddSummary(now, 0, 0, 0);
  view.calls.clear();

  window.DeleteShown();

  EXPECT_EQ(window.Messages().Count(), 0);
  EXPECT_EQ(messageCount, 0);
  EXPECT_EQ(deletedIndexes, (std::vector<int>{0}));
  EXPECT_EQ(window.Selected(), 0);
  EXPECT_EQ(closeEvents, 1);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"close"}));

  // Both calls must do nothing: no extra close event, no negative count and no view call.
  window.DeleteShown();  // nothing left to delete
  window.Show();         // an empty window does not show
  EXPECT_EQ(closeEvents, 1);
  EXPECT_EQ(messageCount, 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"close"}));
}

TEST_F(AlertMessagesTest, DeletingAShownMessageKeepsTheRestAndMovesToItsNeighbour) {
  for (const char* competitor : {"a", "b", "c"}) {
    writer.AddGameMessage(GameMessageKind::New, now, "pl", competitor, "Eden");
  }
  window.SelectLast();
  EXPECT_EQ(window.Selected(), 3);

  // Selection 3 of 3 was deleted, so the new last, 2, is shown; each delete that leaves messages
  // asks the view to show again.
  window.DeleteShown();  // the last one: the new last is shown
  EXPECT_EQ(window.Selected(), 2);
  window.Select(1);
  window.DeleteShown();  // the first one: its successor moves into its place

  EXPECT_EQ(deletedIndexes, (std::vector<int>{2, 0}));
  EXPECT_EQ(messageCount, 1);
  ASSERT_EQ(window.Messages().Count(), 1);
  EXPECT_EQ(OneLineText(window.Messages().Item(0)), "14:05:09 New game: with b on Eden");
  EXPECT_EQ(window.Selected(), 1);
  EXPECT_EQ(closeEvents, 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"show", "show"}));
}

TEST_F(AlertMessagesTest, SelectionStaysInsideTheMessagesAndCloseKeepsThem) {
  EXPECT_EQ(window.Selected(), 0);
  // Out-of-range selections are ignored, and so is 0 once messages exist.
  window.Select(1);
  EXPECT_EQ(window.Selected(), 0);

  writer.AddGameMessage(GameMessageKind::New, now, "pl", "a", "Eden");
  writer.AddGameMessage(GameMessageKind::New, now, "pl", "b", "Eden");
  // The first added message is selected, and later additions do not move the selection.
  EXPECT_EQ(window.Selected(), 1);
  window.Select(messageCount);
  EXPECT_EQ(window.Selected(), 2);
  window.Select(3);
  window.Select(0);
  EXPECT_EQ(window.Selected(), 2);

  // Close fires OnClose but keeps the list, whose Item indexes stay zero-based.
  window.Close();
  EXPECT_EQ(closeEvents, 1);
  EXPECT_EQ(window.Messages().Count(), 2);
  EXPECT_THROW(window.Messages().Item(2), std::out_of_range);
}

TEST_F(AlertMessagesTest, AnAnnouncementCountsItsMessagesAndHoldsTheFirstLines) {
  std::vector<Announcement> announced;
  window.OnAnnounce = [&](const Announcement& a) { announced.push_back(a); };
  writer.AddGameMessage(GameMessageKind::New, now, "pl", "old", "Eden", 9);
  // Added() is a running total, so Announce(before) covers only the five messages after "old".
  const int64_t before = window.Added();
  const struct {
    GameMessageKind kind;
    const char* competitor;
    int32_t gameId;
  } added[] = {{GameMessageKind::Updated, "beta", 100},
               {GameMessageKind::Updated, "gamma", 101},
               {GameMessageKind::New, "delta", 102},
               {GameMessageKind::Finished, "eps", 103},
               {GameMessageKind::TimeRunsOut, "zeta", 104}};
  for (const auto& a : added)
    writer.AddGameMessage(a.kind, now, "pl", a.competitor, "Eden", a.gameId);
  writer.Announce(before);
  ASSERT_EQ(announced.size(), 1u);
  // Counts are given by kind in the order new, updated, finished, time running out, with singular
  // or plural nouns.
  EXPECT_EQ(announced[0].title,
            "1 new game, 2 updated games, 1 finished game, 1 game runs out of time");
  // Only the first three messages are listed; the other two become "and 2 more".
  EXPECT_EQ(announced[0].lines, (Lines{"14:05:09 Updated game: with beta on Eden",
                                       "14:05:09 Updated game: with gamma on Eden",
                                       "14:05:09 New game: with delta on Eden", "and 2 more"}));
  EXPECT_EQ(announced[0].gameId, 104);  // the newest message's game
  // Announcing selects the newest of the six messages and asks the view to show once.
  EXPECT_EQ(window.Selected(), 6);
  EXPECT_EQ(view.calls, Lines{"show"});
}

TEST_F(AlertMessagesTest, ASummaryIsAnnouncedOnlyWhenItCountsAGame) {
  std::vector<Announcement> announced;
  window.OnAnnounce = [&](const Announcement& a) { announced.push_back(a); };
  // A summary whose counts are all zero is not announced.
  writer.AddSummary(now, 0, 0, 0);
  EXPECT_TRUE(announced.empty());
  writer.AddSummary(now, 0, 2, 1);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].title, "2 updated games, 1 finished game");
  // The summary's lines without separators; the title names only the non-zero counts, and gameId
  // stays 0 since no game is named.
  EXPECT_EQ(announced[0].lines, (Lines{"14:05:09 Checking result:", "New games: 0",
                                       "Updated games: 2", "Finished games: 1"}));
  EXPECT_EQ(announced[0].gameId, 0);
}

}  // namespace
}  // namespace tarn
