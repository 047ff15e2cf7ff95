// The shell helper calls of the platform (on the phone reached by ordinal), the HTML view
// control's class registration, opening a web address, and the wait indicator. Every call is
// written to the platform's trace, which is how a user, and the tests, can see what happened.
#pragma once

#include "../core/User.h"

// Ordinal 9: the program's first call after start-up. Records the call and makes the title strip,
// which keeps the top of the screen for itself: the program's windows get the work area below it.
BOOL ShellInitExtraControls();

// Ordinal 21: told that `hwnd` has just received the focus, with a mode (the program passes 2).
// The desktop has no input modes to switch, so this only records the call.
BOOL ShellNotifyFocus(HWND hwnd, DWORD mode);

// Ordinal 75: decodes a picture file (UTF-16 path) into a new bitmap that the caller deletes.
// Null when there is no path, the file is missing or cannot be read, or is no picture that can be
// decoded; GetLastError then tells why (the codes of DecodePictureFile in Picture.h).
HBITMAP ShellLoadPicture(LPCWSTR path);

// Ordinal 97: hands the Back key's WM_HOTKEY (message, wParam, lParam) to the focus window as a
// Back space press and its character, so that an input box deletes one character.
BOOL ShellSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);

// Ordinal 183: the shell's own Back action (on the phone it leaves for the previous program). On
// the desktop there is nowhere to go back to: it is recorded and nothing else happens.
void ShellNavigateBack();

// The HTML view library's ordinal 1: registers the HTML view's window class. The HTML view
// module installs the function that does it; without one nothing is registered and the call
// still succeeds, as the program does not read the result.
typedef BOOL (*HTMLVIEWREGISTERPROC)(HINSTANCE instance);
void SetHtmlViewRegistrar(HTMLVIEWREGISTERPROC registrar);
BOOL InitHtmlViewControl(HINSTANCE instance);

// ---------------------------------------------------------------------------------------------
// Opening a document: only web addresses with the verb "open".

#define SEE_MASK_FLAG_NO_UI 0x00000400

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HANDLE hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
typedef SHELLEXECUTEINFO* LPSHELLEXECUTEINFO;
// Programs written for the 32-bit platform pass the structure's size there; both are accepted.
constexpr DWORD SHELLEXECUTEINFO_SIZE_32 = 60;

// The longest address accepted, in characters.
constexpr int kShellMaxUrlLength = 2048;

// Opens an http:// or https:// address with the verb "open" in the desktop's browser, started
// as xdg-open with the address as its one argument (never through a command line). Other
// verbs, schemes, addresses with spaces, controls or characters outside printable ASCII, and
// structures of another size are refused with FALSE. Where no browser can be started (no
// xdg-open, or DEVICE_HEADLESS=1) the request is recorded and reported as done: a phone
// without a browser would do the same. Every call is recorded.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

// ---------------------------------------------------------------------------------------------
// The wait indicator: a small sign in the middle of the screen while the program is busy. Calls
// nest; the first Begin sets the wait cursor and the matching End sets the cursor that was there
// before. The sign is the wait cursor's look: it stands while the cursor is the wait cursor, goes
// when another is set (a message box sets the arrow), and comes back, in the middle of the screen
// as it is then, when the wait cursor is set again (CWaitCursor::Restore).
void ShellBeginWaitCursor();
void ShellEndWaitCursor();
// Whether the sign stands now.
BOOL ShellIsWaitCursorShown();
