/*
 * Drives a TableBrowser over a freshly created store. It checks which table a load shows, what
 * Save, New, Delete and DropNewRow do to the shown table, and what the browser leaves behind when
 * it moves to another table. LoadChosen turns a set of choices into the predicate Load asks, so
 * each test states only which entries are picked.
 */
#include "store/table_browser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using Choice = TableBrowser::Choice;
using ::testing::ElementsAre;

// The store holder over a fresh folder with the delivered content.
class TableBrowserTest : public ::testing::Test {
 protected:
  // FormCreate runs in the body, after every member is built, so the browser already refers to a
  // monitor whose tables exist when a test begins.
  TableBrowserTest() { db_.FormCreate(dir_.Path()); }

  // Loads with exactly the given entries chosen.
  Table* LoadChosen(std::set<Choice> chosen) {
    // The set is captured by reference, so Load must call the predicate only during this call,
    // while the set still lives.
    return browser_.Load([&](Choice choice) { return chosen.contains(choice); });
  }

  testing::TempDir dir_;
  testing::RecordingDialogs dialogs_;
  testing::FixedClock clock_;
  // Members are built in declaration order, so the folder, dialogs and clock exist before the
  // monitor takes them, and the monitor exists before the browser is built on it.
  TFormDBMonitor db_{dialogs_, clock_};
  TableBrowser browser_{db_};
};

// Where two entries are chosen, the expected table shows which one wins: Players over
// GlobalSettings, GlobalSettings over Tournaments, PlayerGames over Maps. With none chosen, Load
// returns null and nothing is shown.
TEST_F(TableBrowserTest, LoadShowsTheTableOfTheChoiceAskingPlayersFirst) {
  const struct {
    std::set<Choice> chosen;
    const Table* shown;
  } cases[] = {
      {{}, nullptr},
      {{Choice::GlobalSettings}, &db_.GlobalSettings},
      {{Choice::Players}, &db_.Players},
      {{Choice::CurrentGames}, &db_.CurrentGames},
      {{Choice::InterfaceSettings}, &db_.InterfaceSettings},
      {{Choice::UserSettings}, &db_.UserSettings},
      {{Choice::PlayerGames}, &db_.PlayerGames},
      {{Choice::Maps}, &db_.Maps},
      {{Choice::Tournaments}, &db_.Tournaments},
      {{Choice::GlobalSettings, Choice::Players}, &db_.Players},
      {{Choice::Tournaments, Choice::GlobalSettings}, &db_.GlobalSettings},
      {{Choice::Maps, Choice::PlayerGames}, &db_.PlayerGames},
  };
  for (const auto& c : cases) {
    // The cases run one after another on the same browser, so each load also checks that the table
    // shown by the previous case does not linger.
    EXPECT_EQ(LoadChosen(c.chosen), c.shown) << c.chosen.size() << " chosen";
    EXPECT_EQ(browser_.Shown(), c.shown);
  }
}

TEST_F(TableBrowserTest, WithNoTableShownTheCommandsDoNothing) {
  LoadChosen({});
  browser_.Save();
  browser_.New();
  browser_.Delete();
  // Three tables are sampled to see that none was posted to or left in an edit state.
  for (const Table* table : {&db_.GlobalSettings, &db_.Maps, &db_.Tournaments}) {
    EXPECT_FALSE(table->Changed()) << table->Name();
    EXPECT_EQ(table->State(), EditState::Browse) << table->Name();
  }
}

TEST_F(TableBrowserTest, NewThenDeleteLeavesTheTableAsItWas) {
  // The cursor is set to row 5 before New, so the last check shows that it returns to where it was
  // after the appended row is deleted.
  db_.Maps.SetRecNo(5);
  const auto rows = db_.Maps.Rows();
  LoadChosen({Choice::Maps});
  browser_.New();
  browser_.Delete();
  EXPECT_EQ(db_.Maps.Rows(), rows);
  EXPECT_EQ(db_.Maps.RecNo(), 5);
  EXPECT_FALSE(db_.Maps.Changed());
}

TEST_F(TableBrowserTest, SaveOnAnEmptyGlobalSettingsStoresItsOneRowEmpty) {
  // With every row removed, Save must still leave exactly one row, and the loop checks that each
  // of its columns is null.
  db_.GlobalSettings.DeleteAll();
  LoadChosen({Choice::GlobalSettings});
  browser_.Save();
  ASSERT_EQ(db_.GlobalSettings.RecordCount(), 1);
  for (const ColumnDef& column : db_.GlobalSettings.Columns()) {
    EXPECT_TRUE(db_.GlobalSettings.Field(column.name).IsNull()) << column.name;
  }
}

TEST_F(TableBrowserTest, SaveStoresANewRowAndPostsTheCurrentOneUnchanged) {
  LoadChosen({Choice::Tournaments});
  browser_.New();
  browser_.Save();
  EXPECT_EQ(db_.Tournaments.RecordCount(), 1);
  EXPECT_EQ(db_.Tournaments.State(), EditState::Browse);

  // Saving with no new row posts the current row without altering any row, yet the table still
  // reports a change.
  LoadChosen({Choice::Maps});
  const auto rows = db_.Maps.Rows();
  browser_.Save();
  EXPECT_EQ(db_.Maps.Rows(), rows);
  EXPECT_TRUE(db_.Maps.Changed());  // a post counts, as for every other command
}

// Tournaments holds no rows in a fresh store, so Delete throws a TableError whose text starts with
// the table's name, and the table is not marked changed.
TEST_F(TableBrowserTest, DeleteOnAnEmptyTableFailsWithTheTablesMessage) {
  LoadChosen({Choice::Tournaments});
  try {
    browser_.Delete();
    FAIL() << "no error";
  } catch (const TableError& e) {
    EXPECT_STREQ(e.what(), "Tournaments: Cannot perform this operation on an empty dataset");
  }
  EXPECT_FALSE(db_.Tournaments.Changed());
}

// Leaving Players while the row New appended is unsaved must cancel that row: Players goes back to
// Browse without storing it.
TEST_F(TableBrowserTest, ANewRowNeverStoredIsDroppedWhenTheBrowserLeavesItsTable) {
  LoadChosen({Choice::Players});
  browser_.New();
  LoadChosen({Choice::Maps});
  EXPECT_EQ(db_.Players.State(), EditState::Browse);
  // The next operation on Players stores no empty row behind the user's back.
  db_.Players.First();
  EXPECT_EQ(db_.Players.RecordCount(), 0);

  // DropNewRow cancels the row New appended to Maps, leaving its 28 delivered rows, and neither
  // table ends up changed.
  browser_.New();
  browser_.DropNewRow();
  EXPECT_EQ(db_.Maps.State(), EditState::Browse);
  EXPECT_EQ(db_.Maps.RecordCount(), 28);
  EXPECT_FALSE(db_.Players.Changed());
  EXPECT_FALSE(db_.Maps.Changed());
}

}  // namespace
}  // namespace tarn
