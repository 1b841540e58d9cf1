#include "gui/player_games_page.h"

#include <QPainter>
#include <memory>
#include <string>

#include "app/monitor.h"
#include "app/player_games_columns.h"
#include "gui/pictures.h"
#include "gui/table_grid.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "store/db_monitor.h"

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
  PlayerGamesCells(const TableModel& model, const Cursor& games,
                   std::function<QPixmap(int, qreal)> smallImage, QObject* parent)
      : GridCellDelegate(parent),
        model_(model),
        smallImage_(std::move(smallImage)),
        ownSide_(games.FieldIndex("own_side")),
        status_(games.FieldIndex("game_status")) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    GridCellDelegate::paint(painter, option, index);
    const int column = index.column();
    if ((column != ownSide_ && column != status_) || !smallImage_) return;
    const Value value = model_.CellValue(index.row(), column);
    const int picture = column == ownSide_ ? SideEmblem(value.AsText())
                                           : (value.IsInt() ? StatusPicture(value.AsInt()) : -1);
    const qreal ratio = option.widget ? option.widget->devicePixelRatioF() : 1;
    if (picture >= 0) DrawPicture(painter, option, smallImage_(picture, ratio));
  }

 private:
  const TableModel& model_;
  std::function<QPixmap(int, qreal)> smallImage_;
  int ownSide_;
  int status_;
};

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

PlayerGamesPage::PlayerGamesPage(Services services, QWidget* parent)
    : QWidget(parent), s_(std::move(services)), search_(s_.monitor.Server()) {
  setupUi(this);
  if (s_.smallImage) {
    const qreal ratio = devicePixelRatioF();
    ImagePl->setPixmap(s_.smallImage(SideEmblem("pl"), ratio));
    ImageFnu->setPixmap(s_.smallImage(SideEmblem("fnu"), ratio));
  }
  Table& games = s_.db.PlayerGames;
  model_ = new TableModel(games, s_.dialogs, s_.formats, this);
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
  DBGridPlayerGames->setItemDelegate(
      new PlayerGamesCells(*model_, games, s_.smallImage, DBGridPlayerGames));
  DBGridPlayerGames->setModel(model_);

  connect(ButtonSearchPlayer, &QPushButton::clicked, this,
          &PlayerGamesPage::ButtonSearchPlayerClick);
  connect(EditAliesFilter, &QLineEdit::returnPressed, this,
          &PlayerGamesPage::ButtonSearchPlayerClick);
  connect(CBToday, &QCheckBox::clicked, this, &PlayerGamesPage::CBTodayClick);
  ShowLabels();
}

PlayerGamesPage::~PlayerGamesPage() = default;

PlayerGamesQuery PlayerGamesPage::Query() const {
  PlayerGamesQuery query;
  query.alias = EditAliesFilter->text().toStdString();
  query.allGames = RBModeAll->isChecked();
  // The mask's blanks stand where nothing was typed, as the search reads the box.
  query.fromDate =
      MEditFromDate->displayText().replace(QLatin1Char('_'), QLatin1Char(' ')).toStdString();
  query.competitor = CBCompetitorFilter->currentText().toStdString();
  query.map = CBMapFilter->currentText().toStdString();
  query.pl = CBPlFilter->isChecked();
  query.fnu = CBFnuFilter->isChecked();
  return query;
}

void PlayerGamesPage::ButtonSearchPlayerClick() {
  const QString caption = ButtonSearchPlayer->text();
  ButtonSearchPlayer->setText(tr("Wait..."));
  // Painted at once, for the window whose requests run in a row.
  ButtonSearchPlayer->repaint();
  const PlayerGamesQuery query = Query();
  const auto answered = std::make_shared<bool>(false);
  s_.monitor.RunRequest([this, query, caption, answered] {
    Monitor::Request request;
    request.description = PlayerGamesSearch::FetchDescription(query);
    request.fetch = search_.FetchFor(query);
    request.step = [this, query, answered] { *answered = search_.ButtonSearchPlayerClick(query); };
    request.done = [this, caption, answered](bool) {
      // The alias as the server spells it, so that searching again narrows without a request.
      if (*answered) EditAliesFilter->setText(Text(search_.SearchedAlias()));
      ShowCompetitors();
      ShowLabels();
      ButtonSearchPlayer->setText(caption);
      // A search of a long history leaves tens of MB free (the server's document, the games
      // read from it, the table file's text) that the window, idle in the tray for days,
      // would keep.
      ReturnFreedMemory();
    };
    return request;
  });
}

void PlayerGamesPage::CBTodayClick() {
  MEditFromDate->setText(
      CBToday->isChecked() ? Text(PlayerGamesSearch::TodayFromDate(s_.clock.Now())) : QString());
}

void PlayerGamesPage::ShowCompetitors() {
  QStringList competitors;
  for (const std::string& competitor : search_.Competitors()) competitors << Text(competitor);
  QStringList listed;
  for (int i = 0; i < CBCompetitorFilter->count(); ++i) listed << CBCompetitorFilter->itemText(i);
  if (competitors == listed) return;
  // A competitor typed or chosen before keeps narrowing until the user clears it.
  const QString text = CBCompetitorFilter->currentText();
  CBCompetitorFilter->clear();
  CBCompetitorFilter->addItems(competitors);
  CBCompetitorFilter->setCurrentIndex(-1);
  CBCompetitorFilter->setEditText(text);
}

void PlayerGamesPage::ShowLabels() {
  const PlayerGamesLabels& l = search_.Labels();
  LabelGlicko->setText(Text(l.glicko));
  LabelScore->setText(Text(l.score));
  LabelCurrentGames->setText(Text(l.currentGames));
  LabelTotalGames->setText(Text(l.totalGames));
  LabelSelectedGames->setText(Text(l.selectedGames));
  LabelWinnings->setText(Text(l.winnings));
  LabelDraws->setText(Text(l.draws));
  LabelDefeats->setText(Text(l.defeats));
  GBoxPlayerInfo->setTitle(Text(l.infoCaption));
  const auto date = [this](const std::optional<DateTime>& value) {
    return value && !value->IsNull() ? DateTimeText(*value, s_.formats) : QString();
  };
  // These give way to the window's width; the tip shows a text cut short whole.
  const std::pair<QLabel*, QString> details[] = {{LabelName, Text(l.name)},
                                                 {LabelCountry, Text(l.country)},
                                                 {LabelEmail, Text(l.email)},
                                                 {LabelLastLogin, date(l.lastLogin)},
                                                 {LabelRegDate, date(l.regDate)}};
  for (const auto& [label, text] : details) {
    label->setText(text);
    label->setToolTip(text);
  }
}

}  // namespace tarn
