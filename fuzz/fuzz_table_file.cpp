// Table files as each of the eight tables reads them. A file that is read must load into its
// table, and what the table writes back must read back to the same rows.

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "store/store_tables.h"
#include "store/table_file.h"
#include "support/temp_dir.h"

namespace tarn::fuzzing {
namespace {

// The eight definitions are gathered once, so every input is tried against each table in this
// order.
const std::vector<const TableDefinition*>& Definitions() {
  static const std::vector<const TableDefinition*> definitions{
      &PlayersDefinition(),           &MapsDefinition(),
      &CurrentGamesDefinition(),      &GlobalSettingsDefinition(),
      &InterfaceSettingsDefinition(), &UserSettingsDefinition(),
      &PlayerGamesDefinition(),       &TournamentsDefinition()};
  return definitions;
}

// Loads the parsed rows into a new table and writes them with the table's own columns followed by
// the foreign columns the file carried. It then parses that text again, and the foreign column
// count and every row must come back unchanged.
void LoadAndWriteBack(const TableDefinition& definition, TableFileContent content) {
  Table table(definition.name, definition.columns, definition.indexes);
  table.Load(std::move(content.rows), std::move(content.foreignColumns));
  std::vector<ColumnDef> fileColumns = table.Columns();
  fileColumns.insert(fileColumns.end(), table.ForeignColumns().begin(),
                     table.ForeignColumns().end());
  // The rows are taken from the table after loading, not from the file, so what is compared is
  // what the table kept.
  const TableRows rows = table.Rows();
  const std::string written = TableFileText(definition.name, fileColumns, rows);
  TableFileContent again;
  try {
    again = ParseTableFileText(written, definition.name, definition.columns, definition.idColumn);
  } catch (const TableFileError& error) {
    // The parser's message is printed before aborting, so the kept input can be understood.
    std::fprintf(stderr, "%s\n", error.what());
    Require(false, "a table's own file reads back");
  }
  Require(again.foreignColumns.size() == table.ForeignColumns().size(),
          "the foreign columns read back");
  Require(again.rows == rows, "the rows read back as they were written");
}

}  // namespace
}  // namespace tarn::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarn;
  using namespace tarn::fuzzing;
  // One temporary folder serves every run, and each input overwrites the same file.
  static const testing::TempDir dir;
  const std::filesystem::path file = dir / "table.cds";
  testing::WriteText(file, InputText(data, size));
  for (const TableDefinition* definition : Definitions()) {
    TableFileContent content;
    try {
      content = ReadTableFile(file, definition->name, definition->columns, definition->idColumn);
    } catch (const TableFileError&) {
      continue;
    }
    LoadAndWriteBack(*definition, std::move(content));
  }
  return 0;
}
