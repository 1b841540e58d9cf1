/*
 * Exercises the table browser window the way a user drives it: through its radio buttons, its
 * Load, Save, New and Delete buttons, and typing into grid cells. The fixture builds a store in a
 * temporary folder and a monitor. It creates the window lazily, and each window command runs
 * inside the monitor's Guarded call, so errors land in the recording dialogs. Each test then
 * checks four things: the grid's model, the in-memory tables of db_, the collected errors, and,
 * through StoredRows, what a second store holder reads back from the files. A change therefore
 * counts as stored only once it has reached disk.
 */
#include "gui/table_browser_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/monitor.h"
#include "gui/gui_test_support.h"
#include "gui/player_window.h"
#include "gui/table_grid.h"
#include "platform/registry.h"
#include "store/db_monitor.h"
#include "support/fake_xml_loader.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixed date and time patterns are passed to every window built here, so cell text does not vary
// between runs.
const DateFormats kFormats =
    DateFormats::FromPatterns(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"));

// The browser over a store in a fresh folder, its commands inside a monitor's guard as the
// program runs them.
class TableBrowserWindowTest : public ::testing::Test {
 protected:
  // Opens the store's tables in the fresh folder before any test touches db_; tests later read its
  // files under the folder's db directory.
  TableBrowserWindowTest() { db_.FormCreate(dir_.Path()); }

  // The window is built on the first call, not in the constructor, so a test can first append rows
  // and set an index or filter that Load must then show. The lambda hands each command to
  // monitor_.Guarded, which is how an error raised by a command reaches dialogs_.
  TableBrowserWindow& Window() {
    if (!window_) {
      window_ = std::make_unique<TableBrowserWindow>(
          db_, [this](const std::function<void()>& op) { return monitor_.Guarded(op); }, kFormats);
      window_->show();
    }
    return *window_;
  }
  // findChild gives null for an unknown name, and Click uses the result at once, so names must be
  // the window's object names, Button1 to Button4.
  QPushButton* Button(const char* name) {
    return Window().findChild<QPushButton*>(QString::fromLatin1(name));
  }
  // Processing events lets whatever the click posted be handled before the test checks the result.
  void Click(const char* button) {
    Button(button)->click();
    QCoreApplication::processEvents();
  }
  // Chooses the radio button (none: leaves the choice as it is) and clicks "Load".
  void Load(const char* radio = nullptr) {
    // The name must be one of the RB radio names listed in TheWindowAsDesigned, or the null result
    // is dereferenced.
    if (radio) Window().findChild<QRadioButton*>(QString::fromLatin1(radio))->setChecked(true);
    // Button1 is the button captioned Load.
    Click("Button1");
  }
  // Stays null until a table has been loaded into the grid.
  QAbstractItemModel* GridModel() { return Window().Grid()->model(); }
  // The column is found by field name through the table, so the tests do not depend on column
  // positions; the row is the grid's 0-based row.
  QString Cell(int row, const Table& table, const char* column) {
    return GridModel()->index(row, table.FieldIndex(column)).data().toString();
  }
  // Types the text into the cell as a user does: the first key opens the cell's editor, Return
  // ends it.
  void Type(int row, const Table& table, const char* column, const QString& text) {
    TableGrid* grid = Window().Grid();
    // Making the cell current also moves the table's cursor to that row, as TableGridTest shows
    // for the model underneath.
    grid->setCurrentIndex(GridModel()->index(row, table.FieldIndex(column)));
    // The first character must be a Latin-1 character, since it is sent as a single key that opens
    // the editor with it.
    QTest::keyClick(grid, text.at(0).toLatin1());
    QLineEdit* editor = nullptr;
    // The last visible line edit in the viewport is taken as the cell editor.
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>()) {
      if (e->isVisible()) editor = e;
    }
    // An ASSERT in a void helper leaves only this helper, not the test that called it.
    ASSERT_NE(editor, nullptr) << "typing opened no editor";
    QTest::keyClicks(editor, text.mid(1));
    // Confirms the whole text, first key included, is in the editor before Return commits it.
    EXPECT_EQ(editor->text(), text);
    // Ending the edit is what hands the value to the model; processing events lets the work that
    // follows run before the test checks.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // The rows of a table as its file holds them, read by a store holder of its own.
  std::vector<std::vector<Value>> StoredRows(Table TFormDBMonitor::*table) {
    testing::SilentDialogs silent;
    TFormDBMonitor stored(silent, clock_);
    stored.FormCreate(dir_.Path());
    return (stored.*table).Rows();
  }

  // Members are built in declaration order, so the folder, dialogs and clock exist before db_ and
  // the monitor are built from them. window_ comes last, so it is destroyed first, before the
  // store and monitor it uses.
  testing::TempDir dir_;
  testing::RecordingDialogs dialogs_;
  testing::FixedClock clock_;
  TFormDBMonitor db_{dialogs_, clock_};
  testing::FakeXmlLoader loader_;
  testing::FakeEnvironment env_;
  WineRegistry registry_{""};
  testing::FixedTimeZone bias_;
  // Built from the services declared above it, so it has to follow them.
  Monitor monitor_{
      MonitorServices{db_, loader_, dialogs_, clock_, env_, registry_, bias_, "127.0.0.1:1"}};
  std::unique_ptr<TableBrowserWindow> window_;
};

TEST_F(TableBrowserWindowTest, TheWindowAsDesigned) {
  // Built with an empty guard because this test only inspects the layout and never runs a command.
  TableBrowserWindow window(db_, {}, kFormats);
  EXPECT_EQ(window.objectName(), QStringLiteral("FormDBMonitor"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("FormDBMonitor"));
  EXPECT_EQ(window.size(), QSize(524, 487));
  QStringList buttons;
  for (const char* name : {"Button1", "Button2", "Button3", "Button4"}) {
    buttons << window.findChild<QPushButton*>(QString::fromLatin1(name))->text();
  }
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("Load"), QStringLiteral("Save"),
                                  QStringLiteral("New"), QStringLiteral("Delete")}));
  auto* group = window.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), QStringLiteral("Select to load"));
  QStringList radios;
  // Walking the layout items checks the order in which the radios are laid out, and that none
  // starts checked.
  for (int i = 0; i < group->layout()->count(); ++i) {
    auto* radio = qobject_cast<QRadioButton*>(group->layout()->itemAt(i)->widget());
    ASSERT_NE(radio, nullptr);
    EXPECT_FALSE(radio->isChecked()) << radio->objectName().toStdString();
    radios << radio->objectName() + QLatin1Char('=') + radio->text();
  }
  EXPECT_EQ(radios, (QStringList{
                        QStringLiteral("RBGlobalSettings=Global Settings"),
                        QStringLiteral("RBPlayers=Players"),
                        QStringLiteral("RBCurrentGames=Current Games"),
                        QStringLiteral("RBInterfaceSettings=Interface Settings"),
                        QStringLiteral("RBUserSettings=User Settings"),
                        QStringLiteral("RBPlayerGames=Player Games"),
                        QStringLiteral("RBMaps=Maps"),
                        QStringLiteral("RBTournaments=Tournaments"),
                    }));
}

// With no table chosen, Load sets no model. Save, New and Delete then raise no error, leave the
// sampled tables in Browse and write nothing to the file.
TEST_F(TableBrowserWindowTest, LoadWithNothingChosenShowsAnEmptyGridAndTheButtonsDoNothing) {
  Load();
  EXPECT_EQ(GridModel(), nullptr);  // a grid without rows or columns
  for (const char* button : {"Button2", "Button3", "Button4"}) Click(button);
  EXPECT_THAT(dialogs_.errors, IsEmpty());
  for (const Table* table : {&db_.GlobalSettings, &db_.Maps, &db_.Tournaments}) {
    EXPECT_EQ(table->State(), EditState::Browse) << table->Name();
  }
  EXPECT_EQ(StoredRows(&TFormDBMonitor::GlobalSettings), db_.GlobalSettings.Rows());
}

TEST_F(TableBrowserWindowTest, LoadShowsTheTableInItsOrderUnderItsFilterOnItsCurrentRow) {
  Table& games = db_.PlayerGames;
  // Ids 5, 3, 9, 1 with players ann, bob, ann, ann.
  const std::pair<int, const char*> rows[] = {{5, "ann"}, {3, "bob"}, {9, "ann"}, {1, "ann"}};
  for (const auto& [id, player] : rows) {
    games.Append();
    games.SetField("game_id", id);
    games.SetField("player_name", player);
    games.Post();
  }
  games.SetIndexName("GameIdIndex");
  games.SetFilter("player_name = 'ann'");
  games.SetFiltered(true);
  // Trace: GameIdIndex orders ids as 1, 3, 5, 9. The filter keeps ann's games 1, 5, 9, and game 5
  // is the current one. So Load must keep the table's own index, filter and current record, giving
  // grid rows 1, 5, 9 with row 1 current.
  ASSERT_TRUE(games.Locate("game_id", 5));

  Load("RBPlayerGames");
  ASSERT_EQ(GridModel()->rowCount(), 3);
  QStringList ids;
  for (int row = 0; row < 3; ++row) ids << Cell(row, games, "game_id");
  EXPECT_EQ(ids, (QStringList{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9")}));
  EXPECT_EQ(Window().Grid()->currentIndex().row(), 1);

  // A store in a fresh folder already holds 28 maps. Loading another table replaces the grid's
  // model, and its column count follows that table's columns.
  Load("RBMaps");
  EXPECT_EQ(GridModel()->rowCount(), 28);
  EXPECT_EQ(GridModel()->columnCount(), static_cast<int>(db_.Maps.Columns().size()));
}

TEST_F(TableBrowserWindowTest, NewThenDeleteLeavesTheTableAndItsFileAsTheyWere) {
  // The Maps table's file; its bytes are compared before and after.
  const auto file = dir_.Path() / "db" / "maps.cds";
  const std::string stored = testing::ReadText(file);
  const auto rows = db_.Maps.Rows();
  Load("RBMaps");
  // New adds a row that exists only in memory, shown as row 29. Delete on it drops that row, so
  // rows, grid and file end as they began.
  Click("Button3");
  EXPECT_EQ(GridModel()->rowCount(), 29);  // the new row, shown to be typed into
  Click("Button4");
  EXPECT_THAT(dialogs_.errors, IsEmpty());
  EXPECT_EQ(db_.Maps.Rows(), rows);
  EXPECT_EQ(GridModel()->rowCount(), 28);
  EXPECT_EQ(testing::ReadText(file), stored);
}

TEST_F(TableBrowserWindowTest, SaveOnAnEmptyGlobalSettingsStoresItsOneRowEmptyOnDisk) {
  // Empties GlobalSettings and writes that to disk first, so Save starts from a table with no
  // rows.
  db_.GlobalSettings.DeleteAll();
  db_.SaveChanges();
  Load("RBGlobalSettings");
  EXPECT_EQ(GridModel()->rowCount(), 0);
  // Save on the empty table leaves one row with every value empty, both in memory and on disk, and
  // the grid goes from 0 to 1 row.
  Click("Button2");
  EXPECT_THAT(dialogs_.errors, IsEmpty());
  ASSERT_EQ(GridModel()->rowCount(), 1);
  // One default-constructed Value per column, i.e. an all-empty row.
  const std::vector<Value> empty(db_.GlobalSettings.Columns().size());
  EXPECT_THAT(db_.GlobalSettings.Rows(), ElementsAre(empty));
  EXPECT_THAT(StoredRows(&TFormDBMonitor::GlobalSettings), ElementsAre(empty));
}

TEST_F(TableBrowserWindowTest, DeleteOnAnEmptyTableShowsItsMessage) {
  // Tournaments is empty in a fresh store. The table's own error comes through the guard prefixed
  // with the table name, and the table stays empty.
  Load("RBTournaments");
  Click("Button4");
  EXPECT_THAT(dialogs_.errors,
              ElementsAre("Tournaments: Cannot perform this operation on an empty dataset"));
  EXPECT_EQ(db_.Tournaments.RecordCount(), 0);
}

TEST_F(TableBrowserWindowTest, ATypedValueThatDoesNotFitIsRefusedAndTheRowStaysAsItWas) {
  const auto rows = db_.Maps.Rows();
  Load("RBMaps");
  // The text is converted only when editing ends. On failure the error is shown, the table returns
  // to Browse, and memory, file and grid keep the old value.
  Type(3, db_.Maps, "img_no", QStringLiteral("abc"));
  EXPECT_THAT(dialogs_.errors,
              ElementsAre("Maps: 'abc' is not a valid integer value for field 'img_no'"));
  EXPECT_EQ(db_.Maps.State(), EditState::Browse);
  EXPECT_EQ(db_.Maps.Rows(), rows);
  // rows[3][3] is the stored img_no of row 3, which the grid must show again.
  EXPECT_EQ(Cell(3, db_.Maps, "img_no"), QString::number(rows[3][3].AsInt()));
  EXPECT_EQ(StoredRows(&TFormDBMonitor::Maps), rows);
}

TEST_F(TableBrowserWindowTest, AGoodTypedValueIsStoredAtOnceAndReachesTheFile) {
  auto rows = db_.Maps.Rows();
  Load("RBMaps");
  // A committed edit on a stored row is posted at once. Grid row 8 is RecNo 9 because RecNo counts
  // from 1, and the file already holds the new name.
  Type(8, db_.Maps, "map_name", QStringLiteral("Eden Prime"));
  EXPECT_THAT(dialogs_.errors, IsEmpty());
  EXPECT_EQ(db_.Maps.RecNo(), 9);
  EXPECT_EQ(db_.Maps.Field("map_name").AsText(), "Eden Prime");
  EXPECT_EQ(Cell(8, db_.Maps, "map_name"), QStringLiteral("Eden Prime"));
  // The expected rows differ from the old ones only in this one field.
  rows[8][db_.Maps.FieldIndex("map_name")] = Value("Eden Prime");
  EXPECT_EQ(db_.Maps.Rows(), rows);
  EXPECT_EQ(StoredRows(&TFormDBMonitor::Maps), rows);
}

// Typing into another row stores the new row first, which may take a place before the row typed
// into: the value still lands in the row the user typed into.
TEST_F(TableBrowserWindowTest, TypingIntoAnotherRowStoresTheNewRowAndWritesTheTypedRow) {
  Table& games = db_.PlayerGames;
  // Ids 5, 3, 9 with no player names.
  for (const int id : {5, 3, 9}) {
    games.Append();
    games.SetField("game_id", id);
    games.Post();
  }
  games.SetIndexName("GameIdIndex");
  Load("RBPlayerGames");
  // Under GameIdIndex the grid shows 3, 5, 9, then the new row last, at row 3.
  Click("Button3");
  // Trace: typing into row 2, game 9, first stores the new row. Its empty id sorts it first,
  // giving :, 3, 5, 9, and the name must still land on game 9, now at row 3.
  Type(2, games, "player_name", QStringLiteral("Zed"));
  EXPECT_THAT(dialogs_.errors, IsEmpty());
  ASSERT_EQ(GridModel()->rowCount(), 4);
  QStringList shown;
  for (int row = 0; row < 4; ++row) {
    shown << Cell(row, games, "game_id") + QLatin1Char(':') + Cell(row, games, "player_name");
  }
  EXPECT_EQ(shown, (QStringList{QStringLiteral(":"), QStringLiteral("3:"), QStringLiteral("5:"),
                                QStringLiteral("9:Zed")}));
  EXPECT_EQ(StoredRows(&TFormDBMonitor::PlayerGames).size(), 4);
}

TEST_F(TableBrowserWindowTest, ANewRowIsTypedIntoInTheGridAndStoredBySave) {
  Table& maps = db_.Maps;
  Load("RBMaps");
  // The new row is grid row 28, after the 28 stored maps.
  Click("Button3");
  Type(28, maps, "map_id", QStringLiteral("reef"));
  Type(28, maps, "img_no", QStringLiteral("3"));
  // Typing into the new row only fills it in; the file keeps 28 rows until Save posts it, after
  // which it holds 29.
  EXPECT_EQ(maps.State(), EditState::Insert);  // still new: nothing stored yet
  EXPECT_EQ(StoredRows(&TFormDBMonitor::Maps).size(), 28u);
  Click("Button2");
  EXPECT_THAT(dialogs_.errors, IsEmpty());
  ASSERT_TRUE(maps.Locate("map_id", "reef"));
  EXPECT_EQ(maps.Field("img_no").AsInt(), 3);
  EXPECT_EQ(StoredRows(&TFormDBMonitor::Maps).size(), 29u);
}

TEST_F(TableBrowserWindowTest, ClosingDropsANewRowNeverStored) {
  // Players is empty in a fresh store. Closing with a row started by New and never stored drops
  // it, so the table is back in Browse with no rows.
  Load("RBPlayers");
  Click("Button3");
  // The spy must exist before close() so the single Closed emission is counted.
  QSignalSpy closed(&Window(), &TableBrowserWindow::Closed);
  Window().close();
  EXPECT_EQ(closed.size(), 1);
  EXPECT_EQ(db_.Players.State(), EditState::Browse);
  EXPECT_EQ(db_.Players.RecordCount(), 0);
}

TEST_F(TableBrowserWindowTest, ThePlayerWindowsInvisibleLoadButtonShowsTheBrowser) {
  // The player window's hidden Load button still responds to click(), and its handler shows the
  // browser given through SetTableBrowser.
  TableBrowserWindow browser(db_, {}, kFormats);
  TFormPlayer player(monitor_, db_);
  player.SetTableBrowser(&browser);
  player.show();
  EXPECT_EQ(testing::Child<QPushButton>(player, "ButtonLoad")->objectName(),
            QStringLiteral("ButtonLoad"));
  EXPECT_EQ(testing::Child<QPushButton>(player, "ButtonLoad")->text(), QStringLiteral("Load"));
  EXPECT_FALSE(testing::Child<QPushButton>(player, "ButtonLoad")->isVisible());
  EXPECT_FALSE(browser.isVisible());
  testing::Child<QPushButton>(player, "ButtonLoad")->click();
  EXPECT_TRUE(browser.isVisible());
}

}  // namespace
}  // namespace tarn
