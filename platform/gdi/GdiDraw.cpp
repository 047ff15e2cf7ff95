// Pixels: fills, frames, lines with pens of any width, rounded rectangles, and copies between DCs.
#include "GdiInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace gdi {

void Target::IntersectClip(const RECT& dcRect)
{
    RECT limit = dcRect;
    ::OffsetRect(&limit, offsetX, offsetY);
    std::vector<RECT> kept;
    for (const RECT& c : clip) {
        RECT r;
        if (::IntersectRect(&r, &c, &limit))
            kept.push_back(r);
    }
    clip.swap(kept);
}

RECT Target::ClipBounds() const
{
    RECT box{};
    for (const RECT& c : clip)
        ::UnionRect(&box, &box, &c);
    return box;
}

bool Target::Contains(int bx, int by) const
{
    for (const RECT& c : clip)
        if (bx >= c.left && bx < c.right && by >= c.top && by < c.bottom)
            return true;
    return false;
}

void Target::FillRect(const RECT& r, uint32_t argb)
{
    RECT area = r;
    ::OffsetRect(&area, offsetX, offsetY);
    for (const RECT& c : clip) {
        RECT part;
        if (!::IntersectRect(&part, &area, &c))
            continue;
        for (int y = part.top; y < part.bottom; ++y)
            std::fill(pixels + size_t(y) * width + part.left, pixels + size_t(y) * width + part.right, argb);
    }
}

void Target::XorRect(const RECT& r, uint32_t mask)
{
    RECT area = r;
    ::OffsetRect(&area, offsetX, offsetY);
    for (const RECT& c : clip) {
        RECT part;
        if (!::IntersectRect(&part, &area, &c))
            continue;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                pixels[size_t(y) * width + x] ^= mask;
    }
}

void Target::Plot(int x, int y, uint32_t argb)
{
    const int bx = x + offsetX;
    const int by = y + offsetY;
    if (Contains(bx, by))
        pixels[size_t(by) * width + bx] = argb;
}

void Target::Blend(int x, int y, uint32_t argb, int coverage)
{
    if (coverage <= 0)
        return;
    const int bx = x + offsetX;
    const int by = y + offsetY;
    if (!Contains(bx, by))
        return;
    BlendPixel(pixels[size_t(by) * width + bx], argb, coverage);
}

}  // namespace gdi

using namespace gdi;

namespace {

// Pixels a pen of `width` covers around a point: a disc, which gives round ends and joins.
std::vector<POINT> PenStamp(int width)
{
    std::vector<POINT> stamp;
    const int start = -(width - 1) / 2;
    const double centre = (width - 1) / 2.0;
    const double radius2 = (width / 2.0) * (width / 2.0);
    for (int dy = 0; dy < width; ++dy)
        for (int dx = 0; dx < width; ++dx) {
            const double fx = dx - centre;
            const double fy = dy - centre;
            if (fx * fx + fy * fy <= radius2)
                stamp.push_back(POINT{start + dx, start + dy});
        }
    return stamp;
}

// A line from (x0, y0) to (x1, y1). A one-pixel pen leaves out the last point, as the platform
// does, so that joined segments do not draw their shared points twice.
// The points are those of the classic integer line walk: step k along the longer axis puts the
// shorter axis at floor((2 k d + n) / 2 n), n and d the two extents. Computing them by step lets
// the walk start and stop where the target's clip lies, so a line that runs far off the target
// costs no more than its visible part, and coordinates near the int limits cannot overflow.
void DrawLine(Target& t, const Pen* pen, int x0, int y0, int x1, int y1)
{
    if (!pen || pen->style == PS_NULL || t.clip.empty())
        return;
    const uint32_t color = ToArgb(pen->color);
    const bool wide = pen->width > 1;
    const std::vector<POINT> stamp = wide ? PenStamp(pen->width) : std::vector<POINT>();

    // Where a point can still touch the clip, in the DC's coordinates.
    const RECT box = t.ClipBounds();
    const int64_t reach = wide ? pen->width : 0;
    const int64_t left = int64_t(box.left) - t.offsetX - reach;
    const int64_t right = int64_t(box.right) - 1 - t.offsetX + reach;
    const int64_t top = int64_t(box.top) - t.offsetY - reach;
    const int64_t bottom = int64_t(box.bottom) - 1 - t.offsetY + reach;

    const int64_t adx = std::abs(int64_t(x1) - x0);
    const int64_t ady = std::abs(int64_t(y1) - y0);
    if (adx == 0 || ady == 0) {
        // Along a row or a column the points make one run, and a pen's stamp over a run is a
        // span per row (or column) of the stamp: the disc's rows are unbroken. Each span is
        // limited to the clip's bounds first, so that it fits the target's coordinates.
        const bool across = adx == 0 && ady != 0;  // a column
        const int64_t a0 = across ? y0 : x0;
        const int64_t a1 = across ? y1 : x1;
        const int64_t b = across ? x0 : y0;
        int64_t lo = std::min(a0, a1);
        int64_t hi = std::max(a0, a1);
        if (!wide) {
            // The last point is left out: the run stops one short of where it goes.
            if (a0 == a1)
                return;
            if (a1 > a0)
                --hi;
            else
                ++lo;
        }
        const int64_t aMin = across ? int64_t(box.top) - t.offsetY : int64_t(box.left) - t.offsetX;
        const int64_t aMax = across ? int64_t(box.bottom) - t.offsetY : int64_t(box.right) - t.offsetX;
        const int64_t bMin = across ? int64_t(box.left) - t.offsetX : int64_t(box.top) - t.offsetY;
        const int64_t bMax = across ? int64_t(box.right) - t.offsetX : int64_t(box.bottom) - t.offsetY;
        const auto span = [&](int64_t from, int64_t to, int64_t at) {  // [from, to] at row/column `at`
            from = std::max(from, aMin);
            to = std::min(to + 1, aMax);
            if (from >= to || at < bMin || at >= bMax)
                return;
            if (across)
                t.FillRect(RECT{LONG(at), LONG(from), LONG(at + 1), LONG(to)}, color);
            else
                t.FillRect(RECT{LONG(from), LONG(at), LONG(to), LONG(at + 1)}, color);
        };
        if (!wide) {
            span(lo, hi, b);
            return;
        }
        // The stamp's extent along the line for each of its offsets across it.
        const int first = -(pen->width - 1) / 2;
        std::vector<int> from(size_t(pen->width), INT32_MAX), to(size_t(pen->width), INT32_MIN);
        for (const POINT& p : stamp) {
            const int along = across ? p.y : p.x;
            const size_t side = size_t((across ? p.x : p.y) - first);
            from[side] = std::min(from[side], along);
            to[side] = std::max(to[side], along);
        }
        for (int i = 0; i < pen->width; ++i)
            if (from[size_t(i)] <= to[size_t(i)])
                span(lo + from[size_t(i)], hi + to[size_t(i)], b + first + i);
        return;
    }
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady;  // steps along the longer axis
    const int64_t d = xMajor ? ady : adx;
    const int64_t a0 = xMajor ? x0 : y0;
    const int64_t b0 = xMajor ? y0 : x0;
    const int sa = xMajor ? sx : sy;
    const int sb = xMajor ? sy : sx;
    const int64_t lo = xMajor ? left : top;
    const int64_t hi = xMajor ? right : bottom;
    const int64_t minorLo = xMajor ? top : left;
    const int64_t minorHi = xMajor ? bottom : right;

    // The steps whose point on the longer axis lies within reach of the clip.
    int64_t first = sa > 0 ? lo - a0 : a0 - hi;
    int64_t last = sa > 0 ? hi - a0 : a0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min(last, n);
    for (int64_t k = first; k <= last; ++k) {
        if (k == n && !wide)
            break;
        const int64_t m = n ? int64_t((__int128(2) * k * d + n) / (__int128(2) * n)) : 0;
        const int64_t b = b0 + sb * m;
        if (b < minorLo || b > minorHi)
            continue;
        const int64_t a = a0 + sa * k;
        const int x = int(xMajor ? a : b);
        const int y = int(xMajor ? b : a);
        if (wide) {
            for (const POINT& p : stamp)
                t.Plot(x + p.x, y + p.y, color);
        } else {
            t.Plot(x, y, color);
        }
    }
}

bool TargetOf(HDC dc, DC*& p, Target& t)
{
    p = ToDC(dc);
    return p && MakeTarget(p, t);
}

}  // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    DC* p;
    Target t;
    if (!TargetOf(dc, p, t) || !t.Contains(x + t.offsetX, y + t.offsetY))
        return CLR_INVALID;
    t.Plot(x, y, ToArgb(color));
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DC* p;
    Target t;
    if (!TargetOf(dc, p, t) || !t.Contains(x + t.offsetX, y + t.offsetY))
        return CLR_INVALID;
    return ToColorRef(t.pixels[size_t(y + t.offsetY) * t.width + x + t.offsetX]);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DC* p;
    Target t;
    Brush* b = ToBrush(brush);
    if (!rect || !b || !TargetOf(dc, p, t))
        return 0;
    if (b->style != BS_NULL)
        t.FillRect(*rect, ToArgb(b->color));
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DC* p;
    Target t;
    Brush* b = ToBrush(brush);
    if (!rect || !b || !TargetOf(dc, p, t))
        return 0;
    if (b->style == BS_NULL || IsRectEmpty(rect))
        return 1;
    const uint32_t c = ToArgb(b->color);
    const RECT& r = *rect;
    t.FillRect(RECT{r.left, r.top, r.right, r.top + 1}, c);
    t.FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
    t.FillRect(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, c);
    t.FillRect(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, c);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    DC* p;
    Target t;
    if (!rect || !TargetOf(dc, p, t))
        return FALSE;
    t.XorRect(*rect, 0x00FFFFFFu);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    DC* p;
    Target t;
    if (!rect || !TargetOf(dc, p, t))
        return FALSE;
    if (IsRectEmpty(rect) || t.clip.empty())
        return TRUE;
    // Every other pixel of the frame, so that a second call restores what was there. Only the
    // part of the frame that can show is visited: the rectangle may reach far beyond the surface.
    const RECT& r = *rect;
    RECT shown = t.ClipBounds();
    OffsetRect(&shown, -t.offsetX, -t.offsetY);
    auto dot = [&](int x, int y) {
        if (x < shown.left || x >= shown.right || y < shown.top || y >= shown.bottom)
            return;
        if ((int64_t(x) - r.left + int64_t(y) - r.top) % 2 == 0)
            t.XorRect(RECT{x, y, x + 1, y + 1}, 0x00FFFFFFu);
    };
    const int lastX = std::min(r.right, int(shown.right));
    for (int x = std::max(r.left, int(shown.left)); x < lastX; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    const int lastY = std::min(r.bottom - 1, int(shown.bottom));
    for (int y = std::max(r.top + 1, int(shown.top)); y < lastY; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    DC* p;
    Target t;
    if (!TargetOf(dc, p, t))
        return FALSE;
    RECT r{x, y, x + width, y + height};
    // Negative sizes extend to the left or upwards.
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    const bool hasBrush = p->brush && p->brush->style != BS_NULL;
    switch (rop) {
    case PATCOPY:
        if (hasBrush)
            t.FillRect(r, ToArgb(p->brush->color));
        return TRUE;
    case PATINVERT:
        if (hasBrush)
            t.XorRect(r, ToArgb(p->brush->color) & 0xFFFFFFu);
        return TRUE;
    case DSTINVERT:
        t.XorRect(r, 0x00FFFFFFu);
        return TRUE;
    case BLACKNESS:
        t.FillRect(r, 0xFF000000u);
        return TRUE;
    case WHITENESS:
        t.FillRect(r, 0xFFFFFFFFu);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    DC* p;
    Target t;
    if (!TargetOf(dc, p, t))
        return FALSE;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const bool hasBrush = p->brush && p->brush->style != BS_NULL;
    const bool hasPen = p->pen && p->pen->style != PS_NULL;
    if (!hasPen) {
        // Without an outline the filled area is one pixel smaller each way.
        if (hasBrush)
            t.FillRect(RECT{left, top, right - 1, bottom - 1}, ToArgb(p->brush->color));
        return TRUE;
    }
    // The pen is centred on the outline that runs through the edge pixels.
    const int w = p->pen->width;
    const int half = (w - 1) / 2;
    const RECT outer{left - half, top - half, right - 1 - half + w, bottom - 1 - half + w};
    const RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    if (hasBrush && !IsRectEmpty(&inner))
        t.FillRect(inner, ToArgb(p->brush->color));
    const uint32_t c = ToArgb(p->pen->color);
    t.FillRect(RECT{outer.left, outer.top, outer.right, outer.top + w}, c);
    t.FillRect(RECT{outer.left, outer.bottom - w, outer.right, outer.bottom}, c);
    t.FillRect(RECT{outer.left, outer.top, outer.left + w, outer.bottom}, c);
    t.FillRect(RECT{outer.right - w, outer.top, outer.right, outer.bottom}, c);
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    DC* p;
    Target t;
    if (!TargetOf(dc, p, t))
        return FALSE;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0)
        return TRUE;
    // Each row of the shape is a span, cut at the corners by a quarter of the ellipse.
    const double rx = std::min(std::abs(ellipseWidth), w) / 2.0;
    const double ry = std::min(std::abs(ellipseHeight), h) / 2.0;
    auto inset = [&](int row) {
        const double fromEdge = std::min(row, h - 1 - row) + 0.5;
        if (ry <= 0 || fromEdge >= ry)
            return 0;
        const double k = (ry - fromEdge) / ry;
        return int(rx - rx * std::sqrt(std::max(0.0, 1.0 - k * k)) + 0.5);
    };
    const bool hasBrush = p->brush && p->brush->style != BS_NULL;
    const bool hasPen = p->pen && p->pen->style != PS_NULL;
    const int pw = hasPen ? p->pen->width : 0;
    const uint32_t fill = hasBrush ? ToArgb(p->brush->color) : 0;
    const uint32_t line = hasPen ? ToArgb(p->pen->color) : 0;
    // Only the rows that can show are visited, and the clip cuts the spans of each.
    if (t.clip.empty())
        return TRUE;
    RECT box = t.ClipBounds();
    OffsetRect(&box, -t.offsetX - left, -t.offsetY - top);
    const int firstRow = std::max(0, int(box.top));
    const int lastRow = std::min(h, int(box.bottom));
    if (firstRow >= lastRow)
        return TRUE;
    // The insets of the visible rows and of the rows within the pen's width of them.
    const int insetFrom = std::max(0, firstRow - pw);
    const int insetTo = std::min(h, lastRow + pw);
    std::vector<int> insets(size_t(insetTo - insetFrom));
    for (int row = insetFrom; row < insetTo; ++row)
        insets[size_t(row - insetFrom)] = inset(row);
    for (int row = firstRow; row < lastRow; ++row) {
        const int start = insets[size_t(row - insetFrom)];
        const int end = w - start;
        if (start >= end)
            continue;
        // A pixel is on the outline when a pixel within the pen's width (in steps along rows and
        // columns) lies outside the shape: e rows away that leaves pw - |e| columns each way, so
        // the pixels off the outline are those far enough inside every row within reach.
        int inLeft = start, inRight = end;
        for (int e = -pw; e <= pw; ++e) {
            const int r = row + e;
            if (r < 0 || r >= h) {
                inLeft = end;
                inRight = start;
                break;
            }
            const int reach = pw - std::abs(e);
            const int rowInset = insets[size_t(r - insetFrom)];
            inLeft = std::max(inLeft, rowInset + reach);
            inRight = std::min(inRight, w - rowInset - reach);
        }
        const int y = top + row;
        if (inLeft >= inRight) {
            t.FillRect(RECT{left + start, y, left + end, y + 1}, line);
            continue;
        }
        if (start < inLeft)
            t.FillRect(RECT{left + start, y, left + inLeft, y + 1}, line);
        if (hasBrush)
            t.FillRect(RECT{left + inLeft, y, left + inRight, y + 1}, fill);
        if (inRight < end)
            t.FillRect(RECT{left + inRight, y, left + end, y + 1}, line);
    }
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    DC* p;
    Target t;
    if (!points || count < 2 || !TargetOf(dc, p, t))
        return FALSE;
    for (int i = 1; i < count; ++i)
        DrawLine(t, p->pen, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    DC* p;
    Target t;
    if (!TargetOf(dc, p, t))
        return FALSE;
    DrawLine(t, p->pen, p->position.x, p->position.y, x, y);
    p->position = POINT{x, y};
    return TRUE;
}

namespace {

// The pixels a copy reads, in the source DC's coordinates.
struct SourcePixels {
    const uint32_t* pixels;
    int width, height, offsetX, offsetY;

    bool Has(int sx, int sy) const
    {
        sx += offsetX;
        sy += offsetY;
        return sx >= 0 && sy >= 0 && sx < width && sy < height;
    }
    uint32_t At(int sx, int sy) const { return pixels[size_t(sy + offsetY) * width + sx + offsetX]; }
};

// The two ends of a copy: the target limited to `area` (DC coordinates), which is all that the
// copy writes, and the source. False when either handle is not a DC.
bool CopyEnds(HDC dst, const RECT& area, HDC src, Target& t, SourcePixels& s)
{
    DC* dp;
    DC* sp = ToDC(src);
    if (!sp || !TargetOf(dst, dp, t) || !SourceOf(sp, s.pixels, s.width, s.height, s.offsetX, s.offsetY))
        return false;
    t.IntersectClip(area);
    return true;
}

// Copies width x height pixels, each destination pixel (i, j) given by `sample`, which returns
// false where the source has nothing (the destination then stays as it was). The source is read
// completely before anything is written, so source and destination may overlap.
template <typename Sample>
BOOL SamplePixels(HDC dst, int x, int y, int width, int height, HDC src, Sample sample)
{
    Target t;
    SourcePixels source{};
    if (!CopyEnds(dst, RECT{x, y, x + width, y + height}, src, t, source))
        return FALSE;
    if (t.clip.empty())
        return TRUE;
    if (source.pixels != t.pixels) {
        // Another surface: nothing written can be read again, so the pixels go straight in.
        for (const RECT& c : t.clip)
            for (int by = c.top; by < c.bottom; ++by) {
                uint32_t* row = t.pixels + size_t(by) * t.width;
                for (int bx = c.left; bx < c.right; ++bx) {
                    uint32_t argb;
                    if (sample(bx - t.offsetX - x, by - t.offsetY - y, source, argb))
                        row[bx] = argb | 0xFF000000u;
                }
            }
        return TRUE;
    }
    const RECT box = t.ClipBounds();
    const int boxWidth = box.right - box.left;
    std::vector<uint32_t> copy(size_t(boxWidth) * (box.bottom - box.top), 0);
    std::vector<uint8_t> valid(copy.size(), 0);
    for (const RECT& c : t.clip)
        for (int by = c.top; by < c.bottom; ++by)
            for (int bx = c.left; bx < c.right; ++bx) {
                const size_t k = size_t(by - box.top) * boxWidth + (bx - box.left);
                uint32_t argb;
                if (!sample(bx - t.offsetX - x, by - t.offsetY - y, source, argb))
                    continue;
                copy[k] = argb | 0xFF000000u;
                valid[k] = 1;
            }
    for (const RECT& c : t.clip)
        for (int by = c.top; by < c.bottom; ++by)
            for (int bx = c.left; bx < c.right; ++bx) {
                const size_t k = size_t(by - box.top) * boxWidth + (bx - box.left);
                if (valid[k])
                    t.pixels[size_t(by) * t.width + bx] = copy[k];
            }
    return TRUE;
}

// `count` pixels from `src` to `dst`, made opaque as every copy between DCs makes them. The two
// may overlap, as in a sideways scroll: the copy then runs backwards where the destination lies
// after the source, so that each pixel is read before it is overwritten.
void CopyRow(uint32_t* dst, const uint32_t* src, int count)
{
    if (std::less<const uint32_t*>()(src, dst) && std::less<const uint32_t*>()(dst, src + count)) {
        for (int i = count; i-- > 0;)
            dst[i] = src[i] | 0xFF000000u;
        return;
    }
    for (int i = 0; i < count; ++i)
        dst[i] = src[i] | 0xFF000000u;
}

// Copies into the target's clip rectangles the source pixels (dx, dy) away from each, in buffer
// coordinates: target pixel (bx, by) takes source pixel (bx + dx, by + dy). Every rectangle
// must read inside the source. Within one buffer (a scroll) the rows, and the rectangles along
// a row, go in the order that reads every pixel before it is overwritten, so that the result is
// the copy of the source as it was.
void CopyRects(const Target& t, const SourcePixels& s, int dx, int dy)
{
    const auto copySpan = [&](int by, const RECT& c) {
        CopyRow(t.pixels + size_t(by) * t.width + c.left, s.pixels + size_t(by + dy) * s.width + c.left + dx,
                c.right - c.left);
    };
    if (s.pixels != t.pixels) {
        for (const RECT& c : t.clip)
            for (int by = c.top; by < c.bottom; ++by)
                copySpan(by, c);
        return;
    }
    // Reading below (dy > 0) goes down from the top, reading above goes up from the bottom; along
    // one row (dy == 0) the rectangles go away from the side they read.
    std::vector<RECT> order = t.clip;
    std::sort(order.begin(), order.end(), [dx](const RECT& a, const RECT& b) {
        return dx > 0 ? a.left < b.left : a.left > b.left;
    });
    const RECT box = t.ClipBounds();
    const int first = dy > 0 ? box.top : box.bottom - 1;
    const int step = dy > 0 ? 1 : -1;
    for (int by = first; by >= box.top && by < box.bottom; by += step)
        for (const RECT& c : order)
            if (by >= c.top && by < c.bottom)
                copySpan(by, c);
}

// The source pixels [first, last) that destination pixel `i` of `dstLen` stands for along one
// axis of `srcLen` source pixels from `srcStart`. Shrinking gives each destination pixel its
// whole share of the source, to be averaged; enlarging (or keeping the size) gives the one
// source pixel under the destination pixel's centre.
void SourceSpan(int i, int dstLen, int srcStart, int srcLen, int& first, int& last)
{
    if (srcLen > dstLen) {
        first = srcStart + int(int64_t(i) * srcLen / dstLen);
        last = srcStart + int(int64_t(i + 1) * srcLen / dstLen);
        return;
    }
    first = srcStart + int((int64_t(2 * i + 1) * srcLen) / (int64_t(2) * dstLen));
    last = first + 1;
}

// The source pixels [first, last) of one destination pixel along one axis.
struct Span {
    int first, last;
};

// Enlarging onto another buffer by the nearest pixel, a row at a time: target pixel (x + i, y + j)
// (DC coordinates) shows source pixel (columns[i].first, rows[j].first) (the source DC's), where
// the source has one, else stays as it was. A row that shows the same source row as the row
// above it is a copy of that row.
void EnlargeRows(const Target& t, const SourcePixels& s, int x, int y, const std::vector<Span>& columns,
                 const std::vector<Span>& rows)
{
    for (const RECT& c : t.clip) {
        // Source columns grow with the destination's, so the ones inside the source are a run.
        const auto sourceX = [&](int bx) { return int64_t(columns[size_t(bx - t.offsetX - x)].first) + s.offsetX; };
        int left = c.left, right = c.right;
        while (left < right && sourceX(left) < 0)
            ++left;
        while (right > left && sourceX(right - 1) >= s.width)
            --right;
        if (left == right)
            continue;
        int64_t above = -1;  // the source row of the row above, when it was drawn
        for (int by = c.top; by < c.bottom; ++by) {
            const int64_t sy = int64_t(rows[size_t(by - t.offsetY - y)].first) + s.offsetY;
            uint32_t* out = t.pixels + size_t(by) * t.width;
            if (sy < 0 || sy >= s.height) {
                above = -1;
                continue;
            }
            if (sy == above) {
                CopyRow(out + left, out - t.width + left, right - left);
                continue;
            }
            const uint32_t* in = s.pixels + size_t(sy) * s.width;
            for (int bx = left; bx < right; ++bx)
                out[bx] = in[sourceX(bx)] | 0xFF000000u;
            above = sy;
        }
    }
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    if (rop != SRCCOPY)
        return PatBlt(dst, x, y, width, height, rop);  // the operations that read no source
    if (width <= 0 || height <= 0)
        return ToDC(dst) && ToDC(src) ? TRUE : FALSE;
    Target t;
    SourcePixels s{};
    if (!CopyEnds(dst, RECT{x, y, x + width, y + height}, src, t, s))
        return FALSE;
    // Target pixel (bx, by) shows source pixel (bx + dx, by + dy), both in buffer coordinates.
    const int64_t dx = int64_t(srcX) + s.offsetX - x - t.offsetX;
    const int64_t dy = int64_t(srcY) + s.offsetY - y - t.offsetY;
    // Where the source has no pixels the destination stays as it was.
    std::vector<RECT> inside;
    for (const RECT& c : t.clip) {
        const RECT r{LONG(std::max<int64_t>(c.left, -dx)), LONG(std::max<int64_t>(c.top, -dy)),
                     LONG(std::min<int64_t>(c.right, s.width - dx)), LONG(std::min<int64_t>(c.bottom, s.height - dy))};
        if (r.left < r.right && r.top < r.bottom)
            inside.push_back(r);
    }
    if (inside.empty())
        return TRUE;
    // Within the source now, so the offsets are less than either buffer's size.
    t.clip.swap(inside);
    CopyRects(t, s, int(dx), int(dy));
    return TRUE;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop)
{
    if (rop != SRCCOPY || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return FALSE;
    // The same size: each destination pixel shows the source pixel at its place, a plain copy.
    if (srcWidth == width && srcHeight == height)
        return BitBlt(dst, x, y, width, height, src, srcX, srcY, SRCCOPY);
    // Every column has the same span in every row and the other way round: worked out once.
    std::vector<Span> columns(static_cast<size_t>(width)), rows(static_cast<size_t>(height));
    for (int i = 0; i < width; ++i)
        SourceSpan(i, width, srcX, srcWidth, columns[i].first, columns[i].last);
    for (int j = 0; j < height; ++j)
        SourceSpan(j, height, srcY, srcHeight, rows[j].first, rows[j].last);
    // Where neither axis shrinks, every destination pixel shows the one source pixel under it:
    // a copy through the spans, with nothing to average.
    if (srcWidth <= width && srcHeight <= height) {
        Target target;
        SourcePixels source{};
        if (!CopyEnds(dst, RECT{x, y, x + width, y + height}, src, target, source))
            return FALSE;
        // Onto another buffer a row at a time; within one, through a copy of what is read.
        if (source.pixels != target.pixels) {
            EnlargeRows(target, source, x, y, columns, rows);
            return TRUE;
        }
        return SamplePixels(dst, x, y, width, height, src,
                            [&](int i, int j, const SourcePixels& s, uint32_t& argb) {
                                const int sx = columns[size_t(i)].first, sy = rows[size_t(j)].first;
                                if (!s.Has(sx, sy))
                                    return false;
                                argb = s.At(sx, sy);
                                return true;
                            });
    }
    // Shrinking averages the source pixels each destination pixel covers, so that thin lines
    // fade instead of vanishing or thickening; enlarging repeats the nearest source pixel.
    return SamplePixels(dst, x, y, width, height, src,
                        [&](int i, int j, const SourcePixels& s, uint32_t& argb) {
                            const Span& cols = columns[size_t(i)];
                            const Span& span = rows[size_t(j)];
                            uint64_t sum[3] = {0, 0, 0};
                            uint64_t count = 0;
                            for (int sy = span.first; sy < span.last; ++sy)
                                for (int sx = cols.first; sx < cols.last; ++sx) {
                                    if (!s.Has(sx, sy))
                                        continue;
                                    const uint32_t v = s.At(sx, sy);
                                    sum[0] += v & 0xFF;
                                    sum[1] += (v >> 8) & 0xFF;
                                    sum[2] += (v >> 16) & 0xFF;
                                    ++count;
                                }
                            if (count == 0)
                                return false;
                            if (count == 1) {
                                argb = uint32_t(sum[0] | sum[1] << 8 | sum[2] << 16);
                                return true;
                            }
                            // Rounded to the nearest; a count that is a power of two (the usual
                            // halving) divides by a shift.
                            const uint64_t half = count / 2;
                            if ((count & (count - 1)) == 0) {
                                const int shift = __builtin_ctzll(count);
                                argb = uint32_t((sum[0] + half) >> shift) | uint32_t((sum[1] + half) >> shift) << 8 |
                                       uint32_t((sum[2] + half) >> shift) << 16;
                                return true;
                            }
                            argb = uint32_t((sum[0] + half) / count) | uint32_t((sum[1] + half) / count) << 8 |
                                   uint32_t((sum[2] + half) / count) << 16;
                            return true;
                        });
}
