/*
 * Keeps the registry of window classes in Core().classes. RegisterClass checks a WNDCLASS, refuses
 * a name that FindClass already finds, and stores a copy of its fields under a fresh atom.
 * FindClass looks a class up by name or by atom, and the query calls read the fields back.
 * UnregisterClass removes a class only while no window counts against it.
 */
#include <algorithm>

#include "WindowClass.h"

// Only A to Z are folded, so other letters must match exactly.
static char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

static bool SameName(const std::u16string& a, LPCWSTR b) {
    size_t i = 0;
    for (; b[i]; ++i)
        if (i >= a.size() || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return i == a.size();
}

std::u16string ClassNameText(LPCWSTR name) {
    // An integer atom has no text, so it yields an empty string.
    if (!name || IS_INTRESOURCE(name)) return std::u16string();
    return std::u16string(name);
}

WindowClass* FindClass(LPCWSTR name) {
    if (!name) return nullptr;
    for (auto& c : Core().classes) {
        if (IS_INTRESOURCE(name)) {
            if (c->atom == (ATOM)(uintptr_t)name) return c.get();
        } else if (SameName(c->name, name)) {
            return c.get();
        }
    }
    return nullptr;
}

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !wc->lpszClassName[0] || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 ||
        wc->cbWndExtra > 4096)
        return 0;
    // The lookup ignores case, so "button" is refused after "Button".
    if (FindClass(wc->lpszClassName)) return 0;
    CoreState& g = Core();
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    // The counter is only advanced here, so an unregistered class's atom is not handed out again
    // by this call.
    c->atom = g.nextAtom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->clsExtra = wc->cbClsExtra;
    c->wndExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // An integer menu resource is not kept, so GetClassInfo reports a null menu name.
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
    ATOM atom = c->atom;
    g.classes.push_back(std::move(c));
    return atom;
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
    WindowClass* c = FindClass(className);
    if (!c || c->windowCount > 0) return FALSE;
    auto& list = Core().classes;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            list.erase(it);
            return TRUE;
        }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCWSTR className, WNDCLASS* wc) {
    WindowClass* c = FindClass(className);
    if (!c || !wc) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->clsExtra;
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    // The class's own copy of the name stays valid while the class is registered.
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPWSTR buffer, int count) {
    Window* w = WinFromHandle(hwnd);
    if (!w || !buffer || count <= 0) return 0;
    // The name is cut to fit with its terminator: "Button" with count 4 gives "But" and returns 3.
    int n = (int)std::min<size_t>(w->cls->name.size(), (size_t)count - 1);
    for (int i = 0; i < n; ++i) buffer[i] = w->cls->name[i];
    buffer[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = WinFromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GCLP_HBRBACKGROUND: return (ULONG_PTR)w->cls->background;
    case GCLP_HCURSOR: return (ULONG_PTR)w->cls->cursor;
    case GCLP_HICON: return (ULONG_PTR)w->cls->icon;
    case GCLP_WNDPROC: return (ULONG_PTR)w->cls->proc;
    case GCL_STYLE: return w->cls->style;
    // An unknown index returns 0, the same as a field whose value is 0.
    default: return 0;
    }
}
