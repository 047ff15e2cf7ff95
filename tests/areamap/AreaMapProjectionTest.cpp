// Where the map puts things: a loaded picture bordered and centred, the same picture recalibrated
// for another rectangle, the conversions between picture and client, and the markers, outline,
// border and labels drawn where the projection puts them.
#include <climits>
#include <string>

#include "AreaMapSupport.h"

namespace {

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

}  // namespace
