// Record caches and the record pool, with a loader and freer of the test's own.
#include "RecordCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GuideRecords.h"
#include "U16.h"

namespace {

// What the test loader does: how often it ran, and how many rows it "has".
int loaderCalls = 0;
uint32_t loaderRows = 0;
std::vector<const char16_t*> loaderNames;  // name of row n, cycled
int freerCalls = 0;

BOOL TestLoader(uint32_t count, DbRecord* first) {
    loaderCalls++;
    uint32_t n = 0;
    for (DbRecord* r = first; r && n < count && n < loaderRows; r = r->next, n++) {
        SetName(r, loaderNames.empty() ? u"row" : loaderNames[n % loaderNames.size()]);
    }
    return TRUE;
}

void TestFreer(DbRecord* record) {
    freerCalls++;
    FreeName(record);
}

void Reset(uint32_t rows, std::vector<const char16_t*> names = {}) {
    loaderCalls = 0;
    loaderRows = rows;
    loaderNames = std::move(names);
    freerCalls = 0;
}

TEST(RecordPool, ElementsAreRoundedToPointerAlignmentAndComeZeroed) {
    struct Case {
        uint32_t requested, expected;
    };
    // Every element must hold the free list's pointer and be aligned for the
    // pointers and doubles of the records.
    const Case cases[] = {
        {0, 8}, {2, 8}, {8, 8}, {13, 16}, {24, 24}, {28, 32}, {sizeof(RestaurantRecord), sizeof(RestaurantRecord)}};
    for (const Case& c : cases) {
        RecordPool pool(c.requested, 40);
        EXPECT_EQ(pool.elementSize, c.expected) << c.requested;
        EXPECT_EQ(pool.elementsPerBlock, 64u);
        for (int i = 0; i < 70; i++) {  // crosses into a second block
            auto* element = static_cast<uint8_t*>(pool.Alloc());
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(element) % RecordPool::kElementAlign, 0u);
            for (uint32_t b = 0; b < pool.elementSize; b++) ASSERT_EQ(element[b], 0) << "byte " << b;
            // Dirty it: the next element must still come zeroed.
            element[0] = 0xAB;
        }
        ASSERT_NE(pool.blocks, nullptr);
        EXPECT_NE(pool.blocks->next, nullptr);
    }
}

TEST(RecordPool, BlockSizesAreComputedWithoutOverflow) {
    // ((n >> 5) + 1) * 32 does not fit 32 bits for the largest n: no block,
    // and Alloc says so instead of handing out a short block.
    RecordPool huge(16, UINT32_MAX);
    EXPECT_EQ(huge.elementsPerBlock, 0u);
    EXPECT_EQ(huge.Alloc(), nullptr);
    // The largest element size rounds past 32 bits as well.
    RecordPool wide(UINT32_MAX, 1);
    EXPECT_EQ(wide.elementSize, 0u);
    EXPECT_EQ(wide.Alloc(), nullptr);
}

TEST(IdRecordCache, BlankRecordsAndIndexCapacityFollowTheCount) {
    struct Case {
        uint32_t count, capacity;
    };
    const Case cases[] = {{0, 32}, {31, 32}, {32, 64}, {40, 64}};
    for (const Case& c : cases) {
        Reset(0);
        IdRecordCache_C cache(TABLE_FOOD, sizeof(FoodRecord), TestLoader, TestFreer, c.count);
        EXPECT_EQ(cache.GetCount(), c.count);
        EXPECT_EQ(cache.capacity, c.capacity);
        EXPECT_EQ(cache.pool->elementsPerBlock, c.capacity);
        EXPECT_EQ(cache.pool->blocks->next, nullptr);  // one block holds them all
        uint32_t id = 1;
        for (DbRecord* r = cache.first; r; r = r->next, id++) {
            EXPECT_EQ(r->id, id);
            EXPECT_EQ(r->tableId, TABLE_FOOD);
            EXPECT_EQ(r->name, nullptr);
            EXPECT_EQ(cache.byId[id - 1], r);
        }
        EXPECT_EQ(id - 1, c.count);
        EXPECT_EQ(loaderCalls, 0);  // creating the records reads nothing
        EXPECT_EQ(cache.FindById(0), nullptr);
        EXPECT_EQ(cache.FindById(c.count + 1), nullptr);
        if (c.count) {
            EXPECT_EQ(cache.FindById(c.count), cache.last);
        }
    }
}

TEST(IdRecordCache, GrowIndexAndAppending) {
    Reset(0);
    IdRecordCache_C cache(TABLE_KEYWORD, sizeof(KeywordRecord), TestLoader, TestFreer, 32);
    ASSERT_EQ(cache.capacity, 64u);
    for (uint32_t id = 33; id <= 64; id++) ASSERT_NE(cache.AddRecord(u"k"), nullptr);
    EXPECT_EQ(cache.capacity, 64u);
    DbRecord* record65 = cache.AddRecord(u"k65");
    ASSERT_NE(record65, nullptr);
    EXPECT_EQ(record65->id, 65u);
    EXPECT_EQ(cache.capacity, 128u);
    EXPECT_EQ(cache.FindById(65), record65);
    EXPECT_EQ(cache.FindById(33)->id, 33u);

    // An index that would need more than 32 bits of entries is not grown.
    EXPECT_FALSE(cache.GrowIndex(UINT32_MAX));
    EXPECT_EQ(cache.capacity, 128u);
    EXPECT_EQ(cache.FindById(65), record65);

    struct Case {
        uint32_t capacity, n, expected;
    };
    const Case cases[] = {{64, 200, 224}, {128, 200, 256}};
    for (const Case& c : cases) {
        IdRecordCache_C grown(TABLE_KEYWORD, sizeof(KeywordRecord), nullptr, nullptr, c.capacity - 1);
        ASSERT_EQ(grown.capacity, c.capacity);
        ASSERT_TRUE(grown.GrowIndex(c.n));
        EXPECT_EQ(grown.capacity, c.expected);
    }
}

// A table is read once, on its first use, and never by GetCount.
TEST(RecordCache, LoadsLazilyAndAtMostOnce) {
    for (int kind = 0; kind < 2; kind++) {
        SCOPED_TRACE(kind ? "IdRecordCache_C" : "RecordCache_C");
        Reset(3, {u"a", u"b", u"c"});
        RecordCache_C* cache = kind ? new IdRecordCache_C(TABLE_PHRASE, sizeof(PhraseRecord), TestLoader, TestFreer, 5)
                                    : new RecordCache_C(TABLE_PHRASE, sizeof(PhraseRecord), TestLoader, TestFreer, 5);
        EXPECT_EQ(cache->GetCount(), 5u);
        EXPECT_EQ(loaderCalls, 0);
        EXPECT_EQ(U16(GetName(cache->FindById(2))), u"b");
        EXPECT_EQ(loaderCalls, 1);
        EXPECT_NE(cache->GetFirst(), nullptr);
        EXPECT_NE(cache->GetLast(), nullptr);
        void* cursor = nullptr;
        cache->FindByName(u"a", &cursor, FALSE);
        EXPECT_EQ(loaderCalls, 1);
        // A file with fewer rows than counted: the rest stay blank.
        EXPECT_EQ(cache->FindById(4)->name, nullptr);
        EXPECT_EQ(cache->FindById(5)->name, nullptr);
        delete cache;  // through the base class
        EXPECT_EQ(freerCalls, 5);
    }
}

TEST(RecordCache, EmptyTableNeverCallsTheLoader) {
    Reset(3);
    IdRecordCache_C cache(TABLE_FOOD, sizeof(FoodRecord), TestLoader, TestFreer, 0);
    EXPECT_EQ(cache.GetFirst(), nullptr);
    EXPECT_EQ(cache.FindById(1), nullptr);
    EXPECT_EQ(loaderCalls, 0);
}

TEST(RecordCache, NameLookUpsWalkSameNamedRecordsInEachCachesOrder) {
    // Records 3 and 7 are named x, 5 is X.
    std::vector<const char16_t*> names = {u"a", u"b", u"x", u"c", u"X", u"d", u"x"};
    struct Case {
        const char* what;
        bool named;
        BOOL ignoreCase;
        std::vector<uint32_t> ids;
    };
    const Case cases[] = {
        {"list, exact", false, FALSE, {3, 7}},
        {"list, ignoring case", false, TRUE, {3, 5, 7}},
        {"named, exact", true, FALSE, {7, 3}},
        {"named, ignoring case", true, TRUE, {7, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(7, names);
        RecordCache_C* cache = c.named ? static_cast<RecordCache_C*>(new NamedRecordCache_C(
                                             TABLE_FOOD, sizeof(FoodRecord), TestLoader, TestFreer, 7))
                                       : new RecordCache_C(TABLE_FOOD, sizeof(FoodRecord), TestLoader, TestFreer, 7);
        void* cursor = nullptr;
        std::vector<uint32_t> found;
        for (DbRecord* r = cache->FindByName(u"x", &cursor, c.ignoreCase); r;
             r = cache->FindNextByName(u"x", &cursor, c.ignoreCase)) {
            found.push_back(r->id);
        }
        EXPECT_EQ(found, c.ids);
        EXPECT_EQ(cursor, nullptr);
        EXPECT_EQ(cache->FindNextByName(u"x", &cursor, c.ignoreCase), nullptr);
        EXPECT_EQ(cache->FindByName(u"nothing", &cursor, FALSE), nullptr);
        delete cache;
    }
}

TEST(NamedRecordCache, LoadsAtConstructionAndIndexesAddedRecords) {
    Reset(2, {u"Ab", u"zz"});
    NamedRecordCache_C cache(TABLE_FOOD, sizeof(FoodRecord), TestLoader, TestFreer, 2);
    EXPECT_EQ(loaderCalls, 1);
    EXPECT_EQ(cache.bucketCount, 512u);
    void* cursor = nullptr;
    DbRecord* added = cache.AddRecord(u"AB");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, 3u);
    EXPECT_EQ(cache.FindByName(u"AB", &cursor, FALSE), added);
    EXPECT_EQ(cache.FindByName(u"ab", &cursor, TRUE), added);
    EXPECT_EQ(cache.FindNextByName(u"ab", &cursor, TRUE)->id, 1u);
    // A record without a name is not indexed.
    EXPECT_NE(cache.AddRecord(nullptr), nullptr);
    EXPECT_EQ(cache.FindByName(nullptr, &cursor, FALSE), nullptr);
    EXPECT_EQ(cache.FindById(4)->name, nullptr);
}

TEST(NamedRecordCache, HashFoldsCapitalLetters) {
    EXPECT_EQ(NamedRecordCache_C::HashName(u"Ab"), 971u);
    EXPECT_EQ(NamedRecordCache_C::HashName(u"AB"), 971u);
    EXPECT_EQ(NamedRecordCache_C::HashName(u"Ab") % 512, 459u);
    EXPECT_EQ(NamedRecordCache_C::HashName(u""), 0u);
    // Wraps modulo 2^32 instead of overflowing.
    std::u16string longName(40, u'z');
    uint32_t h = 0;
    for (char16_t c : longName) h = h * 9u + c;
    EXPECT_EQ(NamedRecordCache_C::HashName(longName.c_str()), h);
}

TEST(RecordCache, ClearRecordFreesAndMarksTheRecord) {
    Reset(1, {u"a"});
    IdRecordCache_C cache(TABLE_FOOD, sizeof(FoodRecord), TestLoader, TestFreer, 1);
    DbRecord* r = cache.FindById(1);
    ASSERT_NE(r->name, nullptr);
    cache.ClearRecord(r);
    EXPECT_EQ(r->name, nullptr);
    EXPECT_TRUE(r->flags & DBRECORD_NOT_IN_MEMORY);
    EXPECT_EQ(freerCalls, 1);
}

}  // namespace
