// Fixture for the shell's tests: a fresh screen, the bar resources below registered, the trace
// collected, and owner windows that record what reaches them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../platform/core/CoreHost.h"
#include "../../platform/core/Trace.h"
#include "../../platform/shell/MenuBar.h"

// Ids of the test resources.
enum : UINT {
    kBarMain = 128,     // left 401 "SoftKey1", right 402 "Menu" opening sub-menu 0 of menu 128
    kBarDone = 130,     // one button, 403 "Done"
    kBarAbout = 132,    // left 401 "SoftKey1", right 406 "SoftKey2"
    kBarNoButtons = 200,
    kBarThreeButtons,
    kBarTruncated,
    kBarNoLabel,
    kBarBadSubMenu,
    kBarNoMenu,
};

// Commands of the main menu, in its order (with its three separators).
enum : UINT {
    kCmdVarlo = 32775,
    kCmdEnglish = 32776,
    kCmdRecommend = 32780,
    kCmdRestaurants = 32781,
    kCmdCity = 32784,
    kCmdAbout = 57664,
    kCmdQuit = 32779,
};

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class ShellTest : public ::testing::Test {
public:
    static constexpr int kScreenW = 240;
    static constexpr int kScreenH = 320;

    void SetUp() override;
    void TearDown() override;

    // A top-level window of the recording class, titled, visible and active, covering the screen
    // above the bar (and below the title strip).
    HWND Owner(const char16_t* title, HWND owner = nullptr);
    // A bar for `owner` made from `resource`; with `overrideBack` the Back key is taken over as
    // the program does it.
    HWND Bar(HWND owner, UINT resource, bool overrideBack = true);

    // Runs every queued message (device input included) as the program's loop would.
    void Pump();
    // The messages of one kind that reached a window.
    std::vector<Received> Got(HWND hwnd, UINT message) const;
    // The commands that reached a window, in order.
    std::vector<UINT> Commands(HWND hwnd) const;
    bool TraceHas(const std::string& text) const;
    std::string TraceText() const;
    std::string Describe(HWND hwnd) const;

    void Key(UINT vk) {
        DeviceKeyDown(vk, 0);
        DeviceKeyUp(vk);
    }
    void Tap(int x, int y) {
        DevicePointer(WM_LBUTTONDOWN, x, y);
        DevicePointer(WM_LBUTTONUP, x, y);
    }
    // The screen's pixel, 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const;

    static std::vector<Received> s_received;
    static std::vector<std::string> s_trace;
    // Run on WM_INITMENUPOPUP at an owner, as the framework's update handlers would.
    static std::function<void(HWND owner, HMENU menu)> s_onInitMenu;
};
