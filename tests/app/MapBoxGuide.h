// A guide on which the program shows a message box after start-up: the map of the district
// Centre is missing, so opening it shows "Can't open image - ...".
#pragma once

#include "GuideFixture.h"

// A region with a food, and the city Town whose district Centre lies on the map town.bmp, whose
// file is not there.
inline bool BuildMapGuide(GuideFixture& f) {
    GuideDBBase_C* b = f.Builder();
    if (!b) return false;
    b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 0, 0);
    b->AddFood(u"korbana", 1, 0, 4, 0, 1, 0, u"A bean stew.", u"kor-ba-na", nullptr, nullptr);
    b->AddMap(u"town.bmp", 1, 0, 0, 1000, 1000, 0, nullptr);
    b->AddCity(u"Town", 1, 0, 0, 1000, 1000, 0, 1);
    b->AddDistrict(u"Centre", 1, 200, 200, 600, 600, 0, 1);
    return true;
}

// Script lines: the restaurant page chosen from the menu, then the district Centre in its tree.
inline constexpr const char* kOpenCentre = "key SoftRight\nkey Down 3\nkey Enter\nkey Down 3\nkey Enter\nwait 400\n";
