// A window's own vertical scroll bar: its state, look and the pointer on it.
#include <algorithm>

#include "CoreState.h"

int ScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT VScrollRectInWindow(const Window* w) {
    int b = BorderWidth(w);
    int width = w->rect.right - w->rect.left;
    int height = w->rect.bottom - w->rect.top;
    return RECT{std::max(b, width - b - ScrollBarWidth()), b, width - b, std::max(b, height - b)};
}

static bool Scrollable(const ScrollBarState& s) {
    return s.min < s.max && s.page <= (UINT)(s.max - s.min);
}

// The highest position the thumb can take.
static int MaxPos(const ScrollBarState& s) {
    return s.page ? std::max(s.min, s.max - (int)s.page + 1) : s.max;
}

enum BarPart { PartNone, PartUp, PartDown, PartPageUp, PartPageDown, PartThumb };

struct BarLayout {
    RECT bar, up, down, track, thumb;
    bool hasThumb;
};

static BarLayout Layout(const Window* w, int pos) {
    const ScrollBarState& s = w->vscroll;
    BarLayout l{};
    l.bar = VScrollRectInWindow(w);
    int sbw = l.bar.right - l.bar.left;
    int height = l.bar.bottom - l.bar.top;
    int arrow = std::min(sbw, height / 2);
    l.up = RECT{l.bar.left, l.bar.top, l.bar.right, l.bar.top + arrow};
    l.down = RECT{l.bar.left, l.bar.bottom - arrow, l.bar.right, l.bar.bottom};
    l.track = RECT{l.bar.left, l.up.bottom, l.bar.right, l.down.top};
    int trackLen = l.track.bottom - l.track.top;
    int minThumb = std::max(6, sbw / 2);
    if (Scrollable(s) && trackLen >= minThumb) {
        long long total = (long long)s.max - s.min + 1;
        int thumbLen = s.page ? (int)(trackLen * (long long)s.page / total) : sbw;
        thumbLen = std::clamp(thumbLen, minThumb, trackLen);
        int span = MaxPos(s) - s.min;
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

static void FillColor(HDC dc, RECT rc, int color) { FillRect(dc, &rc, GetSysColorBrush(color)); }

static void DrawArrow(HDC dc, const RECT& rc, bool up) {
    FillColor(dc, rc, COLOR_BTNFACE);
    FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    int size = std::min(rc.right - rc.left, rc.bottom - rc.top);
    int rows = std::max(1, size / 4);
    int cx = (rc.left + rc.right) / 2;
    int top = (rc.top + rc.bottom) / 2 - rows / 2;
    for (int i = 0; i < rows; ++i) {
        int half = up ? i : rows - 1 - i;
        FillColor(dc, RECT{cx - half, top + i, cx + half + 1, top + i + 1}, COLOR_BTNTEXT);
    }
}

void DrawScrollBar(Window* w, HDC dc) {
    CoreState& g = Core();
    bool tracking = g.scrollTrackHwnd == w->handle && g.scrollTrackPart == PartThumb;
    BarLayout l = Layout(w, tracking ? w->vscroll.trackPos : w->vscroll.pos);
    FillColor(dc, l.track, COLOR_SCROLLBAR);
    DrawArrow(dc, l.up, true);
    DrawArrow(dc, l.down, false);
    if (l.hasThumb) {
        FillColor(dc, l.thumb, COLOR_BTNFACE);
        FrameRect(dc, &l.thumb, GetSysColorBrush(COLOR_BTNSHADOW));
    }
}

// A window that is not drawing now (drawing switched off, or hidden) draws its bar at its next
// paint instead, so the bar's column never keeps what was there before.
static void RedrawBar(Window* w) {
    if (IsShownOnScreen(w))
        PaintNonClient(w);
    else
        w->ncDirty = true;
}

void ScrollBarPress(Window* w, POINT ptWindow) {
    CoreState& g = Core();
    if (!w->vscroll.shown) return;
    BarLayout l = Layout(w, w->vscroll.pos);
    int part = PartNone;
    if (In(l.up, ptWindow))
        part = PartUp;
    else if (In(l.down, ptWindow))
        part = PartDown;
    else if (l.hasThumb && In(l.thumb, ptWindow))
        part = PartThumb;
    else if (l.hasThumb && In(l.track, ptWindow))
        part = ptWindow.y < l.thumb.top ? PartPageUp : PartPageDown;
    if (part == PartNone) return;
    g.scrollTrackHwnd = w->handle;
    g.scrollTrackPart = part;
    if (part == PartThumb) {
        g.scrollThumbGrab = ptWindow.y - l.thumb.top;
        w->vscroll.trackPos = w->vscroll.pos;
        return;
    }
    int code = part == PartUp ? SB_LINEUP
               : part == PartDown ? SB_LINEDOWN
               : part == PartPageUp ? SB_PAGEUP
                                    : SB_PAGEDOWN;
    SendTo(w, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
}

bool ScrollBarTrack(UINT message, POINT ptScreen) {
    CoreState& g = Core();
    if (!g.scrollTrackHwnd) return false;
    HWND h = g.scrollTrackHwnd;
    Window* w = WinFromHandle(h);
    if (!w || message == WM_LBUTTONDOWN) {
        g.scrollTrackHwnd = nullptr;
        return false;
    }
    if (g.scrollTrackPart == PartThumb) {
        ScrollBarState& s = w->vscroll;
        if (message == WM_MOUSEMOVE) {
            BarLayout l = Layout(w, s.min);
            RECT wr = WindowScreenRect(w);
            int room = (l.track.bottom - l.track.top) - (l.thumb.bottom - l.thumb.top);
            int offset = ptScreen.y - wr.top - g.scrollThumbGrab - l.track.top;
            int span = MaxPos(s) - s.min;
            int pos = room > 0 ? s.min + (int)((long long)std::clamp(offset, 0, room) * span / room)
                               : s.min;
            if (pos != s.trackPos) {
                s.trackPos = pos;
                RedrawBar(w);
                SendTo(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
            }
            return true;
        }
        g.scrollTrackHwnd = nullptr;
        SendTo(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, s.trackPos), 0);
        if ((w = WinFromHandle(h)) != nullptr) {
            SendTo(w, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            if ((w = WinFromHandle(h)) != nullptr) RedrawBar(w);
        }
        return true;
    }
    if (message == WM_LBUTTONUP) {
        g.scrollTrackHwnd = nullptr;
        SendTo(w, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

static Window* BarWindow(HWND hwnd, int bar) {
    return bar == SB_VERT ? WinFromHandle(hwnd) : nullptr;
}

static void ShowBar(Window* w, bool show) {
    if (w->vscroll.shown == show) return;
    w->vscroll.shown = show;
    if (show)
        w->style |= WS_VSCROLL;
    else
        w->style &= ~WS_VSCROLL;
    FrameChanged(w);
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    Window* w = BarWindow(hwnd, bar);
    if (!w || !info) return 0;
    ScrollBarState& s = w->vscroll;
    if (info->fMask & SIF_RANGE) {
        s.min = info->nMin;
        s.max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) s.page = info->nPage;
    if (info->fMask & SIF_POS) s.pos = info->nPos;
    long long total = (long long)s.max - s.min + 1;
    if ((long long)s.page > total) s.page = (UINT)total;
    s.pos = std::clamp(s.pos, s.min, MaxPos(s));
    bool show = Scrollable(s) || ((info->fMask & SIF_DISABLENOSCROLL) && s.shown);
    HWND h = hwnd;
    if (show != s.shown) {
        ShowBar(w, show);
        w = WinFromHandle(h);
        if (!w) return 0;
        if (show && !IsShownOnScreen(w)) w->ncDirty = true;
    } else if (redraw && s.shown) {
        RedrawBar(w);
    }
    return w->vscroll.pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    Window* w = BarWindow(hwnd, bar);
    if (!w || !info) return FALSE;
    const ScrollBarState& s = w->vscroll;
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
    int prev = w->vscroll.pos;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return prev;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = BarWindow(hwnd, bar);
    return w ? w->vscroll.pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (!BarWindow(hwnd, bar)) return FALSE;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    Window* w = BarWindow(hwnd, bar);
    if (!w) {
        if (min) *min = 0;
        if (max) *max = 0;
        return FALSE;
    }
    if (min) *min = w->vscroll.min;
    if (max) *max = w->vscroll.max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = WinFromHandle(hwnd);
    if (!w || (bar != SB_VERT && bar != SB_BOTH)) return FALSE;
    ShowBar(w, show != FALSE);
    return TRUE;
}
