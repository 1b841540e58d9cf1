// The pages of the main window over tables: the player games search, the maps editor and the
// tournaments, in a window started against the simulated server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "gui_test_support.h"
#include "main_window_fixture.h"
#include "sim/sim_server.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs against the simulated server's AlphaHistoryWorld, where alpha has the six games 100–105
// these tests expect.
class PagesTest : public MainWindowTest {
 protected:
  PagesTest() : MainWindowTest(testing::AlphaHistoryWorld()) {}

  // The window after its first showing, with the pages made.
  TForm1& Shown() {
    TForm1& form = Form();
    form.show();
    return form;
  }
  // Player games page of the shown window; calling it again is harmless, since show on a visible
  // window changes nothing.
  PlayerGamesPage& Page() { return *Shown().PlayerGames; }

  // Sets the alias and the mode, then clicks Search; allGames picks RBModeAll, otherwise
  // RBModeCurr is used.
  void Search(const QString& alias, bool allGames = true) {
    PlayerGamesPage& page = Page();
    testing::Child<QLineEdit>(page, "EditAliesFilter")->setText(alias);
    (allGames ? testing::Child<QRadioButton>(page, "RBModeAll")
              : testing::Child<QRadioButton>(page, "RBModeCurr"))
        ->setChecked(true);
    QTest::mouseClick(testing::Child<QPushButton>(page, "ButtonSearchPlayer"), Qt::LeftButton);
  }

  // What the grid shows in a column, row by row.
  std::vector<std::string> Column(int column) {
    // Reads the model and not the view, so hidden columns can be read too.
    std::vector<std::string> texts;
    QAbstractItemModel* model = testing::Child<QTableView>(Page(), "DBGridPlayerGames")->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      texts.push_back(model->index(row, column).data().toString().toStdString());
    }
    return texts;
  }

  // Selected games, winnings, draws and defeats, in the order ElementsAre checks them.
  std::vector<std::string> Statistics() {
    PlayerGamesPage& p = Page();
    return {testing::Child<QLabel>(p, "LabelSelectedGames")->text().toStdString(),
            testing::Child<QLabel>(p, "LabelWinnings")->text().toStdString(),
            testing::Child<QLabel>(p, "LabelDraws")->text().toStdString(),
            testing::Child<QLabel>(p, "LabelDefeats")->text().toStdString()};
  }

  // Counts player_info requests to the simulated server, to prove a narrowing search sends none.
  int Fetches() { return server_.RequestCount(sim::XmlModeKey("player_info")); }
};

TEST_F(PagesTest, ThePlayerGamesPageStartsAsDesigned) {
  PlayerGamesPage& page = Page();
  EXPECT_EQ(testing::Child<QPushButton>(page, "ButtonSearchPlayer")->text(),
            QStringLiteral("Search"));
  EXPECT_TRUE(testing::Child<QRadioButton>(page, "RBModeCurr")->isChecked());
  EXPECT_TRUE(testing::Child<QCheckBox>(page, "CBPlFilter")->isChecked());
  EXPECT_TRUE(testing::Child<QCheckBox>(page, "CBFnuFilter")->isChecked());
  EXPECT_FALSE(testing::Child<QCheckBox>(page, "CBToday")->isChecked());
  EXPECT_EQ(testing::Child<QGroupBox>(page, "GBoxPlayerInfo")->title(),
            QStringLiteral("Player Info"));
  // All four counts are zero before any search.
  EXPECT_THAT(Statistics(), ElementsAre("0", "0", "0", "0"));
  // The filled map box names no map until one is chosen.
  EXPECT_EQ(testing::Child<QComboBox>(page, "CBMapFilter")->count(), 28);
  EXPECT_EQ(testing::Child<QComboBox>(page, "CBMapFilter")->currentText(), QString());
  // With no date and no map chosen, the query carries the empty-date marker and an empty map.
  const PlayerGamesQuery query = page.Query();
  EXPECT_EQ(query.fromDate, PlayerGamesQuery::kEmptyFromDate);
  EXPECT_EQ(query.map, "");

  QHeaderView* titles = testing::Child<QTableView>(page, "DBGridPlayerGames")->horizontalHeader();
  QAbstractItemModel* model = testing::Child<QTableView>(page, "DBGridPlayerGames")->model();
  const auto title = [&](int column) {
    return model->headerData(column, Qt::Horizontal).toString().toStdString();
  };
  EXPECT_EQ(title(0), "Game ID");
  EXPECT_EQ(title(10), "Competitors turn date");
  EXPECT_EQ(title(28), "Freeze hours");
  // Column 29 keeps the raw field name as its title and stays visible.
  EXPECT_EQ(title(29), "mentor_game");
  for (const int hidden : {1, 2, 3, 5, 17, 21, 22, 23, 24, 26, 27}) {
    EXPECT_TRUE(titles->isSectionHidden(hidden)) << hidden;
  }
  EXPECT_FALSE(titles->isSectionHidden(29));
  // The grid is read-only.
  EXPECT_EQ(testing::Child<QTableView>(page, "DBGridPlayerGames")->editTriggers(),
            QAbstractItemView::NoEditTriggers);
}

TEST_F(PagesTest, ASearchFillsTheBoxesAndTheGridAndANarrowingOneAsksNothing) {
  // The window is shown first, so requests made while it starts are already in fetchesBefore.
  Page();
  const int fetchesBefore = Fetches();
  Search(QStringLiteral("alpha"));
  PlayerGamesPage& page = Page();
  EXPECT_EQ(testing::Child<QPushButton>(page, "ButtonSearchPlayer")->text(),
            QStringLiteral("Search"));
  EXPECT_EQ(testing::Child<QGroupBox>(page, "GBoxPlayerInfo")->title(),
            QStringLiteral("Player Info - 42"));
  EXPECT_EQ(testing::Child<QLabel>(page, "LabelName")->text(), QStringLiteral("Name of alpha"));
  EXPECT_EQ(testing::Child<QLabel>(page, "LabelGlicko")->text(), QStringLiteral("1700.5"));
  EXPECT_EQ(testing::Child<QLabel>(page, "LabelCurrentGames")->text(), QStringLiteral("3"));
  EXPECT_EQ(testing::Child<QLabel>(page, "LabelTotalGames")->text(), QStringLiteral("6"));
  // Six games, of which one win, one draw and one defeat.
  EXPECT_THAT(Statistics(), ElementsAre("6", "1", "1", "1"));
  EXPECT_THAT(Column(0), ElementsAre("100", "101", "102", "103", "104", "105"));
  std::vector<std::string> competitors;
  for (int i = 0; i < testing::Child<QComboBox>(page, "CBCompetitorFilter")->count(); ++i) {
    competitors.push_back(
        testing::Child<QComboBox>(page, "CBCompetitorFilter")->itemText(i).toStdString());
  }
  // The competitor box is filled from the games found, with the apostrophe in o'neil kept as it
  // is.
  EXPECT_THAT(competitors, ElementsAre("beta", "gamma", "o'neil"));
  EXPECT_EQ(testing::Child<QComboBox>(page, "CBCompetitorFilter")->currentText(), QString());

  // Narrowing to one competitor gives games 100 and 104, recounted as 2 selected with 1 defeat.
  testing::Child<QComboBox>(page, "CBCompetitorFilter")->setEditText(QStringLiteral("beta"));
  QTest::mouseClick(testing::Child<QPushButton>(page, "ButtonSearchPlayer"), Qt::LeftButton);
  EXPECT_THAT(Column(0), ElementsAre("100", "104"));
  EXPECT_THAT(Statistics(), ElementsAre("2", "0", "0", "1"));
  // One fetch for both searches: the narrowing one filters what is already held.
  EXPECT_EQ(Fetches(), fetchesBefore + 1);
  EXPECT_THAT(dialogs_.errors, IsEmpty());
}

TEST_F(PagesTest, AnAliasTypedInOtherLettersIsShownAsTheServerSpellsItAndNarrowsAgain) {
  Page();
  const int fetchesBefore = Fetches();
  Search(QStringLiteral("ALPHA"));
  PlayerGamesPage& page = Page();
  // The box is rewritten with the alias as the server spells it, and the next narrowing uses that
  // spelling.
  EXPECT_EQ(testing::Child<QLineEdit>(page, "EditAliesFilter")->text(), QStringLiteral("alpha"));
  EXPECT_THAT(Statistics(), ElementsAre("6", "1", "1", "1"));
  EXPECT_THAT(Column(0), ElementsAre("100", "101", "102", "103", "104", "105"));
  testing::Child<QComboBox>(page, "CBCompetitorFilter")->setEditText(QStringLiteral("beta"));
  QTest::mouseClick(testing::Child<QPushButton>(page, "ButtonSearchPlayer"), Qt::LeftButton);
  EXPECT_THAT(Column(0), ElementsAre("100", "104"));
  // Again only the first search fetched.
  EXPECT_EQ(Fetches(), fetchesBefore + 1);

  // A search the server could not answer leaves the typed alias in the box.
  server_.SetFault(sim::XmlModeKey("player_info"), sim::Fault{{}, 500});
  // The server fails player_info, so the box keeps BETA as typed.
  Search(QStringLiteral("BETA"));
  EXPECT_EQ(testing::Child<QLineEdit>(page, "EditAliesFilter")->text(), QStringLiteral("BETA"));
}

TEST_F(PagesTest, TheButtonSaysWaitWhileTheSearchRunsAndGetsItsCaptionBack) {
  PlayerGamesPage& page = Page();
  std::vector<std::string> captions;
  // Runs while a dialog is up, which catches the button's caption in the middle of the search.
  dialogs_.whileShown = [&] {
    captions.push_back(
        testing::Child<QPushButton>(page, "ButtonSearchPlayer")->text().toStdString());
  };
  Search(QStringLiteral("nobody"));  // a message while the search runs
  // games_all now fails, so the next search reports an error while the button still reads Wait...
  server_.SetFault(sim::XmlModeKey("games_all"), sim::Fault{{}, 500});
  Search(QStringLiteral("beta"));  // a failed search
  EXPECT_THAT(captions, ElementsAre("Wait...", "Wait..."));
  EXPECT_EQ(dialogs_.messages.front(), "Player nobody not found");
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(testing::Child<QPushButton>(page, "ButtonSearchPlayer")->text(),
            QStringLiteral("Search"));
  // After the failed search the title shows 0.
  EXPECT_EQ(testing::Child<QGroupBox>(page, "GBoxPlayerInfo")->title(),
            QStringLiteral("Player Info - 0"));
}

TEST_F(PagesTest, TodayFillsTheFromDateAndAWrongOneIsRefused) {
  // Fixed clock, so Today gives a known midnight.
  clock_.now = *DateTime::FromFields(2026, 12, 11, 15, 30);
  PlayerGamesPage& page = Page();
  testing::Child<QCheckBox>(page, "CBToday")->click();
  EXPECT_EQ(testing::Child<QLineEdit>(page, "MEditFromDate")->text(),
            QStringLiteral("2026-12-11 00:00:00"));
  EXPECT_EQ(page.Query().fromDate, "2026-12-11 00:00:00");
  // Unticking brings back the empty-date marker.
  testing::Child<QCheckBox>(page, "CBToday")->click();
  EXPECT_EQ(page.Query().fromDate, PlayerGamesQuery::kEmptyFromDate);

  // Month 13 cannot be parsed.
  testing::Child<QLineEdit>(page, "MEditFromDate")->setText(QStringLiteral("2026-13-01 00:00:00"));
  const int fetchesBefore = Fetches();
  Search(QStringLiteral("alpha"));
  EXPECT_THAT(dialogs_.errors, ElementsAre("'2026-13-01 00:00:00' is not a valid date and time"));
  // No request is sent: the date is checked before anything is fetched.
  EXPECT_EQ(Fetches(), fetchesBefore);
}

TEST_F(PagesTest, CellsShowTimeLimitsAndDensitiesInWordsAndPicturesInPlaceOfValues) {
  Search(QStringLiteral("alpha"));
  Table& games = db_.PlayerGames;
  // Each case pairs the stored time limit and density with the words the grid shows for them; a
  // density of 5 is shown as its number.
  const struct {
    int64_t timeLimit;
    int64_t density;
    const char* timeText;
    const char* densityText;
  } cases[] = {{7260, 0, "Unlimited", "Min"},
               {7230, 2, "120 Min.", "Middle"},
               {7290, 4, "122 Min.", "Max"},
               {7200, 5, "120 Min.", "5"}};
  QAbstractItemModel* model = testing::Child<QTableView>(Page(), "DBGridPlayerGames")->model();
  const int timeColumn = games.FieldIndex("ingame_time");
  const int densityColumn = games.FieldIndex("alies_density");
  // Each case edits record 1 and reads model row 0, the grid's first row.
  for (const auto& c : cases) {
    games.SetRecNo(1);
    games.Edit();
    games.SetField("ingame_time", c.timeLimit);
    games.SetField("alies_density", c.density);
    games.Post();
    EXPECT_EQ(model->index(0, timeColumn).data().toString().toStdString(), c.timeText);
    EXPECT_EQ(model->index(0, densityColumn).data().toString().toStdString(), c.densityText);
  }
  // The side and the result are drawn as pictures, over an empty text.
  EXPECT_EQ(model->index(0, games.FieldIndex("own_side")).data().toString(), QString());
  EXPECT_EQ(model->index(0, games.FieldIndex("game_status")).data().toString(), QString());
}

// Item texts of a combo box in list order.
std::vector<std::string> Items(const QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  return items;
}

TEST_F(PagesTest, TheMapsPageAddsSavesAndDeletesMapsAndShowsThePictureOfTheCurrentOne) {
  MapsPage& page = *Shown().Maps;
  Table& maps = db_.Maps;
  QAbstractItemModel* grid = page.DBGridMaps->model();
  // 28 maps, the same count as the map box on the player games page.
  ASSERT_EQ(grid->rowCount(), 28);
  // Compares with the picture desktop_ draws at the label's device pixel ratio, so the check holds
  // on high-DPI screens.
  const auto shows = [&](int imgNo) {
    return page.ImageSelectMap->pixmap().toImage() ==
           desktop_.MapPicture(imgNo, page.ImageSelectMap->devicePixelRatioF()).toImage();
  };
  ASSERT_TRUE(maps.Locate("img_no", 27));
  EXPECT_TRUE(shows(27));
  // Stored rows are changed by the buttons only.
  EXPECT_FALSE(grid->flags(grid->index(0, 0)) & Qt::ItemIsEditable);

  // The adding time is fixed here; the later save at 10:05 must not overwrite date_create.
  clock_.now = *DateTime::FromFields(2026, 12, 1, 10, 0, 0);
  // Button7 adds a row, which is the only editable one.
  page.Button7->click();
  ASSERT_EQ(grid->rowCount(), 29);
  const QModelIndex newId = grid->index(28, maps.FieldIndex("map_id"));
  EXPECT_TRUE(grid->flags(newId) & Qt::ItemIsEditable);
  EXPECT_TRUE(shows(27));  // a row without a picture number keeps the picture shown
  EXPECT_TRUE(grid->setData(newId, QStringLiteral("reef")));
  EXPECT_TRUE(grid->setData(grid->index(28, maps.FieldIndex("img_no")), QStringLiteral("3")));
  clock_.now = *DateTime::FromFields(2026, 12, 1, 10, 5, 0);
  // Button5 saves the new row.
  page.Button5->click();
  ASSERT_TRUE(maps.Locate("map_id", "reef"));
  // date_create keeps the moment of adding while date_update takes the moment of saving.
  EXPECT_EQ(maps.Field("date_create").AsDateTime(), *DateTime::FromFields(2026, 12, 1, 10, 0, 0));
  EXPECT_EQ(maps.Field("date_update").AsDateTime(), clock_.now);
  EXPECT_TRUE(shows(3));
  EXPECT_FALSE(maps.Changed());  // the command wrote the table

  // "Save" on a stored row changes its date of change only.
  ASSERT_TRUE(maps.Locate("map_id", "eden"));
  const std::string name = maps.Field("map_name").AsText();
  clock_.now = *DateTime::FromFields(2026, 12, 2, 9, 0, 0);
  // Saving a stored row with no edits.
  page.Button5->click();
  EXPECT_EQ(maps.Field("map_name").AsText(), name);
  EXPECT_EQ(maps.Field("date_update").AsDateTime(), clock_.now);

  // Button6 deletes the current row, eden, and the count falls back to 28.
  page.Button6->click();
  EXPECT_FALSE(maps.Locate("map_id", "eden"));
  EXPECT_EQ(grid->rowCount(), 28);
  // With the table empty, deleting is refused and the table's own error is shown.
  maps.DeleteAll();
  page.Button6->click();
  EXPECT_THAT(dialogs_.errors,
              ElementsAre("Maps: Cannot perform this operation on an empty dataset"));
}

TEST_F(PagesTest, TournamentsAreListedFromTheFirstFetchAndRefreshListsEachOnce) {
  // Counted before showing, since showing the window lists the tournaments once.
  const int listsBefore = server_.RequestCount(sim::XmlModeKey("tournament_list"));
  TournamentsPage& page = *Shown().Tournaments;
  const std::vector<std::string> stored = Form().RunState().StoredTournamentNames();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("tournament_list")), listsBefore + 1);
  EXPECT_EQ(Items(page.CBTournaments), stored);
  // Each refresh sends exactly one list request and gives the same names.
  page.Button1->click();
  page.Button1->click();
  EXPECT_EQ(Items(page.CBTournaments), stored);
  EXPECT_EQ(server_.RequestCount(sim::XmlModeKey("tournament_list")), listsBefore + 3);

  // A refresh the server does not answer leaves the box empty and the stored names kept.
  server_.SetFault(sim::XmlModeKey("tournament_list"), sim::Fault{{}, 500});
  // The failing refresh empties the box, while the stored names in the run state stay as they
  // were.
  page.Button1->click();
  EXPECT_EQ(page.CBTournaments->count(), 0);
  EXPECT_EQ(Form().RunState().StoredTournamentNames(), stored);
}

TEST_F(PagesTest, ReplayCommandsTakeTheGameSelectedOnThePageShown) {
  const auto gameDir = dir_ / "game";
  const auto replayDir = dir_ / "replays";
  std::filesystem::create_directories(gameDir);
  std::filesystem::create_directories(replayDir);
  // A game folder holding tarn.exe, so the replay commands find a program to start.
  testing::WriteText(gameDir / "tarn.exe", "MZ");
  db_.UserSettings.Load({{Value("tarndir"), Value(gameDir.string())},
                         {Value("replaydir"), Value(replayDir.string())}});
  TForm1& form = Shown();
  form.Timer1Timer();  // the current games, the first one selected

  // Downloads the selected game's replay into the replay folder, named id_player_competitor.rep,
  // and starts the game on it.
  form.RunReplay2Click();
  ASSERT_TRUE(std::filesystem::exists(replayDir / "100_alpha_beta.rep"));
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_THAT(shell_.starts[0].arguments.back(), ::testing::EndsWith("100_alpha_beta.rep"));
  // The download command opens a URL for that game's replay.
  form.DownloadReplay1Click();
  ASSERT_EQ(shell_.urls.size(), 1u);
  EXPECT_THAT(shell_.urls[0], ::testing::EndsWith("act=getreplay&game_id=100"));

  // On the player games page its grid's row counts, seen from the player searched.
  Search(QStringLiteral("o'neil"));
  auto* pages = testing::Child<QTabWidget>(form, "PageControl1");
  pages->setCurrentWidget(testing::Child<QWidget>(*pages, "TabPlayerGames"));
  // On this page the grid's current row counts, so game 105 is named from o'neil's side.
  form.RunReplay2Click();
  EXPECT_TRUE(std::filesystem::exists(replayDir / "105_o'neil_alpha.rep"));
  EXPECT_EQ(shell_.starts.size(), 2u);

  // Open Replay starts the game with the file the dialog gave, and nothing when it was cancelled.
  const std::vector<std::optional<std::string>>& offered = dialogs_.fileFolders;
  // No file is chosen, so the dialog counts as cancelled and nothing starts.
  form.Openreplay1Click();
  EXPECT_EQ(shell_.starts.size(), 2u);
  dialogs_.chosenFile = (replayDir / "100_alpha_beta.rep").string();
  form.Openreplay1Click();
  EXPECT_EQ(shell_.starts.size(), 3u);
  ASSERT_EQ(offered.size(), 2u);
  // The first file dialog opened in the replay folder.
  EXPECT_EQ(offered[0], replayDir.string());
  // Starts the game without a replay.
  form.RunTARN1Click();
  EXPECT_EQ(shell_.starts.size(), 4u);
  EXPECT_THAT(dialogs_.errors, IsEmpty());
  EXPECT_THAT(dialogs_.messages, IsEmpty());
}

}  // namespace
}  // namespace tarn
