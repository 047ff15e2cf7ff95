// The static control: the parent's brush and colours, alignment, wrapping, the font.
#include "ControlsTestSupport.h"

namespace {

// The brush is pure red and the ink pure blue, so neither has any green; the ink check below
// relies on that to tell white from a blend of the two.
constexpr COLORREF kBack = RGB(255, 0, 0);
constexpr COLORREF kInk = RGB(0, 0, 255);

class StaticTest : public ControlsTest {
protected:
    // Handle that ColouringParent's reaction returns for WM_CTLCOLORSTATIC; it is created after
    // the base set-up and deleted after the base tear-down, the reverse order.
    HBRUSH backBrush = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        backBrush = CreateSolidBrush(kBack);
    }
    void TearDown() override {
        ControlsTest::TearDown();
        DeleteObject(backBrush);
    }
    // The parent answers WM_CTLCOLORSTATIC as the About box does: transparent text on its brush.
    HWND ColouringParent() {
        HWND main = MainWindow();
        // The reaction captures this for backBrush; any other message returns false, so the
        // window's own handling goes on, and only WM_CTLCOLORSTATIC gets the brush as its result.
        s_reactions[main] = [this](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
            if (m != WM_CTLCOLORSTATIC) return false;
            SetBkMode((HDC)w, TRANSPARENT);
            SetTextColor((HDC)w, kInk);
            r = (LRESULT)backBrush;
            return true;
        };
        return main;
    }
};

struct AlignCase {
    DWORD style;
    const char* name;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }


class StaticAlignTest : public StaticTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(StaticAlignTest, TextLiesOnTheParentsBrushInTheParentsColourAligned) {
    HWND main = ColouringParent();
    HWND st = Control(WC_STATIC, u"Ab", WS_CHILD | WS_VISIBLE | GetParam().style, 20, 30, 200, 40, main, 4002);
    Pump();
    // Right and bottom are exclusive: the control covers x 20..219 and y 30..69, so the corners
    // checked next are its first and last pixels.
    RECT area{20, 30, 220, 70};
    // Background: the parent's brush over the whole control, nothing of the white parent.
    EXPECT_EQ(Pixel(20, 30), Rgb(kBack));
    EXPECT_EQ(Pixel(219, 69), Rgb(kBack));
    RECT ink = InkBox(area, Rgb(kBack));
    ASSERT_GT(ink.right, ink.left) << "no text drawn";
    // Every ink pixel is the parent's text colour or a blend of it with the brush (antialiasing):
    // no white cell behind the text, since the parent asked for TRANSPARENT.
    bool onlyBlends = true;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            uint32_t p = Pixel(x, y);
            // Bits 8..15 are the green byte of 0x00RRGGBB; blends of red and blue keep it near
            // zero, and 0x20 leaves room for rounding.
            if ((p >> 8 & 0xFF) > 0x20) onlyBlends = false;  // any green means white crept in
        }
    EXPECT_TRUE(onlyBlends);
    // The control is 200 wide from x 20, so centred text has its middle at 120, left text starts
    // by 22 and right text ends at 217 or later.
    int centre = (ink.left + ink.right) / 2;
    switch (GetParam().style) {
    case SS_LEFT: EXPECT_LE(ink.left, 22); break;
    case SS_RIGHT: EXPECT_GE(ink.right, 217); break;
    case SS_CENTER: EXPECT_NEAR(centre, 120, 2); break;
    }
    EXPECT_LE(ink.top, 33);  // top-aligned
    (void)st;
}

INSTANTIATE_TEST_SUITE_P(Styles, StaticAlignTest,
                         ::testing::Values(AlignCase{SS_LEFT, "Left"}, AlignCase{SS_CENTER, "Center"},
                                           AlignCase{SS_RIGHT, "Right"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticTest, ParentWithoutABrushGetsTheWindowColour) {
    HWND main = MainWindow();
    HWND grey = HostChild(main, 0, 0, 240, 100, 1);
    HBRUSH greyBrush = CreateSolidBrush(RGB(128, 128, 128));
    s_reactions[grey] = [greyBrush](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m == WM_ERASEBKGND) {
            RECT rc;
            GetClientRect(h, &rc);
            FillRect((HDC)w, &rc, greyBrush);
            r = 1;
            return true;
        }
        if (m == WM_CTLCOLORSTATIC) {
            r = 0;  // as the About box answers for ids it does not know
            return true;
        }
        return false;
    };
    Control(WC_STATIC, u"x", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, grey, 4006);
    Pump();
    // (5,5) lies outside the static and shows the grey the host erased with; (58,28) lies inside
    // the static and must show COLOR_WINDOW because the parent answered 0 instead of a brush.
    EXPECT_EQ(Pixel(5, 5), 0x808080u);
    EXPECT_EQ(Pixel(58, 28), Rgb(GetSysColor(COLOR_WINDOW)));
    DeleteObject(greyBrush);
}

TEST_F(StaticTest, CtlColorCarriesTheControlsDcAndWindow) {
    HWND main = ColouringParent();
    HWND st = Control(WC_STATIC, u"Title", WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 100, 20, main, 4003);
    // Cleared after creation so only the colour request made by the following paint is counted;
    // exactly one is expected.
    s_log.clear();
    Pump();
    auto asked = Logged(main, WM_CTLCOLORSTATIC);
    ASSERT_EQ(asked.size(), 1u);
    // lParam names the static itself and wParam is the control's DC, which must not be null.
    EXPECT_EQ((HWND)asked[0].lParam, st);
    EXPECT_EQ(GetDlgCtrlID((HWND)asked[0].lParam), 4003);
    EXPECT_NE(asked[0].wParam, 0u);
}

TEST_F(StaticTest, SetFontIsKeptDrawnWithAndRedrawnOnlyWhenAsked) {
    HWND main = ColouringParent();
    HWND st = Control(WC_STATIC, u"Hg", WS_CHILD | WS_VISIBLE, 0, 0, 200, 60, main, 4004);
    Pump();
    RECT area{0, 0, 200, 60};
    int systemHeight = InkBox(area, Rgb(kBack)).bottom - InkBox(area, Rgb(kBack)).top;
    EXPECT_EQ(SendMessage(st, WM_GETFONT, 0, 0), 0);

    LOGFONT lf{};
    // A negative height asks for a 30-pixel character height, well over the default; the check
    // below expects at least 8 pixels more ink height.
    lf.lfHeight = -30;
    lf.lfWeight = FW_BOLD;
    HFONT big = CreateFontIndirect(&lf);
    // With lParam FALSE the font is stored but the control is not invalidated, so there is no
    // update region yet.
    SendMessage(st, WM_SETFONT, (WPARAM)big, FALSE);
    EXPECT_EQ((HFONT)SendMessage(st, WM_GETFONT, 0, 0), big);
    // No redraw asked: nothing to paint yet.
    RECT update;
    EXPECT_FALSE(GetUpdateRect(st, &update, FALSE));
    InvalidateRect(st, nullptr, TRUE);
    Pump();
    RECT ink = InkBox(area, Rgb(kBack));
    EXPECT_GT(ink.bottom - ink.top, systemHeight + 8);

    // Redraw asked: the control is invalidated.
    SendMessage(st, WM_SETFONT, 0, TRUE);
    EXPECT_TRUE(GetUpdateRect(st, &update, FALSE));
    // The control is destroyed before the font it was given is deleted.
    DestroyWindow(st);
    DeleteObject(big);
}

TEST_F(StaticTest, LongTextWrapsAtTheControlsWidthAndNewTextRepaints) {
    HWND main = ColouringParent();
    HWND st = Control(WC_STATIC, u"one", WS_CHILD | WS_VISIBLE, 0, 0, 60, 120, main, 4005);
    Pump();
    RECT area{0, 0, 60, 120};
    RECT one = InkBox(area, Rgb(kBack));
    SetWindowText(st, u"one two three four");
    Pump();
    RECT four = InkBox(area, Rgb(kBack));
    // More than twice one line's height means the four words took at least three lines, and none
    // ran past the right edge at 60.
    EXPECT_GT(four.bottom - four.top, 2 * (one.bottom - one.top));
    EXPECT_LE(four.right, 60);
    EXPECT_EQ(SendMessage(st, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
