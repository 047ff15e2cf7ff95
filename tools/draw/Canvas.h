// A picture being drawn: a 32-bit bitmap in a memory device context. Fills, frames and text go
// through the drawing layer; anti-aliased shapes are painted on the bitmap's pixels.
#pragma once

#include "Gdi.h"
#include "GuideDrawing.h"
#include "Raster.h"

#include <string>
#include <vector>

namespace guide::draw {

// A line of text as the drawing layer renders it: its coverage, with the cell's top-left at
// (pad, pad) of the mask.
struct TextMask {
    int width = 0, height = 0;
    int pad = 0;
    int advance = 0;  // the text's width
    int ascent = 0;   // cell top to baseline
    int capTop = 0;   // cell top to the top of the capitals
    std::vector<float> coverage;
};

// A box in pixels, edges included.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
};

// System face, bold, `pixelHeight` pixels to the em.
bool RenderTextMask(const std::u16string& text, int pixelHeight, TextMask& mask);

class Canvas {
public:
    Canvas() = default;
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A width x height picture in one colour; false when no bitmap can be made.
    bool Create(int width, int height, uint32_t argb);
    int Width() const { return pixels_.width; }
    int Height() const { return pixels_.height; }

    void Fill(uint32_t argb);
    // Pixels x0 <= x < x1, y0 <= y < y1; the outline is their outer ring. A colour with alpha 0
    // is left out.
    void Rect(double x0, double y0, double x1, double y1, uint32_t fill, uint32_t outline);
    // A filled shape whose 1-pixel outline lies just inside its edge.
    void Shape(const std::vector<raster::PointF>& points, uint32_t fill, uint32_t outline);
    void Stroke(const std::vector<raster::PointF>& points, double width, uint32_t argb);
    void Disc(raster::PointF centre, double radius, uint32_t argb);
    // Text through the drawing layer, the cell's top at y; x is its left end, middle or right end
    // as `anchor` is 0, 1 or 2.
    void Text(double x, double y, int anchor, int pixelHeight, uint32_t argb, const std::u16string& text);
    // Text centred on a point: across by its width, down by the middle of its capitals, with a
    // halo of `haloWidth` pixels (0: none).
    void CentredText(raster::PointF centre, int pixelHeight, uint32_t argb, const std::u16string& text,
                     uint32_t halo, int haloWidth);
    // Text with its left end at x, centred down on y as above.
    void LeftText(double x, double y, int pixelHeight, uint32_t argb, const std::u16string& text,
                  uint32_t halo, int haloWidth);
    // Where those two put the text's cell: the box from the left end at the top of the capitals
    // to the right end at the baseline's descent.
    static Box CentredTextBox(raster::PointF centre, int pixelHeight, const std::u16string& text);
    static Box LeftTextBox(double x, double y, int pixelHeight, const std::u16string& text);

    uint32_t* Pixels() { return pixels_.data; }
    void CopyTo(Image& image) const;

private:
    void PaintMask(const TextMask& mask, int left, int top, uint32_t argb, uint32_t halo, int haloWidth);

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    raster::Pixels pixels_;
};

inline COLORREF ToColorRef(uint32_t argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace guide::draw
