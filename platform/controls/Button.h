// The button control: push buttons drawn by the window system, and owner-drawn buttons that ask
// their parent to draw them (WM_DRAWITEM with a DRAWITEMSTRUCT). A tap released inside, Space,
// or Enter while it has the focus clicks it: BN_CLICKED goes to the parent as WM_COMMAND. A
// press takes the focus and holds the pointer capture until the release; the button shows
// pushed while the pointer is inside. Types other than BS_OWNERDRAW are drawn as push buttons.
#pragma once

#include "../core/User.h"

#define WC_BUTTON u"Button"

// Button types, the style's low bits (BS_TYPEMASK).
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000001FL

// Messages
#define BM_GETSTATE 0x00F2
// wParam TRUE: drawn pushed; FALSE: released.
#define BM_SETSTATE 0x00F3
// wParam the new style (only its type bits BS_TYPEMASK are taken), lParam TRUE to repaint.
#define BM_SETSTYLE 0x00F4

// BM_GETSTATE bits
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Notification code in WM_COMMAND's high word of wParam.
#define BN_CLICKED 0

// Owner drawing
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

// Sent to the parent as WM_DRAWITEM (wParam the control id, lParam the structure).
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// Registers the class (done by InitControlClasses). FALSE when the window system is not running.
BOOL RegisterButtonClass();
