// Inside the drawing module: the objects behind the handles, the device context's state and the
// pixel target that every drawing call writes through.
#pragma once

#include "Gdi.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

enum class ObjectKind { Pen, Brush, Font, Bitmap };

struct Object {
    explicit Object(ObjectKind k) : kind(k) {}
    virtual ~Object() = default;
    ObjectKind kind;
    bool stock = false;
    int selectedCount = 0;  // DCs holding it
};

struct Pen : Object {
    Pen() : Object(ObjectKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Brush : Object {
    Brush() : Object(ObjectKind::Brush) {}
    int style = BS_SOLID;
    COLORREF color = 0;
};

struct Bitmap : Object {
    Bitmap() : Object(ObjectKind::Bitmap) {}
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    // Always 32-bit pixels, 0xAARRGGBB; a 1-bit bitmap holds only black and white.
    std::vector<uint32_t> pixels;
};

struct FontFace;  // a loaded font file, GdiText.cpp

struct Font : Object {
    Font() : Object(ObjectKind::Font) {}
    ~Font() override;
    LOGFONT logFont{};
    // Resolved on first use, so that the screen dpi set by the host applies.
    bool resolved = false;
    FontFace* face = nullptr;
    bool synthBold = false;
    bool synthItalic = false;
    int ppem = 0;  // pixels per em
    TEXTMETRIC metrics{};
    struct GlyphCache* cache = nullptr;  // its glyphs, shared by fonts of one face and size
};

enum class DcKind { Surface, Memory };

struct DC {
    DcKind kind = DcKind::Memory;
    // Surface DCs
    GdiSurface* surface = nullptr;
    POINT origin{0, 0};
    std::vector<RECT> clip;  // surface coordinates, not overlapping
    // Memory DCs draw onto their selected bitmap, a stock 1 x 1 one until another is selected.
    Bitmap* bitmap = nullptr;

    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT position{0, 0};
};

// Where pixels go: a buffer, the offset from DC coordinates to buffer coordinates, and the
// rectangles (buffer coordinates, not overlapping) that may be written.
struct Target {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<RECT> clip;

    // Limits the writable area to a rectangle given in DC coordinates.
    void IntersectClip(const RECT& dcRect);
    bool Contains(int bx, int by) const;
    // The smallest rectangle holding the whole clip, in surface coordinates; empty without one.
    RECT ClipBounds() const;
    // DC coordinates from here on.
    void FillRect(const RECT& r, uint32_t argb);
    void XorRect(const RECT& r, uint32_t mask);
    void Plot(int x, int y, uint32_t argb);
    // Coverage 0..255 of `argb` over the pixel.
    void Blend(int x, int y, uint32_t argb, int coverage);
};

// Handle checks: null for anything that is not a live object of that kind.
DC* ToDC(HDC dc);
Object* ToObject(HGDIOBJ obj);
Pen* ToPen(HGDIOBJ obj);
Brush* ToBrush(HGDIOBJ obj);
Font* ToFont(HGDIOBJ obj);
Bitmap* ToBitmap(HGDIOBJ obj);

HGDIOBJ Register(Object* obj);  // takes ownership
Bitmap* NewBitmap(int width, int height, int bitsPerPixel, uint32_t fill);

bool MakeTarget(DC* dc, Target& target);
// The pixels a DC reads from in BitBlt: its surface or its bitmap, with the DC-to-buffer offset.
bool SourceOf(DC* dc, const uint32_t*& pixels, int& width, int& height, int& offsetX, int& offsetY);

inline uint32_t ToArgb(COLORREF c)
{
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF ToColorRef(uint32_t argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// `argb` over `dst` with coverage 0..255, the result opaque.
inline void BlendPixel(uint32_t& dst, uint32_t argb, int coverage)
{
    if (coverage <= 0)
        return;
    if (coverage >= 255) {
        dst = argb | 0xFF000000u;
        return;
    }
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int s = int((argb >> shift) & 0xFF);
        const int d = int((dst >> shift) & 0xFF);
        const int v = (s * coverage + d * (255 - coverage) + 127) / 255;
        out |= uint32_t(v) << shift;
    }
    dst = out;
}

// Normalises a list of rectangles into pieces that do not overlap, dropping empty ones.
std::vector<RECT> DisjointRects(const RECT* rects, int count);

// Whether text[i] and the unit after it, within the first `count` units, are a surrogate pair:
// one character.
inline bool IsSurrogatePair(const char16_t* text, int count, int i)
{
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

// Text, GdiText.cpp
Font* SystemFont();
bool FontMetrics(Font* font, TEXTMETRIC& tm);
// Advance widths of each unit of `text` (0 for the second half of a surrogate pair).
void FontAdvances(Font* font, const char16_t* text, int count, std::vector<int>& advances);
int FontTextWidth(Font* font, const char16_t* text, int count);
// Draws glyphs with their origin cell's top-left at (x, y) in DC coordinates, advancing by `dx`
// where given. No background.
void FontDrawGlyphs(Font* font, Target& target, int x, int y, const char16_t* text, int count,
                    const INT* dx, COLORREF color);
void OnDpiChanged();
// Glyphs, measured and drawn, are kept for every face and size until they hold kGlyphCacheLimit
// bytes; the next glyph then empties every cache, which fill again from what is used after. A
// glyph's bitmap is made when it is first drawn: measuring renders nothing.
constexpr size_t kGlyphCacheLimit = size_t(16) << 20;
// Bytes the kept glyphs take now: at most the limit and one glyph.
size_t GlyphCacheBytes();

}  // namespace gdi
