// A map that cannot be shown: an unreadable picture, a rectangle that places nothing, the damaged
// maps and districts of the guide, and the map before any picture is loaded.
#include <limits>
#include <string>

#include "AreaMapSupport.h"
#include "PtrList.h"

namespace {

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

}  // namespace
