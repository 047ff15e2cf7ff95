// Device input: keys, characters and the pointer, routed as they reach the program; hot keys.
#include <cstdlib>

#include "CoreState.h"

// The entry is queued unresolved: its window is chosen only when the message loop reaches it.
// Masking keeps vk within 0 to 255, the range the key tables are indexed by.
void DeviceKeyDown(UINT vk, WCHAR ch) {
    QueueEntry e;
    e.kind = QueueEntry::KeyDown;
    e.resolved = false;
    e.msg.wParam = vk & 0xFF;
    // This is the device's own character, possibly 0; TranslateMessage prefers it over the default
    // for the key.
    e.ch = ch;
    e.msg.time = Core().clock;
    Core().queue.push_back(e);
}

void DeviceKeyUp(UINT vk) {
    QueueEntry e;
    e.kind = QueueEntry::KeyUp;
    e.resolved = false;
    e.msg.wParam = vk & 0xFF;
    e.msg.time = Core().clock;
    Core().queue.push_back(e);
}

void DeviceChar(WCHAR ch) {
    QueueEntry e;
    e.kind = QueueEntry::Char;
    e.resolved = false;
    e.msg.wParam = ch;
    e.msg.time = Core().clock;
    Core().queue.push_back(e);
}

void DevicePointer(UINT message, int x, int y) {
    // Only left-button and move events are queued; any other message is dropped.
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP && message != WM_MOUSEMOVE) return;
    QueueEntry e;
    e.kind = QueueEntry::Pointer;
    e.resolved = false;
    e.msg.message = message;
    e.msg.pt = POINT{x, y};
    e.msg.time = Core().clock;
    Core().queue.push_back(e);
}

// ---------------------------------------------------------------------------------------------
// Hot keys

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    CoreState& g = Core();
    // This fails for an unknown window or a key code above 0xFF. A repeated (hwnd, id) is updated
    // in place and takes a fresh serial, so it becomes the newest registration.
    if (!WinFromHandle(hwnd) || vk > 0xFF) return FALSE;
    for (HotKeyEntry& h : g.hotKeys)
        if (h.hwnd == hwnd && h.id == id) {
            h.modifiers = modifiers;
            h.vk = vk;
            h.serial = ++g.hotKeySerial;
            return TRUE;
        }
    g.hotKeys.push_back(HotKeyEntry{hwnd, id, modifiers, vk, ++g.hotKeySerial});
    return TRUE;
}

// Registration never stores two entries for one (hwnd, id), so removing the first match removes
// it.
BOOL UnregisterHotKey(HWND hwnd, int id) {
    auto& list = Core().hotKeys;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            list.erase(it);
            return TRUE;
        }
    return FALSE;
}

void DropHotKeysOf(HWND hwnd) {
    auto& list = Core().hotKeys;
    // erase returns the next element, so the iterator steps forward only past the entries that are
    // kept.
    for (auto it = list.begin(); it != list.end();)
        it = it->hwnd == hwnd ? list.erase(it) : it + 1;
}

static UINT HeldModifiers() {
    CoreState& g = Core();
    UINT m = 0;
    // Only the generic modifier codes are read, from the state recorded by resolved key input.
    if (g.keyDown[VK_MENU]) m |= MOD_ALT;
    if (g.keyDown[VK_CONTROL]) m |= MOD_CONTROL;
    if (g.keyDown[VK_SHIFT]) m |= MOD_SHIFT;
    return m;
}

// The registration that claims a key: inside the active window's tree, the latest first.
static const HotKeyEntry* FindHotKey(UINT vk) {
    CoreState& g = Core();
    Window* active = WinFromHandle(g.active);
    if (!active) return nullptr;
    const HotKeyEntry* best = nullptr;
    UINT held = HeldModifiers();
    for (const HotKeyEntry& h : g.hotKeys) {
        // Modifiers must match exactly, so a Ctrl+S registration ignores Ctrl+Shift+S. MOD_KEYUP
        // and other bits of the registration play no part here.
        if (h.vk != vk || (h.modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT)) != held) continue;
        Window* w = WinFromHandle(h.hwnd);
        if (!w) continue;
        Window* top = TopLevelOf(w);
        // Registrations count only on the active top-level window or on a window it owns directly.
        if (top != active && top->owner != active->handle) continue;
        // Among several matches, the highest serial wins: the latest one registered or updated.
        if (!best || h.serial > best->serial) best = &h;
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Routing

static HWND KeyTarget() {
    CoreState& g = Core();
    if (WinFromHandle(g.focus)) return g.focus;
    return WinFromHandle(g.active) ? g.active : nullptr;
}

static bool ResolveKey(QueueEntry& e, bool down) {
    CoreState& g = Core();
    UINT vk = (UINT)e.msg.wParam;
    // The state before this event feeds lParam bit 30. It is recorded before the lookup, so a
    // modifier key's own press counts among the held modifiers.
    bool wasDown = g.keyDown[vk];
    g.keyDown[vk] = down;
    const HotKeyEntry* h = FindHotKey(vk);
    // A release acts only where its press went: a hot key takes it only when that registration
    // took the press too. A press that went to a window (a message box it answered, say) leaves
    // its release to the window with the focus, never to a hot key of the window behind.
    KeyPressRoute& route = g.pressRoute[vk];
    // A press records which registration took it, or clears the record when a window took it. A
    // release that matches a different registration than its press is not treated as a hot key. A
    // release of a key not recorded as down keeps its match.
    if (down) route = h ? KeyPressRoute{h->hwnd, h->id} : KeyPressRoute{};
    else if (wasDown && h && (h->hwnd != route.hotKeyHwnd || h->id != route.hotKeyId)) h = nullptr;
    if (h) {
        UINT mods = h->modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT);
        // A release reaches a hot key only if that key was registered with MOD_KEYUP. Otherwise it
        // falls through and arrives as WM_KEYUP at the key target.
        if (down || (h->modifiers & MOD_KEYUP)) {
            e.msg.hwnd = h->hwnd;
            e.msg.message = WM_HOTKEY;
            e.msg.wParam = (WPARAM)h->id;
            // The low word holds the modifiers, with MOD_KEYUP added on release; the high word
            // holds the key code.
            e.msg.lParam = MAKELPARAM(down ? mods : (mods | MOD_KEYUP), vk);
            return true;
        }
    }
    HWND target = KeyTarget();
    // With neither a live focus nor an active window, the key is dropped.
    if (!target) return false;
    e.msg.hwnd = target;
    e.msg.message = down ? WM_KEYDOWN : WM_KEYUP;
    // Repeat count 1; bit 30 the previous state, bit 31 set on release.
    LPARAM lp = 1;
    // For example, a first press gives 0x00000001, an auto-repeated press gives 0x40000001, and a
    // release gives 0xC0000001.
    if (wasDown) lp |= (LPARAM)1 << 30;
    if (!down) lp |= ((LPARAM)1 << 30) | ((LPARAM)1 << 31);
    e.msg.lParam = lp;
    return true;
}

static bool ResolvePointer(QueueEntry& e) {
    CoreState& g = Core();
    UINT message = e.msg.message;
    POINT pt = e.msg.pt;
    // The cursor and button state are updated even when the event is then dropped.
    g.cursorPos = pt;
    if (message == WM_LBUTTONDOWN) g.buttonDown = true;
    if (message == WM_LBUTTONUP) g.buttonDown = false;

    // When ScrollBarTrack claims the event, it goes no further.
    if (ScrollBarTrack(message, pt)) return false;

    // A captured pointer goes straight to the capturing window in its client coordinates, with no
    // hit testing, enable check or activation.
    Window* target = WinFromHandle(g.capture);
    if (!target) {
        target = WinFromHandle(WindowFromPoint(pt));
        if (!target || target == g.desktop) return false;
        // Nothing reaches a window whose top-level window is disabled (its modal dialog is up).
        if (!IsEnabledTree(target)) return false;
        if (message == WM_LBUTTONDOWN) {
            Window* top = TopLevelOf(target);
            // A press on an inactive top-level window activates it first, unless it has
            // WS_EX_NOACTIVATE. The target is looked up again because activation handlers can
            // destroy it.
            if (top->handle != g.active && !(top->exStyle & WS_EX_NOACTIVATE)) {
                HWND h = target->handle;
                ActivateWindow(top, true);
                target = WinFromHandle(h);
                if (!target) return false;
            }
        }
        int hit = NonClientHitTest(target, pt);
        // Only a press in a scroll bar is delivered, as WM_NCLBUTTONDOWN with screen coordinates.
        // Moves and releases there, and any other non-client hit, are dropped.
        if (hit == HTVSCROLL || hit == HTHSCROLL) {
            if (message != WM_LBUTTONDOWN) return false;
            e.msg.hwnd = target->handle;
            e.msg.message = WM_NCLBUTTONDOWN;
            e.msg.wParam = (WPARAM)hit;
            e.msg.lParam = MAKELPARAM(pt.x, pt.y);
            return true;
        }
        if (hit != HTCLIENT) return false;
    }

    POINT client = pt;
    ScreenToClient(target->handle, &client);
    if (message == WM_LBUTTONDOWN) {
        // A press counts as a double click only when the class has CS_DBLCLKS, it lands on the
        // same window, and the previous press was not itself a double. It must also come at most
        // 500 ms later, counted in unsigned time, and within half the metric on each axis: 2
        // pixels at 96 DPI, where the metric is 4. A third quick press is a plain press again.
        bool dbl = (target->cls->style & CS_DBLCLKS) && g.lastDownHwnd == target->handle &&
                   !g.lastDownWasDouble && (DWORD)(e.msg.time - g.lastDownTime) <= 500 &&
                   std::abs(pt.x - g.lastDownPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                   std::abs(pt.y - g.lastDownPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (dbl) message = WM_LBUTTONDBLCLK;
        g.lastDownHwnd = target->handle;
        g.lastDownTime = e.msg.time;
        g.lastDownPt = pt;
        g.lastDownWasDouble = dbl;
    }
    e.msg.hwnd = target->handle;
    e.msg.message = message;
    // wParam reflects the button after this event: MK_LBUTTON for a press or a drag, and 0 after a
    // release.
    e.msg.wParam = g.buttonDown ? MK_LBUTTON : 0;
    e.msg.lParam = MAKELPARAM(client.x, client.y);
    return true;
}

static bool Resolve(QueueEntry& e) {
    switch (e.kind) {
    case QueueEntry::KeyDown: return ResolveKey(e, true);
    case QueueEntry::KeyUp: return ResolveKey(e, false);
    case QueueEntry::Char: {
        HWND target = KeyTarget();
        if (!target) return false;
        e.msg.hwnd = target;
        e.msg.message = WM_CHAR;
        // lParam 1 is a repeat count of one.
        e.msg.lParam = 1;
        return true;
    }
    case QueueEntry::Pointer: return ResolvePointer(e);
    // Other kinds, posted messages among them, keep the target they already carry.
    default: return true;
    }
}

bool ResolveInput(QueueEntry& e) {
    // Non-pointer input is stamped with the pointer position current at the moment it is resolved.
    if (e.kind != QueueEntry::Pointer) e.msg.pt = Core().cursorPos;
    e.resolved = true;
    return Resolve(e);
}
