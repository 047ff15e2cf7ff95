// The conversion of page XML into HTML: whole pages, the element tests of both
// page kinds, headings, links and contents lists, failures and parser checks.
#include "XmlHtmlPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GuideFixture.h"
#include "GuideRecords.h"
#include "U16.h"

namespace {

// An XML text held in memory, as the data store hands it out once it is read.
struct XmlText {
    explicit XmlText(std::u16string xml, int32_t extraLength = 0) : text(std::move(xml)) {
        record.tableId = TABLE_XMLTXT;
        record.id = 1;
        record.length = static_cast<int32_t>(text.size()) + extraLength;
        record.content = text.c_str();
    }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;

    std::u16string text;
    XmlTextRecord record{};
};

enum class Kind { Food, Region };

std::u16string Convert(Kind kind, const std::u16string& xml, const char16_t* title = u"T") {
    XmlText source(xml);
    if (kind == Kind::Food) {
        FoodXmlPage_C page(title, &source.record);
        return U16(page.GetHtml());
    }
    RegionXmlPage_C page(title, &source.record);
    return U16(page.GetHtml());
}

const std::u16string kTopLink = u"<p align=\"right\"><a href=\"#top\">[top]</a></p>";

std::u16string Head(const std::u16string& title) {
    return u"<HTML><HEAD><TITLE>" + title + u"</TITLE></HEAD><BODY BGCOLOR=\"#ffffcc\">";
}

std::u16string FoodPage(const std::u16string& title, const std::u16string& body) {
    return Head(title) + body + kTopLink + u"</BODY></HTML>";
}

// contents: what follows the body tag in the contents buffer, closing lists included.
std::u16string RegionPage(const std::u16string& title, const std::u16string& contents, const std::u16string& body) {
    return Head(title) + contents + body + kTopLink + u"</BODY></HTML>";
}

int Count(const std::u16string& text, const std::u16string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::u16string::npos; at = text.find(piece, at + piece.size())) n++;
    return n;
}

std::u16string Repeat(const std::u16string& piece, int n) {
    std::u16string out;
    for (int i = 0; i < n; i++) out += piece;
    return out;
}

// ---- whole pages ----

const std::u16string kFoodXml =
    u"<meal>\n"
    u"<ttitle>Tarn &amp; Sole breakfast</ttitle>\n"
    u"<ditem>Hot dishes</ditem>\n"
    u"<dfilist><dfditem>Porridge with<dishid>12</dishid><dishname>kava</dishname>and honey</dfditem>"
    u"<dfditem>Cr\u00e8me of <dishid>7</dishid><dishname>sole</dishname></dfditem></dfilist>\n"
    u"<dishpic>breakfast.jpg</dishpic>\n"
    u"<note>Served until ten &lt;b&gt;sharp&lt;/b&gt;.</note>\n"
    u"</meal>";

const std::u16string kFoodHtml = FoodPage(
    u"Tarn breakfast",
    u"\n"
    u"<h1><a name=\"top\">Tarn & Sole breakfast</a></h1>\n"
    u"<h3><a name=\"Hot dishes\">Hot dishes</a></h3>\n"
    u"<ul><li>Porridge with <a href=\"foodid://12\">kava</a> and honey</li>"
    u"<li>Cr\u00e8me of  <a href=\"foodid://7\">sole</a> </li></ul>\n"
    u"\n"
    u"Served until ten <b>sharp</b>.\n");

const std::u16string kRegionXml =
    u"<region>\n"
    u"<rheader>The Tarn &amp; its valley</rheader>\n"
    u"<giintro>Come hungry.</giintro>\n"
    u"<dofchapter>Soups</dofchapter>\n"
    u"<dftopic>Kor &amp; Belisa</dftopic>\n"
    u"<ciepara>Cooked slowly with <dishid>5</dishid><dishname>kor</dishname>.</ciepara>\n"
    u"<dofchapter>Breads</dofchapter>\n"
    u"<citat>A baker's\nnote</citat>\n"
    u"</region>";

const std::u16string kRegionHtml = RegionPage(
    u"Tarn Valley",
    u"<h1><a name=\"top\">The Tarn & its valley</a></h1><hr />"
    u"<li><a href=\"#Soups\">Soups</a></li><ul>"
    u"<li><a href=\"#Kor &amp; Belisa\">Kor & Belisa</a></li>"
    u"<li><a href=\"#Breads\">Breads</a></li><ul>"
    u"</ul></ul>",
    u"\n<hr />\n"
    u"<p>Come hungry.</p>\n" +
        kTopLink + u"<h2><a name=\"Soups\">Soups</a></h2>\n" +
        u"<h3><a name=\"Kor &amp; Belisa\">Kor & Belisa</a></h3>\n"
        u"<p>Cooked slowly with  <a href=\"foodid://5\">kor</a> .</p>\n" +
        kTopLink + u"<h2><a name=\"Breads\">Breads</a></h2>\n" +
        u"<h4><a name=\"A baker's\nnote\">A baker's\nnote</a></h4>\n");

TEST(XmlHtmlPageTest, FoodPageMatchesGolden) {
    EXPECT_EQ(Convert(Kind::Food, kFoodXml, u"Tarn breakfast"), kFoodHtml);
}

TEST(XmlHtmlPageTest, RegionPageMatchesGolden) {
    EXPECT_EQ(Convert(Kind::Region, kRegionXml, u"Tarn Valley"), kRegionHtml);
}

TEST(XmlHtmlPageTest, AttributesMakeNoDifference) {
    std::u16string food = kFoodXml;
    food.replace(food.find(u"<ttitle>"), 8, u"<ttitle lang=\"en\" id='t1'>");
    food.replace(food.find(u"<dishid>"), 8, u"<dishid kind=\"dish\">");
    EXPECT_EQ(Convert(Kind::Food, food, u"Tarn breakfast"), kFoodHtml);

    std::u16string region = kRegionXml;
    region.replace(region.find(u"<dofchapter>"), 12, u"<dofchapter n=\"1\" style=\"x\">");
    region.replace(region.find(u"<region>"), 8, u"<region xmlns:v=\"urn:v\" v:a=\"b\">");
    EXPECT_EQ(Convert(Kind::Region, region, u"Tarn Valley"), kRegionHtml);
}

TEST(XmlHtmlPageTest, RegionPageJoinsItsBuffersOnce) {
    XmlText source(kRegionXml);
    RegionXmlPage_C page(u"Tarn Valley", &source.record);
    const char16_t* first = page.GetHtml();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(page.m_pBody, nullptr);
    const char16_t* second = page.GetHtml();
    EXPECT_EQ(second, first);
    EXPECT_EQ(U16(second), kRegionHtml);
}

TEST(XmlHtmlPageTest, FoodPageGivesTheSameTextEveryTime) {
    XmlText source(kFoodXml);
    FoodXmlPage_C page(u"Tarn breakfast", &source.record);
    const char16_t* first = page.GetHtml();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(page.m_pContents, nullptr);
    EXPECT_EQ(page.GetHtml(), first);
    EXPECT_EQ(U16(first), kFoodHtml);
}

// ---- the element tests, one element with the text A inside a neutral root ----

struct ElementCase {
    Kind kind;
    const char16_t* name;
    std::u16string body;      // what the element adds to the body
    std::u16string contents;  // what it adds to a region page's contents, closing lists included
};

void PrintTo(const ElementCase& c, std::ostream* os) {
    *os << (c.kind == Kind::Food ? "food page, " : "region page, ");
    for (const char16_t* p = c.name; *p; p++) *os << static_cast<char>(*p);
}

class ElementTest : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementTest, ProducesItsMarkup) {
    const ElementCase& c = GetParam();
    std::u16string name = c.name;
    std::u16string xml = u"<page><" + name + u">A</" + name + u"></page>";
    std::u16string expected =
        c.kind == Kind::Food ? FoodPage(u"T", c.body) : RegionPage(u"T", c.contents, c.body);
    EXPECT_EQ(Convert(c.kind, xml), expected);
}

const ElementCase kElementCases[] = {
    // food page
    {Kind::Food, u"ttitle", u"<h1><a name=\"top\">A</a></h1>", u""},
    {Kind::Food, u"ttxxx", u"<h1><a name=\"top\">A</a></h1>", u""},
    {Kind::Food, u"ttit", u"A", u""},  // four characters: nothing
    {Kind::Food, u"TTitle", u"A", u""},  // case matters
    {Kind::Food, u"dfdxx", u"<li>A</li>", u""},
    {Kind::Food, u"dfixx", u"<ul>A</ul>", u""},
    {Kind::Food, u"dfIxx", u"A", u""},  // the food page takes only the lower-case letters
    {Kind::Food, u"ditxx", u"<h3><a name=\"A\">A</a></h3>", u""},
    {Kind::Food, u"dishid", u" <a href=\"foodid://A\">", u""},
    {Kind::Food, u"dishix", u"A", u""},  // no d at position 5
    {Kind::Food, u"dishi", u"A", u""},
    {Kind::Food, u"disxn", u"A</a> ", u""},
    {Kind::Food, u"disxp", u"", u""},  // a picture's text is dropped
    {Kind::Food, u"ctitle", u"A", u""},  // a region element
    {Kind::Food, u"dofxx", u"A", u""},
    {Kind::Food, u"rheader", u"A", u""},
    // region page
    {Kind::Region, u"ctxxx", u"<h3><a name=\"A\">A</a></h3>", u""},
    {Kind::Region, u"cTxxx", u"<h3><a name=\"A\">A</a></h3>", u""},
    {Kind::Region, u"ciexx", u"<p>A</p>", u""},
    {Kind::Region, u"cIIxx", u"<p>A</p>", u""},
    {Kind::Region, u"cixxx", u"A", u""},
    {Kind::Region, u"citxt", u"<h4><a name=\"A\">A</a></h4>", u""},
    {Kind::Region, u"cITxt", u"<h4><a name=\"A\">A</a></h4>", u""},
    {Kind::Region, u"citxT", u"A", u""},
    {Kind::Region, u"ciItt", u"<p>A</p>", u""},  // the first row that matches acts
    {Kind::Region, u"dfixx", u"<ul>A</ul>", u""},
    {Kind::Region, u"dfIxx", u"<ul>A</ul>", u""},
    {Kind::Region, u"dfdxx", u"<li>A</li>", u""},
    {Kind::Region, u"dftxx", u"<h3><a name=\"A\">A</a></h3>", u"<li><a href=\"#A\">A</a></li>"},
    {Kind::Region, u"dfTxx", u"<h3><a name=\"A\">A</a></h3>", u"<li><a href=\"#A\">A</a></li>"},
    {Kind::Region, u"ditxx", u"<h3><a name=\"A\">A</a></h3>", u""},
    {Kind::Region, u"diTxx", u"<h3><a name=\"A\">A</a></h3>", u""},
    {Kind::Region, u"disxid", u" <a href=\"foodid://A\">", u""},
    {Kind::Region, u"disxname", u"A</a> ", u""},
    {Kind::Region, u"disxp", u"", u""},
    {Kind::Region, u"dofxx", kTopLink + u"<h2><a name=\"A\">A</a></h2>",
     u"<li><a href=\"#A\">A</a></li><ul></ul>"},
    {Kind::Region, u"gIxxx", u"A", u"<ul></ul>"},
    {Kind::Region, u"gIixx", u"A</p>", u"<ul></ul>"},
    // the end of a g-I element closes a heading that it never opened: empty text
    {Kind::Region, u"gItxx", u"A<a name=\"\"></a></h2>", u"<ul><li><a href=\"#\"></a></li></ul>"},
    {Kind::Region, u"giixx", u"<p>A</p>", u""},
    {Kind::Region, u"giIxx", u"<p>A</p>", u""},
    {Kind::Region, u"gitxx", u"<h2><a name=\"A\">A</a></h2>", u"<li><a href=\"#A\">A</a></li>"},
    {Kind::Region, u"rxxxxxx", u"<hr />", u"<h1><a name=\"top\">A</a></h1><hr />"},
    {Kind::Region, u"rxxxxx", u"A", u""},  // r needs seven characters
    {Kind::Region, u"rxxxx", u"A", u""},
    {Kind::Region, u"ttitle", u"A", u""},  // a food element
    {Kind::Region, u"dfd", u"A", u""},
};

INSTANTIATE_TEST_SUITE_P(BothKinds, ElementTest, ::testing::ValuesIn(kElementCases));

// ---- headings, links and the contents ----

TEST(XmlHtmlPageTest, CapturedTextStartsAfreshForEveryElement) {
    std::u16string xml =
        u"<page><ditxx>One</ditxx><ditxx></ditxx><dishid>7</dishid><dishname>Two</dishname>"
        u"<dftxx></dftxx></page>";
    EXPECT_EQ(Convert(Kind::Region, xml),
              RegionPage(u"T", u"<li><a href=\"#\"></a></li>",
                         u"<h3><a name=\"One\">One</a></h3><h3><a name=\"\"></a></h3>"
                         u" <a href=\"foodid://7\">Two</a> <h3><a name=\"\"></a></h3>"));
}

TEST(XmlHtmlPageTest, HeadingDeliveredInPiecesStaysWhole) {
    // References and line breaks make the parser deliver the text in pieces.
    std::u16string xml = u"<page><dftxx>Stew&#10;of &#x4B;or&amp;\nbeans</dftxx></page>";
    std::u16string text = u"Stew\nof Kor&\nbeans";
    std::u16string anchor = u"Stew\nof Kor&amp;\nbeans";
    EXPECT_EQ(Convert(Kind::Region, xml),
              RegionPage(u"T", u"<li><a href=\"#" + anchor + u"\">" + text + u"</a></li>",
                         u"<h3><a name=\"" + anchor + u"\">" + text + u"</a></h3>"));
}

// Text that ends up inside an attribute value is escaped there and only there.
TEST(XmlHtmlPageTest, AttributeValuesAreEscaped) {
    struct Case {
        Kind kind;
        const char16_t* xml;
        const char16_t* contents;
        const char16_t* body;
    } cases[] = {
        {Kind::Food, u"<page><ditxx>a&quot;b&lt;c&gt;&amp;d</ditxx></page>", u"",
         u"<h3><a name=\"a&quot;b&lt;c&gt;&amp;d\">a\"b<c>&d</a></h3>"},
        {Kind::Food, u"<page><dishid>1\" onclick=\"x</dishid><dishname>a&lt;b</dishname></page>", u"",
         u" <a href=\"foodid://1&quot; onclick=&quot;x\">a<b</a> "},
        {Kind::Region, u"<page><gitxx>\"Q\"</gitxx></page>", u"<li><a href=\"#&quot;Q&quot;\">\"Q\"</a></li>",
         u"<h2><a name=\"&quot;Q&quot;\">\"Q\"</a></h2>"},
        {Kind::Region, u"<page><rheader>&lt;i&gt;</rheader></page>", u"<h1><a name=\"top\"><i></a></h1><hr />",
         u"<hr />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xml, c.xml + std::char_traits<char16_t>::length(c.xml)));
        std::u16string expected = c.kind == Kind::Food ? FoodPage(u"T", c.body) : RegionPage(u"T", c.contents, c.body);
        EXPECT_EQ(Convert(c.kind, c.xml), expected);
    }
}

TEST(XmlHtmlPageTest, EveryChapterLeavesOneContentsListToClose) {
    for (int chapters : {1, 3, 300}) {
        SCOPED_TRACE(chapters);
        std::u16string xml = u"<page>";
        for (int i = 0; i < chapters; i++) xml += u"<dofxx>C</dofxx>";
        xml += u"</page>";
        std::u16string html = Convert(Kind::Region, xml);
        EXPECT_EQ(Count(html, u"<ul>"), chapters);
        EXPECT_EQ(Count(html, u"</ul>"), chapters);
        // The contents end with all the closing tags, right before the body.
        EXPECT_NE(html.find(Repeat(u"</ul>", chapters) + kTopLink + u"<h2>"), std::u16string::npos);
    }
}

TEST(XmlHtmlPageTest, PageWithoutContentsTakesContentsHeadingsIntoTheBody) {
    XmlText source(u"<region><rheader>Tarn</rheader><dofchapter>Soups</dofchapter></region>");
    RegionXmlPage_C page(u"T", &source.record);
    ASSERT_TRUE(page.XmlHtmlPage_V::Convert(FALSE));
    EXPECT_EQ(page.m_pContents, nullptr);
    EXPECT_EQ(U16(page.GetHtml()), Head(u"T") + u"<hr /><h1><a name=\"top\">Tarn</a></h1><hr />" + kTopLink +
                                       u"<h2><a name=\"Soups\">Soups</a></h2><li><a href=\"#Soups\">Soups</a></li>"
                                       u"<ul>" +
                                       kTopLink + u"</BODY></ul></HTML>");
}

// ---- failures ----

TEST(XmlHtmlPageTest, PagesThatCannotConvertStayFailed) {
    struct Case {
        const char* what;
        const char16_t* title;
        bool withSource;
        const char16_t* xml;
        bool notInMemory;
    } cases[] = {
        {"no title", nullptr, true, u"<page>x</page>", false},
        {"no source", u"T", false, nullptr, false},
        {"empty text", u"T", true, u"", false},
        {"only white space", u"T", true, u"  \n", false},
        {"text without an element", u"T", true, u"just words", false},
        {"not well-formed", u"T", true, u"<page><ditxx>A</page></ditxx>", false},
        {"unclosed element", u"T", true, u"<page><ditxx>A</ditxx>", false},
        {"content cannot be read", u"T", true, u"<page>x</page>", true},
    };
    for (const Case& c : cases) {
        for (Kind kind : {Kind::Food, Kind::Region}) {
            SCOPED_TRACE(std::string(c.what) + (kind == Kind::Food ? " (food)" : " (region)"));
            XmlText source(c.xml ? c.xml : u"");
            if (c.notInMemory) source.record.flags = DBRECORD_NOT_IN_MEMORY;  // no data store is open
            XmlTextRecord* record = c.withSource ? &source.record : nullptr;
            FoodXmlPage_C food(c.title, record);
            RegionXmlPage_C region(c.title, record);
            XmlHtmlPage_V& page = kind == Kind::Food ? static_cast<XmlHtmlPage_V&>(food) : region;
            EXPECT_EQ(page.GetHtml(), nullptr);
            EXPECT_EQ(page.GetHtml(), nullptr);
            EXPECT_EQ(page.m_bConverted, 1);
            EXPECT_EQ(page.m_bFailed, 1);
            EXPECT_EQ(page.m_pBody, nullptr);
            EXPECT_EQ(page.m_pContents, nullptr);
        }
    }
}

// A parser that hands out no input buffer fails the conversion.
class FinishedParserPage : public FoodXmlPage_C {
public:
    using FoodXmlPage_C::FoodXmlPage_C;
    void InitHandlers() override {
        // The parser reads a whole document of its own first, without handlers:
        // a finished parser gives no further buffer.
        const char16_t document[] = u"<a/>";
        void* buffer = GetParserBuffer(sizeof document);
        ASSERT_NE(buffer, nullptr);
        std::memcpy(buffer, document, sizeof document - sizeof(char16_t));
        ASSERT_TRUE(ParseBuffer(4, TRUE));
        FoodXmlPage_C::InitHandlers();
    }
};

TEST(XmlHtmlPageTest, MissingParserBufferFailsTheConversion) {
    XmlText source(u"<page>x</page>");
    FinishedParserPage page(u"T", &source.record);
    EXPECT_EQ(page.GetHtml(), nullptr);
    EXPECT_EQ(page.m_bFailed, 1);
    EXPECT_EQ(page.m_pBody, nullptr);
}

// A stored length beyond the real text: only the real text is parsed.
TEST(XmlHtmlPageTest, StoredLengthBeyondTheTextCopiesOnlyTheText) {
    XmlText source(kFoodXml, 4096);
    FoodXmlPage_C page(u"Tarn breakfast", &source.record);
    EXPECT_EQ(U16(page.GetHtml()), kFoodHtml);
}

TEST(XmlHtmlPageTest, ParserStaysWithThePageAfterConversion) {
    XmlText source(kFoodXml);
    FoodXmlPage_C page(u"Tarn breakfast", &source.record);
    EXPECT_EQ(page.m_parser, nullptr);
    ASSERT_NE(page.GetHtml(), nullptr);
    EXPECT_NE(page.m_parser, nullptr);
    page.FreeParser();
    EXPECT_EQ(page.m_parser, nullptr);
    page.FreeParser();  // nothing to free twice
}

// ---- pages over the data files ----

// Pages read their text from the XML file on demand; each copies its text at
// once, so converting one page after another works although reading the
// second text ends the first one's statement.
TEST(XmlHtmlPageTest, PagesConvertFromTheDataFiles) {
    GuideFixture fixture;
    GuideDBBase_C* builder = fixture.Builder();
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(builder->AddXmlText(u"Tarn", TABLE_REGION, 1, static_cast<int32_t>(kRegionXml.size()),
                                  kRegionXml.c_str()),
              nullptr);
    ASSERT_NE(builder->AddXmlText(u"Breakfast", TABLE_FOOD, 12, static_cast<int32_t>(kFoodXml.size()),
                                  kFoodXml.c_str()),
              nullptr);
    ASSERT_NE(builder->AddXmlText(u"Long", TABLE_FOOD, 13, static_cast<int32_t>(kFoodXml.size()),
                                  kFoodXml.c_str()),
              nullptr);
    ASSERT_TRUE(fixture.Write());
    // A stored length that claims more than the file holds.
    ASSERT_TRUE(fixture.Exec(GuideFixture::XML_FILE, "UPDATE xmltxt SET fLength=100000 WHERE fID=3"));

    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    auto* regionText = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 1));
    auto* foodText = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 2));
    auto* longText = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 3));
    ASSERT_NE(regionText, nullptr);
    ASSERT_NE(foodText, nullptr);
    ASSERT_NE(longText, nullptr);

    RegionXmlPage_C region(u"Tarn Valley", regionText);
    FoodXmlPage_C food(u"Tarn breakfast", foodText);
    FoodXmlPage_C longFood(u"Tarn breakfast", longText);
    EXPECT_EQ(U16(region.GetHtml()), kRegionHtml);
    EXPECT_EQ(U16(food.GetHtml()), kFoodHtml);
    EXPECT_NE(regionText->flags & DBRECORD_NOT_IN_MEMORY, 0);  // its statement has ended
    EXPECT_EQ(U16(longFood.GetHtml()), kFoodHtml);
    EXPECT_EQ(U16(region.GetHtml()), kRegionHtml);
}

// A page of the guide whose text the parser refuses is told with its row, the line and the
// parser's reason; one whose length is damaged is told by the data store, once, and converts; a
// page of no file has nobody to tell.
TEST(XmlHtmlPageTest, RefusedPagesAreToldWithTheirRowAndLine) {
    {
        XmlText loose(u"<page>");
        FoodXmlPage_C page(u"T", &loose.record);
        testing::internal::CaptureStderr();
        EXPECT_EQ(page.GetHtml(), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    struct Case {
        std::u16string xml;
        bool converts;
        std::string told;  // after "<doc>/varlo.db_xml: table xmltxt: "; empty: nothing
    };
    const Case cases[] = {
        {kFoodXml, true, ""},
        {u"<page><ditxx>A</page></ditxx>", false, "row 2: fContent is not well-formed XML (line 1: mismatched tag)"},
        {u"<page>\n<ditxx>\nA</page>", false, "row 3: fContent is not well-formed XML (line 3: mismatched tag)"},
        {u"just words", false, "row 4: fContent is not well-formed XML (line 1: syntax error)"},
        // The length is told; the text, which is sound, converts whole.
        {u"<page>x</page>", true, "row 5: fLength is 0 but its text holds 14 units"},
    };
    GuideFixture fixture;
    GuideDBBase_C* builder = fixture.Builder();
    ASSERT_NE(builder, nullptr);
    for (const Case& c : cases)
        builder->AddXmlText(u"Meal", TABLE_FOOD, 1, static_cast<int32_t>(c.xml.size()), c.xml.c_str());
    // The foods that the sound page links to.
    for (int i = 0; i < 12; i++)
        builder->AddFood(u"dish", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(fixture.Write());
    ASSERT_TRUE(fixture.Exec(GuideFixture::XML_FILE, "UPDATE xmltxt SET fLength = 0 WHERE fID = 5"));
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    for (uint32_t id = 1; id <= std::size(cases); id++) {
        const Case& c = cases[id - 1];
        SCOPED_TRACE(id);
        FoodXmlPage_C page(u"Meal", static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, id)));
        testing::internal::CaptureStderr();
        EXPECT_EQ(page.GetHtml() != nullptr, c.converts);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.told.empty() ? "" : fixture.DocFolder() + "/varlo.db_xml: table xmltxt: " + c.told + "\n");
    }
}

// A food link of a guide's page that leads to no food (no record of that id, a record left blank,
// an id that is no number) is told with the page's row when the page converts, which is once: the
// first ten one by one, the rest in a sum. The page itself converts as before.
TEST(XmlHtmlPageTest, FoodLinksToNoFoodAreToldWithThePageRow) {
    auto links = [](std::initializer_list<const char16_t*> ids) {
        std::u16string xml = u"<meal>";
        for (const char16_t* id : ids) xml += u"<dishid>" + std::u16string(id) + u"</dishid><dishname>x</dishname>";
        return xml + u"</meal>";
    };
    struct Case {
        std::u16string xml;
        std::vector<std::string> told;  // after "<doc>/varlo.db_xml: table xmltxt: row N: "
    };
    std::u16string many = u"<meal>" + Repeat(u"<dishid>99</dishid><dishname>x</dishname>", 12) + u"</meal>";
    std::vector<std::string> manyTold(10, "fContent links to food 99, which does not exist");
    manyTold.push_back("12 food links in all lead to no food");
    const Case cases[] = {
        {links({u"1", u"4"}), {}},
        {links({u"1", u"2", u"99", u"0"}),
         {"fContent links to food 2, which does not exist", "fContent links to food 99, which does not exist",
          "fContent links to food 0, which does not exist"}},
        {links({u"", u"k1", u"4294967296"}),
         {"fContent links to food \"\", which does not exist", "fContent links to food \"k1\", which does not exist",
          "fContent links to food 4294967296, which does not exist"}},
        {many, manyTold},
    };
    GuideFixture fixture;
    GuideDBBase_C* builder = fixture.Builder();
    ASSERT_NE(builder, nullptr);
    for (const Case& c : cases)
        builder->AddXmlText(u"Meal", TABLE_FOOD, 1, static_cast<int32_t>(c.xml.size()), c.xml.c_str());
    for (int i = 0; i < 4; i++) builder->AddFood(u"dish", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(fixture.Write());
    // Rows 2 and 3 swapped: each row's id is out of order, so records 2 and 3 stay blank.
    ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE,
                             "UPDATE food SET fID = 0 WHERE fID = 2; UPDATE food SET fID = 2 WHERE fID = 3;"
                             "UPDATE food SET fID = 3 WHERE fID = 0;"));
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    testing::internal::CaptureStderr();
    ASSERT_NE(store->GetRecord(TABLE_FOOD, 1), nullptr);  // the table's load tells the misplaced rows
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(store->GetRecord(TABLE_FOOD, 2)->name, nullptr);
    ASSERT_NE(store->GetRecord(TABLE_FOOD, 4)->name, nullptr);
    for (uint32_t id = 1; id <= std::size(cases); id++) {
        const Case& c = cases[id - 1];
        SCOPED_TRACE(id);
        FoodXmlPage_C page(u"Meal", static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, id)));
        testing::internal::CaptureStderr();
        EXPECT_NE(page.GetHtml(), nullptr);
        EXPECT_NE(page.GetHtml(), nullptr);  // converted once: told once
        std::string expected;
        for (const std::string& line : c.told)
            expected += fixture.DocFolder() + "/varlo.db_xml: table xmltxt: row " + std::to_string(id) + ": " + line + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    }
}

// A page's food links are judged from the foods' rows alone: converting the first page reads no
// food table, whether the rows can be found by their rowids or must be counted to. A food left out
// because its name is damaged is told so; one left blank, or past the table, does not exist.
TEST(XmlHtmlPageTest, FoodLinksAreJudgedWithoutReadingTheFoodTable) {
    const std::u16string xml =
        u"<meal><dishid>1</dishid><dishname>a</dishname><dishid>2</dishid><dishname>b</dishname>"
        u"<dishid>3</dishid><dishname>c</dishname><dishid>5</dishid><dishname>e</dishname></meal>";
    struct Case {
        const char* what;
        std::string sql;  // on the content file, after food 2 lost its name and row 3 its place
    };
    const Case cases[] = {
        {"rows found by rowid", ""},
        {"rows counted to", "UPDATE food SET rowid = rowid + 10;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideFixture fixture;
        GuideDBBase_C* builder = fixture.Builder();
        ASSERT_NE(builder, nullptr);
        builder->AddXmlText(u"Meal", TABLE_FOOD, 1, static_cast<int32_t>(xml.size()), xml.c_str());
        for (int i = 0; i < 4; i++) builder->AddFood(u"dish", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(fixture.Write());
        ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE,
                                 "UPDATE food SET fName = NULL WHERE fID = 2; UPDATE food SET fID = 7 WHERE fID = 3;" +
                                     c.sql));
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        FoodXmlPage_C page(u"Meal", static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 1)));
        testing::internal::CaptureStderr();
        EXPECT_NE(page.GetHtml(), nullptr);
        const std::string row = fixture.DocFolder() + "/varlo.db_xml: table xmltxt: row 1: fContent links to food ";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  row + "2, which is left out because its name is damaged\n" + row + "3, which does not exist\n" + row +
                      "5, which does not exist\n");
        EXPECT_FALSE(store->tables[TableIndex(TABLE_FOOD) - 1].cache->loaded);
    }
}

// ---- parser operations without a parser end the program ----

TEST(XmlHtmlPageTest, ParserOperationsWithoutParserFailTheCheck) {
    struct Case {
        const char* what;
        void (*call)(XmlHtmlPage_V& page);
    } cases[] = {
        {"start handler", [](XmlHtmlPage_V& p) { p.SetStartElementHandler(TRUE); }},
        {"end handler", [](XmlHtmlPage_V& p) { p.SetEndElementHandler(FALSE); }},
        {"character handler", [](XmlHtmlPage_V& p) { p.SetCharacterDataHandler(TRUE); }},
        {"parse", [](XmlHtmlPage_V& p) { p.ParseBuffer(0, TRUE); }},
        {"buffer", [](XmlHtmlPage_V& p) { p.GetParserBuffer(2); }},
    };
    std::vector<std::string> header;
    std::ifstream in(NOMVA_SOURCE_DIR "/app/prod/data/pages/XmlHtmlPage.h");
    for (std::string line; std::getline(in, line);) header.push_back(line);
    ASSERT_FALSE(header.empty());

    const std::regex message(R"(^Assertion failed in file app/prod/data/pages/XmlHtmlPage\.h, line (\d+)\.\n\n$)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildResult result = RunInChild([&] {
            FoodXmlPage_C page(u"T", nullptr);
            c.call(page);
        });
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 1);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(result.output, match, message)) << result.output;
        // The line reported is the check in the header.
        size_t line = std::stoul(match[1].str());
        ASSERT_GE(line, 1u);
        ASSERT_LE(line, header.size());
        EXPECT_NE(header[line - 1].find("bwAssertFailed"), std::string::npos) << header[line - 1];
    }
}

}  // namespace
