// A window's own scroll bars, vertical and horizontal: their state, look and the pointer on
// them. The horizontal bar is laid out and drawn as the vertical one with x and y swapped.
#include <algorithm>

#include "CoreState.h"

int ScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

int ScrollBarHeight() { return GetSystemMetrics(SM_CYHSCROLL); }

// The vertical bar stops above the horizontal one; the square between their ends stays the
// window's.
RECT VScrollRectInWindow(const Window* w) {
    // Coordinates are relative to the window, inside the border b. The max calls keep the left
    // edge and the bottom from crossing the border when the window is too small for the bar.
    int b = BorderWidth(w);
    int width = w->rect.right - w->rect.left;
    int height = w->rect.bottom - w->rect.top - (w->hscroll.shown ? ScrollBarHeight() : 0);
    return RECT{std::max(b, width - b - ScrollBarWidth()), b, width - b, std::max(b, height - b)};
}

RECT HScrollRectInWindow(const Window* w) {
    int b = BorderWidth(w);
    // The width loses the vertical bar's width, so the two bars leave a square between their ends
    // that DrawScrollBar fills.
    int width = w->rect.right - w->rect.left - (w->vscroll.shown ? ScrollBarWidth() : 0);
    int height = w->rect.bottom - w->rect.top;
    return RECT{b, std::max(b, height - b - ScrollBarHeight()), std::max(b, width - b), height - b};
}

static bool Horizontal(int bar) { return bar == SB_HORZ; }

static ScrollBarState& StateOf(Window* w, int bar) { return Horizontal(bar) ? w->hscroll : w->vscroll; }

static const ScrollBarState& StateOf(const Window* w, int bar) {
    return Horizontal(bar) ? w->hscroll : w->vscroll;
}

static UINT ScrollMessage(int bar) { return Horizontal(bar) ? WM_HSCROLL : WM_VSCROLL; }

// x and y swapped: a horizontal bar's geometry in the vertical bar's terms, and back.
static RECT Swap(const RECT& rc) { return RECT{rc.top, rc.left, rc.bottom, rc.right}; }

static POINT Swap(POINT pt) { return POINT{pt.y, pt.x}; }

static bool Scrollable(const ScrollBarState& s) {
    // The bar can scroll when the range holds more than one value and the page does not exceed max
    // - min. For example, min 0, max 9 and page 10 cannot scroll, because 10 > 9.
    return s.min < s.max && s.page <= (UINT)(s.max - s.min);
}

// The highest position the thumb can take.
static int MaxPos(const ScrollBarState& s) {
    // With a page, the highest position shows the last full page. For example, min 0, max 99 and
    // page 10 give 99 - 10 + 1 = 90.
    return s.page ? std::max(s.min, s.max - (int)s.page + 1) : s.max;
}

enum BarPart { PartNone, PartUp, PartDown, PartPageUp, PartPageDown, PartThumb };

struct BarLayout {
    RECT bar, up, down, track, thumb;
    bool hasThumb;
};

// The bar's parts in the vertical bar's terms (a horizontal bar's come swapped).
static BarLayout Layout(const Window* w, int bar, int pos) {
    const ScrollBarState& s = StateOf(w, bar);
    BarLayout l{};
    // A horizontal bar is swapped into vertical terms, so the rest of Layout measures only along
    // y.
    l.bar = Horizontal(bar) ? Swap(HScrollRectInWindow(w)) : VScrollRectInWindow(w);
    int sbw = l.bar.right - l.bar.left;
    int height = l.bar.bottom - l.bar.top;
    // The arrows are square unless the bar is shorter than two widths; then each arrow takes half
    // the length.
    int arrow = std::min(sbw, height / 2);
    l.up = RECT{l.bar.left, l.bar.top, l.bar.right, l.bar.top + arrow};
    l.down = RECT{l.bar.left, l.bar.bottom - arrow, l.bar.right, l.bar.bottom};
    l.track = RECT{l.bar.left, l.up.bottom, l.bar.right, l.down.top};
    int trackLen = l.track.bottom - l.track.top;
    int minThumb = std::max(6, sbw / 2);
    // There is no thumb when the range cannot scroll or the track is shorter than the smallest
    // thumb. Without a thumb, presses on the track do nothing.
    if (Scrollable(s) && trackLen >= minThumb) {
        long long total = (long long)s.max - s.min + 1;
        // The thumb takes the page's share of the track. For example, track 100, page 10 and range
        // 0..99 give 100*10/100 = 10. Without a page, the thumb is as long as the bar is wide.
        int thumbLen = s.page ? (int)(trackLen * (long long)s.page / total) : sbw;
        thumbLen = std::clamp(thumbLen, minThumb, trackLen);
        int span = MaxPos(s) - s.min;
        // pos is mapped linearly from min..MaxPos onto 0..trackLen-thumbLen. For example, pos 45,
        // MaxPos 90, track 100 and thumb 10 give an offset of 45*90/90 = 45.
        int off = span > 0 ? (int)((long long)(pos - s.min) * (trackLen - thumbLen) / span) : 0;
        off = std::clamp(off, 0, trackLen - thumbLen);
        l.thumb = RECT{l.track.left, l.track.top + off, l.track.right, l.track.top + off + thumbLen};
        l.hasThumb = true;
    }
    return l;
}

static bool In(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Fills and frames a rectangle given in the bar's vertical terms.
struct BarPainter {
    HDC dc;
    bool horizontal;
    // Turns a rectangle given in vertical terms back into the real orientation before it is drawn.
    RECT Real(const RECT& rc) const { return horizontal ? Swap(rc) : rc; }
    void Fill(const RECT& rc, int color) const {
        RECT r = Real(rc);
        FillRect(dc, &r, GetSysColorBrush(color));
    }
    void Frame(const RECT& rc) const {
        RECT r = Real(rc);
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    }
};

// An arrow box pointing to the start of the bar (up, or left) or to its end.
static void DrawArrow(const BarPainter& p, const RECT& rc, bool toStart) {
    p.Fill(rc, COLOR_BTNFACE);
    p.Frame(rc);
    int size = std::min(rc.right - rc.left, rc.bottom - rc.top);
    // Draws a triangle about a quarter of the box's side in rows. Row i is 2*half+1 pixels wide,
    // so with toStart the narrow row is first and the triangle points toward the start.
    int rows = std::max(1, size / 4);
    int cx = (rc.left + rc.right) / 2;
    int top = (rc.top + rc.bottom) / 2 - rows / 2;
    for (int i = 0; i < rows; ++i) {
        int half = toStart ? i : rows - 1 - i;
        p.Fill(RECT{cx - half, top + i, cx + half + 1, top + i + 1}, COLOR_BTNTEXT);
    }
}

static void DrawBar(Window* w, HDC dc, int bar) {
    CoreState& g = Core();
    // This count of bar draws is what CoreScrollBarDrawCount reports.
    ++w->scrollBarDraws;
    const ScrollBarState& s = StateOf(w, bar);
    // While this bar's thumb is being dragged, it is drawn at trackPos, so the thumb follows the
    // pointer before the window commits a position.
    bool tracking = g.scrollTrackHwnd == w->handle && g.scrollTrackBar == bar && g.scrollTrackPart == PartThumb;
    BarLayout l = Layout(w, bar, tracking ? s.trackPos : s.pos);
    BarPainter p{dc, Horizontal(bar)};
    p.Fill(l.track, COLOR_SCROLLBAR);
    DrawArrow(p, l.up, true);
    DrawArrow(p, l.down, false);
    if (l.hasThumb) {
        p.Fill(l.thumb, COLOR_BTNFACE);
        p.Frame(l.thumb);
    }
}

void DrawScrollBar(Window* w, HDC dc) {
    if (w->vscroll.shown) DrawBar(w, dc, SB_VERT);
    if (w->hscroll.shown) DrawBar(w, dc, SB_HORZ);
    if (w->vscroll.shown && w->hscroll.shown) {
        RECT v = VScrollRectInWindow(w), h = HScrollRectInWindow(w);
        // The corner square takes the vertical bar's columns and the horizontal bar's rows.
        RECT corner{v.left, h.top, v.right, h.bottom};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// A bar that changed is drawn with the window's next paint, once, however often it changed
// before: a list that refills one entry at a time draws its bar when it is painted, not at every
// entry. Meanwhile the window waits to be painted (drawing switched off or hidden: until it
// draws again), so the bar's column never keeps what was there before.
static void RedrawBar(Window* w) { w->ncDirty = true; }

unsigned CoreScrollBarDrawCount(HWND hwnd) {
    const Window* w = WinFromHandle(hwnd);
    // An unknown handle reads as 0 draws.
    return w ? w->scrollBarDraws : 0;
}

void ScrollBarPress(Window* w, int bar, POINT ptWindow) {
    CoreState& g = Core();
    if (!StateOf(w, bar).shown) return;
    BarLayout l = Layout(w, bar, StateOf(w, bar).pos);
    // ptWindow is in window coordinates. It is swapped for a horizontal bar so the tests below
    // compare along y only.
    POINT pt = Horizontal(bar) ? Swap(ptWindow) : ptWindow;
    int part = PartNone;
    if (In(l.up, pt))
        part = PartUp;
    else if (In(l.down, pt))
        part = PartDown;
    else if (l.hasThumb && In(l.thumb, pt))
        part = PartThumb;
    else if (l.hasThumb && In(l.track, pt))
        part = pt.y < l.thumb.top ? PartPageUp : PartPageDown;
    if (part == PartNone) return;
    // The pressed window, bar and part are kept in the global state, so ScrollBarTrack can route
    // the later pointer messages to this bar.
    g.scrollTrackHwnd = w->handle;
    g.scrollTrackBar = bar;
    g.scrollTrackPart = part;
    if (part == PartThumb) {
        // The grab offset keeps the same point of the thumb under the pointer while dragging. No
        // message is sent until the thumb moves.
        g.scrollThumbGrab = pt.y - l.thumb.top;
        StateOf(w, bar).trackPos = StateOf(w, bar).pos;
        return;
    }
    // SB_LINELEFT and the others have the values of their vertical twins.
    int code = part == PartUp ? SB_LINEUP
               : part == PartDown ? SB_LINEDOWN
               : part == PartPageUp ? SB_PAGEUP
                                    : SB_PAGEDOWN;
    // Arrow and page presses send one scroll message at the press.
    SendTo(w, ScrollMessage(bar), MAKEWPARAM(code, 0), 0);
}

bool ScrollBarTrack(UINT message, POINT ptScreen) {
    CoreState& g = Core();
    // Returns false when no press is being tracked, leaving the message to the caller. Otherwise
    // it returns true and consumes the message.
    if (!g.scrollTrackHwnd) return false;
    HWND h = g.scrollTrackHwnd;
    const int bar = g.scrollTrackBar;
    const UINT scroll = ScrollMessage(bar);
    Window* w = WinFromHandle(h);
    // A new button-down, or the tracked window having gone, ends tracking and leaves the message
    // unhandled.
    if (!w || message == WM_LBUTTONDOWN) {
        g.scrollTrackHwnd = nullptr;
        return false;
    }
    if (g.scrollTrackPart == PartThumb) {
        ScrollBarState& s = StateOf(w, bar);
        if (message == WM_MOUSEMOVE) {
            // The layout is taken at min only to get the track's extent and the thumb's length.
            // room is how far the thumb's top can travel.
            BarLayout l = Layout(w, bar, s.min);
            RECT wr = WindowScreenRect(w);
            POINT pt{ptScreen.x - wr.left, ptScreen.y - wr.top};
            if (Horizontal(bar)) pt = Swap(pt);
            int room = (l.track.bottom - l.track.top) - (l.thumb.bottom - l.thumb.top);
            int offset = pt.y - g.scrollThumbGrab - l.track.top;
            int span = MaxPos(s) - s.min;
            // The would-be thumb top is clamped to 0..room and scaled onto min..MaxPos. For
            // example, offset 45, room 90 and span 90 give min + 45.
            int pos = room > 0 ? s.min + (int)((long long)std::clamp(offset, 0, room) * span / room)
                               : s.min;
            // Only a change of position redraws the bar and sends SB_THUMBTRACK, so pointer moves
            // within one step send nothing.
            if (pos != s.trackPos) {
                s.trackPos = pos;
                RedrawBar(w);
                SendTo(w, scroll, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
            }
            return true;
        }
        // Any message other than a move ends the drag. Tracking is cleared before the messages go
        // out, so a handler's own pointer input is not taken for the drag.
        g.scrollTrackHwnd = nullptr;
        SendTo(w, scroll, MAKEWPARAM(SB_THUMBPOSITION, s.trackPos), 0);
        // The window is looked up again after each send, because the handler may have destroyed
        // it.
        if ((w = WinFromHandle(h)) != nullptr) {
            SendTo(w, scroll, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            if ((w = WinFromHandle(h)) != nullptr) RedrawBar(w);
        }
        return true;
    }
    // For arrow and page presses, moves are swallowed, and the button-up ends tracking with
    // SB_ENDSCROLL.
    if (message == WM_LBUTTONUP) {
        g.scrollTrackHwnd = nullptr;
        SendTo(w, scroll, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

static Window* BarWindow(HWND hwnd, int bar) {
    // Only SB_VERT and SB_HORZ name a bar here. Any other value, SB_CTL and SB_BOTH included,
    // gives null, so the callers fail.
    return bar == SB_VERT || bar == SB_HORZ ? WinFromHandle(hwnd) : nullptr;
}

static void ShowBar(Window* w, int bar, bool show) {
    ScrollBarState& s = StateOf(w, bar);
    if (s.shown == show) return;
    s.shown = show;
    // The style bit follows the shown flag. FrameChanged is called because showing or hiding the
    // bar changes the client area.
    const DWORD bit = Horizontal(bar) ? WS_HSCROLL : WS_VSCROLL;
    if (show)
        w->style |= bit;
    else
        w->style &= ~bit;
    FrameChanged(w);
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    Window* w = BarWindow(hwnd, bar);
    if (!w || !info) return 0;
    ScrollBarState& s = StateOf(w, bar);
    if (info->fMask & SIF_RANGE) {
        s.min = info->nMin;
        // max is raised to min when it is given below it, so the range is never inverted.
        s.max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) s.page = info->nPage;
    if (info->fMask & SIF_POS) s.pos = info->nPos;
    long long total = (long long)s.max - s.min + 1;
    // A page larger than the number of values is cut down to it. For example, range 0..9 with page
    // 50 becomes page 10; MaxPos is then max(0, 0) = 0, and the position clamps to 0.
    if ((long long)s.page > total) s.page = (UINT)total;
    s.pos = std::clamp(s.pos, s.min, MaxPos(s));
    // SIF_DISABLENOSCROLL keeps an already shown bar shown when the range stops being scrollable,
    // but it never shows a hidden one.
    bool show = Scrollable(s) || ((info->fMask & SIF_DISABLENOSCROLL) && s.shown);
    HWND h = hwnd;
    if (show != s.shown) {
        ShowBar(w, bar, show);
        // ShowBar can reach the window's handlers, so the window is looked up again before it is
        // touched.
        w = WinFromHandle(h);
        if (!w) return 0;
        if (show) RedrawBar(w);
    } else if (redraw && s.shown) {
        RedrawBar(w);
    }
    // Returns the position after clamping, which can differ from the nPos passed in.
    return StateOf(w, bar).pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    Window* w = BarWindow(hwnd, bar);
    if (!w || !info) return FALSE;
    const ScrollBarState& s = StateOf(w, bar);
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.min;
        info->nMax = s.max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s.page;
    if (info->fMask & SIF_POS) info->nPos = s.pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.trackPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    Window* w = BarWindow(hwnd, bar);
    if (!w) return 0;
    // The previous position is read before the set, and that value is what is returned.
    int prev = StateOf(w, bar).pos;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return prev;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = BarWindow(hwnd, bar);
    return w ? StateOf(w, bar).pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (!BarWindow(hwnd, bar)) return FALSE;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    Window* w = BarWindow(hwnd, bar);
    // The outputs are zeroed on failure, so callers do not read stale values.
    if (!w) {
        if (min) *min = 0;
        if (max) *max = 0;
        return FALSE;
    }
    if (min) *min = StateOf(w, bar).min;
    if (max) *max = StateOf(w, bar).max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = WinFromHandle(hwnd);
    // SB_BOTH is accepted here, unlike in BarWindow, and it shows or hides both bars.
    if (!w || (bar != SB_VERT && bar != SB_HORZ && bar != SB_BOTH)) return FALSE;
    HWND h = hwnd;
    if (bar != SB_HORZ) ShowBar(w, SB_VERT, show != FALSE);
    // The window is looked up again because showing the vertical bar may have destroyed it.
    if (bar != SB_VERT && (w = WinFromHandle(h)) != nullptr) ShowBar(w, SB_HORZ, show != FALSE);
    return TRUE;
}
