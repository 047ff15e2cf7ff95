// Shared by the restaurant page's in-process tests: a fresh window system with the program's
// resources per test, a fixture guide opened through the data-access object, device input that
// the test feeds while a modal loop runs, and the window dump of one window.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "../support/SolidBmp.h"
#include "DataAccess.h"
#include "GuideFixture.h"

class RestPageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the guide that `build` adds to the fixture; TRUE when it was written.
    bool WriteGuide(const std::function<void(GuideDBBase_C*)>& build);
    // Opens the written guide through `access`.
    bool OpenGuide();

    void Pump();
    void Key(UINT vk, WCHAR ch = 0);
    void BackKey();
    // A tap at a screen point.
    void Tap(int x, int y);
    // What the window answers to the dump's describe message.
    static std::string Describe(HWND hwnd);
    bool TraceHas(const std::string& part) const;

    // Steps run one at a time whenever a loop (a modal dialog's) waits for input.
    std::deque<std::function<void()>> steps;

    // A plain top-level window that stands for the main frame.
    CWnd host;
    std::unique_ptr<GuideFixture> fixture;
    DataAccess_C access;
    std::vector<std::string> trace;

private:
    static BOOL Wait(void* context, DWORD);
    static void Sink(const char* line, void* context);
    CoreHostHooks hooks{};
};
