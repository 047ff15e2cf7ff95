// Device input: keys to the focus, hot keys for the active window's tree, the pointer to the
// window under it or to the capture, double clicks for the classes that ask for them.
#include "CoreTestSupport.h"

namespace {

std::vector<std::string> Trace(const CoreTest& t, std::initializer_list<UINT> kinds) {
    std::vector<std::string> out;
    for (const LoggedMessage& m : CoreTest::s_log)
        for (UINT k : kinds)
            if (m.message == k) out.push_back(CoreTest::s_names[m.hwnd] + ":" + MessageName(m.message));
    (void)t;
    return out;
}

TEST_F(CoreTest, KeysGoToTheFocusOrElseTheActiveWindow) {
    HWND frame = TopLevel("F");
    HWND edit = Child("edit", frame, 0, 0, 100, 20);
    SetFocus(edit);
    Pump();
    ClearLog();
    DeviceKeyDown(VK_DOWN, 0);
    DeviceKeyDown(VK_DOWN, 0);  // auto-repeat: the previous state is down
    DeviceKeyUp(VK_DOWN);
    Pump();
    auto downs = Logged(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, edit);
    EXPECT_EQ(downs[0].wParam, (WPARAM)VK_DOWN);
    EXPECT_EQ(downs[0].lParam & (1 << 30), 0);
    EXPECT_NE(downs[1].lParam & (1 << 30), 0);
    auto ups = Logged(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NE((uint64_t)ups[0].lParam & (1u << 31), 0u);

    SetFocus(nullptr);
    ClearLog();
    DeviceChar(u'x');
    Pump();
    ASSERT_EQ(Logged(WM_CHAR).size(), 1u);
    EXPECT_EQ(Logged(WM_CHAR)[0].hwnd, frame);
    EXPECT_EQ(GetKeyState(VK_DOWN), 0);
}

TEST_F(CoreTest, KeyStateFollowsTheDevice) {
    TopLevel("F");
    DeviceKeyDown(VK_SHIFT, 0);
    Pump();
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    DeviceKeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

// The Back key overridden by a menu bar: press and release arrive as WM_HOTKEY at the bar of the
// active window only; the focus window never sees the key.
TEST_F(CoreTest, HotKeyGoesToTheActiveWindowsRegistration) {
    HWND frame = TopLevel("F");
    HWND frameBar = Child("frameBar", frame, 0, 290, 240, 30);
    HWND page = Child("page", frame, 0, 0, 240, 290);
    SetFocus(page);
    ASSERT_TRUE(RegisterHotKey(frameBar, 1, MOD_KEYUP, VK_TBACK));
    Pump();
    ClearLog();
    DeviceKeyDown(VK_TBACK, 0);
    DeviceKeyUp(VK_TBACK);
    Pump();
    auto hot = Logged(WM_HOTKEY);
    ASSERT_EQ(hot.size(), 2u);
    EXPECT_EQ(hot[0].hwnd, frameBar);
    EXPECT_EQ(hot[0].wParam, (WPARAM)1);
    EXPECT_EQ(hot[0].lParam, (LPARAM)VK_TBACK << 16);
    EXPECT_EQ(hot[1].lParam, ((LPARAM)VK_TBACK << 16) | MOD_KEYUP);
    EXPECT_TRUE(Logged(WM_KEYDOWN).empty());
    EXPECT_TRUE(Logged(WM_CHAR).empty());

    // A dialog with its own bar takes the key while it is active.
    HWND dlg = TopLevel("D", WS_POPUP | WS_VISIBLE, frame);
    HWND dlgBar = Child("dlgBar", dlg, 0, 290, 240, 30);
    RegisterHotKey(dlgBar, 1, MOD_KEYUP, VK_TBACK);
    ClearLog();
    DeviceKeyDown(VK_TBACK, 0);
    DeviceKeyUp(VK_TBACK);
    Pump();
    EXPECT_EQ(Trace(*this, {WM_HOTKEY, WM_KEYDOWN, WM_KEYUP}),
              (std::vector<std::string>{"dlgBar:WM_HOTKEY", "dlgBar:WM_HOTKEY"}));

    // Without a registration in the active tree the key is an ordinary key.
    UnregisterHotKey(dlgBar, 1);
    ClearLog();
    DeviceKeyDown(VK_TBACK, 0);
    DeviceKeyUp(VK_TBACK);
    Pump();
    EXPECT_EQ(Trace(*this, {WM_HOTKEY, WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (std::vector<std::string>{"D:WM_KEYDOWN", "D:WM_CHAR", "D:WM_KEYUP"}));
}

TEST_F(CoreTest, HotKeyWithoutKeyUpLeavesTheReleaseToTheFocus) {
    HWND frame = TopLevel("F");
    RegisterHotKey(frame, 3, 0, VK_F1);
    Pump();
    ClearLog();
    DeviceKeyDown(VK_F1, 0);
    DeviceKeyUp(VK_F1);
    Pump();
    EXPECT_EQ(Trace(*this, {WM_HOTKEY, WM_KEYDOWN, WM_KEYUP}),
              (std::vector<std::string>{"F:WM_HOTKEY", "F:WM_KEYUP"}));
}

TEST_F(CoreTest, TapGoesToTheWindowUnderThePointInClientCoordinates) {
    HWND frame = TopLevel("F");
    HWND list = Child("list", frame, 20, 30, 100, 100, WS_CHILD | WS_VISIBLE | WS_BORDER);
    HWND hidden = Child("hidden", frame, 150, 0, 50, 50, WS_CHILD);
    (void)hidden;
    Pump();
    ClearLog();
    DevicePointer(WM_LBUTTONDOWN, 30, 40);
    DevicePointer(WM_MOUSEMOVE, 35, 41);
    DevicePointer(WM_LBUTTONUP, 35, 41);
    DevicePointer(WM_LBUTTONDOWN, 160, 10);  // the hidden child is not there: the frame is
    DevicePointer(WM_LBUTTONUP, 160, 10);
    Pump();
    EXPECT_EQ(Trace(*this, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
              (std::vector<std::string>{"list:WM_LBUTTONDOWN", "list:WM_MOUSEMOVE", "list:WM_LBUTTONUP",
                                        "F:WM_LBUTTONDOWN", "F:WM_LBUTTONUP"}));
    auto down = Logged(WM_LBUTTONDOWN)[0];
    EXPECT_EQ(down.wParam, (WPARAM)MK_LBUTTON);
    EXPECT_EQ(GET_X_LPARAM(down.lParam), 9);  // 30 - 20 - the border
    EXPECT_EQ(GET_Y_LPARAM(down.lParam), 9);
    EXPECT_EQ(Logged(WM_MOUSEMOVE)[0].wParam, (WPARAM)MK_LBUTTON);
    EXPECT_EQ(Logged(WM_LBUTTONUP)[0].wParam, (WPARAM)0);
    POINT pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 160);
    EXPECT_EQ(WindowFromPoint(POINT{30, 40}), list);
}

TEST_F(CoreTest, CaptureTakesMovesAndReleaseOutsideTheWindow) {
    HWND frame = TopLevel("F");
    HWND map = Child("map", frame, 0, 0, 100, 100);
    s_reactions[map] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN) SetCapture(h);
        if (m == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    Pump();
    ClearLog();
    DevicePointer(WM_LBUTTONDOWN, 50, 50);
    DevicePointer(WM_MOUSEMOVE, 150, 200);
    DevicePointer(WM_LBUTTONUP, 150, 200);
    DevicePointer(WM_LBUTTONDOWN, 150, 200);  // capture released: the frame again
    Pump();
    EXPECT_EQ(Trace(*this, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED}),
              (std::vector<std::string>{"map:WM_LBUTTONDOWN", "map:WM_MOUSEMOVE", "map:WM_LBUTTONUP",
                                        "map:WM_CAPTURECHANGED", "F:WM_LBUTTONDOWN"}));
    EXPECT_EQ(GET_X_LPARAM(Logged(WM_MOUSEMOVE)[0].lParam), 150);
    EXPECT_EQ(GetCapture(), nullptr);
}

struct DoubleClickCase {
    const char* name;
    const char16_t* cls;
    DWORD gapMs;
    int dx;
    UINT second;
    UINT third;  // right after the second, same place
};

class DoubleClickTest : public CoreTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTest, SecondQuickPress) {
    const DoubleClickCase& c = GetParam();
    HWND frame = TopLevel("F");
    HWND w = Make("w", c.cls, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame);
    Pump();
    ClearLog();
    DevicePointer(WM_LBUTTONDOWN, 10, 10);
    DevicePointer(WM_LBUTTONUP, 10, 10);
    Pump();
    ClockAdvance(c.gapMs);
    DevicePointer(WM_LBUTTONDOWN, 10 + c.dx, 10);
    DevicePointer(WM_LBUTTONUP, 10 + c.dx, 10);
    DevicePointer(WM_LBUTTONDOWN, 10 + c.dx, 10);
    Pump();
    std::vector<UINT> presses;
    for (const LoggedMessage& m : s_log)
        if (m.hwnd == w && (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK))
            presses.push_back(m.message);
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, c.second, c.third}));
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, DoubleClickTest,
    // After a double click a third quick press is a plain one again.
    ::testing::Values(DoubleClickCase{"QuickWithDblClks", u"Rec", 200, 0, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN},
                      DoubleClickCase{"QuickWithoutDblClks", u"RecBare", 200, 0, WM_LBUTTONDOWN, WM_LBUTTONDOWN},
                      DoubleClickCase{"TooSlow", u"Rec", 600, 0, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
                      DoubleClickCase{"TooFar", u"Rec", 100, 20, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
    [](const ::testing::TestParamInfo<DoubleClickCase>& info) { return info.param.name; });

TEST_F(CoreTest, TapOnInactiveTopLevelActivatesIt) {
    HWND a = TopLevel("A", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 100, 100);
    HWND b = TopLevel("B", WS_POPUP | WS_VISIBLE, nullptr, 120, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    Pump();
    ClearLog();
    DevicePointer(WM_LBUTTONDOWN, 10, 10);
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(Trace(*this, {WM_ACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<std::string>{"B:WM_ACTIVATE", "A:WM_ACTIVATE", "A:WM_LBUTTONDOWN"}));
}

}  // namespace

namespace {

// A menu bar as its own top-level window beside its owner: it never takes activation, it keeps
// above its owner, and its keys count while its owner is active.
TEST_F(CoreTest, OwnedBarBesideItsOwner) {
    HWND frame = TopLevel("F", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 240, 290);
    HWND bar = CreateWindowEx(WS_EX_NOACTIVATE, u"Rec", u"", WS_POPUP | WS_VISIBLE, 0, 290, 240, 30,
                              frame, nullptr, nullptr, nullptr);
    s_names[bar] = "bar";
    EXPECT_EQ(GetActiveWindow(), frame);
    RegisterHotKey(bar, 1, MOD_KEYUP, VK_TBACK);
    Pump();

    ClearLog();
    DevicePointer(WM_LBUTTONDOWN, 10, 300);
    DevicePointer(WM_LBUTTONUP, 10, 300);
    DeviceKeyDown(VK_TBACK, 0);
    Pump();
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(Trace(*this, {WM_ACTIVATE, WM_LBUTTONDOWN, WM_HOTKEY}),
              (std::vector<std::string>{"bar:WM_LBUTTONDOWN", "bar:WM_HOTKEY"}));

    // Another window comes and goes; the frame comes back to the front with its bar above it.
    HWND other = TopLevel("G");
    EXPECT_EQ(GetTopWindow(nullptr), other);
    SetForegroundWindow(frame);
    EXPECT_EQ(GetTopWindow(nullptr), bar);
    EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), frame);
    EXPECT_EQ(GetWindow(frame, GW_HWNDNEXT), other);
}

}  // namespace
