/*
 * Keeps a region as a list of half-open rectangles (right and bottom excluded) that never overlap.
 * Add cuts each new rectangle against every stored one with AppendDifference and keeps only what
 * is left. Subtract cuts each stored rectangle around the hole, and Intersect clips the stored
 * rectangles. Contains and RectIsEmpty both rely on the half-open rule.
 */
#include "Region.h"

#include <algorithm>

RECT RectIntersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // An empty overlap comes back as all zeros, so callers only need RectIsEmpty to test it.
    if (RectIsEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}

// Appends the parts of `rc` outside `hole` (at most four bands).
static void AppendDifference(std::vector<RECT>& out, const RECT& rc, const RECT& hole) {
    RECT in = RectIntersect(rc, hole);
    if (RectIsEmpty(in)) {
        out.push_back(rc);
        return;
    }
    // The top and bottom bands span rc's full width, and the side bands cover only the rows of the
    // overlap, so the pieces never overlap one another. For example, rc {0,0,10,10} with hole
    // {3,3,6,6} gives {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
    if (rc.top < in.top) out.push_back(RECT{rc.left, rc.top, rc.right, in.top});
    if (in.bottom < rc.bottom) out.push_back(RECT{rc.left, in.bottom, rc.right, rc.bottom});
    if (rc.left < in.left) out.push_back(RECT{rc.left, in.top, in.left, in.bottom});
    if (in.right < rc.right) out.push_back(RECT{in.right, in.top, rc.right, in.bottom});
}

void RectList::Add(const RECT& rc) {
    if (RectIsEmpty(rc)) return;
    // Only the parts not covered yet are added, so the rectangles never overlap.
    std::vector<RECT> pieces{rc};
    // Each pass cuts what remains of rc by one stored rectangle. Once nothing remains, rc was
    // already covered and the list stays as it was.
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces) AppendDifference(next, p, have);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void RectList::Add(const RectList& other) {
    for (const RECT& rc : other.m_rects) Add(rc);
}

void RectList::Subtract(const RECT& rc) {
    // An empty hole or an empty list has nothing to cut, so the vector is not rebuilt.
    if (RectIsEmpty(rc) || m_rects.empty()) return;
    std::vector<RECT> out;
    for (const RECT& have : m_rects) AppendDifference(out, have, rc);
    m_rects.swap(out);
}

void RectList::Subtract(const RectList& other) {
    for (const RECT& rc : other.m_rects) Subtract(rc);
}

void RectList::Intersect(const RECT& rc) {
    std::vector<RECT> out;
    for (const RECT& have : m_rects) {
        RECT in = RectIntersect(have, rc);
        if (!RectIsEmpty(in)) out.push_back(in);
    }
    m_rects.swap(out);
}

// Every pair is clipped. Because each list's rectangles are disjoint, the pairwise overlaps are
// disjoint too.
void RectList::Intersect(const RectList& other) {
    std::vector<RECT> out;
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects) {
            RECT in = RectIntersect(a, b);
            if (!RectIsEmpty(in)) out.push_back(in);
        }
    m_rects.swap(out);
}

void RectList::Offset(int dx, int dy) {
    for (RECT& rc : m_rects) {
        rc.left += dx;
        rc.right += dx;
        rc.top += dy;
        rc.bottom += dy;
    }
}

RECT RectList::Bounds() const {
    if (m_rects.empty()) return RECT{0, 0, 0, 0};
    // Starting from the first rectangle rather than from zeros keeps (0,0) out of the box of a
    // region that lies away from the origin.
    RECT b = m_rects.front();
    for (const RECT& rc : m_rects) {
        b.left = std::min(b.left, rc.left);
        b.top = std::min(b.top, rc.top);
        b.right = std::max(b.right, rc.right);
        b.bottom = std::max(b.bottom, rc.bottom);
    }
    return b;
}

bool RectList::Contains(int x, int y) const {
    for (const RECT& rc : m_rects)
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return true;
    return false;
}

bool RectList::Intersects(const RECT& rc) const {
    for (const RECT& have : m_rects)
        if (!RectIsEmpty(RectIntersect(have, rc))) return true;
    return false;
}
