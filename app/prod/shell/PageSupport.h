// What the main frame's pages and the program's own views share: the window-class preparation
// and the relabelling of the left soft key.
#pragma once

#include "Afx.h"
#include "CommandBar.h"

// Prepares a window of one of the program's own classes: the framework's default preparation,
// WS_BORDER removed, and a class with redraw on resize, double clicks, the arrow cursor, the
// window colour as background and no icon. FALSE when the default preparation fails.
BOOL PreparePageWindow(CWnd* wnd, CREATESTRUCT& cs);

// Sets the text of the bar's button `command` to string `stringId` (empty when it cannot be
// loaded). Leaves the label as it is when the bar does not know the button.
void SetSoftKeyLabel(CCommandBar* bar, UINT command, UINT stringId);
