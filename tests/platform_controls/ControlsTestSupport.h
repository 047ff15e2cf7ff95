// Test fixture for the controls: a fresh screen per test, a parent window class whose reactions
// the tests plug in, the trace captured, and a scripted device that feeds input whenever a loop
// (a modal dialog's, a message box's) waits for it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Controls.h"
#include "CoreHost.h"
#include "Trace.h"

// A reaction of a test window: true means handled, with `result`.
using Reaction = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;

class ControlsTest : public ::testing::Test {
public:
    static constexpr int kScreenW = 240;
    static constexpr int kScreenH = 320;

    void SetUp() override;
    void TearDown() override;

    // A top-level window of the "Host" class (white background) covering the screen, and child
    // windows of the same class.
    HWND MainWindow();
    HWND HostChild(HWND parent, int x, int y, int w, int h, int id, DWORD style = WS_CHILD | WS_VISIBLE);
    HWND Control(const char16_t* cls, const char16_t* text, DWORD style, int x, int y, int w, int h,
                 HWND parent, int id);

    // Runs every queued message, paints included.
    void Pump();
    // Pumps through IsDialogMessage for the dialog, as a modeless dialog's loop does.
    void PumpDialog(HWND dialog);

    // Steps of the scripted device: each runs when a loop has nothing left to do. With no step
    // left the device is gone and the loop ends.
    void Script(std::function<void()> step) { s_script.push_back(std::move(step)); }
    // Screen-coordinate tap (press and release) at the centre of a window's client area.
    static void TapAt(int x, int y);
    static POINT ClientCentre(HWND hwnd);

    // Screen pixel as 0x00RRGGBB.
    static uint32_t Pixel(int x, int y);
    // Pixel of a COLORREF as the screen holds it.
    static uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
    // The bounding box (screen coordinates) of the pixels inside `area` that differ from `back`;
    // empty when none do.
    static RECT InkBox(const RECT& area, uint32_t back);

    static std::vector<std::string> s_trace;
    static std::map<HWND, Reaction> s_reactions;
    static std::vector<MSG> s_log;  // messages that Host windows received
    static std::deque<std::function<void()>> s_script;

    static LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<MSG> Logged(HWND hwnd, UINT message) const;
    bool TraceHas(const std::string& line) const;
};
