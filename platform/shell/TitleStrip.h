// The strip along the top of the screen showing the active top-level window's title.
#pragma once

#include "../core/User.h"

#define TITLESTRIP_CLASS u"TitleStrip"

// Creates the strip once (later calls return the same window) along the top of the screen,
// reserves its band of the screen and follows the active window's title from then on. Null when
// the window system does not run.
HWND TitleStripCreate();
// Repaints the strip when the title to show has changed. The window system calls it whenever the
// active window or its text changes; the shell also calls it when it changes what a bar shows.
void TitleStripRefresh();
// The strip's window, null when none has been made.
HWND TitleStripWindow();
int TitleStripHeight();
