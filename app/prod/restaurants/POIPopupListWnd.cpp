#include "POIPopupListWnd.h"

IMPLEMENT_DYNAMIC(POIPopupListWnd_V, CWnd)

BEGIN_MESSAGE_MAP(POIPopupListWnd_V, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

POIPopupListWnd_V::POIPopupListWnd_V() = default;

POIPopupListWnd_V::~POIPopupListWnd_V() = default;

BOOL POIPopupListWnd_V::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CWnd::PreCreateWindow(cs)) return FALSE;
    // Unlike the other self-drawn windows the strip keeps its border.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                       (HBRUSH)(UINT_PTR)(COLOR_WINDOW + 1), nullptr);
    return TRUE;
}

int POIPopupListWnd_V::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    return 0;
}

void POIPopupListWnd_V::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    UpdateScrollBar();
}

void POIPopupListWnd_V::OnPaint() {
    CPaintDC dc(this);
    DrawContent(&dc);
}

void POIPopupListWnd_V::UpdateScrollBar() {
    m_nPageHeight = 0;
    m_nScrollPos = 0;
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const int clientHeight = client.Height();
    const int contentHeight = m_rcContent.bottom - m_rcContent.top;
    int maximum = 0;
    if (clientHeight < contentHeight) {
        m_nPageHeight = clientHeight;
        maximum = contentHeight;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = (UINT)m_nPageHeight;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void POIPopupListWnd_V::ScrollBy(int delta) {
    int minimum = 0, maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    if (minimum == 0 && maximum == 0) return;
    const int highest = (m_rcContent.bottom - m_rcContent.top) - m_nPageHeight;
    if (m_nScrollPos + delta < 0)
        delta = -m_nScrollPos;
    else if (m_nScrollPos + delta > highest)
        delta = highest - m_nScrollPos;
    if (delta == 0) return;
    m_nScrollPos += delta;
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    ScrollWindow(0, -delta);
}

void POIPopupListWnd_V::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    switch (code) {
    case SB_LINEUP: ScrollBy(-m_nLineStep); break;
    case SB_LINEDOWN: ScrollBy(m_nLineStep); break;
    case SB_PAGEUP: ScrollBy(-m_nPageHeight); break;
    case SB_PAGEDOWN: ScrollBy(m_nPageHeight); break;
    case SB_THUMBTRACK: ScrollBy((int)pos - m_nScrollPos); break;
    default: break;
    }
}
