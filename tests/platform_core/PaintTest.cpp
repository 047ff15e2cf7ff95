// Painting checked on the screen's pixels: erasing with the class brush, children clipped out of
// their parent, invalidation with and without erasing, UpdateWindow, ScrollWindow, WM_SETREDRAW,
// borders, and what hiding or moving a child uncovers.
#include "CoreTestSupport.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kBlack = 0x000000;

// A WM_PAINT handler that fills the whole client area with one colour.
Reaction PaintSolid(COLORREF color) {
    return [color](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH b = CreateSolidBrush(color);
        RECT rc;
        GetClientRect(h, &rc);
        FillRect(dc, &rc, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        r = 0;
        return true;
    };
}

void FillClient(HWND h, COLORREF color) {
    HDC dc = GetDC(h);
    HBRUSH b = CreateSolidBrush(color);
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(dc, &rc, b);
    DeleteObject(b);
    ReleaseDC(h, dc);
}

TEST_F(CoreTest, ClassBrushErasesAndChildrenAreClippedOutOfTheParent) {
    HWND frame = TopLevel("F");
    s_reactions[frame] = PaintSolid(RGB(255, 0, 0));
    HWND child = Child("c", frame, 40, 50, 60, 30);
    Pump();
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(45, 55), kWhite);   // the child's class brush
    EXPECT_EQ(Pixel(99, 79), kWhite);
    EXPECT_EQ(Pixel(100, 80), kRed);

    // The parent paints all over its client area again: the child's pixels stay.
    FillClient(child, RGB(0, 0, 255));
    InvalidateRect(frame, nullptr, TRUE);
    ClearLog();
    Pump();
    EXPECT_EQ(Logged(WM_PAINT).size(), 1u);
    EXPECT_EQ(Pixel(45, 55), kBlue);
    EXPECT_EQ(Pixel(39, 55), kRed);
}

TEST_F(CoreTest, SiblingsAboveClipThoseBelow) {
    HWND frame = TopLevel("F");
    HWND first = Child("first", frame, 0, 0, 50, 50);   // created first: on top
    HWND second = Child("second", frame, 25, 25, 50, 50);
    s_reactions[second] = PaintSolid(RGB(0, 0, 255));
    Pump();
    EXPECT_EQ(GetWindow(frame, GW_CHILD), first);
    EXPECT_EQ(Pixel(30, 30), kWhite);  // inside both: the upper one
    EXPECT_EQ(Pixel(60, 60), kBlue);
    EXPECT_EQ(WindowFromPoint(POINT{30, 30}), first);
}

struct EraseCase {
    BOOL erase;
    bool expectErase;
    uint32_t pixel;
};

class InvalidateEraseTest : public CoreTest, public ::testing::WithParamInterface<EraseCase> {};

// The map pans without erasing: what was on screen stays until the window paints over it.
TEST_P(InvalidateEraseTest, EraseOnlyWhenAsked) {
    const EraseCase& c = GetParam();
    HWND frame = TopLevel("F");
    HWND view = Child("view", frame, 0, 0, 100, 100);
    s_reactions[view] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);  // paints nothing of its own
        EndPaint(h, &ps);
        return true;
    };
    Pump();
    FillClient(view, RGB(0, 0, 255));
    ClearLog();
    InvalidateRect(view, nullptr, c.erase);
    Pump();
    EXPECT_EQ(Logged(WM_PAINT).size(), 1u);
    EXPECT_EQ(Logged(WM_ERASEBKGND).size(), c.expectErase ? 1u : 0u);
    EXPECT_EQ(Pixel(50, 50), c.pixel);
}

INSTANTIATE_TEST_SUITE_P(Paint, InvalidateEraseTest,
                         ::testing::Values(EraseCase{TRUE, true, kWhite}, EraseCase{FALSE, false, kBlue}));

TEST_F(CoreTest, WindowWithoutBrushIsNotErasedAndPaintReportsIt) {
    HWND frame = TopLevel("F");
    HWND bare = Make("bare", u"RecBare", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame);
    static BOOL fErase;
    s_reactions[bare] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        fErase = ps.fErase;
        EndPaint(h, &ps);
        return true;
    };
    Pump();
    FillClient(bare, RGB(0, 0, 255));
    InvalidateRect(bare, nullptr, TRUE);
    Pump();
    EXPECT_TRUE(fErase);  // nothing erased it: the window must
    EXPECT_EQ(Pixel(10, 10), kBlue);
}

TEST_F(CoreTest, UpdateWindowPaintsAtOnceParentThenChildren) {
    HWND frame = TopLevel("F");
    HWND child = Child("c", frame, 0, 0, 50, 50);
    Pump();
    InvalidateRect(frame, nullptr, TRUE);
    InvalidateRect(child, nullptr, TRUE);
    ClearLog();
    UpdateWindow(frame);
    std::vector<std::string> order;
    for (const LoggedMessage& m : s_log)
        if (m.message == WM_PAINT || m.message == WM_ERASEBKGND)
            order.push_back(s_names[m.hwnd] + ":" + MessageName(m.message));
    EXPECT_EQ(order, (std::vector<std::string>{"F:WM_PAINT", "F:WM_ERASEBKGND", "c:WM_PAINT",
                                               "c:WM_ERASEBKGND"}));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(CoreTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredBand) {
    HWND frame = TopLevel("F");
    HWND view = Child("view", frame, 0, 0, 100, 100);
    Pump();
    // Stripes 10 pixels high: red, blue, red, ...
    HDC dc = GetDC(view);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    for (int y = 0; y < 100; y += 10) {
        RECT band{0, y, 100, y + 10};
        FillRect(dc, &band, (y / 10) % 2 ? blue : red);
    }
    ReleaseDC(view, dc);
    DeleteObject(red);
    DeleteObject(blue);

    ASSERT_TRUE(ScrollWindow(view, 0, -10, nullptr, nullptr));
    EXPECT_EQ(Pixel(5, 0), kBlue);   // the second stripe moved up
    EXPECT_EQ(Pixel(5, 10), kRed);
    EXPECT_EQ(Pixel(5, 85), kBlue);  // the last stripe moved up too
    RECT upd;
    ASSERT_TRUE(GetUpdateRect(view, &upd, FALSE));
    EXPECT_EQ(upd.top, 90);
    EXPECT_EQ(upd.bottom, 100);
    EXPECT_EQ(upd.left, 0);
    EXPECT_EQ(upd.right, 100);
    Pump();
    EXPECT_EQ(Pixel(5, 95), kWhite);  // the band, erased
    EXPECT_EQ(Pixel(5, 85), kBlue);   // the rest kept

    // Downwards: the band at the top.
    ScrollWindow(view, 0, 20, nullptr, nullptr);
    ASSERT_TRUE(GetUpdateRect(view, &upd, FALSE));
    EXPECT_EQ(upd.top, 0);
    EXPECT_EQ(upd.bottom, 20);
    EXPECT_EQ(Pixel(5, 20), kBlue);
}

// A window with a sibling over its middle, so that its visible part has rectangles side by side,
// scrolled by every offset of its height and some sideways: each visible pixel whose source is
// visible takes the source's pixel as it was before; the sibling and the rest stay.
TEST_F(CoreTest, ScrollWindowExEqualsACopyThroughASnapshot) {
    HWND frame = TopLevel("F");
    Child("cover", frame, 30, 30, 15, 15);  // the first child is on top
    HWND view = Child("view", frame, 10, 20, 60, 40);
    Pump();
    const RECT client{10, 20, 70, 60}, cover{30, 30, 45, 45};  // screen coordinates
    auto visible = [&](int x, int y) {
        return x >= client.left && x < client.right && y >= client.top && y < client.bottom &&
               !(x >= cover.left && x < cover.right && y >= cover.top && y < cover.bottom);
    };
    GdiSurface* screen = CoreGetScreen();
    const size_t count = size_t(screen->width) * screen->height;
    int failures = 0;
    for (int dx : {-7, -1, 0, 3})
        for (int dy = -40; dy <= 40 && failures < 3; ++dy) {
            for (size_t i = 0; i < count; ++i) screen->pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
            const std::vector<uint32_t> before(screen->pixels, screen->pixels + count);
            std::vector<uint32_t> expected = before;
            for (int y = client.top; y < client.bottom; ++y)
                for (int x = client.left; x < client.right; ++x)
                    if (visible(x, y) && visible(x - dx, y - dy))
                        expected[size_t(y) * screen->width + x] = before[size_t(y - dy) * screen->width + x - dx];
            ScrollWindowEx(view, dx, dy, nullptr, nullptr, nullptr, nullptr, 0);
            if (std::vector<uint32_t>(screen->pixels, screen->pixels + count) != expected) {
                ++failures;
                ADD_FAILURE() << "scrolled by " << dx << ", " << dy << ": differs from the copy through a snapshot";
            }
        }
}

TEST_F(CoreTest, SetRedrawOffDrawsNothingButStillMeasures) {
    HWND frame = TopLevel("F");
    HWND view = Child("view", frame, 0, 0, 100, 100);
    Pump();
    SendMessage(view, WM_SETREDRAW, FALSE, 0);
    FillClient(view, RGB(0, 0, 255));
    EXPECT_EQ(Pixel(50, 50), kWhite);
    HDC dc = GetDC(view);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    RECT rc{0, 0, 100, 0};
    EXPECT_GT(DrawText(dc, u"measured while hidden", -1, &rc, DT_CALCRECT | DT_WORDBREAK), 0);
    ReleaseDC(view, dc);
    // A paint DC made outside WM_PAINT reaches nothing either.
    PAINTSTRUCT ps;
    HDC pdc = BeginPaint(view, &ps);
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 100, 100};
    FillRect(pdc, &all, b);
    DeleteObject(b);
    EndPaint(view, &ps);
    EXPECT_EQ(Pixel(50, 50), kWhite);

    ClearLog();
    SendMessage(view, WM_SETREDRAW, TRUE, 0);
    Pump();
    EXPECT_TRUE(Logged(WM_PAINT).empty());  // switching back on repaints nothing by itself
    InvalidateRect(view, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Logged(WM_PAINT).size(), 1u);
}

TEST_F(CoreTest, BorderIsDrawnAroundTheClientArea) {
    HWND frame = TopLevel("F");
    Child("box", frame, 10, 10, 30, 20, WS_CHILD | WS_VISIBLE | WS_BORDER);
    Pump();
    EXPECT_EQ(Pixel(10, 10), kBlack);
    EXPECT_EQ(Pixel(39, 29), kBlack);
    EXPECT_EQ(Pixel(11, 11), kWhite);
    EXPECT_EQ(Pixel(9, 9), kWhite);
}

struct UncoverCase {
    const char* name;
    bool hide;  // else move away
};

class UncoverTest : public CoreTest, public ::testing::WithParamInterface<UncoverCase> {};

TEST_P(UncoverTest, ParentRepaintsWhatTheChildUncovers) {
    HWND frame = TopLevel("F");
    s_reactions[frame] = PaintSolid(RGB(255, 0, 0));
    HWND child = Child("c", frame, 20, 20, 40, 40);
    Pump();
    ASSERT_EQ(Pixel(30, 30), kWhite);
    if (GetParam().hide)
        ShowWindow(child, SW_HIDE);
    else
        MoveWindow(child, 100, 100, 40, 40, TRUE);
    Pump();
    EXPECT_EQ(Pixel(30, 30), kRed);
    EXPECT_EQ(Pixel(110, 110), GetParam().hide ? kRed : kWhite);
}

INSTANTIATE_TEST_SUITE_P(Paint, UncoverTest,
                         ::testing::Values(UncoverCase{"Hide", true}, UncoverCase{"Move", false}),
                         [](const ::testing::TestParamInfo<UncoverCase>& info) { return info.param.name; });

TEST_F(CoreTest, MoveWithoutRepaintPaintsNothing) {
    HWND frame = TopLevel("F");
    HWND page = Child("page", frame, 0, 0, 100, 100, WS_CHILD);
    Pump();
    ClearLog();
    MoveWindow(page, 0, 0, 200, 200, FALSE);
    Pump();
    EXPECT_TRUE(Logged(WM_PAINT).empty());
    EXPECT_EQ(Logged(WM_SIZE).size(), 1u);
}

TEST_F(CoreTest, HiddenWindowGetsNoPaintUntilShown) {
    HWND frame = TopLevel("F");
    HWND page = Child("page", frame, 0, 0, 100, 100, WS_CHILD);
    Pump();
    InvalidateRect(page, nullptr, TRUE);
    ClearLog();
    Pump();
    EXPECT_TRUE(Logged(WM_PAINT).empty());
    ShowWindow(page, SW_SHOW);
    Pump();
    EXPECT_EQ(Logged(WM_PAINT).size(), 1u);
}

}  // namespace

namespace {

TEST_F(CoreTest, ScreenDcDrawsOverEveryWindow) {
    TopLevel("F");
    Pump();
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 5, 5, RGB(0, 0, 255));
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);  // released once only
    EXPECT_EQ(Pixel(5, 5), kBlue);
}

// A rotation: the screen and the metrics change, and everything is drawn anew.
TEST_F(CoreTest, ResizedScreenIsRedrawn) {
    HWND frame = TopLevel("F");
    Pump();
    ASSERT_TRUE(CoreResizeScreen(320, 240));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(desk.right, 320);
    MoveWindow(frame, 0, 0, 320, 240, TRUE);
    ClearLog();
    Pump();
    EXPECT_EQ(Logged(WM_PAINT).size(), 1u);
    EXPECT_EQ(CoreGetScreen()->width, 320);
    EXPECT_EQ(Pixel(319, 239), kWhite);
    EXPECT_FALSE(CoreResizeScreen(0, 10));
}

}  // namespace

namespace {

// A small scene saved as a picture to look at: a frame, a bordered view with its scroll bar and
// text, scrolled once, and a second view partly under the first.
TEST_F(CoreTest, DemoScreenIsSaved) {
    HWND frame = TopLevel("F");
    HWND view = Child("view", frame, 10, 10, 150, 120, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL);
    HWND under = Child("under", frame, 100, 100, 120, 80, WS_CHILD | WS_VISIBLE | WS_BORDER);
    s_reactions[frame] = PaintSolid(RGB(0xCE, 0xDF, 0xEF));
    s_reactions[under] = PaintSolid(RGB(0xFF, 0xFF, 0xCC));
    s_reactions[view] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        int top = -GetScrollPos(h, SB_VERT);
        for (int i = 0; i < 12; ++i) {
            char16_t line[] = u"Line 00 of the view";
            line[5] = char16_t(u'0' + (i + 1) / 10);
            line[6] = char16_t(u'0' + (i + 1) % 10);
            TextOut(dc, 4, top + i * 16, line, 19);
        }
        EndPaint(h, &ps);
        return true;
    };
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 12 * 16, 118, 0, 0};
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    Pump();
    SetScrollPos(view, SB_VERT, 32, TRUE);
    ScrollWindow(view, 0, -32, nullptr, nullptr);
    Pump();
    EXPECT_EQ(Pixel(5, 5), 0xCEDFEFu);
    EXPECT_EQ(Pixel(10, 10), kBlack);      // the view's border
    EXPECT_EQ(Pixel(200, 170), 0xFFFFCCu);  // the view below, where nothing covers it
    std::string path = std::string(NOMVA_CORE_OUTPUT_DIR) + "/core-demo.png";
    EXPECT_TRUE(GdiSaveSurfacePng(CoreGetScreen(), path.c_str()));
}

}  // namespace

namespace {

TEST_F(CoreTest, ValidatedAreaIsNotPainted) {
    HWND frame = TopLevel("F");
    HWND view = Child("view", frame, 0, 0, 100, 100);
    Pump();
    RECT top{0, 0, 100, 50};
    InvalidateRect(view, nullptr, TRUE);
    ValidateRect(view, &top);
    RECT upd;
    ASSERT_TRUE(GetUpdateRect(view, &upd, FALSE));
    EXPECT_EQ(upd.top, 50);
    ValidateRect(view, nullptr);
    EXPECT_FALSE(GetUpdateRect(view, &upd, FALSE));
    ClearLog();
    Pump();
    EXPECT_TRUE(Logged(WM_PAINT).empty());
}

}  // namespace
