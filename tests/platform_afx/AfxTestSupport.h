// Test fixture for the framework: a fresh window system per test, a small resource table
// (strings, dialog templates, a menu bar pair, icons), and helpers to run the loop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "CoreHost.h"
#include "Trace.h"

// Resource ids of the test tables.
constexpr UINT kIdsFrameTitle = 128;
constexpr UINT kIdsHello = 5000;
constexpr UINT kIdsFormat = 5001;
constexpr UINT kIddEmpty = 100;
constexpr UINT kIddSecond = 101;
constexpr UINT kIddThird = 102;
constexpr UINT kIdrBar = 128;
constexpr UINT kIdrDoneBar = 130;
constexpr UINT kIdiMarker = 171;
constexpr UINT kIdiPlain = 191;
constexpr UINT kIdiTwoSizes = 193;

// Command ids of the test menus.
constexpr UINT kIdSoftKey1 = 401;
constexpr UINT kIdMenuKey = 402;
constexpr UINT kIdDone = 403;
constexpr UINT kIdPage0 = 32775;
constexpr UINT kIdPage1 = 32776;
constexpr UINT kIdCity = 32784;
constexpr UINT kIdQuit = 32779;

class AfxTest : public ::testing::Test {
public:
    static constexpr int kScreenW = 240;
    static constexpr int kScreenH = 320;

    void SetUp() override;
    void TearDown() override;

    // Runs every queued message through the framework's filter, as a loop would, until the
    // queue is empty (timers and paints are left).
    void Pump();
    // The platform trace lines since the start of the test.
    const std::vector<std::string>& Trace() const { return m_trace; }
    bool TraceHas(const std::string& part) const;

private:
    static void Sink(const char* line, void* context);
    std::vector<std::string> m_trace;
};
