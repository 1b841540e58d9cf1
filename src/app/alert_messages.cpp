/*
 * Keeps the notification window's state and writes the monitor's messages into it. AlertMessages
 * owns the list, the 1-based selection (0 for none) and a running count of everything ever added.
 * AlertMessageWriter fills it with a summary or with game messages, drops the oldest past
 * kKeptAlertMessages, and keeps the owner's message counter in step with it. Announce then
 * compares Added() with a value recorded before a check to build one Announcement from just the
 * messages that check added.
 */
#include "app/alert_messages.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace tarn {
namespace {

// One slot per GameMessageKind, in enum order; the title tables, kHeaders and the count arrays are
// all indexed by that order.
constexpr int kKinds = 4;

// "1 new game, 2 updated games": the count of each kind that is not zero.
std::string CountTitle(const std::array<int, kKinds>& counts) {
  static constexpr const char* kOne[] = {"new game", "updated game", "finished game",
                                         "game runs out of time"};
  static constexpr const char* kMany[] = {"new games", "updated games", "finished games",
                                          "games run out of time"};
  std::string title;
  for (int kind = 0; kind < kKinds; ++kind) {
    if (counts[kind] == 0) continue;
    if (!title.empty()) title += ", ";
    // A count of exactly 1 takes the singular table. Example: {1, 2, 0, 0} gives "1 new game, 2
    // updated games", and all zeros give an empty title.
    title += std::to_string(counts[kind]) + " " + (counts[kind] == 1 ? kOne : kMany)[kind];
  }
  return title;
}

}  // namespace

void TAlertMessages::Delete(int index) {
  Item(index);  // rejects an index outside the list
  items_.erase(items_.begin() + index);
}

TAlertMessage& TAlertMessages::Item(int index) { return items_.at(static_cast<size_t>(index)); }

const TAlertMessage& TAlertMessages::Item(int index) const {
  return items_.at(static_cast<size_t>(index));
}

void AlertMessages::Clear() {
  messages_.Clear();
  // Zero marks that no message is shown.
  selected_ = 0;
}

TAlertMessage& AlertMessages::Add() {
  // added_ only ever grows; Clear and deletions leave it alone, so the difference between two
  // readings counts the messages added in between.
  ++added_;
  TAlertMessage& added = messages_.Add();
  // The first message into an empty selection becomes the shown one; later additions keep the
  // current selection.
  if (selected_ == 0) selected_ = 1;
  return added;
}

void AlertMessages::Select(int position) {
  // A position out of range is ignored, and that includes 0 and any position while the list is
  // empty.
  if (position >= 1 && position <= messages_.Count()) selected_ = position;
}

void AlertMessages::Show() {
  if (messages_.Count() > 0 && view_ != nullptr) view_->ShowRequested();
}

void AlertMessages::Close() {
  if (view_ != nullptr) view_->CloseRequested();
  // OnClose is raised even without a view, so the owner still resets its tray icon.
  if (OnClose) OnClose();
}

void AlertMessages::DeleteShown() {
  if (selected_ == 0) return;
  const int index = selected_ - 1;
  messages_.Delete(index);
  // Deleting the last position moves the selection to the new last one. Example: 3 messages with 3
  // shown, so index 2 goes and 2 is shown. With 1 of 3 shown, 1 stays and now shows the former
  // second message. Emptying the list gives 0.
  selected_ = std::min(selected_, messages_.Count());
  // Raised before the window closes or refreshes; the monitor uses it to lower its message
  // counter.
  if (OnDeleteMessage) OnDeleteMessage(index);
  if (messages_.Count() == 0) {
    Close();
  } else {
    Show();
  }
}

void AlertMessages::DropOldest() {
  if (messages_.Count() == 0) return;
  messages_.Delete(0);
  // The shown message keeps its place by moving one up. Example: 5 of 1001 becomes 4 of 1000.
  // Position 1 stays 1 and shows the next message; an emptied list gives 0.
  selected_ = std::min(std::max(selected_ - 1, 1), messages_.Count());
}

AlertMessageWriter::AlertMessageWriter(AlertMessages& window, int& messageCount,
                                       std::string timeFormat)
    : window_(window), messageCount_(messageCount), timeFormat_(std::move(timeFormat)) {}

void AlertMessageWriter::AddSummary(DateTime now, int newGames, int updatedGames,
                                    int finishedGames) {
  // A summary replaces every message, so the counter and the list both start again.
  messageCount_ = 0;
  window_.Clear();
  TAlertMessage& summary = window_.Add();
  window_.SetBold(true);
  summary.AppendLine(now.Format(timeFormat_) + " Checking result:");
  summary.AppendLine(std::string(kAlertSeparatorLine));
  summary.AppendLine("New games: " + std::to_string(newGames));
  summary.AppendLine(std::string(kAlertSeparatorLine));
  summary.AppendLine("Updated games: " + std::to_string(updatedGames));
  summary.AppendLine(std::string(kAlertSeparatorLine));
  summary.AppendLine("Finished games: " + std::to_string(finishedGames));
  window_.Show();
  // The counter now counts just the summary.
  messageCount_ = 1;
  // The window is shown even when nothing is announced, that is, when all counts are zero or no
  // handler is set.
  if (newGames + updatedGames + finishedGames == 0 || !window_.OnAnnounce) return;
  Announcement announcement;
  // A summary never counts reminders, so the time-runs-out slot is 0.
  announcement.title = CountTitle({newGames, updatedGames, finishedGames, 0});
  for (const std::string& line : summary.Lines()) {
    if (line != kAlertSeparatorLine) announcement.lines.push_back(line);
  }
  window_.OnAnnounce(announcement);
}

void AlertMessageWriter::AddGameMessage(GameMessageKind kind, DateTime now, std::string_view side,
                                        std::string_view competitor, std::string_view mapName,
                                        int32_t gameId) {
  // The names come from the server: a line break in one stays within its line.
  AddMessage(kind, now, side, gameId,
             "with " + PrintableText(competitor) + " on " + PrintableText(mapName));
}

void AlertMessageWriter::AddReminder(DateTime now, std::string_view side,
                                     std::string_view competitor, std::string_view mapName,
                                     std::string_view timeLeft, int32_t gameId) {
  AddMessage(GameMessageKind::TimeRunsOut, now, side, gameId,
             "with " + PrintableText(competitor) + " on " + PrintableText(mapName) + ", " +
                 std::string(timeLeft) + " left");
}

void AlertMessageWriter::AddMessage(GameMessageKind kind, DateTime now, std::string_view side,
                                    int32_t gameId, std::string line) {
  // Indexed by GameMessageKind, so the order must match the enum.
  static constexpr std::string_view kHeaders[] = {
      " New game:", " Updated game:", " Finished game:", " Your time runs out:"};
  // Lines go to the message just added, so a counter out of step cannot misplace them.
  TAlertMessage& message = window_.Add();
  // Only an exact "pl" side gets the first picture.
  message.SetImageIndex(side == "pl" ? kPlSideImage : kOtherSideImage);
  message.SetGame(kind, gameId);
  message.AppendLine(now.Format(timeFormat_) + std::string(kHeaders[static_cast<int>(kind)]));
  message.AppendLine(std::string(kAlertSeparatorLine));
  message.AppendLine(std::move(line));
  messageCount_ += 1;
  if (window_.Messages().Count() > kKeptAlertMessages) {
    window_.DropOldest();
    // Dropping the oldest lowers the counter too, so it never exceeds the number of messages kept.
    messageCount_ -= 1;
  }
}

void AlertMessageWriter::Announce(int64_t addedBefore) {
  // Selects position messageCount_, which is the newest message while the counter matches Count().
  window_.Select(messageCount_);
  window_.Show();
  const TAlertMessages& messages = window_.Messages();
  // Messages dropped to make room since are no longer there to tell.
  const int fresh =
      static_cast<int>(std::min<int64_t>(window_.Added() - addedBefore, messages.Count()));
  if (fresh <= 0 || !window_.OnAnnounce) return;
  std::array<int, kKinds> counts{};
  Announcement announcement;
  // Walks the fresh messages oldest first; the summary has no kind and is not counted.
  for (int i = messages.Count() - fresh; i < messages.Count(); ++i) {
    const TAlertMessage& message = messages.Item(i);
    if (message.Kind()) ++counts[static_cast<int>(*message.Kind())];
    // Only the first kAnnouncedLines fresh messages contribute a line.
    if (i - (messages.Count() - fresh) < kAnnouncedLines) {
      announcement.lines.push_back(OneLineText(message));
    }
    // Ends as the newest message's game id.
    announcement.gameId = message.GameId();
  }
  if (fresh > kAnnouncedLines) {
    // Example: 5 fresh messages give 3 lines plus "and 2 more".
    announcement.lines.push_back("and " + std::to_string(fresh - kAnnouncedLines) + " more");
  }
  announcement.title = CountTitle(counts);
  window_.OnAnnounce(announcement);
}

std::string OneLineText(const TAlertMessage& message) {
  std::string text;
  for (const std::string& line : message.Lines()) {
    if (line == kAlertSeparatorLine) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

}  // namespace tarn
