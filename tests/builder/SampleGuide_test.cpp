// The sample guide of data/, built once: every record read back through the
// program's own loaders equals its source, and the built guide passes the
// checks the program relies on (links, pages, places, picture files).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "BuilderTestSupport.h"
#include "GuideBuild.h"
#include "GuideDB.h"
#include "GuideRecords.h"
#include "GuideSources.h"
#include "Picture.h"
#include "U16.h"
#include "XmlHtmlPage.h"

namespace {

using guide::GuideSources;

// Builds the sample guide from NOMVA_SOURCE_DIR/data once for the whole suite. It also reads the
// same sources through ReadGuideSources, so each test can compare the store with what the sources
// say.
class SampleGuide : public testing::Test {
protected:
    // Nothing is asserted here. The results are kept in statics, and each test's SetUp reports
    // them.
    static void SetUpTestSuite() {
        folder = new TempFolder;
        std::string data = std::string(NOMVA_SOURCE_DIR) + "/data";
        std::string error;
        // The build goes into a temporary folder, so the tests never write into the source tree.
        built = guide::BuildGuide(data, folder->path + "/doc", error);
        buildError = error;
        sources = new GuideSources;
        // The same error string is reused, so buildError is saved before this call.
        sourcesRead = guide::ReadGuideSources(data, *sources, error);
    }
    // Deleting the TempFolder removes the built guide and its pictures.
    static void TearDownTestSuite() {
        delete sources;
        delete folder;
    }

    // Each test opens its own store, so a record pointer never outlives the test that got it.
    void SetUp() override {
        ASSERT_TRUE(built) << buildError;
        ASSERT_TRUE(sourcesRead);
        store = std::make_unique<GuideDB_C>(ToUtf16(folder->path).c_str(), u"varlo", DB_OPEN_EXISTING);
        ASSERT_TRUE(store->Open());
    }

    // Casts without checking, so the caller must ask for the record type that belongs to the
    // table.
    template <typename T>
    T* Get(uint32_t table, size_t id) {
        return static_cast<T*>(store->GetRecord(table, static_cast<uint32_t>(id)));
    }
    // Maps a source key to its 1-based id through GuideSources::IdOf.
    static int Id(const std::map<std::string, int>& ids, const std::string& key) {
        return GuideSources::IdOf(ids, key);
    }

    static TempFolder* folder;
    static GuideSources* sources;
    static bool built;
    static bool sourcesRead;
    static std::string buildError;
    std::unique_ptr<GuideDB_C> store;
};

TempFolder* SampleGuide::folder = nullptr;
GuideSources* SampleGuide::sources = nullptr;
bool SampleGuide::built = false;
bool SampleGuide::sourcesRead = false;
std::string SampleGuide::buildError;

std::string U8(const char16_t* text) { return ToUtf8(text); }

// The expected keyword count is recomputed from the sources: the rows DeriveKeywords gives for
// every food name and every phrase's English text.
TEST_F(SampleGuide, TableSizesMatchTheSources) {
    const GuideSources& s = *sources;
    size_t keywords = 0;
    for (const auto& food : s.foods) {
        int n = 0;
        keywords += guide::DeriveKeywords(food.name, n).size();
    }
    for (const auto& phrase : s.phrases) {
        int n = 0;
        keywords += guide::DeriveKeywords(phrase.english, n).size();
    }
    const std::pair<uint32_t, size_t> counts[] = {
        {TABLE_TAGTYPE, s.topics.size()},
        {TABLE_TAG, s.foods.size() + s.phrases.size()},
        {TABLE_KEYWORD, keywords},
        {TABLE_PICTURE, s.pictures.size()},
        {TABLE_MAP, s.maps.size()},
        {TABLE_XMLTXT, s.regions.size() + s.meals.size()},
        {TABLE_COUNTRY, 1},
        {TABLE_REGION, s.regions.size()},
        {TABLE_CITY, s.cities.size()},
        {TABLE_DISTRICT, s.districts.size()},
        {TABLE_FOOD, s.foods.size()},
        {TABLE_PHRASE, s.phrases.size()},
        {TABLE_RESTAURANT, s.restaurants.size()},
    };
    for (auto [table, count] : counts) EXPECT_EQ(store->RecordCount(table), count) << table;
    // The guide's promised sizes: enough for the lists and the search to be tried in earnest.
    EXPECT_GE(s.foods.size(), 150u);
    EXPECT_GE(s.phrases.size(), 300u);
    EXPECT_GE(s.restaurants.size(), 45u);
}

// keywordId walks the keyword table from 1. It passes all foods and then all phrases, so each
// record's keywords must be one unbroken run that starts at that record's keyId.
TEST_F(SampleGuide, FoodsPhrasesKeywordsAndTagsRoundTrip) {
    const GuideSources& s = *sources;
    uint32_t keywordId = 1;
    auto checkKeywords = [&](const std::string& text, uint32_t parentType, size_t parentId, const KeyedRecord* r) {
        int wordCount = 0;
        std::vector<guide::KeywordSource> keywords = guide::DeriveKeywords(text, wordCount);
        // keyNo counts every word, repeats included, while the table gets one row per distinct
        // word.
        EXPECT_EQ(r->keyNo, wordCount);
        EXPECT_EQ(r->keyId, keywordId);
        for (const auto& expected : keywords) {
            auto* k = Get<KeywordRecord>(TABLE_KEYWORD, keywordId++);
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(U8(k->name), expected.word);
            EXPECT_EQ(k->index, expected.index);
            EXPECT_EQ(k->parentType, parentType);
            EXPECT_EQ(k->parentId, parentId);
        }
    };
    for (size_t i = 0; i < s.foods.size(); i++) {
        const auto& src = s.foods[i];
        SCOPED_TRACE(src.key);
        auto* r = Get<FoodRecord>(TABLE_FOOD, i + 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(U8(r->name), src.name);
        EXPECT_EQ(r->rate, src.rate);
        // A food without a picture stores 0, which is never a valid 1-based id.
        EXPECT_EQ(r->pictureId, src.picture.empty() ? 0 : Id(s.pictureIds, src.picture));
        EXPECT_EQ(r->areaId, Id(s.regionIds, src.region));
        // Topic keys carry their use as a prefix, so food kinds are looked up as "food-" plus the
        // kind.
        EXPECT_EQ(r->tagTypeId, Id(s.topicIds, "food-" + src.kind));
        EXPECT_EQ(U8(r->explain), src.explain);
        EXPECT_EQ(U8(r->word), src.word);
        checkKeywords(src.name, TABLE_FOOD, i + 1, r);
        auto* tag = Get<TagRecord>(TABLE_TAG, i + 1);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->tagTypeId, r->tagTypeId);
        EXPECT_EQ(tag->elemType, TABLE_FOOD);
        EXPECT_EQ(tag->elemId, i + 1);
    }
    for (size_t i = 0; i < s.phrases.size(); i++) {
        const auto& src = s.phrases[i];
        SCOPED_TRACE(src.english);
        auto* r = Get<PhraseRecord>(TABLE_PHRASE, i + 1);
        ASSERT_NE(r, nullptr);
        int topic = Id(s.topicIds, "phrase-" + src.topic);
        EXPECT_EQ(U8(r->name), src.english);
        EXPECT_EQ(U8(r->express), src.varlan);
        EXPECT_EQ(r->catalogTypeId, topic);
        EXPECT_EQ(r->expressTypeId, 0);
        EXPECT_EQ(r->tagTypeId, topic);
        checkKeywords(src.english, TABLE_PHRASE, i + 1, r);
        // Phrase tags come after all food tags, so phrase i has tag id foods + i + 1.
        auto* tag = Get<TagRecord>(TABLE_TAG, s.foods.size() + i + 1);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->tagTypeId, topic);
        EXPECT_EQ(tag->elemType, TABLE_PHRASE);
        EXPECT_EQ(tag->elemId, i + 1);
    }
    // Every keyword row must belong to some food or phrase.
    EXPECT_EQ(keywordId - 1, store->RecordCount(TABLE_KEYWORD));
    for (size_t i = 0; i < s.topics.size(); i++) {
        EXPECT_EQ(U8(GetName(store->GetRecord(TABLE_TAGTYPE, static_cast<uint32_t>(i + 1)))), s.topics[i].name);
    }
}

// Checks each place table against its source rows, with ids as 1-based positions in source order.
TEST_F(SampleGuide, PlacesRoundTrip) {
    const GuideSources& s = *sources;
    auto* country = Get<PlaceRecord>(TABLE_COUNTRY, 1);
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(U8(country->name), s.country);
    for (size_t i = 0; i < s.regions.size(); i++) {
        SCOPED_TRACE(s.regions[i].key);
        auto* r = Get<PlaceRecord>(TABLE_REGION, i + 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(U8(r->name), s.regions[i].name);
        // Every region's parent is the single country record, id 1.
        EXPECT_EQ(r->parentId, 1);
        // Region pages come first in the page table, so region i owns page i + 1.
        EXPECT_EQ(r->xmlId, i + 1);
        EXPECT_EQ(r->mapId, 0);
        EXPECT_EQ(r->x0 + r->y0 + r->x1 + r->y1, 0.0);
    }
    for (size_t i = 0; i < s.cities.size(); i++) {
        const auto& src = s.cities[i];
        SCOPED_TRACE(src.key);
        auto* r = Get<PlaceRecord>(TABLE_CITY, i + 1);
        ASSERT_NE(r, nullptr);
        // Ids are 1-based positions, so the map's source row is at index id - 1.
        const auto& map = s.maps[Id(s.mapIds, src.map) - 1];
        EXPECT_EQ(U8(r->name), src.name);
        EXPECT_EQ(r->parentId, Id(s.regionIds, src.region));
        EXPECT_EQ(r->mapId, Id(s.mapIds, src.map));
        EXPECT_EQ(r->xmlId, 0);
        // A city's rectangle is its map's full extent.
        EXPECT_EQ((std::vector<double>{r->x0, r->y0, r->x1, r->y1}),
                  (std::vector<double>{map.x0, map.y0, map.x1, map.y1}));
    }
    for (size_t i = 0; i < s.districts.size(); i++) {
        const auto& src = s.districts[i];
        SCOPED_TRACE(src.key);
        auto* r = Get<PlaceRecord>(TABLE_DISTRICT, i + 1);
        ASSERT_NE(r, nullptr);
        const auto& city = s.cities[Id(s.cityIds, src.city) - 1];
        EXPECT_EQ(U8(r->name), src.name);
        EXPECT_EQ(r->parentId, Id(s.cityIds, src.city));
        // A district stores its city's map, not a map of its own.
        EXPECT_EQ(r->mapId, Id(s.mapIds, city.map));
        EXPECT_EQ((std::vector<double>{r->x0, r->y0, r->x1, r->y1}),
                  (std::vector<double>{src.x0, src.y0, src.x1, src.y1}));
    }
    for (size_t i = 0; i < s.maps.size(); i++) {
        const auto& src = s.maps[i];
        auto* r = Get<MapRecord>(TABLE_MAP, i + 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(U8(r->name), src.file);
        EXPECT_EQ(r->type, 1);
        EXPECT_EQ((std::vector<double>{r->x0, r->y0, r->x1, r->y1}),
                  (std::vector<double>{src.x0, src.y0, src.x1, src.y1}));
    }
    for (size_t i = 0; i < s.pictures.size(); i++) {
        const auto& src = s.pictures[i];
        auto* r = Get<PictureRecord>(TABLE_PICTURE, i + 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(U8(r->name), src.file);
        // A picture's type is the table of its folder: food or restaurant.
        EXPECT_EQ(r->type, src.folder == "food" ? TABLE_FOOD : TABLE_RESTAURANT);
        EXPECT_EQ(U8(r->source), src.credit);
    }
}

TEST_F(SampleGuide, RestaurantsRoundTrip) {
    const GuideSources& s = *sources;
    for (size_t i = 0; i < s.restaurants.size(); i++) {
        const auto& src = s.restaurants[i];
        SCOPED_TRACE(src.key);
        auto* r = Get<RestaurantRecord>(TABLE_RESTAURANT, i + 1);
        ASSERT_NE(r, nullptr);
        std::string dishes;
        // Builds the dish list the same way the builder stores it: each key becomes its food's
        // name, joined with ", ".
        for (const auto& key : src.dishes)
            dishes += (dishes.empty() ? "" : ", ") + s.foods[Id(s.foodIds, key) - 1].name;
        EXPECT_EQ(U8(r->name), src.name);
        // Restaurants get no keywords, so both keyword fields are 0.
        EXPECT_EQ(r->keyNo, 0);
        EXPECT_EQ(r->keyId, 0);
        EXPECT_EQ(r->rate, src.rate);
        EXPECT_EQ(r->price, src.price);
        EXPECT_EQ(r->cityId, Id(s.cityIds, src.city));
        EXPECT_EQ(r->pictureId, src.picture.empty() ? 0 : Id(s.pictureIds, src.picture));
        EXPECT_EQ(r->locatePicId, src.locate.empty() ? 0 : Id(s.pictureIds, src.locate));
        EXPECT_EQ(r->lx0, src.x);
        EXPECT_EQ(r->ly0, src.y);
        const std::pair<const char16_t*, const std::string*> texts[] = {
            {r->address, &src.address},  {r->tel, &src.tel},
            {r->fax, &src.fax},          {r->openTime, &src.open},
            {r->closeDate, &src.closed}, {r->cuisine, &src.cuisine},
            {r->recommendDish, &dishes}, {r->characteristic, &src.feature},
            {r->information, &src.info}, {r->metro, &src.metro},
            {r->sight, &src.sight},      {r->webURL, &src.web},
        };
        for (auto [stored, expected] : texts) EXPECT_EQ(U8(stored), *expected);
    }
}

// Pages are stored with region pages first, then meal pages, so the i-th source page has id i + 1.
TEST_F(SampleGuide, PagesRoundTripWithFoodIds) {
    const GuideSources& s = *sources;
    std::vector<const guide::PageSource*> pages;
    for (const auto& page : s.regions) pages.push_back(&page);
    for (const auto& page : s.meals) pages.push_back(&page);
    for (size_t i = 0; i < pages.size(); i++) {
        const auto& src = *pages[i];
        SCOPED_TRACE(src.page);
        auto* r = Get<XmlTextRecord>(TABLE_XMLTXT, i + 1);
        ASSERT_NE(r, nullptr);
        bool region = i < s.regions.size();
        EXPECT_EQ(U8(r->name), src.name);
        EXPECT_EQ(r->parentType, region ? TABLE_REGION : TABLE_FOOD);
        // A meal page's parent is the food named as its owner in meals.txt.
        EXPECT_EQ(r->parentId, region ? i + 1 : Id(s.foodIds, src.owner));
        const char16_t* content = nullptr;
        uint32_t length = r->GetContent(&content);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(static_cast<size_t>(r->length), src.content.size());

        // The stored text is the page file with each food key replaced by its id.
        std::string file = ReadFile(std::string(NOMVA_SOURCE_DIR) + "/data/pages/" + src.page);
        std::string expected;
        // The pattern only accepts lower-case keys, the same form the builder's key rule allows.
        std::regex link("<dishid>([a-z0-9-]+)</dishid>");
        auto last = file.cbegin();
        // Copies the text between matches unchanged and swaps each key for its food id. For
        // example, <dishid>kelo-gaba</dishid> becomes <dishid>1</dishid> when kelo-gaba is the
        // first food.
        for (std::sregex_iterator it(file.begin(), file.end(), link), end; it != end; ++it) {
            expected.append(last, (*it)[0].first);
            expected += "<dishid>" + std::to_string(Id(s.foodIds, (*it)[1].str())) + "</dishid>";
            last = (*it)[0].second;
        }
        // The text after the last link is kept as well.
        expected.append(last, file.cend());
        EXPECT_EQ(ToUtf8(std::u16string(content, length).c_str()), expected);
    }
}

// Every page converts, and every food link of the converted page names a food
// whose name is the link's text.
TEST_F(SampleGuide, EveryPageConvertsAndEveryFoodLinkResolves) {
    // Converts each stored page to HTML through the program's own page classes, as the program
    // would show it.
    uint32_t count = store->RecordCount(TABLE_XMLTXT);
    size_t links = 0;
    for (uint32_t id = 1; id <= count; id++) {
        auto* record = Get<XmlTextRecord>(TABLE_XMLTXT, id);
        ASSERT_NE(record, nullptr);
        SCOPED_TRACE(U8(record->name));
        std::unique_ptr<XmlHtmlPage_V> page;
        // The page class is chosen from the parent type: region pages get RegionXmlPage_C, meal
        // pages FoodXmlPage_C.
        if (record->parentType == TABLE_REGION) {
            page = std::make_unique<RegionXmlPage_C>(record->name, record);
        } else {
            page = std::make_unique<FoodXmlPage_C>(record->name, record);
        }
        const char16_t* html = page->GetHtml();
        ASSERT_NE(html, nullptr);
        std::string text = ToUtf8(html);
        std::regex link("<a href=\"foodid://([0-9]+)\">([^<]*)</a>");
        size_t pageLinks = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            auto* food = Get<FoodRecord>(TABLE_FOOD, std::stoul((*it)[1].str()));
            ASSERT_NE(food, nullptr) << (*it)[0].str();
            EXPECT_EQ(U8(food->name), (*it)[2].str());
            pageLinks++;
        }
        // Every page in data/ must link to at least one food.
        EXPECT_GT(pageLinks, 0u);
        links += pageLinks;
        // Region pages get a table of contents.
        if (record->parentType == TABLE_REGION) {
            // A link to an anchor on the same page ("#") is taken as the table of contents.
            EXPECT_NE(text.find("<a href=\"#"), std::string::npos);
        }
    }
    EXPECT_GT(links, 0u);
}

// The bounds are inclusive. A position on a shared edge, such as x = 200 between districts
// spanning 0 to 200 and 200 to 400, lies in both and fails the check for exactly one.
TEST_F(SampleGuide, EveryRestaurantLiesInItsCityMapAndInExactlyOneDistrict) {
    uint32_t districts = store->RecordCount(TABLE_DISTRICT);
    for (uint32_t id = 1; id <= store->RecordCount(TABLE_RESTAURANT); id++) {
        auto* r = Get<RestaurantRecord>(TABLE_RESTAURANT, id);
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE(U8(r->name));
        auto* city = Get<PlaceRecord>(TABLE_CITY, r->cityId);
        ASSERT_NE(city, nullptr);
        auto* map = Get<MapRecord>(TABLE_MAP, city->mapId);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->x0 <= r->lx0 && r->lx0 <= map->x1 && map->y0 <= r->ly0 && r->ly0 <= map->y1);
        int inside = 0;
        for (uint32_t d = 1; d <= districts; d++) {
            auto* district = Get<PlaceRecord>(TABLE_DISTRICT, d);
            ASSERT_NE(district, nullptr);
            // Only districts of the restaurant's own city are counted.
            if (district->parentId != r->cityId) continue;
            EXPECT_TRUE(map->x0 <= district->x0 && district->x1 <= map->x1 && map->y0 <= district->y0 &&
                        district->y1 <= map->y1);
            // Each comparison gives true or false, which adds 1 or 0.
            inside +=
                district->x0 <= r->lx0 && r->lx0 <= district->x1 && district->y0 <= r->ly0 && r->ly0 <= district->y1;
        }
        EXPECT_EQ(inside, 1);
    }
}

TEST_F(SampleGuide, EveryPictureAndMapFileExistsAndDecodes) {
    const GuideSources& s = *sources;
    // The credit comes back through the same call as the path, and is compared with the source
    // below.
    for (uint16_t id = 1; id <= store->RecordCount(TABLE_PICTURE); id++) {
        const char16_t* credit = nullptr;
        const char16_t* path = store->GetPicturePath(id, &credit);
        ASSERT_NE(path, nullptr) << "picture " << id;
        std::string file = ToUtf8(path);
        DecodedPicture picture;
        ASSERT_TRUE(DecodePictureFile(file.c_str(), picture)) << file;
        const auto& src = s.pictures[id - 1];
        std::vector<std::string> first;
        // Only the first draw command gives the picture's size.
        std::istringstream words(src.draw[0].text);
        for (std::string w; words >> w;) first.push_back(w);
        // size W H, or mapview CITY X Y W H
        int width = std::stoi(first[first[0] == "size" ? 1 : 4]);
        int height = std::stoi(first[first[0] == "size" ? 2 : 5]);
        EXPECT_EQ(picture.width, width) << file;
        EXPECT_EQ(picture.height, height) << file;
        EXPECT_EQ(U8(credit), src.credit);
    }
    for (uint16_t id = 1; id <= store->RecordCount(TABLE_MAP); id++) {
        const char16_t* path = store->GetMapPath(id);
        ASSERT_NE(path, nullptr) << "map " << id;
        std::string file = ToUtf8(path);
        DecodedPicture picture;
        ASSERT_TRUE(DecodePictureFile(file.c_str(), picture)) << file;
        // A map's decoded size must equal the size given in maps.txt.
        EXPECT_EQ(picture.width, s.maps[id - 1].width);
        EXPECT_EQ(picture.height, s.maps[id - 1].height);
    }
}

}  // namespace
