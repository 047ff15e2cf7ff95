/*
 * Implements the test canvas: each Canvas owns a surface and a DC made over it, starts white, and
 * on destruction releases the DC before destroying the surface it draws on. The pixel readers
 * index the surface's row-major pixel array directly and turn each stored value into a COLORREF,
 * so tests can compare pixels against RGB colours.
 */
#include "GdiTestSupport.h"

#include <algorithm>

namespace gditest {

Canvas::Canvas(int width, int height)
{
    surface_ = GdiCreateSurface(width, height);
    const RECT all{0, 0, width, height};
    dc_ = GdiCreateSurfaceDC(surface_, POINT{0, 0}, &all, 1);
    Fill(0xFFFFFF);
}

Canvas::Canvas(int width, int height, POINT origin, const RECT* clip, int clipCount)
{
    surface_ = GdiCreateSurface(width, height);
    dc_ = GdiCreateSurfaceDC(surface_, origin, clip, clipCount);
    Fill(0xFFFFFF);
}

Canvas::~Canvas()
{
    GdiReleaseSurfaceDC(dc_);
    GdiDestroySurface(surface_);
}

COLORREF Canvas::At(int x, int y) const
{
    // Caller keeps x and y inside the surface. Red sits in bits 16-23 of the stored value and
    // alpha is dropped: stored 0xFF102030 becomes RGB(0x10, 0x20, 0x30).
    const uint32_t p = surface_->pixels[size_t(y) * surface_->width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

std::vector<uint32_t> Canvas::Pixels() const
{
    return std::vector<uint32_t>(surface_->pixels, surface_->pixels + size_t(surface_->width) * surface_->height);
}

void Canvas::Fill(COLORREF color)
{
    // COLORREF keeps red in its low byte, so the channels are swapped into the stored layout with
    // alpha set opaque: 0xCCFFFF becomes 0xFFFFFFCC.
    const uint32_t argb = 0xFF000000u | (uint32_t(GetRValue(color)) << 16) |
                          (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    std::fill_n(surface_->pixels, size_t(surface_->width) * surface_->height, argb);
}

int Canvas::Count(const RECT& area, COLORREF color) const
{
    int n = 0;
    // Bounds are clamped to the surface, so only the part of the area on the surface is counted,
    // and an empty or inverted area counts 0.
    for (int y = std::max(0, int(area.top)); y < std::min(surface_->height, int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(surface_->width, int(area.right)); ++x)
            if (At(x, y) == color)
                ++n;
    return n;
}

RECT Canvas::InkBounds(const RECT& area, COLORREF background) const
{
    RECT box{0, 0, 0, 0};
    bool any = false;
    for (int y = std::max(0, int(area.top)); y < std::min(surface_->height, int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(surface_->width, int(area.right)); ++x) {
            if (At(x, y) == background)
                continue;
            // The first differing pixel seeds a 1x1 box, which later pixels grow; right and bottom
            // are exclusive, and with no such pixel the box stays {0,0,0,0}.
            if (!any) {
                box = RECT{x, y, x + 1, y + 1};
                any = true;
            }
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
}

LOGFONT MakeLogFont(const char16_t* face, int height, int weight, bool italic)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    // At most LF_FACESIZE-1 characters are copied, so the zeroed last element always ends the
    // name, and a null face leaves the name empty.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

int PointsToHeight(int tenths)
{
    const int dpi = GdiGetScreenDpi();
    // Tenths of a point to pixels, rounded to nearest and negated to mean em height: 120 at 96 dpi
    // gives (11520+360)/720 = 16, so -16.
    return -((tenths * dpi + 360) / 720);
}

std::string OutputPath(const char* name)
{
    return std::string(NOMVA_GDI_OUTPUT_DIR) + "/" + name;
}

}  // namespace gditest
