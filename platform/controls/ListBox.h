// The list box control: a column of text entries, each with a pointer-sized item value, of which
// one may be selected. It scrolls by whole entries with its own vertical scroll bar, moves the
// selection with Up/Down/Page Up/Page Down/Home/End and taps, and with LBS_NOTIFY tells its parent
// of every selection the user makes (WM_COMMAND with LBN_SELCHANGE). Its colours come from the
// parent through WM_CTLCOLORLISTBOX; the entry height is that of its font. The values are the
// phone platform's.
#pragma once

#include <string>

#include "../core/User.h"

#define WC_LISTBOX u"LISTBOX"

// Styles
#define LBS_NOTIFY 0x0001L
// LB_ADDSTRING keeps the entries in order (case ignored); LB_INSERTSTRING never sorts.
#define LBS_SORT 0x0002L

// Results
#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

// Messages. Indexes are in wParam; LB_ERR reports an index that names no entry.
#define LB_ADDSTRING 0x0180     // lParam the text; returns the new index
#define LB_INSERTSTRING 0x0181  // wParam the index (-1: the end), lParam the text; the new index
#define LB_RESETCONTENT 0x0184
// wParam the entry to select and scroll into view, -1 for none (which also returns LB_ERR). No
// notification.
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189     // lParam a buffer of LB_GETTEXTLEN + 1 units; returns the length
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A  // lParam the value
#define LB_GETITEMHEIGHT 0x01A1

// Notification codes in WM_COMMAND's high word of wParam.
#define LBN_SELCHANGE 1

// The window dump shows each entry's item value as its owner labels it (a record's id, say):
// the procedure fills `label` for the entry; an empty label leaves the value out. Without one
// the value shows in hexadecimal when it is not 0.
typedef void (*LBDATALABELPROC)(HWND list, int index, LPARAM data, std::string* label, void* context);
// Sets the list box's label procedure (null: none) and the context handed back to it. A call of
// this stand-in, not of the platform; FALSE when `list` is no list box.
BOOL ListBoxSetDataLabel(HWND list, LBDATALABELPROC proc, void* context);

// Registers the class (done by InitControlClasses). FALSE when the window system is not running.
BOOL RegisterListBoxClass();
