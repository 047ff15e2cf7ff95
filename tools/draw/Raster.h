// Anti-aliased shapes for the guide's drawings: what the drawing layer has no call for (filled
// polygons and ellipses, thick lines with round ends and joins), computed as coverage masks and
// painted onto 32-bit pixels.
//
// Coordinates are continuous: the pixel (x, y) is the square from (x, y) to (x + 1, y + 1), so
// its centre is (x + 0.5, y + 0.5).
#pragma once

#include <cstdint>
#include <vector>

namespace guide::raster {

struct PointF {
    double x = 0;
    double y = 0;
};

// Coverage 0..1 of the pixels of a window of the picture.
struct Coverage {
    int x0 = 0, y0 = 0;  // the window's top-left pixel
    int width = 0, height = 0;
    std::vector<float> values;  // rows top to bottom

    bool Empty() const { return width <= 0 || height <= 0; }
    // 0 outside the window.
    float At(int x, int y) const;
};

// A picture to paint on: width * height pixels, 0xAARRGGBB, rows top to bottom.
struct Pixels {
    uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
};

// The polygon's inside (non-zero winding), with exact area coverage at its edges. The points
// close on their own; fewer than three points cover nothing.
Coverage FillPolygon(const std::vector<PointF>& points, int width, int height);

// An ellipse as a polygon fine enough that no chord strays from the curve by a visible amount.
std::vector<PointF> EllipsePoints(double cx, double cy, double rx, double ry);

// A line of the given width through the points, with round ends and round joins. One point
// makes a disc of that diameter. `closed` joins the last point back to the first.
Coverage StrokeLine(const std::vector<PointF>& points, double lineWidth, bool closed, int width,
                    int height);

// The band one pixel wide just inside the polygon's edges: the outline of a filled shape, which
// keeps inside the shape as a rectangle's frame does. `fill` is the polygon's own coverage.
Coverage InsideEdge(const std::vector<PointF>& points, const Coverage& fill);

// Paints `argb` over the pixels with the coverage as its opacity.
void Paint(Pixels& target, const Coverage& coverage, uint32_t argb);

// One pixel, blended with coverage 0..1.
void BlendPixel(uint32_t& pixel, uint32_t argb, float coverage);

}  // namespace guide::raster
