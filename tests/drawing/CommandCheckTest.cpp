// Checking drawing commands before anything is drawn: every fault names its line and what is
// wrong, and a picture or map with a fault is never drawn.
#include "GuideDrawing.h"

#include <gtest/gtest.h>

namespace {

// Source lines: the first command stands on line 10, the next on 11 and so on.
std::vector<guide::DrawCommand> Lines(const std::vector<const char*>& texts)
{
    std::vector<guide::DrawCommand> out;
    // Numbering from 10 keeps every command's line apart from 0, which the tables expect for
    // faults of a spec as a whole, such as an empty command list or a bad map extent.
    int line = 10;
    for (const char* t : texts)
        out.push_back(guide::DrawCommand{line++, t});
    return out;
}

// 1000 x 750 map units on 200 x 150 pixels gives 0.2 pixels a unit on both axes, so the extent
// check accepts this map; the mapview rows depend on these numbers, e.g. x 1200 lies past x1 =
// 1000 and a width of 201 exceeds the 200-pixel map.
guide::MapSpec SmallMap(const std::vector<const char*>& draw)
{
    guide::MapSpec m;
    m.key = "town";
    m.file = "town.png";
    m.x0 = 0;
    m.y0 = 0;
    m.x1 = 1000;
    m.y1 = 750;
    m.width = 200;
    m.height = 150;
    m.draw = Lines(draw);
    return m;
}

// Every field but the commands is fixed, so any refusal can only come from the draw list.
guide::PictureSpec Picture(const std::vector<const char*>& draw)
{
    guide::PictureSpec p;
    p.key = "dish";
    p.file = "dish.png";
    p.folder = "food";
    p.credit = "Drawing: Ana Test";
    p.draw = Lines(draw);
    return p;
}

// One table row: the commands, the line the first fault must be reported on, and the exact message
// expected.
struct BadCase {
    std::vector<const char*> draw;
    int line;
    const char* message;
};

class BadPictureCommands : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPictureCommands, AreRefusedWithLineAndMessage)
{
    // The checker and the renderer must refuse the same commands with the same line and message.
    const BadCase& c = GetParam();
    // Only the key "town" resolves; any other city yields a null map, which is how the "unknown
    // city" row is reached.
    const guide::MapSpec town = SmallMap({"land #f0f0e0"});
    const guide::CityMapLookup lookup = [&](const std::string& city) {
        return city == "town" ? &town : nullptr;
    };
    guide::DrawError error;
    EXPECT_FALSE(guide::CheckPictureCommands(Picture(c.draw), lookup, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.message, c.message);

    guide::Image image;
    // A nonzero width before the call lets the last checks show that a refused render resets the
    // image instead of leaving it as it was.
    image.width = 7;
    // Cleared so that a render which fails without filling in the error cannot pass on the
    // checker's values.
    error = guide::DrawError{};
    EXPECT_FALSE(guide::RenderPicture(Picture(c.draw), lookup, image, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
}

// The rows pin down the accepted syntax: numbers only as plain decimals with digits on both sides
// of any point, colours only as lowercase #rrggbb, and 'none' only where a fill or outline may be
// omitted. 'size' and 'mapview' have fixed positions, and text heights must be whole numbers from
// 1 to 200.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPictureCommands,
    ::testing::Values(
        BadCase{{}, 0, "no draw commands"},
        BadCase{{"size 10 10", "circle 5 5 2 #ffffff none"}, 11, "unknown command 'circle'"},
        BadCase{{"size 10 10", "Rect 0 0 5 5 #ffffff none"}, 11, "unknown command 'Rect'"},
        BadCase{{"size 10 10", "rect 0 0 5 #ffffff none"}, 11,
                "wrong number of arguments; expected: rect X0 Y0 X1 Y1 FILL OUTLINE"},
        BadCase{{"size 10 10", "fill #ffffff #000000"}, 11, "wrong number of arguments; expected: fill COLOUR"},
        BadCase{{"size 10 10", "polygon #ffffff none 0,0 5,5"}, 11,
                "too few points (at least 3); expected: polygon FILL OUTLINE X,Y X,Y X,Y ..."},
        BadCase{{"size 10 10", "line 2 #000000 4,4"}, 11,
                "too few points (at least 2); expected: line WIDTH COLOUR X,Y X,Y ..."},
        BadCase{{"size 10 10", "dots 2 #000000"}, 11,
                "too few points (at least 1); expected: dots RADIUS COLOUR X,Y ..."},
        BadCase{{"size 10 10", "rect 0 0 5x 5 #ffffff none"}, 11, "'5x' is not a number"},
        BadCase{{"size 10 10", "rect 0 0 1e3 5 #ffffff none"}, 11, "'1e3' is not a number"},
        BadCase{{"size 10 10", "rect 0 0 .5 5 #ffffff none"}, 11, "'.5' is not a number"},
        BadCase{{"size 10 10", "rect 0 0 5. 5 #ffffff none"}, 11, "'5.' is not a number"},
        BadCase{{"size 10 10", "rect 0 0 9999999 5 #ffffff none"}, 11, "'9999999' is out of range"},
        BadCase{{"size 10 10", "line 1 #000000 0,0 -2000000,5"}, 11, "'-2000000,5' is out of range"},
        BadCase{{"size 10 10", "rect 0 0 5 5 #FFFFFF none"}, 11, "'#FFFFFF' is not a colour (#rrggbb or none)"},
        BadCase{{"size 10 10", "rect 0 0 5 5 #fffff none"}, 11, "'#fffff' is not a colour (#rrggbb or none)"},
        BadCase{{"size 10 10", "rect 0 0 5 5 white none"}, 11, "'white' is not a colour (#rrggbb or none)"},
        BadCase{{"size 10 10", "fill none"}, 11, "'none' is not a colour (#rrggbb)"},
        BadCase{{"size 10 10", "line 2 none 0,0 5,5"}, 11, "'none' is not a colour (#rrggbb)"},
        BadCase{{"size 10 10", "polygon #ffffff none 0,0 5;5 0,5"}, 11, "'5;5' is not a point (x,y)"},
        BadCase{{"size 10 10", "polygon #ffffff none 0,0 5,5 0,"}, 11, "'0,' is not a point (x,y)"},
        BadCase{{"size 10 10", "rect 5 0 5 5 #ffffff none"}, 11,
                "the rectangle is empty (X1 must be above X0 and Y1 above Y0)"},
        BadCase{{"size 10 10", "ellipse 5 5 0 3 #ffffff none"}, 11, "the radii must be above 0"},
        BadCase{{"size 10 10", "line 0 #000000 0,0 5,5"}, 11, "the width must be above 0"},
        BadCase{{"size 10 10", "dots -1 #000000 5,5"}, 11, "the radius must be above 0"},
        BadCase{{"size 10 10", "text 5 0 10 #000000 middle \"Kafé\""}, 11,
                "'middle' is not an alignment (left, center or right)"},
        BadCase{{"size 10 10", "text 5 0 10 #000000 left Kafe"}, 11, "the text 'Kafe' must be in double quotes"},
        BadCase{{"size 10 10", "text 5 0 10 #000000 left \"Kafe"}, 11, "the text has no closing double quote"},
        BadCase{{"size 10 10", "text 5 0 10 #000000 left \"\""}, 11, "the text is empty"},
        BadCase{{"size 10 10", "text 5 0 10 #000000 left \"Ka\xff\""}, 11, "the text is not valid UTF-8"},
        BadCase{{"size 10 10", "text 5 0 0 #000000 left \"Kafe\""}, 11, "'0' is not a whole number of 1 or more"},
        BadCase{{"size 10 10", "text 5 0 9.5 #000000 left \"Kafe\""}, 11, "'9.5' is not a whole number of 1 or more"},
        BadCase{{"size 10 10", "text 5 0 500 #000000 left \"Kafe\""}, 11, "a text is at most 200 pixels high"},
        BadCase{{"size 0 10"}, 10, "'0' is not a whole number of 1 or more"},
        BadCase{{"size 5000 10"}, 10, "a picture is at most 4096 pixels a side"},
        BadCase{{"fill #ffffff", "size 10 10"}, 10, "'size' must be the first command"},
        BadCase{{"size 10 10", "fill #ffffff", "size 20 20"}, 12, "'size' may only be the first command"},
        BadCase{{"size 10 10", "mapview town 500 375 80 60"}, 11, "'mapview' must be the only command of its picture"},
        BadCase{{"mapview Town 500 375 80 60"}, 10, "'Town' is not a key"},
        BadCase{{"mapview city 500 375 80 60"}, 10, "unknown city 'city'"},
        BadCase{{"mapview town 1200 375 80 60"}, 10, "the point lies outside the map of 'town'"},
        BadCase{{"mapview town 500 375 201 60"}, 10, "the picture is larger than the map of 'town'"},
        BadCase{{"mapview town 500 375 80"}, 10, "wrong number of arguments; expected: mapview CITY X Y W H"},
        // Map commands are not picture commands.
        BadCase{{"size 10 10", "land #ffffff"}, 11, "unknown command 'land'"}));

// The same table form for map specs; map commands are a separate set from picture commands, as the
// rect row shows.
class BadMapCommands : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadMapCommands, AreRefusedWithLineAndMessage)
{
    const BadCase& c = GetParam();
    guide::DrawError error;
    EXPECT_FALSE(guide::CheckMapCommands(SmallMap(c.draw), error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.message, c.message);
    guide::Image image;
    // Only the message and the emptiness of the pixels are compared for the render; its line is
    // not checked here.
    EXPECT_FALSE(guide::RenderMap(SmallMap(c.draw), image, error));
    EXPECT_EQ(error.message, c.message);
    EXPECT_TRUE(image.pixels.empty());
}

// Map rows: 'land' must open the list and may not repeat, a quoted street name needs a blank after
// its closing quote, and a quoted token in place of a point is refused as a point.
INSTANTIATE_TEST_SUITE_P(
    Table, BadMapCommands,
    ::testing::Values(
        BadCase{{}, 0, "no draw commands"},
        BadCase{{"area #ffffff none 0,0 10,0 10,10"}, 10, "'land' must be the first command"},
        BadCase{{"land #ffffff", "land #000000"}, 11, "'land' may only be the first command"},
        BadCase{{"land #ffffff", "road 10 0,0 10,10"}, 11, "unknown command 'road'"},
        BadCase{{"land #ffffff", "rect 0 0 5 5 #ffffff none"}, 11, "unknown command 'rect'"},
        BadCase{{"land #ffffff", "river 0 #9cc8e6 0,0 10,10"}, 11, "the width must be above 0"},
        BadCase{{"land #ffffff", "lane 14 0,0"}, 11, "too few points (at least 2); expected: lane WIDTH X,Y X,Y ..."},
        BadCase{{"land #ffffff", "street 30 Vena 0,0 10,10"}, 11, "the text 'Vena' must be in double quotes"},
        BadCase{{"land #ffffff", "street 30 \"Vena Mara\"0,0 10,10"}, 11,
                "a blank must follow the closing double quote"},
        BadCase{{"land #ffffff", "station bus 10 10 \"Porta\""}, 11, "'bus' is not a kind of stop (metro or tram)"},
        BadCase{{"land #ffffff", "station metro 10 10"}, 11,
                "wrong number of arguments; expected: station KIND X Y \"NAME\""},
        BadCase{{"land #ffffff", "label 10 10 12 none \"Porta\""}, 11, "'none' is not a colour (#rrggbb)"},
        BadCase{{"land #ffffff", "label 10 10 12 #000000 \"Porta\" extra"}, 11,
                "wrong number of arguments; expected: label X Y HEIGHT COLOUR \"TEXT\""},
        BadCase{{"land #ffffff", "area #ffffff none 0,0 \"10,0\" 10,10"}, 11, "'\"10,0\"' is not a point (x,y)"}));

// The extent and pixel size are checked on their own, with a valid single 'land' command, so any
// refusal comes from the block's numbers.
TEST(MapBlock, ExtentAndSizeAreChecked)
{
    struct Case {
        double x0, y0, x1, y1;
        int width, height;
        // A row whose message is null is expected to be accepted.
        const char* message;  // null: accepted
    } cases[] = {
        {0, 0, 1000, 750, 200, 150, nullptr},
        {-500, 100, 500, 850, 200, 150, nullptr},
        {0, 0, 1000, 750, 200, 151, "the size does not have the extent's proportions (one scale for both axes)"},
        {0, 0, 1000, 1000, 200, 150, "the size does not have the extent's proportions (one scale for both axes)"},
        {0, 0, 0, 750, 200, 150, "the extent is empty (x1 must be above x0 and y1 above y0)"},
        {0, 750, 1000, 0, 200, 150, "the extent is empty (x1 must be above x0 and y1 above y0)"},
        {0, 0, 1000, 750, 0, 0, "a map is 1 to 4096 pixels a side"},
        {0, 0, 1000, 750, 8000, 6000, "a map is 1 to 4096 pixels a side"},
    };
    for (const Case& c : cases) {
        guide::MapSpec m = SmallMap({"land #ffffff"});
        m.x0 = c.x0;
        m.y0 = c.y0;
        m.x1 = c.x1;
        m.y1 = c.y1;
        m.width = c.width;
        m.height = c.height;
        guide::DrawError error;
        const bool ok = guide::CheckMapCommands(m, error);
        // The streamed size identifies which row failed, since rows carry no name.
        EXPECT_EQ(ok, c.message == nullptr) << c.width << "x" << c.height;
        if (c.message) {
            EXPECT_EQ(error.line, 0);
            EXPECT_EQ(error.message, c.message);
        }
    }
}

TEST(GoodCommands, EveryCommandOfBothKindsIsAccepted)
{
    // One map using every map command, with a fractional coordinate, a street starting outside the
    // extent at x = -20 and names with non-ASCII letters, all of which must be accepted.
    const guide::MapSpec town = SmallMap({
        "land #f2efe6",
        "area #cfe3b0 none 100,100 300,100 300,300",
        "area none #a9c98a 100,100 300,100 300,300 100,300",
        "river 50 #9cc8e6 0,400 500,350.5 1000,420",
        "line 20 #b08a60 0,0 100,100",
        "lane 14 100,100 100,600",
        "street 30 \"Vena Mara\" -20,500 1020,500",
        "station metro 500 500 \"Porta\"",
        "station tram 200 200 \"Ñoka\"",
        "label 700 600 12 #7a2a2a \"Sanmaré\"",
    });
    guide::DrawError error;
    // On failure the stream shows the refused line and message, pointing straight at the rejected
    // command.
    EXPECT_TRUE(guide::CheckMapCommands(town, error)) << error.line << ": " << error.message;

    const guide::CityMapLookup lookup = [&](const std::string& city) {
        return city == "town" ? &town : nullptr;
    };
    // The picture uses every picture command except mapview, including a fractional edge, an
    // outline-only rectangle, a point at x = -3 off the picture and a right-aligned single
    // non-ASCII letter.
    const guide::PictureSpec dish = Picture({
        "size 40 30",
        "fill #eef2e4",
        "rect 0 0 8 30 #cfdcb6 none",
        "rect 0.5 0 8 30 none #000000",
        "ellipse 20 15 12 9.5 #ffffff #a8a195",
        "polygon #c0392b none 20,8 27,8 28,16 -3,16",
        "line 4 #b8b0a0 30,8 36,2 39,5",
        "dots 2 #4f9a3a 18,12 22,14",
        "text 20 4 10 #202020 center \"Kelo limén\"",
        "text 38 4 10 #202020 right \"Ñ\"",
    });
    EXPECT_TRUE(guide::CheckPictureCommands(dish, lookup, error)) << error.line << ": " << error.message;
    // (990, 10) lies inside the 1000 x 750 extent near its corner; the point only has to lie
    // inside the map, and an 80 x 60 cut fits in 200 x 150.
    EXPECT_TRUE(guide::CheckPictureCommands(Picture({"mapview town 990 10 80 60"}), lookup, error)) << error.message;

    // One image is reused: the second render must replace the map's 200 x 150 size and pixels with
    // the picture's 40 x 30, i.e. 1200 pixels.
    guide::Image image;
    EXPECT_TRUE(guide::RenderMap(town, image, error)) << error.message;
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 150);
    EXPECT_TRUE(guide::RenderPicture(dish, lookup, image, error)) << error.message;
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 30);
    EXPECT_EQ(image.pixels.size(), 40u * 30u);
}

TEST(LocatingPictureOfABrokenMap, NamesTheMapsFault)
{
    // The map's own fault is the map's to report; the locating picture is refused with it.
    const guide::MapSpec town = SmallMap({"land #ffffff", "lane 0 0,0 10,10"});
    const guide::CityMapLookup lookup = [&](const std::string& city) {
        return city == "town" ? &town : nullptr;
    };
    guide::Image image;
    guide::DrawError error;
    // Rendering the locating picture has to draw the map, so the map's fault stops the picture.
    EXPECT_FALSE(guide::RenderPicture(Picture({"mapview town 500 375 80 60"}), lookup, image, error));
    EXPECT_EQ(error.line, 10);
    EXPECT_EQ(error.message, "the map of 'town' cannot be drawn (line 11: the width must be above 0)");
    EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
