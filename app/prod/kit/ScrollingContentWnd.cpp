#include "ScrollingContentWnd.h"

#include <algorithm>
#include <climits>

#include "CoreHost.h"
#include "PageSupport.h"

IMPLEMENT_DYNAMIC(ScrollingContentWnd_C, CWnd)

BEGIN_MESSAGE_MAP(ScrollingContentWnd_C, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_STANDIN_DESCRIBE, OnDescribe)
END_MESSAGE_MAP()

ScrollingContentWnd_C::ScrollingContentWnd_C(const Behaviour& behaviour) : m_behaviour(behaviour) {}

ScrollingContentWnd_C::~ScrollingContentWnd_C() = default;

BOOL ScrollingContentWnd_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

// ---- laying out ----

ScrollingContentWnd_C::ContentLayout ScrollingContentWnd_C::BeginLayout(int indent, int extraDepth) const {
    ContentLayout at;
    GetClientRect(&at.client);
    at.r.SetRect(at.client.left + indent, at.client.top - m_nScrollPos, at.client.right,
                 at.client.bottom + extraDepth - m_nScrollPos);
    return at;
}

void ScrollingContentWnd_C::EndLayout(const ContentLayout& at, int margin) {
    m_rcContent = RECT{at.client.left, at.client.top, at.client.right, at.height + margin};
}

void ScrollingContentWnd_C::EndEmptyLayout() { m_rcContent = RECT{0, 0, 0, 0}; }

void ScrollingContentWnd_C::LayOut(CDC& dc, BOOL draw) {
    // The metrics of the font the DC holds before the view selects any of its own.
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    m_nLineStep = LineStepFor(tm);
    DrawContent(&dc, tm, draw);
}

void ScrollingContentWnd_C::OnPaint() {
    CPaintDC dc(this);
    LayOut(dc, TRUE);
}

// Measured on a client DC: a paint begun outside WM_PAINT would take the window's pending update
// with it, such as the frame of a bar just shown.
void ScrollingContentWnd_C::Measure() {
    CClientDC dc(this);
    LayOut(dc, FALSE);
}

// ---- the bar ----

void ScrollingContentWnd_C::Refresh() {
    SetRedraw(FALSE);
    UpdateScrollBar();
    SetRedraw(TRUE);
}

void ScrollingContentWnd_C::ShowFromTop() {
    m_nScrollPos = 0;
    if (!m_hWnd) return;
    Refresh();
    Invalidate(TRUE);
}

int ScrollingContentWnd_C::LastPos() const {
    return m_nPageHeight > 0 ? std::max(0, ContentHeight() - m_nPageHeight) : 0;
}

int ScrollingContentWnd_C::ClampPos(int pos) const { return std::clamp(pos, 0, LastPos()); }

void ScrollingContentWnd_C::SetBarFromContent() {
    CRect client;
    GetClientRect(&client);
    const int clientHeight = client.Height();
    const int contentHeight = ContentHeight();
    // Content that fits has no page and shows from its top: no key or bar could bring a cut-off
    // top back.
    m_nPageHeight = clientHeight < contentHeight ? clientHeight : 0;
    const int maximum = m_nPageHeight > 0 ? contentHeight : 0;
    m_nScrollPos = ClampPos(m_nScrollPos);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = (UINT)m_nPageHeight;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void ScrollingContentWnd_C::UpdateScrollBar() { SetBar(FALSE); }

BOOL ScrollingContentWnd_C::AtLastPage() const { return m_nPageHeight > 0 && m_nScrollPos >= LastPos(); }

void ScrollingContentWnd_C::SetBar(BOOL toLastPage) {
    if (m_bSettingBar) return;
    if (m_behaviour.topOnNewBar) m_nScrollPos = 0;
    if (!m_hWnd) return;
    m_bSettingBar = TRUE;
    // Setting the bar for the content measured across the whole width pulls the position back to
    // that content's last page; the content beside the bar may be taller, and its own last page
    // is the one the position is held to.
    const int wanted = toLastPage && !m_behaviour.topOnNewBar ? INT_MAX : m_nScrollPos;
    // Without the bar first: what a bar shown for the content before would narrow must not
    // decide whether this content needs one.
    m_rcContent = RECT{0, 0, 0, 0};
    SetBarFromContent();
    Measure();
    CRect client;
    GetClientRect(&client);
    if (ContentHeight() > client.Height()) {
        // The bar comes and narrows the client area; text wrapped narrower is no shorter, so
        // the content measured beside the bar still needs it.
        SetBarFromContent();
        Measure();
        m_nScrollPos = wanted;
        SetBarFromContent();
    }
    m_bSettingBar = FALSE;
}

void ScrollingContentWnd_C::ScrollBy(int delta) {
    ScrollTo((int)std::clamp((long long)m_nScrollPos + delta, (long long)INT_MIN, (long long)INT_MAX));
}

void ScrollingContentWnd_C::ScrollTo(int pos) {
    int minimum = 0, maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    if (minimum == 0 && maximum == 0) return;
    const int delta = ClampPos(pos) - m_nScrollPos;
    if (delta == 0) return;
    m_nScrollPos += delta;
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    ScrollWindow(0, -delta);
}

// ---- messages ----

void ScrollingContentWnd_C::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The content wraps at the new width: what was measured at the old one no longer holds. The
    // last page shown stays the last, so that a turn and a turn back end where they began.
    SetBar(AtLastPage());
}

void ScrollingContentWnd_C::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    switch (code) {
    case SB_LINEUP: ScrollBy(-m_nLineStep); break;
    case SB_LINEDOWN: ScrollBy(m_nLineStep); break;
    case SB_PAGEUP: ScrollBy(-m_nPageHeight); break;
    case SB_PAGEDOWN: ScrollBy(m_nPageHeight); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo((int)pos); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(LastPos()); break;
    default: break;
    }
}

void ScrollingContentWnd_C::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (m_behaviour.keys != kNoKeys) {
        switch (ch) {
        case VK_RETURN:
        case VK_LEFT:
        case VK_RIGHT:
            if (m_behaviour.keys == kScrollAndCloseKeys) {
                if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CDialog)))
                    static_cast<CDialog*>(parent)->EndDialog(IDOK);
                return;
            }
            break;
        case VK_UP: ScrollBy(-m_nLineStep); break;
        case VK_DOWN: ScrollBy(m_nLineStep); break;
        default: break;
        }
    }
    CWnd::OnKeyDown(ch, repeat, flags);
}

void ScrollingContentWnd_C::DescribeContent(std::string&) {}

LRESULT ScrollingContentWnd_C::OnDescribe(WPARAM, LPARAM lParam) {
    auto* out = reinterpret_cast<std::string*>(lParam);
    if (!out) return 0;
    DescribeContent(*out);
    int low = 0, high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    *out += "  scroll pos=" + std::to_string(m_nScrollPos) + " range=" + std::to_string(low) + ".." +
            std::to_string(high) + " page=" + std::to_string(m_nPageHeight) +
            " content=" + std::to_string(ContentHeight()) + " step=" + std::to_string(m_nLineStep) + "\n";
    return 0;
}
