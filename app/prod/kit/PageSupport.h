// What the main frame, its pages, the program's own views and the full-screen dialogs share: the
// window-class preparation, the menu bar above which a window fills the screen, the Back key's
// release, the relabelling of the left soft key, point fonts, the program's icons and the drawing
// of the self-drawn views' parts.
#pragma once

#include "Afx.h"
#include "CommandBar.h"

// Prepares a window of one of the program's own classes: the framework's default preparation,
// WS_BORDER removed, and a class with redraw on resize, double clicks, the arrow cursor, the
// window colour as background and no icon. FALSE when the default preparation fails.
BOOL PreparePageWindow(CWnd* wnd, CREATESTRUCT& cs);

// Message-map entry for a window whose class takes double clicks but that has no use for them: the
// second of two quick presses at one spot comes as WM_LBUTTONDBLCLK and goes to the window's
// OnLButtonDown like any press, so that no press is lost.
#define ON_WM_LBUTTONDBLCLK_AS_LBUTTONDOWN() \
    AFX_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, AFX_THIS->OnLButtonDown((UINT)c_.wParam, CPoint(c_.lParam)); return TRUE;)

// A frame that keeps the program's menu bar. A page inside it reaches the bar through its parent
// frame (GetParentFrame) and this interface, knowing nothing else of the frame's class.
class MenuBarFrame_I {
public:
    virtual CCommandBar& MenuBar() = 0;

protected:
    ~MenuBarFrame_I() = default;
};

// Sets the text of the bar's button `command` to string `stringId` (empty when it cannot be
// loaded). Leaves the label as it is when the bar does not know the button.
void SetSoftKeyLabel(CCommandBar* bar, UINT command, UINT stringId);

// Creates `bar` on `owner` from the menu-bar resource `barId` with its adornments. FALSE when a
// step fails; the window must not stay without soft keys then.
BOOL CreateMenuBar(CWnd* owner, CCommandBar& bar, UINT barId);

// The steps the frame and every full-screen dialog take once their bar exists: the bar's size is
// fixed, `window` covers the screen above it (position and z-order kept), comes to the front, and
// the bar hands it the Back key as WM_HOTKEY for the press and for the release.
void FillScreenAboveMenuBar(CWnd* window, CCommandBar& bar);

// TRUE when `msg` is the release of the Back key and `window` is the active window.
BOOL IsBackKeyRelease(CWnd* window, const MSG* msg);

// Creates `content` over the whole client area of the full-screen dialog `dialog` (bordered, with
// a vertical bar; the dialog's own client area, as its opener may have no window), shows and
// focuses it. FALSE when the window could not be made.
BOOL CreateDialogContent(CWnd* dialog, CWnd* content);

// Keeps `content`, when it exists, over the whole client area of `dialog` after a size change.
void FitDialogContent(CWnd* dialog, CWnd* content);

// Makes a font of `tenths` of a point (for `dc`'s resolution, or the screen's without one), zero
// but for its weight, slant and face.
void MakePointFont(CFont& font, CDC* dc, int tenths, int weight, BOOL italic, const char16_t* face);

// The program's icon `id` at its own size; null when it cannot be loaded.
HICON LoadOwnSizeIcon(UINT id);

// One part of wrapped text in `r`: drawn, or measured only; returns the height of the whole
// wrapped text, however deep `r` is.
int PlaceText(CDC* dc, LPCWSTR text, const RECT& r, UINT format, BOOL draw);

// How many icons a rating or a price shows: one for 1, two for 2, three for 3 to 5, none for any
// other value.
inline int IconCount(int value) { return value == 1 ? 1 : value == 2 ? 2 : (value >= 3 && value <= 5) ? 3 : 0; }

// Draws `count` icons `step` apart from (x, y), each at its own size; returns the width they
// cover when each is `size` wide.
int DrawIconRow(CDC* dc, HICON icon, int count, int step, int size, int x, int y);
