// A region as a list of non-overlapping rectangles: update regions, visible regions, clips.
#pragma once

#include <vector>

#include "../gdi/PlatformTypes.h"

class RectList {
public:
    RectList() = default;
    explicit RectList(const RECT& rc) { Add(rc); }

    bool Empty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    void Clear() { m_rects.clear(); }

    // Union with a rectangle.
    void Add(const RECT& rc);
    void Add(const RectList& other);
    // Removes a rectangle's area.
    void Subtract(const RECT& rc);
    void Subtract(const RectList& other);
    // Keeps only the part inside the rectangle.
    void Intersect(const RECT& rc);
    void Intersect(const RectList& other);
    void Offset(int dx, int dy);
    // The bounding box; empty for an empty region.
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rc) const;

private:
    std::vector<RECT> m_rects;
};

inline bool RectIsEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }
inline RECT MakeRect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }
RECT RectIntersect(const RECT& a, const RECT& b);
