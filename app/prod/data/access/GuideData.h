// The guide-data facade: owns the data store, the two keyword indexes with
// their entries' pool and the recommendation pages, and answers the pages'
// questions in terms of the guide.
#pragma once

#include <cstdint>

#include "PtrList.h"
#include "bwTypes.h"

class bwSys;
class GuideDB_C;
class KeywordIndex_C;
class RecordPool;
class MapRect;
struct DbRecord;
struct PlaceRecord;

class GuideData_C {
public:
    GuideData_C() = default;
    ~GuideData_C();
    GuideData_C(const GuideData_C&) = delete;
    GuideData_C& operator=(const GuideData_C&) = delete;

    // Opens the data files of baseName in the program's data folder and builds
    // the keyword indexes. FALSE when the store cannot be opened.
    BOOL Open(const bwSys* sys, const char16_t* baseName);
    // The same with the program's folder (the one holding "doc") given directly.
    BOOL OpenFolder(const char16_t* programFolder, const char16_t* baseName);

    int SearchFoods(const char16_t* text, bwPtrList* out);
    int SearchPhrases(const char16_t* text, bwPtrList* out);
    DbRecord* GetFood(uint32_t id);

    // Lists built on first request and kept while the facade lives.
    bwPtrList* GetRegionPages();
    bwPtrList* GetFoodPages();
    bwPtrList* GetCities();

    // Append to the caller's list and return how many were appended.
    int GetDistricts(const PlaceRecord* city, bwPtrList* out);
    int GetRestaurantsInArea(const PlaceRecord* city, const MapRect* area, bwPtrList* out);

    void BuildKeywordIndexes();

    uint8_t indexesBuilt = 0;
    uint8_t pagesLoaded = 0;
    uint8_t citiesLoaded = 0;
    GuideDB_C* db = nullptr;
    KeywordIndex_C* foodIndex = nullptr;
    KeywordIndex_C* phraseIndex = nullptr;
    RecordPool* keywordEntryPool = nullptr;
    bwPtrList regionPages;
    bwPtrList foodPages;
    bwPtrList cities;

private:
    BOOL FinishOpen();
    void LoadPages();
    void LoadCities();
};
