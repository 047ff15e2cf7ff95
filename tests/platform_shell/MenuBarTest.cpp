#include <cstring>

#include "ShellTestSupport.h"

namespace {

using MenuBarTest = ShellTest;

constexpr int kLeftX = 30;
constexpr int kRightX = 210;
int BarY() { return ShellTest::kScreenH - MenuBarHeight() / 2; }

std::u16string Label(HWND bar, int command) {
    char16_t text[64] = u"?";
    TBBUTTONINFO info{};
    info.cbSize = TBBUTTONINFO_SIZE_32;
    info.dwMask = TBIF_TEXT;
    info.pszText = text;
    info.cchText = 64;
    if (!SendMessage(bar, TB_GETBUTTONINFO, command, (LPARAM)&info)) return u"<none>";
    return text;
}

LRESULT SetLabel(HWND bar, int command, const char16_t* text, UINT cbSize = TBBUTTONINFO_SIZE_32) {
    TBBUTTONINFO info{};
    info.cbSize = cbSize;
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<char16_t*>(text);
    return SendMessage(bar, TB_SETBUTTONINFO, command, (LPARAM)&info);
}

LRESULT SetState(HWND bar, int command, BYTE state) {
    TBBUTTONINFO info{};
    info.cbSize = TBBUTTONINFO_SIZE_32;
    info.dwMask = TBIF_STATE;
    info.fsState = state;
    return SendMessage(bar, TB_SETBUTTONINFO, command, (LPARAM)&info);
}

TEST_F(MenuBarTest, MadeFromTheResourcesBelowItsOwner) {
    HWND frame = Owner(u"Frame");
    HWND bar = Bar(frame, kBarMain);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetParent(bar), frame);
    EXPECT_FALSE(IsChild(frame, bar));
    EXPECT_EQ(GetWindowLong(bar, GWL_ID), AFX_IDW_TOOLBAR);
    EXPECT_EQ(MenuBarFromOwner(frame), bar);
    RECT rc;
    GetWindowRect(bar, &rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.right, kScreenW);
    EXPECT_EQ(rc.bottom, kScreenH);
    EXPECT_EQ(rc.bottom - rc.top, MenuBarHeight());
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(GetActiveWindow(), frame);  // the bar never takes the activation

    EXPECT_EQ(Label(bar, 401), u"SoftKey1");
    EXPECT_EQ(Label(bar, 402), u"Menu");
    EXPECT_EQ(Label(bar, 403), u"<none>");
    HMENU menu = MenuBarGetMenu(bar);
    ASSERT_TRUE(menu);
    EXPECT_EQ((HMENU)SendMessage(bar, SHCMBM_GETMENU, 0, 0), menu);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 10);
    EXPECT_TRUE(TraceHas("menubar 128 created: left \"SoftKey1\" 401, right \"Menu\" 402 menu"))
        << TraceText();
    EXPECT_EQ(Describe(bar),
              "  softkey left \"SoftKey1\" command 401\n"
              "  softkey right \"Menu\" command 402 menu\n");

    // A bar goes with its owner, its menu too.
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(MenuBarFromOwner(frame), nullptr);
}

TEST_F(MenuBarTest, MalformedResourcesAreRefused) {
    HWND frame = Owner(u"Frame");
    const UINT bad[] = {kBarNoButtons, kBarThreeButtons, kBarTruncated, kBarNoLabel,
                        kBarBadSubMenu, kBarNoMenu, 4242};
    for (UINT id : bad) {
        HWND bar = MenuBarCreate(frame, WS_VISIBLE, AFX_IDW_TOOLBAR);
        ASSERT_TRUE(bar);
        EXPECT_FALSE(MenuBarInsertMenuBar(bar, id)) << id;
        EXPECT_EQ(MenuBarGetMenu(bar), nullptr) << id;
        DestroyWindow(bar);
    }
    HWND bar = MenuBarCreate(frame, WS_VISIBLE, AFX_IDW_TOOLBAR);
    EXPECT_TRUE(MenuBarInsertMenuBar(bar, kBarDone));
    EXPECT_FALSE(MenuBarInsertMenuBar(bar, kBarMain));  // a bar is filled once
    EXPECT_EQ(Label(bar, 403), u"Done");
    EXPECT_EQ(MenuBarCreate(nullptr, WS_VISIBLE, 1), nullptr);
}

TEST_F(MenuBarTest, ButtonInfoAcceptsOnlyTheKnownStructureSizes) {
    HWND bar = Bar(Owner(u"Frame"), kBarMain);
    struct Case {
        UINT cbSize;
        bool accepted;
    } cases[] = {{TBBUTTONINFO_SIZE_32, true}, {sizeof(TBBUTTONINFO), true}, {0, false},
                 {28, false}, {60, false}, {sizeof(TBBUTTONINFO) + 4, false}};
    for (const Case& c : cases) {
        TBBUTTONINFO info{};
        info.cbSize = c.cbSize;
        info.dwMask = TBIF_TEXT;  // no buffer: nothing to copy, yet the button is there
        EXPECT_EQ(SendMessage(bar, TB_GETBUTTONINFO, 401, (LPARAM)&info) != 0, c.accepted) << c.cbSize;
        EXPECT_EQ(SetLabel(bar, 401, u"New", c.cbSize) != 0, c.accepted) << c.cbSize;
        EXPECT_EQ(Label(bar, 401), c.accepted ? u"New" : u"SoftKey1") << c.cbSize;
        SetLabel(bar, 401, u"SoftKey1");
    }
    EXPECT_EQ(SendMessage(bar, TB_GETBUTTONINFO, 401, 0), 0);
    EXPECT_EQ(SetLabel(bar, 999, u"x"), 0);

    // The state as it stands, and a short buffer gets a terminated prefix.
    TBBUTTONINFO info{};
    char16_t small[4];
    info.cbSize = TBBUTTONINFO_SIZE_32;
    info.dwMask = TBIF_STATE | TBIF_TEXT | TBIF_STYLE | TBIF_COMMAND;
    info.pszText = small;
    info.cchText = 4;
    EXPECT_NE(SendMessage(bar, TB_GETBUTTONINFO, 402, (LPARAM)&info), 0);
    EXPECT_EQ(info.fsState, TBSTATE_ENABLED);
    EXPECT_EQ(info.fsStyle, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
    EXPECT_EQ(info.idCommand, 402);
    EXPECT_EQ(std::u16string(small), u"Men");
}

TEST_F(MenuBarTest, RelabellingAndHidingShowOnTheBarAndInTheTrace) {
    HWND frame = Owner(u"About");
    HWND bar = Bar(frame, kBarAbout);
    s_trace.clear();
    EXPECT_NE(SetLabel(bar, 401, u"Clear"), 0);
    EXPECT_NE(SetLabel(bar, 401, u"Clear"), 0);  // no change, no trace line
    EXPECT_NE(SetState(bar, 406, TBSTATE_HIDDEN), 0);
    EXPECT_EQ(s_trace, (std::vector<std::string>{"menubar 132 left \"Clear\"",
                                                  "menubar 132 right \"SoftKey2\" hidden greyed"}));
    EXPECT_EQ(Describe(bar),
              "  softkey left \"Clear\" command 401\n"
              "  softkey right \"SoftKey2\" command 406 hidden greyed\n");

    // The hidden button does nothing; the shown one sends its command to the owner.
    Key(VK_TSOFT2);
    Key(VK_TSOFT1);
    Pump();
    EXPECT_EQ(Commands(frame), std::vector<UINT>{401});
    EXPECT_FALSE(MenuBarPressButton(bar, 1));
    EXPECT_FALSE(MenuBarPressButton(bar, 2));

    // Pixels: the label is drawn in white on the bar's own colour; the hidden half stays empty.
    CorePaintAll();
    auto whiteIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = kScreenH - MenuBarHeight() + 2; y < kScreenH; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(x, y) == 0xFFFFFF;
        return n;
    };
    EXPECT_EQ(Pixel(kScreenW / 2 + 4, kScreenH - 2), 0x242C3Cu);
    EXPECT_GT(whiteIn(0, kScreenW / 2), 20);
    EXPECT_EQ(whiteIn(kScreenW / 2, kScreenW), 0);
    SetState(bar, 406, TBSTATE_ENABLED);
    CorePaintAll();
    EXPECT_GT(whiteIn(kScreenW / 2, kScreenW), 20);
    SetState(bar, 401, 0);  // greyed: drawn, but not in white, and not pressable
    CorePaintAll();
    EXPECT_EQ(whiteIn(0, kScreenW / 2), 0);
    EXPECT_FALSE(MenuBarPressButton(bar, 0));
}

TEST_F(MenuBarTest, SoftKeysAndTapsSendCommandsToTheOwner) {
    HWND dialog = Owner(u"Html");
    HWND bar = Bar(dialog, kBarAbout);
    Key(VK_TSOFT1);
    Key(VK_TSOFT2);
    Tap(kLeftX, BarY());
    Tap(kRightX, BarY());
    // A tap that leaves its label before the release is no press.
    DevicePointer(WM_LBUTTONDOWN, kLeftX, BarY());
    DevicePointer(WM_LBUTTONUP, kRightX, BarY());
    Pump();
    EXPECT_EQ(Commands(dialog), (std::vector<UINT>{401, 406, 401, 406}));
    EXPECT_TRUE(TraceHas("menubar 132 left pressed: command 401"));
    // The keys were the bar's: none reached the owner as a key.
    EXPECT_TRUE(Got(dialog, WM_KEYDOWN).empty());
    EXPECT_EQ(GetCapture(), nullptr);

    // While the owner is disabled (a message box of its own is up) its bar does nothing.
    s_received.clear();
    EnableWindow(dialog, FALSE);
    Tap(kLeftX, BarY());
    Pump();
    EXPECT_FALSE(MenuBarPressButton(bar, 0));
    EXPECT_TRUE(Commands(dialog).empty());
}

TEST_F(MenuBarTest, OnlyTheActiveWindowsBarGetsTheKeys) {
    HWND frame = Owner(u"Frame");
    Bar(frame, kBarMain);
    HWND dialog = Owner(u"Dialog", frame);
    Bar(dialog, kBarDone);
    ASSERT_EQ(GetActiveWindow(), dialog);
    Key(VK_TSOFT1);
    Key(VK_TBACK);
    Pump();
    EXPECT_EQ(Commands(dialog), std::vector<UINT>{403});
    EXPECT_EQ(Got(dialog, WM_HOTKEY).size(), 2u);
    EXPECT_TRUE(Commands(frame).empty());
    EXPECT_TRUE(Got(frame, WM_HOTKEY).empty());

    // The dialog's bar covers the frame's; when the dialog goes the frame's bar has the keys.
    DestroyWindow(dialog);
    ASSERT_EQ(GetActiveWindow(), frame);
    Key(VK_TSOFT1);
    Key(VK_TBACK);
    Pump();
    EXPECT_EQ(Commands(frame), std::vector<UINT>{401});
    EXPECT_EQ(Got(frame, WM_HOTKEY).size(), 2u);

    // A window of no bar (a message box, say) being active: no bar gets anything, the keys go
    // to that window as keys.
    s_received.clear();
    HWND box = Owner(u"Box", frame);
    Key(VK_TSOFT1);
    Key(VK_TBACK);
    Pump();
    EXPECT_TRUE(Commands(frame).empty());
    EXPECT_TRUE(Got(frame, WM_HOTKEY).empty());
    ASSERT_EQ(Got(box, WM_KEYDOWN).size(), 2u);
    EXPECT_EQ(Got(box, WM_KEYDOWN)[1].wParam, (WPARAM)VK_TBACK);
}

// A release goes where its press went: a Back press that a box took (and was answered by) has a
// release that is no Back for the owner's bar once the box has gone.
TEST_F(MenuBarTest, TheReleaseOfABackPressThatWentToABoxIsNotTheBars) {
    HWND frame = Owner(u"Frame");
    Bar(frame, kBarMain);
    HWND box = Owner(u"Box", frame);
    DeviceKeyDown(VK_TBACK, 0);
    Pump();
    ASSERT_EQ(Got(box, WM_KEYDOWN).size(), 1u);
    DestroyWindow(box);  // answered by the press
    ASSERT_EQ(GetActiveWindow(), frame);
    DeviceKeyUp(VK_TBACK);
    Pump();
    EXPECT_TRUE(Got(frame, WM_HOTKEY).empty());
    EXPECT_EQ(Got(frame, WM_KEYUP).size(), 1u);  // a plain release for the window with the focus

    // The next Back is the bar's again, press and release.
    s_received.clear();
    Key(VK_TBACK);
    Pump();
    ASSERT_EQ(Got(frame, WM_HOTKEY).size(), 2u);
    EXPECT_EQ(Got(frame, WM_HOTKEY)[1].lParam, ((LPARAM)VK_TBACK << 16) | MOD_KEYUP);
    EXPECT_TRUE(Got(frame, WM_KEYUP).empty());
}

TEST_F(MenuBarTest, BackKeyIsPostedToTheOwnerForPressAndReleaseOnlyWhenOverridden) {
    HWND frame = Owner(u"Frame");
    HWND bar = Bar(frame, kBarMain, false);
    DeviceKeyDown(VK_TBACK, 0);
    DeviceKeyUp(VK_TBACK);
    Pump();
    EXPECT_TRUE(Got(frame, WM_HOTKEY).empty());
    EXPECT_EQ(Got(frame, WM_KEYDOWN).size(), 1u);  // its own action: a plain key

    s_received.clear();
    EXPECT_EQ(SendMessage(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00030003), TRUE);
    EXPECT_EQ(SendMessage(bar, SHCMBM_OVERRIDEKEY, VK_RETURN, 0x00030003), FALSE);
    DeviceKeyDown(VK_TBACK, 0);
    DeviceKeyUp(VK_TBACK);
    // Posted, so that the owner's loop sees them with the owner as their window.
    std::vector<MSG> seen;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_HOTKEY && msg.hwnd == frame) seen.push_back(msg);
        DispatchMessage(&msg);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].lParam, (LPARAM)VK_TBACK << 16);
    EXPECT_EQ(seen[1].lParam, ((LPARAM)VK_TBACK << 16) | MOD_KEYUP);
    EXPECT_EQ(seen[0].wParam, (WPARAM)MENUBAR_BACK_HOTKEY_ID);
    EXPECT_TRUE(Got(frame, WM_KEYDOWN).empty());

    // Clearing both flags gives the key back.
    s_received.clear();
    SendMessage(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00000003);
    Key(VK_TBACK);
    Pump();
    EXPECT_TRUE(Got(frame, WM_HOTKEY).empty());
    EXPECT_EQ(Got(frame, WM_KEYDOWN).size(), 1u);
}

}  // namespace
