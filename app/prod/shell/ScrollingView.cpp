/*
 * Keeps a window's vertical bar and the pixel offset pos in step. The bar setters derive range and
 * page from a content height, re-measuring wrapped content until the client width settles. The
 * scroll helpers clamp a delta to the last page before moving bar and pixels.
 */
#include "ScrollingView.h"

namespace {

int ClientWidth(CWnd* wnd) {
    CRect client;
    wnd->GetClientRect(&client);
    return client.Width();
}

}  // namespace

int SetContentScrollBar(CWnd* wnd, int contentHeight, int& pos) {
    CRect client;
    wnd->GetClientRect(&client);
    const int clientHeight = client.Height();
    int pageHeight = 0;
    int maximum = 0;
    if (clientHeight < contentHeight) {
        pageHeight = clientHeight;
        maximum = contentHeight;
        // With client 200 and content 500 the last page starts at 300, so pos 350 becomes 300;
        // content that fits gets range and page 0, with pos sent unchanged.
        if (pos >= contentHeight - clientHeight) pos = contentHeight - clientHeight;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = (UINT)pageHeight;
    info.nPos = pos;
    wnd->SetScrollInfo(SB_VERT, &info, TRUE);
    return pageHeight;
}

int SetWrappedContentScrollBar(CWnd* wnd, const RECT& content, const std::function<void()>& measure, int& pos) {
    int pageHeight = 0;
    // Narrower text wraps no shorter, so the bar that the narrowed text is measured for stays;
    // the bound only keeps a layout that did otherwise from showing and hiding it for ever.
    for (int round = 0; round < 3; ++round) {
        const int width = ClientWidth(wnd);
        if (content.right - content.left != width) measure();
        pageHeight = SetContentScrollBar(wnd, content.bottom - content.top, pos);
        // An unchanged width means the bar neither appeared nor vanished, so the measure holds.
        if (ClientWidth(wnd) == width) break;
    }
    return pageHeight;
}

void ScrollContentBy(CWnd* wnd, int delta, int contentHeight, int pageHeight, int& pos) {
    int minimum = 0, maximum = 0;
    wnd->GetScrollRange(SB_VERT, &minimum, &maximum);
    // A 0 to 0 range is how SetContentScrollBar marks content that fits.
    if (minimum == 0 && maximum == 0) return;
    const int last = contentHeight - pageHeight;
    if (pos + delta < 0)
        delta = -pos;
    else if (pos + delta > last)
        delta = last - pos;
    if (delta == 0) return;
    pos += delta;
    wnd->SetScrollPos(SB_VERT, pos, TRUE);
    // For example, pos 100, delta 40 and last 120 give delta 20 and pos 120, with the pixels moved
    // up 20.
    wnd->ScrollWindow(0, -delta);
}

void ScrollContentByBar(CWnd* wnd, UINT code, UINT thumb, int lineStep, int contentHeight, int pageHeight,
                        int& pos) {
    int delta = 0;
    switch (code) {
    case SB_LINEUP: delta = -lineStep; break;
    case SB_LINEDOWN: delta = lineStep; break;
    case SB_PAGEUP: delta = -pageHeight; break;
    case SB_PAGEDOWN: delta = pageHeight; break;
    // The absolute thumb position becomes a delta so the same clamp applies.
    case SB_THUMBTRACK: delta = (int)thumb - pos; break;
    default: return;
    }
    ScrollContentBy(wnd, delta, contentHeight, pageHeight, pos);
}
