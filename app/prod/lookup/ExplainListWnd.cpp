#include "ExplainListWnd.h"

#include <cstdio>
#include <string>

#include "ExplainDlg.h"
#include "GuidePicture.h"
#include "PageSupport.h"
#include "ScrollingView.h"
#include "resource.h"

namespace {

// A font of the views: zero but for size (tenths of a point), weight, slant and face.
void MakeViewFont(CFont& font, int tenths, int weight, BOOL italic, const char16_t* face) {
    LOGFONT lf{};
    lf.lfHeight = tenths;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)(italic ? 1 : 0);
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    font.CreatePointFontIndirect(&lf);
}

BOOL IsEmptyText(const char16_t* text) { return !text || !text[0]; }

constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kHeadwordColor = 0x00000080;
constexpr COLORREF kRegionColor = 0x00003399;
constexpr COLORREF kWordColor = 0x00A00000;
constexpr COLORREF kCreditColor = 0x00808080;

}  // namespace

// ---- shared ----

BEGIN_MESSAGE_MAP(ExplainListWnd_C, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_STANDIN_DESCRIBE, OnDescribe)
END_MESSAGE_MAP()

ExplainListWnd_C::ExplainListWnd_C(DataAccess_C* data, BOOL inDialog)
    : m_pData(data), m_bInDialog((BYTE)(inDialog ? 1 : 0)) {}

ExplainListWnd_C::~ExplainListWnd_C() = default;

BOOL ExplainListWnd_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

int ExplainListWnd_C::DrawPart(CDC& dc, LPCWSTR text, const RECT& r, UINT format, BOOL draw) {
    RECT part = r;
    if (draw) return dc.DrawText(text, -1, &part, format);
    return dc.DrawText(text, -1, &part, format | DT_CALCRECT);
}

int ExplainListWnd_C::PartBottom(int top, int extra) const {
    CRect client;
    GetClientRect(&client);
    return top + client.Height() + extra;
}

void ExplainListWnd_C::Render(CDC& dc, BOOL draw) {
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    m_nLineStep = LineStep(tm);
    if (!m_pRecord) {
        // Nothing shown: nothing to scroll either.
        m_rcContent.SetRect(0, 0, 0, 0);
        return;
    }
    Layout at;
    GetClientRect(&at.client);
    at.r.SetRect(at.client.left + tm.tmAveCharWidth, at.client.top - m_nScrollPos, at.client.right, 0);
    int margin = RenderParts(dc, tm, at, draw);
    m_rcContent.SetRect(at.client.left, at.client.top, at.client.right, at.height + margin);
}

void ExplainListWnd_C::OnPaint() {
    CPaintDC dc(this);
    Render(dc, TRUE);
}

void ExplainListWnd_C::Measure() {
    CClientDC dc(this);
    Render(dc, FALSE);
}

void ExplainListWnd_C::Refresh() {
    SetRedraw(FALSE);
    Measure();
    UpdateScrollBar();
    SetRedraw(TRUE);
}

void ExplainListWnd_C::UpdateScrollBar() {
    m_nPageHeight = SetWrappedContentScrollBar(this, m_rcContent, [this] { Measure(); }, m_nScrollPos);
}

void ExplainListWnd_C::ScrollBy(int delta) {
    ScrollContentBy(this, delta, m_rcContent.bottom - m_rcContent.top, m_nPageHeight, m_nScrollPos);
}

void ExplainListWnd_C::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    UpdateScrollBar();
}

void ExplainListWnd_C::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    ScrollContentByBar(this, code, pos, m_nLineStep, m_rcContent.bottom - m_rcContent.top, m_nPageHeight,
                       m_nScrollPos);
}

void ExplainListWnd_C::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    switch (ch) {
    case VK_RETURN:
    case VK_LEFT:
    case VK_RIGHT:
        if (m_bInDialog) {
            if (auto* dialog = dynamic_cast<CDialog*>(GetParent())) dialog->EndDialog(IDOK);
            return;
        }
        break;
    case VK_UP: ScrollBy(-m_nLineStep); break;
    case VK_DOWN: ScrollBy(m_nLineStep); break;
    default: break;
    }
    CWnd::OnKeyDown(ch, repeat, flags);
}

// A tap in the view does nothing.
void ExplainListWnd_C::OnLButtonUp(UINT, CPoint) {}

LRESULT ExplainListWnd_C::OnDescribe(WPARAM, LPARAM lParam) {
    auto* out = (std::string*)lParam;
    if (!out) return 0;
    char line[160];
    if (m_pRecord)
        snprintf(line, sizeof line, "  record=%s %u\n", RecordKind(), (unsigned)m_pRecord->id);
    else
        snprintf(line, sizeof line, "  record=none\n");
    *out += line;
    int minPos = 0, maxPos = 0;
    GetScrollRange(SB_VERT, &minPos, &maxPos);
    snprintf(line, sizeof line, "  scroll pos=%d range=%d..%d page=%d step=%d content=%d\n", m_nScrollPos, minPos,
             maxPos, m_nPageHeight, m_nLineStep, (int)(m_rcContent.bottom - m_rcContent.top));
    *out += line;
    return 0;
}

// ---- food ----

EngExplainListWnd_C::EngExplainListWnd_C(DataAccess_C* data, BOOL inDialog) : ExplainListWnd_C(data, inDialog) {
    m_hRateIcon = (HICON)LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_RATING), IMAGE_ICON, 0, 0, 0);
}

EngExplainListWnd_C::~EngExplainListWnd_C() {
    ReleasePicture();
    if (m_hRateIcon) DestroyIcon(m_hRateIcon);
}

void EngExplainListWnd_C::OpenExplainDlg() {
    if (!m_pRecord) return;
    EngExplainDlg_C dialog(GetParent(), m_pData, Food());
    dialog.DoModal();
}

int EngExplainListWnd_C::DrawRateIcons(CDC* dc, int rate, int x, int y) {
    int w = m_nIconSize;
    int count = rate == 1 ? 1 : rate == 2 ? 2 : (rate >= 3 && rate <= 5) ? 3 : 0;
    if (m_hRateIcon)
        for (int i = 0; i < count; ++i)
            ::DrawIconEx(dc->m_hDC, x + i * (w + 3), y, m_hRateIcon, 0, 0, 0, nullptr, DI_NORMAL);
    return w;
}

void EngExplainListWnd_C::ReleasePicture() {
    if (m_hPicture) DeleteObject(m_hPicture);
    m_hPicture = nullptr;
    m_strCredit.Empty();
    m_pPictureOf = nullptr;
    m_bPictureLoaded = FALSE;
}

void EngExplainListWnd_C::LoadPicture() {
    const FoodRecord* food = Food();
    if (m_bPictureLoaded && m_pPictureOf == food) return;
    ReleasePicture();
    m_pPictureOf = food;
    m_bPictureLoaded = TRUE;
    if (!food) return;
    // The record leaves the credit alone when it has no picture at all.
    const char16_t* credit = nullptr;
    const char16_t* path = food->GetPicturePath(&credit);
    if (IsEmptyText(path)) return;
    // The path and the credit are the store's until its next look-up: copy what is kept.
    m_strCredit = IsEmptyText(credit) ? u"" : credit;
    m_hPicture = LoadGuidePicture(path, TABLE_PICTURE, food->pictureId);
}

int EngExplainListWnd_C::RenderParts(CDC& dc, const TEXTMETRIC& tm, Layout& at, BOOL draw) {
    FoodRecord* food = Food();
    const int A = tm.tmAveCharWidth;
    const int H = tm.tmHeight;
    CRect& r = at.r;
    auto advance = [&](int h) { at.Advance(h); };
    auto bound = [&]() { r.bottom = PartBottom(r.top, m_nLineStep); };

    CFont headFont, textFont, wordFont, creditFont;
    MakeViewFont(headFont, 120, 700, FALSE, u"Times New Roman");
    MakeViewFont(textFont, 110, 700, FALSE, u"Times New Roman");
    MakeViewFont(wordFont, 100, 700, TRUE, u"Times New Roman");
    MakeViewFont(creditFont, 70, 400, TRUE, u"Times New Roman");
    CFont* oldFont = dc.SelectObject(&headFont);
    COLORREF oldColor = dc.GetTextColor();

    if (m_bInDialog) {
        dc.SetTextColor(kHeadwordColor);
        bound();
        int h = DrawPart(dc, GetName(food), r, DT_WORDBREAK | DT_NOPREFIX, draw);
        dc.SetTextColor(kBlack);
        advance(h);
        r.left += 2 * A;
    }
    if (food->GetRate() != 0) {
        int h = draw ? DrawRateIcons(&dc, food->GetRate(), r.left, r.top) : m_nIconSize;
        advance(h);
    }
    if (!IsEmptyText(food->GetExplain())) {
        dc.SelectObject(&textFont);
        bound();
        advance(DrawPart(dc, food->GetExplain(), r, DT_WORDBREAK | DT_NOPREFIX, draw));
    }
    const char16_t* region = food->GetAreaName();
    if (!IsEmptyText(region)) {
        CString text(u"(");
        text += region;
        text += u")";
        dc.SelectObject(&textFont);
        dc.SetTextColor(kRegionColor);
        bound();
        int h = DrawPart(dc, text, r, DT_WORDBREAK | DT_NOPREFIX, draw);
        dc.SetTextColor(kBlack);
        advance(h);
    }
    if (!IsEmptyText(food->GetWord())) {
        dc.SelectObject(&wordFont);
        dc.SetTextColor(kWordColor);
        bound();
        int h = DrawPart(dc, food->GetWord(), r, DT_WORDBREAK | DT_NOPREFIX, draw);
        dc.SetTextColor(kBlack);
        advance(h);
    }
    // A blank line, then the picture across the whole width.
    r.left = at.client.left;
    advance(H);

    LoadPicture();
    if (m_hPicture) {
        BITMAP bm{};
        ::GetObject(m_hPicture, sizeof bm, &bm);
        int bw = bm.bmWidth, bh = bm.bmHeight;
        int center = (r.left + r.right) / 2;
        if (draw) {
            CDC memDC;
            if (memDC.CreateCompatibleDC(&dc)) {
                HGDIOBJ oldBitmap = memDC.SelectObject(m_hPicture);
                dc.BitBlt(center - bw / 2, r.top, bw, bh, &memDC, 0, 0, SRCCOPY);
                memDC.SelectObject(oldBitmap);
                memDC.DeleteDC();
            }
        }
        advance(bh);
        if (!m_strCredit.IsEmpty()) {
            CString from;
            from.LoadString(IDS_LABEL_FROM);
            from += m_strCredit;
            dc.SelectObject(&creditFont);
            dc.SetTextColor(kCreditColor);
            bound();
            CRect cr(r.left, r.top, center + bw / 2 - A, r.bottom);
            // A picture narrower than two margins would turn the rectangle inside out.
            if (cr.right < cr.left) cr.right = cr.left;
            int h = DrawPart(dc, from, cr, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX, draw);
            dc.SetTextColor(kBlack);
            advance(h / 2);
        }
    }
    dc.SetTextColor(oldColor);
    dc.SelectObject(oldFont);
    return H;
}

// ---- phrase ----

IMPLEMENT_DYNAMIC(VarloExplainListWnd_C, CWnd)

VarloExplainListWnd_C::VarloExplainListWnd_C(DataAccess_C* data, BOOL inDialog) : ExplainListWnd_C(data, inDialog) {}

VarloExplainListWnd_C::~VarloExplainListWnd_C() = default;

void VarloExplainListWnd_C::OpenExplainDlg() {
    if (!m_pRecord) return;
    VarloExplainDlg_C dialog(GetParent(), m_pData, Phrase());
    dialog.DoModal();
}

int VarloExplainListWnd_C::RenderParts(CDC& dc, const TEXTMETRIC& tm, Layout& at, BOOL draw) {
    PhraseRecord* phrase = Phrase();
    const int H = tm.tmHeight;
    CRect& r = at.r;
    auto advance = [&](int h) { at.Advance(h); };

    CFont expressFont, phraseFont;
    MakeViewFont(expressFont, m_bInDialog ? 150 : 130, 700, FALSE, u"");
    MakeViewFont(phraseFont, 110, 400, TRUE, u"");
    CFont* oldFont = dc.SelectObject(&expressFont);

    if (m_bInDialog) advance(2 * H);
    if (!IsEmptyText(phrase->GetExpress())) {
        r.bottom = PartBottom(r.top, 0);
        advance(DrawPart(dc, phrase->GetExpress(), r, DT_WORDBREAK | DT_NOPREFIX, draw));
        advance(H);
    }
    if (!IsEmptyText(GetName(phrase))) {
        dc.SelectObject(&phraseFont);
        r.bottom = PartBottom(r.top, 0);
        advance(DrawPart(dc, GetName(phrase), r, DT_WORDBREAK | DT_NOPREFIX, draw));
    }
    dc.SelectObject(oldFont);
    return H / 2;
}
