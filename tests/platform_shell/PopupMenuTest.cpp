/*
 * Tests the pop-up menu that the right soft key opens from the main menu bar. The fixture makes a
 * frame with that bar and sets an init handler that checks the first row and greys "Select City".
 * It also works out where rows should lie from the system font's height. The scripted test feeds
 * keys and taps, then checks for one command or none, a single WM_INITMENUPOPUP, and that no key,
 * hotkey or tap reached the owner. Other tests put HookSteps in the host's wait hook, so their
 * code runs while the menu's loop waits for input: painting checks, a screen turn, closing the
 * owner, a quit, and scrolling on a small screen.
 */
#include "ShellTestSupport.h"

namespace {

// The main menu as the bar draws it: above the bar, against the screen's right edge.
struct MenuGeometry {
    // Stays zero until SetUp measures the font; Height and ItemCentreY are only meaningful after
    // that.
    int itemHeight = 0;
    int separatorHeight = 7;
    int top = 0;
    static constexpr int kItems = 10;
    // Rows 4, 6 and 8 are separators, in the same order as the pop-up's ten rows.
    static constexpr bool kSeparator[kItems] = {false, false, false, false, true,
                                                false, true,  false, true,  false};
    int Height() const {
        // Two pixels beyond the rows: one above the first row, as the top + 1 in ItemCentreY
        // shows, and one below. With itemHeight 24 the height is 2 + 7 * 24 + 3 * 7 = 191.
        int h = 2;
        for (bool s : kSeparator) h += s ? separatorHeight : itemHeight;
        return h;
    }
    int ItemCentreY(int index) const {
        int y = top + 1;
        for (int i = 0; i < index; ++i) y += kSeparator[i] ? separatorHeight : itemHeight;
        // With itemHeight 24, index 5 gives top + 1 + 4 * 24 + 7 + 12 = top + 116.
        return y + (kSeparator[index] ? separatorHeight : itemHeight) / 2;
    }
};

class PopupMenuTest : public ShellTest {
public:
    void SetUp() override {
        ShellTest::SetUp();
        frame = Owner(u"Frame");
        bar = Bar(frame, kBarMain);
        // The update handlers: the first page is current, "Select City" is greyed.
        s_onInitMenu = [](HWND, HMENU menu) {
            CheckMenuItem(menu, kCmdVarlo, MF_BYCOMMAND | MF_CHECKED);
            EnableMenuItem(menu, kCmdCity, MF_BYCOMMAND | MF_GRAYED);
        };
        HDC dc = GetDC(nullptr);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(nullptr, dc);
        // A row is taken to be the system font's text height plus eight pixels.
        geometry.itemHeight = tm.tmHeight + 8;
        // The menu's bottom edge sits on the bar's top edge.
        geometry.top = kScreenH - MenuBarHeight() - geometry.Height();
    }
    // Twenty pixels in from the right edge, since the menu lies against that edge.
    void TapItem(int index) { Tap(kScreenW - 20, geometry.ItemCentreY(index)); }

    HWND frame = nullptr;
    HWND bar = nullptr;
    MenuGeometry geometry;
};

// Only kTapItem uses the step's int, as a row index.
enum Step { kUp, kDown, kEnter, kBack, kSoft1, kSoft2, kTapItem, kTapOutside, kTapBar };
struct Script {
    const char* name;
    std::vector<std::pair<Step, int>> steps;  // after the right soft key opened the menu
    UINT command;                             // 0: closed without one
};

// Lets the test framework name a failing case by its script name instead of dumping the
// structure's bytes.
void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

class PopupMenuScriptTest : public PopupMenuTest, public ::testing::WithParamInterface<Script> {};

TEST_P(PopupMenuScriptTest, ChoosesOrClosesAndKeepsItsInputFromTheOwner) {
    const Script& script = GetParam();
    // The right soft key opens the menu; every script's steps act on it from there.
    Key(VK_TSOFT2);
    for (auto [step, arg] : script.steps) {
        switch (step) {
        case kUp: Key(VK_UP); break;
        case kDown: Key(VK_DOWN); break;
        case kEnter: Key(VK_RETURN); break;
        case kBack: Key(VK_TBACK); break;
        case kSoft1: Key(VK_TSOFT1); break;
        case kSoft2: Key(VK_TSOFT2); break;
        case kTapItem: TapItem(arg); break;
        // A point near the top left, away from the menu at the right edge just above the bar.
        case kTapOutside: Tap(20, 60); break;
        // Five pixels above the screen's bottom edge, which is inside the bar.
        case kTapBar: Tap(kScreenW - 20, kScreenH - 5); break;
        }
    }
    // All input is queued before this single pump, so the menu's own loop takes it.
    Pump();
    std::vector<UINT> expected;
    if (script.command) expected.push_back(script.command);
    EXPECT_EQ(Commands(frame), expected) << TraceText();
    // A single WM_INITMENUPOPUP arrives whether or not a command follows.
    EXPECT_EQ(Got(frame, WM_INITMENUPOPUP).size(), 1u);
    EXPECT_TRUE(TraceHas(script.command ? "menu close 128: command " + std::to_string(script.command)
                                        : "menu close 128: none"))
        << TraceText();
    // Keys, taps and the Back key were the menu's, the Back key's release too.
    EXPECT_TRUE(Got(frame, WM_KEYDOWN).empty());
    EXPECT_TRUE(Got(frame, WM_HOTKEY).empty());
    EXPECT_TRUE(Got(frame, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(Got(frame, WM_LBUTTONUP).empty());
    EXPECT_EQ(FindWindow(u"PopupMenu", nullptr), nullptr);
    EXPECT_EQ(GetActiveWindow(), frame);
}

// Trace of the separator case: four Downs go 0, 1, 2, 3, then skip separator 4 onto 5, which is
// greyed, so Enter does nothing. The next Down skips 6 onto 7, About. Up from row 0 wraps to row
// 9, Quit. A left soft key changes nothing, so the Down after it lands on row 1, English.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PopupMenuScriptTest,
    ::testing::Values(
        Script{"EnterChoosesTheFirstItem", {{kEnter, 0}}, kCmdVarlo},
        Script{"DownMovesOn", {{kDown, 0}, {kDown, 0}, {kEnter, 0}}, kCmdRecommend},
        Script{"UpWrapsToTheLast", {{kUp, 0}, {kEnter, 0}}, kCmdQuit},
        Script{"SeparatorsAreSkippedGreyedItemsNotChosen",
               {{kDown, 0}, {kDown, 0}, {kDown, 0}, {kDown, 0}, {kEnter, 0}, {kDown, 0}, {kEnter, 0}},
               kCmdAbout},
        Script{"BackCloses", {{kDown, 0}, {kBack, 0}}, 0},
        Script{"RightSoftKeyCloses", {{kDown, 0}, {kSoft2, 0}}, 0},
        Script{"LeftSoftKeyIsIgnored", {{kSoft1, 0}, {kDown, 0}, {kEnter, 0}}, kCmdEnglish},
        Script{"TapChooses", {{kTapItem, 3}}, kCmdRestaurants},
        Script{"TapOnGreyedDoesNothing", {{kTapItem, 5}, {kTapItem, 9}}, kCmdQuit},
        Script{"TapOnSeparatorDoesNothing", {{kTapItem, 4}, {kBack, 0}}, 0},
        Script{"TapOutsideCloses", {{kTapOutside, 0}}, 0},
        Script{"TapOnTheBarCloses", {{kTapBar, 0}}, 0}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

TEST_F(PopupMenuTest, InitMenuPopupComesFirstAndTheTraceShowsTheStates) {
    HMENU popup = GetSubMenu(MenuBarGetMenu(bar), 0);
    Key(VK_TSOFT2);
    Key(VK_TBACK);
    Pump();
    auto init = Got(frame, WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ((HMENU)init[0].wParam, popup);
    EXPECT_EQ(init[0].lParam, 0);
    // Each row as the handler left it, in order, with "---" for a separator.
    EXPECT_TRUE(TraceHas("menu open 128: \"&Varlo -> English\" 32775 checked, \"&English -> Varlo\" "
                         "32776, \"&Recommend\" 32780, \"Res&taurants\" 32781, ---, \"Select &City\" "
                         "32784 greyed, ---, \"&About...\" 57664, ---, \"&Quit\" 32779"))
        << TraceText();

    // Opened again, the handlers' new answer shows.
    s_trace.clear();
    // Replaces the fixture's handler; the next opening must show the new states, not the old ones.
    s_onInitMenu = [](HWND, HMENU menu) {
        CheckMenuItem(menu, kCmdVarlo, MF_BYCOMMAND | MF_UNCHECKED);
        CheckMenuItem(menu, kCmdRestaurants, MF_BYCOMMAND | MF_CHECKED);
        EnableMenuItem(menu, kCmdCity, MF_BYCOMMAND | MF_ENABLED);
    };
    Key(VK_TSOFT2);
    // Rows 1, 2, 3, then 5; City is enabled now, so Enter sends kCmdCity.
    for (int i = 0; i < 4; ++i) Key(VK_DOWN);  // the separator is skipped
    Key(VK_RETURN);
    Pump();
    EXPECT_TRUE(TraceHas("\"&Varlo -> English\" 32775, "));
    EXPECT_TRUE(TraceHas("\"Res&taurants\" 32781 checked, ---, \"Select &City\" 32784, ---"));
    EXPECT_EQ(Commands(frame), std::vector<UINT>{kCmdCity});
}

TEST_F(PopupMenuTest, BackKeyAfterTheMenuReachesTheOwnerAgain) {
    Key(VK_TSOFT2);
    Key(VK_TBACK);  // closes the menu; its release stays with the menu
    // The second Back finds no menu open, so its press and release both reach the owner.
    Key(VK_TBACK);
    Pump();
    auto hot = Got(frame, WM_HOTKEY);
    ASSERT_EQ(hot.size(), 2u);
    EXPECT_EQ(hot[0].lParam, (LPARAM)VK_TBACK << 16);
    // The release carries MOD_KEYUP with the key in the high word.
    EXPECT_EQ(hot[1].lParam, ((LPARAM)VK_TBACK << 16) | MOD_KEYUP);
}

// Host hooks that run a step each time the loop waits for input.
struct HookSteps {
    std::vector<std::function<bool()>> steps;
    size_t next = 0;
    // FALSE tells the loop there is no more input, and the menu then closes. That happens once the
    // steps run out or a step returns false. next moves on before the step runs, so it counts the
    // steps started.
    static BOOL Wait(void* context, DWORD) {
        auto* self = (HookSteps*)context;
        if (self->next >= self->steps.size()) return FALSE;
        return self->steps[self->next++]() ? TRUE : FALSE;
    }
};

// Opens the menu with the right soft key and runs it to its end; the hook's steps run each time
// it waits for input.
void OpenMenu(ShellTest& test, HookSteps& hook) {
    // Only the wait hook and its context are given; the present slot and the next one are null.
    CoreHostHooks hooks{HookSteps::Wait, nullptr, nullptr, &hook};
    CoreSetHostHooks(&hooks);
    test.Key(VK_TSOFT2);
    test.Pump();
    // Cleared before returning, so nothing after this call waits on hooks that point at a local.
    CoreSetHostHooks(nullptr);
}

TEST_F(PopupMenuTest, DrawnAboveTheBarWithCheckAndSelection) {
    HookSteps hook;
    RECT menuRect{};
    uint32_t checkedRowMark = 0, plainRowMark = 0, selectedRow = 0, greyedText = 0;
    auto count = [&](int x0, int x1, int y0, int y1, uint32_t color) {
        uint32_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(x, y) == color;
        return n;
    };
    // COLORREF keeps red in the low byte while Pixel gives 0xRRGGBB, so the bytes are swapped
    // here.
    auto rgb = [](COLORREF c) { return (uint32_t)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
    hook.steps.push_back([&] {
        HWND popup = FindWindow(u"PopupMenu", nullptr);
        // With no pop-up found, returning false ends the loop at once.
        if (!popup) return false;
        GetWindowRect(popup, &menuRect);
        std::string described;
        SendMessage(popup, WM_STANDIN_DESCRIBE, 0, (LPARAM)&described);
        EXPECT_NE(described.find("\"&Quit\" 32779"), std::string::npos);
        Key(VK_DOWN);  // select the second item
        return true;
    });
    hook.steps.push_back([&] {
        CorePaintAll();
        int row0 = geometry.ItemCentreY(0), row1 = geometry.ItemCentreY(1), row5 = geometry.ItemCentreY(5);
        // Half a row less one pixel, so the counted band stays inside one row.
        int h = geometry.itemHeight / 2 - 1;
        uint32_t text = rgb(GetSysColor(COLOR_MENUTEXT));
        // The check mark sits in the first row's check column, none in the third row's.
        checkedRowMark = count(menuRect.left + 1, menuRect.left + 18, row0 - h, row0 + h, text);
        plainRowMark = count(menuRect.left + 1, menuRect.left + 18, geometry.ItemCentreY(2) - h,
                             geometry.ItemCentreY(2) + h, text);
        selectedRow = count(menuRect.left + 1, menuRect.right - 1, row1 - h, row1 + h,
                            rgb(GetSysColor(COLOR_HIGHLIGHT)));
        greyedText = count(menuRect.left + 18, menuRect.right - 1, row5 - h, row5 + h,
                           rgb(GetSysColor(COLOR_GRAYTEXT)));
        // Returning false means no more input, so the menu closes without a command.
        return false;  // no more input: the menu closes
    });
    OpenMenu(*this, hook);

    EXPECT_EQ(menuRect.right, kScreenW);
    EXPECT_EQ(menuRect.bottom, kScreenH - MenuBarHeight());
    EXPECT_EQ(menuRect.top, geometry.top);
    EXPECT_GT(checkedRowMark, 4u);
    EXPECT_EQ(plainRowMark, 0u);
    // More highlight pixels than the menu's width means at least a full line of the row is
    // highlighted.
    EXPECT_GT(selectedRow, (uint32_t)(menuRect.right - menuRect.left));
    EXPECT_GT(greyedText, 10u);
    EXPECT_TRUE(Commands(frame).empty());

    // Closed, the menu leaves the owner's colours behind.
    CorePaintAll();
    // Row 1's spot now shows the owner's window colour, not the menu.
    EXPECT_EQ(Pixel(menuRect.left + 5, geometry.ItemCentreY(1)), rgb(GetSysColor(COLOR_WINDOW)));
}

// The screen turns while the menu is open: the bar moves with it, and the menu, laid out above
// the bar's old place, closes without waiting for more input. The soft key opens it again above
// the bar's new place, inside the turned screen.
TEST_F(PopupMenuTest, ScreenTurnClosesTheMenuAndTheKeyOpensItAboveTheMovedBar) {
    HookSteps hook;
    RECT stillOpenAt{};
    // The turn returns TRUE, yet the second step must never run: the menu closes without waiting
    // again, so next stays at 1.
    hook.steps.push_back([&] { return CoreRotateScreen() == TRUE; });
    hook.steps.push_back([&] {
        // Records where a menu that failed to close lay, for the failure message only.
        if (HWND popup = FindWindow(u"PopupMenu", nullptr)) GetWindowRect(popup, &stillOpenAt);
        Key(VK_RETURN);
        return true;
    });
    OpenMenu(*this, hook);
    EXPECT_EQ(hook.next, 1u) << "open at " << stillOpenAt.left << "," << stillOpenAt.top << ","
                             << stillOpenAt.right << "," << stillOpenAt.bottom;
    EXPECT_EQ(FindWindow(u"PopupMenu", nullptr), nullptr);
    EXPECT_TRUE(TraceHas("menu close 128: none")) << TraceText();
    EXPECT_TRUE(Commands(frame).empty());

    RECT bar{}, menu{};
    GetWindowRect(this->bar, &bar);
    // After the turn the screen's width is the old height.
    ASSERT_EQ(bar.right, kScreenH);
    HookSteps again;
    again.steps.push_back([&] {
        if (HWND popup = FindWindow(u"PopupMenu", nullptr)) GetWindowRect(popup, &menu);
        Key(VK_RETURN);
        return true;
    });
    OpenMenu(*this, again);
    EXPECT_EQ(menu.right, kScreenH);
    EXPECT_EQ(menu.bottom, bar.top);
    // The same ten rows give the same height as before the turn.
    EXPECT_EQ(menu.bottom - menu.top, geometry.Height());
    EXPECT_EQ(Commands(frame), std::vector<UINT>{kCmdVarlo});
}

TEST_F(PopupMenuTest, OwnerDestroyedWhileTheMenuIsOpen) {
    HookSteps hook;
    hook.steps.push_back([&] {
        // Posted, so that it reaches the owner through the menu's loop while the menu is open.
        PostMessage(frame, WM_CLOSE, 0, 0);
        return true;
    });
    OpenMenu(*this, hook);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(FindWindow(u"PopupMenu", nullptr), nullptr);
    EXPECT_TRUE(TraceHas("menu close 128: none"));
}

TEST_F(PopupMenuTest, QuitWhileOpenClosesTheMenuAndIsPassedOn) {
    HookSteps hook;
    hook.steps.push_back([&] {
        // The exit code 3 checked below shows the WM_QUIT is the one posted here, left in the
        // queue after the menu closed.
        PostQuitMessage(3);
        return true;
    });
    CoreHostHooks hooks{HookSteps::Wait, nullptr, nullptr, &hook};
    CoreSetHostHooks(&hooks);
    Key(VK_TSOFT2);
    MSG msg;
    bool quit = false;
    // The test's own loop, which stops at WM_QUIT rather than pumping everything.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 3u);
            break;
        }
        DispatchMessage(&msg);
    }
    CoreSetHostHooks(nullptr);
    EXPECT_TRUE(quit);
    EXPECT_EQ(FindWindow(u"PopupMenu", nullptr), nullptr);
    EXPECT_TRUE(Commands(frame).empty());
}

// The same byte swap as the rgb lambda in the drawing test.
uint32_t Rgb(COLORREF c) { return (uint32_t)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); }

TEST_F(PopupMenuTest, GreyedItemUnderTheHighlightStaysLegible) {
    HookSteps hook;
    uint32_t light = 0, grey = 0, highlight = 0;
    hook.steps.push_back([&] {
        // Rows 1, 2, 3, then 5, skipping separator 4.
        for (int i = 0; i < 4; ++i) Key(VK_DOWN);  // onto "Select City", greyed
        return true;
    });
    hook.steps.push_back([&] {
        CorePaintAll();
        HWND popup = FindWindow(u"PopupMenu", nullptr);
        RECT rc;
        GetWindowRect(popup, &rc);
        int row = geometry.ItemCentreY(5), h = geometry.itemHeight / 2 - 1;
        for (int y = row - h; y < row + h; ++y)
            for (int x = rc.left + 18; x < rc.right - 1; ++x) {
                uint32_t p = Pixel(x, y);
                // Counts pixels whose three channels are each at least 160.
                light += (p >> 16 & 0xFF) >= 160 && (p >> 8 & 0xFF) >= 160 && (p & 0xFF) >= 160;
                grey += p == Rgb(GetSysColor(COLOR_GRAYTEXT));
                highlight += p == Rgb(GetSysColor(COLOR_HIGHLIGHT));
            }
        return false;
    });
    OpenMenu(*this, hook);
    EXPECT_GT(highlight, 100u);  // the row is highlighted
    EXPECT_GT(light, 10u);       // and its text light on it
    // The highlighted greyed row is not drawn in the grey text colour.
    EXPECT_EQ(grey, 0u);
}

// Runs on ShellTest, not the fixture, because the screen must be resized before any frame or bar
// is made.
TEST_F(ShellTest, MenuTallerThanTheWorkAreaScrollsWithTheHighlight) {
    // A small screen at a high dpi: the menu does not fit above the bar.
    struct DpiBack {
        // Runs at scope end, so the dpi returns to 96 even when an ASSERT leaves the test early.
        ~DpiBack() { GdiSetScreenDpi(96); }
    } dpiBack;
    GdiSetScreenDpi(131);
    // A 176 by 220 screen with a 24-pixel strip reserved at the top.
    constexpr int kW = 176, kH = 220, kStrip = 24;
    ASSERT_TRUE(CoreResizeScreen(kW, kH));
    ASSERT_TRUE(CoreSetReservedTop(kStrip));
    // The frame fills the space between the strip and the bar.
    HWND frame = CreateWindowEx(0, u"Owner", u"Frame", WS_POPUP, 0, kStrip, kW, kH - kStrip - MenuBarHeight(),
                                nullptr, nullptr, nullptr, nullptr);
    ShowWindow(frame, SW_SHOW);
    SetForegroundWindow(frame);
    ASSERT_NE(Bar(frame, kBarMain), nullptr);

    HookSteps hook;
    RECT menuRect{};
    std::string atFirst, atQuit;
    uint32_t highlightAtBottom = 0;
    hook.steps.push_back([&] {
        HWND popup = FindWindow(u"PopupMenu", nullptr);
        if (!popup) return false;
        GetWindowRect(popup, &menuRect);
        SendMessage(popup, WM_STANDIN_DESCRIBE, 0, (LPARAM)&atFirst);
        // From row 0: 1, 2, 3, 5, 7, 9, so the separators take none of the six steps.
        for (int i = 0; i < 6; ++i) Key(VK_DOWN);  // down to "Quit", the last item
        return true;
    });
    hook.steps.push_back([&] {
        CorePaintAll();
        HWND popup = FindWindow(u"PopupMenu", nullptr);
        SendMessage(popup, WM_STANDIN_DESCRIBE, 0, (LPARAM)&atQuit);
        // The highlighted row is the one just above the menu's bottom edge.
        for (int x = menuRect.left + 1; x < menuRect.right - 1; ++x)
            highlightAtBottom += Pixel(x, menuRect.bottom - 3) == Rgb(GetSysColor(COLOR_HIGHLIGHT));
        Key(VK_RETURN);
        return true;
    });
    OpenMenu(*this, hook);

    // Scrolled or not, the menu stays below the strip and directly above the bar.
    EXPECT_GE(menuRect.top, kStrip);
    EXPECT_EQ(menuRect.bottom, kH - MenuBarHeight());
    EXPECT_NE(atFirst.find("selected 0"), std::string::npos) << atFirst;
    EXPECT_EQ(atFirst.find("scrolled"), std::string::npos) << atFirst;
    EXPECT_NE(atQuit.find("selected 9"), std::string::npos) << atQuit;
    EXPECT_NE(atQuit.find("scrolled"), std::string::npos) << atQuit;
    EXPECT_GT(highlightAtBottom, 0u);
    EXPECT_EQ(Commands(frame), std::vector<UINT>{kCmdQuit});
}

}  // namespace
