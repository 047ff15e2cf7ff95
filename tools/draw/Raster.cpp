// Coverage masks: polygons by signed-area accumulation, lines by distance to their segments.
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace guide::raster {

namespace {

// A half-open range of pixels, [x0, x1) by [y0, y1); a window with no columns or no rows is empty.
struct Window {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The pixels touched by a box of continuous coordinates, kept inside the picture.
Window PixelWindow(double minX, double minY, double maxX, double maxY, int width, int height)
{
    // Inputs are held within ±1e7 before flooring so that the int conversion cannot overflow; for
    // example, a box from 2.3 to 5.1 gives columns 2 up to but not including 6.
    Window w;
    w.x0 = int(std::max(0.0, std::floor(std::max(minX, -1e7))));
    w.y0 = int(std::max(0.0, std::floor(std::max(minY, -1e7))));
    w.x1 = int(std::min(double(width), std::ceil(std::min(maxX, 1e7))));
    w.y1 = int(std::min(double(height), std::ceil(std::min(maxY, 1e7))));
    return w;
}

// The mask starts at zero coverage over exactly the window's pixels.
Coverage MakeCoverage(const Window& w)
{
    Coverage c;
    c.x0 = w.x0;
    c.y0 = w.y0;
    c.width = w.x1 - w.x0;
    c.height = w.y1 - w.y0;
    c.values.assign(size_t(c.width) * size_t(c.height), 0.0f);
    return c;
}

// Projects the point onto the segment, with t held to 0..1 so that points beyond an end measure to
// that end; a zero-length segment measures to `a`.
double SegmentDistance(double px, double py, const PointF& a, const PointF& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0);
    const double ex = px - (a.x + t * dx);
    const double ey = py - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Adds one edge, already inside 0 <= x <= w, to the accumulation rows: each cell gets the
// signed area that the edge adds to it, and the running sum along a row is the coverage.
void AccumulateEdge(std::vector<double>& acc, int stride, int w, int h, PointF p0, PointF p1)
{
    // A horizontal edge changes no row's winding, so it adds nothing.
    if (p0.y == p1.y)
        return;
    // Edges are walked downwards; `dir` keeps the original direction's sign so that edges running
    // up and down cancel inside the running sum.
    double dir = 1.0;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1.0;
    }
    // Only the part of the edge between row 0 and row h is kept, so callers need not clip in y.
    const double top = std::max(p0.y, 0.0);
    const double bottom = std::min(p1.y, double(h));
    if (top >= bottom)
        return;
    // `dy` is the height of the edge inside row y, and `d` is the signed area a full-width
    // crossing adds to the row.
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    double x = p0.x + (top - p0.y) * dxdy;
    const int lastRow = std::min(h, int(std::ceil(bottom)));
    for (int y = int(std::floor(top)); y < lastRow; ++y) {
        const double dy = std::min(double(y + 1), bottom) - std::max(double(y), top);
        double xnext = x + dxdy * dy;
        const double d = dy * dir;
        double* row = acc.data() + size_t(y) * size_t(stride);
        const double xa = std::clamp(std::min(x, xnext), 0.0, double(w));
        const double xb = std::clamp(std::max(x, xnext), 0.0, double(w));
        const double xaFloor = std::floor(xa);
        const int ia = int(xaFloor);
        const int ib = int(std::ceil(xb));
        if (ib <= ia + 1) {
            // Within one cell: the part right of the edge's middle goes to the next cell.
            const double mid = 0.5 * (xa + xb) - xaFloor;
            row[ia] += d - d * mid;
            row[ia + 1] += d * mid;
        } else {
            // For an edge crossing several cells, `s` is how fast the area right of the edge grows
            // per unit of x. Example: xa = 1.5, xb = 3.5, d = 1 adds 0.0625, 0.4375, 0.4375 and
            // 0.0625 to cells 1 to 4, whose running sums of 0.0625, 0.5, 0.9375 and 1 are the
            // coverages.
            const double s = 1.0 / (xb - xa);
            const double fa = xa - xaFloor;
            const double a0 = 0.5 * s * (1.0 - fa) * (1.0 - fa);
            const double fb = xb - std::ceil(xb) + 1.0;
            const double am = 0.5 * s * fb * fb;
            row[ia] += d * a0;
            // When the edge ends in the cell after the first, that middle cell takes whatever the
            // two end triangles leave of d.
            if (ib == ia + 2) {
                row[ia + 1] += d * (1.0 - a0 - am);
            } else {
                // `a1` is the running area at the right side of cell ia + 1, and each fully
                // crossed cell in between adds d * s.
                const double a1 = s * (1.5 - fa);
                row[ia + 1] += d * (a1 - a0);
                for (int i = ia + 2; i < ib - 1; ++i)
                    row[i] += d * s;
                const double a2 = a1 + double(ib - ia - 3) * s;
                row[ib - 1] += d * (1.0 - a2 - am);
            }
            row[ib] += d * am;
        }
        x = xnext;
    }
}

}  // namespace

// Takes picture coordinates, which are converted to the window's own before the lookup.
float Coverage::At(int x, int y) const
{
    x -= x0;
    y -= y0;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0.0f;
    return values[size_t(y) * size_t(width) + size_t(x)];
}

Coverage FillPolygon(const std::vector<PointF>& points, int width, int height)
{
    if (points.size() < 3)
        return Coverage{};
    // The polygon's bounding box limits the mask to the pixels it can touch.
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const PointF& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const Window win = PixelWindow(minX, minY, maxX, maxY, width, height);
    if (win.Empty())
        return Coverage{};
    Coverage out = MakeCoverage(win);
    const int w = out.width;
    const int h = out.height;
    // Two extra cells per row, because an edge reaching x = w can write to index w + 1; those
    // cells lie past every pixel that is summed.
    const int stride = w + 2;
    std::vector<double> acc(size_t(stride) * size_t(h), 0.0);

    // Parts of an edge left or right of the window count as if they ran along its border: what
    // lies left still covers the pixels to its right, what lies right covers none of them.
    const double left = win.x0;
    const double right = win.x1;
    for (size_t i = 0; i < points.size(); ++i) {
        const PointF a = points[i];
        const PointF b = points[(i + 1) % points.size()];
        // Each edge is split at the window's left and right borders. With at most two cuts after
        // the leading 0, `cuts[n] = 1` stays within the four slots.
        double cuts[4] = {0.0, 1.0, 1.0, 1.0};
        int n = 1;
        if (a.x != b.x) {
            for (double edge : {left, right}) {
                const double t = (edge - a.x) / (b.x - a.x);
                if (t > 0.0 && t < 1.0)
                    cuts[n++] = t;
            }
        }
        std::sort(cuts, cuts + n);
        cuts[n] = 1.0;
        for (int k = 0; k < n; ++k) {
            const double t0 = cuts[k];
            const double t1 = cuts[k + 1];
            PointF p{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
            PointF q{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
            p.x = std::clamp(p.x, left, right) - left;
            q.x = std::clamp(q.x, left, right) - left;
            p.y -= win.y0;
            q.y -= win.y0;
            AccumulateEdge(acc, stride, w, h, p, q);
        }
    }
    // A running sum along each row turns the per-cell deltas into signed winding area; its
    // absolute value, capped at 1, gives non-zero winding whatever the polygon's orientation.
    for (int y = 0; y < h; ++y) {
        double sum = 0;
        const double* row = acc.data() + size_t(y) * size_t(stride);
        float* dst = out.values.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            sum += row[x];
            dst[x] = float(std::min(1.0, std::fabs(sum)));
        }
    }
    return out;
}

std::vector<PointF> EllipsePoints(double cx, double cy, double rx, double ry)
{
    // Eight vertices per pixel of the larger radius, kept between 32 and 4096; for example, a
    // radius of 10 gives 80 points.
    const double r = std::max(std::fabs(rx), std::fabs(ry));
    const int n = std::clamp(int(std::ceil(r)) * 8, 32, 4096);
    // Vertices a little outside the curve, so that the polygon has the ellipse's area.
    const double k = std::sqrt(2.0 * M_PI / (n * std::sin(2.0 * M_PI / n)));
    std::vector<PointF> points(size_t(n), PointF{});
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        points[size_t(i)] = PointF{cx + k * rx * std::cos(a), cy + k * ry * std::sin(a)};
    }
    return points;
}

Coverage StrokeLine(const std::vector<PointF>& points, double lineWidth, bool closed, int width,
                    int height)
{
    // A `lineWidth` of zero, a negative one or NaN draws nothing.
    if (points.empty() || !(lineWidth > 0))
        return Coverage{};
    const double r = lineWidth / 2;
    const double reach = r + 1.0;
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const PointF& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const Window win = PixelWindow(minX - reach, minY - reach, maxX + reach, maxY + reach, width, height);
    if (win.Empty())
        return Coverage{};
    Coverage out = MakeCoverage(win);
    // A line thinner than a pixel covers no pixel fully.
    const double most = std::min(1.0, lineWidth);
    // A single point becomes one zero-length segment, which draws a disc; an open line has one
    // segment fewer than it has points.
    const size_t segments = points.size() == 1 ? 1 : (closed ? points.size() : points.size() - 1);
    for (size_t i = 0; i < segments; ++i) {
        const PointF& a = points[i];
        const PointF& b = points.size() == 1 ? a : points[(i + 1) % points.size()];
        const Window seg = PixelWindow(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                                       std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach, width, height);
        for (int y = seg.y0; y < seg.y1; ++y) {
            float* row = out.values.data() + size_t(y - out.y0) * size_t(out.width);
            for (int x = seg.x0; x < seg.x1; ++x) {
                const double d = SegmentDistance(x + 0.5, y + 0.5, a, b);
                // Coverage falls linearly over one pixel around distance r. With lineWidth 3, a
                // centre at d = 1 gets 1, one at d = 1.5 gets 0.5 and one at d = 2 gets 0.
                const float c = float(std::clamp(r + 0.5 - d, 0.0, most));
                float& v = row[x - out.x0];
                // Taking the maximum instead of adding means that overlapping segments at joins do
                // not darken the line.
                v = std::max(v, c);
            }
        }
    }
    return out;
}

Coverage InsideEdge(const std::vector<PointF>& points, const Coverage& fill)
{
    // The result uses the same window as `fill`, so the final min can match values index by index.
    Coverage out = fill;
    std::fill(out.values.begin(), out.values.end(), 0.0f);
    if (fill.Empty() || points.size() < 3)
        return out;
    const int right = fill.x0 + fill.width;
    const int bottom = fill.y0 + fill.height;
    for (size_t i = 0; i < points.size(); ++i) {
        const PointF& a = points[i];
        const PointF& b = points[(i + 1) % points.size()];
        // The window is clipped to the fill's right and bottom here; its left and top are raised
        // to the fill's in the loops.
        const Window seg = PixelWindow(std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2,
                                       std::max(a.x, b.x) + 2, std::max(a.y, b.y) + 2, right, bottom);
        for (int y = std::max(seg.y0, fill.y0); y < seg.y1; ++y) {
            float* row = out.values.data() + size_t(y - out.y0) * size_t(out.width);
            for (int x = std::max(seg.x0, fill.x0); x < seg.x1; ++x) {
                // A pixel whose centre lies half a pixel inside is wholly in the band.
                const double d = SegmentDistance(x + 0.5, y + 0.5, a, b);
                const float c = float(std::clamp(1.5 - d, 0.0, 1.0));
                float& v = row[x - out.x0];
                v = std::max(v, c);
            }
        }
    }
    // Keeping only what the fill covers removes the outer half of the band, so the outline stays
    // inside the shape.
    for (size_t i = 0; i < out.values.size(); ++i)
        out.values[i] = std::min(out.values[i], fill.values[i]);
    return out;
}

void BlendPixel(uint32_t& pixel, uint32_t argb, float coverage)
{
    // Zero, negative and NaN coverage leave the pixel untouched.
    if (!(coverage > 0.0f))
        return;
    if (coverage >= 1.0f) {
        pixel = argb | 0xFF000000u;
        return;
    }
    uint32_t out = 0xFF000000u;
    // Only blue, green and red are blended; the colour's own alpha is ignored, and the result is
    // always opaque. For example, 255 over 0 at coverage 0.5 rounds to 128.
    for (int shift = 0; shift <= 16; shift += 8) {
        const double s = double((argb >> shift) & 0xFF);
        const double d = double((pixel >> shift) & 0xFF);
        const int v = int(std::lround(d + (s - d) * coverage));
        out |= uint32_t(std::clamp(v, 0, 255)) << shift;
    }
    pixel = out;
}

void Paint(Pixels& target, const Coverage& coverage, uint32_t argb)
{
    // Only the overlap of the mask's window with the target is painted, so a mask partly outside
    // the picture is clipped.
    const int x0 = std::max(coverage.x0, 0);
    const int y0 = std::max(coverage.y0, 0);
    const int x1 = std::min(coverage.x0 + coverage.width, target.width);
    const int y1 = std::min(coverage.y0 + coverage.height, target.height);
    for (int y = y0; y < y1; ++y) {
        const float* src = coverage.values.data() + size_t(y - coverage.y0) * size_t(coverage.width);
        uint32_t* dst = target.data + size_t(y) * size_t(target.width);
        for (int x = x0; x < x1; ++x)
            BlendPixel(dst[x], argb, src[x - coverage.x0]);
    }
}

}  // namespace guide::raster
