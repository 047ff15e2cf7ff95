// Device contexts, clipping, pens, brushes and the objects behind handles, checked on pixels.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

using gditest::Canvas;

namespace {

// Checks the drawing layer by reading pixels back. Each test builds a Canvas, which is a surface
// with a DC at an origin and clipped to a set of rectangles. It then selects pens, brushes or
// fonts, draws, and compares the surface with At, Count, InkBounds or Pixels. WalkedLine,
// ReferenceLine and ReferenceRoundRect work out the expected pixel sets on their own, in DC
// coordinates. ExpectPixels moves those sets through the origin and the clip of one of the
// ClipCases and compares every pixel of the 40 x 32 canvas. Colours are COLORREF values, so red is
// the low byte and blue the high one.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kBlack = 0;

// A fresh DC has black text on an opaque white background. The first SelectObject of each kind
// hands back the stock pen, brush or font it started with.
TEST(GdiSurfaceDc, StartsInTheDefaultState)
{
    Canvas c(10, 10);
    EXPECT_EQ(GetTextColor(c.dc()), kBlack);
    EXPECT_EQ(GetBkColor(c.dc()), kWhite);
    EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);

    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kRed);
    LOGFONT lf = gditest::MakeLogFont(u"Georgia", -12, FW_BOLD, false);
    HFONT font = CreateFontIndirect(&lf);
    // SelectObject returns the object it replaces, so this checks the initial stock pen.
    EXPECT_EQ(SelectObject(c.dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(c.dc(), brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(c.dc(), font), GetStockObject(SYSTEM_FONT));
    // Selecting back hands out what was selected.
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(SYSTEM_FONT)), font);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
}

// A window at (10, 5), 20 x 20, with a child at (15, 10)-(25, 20) cut out of its clip. The
// rectangles overlap on purpose: XOR drawing must still touch every pixel once.
TEST(GdiSurfaceDc, DrawsAtItsOriginAndOnlyInsideItsClip)
{
    // In surface coordinates the window covers 10..30 x 5..25. The four rectangles form a ring
    // around the child at 15..25 x 10..20, and their corners overlap, so the ring holds 400 - 100
    // = 300 pixels.
    const RECT clip[] = {{10, 5, 30, 10}, {10, 5, 15, 25}, {25, 5, 30, 25}, {10, 20, 30, 25}};
    Canvas c(40, 30, POINT{10, 5}, clip, 4);

    HBRUSH red = CreateSolidBrush(kRed);
    // Far larger than the surface, so only the clip limits what is filled.
    const RECT everything{-100, -100, 100, 100};
    FillRect(c.dc(), &everything, red);
    EXPECT_EQ(c.Count(RECT{0, 0, 40, 30}, kRed), 20 * 20 - 10 * 10);
    EXPECT_EQ(c.Count(RECT{15, 10, 25, 20}, kWhite), 100);  // the child
    EXPECT_EQ(c.At(9, 5), kWhite);
    EXPECT_EQ(c.At(10, 4), kWhite);
    EXPECT_EQ(c.At(10, 5), kRed);

    // Red 0x0000FF inverts to 0xFFFF00. A pixel lying in two overlapping rectangles and inverted
    // twice would turn red again, so a count of 300 shows each pixel was touched once.
    InvertRect(c.dc(), &everything);
    EXPECT_EQ(c.Count(RECT{0, 0, 40, 30}, 0xFFFF00), 20 * 20 - 10 * 10);
    EXPECT_EQ(c.Count(RECT{15, 10, 25, 20}, kWhite), 100);

    // DC coordinates: (0, 0) is the window's corner.
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), 0xFFFF00u);
    // DC point (10, 10) is surface (20, 15), inside the child and outside the clip, so reading it
    // gives CLR_INVALID.
    EXPECT_EQ(GetPixel(c.dc(), 10, 10), CLR_INVALID);  // inside the child
    // DC point (1, 2) plus origin (10, 5) is surface (11, 7).
    EXPECT_EQ(SetPixel(c.dc(), 1, 2, kGreen), kGreen);
    EXPECT_EQ(c.At(11, 7), kGreen);
    DeleteObject(red);
}

// The focus frame of the lookup pages: a rectangle one pixel larger than the focused control,
// drawn in the parent with the control clipped out, shows as a one-pixel frame.
TEST(GdiSurfaceDc, ChildClippedOutLeavesOnlyTheFrameOfAFilledRectangle)
{
    // The clip rectangles surround the child without overlapping. The parent draws a filled
    // rectangle that spans 19..61 x 19..41.
    const RECT child{20, 20, 60, 40};
    const RECT clip[] = {{0, 0, 100, 20}, {0, 40, 100, 60}, {0, 20, 20, 40}, {60, 20, 100, 40}};
    Canvas c(100, 60, POINT{0, 0}, clip, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HGDIOBJ oldPen = SelectObject(c.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(c.dc(), brush);
    Rectangle(c.dc(), child.left - 1, child.top - 1, child.right + 1, child.bottom + 1);
    SelectObject(c.dc(), oldPen);
    SelectObject(c.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);

    // Only the frame passes the clip. The top and bottom rows are 42 pixels each, and the two side
    // columns are 20 each (rows 20..39).
    EXPECT_EQ(c.Count(RECT{0, 0, 100, 60}, kBlue), 2 * 42 + 2 * 20);
    EXPECT_EQ(c.Count(child, kWhite), 40 * 20);
    // The bounds reported for the non-white drawing must be exactly the one-pixel frame, with the
    // filled inside unseen.
    const RECT ink = c.InkBounds(RECT{0, 0, 100, 60}, kWhite);
    const RECT frame{19, 19, 61, 41};
    EXPECT_TRUE(EqualRect(&ink, &frame));
}

TEST(GdiSurfaceDc, WithoutClipDrawsNothingButStillMeasures)
{
    // The DC is given no clip rectangles, so drawing through it changes nothing. The surface
    // starts as opaque black, which the loop below shows is left as it was.
    GdiSurface* surface = GdiCreateSurface(20, 20);
    HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, nullptr, 0);
    ASSERT_NE(dc, nullptr);
    const RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(surface->pixels[i], 0xFF000000u);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    RECT r{0, 0, 20, 20};
    // Text is still measured without a clip: DrawText returns the height of the one line it laid
    // out.
    EXPECT_EQ(DrawText(dc, u"text", -1, &r, DT_WORDBREAK), tm.tmHeight);
    GdiReleaseSurfaceDC(dc);
    GdiDestroySurface(surface);
}

// One expected pixel, in surface coordinates.
struct Probe {
    int x, y;
    COLORREF color;
};

// A pen width of 0 selects the stock null pen. Setting hollow selects the stock hollow brush
// instead of a green one.
struct RectangleCase {
    const char* name;
    int penWidth;  // 0: null pen
    bool hollow;
    std::vector<Probe> probes;
};

// Rectangle(10, 10, 30, 20) with a red pen and a green brush.
TEST(GdiShapes, RectangleOutlineAndInside)
{
    // With the one-pixel pen the outline covers 10..29 x 10..19, leaving right and bottom out. The
    // three-pixel pen is centred on that outline, so the right side spans x 28..30, which is why
    // (28, 17) is red. With a null pen the fill covers only 10..28 x 10..18.
    const RectangleCase cases[] = {
        {"one-pixel pen", 1, false,
         {{10, 10, kRed}, {29, 19, kRed}, {30, 20, kWhite}, {9, 10, kWhite}, {11, 11, kGreen}, {28, 18, kGreen}}},
        {"three-pixel pen centred on the edge", 3, false,
         {{9, 9, kRed}, {30, 20, kRed}, {31, 21, kWhite}, {11, 11, kRed}, {12, 12, kGreen}, {27, 17, kGreen}, {28, 17, kRed}}},
        {"null pen: one pixel smaller", 0, false,
         {{10, 10, kGreen}, {28, 18, kGreen}, {29, 19, kWhite}, {29, 10, kWhite}}},
        {"hollow brush", 1, true, {{10, 15, kRed}, {15, 15, kWhite}, {29, 15, kRed}}},
    };
    for (const RectangleCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Canvas c(40, 30);
        // Deleting the stock pen or brush later is harmless, since stock objects survive
        // DeleteObject (see GdiObjects).
        HPEN pen = tc.penWidth ? CreatePen(PS_SOLID, tc.penWidth, kRed) : static_cast<HPEN>(GetStockObject(NULL_PEN));
        HBRUSH brush = tc.hollow ? static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)) : CreateSolidBrush(kGreen);
        HGDIOBJ oldPen = SelectObject(c.dc(), pen);
        HGDIOBJ oldBrush = SelectObject(c.dc(), brush);
        EXPECT_TRUE(Rectangle(c.dc(), 10, 10, 30, 20));
        SelectObject(c.dc(), oldPen);
        SelectObject(c.dc(), oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        for (const Probe& p : tc.probes)
            EXPECT_EQ(c.At(p.x, p.y), p.color) << "at " << p.x << "," << p.y;
    }
}

// A one-pixel line from (5, 3) to (25, 3) paints x 5..24, which is 20 pixels. The end point is
// left out, but LineTo still moves the current position to it.
TEST(GdiShapes, LinesLeaveOutTheirEndPointOnlyWhenOnePixelWide)
{
    Canvas c(40, 30);
    HPEN thin = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(c.dc(), thin);
    POINT previous;
    MoveToEx(c.dc(), 5, 3, nullptr);
    LineTo(c.dc(), 25, 3);
    // MoveToEx reports the position that LineTo left, (25, 3).
    MoveToEx(c.dc(), 5, 5, &previous);
    EXPECT_EQ(previous.x, 25);
    EXPECT_EQ(previous.y, 3);
    EXPECT_EQ(c.Count(RECT{0, 3, 40, 4}, kRed), 20);
    EXPECT_EQ(c.At(25, 3), kWhite);

    // A pen 3 pixels wide: 3 pixels across, round ends that cover the end points.
    HPEN wide = CreatePen(PS_SOLID, 3, kRed);
    SelectObject(c.dc(), wide);
    const POINT line[] = {{5, 15}, {25, 15}};
    Polyline(c.dc(), line, 2);
    for (int x = 4; x <= 26; ++x)
        for (int y = 14; y <= 16; ++y)
            ASSERT_EQ(c.At(x, y), kRed) << x << "," << y;
    EXPECT_EQ(c.At(15, 13), kWhite);
    EXPECT_EQ(c.At(15, 17), kWhite);
    EXPECT_EQ(c.At(27, 15), kWhite);
    SelectObject(c.dc(), old);
    DeleteObject(thin);
    DeleteObject(wide);
}

// The points of a one-pixel line by the plain incremental walk, end point left out.
std::vector<POINT> WalkedLine(int x0, int y0, int x1, int y1)
{
    // This is the error-term Bresenham walk, with dy kept negative. Both tests use the same e2, so
    // a diagonal step moves x and y together. For example, (0, 0)-(2, 1) starts with err = 1 and
    // yields (0, 0), (1, 1), then stops at (2, 1) without adding it.
    std::vector<POINT> out;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (int x = x0, y = y0; x != x1 || y != y1;) {
        out.push_back(POINT{x, y});
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return out;
}

TEST(GdiShapes, LinesInEveryDirectionAreTheWalkedPointsAlsoWhenStartingOffTheClip)
{
    // From the middle of a 21 x 21 area to every point of its border and back, drawn through a
    // DC whose clip is only the middle part: the pixels inside are exactly those of the walk.
    const RECT clip{6, 6, 15, 15};
    // Side i / 20 and offset i % 20 pick each of the 80 border points of the 0..20 square exactly
    // once.
    for (int i = 0; i < 80; ++i) {
        const int side = i / 20, t = i % 20;
        const POINT ends[] = {{t, 0}, {20, t}, {20 - t, 20}, {0, 20 - t}};
        const POINT far = ends[side];
        // Each line is drawn both outward and inward. The inward line starts outside the clip, so
        // the pixels inside must not shift when drawing starts off the clip.
        for (const auto& [from, to] : {std::pair{POINT{10, 10}, far}, std::pair{far, POINT{10, 10}}}) {
            Canvas c(21, 21, POINT{0, 0}, &clip, 1);
            HPEN pen = CreatePen(PS_SOLID, 1, kRed);
            HGDIOBJ old = SelectObject(c.dc(), pen);
            MoveToEx(c.dc(), from.x, from.y, nullptr);
            LineTo(c.dc(), to.x, to.y);
            // Every pixel must be red if and only if it is inside the clip and on the walk.
            std::vector<bool> expected(21 * 21, false);
            for (const POINT& p : WalkedLine(from.x, from.y, to.x, to.y))
                expected[size_t(p.y) * 21 + p.x] = true;
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < 21; ++x) {
                    const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    ASSERT_EQ(c.At(x, y), inside && expected[size_t(y) * 21 + x] ? kRed : kWhite)
                        << "(" << from.x << "," << from.y << ")-(" << to.x << "," << to.y << ") at " << x
                        << "," << y;
                }
            SelectObject(c.dc(), old);
            DeleteObject(pen);
        }
    }
}

TEST(GdiShapes, LinesFarOffTheTargetDrawOnlyTheirVisiblePartAndDoNotOverflow)
{
    // These lines reach the int limits. Their lengths, such as kMax - kMin, do not fit in an int,
    // so the visible part must come out right without overflowing.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int width;
        POINT from, to;
        // The pixels of the 40 x 30 canvas that are red: for column x, rows [lo(x), hi(x)].
        int (*lo)(int x);
        int (*hi)(int x);
    };
    // In the half-slope case the row of column x is (x + 1) / 2. Columns 0, 1, 2 and 3 fall in
    // rows 0, 1, 1 and 2, the nearest row rounded half up, as in ReferenceLine.
    const Case cases[] = {
        {"diagonal to 1e9", 1, {0, 0}, {1000000000, 1000000000}, [](int x) { return x; }, [](int x) { return x; }},
        {"diagonal from the int limit", 1, {kMax, kMax}, {kMin, kMin}, [](int x) { return x; },
         [](int x) { return x; }},
        {"across the whole int range", 1, {kMin, 10}, {kMax, 10}, [](int) { return 10; }, [](int) { return 10; }},
        {"half slope to 2e9", 1, {0, 0}, {2000000000, 1000000000}, [](int x) { return (x + 1) / 2; },
         [](int x) { return (x + 1) / 2; }},
        {"wide pen across", 3, {-1000000000, 15}, {1000000000, 15}, [](int) { return 14; },
         [](int) { return 16; }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        Canvas c(40, 30);
        HPEN pen = CreatePen(PS_SOLID, tc.width, kRed);
        HGDIOBJ old = SelectObject(c.dc(), pen);
        MoveToEx(c.dc(), tc.from.x, tc.from.y, nullptr);
        EXPECT_TRUE(LineTo(c.dc(), tc.to.x, tc.to.y));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(c.At(x, y), y >= tc.lo(x) && y <= tc.hi(x) ? kRed : kWhite) << x << "," << y;
        SelectObject(c.dc(), old);
        DeleteObject(pen);
    }
}

// The district outline: a closed five-point polyline with a 3-pixel red pen.
TEST(GdiShapes, ClosedPolylineWithWidePenCoversEveryCorner)
{
    Canvas c(60, 60);
    HPEN pen = CreatePen(PS_SOLID, 3, kRed);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    // The last point repeats the first, which closes the outline.
    const POINT outline[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}};
    EXPECT_TRUE(Polyline(c.dc(), outline, 5));
    for (const POINT& p : outline)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_EQ(c.At(p.x + dx, p.y + dy), kRed);
    EXPECT_EQ(c.At(30, 30), kWhite);  // the inside is not filled
    // Each side with its caps spans 9..51, so it is 43 long and 3 wide. The four corner squares of
    // 3 x 3 are counted twice: 516 - 36 = 480, which is the 43 x 43 outer square minus the 37 x 37
    // inside.
    EXPECT_EQ(c.Count(RECT{0, 0, 60, 60}, kRed), 4 * 3 * 43 - 4 * 9);
    // A polyline of a single point is refused.
    EXPECT_FALSE(Polyline(c.dc(), outline, 1));
    SelectObject(c.dc(), old);
    DeleteObject(pen);
}

TEST(GdiShapes, RoundRectCutsItsCornersAndFillsInside)
{
    Canvas c(40, 30);
    HBRUSH brush = CreateSolidBrush(0xCCFFFF);
    HGDIOBJ old = SelectObject(c.dc(), brush);
    // The ellipse is 4 x 4. Only the four corner pixels are cut, the default black pen draws the
    // outline, and the brush fills the rest.
    EXPECT_TRUE(RoundRect(c.dc(), 10, 10, 30, 20, 4, 4));
    SelectObject(c.dc(), old);
    DeleteObject(brush);
    const Probe probes[] = {{10, 10, kWhite}, {29, 10, kWhite}, {10, 19, kWhite}, {29, 19, kWhite},
                            {11, 10, kBlack}, {10, 11, kBlack}, {20, 10, kBlack}, {20, 19, kBlack},
                            {29, 15, kBlack}, {20, 15, 0xCCFFFF}, {11, 11, 0xCCFFFF}, {30, 15, kWhite}};
    for (const Probe& p : probes)
        EXPECT_EQ(c.At(p.x, p.y), p.color) << "at " << p.x << "," << p.y;
}

// The clips a drawing is checked through: all of a 40 x 32 canvas, a window inside it at an
// origin, and a window with a child cut out (four rectangles).
struct ClipCase {
    const char* what;
    // The DC origin and the clip rectangles, both in surface coordinates.
    POINT origin;
    std::vector<RECT> rects;  // surface coordinates
};

// In the child case the four rectangles do not overlap, and they leave 12..25 x 10..20 out.
std::vector<ClipCase> ClipCases()
{
    return {
        {"whole canvas", {0, 0}, {{0, 0, 40, 32}}},
        {"window at an origin", {7, 5}, {{7, 5, 31, 23}}},
        {"child cut out", {3, 2}, {{3, 2, 37, 10}, {3, 10, 12, 20}, {25, 10, 37, 20}, {3, 20, 37, 30}}},
    };
}

// What a canvas drawn through `clip` must hold: the reference's pixels (DC coordinates) that fall
// inside the clip, the rest white.
void ExpectPixels(const Canvas& c, const ClipCase& clip, const std::vector<POINT>& drawn, COLORREF color,
                  const std::vector<std::pair<POINT, COLORREF>>& others = {})
{
    // Points are put into the expected image only where a clip rectangle holds them. All
    // rectangles lie inside the 40 x 32 canvas, so points beyond it drop out.
    std::vector<COLORREF> expected(40 * 32, kWhite);
    const auto put = [&](POINT p, COLORREF v) {
        const int x = p.x + clip.origin.x, y = p.y + clip.origin.y;
        for (const RECT& r : clip.rects)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                expected[size_t(y) * 40 + x] = v;
    };
    // The other pixels go in first, so where a point is both filled and drawn, the drawn colour
    // wins.
    for (const auto& [p, v] : others)
        put(p, v);
    for (const POINT& p : drawn)
        put(p, color);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(c.At(x, y), expected[size_t(y) * 40 + x]) << "at " << x << "," << y;
}

// A line point by point: the classic walk along the longer axis, the shorter one at
// floor((2 k d + n) / 2 n), a disc of the pen's width stamped at each point, and the last point
// left out for a one-pixel pen.
std::vector<POINT> ReferenceLine(int width, POINT from, POINT to)
{
    // The stamp is a disc with the pen's width as its diameter, shifted by (width - 1) / 2. With
    // width 3 the radius squared is 2.25, so all nine pixels of the 3 x 3 square fit. With width 4
    // the corners lie 4.5 away, more than 4, which leaves 12 pixels. Even widths reach one pixel
    // further right and down.
    std::vector<POINT> stamp;
    const double centre = (width - 1) / 2.0, radius2 = (width / 2.0) * (width / 2.0);
    for (int dy = 0; dy < width; ++dy)
        for (int dx = 0; dx < width; ++dx)
            if ((dx - centre) * (dx - centre) + (dy - centre) * (dy - centre) <= radius2)
                stamp.push_back(POINT{dx - (width - 1) / 2, dy - (width - 1) / 2});
    const int adx = std::abs(to.x - from.x), ady = std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    const bool xMajor = adx >= ady;
    const int n = xMajor ? adx : ady, d = xMajor ? ady : adx;
    std::vector<POINT> out;
    for (int k = 0; k <= n; ++k) {
        // Only a one-pixel pen leaves out the last point, so a single-point line of width 1 draws
        // nothing.
        if (k == n && width <= 1)
            break;
        // This is k d / n rounded half up. With n = 4 and d = 1, k = 1 gives 6 / 8 = 0 and k = 2
        // gives 8 / 8 = 1. When n is 0 the line is a single point and m is 0, which avoids a
        // division by zero.
        const int m = n ? (2 * k * d + n) / (2 * n) : 0;
        const POINT p = xMajor ? POINT{from.x + sx * k, from.y + sy * m} : POINT{from.x + sx * m, from.y + sy * k};
        if (width <= 1)
            out.push_back(p);
        else
            for (const POINT& s : stamp)
                out.push_back(POINT{p.x + s.x, p.y + s.y});
    }
    return out;
}

TEST(GdiShapes, LinesOfEveryDirectionWidthAndClipAreTheReferencePoints)
{
    // Runs along rows and columns both ways, single points, diagonals and slopes, some reaching
    // past the canvas and past the clips' edges on either side.
    const std::pair<POINT, POINT> lines[] = {
        {{4, 6}, {30, 6}},   {{30, 9}, {4, 9}},     {{8, 2}, {8, 28}},     {{20, 28}, {20, 1}},
        {{15, 15}, {15, 15}}, {{-10, 12}, {60, 12}}, {{33, -5}, {33, 50}},  {{12, 0}, {12, 31}},
        {{5, 4}, {25, 24}},  {{30, 3}, {6, 27}},    {{2, 20}, {37, 11}},   {{18, 30}, {23, 1}},
        {{3, 10}, {4, 10}},  {{26, 19}, {26, 20}},  {{0, 31}, {39, 31}},   {{39, 0}, {39, 31}},
    };
    // Even widths check that the stamp leans the same way the drawing code does.
    const int widths[] = {1, 2, 3, 4, 5, 6, 9};
    for (const ClipCase& clip : ClipCases())
        for (int width : widths)
            for (const auto& [from, to] : lines) {
                SCOPED_TRACE(testing::Message() << clip.what << ", width " << width << ", (" << from.x << ","
                                                << from.y << ")-(" << to.x << "," << to.y << ")");
                Canvas c(40, 32, clip.origin, clip.rects.data(), int(clip.rects.size()));
                HPEN pen = CreatePen(PS_SOLID, width, kRed);
                HGDIOBJ old = SelectObject(c.dc(), pen);
                MoveToEx(c.dc(), from.x, from.y, nullptr);
                EXPECT_TRUE(LineTo(c.dc(), to.x, to.y));
                // The reference is in DC coordinates, and ExpectPixels applies the origin and the
                // clip.
                ExpectPixels(c, clip, ReferenceLine(width, from, to), kRed);
                SelectObject(c.dc(), old);
                DeleteObject(pen);
            }
}

// A rounded rectangle pixel by pixel: each row of the shape cut at the corners by the ellipse's
// quarter, a pixel on the outline when one within the pen's width (steps along rows and columns)
// lies outside the shape, the rest filled.
void ReferenceRoundRect(RECT r, int ew, int eh, int penWidth, bool brush, std::vector<POINT>& outline,
                        std::vector<POINT>& inside)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A negative ellipse size counts by its absolute value, and it is limited to the rectangle's
    // size before halving.
    const double rx = std::min(std::abs(ew), w) / 2.0, ry = std::min(std::abs(eh), h) / 2.0;
    // Each row is measured at its pixel centre from the nearer top or bottom edge. Rows at least
    // ry deep get no inset. For the 4 x 4 ellipse, row 0 sits 0.5 in, so k = 0.75 and the inset is
    // int(2 - 2 * 0.661 + 0.5) = 1. Row 1 gives int(0.564) = 0, so only the corner pixel is cut.
    const auto inset = [&](int row) {
        const double fromEdge = std::min(row, h - 1 - row) + 0.5;
        if (ry <= 0 || fromEdge >= ry)
            return 0;
        const double k = (ry - fromEdge) / ry;
        return int(rx - rx * std::sqrt(std::max(0.0, 1.0 - k * k)) + 0.5);
    };
    const auto in = [&](int col, int row) { return row >= 0 && row < h && col >= inset(row) && col < w - inset(row); };
    for (int row = 0; row < h; ++row)
        for (int col = inset(row); col < w - inset(row); ++col) {
            bool edge = false;
            // A pixel belongs to the outline if any pixel within penWidth steps, counted along
            // rows and columns, lies outside the shape. With pen 0 only the pixel itself is
            // tested, so no outline appears and the whole shape is filled.
            for (int d = -penWidth; d <= penWidth; ++d)
                for (int e = -penWidth; e <= penWidth; ++e)
                    if (std::abs(d) + std::abs(e) <= penWidth && !in(col + d, row + e))
                        edge = true;
            if (edge)
                outline.push_back(POINT{r.left + col, r.top + row});
            else if (brush)
                inside.push_back(POINT{r.left + col, r.top + row});
        }
}

TEST(GdiShapes, RoundRectsOfEveryPenBrushAndClipAreTheReferencePixels)
{
    struct Shape {
        RECT r;
        int ew, eh;
    };
    // The shapes cover a one-pixel rectangle, one reaching past every side of the canvas, a zero
    // ellipse (plain corners), and a negative width with a height larger than the rectangle.
    const Shape shapes[] = {
        {{6, 5, 30, 20}, 4, 4},   {{2, 3, 36, 29}, 12, 8},   {{10, 8, 14, 26}, 9, 9},   {{5, 5, 6, 6}, 4, 4},
        {{-8, -6, 50, 40}, 20, 30}, {{12, 14, 28, 17}, 0, 0}, {{20, 2, 24, 30}, -6, 40}, {{8, 9, 31, 22}, 23, 13},
    };
    const int penWidths[] = {0, 1, 2, 3, 5};  // 0: no pen
    for (const ClipCase& clip : ClipCases())
        for (int pw : penWidths)
            for (bool brush : {true, false})
                for (const Shape& s : shapes) {
                    SCOPED_TRACE(testing::Message() << clip.what << ", pen " << pw << (brush ? ", brush" : "")
                                                    << ", (" << s.r.left << "," << s.r.top << ")-(" << s.r.right
                                                    << "," << s.r.bottom << ") " << s.ew << "x" << s.eh);
                    Canvas c(40, 32, clip.origin, clip.rects.data(), int(clip.rects.size()));
                    // With no pen, a created PS_NULL pen is used, so it can always be deleted.
                    // Only a brush that was created is deleted.
                    HPEN pen = pw ? CreatePen(PS_SOLID, pw, kRed) : CreatePen(PS_NULL, 1, kRed);
                    HBRUSH fill = brush ? CreateSolidBrush(kGreen) : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
                    HGDIOBJ oldPen = SelectObject(c.dc(), pen);
                    HGDIOBJ oldBrush = SelectObject(c.dc(), fill);
                    EXPECT_TRUE(RoundRect(c.dc(), s.r.left, s.r.top, s.r.right, s.r.bottom, s.ew, s.eh));
                    std::vector<POINT> outline, inside;
                    ReferenceRoundRect(s.r, s.ew, s.eh, pw, brush, outline, inside);
                    std::vector<std::pair<POINT, COLORREF>> filled;
                    for (const POINT& p : inside)
                        filled.emplace_back(p, kGreen);
                    ExpectPixels(c, clip, outline, kRed, filled);
                    SelectObject(c.dc(), oldPen);
                    SelectObject(c.dc(), oldBrush);
                    DeleteObject(pen);
                    if (brush)
                        DeleteObject(fill);
                }
}

// Drawing by XOR: once changes the pixels, twice gives them back.
TEST(GdiShapes, XorDrawingUndoesItself)
{
    struct Case {
        const char* name;
        void (*draw)(HDC);
    };
    // The DSTINVERT case has a negative width and height from (25, 15), so it covers the same
    // 5..25 x 5..15 area as the rectangles.
    const Case cases[] = {
        {"focus rectangle", [](HDC dc) { RECT r{5, 5, 25, 15}; DrawFocusRect(dc, &r); }},
        {"inverted rectangle", [](HDC dc) { RECT r{5, 5, 25, 15}; InvertRect(dc, &r); }},
        {"pattern inverted", [](HDC dc) { PatBlt(dc, 5, 5, 20, 1, PATINVERT); }},
        {"destination inverted", [](HDC dc) { PatBlt(dc, 25, 15, -20, -10, DSTINVERT); }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Canvas c(30, 20);
        HBRUSH brush = CreateSolidBrush(kBlue);
        HGDIOBJ old = SelectObject(c.dc(), brush);
        // The blue stripe gives the XOR two backgrounds to change.
        const RECT stripe{0, 8, 30, 12};
        FillRect(c.dc(), &stripe, brush);
        const std::vector<uint32_t> before = c.Pixels();
        tc.draw(c.dc());
        EXPECT_NE(c.Pixels(), before);
        tc.draw(c.dc());
        EXPECT_EQ(c.Pixels(), before);
        SelectObject(c.dc(), old);
        DeleteObject(brush);
    }
}

TEST(GdiShapes, FocusRectangleIsDotted)
{
    Canvas c(30, 20);
    RECT r{5, 5, 25, 15};
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.At(5, 5), kBlack);
    EXPECT_EQ(c.At(6, 5), kWhite);
    EXPECT_EQ(c.At(7, 5), kBlack);
    EXPECT_EQ(c.At(10, 10), kWhite);
    // The dots alternate and start black at the corner. The frame has 2 * 20 + 2 * 8 = 56 pixels,
    // because each side column leaves out the two corners, so 28 of them are black.
    EXPECT_EQ(c.Count(RECT{0, 0, 30, 20}, kBlack), (2 * 20 + 2 * 8) / 2);
}

TEST(GdiShapes, FocusRectangleFarBeyondTheSurfaceDrawsWhatShowsAlone)
{
    // The sides lie far off the surface: the top and bottom rows show, dotted as for a frame whose
    // sides lie just off it (at the same parity).
    Canvas far(30, 20), near(30, 20);
    // Left edges at -1000000000 and -2 are both even, so the dots on each row start at the same
    // phase.
    RECT wide{-1000000000, 5, 1000000000, 15};
    RECT justOff{-2, 5, 32, 15};
    DrawFocusRect(far.dc(), &wide);
    DrawFocusRect(near.dc(), &justOff);
    EXPECT_EQ(far.Pixels(), near.Pixels());
    // Only rows 5 and 14 show, and every other pixel of each 30-pixel row is black: 15 + 15 = 30.
    EXPECT_EQ(far.Count(RECT{0, 0, 30, 20}, kBlack), 30);

    // The whole range of int: no part of the frame shows, and its corners do not overflow.
    Canvas all(30, 20);
    RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    DrawFocusRect(all.dc(), &everything);
    EXPECT_EQ(all.Count(RECT{0, 0, 30, 20}, kWhite), 600);
}

TEST(GdiObjects, HandlesAreCheckedAndSelectedObjectsKept)
{
    Canvas c(10, 10);
    // The address of a local int must be refused as a handle by every call below.
    int notAnObject = 0;
    EXPECT_EQ(SelectObject(c.dc(), &notAnObject), nullptr);
    EXPECT_FALSE(DeleteObject(&notAnObject));
    EXPECT_EQ(GetObject(&notAnObject, 0, nullptr), 0);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(&notAnObject)));
    EXPECT_EQ(GetTextColor(reinterpret_cast<HDC>(&notAnObject)), CLR_INVALID);

    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc(), brush);
    // A brush selected into a DC cannot be deleted.
    EXPECT_FALSE(DeleteObject(brush));  // still selected
    SelectObject(c.dc(), old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));  // already gone
    // A deleted handle can no longer be selected.
    EXPECT_EQ(SelectObject(c.dc(), brush), nullptr);

    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    const RECT r{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(c.At(1, 1), kBlack);
    EXPECT_EQ(GetStockObject(1234), nullptr);
}

TEST(GdiObjects, BitmapGoesIntoOneMemoryDcAtATime)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(first);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 7, 3);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetObjectType(first), DWORD(OBJ_MEMDC));
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));

    // A new memory DC holds a bitmap one pixel wide, which the first selection hands back.
    HGDIOBJ initial = SelectObject(first, bitmap);
    ASSERT_NE(initial, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObject(initial, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    // A bitmap lives in one memory DC at a time. HORZRES reports the width of the bitmap selected
    // into the DC.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(GetDeviceCaps(first, HORZRES), 7);

    Canvas screen(4, 4);
    EXPECT_EQ(SelectObject(screen.dc(), bitmap), nullptr);  // only memory DCs hold bitmaps

    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    ASSERT_NE(info.bmBits, nullptr);
    // A new compatible bitmap starts as opaque black.
    EXPECT_EQ(static_cast<uint32_t*>(info.bmBits)[0], 0xFF000000u);  // starts black

    // Putting the initial bitmap back frees the bitmap for the second DC.
    EXPECT_EQ(SelectObject(first, initial), bitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // Deleting a DC with the bitmap still selected frees the bitmap, so DeleteObject then
    // succeeds.
    EXPECT_TRUE(DeleteDC(second));  // leaves its bitmap to the caller
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(first));
}

}  // namespace
