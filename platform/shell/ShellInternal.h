// Shared between the shell's own files; not for programs.
#pragma once

#include <string>
#include <vector>

#include "Menu.h"

struct ShellMenuItemView {
    std::u16string text;
    UINT id;     // MENU_NO_ITEM for a sub-menu
    UINT flags;  // MF_ bits
};
std::vector<ShellMenuItemView> ShellMenuItems(HMENU menu);

// The menu's items as one trace text: "text" with " checked" / " greyed", separators as "---".
std::string ShellDescribeMenu(HMENU menu);

// Opens `menu` as a pop-up above the rectangle `anchor` (screen coordinates; the bar), aligned
// to its right edge when `alignRight`, and runs it until an item is chosen or it is closed.
// Returns the chosen command, 0 when none. `bar` is the menu bar that opened it: its right soft
// key and the Back key close the menu. *closedByBackPress tells the bar to keep the Back key's
// release that follows from its owner.
UINT ShellTrackPopup(HMENU menu, HWND bar, const RECT& anchor, bool alignRight,
                     bool* closedByBackPress);

// The bar's label font (bold system face), owned by the shell.
HFONT ShellLabelFont();

// The dark colour of the shell's own windows (bars, title strip, wait sign, menu frame), and its
// brush, made once and owned by the shell.
constexpr COLORREF kShellDarkColour = RGB(36, 44, 60);
HBRUSH ShellDarkBrush();
