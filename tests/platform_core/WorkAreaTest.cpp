// The work area below the shell's reserved band, and the hook that follows the active window
// and its title.
#include <map>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace {

// Turning the edges into a vector lets EXPECT_EQ compare all four at once and print them on
// failure.
std::vector<int> Rect(const RECT& rc) { return {(int)rc.left, (int)rc.top, (int)rc.right, (int)rc.bottom}; }

std::vector<int> WindowRect(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return Rect(rc);
}

// A client rectangle starts at 0,0, so this gives {0, 0, width, height}.
std::vector<int> ClientSize(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return Rect(rc);
}

using WorkAreaTest = CoreTest;

TEST_F(WorkAreaTest, DesktopAndDefaultPlacedWindowsFollowTheBand) {
    struct Case {
        int band;
    };
    // The bands run from none to the whole screen height. With the whole height, the desktop's
    // client area is zero pixels high.
    for (Case c : {Case{0}, Case{20}, Case{kScreenH}}) {
        SCOPED_TRACE(c.band);
        ASSERT_TRUE(CoreSetReservedTop(c.band));
        EXPECT_EQ(CoreGetReservedTop(), c.band);
        HWND desk = GetDesktopWindow();
        EXPECT_EQ(WindowRect(desk), (std::vector<int>{0, c.band, kScreenW, kScreenH}));
        EXPECT_EQ(ClientSize(desk), (std::vector<int>{0, 0, kScreenW, kScreenH - c.band}));
        // The orientation is read from the whole screen, band or not.
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenW);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenH);
        // Desktop coordinates stay screen coordinates.
        POINT origin{0, 0};
        // The desktop's client origin maps to screen y 0 even when its window rectangle starts at
        // the band.
        ClientToScreen(desk, &origin);
        EXPECT_EQ(origin.y, 0);

        // CW_USEDEFAULT for both position and size fills the work area. With an explicit 100x50
        // size, the window is put at the work area's top-left corner.
        HWND whole = Make("whole", u"Rec", WS_POPUP, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr);
        EXPECT_EQ(WindowRect(whole), (std::vector<int>{0, c.band, kScreenW, kScreenH}));
        HWND sized = Make("sized", u"Rec", WS_POPUP, CW_USEDEFAULT, 0, 100, 50, nullptr);
        EXPECT_EQ(WindowRect(sized), (std::vector<int>{0, c.band, 100, c.band + 50}));
        // Explicit positions and children are left alone.
        HWND placed = Make("placed", u"Rec", WS_POPUP, 0, 0, 100, 50, nullptr);
        EXPECT_EQ(WindowRect(placed), (std::vector<int>{0, 0, 100, 50}));
        // Window rectangles are in screen coordinates, so a default-placed child sits at its
        // parent's origin, which is y = band.
        HWND child = Make("child", u"Rec", WS_CHILD, CW_USEDEFAULT, 0, 10, 10, whole);
        EXPECT_EQ(WindowRect(child), (std::vector<int>{0, c.band, 10, c.band + 10}));
        for (HWND h : {whole, sized, placed}) DestroyWindow(h);
    }
}

TEST_F(WorkAreaTest, BandOutsideTheScreenIsRefusedAndEachRunStartsWithout) {
    ASSERT_TRUE(CoreSetReservedTop(24));
    // Both -1 and kScreenH + 1 are refused, and the band stays at 24. kScreenH itself is accepted,
    // as the previous test shows.
    for (int bad : {-1, kScreenH + 1}) {
        EXPECT_FALSE(CoreSetReservedTop(bad)) << bad;
        EXPECT_EQ(CoreGetReservedTop(), 24);
    }
    // A smaller screen keeps the band within it.
    ASSERT_TRUE(CoreResizeScreen(kScreenH, 16));
    // On a screen only 16 high, the band of 24 is cut to 16, which leaves the desktop zero pixels
    // high.
    EXPECT_EQ(WindowRect(GetDesktopWindow()), (std::vector<int>{0, 16, kScreenH, 16}));
    ASSERT_TRUE(CoreResizeScreen(kScreenH, kScreenW));
    // Growing the screen again keeps the cut band of 16. The earlier 24 does not come back.
    EXPECT_EQ(WindowRect(GetDesktopWindow()), (std::vector<int>{0, 16, kScreenH, kScreenW}));

    CoreShutdown();
    // Between shutdown and the next init, the band cannot be set.
    EXPECT_FALSE(CoreSetReservedTop(10));
    ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
    // A new init starts over with no band.
    EXPECT_EQ(CoreGetReservedTop(), 0);
    EXPECT_EQ(WindowRect(GetDesktopWindow()), (std::vector<int>{0, 0, kScreenW, kScreenH}));
}

TEST_F(WorkAreaTest, RotationLaysTheScreenSpanningWindowsOutAgain) {
    const int band = 24, bar = 26;
    ASSERT_TRUE(CoreSetReservedTop(band));
    HWND strip = Make("strip", u"Rec", WS_POPUP | WS_VISIBLE, 0, 0, kScreenW, band, nullptr);
    HWND frame = Make("frame", u"Rec", WS_POPUP | WS_VISIBLE, 0, band, kScreenW, kScreenH - band - bar, nullptr);
    HWND page = Make("page", u"Rec", WS_CHILD | WS_VISIBLE, 0, 0, kScreenW, 100, frame);
    HWND menuBar = Make("bar", u"Rec", WS_POPUP | WS_VISIBLE, 0, kScreenH - bar, kScreenW, bar, frame);
    HWND box = Make("box", u"Rec", WS_POPUP | WS_VISIBLE, 0, kScreenH - 90, kScreenW, 90, frame);
    HWND sign = Make("sign", u"Rec", WS_POPUP | WS_VISIBLE, 108, 148, 24, 24, nullptr);
    Pump();
    ClearLog();

    ASSERT_TRUE(CoreRotateScreen());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenH);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenW);
    EXPECT_EQ(WindowRect(strip), (std::vector<int>{0, 0, kScreenH, band}));
    // On rotation, a window spanning the screen width keeps its top edge and its distance from the
    // bottom. The frame ends bar pixels above the new height kScreenW.
    EXPECT_EQ(WindowRect(frame), (std::vector<int>{0, band, kScreenH, kScreenW - bar}));
    EXPECT_EQ(WindowRect(menuBar), (std::vector<int>{0, kScreenW - bar, kScreenH, kScreenW}));
    EXPECT_EQ(WindowRect(box), (std::vector<int>{0, kScreenW - 90, kScreenH, kScreenW}));
    EXPECT_EQ(WindowRect(sign), (std::vector<int>{108, 148, 132, 172}));  // not spanning: left alone
    // The child keeps its own width of kScreenW even though its parent narrows or widens.
    EXPECT_EQ(WindowRect(page), (std::vector<int>{0, band, kScreenW, band + 100}));  // its parent's to place
    // Each resized window hears of its new size.
    std::map<std::string, LPARAM> sized;
    // Keyed by name, the map shows exactly which windows got WM_SIZE. The sign and the page are
    // absent.
    for (const LoggedMessage& m : Logged(WM_SIZE)) sized[s_names[m.hwnd]] = m.lParam;
    // MAKELPARAM packs the client width in the low word and the height in the high word. The
    // frame's new height is kScreenW - band - bar.
    EXPECT_EQ(sized, (std::map<std::string, LPARAM>{{"strip", MAKELPARAM(kScreenH, band)},
                                                    {"frame", MAKELPARAM(kScreenH, kScreenW - band - bar)},
                                                    {"bar", MAKELPARAM(kScreenH, bar)},
                                                    {"box", MAKELPARAM(kScreenH, 90)}}));

    // And back: portrait as before.
    ASSERT_TRUE(CoreRotateScreen());
    // Rotating a second time puts back the portrait layout.
    EXPECT_EQ(WindowRect(frame), (std::vector<int>{0, band, kScreenW, kScreenH - bar}));
    EXPECT_EQ(WindowRect(menuBar), (std::vector<int>{0, kScreenH - bar, kScreenW, kScreenH}));
    EXPECT_EQ(WindowRect(strip), (std::vector<int>{0, 0, kScreenW, band}));
}

struct HookCall {
    HWND hwnd;
    HWND activeThen;
};
std::vector<HookCall> g_calls;
// The active window is recorded at the moment of the call. This shows the hook runs after the
// change is in place.
void RecordHook(HWND hwnd) { g_calls.push_back(HookCall{hwnd, GetActiveWindow()}); }
void OtherHook(HWND) {}

class ActivationHookTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_calls.clear();
        // SetActivationHook returns the hook it replaces. Nullptr means this run had none before.
        EXPECT_EQ(SetActivationHook(RecordHook), nullptr);
    }
    std::vector<HWND> Calls() const {
        std::vector<HWND> v;
        for (const HookCall& c : g_calls) v.push_back(c.hwnd);
        return v;
    }
};

TEST_F(ActivationHookTest, CalledWhenTheActiveWindowChangesAfterItHasChanged) {
    HWND a = TopLevel("a");
    HWND b = TopLevel("b");
    SetActiveWindow(a);
    SetActiveWindow(a);  // no change, no call
    HWND noActivate = Make("strip", u"Rec", WS_POPUP, 0, 0, 10, 10, nullptr);
    SetWindowLong(noActivate, GWL_EXSTYLE, WS_EX_NOACTIVATE);
    ShowWindow(noActivate, SW_SHOWNOACTIVATE);
    DestroyWindow(a);  // the activation moves on to b
    ShowWindow(b, SW_HIDE);
    // The calls come in this order: a, then b as each is created and activated, then a again from
    // SetActiveWindow. The repeat on a and the no-activate popup add nothing. Destroying a gives
    // b, and hiding b leaves nullptr.
    EXPECT_EQ(Calls(), (std::vector<HWND>{a, b, a, b, nullptr}));
    // Even the nullptr call sees no active window when the hook runs.
    for (const HookCall& c : g_calls) EXPECT_EQ(c.activeThen, c.hwnd);
}

TEST_F(ActivationHookTest, CalledWhenATopLevelWindowsTextChanges) {
    HWND frame = TopLevel("frame");
    HWND other = TopLevel("other", WS_POPUP);  // never shown, never active
    HWND child = Child("child", frame, 0, 0, 10, 10);
    g_calls.clear();
    SetWindowText(frame, u"Title");
    SetWindowText(child, u"not a title");
    SetWindowText(other, u"Other");
    SendMessage(frame, WM_SETTEXT, 0, (LPARAM)u"Sent");
    // Text changes on the top-level windows call the hook, even one never shown, and so does a
    // WM_SETTEXT sent directly. The child's text does not.
    EXPECT_EQ(Calls(), (std::vector<HWND>{frame, other, frame}));
    // The new text is in place when the hook runs.
    char16_t text[16];
    // Four is the length of "Sent", the last text set.
    EXPECT_EQ(GetWindowText(frame, text, 16), 4);

    EXPECT_EQ(SetActivationHook(OtherHook), RecordHook);
    EXPECT_EQ(SetActivationHook(nullptr), OtherHook);
    SetWindowText(frame, u"Quiet");
    // With the hook cleared, the title change adds no call.
    EXPECT_EQ(g_calls.size(), 3u);
}

std::vector<HCURSOR> g_cursors;
// Storing nullptr when GetCursor differs makes a hook that runs before the change show up in the
// list.
void RecordCursor(HCURSOR cursor) { g_cursors.push_back(GetCursor() == cursor ? cursor : nullptr); }

// The shell draws the wait cursor's look; it hears of each change, with the cursor already set.
TEST_F(CoreTest, CursorHookHearsEachChangeOfTheCursor) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), wait = LoadCursor(nullptr, IDC_WAIT);
    g_cursors.clear();
    SetCursor(arrow);  // before any hook
    EXPECT_EQ(SetCursorHook(RecordCursor), nullptr);
    EXPECT_EQ(SetCursor(wait), arrow);
    SetCursor(wait);  // no change, no call
    SetCursor(arrow);
    SetCursor(nullptr);
    // The calls are wait, then arrow, then nullptr. The call before the hook was set and the
    // repeated wait add none.
    EXPECT_EQ(g_cursors, (std::vector<HCURSOR>{wait, arrow, nullptr}));
    EXPECT_EQ(SetCursorHook(nullptr), RecordCursor);
    SetCursor(wait);
    EXPECT_EQ(g_cursors.size(), 3u);
    // A new run starts without one.
    SetCursorHook(RecordCursor);
    ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
    // After CoreInit, the hook set just before reads back as gone.
    EXPECT_EQ(SetCursorHook(nullptr), nullptr);
}

}  // namespace

namespace {

// A second start of the program brings the first to the front through SetForegroundWindow: a
// host whose screen is a desktop window raises it then, and only then.
TEST_F(WorkAreaTest, ForegroundRequestsRaiseTheHostsWindow) {
    int raised = 0;
    // The lambda captures nothing and counts raises through the context pointer.
    CoreSetRaiseHook([](void* context) { ++*(int*)context; }, &raised);
    HWND frame = TopLevel("F");
    HWND other = TopLevel("G");
    EXPECT_EQ(raised, 0);  // showing and activating raise nothing
    SetActiveWindow(frame);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(SetForegroundWindow(other));
    // Only SetForegroundWindow raises the host, once per request.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GetActiveWindow(), other);
    CoreSetRaiseHook(nullptr, nullptr);
    EXPECT_TRUE(SetForegroundWindow(frame));
    // With the raise hook cleared, the request still succeeds but counts nothing.
    EXPECT_EQ(raised, 1);
}

}  // namespace
