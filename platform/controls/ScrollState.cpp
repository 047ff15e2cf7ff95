#include "ScrollState.h"

#include <climits>
#include <utility>

namespace {

// Where a scroll bar's action takes a position that moves by `line` and `page` and ends at `end`;
// false for an action that moves nothing. The horizontal actions have their vertical twins'
// values.
bool ScrollBarTarget(UINT code, int thumb, int line, int page, int end, int* pos) {
    switch (code) {
    case SB_LINEUP: *pos -= line; break;
    case SB_LINEDOWN: *pos += line; break;
    case SB_PAGEUP: *pos -= page; break;
    case SB_PAGEDOWN: *pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: *pos = thumb; break;
    case SB_TOP: *pos = 0; break;
    case SB_BOTTOM: *pos = end; break;
    default: return false;
    }
    return true;
}

}  // namespace

int ScrollAxis::Into(int start, int end) const {
    const int room = std::max(page, 1);
    if (start < pos) return start;
    if (end > pos + room) return std::min(end - room, start);
    return pos;
}

void ScrollState::Attach(HWND hwnd, int bars, Measure measure) {
    m_hwnd = hwnd;
    m_bars = bars;
    m_measure = std::move(measure);
}

// A bar shows `page` of `range` from `pos`, or hides when all of it fits.
void ScrollState::SetBar(int bar) {
    ScrollAxis& axis = Axis(bar);
    if (m_measure) m_measure(bar, axis);
    axis.pos = std::clamp(axis.pos, 0, axis.Max());
    BarShown& shown = bar == SB_HORZ ? m_horzBar : m_vertBar;
    BarShown now{true, 0, 0, 0};
    if (axis.range > axis.page && axis.page > 0) now = BarShown{true, axis.range - 1, axis.page, axis.pos};
    // A bar set as it stands is not set again: a tree or list that grows by one item at a time
    // changes one bar at most, which is drawn with the control's next paint.
    if (now == shown) return;
    shown = now;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = now.max;
    si.nPage = (UINT)now.page;
    si.nPos = now.pos;
    SetScrollInfo(m_hwnd, bar, &si, TRUE);
}

void ScrollState::Update() {
    if (m_updating || !m_hwnd) return;
    m_updating = true;
    // As each bar narrows the other's room, both are set again until the client area holds.
    for (int pass = 0; pass < 3; ++pass) {
        RECT before;
        GetClientRect(m_hwnd, &before);
        if (m_bars != SB_HORZ) SetBar(SB_VERT);
        if (m_bars != SB_VERT) SetBar(SB_HORZ);
        RECT after;
        GetClientRect(m_hwnd, &after);
        if (EqualRect(&before, &after)) break;
    }
    m_updating = false;
}

bool ScrollState::Resized(int bar, int start, int end) {
    if (m_updating) return false;
    ScrollAxis& axis = Axis(bar);
    const bool shown = axis.Shows(start, end);
    // Held to the new last page by the measure.
    if (axis.AtEnd()) axis.pos = INT_MAX;
    Update();
    return shown;
}

bool ScrollState::ScrollTo(int vpos, int hpos) {
    const int oldV = vert.pos, oldH = horz.pos;
    vert.pos = vpos;
    horz.pos = hpos;
    Update();
    const bool moved = vert.pos != oldV || horz.pos != oldH;
    if (moved) InvalidateRect(m_hwnd, nullptr, TRUE);
    return moved;
}

bool ScrollState::BarAction(int bar, UINT code, int thumb, int line) {
    const ScrollAxis& axis = Axis(bar);
    int pos = axis.pos;
    if (!ScrollBarTarget(code, thumb, line, std::max(axis.page, 1), axis.range, &pos)) return false;
    return ScrollOn(bar, pos);
}
