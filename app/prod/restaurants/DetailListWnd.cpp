#include "DetailListWnd.h"

#include "CoreHost.h"
#include "PageSupport.h"
#include "ScrollingView.h"

IMPLEMENT_DYNAMIC(DetailListWnd_C, CWnd)

BEGIN_MESSAGE_MAP(DetailListWnd_C, CWnd)
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_STANDIN_DESCRIBE, OnDescribe)
END_MESSAGE_MAP()

DetailListWnd_C::DetailListWnd_C() = default;

DetailListWnd_C::~DetailListWnd_C() = default;

BOOL DetailListWnd_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

void DetailListWnd_C::DrawContent(CDC*) {}

void DetailListWnd_C::DescribeContent(std::string*) {}

void DetailListWnd_C::OnSetFocus(CWnd* oldWnd) { CWnd::OnSetFocus(oldWnd); }

void DetailListWnd_C::OnPaint() {
    CPaintDC dc(this);
    DrawContent(&dc);
}

void DetailListWnd_C::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    UpdateScrollBar();
}

void DetailListWnd_C::UpdateScrollBar() {
    if (!m_hWnd) return;
    m_nPageHeight = SetWrappedContentScrollBar(this, m_rcContent, [this] { Measure(); }, m_nScrollPos);
}

// The content is laid out as a paint lays it out, into a memory DC of the window's fonts: a
// paint begun outside WM_PAINT would take the window's pending update with it, such as the frame
// of a bar just shown.
void DetailListWnd_C::Measure() {
    CClientDC screen(this);
    CDC dc;
    if (!dc.CreateCompatibleDC(&screen)) return;
    DrawContent(&dc);
}

void DetailListWnd_C::Refresh() {
    SendMessage(WM_SETREDRAW, FALSE);
    Measure();
    UpdateScrollBar();
    SendMessage(WM_SETREDRAW, TRUE);
}

void DetailListWnd_C::ScrollBy(int delta) {
    ScrollContentBy(this, delta, m_rcContent.bottom - m_rcContent.top, m_nPageHeight, m_nScrollPos);
}

void DetailListWnd_C::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    ScrollContentByBar(this, code, pos, m_nLineStep, m_rcContent.bottom - m_rcContent.top, m_nPageHeight,
                       m_nScrollPos);
}

void DetailListWnd_C::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    switch (ch) {
    case VK_RETURN:
    case VK_LEFT:
    case VK_RIGHT:
        if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CDialog)))
            static_cast<CDialog*>(parent)->EndDialog(IDOK);
        return;
    case VK_UP: ScrollBy(-m_nLineStep); break;
    case VK_DOWN: ScrollBy(m_nLineStep); break;
    default: break;
    }
    CWnd::OnKeyDown(ch, repeat, flags);
}

// A tap on the content does nothing.
void DetailListWnd_C::OnLButtonUp(UINT, CPoint) {}

LRESULT DetailListWnd_C::OnDescribe(WPARAM, LPARAM lParam) {
    auto* out = reinterpret_cast<std::string*>(lParam);
    if (!out) return 0;
    DescribeContent(out);
    int low = 0, high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    *out += "  scroll pos=" + std::to_string(m_nScrollPos) + " range=" + std::to_string(low) + ".." +
            std::to_string(high) + " page=" + std::to_string(m_nPageHeight) +
            " content=" + std::to_string(m_rcContent.bottom - m_rcContent.top) + "\n";
    return 0;
}
