// The area map, its restaurant layer and its pop-up strip in-process: a frame window hosting the
// map on a fresh window system per test, over the small map guide of MapGuide.h. At zoom 1.0
// with the view centred (as after LoadMap), map point (x, y) lies at client pixel
// (x + 20, 310 - y): the bordered picture is 250 x 350 and the client 240 x 320.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AfxInternal.h"
#include "CoreHost.h"
#include "DataAccess.h"
#include "GuideRecords.h"
#include "MapGuide.h"
#include "ProgramResources.h"
#include "PtrList.h"
#include "RestAreaMapWnd.h"
#include "RestPOIPopupListWnd.h"
#include "Trace.h"
#include "bwUtfString.h"
#include "resource.h"

namespace {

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
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN) ++defaultKeys;
        return RestAreaMapWnd_C::DefWindowProc(message, wParam, lParam);
    }
    std::string Dump() {
        std::string out;
        SendMessage(WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
        return out;
    }
    int details = 0;
    int defaultKeys = 0;
};

class AreaMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_guide = new GuideFixture();
        s_built = mapguide::Build(*s_guide);
        s_data = new DataAccess_C();
        s_opened = s_built && s_data->OpenFolder(s_guide->Folder(), u"varlo");
    }
    static void TearDownTestSuite() {
        delete s_data;
        delete s_guide;
    }

    void SetUp() override {
        ASSERT_TRUE(s_built && s_opened);
        ASSERT_TRUE(CoreInit(240, 320));
        ASSERT_TRUE(RegisterProgramResources());
        SetTraceSink(&AreaMapTest::Sink, this);
        hooks.wait = [](void*, DWORD) -> BOOL { return FALSE; };
        CoreSetHostHooks(&hooks);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                    nullptr, nullptr));
        map = std::make_unique<TestMap>(s_data);
        ASSERT_TRUE(map->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 240, 320), &parent,
                                IDC_AREA_MAP));
        map->SetFocus();
        Pump();
    }
    void TearDown() override {
        map.reset();
        if (parent.m_hWnd) parent.DestroyWindow();
        AfxDeleteTempObjects();
        CoreSetHostHooks(nullptr);
        SetTraceSink(nullptr, nullptr);
        CoreShutdown();
    }

    static std::string GridPath() { return s_guide->DocFolder() + "/pic/map/grid.png"; }
    // A picture of another size, written once.
    static std::string SizedPicture(int w, int h) {
        std::string path = s_guide->FolderUtf8() + "/sizes/" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        if (!std::filesystem::exists(path)) {
            EXPECT_TRUE(mapguide::WritePicture(path, w, h));
        }
        return path;
    }
    static CString Wide(const std::string& s) { return CString(bwToUtf16(s).c_str()); }

    static const PlaceRecord* City(const char16_t* name) {
        for (bwPtrListNode* n = s_data->GetCities()->head; n; n = n->next) {
            auto* city = static_cast<const PlaceRecord*>(n->item);
            if (city && city->name && std::u16string(city->name) == name) return city;
        }
        return nullptr;
    }
    static RestaurantRecord* Restaurant(const char16_t* cityName, const char16_t* name) {
        bwPtrList list;
        const MapRect everywhere(-1000, -1000, 1000, 1000);
        s_data->GetRestaurantsInArea(City(cityName), &everywhere, &list);
        RestaurantRecord* found = nullptr;
        for (bwPtrListNode* n = list.head; n; n = n->next) {
            auto* r = static_cast<RestaurantRecord*>(n->item);
            const std::u16string own = r->name ? r->name : u"";
            if (own == (name ? name : u"")) found = r;
        }
        list.RemoveAll();
        return found;
    }

    // The grid picture over its own map rectangle with the Centre district's area, and the city.
    BOOL LoadGrid(const char16_t* cityName, MapRect rect = MapRect(0, 0, 200, 300),
                  MapRect area = MapRect(50, 100, 150, 150)) {
        BOOL loaded = map->LoadMap(Wide(GridPath()), &rect, &area);
        if (loaded) map->m_pCity = City(cityName);
        return loaded;
    }

    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void Key(UINT vk) {
        map->SendMessage(WM_KEYDOWN, vk, 1);
        Pump();
    }
    // Not followed by a paint, so that the banner's flag can be seen.
    void Command(UINT id) { map->SendMessage(WM_COMMAND, id, 0); }
    // The press comes `gapMs` after the last one: by default too late to make a double click.
    void Tap(int x, int y, DWORD gapMs = 1000) {
        ClockAdvance(gapMs);
        DevicePointer(WM_LBUTTONDOWN, x, y);
        DevicePointer(WM_LBUTTONUP, x, y);
        Pump();
    }
    void Drag(int x0, int y0, int x1, int y1, DWORD gapMs = 1000) {
        ClockAdvance(gapMs);
        DevicePointer(WM_LBUTTONDOWN, x0, y0);
        DevicePointer(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2);
        DevicePointer(WM_MOUSEMOVE, x1, y1);
        DevicePointer(WM_LBUTTONUP, x1, y1);
        Pump();
    }
    uint32_t Pixel(int x, int y) {
        CorePaintAll();
        GdiSurface* screen = CoreGetScreen();
        return screen->pixels[(size_t)y * (size_t)screen->width + (size_t)x];
    }
    // Pixels of one colour inside a screen rectangle.
    int CountPixels(const RECT& r, uint32_t argb) {
        CorePaintAll();
        GdiSurface* screen = CoreGetScreen();
        int n = 0;
        for (int y = std::max(0L, (long)r.top); y < std::min((long)screen->height, (long)r.bottom); ++y)
            for (int x = std::max(0L, (long)r.left); x < std::min((long)screen->width, (long)r.right); ++x)
                if (screen->pixels[(size_t)y * (size_t)screen->width + (size_t)x] == argb) ++n;
        return n;
    }
    int TraceCount(const std::string& part) const {
        int n = 0;
        for (const std::string& line : trace)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    static std::string ViewText(const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    RestPOIPopupListWnd_C* Strip() { return static_cast<RestPOIPopupListWnd_C*>(map->m_pPopup); }
    // Whether a pixel is of the ink's colour, or all but (text is smoothed at its edges).
    static bool IsInk(uint32_t pixel, uint32_t argb) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs((int)((pixel >> shift) & 0xFF) - (int)((argb >> shift) & 0xFF)) > 0x50) return false;
        return true;
    }
    // The box of the screen's ink pixels of this colour inside `r`; empty when none.
    RECT InkBox(const RECT& r, uint32_t argb) {
        GdiSurface* screen = CoreGetScreen();
        RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = std::max(0L, (long)r.top); y < std::min((long)screen->height, (long)r.bottom); ++y)
            for (int x = std::max(0L, (long)r.left); x < std::min((long)screen->width, (long)r.right); ++x)
                if (IsInk(screen->pixels[(size_t)y * (size_t)screen->width + (size_t)x], argb)) {
                    box.left = std::min(box.left, (LONG)x);
                    box.top = std::min(box.top, (LONG)y);
                    box.right = std::max(box.right, (LONG)x + 1);
                    box.bottom = std::max(box.bottom, (LONG)y + 1);
                }
        return box;
    }
    // Where the ink of colour `argb` begins when `text` is drawn alone at (0, 0) in `font` on the
    // strip's ground; (-1, -1) when there is none.
    static POINT InkOrigin(CFont& font, const char16_t* text, SIZE size, uint32_t argb) {
        const int w = size.cx + 8, h = size.cy + 8;
        const COLORREF colour = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
        CDC dc;
        CBitmap bitmap;
        if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, w, h)) return POINT{-1, -1};
        CBitmap* oldBitmap = dc.SelectObject(&bitmap);
        CFont* oldFont = dc.SelectObject(&font);
        dc.FillSolidRect(0, 0, w, h, 0xCCFFFF);
        dc.SetTextColor(colour);
        RECT r{0, 0, w, h};
        dc.DrawText(CString(text), &r, DT_NOPREFIX);
        POINT ink{INT_MAX, INT_MAX};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = ::GetPixel(dc.m_hDC, x, y);
                if (IsInk(0xFF000000u | (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c), argb)) {
                    ink.x = std::min(ink.x, (LONG)x);
                    ink.y = std::min(ink.y, (LONG)y);
                }
            }
        dc.SelectObject(oldFont);
        dc.SelectObject(oldBitmap);
        return ink.x == INT_MAX ? POINT{-1, -1} : ink;
    }

    static void Sink(const char* line, void* context) { static_cast<AreaMapTest*>(context)->trace.push_back(line); }

    static GuideFixture* s_guide;
    static DataAccess_C* s_data;
    static bool s_built;
    static bool s_opened;

    CoreHostHooks hooks{};
    std::vector<std::string> trace;
    CWnd parent;
    std::unique_ptr<TestMap> map;
};

GuideFixture* AreaMapTest::s_guide = nullptr;
DataAccess_C* AreaMapTest::s_data = nullptr;
bool AreaMapTest::s_built = false;
bool AreaMapTest::s_opened = false;

// ---------------------------------------------------------------------------------------------
// Loading

TEST_F(AreaMapTest, LoadBordersThePictureAndCentresTheView) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    EXPECT_EQ(250, map->m_bmInfo.bmWidth);
    EXPECT_EQ(350, map->m_bmInfo.bmHeight);
    EXPECT_EQ("5,15,245,335", ViewText(map->m_view));
    EXPECT_FLOAT_EQ(1.0f, map->m_zoom);
    // Client (0, 0) shows picture pixel (5, 15), inside the border; (30, 30) the map itself.
    EXPECT_EQ(kBorderArgb, Pixel(0, 0));
    EXPECT_EQ(kBorderArgb, Pixel(19, 100));
    EXPECT_EQ(mapguide::kPictureArgb, Pixel(30, 30));
    EXPECT_EQ(mapguide::kPictureArgb, Pixel(219, 100));
    EXPECT_EQ(kBorderArgb, Pixel(220, 100));
}

TEST_F(AreaMapTest, TheSamePictureForAnotherRectangleIsReusedAndRecalibrated) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    EXPECT_EQ(kOutlineArgb, Pixel(70, 185));  // left edge of the Centre district
    const int reads = TraceCount("shell load picture");
    RestaurantRecord* mill = Restaurant(u"Spread", u"Mill");
    map->m_pSelected = mill;
    map->m_zoom = 2.0f;
    map->m_view = RECT{0, 0, 240, 320};

    // The same file for a map rectangle twice the size: half a pixel per map unit.
    const MapRect rect(0, 0, 400, 600), area(0, 0, 200, 200);
    ASSERT_TRUE(map->LoadMap(Wide(GridPath()), &rect, &area));
    EXPECT_EQ(reads, TraceCount("shell load picture"));
    EXPECT_FLOAT_EQ(1.0f, map->m_zoom);
    EXPECT_EQ("5,15,245,335", ViewText(map->m_view));
    EXPECT_EQ(City(u"Spread"), map->m_pCity);  // the city and the selection stay
    EXPECT_EQ(mill, map->m_pSelected);
    // The new outline: pixels x 25..125, y 225..325, so client (20, 210)-(120, 310).
    EXPECT_EQ(kOutlineArgb, Pixel(20, 260));
    EXPECT_NE(kOutlineArgb, Pixel(70, 185));
    // Mill (60, 250) under the new projection: picture (55, 200), client (50, 185).
    EXPECT_EQ(kSelectedArgb, Pixel(50, 185));
    EXPECT_EQ(mapguide::kPictureArgb, Pixel(80, 60));  // where the old projection put it
}

TEST_F(AreaMapTest, AnUnreadablePictureIsReportedOncePerSeries) {
    ASSERT_TRUE(LoadGrid(u"Spread"));  // ends any earlier series
    EXPECT_EQ(mapguide::kPictureArgb, Pixel(30, 30));
    const MapRect rect(0, 0, 200, 300), area;
    const std::string missing = s_guide->FolderUtf8() + "/missing-1.png";
    EXPECT_FALSE(map->LoadMap(Wide(missing), &rect, &area));
    EXPECT_EQ(kBorderArgb, Pixel(30, 30));  // the old picture does not stay on the screen
    EXPECT_EQ(1, TraceCount("\"Open Image Error\" \"Can't open image - " + missing + "!\" icon=exclamation"));
    EXPECT_FALSE(map->LoadMap(Wide(s_guide->FolderUtf8() + "/missing-2.png"), &rect, &area));
    EXPECT_FALSE(map->LoadMap(Wide(missing), &rect, &area));
    EXPECT_FALSE(map->LoadMap(CString(), &rect, &area));
    EXPECT_EQ(1, TraceCount("Can't open image"));
    EXPECT_FALSE(map->m_bLoaded);
    EXPECT_EQ(nullptr, map->m_pCity);

    // A success ends the series; the next failure is reported again.
    ASSERT_TRUE(LoadGrid(u"Spread"));
    EXPECT_FALSE(map->LoadMap(Wide(missing), &rect, &area));
    EXPECT_EQ(2, TraceCount("Can't open image"));
}

TEST_F(AreaMapTest, AMapWhoseRectangleCannotPlaceAnythingIsRefused) {
    struct Case {
        const char* what;
        MapRect rect;
        bool reuse;  // the picture is loaded already
    };
    const Case cases[] = {
        {"no width", MapRect(10, 0, 10, 300), false},
        {"no height", MapRect(0, 40, 200, 40), false},
        {"no width, picture reused", MapRect(10, 0, 10, 300), true},
        {"not finite", MapRect(0, 0, 200, std::numeric_limits<double>::infinity()), false},
        {"not a number, picture reused", MapRect(std::numeric_limits<double>::quiet_NaN(), 0, 200, 300), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reuse) {
            ASSERT_TRUE(LoadGrid(u"Spread"));
        } else {
            ASSERT_TRUE(LoadGrid(u"Spread"));
            map->ResetMap();  // forget the picture, so the file is read again
        }
        map->m_pCity = City(u"Spread");
        const int before = TraceCount("Can't open image - !");
        const MapRect area(50, 100, 150, 150);
        EXPECT_FALSE(map->LoadMap(Wide(GridPath()), &c.rect, &area));
        // The picture is sound: the message names no file.
        EXPECT_EQ(before + 1, TraceCount("Can't open image - !"));
        EXPECT_FALSE(map->m_bLoaded);
        EXPECT_EQ(nullptr, map->m_pCity);
        Key(VK_RIGHT);
        Tap(120, 160);
        EXPECT_EQ(nullptr, map->m_pSelected);
    }
}

TEST_F(AreaMapTest, ADamagedDistrictIsToldAndOnlyAFaultyFileIsBlamed) {
    const std::string doc = s_guide->DocFolder();
    struct Case {
        const char16_t* district;
        bool shown;       // with the city's restaurants, zoomed to its area or, without one, to fit
        bool wholeMap;    // the district's rectangle was set aside
        const char* box;  // the message's text after "Can't open image - "; null: no message
        std::string told; // standard error, after the doc folder
    };
    // Values that are no coordinates or no name are the store's to tell, when it reads the table:
    // a map so damaged is left out (its district has no picture to show), a district so damaged
    // has no rectangle. The window tells what only it can find: a rectangle without width or
    // height, and a picture file that cannot be shown.
    const Case cases[] = {
        {u"Centre", true, false, nullptr, ""},
        {u"Unbounded", true, true, nullptr, ""},
        {u"Flat", true, true, nullptr, "/varlo.db: table district: row 6: its rectangle is empty\n"},
        {u"OffGrid", false, false, "!", ""},
        {u"Squashed", false, false, "!", "/varlo.db: table map: row 4: its rectangle is empty\n"},
        {u"Unnamed", false, false, "!", ""},
        {u"Lost", false, false, "/pic/map/missing.png!", "/pic/map/missing.png: table map: row 2: no such file\n"},
        {u"Garbled", false, false, "/pic/map/garbled.png!",
         "/pic/map/garbled.png: table map: row 6: not a picture in a format that can be read\n"},
    };
    const PlaceRecord* city = City(u"Spread");
    auto districtNamed = [&](const char16_t* name) -> const PlaceRecord* {
        for (bwPtrListNode* n = s_data->GetDistricts(city)->head; n; n = n->next) {
            auto* place = static_cast<const PlaceRecord*>(n->item);
            if (place->name && std::u16string(place->name) == name) return place;
        }
        return nullptr;
    };
    // The tables are read, and their damage told, before the cases.
    testing::internal::CaptureStderr();
    map->ShowDistrict(city, districtNamed(u"Centre"));
    testing::internal::GetCapturedStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(bwToUtf8(c.district));
        const PlaceRecord* district = districtNamed(c.district);
        ASSERT_NE(nullptr, district);
        map->ResetMap();  // the picture is read again
        AreaMapWnd_V::s_bLastLoadFailed = FALSE;
        trace.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.shown, map->ShowDistrict(city, district) != FALSE);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.told.empty() ? "" : doc + c.told, told);
        EXPECT_EQ(c.shown, map->m_bLoaded != FALSE);
        EXPECT_EQ(c.shown ? city : nullptr, map->m_pCity);
        if (c.box) {
            const std::string blamed = std::string(c.box) == "!" ? "!" : doc + c.box;
            EXPECT_EQ(1, TraceCount("\"Can't open image - " + blamed + "\"")) << blamed;
        } else {
            EXPECT_EQ(0, TraceCount("Can't open image"));
        }
        if (c.wholeMap) {
            EXPECT_FLOAT_EQ(map->GetFitZoom(), map->m_zoom);
            EXPECT_EQ(0, CountPixels(RECT{0, 0, 240, 320}, kOutlineArgb));
        }
        // The same damage again is not told twice.
        testing::internal::CaptureStderr();
        map->ResetMap();
        map->ShowDistrict(city, district);
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
    }
}

TEST_F(AreaMapTest, NothingHappensBeforeAPictureIsLoaded) {
    const TestMap fresh(s_data);
    EXPECT_EQ("0,0,0,0", ViewText(fresh.m_view));
    EXPECT_EQ(0, fresh.m_bmInfo.bmWidth);
    const std::string view = ViewText(map->m_view);
    map->CycleZoom();
    Command(ID_MAP_ZOOM_IN);
    Command(ID_MAP_ZOOM_OUT);
    Command(ID_MAP_ZOOM_FIT);
    map->ZoomToArea();
    Key(VK_LEFT);
    Key(VK_RETURN);
    Tap(120, 160);
    Drag(50, 50, 100, 120);
    EXPECT_EQ(view, ViewText(map->m_view));
    EXPECT_FLOAT_EQ(1.0f, map->m_zoom);
    EXPECT_FALSE(map->m_bZoomBanner);
    EXPECT_FALSE(map->m_bPopupShown);
    EXPECT_EQ(0, map->details);
    // Where the picture would be: the border's colour.
    EXPECT_EQ(kBorderArgb, Pixel(120, 160));
}

// ---------------------------------------------------------------------------------------------
// Zooming

TEST_F(AreaMapTest, BannerShowsThePercentageAndPausesOnTheDeviceClock) {
    const std::map<float, std::string> cases = {
        {4.0f, "Zooming: 25%"}, {1.0f, "Zooming: 100%"}, {0.5f, "Zooming: 200%"},
        {3.0f, "Zooming: 33%"}, {1.0f / 16.0f, "Zooming: 1600%"},
    };
    for (const auto& [zoom, text] : cases) {
        map->m_zoom = zoom;
        EXPECT_EQ(text, bwToUtf8(map->GetBannerText())) << zoom;
    }
    ASSERT_TRUE(LoadGrid(u"Spread"));
    CorePaintAll();
    map->CycleZoom();
    EXPECT_TRUE(map->m_bZoomBanner);
    const DWORD before = ClockNow();
    CorePaintAll();
    EXPECT_EQ(before + 300, ClockNow());
    EXPECT_FALSE(map->m_bZoomBanner);
}

TEST_F(AreaMapTest, FitZoomFollowsTheLongerSideInProportion) {
    struct Case {
        int w, h;
        float fit;
    };
    // Bordered sizes: 700 x 960 (taller than the screen's proportion: height decides),
    // 480 x 200 (wider: width decides).
    const Case cases[] = {{650, 910, 3.0f}, {430, 150, 2.0f}, {46, 78, 0.4f}};
    for (const Case& c : cases) {
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        EXPECT_FLOAT_EQ(c.fit, map->GetFitZoom()) << c.w << "x" << c.h;
        Command(ID_MAP_ZOOM_FIT);
        EXPECT_FLOAT_EQ(c.fit, map->m_zoom);
        const int bw = c.w + 50, bh = c.h + 50;
        EXPECT_EQ(ViewText(RECT{bw / 2 - 120, bh / 2 - 160, bw / 2 + 120, bh / 2 + 160}), ViewText(map->m_view));
    }
}

TEST_F(AreaMapTest, ZoomInFollowsTheLadder) {
    struct Case {
        int w, h;  // the picture, for the fit zoom
        float from;
        bool wrap;
        float to;
    };
    const Case cases[] = {
        {650, 910, 1.5f, false, 1.0f},  // fit 3.0, between rungs
        {650, 910, 0.5f, false, 0.5f},  // the bottom rung stays without the wrap flag
        {650, 910, 0.5f, true, 3.0f},   // and goes back to fit with it
        {650, 910, 4.0f, false, 3.0f},  // above fit: fit first
        {650, 910, 2.5f, false, 2.0f},
        {1350, 1870, 6.0f, false, 4.0f},  // fit 6.0
        {1350, 1870, 5.0f, false, 4.0f},
        {46, 78, 1.0f, false, 0.4f},  // fit 0.4, below the ladder
        {46, 78, 0.4f, true, 0.4f},
    };
    for (const Case& c : cases) {
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        map->m_zoom = c.from;
        map->m_bZoomWrap = c.wrap;
        map->m_bZoomBanner = FALSE;
        const RECT view = map->m_view;
        Command(ID_MAP_ZOOM_IN);
        EXPECT_FLOAT_EQ(c.to, map->m_zoom) << "fit of " << c.w << "x" << c.h << " from " << c.from;
        EXPECT_TRUE(map->m_bZoomBanner);  // also when the zoom stays
        EXPECT_EQ(ViewText(view), ViewText(map->m_view));
    }
}

TEST_F(AreaMapTest, CycleZoomGoesDownTheLadderAndWrapsToFit) {
    struct Case {
        int w, h;
        float start;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {1350, 1870, 6.0f, {4.0f, 2.0f, 1.0f, 0.5f, 6.0f, 4.0f}},
        {650, 910, 3.0f, {2.0f, 1.0f, 0.5f, 3.0f}},
        {46, 78, 1.0f, {0.4f, 0.4f, 0.4f}},
    };
    for (const Case& c : cases) {
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        map->m_zoom = c.start;
        for (float expected : c.steps) {
            map->CycleZoom();
            EXPECT_FLOAT_EQ(expected, map->m_zoom) << c.w << "x" << c.h;
        }
        EXPECT_TRUE(map->m_bZoomWrap);
    }
}

TEST_F(AreaMapTest, ZoomOutClimbsTheLadderAndReachesFitOnlyFromFourOrMore) {
    struct Case {
        int w, h;
        float from;
        float to;
        bool banner;
        bool centred;
    };
    const Case cases[] = {
        {250, 430, 2.0f, 4.0f, true, false},    // fit 1.5: the ladder passes it
        {250, 430, 4.0f, 4.0f, false, false},   // nothing at all
        {1350, 1870, 4.0f, 6.0f, true, true},   // fit 6.0, view centred
        {1350, 1870, 0.3f, 0.5f, true, false},
    };
    for (const Case& c : cases) {
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        map->m_zoom = c.from;
        map->m_view = RECT{10, 20, 250, 340};
        map->m_bZoomBanner = FALSE;
        Command(ID_MAP_ZOOM_OUT);
        EXPECT_FLOAT_EQ(c.to, map->m_zoom) << c.w << "x" << c.h << " from " << c.from;
        EXPECT_EQ(c.banner, map->m_bZoomBanner != FALSE);
        const int bw = c.w + 50, bh = c.h + 50;
        const RECT centred{bw / 2 - 120, bh / 2 - 160, bw / 2 + 120, bh / 2 + 160};
        EXPECT_EQ(ViewText(c.centred ? centred : RECT{10, 20, 250, 340}), ViewText(map->m_view));
    }
}

TEST_F(AreaMapTest, ZoomToAreaAddsATenthOnEachSide) {
    // Centre (50, 100)-(150, 150): picture {75, 175, 175, 225}, 100 x 50; with the margins
    // {65, 170, 185, 230}, wider than the window in proportion: zoom 120 / 240.
    ASSERT_TRUE(LoadGrid(u"Spread"));
    map->ZoomToArea();
    EXPECT_FLOAT_EQ(0.5f, map->m_zoom);
    EXPECT_EQ("5,40,245,360", ViewText(map->m_view));

    // 9 x 9 pixels: no margin; the zoom stops at its smallest value, centred on the area.
    ASSERT_TRUE(LoadGrid(u"Spread", MapRect(0, 0, 200, 300), MapRect(50, 100, 59, 109)));
    map->ZoomToArea();
    EXPECT_FLOAT_EQ(AreaMapWnd_V::kMinZoom, map->m_zoom);
    EXPECT_EQ(79, (map->m_view.left + map->m_view.right) / 2);
    EXPECT_EQ(220, (map->m_view.top + map->m_view.bottom) / 2);

    // A district without a rectangle of its own: the whole map, and no outline.
    ASSERT_TRUE(LoadGrid(u"Spread", MapRect(0, 0, 200, 300), MapRect()));
    map->ZoomToArea();
    EXPECT_FLOAT_EQ(350.0f / 320.0f, map->m_zoom);
    EXPECT_EQ("5,15,245,335", ViewText(map->m_view));
    EXPECT_EQ(0, CountPixels(RECT{0, 0, 240, 320}, kOutlineArgb));
}

TEST_F(AreaMapTest, ZoomToARubberBand) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Command(ID_MAP_ZOOM_RECT);
    ASSERT_TRUE(map->m_bZoomRectMode);
    // Client {10, 20, 50, 60} is picture {15, 35, 55, 75}: 40 x 40, so the height of the
    // window's proportion is 53 and the zoom 40 / 240.
    Drag(50, 60, 10, 20);
    EXPECT_FALSE(map->m_bZoomRectMode);
    EXPECT_FLOAT_EQ(40.0f / 240.0f, map->m_zoom);
    EXPECT_EQ("-85,-101,155,211", ViewText(map->m_view));

    // A tap in the mode only leaves it.
    Command(ID_MAP_ZOOM_RECT);
    const RECT view = map->m_view;
    Tap(100, 100);
    EXPECT_FALSE(map->m_bZoomRectMode);
    EXPECT_FLOAT_EQ(40.0f / 240.0f, map->m_zoom);
    EXPECT_EQ(ViewText(view), ViewText(map->m_view));
}

TEST_F(AreaMapTest, ZoomStaysWithinItsRange) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    const RECT tiny{100, 100, 101, 101}, huge{0, 0, 100000, 100000};
    map->ZoomToRect(&tiny);
    EXPECT_FLOAT_EQ(1.0f / 16.0f, map->m_zoom);
    map->ZoomToRect(&huge);
    EXPECT_FLOAT_EQ(4.0f, map->m_zoom);  // the larger of fit (1.09) and 4.0
}

TEST_F(AreaMapTest, ConversionsNeverDivideByZeroNorOverflow) {
    const RECT client{0, 0, 240, 320}, empty{7, 9, 7, 9}, onePixel{0, 0, 1, 1};
    const POINT far{2000000000, -2000000000}, some{50, 60};
    POINT out;
    AreaMapWnd_V::MapImageToClient(&out, &far, &client, &onePixel);
    EXPECT_EQ(INT_MAX, out.x);
    EXPECT_EQ(INT_MIN, out.y);
    AreaMapWnd_V::MapImageToClient(&out, &some, &client, &empty);
    EXPECT_EQ(0, out.x);
    EXPECT_EQ(0, out.y);
    AreaMapWnd_V::MapClientToImage(&out, &some, &empty, &client);
    EXPECT_EQ(0, out.x);
    EXPECT_EQ(0, out.y);

    // A map window of no size: zooming and painting change nothing and do not fail.
    ASSERT_TRUE(LoadGrid(u"Spread"));
    map->MoveWindow(0, 0, 0, 0);
    Pump();
    EXPECT_FLOAT_EQ(1.0f, map->GetFitZoom());
    map->CycleZoom();
    Command(ID_MAP_ZOOM_FIT);
    map->ZoomToArea();
    Key(VK_DOWN);
    CorePaintAll();
    EXPECT_GE(map->m_zoom, AreaMapWnd_V::kMinZoom);
    EXPECT_LE(map->m_zoom, AreaMapWnd_V::kLadderTop);
}

// ---------------------------------------------------------------------------------------------
// Panning and the arrow keys

TEST_F(AreaMapTest, ArrowKeysPanByTwentyClientPixels) {
    struct Case {
        float zoom;
        UINT key;
        int dx, dy;
    };
    const Case cases[] = {{1.0f, VK_RIGHT, 20, 0}, {2.0f, VK_LEFT, -40, 0}, {0.5f, VK_UP, 0, -10},
                          {0.5f, VK_DOWN, 0, 10}};
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadGrid(u"Spread"));
        map->m_pCity = nullptr;  // no restaurants: every key pans
        map->m_zoom = c.zoom;
        Key(c.key);
        EXPECT_EQ(ViewText(RECT{5 + c.dx, 15 + c.dy, 245 + c.dx, 335 + c.dy}), ViewText(map->m_view)) << c.zoom;
    }
}

TEST_F(AreaMapTest, PanStopsHalfTheShownSizeBeyondThePictureAndComesBack) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    map->m_pCity = nullptr;
    // Left: the shown part may start at -120 at most (half its width of 240).
    for (int i = 0; i < 10; ++i) Key(VK_LEFT);
    EXPECT_EQ(-115, map->m_view.left);
    Key(VK_RIGHT);
    EXPECT_EQ(-95, map->m_view.left);
    // Right: its right edge may reach 250 + 120.
    for (int i = 0; i < 20; ++i) Key(VK_RIGHT);
    EXPECT_EQ(365, map->m_view.right);
    Key(VK_LEFT);
    EXPECT_EQ(345, map->m_view.right);
    // Down: bottom up to 350 + 160.
    for (int i = 0; i < 20; ++i) Key(VK_DOWN);
    EXPECT_EQ(495, map->m_view.bottom);
}

TEST_F(AreaMapTest, DirectionConesIncludeTheirBounds) {
    using M = RestAreaMapWnd_C;
    struct Case {
        double dx, dy;
        int direction;
        BOOL inside;
    };
    const Case cases[] = {
        {1, 5, M::DIR_RIGHT, TRUE},      {1, 5.01, M::DIR_RIGHT, FALSE},  {-1, -5, M::DIR_LEFT, TRUE},
        {-1, -5.01, M::DIR_LEFT, FALSE}, {5, 1, M::DIR_UP, TRUE},         {5, 0.99, M::DIR_UP, FALSE},
        {-5, -1, M::DIR_DOWN, TRUE},     {-5, -0.99, M::DIR_DOWN, FALSE}, {-1, 0, M::DIR_LEFT, TRUE},
        {-1, 0, M::DIR_RIGHT, FALSE},    {-1, 0, M::DIR_UP, FALSE},       {-1, 0, M::DIR_DOWN, FALSE},
        {0, 3, M::DIR_UP, TRUE},         {0, 3, M::DIR_DOWN, FALSE},      {0, 3, M::DIR_LEFT, FALSE},
        {0, 3, M::DIR_RIGHT, FALSE},     {0, -3, M::DIR_DOWN, TRUE},      {1, 0, M::DIR_DOWN, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, M::IsInDirection(c.dx, c.dy, c.direction))
            << "(" << c.dx << ", " << c.dy << ") direction " << c.direction;
    for (int direction = 0; direction <= 4; ++direction) EXPECT_TRUE(M::IsInDirection(0, 0, direction));
}

TEST_F(AreaMapTest, ArrowKeysMoveTheSelectionToTheNearestInTheirCone) {
    struct Case {
        const char16_t* city;
        const char16_t* from;
        UINT key;
        std::vector<const char16_t*> path;  // selections after each press; null: the map panned
    };
    const Case cases[] = {
        // TooSteep is nearer but beyond slope 5; OnBound is on it.
        {u"Right", u"Anchor", VK_RIGHT, {u"OnBound", u"Far", nullptr}},
        // Shallow is nearer but below slope 0.2; UpBound is on it; Straight lies straight above.
        {u"Up", u"UpAnchor", VK_UP, {u"UpBound", u"Straight", nullptr}},
        // Straight above is in no side's cone.
        {u"Up", u"UpAnchor", VK_LEFT, {nullptr}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadGrid(c.city));
        RestaurantRecord* selected = Restaurant(c.city, c.from);
        map->m_pSelected = selected;
        for (const char16_t* next : c.path) {
            const RECT view = map->m_view;
            Key(c.key);
            if (next) {
                selected = Restaurant(c.city, next);
                EXPECT_EQ(bwToUtf8(next), bwToUtf8(GetName(map->m_pSelected)));
                EXPECT_EQ(ViewText(view), ViewText(map->m_view));
            } else {
                EXPECT_EQ(selected, map->m_pSelected);
                EXPECT_NE(ViewText(view), ViewText(map->m_view));
            }
        }
    }
}

TEST_F(AreaMapTest, ZoomToAreaSelectsTheRestaurantNearestTheCentre) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    map->ZoomToArea();
    // The nameless restaurant at (100, 150) is nearest to the area's centre (100, 125).
    ASSERT_NE(nullptr, map->m_pSelected);
    EXPECT_EQ(Restaurant(u"Spread", nullptr), map->m_pSelected);
    EXPECT_EQ(map->m_pSelected, Strip()->m_pRestaurant);
    // Its label is drawn empty: a box of the selected label's colour below the marker.
    // At zoom 0.5 the restaurant lies at client (120, 110).
    EXPECT_EQ(kSelectedArgb, Pixel(120, 110));
    EXPECT_GT(CountPixels(RECT{110, 117, 131, 135}, kSelectedLabelArgb), 0);
}

TEST_F(AreaMapTest, ASelectionKeptOutsideTheNewAreaGivesWayToTheRestaurantNearestTheCentre) {
    // Another district on the same picture: LoadMap keeps the selection, ZoomToArea must not leave
    // one that the new view does not show.
    struct Case {
        const char* what;
        const char16_t* kept;
        POINT at;  // its client point at zoom 1.0
        MapRect area;
        const char16_t* selected;  // null: none
    };
    const Case cases[] = {
        // Around (100, 245): Mill and Pier are as near; Mill comes first in the table.
        {"out of view, replaced", u"Gate", {80, 250}, MapRect(40, 200, 160, 290), u"Mill"},
        {"in view, kept", u"Pier", {160, 60}, MapRect(40, 200, 160, 290), u"Pier"},
        // Around (175, 130) no restaurant is in view.
        {"out of view, none to take its place", u"Gate", {80, 250}, MapRect(160, 120, 190, 140), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadGrid(u"Spread"));
        Tap(c.at.x, c.at.y);
        RestaurantRecord* kept = Restaurant(u"Spread", c.kept);
        ASSERT_EQ(kept, map->m_pSelected);
        const MapRect rect(0, 0, 200, 300);
        ASSERT_TRUE(map->LoadMap(Wide(GridPath()), &rect, &c.area));
        EXPECT_EQ(kept, map->m_pSelected);
        map->ZoomToArea();
        RestaurantRecord* expected = c.selected ? Restaurant(u"Spread", c.selected) : nullptr;
        EXPECT_EQ(expected, map->m_pSelected);
        EXPECT_EQ(expected, Strip()->m_pRestaurant);
        Key(VK_RETURN);
        EXPECT_EQ(expected ? 1 : 0, map->details);
        map->details = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// The pointer

TEST_F(AreaMapTest, TapSelectsAndPlacesTheStripAwayFromTheTap) {
    struct Case {
        int viewTop;  // puts Mill (picture y 75) at client y 75 - viewTop
        bool top;
        RECT strip;
    };
    const Case cases[] = {{-165, false, RECT{1, 259, 239, 319}}, {-166, true, RECT{1, 2, 239, 62}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadGrid(u"Spread"));
        map->m_view = RECT{5, c.viewTop, 245, c.viewTop + 320};
        Tap(80, 75 - c.viewTop);
        EXPECT_EQ(u"Mill", std::u16string(GetName(map->m_pSelected)));
        EXPECT_TRUE(map->m_bPopupShown);
        EXPECT_EQ(c.top, map->m_bPopupAtTop != FALSE);
        CRect shown;
        Strip()->GetWindowRect(&shown);
        EXPECT_TRUE(Strip()->IsWindowVisible());
        EXPECT_EQ(ViewText(c.strip), ViewText(shown));
        EXPECT_NE(std::string::npos, map->Dump().find(c.top ? "strip: top" : "strip: bottom"));
    }
}

TEST_F(AreaMapTest, TapsAndDragsElsewhereHideTheStripAndKeepTheSelection) {
    ASSERT_TRUE(LoadGrid(u"Tie"));
    // Two restaurants 4 map units either side of the tap: the earlier one in the table wins.
    Tap(120, 160);
    EXPECT_EQ(u"TieFirst", std::u16string(GetName(map->m_pSelected)));
    ASSERT_TRUE(map->m_bPopupShown);

    Tap(30, 30);  // nothing there
    EXPECT_FALSE(map->m_bPopupShown);
    EXPECT_FALSE(Strip()->IsWindowVisible());
    EXPECT_EQ(u"TieFirst", std::u16string(GetName(map->m_pSelected)));

    Tap(120, 160);
    ASSERT_TRUE(map->m_bPopupShown);
    // The picture follows the pointer: dragging right and down shows more of the left and top.
    Drag(100, 100, 130, 120);
    EXPECT_FALSE(map->m_bPopupShown);
    EXPECT_EQ("-25,-5,215,315", ViewText(map->m_view));
    EXPECT_EQ(u"TieFirst", std::u16string(GetName(map->m_pSelected)));
}

TEST_F(AreaMapTest, AQuickSecondPressAtTheSameSpotIsAPressToo) {
    // The map's class takes double clicks: a press 100 ms after one at the same spot comes as a
    // double click, and must tap, drag or draw a band all the same. Mill lies at client (80, 40)
    // in the view set below; a drag from (80, 60) down by 20 brings it under that start. The band
    // {80, 40, 200, 200} is 120 x 160 pixels: zoom 0.5.
    const DWORD quick = 100;
    struct Case {
        const char* name;
        std::function<void()> act;
        float zoom;
        const char* view;
        const char16_t* selected;
        bool strip;
    };
    const Case cases[] = {
        {"two drags from one point both pan",
         [&] {
             Drag(80, 60, 80, 80);
             Drag(80, 60, 80, 80, quick);
         },
         1.0f, "5,-5,245,315", u"", false},
        {"a tap right after a drag selects",
         [&] {
             Drag(80, 60, 80, 80);
             Tap(80, 60, quick);
         },
         1.0f, "5,15,245,335", u"Mill", true},
        {"a drag right after a tap pans",
         [&] {
             Tap(80, 40);
             Drag(80, 40, 80, 60, quick);
         },
         1.0f, "5,15,245,335", u"Mill", false},
        {"a band right after a tap zooms",
         [&] {
             Tap(80, 40);
             Command(ID_MAP_ZOOM_RECT);
             Drag(80, 40, 200, 200, quick);
         },
         0.5f, "25,-5,265,315", u"Mill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadGrid(u"Spread"));
        map->m_pSelected = nullptr;
        map->m_view = RECT{5, 35, 245, 355};
        c.act();
        EXPECT_FLOAT_EQ(c.zoom, map->m_zoom);
        EXPECT_EQ(c.view, ViewText(map->m_view));
        EXPECT_EQ(std::u16string(c.selected),
                  map->m_pSelected ? std::u16string(GetName(map->m_pSelected)) : std::u16string());
        EXPECT_EQ(c.strip, map->m_bPopupShown != FALSE);
        EXPECT_FALSE(map->m_bZoomRectMode);
    }
}

TEST_F(AreaMapTest, TheTapBoxReachesEightPixelsAroundTheTap) {
    // Mill (60, 250) lies at client (80, 60); no other restaurant lies within 30 pixels of it. A
    // tap 8 pixels away puts it on the box's edge, which is inside.
    struct Case {
        int dx, dy;
        bool selects;
    };
    const Case cases[] = {{8, 0, true},   {-8, 0, true},  {0, 8, true},   {0, -8, true}, {8, -8, true},
                          {-8, 8, true},  {9, 0, false},  {-9, 0, false}, {0, 9, false}, {0, -9, false},
                          {9, 9, false}};
    RestaurantRecord* mill = Restaurant(u"Spread", u"Mill");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        ASSERT_TRUE(LoadGrid(u"Spread"));
        map->m_pSelected = nullptr;
        Tap(80 + c.dx, 60 + c.dy);
        EXPECT_EQ(c.selects ? mill : nullptr, map->m_pSelected);
        EXPECT_EQ(c.selects, map->m_bPopupShown != FALSE);
    }
}

TEST_F(AreaMapTest, ZoomingInClosesInOnTheSelection) {
    struct Case {
        const char16_t* selected;  // null: none
        float from;
        POINT centre;  // the view's centre afterwards, in picture pixels
    };
    const Case cases[] = {
        {u"Pier", 1.0f, {165, 75}},   // (140, 250)
        {u"Gate", 2.0f, {85, 265}},   // (60, 60)
        {nullptr, 1.0f, {125, 175}},  // the centre stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected ? bwToUtf8(c.selected) : "none");
        ASSERT_TRUE(LoadGrid(u"Spread"));
        RestaurantRecord* selected = c.selected ? Restaurant(u"Spread", c.selected) : nullptr;
        map->m_pSelected = selected;
        map->m_zoom = c.from;
        Command(ID_MAP_ZOOM_IN);
        EXPECT_GT(c.from, map->m_zoom);
        EXPECT_EQ(c.centre.x, (map->m_view.left + map->m_view.right) / 2);
        EXPECT_EQ(c.centre.y, (map->m_view.top + map->m_view.bottom) / 2);
        if (selected) {
            EXPECT_EQ(selected, map->m_pSelected);
        }
    }
}

TEST_F(AreaMapTest, EnterOpensTheDetailOfTheSelectionOnlyAndIsAlwaysConsumed) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Key(VK_RETURN);
    EXPECT_EQ(0, map->details);
    EXPECT_EQ(0, map->defaultKeys);  // consumed without a selection too
    Tap(80, 60);  // Mill
    ASSERT_NE(nullptr, map->m_pSelected);
    Tap(30, 30);  // the strip goes, the selection stays
    Key(VK_RETURN);
    EXPECT_EQ(1, map->details);
    EXPECT_EQ(0, map->defaultKeys);
    // An arrow key goes on to the default handling after its pan: the count sees such keys.
    Key(VK_LEFT);
    EXPECT_EQ(1, map->defaultKeys);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(AreaMapTest, MarkersLieWhereTheProjectionPutsThem) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    // Client pixels of (x, y) at zoom 1.0: (x + 20, 310 - y).
    const POINT markers[] = {{80, 60}, {160, 60}, {120, 160}, {80, 250}, {160, 250}};
    for (const POINT& p : markers) EXPECT_EQ(kMarkerArgb, Pixel(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(mapguide::kPictureArgb, Pixel(80, 40));
    map->m_pSelected = Restaurant(u"Spread", u"Pier");
    map->Invalidate(FALSE);
    EXPECT_EQ(kSelectedArgb, Pixel(160, 60));
    EXPECT_EQ(kMarkerArgb, Pixel(80, 60));
    // The area's outline: picture {75, 175, 175, 225} is client {70, 160, 170, 210}.
    EXPECT_EQ(kOutlineArgb, Pixel(70, 185));
    EXPECT_EQ(kOutlineArgb, Pixel(170, 185));
    EXPECT_EQ(kOutlineArgb, Pixel(100, 210));
}

TEST_F(AreaMapTest, BeyondThePictureTheBorderGoesOn) {
    struct Case {
        const char* what;
        int w, h;      // the picture
        UINT key;      // pressed ten times, or 0
        UINT command;  // or 0
        POINT beyond;  // a client pixel beyond the bordered picture
    };
    const Case cases[] = {
        {"panned left to the limit", 200, 300, VK_LEFT, 0, {10, 160}},
        {"panned down to the limit", 200, 300, VK_DOWN, 0, {120, 310}},
        {"a wide picture at the fit zoom", 430, 150, 0, ID_MAP_ZOOM_FIT, {120, 10}},
        {"zoomed out beyond the picture", 200, 300, 0, ID_MAP_ZOOM_OUT, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(Wide(SizedPicture(c.w, c.h)), &rect, &area));
        if (c.key)
            for (int i = 0; i < 10; ++i) Key(c.key);
        if (c.command) Command(c.command);
        RECT shown;
        map->GetShownRect(&shown);
        POINT picture;
        AreaMapWnd_V::MapClientToImage(&picture, &c.beyond, &map->m_client, &shown);
        ASSERT_TRUE(picture.x < 0 || picture.y < 0 || picture.x >= c.w + 50 || picture.y >= c.h + 50);
        EXPECT_EQ(kBorderArgb, Pixel(c.beyond.x, c.beyond.y));
    }
}

TEST_F(AreaMapTest, LabelsShowUpToZoomTwoWhenAskedFor) {
    struct Case {
        float zoom;
        bool labelsOn;
        bool shown;
    };
    const Case cases[] = {{2.0f, true, true}, {2.01f, true, false}, {2.0f, false, false}, {1.0f, true, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadGrid(u"Spread"));
        map->m_zoom = c.zoom;
        if (c.labelsOn != (map->m_bShowLabels != FALSE)) Command(ID_MAP_LABELS);
        // Below every marker of the client's upper half.
        const int n = CountPixels(RECT{0, 0, 240, 160}, kLabelArgb);
        EXPECT_EQ(c.shown, n > 0) << "zoom " << c.zoom << " labels " << c.labelsOn;
    }
}

TEST_F(AreaMapTest, NothingIsAskedForOutsideTheMapRectangle) {
    // Shown part wholly inside the left border: map x from -20 to -5. The restaurant on the
    // map's left edge must not make the selected one (in the border) appear.
    ASSERT_TRUE(LoadGrid(u"Edge"));
    map->m_pSelected = Restaurant(u"Edge", u"Beyond");
    map->m_zoom = 1.0f / 16.0f;
    map->m_view = RECT{-108, 15, 132, 335};  // centre (12, 175): picture x 5..20
    map->Invalidate(FALSE);
    EXPECT_EQ(0, CountPixels(RECT{0, 0, 240, 320}, kSelectedArgb));
    // Nearer to the map: the edge restaurant is in view and the selected one is drawn.
    map->m_view = RECT{-100, 15, 140, 335};  // centre (20, 175): picture x 13..28
    map->Invalidate(FALSE);
    EXPECT_GT(CountPixels(RECT{0, 0, 240, 320}, kSelectedArgb), 0);
}

TEST_F(AreaMapTest, DumpDescribesTheMap) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Command(ID_MAP_LABELS);
    Tap(80, 60);
    const std::string dump = map->Dump();
    EXPECT_NE(std::string::npos, dump.find("map: path=" + GridPath() + " loaded=1")) << dump;
    EXPECT_NE(std::string::npos, dump.find("zoom=1 view=5,15,245,335 labels=on rectmode=off")) << dump;
    EXPECT_NE(std::string::npos, dump.find("strip: bottom rect=1,259,239,319 restaurant=11 bar=none\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("selected: 11 name=Mill")) << dump;
}

// ---------------------------------------------------------------------------------------------
// The strip

TEST_F(AreaMapTest, RatingIconsByRating) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const std::map<int, int> widths = {{0, 0}, {1, 16}, {2, 35}, {3, 54}, {4, 54}, {5, 54}, {6, 0}, {-1, 0}};
    for (const auto& [rating, width] : widths) EXPECT_EQ(width, Strip()->DrawRatingIcons(&dc, rating, 0, 0));
}

TEST_F(AreaMapTest, StripShowsRatingIconsBesideRatedNamesOnly) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Tap(80, 60);  // Mill, unrated: the strip at the bottom
    ASSERT_EQ(u"Mill", std::u16string(GetName(map->m_pSelected)));
    const RECT bottom{0, 259, 240, 320}, top{0, 0, 240, 64};
    EXPECT_GT(CountPixels(bottom, kSelectedLabelArgb), 1000);  // the pale yellow ground
    EXPECT_EQ(0, CountPixels(bottom, kThumbArgb));

    Tap(80, 250);  // Gate, rated 3, low on the screen: the strip at the top
    ASSERT_EQ(u"Gate", std::u16string(GetName(map->m_pSelected)));
    EXPECT_GT(CountPixels(top, kThumbArgb), 0);
}

TEST_F(AreaMapTest, StripShowsTheSelectionMeasuredAtTheSizeItIsShownAt) {
    // Each case ends with the strip shown. It must have painted the selected restaurant, and its
    // bar must span the content that paint laid out: none when the content fits.
    struct Case {
        const char* what;
        std::function<void()> steps;
    };
    const Case cases[] = {
        // The strip's first content is measured before the strip has a size.
        {"the first strip, short", [&] { Tap(80, 250); }},  // Gate, at the top
        {"the first strip, long", [&] { Tap(160, 250); }},  // Lantern & Pot
        {"after zooming to the area", [&] {
             map->ZoomToArea();
             Tap(120, 110);
         }},
        // Mill to Pier: the same bar, so only the strip's own repaint shows the new one.
        {"moved by an arrow key", [&] {
             Tap(80, 60);
             Key(VK_RIGHT);
         }},
        {"moved by an arrow key, long to short", [&] {
             Tap(160, 250);
             Key(VK_LEFT);
         }},
        // The screen turns: the strip's width changes under a long entry.
        {"a turn of the screen", [&] {
             Tap(160, 250);
             CorePaintAll();
             ASSERT_TRUE(CoreRotateScreen());
             map->MoveWindow(0, 0, 320, 240);
         }},
        {"a turn of the screen and back", [&] {
             ASSERT_TRUE(CoreRotateScreen());
             map->MoveWindow(0, 0, 320, 240);
             Tap(200, 210);  // Lantern & Pot, at the top
             CorePaintAll();
             ASSERT_TRUE(CoreRotateScreen());
             map->MoveWindow(0, 0, 240, 320);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh map: the strip has never been shown.
        map.reset();
        map = std::make_unique<TestMap>(s_data);
        ASSERT_TRUE(map->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 240, 320), &parent,
                                IDC_AREA_MAP));
        map->SetFocus();
        Pump();
        ASSERT_TRUE(LoadGrid(u"Spread"));
        c.steps();
        Pump();
        CorePaintAll();
        ASSERT_TRUE(map->m_bPopupShown);
        ASSERT_NE(nullptr, map->m_pSelected);
        CRect client;
        Strip()->GetClientRect(&client);
        const int content = Strip()->ContentHeight();
        const std::string bar = content > client.Height() ? "bar=0.." + std::to_string(content) : "bar=none";
        const std::string dump = map->Dump();
        EXPECT_NE(std::string::npos,
                  dump.find(" restaurant=" + std::to_string(map->m_pSelected->id) + " " + bar + "\n"))
            << dump;
        EXPECT_EQ(0, Strip()->ScrollPos());
        if (CoreGetScreen()->width != 240) {
            ASSERT_TRUE(CoreRotateScreen());
        }
    }
}

// Where the strip puts its lines: the name at the client's left plus the average character width
// A, in its own font; the rating icons one pixel below its top, A right of its single-line width;
// each labelled line a further A in, the first N + N/4 below the name's top (N the name's
// height), its value A/2 right of the label, and the next line below the value.
TEST_F(AreaMapTest, StripPutsItsLinesWhereTheirRulesSay) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Tap(80, 250);  // Gate: rated 3, a cuisine and an address, each on one line
    RestaurantRecord* gate = map->m_pSelected;
    ASSERT_EQ(u"Gate", std::u16string(GetName(gate)));
    CorePaintAll();

    CClientDC dc(Strip());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int A = tm.tmAveCharWidth;
    auto font = [&](CFont& f, int tenths, int weight) {
        LOGFONT lf{};
        lf.lfHeight = tenths;
        lf.lfWeight = weight;
        const char16_t face[] = u"Times New Roman";
        std::copy(std::begin(face), std::end(face), lf.lfFaceName);
        ASSERT_TRUE(f.CreatePointFontIndirect(&lf, &dc));
    };
    CFont nameFont, labelFont, valueFont;
    font(nameFont, 100, FW_BOLD);
    font(labelFont, 70, FW_BOLD);
    font(valueFont, 70, FW_NORMAL);
    auto extent = [&](CFont& f, const char16_t* text) {
        CFont* old = dc.SelectObject(&f);
        const CSize size = dc.GetTextExtent(CString(text));
        dc.SelectObject(old);
        return size;
    };
    CString cuisine, address;
    cuisine.LoadString(IDS_LABEL_CUISINE);
    address.LoadString(IDS_LABEL_ADDRESS);
    const int N = extent(nameFont, GetName(gate)).cy;
    const int valueHeight = extent(valueFont, gate->GetCuisine()).cy;
    const int line1 = N + N / 4, line2 = line1 + valueHeight;

    POINT origin{0, 0};
    Strip()->ClientToScreen(&origin);
    struct Part {
        const char* what;
        CFont* font;  // null: the rating icon
        const char16_t* text;
        uint32_t argb;
        int x, y;  // where the part is drawn, in the strip's client
    };
    const Part parts[] = {
        {"name", &nameFont, GetName(gate), 0xFF800000, A, 0},
        {"rating", nullptr, nullptr, 0xFF5C3B16, A + extent(nameFont, GetName(gate)).cx + A, 1},
        {"cuisine label", &labelFont, cuisine, 0xFF000000, 2 * A, line1},
        {"cuisine", &valueFont, gate->GetCuisine(), 0xFF000000, 2 * A + extent(labelFont, cuisine).cx + A / 2, line1},
        {"address label", &labelFont, address, 0xFF000000, 2 * A, line2},
        {"address", &valueFont, gate->GetAddress(), 0xFF000000, 2 * A + extent(labelFont, address).cx + A / 2,
         line2},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        // The part's own ink, drawn alone at (0, 0) on the strip's ground: where it begins. The
        // rating icon's outline begins at its top-left corner.
        POINT ink{0, 0};
        SIZE size{16, 16};
        if (p.font) {
            size = extent(*p.font, p.text);
            ink = InkOrigin(*p.font, p.text, size, p.argb);
            ASSERT_GE(ink.x, 0);
        }
        const RECT where{origin.x + p.x, origin.y + p.y, origin.x + p.x + size.cx, origin.y + p.y + size.cy};
        // The name and the icon are searched around their rectangles, as nothing else has their
        // colours; the black lines from a pixel left of theirs and from their tops, where the
        // line above ends. A part drawn a pixel off shows either way.
        const int margin = p.argb == 0xFF000000 ? 0 : 4;
        const RECT found =
            InkBox(RECT{where.left - 1 - margin, where.top - margin, where.right + 4, where.bottom}, p.argb);
        EXPECT_EQ(where.left + ink.x, found.left);
        EXPECT_EQ(where.top + ink.y, found.top);
    }
}

TEST_F(AreaMapTest, StripScrollRangeFollowsANewRestaurantAtOnce) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Tap(80, 60);  // Mill: a short content
    CorePaintAll();
    const int shortContent = Strip()->ContentHeight();
    CRect client;
    Strip()->GetClientRect(&client);
    EXPECT_LT(shortContent, client.Height());
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    Strip()->GetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(0, info.nMax);

    // The long one: the scroll bar is right before the strip has painted it.
    Tap(160, 250);
    ASSERT_EQ(u"Lantern & Pot", std::u16string(GetName(map->m_pSelected)));
    Strip()->GetScrollInfo(SB_VERT, &info);
    const int content = Strip()->ContentHeight();
    Strip()->GetClientRect(&client);
    EXPECT_GT(content, client.Height());
    EXPECT_EQ(content, info.nMax);
    EXPECT_EQ(client.Height(), (int)info.nPage);
    CorePaintAll();
    EXPECT_EQ(content, Strip()->ContentHeight());  // the paint agrees

    // Paging stops at the content's end and at the top; the arrows move by the line step.
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(content - client.Height(), Strip()->ScrollPos());
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEUP);
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEUP);
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(0, Strip()->ScrollPos());
    Strip()->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_GT(Strip()->LineStep(), 0);
    EXPECT_EQ(Strip()->LineStep(), Strip()->ScrollPos());
    // A size change puts the content back at the top.
    Strip()->SetWindowPos(nullptr, 0, 0, 200, 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(0, Strip()->ScrollPos());
}

// The same restaurant in the same strip is laid out the same way whatever the strip showed
// before: after one that needed the bar and after one that did not. Strips of every width from
// narrow to the screen's: at some, the restaurant fits across the whole width but not beside a bar.
TEST_F(AreaMapTest, StripLaysARestaurantOutTheSameWayAfterAnyOther) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    RestaurantRecord* gate = Restaurant(u"Spread", u"Gate");
    RestaurantRecord* lantern = Restaurant(u"Spread", u"Lantern & Pot");  // always taller than the strip
    RestaurantRecord* mill = Restaurant(u"Spread", u"Mill");              // a name alone
    ASSERT_TRUE(gate && lantern && mill);
    struct Layout {
        int clientWidth, content, barMax;
        bool operator==(const Layout&) const = default;
    };
    auto show = [&](RestaurantRecord* before) {
        Strip()->SetRestaurant(before);
        Strip()->SetRestaurant(gate);
        CRect client;
        Strip()->GetClientRect(&client);
        int low = 0, high = 0;
        Strip()->GetScrollRange(SB_VERT, &low, &high);
        return Layout{client.Width(), Strip()->ContentHeight(), high};
    };
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    std::map<int, Layout> byWidth;
    for (int width = 60; width <= 240; ++width) {
        SCOPED_TRACE("strip " + std::to_string(width) + " wide");
        Strip()->MoveWindow(0, 0, width, 60);
        const Layout afterShort = show(mill);
        const Layout afterLong = show(lantern);
        EXPECT_EQ(afterShort, afterLong) << "after the short one: client " << afterShort.clientWidth << ", content "
                                         << afterShort.content << ", bar to " << afterShort.barMax
                                         << "; after the long one: client " << afterLong.clientWidth << ", content "
                                         << afterLong.content << ", bar to " << afterLong.barMax;
        byWidth[width] = afterShort;
    }
    // Widths at which Gate fits without the bar, while a strip a bar narrower needs one.
    int tried = 0;
    for (const auto& [width, layout] : byWidth) {
        const auto narrower = byWidth.find(width - bar);
        tried += layout.barMax == 0 && narrower != byWidth.end() && narrower->second.barMax > 0;
    }
    EXPECT_GT(tried, 0);
}

// ---------------------------------------------------------------------------------------------
// Panning repaints what a fresh draw shows

// A picture of pseudo-random pixels, written once; the default size is odd on both sides, so
// that blocks of two and four pixels straddle its edges.
std::string NoisePicture(const std::string& folder, int w = 203, int h = 297) {
    const std::string path = folder + "/sizes/noise" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    if (!std::filesystem::exists(path)) {
        std::vector<uint32_t> pixels((size_t)w * h);
        uint32_t state = 12345;
        for (uint32_t& p : pixels) {
            state = state * 1664525u + 1013904223u;
            p = 0xFF000000u | (state >> 8);
        }
        HBITMAP bitmap = GdiCreateBitmapFromPixels(w, h, pixels.data());
        std::filesystem::create_directories(folder + "/sizes");
        EXPECT_TRUE(bitmap && GdiSaveBitmapPng(bitmap, path.c_str()));
        if (bitmap) DeleteObject(bitmap);
    }
    return path;
}

// The bordered picture's channels summed over rectangles, so that any block's average, as a
// stretch takes it, comes at once.
class BlockAverages {
public:
    BlockAverages(const uint32_t* pixels, int w, int h) : m_w(w), m_h(h) {
        for (auto& s : m_sums) s.assign((size_t)(w + 1) * (h + 1), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    At(c, x + 1, y + 1) = ((pixels[(size_t)y * w + x] >> (8 * c)) & 0xFF) + At(c, x, y + 1) +
                                          At(c, x + 1, y) - At(c, x, y);
    }
    // The rounded average of the block's pixels that lie in the picture; the border's colour
    // (what the window shows beyond the picture) when none do.
    uint32_t Average(long long x0, long long y0, long long x1, long long y1) const {
        x0 = std::max(x0, 0LL), y0 = std::max(y0, 0LL);
        x1 = std::min(x1, (long long)m_w), y1 = std::min(y1, (long long)m_h);
        if (x0 >= x1 || y0 >= y1) return kBorderArgb;
        const uint64_t count = (uint64_t)((x1 - x0) * (y1 - y0));
        uint32_t argb = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const uint64_t sum = At(c, (int)x1, (int)y1) - At(c, (int)x0, (int)y1) - At(c, (int)x1, (int)y0) +
                                 At(c, (int)x0, (int)y0);
            argb |= (uint32_t)((sum + count / 2) / count) << (8 * c);
        }
        return argb;
    }

private:
    uint64_t& At(int c, int x, int y) { return m_sums[c][(size_t)y * (m_w + 1) + x]; }
    uint64_t At(int c, int x, int y) const { return m_sums[c][(size_t)y * (m_w + 1) + x]; }
    int m_w, m_h;
    std::vector<uint64_t> m_sums[3];
};

// The picture pixels [first, last) that client pixel i of `client` stands for on one axis of a
// stretch of `shown` picture pixels from `edge`: its share when shrinking, else the pixel under
// its centre.
struct Block {
    long long first, last;
};
Block StretchBlock(long long i, long long client, long long edge, long long shown) {
    if (shown > client) return Block{edge + i * shown / client, edge + (i + 1) * shown / client};
    const long long at = edge + (2 * i + 1) * shown / (2 * client);
    return Block{at, at + 1};
}
// The blocks at most one picture pixel away from `b`: on a shrinking axis each end moved by up to
// a pixel, on an enlarging one the pixel moved.
std::vector<Block> BlocksNear(Block b, bool shrinking) {
    std::vector<Block> near;
    if (!shrinking) {
        for (long long d = -1; d <= 1; ++d) near.push_back(Block{b.first + d, b.last + d});
        return near;
    }
    for (long long d0 = -1; d0 <= 1; ++d0)
        for (long long d1 = -1; d1 <= 1; ++d1)
            if (b.last + d1 > b.first + d0) near.push_back(Block{b.first + d0, b.last + d1});
    return near;
}

// The map's screen, and how many of its pixels show neither the block that a fresh stretch of
// the shown part gives them nor one at most a picture pixel away from it.
struct FrameCheck {
    int fresh = 0;   // pixels other than the fresh stretch's
    int beyond = 0;  // pixels farther than the rule allows
    POINT first{-1, -1};
};
FrameCheck CheckFrame(const TestMap& map, POINT origin, const BlockAverages& sums) {
    FrameCheck check;
    RECT shown;
    map.GetShownRect(&shown);
    const long long cw = map.m_client.right - map.m_client.left, ch = map.m_client.bottom - map.m_client.top;
    const long long sw = (long long)shown.right - shown.left, sh = (long long)shown.bottom - shown.top;
    std::vector<std::vector<Block>> columns, rows;  // the fresh block first, then those near it
    for (long long x = 0; x < cw; ++x) {
        const Block b = StretchBlock(x, cw, shown.left, sw);
        columns.push_back({b});
        for (const Block& n : BlocksNear(b, sw > cw)) columns.back().push_back(n);
    }
    for (long long y = 0; y < ch; ++y) {
        const Block b = StretchBlock(y, ch, shown.top, sh);
        rows.push_back({b});
        for (const Block& n : BlocksNear(b, sh > ch)) rows.back().push_back(n);
    }
    // The block that last matched in each column and row is tried first: a frame copied from
    // another scaling of the picture keeps one block per column and one per row.
    std::vector<size_t> columnHit((size_t)cw, 0), rowHit((size_t)ch, 0);
    GdiSurface* screen = CoreGetScreen();
    for (long long y = 0; y < ch; ++y)
        for (long long x = 0; x < cw; ++x) {
            const uint32_t shot =
                screen->pixels[(size_t)(origin.y + y) * (size_t)screen->width + (size_t)(origin.x + x)] | 0xFF000000u;
            const auto& cx = columns[(size_t)x];
            const auto& cy = rows[(size_t)y];
            if (shot != sums.Average(cx[0].first, cy[0].first, cx[0].last, cy[0].last)) ++check.fresh;
            size_t& hx = columnHit[(size_t)x];
            size_t& hy = rowHit[(size_t)y];
            if (shot == sums.Average(cx[hx].first, cy[hy].first, cx[hx].last, cy[hy].last)) continue;
            bool near = false;
            for (size_t i = 0; i < cx.size() && !near; ++i)
                for (size_t j = 0; j < cy.size() && !near; ++j)
                    if (shot == sums.Average(cx[i].first, cy[j].first, cx[i].last, cy[j].last)) {
                        near = true;
                        hx = i;
                        hy = j;
                    }
            if (!near && check.beyond++ == 0) check.first = POINT{(LONG)x, (LONG)y};
        }
    return check;
}

TEST_F(AreaMapTest, APannedFrameIsWithinAPixelOfAFreshDraw) {
    struct Case {
        const char* what;
        float zoom;  // 0: the fit zoom
        int larger;  // the view's size beyond the client's, as a zoom to an area may leave it
        bool large;  // also over a picture larger than a copy's band, so that the band moves
    };
    const Case cases[] = {
        {"enlarged twice", 0.5f, 0, false},
        {"enlarged twice, the view two pixels larger", 0.5f, 2, true},
        {"enlarged by a third", 0.75f, 0, true},
        {"the picture's size, the view two pixels larger", 1.0f, 2, false},
        {"shrunk twice", 2.0f, 0, false},
        {"shrunk twice, the view a pixel larger", 2.0f, 1, true},
        {"between whole zooms", 2.5f, 0, false},
        {"shrunk 2.875 times", 2.875f, 0, true},
        {"shrunk three times", 3.0f, 0, false},
        {"shrunk four times", 4.0f, 0, false},
        {"shrunk four times, the view two pixels larger", 4.0f, 2, false},
        {"the fit zoom", 0.0f, 0, false},
    };
    // Keys and drags of every size, out to the pan's limits beyond the picture on each side, and
    // the view moved by a picture pixel (as a new layout of the window may move it).
    enum Kind { KEY, DRAG, SHIFT };
    struct Move {
        Kind kind;
        UINT key;  // pressed `times` times
        int times, dx, dy;  // a drag from the middle, or the view's shift
    };
    const Move moves[] = {{KEY, VK_LEFT, 1, 0, 0},   {KEY, VK_UP, 2, 0, 0},    {DRAG, 0, 0, 7, 3},
                          {DRAG, 0, 0, 1, 0},        {DRAG, 0, 0, 0, -1},      {SHIFT, 0, 0, 1, 0},
                          {KEY, VK_RIGHT, 12, 0, 0}, {KEY, VK_DOWN, 12, 0, 0}, {SHIFT, 0, 0, 0, -1},
                          {DRAG, 0, 0, -33, 45},     {KEY, VK_LEFT, 30, 0, 0}, {KEY, VK_UP, 30, 0, 0},
                          {DRAG, 0, 0, 60, 60}};
    // A picture smaller than the band a copy keeps, and one larger, over which the band moves.
    for (const SIZE size : {SIZE{203, 297}, SIZE{901, 1203}}) {
        const bool large = size.cx > 203;
        const CString path = Wide(NoisePicture(s_guide->FolderUtf8(), size.cx, size.cy));
        const MapRect rect(0, 0, 100, 100), area;  // no city and no area: the frame is the picture
        ASSERT_TRUE(map->LoadMap(path, &rect, &area));
        BITMAP info{};
        map->m_bitmap.GetBitmap(&info);
        const BlockAverages sums(static_cast<const uint32_t*>(info.bmBits), info.bmWidth, info.bmHeight);
        for (const Case& c : cases) {
            if (large && !c.large) continue;
            SCOPED_TRACE(std::string(c.what) + ", picture " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
            ASSERT_TRUE(map->LoadMap(path, &rect, &area));
            const RECT client = map->m_client;
            const int cw = client.right - client.left, ch = client.bottom - client.top;
            const int bw = map->m_bmInfo.bmWidth, bh = map->m_bmInfo.bmHeight;
            map->m_zoom = c.zoom > 0.0f ? c.zoom : map->GetFitZoom();
            const int vw = cw + c.larger, vh = ch + c.larger;
            map->m_view = RECT{bw / 2 - vw / 2, bh / 2 - vh / 2, bw / 2 - vw / 2 + vw, bh / 2 - vh / 2 + vh};
            map->Invalidate(FALSE);
            POINT origin{0, 0};
            map->ClientToScreen(&origin);

            int fresh = 0;  // before the view's first shift off the blocks
            bool shifted = false;
            for (size_t m = 0; m <= std::size(moves); ++m) {
                SCOPED_TRACE("after move " + std::to_string(m));
                if (m > 0) {
                    const Move& move = moves[m - 1];
                    if (move.kind == KEY) {
                        for (int i = 0; i < move.times; ++i) Key(move.key);
                    } else if (move.kind == DRAG) {
                        Drag(120, 160, 120 + move.dx, 160 + move.dy);
                    } else {
                        ::OffsetRect(&map->m_view, move.dx, move.dy);
                        map->Invalidate(FALSE);
                    }
                }
                CorePaintAll();
                const FrameCheck check = CheckFrame(*map, origin, sums);
                RECT shown;
                map->GetShownRect(&shown);
                EXPECT_EQ(0, check.beyond) << "first at client " << check.first.x << "," << check.first.y
                                           << ", shown " << ViewText(shown);
                shifted = shifted || (m > 0 && moves[m - 1].kind == SHIFT);
                if (!shifted) fresh += check.fresh;
                // Copies of this scale, each a band of at most three clients each way, together at
                // most sixteen clients.
                const bool plain = shown.right - shown.left == cw && shown.bottom - shown.top == ch;
                EXPECT_EQ(plain, map->m_copies.empty());
                EXPECT_LE(map->m_copies.size(), TestMap::kMaxCopies);
                long long held = 0;
                for (const auto& copy : map->m_copies) {
                    BITMAP copyInfo{};
                    ASSERT_TRUE(copy.bitmap.GetSafeHandle());
                    copy.bitmap.GetBitmap(&copyInfo);
                    EXPECT_EQ(copy.blocks.right - copy.blocks.left, copyInfo.bmWidth);
                    EXPECT_EQ(copy.blocks.bottom - copy.blocks.top, copyInfo.bmHeight);
                    EXPECT_LE(copyInfo.bmWidth, 3 * cw);
                    EXPECT_LE(copyInfo.bmHeight, 3 * ch);
                    held += (long long)copyInfo.bmWidth * copyInfo.bmHeight;
                }
                EXPECT_LE(held, 16LL * cw * ch);
            }
            // At the whole zooms every key and drag moves by whole blocks: until the view is shifted
            // by a picture pixel the frame is the fresh one.
            if (c.larger == 0 && (c.zoom == 0.5f || c.zoom == 2.0f || c.zoom == 4.0f)) {
                EXPECT_EQ(0, fresh);
            }
        }
    }
    // A new zoom and a new picture drop the copies of the old.
    map->m_zoom = 2.0f;
    map->Invalidate(FALSE);
    CorePaintAll();
    ASSERT_FALSE(map->m_copies.empty());
    EXPECT_EQ(map->m_copyShown.cx, (map->m_client.right - map->m_client.left) * 2);
    Command(ID_MAP_ZOOM_IN);
    CorePaintAll();
    EXPECT_TRUE(map->m_copies.empty());  // zoom 1.0: a plain copy of the picture
    map->m_zoom = 2.0f;
    map->Invalidate(FALSE);
    CorePaintAll();
    ASSERT_FALSE(map->m_copies.empty());
    ASSERT_TRUE(LoadGrid(u"Spread"));
    EXPECT_TRUE(map->m_copies.empty());
}

TEST_F(AreaMapTest, PansOverGroundAlreadyShownStretchNothing) {
    // The zooms the map is shown at: its ladder, the fit zoom and two views that a zoom to an
    // area leaves, a pixel or two larger than the client; over a picture larger than a copy's
    // band, so that the band moves.
    struct Case {
        const char* what;
        float zoom;  // 0: the fit zoom
        int larger;
    };
    const Case cases[] = {
        {"0.5", 0.5f, 0}, {"2.0", 2.0f, 0}, {"4.0", 4.0f, 0}, {"fit", 0.0f, 0}, {"0.5, area view", 0.5f, 2},
        {"2.0, area view", 2.0f, 1}, {"2.875", 2.875f, 0},
    };
    const CString path = Wide(NoisePicture(s_guide->FolderUtf8(), 901, 1203));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MapRect rect(0, 0, 100, 100), area;
        ASSERT_TRUE(map->LoadMap(path, &rect, &area));
        const RECT client = map->m_client;
        const int cw = client.right - client.left, ch = client.bottom - client.top;
        const int bw = map->m_bmInfo.bmWidth, bh = map->m_bmInfo.bmHeight;
        map->m_zoom = c.zoom > 0.0f ? c.zoom : map->GetFitZoom();
        const int vw = cw + c.larger, vh = ch + c.larger;
        map->m_view = RECT{bw / 2 - vw / 2, bh / 2 - vh / 2, bw / 2 - vw / 2 + vw, bh / 2 - vh / 2 + vh};
        map->Invalidate(FALSE);
        CorePaintAll();
        const long long first = map->m_nCopyPixelsMade;
        EXPECT_GT(first, 0);
        // Ten pans each way from the middle and back, twice: the second time round every frame
        // is copied from what the first one made.
        const UINT there[] = {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
        const UINT back[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
        long long made[2] = {0, 0};
        for (long long& round : made) {
            const long long before = map->m_nCopyPixelsMade;
            for (size_t d = 0; d < std::size(there); ++d) {
                for (int i = 0; i < 10; ++i) {
                    Key(there[d]);
                    CorePaintAll();
                }
                for (int i = 0; i < 10; ++i) {
                    Key(back[d]);
                    CorePaintAll();
                }
            }
            round = map->m_nCopyPixelsMade - before;
        }
        // The first time round, less than a fifth of a frame's stretch for each pan, where a pan
        // stretching the shown part costs a whole frame's.
        EXPECT_LT(made[0], 80LL * cw * ch / 5);
        EXPECT_EQ(0, made[1]);
    }
}

}  // namespace
