// A window's own vertical scroll bar: when it shows, what it does to the client area, positions,
// and WM_VSCROLL from taps on its arrows, page areas and thumb.
#include "CoreTestSupport.h"

namespace {

class ScrollBar : public CoreTest {
protected:
    HWND frame = nullptr;
    HWND view = nullptr;
    int sbw = 0;
    void SetUp() override {
        CoreTest::SetUp();
        frame = TopLevel("F");
        view = Child("view", frame, 0, 0, 100, 200, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
        sbw = GetSystemMetrics(SM_CXVSCROLL);
        Pump();
    }
    void SetRange(int max, UINT page, int pos) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, max, page, pos, 0};
        SetScrollInfo(view, SB_VERT, &si, TRUE);
    }
    int ClientWidth() {
        RECT rc;
        GetClientRect(view, &rc);
        return rc.right;
    }
    std::vector<std::pair<int, int>> Scrolls() {
        std::vector<std::pair<int, int>> out;
        for (const LoggedMessage& m : Logged(WM_VSCROLL)) out.push_back({LOWORD(m.wParam), (short)HIWORD(m.wParam)});
        return out;
    }
    // The bar's column, row by row.
    std::vector<uint32_t> BarPixels() {
        std::vector<uint32_t> out;
        for (int y = 0; y < 200; ++y)
            for (int x = 100 - sbw; x < 100; ++x) out.push_back(Pixel(x, y));
        return out;
    }
    void Tap(int x, int y) {
        DevicePointer(WM_LBUTTONDOWN, x, y);
        DevicePointer(WM_LBUTTONUP, x, y);
        Pump();
    }
};

TEST_F(ScrollBar, NoRangeUntilSetAndHiddenMeanwhile) {
    int min = -1, max = -1;
    EXPECT_TRUE(GetScrollRange(view, SB_VERT, &min, &max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(ClientWidth(), 100);
    EXPECT_EQ(GetWindowLong(view, GWL_STYLE) & WS_VSCROLL, 0);
}

struct ShowCase {
    int max;
    UINT page;
    bool shown;
};

class ScrollBarShow : public ScrollBar, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ScrollBarShow, ShowsWhileScrollableAndResizesTheClient) {
    const ShowCase& c = GetParam();
    ClearLog();
    SetRange(c.max, c.page, 0);
    EXPECT_EQ(ClientWidth(), c.shown ? 100 - sbw : 100);
    auto sizes = Logged(WM_SIZE);
    if (c.shown) {
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(LOWORD(sizes[0].lParam), 100 - sbw);
        // Back to nothing to scroll: the bar goes and the client is whole again.
        ClearLog();
        SetRange(0, 0, 0);
        EXPECT_EQ(ClientWidth(), 100);
        ASSERT_EQ(Logged(WM_SIZE).size(), 1u);
        EXPECT_EQ(LOWORD(Logged(WM_SIZE)[0].lParam), 100);
    } else {
        EXPECT_TRUE(sizes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Bar, ScrollBarShow,
                         ::testing::Values(ShowCase{0, 0, false}, ShowCase{400, 200, true},
                                           ShowCase{200, 200, true}, ShowCase{199, 200, false},
                                           ShowCase{50, 0, true}));

TEST_F(ScrollBar, PositionsAreClampedToTheRangeLessThePage) {
    SetRange(400, 200, 0);
    EXPECT_EQ(SetScrollPos(view, SB_VERT, 1000, TRUE), 0);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 201);
    EXPECT_EQ(SetScrollPos(view, SB_VERT, -5, TRUE), 201);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 400);
    EXPECT_EQ(si.nPage, 200u);
}

TEST_F(ScrollBar, TapsOnArrowsAndPageAreas) {
    SetRange(400, 100, 150);
    Pump();
    int x = 100 - sbw / 2 - 1;
    ClearLog();
    Tap(x, 2);          // up arrow
    Tap(x, 197);        // down arrow
    Tap(x, sbw + 2);    // track above the thumb
    Tap(x, 200 - sbw - 2);  // track below the thumb
    EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0},
                                                           {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0},
                                                           {SB_PAGEUP, 0}, {SB_ENDSCROLL, 0},
                                                           {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    // The client area itself got none of these taps.
    EXPECT_TRUE(Logged(WM_LBUTTONDOWN).empty());
}

TEST_F(ScrollBar, DraggingTheThumbTracksThenSetsThePosition) {
    SetRange(400, 100, 0);
    Pump();
    int x = 100 - sbw / 2 - 1;
    int thumbY = sbw + 3;  // inside the thumb at the top of the track
    ClearLog();
    DevicePointer(WM_LBUTTONDOWN, x, thumbY);
    DevicePointer(WM_MOUSEMOVE, x, thumbY + 20);
    DevicePointer(WM_MOUSEMOVE, 300, 319);  // far outside: the thumb is still tracked, to the end
    DevicePointer(WM_LBUTTONUP, 300, 319);
    Pump();
    auto s = Scrolls();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].first, SB_THUMBTRACK);
    EXPECT_GT(s[0].second, 0);
    EXPECT_LT(s[0].second, 301);
    EXPECT_EQ(s[1], std::make_pair((int)SB_THUMBTRACK, 301));
    EXPECT_EQ(s[2], std::make_pair((int)SB_THUMBPOSITION, 301));
    EXPECT_EQ(s[3], std::make_pair((int)SB_ENDSCROLL, 0));
    EXPECT_TRUE(Logged(WM_MOUSEMOVE).empty());
    // Tracking does not move the position: the window decides.
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
}

TEST_F(ScrollBar, BarIsDrawnInTheNonClientArea) {
    SetRange(400, 100, 0);
    Pump();
    // Arrow button face, and the track below the thumb.
    EXPECT_EQ(Pixel(100 - sbw + 1, sbw / 2 - 3), 0xC0C0C0u);
    EXPECT_EQ(Pixel(100 - sbw / 2, 200 - sbw - 3), 0xC8C8C8u);
    EXPECT_EQ(Pixel(100 - sbw - 1, 100), 0xFFFFFFu);  // the client's own background
}

TEST_F(ScrollBar, BarSetWhileDrawingIsOffIsDrawnAtTheNextPaint) {
    const int barX = 100 - sbw / 2, trackY = 200 - sbw - 3;
    struct Case {
        const char* what;
        int max;
        UINT page;
        int pos;
    };
    // The bar appears while drawing is off; then, already shown, it moves its thumb.
    for (const Case& c : {Case{"bar appears", 400, 100, 0}, Case{"thumb moves", 400, 100, 300}}) {
        SCOPED_TRACE(c.what);
        uint32_t before = Pixel(barX, trackY);
        SendMessage(view, WM_SETREDRAW, FALSE, 0);
        SetRange(c.max, c.page, c.pos);
        SendMessage(view, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(view, nullptr, TRUE);
        EXPECT_EQ(Pixel(barX, trackY), before);  // nothing drawn yet
        Pump();
        int shown = c.pos == 0 ? 0xC8C8C8 : 0xC0C0C0;  // the track, or the thumb pulled down to it
        EXPECT_EQ(Pixel(barX, trackY), (uint32_t)shown);
    }
}

TEST_F(ScrollBar, ABarSetManyTimesIsDrawnOnceAtThePaintAsLastSet) {
    struct Case {
        const char* what;
        // Sets the bar for a step (0 to 20) and gives the range's end and the position it holds.
        std::function<std::pair<int, int>(int step)> set;
    };
    const Case cases[] = {
        {"the range grows, as a list refilled one entry at a time",
         [&](int step) {
             SetRange(200 + 10 * step, 100, 300);
             return std::make_pair(200 + 10 * step, std::min(300, 200 + 10 * step - 99));
         }},
        {"the thumb moves",
         [&](int step) {
             SetScrollPos(view, SB_VERT, 15 * step, TRUE);
             return std::make_pair(400, 15 * step);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference: the bar as the last step leaves it, set once on a bar that was hidden.
        SetRange(0, 0, 0);
        Pump();
        SetRange(400, 100, 300);
        Pump();
        const std::vector<uint32_t> reference = BarPixels();
        SetRange(400, 100, 0);
        Pump();
        const std::vector<uint32_t> start = BarPixels();
        const unsigned drawn = CoreScrollBarDrawCount(view);
        for (int step = 0; step <= 20; ++step) {
            const auto [max, pos] = c.set(step);
            // The state is the one just set, at once.
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
            ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &si));
            EXPECT_EQ(std::make_pair(si.nMax, si.nPos), std::make_pair(max, pos)) << "step " << step;
        }
        EXPECT_EQ(BarPixels(), start);  // nothing drawn until the paint
        Pump();
        EXPECT_EQ(CoreScrollBarDrawCount(view) - drawn, 1u);
        EXPECT_EQ(BarPixels(), reference);
    }
}

TEST_F(ScrollBar, DraggingTheThumbDrawsTheBarOncePerPaint) {
    SetRange(400, 100, 0);
    Pump();
    const int x = 100 - sbw / 2 - 1, thumbY = sbw + 3;
    const unsigned drawn = CoreScrollBarDrawCount(view);
    DevicePointer(WM_LBUTTONDOWN, x, thumbY);
    for (int dy = 5; dy <= 50; dy += 5) DevicePointer(WM_MOUSEMOVE, x, thumbY + dy);
    Pump();
    EXPECT_EQ(CoreScrollBarDrawCount(view) - drawn, 1u);
    // The thumb is drawn where the pointer holds it, though the window keeps its position.
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
    EXPECT_EQ(Pixel(x, thumbY + 50), 0xC0C0C0u);
    EXPECT_EQ(Pixel(x, thumbY), 0xC8C8C8u);
    DevicePointer(WM_LBUTTONUP, x, thumbY + 50);
    Pump();
    EXPECT_EQ(CoreScrollBarDrawCount(view) - drawn, 2u);
    EXPECT_EQ(Pixel(x, thumbY), 0xC0C0C0u);  // back where the window left it
}

}  // namespace
