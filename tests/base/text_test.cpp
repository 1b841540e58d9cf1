#include "base/text.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(TextTest, CaseIsIgnoredForAsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoringCase("WWW.", "www."));
  EXPECT_TRUE(EqualsIgnoringCase("Current", "cURRENT"));
  EXPECT_FALSE(EqualsIgnoringCase("www", "www."));
  // Letters beyond ASCII are compared as they are, whatever the locale.
  EXPECT_FALSE(EqualsIgnoringCase("\xC3\xA9", "\xC3\x89"));
}

TEST(TextTest, BooleanTexts) {
  const struct {
    const char* text;
    std::optional<bool> value;
  } cases[] = {{"True", true}, {"FALSE", false},      {"0", false},
               {"-3", true},   {"yes", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseBoolText(c.text), c.value) << c.text;
}

TEST(TextTest, CodePointsAreCountedAndCutWhole) {
  const std::string zhe = "\xD0\x96";  // one letter, two bytes
  EXPECT_EQ(CodePointCount(zhe + zhe + "a"), 3u);
  EXPECT_EQ(CutToCodePoints(zhe + zhe + "a", 2), zhe + zhe);
  EXPECT_EQ(CutToCodePoints("abc", 5), "abc");
  EXPECT_EQ(CodePointCount("\xFF\xFE"), 2u);  // bytes that are no UTF-8 count one each
  EXPECT_EQ(TrimBlanks(" \t x y\r\n"), "x y");
}

TEST(TextTest, ControlCharactersAndBrokenBytesArePrintedAsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  const struct {
    std::string text, printable;
  } cases[] = {
      {"plain alias", "plain alias"},
      {"\x1B[2Jbeta\x07", r + "[2Jbeta" + r},                   // ESC, BEL
      {"a\nb\r\nc\td", "a" + r + "b" + r + r + "c" + r + "d"},  // line breaks and tabs
      {std::string("x\0y", 3) + "\x7F", "x" + r + "y" + r},     // NUL and DEL
      {"\xC2\x85\xC2\x9B"
       "2J",
       r + r + "2J"},  // NEL and CSI (C1)
      {"\x9B"
       "2J",
       r + "2J"},  // a lone C1 byte
      {"\xC2\xA0\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F " + r,
       "\xC2\xA0\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F " + r},  // no-break space, Cyrillic
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintableText(c.text), c.printable) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace tarn
