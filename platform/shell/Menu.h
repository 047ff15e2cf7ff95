// Menus: pop-up menus of commands, separators and sub-menus, with check and grey states. The
// menu bar opens them from its drop-down soft key; the framework's update handlers set their
// states on WM_INITMENUPOPUP. Handles stay valid until DestroyMenu (a menu destroys its
// sub-menus with it).
#pragma once

#include "../res/Resources.h"
#include "../core/User.h"

// Item flags beyond the registry's MF_STRING, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP and
// MF_SEPARATOR.
#ifndef MF_ENABLED
#define MF_ENABLED 0x0000
#endif
#ifndef MF_UNCHECKED
#define MF_UNCHECKED 0x0000
#endif
#ifndef MF_BYCOMMAND
#define MF_BYCOMMAND 0x0000
#endif
#ifndef MF_BYPOSITION
#define MF_BYPOSITION 0x0400
#endif

// The state of an item that does not exist.
#define MENU_NO_ITEM 0xFFFFFFFFu

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL IsMenu(HMENU menu);
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU menu);
// MF_POPUP: `idOrPopup` is the sub-menu's handle, which the menu then owns. MF_SEPARATOR: no
// text, no id.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
int GetMenuItemCount(HMENU menu);
// The command id of the item at `position`; 0xFFFFFFFF for a sub-menu or a missing item, 0 for a
// separator.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's MF_ flags (MF_CHECKED, MF_GRAYED, MF_SEPARATOR, MF_POPUP ...); MENU_NO_ITEM when
// there is none. `flags` is MF_BYCOMMAND (searched in sub-menus too) or MF_BYPOSITION.
UINT GetMenuState(HMENU menu, UINT idOrPosition, UINT flags);
// Both return the item's previous state of that kind (MF_CHECKED / MF_GRAYED | MF_DISABLED), or
// MENU_NO_ITEM when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT idOrPosition, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT idOrPosition, UINT flags);
// Copies the item's text as GetWindowText does; returns the number of units copied.
int GetMenuString(HMENU menu, UINT idOrPosition, LPWSTR buffer, int count, UINT flags);
// A menu built from the registry's MENU resource; null when there is none. The caller destroys it.
HMENU LoadMenu(HINSTANCE instance, LPCWSTR name);
