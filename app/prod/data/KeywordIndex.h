// Keyword index of one searchable table (foods or phrases) and the scored
// prefix search that the lookup pages run on every keystroke.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bwTypes.h"

class GuideDB_C;
class bwPtrList;
struct DbRecord;
struct KeywordRecord;

// -1, 0 or 1 by UTF-16 code value from the second unit on (the first units are
// equal within a bucket); a proper prefix sorts before its extensions.
int CompareKeywords(const char16_t* a, const char16_t* b);
// 1 when keyword begins with word, compared from the second unit on (the caller
// has checked the first). *exact (when given) is set to 1 when both end together.
int KeywordStartsWith(const char16_t* keyword, const char16_t* word, int* exact);

// One indexed keyword record. Entries come zero-filled from the facade's pool
// and are never freed on their own.
struct KeywordEntry {
    KeywordRecord* keyword;
    KeywordEntry* next;  // next entry of the bucket in keyword order
    uint16_t keywordLength;

    void Init(KeywordRecord* record);
};

// What a search reads of one entry, kept in bucket order in one array so that
// matching a word walks memory in sequence.
struct KeywordSlot {
    KeywordEntry* entry;
    DbRecord* record;     // the found record; null when the id lies beyond its table
    uint32_t text;        // offset of the keyword's text in the bucket's text block
    uint16_t parentId;
    uint16_t keywordLength;
    uint8_t index;        // the query position that earns the position bonus
    uint8_t keyNo;        // the found record's keyNo; 0 without a record

    // 5 to 20: the position bonus and how much of the keyword the word covers.
    uint32_t HitScore(int wordLength, int wordIndex) const;
};

// The keywords of one first letter. The list through head/next is in keyword
// order, equal keywords in the order they were added.
struct KeywordBucket {
    uint32_t count = 0;
    KeywordEntry* head = nullptr;

    void Insert(KeywordEntry* entry);
    // Puts the entries added since the last call in their place.
    void Sort();
    // The slots whose keyword begins with word: one run in bucket order, as
    // keywords sort. Runs on a sorted bucket.
    std::span<KeywordSlot> Match(const char16_t* word);
    // Looks up each keyword's found record; records never move, so once is enough.
    void Resolve(GuideDB_C* db, uint32_t tableId);

    std::vector<KeywordEntry*> entries;  // keyword order once sorted
    std::vector<KeywordSlot> slots;
    std::vector<char16_t> texts;  // every keyword's text with its terminator
    uint8_t sorted = 1;
    uint8_t resolved = 0;
};

struct SearchResult {
    uint8_t state;          // 0 dropped, 1 active, 2 final
    uint8_t keyNo;          // the record's keyNo
    int matchedWords;       // hits added, the first included
    int lastWordIndex;      // last query word that hit it
    uint32_t score;         // sum of hit scores; after finalising, divided by E
    uint32_t id;            // the record's id
    DbRecord* record;
    SearchResult* older;    // the previous result of the same record
    SearchResult* prev;
    SearchResult* next;

    void AddHit(int wordIndex, uint32_t hitScore);
    uint32_t FinalScore(int effectiveCount);
};

// The candidates of one search: a list in creation order (until sorted), and
// for each record its results newest first, reached through a table by record
// id. The storage is the index's, reused from search to search; the table is
// left empty again when the results go.
class SearchResults {
public:
    SearchResults(int effectiveCount, std::vector<SearchResult>* store, std::vector<SearchResult*>* sortSpace,
                  std::vector<SearchResult*>* newestById);
    ~SearchResults();
    SearchResults(const SearchResults&) = delete;
    SearchResults& operator=(const SearchResults&) = delete;

    // Room for n results; results are only made for the first word, whose
    // hits are all known before the first one is added.
    void Reserve(size_t n);
    SearchResult* AddResult(DbRecord* record, uint32_t id, uint32_t score, uint8_t keyNo);
    SearchResult* FindActive(uint32_t id);
    void SortByScore();

    int effectiveCount;
    uint32_t count = 0;
    SearchResult* head = nullptr;
    SearchResult* tail = nullptr;

private:
    std::vector<SearchResult>* storage;
    std::vector<SearchResult*>* sorted;
    std::vector<SearchResult*>* newest;  // by record id
};

class KeywordIndex_C {
public:
    KeywordIndex_C(GuideDB_C* database, uint32_t table);
    ~KeywordIndex_C() = default;
    KeywordIndex_C(const KeywordIndex_C&) = delete;
    KeywordIndex_C& operator=(const KeywordIndex_C&) = delete;

    void Add(KeywordEntry* entry);
    // 1 when the keyword went into its letter's bucket, 0 when it cannot be indexed.
    int Insert(KeywordEntry* entry);
    // Sorts every bucket that has had additions; the facade calls it once the
    // index is filled, and a search does so for anything added later.
    void SortBuckets();

    // Appends the found records to out, best first. Returns out's count, or 0
    // when the query holds no word or its effective word count is 0 or less.
    int Search(const char16_t* text, bwPtrList* out);

    // The query's word count less one for each pair of which one word begins
    // with the other (only for 2 to 4 words); may be 0 or negative.
    static int EffectiveWordCount(int n, char16_t** words);

    uint32_t tableId;
    GuideDB_C* db;
    KeywordBucket buckets[26];

private:
    // The sorted and resolved bucket of a letter.
    KeywordBucket* PrepareBucket(unsigned letter);
    void CollectHits(int wordIndex, int wordLength, SearchResults* results, std::span<KeywordSlot> hits);
    void AppendOneWord(int wordLength, std::span<KeywordSlot> hits, bwPtrList* out);

    // Working space of the searches, kept to spare the allocations.
    std::vector<SearchResult> resultStore;
    std::vector<SearchResult*> sortSpace;
    std::vector<SearchResult*> newestById;
    std::vector<DbRecord*> byScore[4];
};
