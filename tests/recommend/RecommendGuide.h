// A small guide for the recommendation page: two foods, a region page with chapters (one with
// accents), food links to a food that exists, to one that does not and to none at all, a region
// whose text does not convert, and a typical meal.
#pragma once

#include <string>

#include "GuideDB.h"
#include "GuideRecords.h"

struct RecommendGuideOptions {
    bool regionPages = true;
    bool mealPages = true;
};

// A paragraph long enough to take several lines on any screen.
inline const std::u16string kRecommendFiller =
    u"<ciepara>Market stalls open before dawn, and the cooks of the old town buy their beans, herbs and "
    u"smoked fish there while the streets are still quiet; by noon every kitchen smells of the same "
    u"river valley, and every table argues about whose grandmother cooked it best.</ciepara>\n";

// The chapters lie below a long introduction, and the last one is followed by enough text for
// either chapter to be scrolled to the top of the screen.
inline const std::u16string kRecommendRegionXml =
    u"<region>\n"
    u"<rheader>Orvela</rheader>\n"
    u"<giintro>Come hungry.</giintro>\n" +
    kRecommendFiller + kRecommendFiller + kRecommendFiller +
    u"<dofchapter>Soups</dofchapter>\n"
    u"<ciepara>Cooked slowly with <dishid>1</dishid><dishname>korbana</dishname>.</ciepara>\n"
    u"<dofchapter>Doran\u00e9s breads</dofchapter>\n"
    u"<ciepara>Baked with <dishid>99</dishid><dishname>lost bread</dishname> and "
    u"<dishid></dishid><dishname>no bread</dishname>.</ciepara>\n" +
    kRecommendFiller + kRecommendFiller + kRecommendFiller + kRecommendFiller + kRecommendFiller +
    u"</region>";
inline const std::u16string kRecommendBrokenXml = u"<region><rheader>Broken</rheader><ciepara>never closed";
inline const std::u16string kRecommendMealXml =
    u"<meal>\n<ttitle>Sunday lunch</ttitle>\n<ditem>Mains</ditem>\n"
    u"<dfilist><dfditem>Stew of <dishid>2</dishid><dishname>tavela</dishname></dfditem></dfilist>\n</meal>";

// Adds the records to the builder in id order.
inline void BuildRecommendGuide(GuideDBBase_C* b, const RecommendGuideOptions& options = {}) {
    b->AddFood(u"korbana", 1, 0, 4, 0, 0, 0, u"A bean stew.", u"kor-ba-na", nullptr, nullptr);
    b->AddFood(u"tavela", 2, 0, 3, 0, 0, 0, u"Lamb with plums.", u"ta-ve-la", nullptr, nullptr);
    auto addText = [b](const char16_t* name, uint32_t type, uint32_t parent, const std::u16string& xml) {
        b->AddXmlText(name, type, parent, (int32_t)xml.size(), xml.c_str());
    };
    addText(u"Orvela", TABLE_REGION, 1, kRecommendRegionXml);  // text 1
    addText(u"Broken", TABLE_REGION, 2, kRecommendBrokenXml);  // text 2
    if (options.mealPages) addText(u"Sunday lunch", TABLE_FOOD, 2, kRecommendMealXml);  // text 3
    b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, options.regionPages ? 1 : 0, 0);
    b->AddRegion(u"Brokenland", 0, 0, 0, 0, 0, options.regionPages ? 2 : 0, 0);
}
