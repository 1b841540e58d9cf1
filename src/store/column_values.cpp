/*
 * Turns a value into the form a column stores, chosen by the column's type. Null and empty text
 * become null for every type. Whole numbers are checked against their type's range, booleans and
 * date-times are read from ints or text, and text is cut to the column's size. A value that does
 * not fit throws std::invalid_argument with a message naming the text and the field.
 */
#include "store/column_values.h"

#include <limits>
#include <stdexcept>
#include <variant>

#include "base/numbers.h"
#include "base/text.h"

namespace tarn {
namespace {

std::string ForField(const ColumnDef& column) { return " for field '" + column.name + "'"; }

[[noreturn]] void ThrowNotValid(const ColumnDef& column, const std::string& text,
                                std::string_view kind) {
  throw std::invalid_argument("'" + text + "' is not a valid " + std::string(kind) + " value" +
                              ForField(column));
}

[[noreturn]] void ThrowCannotAssign(const ColumnDef& column, std::string_view kind) {
  throw std::invalid_argument("Cannot assign a " + std::string(kind) + " value to field '" +
                              column.name + "'");
}

// Takes an int as it is or parses a text; a boolean or date-time is refused. The range comes from
// RangeOf(column.type), so Integer and SmallInt columns are each held to their own bounds.
Value ToWholeNumber(const ColumnDef& column, const Value& value) {
  int64_t number = 0;
  if (value.IsInt()) {
    number = value.AsInt();
  } else if (value.IsText()) {
    const auto parsed = ParseWholeNumber(value.AsText());
    if (!parsed) ThrowNotValid(column, value.AsText(), "integer");
    number = *parsed;
  } else {
    ThrowCannotAssign(column, value.IsBool() ? "boolean" : "date and time");
  }
  const auto [lowest, highest] = RangeOf(column.type);
  if (number < lowest || number > highest) {
    throw std::invalid_argument(std::to_string(number) + " is not a valid value" +
                                ForField(column) + ". The allowed range is " +
                                std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return Value(number);
}

// Any nonzero int is true, so 2 stores true and 0 stores false. The only kind left for the final
// throw is a date-time.
Value ToBoolean(const ColumnDef& column, const Value& value) {
  if (value.IsBool()) return value;
  if (value.IsInt()) return Value(value.AsInt() != 0);
  if (value.IsText()) {
    const auto flag = ParseBoolText(value.AsText());
    if (!flag) ThrowNotValid(column, value.AsText(), "boolean");
    return Value(*flag);
  }
  ThrowCannotAssign(column, "date and time");
}

// Date-times are rounded to milliseconds whether given directly or parsed from storage text. An
// int becomes the DateTime built from that number as a double.
Value ToDateTime(const ColumnDef& column, const Value& value) {
  if (value.IsDateTime()) return Value(value.AsDateTime().RoundedToMs());
  if (value.IsInt()) return Value(DateTime(static_cast<double>(value.AsInt())));
  if (value.IsText()) {
    const auto dt = DateTime::FromStorageText(value.AsText());
    if (!dt) ThrowNotValid(column, value.AsText(), "date and time");
    return Value(dt->RoundedToMs());
  }
  ThrowCannotAssign(column, "boolean");
}

}  // namespace

// Returns the index of the first column whose name matches ignoring case, or -1 when none does.
int FindColumn(const std::vector<ColumnDef>& columns, std::string_view name) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (EqualsIgnoringCase(columns[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

Value ToColumnValue(const ColumnDef& column, const Value& value) {
  // Read in place: every value a merge stores passes here.
  const std::string* text = std::get_if<std::string>(&value.Variant());
  // Because empty text counts as null before the type switch, it never reaches a conversion that
  // would reject it.
  if (value.IsNull() || (text && text->empty())) return Value();
  switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
      return ToWholeNumber(column, value);
    case ColumnType::Boolean:
      return ToBoolean(column, value);
    case ColumnType::DateTime:
      return ToDateTime(column, value);
    case ColumnType::Text:
      break;
  }
  // A non-text value is written out as text; a text value is viewed in place, so no copy is made.
  const std::string written = text ? std::string() : value.AsText();
  const std::string_view whole = text ? std::string_view(*text) : std::string_view(written);
  // A text column declared without a size keeps the whole text rather than nothing.
  std::string cut = column.size > 0 ? CutToCodePoints(whole, column.size) : std::string(whole);
  // A text that comes out empty is stored as null, the same as an empty input.
  return cut.empty() ? Value() : Value(std::move(cut));
}

}  // namespace tarn
