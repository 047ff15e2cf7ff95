// A fresh window system per test with the program's resources, a small guide (or the sample guide
// of the build) opened through the data-access object, a host window, the trace, and a scripted device that feeds input while a
// modal dialog waits for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "CoreHost.h"
#include "DataAccess.h"
#include "GuideFixture.h"
#include "GuideRecords.h"
#include "SolidBmp.h"

// The records of the test guide, by id.
enum TestFood : uint32_t {
    FOOD_PLAIN = 1,     // name only
    FOOD_RATE1,         // "rated" at rates 1, 2, 3, 5 and 9, each found by the keyword "rated"
    FOOD_RATE2,
    FOOD_RATE3,
    FOOD_RATE5,
    FOOD_RATE9,
    FOOD_FULL,          // rate 2, explanation, region, word, a 40 x 30 picture with a credit
    FOOD_MISSING_PIC,   // a picture whose file is not there
    FOOD_BAD_PIC,       // a picture file that is no picture
    FOOD_NARROW_PIC,    // a 2 x 12 picture with a long credit
    FOOD_LONG,          // an explanation far taller than a screen
    FOOD_EXPLAIN_ONLY,  // name and explanation
    FOOD_REGION_ONLY,   // name and region
    FOOD_WORD_ONLY,     // name and word
    FOOD_COUNT = FOOD_WORD_ONLY
};
enum TestPhrase : uint32_t { PHRASE_FULL = 1, PHRASE_NO_EXPRESS, PHRASE_EXPRESS_ONLY };

class LookupTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    // TRUE for a test on the sample guide of this build in place of the small one.
    virtual bool UsesSampleGuide() const { return false; }

    FoodRecord* Food(uint32_t id);
    PhraseRecord* Phrase(uint32_t id);
    // The first food of the guide with this name; null when there is none.
    FoodRecord* FoodNamed(const char16_t* name);
    // The height of the food's content as a food view in the given mode lays it out `width`
    // pixels wide: measured in a view of that width tall enough to need no scroll bar.
    int FoodHeightAt(FoodRecord* food, BOOL inDialog, int width);

    // Runs every queued message, then paints.
    void Pump();
    // A step of the scripted device, run when a loop waits for input; without steps the device
    // is gone and a waiting loop ends.
    void Script(std::function<void()> step) { s_script.push_back(std::move(step)); }
    void Key(UINT vk);
    // The window's own lines in the dump (what it answers to the describe message).
    static std::string Describe(HWND hwnd);
    int TraceCount(const std::string& part) const;
    static uint32_t Pixel(int x, int y);
    // The number of pixels of the window's client area on the screen that differ from what
    // `draw` draws on a canvas of the window colour and the same size.
    int DiffersFrom(CWnd& wnd, const std::function<void(CDC&)>& draw);

    // A host window covering the screen, as a page or a dialog's opener would be.
    CWnd host;
    DataAccess_C data;
    std::unique_ptr<GuideFixture> fixture;

    static std::vector<std::string> s_trace;
    static std::deque<std::function<void()>> s_script;

private:
    void BuildSmallGuide();
    CoreHostHooks m_hooks{};
};

// The rating thumb's hand colour at (6, 8) of the icon, as the screen holds it.
constexpr uint32_t kThumbHand = 0xF7C948;
