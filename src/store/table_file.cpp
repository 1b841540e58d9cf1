/*
 * Turns a table's columns and rows into JSON text and back. Writing builds the text by hand, one
 * row a line, escaping texts itself. Reading streams the text through TableFileReader, a SAX
 * handler: it gathers everything before "rows" into a small header document, checks that header
 * and matches the file's columns to the table's by name when the row list opens, then converts
 * each row's values through ValueReader as they arrive. A value that does not fit its column costs
 * only its row, which is noted in leftOut, while a fault of shape or header throws TableFileError.
 * ReadTableFile, KeepBrokenCopy and WriteTableFile add file access and name the file in their
 * errors.
 */
#include "store/table_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "base/numbers.h"
#include "base/text.h"
#include "platform/atomic_file.h"

namespace tarn {
namespace {

using Json = nlohmann::json;

// Written into every file, and CheckHeader refuses a file with any other version.
constexpr int kFormatVersion = 1;

struct TypeName {
  ColumnType type;
  const char* name;
};
// NameOf, TypeNamed and ForeignColumn's list of names all walk this table, so a type missing here
// has no name in the file.
constexpr TypeName kTypeNames[] = {{ColumnType::Integer, "integer"},
                                   {ColumnType::SmallInt, "smallint"},
                                   {ColumnType::Text, "text"},
                                   {ColumnType::Boolean, "boolean"},
                                   {ColumnType::DateTime, "datetime"}};

const char* NameOf(ColumnType type) {
  for (const auto& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  // Reached only for a type missing from kTypeNames.
  return "?";
}

[[noreturn]] void Fail(const std::string& reason) { throw TableFileError(reason); }

// Renders a JSON value for an error message, cut to 40 bytes with "..." after; the replace handler
// keeps dump from throwing on bytes that are not UTF-8.
std::string Shown(const Json& value) {
  constexpr size_t kLongest = 40;
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD, so the file always reads back.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  // Walks the text one UTF-8 sequence at a time; Utf8SequenceLength answers 0 for a byte that
  // starts no valid sequence, and that byte alone is replaced and skipped so the rest of the text
  // still comes through.
  while (!text.empty()) {
    const char c = text.front();
    const size_t length = Utf8SequenceLength(text);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      text.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += "\\u00";
      out += "0123456789abcdef"[(c >> 4) & 0xF];
      out += "0123456789abcdef"[c & 0xF];
    } else {
      // Any other sequence, multi-byte ones included, is copied whole.
      out.append(text.data(), length);
    }
    text.remove_prefix(length);
  }
  out += '"';
}

// Writes one cell as its JSON literal: null for empty, true or false, a bare integer, a datetime's
// storage text between quotes, or an escaped string for a text.
void AppendValue(std::string& out, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int64_t>) {
          // 24 chars hold the 20 characters of the lowest int64_t, its minus sign included.
          char digits[24];
          const auto [end, error] = std::to_chars(digits, digits + sizeof digits, v);
          out.append(digits, end);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          // The storage text goes in unescaped; ValueReader reads it back through FromStorageText.
          out += '"';
          v.AppendStorageText(out);
          out += '"';
        } else {
          AppendJsonString(out, v);
        }
      },
      value.Variant());
}

// One value of a row as the parser hands it over, read in place without building a document.
struct Cell {
  // Unsigned keeps a whole number beyond int64_t apart so its own digits appear in the refusal;
  // Float keeps the number as written for the same reason, since no column accepts it. Nested
  // stands for a list or object inside a row, which no column accepts either.
  enum class Kind { Null, Boolean, Integer, Unsigned, Float, Text, Nested };
  Kind kind = Kind::Null;
  bool boolean = false;
  int64_t integer = 0;
  uint64_t unsignedInteger = 0;  // a whole number beyond int64_t
  // Points into the string the parser passed to the SAX callback, so it is only read within that
  // callback; ValueReader::Read builds its Value before the callback returns.
  std::string_view text;         // a text, or a float as written

  static Cell Of(Kind kind) {
    Cell cell;
    cell.kind = kind;
    return cell;
  }
};

Cell BooleanCell(bool value) {
  Cell cell = Cell::Of(Cell::Kind::Boolean);
  cell.boolean = value;
  return cell;
}

Cell IntegerCell(int64_t value) {
  Cell cell = Cell::Of(Cell::Kind::Integer);
  cell.integer = value;
  return cell;
}

Cell TextCell(Cell::Kind kind, std::string_view text) {
  Cell cell = Cell::Of(kind);
  cell.text = text;
  return cell;
}

// The cell as the file wrote it, for messages; a text goes through the JSON Shown so it appears
// quoted, escaped and cut to 40 bytes.
std::string Shown(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::Null:
      return "null";
    case Cell::Kind::Boolean:
      return cell.boolean ? "true" : "false";
    case Cell::Kind::Integer:
      return std::to_string(cell.integer);
    case Cell::Kind::Unsigned:
      return std::to_string(cell.unsignedInteger);
    case Cell::Kind::Float:
      return std::string(cell.text);
    case Cell::Kind::Text:
      return Shown(Json(std::string(cell.text)));
    case Cell::Kind::Nested:
      break;
  }
  return "a list or object";
}

// Reading a value of a file into its column.
class ValueReader {
 public:
  // The row number is counted from 0 and shown from 1 in messages; each reader lives for the
  // single Read that AddCell makes.
  ValueReader(const ColumnDef& column, size_t row) : column_(column), row_(row) {}

  // Null fits every column as an empty value; any other cell must be of the kind its column type
  // takes, and each mismatch throws through Wrong, which AddCell turns into a left-out row.
  Value Read(const Cell& cell) const {
    using Kind = Cell::Kind;
    if (cell.kind == Kind::Null) return Value();
    switch (column_.type) {
      case ColumnType::Integer:
      case ColumnType::SmallInt:
        return Whole(cell, RangeOf(column_.type));
      case ColumnType::Text:
        if (cell.kind != Kind::Text) Wrong(cell, "a text");
        // A text longer than the column's size is cut to that many code points, not refused.
        return CutToCodePoints(cell.text, column_.size);
      case ColumnType::Boolean:
        if (cell.kind != Kind::Boolean) Wrong(cell, "true or false");
        return cell.boolean;
      case ColumnType::DateTime: {
        if (cell.kind != Kind::Text) Wrong(cell, "a date and time");
        const auto dateTime = DateTime::FromStorageText(cell.text);
        if (!dateTime) Wrong(cell, "a date and time as yyyy-MM-dd HH:mm:ss.zzz");
        return *dateTime;
      }
    }
    // Reached only for a column type outside the cases above.
    Wrong(cell, "a known type");
  }

 private:
  // Integer and SmallInt share this check, each with the range RangeOf gives its type; an Unsigned
  // cell lies beyond int64_t and so is refused whatever the range.
  Value Whole(const Cell& cell, WholeRange range) const {
    if (cell.kind != Cell::Kind::Integer && cell.kind != Cell::Kind::Unsigned) {
      Wrong(cell, "a whole number");
    }
    if (cell.kind == Cell::Kind::Unsigned || cell.integer < range.lowest ||
        cell.integer > range.highest) {
      Wrong(cell, "a whole number from " + std::to_string(range.lowest) + " to " +
                      std::to_string(range.highest));
    }
    return cell.integer;
  }

  // For example "Row 3, column `x`: true is not a whole number."; the message is thrown as
  // TableFileError.
  [[noreturn]] void Wrong(const Cell& cell, const std::string& expected) const {
    Fail("Row " + std::to_string(row_ + 1) + ", column `" + column_.name + "`: " + Shown(cell) +
         " is not " + expected + ".");
  }

  const ColumnDef& column_;
  size_t row_;
};

// Finds a required member, else throws with where as the subject: "Column 2 has no "type"."
const Json& Member(const Json& object, const char* key, const std::string& where) {
  const auto found = object.find(key);
  if (found == object.end()) Fail(where + " has no \"" + key + "\".");
  return *found;
}

// The table name must match exactly, letter case included; a missing "table" or "version" throws
// through Member before these comparisons.
void CheckHeader(const Json& file, std::string_view tableName) {
  if (!file.is_object()) Fail("The file does not hold a table.");
  const Json& name = Member(file, "table", "The file");
  if (!name.is_string() || name.get_ref<const std::string&>() != tableName) {
    Fail("The file holds the table " + Shown(name) + ", not \"" + std::string(tableName) + "\".");
  }
  const Json& version = Member(file, "version", "The file");
  if (version != kFormatVersion) {
    Fail("The file has format version " + Shown(version) + "; this program reads version " +
         std::to_string(kFormatVersion) + ".");
  }
}

// A type that is not a string equals no name, so it also yields null.
const TypeName* TypeNamed(const Json& type) {
  for (const auto& t : kTypeNames) {
    if (type == t.name) return &t;
  }
  return nullptr;
}

// A column of the file that the table does not know, with the type and size the file gives it.
ColumnDef ForeignColumn(const Json& column, const Json& type, const std::string& name,
                        const std::string& where) {
  // For example a type "float" fails with "Column `x` has the type "float", which is none of
  // integer, smallint, text, boolean, datetime."
  const TypeName* known = TypeNamed(type);
  if (!known) {
    std::string names;
    for (const auto& t : kTypeNames) names += std::string(names.empty() ? "" : ", ") + t.name;
    Fail("Column `" + name + "` has the type " + Shown(type) + ", which is none of " + names + ".");
  }
  // Only text columns carry a size; it must be an integer from 1 to the largest int, so get<int>
  // below cannot overflow.
  ColumnDef foreign{name, known->type};
  if (foreign.type == ColumnType::Text) {
    const Json& size = Member(column, "size", where);
    constexpr int kMost = std::numeric_limits<int>::max();
    if (!size.is_number_integer() || size < 1 || size > kMost) {
      Fail("Column `" + name + "` has the size " + Shown(size) + ", not a whole number from 1 to " +
           std::to_string(kMost) + ".");
    }
    foreign.size = size.get<int>();
  }
  return foreign;
}

// Where each column of the file goes: the position of its values in a row, which is the table's
// column of that name or, after the table's columns, a foreign column.
struct FileLayout {
  std::vector<size_t> positions;
  std::vector<ColumnDef> foreignColumns;
};

// Gives each file column, in file order, its position in a row: a known name its table position,
// an unknown one the next place after the table's columns. With table columns a, b and file
// columns b, x, a the positions are 1, 2, 0 and x is the one foreign column. Names compare exactly
// here, letter case included; a table column the file lacks gets no position, so its cells stay
// empty.
FileLayout MatchColumns(const Json& fileColumns, const std::vector<ColumnDef>& columns,
                        std::string_view idColumn) {
  if (!fileColumns.is_array()) Fail("\"columns\" is not a list.");
  std::map<std::string, size_t, std::less<>> byName;
  for (size_t i = 0; i < columns.size(); ++i) byName.emplace(columns[i].name, i);
  FileLayout layout;
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < fileColumns.size(); ++i) {
    const std::string where = "Column " + std::to_string(i + 1);
    const Json& column = fileColumns[i];
    if (!column.is_object()) Fail(where + " is not a column definition.");
    const Json& name = Member(column, "name", where);
    const Json& type = Member(column, "type", where);
    if (!name.is_string()) Fail(where + " has the name " + Shown(name) + ", not a text.");
    const std::string& columnName = name.get_ref<const std::string&>();
    // A repeated name would send two values to one position.
    if (!seen.insert(columnName).second) Fail("Column `" + columnName + "` appears twice.");
    const auto known = byName.find(columnName);
    if (known == byName.end()) {
      layout.positions.push_back(columns.size() + layout.foreignColumns.size());
      layout.foreignColumns.push_back(ForeignColumn(column, type, columnName, where));
      continue;
    }
    const char* expectedType = NameOf(columns[known->second].type);
    // A known column must keep its type; a different or non-string type throws for the whole file.
    if (type != expectedType) {
      Fail("Column `" + columnName + "` has the type " + Shown(type) + ", not \"" + expectedType +
           "\".");
    }
    layout.positions.push_back(known->second);
  }
  // The id column is looked for among all the file's names, foreign ones included.
  if (!idColumn.empty() && !seen.contains(idColumn)) {
    Fail("The file has no column `" + std::string(idColumn) + "`, which tells its rows apart.");
  }
  return layout;
}

// Reads a table file in one pass: the header into a small document, each row's values straight
// into the table's columns. The rows come after the header, as this program writes them.
class TableFileReader final : public nlohmann::json_sax<Json> {
 public:
  // idPosition_ is the id column's place among the table's columns, or their count when idColumn
  // is empty or names no table column, which switches the duplicate check in EndRow off. The
  // reader keeps references to its arguments, so they must outlive it.
  TableFileReader(std::string_view tableName, const std::vector<ColumnDef>& columns,
                  std::string_view idColumn)
      : tableName_(tableName),
        columns_(columns),
        idColumn_(idColumn),
        idPosition_(std::find_if(columns.begin(), columns.end(),
                                 [&](const ColumnDef& column) { return column.name == idColumn; }) -
                    columns.begin()) {}

  // Called once, after the whole text parsed. Without rowsRead_ no top-level "rows" list was met,
  // so the header checks run here, where a missing "rows" or one that is no list throws; otherwise
  // StartRows already ran them.
  TableFileContent Finish() {
    if (!rowsRead_) {
      CheckHeader(header_, tableName_);
      layout_ = MatchColumns(Member(header_, "columns", "The file"), columns_, idColumn_);
      if (!Member(header_, "rows", "The file").is_array()) Fail("\"rows\" is not a list.");
    }
    // The foreign columns are moved out of the layout, so Finish runs only once.
    return {std::move(layout_.foreignColumns), std::move(rows_), std::move(leftOut_)};
  }

  // Every event answers true to keep parsing; faults are thrown, so sax_parse never sees false.
  bool null() override { return Scalar(Cell{}, nullptr); }
  bool boolean(bool value) override { return Scalar(BooleanCell(value), value); }
  bool number_integer(number_integer_t value) override { return Scalar(IntegerCell(value), value); }
  bool number_unsigned(number_unsigned_t value) override {
    // A number above the largest int64_t becomes an Unsigned cell, which Whole refuses; smaller
    // ones are plain Integer cells. The header still gets the number itself.
    const bool fits = value <= uint64_t(std::numeric_limits<int64_t>::max());
    Cell cell = Cell::Of(fits ? Cell::Kind::Integer : Cell::Kind::Unsigned);
    cell.integer = fits ? static_cast<int64_t>(value) : 0;
    cell.unsignedInteger = value;
    return Scalar(cell, value);
  }
  bool number_float(number_float_t value, const string_t& written) override {
    // The written form goes into the cell for messages; the header gets the parsed number.
    return Scalar(TextCell(Cell::Kind::Float, written), value);
  }
  bool string(string_t& value) override { return Scalar(TextCell(Cell::Kind::Text, value), value); }
  bool binary(binary_t&) override { return true; }  // JSON text has none
  bool key(string_t& name) override {
    // Only header keys are kept; inside the rows no object member is read, so key_ stays "rows"
    // until that list closes.
    if (rowLevel_ < 0) key_ = name;
    return true;
  }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return CloseContainer(); }
  bool end_array() override { return CloseContainer(); }
  // Drops the bracketed exception id nlohmann puts in front of its message, keeping the position
  // and reason; throwing here ends sax_parse.
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    std::string text = error.what();
    const size_t end = text.find("] ");
    if (text.starts_with("[json.exception") && end != std::string::npos) text.erase(0, end + 2);
    Fail("The file is not valid JSON: " + text);
  }

 private:
  bool InRows() const { return rowLevel_ >= 0; }

  // Routes a scalar by depth: outside the rows into the header, directly in the row list as a row
  // that is no list, in a row as its next cell, and deeper, inside a Nested cell already counted,
  // nowhere.
  template <typename T>
  bool Scalar(const Cell& cell, T&& value) {
    if (!InRows()) {
      AddToHeader(Json(std::forward<T>(value)));
    } else if (rowLevel_ == 0) {
      RowIsNoList();
    } else if (rowLevel_ == 1) {
      AddCell(cell);
    }
    return true;
  }

  // A container in the row list opens a row, which starts with one empty value per cell so columns
  // the file lacks stay empty; a container inside a row is one Nested cell whose contents are then
  // skipped by depth. Only the top-level "rows" list switches to row mode; any other container
  // joins the header and becomes the innermost open one.
  bool Open(Json container) {
    if (InRows()) {
      if (rowLevel_ == 0 && !container.is_array()) RowIsNoList();
      if (rowLevel_ == 0) row_.assign(columns_.size() + layout_.foreignColumns.size(), Value());
      if (rowLevel_ == 1) AddCell(Cell::Of(Cell::Kind::Nested));
      ++rowLevel_;
    } else if (stack_.size() == 1 && key_ == "rows" && container.is_array()) {
      StartRows();
    } else {
      stack_.push_back(AddToHeader(std::move(container)));
    }
    return true;
  }

  bool CloseContainer() {
    if (!InRows()) {
      stack_.pop_back();
      return true;
    }
    // Closing a row takes rowLevel_ from 1 to 0 and ends the row; closing the row list takes it
    // from 0 to -1.
    --rowLevel_;
    if (rowLevel_ == 0) EndRow();
    if (rowLevel_ < 0) AddToHeader(Json::array());  // "rows" is there, its rows are read
    return true;
  }

  // Puts a value under key_ in the innermost open object, at the end of the innermost open list,
  // or as the whole document when nothing is open, and answers where it now lives so Open can push
  // it. Pointers in stack_ stay valid because a list only grows again after its last child has
  // been closed and popped.
  Json* AddToHeader(Json value) {
    if (stack_.empty()) {
      header_ = std::move(value);
      return &header_;
    }
    Json& parent = *stack_.back();
    if (parent.is_object()) return &(parent[key_] = std::move(value));
    parent.push_back(std::move(value));
    return &parent.back();
  }

  // The header must be whole when "rows" opens, with "table", "version" and "columns" before it,
  // else this throws. Members after "rows" still go into header_, but nothing checks them.
  void StartRows() {
    CheckHeader(header_, tableName_);
    const auto found = header_.find("columns");
    if (found == header_.end()) Fail("The file has no \"columns\" before its \"rows\".");
    layout_ = MatchColumns(*found, columns_, idColumn_);
    rowLevel_ = 0;
    rowsRead_ = true;
  }

  const ColumnDef& ColumnAt(size_t position) const {
    return position < columns_.size() ? columns_[position]
                                      : layout_.foreignColumns[position - columns_.size()];
  }

  void AddCell(const Cell& cell) {
    // More values than the file has columns throws for the whole file, not only the row.
    if (cell_ >= layout_.positions.size()) RowHasWrongLength();
    const size_t position = layout_.positions[cell_++];
    // Once the row has a fault, its remaining values are counted for the length check but not
    // converted.
    if (!rowFault_.empty()) return;
    try {
      row_[position] = ValueReader(ColumnAt(position), rowNumber_).Read(cell);
    } catch (const TableFileError& error) {
      // One wrong value costs its row, not the table.
      rowFault_ = error.what();
    }
  }

  void EndRow() {
    if (cell_ != layout_.positions.size()) RowHasWrongLength();
    // Ids are compared as text, and only in otherwise whole rows with a non-empty id; rows with an
    // empty id are all kept. With ids 7 and 7 in rows 1 and 2, row 2 is left out as "Row 2: the
    // `id` 7 is that of an earlier row."
    if (rowFault_.empty() && idPosition_ < columns_.size() && !row_[idPosition_].IsNull() &&
        !ids_.insert(row_[idPosition_].AsText()).second) {
      rowFault_ = "Row " + std::to_string(rowNumber_ + 1) + ": the `" + std::string(idColumn_) +
                  "` " + row_[idPosition_].AsText() + " is that of an earlier row.";
    }
    if (rowFault_.empty()) {
      rows_.push_back(std::move(row_));
    } else {
      leftOut_.push_back(std::move(rowFault_));
      rowFault_.clear();
    }
    // Counts left-out rows too, so each message gives the row's place in the file.
    ++rowNumber_;
    cell_ = 0;
  }

  [[noreturn]] void RowIsNoList() const { RowHasWrongLength(); }
  [[noreturn]] void RowHasWrongLength() const {
    Fail("Row " + std::to_string(rowNumber_ + 1) + " does not hold one value for each of the " +
         std::to_string(layout_.positions.size()) + " columns.");
  }

  std::string_view tableName_;
  const std::vector<ColumnDef>& columns_;
  std::string_view idColumn_;
  Json header_;
  std::vector<Json*> stack_;  // the open containers of the header
  std::string key_;
  int rowLevel_ =
      -1;  // -1 outside the rows; 0 in the list of rows; 1 in a row; more in a nested value
  bool rowsRead_ = false;
  FileLayout layout_;
  std::vector<Value> row_;
  size_t cell_ = 0;
  size_t rowNumber_ = 0;  // of the row being read, from 0, counting the rows left out
  std::string rowFault_;  // why the row being read is left out; empty while it is whole
  TableRows rows_;
  std::vector<std::string> leftOut_;
  size_t idPosition_;  // of idColumn among the table's columns; their count when there is none
  std::set<std::string, std::less<>> ids_;
};

}  // namespace

// Writes the header on one line, each column definition on its own line through ordered_json so
// its members stay in name, type, size order, then each row on its own line through AppendValue,
// with each row's values in the order it holds them.
std::string TableFileText(std::string_view tableName, const std::vector<ColumnDef>& columns,
                          const TableRows& rows) {
  auto dump = [](const auto& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string text = "{\"table\": " + dump(Json(std::string(tableName))) +
                     ", \"version\": " + std::to_string(kFormatVersion) + ",\n \"columns\": [";
  for (size_t i = 0; i < columns.size(); ++i) {
    nlohmann::ordered_json column = {{"name", columns[i].name}, {"type", NameOf(columns[i].type)}};
    if (columns[i].type == ColumnType::Text) column["size"] = columns[i].size;
    text += (i == 0 ? "\n  " : ",\n  ") + dump(column);
  }
  // A guess of about 12 bytes a cell and 8 a row, so appending rows seldom reallocates.
  text.reserve(text.size() + rows.size() * (columns.size() * 12 + 8));
  text += "],\n \"rows\": [";
  for (size_t r = 0; r < rows.size(); ++r) {
    text += r == 0 ? "\n  [" : ",\n  [";
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) text += ',';
      AppendValue(text, rows[r][c]);
    }
    text += ']';
  }
  text += "]}\n";
  return text;
}

// Parse errors and faults of shape throw TableFileError out of sax_parse, so Finish runs only on a
// text that parsed whole.
TableFileContent ParseTableFileText(std::string_view text, std::string_view tableName,
                                    const std::vector<ColumnDef>& columns,
                                    std::string_view idColumn) {
  TableFileReader reader(tableName, columns, idColumn);
  Json::sax_parse(text, &reader);
  return reader.Finish();
}

TableFileContent ReadTableFile(const std::filesystem::path& file, std::string_view tableName,
                               const std::vector<ColumnDef>& columns, std::string_view idColumn) {
  const std::string prefix = "Cannot open file \"" + file.string() + "\". ";
  std::string text;
  try {
    // ReadRegularFile refuses anything but a regular file, and any file beyond
    // kLargestTableFileMegabytes.
    text = ReadRegularFile(file, kLargestTableFileMegabytes);
  } catch (const FileReadError& error) {
    throw TableFileError(prefix + error.what());
  }
  try {
    return ParseTableFileText(text, tableName, columns, idColumn);
  } catch (const TableFileError& error) {
    // The reason alone travels beside the full message, so a caller can show it without the path.
    throw TableContentError(prefix + error.what(), error.what());
  }
}

std::filesystem::path KeepBrokenCopy(const std::filesystem::path& file) {
  for (int number = 1;; ++number) {
    std::filesystem::path copy = file;
    // The first try is "NAME.broken", then "NAME.broken-2", "NAME.broken-3"; the number 1 never
    // appears in a name.
    copy += number == 1 ? ".broken" : ".broken-" + std::to_string(number);
    std::error_code error;
    // A name taken by anything, a link to nowhere too, is passed over: nothing is overwritten.
    if (std::filesystem::symlink_status(copy, error).type() !=
        std::filesystem::file_type::not_found) {
      // When the status itself could not be read, the search stops with that error instead of
      // passing the name over.
      if (error)
        throw TableFileError("Cannot set aside file \"" + file.string() + "\". " + error.message());
      continue;
    }
    // With copy_options::none the copy fails if the name was taken after the check, so nothing is
    // overwritten then either.
    if (!std::filesystem::copy_file(file, copy, std::filesystem::copy_options::none, error)) {
      throw TableFileError("Cannot set aside file \"" + file.string() + "\" as \"" + copy.string() +
                           "\". " + error.message());
    }
    return copy;
  }
}

void WriteTableFile(const std::filesystem::path& file, std::string_view tableName,
                    const std::vector<ColumnDef>& columns, const TableRows& rows) {
  try {
    // Failure of the atomic write leaves the old file, and its message becomes a TableFileError.
    WriteFileAtomically(file, TableFileText(tableName, columns, rows));
  } catch (const FileWriteError& error) {
    throw TableFileError(error.what());
  }
}

}  // namespace tarn
