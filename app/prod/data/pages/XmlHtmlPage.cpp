// Recommended pages: XML text to HTML, and the thin wrapper over the parser.
#include "XmlHtmlPage.h"

#include <expat.h>

#include <bit>
#include <climits>
#include <cstdlib>

#include "DataReport.h"
#include "GuideDB.h"
#include "GuideRecords.h"
#include "bwUtfString.h"

// ToXml and FromXml reinterpret pointers between XML_Char and char16_t, which needs both types to
// be the same size.
static_assert(sizeof(XML_Char) == sizeof(char16_t), "the parser must be built for UTF-16 (XML_UNICODE)");

namespace {

const XML_Char* ToXml(const char16_t* text) { return reinterpret_cast<const XML_Char*>(text); }
const char16_t* FromXml(const XML_Char* text) { return reinterpret_cast<const char16_t*>(text); }

// Appends to a buffer that may be gone (a region page's body after the join).
void Put(bwTextBuffer* buffer, const char16_t* text, int length) {
    if (buffer && length > 0) buffer->Append(text, length);
}

void Put(bwTextBuffer* buffer, const bwString& text) { Put(buffer, text.GetText(), text.GetLength()); }

template <size_t N>
void Put(bwTextBuffer* buffer, const char16_t (&literal)[N]) {
    // N counts the literal's terminating zero, so it is dropped. For example, u"<p>" has N = 4 and
    // appends 3 units.
    Put(buffer, literal, static_cast<int>(N - 1));
}

// Appends text that stands inside a double-quoted attribute value: anchor
// names and link targets come from the page's own text.
void PutAttribute(bwTextBuffer* buffer, const bwString& text) {
    // Copies the runs between escapable characters in one piece each. For a"b: at i = 1 the run
    // "a" goes out, then &quot;, and run moves to b, which the final Put after the loop appends.
    const char16_t* run = text.text;
    for (int i = 0; i < text.length; i++) {
        const char16_t* entity;
        int entityLength;
        switch (text.text[i]) {
            case u'&': entity = u"&amp;", entityLength = 5; break;
            case u'<': entity = u"&lt;", entityLength = 4; break;
            case u'>': entity = u"&gt;", entityLength = 4; break;
            case u'"': entity = u"&quot;", entityLength = 6; break;
            default: continue;
        }
        Put(buffer, run, static_cast<int>(text.text + i - run));
        Put(buffer, entity, entityLength);
        run = text.text + i + 1;
    }
    Put(buffer, run, static_cast<int>(text.text + text.length - run));
}

void PutLevel(bwTextBuffer* buffer, int level) {
    // A single digit is enough because WriteHeading clamps the level to 1..6 before calling this.
    char16_t digit = static_cast<char16_t>(u'0' + level);
    Put(buffer, &digit, 1);
}

// userData is the page that CreateParser registered with XML_SetUserData. Each handler forwards to
// the page's own methods.
void XMLCALL StartElementHandler(void* userData, const XML_Char* name, const XML_Char** attributes) {
    static_cast<XmlHtmlPage_V*>(userData)->OnStartElement(FromXml(name),
                                                          reinterpret_cast<const char16_t**>(attributes));
}

void XMLCALL EndElementHandler(void* userData, const XML_Char* name) {
    static_cast<XmlHtmlPage_V*>(userData)->OnEndElement(FromXml(name));
}

void XMLCALL CharacterDataHandler(void* userData, const XML_Char* text, int length) {
    static_cast<XmlHtmlPage_V*>(userData)->OnCharacterData(FromXml(text), length);
}

}  // namespace

// ---- the element tables ----

// What an element does at its start or at its end.
enum class PageOp : uint8_t {
    None,
    Heading,
    ListItem,
    List,
    Paragraph,
    LinkId,
    LinkName,
    Picture,
    TopLink,
    ContentsList,
    Rule,
    ByThirdLetter,  // the end of a g-I element: as the g-i elements, chosen by name[2]
};

// Only a Heading step uses level, contentsEntry and toContents. For a Rule, on selects the
// contents buffer instead of meaning start.
struct PageStep {
    PageOp op;
    BOOL on;  // start or open; for a rule, toContents
    int level;
    BOOL contentsEntry;
    BOOL toContents;
};

// Positions of the name that a row tests, in the order of ElementRule::letters.
constexpr int kTestedPositions[5] = {0, 1, 2, 4, 5};

// A name matches when its length is at least minLength and, for each non-null letters[k],
// name[kTestedPositions[k]] is one of those letters. Position 3 is never tested. Both steps of the
// chosen array run in order.
struct ElementRule {
    int minLength;
    const char16_t* letters[5];  // the letters allowed at each tested position; null: any
    PageStep atStart[2];
    PageStep atEnd[2];
};

// A page kind's element table, with the rows that can match each first letter
// (a bit per row, in table order), so that an element looks only at those.
struct XmlPageKind {
    const ElementRule* rules;
    int count;
    // Bit r is set when row r accepts that character as name[0]. Only the first 128 code units
    // have a slot.
    uint32_t rowsByFirstLetter[128];
};

namespace {

constexpr PageStep Do(PageOp op, BOOL on) { return {op, on, 0, FALSE, FALSE}; }
constexpr PageStep OpenH(int level, BOOL toContents = FALSE) { return {PageOp::Heading, TRUE, level, FALSE, toContents}; }
constexpr PageStep CloseH(int level, BOOL contentsEntry = FALSE, BOOL toContents = FALSE) {
    return {PageOp::Heading, FALSE, level, contentsEntry, toContents};
}
// Fills the second step of rows that need only one action.
constexpr PageStep kNone = {PageOp::None, FALSE, 0, FALSE, FALSE};

// Example: a name of five or more characters starting with "tt" opens an <h1> at its start and
// closes it, with the top anchor, at its end.
constexpr ElementRule kFoodRules[] = {
    // minLength, name[0], name[1], name[2], name[4], name[5]
    {5, {u"t", u"t", nullptr, nullptr, nullptr}, {OpenH(1), kNone}, {CloseH(1), kNone}},
    {5, {u"d", u"f", u"d", nullptr, nullptr}, {Do(PageOp::ListItem, TRUE), kNone}, {Do(PageOp::ListItem, FALSE), kNone}},
    {5, {u"d", u"f", u"i", nullptr, nullptr}, {Do(PageOp::List, TRUE), kNone}, {Do(PageOp::List, FALSE), kNone}},
    {5, {u"d", u"i", u"t", nullptr, nullptr}, {OpenH(3), kNone}, {CloseH(3), kNone}},
    {5, {u"d", u"i", u"s", u"i", u"d"}, {Do(PageOp::LinkId, TRUE), kNone}, {Do(PageOp::LinkId, FALSE), kNone}},
    {5, {u"d", u"i", u"s", u"n", nullptr}, {Do(PageOp::LinkName, TRUE), kNone}, {Do(PageOp::LinkName, FALSE), kNone}},
    {5, {u"d", u"i", u"s", u"p", nullptr}, {Do(PageOp::Picture, TRUE), kNone}, {Do(PageOp::Picture, FALSE), kNone}},
};

// Only the first matching row acts, so row order matters. For "ciexx", row 1 matches (i at 1, e at
// 2) and writes a paragraph. For "citxt", row 1 fails at position 2, and row 2 needs t at position
// 4, which it has, so it writes an h4. The r row takes any name of seven or more characters
// starting with r: a rule in the body and an h1 in the contents, then the reverse order at its
// end.
constexpr ElementRule kRegionRules[] = {
    // minLength, name[0], name[1], name[2], name[4], name[5]
    {5, {u"c", u"Tt", nullptr, nullptr, nullptr}, {OpenH(3), kNone}, {CloseH(3), kNone}},
    {5, {u"c", u"Ii", u"EIei", nullptr, nullptr}, {Do(PageOp::Paragraph, TRUE), kNone}, {Do(PageOp::Paragraph, FALSE), kNone}},
    {5, {u"c", u"Ii", u"Tt", u"t", nullptr}, {OpenH(4), kNone}, {CloseH(4), kNone}},
    {5, {u"d", u"f", u"Ii", nullptr, nullptr}, {Do(PageOp::List, TRUE), kNone}, {Do(PageOp::List, FALSE), kNone}},
    {5, {u"d", u"f", u"d", nullptr, nullptr}, {Do(PageOp::ListItem, TRUE), kNone}, {Do(PageOp::ListItem, FALSE), kNone}},
    {5, {u"d", u"f", u"Tt", nullptr, nullptr}, {OpenH(3), kNone}, {CloseH(3, TRUE), kNone}},
    {5, {u"d", u"i", u"Tt", nullptr, nullptr}, {OpenH(3), kNone}, {CloseH(3), kNone}},
    {5, {u"d", u"i", u"s", u"i", u"d"}, {Do(PageOp::LinkId, TRUE), kNone}, {Do(PageOp::LinkId, FALSE), kNone}},
    {5, {u"d", u"i", u"s", u"n", nullptr}, {Do(PageOp::LinkName, TRUE), kNone}, {Do(PageOp::LinkName, FALSE), kNone}},
    {5, {u"d", u"i", u"s", u"p", nullptr}, {Do(PageOp::Picture, TRUE), kNone}, {Do(PageOp::Picture, FALSE), kNone}},
    {5, {u"d", u"o", u"f", nullptr, nullptr}, {Do(PageOp::TopLink, TRUE), OpenH(2)},
     {CloseH(2, TRUE), Do(PageOp::ContentsList, TRUE)}},
    {5, {u"g", u"I", nullptr, nullptr, nullptr}, {Do(PageOp::ContentsList, TRUE), kNone},
     {Do(PageOp::ByThirdLetter, FALSE), kNone}},
    {5, {u"g", u"i", u"Ii", nullptr, nullptr}, {Do(PageOp::Paragraph, TRUE), kNone}, {Do(PageOp::Paragraph, FALSE), kNone}},
    {5, {u"g", u"i", u"Tt", nullptr, nullptr}, {OpenH(2), kNone}, {CloseH(2, TRUE), kNone}},
    {7, {u"r", nullptr, nullptr, nullptr, nullptr}, {Do(PageOp::Rule, FALSE), OpenH(1, TRUE)},
     {CloseH(1, FALSE, TRUE), Do(PageOp::Rule, TRUE)}},
};

template <int N>
constexpr XmlPageKind MakeKind(const ElementRule (&rules)[N]) {
    // rowsByFirstLetter is a 32-bit mask, one bit per row.
    static_assert(N <= 32, "one bit per row");
    XmlPageKind kind{rules, N, {}};
    for (int letter = 0; letter < 128; letter++) {
        for (int r = 0; r < N; r++) {
            const char16_t* first = rules[r].letters[0];
            // A row with no first-letter restriction sets its bit for every letter.
            bool matches = first == nullptr;
            for (; first && *first; first++)
                if (*first == letter) matches = true;
            if (matches) kind.rowsByFirstLetter[letter] |= 1u << r;
        }
    }
    return kind;
}

constexpr XmlPageKind kFoodPage = MakeKind(kFoodRules);
constexpr XmlPageKind kRegionPage = MakeKind(kRegionRules);

// letters must not be null; OnElement only calls this for non-null table entries.
BOOL OneOf(char16_t ch, const char16_t* letters) {
    for (; *letters; letters++)
        if (*letters == ch) return TRUE;
    return FALSE;
}

// The name's length, counted no further than the tables look.
int ShortLength(const char16_t* name) {
    // Seven is the largest minLength, and 5 is the highest tested position, so counting further
    // changes no decision. A 12-character name counts as 7.
    int n = 0;
    while (n < 7 && name[n]) n++;
    return n;
}

}  // namespace

// ---- XmlHtmlPage_V ----

XmlHtmlPage_V::XmlHtmlPage_V(const char16_t* title, XmlTextRecord* source) : m_pSource(source) {
    // With no title, m_pszTitle stays null and Convert fails.
    if (title) m_pszTitle = bwWcsDup(title);
}

XmlHtmlPage_V::~XmlHtmlPage_V() {
    free(m_pszTitle);
    delete m_pBody;
    delete m_pContents;
    m_captured.Empty();
    FreeParser();
}

// Converts lazily. When a contents buffer exists, the body is appended to it once and freed, so
// later calls return the joined contents directly and m_pBody stays null.
const char16_t* XmlHtmlPage_V::GetHtml() {
    if (!m_bConverted) Convert(FALSE);
    if (m_bFailed) return nullptr;
    if (m_pContents) {
        if (m_pBody) {
            Put(m_pContents, m_pBody->data, m_pBody->length);
            delete m_pBody;
            m_pBody = nullptr;
        }
        return m_pContents->data;
    }
    return m_pBody ? m_pBody->data : nullptr;
}

BOOL XmlHtmlPage_V::Convert(BOOL withContents) {
    m_bConverted = 1;
    // m_bConverted is already set, so a failure here sticks: GetHtml will not retry and returns
    // null.
    if (!m_pszTitle || !m_pSource || !CreateParser(u"UTF-16", nullptr)) {
        m_bFailed = 1;
        return FALSE;
    }
    delete m_pBody;
    delete m_pContents;
    m_pContents = nullptr;
    m_pBody = new bwTextBuffer(m_pSource->length);
    if (withContents) m_pContents = new bwTextBuffer(m_pSource->length);
    // The opening head and body tags go to the contents buffer when there is one, so the joined
    // page begins with them.
    WriteHead(TRUE);
    WriteBody(TRUE);

    // The text is copied at once: it lives only until the next query on the XML file.
    const char16_t* text = nullptr;
    uint32_t units = m_pSource->GetContent(&text);
    BOOL ok = FALSE;
    // The bound keeps the parser's byte request, 2 * n + 1, within an int.
    if (text && units <= static_cast<uint32_t>((INT_MAX - 1) / 2)) {
        int n = static_cast<int>(units);
        // The body comes out about as long as the text: one block up front
        // instead of a reallocation every 8192 characters.
        m_pBody->Reserve(n);
        // The parser's buffer is sized in bytes, and each UTF-16 unit is 2 bytes. The data pass is
        // followed by an empty final pass that ends the document.
        void* buffer = GetParserBuffer(2 * n + 1);
        if (buffer) {
            bwMemCopy(buffer, text, static_cast<size_t>(n) * 2);
            ok = ParseBuffer(n, FALSE);
            if (ok) ok = ParseBuffer(0, TRUE);
            // A parse failure on empty text is not reported.
            if (!ok && n > 0) ReportRefusal();
        }
    }

    // The closing markup is written even on failure, before the buffers are discarded below.
    WriteTopLink();
    WriteBody(FALSE);
    WriteHead(FALSE);
    if (!ok) {
        m_bFailed = 1;
        delete m_pBody;
        delete m_pContents;
        m_pBody = nullptr;
        m_pContents = nullptr;
        return FALSE;
    }
    return TRUE;
}

void XmlHtmlPage_V::ReportRefusal() {
    // Told against the guide's XML file; a page made from text of no file has nobody to tell.
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    DbConnection_C* file = store ? store->GetConnection(TABLE_XMLTXT) : nullptr;
    // The error line and code are read from the parser, so nothing is reported without one.
    if (!file || !m_parser) return;
    ReportDataFault(file, GuideDBBase_C::TableName(TABLE_XMLTXT), "row %u: fContent is not well-formed XML (line %lu: %s)",
                    static_cast<unsigned>(m_pSource->id), static_cast<unsigned long>(XML_GetCurrentLineNumber(m_parser)),
                    XML_ErrorString(XML_GetErrorCode(m_parser)));
}

BOOL XmlHtmlPage_V::IsCapturing() { return m_bInHeading; }

void XmlHtmlPage_V::OnCharacterData(const char16_t* text, int length) {
    if (!text || length <= 0) return;
    // Captured text is gathered in m_captured for the element that uses it; other text goes
    // straight to the body.
    if (IsCapturing() == 1) {
        // Most elements arrive in one piece; later pieces are joined on.
        if (m_captured.length == 0) {
            m_captured.SetText(text, length);
        } else {
            bwString piece;
            piece.SetText(text, length);
            m_captured.Append(piece.GetText());
        }
    } else {
        Put(m_pBody, text, length);
    }
}

void XmlHtmlPage_V::InitHandlers() {
    SetStartElementHandler(TRUE);
    SetEndElementHandler(TRUE);
    SetCharacterDataHandler(TRUE);
}

// ---- writers ----

void XmlHtmlPage_V::WriteHead(BOOL open) {
    // Opening tags go to the contents buffer when there is one. Closing tags go to the body, which
    // is joined after the contents. Every contents list still open is closed first, and each close
    // lowers m_nContentsDepth.
    if (open) {
        bwTextBuffer* buffer = ContentsOrBody();
        Put(buffer, u"<HTML>");
        Put(buffer, u"<HEAD>");
        Put(buffer, u"<TITLE>");
        Put(buffer, m_pszTitle, static_cast<int>(bwWcsLen(m_pszTitle)));
        Put(buffer, u"</TITLE>");
        Put(buffer, u"</HEAD>");
    } else {
        while (m_nContentsDepth > 0) WriteContentsList(FALSE);
        Put(m_pBody, u"</HTML>");
    }
}

// Same split as WriteHead: the opening tag leads the joined page, and the closing tag ends the
// body.
void XmlHtmlPage_V::WriteBody(BOOL open) {
    if (open)
        Put(ContentsOrBody(), u"<BODY BGCOLOR=\"#ffffcc\">");
    else
        Put(m_pBody, u"</BODY>");
}

// m_nContentsDepth counts open contents lists so that WriteHead(FALSE) can close them all.
void XmlHtmlPage_V::WriteContentsList(BOOL open) {
    if (open) {
        Put(ContentsOrBody(), u"<ul>");
        m_nContentsDepth++;
    } else {
        Put(ContentsOrBody(), u"</ul>");
        m_nContentsDepth--;
    }
}

// Links to the anchor that WriteHeading writes for a level-1 heading.
void XmlHtmlPage_V::WriteTopLink() { Put(m_pBody, u"<p align=\"right\"><a href=\"#top\">[top]</a></p>"); }

void XmlHtmlPage_V::WriteParagraph(BOOL open) {
    if (open)
        Put(m_pBody, u"<p>");
    else
        Put(m_pBody, u"</p>");
}

void XmlHtmlPage_V::WriteList(BOOL open) {
    if (open)
        Put(m_pBody, u"<ul>");
    else
        Put(m_pBody, u"</ul>");
}

void XmlHtmlPage_V::WriteListItem(BOOL open) {
    if (open)
        Put(m_pBody, u"<li>");
    else
        Put(m_pBody, u"</li>");
}

void XmlHtmlPage_V::WriteRule(BOOL toContents) { Put(toContents ? ContentsOrBody() : m_pBody, u"<hr />"); }

void XmlHtmlPage_V::WriteHeading(BOOL start, int level, BOOL contentsEntry, BOOL toContents) {
    if (level < 1) level = 1;
    if (level > 6) level = 6;
    // Starting a heading switches capture on, so its text is held back for the anchor instead of
    // going to the body.
    m_bInHeading = start ? 1 : 0;
    // A page without contents takes its contents headings into the body.
    bwTextBuffer* buffer = toContents ? ContentsOrBody() : m_pBody;
    if (start) {
        m_captured.Empty();
        Put(buffer, u"<h");
        PutLevel(buffer, level);
        Put(buffer, u">");
        return;
    }
    // The anchor is named after the heading's text; the level-1 heading is the top.
    if (level == 1) {
        Put(buffer, u"<a name=\"top\">");
    } else {
        Put(buffer, u"<a name=\"");
        PutAttribute(buffer, m_captured);
        Put(buffer, u"\">");
    }
    Put(buffer, m_captured);
    Put(buffer, u"</a></h");
    PutLevel(buffer, level);
    Put(buffer, u">");
    // The href carries the same escaped text as the anchor name, so the contents entry leads to
    // that heading. For the text Fish & Rice, both read Fish &amp; Rice.
    if (contentsEntry) {
        bwTextBuffer* contents = ContentsOrBody();
        Put(contents, u"<li><a href=\"#");
        PutAttribute(contents, m_captured);
        Put(contents, u"\">");
        Put(contents, m_captured);
        Put(contents, u"</a></li>");
    }
}

// ---- parser wrapper ----

BOOL XmlHtmlPage_V::CreateParser(const char16_t* encoding, const char16_t* separator) {
    FreeParser();
    // An empty string is passed to the parser as null, as if no encoding or separator had been
    // given.
    const XML_Char* encodingName = encoding && encoding[0] ? ToXml(encoding) : nullptr;
    const XML_Char* separatorChar = separator && separator[0] ? ToXml(separator) : nullptr;
    m_parser = XML_ParserCreate_MM(encodingName, nullptr, separatorChar);
    if (!m_parser) return FALSE;
    InitHandlers();
    // Lets the static handlers find this page.
    XML_SetUserData(m_parser, this);
    return TRUE;
}

void XmlHtmlPage_V::HookHandler(Handler which, BOOL on) {
    switch (which) {
        // Turning a handler off sets it to null, and the parser then skips that event.
        case START_ELEMENT: XML_SetStartElementHandler(m_parser, on ? StartElementHandler : nullptr); break;
        case END_ELEMENT: XML_SetEndElementHandler(m_parser, on ? EndElementHandler : nullptr); break;
        case CHARACTER_DATA: XML_SetCharacterDataHandler(m_parser, on ? CharacterDataHandler : nullptr); break;
    }
}

BOOL XmlHtmlPage_V::RunParse(int length, BOOL isFinal) {
    // length counts UTF-16 units; the parser wants bytes, so it is doubled, and the bound keeps
    // that within an int.
    if (length < 0 || length > INT_MAX / 2) return FALSE;
    return XML_ParseBuffer(m_parser, length * 2, isFinal) == XML_STATUS_OK ? TRUE : FALSE;
}

void* XmlHtmlPage_V::ParserBuffer(int bytes) { return XML_GetBuffer(m_parser, bytes); }

void XmlHtmlPage_V::FreeParser() {
    if (m_parser) XML_ParserFree(m_parser);
    m_parser = nullptr;
}

// ---- the two page kinds ----

ElementXmlPage_C::ElementXmlPage_C(const char16_t* title, XmlTextRecord* source, const XmlPageKind& kind)
    : XmlHtmlPage_V(title, source), m_kind(kind) {}

void ElementXmlPage_C::OnStartElement(const char16_t* name, const char16_t** /*attributes*/) { OnElement(name, TRUE); }

void ElementXmlPage_C::OnEndElement(const char16_t* name) { OnElement(name, FALSE); }

BOOL ElementXmlPage_C::IsCapturing() {
    // Extends the base class's capture to link ids, link names and pictures.
    return (m_bInLinkId || m_bInLinkName || m_bInPicture || m_bInHeading == 1) ? 1 : 0;
}

void ElementXmlPage_C::OnElement(const char16_t* name, BOOL start) {
    if (!name) return;
    int length = ShortLength(name);
    // name[0] indexes the 128-slot table, so other first characters are ignored.
    if (length < 5 || name[0] >= 128) return;
    // rows &= rows - 1 clears the lowest set bit, and countr_zero gives that bit's row, so
    // candidate rows are visited in table order. For "dfdxy" on a food page, the candidates are
    // rows 1 to 6; row 1 needs f at 1 and d at 2 and matches, writing <li>.
    for (uint32_t rows = m_kind.rowsByFirstLetter[name[0]]; rows; rows &= rows - 1) {
        const ElementRule& rule = m_kind.rules[std::countr_zero(rows)];
        if (length < rule.minLength) continue;
        BOOL match = TRUE;
        for (int k = 0; k < 5 && match; k++)
            if (rule.letters[k] && !OneOf(name[kTestedPositions[k]], rule.letters[k])) match = FALSE;
        if (!match) continue;
        for (const PageStep& step : start ? rule.atStart : rule.atEnd) {
            switch (step.op) {
                case PageOp::None: break;
                case PageOp::Heading: WriteHeading(step.on, step.level, step.contentsEntry, step.toContents); break;
                case PageOp::ListItem: WriteListItem(step.on); break;
                case PageOp::List: WriteList(step.on); break;
                case PageOp::Paragraph: WriteParagraph(step.on); break;
                case PageOp::LinkId: OnLinkId(step.on); break;
                case PageOp::LinkName: OnLinkName(step.on); break;
                case PageOp::Picture: OnPicture(step.on); break;
                case PageOp::TopLink: WriteTopLink(); break;
                case PageOp::ContentsList: WriteContentsList(step.on); break;
                case PageOp::Rule: WriteRule(step.on); break;
                case PageOp::ByThirdLetter:
                    if (OneOf(name[2], u"Ii"))
                        WriteParagraph(FALSE);
                    else if (OneOf(name[2], u"Tt"))
                        WriteHeading(FALSE, 2, TRUE, FALSE);
                    break;
            }
        }
        return;
    }
}

BOOL ElementXmlPage_C::Convert(BOOL withContents) {
    // Link ids gathered during this conversion are reported once it ends. Clearing before and
    // after keeps a later conversion from reporting them again.
    m_linkIds.clear();
    const BOOL converted = XmlHtmlPage_V::Convert(withContents);
    TellLinksToNoFood();
    m_linkIds.clear();
    return converted;
}

// Reads only the leading digits. "42x" gives 42; text with no leading digit, or a value above
// UINT32_MAX, gives 0.
uint32_t ParseFoodNumber(const char16_t* text) {
    uint64_t value = 0;
    for (int digits = 0; text[digits] >= u'0' && text[digits] <= u'9'; ++digits) {
        value = value * 10 + (uint64_t)(text[digits] - u'0');
        if (value > UINT32_MAX) return 0;
    }
    return (uint32_t)value;
}

void ElementXmlPage_C::TellLinksToNoFood() {
    // Told against the guide's XML file; a page made from text of no file has nobody to tell.
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    DbConnection_C* file = store ? store->GetConnection(TABLE_XMLTXT) : nullptr;
    if (!file || !m_pSource || m_linkIds.empty()) return;
    // The ids as the page's dialog reads the links.
    std::vector<uint32_t> numbers;
    for (const std::u16string& text : m_linkIds) numbers.push_back(ParseFoodNumber(text.c_str()));
    // States start as NO_RECORD; one StatesOf call fills them for every linked id.
    std::vector<RecordState> states(numbers.size(), RecordState::NO_RECORD);
    store->StatesOf(TABLE_FOOD, numbers.data(), numbers.size(), states.data());
    const unsigned row = static_cast<unsigned>(m_pSource->id);
    const std::string scope = "row " + std::to_string(row) + ": ";
    const char16_t* table = GuideDBBase_C::TableName(TABLE_XMLTXT);
    const char* const kind = "food links in all lead to no food";
    FaultLog log;
    for (size_t i = 0; i < m_linkIds.size(); i++) {
        if (states[i] == RecordState::FILLED) continue;
        const char16_t* text = m_linkIds[i].c_str();
        const std::string shown = bwToUtf8(text);
        // A number as it is; anything else quoted, so that an empty or odd id shows.
        size_t digits = 0;
        while (text[digits] >= u'0' && text[digits] <= u'9') digits++;
        // Only an id made wholly of digits is shown bare. "12" prints as is, while "12a" or an
        // empty id prints in quotes.
        const bool plain = digits > 0 && text[digits] == 0;
        if (states[i] == RecordState::LEFT_OUT)
            log.Tell(file->path, table, kind, scope.c_str(),
                     "row %u: fContent links to food %s, which is left out because its name is damaged", row,
                     shown.c_str());
        else
            log.Tell(file->path, table, kind, scope.c_str(),
                     plain ? "row %u: fContent links to food %s, which does not exist"
                           : "row %u: fContent links to food \"%s\", which does not exist",
                     row, shown.c_str());
    }
}

void ElementXmlPage_C::OnLinkId(BOOL start) {
    // With no body there is nothing to link into, so neither capture nor recording happens.
    if (!m_pBody) return;
    if (start) {
        m_bInLinkId = 1;
        m_captured.Empty();
    } else {
        // The captured id is recorded for TellLinksToNoFood and becomes the href. The <a> is
        // closed by the link name that follows.
        m_linkIds.emplace_back(m_captured.GetText());
        Put(m_pBody, u" <a href=\"foodid://");
        PutAttribute(m_pBody, m_captured);
        Put(m_pBody, u"\">");
        m_bInLinkId = 0;
    }
}

void ElementXmlPage_C::OnLinkName(BOOL start) {
    if (!m_pBody) return;
    if (start) {
        m_bInLinkName = 1;
        m_captured.Empty();
    } else {
        Put(m_pBody, m_captured);
        Put(m_pBody, u"</a> ");
        m_bInLinkName = 0;
    }
}

// A picture's text is read and dropped: a page has no picture markup of its own.
void ElementXmlPage_C::OnPicture(BOOL start) {
    if (!m_pBody) return;
    // Capturing keeps the picture's text out of the body.
    m_bInPicture = start ? 1 : 0;
    if (start) m_captured.Empty();
}

FoodXmlPage_C::FoodXmlPage_C(const char16_t* title, XmlTextRecord* source)
    : ElementXmlPage_C(title, source, kFoodPage) {}

RegionXmlPage_C::RegionXmlPage_C(const char16_t* title, XmlTextRecord* source)
    : ElementXmlPage_C(title, source, kRegionPage) {}

// A region page always builds a contents buffer, whatever the caller asks, so GetHtml serves the
// head and contents followed by the body.
BOOL RegionXmlPage_C::Convert(BOOL /*withContents*/) { return ElementXmlPage_C::Convert(TRUE); }
