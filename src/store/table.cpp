/*
 * Gives each cursor its own ordered and filtered view of rows held in a shared TableData, with a
 * current row and an edit buffer. Cursor::Impl registers as a row listener, so every Append,
 * Update or Remove on the data, made through any cursor over it, calls back into each Impl. Each
 * Impl then patches its sorted list of visible row ids and tells its observers by position. Edits
 * collect in the buffer and reach the data only on Post, whose data call returns through those
 * same callbacks. Inside a batch, observers get one Reset when the batch ends.
 */
#include "store/table.h"

#include <algorithm>
#include <optional>

#include "base/numbers.h"
#include "base/text.h"
#include "store/column_values.h"
#include "store/filter_expression.h"
#include "store/row_order.h"
#include "store/table_data.h"

namespace tarn {
namespace {

// Marks the absence of a row in current and editRow; row ids are slot numbers counting up from 0,
// so -1 never names a row.
constexpr RowId kNoRow = -1;

}  // namespace

// The cursor's view: the visible rows in order, kept in step with every row change, and rebuilt
// only after the order, the filter or the whole content changed (and then only when next needed,
// unless an observer follows the cursor).
struct Cursor::Impl final : RowListener {
  Impl(Cursor& owner, TableData& rows) : self(owner), data(rows) { data.AddListener(this); }
  ~Impl() { data.RemoveListener(this); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  Cursor& self;
  TableData& data;
  RowOrder order;
  std::optional<FilterExpression> filter;
  std::vector<RowId> visible;
  // While false, the row callbacks skip patching visible, because the next Sync rebuilds it from
  // scratch anyway.
  bool visibleValid = false;
  RowId current = kNoRow;
  // Set by Next at the last row; every MoveTo clears it.
  bool eof = false;
  int currentPos = -1;
  // Guards the cached currentPos; any insert or erase in visible shifts positions and clears it.
  bool currentPosValid = false;
  std::vector<Value> buffer;
  RowId editRow = kNoRow;
  // Position of a row between RowAboutToChange and RowChangeDone, found under its old values while
  // it still sorts there.
  int changingPos = -1;
  std::vector<TableObserver*> observers;
  // Last position sent through CurrentMoved, so an unchanged position is not sent again.
  int reportedPos = -1;
  bool batchChanged = false;  // a change the observers were not told of, inside a batch

  // With filtered_ false, a set filter is kept but ignored, so only liveness counts.
  bool Visible(RowId row) const {
    return data.IsLive(row) && !(self.filtered_ && filter && !filter->Matches(data.Cells(row)));
  }
  bool Before(RowId a, RowId b) const { return order.Before(data, a, b); }
  // The binary search is only valid while visible stays sorted by Before, which every insert keeps
  // by inserting at this bound.
  int LowerBound(RowId row) const {
    const auto it = std::lower_bound(visible.begin(), visible.end(), row,
                                     [this](RowId a, RowId b) { return Before(a, b); });
    return static_cast<int>(it - visible.begin());
  }
  // A row not sitting at its lower bound, including one missing from visible, gives -1.
  int PositionOf(RowId row) const {
    const int pos = LowerBound(row);
    return pos < static_cast<int>(visible.size()) && visible[pos] == row ? pos : -1;
  }

  void Sync() {
    if (!visibleValid) Rebuild();
  }
  void Rebuild() {
    visible.clear();
    // Slots are scanned in id order, which is append order, so that order needs no sort.
    for (RowId row = 0; row < data.SlotCount(); ++row) {
      if (Visible(row)) visible.push_back(row);
    }
    if (!order.IsAppendOrder()) {
      const auto before = [this](RowId a, RowId b) { return Before(a, b); };
      // Games usually arrive in the order of their ids, so an index on them is often in order
      // already; checking that costs one pass instead of a full sort.
      if (!std::is_sorted(visible.begin(), visible.end(), before)) {
        std::sort(visible.begin(), visible.end(), before);
      }
    }
    visibleValid = true;
    currentPosValid = false;
    // The current row survives a rebuild while still visible; otherwise the cursor falls back to
    // the first visible row, or to none on an empty view.
    if (current == kNoRow || PositionOf(current) < 0) {
      current = visible.empty() ? kNoRow : visible.front();
      eof = false;
    }
  }
  // The order or filter changed: observers learn at once, others when they next look.
  void Invalidate() {
    visibleValid = false;
    currentPosValid = false;
    if (observers.empty()) return;
    if (data.InBatch()) {
      batchChanged = true;
      return;
    }
    Sync();
    for (TableObserver* o : observers) o->Reset();
    // No position is -2, so the report below always reaches the observers after a Reset, even -1
    // for an empty view.
    reportedPos = -2;
    ReportCurrent();
  }
  // Tells the observers of a change, or, inside a batch, that there was one.
  template <class Call>
  void Tell(Call call) {
    if (data.InBatch()) {
      batchChanged = true;
      return;
    }
    for (TableObserver* o : observers) call(*o);
  }
  // The visible rows were patched throughout the batch, but the observers skipped those changes,
  // so they relearn the whole view through one Invalidate.
  void BatchEnded() override {
    if (!batchChanged) return;
    batchChanged = false;
    Invalidate();
  }

  // The binary search runs only when an insert, erase or rebuild has dropped the cached position.
  int CurrentPos() {
    Sync();
    if (current == kNoRow) return -1;
    if (!currentPosValid) {
      currentPos = PositionOf(current);
      currentPosValid = true;
    }
    return currentPos;
  }
  // The caller must pass a position inside visible.
  void MoveTo(int pos) {
    current = visible[pos];
    currentPos = pos;
    currentPosValid = true;
    eof = false;
  }
  // The row at the position of one that left, or the one before it when it was the last.
  void MoveNear(int pos) {
    if (visible.empty()) {
      current = kNoRow;
      return;
    }
    // Example: with four rows left after erasing position 4 of five, min(4, 3) moves to position
    // 3.
    MoveTo(std::min(pos, static_cast<int>(visible.size()) - 1));
  }
  // Sends CurrentMoved only when the position differs from the last one sent.
  void ReportCurrent() {
    if (observers.empty()) return;
    const int pos = CurrentPos();
    if (pos == reportedPos) return;
    reportedPos = pos;
    Tell([pos](TableObserver& o) { o.CurrentMoved(pos); });
  }
  void InsertVisible(int pos, RowId row) {
    visible.insert(visible.begin() + pos, row);
    currentPosValid = false;
  }
  void EraseVisible(int pos) {
    visible.erase(visible.begin() + pos);
    currentPosValid = false;
  }

  // Writes nothing to the data; observers hear InsertingChanged(false) only when an insert was in
  // progress.
  void DropEdit() {
    const bool wasInserting = self.state_ == EditState::Insert;
    self.state_ = EditState::Browse;
    buffer.clear();
    editRow = kNoRow;
    if (wasInserting) ReportInserting(false);
  }
  void ReportInserting(bool inserting) {
    Tell([inserting](TableObserver& o) { o.InsertingChanged(inserting); });
  }
  // Moves and order or filter changes write a pending edit or insert before they act.
  void PostPending() {
    if (self.state_ != EditState::Browse) self.Post();
  }

  // Each change reaches observers once the visible rows and the current row agree with it, so
  // an observer may read the cursor while it is told.
  void RowAdded(RowId row) override {
    // A stale view picks the row up at its next rebuild; a hidden row changes nothing.
    if (!visibleValid || !Visible(row)) return;
    const int pos = LowerBound(row);
    InsertVisible(pos, row);
    // The first visible row of an empty view becomes current.
    if (current == kNoRow) MoveTo(pos);
    Tell([pos](TableObserver& o) { o.RowInserted(pos); });
    ReportCurrent();
  }
  void RowAboutToChange(RowId row) override {
    changingPos = -1;
    // A stale view is rebuilt here only for the current row, so that RowChangeDone can move the
    // cursor if the row leaves the view.
    if (!visibleValid && row != current) return;
    Sync();
    changingPos = PositionOf(row);
  }
  // Example: the changed row r at position 2 of [a, b, r, c] is erased, giving [a, b, c]; if its
  // new values still sort before c, newPos is 2 and observers hear RowChanged(2); if they now sort
  // after c, they hear RowRemoved(2), then RowInserted(3).
  void RowChangeDone(RowId row) override {
    if (!visibleValid) return;
    const int oldPos = changingPos;
    changingPos = -1;
    // The row still stands at its old place, which its new values may no longer fit.
    if (oldPos >= 0) EraseVisible(oldPos);
    const int newPos = Visible(row) ? LowerBound(row) : -1;
    if (oldPos >= 0 && oldPos == newPos) {
      InsertVisible(newPos, row);
      Tell([newPos](TableObserver& o) { o.RowChanged(newPos); });
    } else {
      if (oldPos >= 0) {
        // A current row that stays visible follows to its new place; only when the filter now
        // hides it does the cursor move to a neighbour.
        if (row == current && newPos < 0) MoveNear(oldPos);
        Tell([oldPos](TableObserver& o) { o.RowRemoved(oldPos); });
      }
      if (newPos >= 0) {
        InsertVisible(newPos, row);
        Tell([newPos](TableObserver& o) { o.RowInserted(newPos); });
      }
    }
    ReportCurrent();
  }
  void RowAboutToBeRemoved(RowId row) override {
    // The edit of a row being removed is dropped, as there is no row left to post it to.
    if (self.state_ == EditState::Edit && editRow == row) DropEdit();
    if (!visibleValid && row != current) return;
    Sync();
    const int pos = PositionOf(row);
    if (pos < 0) return;
    EraseVisible(pos);
    if (row == current) MoveNear(pos);
    Tell([pos](TableObserver& o) { o.RowRemoved(pos); });
    ReportCurrent();
  }
  // Load or Close replaced every row, so the edit and the current row are dropped and the next
  // rebuild starts at the first row.
  void RowsReset() override {
    DropEdit();
    current = kNoRow;
    eof = false;
    Invalidate();
  }
};

// impl_ is declared after data_, so the data exists when Impl registers itself as a listener.
Cursor::Cursor(std::shared_ptr<TableData> data)
    : data_(std::move(data)), impl_(std::make_unique<Impl>(*this, *data_)) {}

// Members go in reverse order, so Impl unregisters before this cursor releases data_.
Cursor::~Cursor() = default;

const std::string& Cursor::Name() const { return data_->Name(); }

const std::vector<ColumnDef>& Cursor::Columns() const { return data_->Columns(); }

bool Cursor::Active() const { return data_->Active(); }

int Cursor::FieldIndex(std::string_view column) const {
  const int index = data_->ColumnIndex(column);
  // Fail throws, so a negative index is never returned.
  if (index < 0) data_->FailFieldNotFound(column);
  return index;
}

void Cursor::Append() {
  data_->CheckActive();
  impl_->PostPending();
  state_ = EditState::Insert;
  // A fresh insert starts with one empty Value for every cell CellCount reports.
  impl_->buffer.assign(data_->CellCount(), Value());
  impl_->editRow = kNoRow;
  impl_->ReportInserting(true);
}

void Cursor::Edit() {
  data_->CheckActive();
  // Calling Edit while already editing or inserting keeps the buffer as it is.
  if (state_ != EditState::Browse) return;
  impl_->Sync();
  // On an empty view, Edit starts an insert instead.
  if (impl_->current == kNoRow) {
    Append();
    return;
  }
  state_ = EditState::Edit;
  impl_->editRow = impl_->current;
  impl_->buffer = data_->Cells(impl_->current);
}

void Cursor::SetField(std::string_view column, const Value& value) {
  data_->CheckActive();
  SetFieldAt(FieldIndex(column), value);
}

void Cursor::SetFieldAt(int index, const Value& value) {
  data_->CheckActive();
  // Only the known columns can be set, checked against Columns rather than the buffer's size.
  if (index < 0 || index >= static_cast<int>(data_->Columns().size())) {
    data_->Fail("No column at position " + std::to_string(index));
  }
  if (state_ == EditState::Browse) data_->Fail("Dataset not in edit or insert mode");
  try {
    impl_->buffer[index] = ToColumnValue(data_->Columns()[index], value);
  } catch (const std::invalid_argument& e) {
    data_->Fail(e.what());
  }
}

void Cursor::SetFieldText(std::string_view column, std::string_view text) {
  SetField(column, Value(std::string(text)));
}

void Cursor::Post() {
  data_->CheckActive();
  Impl& view = *impl_;
  const EditState state = state_;
  const RowId editRow = view.editRow;
  // The buffer is taken and the edit state dropped before the data call, because that call
  // re-enters this Impl through its callbacks, which read state_ and editRow.
  std::vector<Value> cells = std::move(view.buffer);
  switch (state) {
    case EditState::Browse:
      // Fail throws, so this case never reaches Edit.
      data_->Fail("Dataset not in edit or insert mode");
    case EditState::Edit:
      view.DropEdit();
      // Row changes move this cursor off the row when its new values leave the filter.
      data_->Update(editRow, std::move(cells));
      break;
    case EditState::Insert: {
      view.DropEdit();
      const RowId row = data_->Append(std::move(cells));
      // A new row the filter hides leaves the cursor where it was.
      if (view.Visible(row)) {
        // A stale view skipped RowAdded; Sync rebuilds it with the new row so its position can be
        // found.
        view.Sync();
        view.MoveTo(view.PositionOf(row));
      }
      view.ReportCurrent();
      break;
    }
  }
}

void Cursor::Cancel() {
  data_->CheckActive();
  if (state_ == EditState::Browse) data_->Fail("Dataset not in edit or insert mode");
  impl_->DropEdit();
}

void Cursor::Delete() {
  data_->CheckActive();
  // An unposted insert is only discarded; the data is not touched.
  if (state_ == EditState::Insert) {
    impl_->DropEdit();
    return;
  }
  impl_->DropEdit();
  impl_->Sync();
  if (impl_->current == kNoRow) data_->Fail("Cannot perform this operation on an empty dataset");
  // RowAboutToBeRemoved moves this cursor to the row now at that position, or to the one before
  // it.
  data_->Remove(impl_->current);
}

void Cursor::DeleteAll() {
  data_->CheckActive();
  impl_->DropEdit();
  impl_->Sync();
  // A copy, because each Remove erases from visible through the callbacks.
  const std::vector<RowId> rows = impl_->visible;
  for (const RowId row : rows) data_->Remove(row);
}

Value Cursor::Field(std::string_view column) const {
  // A closed table reports the field as not found rather than as closed.
  if (!data_->Active()) data_->FailFieldNotFound(column);
  const int index = FieldIndex(column);
  if (state_ != EditState::Browse) return impl_->buffer[index];
  impl_->Sync();
  return impl_->current == kNoRow ? Value() : data_->Cells(impl_->current)[index];
}

Value Cursor::FieldAt(int position, int column) const {
  const auto& columns = data_->Columns();
  if (column < 0 || column >= static_cast<int>(columns.size())) {
    data_->FailFieldNotFound("#" + std::to_string(column));
  }
  if (!data_->Active()) data_->FailFieldNotFound(columns[column].name);
  impl_->Sync();
  if (position < 0 || position >= static_cast<int>(impl_->visible.size())) {
    data_->Fail("Row " + std::to_string(position) + " is out of range");
  }
  const RowId row = impl_->visible[position];
  // The row being edited shows its unposted values; a row being inserted is not in visible, so it
  // never appears here.
  if (state_ == EditState::Edit && row == impl_->editRow) return impl_->buffer[column];
  return data_->Cells(row)[column];
}

bool Cursor::Locate(std::string_view column, const Value& value) {
  data_->CheckActive();
  const int index = FieldIndex(column);
  impl_->PostPending();
  Value key;
  try {
    key = ToColumnValue(data_->Columns()[index], value);
  } catch (const std::invalid_argument&) {
    return false;  // no cell of this column can hold such a value
  }
  const std::vector<RowId>* candidates = data_->RowsHolding(index, key);
  if (!candidates) return false;
  Impl& view = *impl_;
  view.Sync();
  RowId found = kNoRow;
  for (const RowId row : *candidates) {
    if (!view.Visible(row)) continue;
    // With an order set, the scan keeps the visible candidate that comes first in that order.
    if (found == kNoRow || view.Before(row, found)) found = row;
    // Candidates come in append order, which is the cursor's order when no keys are set.
    if (view.order.IsAppendOrder()) break;
  }
  if (found == kNoRow) return false;
  view.MoveTo(view.PositionOf(found));
  view.ReportCurrent();
  return true;
}

int Cursor::RecordCount() const {
  data_->CheckActive();
  impl_->Sync();
  return static_cast<int>(impl_->visible.size());
}

int Cursor::RecNo() const {
  data_->CheckActive();
  if (state_ == EditState::Insert) return 0;
  // With no current row, CurrentPos gives -1, so this answers 0.
  return impl_->CurrentPos() + 1;
}

void Cursor::SetRecNo(int recNo) {
  data_->CheckActive();
  impl_->PostPending();
  impl_->Sync();
  const int count = static_cast<int>(impl_->visible.size());
  if (count == 0) return;
  // Example: with 5 rows, SetRecNo(9) clamps to 5 and moves to position 4; SetRecNo(0) moves to
  // position 0.
  impl_->MoveTo(std::clamp(recNo, 1, count) - 1);
  impl_->ReportCurrent();
}

void Cursor::First() { SetRecNo(1); }

void Cursor::Next() {
  data_->CheckActive();
  impl_->PostPending();
  const int pos = impl_->CurrentPos();
  if (pos >= 0 && pos + 1 < static_cast<int>(impl_->visible.size())) {
    impl_->MoveTo(pos + 1);
    impl_->ReportCurrent();
  } else {
    // At the last row the cursor stays put and only eof is set.
    impl_->eof = true;
  }
}

bool Cursor::Eof() const {
  data_->CheckActive();
  impl_->Sync();
  // An empty view also counts as end of file.
  return impl_->current == kNoRow || impl_->eof;
}

void Cursor::SetIndexName(std::string_view indexName) {
  std::vector<SortKey> keys;
  if (!indexName.empty()) {
    const auto& indexes = data_->Indexes();
    const auto it = std::find_if(indexes.begin(), indexes.end(), [&](const IndexDef& i) {
      return EqualsIgnoringCase(i.name, indexName);
    });
    // Fail throws before the order changes, so an unknown name leaves the cursor as it was.
    if (it == indexes.end()) data_->Fail("Index '" + std::string(indexName) + "' not found");
    keys.push_back({FieldIndex(it->column), it->descending});
  }
  // Post checks that the table is active, so a pending edit is written only on an open table.
  if (data_->Active()) impl_->PostPending();
  impl_->order = RowOrder(std::move(keys));
  impl_->Invalidate();
}

void Cursor::SetSortColumns(std::vector<std::string> columns) {
  std::vector<SortKey> keys;
  for (const std::string& column : columns) keys.push_back({FieldIndex(column), false});
  if (data_->Active()) impl_->PostPending();
  impl_->order = RowOrder(std::move(keys));
  impl_->Invalidate();
}

void Cursor::SetFilter(std::string_view text) {
  std::optional<FilterExpression> parsed;
  try {
    // Parsing comes before any change, so a malformed text leaves both the filter and its text
    // untouched.
    parsed = FilterExpression::Parse(text, data_->Columns());
  } catch (const std::invalid_argument& e) {
    data_->Fail(e.what());
  }
  if (data_->Active()) impl_->PostPending();
  impl_->filter = std::move(parsed);
  filterText_ = std::string(text);
  // With filtering off, the new filter takes effect only when SetFiltered turns it on.
  if (filtered_) impl_->Invalidate();
}

void Cursor::SetFiltered(bool on) {
  if (on == filtered_) return;
  if (data_->Active()) impl_->PostPending();
  filtered_ = on;
  impl_->Invalidate();
}

// The shared data lives as long as the batch, so EndBatch can still reach it even if the cursor is
// gone.
TableBatch::TableBatch(Cursor& table) : data_(table.data_) { data_->BeginBatch(); }

TableBatch::~TableBatch() { data_->EndBatch(); }

void Cursor::AddObserver(TableObserver* observer) {
  impl_->observers.push_back(observer);
  // Observed cursors keep their visible rows built, so every change can be told by position.
  impl_->reportedPos = impl_->CurrentPos();
}

void Cursor::RemoveObserver(TableObserver* observer) {
  auto& observers = impl_->observers;
  // Every registration of the observer is removed.
  observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

Table::Table(std::string name, std::vector<ColumnDef> columns, std::vector<IndexDef> indexes)
    : Cursor(std::make_shared<TableData>(std::move(name), std::move(columns), std::move(indexes))) {
}

const std::vector<IndexDef>& Table::Indexes() const { return data_->Indexes(); }

void Table::Load(std::vector<std::vector<Value>> rows, std::vector<ColumnDef> foreignColumns) {
  // The data's RowsReset reaches every cursor over it, not only this one.
  data_->Load(std::move(rows), std::move(foreignColumns));
}

void Table::Close() { data_->Close(); }

const std::vector<ColumnDef>& Table::ForeignColumns() const { return data_->ForeignColumns(); }

std::vector<std::vector<Value>> Table::Rows() const {
  data_->CheckActive();
  return data_->LiveRows();
}

bool Table::Changed() const { return data_->Changed(); }

void Table::MarkSaved() { data_->MarkSaved(); }

// The new cursor shares the rows but starts in append order, unfiltered, with no observers.
std::unique_ptr<Cursor> Table::CreateCursor() const { return std::make_unique<Cursor>(data_); }

}  // namespace tarn
