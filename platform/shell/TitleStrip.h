// The strip along the top of the screen showing the active top-level window's title.
#pragma once

#include "../core/User.h"

#define TITLESTRIP_CLASS u"TitleStrip"

// Creates the strip once (later calls return the same window). Null when the window system does
// not run.
HWND TitleStripCreate();
// Follows the active window: repaints the strip when the title to show has changed. Hosts call it
// before they take the screen; the shell calls it whenever it changes what a bar shows.
void TitleStripRefresh();
// The strip's window, null when none has been made.
HWND TitleStripWindow();
int TitleStripHeight();
