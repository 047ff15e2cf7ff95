// The window system's glue for hosts and the framework: start and stop, the screen surface,
// device input, the clock, and the hooks that the framework and the hosts plug into the loop.
// Not part of the program-facing interface.
#pragma once

#include "User.h"

// Starts the window system on a screen of width x height pixels (the desktop window covers it).
// Ends any previous run first. FALSE when the surface cannot be made.
BOOL CoreInit(int width, int height);
// Destroys every window, timer, class and queued message, and the screen.
void CoreShutdown();
// The screen the windows draw on; null before CoreInit. It changes with CoreResizeScreen.
GdiSurface* CoreGetScreen();
// A new screen size (a rotation): the desktop follows and everything is drawn anew; the windows
// keep their places and sizes, for the shell to lay them out again. FALSE for an unusable size.
BOOL CoreResizeScreen(int width, int height);
// Turns the screen a quarter (portrait to landscape and back): the screen takes the other
// orientation and the top-level windows that span its width follow their edges, each getting
// its WM_SIZE: those in the reserved band keep their place at the top, those whose top is the
// work area's top keep it and stretch to keep their distance from the bottom (the main frame,
// full-screen dialogs), the others keep their height and distance from the bottom (the menu
// bar, message boxes). Other windows stay where they are. FALSE before CoreInit.
BOOL CoreRotateScreen();
// Keeps a band of `pixels` at the top of the screen for the shell (its title strip). The desktop
// window's rectangles become the work area below the band, and top-level windows created at the
// default position start at its top-left; SM_CXSCREEN and SM_CYSCREEN stay the whole screen.
// Windows already made stay where they are. 0 (the default of every run) reserves nothing.
// FALSE before CoreInit and for a band outside 0 to the screen's height.
BOOL CoreSetReservedTop(int pixels);
int CoreGetReservedTop();
// Paints every window that has something to paint, as the loop would when idle; hosts call it
// before taking the screen.
void CorePaintAll();

// ---------------------------------------------------------------------------------------------
// Hosts

struct CoreHostHooks {
    // The loop has nothing to do: feed device input, advance the clock, or both. `msToTimer` is
    // the time until the next timer is due (INFINITE_WAIT without timers). Returns FALSE when no
    // input can ever arrive again.
    BOOL (*wait)(void* context, DWORD msToTimer);
    // Show the screen now (before a sleep, and before waiting).
    void (*present)(void* context);
    // Sleep: let `ms` pass. Without it the clock simply advances.
    void (*sleep)(void* context, DWORD ms);
    void* context;
};
constexpr DWORD INFINITE_WAIT = 0xFFFFFFFFu;
// Null removes the hooks: the loop then runs the clock on to the next timer itself.
void CoreSetHostHooks(const CoreHostHooks* hooks);
// Called when the program asks to come to the front (SetForegroundWindow), for a host whose screen
// is one window among others to raise it. Null removes it.
void CoreSetRaiseHook(void (*raise)(void* context), void* context);
// Has the host show the screen now, for what is drawn while the program runs no loop (the wait
// sign). Nothing without a host.
void CorePresentScreen();

// Device input, queued in arrival order and routed when the loop takes it: keys to the focus
// window (or the active window without focus) unless a hot key claims them, pointer events to the
// capture or the window under the point. `ch` is the character the key makes (0: none; Enter,
// Back space, Escape and Tab make theirs anyway).
void DeviceKeyDown(UINT vk, WCHAR ch);
void DeviceKeyUp(UINT vk);
// A typed character straight to the focus window as WM_CHAR.
void DeviceChar(WCHAR ch);
// `message` is WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONUP; x and y in screen coordinates.
void DevicePointer(UINT message, int x, int y);

// ---------------------------------------------------------------------------------------------
// The clock. It moves only when told: by a host, by Sleep, or by the loop when it waits for a
// timer without a host.

DWORD ClockNow();
void ClockAdvance(DWORD ms);
// Milliseconds until the next timer is due (0 when one is due now), INFINITE_WAIT without timers.
DWORD ClockTimeToNextTimer();

// How many times the window's own scroll bars have been drawn since it was made, each bar
// counting once; 0 for no window. A statistic for benchmarks and tests: a bar is drawn when the
// window is painted, however often it changed meanwhile.
unsigned CoreScrollBarDrawCount(HWND hwnd);

// ---------------------------------------------------------------------------------------------
// Framework hooks

// Called once a window exists, before any message reaches it, so that the framework can attach
// its object and subclass the window procedure. Returns the previous hook.
typedef void (*CREATEHOOKPROC)(HWND hwnd, const CREATESTRUCT* cs);
CREATEHOOKPROC SetWindowCreateHook(CREATEHOOKPROC hook);

// Called after the active window has changed (with the new one, null when none is left) and
// after a top-level window's text has changed (with that window), so that the shell can follow
// the title it shows. Returns the previous hook; null removes it. Each run starts without one.
typedef void (*ACTIVATIONHOOKPROC)(HWND hwnd);
ACTIVATIONHOOKPROC SetActivationHook(ACTIVATIONHOOKPROC hook);

// Called after SetCursor has changed the cursor, with the new one, so that the shell can show the
// shape it draws (the wait sign is the wait cursor's look). Setting the cursor it already is calls
// nothing. Returns the previous hook; null removes it. Each run starts without one.
typedef void (*CURSORHOOKPROC)(HCURSOR cursor);
CURSORHOOKPROC SetCursorHook(CURSORHOOKPROC hook);

// The message filter: offered every message that RunMessageLoop takes, before translation and
// dispatch; TRUE means handled (the message is not dispatched). Returns the previous filter.
typedef BOOL (*MSGFILTERPROC)(MSG* msg);
MSGFILTERPROC SetMessageFilter(MSGFILTERPROC filter);
// Offers a message to the filter; FALSE without one.
BOOL CallMsgFilter(MSG* msg, int code);

// Runs the loop: get, filter, translate, dispatch, until `keepRunning` (checked before every
// message; may be null) says stop, WM_QUIT arrives or no input can arrive again. Loops nest; a
// nested loop that sees WM_QUIT posts it again for the loop outside. Returns TRUE when
// `keepRunning` ended it; otherwise FALSE with the quit code (-1 when the device is gone).
BOOL RunMessageLoop(BOOL (*keepRunning)(void* context), void* context, int* quitCode);

// ---------------------------------------------------------------------------------------------
// Describing windows for the headless host's dump

// Sent by the host to every window it dumps; lParam is a std::string* to which a control appends
// what the dump shows of it beyond class, id, rectangle, state and text (list items with
// `selected`, tree items with `expanded`/`selected`, soft-key labels with hidden/greyed state),
// as UTF-8 lines each starting with two spaces. Windows that have nothing to add leave it
// (DefWindowProc returns 0).
#define WM_STANDIN_DESCRIBE 0x7FF0
