#include "KeywordIndex.h"

#include <algorithm>

#include "GuideDB.h"
#include "GuideRecords.h"
#include "PtrList.h"
#include "bwString.h"
#include "bwSys.h"

namespace {

constexpr int LetterCount = 26;
constexpr uint32_t PositionBonus = 10;
constexpr uint32_t FullCoverage = 10;   // the word is at least half of the keyword
constexpr uint32_t PartCoverage = 5;
// Above this top score the results are sorted by comparison instead of counted.
constexpr uint32_t CountingSortLimit = 4096;

// Only foods and phrases are found through keywords; both carry the number of
// query words a record can answer.
uint8_t RecordKeyNo(const DbRecord* record) {
    if (record->tableId != TABLE_FOOD && record->tableId != TABLE_PHRASE) return 0;
    return static_cast<const KeyedRecord*>(record)->keyNo;
}

// Units 1 to 4 of a keyword, the first in the high bits: keys order like the
// texts, and equal keys mean equal texts up to the fifth unit.
uint64_t PrefixKey(const char16_t* text) {
    uint64_t key = 0;
    int i = 1;
    for (; i <= 4 && text[i]; i++) key = (key << 16) | text[i];
    for (; i <= 4; i++) key <<= 16;
    return key;
}

}  // namespace

int CompareKeywords(const char16_t* a, const char16_t* b) {
    for (int i = 1;; i++) {
        if (a[i] != b[i]) {
            if (a[i] == 0) return -1;
            if (b[i] == 0) return 1;
            return a[i] < b[i] ? -1 : 1;
        }
        if (a[i] == 0) return 0;
    }
}

int KeywordStartsWith(const char16_t* keyword, const char16_t* word, int* exact) {
    int i = 1;
    for (; word[i]; i++)
        if (keyword[i] != word[i]) return 0;
    if (exact && keyword[i] == 0) *exact = 1;
    return 1;
}

// ---- entries and buckets ----

void KeywordEntry::Init(KeywordRecord* record) {
    keyword = record;
    keywordLength = static_cast<uint16_t>(bwWcsLen(record->name));
}

uint32_t KeywordSlot::HitScore(int wordLength, int wordIndex) const {
    uint32_t score = wordIndex == index ? PositionBonus : 0;
    return score + (keywordLength <= 2 * wordLength ? FullCoverage : PartCoverage);
}

void KeywordBucket::Insert(KeywordEntry* entry) {
    entries.push_back(entry);
    count++;
    sorted = 0;
}

void KeywordBucket::Sort() {
    if (sorted) return;
    // A stable sort keeps equal keywords in the order they were added. The
    // units after the first, packed into one number, decide most comparisons
    // without reading the texts.
    struct SortItem {
        uint64_t key;
        const char16_t* text;
        KeywordEntry* entry;
    };
    std::vector<SortItem> items;
    items.reserve(entries.size());
    for (KeywordEntry* entry : entries) items.push_back({PrefixKey(entry->keyword->name), entry->keyword->name, entry});
    std::stable_sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
        if (a.key != b.key) return a.key < b.key;
        return CompareKeywords(a.text, b.text) < 0;
    });
    for (size_t i = 0; i < items.size(); i++) entries[i] = items[i].entry;
    KeywordEntry* following = nullptr;
    for (size_t i = entries.size(); i-- > 0;) {
        entries[i]->next = following;
        following = entries[i];
    }
    head = following;

    slots.clear();
    texts.clear();
    slots.reserve(entries.size());
    for (KeywordEntry* entry : entries) {
        KeywordRecord* keyword = entry->keyword;
        KeywordSlot slot{};
        slot.entry = entry;
        slot.text = static_cast<uint32_t>(texts.size());
        slot.parentId = keyword->parentId;
        slot.keywordLength = entry->keywordLength;
        slot.index = keyword->index;
        slots.push_back(slot);
        for (const char16_t* p = keyword->name; *p; p++) texts.push_back(*p);
        texts.push_back(0);
    }
    sorted = 1;
    resolved = 0;
}

void KeywordBucket::Resolve(GuideDB_C* db, uint32_t tableId) {
    for (KeywordSlot& slot : slots) {
        slot.record = db->GetRecord(tableId, slot.parentId);
        slot.keyNo = slot.record ? RecordKeyNo(slot.record) : 0;
    }
    resolved = 1;
}

std::span<KeywordSlot> KeywordBucket::Match(const char16_t* word) {
    if (slots.empty()) return {};
    const char16_t* base = texts.data();
    // Every keyword that begins with word sorts at or after word itself and
    // before any keyword that does not: one run, whose two ends are found by
    // binary search.
    auto first = std::lower_bound(slots.begin(), slots.end(), word, [base](const KeywordSlot& slot, const char16_t* w) {
        return CompareKeywords(base + slot.text, w) < 0;
    });
    auto last = std::partition_point(first, slots.end(), [base, word](const KeywordSlot& slot) {
        return KeywordStartsWith(base + slot.text, word, nullptr) == 1;
    });
    return {first, last};
}

// ---- results ----

void SearchResult::AddHit(int wordIndex, uint32_t hitScore) {
    if (state == 0) return;
    score += hitScore;
    matchedWords++;
    if (wordIndex == lastWordIndex) return;  // a second hit in the same word
    if (wordIndex == lastWordIndex + 1)
        lastWordIndex = wordIndex;
    else
        state = 0;  // a word was skipped
}

uint32_t SearchResult::FinalScore(int effectiveCount) {
    if (state == 0) return 0;
    if (state == 2) return score;
    if (effectiveCount > 0 && keyNo >= effectiveCount && matchedWords >= effectiveCount) {
        state = 2;
        score /= static_cast<uint32_t>(effectiveCount);
        return score;
    }
    state = 0;
    score = 0;
    return 0;
}

SearchResults::SearchResults(int effective, std::vector<SearchResult>* store, std::vector<SearchResult*>* sortSpace,
                             std::vector<SearchResult*>* newestById)
    : effectiveCount(effective), storage(store), sorted(sortSpace), newest(newestById) {}

SearchResults::~SearchResults() {
    for (uint32_t i = 0; i < count; i++) (*newest)[(*storage)[i].id] = nullptr;
}

void SearchResults::Reserve(size_t n) {
    if (count == 0 && storage->size() < n) storage->resize(n);
}

SearchResult* SearchResults::AddResult(DbRecord* record, uint32_t id, uint32_t score, uint8_t keyNo) {
    if (count >= storage->size()) return nullptr;
    if (newest->size() <= id) newest->resize(id + 1, nullptr);
    SearchResult* result = &(*storage)[count];
    SearchResult*& newestOfRecord = (*newest)[id];
    *result = SearchResult{1, keyNo, 1, 0, score, id, record, newestOfRecord, tail, nullptr};
    newestOfRecord = result;
    if (tail)
        tail->next = result;
    else
        head = result;
    tail = result;
    count++;
    return result;
}

SearchResult* SearchResults::FindActive(uint32_t id) {
    if (id >= newest->size()) return nullptr;
    for (SearchResult* r = (*newest)[id]; r; r = r->older)
        if (r->state != 0) return r;
    return nullptr;
}

void SearchResults::SortByScore() {
    if (count == 0) return;
    if (count == 1) {
        head->FinalScore(effectiveCount);
        return;
    }
    // Until now the results stand in creation order in the storage.
    SearchResult* created = storage->data();
    std::vector<SearchResult*>& list = *sorted;
    list.resize(count);
    uint32_t top = 0;
    for (uint32_t i = 0; i < count; i++) top = std::max(top, created[i].FinalScore(effectiveCount));
    // A result dropped by a skipped word keeps its sum; it sorts as 0.
    auto key = [](const SearchResult& r) { return r.state == 2 ? r.score : 0u; };

    // Descending by score, equal scores in creation order. Scores are small
    // sums of 5 to 20 per hit, so counting them is usually the quicker way.
    if (top < CountingSortLimit) {
        std::vector<uint32_t> start(top + 2, 0);
        for (uint32_t i = 0; i < count; i++) start[top - key(created[i]) + 1]++;
        for (uint32_t s = 1; s <= top + 1; s++) start[s] += start[s - 1];
        for (uint32_t i = 0; i < count; i++) list[start[top - key(created[i])]++] = &created[i];
    } else {
        for (uint32_t i = 0; i < count; i++) list[i] = &created[i];
        std::stable_sort(list.begin(), list.end(),
                         [key](const SearchResult* a, const SearchResult* b) { return key(*a) > key(*b); });
    }
    SearchResult* previous = nullptr;
    for (SearchResult* r : list) {
        r->prev = previous;
        r->next = nullptr;
        if (previous) previous->next = r;
        previous = r;
    }
    head = list.front();
    tail = list.back();
}

// ---- the index ----

KeywordIndex_C::KeywordIndex_C(GuideDB_C* database, uint32_t table) : tableId(table), db(database) {}

void KeywordIndex_C::Add(KeywordEntry* entry) {
    if (entry) Insert(entry);
}

int KeywordIndex_C::Insert(KeywordEntry* entry) {
    const char16_t* text = entry->keyword ? entry->keyword->name : nullptr;
    if (!text) return 0;
    unsigned letter = static_cast<unsigned>(text[0]) - u'a';
    if (letter >= LetterCount) return 0;
    buckets[letter].Insert(entry);
    return 1;
}

void KeywordIndex_C::SortBuckets() {
    for (KeywordBucket& bucket : buckets) bucket.Sort();
}

int KeywordIndex_C::EffectiveWordCount(int n, char16_t** words) {
    if (n < 2 || n > 4) return n;
    int effective = n;
    for (int i = 0; i < n; i++) {
        for (int j = i + 1; j < n; j++) {
            if (words[i][0] != words[j][0]) continue;
            if (KeywordStartsWith(words[i], words[j], nullptr) || KeywordStartsWith(words[j], words[i], nullptr))
                effective--;
        }
    }
    return effective;
}

KeywordBucket* KeywordIndex_C::PrepareBucket(unsigned letter) {
    KeywordBucket& bucket = buckets[letter];
    bucket.Sort();
    if (!bucket.resolved) bucket.Resolve(db, tableId);
    return &bucket;
}

void KeywordIndex_C::CollectHits(int wordIndex, int wordLength, SearchResults* results, std::span<KeywordSlot> hits) {
    if (wordIndex == 0) results->Reserve(hits.size());
    for (KeywordSlot& slot : hits) {
        // A record that cannot answer E words is dropped at the end with all
        // its results, whatever they collect: it needs none.
        if (!slot.record || slot.keyNo < results->effectiveCount) continue;
        uint32_t score = slot.HitScore(wordLength, wordIndex);
        if (wordIndex == 0) {
            // Every hit makes its own result, even for a record already found.
            results->AddResult(slot.record, slot.parentId, score, slot.keyNo);
        } else if (SearchResult* r = results->FindActive(slot.parentId)) {
            r->AddHit(wordIndex, score);
        }
    }
}

void KeywordIndex_C::AppendOneWord(int wordLength, std::span<KeywordSlot> hits, bwPtrList* out) {
    // With one word every hit is a result of its own, final when its record
    // answers a word at all, and it scores one of four values: the hits put
    // out score by score, each score in bucket order, are the sorted results.
    static_assert(PositionBonus % PartCoverage == 0 && FullCoverage % PartCoverage == 0 &&
                  (PositionBonus + FullCoverage) / PartCoverage == 4);
    for (std::vector<DbRecord*>& level : byScore) level.clear();
    for (const KeywordSlot& slot : hits) {
        if (slot.record && slot.keyNo >= 1)
            byScore[slot.HitScore(wordLength, 0) / PartCoverage - 1].push_back(slot.record);
    }
    for (int level = 3; level >= 0; level--)
        for (DbRecord* record : byScore[level]) out->AddTail(record);
}

int KeywordIndex_C::Search(const char16_t* text, bwPtrList* out) {
    bwString query(text);
    query.Trim(u' ');
    query.FoldForSearch();
    char16_t** words = nullptr;
    int n = query.Split(&words, u" \t\n");
    if (n <= 0) return 0;
    int effective = EffectiveWordCount(n, words);
    if (effective <= 0) {
        bwString::FreeWords(&words);
        return 0;
    }

    if (n == 1) {
        const char16_t* word = words[0];
        unsigned letter = word ? static_cast<unsigned>(word[0]) - u'a' : LetterCount;
        if (letter < LetterCount)
            AppendOneWord(static_cast<int>(bwWcsLen(word)), PrepareBucket(letter)->Match(word), out);
        bwString::FreeWords(&words);
        return static_cast<int>(out->count);
    }

    SearchResults results(effective, &resultStore, &sortSpace, &newestById);
    for (int i = 0; i < n; i++) {
        const char16_t* word = words[i];
        if (!word) continue;
        unsigned letter = static_cast<unsigned>(word[0]) - u'a';
        if (letter < LetterCount)
            CollectHits(i, static_cast<int>(bwWcsLen(word)), &results, PrepareBucket(letter)->Match(word));
        // Later words only add to results of the first; without any, nothing can be found.
        if (results.count == 0) break;
    }
    results.SortByScore();
    for (SearchResult* r = results.head; r; r = r->next)
        if (r->state == 2) out->AddTail(r->record);

    bwString::FreeWords(&words);
    return static_cast<int>(out->count);
}
