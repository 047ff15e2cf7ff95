// The selection: the arrow keys' cones and the nearest restaurant in them, the restaurant nearest
// an area's centre, taps and drags (quick ones too) and the tap's box, and Enter.
#include <functional>
#include <string>
#include <vector>

#include "AreaMapSupport.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The arrow keys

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

}  // namespace
