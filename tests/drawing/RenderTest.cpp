// Drawing checked on pixels: shapes land where their coordinates say, with the area they should
// have; maps project their points, draw streets in casing and band, and locating pictures cut
// the map around their marker.
#include "GuideDrawing.h"
#include "Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kLand = 0xFFF0F0E0u;
constexpr uint32_t kCasing = 0xFFB4AA9Au;
constexpr uint32_t kMarker = 0xFFD02020u;

std::vector<guide::DrawCommand> Lines(std::initializer_list<const char*> texts)
{
    std::vector<guide::DrawCommand> out;
    int line = 1;
    for (const char* t : texts)
        out.push_back(guide::DrawCommand{line++, t});
    return out;
}

guide::Image Draw(std::initializer_list<const char*> draw)
{
    guide::PictureSpec p;
    p.key = "test";
    p.file = "test.png";
    p.draw = Lines(draw);
    guide::Image image;
    guide::DrawError error;
    EXPECT_TRUE(guide::RenderPicture(p, nullptr, image, error)) << error.line << ": " << error.message;
    return image;
}

// 1000 x 750 map units on 200 x 150 pixels: 0.2 pixels a unit.
guide::MapSpec Town(std::initializer_list<const char*> draw)
{
    guide::MapSpec m;
    m.key = "town";
    m.file = "town.png";
    m.x1 = 1000;
    m.y1 = 750;
    m.width = 200;
    m.height = 150;
    m.draw = Lines(draw);
    return m;
}

guide::Image DrawMap(const guide::MapSpec& map)
{
    guide::Image image;
    guide::DrawError error;
    EXPECT_TRUE(guide::RenderMap(map, image, error)) << error.line << ": " << error.message;
    return image;
}

uint32_t At(const guide::Image& image, int x, int y)
{
    return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
}

int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

// How much black lies on a pixel of a white picture, 0 to 1.
double Ink(const guide::Image& image, int x, int y)
{
    return (255 - Channel(At(image, x, y), 8)) / 255.0;
}

double TotalInk(const guide::Image& image)
{
    double sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            sum += Ink(image, x, y);
    return sum;
}

int Count(const guide::Image& image, uint32_t argb)
{
    return int(std::count(image.pixels.begin(), image.pixels.end(), argb));
}

TEST(PictureRect, CoversItsPixelsWithTheOutlineAsItsOuterRing)
{
    const guide::Image image = Draw({"size 20 10", "rect 2 3 8 7 #ff0000 #0000ff"});
    ASSERT_EQ(image.width, 20);
    ASSERT_EQ(image.height, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inRect = x >= 2 && x < 8 && y >= 3 && y < 7;
            const bool onRing = inRect && (x == 2 || x == 7 || y == 3 || y == 6);
            EXPECT_EQ(At(image, x, y), onRing ? kBlue : inRect ? kRed : kWhite) << x << "," << y;
        }
    }
    // A fractional edge covers its pixel in part, and the same outline rule holds.
    const guide::Image half = Draw({"size 20 10", "rect 2.5 3 8 7 #000000 none"});
    EXPECT_NEAR(Ink(half, 2, 4), 0.5, 0.01);
    EXPECT_EQ(At(half, 3, 4), kBlack);
    EXPECT_EQ(At(half, 8, 4), kWhite);
    EXPECT_NEAR(TotalInk(half), 5.5 * 4, 0.05);
}

TEST(PictureEllipse, HasItsAreaItsExtentAndItsSymmetry)
{
    const guide::Image image = Draw({"size 40 40", "ellipse 20 20 10 6 #000000 none"});
    EXPECT_NEAR(TotalInk(image), M_PI * 10 * 6, 0.5);
    EXPECT_EQ(At(image, 20, 20), kBlack);
    EXPECT_EQ(At(image, 9, 19), kWhite);   // x from 10 to 30
    EXPECT_EQ(At(image, 30, 20), kWhite);
    EXPECT_GT(Ink(image, 10, 19), 0.3);
    EXPECT_EQ(At(image, 20, 13), kWhite);  // y from 14 to 26
    EXPECT_GT(Ink(image, 19, 14), 0.3);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            EXPECT_NEAR(Ink(image, x, y), Ink(image, 39 - x, y), 0.02) << x << "," << y;
            EXPECT_NEAR(Ink(image, x, y), Ink(image, x, 39 - y), 0.02) << x << "," << y;
        }

    // An outline alone is a ring one pixel wide just inside the edge.
    const guide::Image ring = Draw({"size 40 40", "ellipse 20 20 10 6 none #000000"});
    EXPECT_EQ(At(ring, 20, 20), kWhite);
    EXPECT_GT(Ink(ring, 20, 14), 0.95);
    EXPECT_EQ(At(ring, 20, 16), kWhite);
    EXPECT_NEAR(TotalInk(ring), M_PI * (10 * 6 - 9 * 5), 1.5);
}

TEST(PicturePolygon, CoversExactlyItsArea)
{
    struct Case {
        const char* command;
        double area;
    } cases[] = {
        {"polygon #000000 none 0,0 20,0 0,20", 200},
        // An L shape: concave.
        {"polygon #000000 none 2,2 12,2 12,6 6,6 6,16 2,16", 10 * 4 + 4 * 10},
        // Off the picture on three sides: only the part inside counts.
        {"polygon #000000 none -10,-10 30,-10 30,5 -10,5", 20 * 5},
        // The winding direction does not matter.
        {"polygon #000000 none 0,20 20,0 0,0", 200},
    };
    for (const Case& c : cases) {
        const guide::Image image = Draw({"size 20 20", c.command});
        EXPECT_NEAR(TotalInk(image), c.area, 0.5) << c.command;
    }
    const guide::Image triangle = Draw({"size 20 20", cases[0].command});
    EXPECT_EQ(At(triangle, 0, 0), kBlack);
    EXPECT_EQ(At(triangle, 18, 0), kBlack);
    EXPECT_EQ(At(triangle, 19, 19), kWhite);
    EXPECT_NEAR(Ink(triangle, 10, 9), 0.5, 0.02);  // the hypotenuse halves the pixels it crosses
    const guide::Image clipped = Draw({"size 20 20", cases[2].command});
    EXPECT_EQ(At(clipped, 0, 4), kBlack);
    EXPECT_EQ(At(clipped, 19, 0), kBlack);
    EXPECT_EQ(At(clipped, 0, 5), kWhite);
}

TEST(PictureLine, HasItsWidthAndRoundEnds)
{
    // Lines go through pixel centres: this one runs along y = 10.5, 4 pixels wide.
    const guide::Image image = Draw({"size 40 20", "line 4 #000000 5,10 35,10"});
    double across = 0;
    for (int y = 0; y < 20; ++y)
        across += Ink(image, 20, y);
    EXPECT_NEAR(across, 4.0, 0.05);
    EXPECT_EQ(At(image, 20, 9), kBlack);
    EXPECT_EQ(At(image, 20, 11), kBlack);
    EXPECT_NEAR(Ink(image, 20, 8), 0.5, 0.02);
    EXPECT_EQ(At(image, 20, 7), kWhite);
    // Round ends reach 2 pixels beyond the end points: the whole is a stadium.
    EXPECT_NEAR(TotalInk(image), 30 * 4 + M_PI * 2 * 2, 1.0);
    EXPECT_GT(Ink(image, 3, 10), 0.3);
    EXPECT_EQ(At(image, 2, 10), kWhite);
    EXPECT_EQ(At(image, 38, 10), kWhite);

    // A 1-pixel line at a whole coordinate is one sharp row.
    const guide::Image thin = Draw({"size 20 10", "line 1 #000000 2,5 17,5"});
    for (int x = 3; x <= 16; ++x) {
        EXPECT_EQ(At(thin, x, 5), kBlack) << x;
        EXPECT_EQ(At(thin, x, 4), kWhite) << x;
        EXPECT_EQ(At(thin, x, 6), kWhite) << x;
    }

    // Joins are round: a right angle neither gaps nor overlaps itself.
    const guide::Image bent = Draw({"size 40 40", "line 4 #000000 5,30 30,30 30,5"});
    EXPECT_NEAR(TotalInk(bent), 2 * 25 * 4 + M_PI * 4 - (4 - M_PI), 1.5);
}

TEST(PictureDots, AreDiscsOnThePixelsTheyName)
{
    const guide::Image image = Draw({"size 20 20", "dots 3 #000000 10,10 2,2"});
    EXPECT_EQ(At(image, 10, 10), kBlack);
    for (int d = 1; d <= 4; ++d) {
        EXPECT_NEAR(Ink(image, 10 - d, 10), Ink(image, 10 + d, 10), 0.02);
        EXPECT_NEAR(Ink(image, 10, 10 - d), Ink(image, 10, 10 + d), 0.02);
    }
    // The second dot is cut by the picture's edge; the first is whole.
    double first = 0;
    for (int y = 5; y < 16; ++y)
        for (int x = 5; x < 16; ++x)
            first += Ink(image, x, y);
    EXPECT_NEAR(first, M_PI * 9, 0.5);
}

TEST(PictureText, IsAlignedOnItsPoint)
{
    struct Case {
        const char* command;
        int align;  // 0 left, 1 centre, 2 right
    } cases[] = {
        {"text 30 5 12 #000000 left \"Kelo\"", 0},
        {"text 30 5 12 #000000 center \"Kelo\"", 1},
        {"text 30 5 12 #000000 right \"Kelo\"", 2},
    };
    for (const Case& c : cases) {
        const guide::Image image = Draw({"size 60 24", c.command});
        int left = 60, right = -1, top = 24;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 60; ++x)
                if (At(image, x, y) != kWhite) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        ASSERT_GE(right, 0) << c.command;
        EXPECT_GT(right - left, 15) << c.command;  // four bold letters
        EXPECT_GE(top, 5) << c.command;            // below the text's top
        // The left end, the middle or the right end of the ink lies at x.
        const double anchor = c.align == 0 ? left : c.align == 1 ? (left + right + 1) / 2.0 : right + 1;
        EXPECT_NEAR(anchor, 30, 2) << c.command;
    }
}

TEST(MapDrawing, ProjectsMapPointsOntoTheirPixels)
{
    // y grows upwards on the map: the area 100..300 lands on pixels 20..59 across and, from
    // the top, (750 - 300) * 0.2 = 90 to 129 down.
    const guide::Image image = DrawMap(Town({"land #f0f0e0", "area #000000 none 100,100 300,100 300,300 100,300"}));
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 150);
    for (int y = 85; y < 135; ++y)
        for (int x = 15; x < 65; ++x) {
            const bool inside = x >= 20 && x < 60 && y >= 90 && y < 130;
            EXPECT_EQ(At(image, x, y), inside ? kBlack : kLand) << x << "," << y;
        }
    EXPECT_EQ(Count(image, kBlack), 40 * 40);

    // A stop sits on the pixel its point falls in: (503, 601) is pixel (100.6, 29.8).
    const guide::Image stop = DrawMap(Town({"land #f0f0e0", "station metro 503 601 \"Porta\""}));
    const uint32_t metro = 0xFF2A5AAAu;
    EXPECT_EQ(At(stop, 100 - 5, 29), metro);
    EXPECT_EQ(At(stop, 100 + 5, 29), metro);
    for (int d = 4; d <= 5; ++d) {
        EXPECT_EQ(At(stop, 100, 29 - d), metro) << d;
        EXPECT_EQ(At(stop, 100, 29 + d), metro) << d;
    }
    EXPECT_EQ(At(stop, 100, 29 - 9), kLand);
    EXPECT_EQ(At(stop, 100 - 9, 29), kLand);
    // The white letter inside, and the name to the right.
    EXPECT_GT(Count(stop, kWhite), 10);
    int nameInk = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 112; x < 160; ++x)
            nameInk += At(stop, x, y) != kLand;
    EXPECT_GT(nameInk, 30);
}

TEST(MapDrawing, StreetsHaveCasingAndBandAndCrossingsJoin)
{
    // The street runs along pixel row y = 75.0, 6 pixels wide; its casing adds one pixel each
    // side. The lane crosses it along the pixel column x = 160.0, 4 pixels wide. The street's
    // name stands at its middle (x = 100), away from both columns looked at.
    const guide::Image image = DrawMap(Town({
        "land #f0f0e0",
        "street 30 \"Vena Mara\" -100,375 1100,375",
        "lane 20 800,0 800,750",
    }));
    for (int y = 68; y <= 82; ++y) {
        const uint32_t expected = (y >= 72 && y <= 77) ? kWhite : (y == 71 || y == 78) ? kCasing : kLand;
        EXPECT_EQ(At(image, 20, y), expected) << y;
    }
    for (int x = 156; x <= 165; ++x) {
        const uint32_t expected = (x >= 158 && x <= 161) ? kWhite : (x == 157 || x == 162) ? kCasing : kLand;
        EXPECT_EQ(At(image, x, 20), expected) << x;
    }
    // Every band is drawn after every casing: each street's band runs on through the other's
    // casing at the crossing.
    EXPECT_EQ(At(image, 160, 71), kWhite);
    EXPECT_EQ(At(image, 160, 78), kWhite);
    EXPECT_EQ(At(image, 157, 75), kWhite);
    EXPECT_EQ(At(image, 162, 75), kWhite);
    // The name, with its halo, is written across the street's middle.
    int nameInk = 0;
    for (int y = 65; y < 86; ++y)
        for (int x = 70; x < 130; ++x)
            nameInk += At(image, x, y) == 0xFF5A5046u;
    EXPECT_GT(nameInk, 20);

    // Narrow streets are still 2 pixels wide. On land of the casing's colour, the band's width
    // is how much lighter the column is.
    const guide::Image lane = DrawMap(Town({"land #b4aa9a", "lane 2 -100,375 1100,375"}));
    double band = 0;
    for (int y = 0; y < 150; ++y)
        band += (Channel(At(lane, 20, y), 16) - 0xB4) / double(0xFF - 0xB4);
    EXPECT_NEAR(band, 2.0, 0.05);
}

TEST(MapDrawing, LabelsHaveAHaloInTheLandColour)
{
    const guide::Image image = DrawMap(Town({
        "land #f0f0e0",
        "area #000000 none 0,0 1000,0 1000,750 0,750",
        "label 500 375 14 #ff0000 \"Porta\"",
    }));
    int red = 0, halo = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            red += At(image, x, y) == kRed;
            halo += At(image, x, y) == kLand;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(halo, 20);
    // Far from the text the dark area is untouched, and the text is centred on its point.
    EXPECT_EQ(At(image, 100, 40), kBlack);
    EXPECT_EQ(At(image, 60, 75), kBlack);
    int left = 200, right = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (Channel(At(image, x, y), 16) > 0x80 && Channel(At(image, x, y), 8) < 0x40) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR((left + right + 1) / 2.0, 100, 2);
}

class LocatingPicture : public ::testing::Test {
protected:
    // Stripes of different colours, so that any shift of the cut shows.
    guide::MapSpec town = Town({
        "land #f0f0e0",
        "area #204060 none 0,0 150,0 150,750 0,750",
        "area #406080 none 300,0 450,0 450,750 300,750",
        "area #608040 none 0,0 1000,0 1000,100 0,100",
        "area #806040 none 0,400 1000,400 1000,500 0,500",
        "river 40 #9cc8e6 0,0 1000,750",
    });
    guide::CityMapLookup lookup = [this](const std::string& city) { return city == "town" ? &town : nullptr; };

    guide::Image Locate(const char* command)
    {
        guide::PictureSpec p;
        p.key = "locate";
        p.file = "locate.png";
        p.draw = Lines({command});
        guide::Image image;
        guide::DrawError error;
        EXPECT_TRUE(guide::RenderPicture(p, lookup, image, error)) << error.message;
        return image;
    }

    // The cut equals the map away from the marker; the marker is red at its centre, with a
    // white ring.
    void ExpectCut(const guide::Image& cut, int left, int top, int markerX, int markerY)
    {
        const guide::Image map = DrawMap(town);
        ASSERT_EQ(cut.width, 80);
        ASSERT_EQ(cut.height, 60);
        int differ = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const double d = std::hypot(x - markerX, y - markerY);
                if (d >= 8)
                    differ += At(cut, x, y) != At(map, left + x, top + y);
            }
        EXPECT_EQ(differ, 0);
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = markerX + dx, y = markerY + dy;
                if (dx * dx + dy * dy <= 9 && x >= 0 && y >= 0 && x < 80 && y < 60) {
                    EXPECT_EQ(At(cut, x, y), kMarker) << dx << "," << dy;
                }
            }
        }
        // The ring is whiter than the map beneath it.
        for (auto [dx, dy] : {std::pair{6, 0}, {-6, 0}, {0, 6}, {0, -6}}) {
            const int x = markerX + dx, y = markerY + dy;
            if (x < 0 || y < 0 || x >= 80 || y >= 60)
                continue;
            const uint32_t under = At(map, left + x, top + y);
            for (int shift : {0, 8, 16})
                EXPECT_GE(Channel(At(cut, x, y), shift), Channel(under, shift)) << dx << "," << dy;
        }
    }
};

TEST_F(LocatingPicture, IsCentredOnItsPoint)
{
    // (500, 375) is pixel (100, 75): the 80 x 60 cut starts at (60, 45).
    ExpectCut(Locate("mapview town 500 375 80 60"), 60, 45, 40, 30);
    // (321, 512) is pixel (64.2, 47.6).
    ExpectCut(Locate("mapview town 321 512 80 60"), 24, 17, 40, 30);
}

TEST_F(LocatingPicture, MovesInsideTheMapNearAnEdge)
{
    // (20, 700) is pixel (4, 10): the cut keeps to the top-left corner.
    ExpectCut(Locate("mapview town 20 700 80 60"), 0, 0, 4, 10);
    // (990, 10) is pixel (198, 148): the cut keeps to the bottom-right corner.
    ExpectCut(Locate("mapview town 990 10 80 60"), 120, 90, 78, 58);
    // Only one axis near an edge.
    ExpectCut(Locate("mapview town 500 740 80 60"), 60, 0, 40, 2);
}

TEST(ImageFiles, PngKeepsEveryPixelAndJpegComesClose)
{
    const guide::Image image = Draw({
        "size 64 48",
        "fill #eef2e4",
        "ellipse 32 24 20 14 #e8c15a #9c9587",
        "text 32 18 10 #202020 center \"Kelo\"",
    });
    const std::filesystem::path folder = std::filesystem::path(NOMVA_DRAWING_OUTPUT_DIR) / "files";
    std::filesystem::create_directories(folder);

    const std::string png = (folder / "round-trip.png").string();
    ASSERT_TRUE(guide::WriteImagePng(image, png));
    DecodedPicture back;
    ASSERT_TRUE(DecodePictureFile(png.c_str(), back));
    EXPECT_EQ(back.width, 64);
    EXPECT_EQ(back.height, 48);
    EXPECT_EQ(back.pixels, image.pixels);

    const std::string jpg = (folder / "round-trip.jpg").string();
    ASSERT_TRUE(guide::WriteImageJpeg(image, jpg, 90));
    ASSERT_TRUE(DecodePictureFile(jpg.c_str(), back));
    ASSERT_EQ(back.pixels.size(), image.pixels.size());
    double error = 0;
    for (size_t i = 0; i < image.pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            error += std::abs(Channel(back.pixels[i], shift) - Channel(image.pixels[i], shift));
    EXPECT_LT(error / (image.pixels.size() * 3), 3.0);

    // No file where none can be written, and no file for a broken image.
    EXPECT_FALSE(guide::WriteImagePng(image, (folder / "missing" / "x.png").string()));
    EXPECT_FALSE(guide::WriteImageJpeg(image, (folder / "missing" / "x.jpg").string(), 90));
    guide::Image broken = image;
    broken.pixels.pop_back();
    EXPECT_FALSE(guide::WriteImagePng(broken, (folder / "broken.png").string()));
    EXPECT_FALSE(guide::WriteImageJpeg(broken, (folder / "broken.jpg").string(), 90));
    EXPECT_FALSE(std::filesystem::exists(folder / "broken.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "broken.jpg"));
}

}  // namespace
