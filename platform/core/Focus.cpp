// Focus, activation and capture.
#include <algorithm>

#include "CoreState.h"

// The window goes to the front with the windows it owns, which stay above it.
static void BringToFront(Window* top) {
    // Desktop children are kept front first: index 0 is the topmost window, which is why the moved
    // group goes to the start of the list.
    auto& kids = Core().desktop->children;
    std::vector<Window*> group{top};
    // The group grows while it is scanned, so it collects owned windows at every depth: A owning
    // B, and B owning C, gives {A, B, C}. The find check keeps an ownership cycle from looping.
    for (size_t i = 0; i < group.size(); ++i)
        for (Window* t : kids)
            if (t->owner == group[i]->handle && std::find(group.begin(), group.end(), t) == group.end())
                group.push_back(t);
    // Keep the group's own order, the owner below what it owns.
    std::vector<Window*> front;
    // These are taken in the current stacking order, so the owned windows keep their order among
    // themselves.
    for (Window* t : kids)
        if (t != top && std::find(group.begin(), group.end(), t) != group.end()) front.push_back(t);
    front.push_back(top);
    // When the list already starts with exactly this order, nothing moves and nothing is
    // repainted.
    if (std::equal(front.begin(), front.end(), kids.begin())) return;
    std::vector<Window*> rest;
    for (Window* t : kids)
        if (std::find(front.begin(), front.end(), t) == front.end()) rest.push_back(t);
    kids = front;
    kids.insert(kids.end(), rest.begin(), rest.end());
    // Moved windows may have been covered, so each one that is shown repaints its whole tree with
    // erase.
    for (Window* t : front)
        if (IsShownOnScreen(t)) InvalidateTree(t, true);
}

void ActivateWindow(Window* top, bool setFocus) {
    CoreState& g = Core();
    HWND h = top->handle;
    HWND old = g.active;
    // Activating the window that is already active sends nothing and leaves the hook unnotified.
    if (old == h) return;
    // Either handler may destroy the old window, hence the lookup before each message. WM_ACTIVATE
    // names the new window in lParam.
    if (Window* o = WinFromHandle(old)) {
        SendTo(o, WM_NCACTIVATE, FALSE, 0);
        if ((o = WinFromHandle(old)) != nullptr) SendTo(o, WM_ACTIVATE, WA_INACTIVE, (LPARAM)h);
    }
    // The old window's handlers may have destroyed the new one; the activation is then abandoned
    // and g.active stays as the handlers left it.
    top = WinFromHandle(h);
    if (!top) return;
    // This is set before raising and notifying, so the handlers of WM_NCACTIVATE and WM_ACTIVATE
    // already see the new active window.
    g.active = h;
    BringToFront(top);
    SendTo(top, WM_NCACTIVATE, TRUE, 0);
    if ((top = WinFromHandle(h)) != nullptr) SendTo(top, WM_ACTIVATE, WA_ACTIVE, (LPARAM)old);
    top = WinFromHandle(h);
    // The default processing of WM_ACTIVATE focuses the window; a handler that skipped it
    // still leaves the focus inside the active window.
    if (top && setFocus && g.active == h) {
        // This is reached only if no handler moved the activation away from h. The window itself
        // is focused only when the focus lies outside its tree.
        Window* f = WinFromHandle(g.focus);
        if (!f || TopLevelOf(f) != top) SetFocus(h);
    }
    // The hook gets g.active rather than h, so it sees whatever a handler finally activated.
    NotifyActivationHook(g.active);
}

void NotifyActivationHook(HWND hwnd) {
    if (ACTIVATIONHOOKPROC hook = Core().activationHook) hook(hwnd);
}

// The owner of the leaving window gets the activation first, then the frontmost usable top-level
// window; when there is none, the activation and the focus are both cleared.
void ActivateOtherWindow(Window* leaving) {
    CoreState& g = Core();
    auto usable = [&](Window* t) {
        // Windows that never take the activation (bars, the title strip) are passed over.
        return t && t != leaving && !t->destroying && (t->style & WS_VISIBLE) &&
               !(t->style & WS_DISABLED) && !(t->exStyle & WS_EX_NOACTIVATE) && IsTopLevel(t);
    };
    Window* next = WinFromHandle(leaving->owner);
    if (!usable(next)) {
        next = nullptr;
        for (Window* t : g.desktop->children)
            if (usable(t)) {
                next = t;
                break;
            }
    }
    if (next) {
        ActivateWindow(next, true);
        return;
    }
    // With nothing to activate, the current window is deactivated by hand, and lParam names no
    // window.
    HWND old = g.active;
    if (Window* o = WinFromHandle(old)) {
        SendTo(o, WM_NCACTIVATE, FALSE, 0);
        if ((o = WinFromHandle(old)) != nullptr) SendTo(o, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    // The activation is cleared only if no handler activated something else in the meantime.
    if (g.active == old) g.active = nullptr;
    SetFocus(nullptr);
    NotifyActivationHook(g.active);
}

void FocusLeavesTree(Window* w, bool silently) {
    CoreState& g = Core();
    if (!g.focus) return;
    // Only a focus inside w's tree is moved. silently clears it without sending WM_KILLFOCUS or
    // WM_SETFOCUS.
    if (g.focus != w->handle && !IsChild(w->handle, g.focus)) return;
    if (silently) {
        g.focus = nullptr;
        return;
    }
    // A hidden window gives the focus back to its parent.
    SetFocus(IsTopLevel(w) ? nullptr : w->parent->handle);
}

HWND SetFocus(HWND hwnd) {
    CoreState& g = Core();
    if (hwnd) {
        Window* w = WinFromHandle(hwnd);
        // The desktop, an unknown handle, or a window that is disabled or has a disabled ancestor
        // fails with nullptr, and the focus is left unchanged.
        if (!w || w == g.desktop) return nullptr;
        for (Window* p = w; p && p != g.desktop; p = p->parent)
            if (p->style & WS_DISABLED) return nullptr;
        Window* top = TopLevelOf(w);
        // A focus inside an inactive top-level window activates that window first, without the
        // fallback focusing. If this destroys the target, or a handler activates another window,
        // SetFocus fails.
        if (top->handle != g.active) {
            ActivateWindow(top, false);
            if (!WinFromHandle(hwnd) || g.active != top->handle) return nullptr;
        }
    }
    HWND prev = g.focus;
    if (prev == hwnd) return prev;
    // The focus is stored before WM_KILLFOCUS, so the losing window already sees the new focus.
    // The previous focus is returned even when a handler redirects it.
    g.focus = hwnd;
    if (Window* p = WinFromHandle(prev)) {
        SendTo(p, WM_KILLFOCUS, (WPARAM)hwnd, 0);
        // A handler that moved the focus elsewhere has the last word.
        if (g.focus != hwnd) return prev;
    }
    if (Window* w = WinFromHandle(hwnd)) SendTo(w, WM_SETFOCUS, (WPARAM)prev, 0);
    return prev;
}

HWND GetFocus() { return Core().focus; }

HWND SetActiveWindow(HWND hwnd) {
    CoreState& g = Core();
    // The previous active window is returned even when nothing changes.
    HWND prev = g.active;
    Window* w = WinFromHandle(hwnd);
    if (!w || w == g.desktop) return prev;
    ActivateWindow(TopLevelOf(w), true);
    return prev;
}

HWND GetActiveWindow() { return Core().active; }

BOOL SetForegroundWindow(HWND hwnd) {
    CoreState& g = Core();
    Window* w = WinFromHandle(hwnd);
    if (!w || w == g.desktop) return FALSE;
    ActivateWindow(TopLevelOf(w), true);
    // On a desktop the program's screen is one window among others: it comes up as well.
    if (g.raise) g.raise(g.raiseContext);
    return TRUE;
}

HWND GetForegroundWindow() { return Core().active; }

HWND SetCapture(HWND hwnd) {
    CoreState& g = Core();
    // An unknown handle leaves the capture as it was. WM_CAPTURECHANGED goes to the previous
    // holder, naming the new one, only when the holder actually changes.
    HWND prev = g.capture;
    if (!WinFromHandle(hwnd)) return prev;
    g.capture = hwnd;
    if (prev && prev != hwnd)
        if (Window* p = WinFromHandle(prev)) SendTo(p, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    return prev;
}

HWND GetCapture() { return Core().capture; }

BOOL ReleaseCapture() {
    CoreState& g = Core();
    HWND prev = g.capture;
    g.capture = nullptr;
    // This always succeeds. The holder, if still alive, learns of the release with lParam 0.
    if (Window* p = WinFromHandle(prev)) SendTo(p, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    *pt = Core().cursorPos;
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE, LPCWSTR name) {
    // Only the system shapes exist; the handle names the shape and is never drawn.
    if (!IS_INTRESOURCE(name)) return nullptr;
    // Integer ids from 32512 through 32650 come back unchanged as the handle; anything else,
    // string names included, gives nullptr.
    uintptr_t id = (uintptr_t)name;
    return (id >= 32512 && id <= 32650) ? (HCURSOR)id : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    CoreState& g = Core();
    HCURSOR old = g.cursor;
    g.cursor = cursor;
    // The hook hears only real changes, not repeated calls with the same cursor.
    if (old != cursor)
        if (CURSORHOOKPROC hook = g.cursorHook) hook(cursor);
    return old;
}

HCURSOR GetCursor() { return Core().cursor; }

short GetKeyState(int vk) {
    CoreState& g = Core();
    // The left button comes from the pointer state, not the key table. Only the high bit, meaning
    // down, is ever reported, never a toggle bit, and codes outside 0 to 255 read as up.
    if (vk == VK_LBUTTON) return g.buttonDown ? (short)0x8000 : 0;
    if (vk < 0 || vk > 255) return 0;
    return g.keyDown[vk] ? (short)0x8000 : 0;
}

// This reads the same recorded state, which advances as queued input is resolved, not the device
// itself.
short GetAsyncKeyState(int vk) { return GetKeyState(vk); }
