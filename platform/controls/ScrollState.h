// Where a scrolling control stands on each of its axes, and the window's scroll bars kept in step
// with it: one home for the list box, the tree view and the HTML view. The units are the
// control's own (rows, or pixels); what the content holds and what fits is measured by the
// control, everything else is done here.
#pragma once

#include <algorithm>
#include <functional>

#include "../core/User.h"

struct ScrollAxis {
    int pos = 0;    // the first unit shown
    int range = 0;  // the content's extent
    int page = 0;   // the units that fit whole into the client area

    int Max() const { return std::max(range - page, 0); }
    // Whether the content does not fit and its last page shows.
    bool AtEnd() const { return Max() > 0 && pos >= Max(); }
    // Whether [start, end) lies whole in view.
    bool Shows(int start, int end) const { return start >= pos && end <= pos + page; }
    // The position that brings [start, end) into view with the least scroll. A span larger than
    // the page shows from its start.
    int Into(int start, int end) const;
};

class ScrollState {
public:
    // Sets the axis's range and page (SB_VERT or SB_HORZ) for the client area as it is now.
    using Measure = std::function<void(int bar, ScrollAxis& axis)>;

    // The window and the bars it scrolls with: SB_VERT, SB_HORZ or SB_BOTH. The state is set up
    // once, when the control's window is made.
    void Attach(HWND hwnd, int bars, Measure measure);

    ScrollAxis vert, horz;
    ScrollAxis& Axis(int bar) { return bar == SB_HORZ ? horz : vert; }
    const ScrollAxis& Axis(int bar) const { return bar == SB_HORZ ? horz : vert; }

    // Measures the axes afresh, keeps the positions in range and sets the window's bars (hidden
    // where everything fits). Showing or hiding a bar changes the client area and sends WM_SIZE,
    // which comes back here and is let through: the bars are set again until the client area
    // holds.
    void Update();
    // True while the bars are being set: a WM_SIZE then comes from a bar shown or hidden.
    bool Updating() const { return m_updating; }

    // WM_SIZE: sets the bars for the new size; `bar`'s axis at its last page before is at its
    // last page after, so that a turn and a turn back end where they began. Returns whether
    // [start, end) of `bar`'s axis lay whole in view before, so that the control keeps it in
    // view; false while the bars are being set, where there is nothing to do.
    bool Resized(int bar, int start, int end);

    // Scrolls to the positions (kept in range) and repaints when something moved; true when it did.
    // ScrollOn moves along one axis.
    bool ScrollTo(int vpos, int hpos);
    bool ScrollOn(int bar, int pos) { return bar == SB_HORZ ? ScrollTo(vert.pos, pos) : ScrollTo(pos, horz.pos); }
    // Brings [start, end) of `bar`'s axis into view with the least scroll; true when it moved.
    bool BringIntoView(int bar, int start, int end) { return ScrollOn(bar, Axis(bar).Into(start, end)); }
    // A scroll bar's action (WM_VSCROLL's or WM_HSCROLL's code and thumb position), a line being
    // `line` units; true when it moved.
    bool BarAction(int bar, UINT code, int thumb, int line);

private:
    void SetBar(int bar);

    // What a bar was last set to; nothing until it is first set.
    struct BarShown {
        bool set = false;
        int max = 0, page = 0, pos = 0;
        bool operator==(const BarShown&) const = default;
    };

    HWND m_hwnd = nullptr;
    int m_bars = SB_VERT;
    BarShown m_vertBar, m_horzBar;
    Measure m_measure;
    bool m_updating = false;
};
