#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/action_guard.h"
#include "gui/date_formats.h"
#include "gui/grid_column.h"
#include "store/table.h"

namespace tarn {

// The visible rows of one table cursor as a Qt model, following the cursor's change notifications
// row by row (a reset only when the order, the filter or the whole content changed). Columns are
// the table's, in table order. Read-only unless made editable.
class TableModel : public QAbstractTableModel, private TableObserver {
  Q_OBJECT

 public:
  // The user's edits, moves and orders run inside `guard` (the monitor's, which reports their
  // errors and saves the changed tables). The cursor must outlive the model.
  TableModel(Cursor& cursor, ActionGuard guard, DateFormats formats = DateFormats::System(),
             QObject* parent = nullptr);
  ~TableModel() override;

  // Captions and visibility by column position; columns beyond the list keep their names and are
  // shown.
  void SetGridColumns(std::vector<GridColumn> columns);
  bool ColumnShown(int column) const;
  // Writes the cells of some columns otherwise than their values (a number in words, or nothing
  // where a picture stands); answers nothing for a cell written as its value.
  using CellTexts = std::function<std::optional<QString>(int column, const Value& value)>;
  void SetCellTexts(CellTexts texts) { cellTexts_ = std::move(texts); }
  // The roles the model does not answer itself (a tooltip, a picture beside the text), for some
  // cells; an empty QVariant for the others.
  using CellRoles = std::function<QVariant(int row, int column, int role)>;
  void SetCellRoles(CellRoles roles) { cellRoles_ = std::move(roles); }
  const ColumnDef& Column(int column) const;
  // A text as wide as the column's values need to be shown whole.
  QString DisplaySample(int column) const;

  // Which cells the user may change. A stored row's cell is written through the cursor at once
  // (Edit, SetFieldText or SetField for check boxes, Post); a cell of the row being inserted
  // goes into the new row, which is posted when the cursor leaves it. A value the column refuses
  // is shown as an error and leaves the row as it was.
  enum class Editing {
    None,
    NewRowOnly,  // only the row being inserted: stored rows stay as they are
    Any,
  };
  // Chosen before the cursor begins a new row: a grid that edits shows the row being inserted.
  void SetEditing(Editing editing) { editing_ = editing; }

  // The cell at a row of this model; null outside the rows.
  Value CellValue(int row, int column) const;
  // The row of the cursor's current row, or of the row being inserted; -1 when there is none.
  int CurrentRow() const;
  // The row being inserted is shown after the cursor's rows until it is posted or dropped.
  bool IsNewRow(int row) const { return inserting_ && row == rows_; }
  // Moves the cursor to a row the user chose. Moves the view makes by itself while rows are
  // inserted or removed are not the user's and are ignored; the cursor tells where it went.
  void MoveCurrent(int row);
  // Orders the rows ascending by the column. A second request for the column this model ordered
  // by changes nothing.
  void SortByColumn(int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // The cursor's current row moved to `row` (-1: none).
  void CurrentRowMoved(int row);

 private:
  // While rows are being inserted or removed the views still count rows as before the change,
  // while the cursor already holds it; during a reset no move is the user's.
  enum class Change { None, Insert, Remove, Reset };

  void RowInserted(int position) override;
  void RowRemoved(int position) override;
  void RowChanged(int position) override;
  void CurrentMoved(int position) override;
  void Reset() override;
  void InsertingChanged(bool inserting) override;

  int CursorRows() const;
  int CursorPosition(int row) const;
  QString DisplayText(const Value& value, const ColumnDef& column) const;
  bool CellEditable(int row) const;
  // Writes into the cursor's row under edit or insert; throws what the column refuses.
  void SetCell(int column, const QVariant& value);
  void WriteCell(int row, int column, const QVariant& value);
  // Stores the row being edited or inserted and answers where `row` stands afterwards.
  int PostPendingFollowing(int row);
  Cursor& cursor_;
  ActionGuard guard_;
  DateFormats formats_;
  std::vector<GridColumn> gridColumns_;
  CellTexts cellTexts_;
  CellRoles cellRoles_;
  Editing editing_ = Editing::None;
  int rows_ = 0;  // the cursor's rows, without the row being inserted
  bool inserting_ = false;
  Change change_ = Change::None;
  int changeAt_ = -1;
  int sortedBy_ = -1;
  // A row followed while the rows move around it: its place, or -1 once it left the rows.
  std::optional<int> followed_;
  bool sorting_ = false;
};

}  // namespace tarn
