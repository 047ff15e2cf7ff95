// The guide-data facade: opening, the page, city, district and area lists,
// food look-up and the two searches, on a small guide.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccessGuide.h"
#include "GuideData.h"
#include "GuideRecords.h"
#include "KeywordIndex.h"
#include "MapGeometry.h"
#include "XmlHtmlPage.h"

namespace {

class GuideDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        guide = new AccessGuide();
        ASSERT_TRUE(guide->Write());
    }
    static void TearDownTestSuite() {
        delete guide;
        guide = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(data.OpenFolder(guide->fixture.Folder(), u"varlo")); }

    static AccessGuide* guide;
    GuideData_C data;
};
AccessGuide* GuideDataTest::guide = nullptr;

TEST_F(GuideDataTest, OpenBuildsBothIndexesFromTheKeywordTable) {
    EXPECT_EQ(data.indexesBuilt, 1);
    ASSERT_NE(data.foodIndex, nullptr);
    ASSERT_NE(data.phraseIndex, nullptr);
    EXPECT_EQ(data.foodIndex->tableId, uint32_t{TABLE_FOOD});
    EXPECT_EQ(data.phraseIndex->tableId, uint32_t{TABLE_PHRASE});
    EXPECT_NE(data.keywordEntryPool, nullptr);
    // Nothing but the keywords is read while opening.
    EXPECT_EQ(data.pagesLoaded, 0);
    EXPECT_EQ(data.citiesLoaded, 0);

    bwPtrList foods;
    EXPECT_EQ(data.SearchFoods(u"Korb", &foods), 1);
    EXPECT_EQ(Names(foods), (std::vector<std::u16string>{u"korbana"}));
    bwPtrList phrases;
    EXPECT_EQ(data.SearchPhrases(u"cheer", &phrases), 1);
    EXPECT_EQ(Names(phrases), (std::vector<std::u16string>{u"cheers"}));
    bwPtrList none;
    EXPECT_EQ(data.SearchPhrases(u"korb", &none), 0);  // a food keyword
    EXPECT_EQ(none.count, 0u);
}

TEST_F(GuideDataTest, PageLists) {
    bwPtrList* regions = data.GetRegionPages();
    // Regions 2 (no text) and 3 (a text beyond the table) get no page.
    ASSERT_EQ(regions->count, 1u);
    auto* north = static_cast<XmlHtmlPage_V*>(regions->head->item);
    EXPECT_NE(dynamic_cast<RegionXmlPage_C*>(north), nullptr);
    EXPECT_EQ(std::u16string(north->m_pszTitle), u"North");
    EXPECT_EQ(north->m_pSource, data.db->GetRecord(TABLE_XMLTXT, 2));

    // Texts owned by foods, in table order, titled with the text's own name.
    bwPtrList* meals = data.GetFoodPages();
    ASSERT_EQ(meals->count, 2u);
    std::vector<std::u16string> titles;
    for (bwPtrListNode* node = meals->head; node; node = node->next) {
        auto* page = static_cast<XmlHtmlPage_V*>(node->item);
        EXPECT_NE(dynamic_cast<FoodXmlPage_C*>(page), nullptr);
        titles.push_back(page->m_pszTitle);
    }
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"Spring meal", u"Winter meal"}));

    // Built once: later requests give the same lists unchanged.
    EXPECT_EQ(data.GetRegionPages(), regions);
    EXPECT_EQ(data.GetFoodPages(), meals);
    EXPECT_EQ(regions->count, 1u);
    EXPECT_EQ(meals->count, 2u);
    EXPECT_EQ(regions->head->item, north);

    // The facade's page converts its text on request.
    const char16_t* html = north->GetHtml();
    ASSERT_NE(html, nullptr);
    EXPECT_NE(std::u16string(html).find(u"North"), std::u16string::npos);
}

TEST_F(GuideDataTest, CitiesAndDistricts) {
    bwPtrList* cities = data.GetCities();
    EXPECT_EQ(Names(*cities), (std::vector<std::u16string>{u"Alba", u"Cora"}));  // Brin has no map
    EXPECT_EQ(data.GetCities(), cities);
    EXPECT_EQ(cities->count, 2u);

    struct Case {
        uint32_t cityId;
        std::vector<std::u16string> districts;
    } cases[] = {
        {1, {u"Old Town", u"Riverside"}},
        {2, {u"Harbour"}},  // asked for directly, a city without a map still has districts
        {3, {u"Hill"}},
        {4, {}},
    };
    for (const Case& c : cases) {
        auto* city = static_cast<PlaceRecord*>(data.db->GetRecord(TABLE_CITY, c.cityId));
        bwPtrList out;
        int found = data.GetDistricts(city, &out);
        EXPECT_EQ(Names(out), c.districts) << "city " << c.cityId;
        EXPECT_EQ(found, static_cast<int>(c.districts.size()));
    }
    bwPtrList out;
    EXPECT_EQ(data.GetDistricts(nullptr, &out), 0);
    EXPECT_EQ(out.count, 0u);
}

TEST_F(GuideDataTest, RestaurantsInArea) {
    auto* alba = static_cast<PlaceRecord*>(data.db->GetRecord(TABLE_CITY, 1));
    struct Case {
        MapRect area;
        std::vector<std::u16string> names;
    } cases[] = {
        // edges and corners count; another city's restaurant inside does not
        {MapRect(0, 0, 10, 10), {u"Inside", u"On the edge", u"On the corner"}},
        {MapRect(10, 10, 0, 0), {u"Inside", u"On the edge", u"On the corner"}},
        {MapRect(4, 4, 6, 6), {u"Inside"}},
        {MapRect(10.000001, 0, 20, 10), {u"Just outside"}},
        {MapRect(50, 50, 60, 60), {}},
    };
    for (const Case& c : cases) {
        bwPtrList out;
        int found = data.GetRestaurantsInArea(alba, &c.area, &out);
        EXPECT_EQ(Names(out), c.names) << "area #" << (&c - cases);
        EXPECT_EQ(found, static_cast<int>(c.names.size()));
    }
    MapRect all(-100, -100, 100, 100);
    bwPtrList out;
    EXPECT_EQ(data.GetRestaurantsInArea(nullptr, &all, &out), 0);
    EXPECT_EQ(out.count, 0u);
}

TEST_F(GuideDataTest, FoodById) {
    EXPECT_EQ(data.GetFood(0), nullptr);
    ASSERT_NE(data.GetFood(1), nullptr);
    EXPECT_EQ(std::u16string(data.GetFood(1)->name), u"korbana");
    EXPECT_EQ(data.GetFood(3), nullptr);  // beyond the table
}

// A keyword too long for any screen is cut, told, and kept: a search still finds its food.
TEST(GuideDataOpen, AKeywordCutToItsLongestStillFinds) {
    AccessGuide guide;
    ASSERT_TRUE(guide.Write());
    // korimbalo's keyword becomes 'k' and 5,000 'a's.
    ASSERT_TRUE(guide.fixture.Exec(GuideFixture::MAIN_FILE,
                                   "UPDATE keyword SET fName = 'k' || replace(hex(zeroblob(5000)), '00', 'a') "
                                   "WHERE fID = 2;"));
    GuideData_C data;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(data.OpenFolder(guide.fixture.Folder(), u"varlo"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              guide.fixture.FilePath(GuideFixture::MAIN_FILE) +
                  ": table keyword: row 2: fName is 5001 characters long; only the first 4096 are kept\n");
    bwPtrList found;
    EXPECT_EQ(data.SearchFoods(u"kaaa", &found), 1);
    EXPECT_EQ(Names(found), (std::vector<std::u16string>{u"korimbalo"}));
    bwPtrList both;
    EXPECT_EQ(data.SearchFoods(u"k", &both), 2);
}

TEST(GuideDataOpen, AStoreThatDoesNotOpenBuildsNothing) {
    GuideFixture empty;  // no data files at all
    GuideData_C data;
    EXPECT_FALSE(data.OpenFolder(empty.Folder(), u"varlo"));
    EXPECT_NE(data.db, nullptr);  // kept until the facade goes
    EXPECT_EQ(data.keywordEntryPool, nullptr);
    EXPECT_EQ(data.foodIndex, nullptr);
    EXPECT_EQ(data.phraseIndex, nullptr);
    EXPECT_EQ(data.indexesBuilt, 0);
    bwPtrList out;
    EXPECT_EQ(data.SearchFoods(u"korbana", &out), 0);
    EXPECT_EQ(data.SearchPhrases(u"cheers", &out), 0);
    EXPECT_EQ(out.count, 0u);
}

}  // namespace
