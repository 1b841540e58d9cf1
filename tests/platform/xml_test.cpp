/*
 * Tests XmlDocument::Parse with its element view, CharsetOfMediaType, and HttpXmlLoader over a
 * fake Http. The parser keeps only elements as children, unescapes attributes, always yields UTF-8
 * text, takes the source encoding from a byte order mark or UTF-16 layout, then the XML
 * declaration, then the HTTP charset, and reports malformed text and unknown encodings as
 * XmlLoadError. A null XmlElement answers every query with nothing. HttpXmlLoader passes the body
 * and the media type's charset to Parse and wraps each failure, HTTP ones too, in an XmlLoadError
 * naming the URL.
 */
#include "platform/xml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/http.h"
#include "platform/text_encoding.h"

namespace tarn {
namespace {

using ::testing::HasSubstr;

TEST(XmlDocumentTest, OnlyElementsAreChildren) {
  // Comments, processing instructions, text and CDATA lie between the elements, and none of them
  // counts as a child.
  auto doc = XmlDocument::Parse(
      "<?xml version=\"1.0\"?>\n<!-- list -->\n<games>\n  text <?pi x?>\n"
      "  <game id=\"7\"><!-- c --><settings planet=\"lions eye\"/>\n<player id=\"1\"/></game>\n"
      "  <![CDATA[raw]]><game id=\"8\"/>\n</games>");
  XmlElement root = doc->Root();
  EXPECT_EQ(root.Name(), "games");
  ASSERT_EQ(root.ChildCount(), 2);
  XmlElement game = root.Child(0);
  EXPECT_EQ(game.Attribute("id"), "7");
  ASSERT_EQ(game.ChildCount(), 2);
  EXPECT_EQ(game.Child(0).Name(), "settings");
  EXPECT_EQ(game.Child(0).Attribute("planet"), "lions eye");
  EXPECT_EQ(game.Child(1).Name(), "player");
  EXPECT_EQ(root.Child(1).Attribute("id"), "8");
  EXPECT_EQ(root.Child(1).ChildCount(), 0);
}

// Attribute names are matched with case, so "Alias" finds nothing; a missing attribute is nullopt,
// an empty one an empty string.
TEST(XmlDocumentTest, AttributesKeepTextAndEscapes) {
  auto doc = XmlDocument::Parse(
      "<players><player alias=\"Lion&apos;s Mane\" name=\"\xC5\xBD\x65ljko\" empty=\"\" "
      "amp=\"a &amp; b\"/></players>");
  XmlElement player = doc->Root().Child(0);
  EXPECT_EQ(player.Attribute("alias"), "Lion's Mane");
  EXPECT_EQ(player.Attribute("name"), "\xC5\xBD\x65ljko");
  EXPECT_EQ(player.Attribute("empty"), "");
  EXPECT_EQ(player.Attribute("amp"), "a & b");
  EXPECT_EQ(player.Attribute("missing"), std::nullopt);
  EXPECT_EQ(player.Attribute("Alias"), std::nullopt);
}

TEST(XmlDocumentTest, TextsAreAlwaysUtf8) {
  struct Case {
    std::string document;
    std::string alias;
  };
  // In the first case each of four stray bytes becomes one replacement character, and an encoded
  // surrogate, invalid in UTF-8, becomes three, one per byte; the UTF-16 document is given with
  // its length of 30 so its NUL bytes are kept.
  const Case cases[] = {
      // A stray byte of a UTF-8 document is the replacement character, the rest as it came.
      {"<p alias='\xFF\xFF\xFF\xFF"
       "a \xC3\xA4\xED\xA0\x80'/>",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
       "a \xC3\xA4\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // A document in another encoding is converted.
      {"<?xml version='1.0' encoding='ISO-8859-1'?><p alias='\xE4'/>", "\xC3\xA4"},
      {std::string("\xFF\xFE<\0p\0 \0a\0l\0i\0a\0s\0=\0'\0\xE4\0'\0/\0>\0", 30), "\xC3\xA4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    EXPECT_EQ(XmlDocument::Parse(c.document)->Root().Attribute("alias"), c.alias);
  }
}

// "Вася" in windows-1251 and in UTF-8.
const std::string kVasya1251 = "\xC2\xE0\xF1\xFF";
const std::string kVasyaUtf8 = "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F";

// A declared encoding wins over the HTTP charset, the HTTP charset serves when nothing is
// declared, names match in any letters and by alias such as cp1251, a byte the encoding lacks
// becomes a replacement character, and UTF-8 declared, a byte order mark or UTF-16 win over a
// foreign HTTP charset.
TEST(XmlDocumentTest, AnEncodingTheParserDoesNotKnowIsConvertedFromTheDeclarationOrTheHttpCharset) {
  const struct {
    const char* name;
    std::string document;
    const char* httpCharset;
    std::string alias;
  } cases[] = {
      {"declared", "<?xml version='1.0' encoding='windows-1251'?><p alias='" + kVasya1251 + "'/>",
       "", kVasyaUtf8},
      {"declared in other letters, after white space",
       "\r\n<?xml version=\"1.0\" encoding = \"WINDOWS-1251\" ?><p alias='" + kVasya1251 + "'/>",
       "", kVasyaUtf8},
      {"the declaration before the HTTP charset",
       "<?xml version='1.0' encoding='cp1251'?><p alias='" + kVasya1251 + "'/>", "utf-8",
       kVasyaUtf8},
      {"only the HTTP charset", "<p alias='" + kVasya1251 + "'/>", "windows-1251", kVasyaUtf8},
      {"a declaration without encoding and the HTTP charset",
       "<?xml version='1.0'?><p alias='" + kVasya1251 + "'/>", "windows-1251", kVasyaUtf8},
      {"KOI8-R", "<?xml version='1.0' encoding='KOI8-R'?><p alias='\xF7\xC1\xD3\xD1'/>", "",
       kVasyaUtf8},
      {"a byte that windows-1251 lacks",
       "<?xml version='1.0' encoding='windows-1251'?><p alias='a\x98"
       "b'/>",
       "",
       "a\xEF\xBF\xBD"
       "b"},
      {"UTF-8 declared, a foreign HTTP charset",
       "<?xml version='1.0' encoding='UTF-8'?><p alias='" + kVasyaUtf8 + "'/>", "windows-1251",
       kVasyaUtf8},
      {"a byte order mark before a foreign HTTP charset",
       std::string(kUtf8Bom) + "<p alias='" + kVasyaUtf8 + "'/>", "windows-1251", kVasyaUtf8},
      {"UTF-16 before a foreign HTTP charset",
       std::string("<\0p\0 \0a\0l\0i\0a\0s\0=\0'\0\x12\x04'\0/\0>\0", 28), "windows-1251",
       "\xD0\x92"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(XmlDocument::Parse(c.document, c.httpCharset)->Root().Attribute("alias"), c.alias);
  }
}

TEST(XmlDocumentTest, AnEncodingTheSystemDoesNotKnowIsALoadErrorNamingIt) {
  // An unknown name, whether declared or from HTTP, is refused, and so is a known name with a
  // //IGNORE suffix.
  const std::pair<std::string, std::string> cases[] = {
      {"<?xml version='1.0' encoding='x-tarn-unknown'?><p/>", ""},
      {"<p/>", "x-tarn-unknown"},
      {"<?xml version='1.0' encoding='windows-1251//IGNORE'?><p/>", ""},
  };
  for (const auto& [document, httpCharset] : cases) {
    EXPECT_THAT([&] { XmlDocument::Parse(document, httpCharset); },
                ::testing::ThrowsMessage<XmlLoadError>(HasSubstr("is unknown")))
        << document << " " << httpCharset;
  }
}

TEST(XmlDocumentTest, TheCharsetOfAMediaType) {
  // The parameter name is matched in any letters and with blanks around the equals sign, quotes
  // are removed, other parameters are passed over, and "charsets" is no match; without a charset
  // the result is empty.
  const std::pair<const char*, const char*> cases[] = {
      {"text/xml; charset=windows-1251", "windows-1251"},
      {"text/xml;charset=\"KOI8-R\"", "KOI8-R"},
      {"text/xml; q=1; CharSet = cp1251 ; x=y", "cp1251"},
      {"text/xml", ""},
      {"", ""},
      {"text/xml; charsets=x", ""},
  };
  for (const auto& [mediaType, charset] : cases) {
    EXPECT_EQ(CharsetOfMediaType(mediaType), charset) << mediaType;
  }
}

TEST(XmlDocumentTest, OwnTextIsTheElementsTextWithoutItsChildren) {
  const struct {
    const char* document;
    const char* ownText;
  } cases[] = {
      {"<error code=\"500\">Internal server error</error>", "Internal server error"},
      {"<games>\n  <game id=\"1\">inner</game>\n</games>", ""},
      {"<games/>", ""},
      {"<e> a <x/> b </e>", "a  b"},
      {"<e><![CDATA[down]]></e>", "down"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlDocument::Parse(c.document)->Root().OwnText(), c.ownText) << c.document;
  }
}

TEST(XmlDocumentTest, OutOfRangeChildIsNull) {
  auto doc = XmlDocument::Parse("<players><player/></players>");
  XmlElement root = doc->Root();
  // Indexes below 0 and past the last child alike give a null element, and a null element has no
  // children, no attributes and only null children.
  for (int index : {-1, 1, 1000}) {
    XmlElement child = root.Child(index);
    EXPECT_TRUE(child.IsNull()) << index;
    EXPECT_EQ(child.ChildCount(), 0);
    EXPECT_EQ(child.Attribute("id"), std::nullopt);
    EXPECT_TRUE(child.Child(0).IsNull());
  }
  EXPECT_FALSE(root.Child(0).IsNull());
}

TEST(XmlDocumentTest, RootWithoutChildren) {
  auto doc = XmlDocument::Parse("<players/>");
  EXPECT_EQ(doc->Root().Name(), "players");
  EXPECT_EQ(doc->Root().ChildCount(), 0);
}

TEST(XmlDocumentTest, BadTextIsALoadErrorWithReasonAndOffset) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Without any element the reason is "No document element", even for plain text; broken markup is
  // reported with its offset.
  for (const Case& c : {
           Case{"", "No document element"},
           Case{"<!-- only a comment -->", "No document element"},
           Case{"<games><game id=\"1\"></games>", "offset"},
           Case{"<games><game id=\"1></game></games>", "offset"},
           Case{"<games>", "offset"},
           Case{"Error", "No document element"},
       }) {
    try {
      XmlDocument::Parse(c.text);
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const XmlLoadError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.text;
    }
  }
}

// Returns a set body and media type, or throws an HTTP 500 Status error naming the URL;
// GetTypedText sets the type, then answers like GetText.
class FakeHttp : public Http {
 public:
  std::string body;
  std::string mediaType;
  bool fail = false;
  std::string GetText(const std::string& url) override {
    if (fail) throw HttpError(HttpError::Kind::Status, "Server answered HTTP 500 to " + url);
    return body;
  }
  std::string GetTypedText(const std::string& url, std::string& type) override {
    type = mediaType;
    return GetText(url);
  }
  std::string GetToFile(const std::string&, const std::filesystem::path&) override { return {}; }
};

TEST(HttpXmlLoaderTest, LoadsAndWrapsEveryFailureNamingTheUrl) {
  FakeHttp http;
  HttpXmlLoader loader(http);
  const std::string url = "http://example.test/tarn/prokladko/xml_server_v2.php?mode=games_all";

  http.body = "<games><game id=\"3\"/></games>";
  EXPECT_EQ(loader.Load(url)->Root().Child(0).Attribute("id"), "3");

  // The HTTP answer's charset tells the encoding of a document that declares none.
  http.body = "<games><game alias=\"" + kVasya1251 + "\"/></games>";
  // The charset from the media type reaches Parse, so the windows-1251 alias arrives as UTF-8.
  http.mediaType = "text/xml; charset=windows-1251";
  EXPECT_EQ(loader.Load(url)->Root().Child(0).Attribute("alias"), kVasyaUtf8);
  http.mediaType = "text/xml; charset=x-tarn-unknown";
  EXPECT_THAT([&] { loader.Load(url); },
              ::testing::ThrowsMessage<XmlLoadError>(::testing::AllOf(
                  HasSubstr(url), HasSubstr("the encoding \"x-tarn-unknown\" is unknown"))));
  // Cleared so the following cases parse without an HTTP charset.
  http.mediaType.clear();

  // An element never closed makes the document malformed.
  http.body = "<games><game></games>";
  EXPECT_THAT([&] { loader.Load(url); },
              ::testing::ThrowsMessage<XmlLoadError>(
                  ::testing::AllOf(HasSubstr(url), HasSubstr("Malformed XML at offset"))));

  // The HttpError is wrapped in an XmlLoadError that keeps its text and names the URL.
  http.fail = true;
  EXPECT_THAT([&] { loader.Load(url); }, ::testing::ThrowsMessage<XmlLoadError>(::testing::AllOf(
                                             HasSubstr(url), HasSubstr("HTTP 500"))));
}

}  // namespace
}  // namespace tarn
