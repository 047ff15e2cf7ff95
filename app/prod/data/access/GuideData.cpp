/*
 * Opens a guide data store, indexes its keywords and answers the data-access layer's requests.
 * Open or OpenFolder creates the store, and FinishOpen opens it. Only when the store opens is the
 * entry pool sized and BuildKeywordIndexes run, which sorts each keyword into the food or phrase
 * index by its parent type. Region pages, food pages and cities are built on first request, each
 * guarded by its own flag, and kept until destruction. Districts and restaurants are scanned again
 * on each call and appended to the caller's list.
 */
#include "GuideData.h"

#include "GuideDB.h"
#include "GuideRecords.h"
#include "KeywordIndex.h"
#include "MapGeometry.h"
#include "RecordCache.h"
#include "XmlHtmlPage.h"

// Page objects are owned by their lists and are deleted one by one through RemoveHead. The cities
// list holds the store's own records, so it is only emptied. This happens before the store itself
// is deleted.
GuideData_C::~GuideData_C() {
    while (regionPages.count) delete static_cast<XmlHtmlPage_V*>(regionPages.RemoveHead());
    while (foodPages.count) delete static_cast<XmlHtmlPage_V*>(foodPages.RemoveHead());
    delete db;
    db = nullptr;
    delete foodIndex;
    delete phraseIndex;
    delete keywordEntryPool;
    foodIndex = nullptr;
    phraseIndex = nullptr;
    keywordEntryPool = nullptr;
    cities.RemoveAll();
    foodPages.RemoveAll();
    regionPages.RemoveAll();
}

BOOL GuideData_C::Open(const bwSys* sys, const char16_t* baseName) {
    db = new GuideDB_C(sys, baseName, DB_OPEN_EXISTING);
    return FinishOpen();
}

BOOL GuideData_C::OpenFolder(const char16_t* programFolder, const char16_t* baseName) {
    db = new GuideDB_C(programFolder, baseName, DB_OPEN_EXISTING);
    return FinishOpen();
}

BOOL GuideData_C::FinishOpen() {
    // A store that does not open stays until the facade goes, but gets no indexes.
    if (!db->Open()) return FALSE;
    // One KeywordEntry per record of the keyword table, which is exactly what the loop in
    // BuildKeywordIndexes walks.
    keywordEntryPool = new RecordPool(sizeof(KeywordEntry), db->RecordCount(TABLE_KEYWORD));
    BuildKeywordIndexes();
    return TRUE;
}

void GuideData_C::BuildKeywordIndexes() {
    indexesBuilt = 1;
    foodIndex = new KeywordIndex_C(db, TABLE_FOOD);
    phraseIndex = new KeywordIndex_C(db, TABLE_PHRASE);
    // A keyword whose parent is neither a food nor a phrase still uses a pool entry but joins no
    // index. If Alloc returns null, the remaining keywords stay unindexed.
    for (DbRecord* r = db->FirstRecord(TABLE_KEYWORD); r; r = r->next) {
        auto* keyword = static_cast<KeywordRecord*>(r);
        auto* entry = static_cast<KeywordEntry*>(keywordEntryPool->Alloc());
        if (!entry) break;
        entry->Init(keyword);
        if (keyword->parentType == TABLE_FOOD)
            foodIndex->Add(entry);
        else if (keyword->parentType == TABLE_PHRASE)
            phraseIndex->Add(entry);
    }
    // Buckets are sorted once, after every entry has been added.
    foodIndex->SortBuckets();
    phraseIndex->SortBuckets();
}

int GuideData_C::SearchFoods(const char16_t* text, bwPtrList* out) {
    // The index is null when the store failed to open, so the search reports zero results.
    if (!foodIndex) return 0;
    return foodIndex->Search(text, out);
}

int GuideData_C::SearchPhrases(const char16_t* text, bwPtrList* out) {
    if (!phraseIndex) return 0;
    return phraseIndex->Search(text, out);
}

DbRecord* GuideData_C::GetFood(uint32_t id) {
    if (!db) return nullptr;
    return db->GetRecord(TABLE_FOOD, id);
}

bwPtrList* GuideData_C::GetRegionPages() {
    // One LoadPages pass fills both page lists, so whichever getter is called first loads both.
    if (!pagesLoaded) LoadPages();
    return &regionPages;
}

bwPtrList* GuideData_C::GetFoodPages() {
    if (!pagesLoaded) LoadPages();
    return &foodPages;
}

bwPtrList* GuideData_C::GetCities() {
    if (!citiesLoaded) LoadCities();
    return &cities;
}

void GuideData_C::LoadPages() {
    // The flag is set before the store check, so a failed or empty load is never retried.
    pagesLoaded = 1;
    if (!db) return;
    for (DbRecord* r = db->FirstRecord(TABLE_REGION); r; r = r->next) {
        auto* region = static_cast<PlaceRecord*>(r);
        // A region gets a page only with a nonzero xmlId whose text record is found.
        if (region->xmlId == 0) continue;
        auto* text = static_cast<XmlTextRecord*>(db->GetRecord(TABLE_XMLTXT, region->xmlId));
        if (text) regionPages.AddTail(new RegionXmlPage_C(region->name, text));
    }
    // The typical meals are the texts that belong to a food.
    for (DbRecord* r = db->FirstRecord(TABLE_XMLTXT); r; r = r->next) {
        auto* text = static_cast<XmlTextRecord*>(r);
        if (text->parentType == TABLE_FOOD) foodPages.AddTail(new FoodXmlPage_C(text->name, text));
    }
}

void GuideData_C::LoadCities() {
    citiesLoaded = 1;
    if (!db) return;
    // Only a city with a map can be shown.
    for (DbRecord* r = db->FirstRecord(TABLE_CITY); r; r = r->next)
        if (static_cast<PlaceRecord*>(r)->mapId != 0) cities.AddTail(r);
}

// The caller's list is appended to, not cleared. Districts match when their parentId equals the
// city's id.
int GuideData_C::GetDistricts(const PlaceRecord* city, bwPtrList* out) {
    if (!city || !db) return 0;
    int found = 0;
    for (DbRecord* r = db->FirstRecord(TABLE_DISTRICT); r; r = r->next) {
        if (static_cast<PlaceRecord*>(r)->parentId == city->id) {
            out->AddTail(r);
            found++;
        }
    }
    return found;
}

int GuideData_C::GetRestaurantsInArea(const PlaceRecord* city, const MapRect* area, bwPtrList* out) {
    if (!city || !db) return 0;
    int found = 0;
    for (DbRecord* r = db->FirstRecord(TABLE_RESTAURANT); r; r = r->next) {
        auto* restaurant = static_cast<RestaurantRecord*>(r);
        // Only the restaurant's (lx0, ly0) point is tested against the area. A restaurant of city
        // 7 is kept only if that point falls inside area.
        if (restaurant->cityId == city->id && area->Contains(restaurant->lx0, restaurant->ly0)) {
            out->AddTail(r);
            found++;
        }
    }
    return found;
}
