/*
 * Exercises the current-games page: a grid over the monitor's CurrentGames table plus a detail
 * panel for the selected game. The fixture builds a database with one known player, a fixed clock,
 * a temporary data folder and coloured pictures. It creates the page lazily so each test can fill
 * the table first. Tests cover column captions, ordering on show and on header clicks, and details
 * that clear between games. They also cover countdowns that change only when the clock moves and
 * RefreshRemainingTimes is called, and the grey marking of rows awaiting the player's move.
 */
#include "gui/current_games_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <memory>

#include "base/records.h"
#include "fake_desktop.h"
#include "gui/gui_test_support.h"
#include "gui/reporting_guard.h"
#include "store/db_monitor.h"
#include "store/table_test_support.h"
#include "support/fakes.h"
#include "support/record_builders.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using testing::CurrentGameRecord;
using testing::FixedClock;
using testing::RecordingDialogs;
using testing::TempDir;
using testing::VisibleIds;

// Every date falls in January 2024. The optional from FromFields is dereferenced unchecked, so
// only valid fields may be passed.
DateTime At(int day, int hour, int minute = 0, int second = 0) {
  return *DateTime::FromFields(2024, 1, day, hour, minute, second);
}

const QColor kPlEmblem(220, 0, 0);
const QColor kFnuEmblem(0, 0, 220);
const QColor kGrey(128, 128, 128);

QPixmap Filled(int size, const QColor& color) {
  QPixmap pixmap(size, size);
  pixmap.fill(color);
  return pixmap;
}

// Matches the colour PagePictures draws for a map number, so a pixel read from the map picture
// identifies the map.
QColor MapColor(int imgNo) { return QColor(imgNo * 8, 100, 50); }

// The side emblems in colours of their own, and a colour for each map.
class PagePictures : public testing::FakeDesktop {
 public:
  // Index 0 draws the red emblem and any other index the blue one. The emblem test expects "pl"
  // rows in red and "fnu" rows in blue.
  QPixmap SmallImage(int index, qreal) const override {
    return Filled(16, index == 0 ? kPlEmblem : kFnuEmblem);
  }
  QPixmap MapPicture(int imgNo, qreal) const override { return Filled(128, MapColor(imgNo)); }
};

class CurrentGamesPageTest : public ::testing::Test {
 protected:
  // Player 5 is the competitor the record builders use, so details show his name, rating and
  // country. The Avatars folder is created empty, so a test only gets an avatar by saving one
  // there.
  CurrentGamesPageTest() {
    db_.AppendPlayer(testing::PlayerRecord(5, "Kestrel", "1650", "Norway"));
    std::filesystem::create_directories(data_ / "pics" / "Avatars");
  }

  // Built on first use, after a test has inserted its games, and sized so the columns checked
  // below are on screen.
  CurrentGamesPage& Page() {
    if (!page_) {
      page_ = std::make_unique<CurrentGamesPage>(CurrentGamesServices{
          db_, clock_, testing::ReportingGuard(dialogs_), data_.Path(), pictures_,
          DateFormats::FromPatterns(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"))});
      page_->resize(1000, 500);
    }
    return *page_;
  }
  QTableView& Grid() { return *Page().Grid(); }
  // Reports the missing name before returning, so a misnamed label shows up in the failure
  // message.
  QLabel& Label(const char* name) {
    auto* label = Page().findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return *label;
  }
  QString Text(const char* name) { return Label(name).text(); }
  // Lets the details follow the changes made so far.
  static void Settle() { QApplication::processEvents(); }
  // Moves the grid's current cell in column 2 of the given row, then settles so the details show
  // that game.
  void Select(int row) {
    Grid().setCurrentIndex(Grid().model()->index(row, 2));
    Settle();
  }
  // The tests treat the table's field positions as grid column numbers.
  int Column(const char* field) { return db_.CurrentGames.FieldIndex(field); }

  RecordingDialogs dialogs_;
  // "Now" stays 12 January 16:00 until a test sets clock_.now.
  FixedClock clock_{At(12, 16)};
  // Declared after dialogs_ and clock_ because it is built from both.
  TFormDBMonitor db_{dialogs_, clock_};
  TempDir data_;
  PagePictures pictures_;
  // Declared last so the page is destroyed before the database and services it uses.
  std::unique_ptr<CurrentGamesPage> page_;
};

TEST_F(CurrentGamesPageTest, TheGridCaptionsItsColumnsAndHidesTheOthers) {
  QStringList shown;
  QStringList hidden;
  const QAbstractItemModel& model = *Grid().model();
  // The 30 columns split into 16 shown and 14 hidden, and the lists are compared in column order.
  ASSERT_EQ(model.columnCount(), 30);
  for (int column = 0; column < model.columnCount(); ++column) {
    const QString caption = model.headerData(column, Qt::Horizontal).toString();
    (Grid().isColumnHidden(column) ? hidden : shown) << caption;
  }
  EXPECT_EQ(shown,
            (QStringList{QStringLiteral("Map name"), QStringLiteral("Competitor"),
                         QStringLiteral("My side"), QStringLiteral("My turn"),
                         QStringLiteral("My turn date"), QStringLiteral("Competitors turn date"),
                         QStringLiteral("Start date"), QStringLiteral("Turn limit"),
                         QStringLiteral("Revenue turns"), QStringLiteral("Chess clock"),
                         QStringLiteral("Rating game"), QStringLiteral("Tournament"),
                         QStringLiteral("Tournament name"), QStringLiteral("Freeze hours"),
                         QStringLiteral("mentor_game"), QStringLiteral("Time left")}));
  EXPECT_EQ(hidden, (QStringList{QStringLiteral("game_id"), QStringLiteral("map_id"),
                                 QStringLiteral("competitor_id"), QStringLiteral("game_status"),
                                 QStringLiteral("ingame_time"), QStringLiteral("alies_density"),
                                 QStringLiteral("unit_set"), QStringLiteral("tournament_id"),
                                 QStringLiteral("date_create"), QStringLiteral("date_update"),
                                 QStringLiteral("new_turn"), QStringLiteral("active_deadline"),
                                 QStringLiteral("passive_remaining_time"),
                                 QStringLiteral("reminded_turn")}));
}

TEST_F(CurrentGamesPageTest, ShowingThePageOrdersByGameIdAndGoesToTheFirstGame) {
  // Ids and competitor names run in opposite orders (1 Charlie, 2 Bravo, 3 Alpha), so ordering by
  // name reverses the id order.
  db_.InsertCurrentGame(CurrentGameRecord(3, "eden", 5, "Alpha"));
  db_.InsertCurrentGame(CurrentGameRecord(1, "eden", 5, "Charlie"));
  db_.InsertCurrentGame(CurrentGameRecord(2, "eden", 5, "Bravo"));
  Page().show();
  Settle();
  EXPECT_EQ(VisibleIds(db_.CurrentGames), (std::vector<int64_t>{1, 2, 3}));
  // RecNo 1 and grid row 0 both point at the first game.
  EXPECT_EQ(db_.CurrentGames.RecNo(), 1);
  EXPECT_EQ(Grid().currentIndex().row(), 0);

  // Emits the header's signal directly, as a click on the competitor caption would.
  Grid().horizontalHeader()->sectionClicked(Column("competitor_name"));
  EXPECT_EQ(VisibleIds(db_.CurrentGames), (std::vector<int64_t>{3, 2, 1}));
  Select(2);
  // The order of the title click lasts until the page is shown again.
  Page().hide();
  EXPECT_EQ(VisibleIds(db_.CurrentGames), (std::vector<int64_t>{3, 2, 1}));
  Page().show();
  Settle();
  EXPECT_EQ(VisibleIds(db_.CurrentGames), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(db_.CurrentGames.RecNo(), 1);
  EXPECT_EQ(Grid().currentIndex().row(), 0);
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(CurrentGamesPageTest, TheDetailsFollowTheSelectedGameAndShowNothingOfThePreviousOne) {
  // The avatar file is named after the competitor, so only Kestrel's game has one.
  ASSERT_TRUE(Filled(40, Qt::green)
                  .save(QString::fromStdString((data_ / "pics/Avatars/Kestrel.bmp").string())));
  TS_CURRGAME known = CurrentGameRecord(1, "eden", 5, "Kestrel");
  known.tournament_name = "Spring Cup";
  db_.InsertCurrentGame(known);
  db_.InsertCurrentGame(CurrentGameRecord(2, "atlantis", 6, "Heron"));
  Page().show();

  Select(0);
  EXPECT_EQ(Text("LabelTournament"), QStringLiteral("Spring Cup"));
  EXPECT_FALSE(Label("Label6").isHidden());
  EXPECT_EQ(Label("ImagePlayerMap").pixmap().toImage().pixelColor(5, 5), MapColor(8));
  EXPECT_EQ(Text("LabelCompName"), QStringLiteral("Kestrel"));
  EXPECT_EQ(Text("LabelCompGlicko"), QStringLiteral("1650"));
  EXPECT_EQ(Text("LabelCompCountry"), QStringLiteral("Norway"));
  EXPECT_EQ(Label("ImageAvatar").pixmap().toImage().pixelColor(5, 5), QColor(Qt::green));

  // Heron has no player record and no avatar. Rating, country, tournament and pictures must be
  // empty rather than keeping Kestrel's values.
  Select(1);
  EXPECT_EQ(Text("LabelTournament"), QString());
  EXPECT_TRUE(Label("Label6").isHidden());
  EXPECT_TRUE(Label("ImagePlayerMap").pixmap().isNull());
  EXPECT_EQ(Text("LabelCompName"), QStringLiteral("Heron"));
  EXPECT_EQ(Text("LabelCompGlicko"), QString());
  EXPECT_EQ(Text("LabelCompCountry"), QString());
  EXPECT_TRUE(Label("ImageAvatar").pixmap().isNull());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(CurrentGamesPageTest, AnEmptyTableShowsEmptyDetails) {
  db_.InsertCurrentGame(CurrentGameRecord(1, "eden", 5, "Kestrel"));
  Page().show();
  Settle();
  ASSERT_EQ(Text("LabelCompName"), QStringLiteral("Kestrel"));

  // Deletes the only game; the labels and map picture must clear even though no row is selected.
  db_.CurrentGames.Delete();
  Settle();
  for (const char* label : {"LabelTournament", "LabelCompName", "LabelCompGlicko",
                            "LabelCompCountry", "LabelRemainTime", "LabelCompRemTime"}) {
    EXPECT_EQ(Text(label), QString()) << label;
  }
  EXPECT_TRUE(Label("Label6").isHidden());
  EXPECT_TRUE(Label("ImagePlayerMap").pixmap().isNull());
  EXPECT_EQ(Grid().model()->rowCount(), 0);
}

TEST_F(CurrentGamesPageTest, TheClocksRunWithTheClock) {
  TS_CURRGAME chess = CurrentGameRecord(1, "eden", 5, "Kestrel");
  chess.chess_clock = true;
  chess.new_turn = true;
  chess.turn_limit = 600;
  chess.active_deadline = At(13, 17, 1, 1);
  chess.passive_remaining_time = 7200;
  db_.InsertCurrentGame(chess);
  TS_CURRGAME daily = CurrentGameRecord(2, "eden", 5, "Kestrel");
  daily.new_turn = true;
  db_.InsertCurrentGame(daily);
  Page().show();

  Select(0);
  // At 12 Jan 16:00 the deadline 13 Jan 17:01:01 is 1 day 1:01:01 away. The competitor's 02:10:00
  // equals the passive 7200 s plus the 600 s turn limit.
  EXPECT_EQ(Text("LabelRemainTime"), QStringLiteral("1 Days 01:01:01"));
  EXPECT_EQ(Text("LabelCompRemTime"), QStringLiteral("0 Days 02:10:00"));
  clock_.now = At(12, 16, 0, 1);
  Page().RefreshRemainingTimes();
  EXPECT_EQ(Text("LabelRemainTime"), QStringLiteral("1 Days 01:01:00"));

  Select(1);
  EXPECT_EQ(Text("LabelRemainTime"), QStringLiteral("0 Days 22:59:59"));
  EXPECT_EQ(Text("LabelCompRemTime"), QStringLiteral("3 Days 00:00:00"));
  // Past the daily game's deadline, the label switches to "Time expired" instead of a negative
  // time.
  clock_.now = At(13, 15);
  Page().RefreshRemainingTimes();
  EXPECT_EQ(Text("LabelRemainTime"), QStringLiteral("Time expired"));

  // The competitor moves while the game is selected: the clocks start again from his move.
  daily.competitor_turn_date = At(13, 14);
  // The competitor moved at 13 Jan 14:00, so the new deadline is 16 Jan 14:00. At 13 Jan 15:00
  // that leaves 2 days 23:00.
  ASSERT_EQ(db_.MergeCurrentGame(daily), MergeResult::CompetitorMoved);
  Settle();
  EXPECT_EQ(Text("LabelRemainTime"), QStringLiteral("2 Days 23:00:00"));
}

TEST_F(CurrentGamesPageTest, TimeLeftRunsForTheGamesThatAwaitTheMoveAndOrdersThem) {
  struct Row {
    const char* what;
    bool newTurn;
    DateTime competitorTurn;
    const char* timeLeft;  // at 12 January 16:00
    const char* later;     // at 12 January 16:30
  };
  // Waiting games have three days from the competitor's move. For example, 10 Jan 15:00 runs out
  // 13 Jan 15:00, which is 23 h after 12 Jan 16:00. 9 Jan 16:20 leaves 20 min, which is gone by
  // 16:30. A game where the competitor is to move shows nothing.
  const Row rows[] = {
      {"waiting, 23 hours left", true, At(10, 15), "23 h 0 min", "22 h 30 min"},
      {"competitor to move", false, At(10, 15), "", ""},
      {"waiting, run out", true, At(9, 10), "Time expired", "Time expired"},
      {"waiting, 20 minutes left", true, At(9, 16, 20), "20 min", "Time expired"},
  };
  int id = 1;
  for (const Row& row : rows) {
    TS_CURRGAME game = CurrentGameRecord(id++, "eden", 5, "Kestrel");
    game.new_turn = row.newTurn;
    game.competitor_turn_date = row.competitorTurn;
    db_.InsertCurrentGame(game);
  }
  Page().show();
  Settle();
  const QAbstractItemModel& model = *Grid().model();
  const int timeLeft = Column("own_deadline");
  const int mapName = Column("map_name");
  EXPECT_FALSE(Grid().isColumnHidden(timeLeft));
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(rows[r].what);
    const QModelIndex cell = model.index(r, timeLeft);
    EXPECT_EQ(cell.data().toString(), QString::fromUtf8(rows[r].timeLeft));
    // A waiting game carries the picture and tells its deadline; grey cells say why they are.
    EXPECT_EQ(cell.data(Qt::DecorationRole).isNull(), !rows[r].newTurn);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Your move")),
              rows[r].newTurn);
    EXPECT_EQ(model.index(r, mapName).data(Qt::ToolTipRole).toString(),
              rows[r].newTurn ? QStringLiteral("This game awaits your move") : QString());
  }
  EXPECT_EQ(model.index(0, timeLeft).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Your move: your time runs out at 2024-01-13 15:00:00"));

  // The cells follow the clock without a change of the table.
  clock_.now = At(12, 16, 30);
  Page().RefreshRemainingTimes();
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(model.index(r, timeLeft).data().toString(), QString::fromUtf8(rows[r].later))
        << rows[r].what;
  }

  // Ordered by the deadline: the games without one first, as empty cells are in every column.
  Grid().horizontalHeader()->sectionClicked(timeLeft);
  // The deadlines sort ascending with the empty one first: game 2 (none), 3 (12 Jan 10:00), 4 (12
  // Jan 16:20), 1 (13 Jan 15:00).
  EXPECT_EQ(VisibleIds(db_.CurrentGames), (std::vector<int64_t>{2, 3, 4, 1}));
  EXPECT_TRUE(dialogs_.errors.empty());
}

// The colour in the middle of the right end of a cell, away from any text.
QColor CellColor(const QImage& image, const QTableView& grid, int row, int column) {
  const QRect cell = grid.visualRect(grid.model()->index(row, column));
  return image.pixelColor(
      grid.viewport()->mapTo(&grid, QPoint(cell.right() - 3, cell.center().y())));
}

// Reads 8 pixels in from the left, inside the 16-pixel emblem.
QColor EmblemColor(const QImage& image, const QTableView& grid, int row, int column) {
  const QRect cell = grid.visualRect(grid.model()->index(row, column));
  return image.pixelColor(
      grid.viewport()->mapTo(&grid, QPoint(cell.left() + 8, cell.center().y())));
}

TEST_F(CurrentGamesPageTest, RowsWhereThePlayerIsToMoveAreGreyAndSidesShowTheirEmblems) {
  struct Row {
    const char* side;
    bool newTurn;
    bool chessClock;
  };
  const Row rows[] = {
      {"pl", true, false}, {"fnu", false, false}, {"", true, false}, {"pl", false, true}};
  int id = 1;
  for (const Row& row : rows) {
    TS_CURRGAME game = CurrentGameRecord(id++, "eden", 5, "Kestrel");
    game.own_side = row.side;
    game.new_turn = row.newTurn;
    game.chess_clock = row.chessClock;
    db_.InsertCurrentGame(game);
  }
  // Widened so the side and chess-clock columns are inside the grabbed viewport.
  Page().resize(2600, 500);
  Page().show();
  Select(0);
  const QImage image = Grid().grab().toImage();
  const int mapName = Column("map_name");
  const int side = Column("own_side");

  const QColor selected = CellColor(image, Grid(), 0, mapName);
  // Row 0 awaits a move but is selected, so the selection colour replaces the grey.
  EXPECT_NE(selected, kGrey);
  EXPECT_EQ(CellColor(image, Grid(), 2, mapName), kGrey);
  EXPECT_EQ(CellColor(image, Grid(), 2, side), kGrey);
  EXPECT_NE(CellColor(image, Grid(), 1, mapName), kGrey);
  // Rows 1 and 3 do not await a move and share one background, whatever their side or chess clock.
  EXPECT_EQ(CellColor(image, Grid(), 1, mapName), CellColor(image, Grid(), 3, mapName));

  EXPECT_EQ(EmblemColor(image, Grid(), 0, side), kPlEmblem);
  EXPECT_EQ(EmblemColor(image, Grid(), 1, side), kFnuEmblem);
  // Row 2 has an empty side, so no emblem is drawn and the grey background shows through.
  EXPECT_EQ(EmblemColor(image, Grid(), 2, side), kGrey);
  EXPECT_EQ(EmblemColor(image, Grid(), 3, side), kPlEmblem);

  // A marked check box is drawn differently from an empty one on the same background.
  const int chess = Column("chess_clock");
  const QRect unmarked = Grid().visualRect(Grid().model()->index(1, chess));
  const QRect marked = Grid().visualRect(Grid().model()->index(3, chess));
  const QPoint offset = Grid().viewport()->mapTo(&Grid(), QPoint());
  EXPECT_NE(image.copy(unmarked.translated(offset)), image.copy(marked.translated(offset)));
  // The chess-clock flag is drawn only as a check box; its display text stays empty.
  EXPECT_EQ(Grid().model()->index(3, chess).data().toString(), QString());
}

}  // namespace
}  // namespace tarn
