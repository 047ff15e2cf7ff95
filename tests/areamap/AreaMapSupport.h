// Shared by the area map's in-process tests: a frame window hosting the map on a fresh window
// system per test, over the small map guide of MapGuide.h, and ways to drive the map and to look
// at its pixels. At zoom 1.0 with the view centred (as after LoadMap), map point (x, y) lies at
// client pixel (x + 20, 310 - y): the bordered picture is 250 x 350 and the client 240 x 320.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreHost.h"
#include "DataAccess.h"
#include "GuideRecords.h"
#include "MapGuide.h"
#include "RestAreaMapWnd.h"
#include "RestPOIPopupListWnd.h"
#include "bwUtfString.h"
#include "resource.h"

constexpr uint32_t kBorderArgb = 0xFFC6D6FD;    // COLORREF 0xFDD6C6
constexpr uint32_t kMarkerArgb = 0xFFE0382C;    // the marker's disc, at its centre
constexpr uint32_t kSelectedArgb = 0xFFFFCC00;  // the selected marker's disc
constexpr uint32_t kOutlineArgb = 0xFFFF0000;
constexpr uint32_t kLabelArgb = 0xFFE2F1FA;          // COLORREF 0xFAF1E2
constexpr uint32_t kSelectedLabelArgb = 0xFFFFFFCC;  // COLORREF 0xCCFFFF
constexpr uint32_t kThumbArgb = 0xFFF7C948;          // the rating icon's hand

// The map with its protected steps reachable, counting the detail pages it opens.
class TestMap : public RestAreaMapWnd_C {
public:
    explicit TestMap(DataAccess_C* data) : RestAreaMapWnd_C(data) {}
    using AreaMapWnd_V::ClampPan;
    using AreaMapWnd_V::ZoomToClientRect;
    using AreaMapWnd_V::ZoomToRect;
    using AreaMapWnd_V::kMaxCopies;
    using AreaMapWnd_V::m_copies;
    using AreaMapWnd_V::m_copyShown;
    using AreaMapWnd_V::m_nCopyPixelsMade;
    // Counted instead of run: the page is modal.
    void OpenDetail() override { ++details; }
    // Keys that the map leaves to the default handling.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::string Dump();
    int details = 0;
    int defaultKeys = 0;
};

class AreaMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    void SetUp() override;
    void TearDown() override;

    static std::string GridPath();
    // A picture of another size, written once.
    static std::string SizedPicture(int w, int h);
    static CString Wide(const std::string& s);

    static const PlaceRecord* City(const char16_t* name);
    static RestaurantRecord* Restaurant(const char16_t* cityName, const char16_t* name);

    // The grid picture over its own map rectangle with the Centre district's area, and the city.
    BOOL LoadGrid(const char16_t* cityName, MapRect rect = MapRect(0, 0, 200, 300),
                  MapRect area = MapRect(50, 100, 150, 150));

    void Pump();
    void Key(UINT vk);
    // Not followed by a paint, so that the banner's flag can be seen.
    void Command(UINT id);
    // The press comes `gapMs` after the last one: by default too late to make a double click.
    void Tap(int x, int y, DWORD gapMs = 1000);
    void Drag(int x0, int y0, int x1, int y1, DWORD gapMs = 1000);
    uint32_t Pixel(int x, int y);
    // Pixels of one colour inside a screen rectangle.
    int CountPixels(const RECT& r, uint32_t argb);
    int TraceCount(const std::string& part) const;
    static std::string ViewText(const RECT& r);
    RestPOIPopupListWnd_C* Strip();
    // Whether a pixel is of the ink's colour, or all but (text is smoothed at its edges).
    static bool IsInk(uint32_t pixel, uint32_t argb);
    // The box of the screen's ink pixels of this colour inside `r`; empty when none.
    RECT InkBox(const RECT& r, uint32_t argb);
    // Where the ink of colour `argb` begins when `text` is drawn alone at (0, 0) in `font` on the
    // strip's ground; (-1, -1) when there is none.
    static POINT InkOrigin(CFont& font, const char16_t* text, SIZE size, uint32_t argb);

    static GuideFixture* s_guide;
    static DataAccess_C* s_data;
    static bool s_built;
    static bool s_opened;

    CoreHostHooks hooks{};
    std::vector<std::string> trace;
    CWnd parent;
    std::unique_ptr<TestMap> map;

private:
    static void Sink(const char* line, void* context);
};
