// Windows: creation and destruction, the tree, geometry, show, move and size, window longs and
// text.
#include <algorithm>
#include <cstring>

#include "CoreState.h"
#include "WindowClass.h"

// ---------------------------------------------------------------------------------------------
// Geometry

int BorderWidth(const Window* w) { return (w->style & WS_CAPTION) == WS_BORDER ? 1 : 0; }

// Lays out the client area in the window's own coordinates: a one-pixel inset only when the
// caption bits equal WS_BORDER alone, then room for any shown scroll bar on the right and bottom.
// For example, a 100x50 bordered window with a vertical bar gives {1, 1, 99 - ScrollBarWidth(),
// 49}. The last two clamps keep a window too small for its border and bars at a zero-sized client
// rather than an inverted one.
RECT ClientRectInWindow(const Window* w) {
    int width = w->rect.right - w->rect.left;
    int height = w->rect.bottom - w->rect.top;
    int b = BorderWidth(w);
    RECT rc{b, b, width - b, height - b};
    if (w->vscroll.shown) rc.right -= ScrollBarWidth();
    if (w->hscroll.shown) rc.bottom -= ScrollBarHeight();
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

// A window's rect is kept relative to its parent's client area, so the screen position of a client
// origin is found by recursing up the parent chain through WindowScreenRect. A null window maps to
// the screen origin.
static POINT ClientOrigin(const Window* w) {
    if (!w) return POINT{0, 0};
    RECT wr = WindowScreenRect(w);
    RECT cr = ClientRectInWindow(w);
    return POINT{wr.left + cr.left, wr.top + cr.top};
}

// Turns the parent-relative rect into screen coordinates by adding the parent's client origin. For
// example, a child at {10, 10, 50, 30} under a parent whose client origin is at (200, 100) lands
// at {210, 110, 250, 130}. A window without a parent, such as the desktop, is taken as already
// being in screen coordinates.
RECT WindowScreenRect(const Window* w) {
    RECT rc = w->rect;
    if (w->parent) {
        POINT o = ClientOrigin(w->parent);
        rc.left += o.x;
        rc.right += o.x;
        rc.top += o.y;
        rc.bottom += o.y;
    }
    return rc;
}

// Same inset as ClientRectInWindow, shifted by the window's screen position.
RECT ClientScreenRect(const Window* w) {
    RECT wr = WindowScreenRect(w);
    RECT cr = ClientRectInWindow(w);
    return RECT{wr.left + cr.left, wr.top + cr.top, wr.left + cr.right, wr.top + cr.bottom};
}

// Top-level means a direct child of the desktop, so the desktop itself and any window whose parent
// link was cleared are not top-level.
bool IsTopLevel(const Window* w) { return w->parent && w->parent == Core().desktop; }

// Climbs until it reaches a top-level window. The desktop, or a window with no parent, returns
// itself.
Window* TopLevelOf(Window* w) {
    while (w && w->parent && !IsTopLevel(w)) w = w->parent;
    return w;
}

// Every window up the chain, the desktop included, must be visible, have redraw on and not be
// freed for this window to be drawn.
bool IsShownOnScreen(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE) || !w->redraw || w->dead) return false;
    return true;
}

// Stops at the top-level window, so a disabled desktop or owner does not disable the windows below
// it.
bool IsEnabledTree(const Window* w) {
    for (; w; w = w->parent) {
        if (w->style & WS_DISABLED) return false;
        if (IsTopLevel(w)) break;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tree

static void Unlink(Window* w) {
    // A window with no parent is in no sibling list, so there is nothing to remove.
    if (!w->parent) return;
    auto& kids = w->parent->children;
    auto it = std::find(kids.begin(), kids.end(), w);
    if (it != kids.end()) kids.erase(it);
}

// Places w among its siblings: HWND_TOP, HWND_BOTTOM or after a sibling.
static void LinkAfter(Window* w, HWND after) {
    // The front of the children list is the top of the z-order. The caller must have unlinked w
    // first and w must have a parent.
    auto& kids = w->parent->children;
    if (after == HWND_BOTTOM) {
        kids.push_back(w);
        return;
    }
    Window* a = WinFromHandle(after);
    if (a && a != w && a->parent == w->parent) {
        kids.insert(std::find(kids.begin(), kids.end(), a) + 1, w);
        return;
    }
    // HWND_TOP, a null handle, w itself or a handle that is not a sibling all put w at the front,
    // which is the top of the z-order.
    kids.insert(kids.begin(), w);
}

BOOL IsWindow(HWND hwnd) { return WinFromHandle(hwnd) ? TRUE : FALSE; }

// Unlike IsShownOnScreen, only the WS_VISIBLE bits are checked here: redraw and the dead flag are
// ignored.
BOOL IsWindowVisible(HWND hwnd) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return FALSE;
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

// Only the window's own bit counts here; a disabled parent is not considered, as it is in
// IsEnabledTree.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = WinFromHandle(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = WinFromHandle(parent);
    Window* w = WinFromHandle(hwnd);
    if (!p || !w) return FALSE;
    // The walk starts at the parent, so a window is never its own child, and it stops before the
    // desktop, so the desktop never counts as a parent.
    for (w = w->parent; w && w != Core().desktop; w = w->parent)
        if (w == p) return TRUE;
    return FALSE;
}

HWND GetDesktopWindow() { return Core().desktop ? Core().desktop->handle : nullptr; }

HWND GetParent(HWND hwnd) {
    Window* w = WinFromHandle(hwnd);
    if (!w || !w->parent) return nullptr;
    // For a top-level window this reports the owner, which may be null, instead of the desktop.
    if (IsTopLevel(w)) return w->owner;
    return w->parent->handle;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = WinFromHandle(hwnd);
    if (!w || !w->parent) return nullptr;
    switch (flags) {
    case GA_PARENT: return w->parent->handle;
    case GA_ROOT: return TopLevelOf(w)->handle;
    // Owner handles are stored only for top-level windows, so following them stays among top-level
    // windows until an owner no longer resolves.
    case GA_ROOTOWNER: {
        Window* top = TopLevelOf(w);
        while (Window* o = WinFromHandle(top->owner)) top = o;
        return top->handle;
    }
    default: return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT command) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return nullptr;
    // The first child is the topmost one.
    if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (command == GW_OWNER) return IsTopLevel(w) ? w->owner : nullptr;
    // The sibling commands need a list to search, which a window with no parent does not have.
    if (!w->parent) return nullptr;
    auto& kids = w->parent->children;
    auto it = std::find(kids.begin(), kids.end(), w);
    switch (command) {
    case GW_HWNDFIRST: return kids.front()->handle;
    case GW_HWNDLAST: return kids.back()->handle;
    case GW_HWNDNEXT: return (it + 1) != kids.end() ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV: return it != kids.begin() ? (*(it - 1))->handle : nullptr;
    default: return nullptr;
    }
}

// A null handle means the desktop, so this returns the topmost top-level window.
HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) hwnd = GetDesktopWindow();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetDlgItem(HWND parent, int id) {
    Window* p = WinFromHandle(parent);
    if (!p) return nullptr;
    // Searches direct children only, in z-order, and returns the first child whose id matches.
    for (Window* c : p->children)
        if ((int)c->id == id) return c->handle;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = WinFromHandle(hwnd);
    // Only child windows carry an id from the menu argument, so top-level windows report 0.
    return w && !IsTopLevel(w) ? (int)w->id : 0;
}

HWND FindWindow(LPCWSTR className, LPCWSTR windowName) {
    Window* d = Core().desktop;
    if (!d) return nullptr;
    // A class name that is not registered matches nothing, instead of being ignored.
    WindowClass* c = className ? FindClass(className) : nullptr;
    if (className && !c) return nullptr;
    // Only top-level windows are searched. The topmost one that matches both the class and the
    // text wins, and a null argument matches anything.
    for (Window* w : d->children) {
        if (c && w->cls != c) continue;
        if (windowName && w->text != windowName) continue;
        return w->handle;
    }
    return nullptr;
}

// Half-open: the right and bottom edges lie outside the rect.
static bool ContainsPoint(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Descends from the desktop. At each level it picks the topmost visible child whose whole window
// rect holds the point, but it only descends into a window when the point is inside that window's
// client area. If no child is hit, it returns the desktop's handle. Disabled windows are not
// skipped.
HWND WindowFromPoint(POINT pt) {
    Window* d = Core().desktop;
    if (!d) return nullptr;
    Window* hit = d;
    for (;;) {
        Window* next = nullptr;
        // The desktop is searched without a client check, so every top-level window is a
        // candidate.
        if (hit == d || ContainsPoint(ClientScreenRect(hit), pt)) {
            for (Window* c : hit->children)
                if ((c->style & WS_VISIBLE) && ContainsPoint(WindowScreenRect(c), pt)) {
                    next = c;
                    break;
                }
        }
        if (!next) break;
        hit = next;
    }
    return hit->handle;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = WinFromHandle(parent);
    if (!p) return nullptr;
    // The point is in the parent's client coordinates. It is converted to screen coordinates so
    // that it can be compared with the screen rects of the children.
    POINT s = pt;
    ClientToScreen(parent, &s);
    if (!ContainsPoint(WindowScreenRect(p), s)) return nullptr;
    // Hidden children are matched too, and the first child in z-order wins. If no child is hit,
    // the parent itself is returned.
    for (Window* c : p->children)
        if (ContainsPoint(WindowScreenRect(c), s)) return c->handle;
    return parent;
}

// ---------------------------------------------------------------------------------------------
// Coordinates

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = WinFromHandle(hwnd);
    if (!w || !rect) return FALSE;
    // The desktop window stands for the work area, which is what programs size themselves to.
    *rect = w == Core().desktop ? WorkArea() : WindowScreenRect(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = WinFromHandle(hwnd);
    if (!w || !rect) return FALSE;
    // The desktop reports the size of the work area. The result always has its origin at (0, 0),
    // so only the size is meaningful.
    RECT cr = w == Core().desktop ? WorkArea() : ClientRectInWindow(w);
    *rect = RECT{0, 0, cr.right - cr.left, cr.bottom - cr.top};
    return TRUE;
}

// Adds the client origin, found through the whole parent chain, so this works for windows nested
// at any depth.
BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = WinFromHandle(hwnd);
    if (!w || !pt) return FALSE;
    POINT o = ClientOrigin(w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    Window* w = WinFromHandle(hwnd);
    if (!w || !pt) return FALSE;
    POINT o = ClientOrigin(w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

// A null handle means the desktop on either side. Only the difference between the two client
// origins is applied.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    Window* f = from ? WinFromHandle(from) : Core().desktop;
    Window* t = to ? WinFromHandle(to) : Core().desktop;
    if (!f || !t) return 0;
    POINT of = ClientOrigin(f), ot = ClientOrigin(t);
    int dx = of.x - ot.x, dy = of.y - ot.y;
    // A null points array still yields the offset in the return value.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The offset is packed as a low word for x and a high word for y. For example, from a client
    // origin of (110, 60) to one of (10, 20), dx is 100 and dy is 40.
    return MAKELONG(dx, dy);
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

static RECT ClientInParent(const Window* w) {
    // The client area in the parent's client coordinates. This is the reference SetWindowPos uses
    // to decide whether the client was moved or resized.
    RECT c = ClientRectInWindow(w);
    return RECT{w->rect.left + c.left, w->rect.top + c.top, w->rect.left + c.right,
                w->rect.top + c.bottom};
}

static void FreeWindow(HWND h);

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parentHwnd, HMENU menu, HINSTANCE instance,
                    LPVOID param) {
    // Creation needs the desktop to exist, because every window hangs below it.
    CoreState& g = Core();
    if (!g.desktop) return nullptr;
    WindowClass* c = FindClass(className);
    if (!c) return nullptr;
    Window* parent = g.desktop;
    HWND owner = nullptr;
    // With WS_CHILD, the handle argument must be a live parent. Otherwise it names an owner, which
    // is reduced to its top-level window, and the desktop as owner means no owner.
    if (style & WS_CHILD) {
        parent = WinFromHandle(parentHwnd);
        if (!parent) return nullptr;
    } else if (parentHwnd) {
        Window* o = WinFromHandle(parentHwnd);
        if (!o) return nullptr;
        if (o != g.desktop) owner = TopLevelOf(o)->handle;
    }
    // Top-level windows default to the work area, below the shell's band.
    RECT work = (style & WS_CHILD) ? RECT{0, 0, 0, 0} : WorkArea();
    // CW_USEDEFAULT in x sets y as well. A child's default rect is all zeros, so a defaulted child
    // sits at (0, 0) with a zero size.
    if (x == CW_USEDEFAULT) {
        x = work.left;
        y = work.top;
    }
    if (width == CW_USEDEFAULT) {
        width = work.right - work.left;
        height = work.bottom - work.top;
    }
    // Negative sizes are clamped so the rect is never inverted.
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto obj = std::make_unique<Window>();
    Window* w = obj.get();
    // Handles come from a counter that steps by 4, so each new window gets a handle not used
    // before in this state.
    w->handle = (HWND)g.nextHandle;
    g.nextHandle += 4;
    w->cls = c;
    // The scroll bars show once a scrollable range is set; WS_VISIBLE comes with ShowWindow.
    w->style = style & ~(WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    w->exStyle = exStyle;
    // For children, the menu argument is the control id that GetDlgItem searches.
    w->id = (style & WS_CHILD) ? (LONG_PTR)(uintptr_t)menu : 0;
    w->parent = parent;
    w->owner = owner;
    w->rect = RECT{x, y, x + width, y + height};
    w->proc = c->proc;
    w->instance = instance;
    // The per-window extra bytes are sized by the class and start zeroed, which is the storage
    // that GetWindowLongPtr reads for non-negative indexes.
    w->extra.assign((size_t)c->wndExtra, 0);
    // Top-level windows come on top; children go below their siblings, so that the first
    // child created is the first in the order.
    if (style & WS_CHILD)
        parent->children.push_back(w);
    else
        parent->children.insert(parent->children.begin(), w);
    // The window is registered in the map before any message is sent, so handlers can already look
    // up its handle. The unique_ptr in g.owned holds the object.
    g.windows[w->handle] = w;
    c->windowCount++;
    g.owned.push_back(std::move(obj));
    HWND h = w->handle;

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = (style & WS_CHILD) ? parentHwnd : owner;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = (LONG)style;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // The hook may destroy the window, so the handle is checked again before anything else is
    // done.
    if (g.createHook) g.createHook(h, &cs);
    if (!WinFromHandle(h)) return nullptr;

    // A window whose creation fails was never created: it gets WM_NCDESTROY only.
    if (!SendTo(WinFromHandle(h), WM_NCCREATE, 0, (LPARAM)&cs)) {
        // FreeWindow sends WM_NCDESTROY and unregisters the window; no WM_DESTROY is sent.
        FreeWindow(h);
        return nullptr;
    }
    if (!WinFromHandle(h)) return nullptr;
    // A WM_CREATE result of -1 aborts creation. Focus is taken out of the new tree before the
    // window is freed, again without WM_DESTROY.
    if (SendTo(WinFromHandle(h), WM_CREATE, 0, (LPARAM)&cs) == -1) {
        if (WinFromHandle(h)) {
            FocusLeavesTree(WinFromHandle(h), true);
            FreeWindow(h);
        }
        return nullptr;
    }
    // Every send may destroy the window, so the pointer is looked up again from the handle after
    // each one.
    w = WinFromHandle(h);
    if (!w) return nullptr;
    RECT cr;
    GetClientRect(h, &cr);
    // reportedClient is set before WM_SIZE, so the first SetWindowPos compares against the size
    // reported here.
    w->reportedClient = ClientInParent(w);
    // WM_SIZE carries the client width and height.
    SendTo(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right, cr.bottom));
    w = WinFromHandle(h);
    if (!w) return nullptr;
    RECT inWin = ClientRectInWindow(w);
    // WM_MOVE carries the client origin in the parent's client coordinates.
    SendTo(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + inWin.left, w->rect.top + inWin.top));
    if (!WinFromHandle(h)) return nullptr;
    // WS_VISIBLE was stripped from the stored style, so ShowWindow sees a real change and sends
    // WM_SHOWWINDOW.
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return WinFromHandle(h) ? h : nullptr;
}

// WM_DESTROY to the window, then to its descendants, parent before child.
static void SendDestroy(HWND h) {
    // A handler may destroy the window during the send, so the handle is looked up again
    // afterwards.
    Window* w = WinFromHandle(h);
    if (!w) return;
    SendTo(w, WM_DESTROY, 0, 0);
    w = WinFromHandle(h);
    if (!w) return;
    // The handles are copied first because handlers may change the children list while the
    // recursion runs.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) SendDestroy(k);
}

// Frees the window's storage, descendants first, each after its WM_NCDESTROY.
static void FreeWindow(HWND h) {
    // Post-order: descendants are freed before their parent, and each one gets WM_NCDESTROY while
    // it is still registered.
    CoreState& g = Core();
    Window* w = WinFromHandle(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) FreeWindow(k);
    w = WinFromHandle(h);
    if (!w) return;
    SendTo(w, WM_NCDESTROY, 0, 0);
    w = WinFromHandle(h);
    if (!w) return;
    // Global state that names this handle is cleared: timers, hot keys, capture, focus,
    // activation, scroll tracking and the last button-down window.
    KillWindowTimers(h);
    DropHotKeysOf(h);
    if (g.capture == h) g.capture = nullptr;
    if (g.focus == h) g.focus = nullptr;
    if (g.active == h) g.active = nullptr;
    if (g.scrollTrackHwnd == h) g.scrollTrackHwnd = nullptr;
    if (g.lastDownHwnd == h) g.lastDownHwnd = nullptr;
    // Only queued messages that are already resolved and addressed to this handle are dropped.
    for (auto it = g.queue.begin(); it != g.queue.end();)
        it = (it->resolved && it->msg.hwnd == h) ? g.queue.erase(it) : it + 1;
    // Children that outlived their WM_NCDESTROY (none should) are orphaned, not left dangling.
    for (Window* c : w->children) c->parent = nullptr;
    w->children.clear();
    // Unlinking uses the parent pointer, so this must come before the window leaves the map.
    Unlink(w);
    w->cls->windowCount--;
    // The dead flag makes IsShownOnScreen false for this window.
    w->dead = true;
    g.windows.erase(h);
    // The object is not deleted here. Its unique_ptr moves from g.owned to g.graveyard.
    for (auto it = g.owned.begin(); it != g.owned.end(); ++it)
        if (it->get() == w) {
            g.graveyard.push_back(std::move(*it));
            g.owned.erase(it);
            break;
        }
}

BOOL DestroyWindow(HWND hwnd) {
    CoreState& g = Core();
    Window* w = WinFromHandle(hwnd);
    // The desktop cannot be destroyed.
    if (!w || w == g.desktop) return FALSE;
    // A window already being destroyed reports success, so calls made again from inside its
    // destroy messages do nothing.
    if (w->destroying) return TRUE;
    w->destroying = true;
    bool child = !IsTopLevel(w);

    // The window is hidden first so the screen area it covered is repainted: a child through
    // ShowWindow, a top-level window through SetWindowPos without activating anything.
    if (w->style & WS_VISIBLE) {
        if (child) {
            ShowWindow(hwnd, SW_HIDE);
            // A window that goes away takes no focus with it: its parent gets it.
            if ((w = WinFromHandle(hwnd)) != nullptr) FocusLeavesTree(w, false);
        } else
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    if (!WinFromHandle(hwnd)) return TRUE;

    // Top-level windows take the windows they own down with them, before their own destroy
    // messages.
    if (!child) {
        std::vector<HWND> ownedWins;
        for (Window* t : g.desktop->children)
            if (t->owner == hwnd) ownedWins.push_back(t->handle);
        for (HWND o : ownedWins) DestroyWindow(o);
    }
    w = WinFromHandle(hwnd);
    if (!w) return TRUE;
    // Activation moves to another window before this one goes away.
    if (g.active == hwnd) ActivateOtherWindow(w);
    // Capture is released when it is held by this window or by any window below it. The capture
    // handle is validated first so IsChild never sees a stale handle.
    if (WinFromHandle(g.capture) && (g.capture == hwnd || IsChild(hwnd, g.capture))) ReleaseCapture();
    // The focus inside a window that goes away is simply lost.
    FocusLeavesTree(w, true);

    // WM_DESTROY goes parent-first through SendDestroy, then storage is freed children-first
    // through FreeWindow.
    SendDestroy(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Show, move, size


BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    CoreState& g = Core();
    Window* w = WinFromHandle(hwnd);
    // The desktop cannot be moved.
    if (!w || w == g.desktop) return FALSE;
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    // SWP_NOMOVE and SWP_NOSIZE are resolved to the current values, so the WINDOWPOS sent out
    // always holds the real target rect.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.right - w->rect.left;
        wp.cy = w->rect.bottom - w->rect.top;
    }
    // Flags that ask for the visibility the window already has are dropped, so they neither
    // trigger a repaint nor show up in WM_WINDOWPOSCHANGED.
    if (flags & SWP_SHOWWINDOW && w->style & WS_VISIBLE) wp.flags &= ~SWP_SHOWWINDOW;
    if (flags & SWP_HIDEWINDOW && !(w->style & WS_VISIBLE)) wp.flags &= ~SWP_HIDEWINDOW;

    // A WM_WINDOWPOSCHANGING handler may change wp, so the size is clamped only after the send.
    if (!(wp.flags & SWP_NOSENDCHANGING)) {
        SendTo(w, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
        w = WinFromHandle(hwnd);
        if (!w) return FALSE;
    }
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);

    // The old visibility, screen rect and client rect are captured before w->rect changes, because
    // the repaint needs them.
    bool wasShown = IsShownOnScreen(w);
    RECT oldScreen = WindowScreenRect(w);
    RECT oldClient = w->reportedClient;
    RECT oldRect = w->rect;

    w->rect = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    bool zChanged = false;
    if (!(wp.flags & SWP_NOZORDER) && w->parent) {
        auto& kids = w->parent->children;
        // A z-order change is detected by comparing positions. For example, an already topmost
        // window given HWND_TOP stays at index 0, so zChanged stays false.
        size_t before = std::find(kids.begin(), kids.end(), w) - kids.begin();
        Unlink(w);
        LinkAfter(w, wp.hwndInsertAfter);
        zChanged = (size_t)(std::find(kids.begin(), kids.end(), w) - kids.begin()) != before;
    }
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;

    // SWP_NOCLIENTSIZE and SWP_NOCLIENTMOVE are derived from the last reported client rect, and
    // they are added to the flags that WM_WINDOWPOSCHANGED receives.
    RECT newClient = ClientInParent(w);
    w->reportedClient = newClient;
    if (newClient.right - newClient.left == oldClient.right - oldClient.left &&
        newClient.bottom - newClient.top == oldClient.bottom - oldClient.top)
        wp.flags |= SWP_NOCLIENTSIZE;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top)
        wp.flags |= SWP_NOCLIENTMOVE;

    // A byte comparison of the whole rect, so any change of position or size counts as a move.
    bool moved = memcmp(&oldRect, &w->rect, sizeof(RECT)) != 0;
    bool changed = moved || zChanged || (wp.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) ||
                   (wp.flags & SWP_FRAMECHANGED) || !(wp.flags & SWP_NOCLIENTSIZE);
    if (changed && !(wp.flags & SWP_NOREDRAW)) {
        // What the window covered before shows what lies beneath; the window itself is drawn
        // anew where it is now.
        if (wasShown && (moved || (wp.flags & SWP_HIDEWINDOW))) InvalidateScreenArea(oldScreen);
        if (IsShownOnScreen(w)) {
            // When only the frame changed, such as after FrameChanged, just the non-client area is
            // marked dirty instead of the whole tree.
            if (moved || zChanged || (wp.flags & SWP_SHOWWINDOW) ||
                !(wp.flags & SWP_NOCLIENTSIZE) || !(wp.flags & SWP_NOCLIENTMOVE))
                InvalidateTree(w, true);
            else
                w->ncDirty = true;
        }
    }

    SendTo(w, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
    // Placing a shown top-level window activates it unless told not to.
    w = WinFromHandle(hwnd);
    if (w && !(wp.flags & SWP_NOACTIVATE) && IsTopLevel(w) && (w->style & WS_VISIBLE) &&
        !(w->exStyle & WS_EX_NOACTIVATE) && g.active != hwnd)
        ActivateWindow(w, true);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// No SWP_NOACTIVATE flag is passed, so a visible top-level window is activated as well.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Nothing moves, but SWP_FRAMECHANGED still counts as a change, so the frame is redrawn and
// WM_WINDOWPOSCHANGED is sent.
void FrameChanged(Window* w) {
    SetWindowPos(w->handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL ShowWindow(HWND hwnd, int command) {
    CoreState& g = Core();
    Window* w = WinFromHandle(hwnd);
    if (!w || w == g.desktop) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Every command other than SW_HIDE shows the window.
    bool show = command != SW_HIDE;
    bool activate = show && IsTopLevel(w) && !(w->exStyle & WS_EX_NOACTIVATE) && command != SW_SHOWNA &&
                    command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;

    // Nothing is sent when the visibility already matches. Showing a top-level window leaves out
    // SWP_NOZORDER, and with a null insertAfter LinkAfter then puts it on top.
    if (show != wasVisible) {
        SendTo(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!WinFromHandle(hwnd)) return wasVisible;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE |
                         SWP_NOACTIVATE | (show && IsTopLevel(w) ? 0 : SWP_NOZORDER));
        w = WinFromHandle(hwnd);
        if (!w) return wasVisible;
    }
    // Hiding the active window passes activation on before the focus is dealt with.
    if (!show) {
        if (g.active == hwnd) ActivateOtherWindow(w);
        // Only a hidden window that has the focus itself gives it to its parent; a focused
        // child of a hidden window keeps it until the program moves it.
        w = WinFromHandle(hwnd);
        if (w && g.focus == hwnd) FocusLeavesTree(w, false);
    } else if (activate && g.active != hwnd) {
        ActivateWindow(w, true);
    }
    // The return value is the previous visibility, not whether the call succeeded.
    return wasVisible ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    CoreState& g = Core();
    Window* w = WinFromHandle(hwnd);
    if (!w) return FALSE;
    // The return value is the previous disabled state.
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // The bit is cleared before WM_ENABLE, so the handler already sees the window as enabled.
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendTo(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // WM_CANCELMODE goes out while the window is still enabled. The window is disabled
        // afterwards, and focus and capture are dropped before WM_ENABLE(FALSE) is sent.
        SendTo(w, WM_CANCELMODE, 0, 0);
        w = WinFromHandle(hwnd);
        if (!w) return FALSE;
        w->style |= WS_DISABLED;
        // A disabled window keeps no focus and no capture.
        if (g.focus == hwnd) SetFocus(nullptr);
        if (g.capture == hwnd) ReleaseCapture();
        w = WinFromHandle(hwnd);
        if (w) SendTo(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Window longs

static bool ExtraSlot(Window* w, int index, size_t size) {
    // Bounds check on the extra bytes. For example, with 12 bytes, index 8 fails for an 8-byte
    // read but passes for a 4-byte one.
    return index >= 0 && (size_t)index + size <= w->extra.size();
}

// Predefined indexes are handled first. Other indexes read a pointer-sized value when one fits,
// otherwise a sign-extended LONG, and 0 when neither fits.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: return (LONG_PTR)w->proc;
    case GWL_HINSTANCE: return (LONG_PTR)w->instance;
    case GWL_HWNDPARENT:
        if (!w->parent) return 0;
        return (LONG_PTR)(IsTopLevel(w) ? w->owner : w->parent->handle);
    case GWL_ID: return w->id;
    // The cast goes through LONG, so a style with its high bit set comes back sign-extended.
    case GWL_STYLE: return (LONG_PTR)(LONG)w->style;
    case GWL_EXSTYLE: return (LONG_PTR)(LONG)w->exStyle;
    case GWL_USERDATA: return w->userData;
    default: break;
    }
    LONG_PTR v = 0;
    if (ExtraSlot(w, index, sizeof(LONG_PTR)))
        memcpy(&v, &w->extra[(size_t)index], sizeof(v));
    else if (ExtraSlot(w, index, sizeof(LONG))) {
        LONG l;
        memcpy(&l, &w->extra[(size_t)index], sizeof(l));
        v = l;
    }
    return v;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return 0;
    // The old value is read before anything changes, so every case can return it.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored and the old one stays in place.
        if (value) w->proc = (WNDPROC)value;
        return old;
    case GWL_HINSTANCE: w->instance = (HINSTANCE)value; return old;
    case GWL_ID: w->id = value; return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // The visibility and scroll-bar bits follow ShowWindow and the scroll bar, not this call.
        DWORD keep = WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
        if (index == GWL_STYLE)
            w->style = ((DWORD)value & ~keep) | (w->style & keep);
        else
            w->exStyle = (DWORD)value;
        return old;
    }
    default: break;
    }
    // The full pointer-sized value is written when it fits. Otherwise a truncated LONG is written,
    // and nothing is written when even that does not fit.
    if (ExtraSlot(w, index, sizeof(LONG_PTR)))
        memcpy(&w->extra[(size_t)index], &value, sizeof(value));
    else if (ExtraSlot(w, index, sizeof(LONG))) {
        LONG l = (LONG)value;
        memcpy(&w->extra[(size_t)index], &l, sizeof(l));
    }
    return old;
}

// The pointer-sized value is truncated to a LONG.
LONG GetWindowLong(HWND hwnd, int index) { return (LONG)GetWindowLongPtr(hwnd, index); }

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return 0;
    // When only 4 bytes remain at the index, the LONG is written directly. For example, with 12
    // extra bytes, index 8 takes this path; anything else goes to SetWindowLongPtr.
    if (index >= 0 && !ExtraSlot(w, index, sizeof(LONG_PTR)) && ExtraSlot(w, index, sizeof(LONG))) {
        LONG old;
        memcpy(&old, &w->extra[(size_t)index], sizeof(old));
        memcpy(&w->extra[(size_t)index], &value, sizeof(value));
        return old;
    }
    return (LONG)SetWindowLongPtr(hwnd, index, value);
}

// ---------------------------------------------------------------------------------------------
// Text

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
    if (!WinFromHandle(hwnd)) return FALSE;
    // The text goes through WM_SETTEXT, so the window procedure decides how it is stored. A zero
    // result becomes FALSE.
    return SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)text) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR buffer, int count) {
    if (!buffer || count <= 0) return 0;
    // The buffer is emptied first, so a dead handle still leaves a terminated empty string.
    buffer[0] = 0;
    if (!WinFromHandle(hwnd)) return 0;
    // The buffer size travels in wParam, and the result is what the window procedure returns.
    return (int)SendMessage(hwnd, WM_GETTEXT, (WPARAM)count, (LPARAM)buffer);
}

int GetWindowTextLength(HWND hwnd) {
    if (!WinFromHandle(hwnd)) return 0;
    return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

UINT GetDlgItemText(HWND parent, int id, LPWSTR buffer, int count) {
    HWND item = GetDlgItem(parent, id);
    if (!item) {
        // A missing item still leaves the buffer as an empty string.
        if (buffer && count > 0) buffer[0] = 0;
        return 0;
    }
    return (UINT)GetWindowText(item, buffer, count);
}

BOOL SetDlgItemText(HWND parent, int id, LPCWSTR text) {
    HWND item = GetDlgItem(parent, id);
    return item ? SetWindowText(item, text) : FALSE;
}
