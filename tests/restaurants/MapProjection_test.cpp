/*
 * Checks MapProjection_C, which takes a map rectangle from SetGeoRect and a pixel rectangle from
 * SetPixelRect, then converts points between them with GeoToPixel and PixelToGeo. The tests expect
 * the map rectangle to be stored with its higher y first, as the picture's top row. They also
 * expect the pixel rectangle to be put in order, and either setter to be callable first.
 * Conversions scale by pixels per map unit, truncate toward zero and stop at the int range. When
 * either rectangle is flat, IsValid is false and conversions land on the top-left corners.
 */
#include "MapProjection.h"

#include <gtest/gtest.h>

#include <climits>

#include <cmath>

namespace {

// One calibration: a map rectangle and a picture size, with the edges the projection is expected
// to store for them.
struct Calibration {
    const char* label;
    MapRect geo;  // as given, in any corner order
    int width, height;
    // After sorting, top is the larger y, and the tests expect it in m_geoRect.y0 with bottom in
    // y1.
    double left, right, bottom, top;  // map edges the projection must find
};

// gtest calls this to print a parameter, so test names and failures show the label.
void PrintTo(const Calibration& c, std::ostream* os) { *os << c.label; }

// Fills the four corner fields one by one instead of using the four-number constructor, so a
// rectangle reaches SetGeoRect with its corners in the order given here, such as x reversed.
MapRect Raw(double x0, double y0, double x1, double y1) {
    MapRect r;
    r.x0 = x0;
    r.y0 = y0;
    r.x1 = x1;
    r.y1 = y1;
    return r;
}

// Each entry should come out with the same four edges whatever its corner order. In uneven_scales
// the picture has about 3128 pixels per unit across (613 / 0.196) and 3899 down (347 / 0.089).
const Calibration kCalibrations[] = {
    // As the data store hands rectangles out: ascending on both axes.
    {"ascending", MapRect(100.0, 200.0, 300.0, 350.0), 400, 300, 100.0, 300.0, 200.0, 350.0},
    {"x_reversed", Raw(300.0, 200.0, 100.0, 350.0), 400, 300, 100.0, 300.0, 200.0, 350.0},
    {"already_top_first", Raw(100.0, 350.0, 300.0, 200.0), 400, 300, 100.0, 300.0, 200.0, 350.0},
    {"negative_coordinates", MapRect(-2.25, -1.5, 0.75, 0.5), 240, 160, -2.25, 0.75, -1.5, 0.5},
    {"uneven_scales", MapRect(116.301, 39.892, 116.497, 39.981), 613, 347, 116.301, 116.497, 39.892, 39.981},
};

class MapProjectionCalibrationTest : public ::testing::TestWithParam<Calibration> {
protected:
    void SetUp() override {
        const Calibration& c = GetParam();
        projection.SetGeoRect(&c.geo);
        // The picture is offset 25 pixels from the origin, so a conversion that left out the
        // rectangle's left or top would miss the expected values.
        RECT pixels{25, 25, c.width + 25, c.height + 25};
        projection.SetPixelRect(&pixels);
    }
    MapProjection_C projection;
};

TEST_P(MapProjectionCalibrationTest, KeepsTopEdgeFirstAndMapsCornersToThePicture) {
    const Calibration& c = GetParam();
    ASSERT_TRUE(projection.IsValid());
    EXPECT_EQ(projection.m_geoRect.x0, c.left);
    EXPECT_EQ(projection.m_geoRect.x1, c.right);
    EXPECT_EQ(projection.m_geoRect.y0, c.top);
    EXPECT_EQ(projection.m_geoRect.y1, c.bottom);

    POINT pixel;
    MapPoint topLeft(c.left, c.top);
    // The map's top-left corner, the one with the larger y, must land exactly on the picture's
    // top-left pixel (25, 25).
    projection.GeoToPixel(&pixel, &topLeft);
    EXPECT_EQ(pixel.x, 25);
    EXPECT_EQ(pixel.y, 25);
    // The opposite corner may come out one below its exact value by truncation.
    MapPoint bottomRight(c.right, c.bottom);
    projection.GeoToPixel(&pixel, &bottomRight);
    EXPECT_NEAR(pixel.x, c.width + 25, 1);
    EXPECT_NEAR(pixel.y, c.height + 25, 1);

    // Outside the map: above its top is above the picture, left of it is left of it.
    MapPoint outside(c.left - (c.right - c.left) / 4, c.top + (c.top - c.bottom) / 4);
    projection.GeoToPixel(&pixel, &outside);
    EXPECT_LT(pixel.x, 25);
    EXPECT_LT(pixel.y, 25);
    MapPoint geo;
    // This pixel lies left of the picture (x 10 < 25) and 15 rows below its bottom, so it must
    // convert to a map point left of and below the map.
    POINT border{10, c.height + 40};
    projection.PixelToGeo(&geo, &border);
    EXPECT_LT(geo.x, c.left);
    EXPECT_LT(geo.y, c.bottom);
}

TEST_P(MapProjectionCalibrationTest, MapToPixelToMapComesBackWithinOnePixel) {
    const Calibration& c = GetParam();
    // The map distance one pixel covers on each axis, which is the largest error a truncated pixel
    // may add on the way back; for ascending it is 200 / 400 = 0.5 across.
    double pixelWidth = (c.right - c.left) / c.width;
    double pixelHeight = (c.top - c.bottom) / c.height;
    // Fractions outside 0..1 put the start point off the map, so the round trip is also checked
    // beyond the picture.
    for (double fx : {-0.3, 0.0, 0.17, 0.5, 0.93, 1.0, 1.4}) {
        for (double fy : {-0.2, 0.0, 0.31, 0.77, 1.0, 1.25}) {
            MapPoint start(c.left + fx * (c.right - c.left), c.bottom + fy * (c.top - c.bottom));
            POINT pixel;
            MapPoint back;
            projection.PixelToGeo(&back, projection.GeoToPixel(&pixel, &start));
            // The factor 1.000001 leaves room for floating-point rounding when the error is a
            // whole pixel.
            EXPECT_NEAR(back.x, start.x, pixelWidth * 1.000001) << fx << "," << fy;
            EXPECT_NEAR(back.y, start.y, pixelHeight * 1.000001) << fx << "," << fy;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rects, MapProjectionCalibrationTest, ::testing::ValuesIn(kCalibrations),
                         [](const ::testing::TestParamInfo<Calibration>& info) { return info.param.label; });

// With whole pixels-per-unit scales every pixel has an exact map point, so going from pixel to map
// and back must return the same pixel, outside the picture as well.
TEST(MapProjectionTest, PixelToMapToPixelIsExactOnWholeScales) {
    MapProjection_C projection;
    MapRect geo(0.0, 0.0, 100.0, 50.0);
    RECT pixels{25, 25, 225, 225};  // 2 and 4 pixels per unit
    projection.SetGeoRect(&geo);
    projection.SetPixelRect(&pixels);
    EXPECT_EQ(projection.m_scaleX, 2.0);
    EXPECT_EQ(projection.m_scaleY, 4.0);
    for (int x : {0, 25, 26, 124, 225, 300}) {
        for (int y : {0, 25, 99, 225, 240}) {
            POINT start{x, y};
            POINT back;
            MapPoint geoPoint;
            projection.GeoToPixel(&back, projection.PixelToGeo(&geoPoint, &start));
            EXPECT_EQ(back.x, x);
            EXPECT_EQ(back.y, y);
        }
    }
    // The map's highest y is the picture's top row.
    MapPoint top(0.0, 50.0);
    POINT pixel;
    projection.GeoToPixel(&pixel, &top);
    EXPECT_EQ(pixel.y, 25);
}

TEST(MapProjectionTest, PixelRectIsOrderedAndSettersWorkInEitherOrder) {
    MapRect geo(0.0, 0.0, 10.0, 20.0);
    // Left lies right of right and top lies below bottom; the projection is expected to swap them
    // into 25, 45, 125, 245.
    RECT reversed{125, 245, 25, 45};
    MapProjection_C pixelFirst;
    pixelFirst.SetPixelRect(&reversed);
    // With only the pixel rectangle set there is nothing to project from, so IsValid stays false
    // until SetGeoRect is called.
    EXPECT_FALSE(pixelFirst.IsValid());
    pixelFirst.SetGeoRect(&geo);
    MapProjection_C geoFirst;
    geoFirst.SetGeoRect(&geo);
    geoFirst.SetPixelRect(&reversed);

    for (const MapProjection_C* p : {&pixelFirst, &geoFirst}) {
        EXPECT_EQ(p->m_pixelRect.left, 25);
        EXPECT_EQ(p->m_pixelRect.top, 45);
        EXPECT_EQ(p->m_pixelRect.right, 125);
        EXPECT_EQ(p->m_pixelRect.bottom, 245);
        // 100 pixels over 10 units and 200 over 20 give 10 on both axes, computed from the sorted
        // rectangle.
        EXPECT_EQ(p->m_scaleX, 10.0);
        EXPECT_EQ(p->m_scaleY, 10.0);
        EXPECT_TRUE(p->IsValid());
    }
}

TEST(MapProjectionTest, PixelsAreTruncatedTowardZero) {
    MapProjection_C projection;
    MapRect geo(0.0, 0.0, 10.0, 10.0);
    // Map and picture are both 10 wide, so the scale is 1 and a pixel is the map offset from left
    // and from top, truncated.
    RECT pixels{0, 0, 10, 10};
    projection.SetGeoRect(&geo);
    projection.SetPixelRect(&pixels);
    // Each case is traced at scale 1. y 10.9 lies 0.9 above the top, which gives -0.9 rows and
    // truncates to 0. y 11.5 gives -1.5 rows and so -1.
    struct {
        double x, y;
        LONG px, py;
    } cases[] = {
        {24.9, -14.9, 24, 24},  // y: (10 - -14.9) = 24.9
        {-0.9, 10.9, 0, 0},     // -0.9 truncates to 0, not -1
        {-1.5, 11.5, -1, -1},
        {0.0, 10.0, 0, 0},
    };
    for (const auto& c : cases) {
        MapPoint point(c.x, c.y);
        POINT pixel;
        // GeoToPixel returns the POINT it filled, which lets the round-trip tests nest it into
        // PixelToGeo.
        EXPECT_EQ(projection.GeoToPixel(&pixel, &point), &pixel);
        EXPECT_EQ(pixel.x, c.px) << c.x;
        EXPECT_EQ(pixel.y, c.py) << c.y;
    }
}

TEST(MapProjectionTest, FarPointsStopAtTheIntRange) {
    // A tiny map extent gives a huge scale: far points must not overflow the conversion.
    MapProjection_C projection;
    // 400 pixels over 0.001 units is a scale of 400000, so a point 1e12 away is 4e17 pixels out,
    // far past INT_MAX.
    MapRect geo(0.0, 0.0, 0.001, 0.001);
    RECT pixels{0, 0, 400, 400};
    projection.SetGeoRect(&geo);
    projection.SetPixelRect(&pixels);
    MapPoint far(1e12, -1e12);
    POINT pixel;
    projection.GeoToPixel(&pixel, &far);
    // A point right of the map and below it lands at INT_MAX on both axes; one left of it and
    // above it lands at INT_MIN.
    EXPECT_EQ(pixel.x, INT_MAX);
    EXPECT_EQ(pixel.y, INT_MAX);
    MapPoint before(-1e12, 1e12);
    projection.GeoToPixel(&pixel, &before);
    EXPECT_EQ(pixel.x, INT_MIN);
    EXPECT_EQ(pixel.y, INT_MIN);
}

TEST(MapProjectionTest, FlatRectanglesGiveNoProjection) {
    // Each case leaves the map or the picture without width or height. The last one gives 100 /
    // 1e-320, which is above the largest double, so a plain division would produce an infinite
    // scale.
    struct {
        const char* label;
        MapRect geo;
        RECT pixels;
        bool setGeo, setPixels;
    } cases[] = {
        {"nothing set", MapRect(), RECT{0, 0, 0, 0}, false, false},
        {"only map", MapRect(0, 0, 10, 10), RECT{0, 0, 0, 0}, true, false},
        {"map without width", MapRect(5, 0, 5, 10), RECT{25, 25, 125, 125}, true, true},
        {"map without height", MapRect(0, 7, 10, 7), RECT{25, 25, 125, 125}, true, true},
        {"map a single point", MapRect(3, 3, 3, 3), RECT{25, 25, 125, 125}, true, true},
        {"picture without width", MapRect(0, 0, 10, 10), RECT{25, 25, 25, 125}, true, true},
        {"picture without height", MapRect(0, 0, 10, 10), RECT{25, 25, 125, 25}, true, true},
        {"scale beyond double", MapRect(0, 0, 1e-320, 10), RECT{25, 25, 125, 125}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MapProjection_C projection;
        // Only the setters a case asks for are called, so a default-constructed projection is
        // checked too.
        if (c.setGeo) projection.SetGeoRect(&c.geo);
        if (c.setPixels) projection.SetPixelRect(&c.pixels);
        EXPECT_FALSE(projection.IsValid());
        EXPECT_TRUE(std::isfinite(projection.m_scaleX));
        EXPECT_TRUE(std::isfinite(projection.m_scaleY));
        // The conversions stay finite and land on the top-left corner.
        MapPoint point(4.0, 6.0);
        // The start values of -7 show that the conversion wrote its output even though the
        // projection is invalid.
        POINT pixel{-7, -7};
        projection.GeoToPixel(&pixel, &point);
        EXPECT_EQ(pixel.x, projection.m_pixelRect.left);
        EXPECT_EQ(pixel.y, projection.m_pixelRect.top);
        POINT tap{60, 80};
        MapPoint geo(-7.0, -7.0);
        projection.PixelToGeo(&geo, &tap);
        // An invalid projection is expected to return the stored map rectangle's first corner for
        // any tap.
        EXPECT_EQ(geo.x, projection.m_geoRect.x0);
        EXPECT_EQ(geo.y, projection.m_geoRect.y0);
    }
}

}  // namespace
