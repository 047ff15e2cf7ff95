// Test fixture for the window system: a fresh screen per test, a window procedure that records
// every message it gets, and helpers to compare recorded sequences with expected tables.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CoreHost.h"
#include "User.h"

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// One line of an expected sequence: the window's test name and the message; optionally the
// wParam it must carry.
struct Expect {
    const char* window;
    UINT message;
    bool checkWParam = false;
    WPARAM wParam = 0;
};
inline Expect E(const char* window, UINT message) { return Expect{window, message, false, 0}; }
inline Expect EW(const char* window, UINT message, WPARAM wParam) {
    return Expect{window, message, true, wParam};
}

// Per-window reactions a test can plug in: return true to say the message was handled, with
// `result` as the procedure's result.
using Reaction = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;

class CoreTest : public ::testing::Test {
public:
    static constexpr int kScreenW = 240;
    static constexpr int kScreenH = 320;

    void SetUp() override;
    void TearDown() override;

    // Windows of the recording class "Rec" (white background, double clicks) or "RecBare" (no
    // background brush). `name` is the window's name in logs and expectations.
    HWND Child(const char* name, HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
               int id = 0);
    HWND TopLevel(const char* name, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr,
                  int x = 0, int y = 0, int w = kScreenW, int h = kScreenH);
    HWND Make(const char* name, const char16_t* cls, DWORD style, int x, int y, int w, int h,
              HWND parent, int id = 0);

    // Runs every queued message, paints included.
    void Pump();
    void ClearLog() { s_log.clear(); }
    // The log as "name:MESSAGE" lines, for readable failures.
    std::string LogText(const std::vector<LoggedMessage>& log) const;
    // The log filtered to the messages an expectation table speaks about.
    void ExpectSequence(const std::vector<Expect>& expected, const char* what);
    std::vector<LoggedMessage> Logged(UINT message) const;

    // Pixel of the screen as 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const;

    static std::vector<LoggedMessage> s_log;
    static std::map<HWND, std::string> s_names;
    static std::map<HWND, Reaction> s_reactions;
    // Messages that are not logged (noise for the sequence tables) unless a test asks.
    static std::vector<UINT> s_ignored;

    static LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

const char* MessageName(UINT message);
