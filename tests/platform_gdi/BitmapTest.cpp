// Bitmaps, copies between DCs, stretching, icons with masks, size limits and PNG files.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using gditest::Canvas;

namespace {

uint32_t Argb(COLORREF c)
{
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// A bitmap whose pixel (x, y) has the colour RGB(x, y, 7), so that any copied pixel tells where
// it came from.
HBITMAP CoordinateBitmap(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = Argb(RGB(x, y, 7));
    return GdiCreateBitmapFromPixels(width, height, pixels.data());
}

// A memory DC holding a bitmap, with the DC's own bitmap put back at the end.
struct MemoryDc {
    explicit MemoryDc(HBITMAP bm) : bitmap(bm)
    {
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryDc()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ old;
};

// A picture wider than the window, centred: both of its sides are cut.
TEST(GdiBlit, CentredPictureWiderThanTheWindowIsCutOnBothSides)
{
    Canvas c(20, 10);
    MemoryDc picture(CoordinateBitmap(30, 5));
    const int x = 20 / 2 - 30 / 2;
    EXPECT_TRUE(BitBlt(c.dc(), x, 2, 30, 5, picture.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.At(0, 2), RGB(5, 0, 7));
    EXPECT_EQ(c.At(19, 6), RGB(24, 4, 7));
    EXPECT_EQ(c.At(10, 1), 0xFFFFFFu);
    EXPECT_EQ(c.At(10, 7), 0xFFFFFFu);
}

TEST(GdiBlit, PixelsOutsideTheSourceLeaveTheDestination)
{
    Canvas c(20, 10);
    MemoryDc picture(CoordinateBitmap(4, 4));
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 10, 10, picture.dc, 2, 2, SRCCOPY));
    EXPECT_EQ(c.At(0, 0), RGB(2, 2, 7));
    EXPECT_EQ(c.At(1, 1), RGB(3, 3, 7));
    EXPECT_EQ(c.At(2, 1), 0xFFFFFFu);
    EXPECT_EQ(c.At(1, 2), 0xFFFFFFu);
}

// Scrolling moves pixels within one surface; the copy must not smear.
TEST(GdiBlit, OverlappingCopyWithinOneSurface)
{
    Canvas c(8, 12);
    MemoryDc rows(CoordinateBitmap(8, 12));
    BitBlt(c.dc(), 0, 0, 8, 12, rows.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 8, 9, c.dc(), 0, 3, SRCCOPY));  // content moves up by 3
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(c.At(5, y), RGB(5, y + 3, 7)) << y;
    EXPECT_TRUE(BitBlt(c.dc(), 0, 4, 8, 8, c.dc(), 0, 0, SRCCOPY));  // and down by 4
    for (int y = 4; y < 12; ++y)
        EXPECT_EQ(c.At(5, y), RGB(5, y - 4 + 3, 7)) << y;
}

// A surface copied onto itself at every vertical offset of one screen and a range of sideways
// ones, through DCs whose clip has rectangles side by side on the same rows, equals a copy made
// pixel by pixel from a snapshot taken before: nothing is read after it was overwritten, source
// pixels outside the surface leave the destination, and only the clip is written.
TEST(GdiBlit, CopyOntoItselfEqualsACopyThroughASnapshot)
{
    constexpr int W = 24, H = 20;
    struct Setup {
        const char* name;
        POINT origin;
        std::vector<RECT> clip;  // surface coordinates
        RECT area;               // what is copied, DC coordinates
    };
    const Setup setups[] = {
        {"whole surface", {0, 0}, {{0, 0, W, H}}, {0, 0, W, H}},
        // An L and a window beside it: three rectangles, two of them sharing rows.
        {"three rectangles", {0, 0}, {{0, 0, 10, H}, {10, 0, W, 6}, {14, 12, W, 17}}, {0, 0, W, H}},
        {"moved origin, part of the surface",
         {3, 2},
         {{1, 1, 9, 18}, {12, 1, 23, 18}},
         {-1, 0, 17, 14}},
    };
    const int sideways[] = {-W - 1, -7, -1, 0, 1, 2, 5, W / 2, W};
    for (const Setup& setup : setups) {
        Canvas c(W, H, setup.origin, setup.clip.data(), int(setup.clip.size()));
        const RECT& a = setup.area;
        int failures = 0;
        for (int dx : sideways)
            for (int dy = -H; dy <= H && failures < 3; ++dy) {
                // Every pixel different, alpha too, so that a pixel from the wrong place or left
                // translucent shows.
                for (size_t i = 0; i < size_t(W) * H; ++i)
                    c.surface()->pixels[i] = uint32_t((i + 1) * 2654435761u);
                const std::vector<uint32_t> before = c.Pixels();
                std::vector<uint32_t> expected = before;
                for (int by = 0; by < H; ++by)
                    for (int bx = 0; bx < W; ++bx) {
                        const int x = bx - setup.origin.x, y = by - setup.origin.y;  // DC coordinates
                        bool clipped = true;
                        for (const RECT& r : setup.clip)
                            if (bx >= r.left && bx < r.right && by >= r.top && by < r.bottom)
                                clipped = false;
                        if (clipped || x < a.left || x >= a.right || y < a.top || y >= a.bottom)
                            continue;
                        const int sx = bx + dx, sy = by + dy;
                        if (sx >= 0 && sx < W && sy >= 0 && sy < H)
                            expected[size_t(by) * W + bx] = before[size_t(sy) * W + sx] | 0xFF000000u;
                    }
                EXPECT_TRUE(BitBlt(c.dc(), a.left, a.top, a.right - a.left, a.bottom - a.top, c.dc(),
                                   a.left + dx, a.top + dy, SRCCOPY));
                if (c.Pixels() != expected) {
                    ++failures;
                    ADD_FAILURE() << setup.name << ": the copy from " << dx << ", " << dy
                                  << " differs from the one through a snapshot";
                }
            }
    }
}

TEST(GdiBlit, BackBufferThroughAMemoryDc)
{
    Canvas window(30, 20);
    HDC back = CreateCompatibleDC(window.dc());
    HBITMAP buffer = CreateCompatibleBitmap(window.dc(), 30, 20);
    HGDIOBJ old = SelectObject(back, buffer);
    HBRUSH border = CreateSolidBrush(0xFDD6C6);
    const RECT all{0, 0, 30, 20};
    FillRect(back, &all, border);
    MemoryDc picture(CoordinateBitmap(4, 4));
    BitBlt(back, 25, 15, 4, 4, picture.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(window.At(0, 0), 0xFFFFFFu);  // nothing reaches the window yet
    BitBlt(window.dc(), 0, 0, 30, 20, back, 0, 0, SRCCOPY);
    EXPECT_EQ(window.At(0, 0), 0xFDD6C6u);
    EXPECT_EQ(window.At(27, 18), RGB(2, 3, 7));
    SelectObject(back, old);
    DeleteObject(border);
    DeleteObject(buffer);
    DeleteDC(back);
}

TEST(GdiBlit, StretchPicksTheNearestSourcePixel)
{
    struct Case {
        int srcW, srcH, dstW, dstH;
        std::vector<int> columns;  // source column of each destination column
        int firstRow;              // source row of the first destination row
    };
    const Case cases[] = {
        {2, 2, 4, 4, {0, 0, 1, 1}, 0},  // zoom in
        {4, 4, 2, 2, {1, 3}, 1},        // zoom out
        {3, 1, 7, 1, {0, 0, 1, 1, 1, 2, 2}, 0},
        {5, 1, 5, 1, {0, 1, 2, 3, 4}, 0},
    };
    for (const Case& tc : cases) {
        Canvas c(10, 10);
        MemoryDc src(CoordinateBitmap(tc.srcW, tc.srcH));
        EXPECT_TRUE(StretchBlt(c.dc(), 1, 1, tc.dstW, tc.dstH, src.dc, 0, 0, tc.srcW, tc.srcH, SRCCOPY));
        for (int i = 0; i < tc.dstW; ++i)
            EXPECT_EQ(c.At(1 + i, 1), RGB(tc.columns[size_t(i)], tc.firstRow, 7))
                << tc.srcW << "->" << tc.dstW << " column " << i;
        EXPECT_EQ(c.At(1 + tc.dstW, 1), 0xFFFFFFu);
        EXPECT_EQ(c.At(1, 1 + tc.dstH), 0xFFFFFFu);
    }
    Canvas c(4, 4);
    MemoryDc src(CoordinateBitmap(2, 2));
    EXPECT_FALSE(StretchBlt(c.dc(), 0, 0, 4, 4, src.dc, 0, 0, 2, 2, PATINVERT));
    EXPECT_FALSE(StretchBlt(c.dc(), 0, 0, 0, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
}

// Enlarging onto a screen whose DC has a moved origin and two clip rectangles side by side, with
// the source rectangle inside the picture or partly beyond it: each pixel inside the clip and the
// destination shows the source pixel under its centre, where the picture has one; every other
// pixel stays.
TEST(GdiBlit, EnlargingOntoAClippedScreenShowsTheSourcePixelUnderEachCentre)
{
    constexpr int W = 30, H = 24, PictureW = 7, PictureH = 5;
    const POINT origin{2, 1};
    const RECT clip[] = {{0, 0, 12, H}, {12, 3, W, 20}};  // surface coordinates
    struct Case {
        int dstW, dstH, srcX, srcY, srcW, srcH;
    };
    const Case cases[] = {
        {16, 11, 0, 0, 7, 5},
        {21, 13, -2, -1, 7, 5},  // beyond the picture's top left
        {20, 15, 3, 2, 5, 4},    // beyond its bottom right
        {7, 12, 0, 0, 7, 3},     // taller only
        {25, 5, 1, 0, 6, 5},     // wider only
    };
    MemoryDc picture(CoordinateBitmap(PictureW, PictureH));
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.srcW << "x" << tc.srcH << " from " << tc.srcX << "," << tc.srcY
                                        << " to " << tc.dstW << "x" << tc.dstH);
        Canvas c(W, H, origin, clip, 2);
        const int dstX = 1, dstY = 1;  // DC coordinates
        EXPECT_TRUE(StretchBlt(c.dc(), dstX, dstY, tc.dstW, tc.dstH, picture.dc, tc.srcX, tc.srcY, tc.srcW, tc.srcH,
                               SRCCOPY));
        int wrong = 0;
        for (int by = 0; by < H; ++by)
            for (int bx = 0; bx < W; ++bx) {
                COLORREF expected = 0xFFFFFF;
                const int i = bx - origin.x - dstX, j = by - origin.y - dstY;
                bool inClip = false;
                for (const RECT& r : clip)
                    inClip = inClip || (bx >= r.left && bx < r.right && by >= r.top && by < r.bottom);
                if (inClip && i >= 0 && i < tc.dstW && j >= 0 && j < tc.dstH) {
                    const int sx = tc.srcX + (2 * i + 1) * tc.srcW / (2 * tc.dstW);
                    const int sy = tc.srcY + (2 * j + 1) * tc.srcH / (2 * tc.dstH);
                    if (sx >= 0 && sx < PictureW && sy >= 0 && sy < PictureH)
                        expected = RGB(sx, sy, 7);
                }
                if (c.At(bx, by) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << bx << "," << by;
            }
    }
}

TEST(GdiBlit, ShrinkingAveragesTheSourcePixelsEachDestinationPixelCovers)
{
    // A one-pixel black column in a white 6 x 2 source, shrunk to 2 x 1: the column fades into
    // the destination pixel that covers it, wherever it lies, instead of vanishing or filling it.
    for (int column = 0; column < 6; ++column) {
        std::vector<uint32_t> pixels(12, 0xFFFFFFFFu);
        pixels[size_t(column)] = pixels[size_t(6 + column)] = 0xFF000000u;
        MemoryDc src(GdiCreateBitmapFromPixels(6, 2, pixels.data()));
        Canvas c(4, 4);
        EXPECT_TRUE(StretchBlt(c.dc(), 1, 1, 2, 1, src.dc, 0, 0, 6, 2, SRCCOPY));
        const COLORREF faded = RGB(170, 170, 170);  // two white pixels of three
        EXPECT_EQ(c.At(1, 1), column < 3 ? faded : 0xFFFFFFu) << "column " << column;
        EXPECT_EQ(c.At(2, 1), column < 3 ? 0xFFFFFFu : faded) << "column " << column;
        EXPECT_EQ(c.At(3, 1), 0xFFFFFFu);
        EXPECT_EQ(c.At(1, 2), 0xFFFFFFu);
    }
    // Uneven shares (5 -> 2 takes 2 then 3 columns), each channel on its own; shrinking one axis
    // while enlarging the other averages only along the shrunk one.
    Canvas c(10, 10);
    MemoryDc src(CoordinateBitmap(5, 2));
    EXPECT_TRUE(StretchBlt(c.dc(), 0, 0, 2, 4, src.dc, 0, 0, 5, 2, SRCCOPY));
    EXPECT_EQ(c.At(0, 0), RGB(1, 0, 7));  // (0 + 1) / 2, rounded
    EXPECT_EQ(c.At(1, 0), RGB(3, 0, 7));  // (2 + 3 + 4) / 3
    EXPECT_EQ(c.At(1, 1), RGB(3, 0, 7));
    EXPECT_EQ(c.At(1, 2), RGB(3, 1, 7));
    EXPECT_EQ(c.At(1, 3), RGB(3, 1, 7));
    EXPECT_EQ(c.At(2, 0), 0xFFFFFFu);
}

// A 4 x 4 icon: a transparent border (mask 1, colour black) around a red centre, and one border
// pixel with mask 1 and a white colour, which inverts what lies under it.
HICON MaskedIcon()
{
    std::vector<uint32_t> color(16, 0);
    color[5] = color[6] = color[9] = color[10] = 0x00FF0000u;
    color[3] = 0x00FFFFFFu;
    const uint8_t mask[4 * 2] = {0xF0, 0, 0x90, 0, 0x90, 0, 0xF0, 0};  // rows padded to 16 bits
    ICONINFO info{TRUE, 0, 0, CreateBitmap(4, 4, 1, 1, mask), CreateBitmap(4, 4, 1, 32, color.data())};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return icon;
}

TEST(GdiIcons, MaskKeepsTheBackgroundAroundTheImage)
{
    Canvas c(10, 10);
    c.Fill(0xFF0000);  // blue
    HICON icon = MaskedIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(DrawIconEx(c.dc(), 2, 3, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.At(2, 3), 0xFF0000u);
    EXPECT_EQ(c.At(3, 4), 0x0000FFu);  // red centre
    EXPECT_EQ(c.At(4, 5), 0x0000FFu);
    EXPECT_EQ(c.At(5, 3), 0x00FFFFu);  // blue XOR white
    EXPECT_EQ(c.At(2, 6), 0xFF0000u);
    EXPECT_EQ(c.Count(RECT{0, 0, 10, 10}, 0x0000FF), 4);

    // At twice its size.
    c.Fill(0xFF0000);
    EXPECT_TRUE(DrawIconEx(c.dc(), 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.Count(RECT{0, 0, 10, 10}, 0x0000FF), 16);

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObject(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 4);
    GetObject(info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(GdiIcons, WithoutMaskTheAlphaDecides)
{
    const uint32_t color[3] = {0x00FF0000u, 0xFFFF0000u, 0x80FF0000u};
    ICONINFO info{TRUE, 0, 0, nullptr, CreateBitmap(3, 1, 1, 32, color)};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    ASSERT_NE(icon, nullptr);
    Canvas c(3, 1);
    c.Fill(0x000000);
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.At(0, 0), 0x000000u);
    EXPECT_EQ(c.At(1, 0), 0x0000FFu);
    EXPECT_EQ(c.At(2, 0), 0x000080u);
    DestroyIcon(icon);
}

// Icons (masked, scaled, with alpha) and anti-aliased text drawn through a clip of several
// rectangles give, inside the clip, exactly the pixels drawn without one, and nothing outside:
// each pixel is drawn once, as blending or XOR twice would show.
TEST(GdiIcons, IconsAndTextThroughAClipAreTheUnclippedPixelsInsideIt)
{
    const uint32_t alpha[3] = {0x00FF0000u, 0xFFFF0000u, 0x80FF0000u};
    ICONINFO info{TRUE, 0, 0, nullptr, CreateBitmap(3, 1, 1, 32, alpha)};
    HICON alphaIcon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    HICON masked = MaskedIcon();
    ASSERT_NE(alphaIcon, nullptr);
    ASSERT_NE(masked, nullptr);
    const POINT origin{3, 2};
    const RECT clip[] = {{3, 2, 37, 10}, {3, 10, 12, 20}, {25, 10, 37, 20}, {3, 20, 37, 30}};
    const auto draw = [&](HDC dc) {
        for (int i = 0; i < 6; ++i) {
            DrawIconEx(dc, -2 + 6 * i, 5 + i, masked, 0, 0, 0, nullptr, DI_NORMAL);
            DrawIconEx(dc, 4 * i, 14 - i, masked, 7, 9, 0, nullptr, DI_NORMAL);
            DrawIconEx(dc, 5 * i - 1, 20, alphaIcon, 9, 2, 0, nullptr, DI_NORMAL);
        }
        LOGFONT lf = gditest::MakeLogFont(u"Times New Roman", -13, 400, false);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, -4, 3, u"Wasabi & yuzu", 13);
        RECT box{2, 10, 40, 30};
        DrawText(dc, u"ramen bar", -1, &box, DT_CENTER | DT_NOCLIP);
        SelectObject(dc, old);
        DeleteObject(font);
    };
    // The same drawing at the same origin, clipped only by the canvas.
    const RECT all{0, 0, 40, 32};
    Canvas whole(40, 32, origin, &all, 1), clipped(40, 32, origin, clip, 4);
    whole.Fill(0x808080);
    clipped.Fill(0x808080);
    draw(whole.dc());
    draw(clipped.dc());
    int inked = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = false;
            for (const RECT& r : clip)
                inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            inked += inside && whole.At(x, y) != 0x808080u;
            ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : 0x808080u) << "at " << x << "," << y;
        }
    EXPECT_GT(inked, 100);
    DestroyIcon(masked);
    DestroyIcon(alphaIcon);
}

TEST(GdiSizes, AbsurdOrInvalidSizesMakeNothing)
{
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -3, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, GdiMaxBitmapSide + 1, 1), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, GdiMaxBitmapSide, GdiMaxBitmapSide), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 24, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 32, nullptr), nullptr);
    EXPECT_EQ(GdiCreateSurface(100000, 100000), nullptr);
    EXPECT_EQ(GdiCreateBitmapFromPixels(2, 2, nullptr), nullptr);

    // A huge blit into a small window only touches (and reads) the window.
    Canvas c(4, 4);
    MemoryDc src(CoordinateBitmap(2, 2));
    EXPECT_TRUE(BitBlt(c.dc(), -50000, -50000, 100000, 100000, src.dc, -50000, -50000, SRCCOPY));
    EXPECT_EQ(c.At(0, 0), RGB(0, 0, 7));
    EXPECT_EQ(c.At(2, 2), 0xFFFFFFu);
}

TEST(GdiPng, SavedScreenAndBitmapReadBackUnchanged)
{
    Canvas c(5, 3);
    MemoryDc picture(CoordinateBitmap(5, 3));
    BitBlt(c.dc(), 0, 0, 5, 3, picture.dc, 0, 0, SRCCOPY);
    const std::string screenPath = gditest::OutputPath("screen-roundtrip.png");
    const std::string bitmapPath = gditest::OutputPath("bitmap-roundtrip.png");
    ASSERT_TRUE(GdiSaveSurfacePng(c.surface(), screenPath.c_str()));
    ASSERT_TRUE(GdiSaveBitmapPng(picture.bitmap, bitmapPath.c_str()));
    for (const std::string& path : {screenPath, bitmapPath}) {
        HBITMAP loaded = GdiLoadPicture(path.c_str());
        ASSERT_NE(loaded, nullptr) << path;
        BITMAP bm{};
        GetObject(loaded, sizeof bm, &bm);
        ASSERT_EQ(bm.bmWidth, 5);
        ASSERT_EQ(bm.bmHeight, 3);
        const uint32_t* pixels = static_cast<const uint32_t*>(bm.bmBits);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(pixels[y * 5 + x], Argb(RGB(x, y, 7)));
        DeleteObject(loaded);
        std::remove(path.c_str());
    }
    EXPECT_FALSE(GdiSaveSurfacePng(c.surface(), "/nonexistent-folder/x.png"));
    EXPECT_EQ(GdiLoadPicture("/nonexistent-folder/x.png"), nullptr);
}

}  // namespace
