/*
 * Tests TableModel, the Qt item model over a Table or a second Cursor on it, and TableGrid, the
 * view that keeps its current row in step with the cursor. Helpers build a games table with the
 * store test support, read back the ids the model shows through Qt's interface, and rename a game
 * by locating, editing and posting it. Tests change the table only through its own calls, then
 * check four things: that the model signals each change in a form Qt's model tester accepts, how
 * values, captions and hidden columns appear, that grid and cursor follow each other, and that
 * edits are taken only when SetEditing allows them. Refused values are reported through the
 * guard's dialogs.
 */
#include "gui/table_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "gui/gui_test_support.h"
#include "gui/reporting_guard.h"
#include "gui/table_grid.h"
#include "store/table_test_support.h"
#include "support/fakes.h"

namespace tarn {
namespace {

using testing::AppendGame;
using ::testing::ElementsAre;
using testing::MakeGamesTable;
using testing::RecordingDialogs;
using testing::VisibleIds;

// The same fixed patterns as the browser test, so expected date text is stable.
const DateFormats kFormats =
    DateFormats::FromPatterns(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"));

// Every warning Qt writes while it lives; the model tester reports what it finds this way.
class QtWarnings {
 public:
  // Installs Collect as Qt's handler and points the static collected_ at this object's list. A
  // static is needed because the handler is a plain function with no context, so only one instance
  // collects at a time.
  QtWarnings() : previous_(qInstallMessageHandler(&Collect)) { collected_ = &messages_; }
  // Restores the earlier handler and clears collected_, so later messages are not appended to a
  // destroyed list.
  ~QtWarnings() {
    qInstallMessageHandler(previous_);
    collected_ = nullptr;
  }
  const QStringList& Messages() const { return messages_; }

 private:
  static void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Debug and info output is ignored; only warnings and worse count, which is where the tester's
    // Warning mode reports.
    if (type != QtDebugMsg && type != QtInfoMsg && collected_) *collected_ << text;
  }
  static inline QStringList* collected_ = nullptr;
  QStringList messages_;
  QtMessageHandler previous_;
};

// The game ids the model shows, read through Qt's interface.
std::vector<int64_t> ModelIds(const TableModel& model) {
  std::vector<int64_t> ids;
  for (int row = 0; row < model.rowCount(); ++row) {
    // Column 0 is game_id. The display text is parsed as a number, and an empty id parses as 0.
    ids.push_back(model.index(row, 0).data().toString().toLongLong());
  }
  return ids;
}

// Five games: ids 1 to 5, competitors E, C, A, D, B.
void AddFiveGames(Table& games) {
  // Competitor i-1 belongs to game i, so ordering by competitor gives ids 3, 5, 2, 4, 1.
  const char* competitors[] = {"E", "C", "A", "D", "B"};
  for (int id = 1; id <= 5; ++id) AppendGame(games, id, "eden", competitors[id - 1]);
}

void Rename(Cursor& games, int id, const std::string& competitor) {
  // An ASSERT here ends only this helper; the post may move the row when the table is ordered by
  // competitor.
  ASSERT_TRUE(games.Locate("game_id", id));
  games.Edit();
  games.SetField("competitor_name", competitor);
  games.Post();
}

// Runs a sequence of table changes and checks both models after each one. The first model sits
// directly on the table, the second on another cursor ordered by OwnTurnDateIndex. Both testers
// report broken signal sequences as Qt warnings, which must stay empty.
TEST(TableModelTest, FollowsEveryChangeOfTheCursorUnderTheModelTester) {
  Table games = MakeGamesTable();
  AddFiveGames(games);
  std::unique_ptr<Cursor> byDate = games.CreateCursor();
  byDate->SetIndexName("OwnTurnDateIndex");
  RecordingDialogs dialogs;
  // Declared before the models and testers, so it collects from their construction and is
  // destroyed after them.
  QtWarnings warnings;
  TableModel model(games, testing::ReportingGuard(dialogs), kFormats);
  TableModel otherModel(*byDate, testing::ReportingGuard(dialogs), kFormats);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  QAbstractItemModelTester otherTester(&otherModel,
                                       QAbstractItemModelTester::FailureReportingMode::Warning);

  struct Step {
    const char* name;
    std::function<void()> run;
  };
  // The steps run in order, and each one starts from the state the previous one left.
  const Step steps[] = {
      {"append", [&] { AppendGame(games, 6, "swamp", "F"); }},
      {"edit in place", [&] { Rename(games, 2, "CC"); }},
      {"sort by competitor", [&] { games.SetSortColumns({"competitor_name"}); }},
      {"append into the order", [&] { AppendGame(games, 7, "iron", "AB"); }},
      {"edit that moves the row", [&] { Rename(games, 1, "A0"); }},
      {"edit that moves the row to the end", [&] { Rename(games, 3, "Z"); }},
      {"filter",
       [&] {
         games.SetFilter("map_id = 'eden'");
         games.SetFiltered(true);
       }},
      {"edit that leaves the filter",
       [&] {
         ASSERT_TRUE(games.Locate("game_id", 4));
         games.Edit();
         games.SetField("map_id", "swamp");
         games.Post();
       }},
      {"append hidden by the filter", [&] { AppendGame(games, 8, "swamp", "H"); }},
      {"delete the current row",
       [&] {
         // RecNo counts from 1, so this deletes the second visible row.
         games.SetRecNo(2);
         games.Delete();
       }},
      {"delete the last row",
       [&] {
         games.SetRecNo(games.RecordCount());
         games.Delete();
       }},
      {"filter off", [&] { games.SetFiltered(false); }},
      {"index by name", [&] { games.SetIndexName("GameIdIndex"); }},
      {"load",
       [&] {
         // Replaces all rows with one, its values in column order.
         games.Load({{9, "eden", "I", "pl", 1, true, DateTime(40000.5)}});
       }},
      {"delete the only row", [&] { games.Delete(); }},
      {"close", [&] { games.Close(); }},
  };
  for (const Step& step : steps) {
    // Names the step in any failure reported below.
    SCOPED_TRACE(step.name);
    step.run();
    EXPECT_EQ(warnings.Messages(), QStringList());
    // Once the table is closed, both models must show no rows.
    const bool open = games.Active();
    EXPECT_EQ(ModelIds(model), open ? VisibleIds(games) : std::vector<int64_t>());
    EXPECT_EQ(ModelIds(otherModel), open ? VisibleIds(*byDate) : std::vector<int64_t>());
  }
}

TEST(TableModelTest, OneChangedRowAmongTwentyThousandIsOneDataChanged) {
  Table games = MakeGamesTable();
  std::vector<std::vector<Value>> rows;
  for (int id = 1; id <= 20000; ++id) {
    // Values in column order: game_id, map_id, competitor_name, own_side, img_no, new_turn,
    // own_turn_date.
    rows.push_back({id, "eden", "Rival " + std::to_string(id), "pl", 1, false, DateTime()});
  }
  games.Load(std::move(rows));
  RecordingDialogs dialogs;
  TableModel model(games, testing::ReportingGuard(dialogs), kFormats);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

  // Game 12345 is row 12344 in load order. The edit must produce exactly one dataChanged, spanning
  // only that row, with no reset or layout change.
  Rename(games, 12345, "Moved");
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 12344);
  EXPECT_EQ(changed[0][1].toModelIndex().row(), 12344);
  EXPECT_EQ(model.index(12344, 2).data().toString(), QStringLiteral("Moved"));

  AppendGame(games, 20001, "iron", "New");
  // Appending and deleting the new row must be one insert and one removal, not a reset; the count
  // ends back at 20000.
  games.Delete();
  EXPECT_EQ(inserted.size(), 1);
  EXPECT_EQ(removed.size(), 1);
  EXPECT_EQ(reset.size(), 0);
  EXPECT_EQ(layout.size(), 0);
  EXPECT_EQ(model.rowCount(), 20000);
}

TEST(TableModelTest, ShowsEachKindOfValue) {
  Table table("Values", {{"number", ColumnType::Integer},
                         {"small", ColumnType::SmallInt},
                         {"text", ColumnType::Text, 20},
                         {"flag", ColumnType::Boolean},
                         {"moment", ColumnType::DateTime}});
  const DateTime afternoon = *DateTime::FromFields(2024, 1, 10, 15, 4, 5);
  const DateTime midnight = *DateTime::FromFields(2024, 1, 10);
  // Row 0 holds full values, row 1 empty integers and a midnight time, row 2 zeros with the other
  // fields empty.
  table.Load({{42, -7, "Lion's Eye", true, afternoon},
              {Value(), Value(), "Gr\xC3\xBCn", false, midnight},
              {0, 0, Value(), Value(), Value()}});
  RecordingDialogs dialogs;
  TableModel model(table, testing::ReportingGuard(dialogs), kFormats);
  TableModel otherFormats(
      table, testing::ReportingGuard(dialogs),
      DateFormats::FromPatterns(QStringLiteral("dd.MM.yy"), QStringLiteral("HH:mm")));
  const QString none;
  struct Case {
    int row, column;
    QString text;
  };
  // Booleans show no text and use the check state instead; empty values show nothing while zero
  // shows 0; a midnight date-time shows only the date.
  const Case cases[] = {
      {0, 0, QStringLiteral("42")},
      {0, 1, QStringLiteral("-7")},
      {0, 2, QStringLiteral("Lion's Eye")},
      {0, 3, none},
      {0, 4, QStringLiteral("2024-01-10 15:04:05")},
      {1, 0, none},
      {1, 2, QString::fromUtf8("Gr\xC3\xBCn")},
      {1, 4, QStringLiteral("2024-01-10")},
      {2, 0, QStringLiteral("0")},
      {2, 2, none},
      {2, 4, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(model.index(c.row, c.column).data().toString(), c.text);
  }
  // With the dd.MM.yy and HH:mm patterns, the same afternoon reads 10.01.24 15:04.
  EXPECT_EQ(otherFormats.index(0, 4).data().toString(), QStringLiteral("10.01.24 15:04"));

  const QVariant checks[] = {model.index(0, 3).data(Qt::CheckStateRole),
                             model.index(1, 3).data(Qt::CheckStateRole),
                             model.index(2, 3).data(Qt::CheckStateRole)};
  // An empty boolean shows as unchecked, like false.
  EXPECT_EQ(checks[0].toInt(), Qt::Checked);
  EXPECT_EQ(checks[1].toInt(), Qt::Unchecked);
  EXPECT_EQ(checks[2].toInt(), Qt::Unchecked);
  EXPECT_FALSE(model.index(0, 2).data(Qt::CheckStateRole).isValid());
  // Numbers are right-aligned; text columns return no alignment at all.
  EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(),
            static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_FALSE(model.index(0, 2).data(Qt::TextAlignmentRole).isValid());
}

TEST(TableModelTest, DateFormatsLeaveTheTimeZoneOutAndGiveTheClocksA24HourPattern) {
  struct Case {
    const char* longTime;
    const char* time;
    const char* clockTime;
  };
  // Each case gives a long time pattern and the expected time and clockTime. The t token is
  // dropped with its space wherever it stands. 12-hour, single-H and quoted-literal patterns get
  // HH:mm:ss for the clocks, while HH patterns like HH.mm.ss or HH:mm stay as they are.
  const Case cases[] = {
      {"HH:mm:ss t", "HH:mm:ss", "HH:mm:ss"},
      {"HH.mm.ss", "HH.mm.ss", "HH.mm.ss"},
      {"h:mm:ss AP t", "h:mm:ss AP", "HH:mm:ss"},
      {"H:mm:ss", "H:mm:ss", "HH:mm:ss"},
      {"HH:mm", "HH:mm", "HH:mm"},
      {"HH 'h' mm", "HH 'h' mm", "HH:mm:ss"},
      {"t HH:mm:ss", "HH:mm:ss", "HH:mm:ss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longTime);
    const DateFormats formats =
        DateFormats::FromPatterns(QStringLiteral("d/M/yy"), QString::fromUtf8(c.longTime));
    EXPECT_EQ(formats.date, QStringLiteral("d/M/yy"));
    EXPECT_EQ(formats.time, QString::fromUtf8(c.time));
    EXPECT_EQ(formats.clockTime, c.clockTime);
  }
}

TEST(TableModelTest, ColumnsAreCaptionedAndHiddenByPosition) {
  Table games = MakeGamesTable();
  AddFiveGames(games);
  RecordingDialogs dialogs;
  TableModel model(games, testing::ReportingGuard(dialogs), kFormats);
  TableGrid grid;
  grid.setModel(&model);
  // One entry per leading column: an empty caption keeps the field name, and false hides the
  // column. Columns past the list keep their names and stay visible.
  model.SetGridColumns(
      {{QString(), false}, {QString(), true}, {QStringLiteral("Competitor"), true}});

  QStringList captions;
  for (int column = 0; column < model.columnCount(); ++column) {
    captions << model.headerData(column, Qt::Horizontal).toString();
  }
  EXPECT_EQ(captions, (QStringList{QStringLiteral("game_id"), QStringLiteral("map_id"),
                                   QStringLiteral("Competitor"), QStringLiteral("own_side"),
                                   QStringLiteral("img_no"), QStringLiteral("new_turn"),
                                   QStringLiteral("own_turn_date")}));
  EXPECT_TRUE(grid.isColumnHidden(0));
  EXPECT_FALSE(grid.isColumnHidden(1));
  EXPECT_FALSE(grid.isColumnHidden(6));

  // A new order resets the model; the column stays hidden.
  games.SetSortColumns({"competitor_name"});
  // The hiding survives the reset that a new order causes.
  EXPECT_TRUE(grid.isColumnHidden(0));
}

class TableGridTest : public ::testing::Test {
 protected:
  // The grid is shown at a fixed size so rows are laid out and keys and clicks reach it. Members
  // are destroyed in reverse order, grid before model before table.
  TableGridTest() {
    AddFiveGames(games_);
    grid_.setModel(&model_);
    grid_.resize(600, 300);
    grid_.show();
  }
  // The grid's move after a cursor change waits for the event loop, so tests settle before
  // checking it.
  static void Settle() { QApplication::processEvents(); }
  int GridRow() const { return grid_.currentIndex().row(); }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : grid_.selectionModel()->selectedRows()) {
      rows.push_back(index.row());
    }
    return rows;
  }
  // The game the grid's current row shows, and the one the cursor is on.
  int64_t GridGame() const { return model_.index(GridRow(), 0).data().toLongLong(); }
  int64_t CursorGame() const { return games_.Field("game_id").AsInt(); }

  Table games_ = MakeGamesTable();
  RecordingDialogs dialogs_;
  TableModel model_{games_, testing::ReportingGuard(dialogs_), kFormats};
  TableGrid grid_;
};

TEST_F(TableGridTest, TheGridFollowsTheCursor) {
  // RecNo counts from 1 and grid rows from 0.
  EXPECT_EQ(GridRow(), games_.RecNo() - 1);
  games_.SetRecNo(3);
  Settle();
  EXPECT_EQ(GridRow(), 2);
  EXPECT_THAT(SelectedRows(), ElementsAre(2));
  ASSERT_TRUE(games_.Locate("game_id", 5));
  Settle();
  EXPECT_EQ(GridRow(), 4);

  // The engine puts the cursor on the next row; the grid must not move it on by itself.
  games_.SetRecNo(2);
  Settle();
  // Deleting game 2 at RecNo 2 leaves the cursor on game 3 at the same RecNo, and the grid must
  // show that row too.
  games_.Delete();
  Settle();
  EXPECT_EQ(games_.RecNo(), 2);
  EXPECT_EQ(CursorGame(), 3);
  EXPECT_EQ(GridRow(), 1);
  EXPECT_EQ(GridGame(), 3);

  games_.SetRecNo(games_.RecordCount());
  Settle();
  // Deleting the last game, 5, leaves the cursor on game 4.
  games_.Delete();
  Settle();
  EXPECT_EQ(CursorGame(), 4);
  EXPECT_EQ(GridGame(), 4);

  // After a new order and a row that comes in above, the grid is on the cursor's game.
  games_.SetSortColumns({"competitor_name"});
  Settle();
  EXPECT_EQ(GridGame(), CursorGame());
  ASSERT_TRUE(games_.Locate("game_id", 4));
  // Competitor 0 sorts ahead of the letters, so game 6 comes in above game 4 and shifts its row by
  // one.
  AppendGame(games_, 6, "swamp", "0");
  ASSERT_TRUE(games_.Locate("game_id", 4));
  Settle();
  EXPECT_EQ(GridGame(), 4);
  EXPECT_EQ(GridRow(), games_.RecNo() - 1);

  games_.Close();
  Settle();
  // A closed table leaves the grid with no current cell.
  EXPECT_FALSE(grid_.currentIndex().isValid());
}

// A tick that walks every row must not drag the grid through all of them.
TEST_F(TableGridTest, AWalkOverTheRowsMovesTheGridOnceAtItsEnd) {
  for (int id = 6; id <= 100; ++id) AppendGame(games_, id, "eden", "Z");
  Settle();
  QSignalSpy moved(grid_.selectionModel(), &QItemSelectionModel::currentChanged);
  // The cursor visits all 100 rows and then row 40 with no events in between. The grid must make a
  // single move, to row 39.
  for (int recNo = 1; recNo <= games_.RecordCount(); ++recNo) games_.SetRecNo(recNo);
  games_.SetRecNo(40);
  Settle();
  EXPECT_EQ(moved.size(), 1);
  EXPECT_EQ(GridRow(), 39);
}

TEST_F(TableGridTest, TheUsersMoveMovesTheCursorOnce) {
  QSignalSpy moved(&model_, &TableModel::CurrentRowMoved);
  // Row 3 in the grid is RecNo 4, and the move is signalled once.
  grid_.setCurrentIndex(model_.index(3, 2));
  EXPECT_EQ(games_.RecNo(), 4);
  EXPECT_EQ(moved.size(), 1);

  grid_.setFocus();
  // The Up key moves grid and cursor together to RecNo 3 with one more signal, and no error is
  // reported.
  QTest::keyClick(&grid_, Qt::Key_Up);
  EXPECT_EQ(games_.RecNo(), 3);
  EXPECT_EQ(GridRow(), 2);
  EXPECT_EQ(moved.size(), 2);
  EXPECT_THAT(SelectedRows(), ElementsAre(2));
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TableGridTest, ATitleClickOrdersByThatColumnOnce) {
  QSignalSpy reset(&model_, &QAbstractItemModel::modelReset);
  QHeaderView* header = grid_.horizontalHeader();
  const auto clickTitle = [&](int column) {
    // Clicks 5 pixels into the section at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  // Ordering by the competitor column gives 3, 5, 2, 4, 1, with one reset, and the grid follows
  // the cursor.
  clickTitle(2);
  EXPECT_THAT(VisibleIds(games_), ElementsAre(3, 5, 2, 4, 1));
  EXPECT_EQ(ModelIds(model_), VisibleIds(games_));
  EXPECT_EQ(reset.size(), 1);
  Settle();
  EXPECT_EQ(GridRow(), games_.RecNo() - 1);

  // A second click on the order already in force changes nothing.
  clickTitle(2);
  EXPECT_EQ(reset.size(), 1);

  // Once another order was chosen, the title orders again.
  games_.SetIndexName("GameIdIndex");
  clickTitle(2);
  EXPECT_THAT(VisibleIds(games_), ElementsAre(3, 5, 2, 4, 1));
  EXPECT_EQ(reset.size(), 3);
}

TEST(TableModelEditTest, IsReadOnlyUnlessMadeEditable) {
  Table games = MakeGamesTable();
  AddFiveGames(games);
  RecordingDialogs dialogs;
  TableModel model(games, testing::ReportingGuard(dialogs), kFormats);
  const QModelIndex competitor = model.index(1, 2);
  // By default no cell is editable, and setData refuses and leaves the value.
  EXPECT_FALSE(model.flags(competitor) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.setData(competitor, QStringLiteral("Z")));
  EXPECT_EQ(competitor.data().toString(), QStringLiteral("C"));

  // With Any, text cells become editable and booleans checkable. Each accepted value is posted at
  // once, giving one dataChanged each and leaving the table in Browse.
  model.SetEditing(TableModel::Editing::Any);
  EXPECT_TRUE(model.flags(competitor) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(model.index(1, 5)) & Qt::ItemIsUserCheckable);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  EXPECT_TRUE(model.setData(competitor, QStringLiteral("Z")));
  EXPECT_TRUE(model.setData(model.index(1, 5), static_cast<int>(Qt::Checked), Qt::CheckStateRole));
  EXPECT_EQ(changed.size(), 2);
  ASSERT_TRUE(games.Locate("game_id", 2));
  EXPECT_EQ(games.Field("competitor_name").AsText(), "Z");
  EXPECT_TRUE(games.Field("new_turn").AsBool());
  EXPECT_EQ(games.State(), EditState::Browse);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST(TableModelEditTest, AValueTheColumnRefusesIsShownAndChangesNothing) {
  Table games = MakeGamesTable();
  AddFiveGames(games);
  RecordingDialogs dialogs;
  TableModel model(games, testing::ReportingGuard(dialogs), kFormats);
  model.SetEditing(TableModel::Editing::Any);
  // A value the column cannot convert makes setData return false. The guard shows the table's
  // message, and the table returns to Browse with no row changed.
  EXPECT_FALSE(model.setData(model.index(3, 0), QStringLiteral("abc")));
  EXPECT_THAT(dialogs.errors,
              ElementsAre("Games: 'abc' is not a valid integer value for field 'game_id'"));
  EXPECT_EQ(games.State(), EditState::Browse);
  EXPECT_THAT(VisibleIds(games), ElementsAre(1, 2, 3, 4, 5));
}

TEST(TableModelEditTest, TheRowBeingInsertedIsShownLastAndTheOnlyOneANewRowGridEdits) {
  Table games = MakeGamesTable();
  AddFiveGames(games);
  RecordingDialogs dialogs;
  QtWarnings warnings;
  TableModel model(games, testing::ReportingGuard(dialogs), kFormats);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  // NewRowOnly leaves stored rows read-only.
  model.SetEditing(TableModel::Editing::NewRowOnly);
  EXPECT_FALSE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);

  QSignalSpy moved(&model, &TableModel::CurrentRowMoved);
  // Append shows the new row last, at row 5, and makes it current.
  games.Append();
  ASSERT_EQ(model.rowCount(), 6);
  EXPECT_EQ(model.CurrentRow(), 5);
  EXPECT_THAT(moved.takeLast(), ElementsAre(5));
  EXPECT_TRUE(model.flags(model.index(5, 2)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.setData(model.index(5, 0), QStringLiteral("9")));
  EXPECT_TRUE(model.setData(model.index(5, 2), QStringLiteral("N")));
  // A refused value leaves the values already typed into the new row, and the row stays in Insert
  // outside the stored rows.
  EXPECT_FALSE(model.setData(model.index(5, 0), QStringLiteral("x")));
  EXPECT_THAT(dialogs.errors,
              ElementsAre("Games: 'x' is not a valid integer value for field 'game_id'"));
  EXPECT_EQ(model.index(5, 2).data().toString(), QStringLiteral("N"));
  EXPECT_EQ(games.State(), EditState::Insert);
  EXPECT_THAT(VisibleIds(games), ElementsAre(1, 2, 3, 4, 5));

  // Moving to a stored row posts the new one; it is then a row like the others.
  model.MoveCurrent(0);
  EXPECT_EQ(games.State(), EditState::Browse);
  EXPECT_THAT(ModelIds(model), ElementsAre(1, 2, 3, 4, 5, 9));
  EXPECT_FALSE(model.flags(model.index(5, 2)) & Qt::ItemIsEditable);

  // A new row dropped again leaves the rows as they were.
  games.Append();
  EXPECT_EQ(model.rowCount(), 7);
  games.Delete();
  EXPECT_THAT(ModelIds(model), ElementsAre(1, 2, 3, 4, 5, 9));
  EXPECT_TRUE(warnings.Messages().isEmpty())
      << warnings.Messages().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tarn
