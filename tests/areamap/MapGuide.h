// A small guide for the area map: one map picture of 200 x 300 pixels over the map rectangle
// (0, 0)-(200, 300), so that one map unit is one picture pixel, and cities whose restaurants
// each set up one situation: the cones of the arrow keys, ties, well-spread markers with and
// without names, and a restaurant outside the map. Districts of Spread after Lost are damaged
// one way each.
#pragma once

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Gdi.h"
#include "GuideFixture.h"

namespace mapguide {

constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 300;
// The map picture's own colour, and the long texts that make the strip scroll.
constexpr uint32_t kPictureArgb = 0xFFF0F0F0;
inline const char16_t* kLongAddress =
    u"Long Lane 1, behind the covered market, up the stairs by the fountain, second door on the "
    u"left past the bakery, ring twice and wait for the cook to come down; in winter the door "
    u"round the back by the wood store, as the front steps are closed when they freeze over";

// A picture file of one colour; TRUE when written.
inline bool WritePicture(const std::string& path, int width, int height, uint32_t argb = kPictureArgb) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::vector<uint32_t> pixels((size_t)width * (size_t)height, argb);
    HBITMAP bitmap = GdiCreateBitmapFromPixels(width, height, pixels.data());
    if (!bitmap) return false;
    const BOOL written = GdiSaveBitmapPng(bitmap, path.c_str());
    DeleteObject(bitmap);
    return written != FALSE;
}

inline void AddRestaurant(GuideDBBase_C* b, const char16_t* name, uint32_t city, double x, double y,
                          uint32_t rate = 0, const char16_t* cuisine = nullptr, const char16_t* address = nullptr) {
    b->AddRestaurant(name, 0, 0, rate, 1, city, 0, 0, x, y, address, nullptr, nullptr, nullptr, nullptr, cuisine,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Writes the guide and its map picture doc/pic/map/grid.png into the fixture's folder.
inline bool Build(GuideFixture& fixture) {
    GuideDBBase_C* b = fixture.Builder();
    if (!b) return false;
    b->AddRegion(u"Coast", 0, 0, 0, 0, 0, 0, 0);
    b->AddMap(u"grid.png", 1, 0, 0, 200, 300, 0, nullptr);
    b->AddMap(u"missing.png", 1, 0, 0, 200, 300, 0, nullptr);  // no such file
    const char16_t* cities[] = {u"Right", u"Up", u"Tie", u"Spread", u"Edge"};
    for (const char16_t* city : cities) b->AddCity(city, 1, 0, 0, 200, 300, 0, 1);
    b->AddDistrict(u"Centre", 1, 50, 100, 150, 150, 0, 4);
    b->AddDistrict(u"Plain", 1, 0, 0, 0, 0, 0, 4);
    b->AddDistrict(u"Small", 1, 50, 100, 59, 109, 0, 4);
    b->AddDistrict(u"Lost", 2, 50, 100, 150, 150, 0, 4);

    AddRestaurant(b, u"Anchor", 1, 100, 150);
    AddRestaurant(b, u"TooSteep", 1, 101, 155.5);  // slope 5.5
    AddRestaurant(b, u"OnBound", 1, 102, 160);     // slope 5 exactly
    AddRestaurant(b, u"Far", 1, 130, 150);

    AddRestaurant(b, u"UpAnchor", 2, 100, 150);
    AddRestaurant(b, u"Shallow", 2, 110, 151.9);  // slope 0.19
    AddRestaurant(b, u"UpBound", 2, 110, 152);    // slope 0.2 exactly
    AddRestaurant(b, u"Straight", 2, 100, 170);   // dx = 0

    AddRestaurant(b, u"TieFirst", 3, 104, 150);
    AddRestaurant(b, u"TieSecond", 3, 96, 150);

    AddRestaurant(b, u"Mill", 4, 60, 250);
    AddRestaurant(b, u"Pier", 4, 140, 250);
    AddRestaurant(b, nullptr, 4, 100, 150);
    AddRestaurant(b, u"Gate", 4, 60, 60, 3, u"Fish soups", u"Harbour Row 4");
    AddRestaurant(b, u"Lantern & Pot", 4, 140, 60, 5, u"Stews, grills and everything slow-cooked", kLongAddress);

    AddRestaurant(b, u"Beyond", 5, -12, 150);
    AddRestaurant(b, u"EdgeSide", 5, 0, 150);

    // Damage, on Spread's picture unless said: maps 3 to 6, districts 5 to 10.
    const double inf = std::numeric_limits<double>::infinity();
    b->AddMap(u"grid.png", 1, 0, 0, inf, 300, 0, nullptr);  // its rectangle is not finite
    b->AddMap(u"grid.png", 1, 0, 40, 200, 40, 0, nullptr);   // its rectangle is empty
    b->AddMap(nullptr, 1, 0, 0, 200, 300, 0, nullptr);       // no file named
    b->AddMap(u"garbled.png", 1, 0, 0, 200, 300, 0, nullptr);  // not a picture
    b->AddDistrict(u"Unbounded", 1, 50, 100, inf, 150, 0, 4);
    b->AddDistrict(u"Flat", 1, 50, 100, 150, 100, 0, 4);
    b->AddDistrict(u"OffGrid", 3, 50, 100, 150, 150, 0, 4);
    b->AddDistrict(u"Squashed", 4, 50, 100, 150, 150, 0, 4);
    b->AddDistrict(u"Unnamed", 5, 50, 100, 150, 150, 0, 4);
    b->AddDistrict(u"Garbled", 6, 50, 100, 150, 150, 0, 4);
    if (!fixture.Write()) return false;
    if (!WritePicture(fixture.DocFolder() + "/pic/map/grid.png", kPictureWidth, kPictureHeight)) return false;
    std::ofstream garbled(fixture.DocFolder() + "/pic/map/garbled.png");
    garbled << "no picture in here";
    return garbled.good();
}

}  // namespace mapguide
