// Image lists. Each image is kept as ARGB pixels of the list's size, transparency in the alpha
// byte, together with an icon made from those pixels that draws them.
#include "ImageList.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

// One list: its image size cx by cy, the flags from ImageList_Create, and the step by which room
// for images grows. Each image keeps its ARGB pixels, already scaled to cx by cy and flattened by
// the flags, together with the icon built from them; the list destroys those icons itself.
struct _IMAGELIST {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    int grow = 1;
    struct Image {
        std::vector<uint32_t> pixels;
        HICON icon = nullptr;
    };
    std::vector<Image> images;
};

namespace {

// Every list made by ImageList_Create and not yet destroyed. Each public function checks a handle
// against this set first, so a destroyed or foreign pointer is refused rather than followed.
std::unordered_set<HIMAGELIST>& Lists() {
    static std::unordered_set<HIMAGELIST> lists;
    return lists;
}

bool Known(HIMAGELIST list) { return list && Lists().count(list) != 0; }

// The icon's pixels at its own size, alpha 0 where it is transparent. The colour comes from the
// icon's colour bitmap; the mask is read back by drawing it onto white.
bool IconPixels(HICON icon, int& width, int& height, std::vector<uint32_t>& out) {
    ICONINFO info{};
    // The bitmaps GetIconInfo hands back are deleted at the end on every path, success or failure.
    if (!GetIconInfo(icon, &info)) return false;
    bool ok = false;
    BITMAP bm{};
    // Only a colour bitmap whose pixel memory is reachable through bmBits is used; an icon without
    // one fails here.
    if (info.hbmColor && GetObject(info.hbmColor, sizeof bm, &bm) && bm.bmBits && bm.bmWidth > 0 &&
        bm.bmHeight > 0) {
        width = bm.bmWidth;
        height = bm.bmHeight;
        const uint32_t* color = static_cast<const uint32_t*>(bm.bmBits);
        out.assign(color, color + size_t(width) * height);
        ok = true;
        if (info.hbmMask) {
            HDC mem = CreateCompatibleDC(nullptr);
            HBITMAP canvas = CreateCompatibleBitmap(nullptr, width, height);
            HGDIOBJ old = mem && canvas ? SelectObject(mem, canvas) : nullptr;
            BITMAP cb{};
            if (old && GetObject(canvas, sizeof cb, &cb) && cb.bmBits) {
                RECT all{0, 0, width, height};
                FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
                DrawIconEx(mem, 0, 0, icon, width, height, 0, nullptr, DI_MASK);
                const uint32_t* mask = static_cast<const uint32_t*>(cb.bmBits);
                // With a mask, the colour bitmap's own alpha is replaced: masked pixels become 0
                // and all others fully opaque. Without a mask, the colour bitmap's alpha is kept
                // as it is.
                for (size_t i = 0; i < out.size(); ++i) {
                    // A set mask bit keeps the background: transparent.
                    if ((mask[i] & 0xFFFFFF) != 0) out[i] = 0;
                    else out[i] |= 0xFF000000u;
                }
            } else {
                // A canvas that could not be made fails the whole icon rather than taking its
                // colours without transparency.
                ok = false;
            }
            if (old) SelectObject(mem, old);
            if (canvas) DeleteObject(canvas);
            if (mem) DeleteDC(mem);
        }
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return ok;
}

// Area sampling: each target pixel averages the source area it covers, weighted by coverage and
// alpha, so that shrinking keeps thin lines visible and growing repeats pixels.
std::vector<uint32_t> Scale(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh) {
    // The same size returns the pixels untouched.
    if (sw == dw && sh == dh) return src;
    std::vector<uint32_t> dst(size_t(dw) * dh);
    for (int y = 0; y < dh; ++y) {
        // [y0, y1) is the stretch of source rows under target row y. Shrinking 32 to 16, row 3
        // covers 6.0 to 8.0, so rows 6 and 7 each weigh 1. Growing 16 to 32, row 3 covers 1.5 to
        // 2.0, so only row 1 counts, with weight 0.5.
        const double y0 = double(y) * sh / dh, y1 = double(y + 1) * sh / dh;
        for (int x = 0; x < dw; ++x) {
            const double x0 = double(x) * sw / dw, x1 = double(x + 1) * sw / dw;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (int sy = int(y0); sy < sh && sy < y1; ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = int(x0); sx < sw && sx < x1; ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    if (w <= 0) continue;
                    const uint32_t p = src[size_t(sy) * sw + sx];
                    // Colours are weighted by alpha so the colour of transparent pixels does not
                    // bleed in. Alpha itself is averaged over the whole area: half opaque red and
                    // half transparent gives alpha 128 and pure red.
                    const double pa = double(p >> 24) / 255.0 * w;
                    a += pa;
                    r += pa * ((p >> 16) & 0xFF);
                    g += pa * ((p >> 8) & 0xFF);
                    b += pa * (p & 0xFF);
                    area += w;
                }
            }
            uint32_t out = 0;
            // An area with no alpha at all stays 0, fully transparent.
            if (a > 0 && area > 0) {
                const auto channel = [](double v) { return uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
                out = channel(a / area * 255.0) << 24 | channel(r / a) << 16 | channel(g / a) << 8 |
                      channel(b / a);
            }
            dst[size_t(y) * dw + x] = out;
        }
    }
    return dst;
}

// The drawing icon: no mask, so the alpha byte decides each pixel.
HICON MakeIcon(const std::vector<uint32_t>& pixels, int cx, int cy) {
    HBITMAP color = GdiCreateBitmapFromPixels(cx, cy, pixels.data());
    if (!color) return nullptr;
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = color;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    return icon;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    // Sizes outside 1 to 256 give null.
    if (cx < 1 || cy < 1 || cx > 256 || cy > 256) return nullptr;
    HIMAGELIST list = new _IMAGELIST;
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    list->grow = std::max(grow, 1);
    // `initial` only reserves room, capped at 1024; the list starts empty.
    list->images.reserve((size_t)std::clamp(initial, 0, 1024));
    Lists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    if (!Known(list)) return FALSE;
    // Only the icons the list built are destroyed; callers' icons were never kept.
    for (auto& image : list->images)
        if (image.icon) DestroyIcon(image.icon);
    Lists().erase(list);
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return Known(list) ? (int)list->images.size() : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    if (!Known(list) || !cx || !cy) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    // -1 appends. Otherwise only an existing index is replaced, so an index equal to the count
    // fails.
    if (!Known(list) || index < -1 || index >= (int)list->images.size()) return -1;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!icon || !IconPixels(icon, width, height, pixels)) return -1;
    pixels = Scale(pixels, width, height, list->cx, list->cy);
    for (uint32_t& p : pixels) {
        if (list->flags & ILC_MASK) {
            // One bit of transparency.
            p = (p >> 24) >= 128 ? (p | 0xFF000000u) : 0;
        } else {
            // No mask: an opaque rectangle, its transparent pixels black.
            const uint32_t a = p >> 24;
            // The colour is mixed onto black by alpha, rounded. For alpha 128 and channel 200:
            // (25600 + 127) / 255 gives 100.
            const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            p = 0xFF000000u | mul((p >> 16) & 0xFF) << 16 | mul((p >> 8) & 0xFF) << 8 | mul(p & 0xFF);
        }
    }
    HICON drawn = MakeIcon(pixels, list->cx, list->cy);
    if (!drawn) return -1;
    if (index == -1) {
        // A full list grows its room by `grow` images at a time rather than by the vector's own
        // rule.
        if (list->images.size() == list->images.capacity())
            list->images.reserve(list->images.size() + (size_t)list->grow);
        list->images.push_back({std::move(pixels), drawn});
        return (int)list->images.size() - 1;
    }
    // The old icon is destroyed only after the new one exists, so a failure above leaves the image
    // as it was.
    auto& image = list->images[(size_t)index];
    if (image.icon) DestroyIcon(image.icon);
    image.pixels = std::move(pixels);
    image.icon = drawn;
    return index;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT /*style*/) {
    // The style is ignored; every image draws the same way, with its alpha deciding each pixel.
    if (!Known(list) || index < 0 || index >= (int)list->images.size() || !dc) return FALSE;
    return DrawIconEx(dc, x, y, list->images[(size_t)index].icon, list->cx, list->cy, 0, nullptr,
                      DI_NORMAL);
}
