// The rectangle-list region behind update regions and clips.
#include <gtest/gtest.h>

#include "Region.h"

namespace {

// Each rectangle's width times height is summed, cast to long before multiplying. The sum equals
// the region's area only when no two rectangles overlap, which is why every case also checks
// Disjoint.
long Area(const RectList& r) {
    long a = 0;
    for (const RECT& rc : r.Rects()) a += (long)(rc.right - rc.left) * (rc.bottom - rc.top);
    return a;
}

// Compares every pair of stored rectangles. A non-empty intersection between any two means the
// region holds the same pixels twice.
bool Disjoint(const RectList& r) {
    const auto& v = r.Rects();
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            if (!RectIsEmpty(RectIntersect(v[i], v[j]))) return false;
    return true;
}

struct RegionCase {
    const char* name;
    std::vector<RECT> add;
    std::vector<RECT> subtract;
    RECT intersect;  // empty: none
    long area;
    POINT inside;
    POINT outside;
};

class RegionOps : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionOps, AreaAndMembership) {
    const RegionCase& c = GetParam();
    RectList r;
    for (const RECT& rc : c.add) r.Add(rc);
    for (const RECT& rc : c.subtract) r.Subtract(rc);
    if (!RectIsEmpty(c.intersect)) r.Intersect(c.intersect);
    EXPECT_EQ(Area(r), c.area);
    EXPECT_TRUE(Disjoint(r));
    // The inside point is only checked when something is left, since SubtractAll leaves an empty
    // region with no inside.
    if (c.area > 0) {
        EXPECT_TRUE(r.Contains(c.inside.x, c.inside.y));
    }
    EXPECT_FALSE(r.Contains(c.outside.x, c.outside.y));
}

// Expected areas: the overlap case gives 100 + 100 - 25 = 175. The hole case gives 100 - 3*3 = 91.
// The clip to x 5..25 keeps 5*10 from each rectangle, 100 in all. A zero-width rectangle adds
// nothing, so only 2*2 = 4 remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionOps,
    ::testing::Values(
        RegionCase{"OverlapCountsOnce", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {}, {}, 175, {12, 12}, {12, 2}},
        RegionCase{"SameRectTwice", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {}, {}, 100, {9, 9}, {10, 10}},
        RegionCase{"HoleInTheMiddle", {{0, 0, 10, 10}}, {{3, 3, 6, 6}}, {}, 91, {2, 5}, {4, 4}},
        RegionCase{"SubtractAll", {{0, 0, 10, 10}}, {{-5, -5, 20, 20}}, {}, 0, {0, 0}, {5, 5}},
        RegionCase{"IntersectClips", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {}, {5, 0, 25, 10}, 100, {22, 5}, {2, 5}},
        RegionCase{"EmptyRectsIgnored", {{5, 5, 5, 9}, {0, 0, 2, 2}}, {{1, 1, 1, 1}}, {}, 4, {1, 1}, {5, 6}}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return info.param.name; });

// The bounds of {0,0,4,4} and {10,20,12,22} are {0,0,12,22}. Offsetting by (1,2) gives
// {1,2,13,24}.
TEST(RegionOps2, BoundsAndOffset) {
    RectList r;
    EXPECT_TRUE(RectIsEmpty(r.Bounds()));
    r.Add(RECT{0, 0, 4, 4});
    r.Add(RECT{10, 20, 12, 22});
    r.Offset(1, 2);
    RECT b = r.Bounds();
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.top, 2);
    EXPECT_EQ(b.right, 13);
    EXPECT_EQ(b.bottom, 24);
    EXPECT_TRUE(r.Intersects(RECT{12, 23, 30, 30}));
    // After the offset the rectangles are {1,2,5,6} and {11,22,13,24}. Right and bottom edges are
    // exclusive, so x 5..11, y 0..20 touches neither.
    EXPECT_FALSE(r.Intersects(RECT{5, 0, 11, 20}));
}

}  // namespace
