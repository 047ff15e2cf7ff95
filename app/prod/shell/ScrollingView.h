// The vertical scrolling that the program's self-drawn views share (the explanation views, the
// restaurant pop-up strip and the detail list): the content is measured while painting, the
// scroll bar follows the last measurement, and the content scrolls by pixels within it.
#pragma once

#include <functional>

#include "Afx.h"

// Sets the vertical bar of `wnd` for content `contentHeight` pixels tall: a range only when the
// content is taller than the client area, whose height is then the page. Returns the page height
// (0 without a range); a position `pos` beyond the last page is brought back to it.
int SetContentScrollBar(CWnd* wnd, int contentHeight, int& pos);

// The same for content that wraps to the client's width. `content` is the last measure: left,
// top and right of the client area it was laid out in and, as bottom, its height; `measure` lays
// the content out again at the current client width and updates `content`. The content is
// measured again whenever that width is not the one it was measured at, which showing or hiding
// the bar changes: text narrowed by the bar wraps taller. Returns the page height.
int SetWrappedContentScrollBar(CWnd* wnd, const RECT& content, const std::function<void()>& measure, int& pos);

// Scrolls by `delta` pixels, kept within the content's last page; the bar and the window's
// pixels follow. Nothing happens while the bar has no range.
void ScrollContentBy(CWnd* wnd, int delta, int contentHeight, int pageHeight, int& pos);

// A request of the bar (WM_VSCROLL's code and thumb position): a line is `lineStep` pixels, a
// page `pageHeight`; the thumb puts the content where it is dragged.
void ScrollContentByBar(CWnd* wnd, UINT code, UINT thumb, int lineStep, int contentHeight, int pageHeight,
                        int& pos);
