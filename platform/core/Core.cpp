// The window system's state, its start and stop, and the call into window procedures.
#include <algorithm>

#include "CoreState.h"
#include "WindowClass.h"

// Null until first use; Core() creates the state on demand and CoreShutdown deletes it, so each
// run starts with default hooks, an empty handle table and nextHandle back at 0x10000.
static CoreState* g_core = nullptr;

// Creates the state on first use, so hook setters called before CoreInit still have somewhere to
// store their value.
CoreState& Core() {
    if (!g_core) g_core = new CoreState();
    return *g_core;
}

// Never creates the state, so lookups after CoreShutdown return null instead of allocating a new
// empty state.
Window* WinFromHandle(HWND hwnd) {
    if (!hwnd || !g_core) return nullptr;
    auto it = g_core->windows.find(hwnd);
    return it == g_core->windows.end() ? nullptr : it->second;
}

// procDepth counts window procedures on the stack so that CollectGraveyard can tell when none is
// running; a dead or missing window gets 0 without a call.
LRESULT SendTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!w || w->dead) return 0;
    CoreState& g = Core();
    ++g.procDepth;
    LRESULT r = w->proc(w->handle, message, wParam, lParam);
    --g.procDepth;
    return r;
}

// Destroyed window objects are freed only at depth 0, so a Window never disappears while a
// procedure called for it is still running.
void CollectGraveyard() {
    CoreState& g = Core();
    if (g.procDepth == 0) g.graveyard.clear();
}

static LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Shutting down first means Core() below builds fresh state. On a surface failure the state stays
// without a screen or desktop.
BOOL CoreInit(int width, int height) {
    CoreShutdown();
    CoreState& g = Core();
    g.screen = GdiCreateSurface(width, height);
    if (!g.screen) return FALSE;
    GdiSetScreenSize(width, height);

    WNDCLASS wc{};
    wc.lpfnWndProc = DesktopProc;
    // A brush value of colour index + 1; RealBrush in DefWindowProc turns it into that system
    // colour's brush when the desktop erases.
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_BACKGROUND + 1);
    wc.lpszClassName = u"#32769";
    RegisterClass(&wc);

    auto desk = std::make_unique<Window>();
    // Handles are a counter stepping by 4; on fresh state the desktop always gets 0x10000.
    desk->handle = (HWND)g.nextHandle;
    g.nextHandle += 4;
    desk->cls = FindClass(u"#32769");
    desk->cls->windowCount++;
    desk->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
    desk->rect = RECT{0, 0, width, height};
    desk->proc = DesktopProc;
    g.desktop = desk.get();
    g.windows[desk->handle] = desk.get();
    g.owned.push_back(std::move(desk));
    // Marks the whole desktop for paint with erase, so the first paint fills the screen with the
    // background.
    InvalidateClient(g.desktop, nullptr, true);
    return TRUE;
}

void CoreShutdown() {
    if (!g_core) return;
    CoreState& g = *g_core;
    if (g.desktop) {
        // Owned windows go with their owners; destroy from the top of the z-order.
        while (!g.desktop->children.empty()) {
            HWND h = g.desktop->children.front()->handle;
            DestroyWindow(h);
            Window* w = WinFromHandle(h);
            if (w) {  // a window that refused to go: unlink it anyway
                auto& kids = g.desktop->children;
                kids.erase(std::find(kids.begin(), kids.end(), w));
            }
        }
    }
    // Open DCs and system brushes are released before the screen surface they may refer to is
    // destroyed.
    for (HDC dc : g.openDCs) GdiReleaseSurfaceDC(dc);
    for (HBRUSH& b : g.sysBrushes)
        if (b) DeleteObject(b);
    if (g.screen) GdiDestroySurface(g.screen);
    delete g_core;
    g_core = nullptr;
}

GdiSurface* CoreGetScreen() { return g_core ? g_core->screen : nullptr; }

BOOL CoreResizeScreen(int width, int height) {
    if (!g_core || !g_core->desktop) return FALSE;
    CoreState& g = *g_core;
    GdiSurface* next = GdiCreateSurface(width, height);
    if (!next) return FALSE;
    // The old surface goes only once the new one exists, so a failed resize keeps the old screen.
    GdiDestroySurface(g.screen);
    g.screen = next;
    GdiSetScreenSize(width, height);
    g.desktop->rect = RECT{0, 0, width, height};
    // Clamps the band so that it never exceeds the new height, the same range that
    // CoreSetReservedTop accepts.
    g.reservedTop = std::min(g.reservedTop, height);
    InvalidateTree(g.desktop, true);
    return TRUE;
}

BOOL CoreRotateScreen() {
    if (!g_core || !g_core->desktop || !g_core->screen) return FALSE;
    CoreState& g = *g_core;
    const int oldW = g.screen->width, oldH = g.screen->height;
    // Read before the resize, because the resize may clamp reservedTop.
    const int oldWorkTop = WorkArea().top;
    struct Place {
        HWND hwnd;
        RECT rect;
    };
    std::vector<Place> places;
    // Saves handles rather than pointers and rechecks each one below, since a SetWindowPos earlier
    // in the loop can destroy another window.
    for (Window* t : g.desktop->children)
        if (t->rect.left == 0 && t->rect.right == oldW) places.push_back(Place{t->handle, t->rect});
    if (!CoreResizeScreen(oldH, oldW)) return FALSE;
    // Example: 240x320 to 320x240 gives newW 320 and dy -80. With a work top of 26, a frame of
    // 26..320 becomes 26..240, a bar of 280..320 becomes 200..240, and a band window at 0 stays
    // put.
    const int newW = oldH, dy = oldW - oldH;
    for (const Place& p : places) {
        if (!WinFromHandle(p.hwnd)) continue;
        RECT r = p.rect;
        r.right = newW;
        if (r.top >= oldWorkTop) {
            if (r.top > oldWorkTop) r.top += dy;
            r.bottom += dy;
        }
        // A stretched window can end up above its own top, for example 26..60 shifted by -80; the
        // bottom is then clamped to 26, giving zero height.
        r.bottom = std::max(r.bottom, r.top);
        SetWindowPos(p.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

RECT WorkArea() {
    CoreState& g = Core();
    // Before CoreInit there is no desktop, so the result is an empty rectangle.
    if (!g.desktop) return RECT{0, 0, 0, 0};
    RECT rc = g.desktop->rect;
    rc.top += g.reservedTop;
    return rc;
}

BOOL CoreSetReservedTop(int pixels) {
    if (!g_core || !g_core->desktop || !g_core->screen) return FALSE;
    // Accepts 0 up to the full screen height, both inclusive.
    if (pixels < 0 || pixels > g_core->screen->height) return FALSE;
    g_core->reservedTop = pixels;
    return TRUE;
}

int CoreGetReservedTop() { return g_core ? g_core->reservedTop : 0; }

ACTIVATIONHOOKPROC SetActivationHook(ACTIVATIONHOOKPROC hook) {
    ACTIVATIONHOOKPROC old = Core().activationHook;
    Core().activationHook = hook;
    return old;
}

CURSORHOOKPROC SetCursorHook(CURSORHOOKPROC hook) {
    CURSORHOOKPROC old = Core().cursorHook;
    Core().cursorHook = hook;
    return old;
}

void CoreSetHostHooks(const CoreHostHooks* hooks) {
    CoreState& g = Core();
    if (hooks) {
        // The hooks are copied, so the caller's struct need not outlive the call.
        g.hooks = *hooks;
        g.hasHooks = true;
    } else {
        g.hooks = CoreHostHooks{};
        g.hasHooks = false;
    }
}

void CoreSetRaiseHook(void (*raise)(void* context), void* context) {
    Core().raise = raise;
    Core().raiseContext = context;
}

void CorePresentScreen() {
    CoreState& g = Core();
    if (g.hasHooks && g.hooks.present) g.hooks.present(g.hooks.context);
}

CREATEHOOKPROC SetWindowCreateHook(CREATEHOOKPROC hook) {
    CREATEHOOKPROC old = Core().createHook;
    Core().createHook = hook;
    return old;
}

MSGFILTERPROC SetMessageFilter(MSGFILTERPROC filter) {
    MSGFILTERPROC old = Core().filter;
    Core().filter = filter;
    return old;
}

BOOL CallMsgFilter(MSG* msg, int) {
    MSGFILTERPROC f = Core().filter;
    // The code argument is ignored; the message alone is offered.
    return f && msg ? f(msg) : FALSE;
}
