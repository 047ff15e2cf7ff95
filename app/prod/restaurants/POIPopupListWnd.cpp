#include "POIPopupListWnd.h"

#include "ScrollingView.h"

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
    // The content wraps at the new width: what was measured at the old one no longer holds.
    MeasureAndUpdateScrollBar();
}

void POIPopupListWnd_V::OnPaint() {
    CPaintDC dc(this);
    DrawContent(&dc);
}

void POIPopupListWnd_V::UpdateScrollBar() {
    m_nPageHeight = 0;
    m_nScrollPos = 0;
    if (!m_hWnd) return;
    m_nPageHeight = SetWrappedContentScrollBar(this, m_rcContent, [this] { MeasureContent(); }, m_nScrollPos);
}

void POIPopupListWnd_V::MeasureAndUpdateScrollBar() {
    if (!m_hWnd) return;
    MeasureContent();
    UpdateScrollBar();
}

void POIPopupListWnd_V::Describe(std::string& out) {
    DescribeContent(out);
    int minimum = 0, maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    out += minimum == maximum ? " bar=none" : " bar=" + std::to_string(minimum) + ".." + std::to_string(maximum);
}

void POIPopupListWnd_V::ScrollBy(int delta) {
    ScrollContentBy(this, delta, m_rcContent.bottom - m_rcContent.top, m_nPageHeight, m_nScrollPos);
}

void POIPopupListWnd_V::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    ScrollContentByBar(this, code, pos, m_nLineStep, m_rcContent.bottom - m_rcContent.top, m_nPageHeight,
                       m_nScrollPos);
}
