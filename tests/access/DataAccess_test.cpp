// The data-access object and the pages' reference to it: shared result lists,
// remembered page and city lists, and safe answers while no data is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccessGuide.h"
#include "DataAccess.h"
#include "GuideData.h"
#include "GuideRecords.h"
#include "MapGeometry.h"

namespace {

// The guide is written once for the whole suite; each test opens its own object on that folder and
// only reads it.
class DataAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        guide = new AccessGuide();
        ASSERT_TRUE(guide->Write());
    }
    static void TearDownTestSuite() {
        delete guide;
        guide = nullptr;
    }

    static AccessGuide* guide;
};
AccessGuide* DataAccessTest::guide = nullptr;

// Every request of a data-access object that has no open data gives an empty
// list (or 0), and nothing it gives afterwards has been left filled.
void ExpectNothingFound(DataAccess_C* access) {
    // Each list is asked for both directly and through a reference to the same object, with a null
    // city for the district lists.
    DataAccessRef_C ref(access);
    MapRect area(-100, -100, 100, 100);
    bwPtrList restaurants;
    const PlaceRecord* noCity = nullptr;
    bwPtrList* lists[] = {
        access->SearchFoods(u"korbana"),  access->SearchPhrases(u"cheers"), access->GetDistricts(noCity),
        access->GetRegionPages(),         access->GetCities(),              ref.SearchFoods(u"kor"),
        ref.SearchPhrases(u"cheers"),     ref.GetRegionPages(),             ref.GetFoodPages(),
        ref.GetCities(),                  ref.GetDistricts(noCity),
    };
    for (bwPtrList* list : lists) {
        // A null list fails here, so callers may always read count and head.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count, 0u);
        EXPECT_EQ(list->head, nullptr);
    }
    // Besides the 0 it returns, the area query must leave the caller's list empty.
    EXPECT_EQ(access->GetRestaurantsInArea(noCity, &area, &restaurants), 0);
    EXPECT_EQ(restaurants.count, 0u);
}

TEST_F(DataAccessTest, BeforeOpenAndAfterAFailedOpenNothingIsFound) {
    DataAccess_C access;
    EXPECT_EQ(access.impl, nullptr);
    EXPECT_EQ(access.opened, 0);
    ExpectNothingFound(&access);

    GuideFixture empty;  // a folder without data files
    // Opening fails, but the facade made for it stays in impl until Close, while opened stays 0.
    EXPECT_FALSE(access.OpenFolder(empty.Folder(), u"varlo"));
    EXPECT_EQ(access.opened, 0);
    EXPECT_NE(access.impl, nullptr);  // the facade stays until Close
    ExpectNothingFound(&access);

    // Close returns 1 every time and clears impl, even when nothing is open.
    EXPECT_EQ(access.Close(), 1);
    EXPECT_EQ(access.impl, nullptr);
    EXPECT_EQ(access.Close(), 1);  // closing a closed object changes nothing
    EXPECT_EQ(access.impl, nullptr);
    EXPECT_EQ(access.opened, 0);

    // A reference to no object still gives empty lists rather than null.
    DataAccessRef_C nowhere(nullptr);
    EXPECT_EQ(nowhere.SearchFoods(u"kor")->count, 0u);
    EXPECT_EQ(nowhere.GetFoodPages()->count, 0u);
    EXPECT_EQ(nowhere.GetRegionPages()->count, 0u);
}

// Each search operation has one list of its own that every call empties and refills; food and
// phrase searches never share one.
TEST_F(DataAccessTest, SearchListsAreSharedPerOperation) {
    DataAccess_C access;
    ASSERT_TRUE(access.OpenFolder(guide->fixture.Folder(), u"varlo"));
    EXPECT_EQ(access.opened, 1);

    bwPtrList* first = access.SearchFoods(u"kor");
    EXPECT_EQ(Names(*first), (std::vector<std::u16string>{u"korbana", u"korimbalo"}));
    bwPtrList* phrases = access.SearchPhrases(u"cheers");
    EXPECT_NE(phrases, first);
    EXPECT_EQ(Names(*phrases), (std::vector<std::u16string>{u"cheers"}));
    EXPECT_EQ(first->count, 2u);  // a phrase search leaves the food results alone

    bwPtrList* second = access.SearchFoods(u"korim");
    EXPECT_EQ(second, first);
    EXPECT_EQ(Names(*second), (std::vector<std::u16string>{u"korimbalo"}));

    struct Case {
        const char16_t* text;
    } empties[] = {{nullptr}, {u""}, {u"xyz"}, {u"kor kor kor"}};
    for (const Case& c : empties) {
        bwPtrList* list = access.SearchFoods(c.text);
        EXPECT_EQ(list, first);
        EXPECT_EQ(list->count, 0u);
        EXPECT_EQ(list->head, nullptr);
    }

    // Searches through the reference fill the same lists, so the earlier pointer now holds korbana
    // alone.
    DataAccessRef_C ref(&access);
    EXPECT_EQ(ref.SearchFoods(u"korb"), first);
    EXPECT_EQ(Names(*first), (std::vector<std::u16string>{u"korbana"}));
    EXPECT_EQ(ref.SearchPhrases(u"che"), phrases);
}

// Page and city lists are members of impl, built once and handed out as they are; districts share
// one list that each call refills.
TEST_F(DataAccessTest, PageAndCityListsAreRememberedAndDistrictsRefilled) {
    DataAccess_C access;
    ASSERT_TRUE(access.OpenFolder(guide->fixture.Folder(), u"varlo"));
    DataAccessRef_C ref(&access);

    bwPtrList* regions = access.GetRegionPages();
    EXPECT_EQ(regions, &access.impl->regionPages);
    EXPECT_EQ(regions->count, 1u);
    EXPECT_EQ(access.GetRegionPages(), regions);
    EXPECT_EQ(ref.GetRegionPages(), regions);
    EXPECT_EQ(ref.GetFoodPages(), &access.impl->foodPages);
    EXPECT_EQ(ref.GetFoodPages()->count, 2u);

    bwPtrList* cities = ref.GetCities();
    EXPECT_EQ(cities, &access.impl->cities);
    EXPECT_EQ(Names(*cities), (std::vector<std::u16string>{u"Alba", u"Cora"}));
    EXPECT_EQ(access.GetCities(), cities);

    auto* alba = static_cast<PlaceRecord*>(cities->head->item);
    auto* cora = static_cast<PlaceRecord*>(cities->tail->item);
    // Alba is the head and Cora the tail, since Brin has no map.
    bwPtrList* districts = ref.GetDistricts(alba);
    EXPECT_EQ(Names(*districts), (std::vector<std::u16string>{u"Old Town", u"Riverside"}));
    // The same list is refilled with Cora's district, and a null city empties it.
    EXPECT_EQ(access.GetDistricts(cora), districts);
    EXPECT_EQ(Names(*districts), (std::vector<std::u16string>{u"Hill"}));
    EXPECT_EQ(access.GetDistricts(nullptr)->count, 0u);

    MapRect area(0, 0, 10, 10);
    bwPtrList restaurants;
    // Of Alba's restaurants, the one just past x 10 is left out; the one in city 3 is left out
    // too, although it lies inside.
    EXPECT_EQ(access.GetRestaurantsInArea(alba, &area, &restaurants), 3);
    EXPECT_EQ(Names(restaurants), (std::vector<std::u16string>{u"Inside", u"On the edge", u"On the corner"}));
}

// The list contents must come from the data that is open now.
TEST_F(DataAccessTest, ReopeningAfterCloseServesTheNewData) {
    // A list remembered from data that has been closed is never handed out.
    DataAccess_C access;
    ASSERT_TRUE(access.OpenFolder(guide->fixture.Folder(), u"varlo"));
    ASSERT_EQ(access.GetRegionPages()->count, 1u);
    ASSERT_EQ(access.SearchFoods(u"kor")->count, 2u);
    access.Close();
    ExpectNothingFound(&access);

    // After reopening, the lists returned are members of the new impl.
    ASSERT_TRUE(access.OpenFolder(guide->fixture.Folder(), u"varlo"));
    EXPECT_EQ(access.GetRegionPages(), &access.impl->regionPages);
    EXPECT_EQ(access.GetCities(), &access.impl->cities);
    EXPECT_EQ(access.GetRegionPages()->count, 1u);
}

}  // namespace
