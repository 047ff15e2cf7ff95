// The menu bar with the two soft keys. A bar belongs to a frame or a dialog (its owner) and lies
// along the bottom of the screen, outside its owner, above everything its owner covers. It is made
// from a pair of resources with one id: RCDATA words describing the buttons (the menu id, the
// number of buttons, then seven words per button: image, command, state, style, label string id,
// 0, sub-menu index or 0xFFFF) and the MENU whose sub-menus the drop-down buttons open.
//
// Keys: only the bar of the active top-level window gets them. VK_TSOFT1 (F1) presses the left
// button, VK_TSOFT2 (F2) the right one; a plain button sends WM_COMMAND to the owner, a drop-down
// button opens its pop-up menu above the bar. After SHCMBM_OVERRIDEKEY for VK_TBACK the Back key
// is posted to the owner as WM_HOTKEY, once for the press and once for the release (MOD_KEYUP).
// A tap on a label is a press of that button.
#pragma once

#include "Menu.h"

#define MENUBAR_CLASS u"MenuBar"

// Toolbar messages and their structure.
#define TB_GETBUTTONINFO (WM_USER + 63)  // 0x43F
#define TB_SETBUTTONINFO (WM_USER + 64)  // 0x440

#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08

#define TBSTYLE_BUTTON 0x00
#define TBSTYLE_DROPDOWN 0x08
#define TBSTYLE_AUTOSIZE 0x10

#define I_IMAGENONE (-2)

struct TBBUTTONINFO {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    ULONG_PTR lParam;
    LPWSTR pszText;
    int cchText;
};
typedef TBBUTTONINFO* LPTBBUTTONINFO;
// Programs written for the 32-bit platform pass the structure's size there; both are accepted.
constexpr UINT TBBUTTONINFO_SIZE_32 = 32;

// The bar's own messages. SHCMBM_OVERRIDEKEY: wParam the key (VK_TBACK), lParam the mask of
// SHMBOF_ flags to change in its low word and their new values in its high word. SHMBOF_NODEFAULT
// stops the key's own action, SHMBOF_NOTIFY posts WM_HOTKEY to the owner for press and release.
#define SHCMBM_GETMENU (WM_USER + 400)  // 0x590: returns the bar's menu
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)  // 0x593
#define SHMBOF_NODEFAULT 0x00000001
#define SHMBOF_NOTIFY 0x00000002

// The hot-key id in the wParam of the Back key's WM_HOTKEY.
#define MENUBAR_BACK_HOTKEY_ID 0xB001

// Creates an empty bar for `owner` (a frame or a dialog) with control id `id`, shown when `style`
// has WS_VISIBLE. Other style bits (WS_CHILD, the framework's bar styles) are the caller's
// business: the bar is never a child of its owner. Null when the owner is no window.
HWND MenuBarCreate(HWND owner, DWORD style, UINT id);
// Fills the bar from the RCDATA and MENU resources with the id `resourceId`: labels, commands,
// drop-downs. FALSE when a resource is missing or malformed, or the bar already has buttons.
BOOL MenuBarInsertMenuBar(HWND bar, UINT resourceId);
// The bar's menu (owned by the bar), null before MenuBarInsertMenuBar.
HMENU MenuBarGetMenu(HWND bar);
// The owner's bar: the latest made of its bars that still exists; null when it has none.
HWND MenuBarFromOwner(HWND owner);
// The height of every bar in pixels.
int MenuBarHeight();
// Presses a button as its soft key would (0 the left button, 1 the right). FALSE when there is no
// such button or it is hidden or greyed.
BOOL MenuBarPressButton(HWND bar, int index);
