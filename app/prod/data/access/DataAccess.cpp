#include "DataAccess.h"

#include "GuideData.h"
#include "PtrList.h"

namespace {

// One set of result lists serves the whole program (there is one data-access
// object); their destructors empty them at exit.
bwPtrList searchFoodsResults;
bwPtrList searchPhrasesResults;
bwPtrList districtResults;
bwPtrList noData;

// The facade's lists, remembered after the first request while the data is open.
bwPtrList* rememberedRegionPages = nullptr;
bwPtrList* rememberedCities = nullptr;

}  // namespace

bwPtrList* DataAccess_C::EmptyList() {
    // Nobody should have added to it, but it must come back empty.
    noData.RemoveAll();
    return &noData;
}

DataAccess_C::~DataAccess_C() { Close(); }

BOOL DataAccess_C::Open(const bwSys* sys, const char16_t* baseName) {
    Close();
    impl = new GuideData_C();
    opened = impl->Open(sys, baseName) ? 1 : 0;
    return opened;
}

BOOL DataAccess_C::OpenFolder(const char16_t* folder, const char16_t* baseName) {
    Close();
    impl = new GuideData_C();
    opened = impl->OpenFolder(folder, baseName) ? 1 : 0;
    return opened;
}

int DataAccess_C::Close() {
    if (impl) {
        delete impl;
        impl = nullptr;
        // Everything handed out came from the facade: forget it with the facade.
        rememberedRegionPages = nullptr;
        rememberedCities = nullptr;
        searchFoodsResults.RemoveAll();
        searchPhrasesResults.RemoveAll();
        districtResults.RemoveAll();
    }
    opened = 0;
    return 1;
}

bwPtrList* DataAccess_C::SearchFoods(const char16_t* text) {
    bwPtrList* list = &searchFoodsResults;
    list->RemoveAll();
    if (!text || !impl || !opened) return list;
    if (impl->SearchFoods(text, list) == 0) list->RemoveAll();
    return list;
}

bwPtrList* DataAccess_C::SearchPhrases(const char16_t* text) {
    bwPtrList* list = &searchPhrasesResults;
    list->RemoveAll();
    if (!text || !impl || !opened) return list;
    if (impl->SearchPhrases(text, list) == 0) list->RemoveAll();
    return list;
}

bwPtrList* DataAccess_C::GetDistricts(const PlaceRecord* city) {
    bwPtrList* list = &districtResults;
    list->RemoveAll();
    if (impl && opened) impl->GetDistricts(city, list);
    return list;
}

bwPtrList* DataAccess_C::GetRegionPages() {
    if (!rememberedRegionPages) {
        if (!impl || !opened) return EmptyList();
        rememberedRegionPages = impl->GetRegionPages();
    }
    return rememberedRegionPages;
}

bwPtrList* DataAccess_C::GetCities() {
    if (!rememberedCities) {
        if (!impl || !opened) return EmptyList();
        rememberedCities = impl->GetCities();
    }
    return rememberedCities;
}

int DataAccess_C::GetRestaurantsInArea(const PlaceRecord* city, const MapRect* area, bwPtrList* out) {
    if (!impl || !opened) return 0;
    return impl->GetRestaurantsInArea(city, area, out);
}

// ---- the pages' reference ----

bwPtrList* DataAccessRef_C::SearchFoods(const char16_t* text) {
    return access ? access->SearchFoods(text) : DataAccess_C::EmptyList();
}

bwPtrList* DataAccessRef_C::SearchPhrases(const char16_t* text) {
    return access ? access->SearchPhrases(text) : DataAccess_C::EmptyList();
}

bwPtrList* DataAccessRef_C::GetRegionPages() {
    return access ? access->GetRegionPages() : DataAccess_C::EmptyList();
}

bwPtrList* DataAccessRef_C::GetFoodPages() {
    // Straight to the facade: the typical-meal list is not remembered.
    if (!access || !access->impl || !access->opened) return DataAccess_C::EmptyList();
    return access->impl->GetFoodPages();
}

bwPtrList* DataAccessRef_C::GetCities() {
    return access ? access->GetCities() : DataAccess_C::EmptyList();
}

bwPtrList* DataAccessRef_C::GetDistricts(const PlaceRecord* city) {
    return access ? access->GetDistricts(city) : DataAccess_C::EmptyList();
}
