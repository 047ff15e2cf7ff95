// A small guide for the facade and data-access tests: foods and phrases with
// keywords, region and typical-meal texts, cities with and without a map,
// districts, and restaurants around the edges of a map rectangle.
#pragma once

#include <string>
#include <vector>

#include "GuideFixture.h"
#include "PtrList.h"

// Writes one small guide through the fixture; within each table, records get ids in the order they
// are added, and the numbers passed below refer to those ids.
struct AccessGuide {
    BOOL Write() {
        GuideDBBase_C* b = fixture.Builder();
        if (!b) return FALSE;
        b->AddFood(u"korbana", 1, 0, 4, 0, 1, 0, u"A bean stew.", u"kor-ba-na", nullptr, nullptr);
        b->AddFood(u"korimbalo", 2, 0, 3, 0, 1, 0, u"Rice cakes.", u"ko-rim-ba-lo", nullptr, nullptr);
        b->AddPhrase(u"cheers", 1, 0, 0, 0, 0, u"salu");
        // The last number is the id of the food or phrase that the keyword leads to.
        b->AddKeyword(u"korbana", 0, TABLE_FOOD, 1);
        b->AddKeyword(u"korimbalo", 0, TABLE_FOOD, 2);
        b->AddKeyword(u"cheers", 0, TABLE_PHRASE, 1);

        const char16_t* meal = u"<page><p>Soup, bread and tea.</p></page>";
        const char16_t* north = u"<page><h2>Dishes</h2><p>Cold soups.</p></page>";
        // Texts are numbered 1 to 3 in this order, and both meals share one text; the length
        // passed is its count of UTF-16 units.
        b->AddXmlText(u"Spring meal", TABLE_FOOD, 1, static_cast<int32_t>(std::u16string(meal).size()), meal);
        b->AddXmlText(u"North", TABLE_REGION, 1, static_cast<int32_t>(std::u16string(north).size()), north);
        b->AddXmlText(u"Winter meal", TABLE_FOOD, 2, static_cast<int32_t>(std::u16string(meal).size()), meal);

        // North's 2 names its text, Middle's 0 means no text, and South's 9 lies beyond the three
        // texts, so only North gets a region page.
        b->AddRegion(u"North", 0, 0, 0, 0, 0, 2, 0);
        b->AddRegion(u"Middle", 0, 0, 0, 0, 0, 0, 0);
        b->AddRegion(u"South", 0, 0, 0, 0, 0, 9, 0);  // its text does not exist

        b->AddMap(u"alba.png", 1, 0, 0, 100, 100, 0, nullptr);
        b->AddMap(u"cora.png", 1, 0, 0, 100, 100, 0, nullptr);
        // Brin names no map and so is left out of the city list; cities are 1 Alba, 2 Brin and 3
        // Cora, the last number of each district.
        b->AddCity(u"Alba", 1, 0, 0, 100, 100, 0, 1);
        b->AddCity(u"Brin", 0, 0, 0, 0, 0, 0, 1);
        b->AddCity(u"Cora", 2, 0, 0, 100, 100, 0, 1);
        b->AddDistrict(u"Old Town", 0, 0, 0, 10, 10, 0, 1);
        b->AddDistrict(u"Harbour", 0, 0, 0, 10, 10, 0, 2);
        b->AddDistrict(u"Riverside", 0, 10, 10, 20, 20, 0, 1);
        b->AddDistrict(u"Hill", 0, 0, 0, 10, 10, 0, 3);

        // Around the rectangle (0, 0)-(10, 10) of city 1: inside, on an edge, on a corner, just
        // past the right edge, and inside but in city 3.
        AddRestaurant(b, u"Inside", 1, 5, 5);
        AddRestaurant(b, u"On the edge", 1, 10, 0);
        AddRestaurant(b, u"Other city", 3, 5, 5);
        AddRestaurant(b, u"Just outside", 1, 10.000001, 5);
        AddRestaurant(b, u"On the corner", 1, 0, 0);
        return fixture.Write();
    }

    static void AddRestaurant(GuideDBBase_C* b, const char16_t* name, uint32_t cityId, double x, double y) {
        b->AddRestaurant(name, 0, 0, 3, 2, cityId, 0, 0, x, y, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    GuideFixture fixture;
};

// The names of the records in a list, in list order.
inline std::vector<std::u16string> Names(const bwPtrList& list) {
    std::vector<std::u16string> names;
    // A missing record or name gives an empty string, so the result keeps one entry per node.
    for (bwPtrListNode* node = list.head; node; node = node->next) {
        auto* record = static_cast<DbRecord*>(node->item);
        names.push_back(record && record->name ? record->name : u"");
    }
    return names;
}
