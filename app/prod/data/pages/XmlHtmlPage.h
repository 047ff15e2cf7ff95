// Recommended pages: a page's XML text from the xmltxt table turned into one
// HTML page for the HTML view, with anchors, a table of contents and food links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwString.h"
#include "bwSys.h"
#include "bwTextBuffer.h"
#include "bwTypes.h"

struct XML_ParserStruct;  // the parser's handle (XML_Parser); expat.h stays in the .cpp
struct XmlTextRecord;
struct XmlPageKind;

// The path that a failed check of this module reports.
#define XMLHTMLPAGE_HEADER "app/prod/data/pages/XmlHtmlPage.h"

// The food id of a food link ("foodid://" then this text): the value of the decimal digits at the
// start of `text`; 0 without a digit or when the value does not fit a record id.
uint32_t ParseFoodNumber(const char16_t* text);

// A page that converts once, on its first GetHtml, and keeps the result for the run.
class XmlHtmlPage_V {
public:
    XmlHtmlPage_V(const char16_t* title, XmlTextRecord* source);
    virtual ~XmlHtmlPage_V();
    XmlHtmlPage_V(const XmlHtmlPage_V&) = delete;
    XmlHtmlPage_V& operator=(const XmlHtmlPage_V&) = delete;

    // The page's HTML, converted on the first call; null when it cannot be made.
    // The text belongs to the page.
    const char16_t* GetHtml();

    virtual void OnStartElement(const char16_t* name, const char16_t** attributes) = 0;
    virtual void OnEndElement(const char16_t* name) = 0;
    virtual void OnCharacterData(const char16_t* text, int length);
    virtual void InitHandlers();
    virtual BOOL Convert(BOOL withContents);
    virtual BOOL IsCapturing();
    virtual void WriteHead(BOOL open);
    virtual void WriteBody(BOOL open);

    void WriteContentsList(BOOL open);
    void WriteTopLink();
    void WriteParagraph(BOOL open);
    void WriteList(BOOL open);
    void WriteListItem(BOOL open);
    void WriteRule(BOOL toContents);
    void WriteHeading(BOOL start, int level, BOOL contentsEntry, BOOL toContents);

    // Parser wrapper. Every operation but CreateParser and FreeParser needs a
    // parser; without one the check fails and the program ends.
    BOOL CreateParser(const char16_t* encoding, const char16_t* separator);
    void SetStartElementHandler(BOOL on) {
        if (!m_parser) bwAssertFailed(XMLHTMLPAGE_HEADER, __LINE__);
        HookHandler(START_ELEMENT, on);
    }
    void SetEndElementHandler(BOOL on) {
        if (!m_parser) bwAssertFailed(XMLHTMLPAGE_HEADER, __LINE__);
        HookHandler(END_ELEMENT, on);
    }
    void SetCharacterDataHandler(BOOL on) {
        if (!m_parser) bwAssertFailed(XMLHTMLPAGE_HEADER, __LINE__);
        HookHandler(CHARACTER_DATA, on);
    }
    // Parses length UTF-16 units of the parser's own buffer; TRUE on success.
    BOOL ParseBuffer(int length, BOOL isFinal) {
        if (!m_parser) bwAssertFailed(XMLHTMLPAGE_HEADER, __LINE__);
        return RunParse(length, isFinal);
    }
    // The parser's input buffer of the given size in bytes; null when it has none.
    void* GetParserBuffer(int bytes) {
        if (!m_parser) bwAssertFailed(XMLHTMLPAGE_HEADER, __LINE__);
        return ParserBuffer(bytes);
    }
    void FreeParser();

    XML_ParserStruct* m_parser = nullptr;  // owned
    char16_t* m_pszTitle = nullptr;        // owned copy; read by the tree as the item's text
    XmlTextRecord* m_pSource = nullptr;    // belongs to the data store
    bwTextBuffer* m_pBody = nullptr;       // a region page hands it to the contents on its first GetHtml
    bwTextBuffer* m_pContents = nullptr;   // region pages only
    bwString m_captured;                   // text of the heading, link or picture being read
    uint8_t m_bConverted = 0;
    uint8_t m_bFailed = 0;
    uint8_t m_bInHeading = 0;
    int m_nContentsDepth = 0;  // contents lists opened and not yet closed

private:
    enum Handler { START_ELEMENT, END_ELEMENT, CHARACTER_DATA };
    void HookHandler(Handler which, BOOL on);
    BOOL RunParse(int length, BOOL isFinal);
    void* ParserBuffer(int bytes);
    // Tells on standard error that the parser refused the page's text, and where.
    void ReportRefusal();
    // The buffer for "contents, else body".
    bwTextBuffer* ContentsOrBody() const { return m_pContents ? m_pContents : m_pBody; }
};

// What the two page kinds share: links, pictures and the element tests, which
// come from the kind's own table.
class ElementXmlPage_C : public XmlHtmlPage_V {
public:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;
    BOOL IsCapturing() override;

    BOOL Convert(BOOL withContents) override;

    void OnLinkId(BOOL start);
    void OnLinkName(BOOL start);
    void OnPicture(BOOL start);

    uint8_t m_bInLinkId = 0;
    uint8_t m_bInLinkName = 0;
    uint8_t m_bInPicture = 0;

protected:
    ElementXmlPage_C(const char16_t* title, XmlTextRecord* source, const XmlPageKind& kind);

private:
    void OnElement(const char16_t* name, BOOL start);
    // A food link of a page of the guide that leads to no food (none of that id, a record left
    // blank, or one left out because its name is damaged) is told against the page's row when the
    // conversion ends: the first few one by one, the rest in a sum. The foods are asked after
    // all at once, from their rows alone: checking a page reads no food table.
    void TellLinksToNoFood();
    const XmlPageKind& m_kind;
    std::vector<std::u16string> m_linkIds;  // the text of each food link's number, in page order
};

// A typical meal: a page without a table of contents.
class FoodXmlPage_C : public ElementXmlPage_C {
public:
    FoodXmlPage_C(const char16_t* title, XmlTextRecord* source);
};

// A region's page: a title heading and a table of contents above the text.
class RegionXmlPage_C : public ElementXmlPage_C {
public:
    RegionXmlPage_C(const char16_t* title, XmlTextRecord* source);
    // Always converts with a contents buffer.
    BOOL Convert(BOOL withContents) override;
};
