/*
 * Checks the helpers that read and write interface property rows. Reading collects one window's
 * rows by exact name, ignores the table's filter and leaves its record position where it was.
 * Writing changes only rows that already exist. StoreFormPosition writes a place only while
 * StoreLastPosition reads true. The text parsers turn stored values into booleans, whole numbers
 * and colours, and the form reader gathers what fails into problems. The fixture builds a fresh
 * store in a temp folder, so each case starts from the shipped rows.
 */
#include "settings/interface_properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/form_properties.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InterfacePropertiesTest : public ::testing::Test {
 protected:
  InterfacePropertiesTest() { db_.FormCreate(dir_.Path()); }

  // Reads through its own cursor, so the table's position and filter are left alone; "-" stands
  // for a missing row.
  std::string Value(const std::string& name) {
    const auto rows = db_.InterfaceSettings.CreateCursor();
    return rows->Locate("property_name", name) ? rows->Field("property_value").AsText() : "-";
  }
  // The form name is empty and the number 0, so the row is found by its property name alone; only
  // existing rows change, as WritesOnlyRowsThatExist shows.
  void Set(const std::string& name, const std::string& value) {
    WriteInterfaceProperties(db_.InterfaceSettings, {{"", 0, name, value}});
  }

  testing::TempDir dir_;
  testing::RecordingDialogs dialogs_;
  testing::FixedClock clock_;
  TFormDBMonitor db_{dialogs_, clock_};
};

// Keeps the read order, so ElementsAre checks the sequence as well as the names.
std::vector<std::string> Names(const TA_INTERFACE_PRTY& properties) {
  std::vector<std::string> names;
  for (const auto& p : properties) names.push_back(p.property_name);
  return names;
}

TEST_F(InterfacePropertiesTest, ReadsOneWindowByItsExactNameWithoutMovingTheTable) {
  Table& table = db_.InterfaceSettings;
  table.Append();
  table.SetField("form_name", "formplayer");
  table.SetField("property_no", 12);
  table.SetField("property_name", "formplayer.Top");
  table.Post();
  // The filter, which hides FormPlayer's rows, and record 3 are set so the read can be seen to
  // ignore the one and keep the other.
  table.SetFilter("[form_name]='Form1'");
  table.SetFiltered(true);
  table.SetRecNo(3);

  // The appended lowercase "formplayer" row is not among the six results, and the first result
  // keeps its shipped number 12 and value 236.
  const TA_INTERFACE_PRTY player = ReadInterfaceProperties(table, "FormPlayer");
  EXPECT_THAT(Names(player),
              ElementsAre("FormPlayer.Top", "FormPlayer.Left", "FormPlayer.Height",
                          "FormPlayer.Width", "FormPlayer.Color", "FormPlayer.Font.Color"));
  EXPECT_EQ(player[0].form_name, "FormPlayer");
  EXPECT_EQ(player[0].property_no, 12);
  EXPECT_EQ(player[0].property_value, "236");
  EXPECT_EQ(ReadInterfaceProperties(table, "").size(), 19u);  // every row, the switch too
  EXPECT_EQ(table.RecNo(), 3);
  EXPECT_EQ(table.RecordCount(), 7);
}

TEST_F(InterfacePropertiesTest, WritesOnlyRowsThatExist) {
  const int rows = db_.InterfaceSettings.RecordCount();
  // The middle entry names a row that is absent; it is skipped rather than appended, so the record
  // count stays the same.
  WriteInterfaceProperties(db_.InterfaceSettings, {{"Form1", 4, "Form1.Top", "10"},
                                                   {"Form1", 99, "Form1.Nothing", "1"},
                                                   {"Form1", 5, "Form1.Left", "-20"}});
  EXPECT_EQ(Value("Form1.Top"), "10");
  EXPECT_EQ(Value("Form1.Left"), "-20");
  EXPECT_EQ(Value("Form1.Nothing"), "-");
  EXPECT_EQ(db_.InterfaceSettings.RecordCount(), rows);
}

TEST_F(InterfacePropertiesTest, PositionsAreStoredOnlyWhileTheSwitchReadsTrue) {
  // Any whole number other than 0, and "true" in any letter case, read as true; 0, "false",
  // unknown words and the empty string read as false.
  const struct {
    const char* value;
    bool stored;
  } cases[] = {{"-1", true}, {"True", true},   {"tRUE", true},   {"7", true},
               {"0", false}, {"False", false}, {"maybe", false}, {"", false}};
  for (const auto& c : cases) {
    Set("StoreLastPosition", c.value);
    // Top is reset to 1 each round, so the check below shows whether this call wrote it: 50 when
    // it stored, the 1 just set when it did not.
    Set("FormPlayer.Top", "1");
    EXPECT_EQ(StoreFormPosition(db_.InterfaceSettings, "FormPlayer", {50, 60, 70, 80}), c.stored)
        << c.value;
    EXPECT_EQ(Value("FormPlayer.Top"), c.stored ? "50" : "1") << c.value;
  }
  EXPECT_EQ(Value("FormPlayer.Left"), "60");
  EXPECT_EQ(Value("FormPlayer.Height"), "70");
  EXPECT_EQ(Value("FormPlayer.Width"), "80");

  Set("StoreLastPosition", "-1");
  ASSERT_TRUE(db_.InterfaceSettings.Locate("property_name", "StoreLastPosition"));
  // With the switch row gone nothing is stored, so a missing switch counts as off and Form1.Top
  // keeps its shipped 227.
  db_.InterfaceSettings.Delete();
  EXPECT_FALSE(StoreFormPosition(db_.InterfaceSettings, "Form1", {1, 2, 3, 4}));
  EXPECT_EQ(Value("Form1.Top"), "227");
}

TEST(InterfaceValuesTest, BooleansAndWholeNumbers) {
  // Reading ignores letter case and gives nullopt for words it does not know; writing uses -1 for
  // true and 0 for false.
  EXPECT_EQ(ReadBoolProperty("-1"), true);
  EXPECT_EQ(ReadBoolProperty("TRUE"), true);
  EXPECT_EQ(ReadBoolProperty("false"), false);
  EXPECT_EQ(ReadBoolProperty("0"), false);
  EXPECT_EQ(ReadBoolProperty("yes"), std::nullopt);
  EXPECT_EQ(BoolPropertyText(true), "-1");
  EXPECT_EQ(BoolPropertyText(false), "0");
  EXPECT_EQ(ReadIntProperty("-35"), -35);
  // Trailing units are refused, and so is a number too large for the result, rather than being cut
  // short.
  EXPECT_EQ(ReadIntProperty("12px"), std::nullopt);
  EXPECT_EQ(ReadIntProperty("4294967296"), std::nullopt);
}

TEST(InterfaceValuesTest, ColoursAreRgbInTheLowBytesOrSystemColoursAsNegativeNumbers) {
  const struct {
    const char* text;
    std::optional<InterfaceColor> color;
  } cases[] = {
      {"0", InterfaceColor{false, 0, 0, 0, 0}},
      {"65535", InterfaceColor{false, 0, 255, 255, 0}},  // yellow: red in the low byte
      {"16711680", InterfaceColor{false, 0, 0, 0, 255}},
      {"-16777201", InterfaceColor{true, 15, 0, 0, 0}},  // the button face
      {"-16777216", InterfaceColor{true, 0, 0, 0, 0}},
      {"-16777186", InterfaceColor{true, 30, 0, 0, 0}},
      {"-16777185", std::nullopt},  // beyond the desktop's list
      {"16777216", std::nullopt},   // a palette entry, no colour of its own
      {"-1", std::nullopt},
      {"2147483648", std::nullopt},
      {"black", std::nullopt},
  };
  // Values 0 to 16777215 are RGB with red in the low byte, so 65535 is red 255 and green 255, and
  // 16711680 is blue 255. Values from -16777216 to -16777186 are system colours with index value
  // plus 16777216, so -16777201 gives 15. Every text that reads writes back unchanged.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadColorProperty(c.text), c.color) << c.text;
    if (c.color) {
      EXPECT_EQ(ColorPropertyText(*c.color), c.text);
    }
  }
}

TEST(MainWindowPropertiesTest, NumbersOneToSevenApplyAndABadValueIsLeftOutAlone) {
  // Only numbers in kForm1Numbers apply, so the rows numbered 0 and 8 are not read. The repeated
  // number 4 lets the later row win with -12. Each value that does not read is left unset and
  // listed in problems in row order.
  const FormProperties read = ReadFormProperties(
      {
          {"Form1", 0, "StoreLastPosition", "-1"},
          {"Form1", 1, "Form1.ToolBar1.Visible", "0"},
          {"Form1", 2, "Form1.Color", "dark"},
          {"Form1", 3, "Form1.Font.Color", "65535"},
          {"Form1", 4, "Form1.Top", "10"},
          {"Form1", 4, "Form1.Top", "-12"},
          {"Form1", 5, "Form1.Left", "x"},
          {"Form1", 6, "Form1.Height", "300"},
          {"Form1", 7, "Form1.Width", "400"},
          {"Form1", 8, "FormMonitorSettings.Top", "nothing read"},
      },
      kForm1Numbers);
  EXPECT_EQ(read.toolBarVisible, false);
  EXPECT_EQ(read.backgroundColor, std::nullopt);
  EXPECT_EQ(read.fontColor, (InterfaceColor{false, 0, 255, 255, 0}));
  EXPECT_EQ(read.top, -12);
  EXPECT_EQ(read.left, std::nullopt);
  EXPECT_EQ(read.height, 300);
  EXPECT_EQ(read.width, 400);
  EXPECT_THAT(read.problems, ElementsAre("Form1.Color: 'dark' is not a colour",
                                         "Form1.Left: 'x' is not a whole number"));
  EXPECT_THAT(ReadFormProperties({}, kForm1Numbers).problems, IsEmpty());
}

}  // namespace
}  // namespace tarn
