// The one object through which the user interface reaches the guide's data,
// and the small reference that every page holds to it.
#pragma once

#include <cstdint>

#include "bwTypes.h"

class bwSys;
class bwPtrList;
class GuideData_C;
class MapRect;
struct PlaceRecord;

class DataAccess_C {
public:
    DataAccess_C() = default;
    ~DataAccess_C();
    DataAccess_C(const DataAccess_C&) = delete;
    DataAccess_C& operator=(const DataAccess_C&) = delete;

    BOOL Open(const bwSys* sys, const char16_t* baseName);
    // The same with the program's folder (the one holding "doc") given directly.
    BOOL OpenFolder(const char16_t* programFolder, const char16_t* baseName);
    int Close();

    // The search and district lists are shared by all callers: each call
    // empties the list that the previous call of the same operation returned.
    bwPtrList* SearchFoods(const char16_t* text);
    bwPtrList* SearchPhrases(const char16_t* text);
    bwPtrList* GetDistricts(const PlaceRecord* city);
    // The facade's own lists, remembered after the first request.
    bwPtrList* GetRegionPages();
    bwPtrList* GetCities();
    int GetRestaurantsInArea(const PlaceRecord* city, const MapRect* area, bwPtrList* out);

    GuideData_C* impl = nullptr;
    uint8_t opened = 0;

private:
    friend class DataAccessRef_C;
    // What the list requests give while no data is open.
    static bwPtrList* EmptyList();
};

class DataAccessRef_C {
public:
    explicit DataAccessRef_C(DataAccess_C* target) : access(target) {}

    bwPtrList* SearchFoods(const char16_t* text);
    bwPtrList* SearchPhrases(const char16_t* text);
    bwPtrList* GetRegionPages();
    bwPtrList* GetFoodPages();
    bwPtrList* GetCities();
    bwPtrList* GetDistricts(const PlaceRecord* city);

    DataAccess_C* access;
};
