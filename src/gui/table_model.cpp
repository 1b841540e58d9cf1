/*
 * Presents a Cursor as a Qt table model. It registers as the cursor's observer, turns its row
 * insertions, removals, changes, moves and resets into Qt's notifications, and reads cells
 * straight from the cursor by position. rows_ counts the cursor's records, plus one trailing row
 * while a new record is being inserted and editing is allowed. Cell edits run in the guard: a new
 * row's field is set in place, while an existing row's is edited and posted at once or cancelled.
 * While a notification runs, change_ and changeAt_ map Qt's row numbers onto the cursor's records,
 * which have already changed.
 */
#include "gui/table_model.h"

#include <algorithm>
#include <stdexcept>

namespace tarn {
namespace {

constexpr int kIntegerChars = 11;
constexpr int kSmallIntChars = 6;
// Wider texts (a tournament name may take 100 characters) would push the other columns away.
constexpr int kMostTextChars = 30;

bool IsNumber(ColumnType type) {
  return type == ColumnType::Integer || type == ColumnType::SmallInt;
}

}  // namespace

TableModel::TableModel(Cursor& cursor, ActionGuard guard, DateFormats formats, QObject* parent)
    : QAbstractTableModel(parent),
      cursor_(cursor),
      guard_(std::move(guard)),
      formats_(std::move(formats)) {
  cursor_.AddObserver(this);
  rows_ = CursorRows();
}

TableModel::~TableModel() { cursor_.RemoveObserver(this); }

// Captions and shown flags match columns by index; columns past the list's end stay shown under
// the cursor's names. The header signal lets a grid apply them again.
void TableModel::SetGridColumns(std::vector<GridColumn> columns) {
  gridColumns_ = std::move(columns);
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

bool TableModel::ColumnShown(int column) const {
  return column >= static_cast<int>(gridColumns_.size()) || gridColumns_[column].shown;
}

const ColumnDef& TableModel::Column(int column) const { return cursor_.Columns().at(column); }

// A sample of the text a column needs, used for sizing: a text column of size 100 samples 30 x's,
// and one of size 0 samples a single x.
QString TableModel::DisplaySample(int column) const {
  const ColumnDef& def = Column(column);
  switch (def.type) {
    case ColumnType::Integer:
      return QString(kIntegerChars, QLatin1Char('0'));
    case ColumnType::SmallInt:
      return QString(kSmallIntChars, QLatin1Char('0'));
    case ColumnType::Boolean:
      return QStringLiteral("False");
    case ColumnType::DateTime:
      return DateTimeText(*DateTime::FromFields(2000, 12, 28, 23, 59, 59), formats_);
    case ColumnType::Text:
      break;
  }
  return QString(std::clamp(def.size, 1, kMostTextChars), QLatin1Char('x'));
}

// The trailing new row reads the cursor's current fields by name; other rows go through
// CursorPosition, so a read during a notification finds the record that row stood for.
Value TableModel::CellValue(int row, int column) const {
  if (column < 0 || column >= columnCount() || !cursor_.Active()) return {};
  if (IsNewRow(row)) return cursor_.Field(Column(column).name);
  if (row < 0 || row >= rows_) return {};
  const int position = CursorPosition(row);
  if (position < 0 || position >= cursor_.RecordCount()) return {};
  return cursor_.FieldAt(position, column);
}

// RecNo counts from one, so RecNo 1 is row 0. While inserting, the current row is the trailing new
// row at index rows_.
int TableModel::CurrentRow() const {
  if (inserting_) return rows_;
  return cursor_.Active() ? cursor_.RecNo() - 1 : -1;
}

void TableModel::MoveCurrent(int row) {
  // Leaving the row being inserted posts it, as a move of the cursor does.
  if (change_ != Change::None || row < 0 || row >= rows_ || row == CurrentRow()) return;
  guard_([&] { cursor_.SetRecNo(row + 1); });
}

void TableModel::SortByColumn(int column) {
  if (column < 0 || column >= columnCount() || column == sortedBy_) return;
  // sorting_ marks the reset this sort causes as the model's own, so Reset keeps sortedBy_. A
  // click on the column already sorted does nothing, and a failed sort leaves sortedBy_ as it was.
  sorting_ = true;
  const bool sorted = guard_([&] { cursor_.SetSortColumns({Column(column).name}); });
  sorting_ = false;
  if (sorted) sortedBy_ = column;
}

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_ + (inserting_ ? 1 : 0);
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(cursor_.Columns().size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.model() != this) return {};
  const ColumnDef& column = Column(index.column());
  // Boolean columns answer only CheckStateRole, and others only the text roles; cellTexts_ may
  // replace a display text, and cellRoles_ answers every role not handled here.
  const bool check = column.type == ColumnType::Boolean;
  switch (role) {
    case Qt::DisplayRole: {
      if (check) return {};
      const Value value = CellValue(index.row(), index.column());
      if (cellTexts_) {
        if (std::optional<QString> text = cellTexts_(index.column(), value)) return *text;
      }
      return DisplayText(value, column);
    }
    case Qt::EditRole:
      if (check) return {};
      return QString::fromStdString(CellValue(index.row(), index.column()).AsText());
    case Qt::CheckStateRole:
      if (!check) return {};
      return static_cast<int>(CellValue(index.row(), index.column()).AsBool() ? Qt::Checked
                                                                              : Qt::Unchecked);
    case Qt::TextAlignmentRole:
      if (!IsNumber(column.type)) return {};
      return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return cellRoles_ ? cellRoles_(index.row(), index.column(), role) : QVariant();
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  // A non-empty grid caption wins over the cursor's column name.
  if (section < static_cast<int>(gridColumns_.size()) && !gridColumns_[section].caption.isEmpty()) {
    return gridColumns_[section].caption;
  }
  return QString::fromStdString(Column(section).name);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (!index.isValid()) return flags;
  flags |= Qt::ItemNeverHasChildren;
  if (CellEditable(index.row())) {
    flags |= Column(index.column()).type == ColumnType::Boolean ? Qt::ItemIsUserCheckable
                                                                : Qt::ItemIsEditable;
  }
  return flags;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Edits are refused while a notification runs or where CellEditable says no; a check column
  // takes only CheckStateRole and any other column only EditRole.
  if (!index.isValid() || !CellEditable(index.row()) || change_ != Change::None) return false;
  const bool check = Column(index.column()).type == ColumnType::Boolean;
  if (role != (check ? Qt::CheckStateRole : Qt::EditRole)) return false;
  if (IsNewRow(index.row())) {
    // The new row is no row of the cursor yet, so nothing tells its change but this.
    if (!guard_([&] { SetCell(index.column(), value); })) return false;
    emit dataChanged(index, index);
    return true;
  }
  // The cursor tells the change itself (RowChanged), as it tells every other one.
  return guard_([&] { WriteCell(index.row(), index.column(), value); });
}

bool TableModel::CellEditable(int row) const {
  switch (editing_) {
    case Editing::None:
      return false;
    case Editing::NewRowOnly:
      return IsNewRow(row);
    case Editing::Any:
      // Any counts every row rowCount counts, the trailing new row included.
      return row >= 0 && row < rowCount();
  }
  return false;
}

void TableModel::SetCell(int column, const QVariant& value) {
  const ColumnDef& def = Column(column);
  if (def.type == ColumnType::Boolean) {
    // Only a state equal to Qt::Checked counts as true, so PartiallyChecked stores false.
    cursor_.SetField(def.name, value.toInt() == Qt::Checked);
  } else {
    cursor_.SetFieldText(def.name, value.toString().toStdString());
  }
}

// Each written cell is a whole edit of its own: move to the record, edit, set the field, then
// post.
void TableModel::WriteCell(int row, int column, const QVariant& value) {
  // Storing a pending row (a new one sorts to its place) may move the row typed into.
  if (cursor_.State() != EditState::Browse) row = PostPendingFollowing(row);
  // -1 means the record typed into was removed while the pending row was posted.
  if (row < 0) {
    throw std::runtime_error("The row typed into is no longer shown; the value was not stored");
  }
  // RecNo counts from one, so row 4 is record 5.
  cursor_.SetRecNo(row + 1);
  cursor_.Edit();
  try {
    SetCell(column, value);
    cursor_.Post();
  } catch (...) {
    // A refused value leaves the row as it was.
    if (cursor_.Active() && cursor_.State() != EditState::Browse) cursor_.Cancel();
    throw;
  }
}

// followed_ holds the row while Post runs, and RowInserted and RowRemoved shift it as the cursor
// reports changes. Following row 5, an insert at 2 makes it 6, a removal at 3 makes it 4, and a
// removal at 5 makes it -1. On failure it is cleared and the error passes on.
int TableModel::PostPendingFollowing(int row) {
  followed_ = row;
  try {
    cursor_.Post();
  } catch (...) {
    followed_.reset();
    throw;
  }
  const int place = *followed_;
  followed_.reset();
  return place;
}

void TableModel::RowInserted(int position) {
  if (followed_ && *followed_ >= position) ++*followed_;
  // change_ is Insert only during beginInsertRows, while views may still read the old row count;
  // the cursor already holds the new record, so CursorPosition skips it.
  change_ = Change::Insert;
  changeAt_ = position;
  beginInsertRows({}, position, position);
  change_ = Change::None;
  ++rows_;
  endInsertRows();
}

void TableModel::RowRemoved(int position) {
  if (followed_ && *followed_ == position) {
    followed_ = -1;
  } else if (followed_ && *followed_ > position) {
    --*followed_;
  }
  // During beginRemoveRows the cursor no longer holds the record, so the removed row reads as
  // empty and the later rows shift back by one.
  change_ = Change::Remove;
  changeAt_ = position;
  beginRemoveRows({}, position, position);
  change_ = Change::None;
  --rows_;
  endRemoveRows();
}

void TableModel::RowChanged(int position) {
  emit dataChanged(index(position, 0), index(position, columnCount() - 1));
}

void TableModel::CurrentMoved(int position) { emit CurrentRowMoved(position); }

void TableModel::InsertingChanged(bool inserting) {
  // A grid nobody types into has no use for a row that is not stored yet, and long merges into
  // a table would each cost two more row changes.
  if (editing_ == Editing::None || inserting == inserting_) return;
  if (inserting) {
    // The trailing new row sits at index rows_, after every stored row, and the grid is sent
    // there.
    beginInsertRows({}, rows_, rows_);
    inserting_ = true;
    endInsertRows();
    emit CurrentRowMoved(rows_);
  } else {
    beginRemoveRows({}, rows_, rows_);
    inserting_ = false;
    endRemoveRows();
  }
}

void TableModel::Reset() {
  // Only this model's own sort is remembered; any other change of order forgets it.
  if (!sorting_) sortedBy_ = -1;
  change_ = Change::Reset;
  beginResetModel();
  rows_ = CursorRows();
  // After a reset the trailing row is shown under the same terms InsertingChanged uses: editing
  // allowed and the cursor inserting.
  inserting_ =
      editing_ != Editing::None && cursor_.Active() && cursor_.State() == EditState::Insert;
  change_ = Change::None;
  endResetModel();
}

int TableModel::CursorRows() const { return cursor_.Active() ? cursor_.RecordCount() : 0; }

// Qt still counts the old rows here. During an insert at 3, Qt row 3 reads cursor position 4;
// during a removal at 3, Qt row 3 reads nothing and Qt row 5 reads position 4.
int TableModel::CursorPosition(int row) const {
  switch (change_) {
    case Change::Insert:
      return row >= changeAt_ ? row + 1 : row;
    case Change::Remove:
      if (row == changeAt_) return -1;
      return row > changeAt_ ? row - 1 : row;
    case Change::None:
    case Change::Reset:
      break;
  }
  return row;
}

QString TableModel::DisplayText(const Value& value, const ColumnDef& column) const {
  // Null values and check columns show no text; dates follow formats_, integers show as numbers,
  // and any other value shows its own text.
  if (value.IsNull() || column.type == ColumnType::Boolean) return {};
  if (value.IsDateTime()) return DateTimeText(value.AsDateTime(), formats_);
  if (value.IsInt()) return QString::number(value.AsInt());
  return QString::fromStdString(value.AsText());
}

}  // namespace tarn
