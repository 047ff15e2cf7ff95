// A small screen to draw on in tests, and ways to look at its pixels.
#pragma once

#include "Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gditest {

// A surface filled white with one DC over all of it, or over the given clip rectangles.
class Canvas {
public:
    Canvas(int width, int height);
    Canvas(int width, int height, POINT origin, const RECT* clip, int clipCount);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    GdiSurface* surface() const { return surface_; }
    // Surface coordinates.
    COLORREF At(int x, int y) const;
    // Every pixel of the surface as stored, row by row.
    std::vector<uint32_t> Pixels() const;
    void Fill(COLORREF color);
    // Pixels inside `area` (surface coordinates) that are exactly `color`.
    int Count(const RECT& area, COLORREF color) const;
    // Bounding box of pixels inside `area` that differ from `background`; empty when none.
    RECT InkBounds(const RECT& area, COLORREF background) const;

private:
    GdiSurface* surface_;
    HDC dc_;
};

// A LOGFONT with only the fields the program sets: height in pixels (negative: em height),
// weight, italic, face.
LOGFONT MakeLogFont(const char16_t* face, int height, int weight, bool italic);
// Pixel height of a point size at the current screen dpi, as the framework converts it.
int PointsToHeight(int tenths);
std::string OutputPath(const char* name);

}  // namespace gditest
