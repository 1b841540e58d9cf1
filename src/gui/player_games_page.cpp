#include "gui/player_games_page.h"

#include <QPainter>
#include <memory>
#include <string>

#include "app/monitor.h"
#include "app/player_games_columns.h"
#include "gui/desktop.h"
#include "gui/grid_column.h"
#include "gui/pictures.h"
#include "gui/table_grid.h"
#include "gui/table_model.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "store/db_monitor.h"
#include "ui_player_games_page.h"

namespace tarn {
namespace {

// The result picture of a game's status in the 16 x 16 image list; -1 for a status without one.
int StatusPicture(int64_t status) {
  static constexpr int kPictures[] = {14, 10, 12, 9, 11, 13};  // statuses 1 to 6
  return status >= 1 && status <= 6 ? kPictures[status - 1] : -1;
}

std::vector<GridColumn> GridColumns() {
  std::vector<GridColumn> columns;
  for (const PlayerGamesColumn& column : PlayerGamesColumns()) {
    columns.push_back({PlayerGamesPage::tr(std::string(column.title).c_str()), column.shown});
  }
  return columns;
}

// The side emblem and the result picture over the found games' cells, whose texts are empty.
class PlayerGamesCells : public GridCellDelegate {
 public:
  PlayerGamesCells(const TableModel& model, const Cursor& games, const Desktop& desktop,
                   QObject* parent)
      : GridCellDelegate(parent),
        model_(model),
        desktop_(desktop),
        ownSide_(games.FieldIndex("own_side")),
        status_(games.FieldIndex("game_status")) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    GridCellDelegate::paint(painter, option, index);
    const int column = index.column();
    if (column != ownSide_ && column != status_) return;
    const Value value = model_.CellValue(index.row(), column);
    const int picture = column == ownSide_ ? SideEmblem(value.AsText())
                                           : (value.IsInt() ? StatusPicture(value.AsInt()) : -1);
    const qreal ratio = option.widget ? option.widget->devicePixelRatioF() : 1;
    if (picture >= 0) DrawPicture(painter, option, desktop_.SmallImage(picture, ratio));
  }

 private:
  const TableModel& model_;
  const Desktop& desktop_;
  int ownSide_;
  int status_;
};

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

PlayerGamesPage::PlayerGamesPage(Services services, QWidget* parent)
    : QWidget(parent),
      s_(std::move(services)),
      ui_(std::make_unique<Ui::PlayerGamesPage>()),
      search_(s_.monitor.Server()) {
  ui_->setupUi(this);
  const qreal ratio = devicePixelRatioF();
  ui_->ImagePl->setPixmap(s_.desktop.SmallImage(SideEmblem("pl"), ratio));
  ui_->ImageFnu->setPixmap(s_.desktop.SmallImage(SideEmblem("fnu"), ratio));
  Table& games = s_.db.PlayerGames;
  // Moves and orders in the grid run in the guard, as every other step does.
  model_ = new TableModel(
      games,
      [&monitor = s_.monitor](const std::function<void()>& step) { return monitor.Guarded(step); },
      s_.formats, this);
  model_->SetGridColumns(GridColumns());
  const int ownSide = games.FieldIndex("own_side");
  const int status = games.FieldIndex("game_status");
  const int timeLimit = games.FieldIndex("ingame_time");
  const int density = games.FieldIndex("alies_density");
  model_->SetCellTexts([=, &games](int column, const Value& value) -> std::optional<QString> {
    if (column == ownSide || column == status) return QString();  // pictures stand there
    if (column != timeLimit && column != density) return std::nullopt;
    return QString::fromStdString(PlayerGamesCellText(games.Columns()[column].name, value));
  });
  ui_->DBGridPlayerGames->setItemDelegate(
      new PlayerGamesCells(*model_, games, s_.desktop, ui_->DBGridPlayerGames));
  ui_->DBGridPlayerGames->setModel(model_);

  connect(ui_->ButtonSearchPlayer, &QPushButton::clicked, this,
          &PlayerGamesPage::ButtonSearchPlayerClick);
  connect(ui_->EditAliesFilter, &QLineEdit::returnPressed, this,
          &PlayerGamesPage::ButtonSearchPlayerClick);
  connect(ui_->CBToday, &QCheckBox::clicked, this, &PlayerGamesPage::CBTodayClick);
  ShowLabels();
}

PlayerGamesPage::~PlayerGamesPage() = default;

QTableView* PlayerGamesPage::Grid() const { return ui_->DBGridPlayerGames; }

void PlayerGamesPage::SetMapNames(const std::vector<std::string>& names) {
  ui_->CBMapFilter->clear();
  for (const std::string& name : names) ui_->CBMapFilter->addItem(Text(name));
  // Filled, the box would name its first map and narrow the first search to it.
  ui_->CBMapFilter->setCurrentIndex(-1);
}

void PlayerGamesPage::EnableSearch(bool enabled) { ui_->ButtonSearchPlayer->setEnabled(enabled); }

PlayerGamesQuery PlayerGamesPage::Query() const {
  PlayerGamesQuery query;
  query.alias = ui_->EditAliesFilter->text().toStdString();
  query.allGames = ui_->RBModeAll->isChecked();
  // The mask's blanks stand where nothing was typed, as the search reads the box.
  query.fromDate =
      ui_->MEditFromDate->displayText().replace(QLatin1Char('_'), QLatin1Char(' ')).toStdString();
  query.competitor = ui_->CBCompetitorFilter->currentText().toStdString();
  query.map = ui_->CBMapFilter->currentText().toStdString();
  query.pl = ui_->CBPlFilter->isChecked();
  query.fnu = ui_->CBFnuFilter->isChecked();
  return query;
}

void PlayerGamesPage::ButtonSearchPlayerClick() {
  const QString caption = ui_->ButtonSearchPlayer->text();
  ui_->ButtonSearchPlayer->setText(tr("Wait..."));
  // Painted at once, for the window whose requests run in a row.
  ui_->ButtonSearchPlayer->repaint();
  const PlayerGamesQuery query = Query();
  const auto answered = std::make_shared<bool>(false);
  s_.monitor.RunRequest([this, query, caption, answered] {
    Monitor::Request request;
    request.description = PlayerGamesSearch::FetchDescription(query);
    request.fetch = search_.FetchFor(query);
    request.step = [this, query, answered] { *answered = search_.ButtonSearchPlayerClick(query); };
    request.done = [this, caption, answered](bool) {
      // The alias as the server spells it, so that searching again narrows without a request.
      if (*answered) ui_->EditAliesFilter->setText(Text(search_.SearchedAlias()));
      ShowCompetitors();
      ShowLabels();
      ui_->ButtonSearchPlayer->setText(caption);
      // A search of a long history leaves tens of MB free (the server's document, the games
      // read from it, the table file's text) that the window, idle in the tray for days,
      // would keep.
      ReturnFreedMemory();
    };
    return request;
  });
}

void PlayerGamesPage::CBTodayClick() {
  ui_->MEditFromDate->setText(ui_->CBToday->isChecked()
                                  ? Text(PlayerGamesSearch::TodayFromDate(s_.clock.Now()))
                                  : QString());
}

void PlayerGamesPage::ShowCompetitors() {
  QStringList competitors;
  for (const std::string& competitor : search_.Competitors()) competitors << Text(competitor);
  QStringList listed;
  for (int i = 0; i < ui_->CBCompetitorFilter->count(); ++i)
    listed << ui_->CBCompetitorFilter->itemText(i);
  if (competitors == listed) return;
  // A competitor typed or chosen before keeps narrowing until the user clears it.
  const QString text = ui_->CBCompetitorFilter->currentText();
  ui_->CBCompetitorFilter->clear();
  ui_->CBCompetitorFilter->addItems(competitors);
  ui_->CBCompetitorFilter->setCurrentIndex(-1);
  ui_->CBCompetitorFilter->setEditText(text);
}

void PlayerGamesPage::ShowLabels() {
  const PlayerGamesLabels& l = search_.Labels();
  ui_->LabelGlicko->setText(Text(l.glicko));
  ui_->LabelScore->setText(Text(l.score));
  ui_->LabelCurrentGames->setText(Text(l.currentGames));
  ui_->LabelTotalGames->setText(Text(l.totalGames));
  ui_->LabelSelectedGames->setText(Text(l.selectedGames));
  ui_->LabelWinnings->setText(Text(l.winnings));
  ui_->LabelDraws->setText(Text(l.draws));
  ui_->LabelDefeats->setText(Text(l.defeats));
  ui_->GBoxPlayerInfo->setTitle(Text(l.infoCaption));
  const auto date = [this](const std::optional<DateTime>& value) {
    return value && !value->IsNull() ? DateTimeText(*value, s_.formats) : QString();
  };
  // These give way to the window's width; the tip shows a text cut short whole.
  const std::pair<QLabel*, QString> details[] = {{ui_->LabelName, Text(l.name)},
                                                 {ui_->LabelCountry, Text(l.country)},
                                                 {ui_->LabelEmail, Text(l.email)},
                                                 {ui_->LabelLastLogin, date(l.lastLogin)},
                                                 {ui_->LabelRegDate, date(l.regDate)}};
  for (const auto& [label, text] : details) {
    label->setText(text);
    label->setToolTip(text);
  }
}

}  // namespace tarn
