// The message box: drawn by the window system at the bottom of the screen (a caption strip, the
// icon, the wrapped text, and the "OK" label on the left soft key), and laid out again when the
// screen turns; modal, answered by Enter, the left soft key (F1), the Back key, a tap on "OK" or a
// request to close it (WM_CLOSE). Each box is written to the trace with its caption, text and
// icon, and so is its answer.
#pragma once

#include "../core/User.h"
#include "Dialog.h"

// Buttons (MB_TYPEMASK); only MB_OK is offered.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL

// Icons (MB_ICONMASK)
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONMASK 0x000000F0L
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK

#define MB_DEFBUTTON1 0x00000000L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

#define WC_MESSAGEBOX u"MessageBox"

// Shows the box owned by `owner`'s top-level window (none given: the active window, so that the
// box stays modal to what the user sees), disables the owner while it runs and returns IDOK once
// answered. A null caption shows "Error". Returns 0 for a type with buttons other than MB_OK, or
// when the loop ends without an answer (WM_QUIT, or no input can arrive again).
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
