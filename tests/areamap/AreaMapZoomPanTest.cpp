// Zooming and panning: the banner, the fit zoom and the ladder, zooms to an area, a rubber band
// and the selection; pans by key and drag up to their limits; and a panned frame, copied from
// bands kept at the shown scale, checked against a fresh stretch of the picture.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "AreaMapSupport.h"
#include "Gdi.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Zooming

TEST_F(AreaMapTest, BannerShowsThePercentageAndPausesOnTheDeviceClock) {
    const std::map<float, std::string> cases = {
        {4.0f, "Zooming: 25%"}, {1.0f, "Zooming: 100%"}, {0.5f, "Zooming: 200%"},
        {3.0f, "Zooming: 33%"}, {1.0f / 16.0f, "Zooming: 1600%"},
    };
    for (const auto& [zoom, text] : cases) {
        map->m_zoom = zoom;
        EXPECT_EQ(text, bwToUtf8(map->GetBannerText())) << zoom;
    }
    ASSERT_TRUE(LoadGrid(u"Spread"));
    CorePaintAll();
    map->CycleZoom();
    EXPECT_TRUE(map->m_bZoomBanner);
    const DWORD before = ClockNow();
    CorePaintAll();
    EXPECT_EQ(before + 300, ClockNow());
    EXPECT_FALSE(map->m_bZoomBanner);
}

TEST_F(AreaMapTest, FitZoomFollowsTheLongerSideInProportion) {
    struct Case {
        int w, h;
        float fit;
    };
    // Bordered sizes: 700 x 960 (taller than the screen's proportion: height decides),
    // 480 x 200 (wider: width decides).
    const Case cases[] = {{650, 910, 3.0f}, {430, 150, 2.0f}, {46, 78, 0.4f}};
    for (const Case& c : cases) {
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        EXPECT_FLOAT_EQ(c.fit, map->GetFitZoom()) << c.w << "x" << c.h;
        Command(ID_MAP_ZOOM_FIT);
        EXPECT_FLOAT_EQ(c.fit, map->m_zoom);
        const int bw = c.w + 50, bh = c.h + 50;
        EXPECT_EQ(ViewText(RECT{bw / 2 - 120, bh / 2 - 160, bw / 2 + 120, bh / 2 + 160}), ViewText(map->m_view));
    }
}

TEST_F(AreaMapTest, ZoomInFollowsTheLadder) {
    struct Case {
        int w, h;  // the picture, for the fit zoom
        float from;
        bool wrap;
        float to;
    };
    const Case cases[] = {
        {650, 910, 1.5f, false, 1.0f},  // fit 3.0, between rungs
        {650, 910, 0.5f, false, 0.5f},  // the bottom rung stays without the wrap flag
        {650, 910, 0.5f, true, 3.0f},   // and goes back to fit with it
        {650, 910, 4.0f, false, 3.0f},  // above fit: fit first
        {650, 910, 2.5f, false, 2.0f},
        {1350, 1870, 6.0f, false, 4.0f},  // fit 6.0
        {1350, 1870, 5.0f, false, 4.0f},
        {46, 78, 1.0f, false, 0.4f},  // fit 0.4, below the ladder
        {46, 78, 0.4f, true, 0.4f},
    };
    for (const Case& c : cases) {
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        map->m_zoom = c.from;
        map->m_bZoomWrap = c.wrap;
        map->m_bZoomBanner = FALSE;
        const RECT view = map->m_view;
        Command(ID_MAP_ZOOM_IN);
        EXPECT_FLOAT_EQ(c.to, map->m_zoom) << "fit of " << c.w << "x" << c.h << " from " << c.from;
        EXPECT_TRUE(map->m_bZoomBanner);  // also when the zoom stays
        EXPECT_EQ(ViewText(view), ViewText(map->m_view));
    }
}

TEST_F(AreaMapTest, CycleZoomGoesDownTheLadderAndWrapsToFit) {
    struct Case {
        int w, h;
        float start;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {1350, 1870, 6.0f, {4.0f, 2.0f, 1.0f, 0.5f, 6.0f, 4.0f}},
        {650, 910, 3.0f, {2.0f, 1.0f, 0.5f, 3.0f}},
        {46, 78, 1.0f, {0.4f, 0.4f, 0.4f}},
    };
    for (const Case& c : cases) {
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        map->m_zoom = c.start;
        for (float expected : c.steps) {
            map->CycleZoom();
            EXPECT_FLOAT_EQ(expected, map->m_zoom) << c.w << "x" << c.h;
        }
        EXPECT_TRUE(map->m_bZoomWrap);
    }
}

TEST_F(AreaMapTest, ZoomOutClimbsTheLadderAndReachesFitOnlyFromFourOrMore) {
    struct Case {
        int w, h;
        float from;
        float to;
        bool banner;
        bool centred;
    };
    const Case cases[] = {
        {250, 430, 2.0f, 4.0f, true, false},    // fit 1.5: the ladder passes it
        {250, 430, 4.0f, 4.0f, false, false},   // nothing at all
        {1350, 1870, 4.0f, 6.0f, true, true},   // fit 6.0, view centred
        {1350, 1870, 0.3f, 0.5f, true, false},
    };
    for (const Case& c : cases) {
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        map->m_zoom = c.from;
        map->m_view = RECT{10, 20, 250, 340};
        map->m_bZoomBanner = FALSE;
        Command(ID_MAP_ZOOM_OUT);
        EXPECT_FLOAT_EQ(c.to, map->m_zoom) << c.w << "x" << c.h << " from " << c.from;
        EXPECT_EQ(c.banner, map->m_bZoomBanner != FALSE);
        const int bw = c.w + 50, bh = c.h + 50;
        const RECT centred{bw / 2 - 120, bh / 2 - 160, bw / 2 + 120, bh / 2 + 160};
        EXPECT_EQ(ViewText(c.centred ? centred : RECT{10, 20, 250, 340}), ViewText(map->m_view));
    }
}

TEST_F(AreaMapTest, ZoomToAreaAddsATenthOnEachSide) {
    // Centre (50, 100)-(150, 150): picture {75, 175, 175, 225}, 100 x 50; with the margins
    // {65, 170, 185, 230}, wider than the window in proportion: zoom 120 / 240.
    ASSERT_TRUE(LoadGrid(u"Spread"));
    map->ZoomToArea();
    EXPECT_FLOAT_EQ(0.5f, map->m_zoom);
    EXPECT_EQ("5,40,245,360", ViewText(map->m_view));

    // 9 x 9 pixels: no margin; the zoom stops at its smallest value, centred on the area.
    ASSERT_TRUE(LoadGrid(u"Spread", MapRect(0, 0, 200, 300), MapRect(50, 100, 59, 109)));
    map->ZoomToArea();
    EXPECT_FLOAT_EQ(AreaMapWnd_V::kMinZoom, map->m_zoom);
    EXPECT_EQ(79, (map->m_view.left + map->m_view.right) / 2);
    EXPECT_EQ(220, (map->m_view.top + map->m_view.bottom) / 2);

    // A district without a rectangle of its own: the whole map, and no outline.
    ASSERT_TRUE(LoadGrid(u"Spread", MapRect(0, 0, 200, 300), MapRect()));
    map->ZoomToArea();
    EXPECT_FLOAT_EQ(350.0f / 320.0f, map->m_zoom);
    EXPECT_EQ("5,15,245,335", ViewText(map->m_view));
    EXPECT_EQ(0, CountPixels(RECT{0, 0, 240, 320}, kOutlineArgb));
}

TEST_F(AreaMapTest, ZoomToARubberBand) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Command(ID_MAP_ZOOM_RECT);
    ASSERT_TRUE(map->m_bZoomRectMode);
    // Client {10, 20, 50, 60} is picture {15, 35, 55, 75}: 40 x 40, so the height of the
    // window's proportion is 53 and the zoom 40 / 240.
    Drag(50, 60, 10, 20);
    EXPECT_FALSE(map->m_bZoomRectMode);
    EXPECT_FLOAT_EQ(40.0f / 240.0f, map->m_zoom);
    EXPECT_EQ("-85,-101,155,211", ViewText(map->m_view));

    // A tap in the mode only leaves it.
    Command(ID_MAP_ZOOM_RECT);
    const RECT view = map->m_view;
    Tap(100, 100);
    EXPECT_FALSE(map->m_bZoomRectMode);
    EXPECT_FLOAT_EQ(40.0f / 240.0f, map->m_zoom);
    EXPECT_EQ(ViewText(view), ViewText(map->m_view));
}

TEST_F(AreaMapTest, ZoomStaysWithinItsRange) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    const RECT tiny{100, 100, 101, 101}, huge{0, 0, 100000, 100000};
    map->ZoomToRect(&tiny);
    EXPECT_FLOAT_EQ(1.0f / 16.0f, map->m_zoom);
    map->ZoomToRect(&huge);
    EXPECT_FLOAT_EQ(4.0f, map->m_zoom);  // the larger of fit (1.09) and 4.0
}

TEST_F(AreaMapTest, ZoomingInClosesInOnTheSelection) {
    struct Case {
        const char16_t* selected;  // null: none
        float from;
        POINT centre;  // the view's centre afterwards, in picture pixels
    };
    const Case cases[] = {
        {u"Pier", 1.0f, {165, 75}},   // (140, 250)
        {u"Gate", 2.0f, {85, 265}},   // (60, 60)
        {nullptr, 1.0f, {125, 175}},  // the centre stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected ? bwToUtf8(c.selected) : "none");
        ASSERT_TRUE(LoadGrid(u"Spread"));
        RestaurantRecord* selected = c.selected ? Restaurant(u"Spread", c.selected) : nullptr;
        map->m_pSelected = selected;
        map->m_zoom = c.from;
        Command(ID_MAP_ZOOM_IN);
        EXPECT_GT(c.from, map->m_zoom);
        EXPECT_EQ(c.centre.x, (map->m_view.left + map->m_view.right) / 2);
        EXPECT_EQ(c.centre.y, (map->m_view.top + map->m_view.bottom) / 2);
        if (selected) {
            EXPECT_EQ(selected, map->m_pSelected);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Panning

TEST_F(AreaMapTest, ArrowKeysPanByTwentyClientPixels) {
    struct Case {
        float zoom;
        UINT key;
        int dx, dy;
    };
    const Case cases[] = {{1.0f, VK_RIGHT, 20, 0}, {2.0f, VK_LEFT, -40, 0}, {0.5f, VK_UP, 0, -10},
                          {0.5f, VK_DOWN, 0, 10}};
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadGrid(u"Spread"));
        map->m_pCity = nullptr;  // no restaurants: every key pans
        map->m_zoom = c.zoom;
        Key(c.key);
        EXPECT_EQ(ViewText(RECT{5 + c.dx, 15 + c.dy, 245 + c.dx, 335 + c.dy}), ViewText(map->m_view)) << c.zoom;
    }
}

TEST_F(AreaMapTest, PanStopsHalfTheShownSizeBeyondThePictureAndComesBack) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    map->m_pCity = nullptr;
    // Left: the shown part may start at -120 at most (half its width of 240).
    for (int i = 0; i < 10; ++i) Key(VK_LEFT);
    EXPECT_EQ(-115, map->m_view.left);
    Key(VK_RIGHT);
    EXPECT_EQ(-95, map->m_view.left);
    // Right: its right edge may reach 250 + 120.
    for (int i = 0; i < 20; ++i) Key(VK_RIGHT);
    EXPECT_EQ(365, map->m_view.right);
    Key(VK_LEFT);
    EXPECT_EQ(345, map->m_view.right);
    // Down: bottom up to 350 + 160.
    for (int i = 0; i < 20; ++i) Key(VK_DOWN);
    EXPECT_EQ(495, map->m_view.bottom);
}

// ---------------------------------------------------------------------------------------------
// Panning repaints what a fresh draw shows

// A picture of pseudo-random pixels, written once; the default size is odd on both sides, so
// that blocks of two and four pixels straddle its edges.
std::string NoisePicture(const std::string& folder, int w = 203, int h = 297) {
    const std::string path = folder + "/sizes/noise" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    if (!std::filesystem::exists(path)) {
        std::vector<uint32_t> pixels((size_t)w * h);
        uint32_t state = 12345;
        for (uint32_t& p : pixels) {
            state = state * 1664525u + 1013904223u;
            p = 0xFF000000u | (state >> 8);
        }
        HBITMAP bitmap = GdiCreateBitmapFromPixels(w, h, pixels.data());
        std::filesystem::create_directories(folder + "/sizes");
        EXPECT_TRUE(bitmap && GdiSaveBitmapPng(bitmap, path.c_str()));
        if (bitmap) DeleteObject(bitmap);
    }
    return path;
}

// The bordered picture's channels summed over rectangles, so that any block's average, as a
// stretch takes it, comes at once.
class BlockAverages {
public:
    BlockAverages(const uint32_t* pixels, int w, int h) : m_w(w), m_h(h) {
        for (auto& s : m_sums) s.assign((size_t)(w + 1) * (h + 1), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    At(c, x + 1, y + 1) = ((pixels[(size_t)y * w + x] >> (8 * c)) & 0xFF) + At(c, x, y + 1) +
                                          At(c, x + 1, y) - At(c, x, y);
    }
    // The rounded average of the block's pixels that lie in the picture; the border's colour
    // (what the window shows beyond the picture) when none do.
    uint32_t Average(long long x0, long long y0, long long x1, long long y1) const {
        x0 = std::max(x0, 0LL), y0 = std::max(y0, 0LL);
        x1 = std::min(x1, (long long)m_w), y1 = std::min(y1, (long long)m_h);
        if (x0 >= x1 || y0 >= y1) return kBorderArgb;
        const uint64_t count = (uint64_t)((x1 - x0) * (y1 - y0));
        uint32_t argb = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const uint64_t sum = At(c, (int)x1, (int)y1) - At(c, (int)x0, (int)y1) - At(c, (int)x1, (int)y0) +
                                 At(c, (int)x0, (int)y0);
            argb |= (uint32_t)((sum + count / 2) / count) << (8 * c);
        }
        return argb;
    }

private:
    uint64_t& At(int c, int x, int y) { return m_sums[c][(size_t)y * (m_w + 1) + x]; }
    uint64_t At(int c, int x, int y) const { return m_sums[c][(size_t)y * (m_w + 1) + x]; }
    int m_w, m_h;
    std::vector<uint64_t> m_sums[3];
};

// The picture pixels [first, last) that client pixel i of `client` stands for on one axis of a
// stretch of `shown` picture pixels from `edge`: its share when shrinking, else the pixel under
// its centre.
struct Block {
    long long first, last;
};
Block StretchBlock(long long i, long long client, long long edge, long long shown) {
    if (shown > client) return Block{edge + i * shown / client, edge + (i + 1) * shown / client};
    const long long at = edge + (2 * i + 1) * shown / (2 * client);
    return Block{at, at + 1};
}
// The blocks at most one picture pixel away from `b`: on a shrinking axis each end moved by up to
// a pixel, on an enlarging one the pixel moved.
std::vector<Block> BlocksNear(Block b, bool shrinking) {
    std::vector<Block> near;
    if (!shrinking) {
        for (long long d = -1; d <= 1; ++d) near.push_back(Block{b.first + d, b.last + d});
        return near;
    }
    for (long long d0 = -1; d0 <= 1; ++d0)
        for (long long d1 = -1; d1 <= 1; ++d1)
            if (b.last + d1 > b.first + d0) near.push_back(Block{b.first + d0, b.last + d1});
    return near;
}

// The map's screen, and how many of its pixels show neither the block that a fresh stretch of
// the shown part gives them nor one at most a picture pixel away from it.
struct FrameCheck {
    int fresh = 0;   // pixels other than the fresh stretch's
    int beyond = 0;  // pixels farther than the rule allows
    POINT first{-1, -1};
};
FrameCheck CheckFrame(const TestMap& map, POINT origin, const BlockAverages& sums) {
    FrameCheck check;
    RECT shown;
    map.GetShownRect(&shown);
    const long long cw = map.m_client.right - map.m_client.left, ch = map.m_client.bottom - map.m_client.top;
    const long long sw = (long long)shown.right - shown.left, sh = (long long)shown.bottom - shown.top;
    std::vector<std::vector<Block>> columns, rows;  // the fresh block first, then those near it
    for (long long x = 0; x < cw; ++x) {
        const Block b = StretchBlock(x, cw, shown.left, sw);
        columns.push_back({b});
        for (const Block& n : BlocksNear(b, sw > cw)) columns.back().push_back(n);
    }
    for (long long y = 0; y < ch; ++y) {
        const Block b = StretchBlock(y, ch, shown.top, sh);
        rows.push_back({b});
        for (const Block& n : BlocksNear(b, sh > ch)) rows.back().push_back(n);
    }
    // The block that last matched in each column and row is tried first: a frame copied from
    // another scaling of the picture keeps one block per column and one per row.
    std::vector<size_t> columnHit((size_t)cw, 0), rowHit((size_t)ch, 0);
    GdiSurface* screen = CoreGetScreen();
    for (long long y = 0; y < ch; ++y)
        for (long long x = 0; x < cw; ++x) {
            const uint32_t shot =
                screen->pixels[(size_t)(origin.y + y) * (size_t)screen->width + (size_t)(origin.x + x)] | 0xFF000000u;
            const auto& cx = columns[(size_t)x];
            const auto& cy = rows[(size_t)y];
            if (shot != sums.Average(cx[0].first, cy[0].first, cx[0].last, cy[0].last)) ++check.fresh;
            size_t& hx = columnHit[(size_t)x];
            size_t& hy = rowHit[(size_t)y];
            if (shot == sums.Average(cx[hx].first, cy[hy].first, cx[hx].last, cy[hy].last)) continue;
            bool near = false;
            for (size_t i = 0; i < cx.size() && !near; ++i)
                for (size_t j = 0; j < cy.size() && !near; ++j)
                    if (shot == sums.Average(cx[i].first, cy[j].first, cx[i].last, cy[j].last)) {
                        near = true;
                        hx = i;
                        hy = j;
                    }
            if (!near && check.beyond++ == 0) check.first = POINT{(LONG)x, (LONG)y};
        }
    return check;
}

// Sets the zoom (0: the fit zoom) and a view `larger` pixels wider and taller than the client,
// centred on the picture, as a zoom to an area may leave it; the map is to be painted.
void ShowCentred(TestMap* map, float zoom, int larger) {
    const int cw = map->m_client.right - map->m_client.left, ch = map->m_client.bottom - map->m_client.top;
    const int bw = map->m_bmInfo.bmWidth, bh = map->m_bmInfo.bmHeight;
    map->m_zoom = zoom > 0.0f ? zoom : map->GetFitZoom();
    const int vw = cw + larger, vh = ch + larger;
    map->m_view = RECT{bw / 2 - vw / 2, bh / 2 - vh / 2, bw / 2 - vw / 2 + vw, bh / 2 - vh / 2 + vh};
    map->Invalidate(FALSE);
}

TEST_F(AreaMapTest, APannedFrameIsWithinAPixelOfAFreshDraw) {
    struct Case {
        const char* what;
        float zoom;  // 0: the fit zoom
        int larger;  // the view's size beyond the client's, as a zoom to an area may leave it
        bool large;  // also over a picture larger than a copy's band, so that the band moves
    };
    const Case cases[] = {
        {"enlarged twice", 0.5f, 0, false},
        {"enlarged twice, the view two pixels larger", 0.5f, 2, true},
        {"enlarged by a third", 0.75f, 0, true},
        {"the picture's size, the view two pixels larger", 1.0f, 2, false},
        {"shrunk twice", 2.0f, 0, false},
        {"shrunk twice, the view a pixel larger", 2.0f, 1, true},
        {"between whole zooms", 2.5f, 0, false},
        {"shrunk 2.875 times", 2.875f, 0, true},
        {"shrunk three times", 3.0f, 0, false},
        {"shrunk four times", 4.0f, 0, false},
        {"shrunk four times, the view two pixels larger", 4.0f, 2, false},
        {"the fit zoom", 0.0f, 0, false},
    };
    // Keys and drags of every size, out to the pan's limits beyond the picture on each side, and
    // the view moved by a picture pixel (as a new layout of the window may move it).
    enum Kind { KEY, DRAG, SHIFT };
    struct Move {
        Kind kind;
        UINT key;  // pressed `times` times
        int times, dx, dy;  // a drag from the middle, or the view's shift
    };
    const Move moves[] = {{KEY, VK_LEFT, 1, 0, 0},   {KEY, VK_UP, 2, 0, 0},    {DRAG, 0, 0, 7, 3},
                          {DRAG, 0, 0, 1, 0},        {DRAG, 0, 0, 0, -1},      {SHIFT, 0, 0, 1, 0},
                          {KEY, VK_RIGHT, 12, 0, 0}, {KEY, VK_DOWN, 12, 0, 0}, {SHIFT, 0, 0, 0, -1},
                          {DRAG, 0, 0, -33, 45},     {KEY, VK_LEFT, 30, 0, 0}, {KEY, VK_UP, 30, 0, 0},
                          {DRAG, 0, 0, 60, 60}};
    // A picture smaller than the band a copy keeps, and one larger, over which the band moves.
    for (const SIZE size : {SIZE{203, 297}, SIZE{901, 1203}}) {
        const bool large = size.cx > 203;
        const CString path = Wide(NoisePicture(s_guide->FolderUtf8(), size.cx, size.cy));
        const MapRect rect(0, 0, 100, 100), area;  // no city and no area: the frame is the picture
        ASSERT_TRUE(map->LoadMap(path, &rect, &area));
        BITMAP info{};
        map->m_bitmap.GetBitmap(&info);
        const BlockAverages sums(static_cast<const uint32_t*>(info.bmBits), info.bmWidth, info.bmHeight);
        for (const Case& c : cases) {
            if (large && !c.large) continue;
            SCOPED_TRACE(std::string(c.what) + ", picture " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
            ASSERT_TRUE(map->LoadMap(path, &rect, &area));
            const RECT client = map->m_client;
            const int cw = client.right - client.left, ch = client.bottom - client.top;
            ShowCentred(map.get(), c.zoom, c.larger);
            POINT origin{0, 0};
            map->ClientToScreen(&origin);

            int fresh = 0;  // before the view's first shift off the blocks
            bool shifted = false;
            for (size_t m = 0; m <= std::size(moves); ++m) {
                SCOPED_TRACE("after move " + std::to_string(m));
                if (m > 0) {
                    const Move& move = moves[m - 1];
                    if (move.kind == KEY) {
                        for (int i = 0; i < move.times; ++i) Key(move.key);
                    } else if (move.kind == DRAG) {
                        Drag(120, 160, 120 + move.dx, 160 + move.dy);
                    } else {
                        ::OffsetRect(&map->m_view, move.dx, move.dy);
                        map->Invalidate(FALSE);
                    }
                }
                CorePaintAll();
                const FrameCheck check = CheckFrame(*map, origin, sums);
                RECT shown;
                map->GetShownRect(&shown);
                EXPECT_EQ(0, check.beyond) << "first at client " << check.first.x << "," << check.first.y
                                           << ", shown " << ViewText(shown);
                shifted = shifted || (m > 0 && moves[m - 1].kind == SHIFT);
                if (!shifted) fresh += check.fresh;
                // Copies of this scale, each a band of at most three clients each way, together at
                // most sixteen clients.
                const bool plain = shown.right - shown.left == cw && shown.bottom - shown.top == ch;
                EXPECT_EQ(plain, map->m_copies.empty());
                EXPECT_LE(map->m_copies.size(), TestMap::kMaxCopies);
                long long held = 0;
                for (const auto& copy : map->m_copies) {
                    BITMAP copyInfo{};
                    ASSERT_TRUE(copy.bitmap.GetSafeHandle());
                    copy.bitmap.GetBitmap(&copyInfo);
                    EXPECT_EQ(copy.blocks.right - copy.blocks.left, copyInfo.bmWidth);
                    EXPECT_EQ(copy.blocks.bottom - copy.blocks.top, copyInfo.bmHeight);
                    EXPECT_LE(copyInfo.bmWidth, 3 * cw);
                    EXPECT_LE(copyInfo.bmHeight, 3 * ch);
                    held += (long long)copyInfo.bmWidth * copyInfo.bmHeight;
                }
                EXPECT_LE(held, 16LL * cw * ch);
            }
            // At the whole zooms every key and drag moves by whole blocks: until the view is shifted
            // by a picture pixel the frame is the fresh one.
            if (c.larger == 0 && (c.zoom == 0.5f || c.zoom == 2.0f || c.zoom == 4.0f)) {
                EXPECT_EQ(0, fresh);
            }
        }
    }
    // A new zoom and a new picture drop the copies of the old.
    map->m_zoom = 2.0f;
    map->Invalidate(FALSE);
    CorePaintAll();
    ASSERT_FALSE(map->m_copies.empty());
    EXPECT_EQ(map->m_copyShown.cx, (map->m_client.right - map->m_client.left) * 2);
    Command(ID_MAP_ZOOM_IN);
    CorePaintAll();
    EXPECT_TRUE(map->m_copies.empty());  // zoom 1.0: a plain copy of the picture
    map->m_zoom = 2.0f;
    map->Invalidate(FALSE);
    CorePaintAll();
    ASSERT_FALSE(map->m_copies.empty());
    ASSERT_TRUE(LoadGrid(u"Spread"));
    EXPECT_TRUE(map->m_copies.empty());
}

TEST_F(AreaMapTest, PansOverGroundAlreadyShownStretchNothing) {
    // The zooms the map is shown at: its ladder, the fit zoom and two views that a zoom to an
    // area leaves, a pixel or two larger than the client; over a picture larger than a copy's
    // band, so that the band moves.
    struct Case {
        const char* what;
        float zoom;  // 0: the fit zoom
        int larger;
    };
    const Case cases[] = {
        {"0.5", 0.5f, 0}, {"2.0", 2.0f, 0}, {"4.0", 4.0f, 0}, {"fit", 0.0f, 0}, {"0.5, area view", 0.5f, 2},
        {"2.0, area view", 2.0f, 1}, {"2.875", 2.875f, 0},
    };
    const CString path = Wide(NoisePicture(s_guide->FolderUtf8(), 901, 1203));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(path, &rect, &area));
        const RECT client = map->m_client;
        const int cw = client.right - client.left, ch = client.bottom - client.top;
        ShowCentred(map.get(), c.zoom, c.larger);
        CorePaintAll();
        const long long first = map->m_nCopyPixelsMade;
        EXPECT_GT(first, 0);
        // Ten pans each way from the middle and back, twice: the second time round every frame
        // is copied from what the first one made.
        const UINT there[] = {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
        const UINT back[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
        long long made[2] = {0, 0};
        for (long long& round : made) {
            const long long before = map->m_nCopyPixelsMade;
            for (size_t d = 0; d < std::size(there); ++d) {
                for (int i = 0; i < 10; ++i) {
                    Key(there[d]);
                    CorePaintAll();
                }
                for (int i = 0; i < 10; ++i) {
                    Key(back[d]);
                    CorePaintAll();
                }
            }
            round = map->m_nCopyPixelsMade - before;
        }
        // The first time round, less than a fifth of a frame's stretch for each pan, where a pan
        // stretching the shown part costs a whole frame's.
        EXPECT_LT(made[0], 80LL * cw * ch / 5);
        EXPECT_EQ(0, made[1]);
    }
}

}  // namespace
