// Keyword index and search: the comparison helpers, the effective word count,
// scored searches over a small guide, and an equivalence check against a
// straightforward rendering of the search on random guides.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GuideDB.h"
#include "GuideFixture.h"
#include "GuideRecords.h"
#include "KeywordIndex.h"
#include "PtrList.h"

namespace {

std::vector<uint32_t> Ids(const bwPtrList& list) {
    std::vector<uint32_t> ids;
    for (bwPtrListNode* node = list.head; node; node = node->next)
        ids.push_back(static_cast<DbRecord*>(node->item)->id);
    return ids;
}

// An index filled the way the facade fills it: every keyword record in table
// order, into the index of its parent's table.
struct TestIndex {
    TestIndex(GuideDB_C* db, uint32_t tableId, bool sortNow) : index(db, tableId) {
        entries.resize(db->RecordCount(TABLE_KEYWORD));
        size_t used = 0;
        for (DbRecord* r = db->FirstRecord(TABLE_KEYWORD); r; r = r->next) {
            auto* keyword = static_cast<KeywordRecord*>(r);
            KeywordEntry* entry = &entries[used++];
            entry->Init(keyword);
            if (keyword->parentType == tableId) index.Add(entry);
        }
        if (sortNow) index.SortBuckets();
    }
    std::vector<KeywordEntry> entries;  // value-initialised: zero, as from the pool
    KeywordIndex_C index;
};

// ---- comparison helpers ----

TEST(KeywordCompare, OrdersFromTheSecondUnit) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"kor", u"kor", 0},
        {u"kor", u"korimbalo", -1},  // a proper prefix comes first
        {u"korimbalo", u"kor", 1},
        {u"kab", u"kor", -1},
        {u"kZ", u"ka", -1},  // by code value: capitals before lower case
        {u"ka", u"k a", 1},
        {u"k\u00f1", u"kz", 1},
        {u"xa", u"ya", 0},  // the first unit is the bucket's, not compared
    };
    for (const Case& c : cases) EXPECT_EQ(CompareKeywords(c.a, c.b), c.expected) << "case #" << (&c - cases);
}

TEST(KeywordCompare, StartsWithAndExact) {
    struct Case {
        const char16_t* keyword;
        const char16_t* word;
        int starts;
        int exact;
    } cases[] = {
        {u"korimbalo", u"kor", 1, 0},
        {u"kor", u"kor", 1, 1},
        {u"kor", u"korimbalo", 0, 0},  // the keyword ends first
        {u"kor", u"k", 1, 0},
        {u"k", u"k", 1, 1},
        {u"kar", u"kor", 0, 0},
        {u"kOr", u"kor", 0, 0},  // compared exactly as stored
    };
    for (const Case& c : cases) {
        int exact = 0;
        EXPECT_EQ(KeywordStartsWith(c.keyword, c.word, &exact), c.starts);
        EXPECT_EQ(exact, c.exact);
        EXPECT_EQ(KeywordStartsWith(c.keyword, c.word, nullptr), c.starts);
    }
}

TEST(KeywordCompare, EffectiveWordCount) {
    struct Case {
        std::vector<std::u16string> words;
        int expected;
    } cases[] = {
        {{u"kor"}, 1},
        {{u"kor", u"belisa"}, 2},
        {{u"kor", u"kor"}, 1},
        {{u"kor", u"ko"}, 1},
        {{u"ko", u"kor"}, 1},
        {{u"kor", u"kar"}, 2},
        {{u"kor", u"kor", u"kor"}, 0},
        {{u"a", u"ab", u"abc", u"abcd"}, -2},
        {{u"a", u"b", u"a", u"c"}, 3},
        {{u"a", u"a", u"a", u"a", u"a"}, 5},  // five or more words count as they are
        {{u"kor", u"kor", u"kor", u"kor", u"kor", u"kor"}, 6},
    };
    for (const Case& c : cases) {
        std::vector<char16_t*> words;
        for (const std::u16string& w : c.words) words.push_back(const_cast<char16_t*>(w.c_str()));
        EXPECT_EQ(KeywordIndex_C::EffectiveWordCount(static_cast<int>(words.size()), words.data()), c.expected)
            << "with " << c.words.size() << " words";
    }
}

// ---- searches over a small guide ----

struct FoodDef {
    const char16_t* name;
    uint32_t keyNo;
};
struct KeywordDef {
    const char16_t* name;
    uint32_t index;
    uint32_t parentType;
    uint32_t parentId;
};

const FoodDef kFoods[] = {
    {u"nimbo", 1},         // 1
    {u"tal vesa oru", 3},  // 2
    {u"talu", 1},          // 3
    {u"mera", 2},          // 4
    {u"kor belisa", 2},    // 5
    {u"nimbolo", 0},       // 6: never found
    {u"sola sorbe", 3},    // 7
    {u"tal vesa", 3},      // 8
    {u"korimbalo", 2},     // 9
    {u"qa b", 5},          // 10
    {u"mira tona", 1},     // 11
    {u"mira tonb", 2},     // 12
};

const KeywordDef kKeywords[] = {
    {u"talu", 0, TABLE_FOOD, 3},  // first in the table, but sorts after 'tal'
    {u"nimbo", 0, TABLE_FOOD, 1},
    {u"tal", 0, TABLE_FOOD, 2},
    {u"vesa", 1, TABLE_FOOD, 2},
    {u"oru", 2, TABLE_FOOD, 2},
    {u"mera", 0, TABLE_FOOD, 4},
    {u"mero", 0, TABLE_FOOD, 4},
    {u"kor", 0, TABLE_FOOD, 5},
    {u"kor", 0, TABLE_FOOD, 9},
    {u"korimbalo", 1, TABLE_FOOD, 9},
    {u"belisa", 1, TABLE_FOOD, 5},
    {u"belisas", 0, TABLE_FOOD, 9},
    {u"nimbolo", 0, TABLE_FOOD, 6},
    {u"sola", 0, TABLE_FOOD, 7},
    {u"sorb", 2, TABLE_FOOD, 7},
    {u"sorbe", 2, TABLE_FOOD, 7},
    {u"tal", 0, TABLE_FOOD, 8},
    {u"vesa", 1, TABLE_FOOD, 8},
    {u"Zeta", 0, TABLE_FOOD, 10},      // not indexed: capital
    {u"\u00f1am", 0, TABLE_FOOD, 10},  // not indexed: accented first letter
    {u"qa b", 0, TABLE_FOOD, 10},      // reachable through 'qa' only
    {u"xenon", 0, TABLE_FOOD, 99},     // no such food
    {u"mira", 0, TABLE_FOOD, 11},
    {u"tona", 1, TABLE_FOOD, 11},
    {u"mira", 0, TABLE_FOOD, 12},
    {u"tonb", 1, TABLE_FOOD, 12},
    {u"kor", 0, TABLE_PHRASE, 1},   // the phrase index's, not the foods'
    {u"kor", 0, TABLE_REGION, 5},   // in no index
    {u"pani", 0, TABLE_PHRASE, 2},
};

class SearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixture = new GuideFixture();
        GuideDBBase_C* builder = fixture->Builder();
        ASSERT_NE(builder, nullptr);
        for (const FoodDef& f : kFoods)
            builder->AddFood(f.name, f.keyNo, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        builder->AddPhrase(u"cheers", 1, 0, 0, 0, 0, u"kor");
        builder->AddPhrase(u"bread", 1, 0, 0, 0, 0, u"pani");
        for (const KeywordDef& k : kKeywords) builder->AddKeyword(k.name, k.index, k.parentType, k.parentId);
        ASSERT_TRUE(fixture->Write());
        store = fixture->OpenStore().release();
        ASSERT_NE(store, nullptr);
        foods = new TestIndex(store, TABLE_FOOD, true);
        phrases = new TestIndex(store, TABLE_PHRASE, false);  // sorted by its first search
    }
    static void TearDownTestSuite() {
        delete foods;
        delete phrases;
        delete store;
        delete fixture;
    }

    static GuideFixture* fixture;
    static GuideDB_C* store;
    static TestIndex* foods;
    static TestIndex* phrases;
};
GuideFixture* SearchTest::fixture = nullptr;
GuideDB_C* SearchTest::store = nullptr;
TestIndex* SearchTest::foods = nullptr;
TestIndex* SearchTest::phrases = nullptr;

TEST_F(SearchTest, FoodQueries) {
    struct Case {
        const char16_t* query;
        std::vector<uint32_t> expected;
    } cases[] = {
        // nothing to search for
        {u"", {}},
        {u"    ", {}},
        {u"12", {}},
        {u"?!", {}},
        // one word; ties in bucket order, one record twice when two keywords hit
        {u"kor", {5, 9, 9}},
        {u"KOR", {5, 9, 9}},
        {u"Kor", {5, 9, 9}},
        {u"  k\u00d6r\t", {5, 9, 9}},
        {u"mer", {4, 4}},
        {u"ta", {2, 8, 3}},  // all 20: 'tal', 'tal', then 'talu' although added first
        {u"k", {5, 9, 9}},
        // the worked example, and the same words the other way round
        {u"Kor  Belisa ", {5, 9}},
        {u"kor,belisa", {5, 9}},
        {u"belisa kor", {9, 5}},
        // keyNo below E is never returned
        {u"nimbo", {1}},
        {u"\u00d1imbo", {1}},
        {u"nimbol", {}},
        {u"mira ton", {12}},
        {u"mira tona", {}},
        // three words: all needed; a skipped word drops the record
        {u"tal vesa oru", {2}},
        {u"sola sor", {7}},
        {u"sola xyz sor", {}},
        {u"xyz kor", {}},  // the first word finds nothing
        // effective word count
        {u"kor kor", {5, 9, 9}},
        {u"korim kor", {9}},
        {u"kor kor kor", {}},
        {u"a ab abc abcd", {}},
        // keywords that are not plain lower case, and a record beyond the table
        {u"qa", {10}},
        {u"zeta", {}},
        {u"nam", {}},
        {u"xenon", {}},
        {u"pani", {}},
    };
    for (const Case& c : cases) {
        bwPtrList out;
        int found = foods->index.Search(c.query, &out);
        EXPECT_EQ(Ids(out), c.expected) << "query #" << (&c - cases);
        EXPECT_EQ(found, static_cast<int>(c.expected.size())) << "query #" << (&c - cases);
    }
}

TEST_F(SearchTest, ScoresOfTheWorkedExample) {
    // The hits of 'kor belisa', given as the search gives them.
    DbRecord* food5 = store->GetRecord(TABLE_FOOD, 5);
    DbRecord* food9 = store->GetRecord(TABLE_FOOD, 9);
    std::vector<SearchResult> store;
    std::vector<SearchResult*> sortSpace;
    std::vector<SearchResult*> newest;
    SearchResults results(2, &store, &sortSpace, &newest);
    results.Reserve(3);
    SearchResult* r1 = results.AddResult(food5, 5, 20, 2);
    SearchResult* r2 = results.AddResult(food9, 9, 20, 2);
    SearchResult* r3 = results.AddResult(food9, 9, 5, 2);
    ASSERT_TRUE(r1 && r2 && r3);
    EXPECT_EQ(results.FindActive(5), r1);
    EXPECT_EQ(results.FindActive(9), r3);  // the newest active result of the record
    EXPECT_EQ(results.FindActive(4), nullptr);  // a record without results
    EXPECT_EQ(results.FindActive(205), nullptr);
    results.FindActive(5)->AddHit(1, 20);
    results.FindActive(9)->AddHit(1, 10);
    results.SortByScore();
    EXPECT_EQ(results.head, r1);
    EXPECT_EQ(r1->next, r3);
    EXPECT_EQ(r3->next, r2);
    EXPECT_EQ(results.tail, r2);
    EXPECT_EQ(r1->state, 2);
    EXPECT_EQ(r1->score, 20u);  // 40 / 2
    EXPECT_EQ(r3->state, 2);
    EXPECT_EQ(r3->score, 7u);  // 15 / 2
    EXPECT_EQ(r2->state, 0);   // one matched word of two
    EXPECT_EQ(r2->score, 0u);

    // A dropped result is passed over: the older active one takes the hit.
    std::vector<SearchResult> gapStore;
    std::vector<SearchResult*> gapNewest;
    SearchResults gap(3, &gapStore, &sortSpace, &gapNewest);
    gap.Reserve(2);
    SearchResult* older = gap.AddResult(food9, 9, 20, 3);
    SearchResult* newer = gap.AddResult(food9, 9, 20, 3);
    newer->AddHit(2, 10);  // word 1 skipped
    EXPECT_EQ(newer->state, 0);
    EXPECT_EQ(gap.FindActive(9), older);
}

TEST_F(SearchTest, NothingOfASearchCarriesOverToTheNext) {
    // Each query twice, with the other searches in between: what one search
    // leaves in the index's working space must not change the next.
    const char16_t* queries[] = {u"kor belisa", u"belisa kor", u"k", u"tal vesa oru", u"sola xyz sor", u"kor kor"};
    std::vector<std::vector<uint32_t>> first;
    for (const char16_t* query : queries) {
        bwPtrList out;
        foods->index.Search(query, &out);
        first.push_back(Ids(out));
    }
    for (size_t i = std::size(queries); i-- > 0;) {
        bwPtrList out;
        foods->index.Search(queries[i], &out);
        EXPECT_EQ(Ids(out), first[i]) << "query #" << i;
    }
    // A results table left as it was found: the records of the last search
    // have no results in the next one.
    std::vector<SearchResult> resultSpace;
    std::vector<SearchResult*> sortSpace;
    std::vector<SearchResult*> newest;
    {
        SearchResults results(1, &resultSpace, &sortSpace, &newest);
        results.Reserve(1);
        ASSERT_NE(results.AddResult(store->GetRecord(TABLE_FOOD, 9), 9, 20, 2), nullptr);
        ASSERT_NE(results.FindActive(9), nullptr);
    }
    SearchResults next(1, &resultSpace, &sortSpace, &newest);
    EXPECT_EQ(next.FindActive(9), nullptr);
}

TEST_F(SearchTest, PhraseIndexHoldsOnlyPhraseKeywords) {
    bwPtrList out;
    EXPECT_EQ(phrases->index.Search(u"kor", &out), 1);
    ASSERT_EQ(out.count, 1u);
    EXPECT_EQ(static_cast<DbRecord*>(out.head->item)->tableId, TABLE_PHRASE);
    EXPECT_EQ(Ids(out), (std::vector<uint32_t>{1}));
    // Keywords that start with a letter outside a to z are left out of the buckets.
    uint32_t indexed = 0;
    for (const KeywordBucket& bucket : foods->index.buckets) {
        indexed += bucket.count;
        const KeywordEntry* previous = nullptr;
        for (const KeywordEntry* e = bucket.head; e; e = e->next) {
            if (previous) {
                EXPECT_LE(CompareKeywords(previous->keyword->name, e->keyword->name), 0);
            }
            previous = e;
        }
    }
    EXPECT_EQ(indexed, 23u);  // 26 food keywords less 'Zeta', the accented one and the one of no food
}

TEST_F(SearchTest, VeryLongQueriesFindNothing) {
    // Word counts past 255 must neither wrap nor divide by zero: no record can
    // answer that many words.
    for (int words : {255, 256, 257, 300}) {
        std::u16string query;
        for (int i = 0; i < words; i++) query += u"kor ";
        bwPtrList out;
        EXPECT_EQ(foods->index.Search(query.c_str(), &out), 0) << words << " words";
        EXPECT_EQ(out.count, 0u);
    }
}

TEST_F(SearchTest, FoundRecordsGoAfterWhatTheListHeld) {
    bwPtrList out;
    out.AddTail(nullptr);
    EXPECT_EQ(foods->index.Search(u"nimbo", &out), 2);  // the list's count afterwards
    ASSERT_EQ(out.count, 2u);
    EXPECT_EQ(out.head->item, nullptr);
    EXPECT_EQ(static_cast<DbRecord*>(out.tail->item)->id, 1u);
}

// ---- equivalence with the search done the plain way ----

// The search as a list-based walk: each keyword inserted into a sorted linked
// list, each word scanning its whole bucket, results found by a backwards walk
// and sorted by adjacent exchanges.
class PlainSearch {
public:
    PlainSearch(GuideDB_C* store, uint32_t table) : db(store), tableId(table) {
        for (DbRecord* r = db->FirstRecord(TABLE_KEYWORD); r; r = r->next) {
            auto* keyword = static_cast<KeywordRecord*>(r);
            if (keyword->parentType != tableId || !keyword->name) continue;
            unsigned letter = keyword->name[0] - u'a';
            if (letter >= 26) continue;
            std::vector<KeywordRecord*>& bucket = buckets[letter];
            size_t at = 0;
            while (at < bucket.size() && !(Tail(bucket[at]->name) > Tail(keyword->name))) at++;
            bucket.insert(bucket.begin() + static_cast<long>(at), keyword);
        }
    }

    std::vector<uint32_t> Search(const std::u16string& text, int* found) const {
        std::vector<std::u16string> words = Words(text);
        *found = 0;
        int n = static_cast<int>(words.size());
        if (n == 0) return {};
        int effective = n;
        if (n >= 2 && n <= 4)
            for (int i = 0; i < n; i++)
                for (int j = i + 1; j < n; j++)
                    if (Begins(words[i], words[j]) || Begins(words[j], words[i])) effective--;
        if (effective <= 0) return {};

        struct Result {
            int state, matched, last;
            long score;
            DbRecord* record;
        };
        std::vector<Result> results;
        for (int i = 0; i < n; i++) {
            for (KeywordRecord* keyword : buckets[words[i][0] - u'a']) {
                if (!Begins(keyword->name, words[i])) continue;
                long score = (keyword->index == i ? 10 : 0) +
                             (std::u16string(keyword->name).size() <= 2 * words[i].size() ? 10 : 5);
                DbRecord* record = db->GetRecord(tableId, keyword->parentId);
                if (!record) continue;
                if (i == 0) {
                    results.push_back({1, 1, 0, score, record});
                    continue;
                }
                for (size_t k = results.size(); k-- > 0;) {
                    Result& r = results[k];
                    if (r.state == 0 || r.record->id != record->id) continue;
                    r.score += score;
                    r.matched++;
                    if (i == r.last + 1)
                        r.last = i;
                    else if (i != r.last)
                        r.state = 0;
                    break;
                }
            }
        }
        for (Result& r : results) {
            int keyNo = static_cast<KeyedRecord*>(r.record)->keyNo;
            if (r.state == 1 && keyNo >= effective && r.matched >= effective) {
                r.state = 2;
                r.score /= effective;
            } else {
                r.state = 0;
                r.score = 0;
            }
        }
        for (size_t done = 0; done < results.size(); done++)
            for (size_t j = results.size() - 1; j > done; j--)
                if (results[j].score > results[j - 1].score) std::swap(results[j], results[j - 1]);
        std::vector<uint32_t> ids;
        for (const Result& r : results)
            if (r.state == 2) ids.push_back(r.record->id);
        *found = static_cast<int>(ids.size());
        return ids;
    }

private:
    static std::u16string Tail(const char16_t* text) { return std::u16string(text).substr(1); }
    static bool Begins(const std::u16string& text, const std::u16string& prefix) {
        return text.compare(0, prefix.size(), prefix) == 0;
    }
    // Trimmed, folded (plain letters survive, capitals lowered, the rest split).
    static std::vector<std::u16string> Words(const std::u16string& text) {
        std::vector<std::u16string> words;
        std::u16string word;
        for (char16_t c : text + u' ') {
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
            if (c == u'\u00e9' || c == u'\u00c9') c = u'e';
            if (c >= u'a' && c <= u'z') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        return words;
    }

    GuideDB_C* db;
    uint32_t tableId;
    std::vector<KeywordRecord*> buckets[26];
};

std::u16string RandomWord(std::mt19937& rng, int maxLength) {
    static const char16_t letters[] = u"abcde";
    int length = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxLength));
    std::u16string word;
    for (int i = 0; i < length; i++) word += letters[rng() % 5];
    return word;
}

TEST(SearchEquivalence, MatchesThePlainSearchOnRandomGuides) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        GuideFixture fixture;
        GuideDBBase_C* builder = fixture.Builder();
        ASSERT_NE(builder, nullptr);
        const uint32_t foodCount = 60;
        for (uint32_t i = 1; i <= foodCount; i++)
            builder->AddFood(u"food", rng() % 5, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        for (uint32_t i = 1; i <= 20; i++) builder->AddPhrase(u"phrase", rng() % 5, 0, 0, 0, 0, nullptr);
        for (int i = 0; i < 1500; i++) {
            std::u16string name = RandomWord(rng, 6);
            switch (rng() % 20) {  // now and then a keyword that is not plain lower case
            case 0: name[0] = u'B'; break;
            case 1: name += u"\u00e9"; break;
            case 2: name += u" ab"; break;
            case 3: name.insert(1, u"C"); break;
            default: break;
            }
            uint32_t parentType = rng() % 10 == 0 ? TABLE_PHRASE : (rng() % 30 == 0 ? TABLE_REGION : TABLE_FOOD);
            uint32_t parentId = 1 + rng() % (foodCount + 5);  // a few beyond the table
            builder->AddKeyword(name.c_str(), rng() % 4, parentType, parentId);
        }
        ASSERT_TRUE(fixture.Write());
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);

        for (uint32_t tableId : {uint32_t{TABLE_FOOD}, uint32_t{TABLE_PHRASE}}) {
            TestIndex index(store.get(), tableId, tableId == TABLE_FOOD);
            PlainSearch plain(store.get(), tableId);
            size_t nonEmpty = 0;
            for (int q = 0; q < 600; q++) {
                int words = 1 + static_cast<int>(rng() % 5);
                std::u16string query = rng() % 4 == 0 ? u"  " : u"";
                for (int w = 0; w < words; w++) {
                    std::u16string word = RandomWord(rng, 4);
                    if (rng() % 8 == 0) word[0] = static_cast<char16_t>(word[0] - 32);  // a capital
                    if (rng() % 12 == 0) word += u"\u00e9";
                    query += word;
                    query += rng() % 6 == 0 ? u"-" : u" ";
                }
                int expectedCount = 0;
                std::vector<uint32_t> expected = plain.Search(query, &expectedCount);
                bwPtrList out;
                int count = index.index.Search(query.c_str(), &out);
                ASSERT_EQ(Ids(out), expected) << "seed " << seed << ", table " << tableId << ", query #" << q;
                ASSERT_EQ(count, expectedCount);
                if (!expected.empty()) nonEmpty++;
            }
            // The random queries must exercise the scoring, not only find nothing.
            EXPECT_GT(nonEmpty, 50u) << "seed " << seed << ", table " << tableId;
        }
    }
}

TEST(SearchEquivalence, HighScoresSortAsTheyShould) {
    // One food with 300 keywords 'k': its newest result of 'k k' collects
    // 20 for each of them, far above the scores of everyday queries.
    GuideFixture fixture;
    GuideDBBase_C* builder = fixture.Builder();
    ASSERT_NE(builder, nullptr);
    builder->AddFood(u"kkk", 1, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    builder->AddFood(u"ka", 1, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 300; i++) builder->AddKeyword(u"k", 1, TABLE_FOOD, 1);
    builder->AddKeyword(u"ka", 0, TABLE_FOOD, 2);
    ASSERT_TRUE(fixture.Write());
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    TestIndex index(store.get(), TABLE_FOOD, true);
    PlainSearch plain(store.get(), TABLE_FOOD);

    for (const char16_t* query : {u"k k", u"k", u"k ka", u"ka k"}) {
        int expectedCount = 0;
        std::vector<uint32_t> expected = plain.Search(query, &expectedCount);
        bwPtrList out;
        EXPECT_EQ(index.index.Search(query, &out), expectedCount);
        EXPECT_EQ(Ids(out), expected);
    }
    bwPtrList out;
    ASSERT_EQ(index.index.Search(u"k k", &out), 301);
    // 6010 for the newest result of food 1, 30 for food 2, 10 for the rest.
    EXPECT_EQ(static_cast<DbRecord*>(out.head->item)->id, 1u);
    EXPECT_EQ(static_cast<DbRecord*>(out.head->next->item)->id, 2u);
}

}  // namespace
