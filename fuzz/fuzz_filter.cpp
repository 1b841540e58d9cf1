// Filter texts, parsed and applied to a small table. A text that does not parse leaves the filter
// in force as it was; any text, quoted as a constant, finds the row that holds it.

#include <string>

#include "base/date_time.h"
#include "fuzz_support.h"
#include "store/filter_expression.h"
#include "store/table.h"
#include "store/table_types.h"

namespace tarn::fuzzing {
namespace {

constexpr int kLongText = 1 << 20;

void FillTable(Table& table) {
  table.Load({});
  const struct {
    int id;
    const char* map;
    const char* competitor;
    const char* side;
  } rows[] = {{1, "lions eye", "Lion's Eye", "pl"},
              {2, "iron", "Iron", "fnu"},
              {3, "iron", "*", "pl"},
              {4, "v6 demo", "Ann", "fnu"}};
  for (const auto& row : rows) {
    table.Append();
    table.SetField("game_id", row.id);
    table.SetField("map_id", std::string(row.map));
    table.SetField("competitor_name", std::string(row.competitor));
    table.SetField("own_side", std::string(row.side));
    table.SetField("status", row.id % 3);
    table.SetField("new_turn", row.id % 2 == 0);
    table.SetField("turn_date", *DateTime::FromFields(2008, 6, row.id, 10, 0, 0));
    table.Post();
  }
  table.SetFiltered(true);
}

int VisibleRows(Table& table) {
  int count = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    for (int c = 0; c < int(table.Columns().size()); ++c) table.FieldAt(count, c).AsText();
    ++count;
  }
  return count;
}

}  // namespace
}  // namespace tarn::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarn;
  using namespace tarn::fuzzing;
  const std::string_view text = InputText(data, size);
  Table table("Games", {{"game_id", ColumnType::Integer},
                        {"map_id", ColumnType::Text, 20},
                        {"competitor_name", ColumnType::Text, kLongText},
                        {"own_side", ColumnType::Text, 3},
                        {"status", ColumnType::SmallInt},
                        {"new_turn", ColumnType::Boolean},
                        {"turn_date", ColumnType::DateTime}});
  FillTable(table);

  // The input as a filter text.
  table.SetFilter("own_side = 'pl'");
  try {
    table.SetFilter(text);
    Require(table.Filter() == text, "the filter in force is the text set");
    Require(VisibleRows(table) <= 4, "a filter shows no more rows than there are");
  } catch (const TableError&) {
    Require(table.Filter() == "own_side = 'pl'" && VisibleRows(table) == 2,
            "a malformed filter left the previous one in force");
  }

  // The input as a constant, as the program writes filter texts for aliases and map names.
  table.SetFiltered(false);
  table.Append();
  table.SetField("game_id", 5);
  table.SetField("competitor_name", std::string(text));
  table.Post();
  table.SetFilter("competitor_name = " + QuoteFilterConstant(text) + " AND game_id = '5'");
  table.SetFiltered(true);
  Require(VisibleRows(table) == 1, "a quoted constant finds the row holding its text");
  return 0;
}
