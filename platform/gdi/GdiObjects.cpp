// Handles and their objects: device contexts, pens, brushes, fonts, bitmaps, icons; the surface
// DCs of the window system; rectangles.
#include "GdiInternal.h"
#include "Picture.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace gdi {
namespace {

// Live handles. Checking every handle against these keeps a stale or foreign handle from being
// used as an object. They live until the process ends, never destroyed, so that other modules'
// clean-up at exit can still release objects.
std::unordered_set<Object*>& Objects()
{
    static auto* objects = new std::unordered_set<Object*>;
    return *objects;
}
std::unordered_set<DC*>& Dcs()
{
    static auto* dcs = new std::unordered_set<DC*>;
    return *dcs;
}

// Icons are kept apart from the drawing objects, in their own set, so ToObject, SelectObject and
// DeleteObject reject an icon handle and only the icon calls accept one.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> color;  // 0xAARRGGBB
    std::vector<uint8_t> mask;    // 1 = transparent; empty: the colour's alpha decides
};
std::unordered_set<Icon*>& Icons()
{
    static auto* icons = new std::unordered_set<Icon*>;
    return *icons;
}
// The handle is only looked up in the set and is dereferenced by no one until the lookup succeeds,
// so a destroyed or foreign icon handle yields null.
Icon* ToIcon(HICON icon)
{
    Icon* p = reinterpret_cast<Icon*>(icon);
    return Icons().count(p) ? p : nullptr;
}

// Screen values for calls made without a DC. g_dpi changes only through GdiSetScreenDpi, which
// also tells the text code.
int g_dpi = 96;
int g_screenWidth = 240;
int g_screenHeight = 320;

// The size rule every bitmap and surface follows.
bool AcceptableSize(int width, int height)
{
    // The area is computed in 64 bits, so two large sides cannot wrap to a small or negative int
    // before the comparison.
    if (width <= 0 || height <= 0 || width > GdiMaxBitmapSide || height > GdiMaxBitmapSide)
        return false;
    return int64_t(width) * height <= GdiMaxBitmapPixels;
}

// Index 0 is white, 1 black and 2 the null pen, which keeps the default colour and width. The pens
// are registered once and marked stock, so handle checks accept them and DeleteObject leaves them
// alone. Callers pass only 0 to 2.
Pen* StockPen(int index)
{
    static Pen* pens = new Pen[3];
    static bool made = false;
    if (!made) {
        made = true;
        pens[0].color = 0xFFFFFF;
        pens[1].color = 0;
        pens[2].style = PS_NULL;
        for (int i = 0; i < 3; ++i) {
            pens[i].stock = true;
            Objects().insert(&pens[i]);
        }
    }
    return &pens[index];
}

// Indexes 0 to 4 are solid white through black, and 5 is the null brush. The greys have equal
// channels, so the byte order of COLORREF does not matter for them.
Brush* StockBrush(int index)
{
    static Brush* brushes = new Brush[6];
    static bool made = false;
    if (!made) {
        made = true;
        const COLORREF colors[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
        for (int i = 0; i < 5; ++i)
            brushes[i].color = colors[i];
        brushes[5].style = BS_NULL;
        for (int i = 0; i < 6; ++i) {
            brushes[i].stock = true;
            Objects().insert(&brushes[i]);
        }
    }
    return &brushes[index];
}

// selectedCount counts how many DC slots hold an object, and DeleteObject refuses any object whose
// count is above zero. The old object is released before the new one is counted, so selecting the
// object already held leaves its count unchanged.
void Select(Object*& slot, Object* obj)
{
    if (slot)
        slot->selectedCount--;
    slot = obj;
    if (slot)
        slot->selectedCount++;
}

// An Object*& cannot bind to a Pen* slot. The slot is therefore copied into an Object*, the counts
// are updated through the copy, and the typed slot is then set.
template <typename T>
void SelectTyped(T*& slot, T* obj)
{
    Object* o = slot;
    Select(o, obj);
    slot = obj;
}

// The 1 x 1 monochrome bitmap every memory DC starts with, shared as the platform does.
Bitmap* StockBitmap()
{
    // The bitmap is made on first use, opaque black, and marked stock so that any number of memory
    // DCs may hold it at once.
    static Bitmap* bitmap = nullptr;
    if (!bitmap) {
        bitmap = NewBitmap(1, 1, 1, 0xFF000000u);
        bitmap->stock = true;
        Register(bitmap);
    }
    return bitmap;
}

// Every DC starts with the black pen, the white brush and the system font, each counted as
// selected. A memory DC's bitmap is left null here, and CreateCompatibleDC fills it in.
DC* NewDC(DcKind kind)
{
    DC* dc = new DC;
    dc->kind = kind;
    SelectTyped(dc->pen, StockPen(1));
    SelectTyped(dc->brush, StockBrush(0));
    SelectTyped(dc->font, SystemFont());
    Dcs().insert(dc);
    return dc;
}

// Releasing every slot drops each object's count, so those objects become deletable. The objects
// themselves are not freed, because the registry owns them. The bitmap is not a typed slot, so its
// count is adjusted directly.
void FreeDC(DC* dc)
{
    SelectTyped<Pen>(dc->pen, nullptr);
    SelectTyped<Brush>(dc->brush, nullptr);
    SelectTyped<Font>(dc->font, nullptr);
    if (dc->bitmap)
        dc->bitmap->selectedCount--;
    Dcs().erase(dc);
    delete dc;
}

}  // namespace

// DCs live in their own set, so an HDC never passes as a pen, brush, font or bitmap, and an object
// handle never passes as a DC.
DC* ToDC(HDC dc)
{
    DC* p = reinterpret_cast<DC*>(dc);
    return Dcs().count(p) ? p : nullptr;
}

Object* ToObject(HGDIOBJ obj)
{
    Object* p = static_cast<Object*>(obj);
    return Objects().count(p) ? p : nullptr;
}

// Liveness is checked first, so `kind` is read only from an object that still exists.
template <typename T>
static T* ToKind(HGDIOBJ obj, ObjectKind kind)
{
    Object* p = ToObject(obj);
    return p && p->kind == kind ? static_cast<T*>(p) : nullptr;
}
Pen* ToPen(HGDIOBJ obj) { return ToKind<Pen>(obj, ObjectKind::Pen); }
Brush* ToBrush(HGDIOBJ obj) { return ToKind<Brush>(obj, ObjectKind::Brush); }
Font* ToFont(HGDIOBJ obj) { return ToKind<Font>(obj, ObjectKind::Font); }
Bitmap* ToBitmap(HGDIOBJ obj) { return ToKind<Bitmap>(obj, ObjectKind::Bitmap); }

// The handle is the object's own address. From here the registry owns the object, and DeleteObject
// is what frees it.
HGDIOBJ Register(Object* obj)
{
    Objects().insert(obj);
    return obj;
}

// A bad size returns null before anything is allocated. The bitmap is not registered here; the
// caller does that.
Bitmap* NewBitmap(int width, int height, int bitsPerPixel, uint32_t fill)
{
    if (!AcceptableSize(width, height))
        return nullptr;
    Bitmap* bm = new Bitmap;
    bm->width = width;
    bm->height = height;
    bm->bitsPerPixel = bitsPerPixel;
    bm->pixels.assign(size_t(width) * height, fill);
    return bm;
}

// The target is reset first, so no clip survives from an earlier use. A surface DC maps DC
// coordinates through its origin and copies its clip, which GdiCreateSurfaceDC already cut to the
// surface and made disjoint. A memory DC uses offset zero and the whole bitmap as its one clip
// rectangle. It relies on the DC always having a bitmap, which CreateCompatibleDC and SelectObject
// keep true. The result is false only for a surface DC without a surface or pixels.
bool MakeTarget(DC* dc, Target& target)
{
    target = Target();
    if (dc->kind == DcKind::Surface) {
        if (!dc->surface || !dc->surface->pixels)
            return false;
        target.pixels = dc->surface->pixels;
        target.width = dc->surface->width;
        target.height = dc->surface->height;
        target.offsetX = dc->origin.x;
        target.offsetY = dc->origin.y;
        target.clip = dc->clip;
    } else {
        Bitmap* bm = dc->bitmap;
        target.pixels = bm->pixels.data();
        target.width = bm->width;
        target.height = bm->height;
        target.clip.push_back(RECT{0, 0, bm->width, bm->height});
    }
    return true;
}

// The mapping is the same as in MakeTarget, but reads have no clip: the whole buffer may be read.
bool SourceOf(DC* dc, const uint32_t*& pixels, int& width, int& height, int& offsetX, int& offsetY)
{
    if (dc->kind == DcKind::Surface) {
        if (!dc->surface || !dc->surface->pixels)
            return false;
        pixels = dc->surface->pixels;
        width = dc->surface->width;
        height = dc->surface->height;
        offsetX = dc->origin.x;
        offsetY = dc->origin.y;
    } else {
        pixels = dc->bitmap->pixels.data();
        width = dc->bitmap->width;
        height = dc->bitmap->height;
        offsetX = offsetY = 0;
    }
    return true;
}

// Each input has every kept piece subtracted from it. A piece that overlaps is split into
// full-width bands above and below the overlap, then strips left and right that are only as tall
// as the overlap. For example, with {0,0,10,10} kept, adding {5,5,15,15} yields {5,10,15,15} and
// {10,5,15,10}. A count of zero or less gives an empty list.
std::vector<RECT> DisjointRects(const RECT* rects, int count)
{
    std::vector<RECT> out;
    for (int i = 0; i < count; ++i) {
        // Cut the new rectangle by every piece kept so far; what remains is new area.
        std::vector<RECT> pieces;
        if (!::IsRectEmpty(&rects[i]))
            pieces.push_back(rects[i]);
        for (const RECT& have : out) {
            std::vector<RECT> next;
            for (const RECT& p : pieces) {
                RECT overlap;
                if (!::IntersectRect(&overlap, &p, &have)) {
                    next.push_back(p);
                    continue;
                }
                if (p.top < overlap.top)
                    next.push_back(RECT{p.left, p.top, p.right, overlap.top});
                if (overlap.bottom < p.bottom)
                    next.push_back(RECT{p.left, overlap.bottom, p.right, p.bottom});
                if (p.left < overlap.left)
                    next.push_back(RECT{p.left, overlap.top, overlap.left, overlap.bottom});
                if (overlap.right < p.right)
                    next.push_back(RECT{overlap.right, overlap.top, p.right, overlap.bottom});
            }
            pieces.swap(next);
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

}  // namespace gdi

using namespace gdi;

// ---------------------------------------------------------------------------------------------
// Rectangles

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    // The values are stored as given. An inverted rectangle is not reordered, and it counts as
    // empty.
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

// A null pointer, a zero width or height, and an inverted rectangle all count as empty.
BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// Right and bottom are exclusive, so {0,0,10,10} holds x and y from 0 to 9.
BOOL PtInRect(const RECT* rect, POINT pt)
{
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// A negative amount shrinks the rectangle and may invert it, which makes it empty.
BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

// Rectangles that only touch do not intersect: {0,0,5,5} and {5,0,10,5} give left 5 and right 5,
// which is empty. An empty result zeroes `dst` and returns FALSE.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst)
        return FALSE;
    if (!a || !b) {
        SetRectEmpty(dst);
        return FALSE;
    }
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

// Empty inputs are ignored rather than stretching the union toward the origin, so {0,0,0,0} with
// {5,5,6,6} gives {5,5,6,6}.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    if (IsRectEmpty(a) && IsRectEmpty(b)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (IsRectEmpty(a)) {
        *dst = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Device contexts

HDC CreateCompatibleDC(HDC dc)
{
    // A null handle is accepted as the screen, and any live DC is accepted whatever its kind. The
    // stock bitmap is not a typed slot, so its count is raised directly.
    if (dc && !ToDC(dc))
        return nullptr;
    DC* mem = NewDC(DcKind::Memory);
    mem->bitmap = StockBitmap();
    mem->bitmap->selectedCount++;
    return reinterpret_cast<HDC>(mem);
}

BOOL DeleteDC(HDC dc)
{
    DC* p = ToDC(dc);
    if (!p)
        return FALSE;
    FreeDC(p);
    return TRUE;
}

// A null dc answers for the screen. A memory DC reports its selected bitmap's size, which is 1 x 1
// while the stock bitmap is selected.
int GetDeviceCaps(HDC dc, int index)
{
    DC* p = dc ? ToDC(dc) : nullptr;
    if (dc && !p)
        return 0;
    switch (index) {
    case HORZRES:
        if (p && p->kind == DcKind::Memory)
            return p->bitmap->width;
        return p && p->surface ? p->surface->width : g_screenWidth;
    case VERTRES:
        if (p && p->kind == DcKind::Memory)
            return p->bitmap->height;
        return p && p->surface ? p->surface->height : g_screenHeight;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return g_dpi;
    default:
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ obj)
{
    // The DC set is checked first, since a DC handle is never in the object set.
    if (DC* dc = ToDC(static_cast<HDC>(obj)))
        return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    Object* o = ToObject(obj);
    if (!o)
        return 0;
    switch (o->kind) {
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Objects

HGDIOBJ GetStockObject(int index)
{
    // The brush constants index the stock array directly, so they must run 0 to 5 in the array's
    // order. The pen constants are shifted so that white, black and null map to 0, 1 and 2. Both
    // font constants return the same font.
    switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
        return StockBrush(index);
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
        return StockPen(index - WHITE_PEN);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
        return SystemFont();
    default:
        return nullptr;
    }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj)
{
    DC* p = ToDC(dc);
    Object* o = ToObject(obj);
    if (!p || !o)
        return nullptr;
    // The return value is the previously selected object of the same kind, or null on any failure,
    // in which case nothing changes.
    HGDIOBJ previous = nullptr;
    switch (o->kind) {
    case ObjectKind::Pen:
        previous = p->pen;
        SelectTyped(p->pen, static_cast<Pen*>(o));
        break;
    case ObjectKind::Brush:
        previous = p->brush;
        SelectTyped(p->brush, static_cast<Brush*>(o));
        break;
    case ObjectKind::Font:
        previous = p->font;
        SelectTyped(p->font, static_cast<Font*>(o));
        break;
    case ObjectKind::Bitmap: {
        Bitmap* bm = static_cast<Bitmap*>(o);
        // A bitmap lives in one memory DC at a time.
        if (p->kind != DcKind::Memory)
            return nullptr;
        // Selecting the current bitmap again returns it without touching any counts.
        if (bm == p->bitmap)
            return bm;
        // A non-stock bitmap that is already held by a DC is refused.
        if (bm->selectedCount > 0 && !bm->stock)
            return nullptr;
        // The outgoing bitmap is released before the new one is counted.
        p->bitmap->selectedCount--;
        previous = p->bitmap;
        p->bitmap = bm;
        bm->selectedCount++;
        break;
    }
    }
    return previous;
}

BOOL DeleteObject(HGDIOBJ obj)
{
    Object* o = ToObject(obj);
    if (!o)
        return FALSE;
    // Stock objects report success but are never freed.
    if (o->stock)
        return TRUE;
    // A selected object stays live, and the call fails.
    if (o->selectedCount > 0)
        return FALSE;
    // The object leaves the set before it is freed, so its handle becomes invalid at once.
    Objects().erase(o);
    delete o;
    return TRUE;
}

int GetObject(HGDIOBJ obj, int size, LPVOID buffer)
{
    Object* o = ToObject(obj);
    if (!o)
        return 0;
    // With a null buffer this returns the size needed. A buffer too small gets nothing and 0 is
    // returned. Otherwise exactly `need` bytes are copied.
    auto copyOut = [&](const void* data, int need) -> int {
        if (!buffer)
            return need;
        if (size < need)
            return 0;
        memcpy(buffer, data, size_t(need));
        return need;
    };
    switch (o->kind) {
    case ObjectKind::Bitmap: {
        Bitmap* bm = static_cast<Bitmap*>(o);
        BITMAP info{};
        info.bmType = 0;
        info.bmWidth = bm->width;
        info.bmHeight = bm->height;
        info.bmPlanes = 1;
        info.bmBitsPixel = WORD(bm->bitsPerPixel);
        // 1-bit rows are padded to whole 16-bit words: width 20 gives (35 / 16) * 2 = 4 bytes.
        info.bmWidthBytes = bm->bitsPerPixel == 1 ? ((bm->width + 15) / 16) * 2 : bm->width * 4;
        // For a 32-bit bitmap this points into the live pixel vector. The pointer stays valid only
        // while the bitmap exists and its pixels are not reallocated.
        info.bmBits = bm->bitsPerPixel == 32 ? bm->pixels.data() : nullptr;
        return copyOut(&info, int(sizeof info));
    }
    case ObjectKind::Font:
        return copyOut(&static_cast<Font*>(o)->logFont, int(sizeof(LOGFONT)));
    case ObjectKind::Pen: {
        Pen* pen = static_cast<Pen*>(o);
        LOGPEN info{UINT(pen->style), POINT{pen->width, 0}, pen->color};
        return copyOut(&info, int(sizeof info));
    }
    case ObjectKind::Brush: {
        Brush* brush = static_cast<Brush*>(o);
        LOGBRUSH info{UINT(brush->style), brush->color, 0};
        return copyOut(&info, int(sizeof info));
    }
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Only solid and null pens are made; any other style gives null.
    if (style != PS_SOLID && style != PS_NULL)
        return nullptr;
    Pen* pen = new Pen;
    pen->style = style;
    // Width 0 is the thinnest line, one pixel.
    pen->width = std::max(1, width);
    // Only the low 24 bits of the colour are kept.
    pen->color = color & 0xFFFFFF;
    return static_cast<HPEN>(Register(pen));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    Brush* brush = new Brush;
    // As with pens, the byte above the colour is cleared.
    brush->color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(Register(brush));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (dc && !ToDC(dc))
        return nullptr;
    // Without pixels the bitmap starts opaque black. The DC is checked but otherwise unused.
    Bitmap* bm = NewBitmap(width, height, 32, 0xFF000000u);
    return bm ? static_cast<HBITMAP>(Register(bm)) : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Only single-plane 1-bit and 32-bit layouts are accepted.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    Bitmap* bm = NewBitmap(width, height, int(bitsPerPixel), 0xFF000000u);
    if (!bm)
        return nullptr;
    if (bits && bitsPerPixel == 32) {
        // 32-bit input is taken as raw 0xAARRGGBB, width * height * 4 bytes.
        memcpy(bm->pixels.data(), bits, bm->pixels.size() * 4);
    } else if (bits) {
        const uint8_t* rows = static_cast<const uint8_t*>(bits);
        // 1-bit rows are padded to 16 bits, and the high bit is the leftmost pixel. For width 3
        // the stride is 2, and a first byte of 0xA0 gives white, black, white.
        const int stride = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool set = (rows[y * stride + x / 8] >> (7 - x % 8)) & 1;
                bm->pixels[size_t(y) * width + x] = set ? 0xFFFFFFFFu : 0xFF000000u;
            }
    }
    return static_cast<HBITMAP>(Register(bm));
}

HBITMAP GdiCreateBitmapFromPixels(int width, int height, const uint32_t* argb)
{
    // A null pointer is refused here, since CreateBitmap would otherwise return a black bitmap.
    if (!argb)
        return nullptr;
    return CreateBitmap(width, height, 1, 32, argb);
}

HBITMAP GdiLoadPicture(const char* path)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The decoded pixels are copied into the new bitmap, so `picture` may go when this returns. A
    // decode failure sets no error here.
    DecodedPicture picture;
    if (!DecodePictureFile(path, picture))
        return nullptr;
    HBITMAP bitmap = GdiCreateBitmapFromPixels(picture.width, picture.height, picture.pixels.data());
    // A picture the decoders accept may still be beyond the bitmaps' own limits.
    if (!bitmap)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return bitmap;
}

// ---------------------------------------------------------------------------------------------
// Icons

HICON CreateIconIndirect(const ICONINFO* info)
{
    // Each handle given must be a live bitmap, and at least one of them must be given.
    if (!info)
        return nullptr;
    Bitmap* color = info->hbmColor ? ToBitmap(info->hbmColor) : nullptr;
    Bitmap* mask = info->hbmMask ? ToBitmap(info->hbmMask) : nullptr;
    if ((info->hbmColor && !color) || (info->hbmMask && !mask) || (!color && !mask))
        return nullptr;
    // A mask alone is the platform's monochrome icon: its upper half is the AND mask and its
    // lower half the XOR image.
    const int width = color ? color->width : mask->width;
    // For a mask alone, a 32 x 64 mask gives a 32 x 32 icon.
    const int height = color ? color->height : mask->height / 2;
    // The mask must match the icon's width. Its height must equal the colour bitmap's, or be
    // exactly twice the icon's height for a mask alone, so an odd height such as 65 is refused.
    if (height <= 0 || (mask && mask->width != width) ||
        (mask && mask->height != (color ? height : height * 2)))
        return nullptr;
    Icon* icon = new Icon;
    icon->width = width;
    icon->height = height;
    const size_t n = size_t(width) * height;
    if (color) {
        // The pixels are copied, so the caller may delete its bitmaps afterwards.
        icon->color = color->pixels;
    } else {
        // The lower half of the mask, from pixel n on, is the image, forced opaque.
        icon->color.assign(mask->pixels.begin() + long(n), mask->pixels.end());
        for (uint32_t& c : icon->color)
            c |= 0xFF000000u;
    }
    if (mask) {
        icon->mask.resize(n);
        for (size_t i = 0; i < n; ++i)
            icon->mask[i] = (mask->pixels[i] & 0xFFFFFF) != 0;
    }
    Icons().insert(icon);
    return reinterpret_cast<HICON>(icon);
}

BOOL GetIconInfo(HICON handle, ICONINFO* info)
{
    Icon* icon = ToIcon(handle);
    if (!icon || !info)
        return FALSE;
    *info = ICONINFO{};
    info->fIcon = TRUE;
    // The hotspot is always the centre.
    info->xHotspot = DWORD(icon->width / 2);
    info->yHotspot = DWORD(icon->height / 2);
    // Each call makes new registered bitmaps, which the caller must free with DeleteObject. The
    // mask comes back at icon size, even for an icon made from a mask alone.
    Bitmap* color = NewBitmap(icon->width, icon->height, 32, 0);
    color->pixels = icon->color;
    info->hbmColor = static_cast<HBITMAP>(Register(color));
    if (!icon->mask.empty()) {
        Bitmap* mask = NewBitmap(icon->width, icon->height, 1, 0);
        for (size_t i = 0; i < icon->mask.size(); ++i)
            mask->pixels[i] = icon->mask[i] ? 0xFFFFFFFFu : 0xFF000000u;
        info->hbmMask = static_cast<HBITMAP>(Register(mask));
    }
    return TRUE;
}

BOOL DestroyIcon(HICON handle)
{
    Icon* icon = ToIcon(handle);
    if (!icon)
        return FALSE;
    Icons().erase(icon);
    delete icon;
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT /*frame*/,
                HBRUSH /*flickerFreeBrush*/, UINT flags)
{
    DC* p = ToDC(dc);
    Icon* icon = ToIcon(handle);
    // DI_NORMAL covers both DI_MASK and DI_IMAGE, so at least one of the two must be set.
    if (!p || !icon || (flags & DI_NORMAL) == 0)
        return FALSE;
    // A size of zero or less means the icon's own size.
    if (width <= 0)
        width = icon->width;
    if (height <= 0)
        height = icon->height;
    Target t;
    if (!MakeTarget(p, t))
        return FALSE;
    const bool useMask = (flags & DI_MASK) != 0;
    const bool useImage = (flags & DI_IMAGE) != 0;
    // The icon's rectangle in buffer coordinates, cut by each clip rectangle in turn: the clip's
    // rectangles do not overlap, so every pixel is drawn once.
    const int64_t left = int64_t(x) + t.offsetX, top = int64_t(y) + t.offsetY;
    for (const RECT& c : t.clip) {
        const int64_t fromX = std::max<int64_t>(c.left, left), toX = std::min<int64_t>(c.right, left + width);
        const int64_t fromY = std::max<int64_t>(c.top, top), toY = std::min<int64_t>(c.bottom, top + height);
        for (int64_t by = fromY; by < toY; ++by) {
            const int row = int(by - top);
            // The icon is scaled by nearest neighbour: a 32-high icon drawn at 64 takes row 10
            // from source row 10 * 32 / 64 = 5.
            const int sy = height == icon->height ? row : int(int64_t(row) * icon->height / height);
            uint32_t* out = t.pixels + size_t(by) * t.width;
            for (int64_t bx = fromX; bx < toX; ++bx) {
                const int col = int(bx - left);
                const int sx = width == icon->width ? col : int(int64_t(col) * icon->width / width);
                const size_t i = size_t(sy) * icon->width + sx;
                uint32_t& dst = out[bx];
                const uint32_t color = icon->color[i];
                // Without a mask, image plus mask blends by alpha, image alone copies the colour
                // opaque, and mask alone changes nothing.
                if (icon->mask.empty()) {
                    // No mask: the colour's own alpha.
                    if (useImage && useMask)
                        BlendPixel(dst, color | 0xFF000000u, int(color >> 24));
                    else if (useImage)
                        dst = color | 0xFF000000u;
                    continue;
                }
                // A transparent mask bit keeps the destination and an opaque one clears its
                // colour. The XOR then draws the colour, leaving transparent pixels with a black
                // colour unchanged.
                const uint32_t andBits = icon->mask[i] ? 0xFFFFFFFFu : 0xFF000000u;
                if (useMask && useImage)
                    dst = ((dst & andBits) ^ (color & 0xFFFFFF)) | 0xFF000000u;
                else if (useMask)
                    dst = (dst & andBits) | 0xFF000000u;
                else
                    dst = color | 0xFF000000u;
            }
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Attributes

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    DC* p = ToDC(dc);
    if (!p)
        return CLR_INVALID;
    // Colours are stored without the top byte, and the old value is returned.
    COLORREF old = p->textColor;
    p->textColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC dc)
{
    DC* p = ToDC(dc);
    return p ? p->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    DC* p = ToDC(dc);
    if (!p)
        return CLR_INVALID;
    COLORREF old = p->bkColor;
    p->bkColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC dc)
{
    DC* p = ToDC(dc);
    return p ? p->bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    DC* p = ToDC(dc);
    // An unknown mode returns 0 and leaves the mode as it was.
    if (!p || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = p->bkMode;
    p->bkMode = mode;
    return old;
}

int GetBkMode(HDC dc)
{
    DC* p = ToDC(dc);
    return p ? p->bkMode : 0;
}

int SetStretchBltMode(HDC dc, int mode)
{
    DC* p = ToDC(dc);
    // Valid modes are the range BLACKONWHITE to HALFTONE, which relies on those constants being
    // consecutive.
    if (!p || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    int old = p->stretchMode;
    p->stretchMode = mode;
    return old;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    DC* p = ToDC(dc);
    if (!p)
        return FALSE;
    // The current position is used by drawing calls that start from it.
    if (previous)
        *previous = p->position;
    p->position = POINT{x, y};
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Platform glue

GdiSurface* GdiCreateSurface(int width, int height)
{
    // The surface owns a raw pixel array, filled opaque black. Surface DCs keep pointers to it, so
    // they must be released before GdiDestroySurface.
    if (!AcceptableSize(width, height))
        return nullptr;
    GdiSurface* surface = new GdiSurface;
    surface->width = width;
    surface->height = height;
    surface->pixels = new uint32_t[size_t(width) * height];
    std::fill_n(surface->pixels, size_t(width) * height, 0xFF000000u);
    return surface;
}

void GdiDestroySurface(GdiSurface* surface)
{
    if (!surface)
        return;
    delete[] surface->pixels;
    delete surface;
}

HDC GdiCreateSurfaceDC(GdiSurface* surface, POINT origin, const RECT* clipRects, int clipCount)
{
    // Zero clip rectangles are allowed, but they leave the DC with an empty clip, so nothing drawn
    // through it is written.
    if (!surface || !surface->pixels || clipCount < 0 || (clipCount > 0 && !clipRects))
        return nullptr;
    DC* dc = NewDC(DcKind::Surface);
    dc->surface = surface;
    dc->origin = origin;
    // Clip rectangles are given in surface coordinates and are cut to the surface before being
    // made disjoint.
    const RECT bounds{0, 0, surface->width, surface->height};
    std::vector<RECT> inside;
    for (int i = 0; i < clipCount; ++i) {
        RECT r;
        if (IntersectRect(&r, &clipRects[i], &bounds))
            inside.push_back(r);
    }
    dc->clip = DisjointRects(inside.data(), int(inside.size()));
    return reinterpret_cast<HDC>(dc);
}

void GdiReleaseSurfaceDC(HDC dc)
{
    DC* p = ToDC(dc);
    // Memory DCs are ignored here. DeleteDC frees either kind.
    if (p && p->kind == DcKind::Surface)
        FreeDC(p);
}

void GdiSetScreenDpi(int dpi)
{
    // A value of zero or less, or the current one, is ignored, so font state is not reset for
    // nothing. g_dpi is updated before OnDpiChanged runs.
    if (dpi <= 0 || dpi == g_dpi)
        return;
    g_dpi = dpi;
    OnDpiChanged();
}

int GdiGetScreenDpi()
{
    return g_dpi;
}

void GdiSetScreenSize(int width, int height)
{
    // A size is taken only if both sides are positive.
    if (width > 0 && height > 0) {
        g_screenWidth = width;
        g_screenHeight = height;
    }
}

BOOL GdiSaveSurfacePng(const GdiSurface* surface, const char* path)
{
    if (!surface || !surface->pixels || !path)
        return FALSE;
    // The row stride is passed in pixels, equal to the width.
    return SavePng(path, surface->pixels, surface->width, surface->height, surface->width) ? TRUE : FALSE;
}

BOOL GdiSaveBitmapPng(HBITMAP bitmap, const char* path)
{
    Bitmap* bm = ToBitmap(bitmap);
    if (!bm || !path)
        return FALSE;
    return SavePng(path, bm->pixels.data(), bm->width, bm->height, bm->width) ? TRUE : FALSE;
}
