// The button: owner drawing with its states, clicks by pointer and keys, style and dialog codes,
// the push button's own drawing.
#include "ControlsTestSupport.h"

namespace {

constexpr int kId = 4021;

class ButtonTest : public ControlsTest {
protected:
    HWND main = nullptr;
    HWND button = nullptr;
    // Copies of every DRAWITEMSTRUCT the parent receives, in order. The tests usually read the
    // last one.
    std::vector<DRAWITEMSTRUCT> draws;
    int clicks = 0;

    // An owner-drawn button at (40, 60), 48 x 48, whose parent paints a colour per state and
    // counts the clicks.
    void MakeOwnerDrawn(DWORD extraStyle = 0) {
        main = MainWindow();
        // The parent's reaction to messages. It returns true when it has answered a message, with
        // the result set in r. WM_DRAWITEM is answered with TRUE, and the reaction also counts
        // BN_CLICKED from this button only.
        s_reactions[main] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
            if (m == WM_DRAWITEM) {
                const DRAWITEMSTRUCT* d = (const DRAWITEMSTRUCT*)l;
                EXPECT_EQ(w, (WPARAM)d->CtlID);
                draws.push_back(*d);
                // Selected beats focused, which beats plain. For example, a pushed and focused
                // button paints blue, not green.
                COLORREF c = (d->itemState & ODS_SELECTED) ? RGB(0, 0, 255)
                             : (d->itemState & ODS_FOCUS) ? RGB(0, 255, 0)
                                                          : RGB(255, 255, 0);
                HBRUSH b = CreateSolidBrush(c);
                FillRect(d->hDC, &d->rcItem, b);
                DeleteObject(b);
                r = TRUE;
                return true;
            }
            if (m == WM_COMMAND && LOWORD(w) == kId && HIWORD(w) == BN_CLICKED) {
                EXPECT_EQ((HWND)l, button);
                ++clicks;
                return true;
            }
            return false;
        };
        button = Control(WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | extraStyle, 40, 60, 48, 48, main, kId);
        Pump();
    }
    // Samples the button's centre: 40 + 48/2 = 64 and 60 + 48/2 = 84.
    uint32_t Face() { return Pixel(64, 84); }
};

TEST_F(ButtonTest, OwnerDrawGetsTheStatesAndTheWholeItem) {
    MakeOwnerDrawn();
    ASSERT_FALSE(draws.empty());
    const DRAWITEMSTRUCT& first = draws.back();
    EXPECT_EQ(first.CtlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(first.CtlID, (UINT)kId);
    EXPECT_EQ(first.hwndItem, button);
    EXPECT_EQ(first.itemAction, (UINT)ODA_DRAWENTIRE);
    // The first paint of a new, unfocused, enabled button carries no state bits.
    EXPECT_EQ(first.itemState, 0u);
    EXPECT_EQ(first.rcItem.left, 0);
    EXPECT_EQ(first.rcItem.right, 48);
    EXPECT_EQ(first.rcItem.bottom, 48);
    EXPECT_EQ(Face(), 0xFFFF00u);

    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        UINT state;
        uint32_t face;
    };
    // The steps run in order, and each step's expected state depends on the ones before it. For
    // example, "released" still has focus from "focused", and "disabled" has no focus because
    // "unfocused" moved it to the main window.
    const Step steps[] = {
        {"focused", [](HWND b) { SetFocus(b); }, ODS_FOCUS, 0x00FF00},
        {"pushed", [](HWND b) { SendMessage(b, BM_SETSTATE, TRUE, 0); }, ODS_FOCUS | ODS_SELECTED, 0x0000FF},
        {"released", [](HWND b) { SendMessage(b, BM_SETSTATE, FALSE, 0); }, ODS_FOCUS, 0x00FF00},
        {"unfocused", [this](HWND) { SetFocus(main); }, 0, 0xFFFF00},
        {"disabled", [](HWND b) { EnableWindow(b, FALSE); }, ODS_DISABLED, 0xFFFF00},
    };
    for (const Step& s : steps) {
        draws.clear();
        s.act(button);
        Pump();
        ASSERT_FALSE(draws.empty()) << s.what;
        EXPECT_EQ(draws.back().itemState, s.state) << s.what;
        EXPECT_EQ(Face(), s.face) << s.what;
    }
}

// A push button made owner-drawn after creation (as a subclass does) is drawn by its parent from
// the next paint on.
TEST_F(ButtonTest, TypeChangedToOwnerDrawTakesEffectAtTheNextPaint) {
    MakeOwnerDrawn();
    HWND later = Control(WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 120, 60, 48, 48, main, kId + 1);
    Pump();
    draws.clear();
    LONG style = GetWindowLong(later, GWL_STYLE);
    // Only the type bits are replaced, so the child and visible bits stay as they were.
    SetWindowLong(later, GWL_STYLE, (style & ~(LONG)BS_TYPEMASK) | BS_OWNERDRAW);
    SetWindowPos(later, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    InvalidateRect(later, nullptr, TRUE);
    Pump();
    // Only the changed button is repainted, so exactly one draw arrives, and it is for that
    // button.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].hwndItem, later);
    EXPECT_EQ(draws[0].CtlID, (UINT)kId + 1);
}

TEST_F(ButtonTest, BmGetStateFollowsPushAndFocus) {
    MakeOwnerDrawn();
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), 0);
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_PUSHED);
    SetFocus(button);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
}

struct PointerCase {
    const char* name;
    // The events are in screen coordinates, as DevicePointer takes them.
    std::vector<std::pair<UINT, POINT>> events;  // screen coordinates
    int clicks;
};
// Names each parameterised case in test output by its name instead of its bytes.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }


class ButtonPointerTest : public ButtonTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ButtonPointerTest, ClickOnlyWhenReleasedInside) {
    MakeOwnerDrawn();
    for (const auto& [message, pt] : GetParam().events) DevicePointer(message, pt.x, pt.y);
    Pump();
    EXPECT_EQ(clicks, GetParam().clicks);
    // Whatever the path, the button ends with no capture and no pushed state.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

// kIn lies inside the button's 40..88 by 60..108 area, and kOut lies well outside it.
const POINT kIn{60, 80};
const POINT kOut{150, 200};
INSTANTIATE_TEST_SUITE_P(
    Paths, ButtonPointerTest,
    ::testing::Values(
        PointerCase{"TapInside", {{WM_LBUTTONDOWN, kIn}, {WM_LBUTTONUP, kIn}}, 1},
        PointerCase{"DragOutAndRelease", {{WM_LBUTTONDOWN, kIn}, {WM_MOUSEMOVE, kOut}, {WM_LBUTTONUP, kOut}}, 0},
        PointerCase{"DragOutAndBack", {{WM_LBUTTONDOWN, kIn}, {WM_MOUSEMOVE, kOut}, {WM_MOUSEMOVE, kIn}, {WM_LBUTTONUP, kIn}}, 1},
        PointerCase{"PressOutsideReleaseInside", {{WM_LBUTTONDOWN, kOut}, {WM_LBUTTONUP, kIn}}, 0},
        // The second quick tap arrives as a double click, which presses as well.
        PointerCase{"DoubleTap", {{WM_LBUTTONDOWN, kIn}, {WM_LBUTTONUP, kIn}, {WM_LBUTTONDOWN, kIn}, {WM_LBUTTONUP, kIn}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PressTakesFocusAndCaptureAndShowsPushedOnlyWhileInside) {
    MakeOwnerDrawn();
    DevicePointer(WM_LBUTTONDOWN, kIn.x, kIn.y);
    Pump();
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(Face(), 0x0000FFu);
    DevicePointer(WM_MOUSEMOVE, kOut.x, kOut.y);
    Pump();
    // Capture stays with the button outside its area. That is why moving back in can show it
    // pushed again.
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(Face(), 0x00FF00u);  // focused, not pushed
    DevicePointer(WM_MOUSEMOVE, kIn.x, kIn.y);
    Pump();
    EXPECT_EQ(Face(), 0x0000FFu);
    // Losing the capture before the release (a modal window came up) leaves no click behind.
    ReleaseCapture();
    DevicePointer(WM_LBUTTONUP, kIn.x, kIn.y);
    Pump();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Face(), 0x00FF00u);
}

TEST_F(ButtonTest, SpaceAndEnterClickTheFocusedButton) {
    MakeOwnerDrawn();
    SetFocus(button);
    DeviceKeyDown(VK_SPACE, u' ');
    Pump();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Face(), 0x0000FFu);  // pushed while Space is held
    DeviceKeyUp(VK_SPACE);
    Pump();
    EXPECT_EQ(clicks, 1);
    // Down and up are pumped together here, so the test shows only that Enter clicks, not on which
    // edge.
    DeviceKeyDown(VK_RETURN, 0);
    DeviceKeyUp(VK_RETURN);
    Pump();
    EXPECT_EQ(clicks, 2);
    // Other keys do nothing.
    DeviceKeyDown(VK_DOWN, 0);
    DeviceKeyUp(VK_DOWN);
    Pump();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, SetStyleReplacesOnlyTheTypeBits) {
    MakeOwnerDrawn(WS_TABSTOP);
    // The value in wParam sets every bit in 0xFFE0 besides the type. Only the type is expected to
    // be taken. TRUE in lParam asks for a repaint, which GetUpdateRect checks.
    SendMessage(button, BM_SETSTYLE, 0xFFE0 | BS_DEFPUSHBUTTON, TRUE);
    DWORD style = (DWORD)GetWindowLong(button, GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, (DWORD)BS_DEFPUSHBUTTON);
    EXPECT_EQ(style & 0xFFE0, 0u);
    EXPECT_TRUE(style & WS_TABSTOP);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(button, &update, FALSE));  // repaint asked
}

TEST_F(ButtonTest, DialogCodeTellsTheButtonKind) {
    main = MainWindow();
    struct Case {
        DWORD type;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
    };
    for (const Case& c : cases) {
        // A fresh button per case, destroyed before the next case, so the same id 1 can be reused.
        HWND b = Control(WC_BUTTON, u"B", WS_CHILD | WS_VISIBLE | c.type, 0, 0, 40, 20, main, 1);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.type;
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, PushButtonDrawsItsFaceFrameAndText) {
    main = MainWindow();
    HWND plain = Control(WC_BUTTON, u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30, main, 1);
    HWND def = Control(WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 110, 10, 80, 30, main, 2);
    Pump();
    uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(15, 14), face);
    // (110, 10) is the default button's top-left corner.
    EXPECT_EQ(Pixel(110, 10), 0x000000u);  // the default button's black frame
    EXPECT_EQ(Pixel(10, 10), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    // InkBox bounds the pixels that differ from the face colour inside the text area. Their centre
    // should be near 50, the button's middle (10 + 80/2).
    RECT ink = InkBox(RECT{14, 14, 86, 36}, face);
    EXPECT_NEAR((ink.left + ink.right) / 2, 50, 3) << "text centred";
    // Pushed: the raised edge gives way to the shadow frame, the text moves.
    SendMessage(plain, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(Pixel(10, 10), Rgb(GetSysColor(COLOR_BTNSHADOW)));
    (void)def;
}

}  // namespace
