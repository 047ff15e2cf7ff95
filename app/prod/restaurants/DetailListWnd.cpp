#include "DetailListWnd.h"

#include "CoreHost.h"
#include "PageSupport.h"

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

void DetailListWnd_C::DrawContent(CPaintDC*) {}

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
    m_nPageHeight = 0;
    CRect client;
    GetClientRect(&client);
    const int clientHeight = client.Height();
    const int contentHeight = m_rcContent.bottom - m_rcContent.top;
    int maximum = 0;
    if (contentHeight > clientHeight) {
        m_nPageHeight = clientHeight;
        if (m_nScrollPos >= contentHeight - clientHeight) m_nScrollPos = contentHeight - clientHeight;
        maximum = contentHeight;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = (UINT)m_nPageHeight;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void DetailListWnd_C::Refresh() {
    SendMessage(WM_SETREDRAW, FALSE);
    OnPaint();
    UpdateScrollBar();
    SendMessage(WM_SETREDRAW, TRUE);
}

void DetailListWnd_C::ScrollBy(int delta) {
    int low = 0, high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    if (low == 0 && high == 0) return;
    const int highest = (m_rcContent.bottom - m_rcContent.top) - m_nPageHeight;
    if (m_nScrollPos + delta < 0) delta = -m_nScrollPos;
    else if (m_nScrollPos + delta > highest) delta = highest - m_nScrollPos;
    if (delta == 0) return;
    m_nScrollPos += delta;
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    ScrollWindow(0, -delta);
}

void DetailListWnd_C::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    switch (code) {
    case SB_LINEUP: ScrollBy(-m_nLineStep); break;
    case SB_LINEDOWN: ScrollBy(m_nLineStep); break;
    case SB_PAGEUP: ScrollBy(-m_nPageHeight); break;
    case SB_PAGEDOWN: ScrollBy(m_nPageHeight); break;
    case SB_THUMBTRACK: ScrollBy((int)pos - m_nScrollPos); break;
    default: break;
    }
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
