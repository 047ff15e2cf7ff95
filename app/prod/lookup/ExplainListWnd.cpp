/*
 * Lays one record out for the scrolling base. DrawContent ends with an empty layout when no record
 * is set, and otherwise has RenderParts place each part below the last: it advances a
 * ContentLayout by the height each text, icon row or picture takes and closes with EndLayout. The
 * same pass both measures and draws, so every part advances by the same amount whether or not it
 * is drawn. Each view opens its record in a modal dialog whose own view is in dialog mode.
 */
#include "ExplainListWnd.h"

#include "ExplainDlg.h"
#include "PageSupport.h"
#include "resource.h"

namespace {

// Null and empty strings both count as no text, so such parts are skipped and take no room.
BOOL IsEmptyText(const char16_t* text) { return !text || !text[0]; }

constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kHeadwordColor = 0x00000080;
constexpr COLORREF kRegionColor = 0x00003399;
constexpr COLORREF kWordColor = 0x00A00000;
constexpr COLORREF kCreditColor = 0x00808080;

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

// ---- shared ----

ExplainListWnd_C::ExplainListWnd_C(DataAccess_C* data, BOOL inDialog)
    : ScrollingContentWnd_C(Behaviour{FALSE, inDialog ? kScrollAndCloseKeys : kScrollKeys}),
      m_pData(data),
      m_bInDialog((BYTE)(inDialog ? 1 : 0)) {}

ExplainListWnd_C::~ExplainListWnd_C() = default;

void ExplainListWnd_C::DrawContent(CDC* dc, const TEXTMETRIC& tm, BOOL draw) {
    if (!m_pRecord) {
        // Nothing shown: nothing to scroll either.
        EndEmptyLayout();
        return;
    }
    RenderParts(*dc, tm, draw);
}

void ExplainListWnd_C::DescribeContent(std::string& out) {
    // Writes one line such as "  record=food 12" and a line break, or "  record=none" when no
    // record is set.
    out += m_pRecord ? "  record=" + std::string(RecordKind()) + " " + std::to_string(m_pRecord->id) + "\n"
                     : std::string("  record=none\n");
}

// ---- food ----

EngExplainListWnd_C::EngExplainListWnd_C(DataAccess_C* data, BOOL inDialog) : ExplainListWnd_C(data, inDialog) {
    // Loaded once per view and destroyed with it; a failed load leaves null, which the destructor
    // skips.
    m_hRateIcon = LoadOwnSizeIcon(IDI_RATING);
}

EngExplainListWnd_C::~EngExplainListWnd_C() {
    if (m_hRateIcon) DestroyIcon(m_hRateIcon);
}

void EngExplainListWnd_C::OpenExplainDlg() {
    if (!m_pRecord) return;
    // The dialog builds its own view in dialog mode over the same data and record; DoModal returns
    // only when the dialog closes.
    EngExplainDlg_C dialog(GetParent(), m_pData, Food());
    dialog.DoModal();
}

int EngExplainListWnd_C::DrawRateIcons(CDC* dc, int rate, int x, int y) {
    // IconCount(rate) icons go in a row, each m_nIconSize + 3 pixels after the last; the row is
    // one icon high whatever the count.
    DrawIconRow(dc, m_hRateIcon, IconCount(rate), m_nIconSize + 3, m_nIconSize, x, y);
    return m_nIconSize;
}

void EngExplainListWnd_C::RenderParts(CDC& dc, const TEXTMETRIC& tm, BOOL draw) {
    FoodRecord* food = Food();
    const int A = tm.tmAveCharWidth;
    const int H = tm.tmHeight;
    // Each part may reach one line below the client area's height.
    ContentLayout at = BeginLayout(A, LineStep());
    CRect& r = at.r;

    CFont headFont, textFont, wordFont, creditFont;
    MakePointFont(headFont, nullptr, 120, 700, FALSE, u"Times New Roman");
    MakePointFont(textFont, nullptr, 110, 700, FALSE, u"Times New Roman");
    MakePointFont(wordFont, nullptr, 100, 700, TRUE, u"Times New Roman");
    MakePointFont(creditFont, nullptr, 70, 400, TRUE, u"Times New Roman");
    CFont* oldFont = dc.SelectObject(&headFont);
    COLORREF oldColor = dc.GetTextColor();

    // In dialog mode only, the name heads the view and every later part is indented two more
    // average character widths, until the picture resets the left edge.
    if (m_bInDialog) {
        dc.SetTextColor(kHeadwordColor);
        const int h = PlaceText(&dc, GetName(food), r, kTextFormat, draw);
        dc.SetTextColor(kBlack);
        at.Advance(h);
        r.left += 2 * A;
    }
    // A zero rate takes no room; a nonzero one counts its row's height in the measuring pass too,
    // though the row is only drawn when draw is set.
    if (food->GetRate() != 0) {
        if (draw) DrawRateIcons(&dc, food->GetRate(), r.left, r.top);
        at.Advance(m_nIconSize);
    }
    if (!IsEmptyText(food->GetExplain())) {
        dc.SelectObject(&textFont);
        at.Advance(PlaceText(&dc, food->GetExplain(), r, kTextFormat, draw));
    }
    // The region shows in parentheses: a region X reads "(X)".
    const char16_t* region = food->GetAreaName();
    if (!IsEmptyText(region)) {
        CString text(u"(");
        text += region;
        text += u")";
        dc.SelectObject(&textFont);
        dc.SetTextColor(kRegionColor);
        const int h = PlaceText(&dc, text, r, kTextFormat, draw);
        dc.SetTextColor(kBlack);
        at.Advance(h);
    }
    if (!IsEmptyText(food->GetWord())) {
        dc.SelectObject(&wordFont);
        dc.SetTextColor(kWordColor);
        const int h = PlaceText(&dc, food->GetWord(), r, kTextFormat, draw);
        dc.SetTextColor(kBlack);
        at.Advance(h);
    }
    // A blank line, then the picture across the whole width.
    r.left = at.client.left;
    at.Advance(H);

    // Keep is given the record and its picture id on every pass, with a callback that yields the
    // path and the credit.
    m_picture.Keep(food, food->pictureId, [food](const char16_t** credit) { return food->GetPicturePath(credit); });
    if (m_picture.Bitmap()) {
        const int bw = m_picture.Size().cx, bh = m_picture.Size().cy;
        const int center = (r.left + r.right) / 2;
        if (draw) m_picture.DrawCentred(dc, center, r.top);
        at.Advance(bh);
        if (!m_picture.Credit().IsEmpty()) {
            CString from;
            from.LoadString(IDS_LABEL_FROM);
            from += m_picture.Credit();
            dc.SelectObject(&creditFont);
            dc.SetTextColor(kCreditColor);
            // The credit is right-aligned to end one average character width left of the picture's
            // right edge: a 100-pixel picture centred at 120 with A of 6 ends the credit at x 164.
            CRect cr(r.left, r.top, center + bw / 2 - A, r.bottom);
            // A picture narrower than two margins would turn the rectangle inside out.
            if (cr.right < cr.left) cr.right = cr.left;
            const int h = PlaceText(&dc, from, cr, DT_RIGHT | kTextFormat, draw);
            dc.SetTextColor(kBlack);
            // Only half the credit's height counts toward the content.
            at.Advance(h / 2);
        }
    }
    // The colour and font go back to what the DC had on entry before the layout is recorded.
    dc.SetTextColor(oldColor);
    dc.SelectObject(oldFont);
    EndLayout(at, H);
}

// ---- phrase ----

IMPLEMENT_DYNAMIC(VarloExplainListWnd_C, ScrollingContentWnd_C)

VarloExplainListWnd_C::VarloExplainListWnd_C(DataAccess_C* data, BOOL inDialog) : ExplainListWnd_C(data, inDialog) {}

VarloExplainListWnd_C::~VarloExplainListWnd_C() = default;

void VarloExplainListWnd_C::OpenExplainDlg() {
    if (!m_pRecord) return;
    VarloExplainDlg_C dialog(GetParent(), m_pData, Phrase());
    dialog.DoModal();
}

void VarloExplainListWnd_C::RenderParts(CDC& dc, const TEXTMETRIC& tm, BOOL draw) {
    PhraseRecord* phrase = Phrase();
    const int H = tm.tmHeight;
    // Each part as deep as the client area.
    ContentLayout at = BeginLayout(tm.tmAveCharWidth, 0);

    CFont expressFont, phraseFont;
    // The expression's font is larger in dialog mode.
    MakePointFont(expressFont, nullptr, m_bInDialog ? 150 : 130, 700, FALSE, u"");
    MakePointFont(phraseFont, nullptr, 110, 400, TRUE, u"");
    CFont* oldFont = dc.SelectObject(&expressFont);

    // Dialog mode starts two text lines down.
    if (m_bInDialog) at.Advance(2 * H);
    if (!IsEmptyText(phrase->GetExpress())) {
        at.Advance(PlaceText(&dc, phrase->GetExpress(), at.r, kTextFormat, draw));
        // A blank line of text height follows the expression; with no expression neither is added.
        at.Advance(H);
    }
    if (!IsEmptyText(GetName(phrase))) {
        dc.SelectObject(&phraseFont);
        at.Advance(PlaceText(&dc, GetName(phrase), at.r, kTextFormat, draw));
    }
    dc.SelectObject(oldFont);
    EndLayout(at, H / 2);
}
