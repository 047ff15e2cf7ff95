// The guide of the lookup pages' end-to-end runs: foods found by a prefix or by their whole
// name (also in another letter case), one food alone under its prefix, 60 foods under one word
// and exactly 50 under another, rates from 0 to 9, a picture with its credit, a picture whose file
// is missing, an explanation taller than the screen, and phrases, 60 of them under one word.
#pragma once

#include <string>

#include "GuideFixture.h"
#include "SolidBmp.h"

// Food ids of the guide.
enum LookupGuideFood : int {
    LG_KORBANA = 1,      // "korbana": rate 2, region, word, picture with credit
    LG_KORBANA_CAPITAL,  // "Korbana"
    LG_ZUPA,             // alone under "zu"
    LG_SARMA,            // its picture file is missing
    LG_LONGA,            // explanation far taller than the screen
    LG_RATE_FIRST,       // "ratea" to "ratef": rates 0, 1, 2, 3, 5, 9
    LG_PITA_FIRST = LG_RATE_FIRST + 6,  // "pita 01" to "pita 60", all under "pita"
    LG_LEPA_FIRST = LG_PITA_FIRST + 60  // "lepa 01" to "lepa 50", all under "lepa"
};
// Phrase ids: "cheers", "thank you", then "tea 01" to "tea 60".
enum LookupGuidePhrase : int { LG_CHEERS = 1, LG_THANK_YOU, LG_TEA_FIRST };

inline std::u16string Numbered(const char16_t* word, int n) {
    std::u16string s = word;
    s += u' ';
    s += (char16_t)(u'0' + n / 10);
    s += (char16_t)(u'0' + n % 10);
    return s;
}

inline bool FillLookupGuide(GuideFixture& fixture) {
    GuideDBBase_C* b = fixture.Builder();
    if (!b) return false;
    b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 0, 0);
    b->AddPicture(u"korbana.bmp", TABLE_FOOD, u"Ana Mirel", 0, nullptr);
    b->AddPicture(u"sarma.bmp", TABLE_FOOD, u"Nobody", 0, nullptr);
    if (!fixture.AddPictureFile("food", "korbana.bmp", SolidBmp(60, 40, 0x2060C0))) return false;

    auto food = [&](const std::u16string& name, const char16_t* keyword, uint32_t rate, uint32_t picture,
                    uint32_t region, const char16_t* explain, const char16_t* word) {
        FoodRecord* f = b->AddFood(name.c_str(), 1, 0, rate, picture, region, 0, explain, word, nullptr, nullptr);
        if (f) b->AddKeyword(keyword, 0, TABLE_FOOD, f->id);
    };
    food(u"korbana", u"korbana", 2, 1, 1, u"A thick bean stew with smoked pork.", u"kor-ba-na");
    food(u"Korbana", u"korbana", 1, 0, 0, u"The stew as the north writes it.", nullptr);
    food(u"zupa", u"zupa", 3, 0, 0, u"A clear soup.", nullptr);
    food(u"sarma", u"sarma", 0, 2, 0, u"Cabbage rolls.", nullptr);
    std::u16string longText;
    for (int i = 0; i < 40; ++i) longText += u"Slowly simmered beans with herbs, onions and smoked pork. ";
    food(u"longa", u"longa", 1, 0, 0, longText.c_str(), nullptr);
    const char16_t* rateNames[] = {u"ratea", u"rateb", u"ratec", u"rated", u"ratee", u"ratef"};
    const uint32_t rates[] = {0, 1, 2, 3, 5, 9};
    for (int i = 0; i < 6; ++i) food(rateNames[i], rateNames[i], rates[i], 0, 0, u"Rated.", nullptr);
    for (int n = 1; n <= 60; ++n) food(Numbered(u"pita", n), u"pita", 1, 0, 0, u"Flat bread.", nullptr);
    for (int n = 1; n <= 50; ++n) food(Numbered(u"lepa", n), u"lepa", 1, 0, 0, u"Pastry.", nullptr);

    auto phrase = [&](const std::u16string& name, const char16_t* keyword, const char16_t* express) {
        PhraseRecord* p = b->AddPhrase(name.c_str(), 1, 0, 0, 0, 0, express);
        if (p) b->AddKeyword(keyword, 0, TABLE_PHRASE, p->id);
    };
    phrase(u"cheers", u"cheers", u"salu");
    phrase(u"thank you", u"thank", u"dzeka");
    for (int n = 1; n <= 60; ++n) phrase(Numbered(u"tea", n), u"tea", u"cha");
    return true;
}
