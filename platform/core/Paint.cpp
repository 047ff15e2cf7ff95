// Painting: visible regions, invalidation, WM_PAINT, paint and window DCs, scrolling pixels.
#include <algorithm>
#include <cstring>

#include "CoreState.h"

static POINT ScreenOriginOfClient(const Window* w) {
    RECT c = ClientScreenRect(w);
    return POINT{c.left, c.top};
}

// The result is the screen-coordinate region of w's client area or whole window that is actually
// on screen. It is clipped by every ancestor's client area, minus the visible siblings above w at
// each level, and minus w's visible children when clipChildren is set. It is empty for a window
// that is not shown.
RectList VisibleRegion(const Window* w, bool clientOnly, bool clipChildren) {
    if (!IsShownOnScreen(w)) return RectList();
    RECT area = clientOnly ? ClientScreenRect(w) : WindowScreenRect(w);
    for (const Window* p = w->parent; p; p = p->parent) area = RectIntersect(area, ClientScreenRect(p));
    RectList r(area);
    // Siblings above the window, and above each of its ancestors, cover it.
    for (const Window* c = w; c->parent && !r.Empty(); c = c->parent)
        for (const Window* sib : c->parent->children) {
            // Siblings earlier in the list are above; stopping at the window itself leaves out
            // those below it.
            if (sib == c) break;
            if (sib->style & WS_VISIBLE) r.Subtract(WindowScreenRect(sib));
        }
    if (clipChildren)
        for (const Window* ch : w->children)
            if (ch->style & WS_VISIBLE) r.Subtract(WindowScreenRect(ch));
    return r;
}

static bool HasNonClient(const Window* w) {
    return BorderWidth(w) > 0 || w->vscroll.shown || w->hscroll.shown;
}

void InvalidateClient(Window* w, const RECT* rc, bool erase) {
    RECT cr;
    GetClientRect(w->handle, &cr);
    // rc is in client coordinates and is clipped to the client; an empty result sets no erase
    // flag.
    RECT r = rc ? RectIntersect(*rc, cr) : cr;
    if (RectIsEmpty(r)) return;
    w->update.Add(r);
    if (erase) w->erasePending = true;
}

// This marks the whole client area and, where there is one, the non-client area of w and of every
// descendant, whether shown or not.
void InvalidateTree(Window* w, bool erase) {
    InvalidateClient(w, nullptr, erase);
    if (HasNonClient(w)) w->ncDirty = true;
    for (Window* c : w->children) InvalidateTree(c, erase);
}

// area is in screen coordinates. Only the visible part of each client area is added, converted to
// client coordinates, always with erase.
static void InvalidateAreaIn(Window* w, const RECT& area) {
    if (!IsShownOnScreen(w)) return;
    RectList vis = VisibleRegion(w, true, true);
    vis.Intersect(area);
    if (!vis.Empty()) {
        POINT o = ScreenOriginOfClient(w);
        vis.Offset(-o.x, -o.y);
        w->update.Add(vis);
        w->erasePending = true;
    }
    if (HasNonClient(w) && !RectIsEmpty(RectIntersect(WindowScreenRect(w), area))) w->ncDirty = true;
    // Children are clipped out of the parent's region above, so each child picks up its own part
    // here.
    for (Window* c : w->children) InvalidateAreaIn(c, area);
}

void InvalidateScreenArea(const RECT& area) {
    if (Core().desktop) InvalidateAreaIn(Core().desktop, area);
}

bool NeedsPaint(const Window* w) {
    return IsShownOnScreen(w) && (!w->update.Empty() || w->ncDirty);
}

Window* FindWindowToPaint(Window* root, HWND filter) {
    if (!root || !IsShownOnScreen(root)) return nullptr;
    // The walk is preorder: a parent before its children, and a front sibling before those behind
    // it. With a filter, only that window or its descendants count, yet the walk still descends
    // through other windows.
    if (NeedsPaint(root) && (!filter || root->handle == filter || IsChild(filter, root->handle)))
        return root;
    for (Window* c : root->children)
        if (Window* found = FindWindowToPaint(c, filter)) return found;
    return nullptr;
}

static HDC MakeDC(POINT origin, const RectList& clip) {
    CoreState& g = Core();
    const auto& rects = clip.Rects();
    // Clip rectangles are in screen coordinates; origin is where the DC's 0,0 lands on the screen.
    return GdiCreateSurfaceDC(g.screen, origin, rects.empty() ? nullptr : rects.data(),
                              (int)rects.size());
}

void PaintNonClient(Window* w) {
    if (!HasNonClient(w) || !IsShownOnScreen(w)) return;
    // The non-client part is the visible window area less the client rectangle, drawn in
    // window-relative coordinates.
    RectList clip = VisibleRegion(w, false, true);
    clip.Subtract(ClientScreenRect(w));
    if (clip.Empty()) return;
    RECT wr = WindowScreenRect(w);
    HDC dc = MakeDC(POINT{wr.left, wr.top}, clip);
    if (!dc) return;
    if (BorderWidth(w)) {
        RECT frame{0, 0, wr.right - wr.left, wr.bottom - wr.top};
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    DrawScrollBar(w, dc);
    GdiReleaseSurfaceDC(dc);
}

// ---------------------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    CoreState& g = Core();
    if (!hwnd) {
        // A null window invalidates the whole screen, across every window it covers.
        if (g.screen) InvalidateScreenArea(RECT{0, 0, g.screen->width, g.screen->height});
        return TRUE;
    }
    Window* w = WinFromHandle(hwnd);
    if (!w) return FALSE;
    // rect is client-relative; only the client area is marked, never the frame.
    InvalidateClient(w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return FALSE;
    if (rect)
        w->update.Subtract(*rect);
    else
        w->update.Clear();
    // The erase request is kept while any update area remains.
    if (w->update.Empty()) w->erasePending = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return FALSE;
    RECT b = w->update.Bounds();
    if (rect) *rect = b;
    // The erase argument is ignored. The result is FALSE when nothing is waiting to be painted.
    return RectIsEmpty(b) ? FALSE : TRUE;
}

static void SendPaint(HWND hwnd) {
    MSG m{hwnd, WM_PAINT, 0, 0, Core().clock, Core().cursorPos};
    DispatchMessage(&m);
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return FALSE;
    // The window paints at once, without the queue. It is looked up again because painting can
    // destroy it, and child handles are copied because painting can change the child list.
    if (NeedsPaint(w)) SendPaint(hwnd);
    w = WinFromHandle(hwnd);
    if (!w) return TRUE;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) UpdateWindow(k);
    return TRUE;
}

void CorePaintAll() {
    CoreState& g = Core();
    // Bounded: a window that invalidates itself in every paint cannot hold the host forever.
    for (int guard = 0; guard < 10000; ++guard) {
        // Each round paints the first window in preorder that still needs painting.
        Window* w = FindWindowToPaint(g.desktop, nullptr);
        if (!w) break;
        SendPaint(w->handle);
    }
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = WinFromHandle(hwnd);
    if (!w || !ps) return nullptr;
    memset(ps, 0, sizeof(*ps));
    // paintCount is raised so DispatchMessage can tell that the procedure painted.
    w->paintCount++;
    if (w->ncDirty) {
        w->ncDirty = false;
        // The frame is painted first, so a handler that destroys the window aborts the paint
        // before the client is touched.
        SendTo(w, WM_NCPAINT, 1, 0);
        w = WinFromHandle(hwnd);
        if (!w) return nullptr;
    }
    RectList upd = w->update;
    bool erase = w->erasePending;
    // The update state is taken and cleared before WM_ERASEBKGND and drawing, so anything
    // invalidated during this paint waits for the next one.
    w->update.Clear();
    w->erasePending = false;
    RECT cr;
    GetClientRect(hwnd, &cr);
    upd.Intersect(cr);

    POINT o = ScreenOriginOfClient(w);
    RectList clip = VisibleRegion(w, true, true);
    RectList updScreen = upd;
    updScreen.Offset(o.x, o.y);
    // Drawing is limited to the visible part of the update region, while rcPaint keeps its
    // client-relative bounds.
    clip.Intersect(updScreen);
    HDC dc = MakeDC(o, clip);
    ps->hdc = dc;
    ps->rcPaint = upd.Bounds();
    // fErase is TRUE when WM_ERASEBKGND returned 0, meaning the background was not erased. With no
    // erase pending, it stays 0 from the memset.
    if (erase && dc) ps->fErase = SendTo(w, WM_ERASEBKGND, (WPARAM)dc, 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) GdiReleaseSurfaceDC(ps->hdc);
    return TRUE;
}

static HDC TrackedDC(HDC dc) {
    // Only DCs from GetDC and GetWindowDC are tracked, so ReleaseDC accepts just those; a paint DC
    // is released by EndPaint.
    if (dc) Core().openDCs.push_back(dc);
    return dc;
}

HDC GetDC(HWND hwnd) {
    CoreState& g = Core();
    // Without a window: the whole screen, over every window.
    if (!hwnd)
        return g.screen ? TrackedDC(MakeDC(POINT{0, 0}, RectList(RECT{0, 0, g.screen->width,
                                                                          g.screen->height})))
                        : nullptr;
    Window* w = WinFromHandle(hwnd);
    if (!w) return nullptr;
    // The DC starts at the client origin and is clipped to the visible client area, without the
    // children.
    return TrackedDC(MakeDC(ScreenOriginOfClient(w), VisibleRegion(w, true, true)));
}

HDC GetWindowDC(HWND hwnd) {
    CoreState& g = Core();
    // A null window means the desktop's whole window area.
    Window* w = hwnd ? WinFromHandle(hwnd) : g.desktop;
    if (!w) return nullptr;
    RECT wr = WindowScreenRect(w);
    return TrackedDC(MakeDC(POINT{wr.left, wr.top}, VisibleRegion(w, false, true)));
}

int ReleaseDC(HWND, HDC dc) {
    auto& list = Core().openDCs;
    auto it = std::find(list.begin(), list.end(), dc);
    // An untracked DC is left alone and the call returns 0.
    if (it == list.end()) return 0;
    list.erase(it);
    GdiReleaseSurfaceDC(dc);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Scrolling

// Copies the pixels of `dest` (screen coordinates) from dx, dy pixels away, through a DC
// limited to `dest`: the screen onto itself, which BitBlt reads as it was before the copy.
static void MovePixels(const RectList& dest, int dx, int dy) {
    if (dest.Empty()) return;
    HDC dc = MakeDC(POINT{0, 0}, dest);
    if (!dc) return;
    RECT b = dest.Bounds();
    // One blit covers the bounding box, and the DC's clip keeps it inside dest.
    BitBlt(dc, b.left, b.top, b.right - b.left, b.bottom - b.top, dc, b.left - dx, b.top - dy, SRCCOPY);
    GdiReleaseSurfaceDC(dc);
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect,
                   HRGN, RECT* updateRect, UINT flags) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return 0;
    RECT cr;
    GetClientRect(hwnd, &cr);
    RECT src = scrollRect ? RectIntersect(*scrollRect, cr) : cr;
    RECT clip = clipRect ? RectIntersect(*clipRect, cr) : cr;
    RectList uncovered;
    if (IsShownOnScreen(w)) {
        POINT o = ScreenOriginOfClient(w);
        // Children are not clipped out, so their pixels move along with the parent's.
        RectList visible = VisibleRegion(w, true, false);
        visible.Offset(-o.x, -o.y);
        visible.Intersect(clip);
        RectList source = visible;
        source.Intersect(src);
        RectList dest = source;
        dest.Offset(dx, dy);
        // The work is in client coordinates. For example, a fully visible 100 by 100 client
        // scrolled by dy 10 moves rows 0 to 90 onto rows 10 to 100, leaving rows 0 to 10
        // uncovered.
        dest.Intersect(visible);
        RectList destScreen = dest;
        destScreen.Offset(o.x, o.y);
        MovePixels(destScreen, dx, dy);
        uncovered = visible;
        uncovered.Intersect(src);
        uncovered.Subtract(dest);
    } else {
        // A window not on screen moves no pixels; all of src within clip counts as uncovered.
        uncovered.Add(RectIntersect(src, clip));
    }
    // What was waiting to be painted moves along with the pixels.
    RectList moved = w->update;
    moved.Intersect(src);
    moved.Offset(dx, dy);
    // Update area shifted out of src is lost, while update area outside src stays where it was.
    moved.Intersect(src);
    w->update.Subtract(src);
    w->update.Add(moved);
    if (flags & SW_INVALIDATE) {
        w->update.Add(uncovered);
        if ((flags & SW_ERASE) && !uncovered.Empty()) w->erasePending = true;
    }
    if (updateRect) *updateRect = uncovered.Bounds();
    // Children move only when the whole client scrolls, with NOREDRAW because their pixels have
    // already moved. Handles are copied first because SetWindowPos can change the child list.
    if ((flags & SW_SCROLLCHILDREN) && !scrollRect) {
        std::vector<HWND> kids;
        for (Window* c : w->children) kids.push_back(c->handle);
        for (HWND k : kids)
            if (Window* c = WinFromHandle(k))
                SetWindowPos(k, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    // The result is 1 when nothing was uncovered and 2 otherwise; an unknown window gives 0.
    return uncovered.Empty() ? 1 : 2;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    // The uncovered area is always invalidated and erased; children scroll only when the whole
    // client scrolls.
    UINT flags = SW_INVALIDATE | SW_ERASE | (scrollRect ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scrollRect, clipRect, nullptr, nullptr, flags) != 0;
}
