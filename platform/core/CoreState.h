// The window system's inner state, shared by its modules: classes, window objects, the queue,
// timers, focus and activation, and the helpers the modules call on one another.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CoreHost.h"
#include "Region.h"
#include "User.h"

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::u16string menuName;
    int windowCount = 0;
};

struct ScrollBarState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = false;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    Window* parent = nullptr;  // the desktop for top-level windows; null only for the desktop
    HWND owner = nullptr;
    std::vector<Window*> children;  // z-order, topmost first
    std::u16string text;
    RECT rect{};  // in the parent's client coordinates (screen coordinates for top-level windows)
    // The client area (parent coordinates) as last reported by WM_SIZE and WM_MOVE: a frame change
    // reports what changed since.
    RECT reportedClient{};
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra;

    RectList update;  // client coordinates
    bool erasePending = false;
    bool ncDirty = false;
    bool redraw = true;
    unsigned paintCount = 0;  // BeginPaint calls, to tell an unanswered WM_PAINT
    unsigned scrollBarDraws = 0;  // each bar drawn counts (CoreScrollBarDrawCount)
    ScrollBarState vscroll;
    ScrollBarState hscroll;

    bool destroying = false;
    bool dead = false;  // destroyed; the object waits in the graveyard
};

struct QueueEntry {
    enum Kind { Posted, KeyDown, KeyUp, Char, Pointer };
    Kind kind = Posted;
    MSG msg{};
    WCHAR ch = 0;
    bool resolved = true;  // device input finds its window when the loop reaches it
};

struct TimerEntry {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    DWORD due;
};

struct HotKeyEntry {
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT vk;
    uint64_t serial;
};

struct KeyPressRoute {
    HWND hotKeyHwnd = nullptr;
    int hotKeyId = 0;
};

struct CoreState {
    GdiSurface* screen = nullptr;
    Window* desktop = nullptr;
    std::unordered_map<HWND, Window*> windows;
    std::vector<std::unique_ptr<Window>> owned;  // every live window object
    std::vector<std::unique_ptr<Window>> graveyard;
    uintptr_t nextHandle = 0x10000;
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;

    std::deque<QueueEntry> queue;
    bool quitPending = false;
    int quitCode = 0;
    DWORD lastMessageTime = 0;

    std::vector<TimerEntry> timers;
    UINT_PTR nextTimerId = 0x7F00;
    DWORD clock = 0;

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    POINT cursorPos{0, 0};
    HCURSOR cursor = nullptr;
    bool keyDown[256] = {};
    // Where each held key's press went: the hot-key registration that took it, none when it went
    // to a window as WM_KEYDOWN. Read only while the key is down.
    KeyPressRoute pressRoute[256] = {};
    bool buttonDown = false;

    std::vector<HotKeyEntry> hotKeys;
    uint64_t hotKeySerial = 0;

    // Double clicks: the last press.
    HWND lastDownHwnd = nullptr;
    DWORD lastDownTime = 0;
    POINT lastDownPt{0, 0};
    bool lastDownWasDouble = false;

    // The key-down last taken from the device and the character it makes (for TranslateMessage).
    MSG lastKeyMsg{};
    WCHAR lastKeyChar = 0;

    // Pointer tracking on a window's own scroll bar (SB_VERT or SB_HORZ).
    HWND scrollTrackHwnd = nullptr;
    int scrollTrackBar = SB_VERT;
    int scrollTrackPart = 0;
    int scrollThumbGrab = 0;

    // The band at the top of the screen that the shell keeps for itself; windows get the rest.
    int reservedTop = 0;

    CoreHostHooks hooks{};
    bool hasHooks = false;
    void (*raise)(void* context) = nullptr;
    void* raiseContext = nullptr;
    CREATEHOOKPROC createHook = nullptr;
    ACTIVATIONHOOKPROC activationHook = nullptr;
    CURSORHOOKPROC cursorHook = nullptr;
    MSGFILTERPROC filter = nullptr;
    int loopDepth = 0;
    int procDepth = 0;

    HBRUSH sysBrushes[32] = {};
    std::vector<HDC> openDCs;  // from GetDC and GetWindowDC, until ReleaseDC
};

CoreState& Core();
// The live window behind a handle, null for anything else (also a destroyed window's handle).
Window* WinFromHandle(HWND hwnd);
LRESULT SendTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
// Frees destroyed window objects when no window procedure is running.
void CollectGraveyard();

// Geometry (Window.cpp)
int BorderWidth(const Window* w);
// The client area relative to the window's top-left corner.
RECT ClientRectInWindow(const Window* w);
RECT WindowScreenRect(const Window* w);
RECT ClientScreenRect(const Window* w);
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
// Visible with all its ancestors, and drawing switched on along the way.
bool IsShownOnScreen(const Window* w);
bool IsEnabledTree(const Window* w);
// SetWindowPos for a frame change after the scroll bar came or went.
void FrameChanged(Window* w);

// Painting (Paint.cpp)
RectList VisibleRegion(const Window* w, bool clientOnly, bool clipChildren);
void InvalidateClient(Window* w, const RECT* rc, bool erase);
void InvalidateTree(Window* w, bool erase);
void InvalidateScreenArea(const RECT& area);
Window* FindWindowToPaint(Window* root, HWND filter);
void PaintNonClient(Window* w);
bool NeedsPaint(const Window* w);

// The work area: the screen less the reserved band, in screen coordinates.
RECT WorkArea();

// Focus and activation (Focus.cpp)
// Tells the activation hook that the active window, or the text of the top-level window `hwnd`,
// has changed.
void NotifyActivationHook(HWND hwnd);
void ActivateWindow(Window* top, bool setFocus);
void ActivateOtherWindow(Window* leaving);
void FocusLeavesTree(Window* w, bool silently);

// Timers (Timer.cpp)
void KillWindowTimers(HWND hwnd);
bool TakeDueTimer(MSG* msg, HWND filter, UINT fmin, UINT fmax, bool remove);
bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);
// Time to the next timer that a GetMessage with these filters would take.
DWORD TimeToNextTimerFor(HWND filter, UINT fmin, UINT fmax);

// Input (Input.cpp)
// Turns device input into the message it delivers; false when it goes nowhere.
bool ResolveInput(QueueEntry& e);
void DropHotKeysOf(HWND hwnd);

// Scroll bar (ScrollBar.cpp)
int ScrollBarWidth();
int ScrollBarHeight();
RECT VScrollRectInWindow(const Window* w);
RECT HScrollRectInWindow(const Window* w);
// Draws the bars that are shown.
void DrawScrollBar(Window* w, HDC windowDC);
// A press on the bar (window coordinates); sends WM_VSCROLL or WM_HSCROLL and starts tracking.
void ScrollBarPress(Window* w, int bar, POINT ptWindow);
// Pointer moves and the release while tracking. Returns true when the event was the bar's.
bool ScrollBarTrack(UINT message, POINT ptScreen);

// Default processing (DefWindowProc.cpp)
LRESULT DefEraseBackground(Window* w, HDC dc);
int NonClientHitTest(const Window* w, POINT ptScreen);
