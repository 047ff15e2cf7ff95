// The edit control: one line of text in a border, scrolled sideways to keep the caret in view. It
// has its own blinking caret and a selection drawn in the highlight colours; it takes typed
// characters (WM_CHAR), Left/Right/Home/End (Shift extends the selection), Delete and Back space,
// and a tap that focuses it and places the caret. Every change of its text, by the user, by
// WM_CLEAR or by WM_SETTEXT, reaches the parent as WM_COMMAND with EN_CHANGE. Its colours come
// from the parent through WM_CTLCOLOREDIT. The values are the phone platform's.
#pragma once

#include "../core/User.h"

#define WC_EDIT u"EDIT"

// Styles
#define ES_LEFT 0x0000L
#define ES_AUTOHSCROLL 0x0080L
// The selection stays drawn while the control has no focus.
#define ES_NOHIDESEL 0x0100L

// Messages
// Returns MAKELONG(start, end) of the selection and stores them where wParam and lParam point
// (DWORD*, either may be null).
#define EM_GETSEL 0x00B0
// wParam the anchor, lParam the caret end; -1 as the end (or an end past the text) means the end
// of the text, -1 as the start removes the selection and keeps the caret.
#define EM_SETSEL 0x00B1
#define EM_SCROLLCARET 0x00B7
// wParam the most characters the user may type; 0 lifts the limit. Text set by WM_SETTEXT is
// not cut.
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5

// Notification code in WM_COMMAND's high word of wParam.
#define EN_CHANGE 0x0300

// Registers the class (done by InitControlClasses). FALSE when the window system is not running.
BOOL RegisterEditClass();
