// The restaurant guide end to end: the built program under the headless host on a fixture guide,
// from the menu through the tree, the map and the detail page and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppRun.h"
#include "../support/SolidBmp.h"
#include "GuideRecords.h"

namespace {

// Tarvo has two districts on one picture, Harbour with its own rectangle and Hill without one;
// Lemmi's map file is missing. Kettle House sits in the middle of Harbour with every field and
// both pictures; Name Only has a name alone; Pricey a price above 5; Broken Pic an undecodable
// picture and a missing one.
bool BuildGuide(GuideFixture& f) {
    GuideDBBase_C* b = f.Builder();
    if (!b) return false;
    b->AddPicture(u"kettle.bmp", TABLE_RESTAURANT, u"Harbour Photo Club", 0, nullptr);  // 1
    b->AddPicture(u"kettle-map.bmp", TABLE_RESTAURANT, u"City Map Office", 0, nullptr);  // 2
    b->AddPicture(u"broken.bmp", TABLE_RESTAURANT, u"Nobody", 0, nullptr);               // 3
    b->AddPicture(u"gone.bmp", TABLE_RESTAURANT, u"Nobody", 0, nullptr);                 // 4
    b->AddMap(u"tarvo.bmp", 1, 0, 0, 1000, 1000, 0, nullptr);
    b->AddMap(u"lemmi.bmp", 1, 0, 0, 1000, 1000, 0, nullptr);
    b->AddCity(u"Tarvo", 1, 0, 0, 1000, 1000, 0, 0);
    b->AddCity(u"Lemmi", 2, 0, 0, 1000, 1000, 0, 0);
    b->AddDistrict(u"Harbour", 1, 200, 200, 600, 600, 0, 1);
    b->AddDistrict(u"Hill", 1, 0, 0, 0, 0, 0, 1);
    b->AddDistrict(u"Docks", 2, 100, 100, 500, 500, 0, 2);
    b->AddRestaurant(u"Kettle House", 0, 0, 2, 3, 1, 1, 2, 400, 400, u"4 Quay Street", u"+00 1 234", u"+00 1 235",
                     u"11:00-23:00", u"Mondays", u"Coastal", u"Smoked eel & rye", u"Terrace over the water",
                     u"Book ahead at weekends", u"Quay", u"The lighthouse", u"https://kettle.example");
    b->AddRestaurant(u"Name Only", 0, 0, 0, 0, 1, 0, 0, 450, 400, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    b->AddRestaurant(u"Pricey", 0, 0, 5, 9, 1, 0, 0, 340, 400, nullptr, nullptr, nullptr, nullptr, nullptr,
                     u"Grand", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    b->AddRestaurant(u"Broken Pic", 0, 0, 1, 1, 1, 3, 4, 400, 320, u"1 Lane", nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return f.AddPictureFile("map", "tarvo.bmp", SolidBmp(400, 400, 0xE0E0D0)) &&
           f.AddPictureFile("restaurant", "kettle.bmp", SolidBmp(120, 80, 0x2060A0)) &&
           f.AddPictureFile("restaurant", "kettle-map.bmp", SolidBmp(60, 30, 0x40A040)) &&
           f.AddPictureFile("restaurant", "broken.bmp", "no picture in here");
}

// Chooses a page from the main menu by its index.
std::string MenuChoose(int index) {
    std::string s = "key SoftRight\n";
    if (index > 0) s += "key Down " + std::to_string(index) + "\n";
    return s + "key Enter\n";
}
// The tree's rows: 1 root, 2 Tarvo, 3 Harbour, 4 Hill, 5 Lemmi, 6 Docks. The first focus of the
// tree selects the root; the presses go on from there.
std::string OpenRow(int row) { return "key Down " + std::to_string(row - 1) + "\nkey Enter\nwait 400\n"; }

// Screen point of the middle of the map (Harbour's middle after zooming to it).
const char* const kTapMiddle = "tap 120 157\n";

std::string MapLine(const std::string& dump, const std::string& part) { return DumpLine(dump, "      " + part); }

class RestaurantJourneyTest : public ::testing::Test {
protected:
    AppFolder app{BuildGuide};

    void Keep(const std::string& shot, const std::string& name) {
        std::filesystem::create_directories(NOMVA_SHOT_DIR);
        std::error_code ec;
        std::filesystem::copy_file(app.Folder() + "/" + shot, std::string(NOMVA_SHOT_DIR) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
};

TEST_F(RestaurantJourneyTest, FromTheMenuToTheDetailPageAndBack) {
    ASSERT_TRUE(app.ready);
    std::string script = MenuChoose(3) + "dump tree.dump\nshot tree.png\n" + OpenRow(3) +
                         "dump map.dump\n"
                         "key Right\ndump arrow.dump\n" +
                         kTapMiddle + "wait 400\ndump tap.dump\nshot strip.png\n" +
                         "key Enter\ndump detail.dump\nkey Down 40\ndump scrolled.dump\nshot detail.png\n"
                         "key Back\ndump back.dump\n"
                         "key SoftLeft\nwait 400\ndump zoomed.dump\n"
                         "key Back\ndump tree2.dump\n" +
                         // Into the map again, away to another page and back: still the map.
                         "key Enter\nwait 400\n" + MenuChoose(0) + MenuChoose(3) + "dump return.dump\n" +
                         // "Select City" (the menu's fifth item) returns from the map to the tree.
                         "key SoftRight\nkey Down 4\nkey Enter\ndump city.dump\n";
    AppResult r = app.Run(script);
    ASSERT_TRUE(r.exited) << r.stderrText;

    const std::string tree = app.ReadFile("tree.dump");
    EXPECT_NE(tree.find("item \"Recommended Restaurants\" expanded selected\n"
                        "        item \"Tarvo\" expanded\n"
                        "          item \"Harbour\"\n"
                        "          item \"Hill\"\n"
                        "        item \"Lemmi\" expanded\n"
                        "          item \"Docks\"\n"),
              std::string::npos)
        << tree;
    EXPECT_NE(DumpLine(tree, "softkey left \"Go\""), "");

    // Harbour: the map zoomed to its area, the restaurant nearest the middle selected.
    const std::string map = app.ReadFile("map.dump");
    EXPECT_TRUE(HasMarker(DumpLine(map, "id=4027"), "visible")) << map;
    EXPECT_TRUE(HasMarker(DumpLine(map, "id=4027"), "focus")) << map;
    EXPECT_FALSE(HasMarker(DumpLine(map, "TreeView id=4037"), "visible"));
    EXPECT_NE(MapLine(map, "map: path=").find("tarvo.bmp loaded=1"), std::string::npos) << map;
    EXPECT_NE(MapLine(map, "selected: 1 name=Kettle House"), "") << map;
    EXPECT_NE(MapLine(map, "city: 1"), "") << map;
    EXPECT_NE(DumpLine(map, "softkey left \"Zoom\""), "") << map;
    const std::string zoomLine = MapLine(map, "zoom=");
    EXPECT_EQ(zoomLine.find("zoom=1 "), std::string::npos) << "zoomed to the area: " << zoomLine;

    // The arrow moves the selection to the right without the strip; the tap brings it back with it.
    const std::string arrow = app.ReadFile("arrow.dump");
    EXPECT_NE(MapLine(arrow, "selected: 2 name=Name Only"), "") << arrow;
    EXPECT_NE(MapLine(arrow, "strip: hidden"), "");
    const std::string tap = app.ReadFile("tap.dump");
    EXPECT_NE(MapLine(tap, "selected: 1 name=Kettle House"), "") << tap;
    EXPECT_EQ(MapLine(tap, "strip: hidden"), "") << tap;

    // Enter: the detail page, every line, both pictures, scrolled to the end by Down.
    EXPECT_TRUE(r.TraceHas("dialog opened 104 \"Detail\""));
    const std::string detail = app.ReadFile("detail.dump");
    EXPECT_NE(DumpLine(detail, "restaurant 1 \"Kettle House\""), "") << detail;
    EXPECT_NE(DumpLine(detail, "lines Cuisine Address Tel Fax Open Close Price Web Metro Try Feature Info"), "");
    EXPECT_NE(DumpLine(detail, "picture 120x80"), "");
    EXPECT_NE(DumpLine(detail, "picture 60x30"), "");
    EXPECT_NE(DumpLine(detail, "softkey left \"Done\""), "");
    EXPECT_NE(DumpLine(detail, "scroll pos=0 "), "") << detail;
    const std::string scrolled = app.ReadFile("scrolled.dump");
    const std::string scroll = DumpLine(scrolled, "scroll pos=");
    int pos = -1, low = -1, high = -1, page = -1, content = -1;
    ASSERT_EQ(sscanf(scroll.c_str(), " scroll pos=%d range=%d..%d page=%d content=%d", &pos, &low, &high, &page,
                     &content),
              5)
        << scroll;
    EXPECT_GT(page, 0);
    EXPECT_EQ(pos, content - page);

    // Back's release closes the page: the map as it was, with its zoom, view and selection.
    EXPECT_TRUE(r.TraceHas("dialog closed 104 \"Detail\""));
    const std::string back = app.ReadFile("back.dump");
    EXPECT_EQ(MapLine(back, "zoom="), MapLine(tap, "zoom="));
    EXPECT_NE(MapLine(back, "selected: 1 name=Kettle House"), "") << back;
    EXPECT_TRUE(HasMarker(DumpLine(back, "id=4027"), "focus")) << back;

    // "Zoom" cycles the zoom; Back returns to the tree with "Go".
    EXPECT_NE(MapLine(app.ReadFile("zoomed.dump"), "zoom="), MapLine(back, "zoom="));
    const std::string tree2 = app.ReadFile("tree2.dump");
    EXPECT_TRUE(HasMarker(DumpLine(tree2, "TreeView id=4037"), "focus")) << tree2;
    EXPECT_NE(DumpLine(tree2, "item \"Harbour\" selected"), "") << tree2;
    EXPECT_NE(DumpLine(tree2, "softkey left \"Go\""), "");
    EXPECT_FALSE(r.TraceHas("shell navigate back"));

    // The page comes back in map mode after another page was shown.
    const std::string ret = app.ReadFile("return.dump");
    EXPECT_TRUE(HasMarker(DumpLine(ret, "id=4027"), "focus")) << ret;
    EXPECT_NE(DumpLine(ret, "softkey left \"Zoom\""), "") << ret;

    const std::string city = app.ReadFile("city.dump");
    EXPECT_TRUE(r.TraceHas("menu close 128: command 32784"));
    EXPECT_TRUE(HasMarker(DumpLine(city, "TreeView id=4037"), "focus")) << city;
    EXPECT_FALSE(HasMarker(DumpLine(city, "id=4027"), "visible")) << city;
    EXPECT_NE(DumpLine(city, "softkey left \"Go\""), "") << city;

    Keep("tree.png", "tree.png");
    Keep("strip.png", "map-strip.png");
    Keep("detail.png", "detail-pictures.png");
}

TEST_F(RestaurantJourneyTest, AMissingMapLeavesAnEmptyMapThatDoesNothing) {
    ASSERT_TRUE(app.ready);
    // The message about the missing picture is answered with Enter.
    const std::string script = MenuChoose(3) + OpenRow(6) + "dump message.dump\nkey Enter\ndump missing.dump\n" +
                               "key SoftLeft\nkey Right\n" + kTapMiddle + "key Enter\ndump idle.dump\n" +
                               "key Back\ndump tree.dump\n"
                               // The same district again: no second message.
                               "key Enter\nwait 400\nkey Back\n"
                               // Harbour, then Hill on the same picture.
                               "key Up 3\nkey Enter\nwait 400\ndump harbour.dump\nkey Back\n"
                               "key Down\nkey Enter\nwait 400\ndump hill.dump\n";
    AppResult r = app.Run(script);
    ASSERT_TRUE(r.exited) << r.stderrText;

    EXPECT_EQ(r.TraceCount("messagebox \""), 1);
    EXPECT_NE(DumpLine(app.ReadFile("message.dump"), "MessageBox id=0"), "");
    const std::string missing = app.ReadFile("missing.dump");
    EXPECT_EQ(DumpLine(missing, "MessageBox id=0"), "");
    EXPECT_TRUE(HasMarker(DumpLine(missing, "id=4027"), "visible")) << missing;
    EXPECT_TRUE(HasMarker(DumpLine(missing, "id=4027"), "focus")) << missing;
    EXPECT_NE(MapLine(missing, "map: path=").find("loaded=0"), std::string::npos) << missing;
    EXPECT_NE(MapLine(missing, "city: 0"), "") << missing;
    EXPECT_NE(DumpLine(missing, "softkey left \"Zoom\""), "") << missing;

    // "Zoom", an arrow, a tap and Enter act on nothing.
    const std::string idle = app.ReadFile("idle.dump");
    EXPECT_EQ(MapLine(idle, "zoom="), MapLine(missing, "zoom="));
    EXPECT_NE(MapLine(idle, "selected: none"), "") << idle;
    EXPECT_NE(MapLine(idle, "strip: hidden"), "") << idle;
    EXPECT_FALSE(r.TraceHas("dialog opened 104"));

    const std::string tree = app.ReadFile("tree.dump");
    EXPECT_TRUE(HasMarker(DumpLine(tree, "TreeView id=4037"), "focus")) << tree;
    EXPECT_NE(DumpLine(tree, "softkey left \"Go\""), "");

    // A good district afterwards works, and its neighbour on the same picture loads no picture again.
    const std::string harbour = app.ReadFile("harbour.dump");
    EXPECT_NE(MapLine(harbour, "map: path=").find("tarvo.bmp loaded=1"), std::string::npos) << harbour;
    EXPECT_NE(MapLine(harbour, "selected: 1 name=Kettle House"), "") << harbour;
    const std::string hill = app.ReadFile("hill.dump");
    EXPECT_NE(MapLine(hill, "map: path=").find("tarvo.bmp loaded=1"), std::string::npos) << hill;
    EXPECT_NE(MapLine(hill, "city: 1"), "") << hill;
    EXPECT_NE(MapLine(hill, "selected: "), "") << hill;
    EXPECT_EQ(r.TraceCount("tarvo.bmp\": 400x400"), 1);
}

TEST_F(RestaurantJourneyTest, DetailPagesOfSparseAndOddRestaurants) {
    ASSERT_TRUE(app.ready);
    // From Kettle House: right to Name Only, left twice to Pricey, down to Broken Pic.
    const std::string script = MenuChoose(3) + OpenRow(3) + "key Right\nkey Enter\ndump name.dump\nkey Back\n" +
                               "key Left 2\nkey Enter\ndump pricey.dump\nkey Back\n" +
                               "key Down\nkey Enter\ndump broken.dump\nkey Back\n";
    AppResult r = app.Run(script);
    ASSERT_TRUE(r.exited) << r.stderrText;
    EXPECT_EQ(r.TraceCount("dialog opened 104"), 3);
    EXPECT_EQ(r.TraceCount("dialog closed 104"), 3);

    struct Case {
        const char* dump;
        const char* restaurant;
        const char* lines;
        int undecodable;
    };
    const Case cases[] = {
        {"name.dump", "restaurant 2 \"Name Only\"", "    lines\n", 0},
        {"pricey.dump", "restaurant 3 \"Pricey\"", "    lines Cuisine Price\n", 0},
        {"broken.dump", "restaurant 4 \"Broken Pic\"", "    lines Address Price\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        const std::string dump = app.ReadFile(c.dump);
        EXPECT_NE(DumpLine(dump, c.restaurant), "") << dump;
        EXPECT_NE(dump.find(c.lines), std::string::npos) << dump;
        size_t pictures = 0;
        for (size_t at = dump.find("    picture "); at != std::string::npos; at = dump.find("    picture ", at + 1))
            ++pictures;
        EXPECT_EQ(pictures, (size_t)c.undecodable);
        EXPECT_EQ(dump.find("picture undecodable") != std::string::npos, c.undecodable == 1);
        EXPECT_NE(DumpLine(dump, "scroll pos=0 range=0..0"), "") << dump;
    }
}

TEST_F(RestaurantJourneyTest, PortraitAndLandscape) {
    ASSERT_TRUE(app.ready);
    struct Case {
        const char* screen;
        int width;
        int height;
    };
    const Case cases[] = {{"240x320", 240, 320}, {"320x240", 320, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The map fills the screen between the title strip (20) and the menu bar (26).
        const int middleY = 20 + (c.height - 46) / 2;
        const std::string script = MenuChoose(3) + OpenRow(3) + "tap " + std::to_string(c.width / 2) + " " +
                                   std::to_string(middleY) + "\nwait 400\ndump map.dump\nshot map.png\n" +
                                   "key Enter\ndump detail.dump\nshot detail.png\nkey Enter\n";
        AppResult r = app.Run(script, c.screen);
        ASSERT_TRUE(r.exited) << r.stderrText;
        const std::string map = app.ReadFile("map.dump");
        std::vector<int> rect = DumpRect(DumpLine(map, "id=4027"));
        ASSERT_EQ(rect.size(), 4u) << map;
        EXPECT_EQ(rect[2] - rect[0], c.width);
        EXPECT_EQ(rect[3] - rect[1], c.height - 46);
        EXPECT_NE(MapLine(map, "selected: 1 name=Kettle House"), "") << map;
        EXPECT_EQ(MapLine(map, "strip: hidden"), "") << map;

        const std::string detail = app.ReadFile("detail.dump");
        std::vector<int> pane = DumpRect(DumpLine(detail, "id=59648 rect=") );
        EXPECT_EQ(pane, (std::vector<int>{0, 20, c.width, c.height - 26})) << detail;
        Keep("map.png", std::string("map-") + c.screen + ".png");
        Keep("detail.png", std::string("detail-") + c.screen + ".png");
    }
}

}  // namespace
