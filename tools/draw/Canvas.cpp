// The picture being drawn, on a bitmap of the drawing layer.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace guide::draw {

namespace {

// Makes a bold font in the default character set whose em is pixelHeight pixels; the negative
// height asks for the character height rather than the cell height. The caller owns the font and
// deletes it.
HFONT MakeFont(int pixelHeight)
{
    LOGFONT lf{};
    lf.lfHeight = -pixelHeight;  // the em, in pixels
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    // An empty face name is the system face.
    return CreateFontIndirect(&lf);
}

// True for integral values; Rect uses it to choose between the drawing layer's whole-pixel fill
// and the polygon path.
bool IsWhole(double v)
{
    return v == std::floor(v);
}

// White text on black, so that the red channel is the glyphs' coverage.
bool RenderRaw(const std::u16string& text, int pixelHeight, TextMask& mask)
{
    // Cleared first, so that a failed render leaves no fields from an earlier mask.
    mask = TextMask{};
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFont(pixelHeight);
    // Either handle can fail alone; whichever one was made is released before returning false.
    if (!dc || !font) {
        if (dc)
            DeleteDC(dc);
        if (font)
            DeleteObject(font);
        return false;
    }
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE size{};
    TEXTMETRIC tm{};
    GetTextExtentPoint32(dc, text.data(), int(text.size()), &size);
    GetTextMetrics(dc, &tm);
    // The pad goes on every side and grows with the size: 20 px text gets a pad of 12, so a text
    // 100 px wide gives a mask 124 px wide.
    mask.pad = pixelHeight / 2 + 2;
    mask.advance = size.cx;
    mask.ascent = tm.tmAscent;
    mask.width = size.cx + 2 * mask.pad;
    mask.height = tm.tmHeight + 2 * mask.pad;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, mask.width, mask.height);
    bool ok = false;
    if (bitmap) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        // The glyphs are drawn at (pad, pad), so PaintMask subtracts pad again to put the text
        // origin where it was asked for.
        TextOut(dc, mask.pad, mask.pad, text.data(), int(text.size()));
        BITMAP info{};
        // Coverage is read straight from the bitmap's bits, one 32-bit pixel per mask cell in row
        // order. A bitmap without accessible bits makes the render fail.
        if (GetObject(bitmap, sizeof info, &info) && info.bmBits) {
            const uint32_t* px = static_cast<const uint32_t*>(info.bmBits);
            mask.coverage.resize(size_t(mask.width) * size_t(mask.height));
            for (size_t i = 0; i < mask.coverage.size(); ++i)
                mask.coverage[i] = float((px[i] >> 16) & 0xFF) / 255.0f;
            ok = true;
        }
        // The original objects are selected back before the bitmap and the font are deleted, since
        // an object still selected into a DC should not be deleted.
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    return ok;
}

}  // namespace

bool RenderTextMask(const std::u16string& text, int pixelHeight, TextMask& mask)
{
    if (!RenderRaw(text, pixelHeight, mask))
        return false;
    // The top of a capital H, to centre texts on what the eye takes as their middle whatever
    // accents or descenders they have.
    TextMask h;
    // If "H" cannot be rendered, capTop stays 0 and the text is centred from its origin.
    mask.capTop = 0;
    if (RenderRaw(u"H", pixelHeight, h)) {
        // Scans the rows from the top for the first one that has a pixel at least half covered.
        // That row minus the pad is the cap top, measured from the text's top.
        for (int y = 0; y < h.height; ++y) {
            const float* row = h.coverage.data() + size_t(y) * size_t(h.width);
            if (std::any_of(row, row + h.width, [](float c) { return c >= 0.5f; })) {
                mask.capTop = y - h.pad;
                break;
            }
        }
    }
    return true;
}

// The original bitmap goes back into the DC before the DC is deleted, and only then is the bitmap
// freed. This also cleans up a Create that stopped halfway.
Canvas::~Canvas()
{
    if (dc_) {
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
}

bool Canvas::Create(int width, int height, uint32_t argb)
{
    // A canvas is created only once; a second call or a size of zero or less fails. After a
    // partial failure, whatever handles were made wait for the destructor.
    if (dc_ || width <= 0 || height <= 0)
        return false;
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_)
        return false;
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    if (!bitmap_)
        return false;
    oldBitmap_ = SelectObject(dc_, bitmap_);
    BITMAP info{};
    if (!oldBitmap_ || !GetObject(bitmap_, sizeof info, &info) || !info.bmBits)
        return false;
    // pixels_ points into the bitmap's own memory, so the raster painting and the drawing layer's
    // calls work on the same pixels.
    pixels_.data = static_cast<uint32_t*>(info.bmBits);
    pixels_.width = width;
    pixels_.height = height;
    Fill(argb);
    return true;
}

void Canvas::Fill(uint32_t argb)
{
    HBRUSH brush = CreateSolidBrush(ToColorRef(argb));
    const RECT all{0, 0, pixels_.width, pixels_.height};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

void Canvas::Rect(double x0, double y0, double x1, double y1, uint32_t fill, uint32_t outline)
{
    // Any fractional edge goes through the anti-aliased polygon path instead.
    if (!(IsWhole(x0) && IsWhole(y0) && IsWhole(x1) && IsWhole(y1))) {
        Shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, fill, outline);
        return;
    }
    // Whole pixels: the drawing layer's own fill and frame, clipped to the bitmap.
    const RECT r{int(std::clamp(x0, -1.0, double(pixels_.width + 1))),
                 int(std::clamp(y0, -1.0, double(pixels_.height + 1))),
                 int(std::clamp(x1, -1.0, double(pixels_.width + 1))),
                 int(std::clamp(y1, -1.0, double(pixels_.height + 1)))};
    // A zero alpha byte skips the fill; any other alpha fills opaquely, with no blending.
    if (fill >> 24) {
        HBRUSH brush = CreateSolidBrush(ToColorRef(fill));
        FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }
    if (outline >> 24) {
        // A frame clipped at the bitmap's edge keeps its sides there, as the edge cuts it.
        const RECT f{int(std::clamp(x0, -1e6, 1e6)), int(std::clamp(y0, -1e6, 1e6)),
                     int(std::clamp(x1, -1e6, 1e6)), int(std::clamp(y1, -1e6, 1e6))};
        HBRUSH brush = CreateSolidBrush(ToColorRef(outline));
        FrameRect(dc_, &f, brush);
        DeleteObject(brush);
    }
}

void Canvas::Shape(const std::vector<raster::PointF>& points, uint32_t fill, uint32_t outline)
{
    // One coverage serves both the fill and the outline, which is taken along the inside of the
    // same shape.
    const raster::Coverage inside = raster::FillPolygon(points, pixels_.width, pixels_.height);
    if (fill >> 24)
        raster::Paint(pixels_, inside, fill);
    if (outline >> 24)
        raster::Paint(pixels_, raster::InsideEdge(points, inside), outline);
}

void Canvas::Stroke(const std::vector<raster::PointF>& points, double width, uint32_t argb)
{
    raster::Paint(pixels_, raster::StrokeLine(points, width, false, pixels_.width, pixels_.height), argb);
}

void Canvas::Disc(raster::PointF centre, double radius, uint32_t argb)
{
    // A disc is a stroke of a single point, as wide as the diameter.
    Stroke({centre}, 2 * radius, argb);
}

void Canvas::Text(double x, double y, int anchor, int pixelHeight, uint32_t argb, const std::u16string& text)
{
    HFONT font = MakeFont(pixelHeight);
    if (!font)
        return;
    HGDIOBJ old = SelectObject(dc_, font);
    SIZE size{};
    GetTextExtentPoint32(dc_, text.data(), int(text.size()), &size);
    // Anchor 1 centres the text on x, 2 ends it at x, and anything else starts it at x. For
    // example, a text 60 px wide at x = 100 with anchor 1 starts at 70. The y value is the top of
    // the text cell.
    const double left = anchor == 1 ? x - size.cx / 2.0 : anchor == 2 ? x - size.cx : x;
    SetTextColor(dc_, ToColorRef(argb));
    SetBkMode(dc_, TRANSPARENT);
    TextOut(dc_, int(std::lround(left)), int(std::lround(y)), text.data(), int(text.size()));
    SelectObject(dc_, old);
    DeleteObject(font);
}

void Canvas::PaintMask(const TextMask& mask, int left, int top, uint32_t argb, uint32_t halo, int haloWidth)
{
    // Mask cell (mx, my) lands on canvas pixel (ox + mx, oy + my). Mask cells off the canvas are
    // skipped.
    const int ox = left - mask.pad;
    const int oy = top - mask.pad;
    auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
            return 0.0f;
        return mask.coverage[size_t(y) * size_t(mask.width) + size_t(x)];
    };
    for (int my = 0; my < mask.height; ++my) {
        const int y = oy + my;
        if (y < 0 || y >= pixels_.height)
            continue;
        for (int mx = 0; mx < mask.width; ++mx) {
            const int x = ox + mx;
            if (x < 0 || x >= pixels_.width)
                continue;
            uint32_t& px = pixels_.data[size_t(y) * size_t(pixels_.width) + size_t(x)];
            // The halo's strength is the largest coverage in a square of side 2·haloWidth+1 around
            // the cell; with a width of 2 that is 25 samples per pixel. It is blended before the
            // text so that it lies under it.
            if (haloWidth > 0) {
                float h = 0;
                for (int dy = -haloWidth; dy <= haloWidth; ++dy)
                    for (int dx = -haloWidth; dx <= haloWidth; ++dx)
                        h = std::max(h, at(mx + dx, my + dy));
                raster::BlendPixel(px, halo, h);
            }
            raster::BlendPixel(px, argb, at(mx, my));
        }
    }
}

namespace {

// Centres the advance, not the padded width, so the pad does not shift the text.
int CentredLeft(const TextMask& mask, double x)
{
    return int(std::lround(x - mask.advance / 2.0));
}

// The middle is taken halfway between the cap top and the baseline. For example, with capTop 6 and
// ascent 18, the top is y − 12.
int CentredTop(const TextMask& mask, double y)
{
    return int(std::lround(y - (mask.capTop + mask.ascent) / 2.0));
}

Box CellBox(const TextMask& mask, int left, int top)
{
    // Descent is the unpadded cell height minus the ascent.
    const int descent = mask.height - 2 * mask.pad - mask.ascent;
    // The box spans the advance across and runs from the cap top down to the bottom of the
    // descent, at the same place the Centred and Left painters draw.
    return Box{double(left), double(top + mask.capTop), double(left + mask.advance),
               double(top + mask.ascent + descent)};
}

}  // namespace

void Canvas::CentredText(raster::PointF centre, int pixelHeight, uint32_t argb, const std::u16string& text,
                         uint32_t halo, int haloWidth)
{
    TextMask mask;
    if (RenderTextMask(text, pixelHeight, mask))
        PaintMask(mask, CentredLeft(mask, centre.x), CentredTop(mask, centre.y), argb, halo, haloWidth);
}

void Canvas::LeftText(double x, double y, int pixelHeight, uint32_t argb, const std::u16string& text,
                      uint32_t halo, int haloWidth)
{
    TextMask mask;
    if (RenderTextMask(text, pixelHeight, mask))
        PaintMask(mask, int(std::lround(x)), CentredTop(mask, y), argb, halo, haloWidth);
}

Box Canvas::CentredTextBox(raster::PointF centre, int pixelHeight, const std::u16string& text)
{
    TextMask mask;
    // A failed render gives an empty box at the anchor point.
    if (!RenderTextMask(text, pixelHeight, mask))
        return Box{centre.x, centre.y, centre.x, centre.y};
    return CellBox(mask, CentredLeft(mask, centre.x), CentredTop(mask, centre.y));
}

Box Canvas::LeftTextBox(double x, double y, int pixelHeight, const std::u16string& text)
{
    TextMask mask;
    if (!RenderTextMask(text, pixelHeight, mask))
        return Box{x, y, x, y};
    return CellBox(mask, int(std::lround(x)), CentredTop(mask, y));
}

void Canvas::CopyTo(Image& image) const
{
    image.width = pixels_.width;
    image.height = pixels_.height;
    // Copies width × height pixels in row order out of the bitmap's memory.
    image.pixels.assign(pixels_.data, pixels_.data + size_t(pixels_.width) * size_t(pixels_.height));
}

}  // namespace guide::draw
