/*
 * Checks the JSON table file format: TableFileText writes a table's name, format version, columns
 * and rows, and ParseTableFileText reads such text back against the columns the table expects.
 * ReadTableFile and WriteTableFile add the file handling around them. Content that cannot be a
 * table throws TableFileError with a reason. A row whose values do not fit is instead dropped, its
 * reason goes into leftOut, and the other rows load in order. Columns are matched by name, text is
 * cut to its column size in characters, and writes go through a sibling .tmp file.
 */
#include "store/table_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace tarn {
namespace {

using ::testing::HasSubstr;
using testing::ReadText;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteText;

// The table's own columns in the table's order; the two text columns carry sizes of 3 and 30
// characters, which the cutting test relies on.
const std::vector<ColumnDef> kColumns = {
    {"game_id", ColumnType::Integer},     {"own_side", ColumnType::Text, 3},
    {"user_type", ColumnType::SmallInt},  {"tourney", ColumnType::Boolean},
    {"start_time", ColumnType::DateTime}, {"competitor_name", ColumnType::Text, 30}};

// The file text up to and including the "rows" key, with the columns in kColumns order; each test
// appends a rows value and the closing brace.
std::string Header() {
  return R"({"table": "Games", "version": 1, "columns": [
      {"name": "game_id", "type": "integer"}, {"name": "own_side", "type": "text", "size": 3},
      {"name": "user_type", "type": "smallint"}, {"name": "tourney", "type": "boolean"},
      {"name": "start_time", "type": "datetime"},
      {"name": "competitor_name", "type": "text", "size": 30}], "rows": )";
}

TEST(TableFileTest, EveryTypeRoundTrips) {
  // The first two rows hold each type's extremes: the 32-bit and 16-bit integer limits, a datetime
  // with milliseconds, one far in the past, and text with non-ASCII letters and quotes. The third
  // row is all null.
  const TableRows rows = {
      {2147483647, "fnu", -32768, true, *DateTime::FromFields(2010, 4, 25, 12, 12, 9, 123),
       "Ærø \"quoted\" Лев 象"},
      {-2147483647 - 1, "pl", 32767, false, *DateTime::FromFields(1850, 1, 1), ""},
      {Value(), Value(), Value(), Value(), Value(), Value()},
  };
  const std::string text = TableFileText("Games", kColumns, rows);
  EXPECT_EQ(ParseTableFileText(text, "Games", kColumns).rows, rows);
  // The datetime is written as text with milliseconds, a column definition compactly with no
  // spaces, and nulls as JSON null.
  EXPECT_THAT(text, HasSubstr(R"("2010-04-25 12:12:09.123")"));
  EXPECT_THAT(text, HasSubstr(R"({"name":"own_side","type":"text","size":3})"));
  EXPECT_THAT(text, HasSubstr("[null,null,null,null,null,null]"));
}

TEST(TableFileTest, AnyTextReadsBack) {
  // Control characters and escapes survive; bytes that are not UTF-8 become U+FFFD.
  const TableRows rows = {{1, "a\"b", 0, true, Value(), "tab\tnew\nline\x01 back\\slash \xff\xc3"}};
  const TableRows back =
      ParseTableFileText(TableFileText("Games", kColumns, rows), "Games", kColumns).rows;
  EXPECT_EQ(back[0][1], Value("a\"b"));
  // Each of the two trailing bytes that are not valid UTF-8 turns into its own replacement
  // character, written here as its three UTF-8 bytes.
  EXPECT_EQ(back[0][5], Value("tab\tnew\nline\x01 back\\slash \xEF\xBF\xBD\xEF\xBF\xBD"));
}

TEST(TableFileTest, ColumnsAreMatchedByName) {
  const std::string text = R"({"table": "Games", "version": 1, "columns": [
      {"name": "retired", "type": "integer"},
      {"name": "own_side", "type": "text", "size": 3}, {"name": "game_id", "type": "integer"}],
      "rows": [[1, "pl", 7]]})";
  // The file lists an unknown column first and the known ones out of order. The 7 for game_id and
  // "pl" for own_side land in the table's positions, the four absent columns read as null, and
  // retired's 1 goes last.
  const TableFileContent content = ParseTableFileText(text, "Games", kColumns);
  ASSERT_EQ(content.rows.size(), 1u);
  // The column the table does not know is kept after the table's own.
  EXPECT_EQ(content.rows[0], (std::vector<Value>{7, "pl", Value(), Value(), Value(), Value(), 1}));
  // foreignColumns describes each extra column by its name and the type the file declared for it.
  ASSERT_EQ(content.foreignColumns.size(), 1u);
  EXPECT_EQ(content.foreignColumns[0].name, "retired");
  EXPECT_EQ(content.foreignColumns[0].type, ColumnType::Integer);
}

TEST(TableFileTest, LongTextIsCutToTheColumnByCharacters) {
  // own_side has size 3, so "plus" becomes "plu". The Cyrillic text is longer than 30 letters of
  // two UTF-8 bytes each, and it is cut to 30 letters, not 30 bytes.
  const TableRows rows =
      ParseTableFileText(
          Header() + R"([[1, "plus", 0, true, null, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"]]})", "Games",
          kColumns)
          .rows;
  EXPECT_EQ(rows[0][1], Value("plu"));
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "Ж";
  EXPECT_EQ(rows[0][5], Value(thirty));
}

// Each case must throw TableFileError. Only a substring of the message is checked, so a case pins
// just its distinctive part, from broken JSON through the top-level keys and column definitions to
// the rows list and the key column.
TEST(TableFileTest, BadContentIsRefusedWithTheReason) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // A valid first row, so that the short second row is reported as row 2.
  const std::string row = R"([1, "pl", 0, true, "2008-06-01 10:00:00.000", "x"])";
  // Key order matters: a file with "rows" ahead of "columns" is refused. The key column's name is
  // compared with case (Game_Id does not count), a file lacking it is refused even with no rows,
  // and a text column needs a size from 1 to 2147483647.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"table\": ", "not valid JSON"},
      {"[1, 2]", "does not hold a table"},
      {R"({"version": 1})", "The file has no \"table\""},
      {R"({"table": "Maps", "version": 1})", "holds the table \"Maps\", not \"Games\""},
      {R"({"table": "Games", "version": 2})", "format version 2; this program reads version 1"},
      {R"({"table": "Games"})", "no \"version\""},
      {R"({"table": "Games", "version": 1})", "no \"columns\""},
      {R"({"table": "Games", "version": 1, "columns": [{"name": "game_id"}], "rows": []})",
       "Column 1 has no \"type\""},
      {R"({"table": "Games", "version": 1, "columns": [{"name": "game_id", "type": "text"}],
           "rows": []})",
       "Column `game_id` has the type \"text\", not \"integer\""},
      {R"({"table": "Games", "version": 1, "columns": [{"name": "game_id", "type": "integer"},
           {"name": "game_id", "type": "integer"}], "rows": []})",
       "Column `game_id` appears twice"},
      {Header() + "{}}", "\"rows\" is not a list"},
      {Header() + "[" + row + ", [1, \"pl\"]]}", "Row 2 does not hold one value for each of the 6"},
      {Header() + R"([[1, "pl", 0, true, null, "", 7]]})", "Row 1 does not hold one value"},
      {Header() + "[5]}", "Row 1 does not hold one value"},
      {R"({"table": "Games", "version": 1, "rows": [], "columns": []})",
       "no \"columns\" before its \"rows\""},
      {R"({"table": "Games", "version": 1, "columns": [
           {"name": "own_side", "type": "text", "size": 3}], "rows": [["pl"], ["pl"]]})",
       "The file has no column `game_id`, which tells its rows apart."},
      {R"({"table": "Games", "version": 1, "columns": [], "rows": []})", "no column `game_id`"},
      {R"({"table": "Games", "version": 1, "columns": [
           {"name": "Game_Id", "type": "integer"}]})",
       "no column `game_id`"},
      {R"({"table": "Games", "version": 1, "columns": [{"name": "game_id", "type": "integer"},
           {"name": "rank", "type": "decimal"}], "rows": []})",
       "Column `rank` has the type \"decimal\", which is none of integer, smallint, text, "
       "boolean, datetime."},
      {R"({"table": "Games", "version": 1, "columns": [{"name": "game_id", "type": "integer"},
           {"name": "clan", "type": "text"}], "rows": []})",
       "Column 2 has no \"size\""},
      {R"({"table": "Games", "version": 1, "columns": [{"name": "game_id", "type": "integer"},
           {"name": "clan", "type": "text", "size": 0}], "rows": []})",
       "Column `clan` has the size 0, not a whole number from 1 to 2147483647."},
  };
  for (const auto& c : cases) {
    try {
      // game_id is passed as the column that tells rows apart; the missing-key cases depend on it.
      ParseTableFileText(c.text, "Games", kColumns, "game_id");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TableFileError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.text;
    }
  }
}

// Here every file is valid as a whole, so parsing returns. Exactly one row is dropped, and its
// reason names the row, counted from 1, and the column.
TEST(TableFileTest, ARowWithAValueOfTheWrongTypeIsLeftOutWithTheReason) {
  struct Case {
    std::string text;
    std::string reason;
  };
  const std::string row = R"([1, "pl", 0, true, "2008-06-01 10:00:00.000", "x"])";
  // A whole number must be a JSON integer within its column's range, so "12", 1.5 and values past
  // the limits fail. A datetime needs a real date in the text form, so 30 February, a bare number
  // and true are refused. A boolean must be true or false, not 1 or "no".
  const Case cases[] = {
      {Header() + R"([[[1], "pl", 0, true, null, ""]]})",
       "column `game_id`: a list or object is not a whole number"},
      {Header() + "[" + row +
           R"(, [2, "pl", 0, true, null, ""], ["12", "pl", 0, true, null, ""]]})",
       "Row 3, column `game_id`: \"12\" is not a whole number."},
      {Header() + R"([[1.5, "pl", 0, true, null, ""]]})", "1.5 is not a whole number"},
      {Header() + R"([[2147483648, "pl", 0, true, null, ""]]})",
       "2147483648 is not a whole number from -2147483648 to 2147483647"},
      {Header() + R"([[-2147483649, "pl", 0, true, null, ""]]})", "from -2147483648"},
      {Header() + R"([[1, "pl", 32768, true, null, ""]]})",
       "column `user_type`: 32768 is not a whole number from -32768 to 32767"},
      {Header() + R"([[1, 5, 0, true, null, ""]]})", "column `own_side`: 5 is not a text"},
      {Header() + R"([[1, "pl", 0, 1, null, ""]]})", "column `tourney`: 1 is not true or false"},
      {Header() + R"([[1, "pl", 0, true, "2008-02-30 10:00:00.000", ""]]})",
       "column `start_time`: \"2008-02-30 10:00:00.000\" is not a date and time"},
      {Header() + R"([[1, "pl", 0, true, 39600.5, ""]]})", "column `start_time`: 39600.5"},
      {R"({"table": "Games", "version": 1, "columns": [{"name": "game_id", "type": "integer"},
           {"name": "rank", "type": "smallint"}], "rows": [[1, 2], [2, 40000]]})",
       "Row 2, column `rank`: 40000 is not a whole number from -32768 to 32767."},
      {R"({"table": "Games", "version": 1, "columns": [{"name": "game_id", "type": "integer"},
           {"name": "joined", "type": "datetime"}], "rows": [[1, true]]})",
       "Row 1, column `joined`: true is not a date and time."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each kept row's game_id equals its position plus one, which the loop below uses to see that
    // the rows ahead of the bad one load in order.
    const TableFileContent content = ParseTableFileText(c.text, "Games", kColumns, "game_id");
    ASSERT_EQ(content.leftOut.size(), 1u);
    EXPECT_THAT(content.leftOut[0], HasSubstr(c.reason));
    // The rows ahead of the bad one load.
    for (size_t i = 0; i < content.rows.size(); ++i)
      EXPECT_EQ(content.rows[i].front(), Value(static_cast<int64_t>(i + 1)));
  }
}

// Rows 2 and 7 hold a value of the wrong type and row 4 repeats the game_id 1 of row 1, so those
// three are left out. Rows 5 and 6 both have a null game_id and both load, so null keys do not
// count as repeats.
TEST(TableFileTest, OnlyTheRowsThatCannotBeReadAreLeftOutAndTheRestLoadInOrder) {
  const TableFileContent content = ParseTableFileText(
      Header() + R"([[1, "pl", 0, true, null, "a"], [2, "pl", "x", true, null, "b"],
                     [3, "fnu", 1, false, null, "c"], [1, "pl", 2, true, null, "again"],
                     [null, "pl", 0, true, null, "d"], [null, "pl", 0, true, null, "e"],
                     [4, "pl", 0, "no", null, "f"], [5, "pl", 0, true, null, "g"]]})",
      "Games", kColumns, "game_id");
  std::vector<std::string> names;
  // The last column carries one letter per row, so the kept rows can be named in order.
  for (const auto& kept : content.rows) names.push_back(kept.back().AsText());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "d", "e", "g"}));
  EXPECT_EQ(content.leftOut,
            (std::vector<std::string>{"Row 2, column `user_type`: \"x\" is not a whole number.",
                                      "Row 4: the `game_id` 1 is that of an earlier row.",
                                      "Row 7, column `tourney`: \"no\" is not true or false."}));
}

// Each failure message begins with the file's path in "Cannot open file" and then gives the
// reason. A symbolic link to a regular file is followed and reads normally.
TEST(TableFileTest, ReadErrorsNameTheFile) {
  TempDir dir;
  WriteText(dir / "bad.cds", "{broken");
  // A named pipe must be refused as not a regular file rather than read from.
  ASSERT_EQ(::mkfifo((dir / "fifo.cds").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.cds");
  WriteText(dir / "huge.cds", TableFileText("Games", kColumns, {}));
  // The file is made one byte over 512 MB (512 << 20 = 536870912 bytes, plus 1) without writing
  // that data, so the size check refuses it before any parse.
  std::filesystem::resize_file(dir / "huge.cds", (std::uintmax_t{512} << 20) + 1);
  WriteText(dir / "fits.cds", TableFileText("Games", kColumns, {}));
  std::filesystem::create_symlink(dir / "fits.cds", dir / "link.cds");
  EXPECT_TRUE(ReadTableFile(dir / "link.cds", "Games", kColumns).rows.empty());
  for (const auto& [file, reason] :
       {std::pair{dir / "bad.cds", std::string("not valid JSON")},
        std::pair{dir / "missing.cds", std::string("No such file or directory")},
        std::pair{dir.Path(), std::string("Is a directory")},
        std::pair{dir / "fifo.cds", std::string("The file is not a regular file.")},
        std::pair{dir / "zero.cds", std::string("The file is not a regular file.")},
        std::pair{dir / "huge.cds", std::string("The file is larger than 512 MB.")}}) {
    try {
      ReadTableFile(file, "Games", kColumns);
      ADD_FAILURE() << file;
    } catch (const TableFileError& error) {
      EXPECT_THAT(error.what(), StartsWith("Cannot open file \"" + file.string() + "\". "));
      EXPECT_THAT(error.what(), HasSubstr(reason));
    }
  }
}

// The second write replaces the first file's rows outright rather than adding to them, and the
// .tmp file used on the way is gone afterwards.
TEST(TableFileTest, WriteReplacesTheFile) {
  TempDir dir;
  const auto file = dir / "games.cds";
  WriteTableFile(file, "Games", kColumns, {{1, "pl", 0, true, Value(), "a"}});
  WriteTableFile(file, "Games", kColumns, {{2, "fnu", 0, false, Value(), "b"}});
  EXPECT_EQ(ReadTableFile(file, "Games", kColumns).rows,
            (TableRows{{2, "fnu", 0, false, Value(), "b"}}));
  EXPECT_FALSE(std::filesystem::exists(dir / "games.cds.tmp"));
}

TEST(TableFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  const auto file = dir / "games.cds";
  WriteTableFile(file, "Games", kColumns, {{1, "pl", 0, true, Value(), "a"}});
  const std::string before = ReadText(file);
  // The temporary file's name is taken by a folder, so the write cannot even start.
  std::filesystem::create_directory(dir / "games.cds.tmp");
  // The old file keeps exactly the text it had before the failed write.
  EXPECT_THROW(WriteTableFile(file, "Games", kColumns, {}), TableFileError);
  EXPECT_EQ(ReadText(file), before);
  std::filesystem::remove(dir / "games.cds.tmp");

  // The target is a folder: the rename fails after the temporary file was written.
  std::filesystem::create_directories(dir / "taken" / "inside");
  try {
    WriteTableFile(dir / "taken", "Games", kColumns, {});
    ADD_FAILURE();
  } catch (const TableFileError& error) {
    EXPECT_THAT(error.what(), StartsWith("Cannot write file \"" + (dir / "taken").string()));
  }
  // The folder standing in the target's place keeps its contents, and the temporary file written
  // before the rename is removed.
  EXPECT_TRUE(std::filesystem::exists(dir / "taken" / "inside"));
  EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));

  // A missing parent folder also fails with TableFileError rather than another exception.
  EXPECT_THROW(WriteTableFile(dir / "no-such-folder" / "x.cds", "Games", kColumns, {}),
               TableFileError);
}

}  // namespace
}  // namespace tarn
