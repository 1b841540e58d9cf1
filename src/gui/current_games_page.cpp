/*
 * Builds the current games page. A grid is bound to CurrentGames through a TableModel, with a
 * delegate for grey rows and side emblems and model callbacks for the time-left column, above a
 * panel with the selected game's details. Any model change or cursor move arms a zero-delay
 * single-shot timer, so the details are read once after a burst of changes. A one-second timer
 * runs only while the page is shown; it rewrites both remaining times and repaints the time-left
 * column. Reading the details and resetting the sort go through the services' guard.
 */
#include "gui/current_games_page.h"

#include <QPainter>
#include <QShowEvent>
#include <vector>

#include "app/remaining_time.h"
#include "gui/desktop.h"
#include "gui/grid_column.h"
#include "gui/pictures.h"
#include "gui/table_grid.h"
#include "gui/table_model.h"
#include "platform/clock.h"
#include "store/db_monitor.h"
#include "ui_current_games_page.h"

namespace tarn {
namespace {

constexpr int kClockPeriodMs = 1000;
constexpr QColor kNewTurnBackground{128, 128, 128};
// Upper bound in pixels of the avatar's width and height; smaller pictures are shown at their own
// size.
constexpr int kAvatarSize = 64;

// Captions and visibility of the CurrentGames columns, by position.
std::vector<GridColumn> CurrentGamesColumns() {
  // Entries line up by position with the fields of CurrentGames, so a field added or removed there
  // needs a matching entry here.
  const auto shown = [](QString caption) { return GridColumn{std::move(caption), true}; };
  const GridColumn hidden{QString(), false};
  return {
      hidden,                                                // game_id
      hidden,                                                // map_id
      shown(CurrentGamesPage::tr("Map name")),               // map_name
      hidden,                                                // competitor_id
      shown(CurrentGamesPage::tr("Competitor")),             // competitor_name
      shown(CurrentGamesPage::tr("My side")),                // own_side
      shown(CurrentGamesPage::tr("My turn")),                // own_turn
      shown(CurrentGamesPage::tr("My turn date")),           // own_turn_date
      shown(CurrentGamesPage::tr("Competitors turn date")),  // competitor_turn_date
      hidden,                                                // game_status
      shown(CurrentGamesPage::tr("Start date")),             // start_time
      shown(CurrentGamesPage::tr("Turn limit")),             // turn_limit
      hidden,                                                // ingame_time
      hidden,                                                // alies_density
      shown(CurrentGamesPage::tr("Revenue turns")),          // revenue_turns
      hidden,                                                // unit_set
      shown(CurrentGamesPage::tr("Chess clock")),            // chess_clock
      shown(CurrentGamesPage::tr("Rating game")),            // rating_game
      shown(CurrentGamesPage::tr("Tournament")),             // tourney
      hidden,                                                // tournament_id
      hidden,                                                // date_create
      hidden,                                                // date_update
      hidden,                                                // new_turn
      shown(CurrentGamesPage::tr("Tournament name")),        // tournament_name
      hidden,                                                // active_deadline
      hidden,                                                // passive_remaining_time
      shown(CurrentGamesPage::tr("Freeze hours")),           // freeze_time
      {QString(), true},                                     // mentor_game keeps its name
      hidden,                                                // reminded_turn
      shown(CurrentGamesPage::tr("Time left")),              // own_deadline
  };
}

// The current games' cells: grey rows where the player is to move, and the side emblem in place
// of the side's text.
class CurrentGamesCells : public GridCellDelegate {
 public:
  // The field positions are looked up once from the cursor and then compared with model column
  // numbers, so grid columns and table fields share positions.
  CurrentGamesCells(const TableModel& model, const Cursor& games, const Desktop& desktop,
                    QObject* parent)
      : GridCellDelegate(parent),
        model_(model),
        desktop_(desktop),
        newTurn_(games.FieldIndex("new_turn")),
        ownSide_(games.FieldIndex("own_side")) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The base paint runs first, so the emblem is drawn over a cell whose text initStyleOption has
    // already emptied.
    GridCellDelegate::paint(painter, option, index);
    if (index.column() != ownSide_) return;
    const qreal ratio = option.widget ? option.widget->devicePixelRatioF() : 1;
    const int emblem = SideEmblem(model_.CellValue(index.row(), ownSide_).AsText());
    // A negative index from SideEmblem means no picture for that side text, and the cell stays
    // blank.
    if (emblem >= 0) DrawPicture(painter, option, desktop_.SmallImage(emblem, ratio));
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    GridCellDelegate::initStyleOption(option, index);
    // The row's new_turn flag is checked for every column, so the whole row turns grey, not only
    // one cell.
    if (model_.CellValue(index.row(), newTurn_).AsBool()) {
      option->backgroundBrush = kNewTurnBackground;
    }
    if (index.column() == ownSide_) option->text.clear();
  }

 private:
  const TableModel& model_;
  const Desktop& desktop_;
  int newTurn_;
  int ownSide_;
};

// The deadline column tells the time left rather than the moment; a game that awaits the
// player's move carries a picture there, and every cell of its grey row tells what grey means.
class TimeLeftCells {
 public:
  TimeLeftCells(const TableModel& model, const Cursor& games, const Clock& clock,
                DateFormats formats, const Desktop& desktop, const QWidget& grid)
      : model_(model),
        clock_(clock),
        formats_(std::move(formats)),
        desktop_(desktop),
        grid_(grid),
        newTurn_(games.FieldIndex("new_turn")),
        deadline_(games.FieldIndex("own_deadline")) {}

  int Column() const { return deadline_; }

  // Other columns get nullopt so the model keeps its own text; a null deadline shows as empty
  // text.
  std::optional<QString> Text(int column, const Value& value) const {
    if (column != deadline_) return std::nullopt;
    if (value.IsNull()) return QString();
    // The time left is counted from the clock's present moment on each call, so a repaint alone
    // brings it up to date.
    return QString::fromStdString(CompactTimeLeft(clock_.Now(), value.AsDateTime()));
  }

  QVariant Role(int row, int column, int role) const {
    // Rows that do not await the player's move get neither a tooltip nor a picture from here.
    if (!model_.CellValue(row, newTurn_).AsBool()) return {};
    if (role == Qt::ToolTipRole) {
      const Value deadline = model_.CellValue(row, deadline_);
      // Other cells of the row, and a deadline cell with no deadline, only say that the move is
      // awaited.
      if (column != deadline_ || deadline.IsNull()) {
        return CurrentGamesPage::tr("This game awaits your move");
      }
      return CurrentGamesPage::tr("Your move: your time runs out at %1")
          .arg(DateTimeText(deadline.AsDateTime(), formats_));
    }
    if (role == Qt::DecorationRole && column == deadline_) {
      // Fetched at the grid's device pixel ratio so the picture stays sharp on scaled screens.
      return desktop_.SmallImage(kYourMoveImage, grid_.devicePixelRatioF());
    }
    return {};
  }

 private:
  const TableModel& model_;
  const Clock& clock_;
  DateFormats formats_;
  const Desktop& desktop_;
  const QWidget& grid_;
  int newTurn_;
  int deadline_;
};

QString PathText(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

}  // namespace

CurrentGamesPage::CurrentGamesPage(CurrentGamesServices services, QWidget* parent)
    : QWidget(parent),
      s_(std::move(services)),
      ui_(std::make_unique<Ui::CurrentGamesPage>()),
      reader_(s_.db, s_.dataDir / "pics" / "Avatars") {
  ui_->setupUi(this);
  // The label comes and goes with the tournament; the panel under it stays where it is.
  QSizePolicy tournamentPolicy = ui_->Label6->sizePolicy();
  tournamentPolicy.setRetainSizeWhenHidden(true);
  ui_->Label6->setSizePolicy(tournamentPolicy);

  Table& games = s_.db.CurrentGames;
  model_ = new TableModel(games, s_.guard, s_.formats, this);
  model_->SetGridColumns(CurrentGamesColumns());
  TableGrid* grid = ui_->DBGridCurrGames;
  grid->setItemDelegate(new CurrentGamesCells(*model_, games, s_.desktop, grid));
  // Held by the model's functions, so that it lives as long as the model may ask.
  const auto timeLeft = std::make_shared<const TimeLeftCells>(*model_, games, s_.clock, s_.formats,
                                                              s_.desktop, *grid);
  // Kept for RefreshRemainingTimes, which repaints only this column each second.
  timeLeftColumn_ = timeLeft->Column();
  model_->SetCellTexts(
      [timeLeft](int column, const Value& value) { return timeLeft->Text(column, value); });
  model_->SetCellRoles(
      [timeLeft](int row, int column, int role) { return timeLeft->Role(row, column, role); });
  grid->setModel(model_);

  // A single-shot timer with zero interval fires once control returns to the event loop, so all
  // change signals of one burst fold into a single DataSource1DataChange.
  detailsTimer_.setSingleShot(true);
  detailsTimer_.setInterval(0);
  connect(&detailsTimer_, &QTimer::timeout, this, &CurrentGamesPage::DataSource1DataChange);
  const auto detailsChanged = [this] {
    if (!detailsTimer_.isActive()) detailsTimer_.start();
  };
  connect(model_, &TableModel::CurrentRowMoved, this, detailsChanged);
  connect(model_, &QAbstractItemModel::dataChanged, this, detailsChanged);
  connect(model_, &QAbstractItemModel::rowsInserted, this, detailsChanged);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, detailsChanged);
  connect(model_, &QAbstractItemModel::modelReset, this, detailsChanged);

  // Started by showEvent and stopped by hideEvent, so the clock runs only while the page is
  // visible.
  clockTimer_.setInterval(kClockPeriodMs);
  connect(&clockTimer_, &QTimer::timeout, this, &CurrentGamesPage::RefreshRemainingTimes);
  // Fills the panel once at construction, before any change has arrived.
  DataSource1DataChange();
}

CurrentGamesPage::~CurrentGamesPage() = default;

QTableView* CurrentGamesPage::Grid() const { return ui_->DBGridCurrGames; }

void CurrentGamesPage::TabGeneralShow() {
  s_.guard([this] {
    Table& games = s_.db.CurrentGames;
    if (!games.Active()) return;
    games.SetSortColumns({"game_id"});
    // With zero or one record the cursor is left where it is.
    if (games.RecordCount() > 1) games.SetRecNo(1);
  });
}

void CurrentGamesPage::DataSource1DataChange() {
  // Stopping the timer drops a request already queued, since this call reads the present state
  // anyway.
  detailsTimer_.stop();
  CurrentGameDetails details;
  // When the guard reports failure the details reset to empty, so the panel is cleared rather than
  // left showing an earlier game.
  if (!s_.guard([&] { details = reader_.Read(); })) details = {};
  details_ = std::move(details);
  ShowDetails();
}

void CurrentGamesPage::RefreshRemainingTimes() {
  // Worked out from the details read last and the clock's present moment, written with the clock
  // pattern of the formats.
  const RemainingTimeTexts times = details_.RemainingTimesAt(s_.clock.Now(), s_.formats.clockTime);
  ui_->LabelRemainTime->setText(QString::fromStdString(times.yourTime));
  ui_->LabelCompRemTime->setText(QString::fromStdString(times.competitorTime));
  // The cells ask the clock as they are drawn: drawing the column again brings it up to date.
  QTableView* grid = ui_->DBGridCurrGames;
  // Only a strip as wide as the time-left column and as tall as the viewport is invalidated, so
  // the other cells are not repainted every second.
  grid->viewport()->update(QRect(grid->columnViewportPosition(timeLeftColumn_), 0,
                                 grid->columnWidth(timeLeftColumn_), grid->viewport()->height()));
}

void CurrentGamesPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, such as a minimised window restored, so the
  // sort and row reset are skipped then.
  if (!event->spontaneous()) TabGeneralShow();
  // The times are written at once rather than a second later, when the timer first fires.
  RefreshRemainingTimes();
  clockTimer_.start();
}

void CurrentGamesPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  clockTimer_.stop();
}

void CurrentGamesPage::ShowDetails() {
  ui_->LabelTournament->setText(QString::fromStdString(details_.tournament));
  // An empty tournament hides the label; its retained size keeps the layout still.
  ui_->Label6->setVisible(!details_.tournament.empty());
  const qreal ratio = ui_->ImagePlayerMap->devicePixelRatioF();
  ui_->ImagePlayerMap->setPixmap(
      details_.mapImage ? s_.desktop.MapPicture(*details_.mapImage, ratio) : QPixmap());
  ui_->LabelCompName->setText(QString::fromStdString(details_.competitorName));
  ui_->LabelCompGlicko->setText(QString::fromStdString(details_.competitorGlicko));
  ui_->LabelCompCountry->setText(QString::fromStdString(details_.competitorCountry));
  ui_->ImageAvatar->setPixmap(Avatar());
  RefreshRemainingTimes();
}

// A picture larger than its place is scaled down to fit; an unreadable file shows nothing.
QPixmap CurrentGamesPage::Avatar() const {
  if (details_.avatarFile.empty()) return {};
  const QPixmap picture(PathText(details_.avatarFile));
  if (picture.width() <= kAvatarSize && picture.height() <= kAvatarSize) return picture;
  // Example: a 128 x 96 picture becomes 64 x 48, keeping its aspect ratio; a 40 x 40 one is
  // returned as loaded.
  return picture.scaled(kAvatarSize, kAvatarSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tarn
