// The table writers and loaders: what the writers put in the files is what the
// run-time loaders read back, row n fills record n, and odd rows (NULLs, wide
// integers, missing or extra rows) are read as the schema says.
#include "TableFunctions.h"

#include <gtest/gtest.h>

#include <string>

#include "GuideDB.h"
#include "GuideFixture.h"
#include "U16.h"

namespace {

// One record of every table, every field set to a value of its own.
void AddOneOfEach(GuideDBBase_C* b) {
    b->AddTagType(u"season");
    b->AddPicture(u"korbana.jpg", TABLE_FOOD, u"Photo: M. Tessel", 3, reinterpret_cast<const uint8_t*>("abc"));
    b->AddMap(u"lusk.png", 6, 10.5, 20.25, 5.5, 30.75, 2, reinterpret_cast<const uint8_t*>("zz"));
    b->AddXmlText(u"Harvest supper", TABLE_FOOD, 1, 12, u"<page>é</page>");
    b->AddCountry(u"Varlo");
    b->AddRegion(u"Orvela", 1, 1.0, 2.0, 3.0, 4.0, 1, 1);
    b->AddCity(u"Lusk", 1, 5.0, 6.0, 7.0, 8.0, 0, 1);
    b->AddDistrict(u"Old Harbour", 1, 9.0, 10.0, 11.0, 12.5, 0, 1);
    b->AddFood(u"korbaña", 2, 300, 4, 1, 1, 7, u"A bean stew with smoked pork.", u"kor-ba-ña", u"extra one",
               u"extra two");
    b->AddPhrase(u"the bill, please", 3, 12, 4, 5, 6, u"lasta, pri");
    b->AddRestaurant(u"Tessel's Table", 1, 77, 5, 3, 1, 1, 1, 12.5, 13.5, u"4 Quay Road", u"+41 555 0101",
                     u"+41 555 0102", u"11:00-23:00", u"Mondays", u"Coastal", u"Korbaña", u"Harbour view",
                     u"Cards accepted", u"Quay (line 2)", u"The lighthouse", u"https://tessel.example");
    b->AddKeyword(u"korba", 1, TABLE_FOOD, 1);
}

TEST(TableRoundTrip, EveryFieldOfEveryTableReadsBackThroughTheRunTimeLoaders) {
    GuideFixture fixture;
    GuideDBBase_C* builder = fixture.Builder();
    ASSERT_NE(builder, nullptr);
    AddOneOfEach(builder);
    // The tag table has no add operation: a record appended to its cache.
    auto* tag = static_cast<TagRecord*>(builder->tables[TableIndex(TABLE_TAG) - 1].cache->AddRecord(nullptr));
    ASSERT_NE(tag, nullptr);
    tag->tagTypeId = 1;
    tag->elemType = TABLE_FOOD;
    tag->elemId = 1;
    ASSERT_TRUE(fixture.Write());

    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);

    EXPECT_EQ(U16(GetName(store->GetRecord(TABLE_TAGTYPE, 1))), u"season");

    auto* t = static_cast<TagRecord*>(store->GetRecord(TABLE_TAG, 1));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, nullptr);
    EXPECT_EQ(t->tagTypeId, 1);
    EXPECT_EQ(t->elemType, TABLE_FOOD);
    EXPECT_EQ(t->elemId, 1);

    auto* keyword = static_cast<KeywordRecord*>(store->GetRecord(TABLE_KEYWORD, 1));
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(U16(keyword->name), u"korba");
    EXPECT_EQ(keyword->index, 1);
    EXPECT_EQ(keyword->parentType, TABLE_FOOD);
    EXPECT_EQ(keyword->parentId, 1);

    auto* picture = static_cast<PictureRecord*>(store->GetRecord(TABLE_PICTURE, 1));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(U16(picture->name), u"korbana.jpg");
    EXPECT_EQ(picture->type, TABLE_FOOD);
    EXPECT_EQ(U16(picture->source), u"Photo: M. Tessel");
    EXPECT_EQ(picture->blobLength, 0u);  // the bytes are never written
    EXPECT_EQ(picture->blob, nullptr);

    auto* map = static_cast<MapRecord*>(store->GetRecord(TABLE_MAP, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(U16(map->name), u"lusk.png");
    EXPECT_EQ(map->type, 6);
    EXPECT_EQ(map->x0, 10.5);
    EXPECT_EQ(map->y0, 20.25);
    EXPECT_EQ(map->x1, 5.5);
    EXPECT_EQ(map->y1, 30.75);
    EXPECT_EQ(map->blobLength, 0u);

    auto* xml = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 1));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(U16(xml->name), u"Harvest supper");
    EXPECT_EQ(xml->parentType, TABLE_FOOD);
    EXPECT_EQ(xml->parentId, 1);
    EXPECT_EQ(xml->length, 12);
    EXPECT_EQ(xml->content, nullptr);
    EXPECT_TRUE(xml->flags & DBRECORD_NOT_IN_MEMORY);
    const char16_t* text = nullptr;
    EXPECT_EQ(xml->GetContent(&text), 12u);
    EXPECT_EQ(std::u16string(text, 12), u"<page>é</pag");

    auto* country = static_cast<PlaceRecord*>(store->GetRecord(TABLE_COUNTRY, 1));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(U16(country->name), u"Varlo");
    EXPECT_EQ(country->xmlId, 0);
    EXPECT_EQ(country->mapId, 0);

    struct PlaceCase {
        uint32_t table;
        const char16_t* name;
        uint16_t parentId, xmlId, mapId;
        double x0, y0, x1, y1;
    };
    const PlaceCase places[] = {
        {TABLE_REGION, u"Orvela", 1, 1, 1, 1.0, 2.0, 3.0, 4.0},
        {TABLE_CITY, u"Lusk", 1, 0, 1, 5.0, 6.0, 7.0, 8.0},
        {TABLE_DISTRICT, u"Old Harbour", 1, 0, 1, 9.0, 10.0, 11.0, 12.5},
    };
    for (const PlaceCase& c : places) {
        SCOPED_TRACE(c.table);
        auto* place = static_cast<PlaceRecord*>(store->GetRecord(c.table, 1));
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(U16(place->name), c.name);
        EXPECT_EQ(place->parentId, c.parentId);
        EXPECT_EQ(place->xmlId, c.xmlId);
        EXPECT_EQ(place->mapId, c.mapId);
        EXPECT_EQ(place->x0, c.x0);
        EXPECT_EQ(place->y0, c.y0);
        EXPECT_EQ(place->x1, c.x1);
        EXPECT_EQ(place->y1, c.y1);
    }

    auto* food = static_cast<FoodRecord*>(store->GetRecord(TABLE_FOOD, 1));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(U16(food->name), u"korbaña");
    EXPECT_EQ(food->keyNo, 2);
    EXPECT_EQ(food->keyId, 300);
    EXPECT_EQ(food->rate, 4);
    EXPECT_EQ(food->pictureId, 1);
    EXPECT_EQ(food->areaId, 1);
    EXPECT_EQ(food->tagTypeId, 7);
    EXPECT_EQ(U16(food->explain), u"A bean stew with smoked pork.");
    EXPECT_EQ(U16(food->word), u"kor-ba-ña");
    EXPECT_EQ(food->extraText1, nullptr);  // builder only, never written
    EXPECT_EQ(food->extraText2, nullptr);

    auto* phrase = static_cast<PhraseRecord*>(store->GetRecord(TABLE_PHRASE, 1));
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(U16(phrase->name), u"the bill, please");
    EXPECT_EQ(phrase->keyNo, 3);
    EXPECT_EQ(phrase->keyId, 12);
    EXPECT_EQ(phrase->catalogTypeId, 4);
    EXPECT_EQ(phrase->expressTypeId, 5);
    EXPECT_EQ(phrase->tagTypeId, 6);
    EXPECT_EQ(U16(phrase->GetExpress()), u"lasta, pri");

    auto* rest = static_cast<RestaurantRecord*>(store->GetRecord(TABLE_RESTAURANT, 1));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(U16(rest->name), u"Tessel's Table");
    EXPECT_EQ(rest->keyNo, 1);
    EXPECT_EQ(rest->keyId, 77);
    EXPECT_EQ(rest->GetRate(), 5);
    EXPECT_EQ(rest->GetPrice(), 3);
    EXPECT_EQ(rest->cityId, 1);
    EXPECT_EQ(rest->pictureId, 1);
    EXPECT_EQ(rest->locatePicId, 1);
    EXPECT_EQ(rest->GetX(), 12.5);
    EXPECT_EQ(rest->GetY(), 13.5);
    EXPECT_EQ(U16(rest->GetAddress()), u"4 Quay Road");
    EXPECT_EQ(U16(rest->GetTel()), u"+41 555 0101");
    EXPECT_EQ(U16(rest->GetFax()), u"+41 555 0102");
    EXPECT_EQ(U16(rest->GetOpenTime()), u"11:00-23:00");
    EXPECT_EQ(U16(rest->GetCloseDate()), u"Mondays");
    EXPECT_EQ(U16(rest->GetCuisine()), u"Coastal");
    EXPECT_EQ(U16(rest->GetRecommendDish()), u"Korbaña");
    EXPECT_EQ(U16(rest->GetCharacteristic()), u"Harbour view");
    EXPECT_EQ(U16(rest->GetInformation()), u"Cards accepted");
    EXPECT_EQ(U16(rest->GetMetro()), u"Quay (line 2)");
    EXPECT_EQ(U16(rest->sight), u"The lighthouse");
    EXPECT_EQ(U16(rest->GetWebURL()), u"https://tessel.example");
}

// The restaurant columns fCityID (8) and fLocatePicID (9) are in another order
// than the record's fields: each must land in its own field both ways.
TEST(TableRoundTrip, RestaurantCityAndLocatingPictureKeepTheirColumns) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    b->AddRestaurant(u"Quay", 0, 0, 1, 1, /*cityId*/ 11, /*pictureId*/ 22, /*locatePicId*/ 33, 0, 0, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(fixture.Write());
    ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE,
                             "CREATE TABLE probe AS SELECT fCityID, fLocatePicID, fPictureID FROM restaurant;"));
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    auto* rest = static_cast<RestaurantRecord*>(store->GetRecord(TABLE_RESTAURANT, 1));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->cityId, 11);
    EXPECT_EQ(rest->pictureId, 22);
    EXPECT_EQ(rest->locatePicId, 33);

    // The row itself, read by column name.
    DbConnection_C* content = store->GetConnection(TABLE_RESTAURANT);
    ASSERT_TRUE(content->Prepare(u"SELECT fCityID, fPictureID, fLocatePicID FROM restaurant"));
    bool hasRow = false;
    ASSERT_TRUE(content->Step(&hasRow));
    ASSERT_TRUE(hasRow);
    EXPECT_EQ(content->ColumnInt(1), 11);
    EXPECT_EQ(content->ColumnInt(2), 22);
    EXPECT_EQ(content->ColumnInt(3), 33);
    content->Finalize();

    // And again through the loader by id, on a record after its freer.
    RestaurantTable::FreeRecord(rest);
    EXPECT_EQ(rest->cityId, 0);
    ASSERT_TRUE(RestaurantTable::LoadById(rest));
    EXPECT_EQ(rest->cityId, 11);
    EXPECT_EQ(rest->locatePicId, 33);
    EXPECT_EQ(U16(rest->name), u"Quay");
}

// A store of the base registration (the builder's kind) keeps XML contents in
// memory: the same file gives the text without a cursor on the XML file.
TEST(TableRoundTrip, BaseStoreCopiesXmlContentIntoItsRecords) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    b->AddXmlText(u"page", 40, 1, 5, u"<a/>!");
    b->AddXmlText(u"page", 75, 2, 3, u"<b/>");
    ASSERT_TRUE(fixture.Write());

    GuideDBBase_C base(fixture.Folder(), u"varlo", DB_OPEN_EXISTING);
    ASSERT_TRUE(base.Open());
    auto* first = static_cast<XmlTextRecord*>(base.GetRecord(TABLE_XMLTXT, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->flags & DBRECORD_NOT_IN_MEMORY);
    const char16_t* text = nullptr;
    EXPECT_EQ(first->GetContent(&text), 5u);
    EXPECT_EQ(U16(text), u"<a/>!");
    // Same name, told apart by the owner's table.
    EXPECT_EQ(base.FindXmlText(u"page", 75), base.GetRecord(TABLE_XMLTXT, 2));
    EXPECT_EQ(base.FindXmlText(u"page", 40), first);
    EXPECT_EQ(base.FindXmlText(u"page", 6), nullptr);
}

// Rows stored in another order than their fIDs, fewer rows than counted, more
// rows than counted: record n gets the n-th stored row when that row's fID is
// n and stays blank otherwise, there are no records past the rows, rows past
// the count are never read.
TEST(TableLoaders, RowNFillsRecordNWhateverItsFid) {
    struct Case {
        const char* name;
        std::string rows;  // INSERTs into the food table, in storage order
        int64_t count;
        std::vector<std::u16string> expectedNames;  // per record id; empty = blank
    };
    const Case cases[] = {
        {"out of fID order",
         "INSERT INTO food (fID, fName) VALUES (3, 'c'); INSERT INTO food (fID, fName) VALUES (1, 'a');"
         "INSERT INTO food (fID, fName) VALUES (2, 'b');",
         3,
         {u"", u"", u""}},
        {"one row out of place",
         "INSERT INTO food (fID, fName) VALUES (1, 'a'); INSERT INTO food (fID, fName) VALUES (3, 'c');"
         "INSERT INTO food (fID, fName) VALUES (2, 'b');",
         3,
         {u"a", u"", u""}},
        {"fewer rows than counted",
         "INSERT INTO food (fID, fName, fRate) VALUES (1, 'a', 3); INSERT INTO food (fID, fName, fRate) VALUES (2, "
         "'b', 4);",
         5,
         {u"a", u"b"}},
        {"more rows than counted",
         "INSERT INTO food (fID, fName) VALUES (1, 'a'); INSERT INTO food (fID, fName) VALUES (2, 'b');"
         "INSERT INTO food (fID, fName) VALUES (3, 'c');",
         2,
         {u"a", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuideFixture fixture;
        fixture.SetCount(TABLE_FOOD, c.count);
        ASSERT_TRUE(fixture.Write());
        ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE, c.rows));
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->RecordCount(TABLE_FOOD), static_cast<uint32_t>(c.expectedNames.size()));
        uint32_t id = 1;
        for (DbRecord* r = store->FirstRecord(TABLE_FOOD); r; r = r->next, id++) {
            auto* food = static_cast<FoodRecord*>(r);
            EXPECT_EQ(r->id, id);
            const std::u16string& expected = c.expectedNames[id - 1];
            if (expected.empty()) {
                EXPECT_EQ(r->name, nullptr) << "record " << id;
                EXPECT_EQ(food->rate, 0) << "record " << id;
            } else {
                EXPECT_EQ(U16(r->name), expected) << "record " << id;
            }
        }
        EXPECT_EQ(id - 1, c.expectedNames.size());
        EXPECT_EQ(store->GetRecord(TABLE_FOOD, id), nullptr);
    }
}

// INT columns keep their low 8 or 16 bits; NULL numbers read as 0 and NULL
// texts leave their fields null.
TEST(TableLoaders, WideIntegersAreTruncatedAndNullsReadAsNothing) {
    GuideFixture fixture;
    fixture.SetCount(TABLE_FOOD, 2);
    fixture.SetCount(TABLE_KEYWORD, 1);
    fixture.SetCount(TABLE_RESTAURANT, 1);
    ASSERT_TRUE(fixture.Write());
    ASSERT_TRUE(
        fixture.Exec(GuideFixture::CONTENT_FILE,
                     "INSERT INTO food VALUES (1, 'wide', 257, 65537, 300, 70000, -1, 65536, 'e', 'w');"
                     "INSERT INTO food VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
                     "INSERT INTO restaurant (fID, fName, fRate, fPrice, fCityID) VALUES (1, 'r', 511, 258, 65538);"));
    ASSERT_TRUE(fixture.Exec(GuideFixture::MAIN_FILE, "INSERT INTO keyword VALUES (1, 'k', 513, 331, 65611);"));
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);

    auto* wide = static_cast<FoodRecord*>(store->GetRecord(TABLE_FOOD, 1));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->keyNo, 1);         // 257
    EXPECT_EQ(wide->keyId, 1);         // 65537
    EXPECT_EQ(wide->rate, 44);         // 300
    EXPECT_EQ(wide->pictureId, 4464);  // 70000
    EXPECT_EQ(wide->areaId, 65535);    // -1
    EXPECT_EQ(wide->tagTypeId, 0);     // 65536

    auto* empty = static_cast<FoodRecord*>(store->GetRecord(TABLE_FOOD, 2));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->name, nullptr);
    EXPECT_EQ(empty->explain, nullptr);
    EXPECT_EQ(empty->word, nullptr);
    EXPECT_EQ(empty->rate, 0);
    EXPECT_EQ(empty->pictureId, 0);

    auto* rest = static_cast<RestaurantRecord*>(store->GetRecord(TABLE_RESTAURANT, 1));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->rate, 255);
    EXPECT_EQ(rest->price, 2);
    EXPECT_EQ(rest->cityId, 2);
    EXPECT_EQ(rest->address, nullptr);

    auto* keyword = static_cast<KeywordRecord*>(store->GetRecord(TABLE_KEYWORD, 1));
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->index, 1);
    EXPECT_EQ(keyword->parentType, 75);
    EXPECT_EQ(keyword->parentId, 75);
}

// A tag's fName is never kept; a country has no map or rectangle.
TEST(TableLoaders, TagHasNoNameAndCountryNoGeometry) {
    GuideFixture fixture;
    fixture.SetCount(TABLE_TAG, 1);
    fixture.SetCount(TABLE_COUNTRY, 1);
    ASSERT_TRUE(fixture.Write());
    ASSERT_TRUE(
        fixture.Exec(GuideFixture::MAIN_FILE,
                     "INSERT INTO tag VALUES (1, 'named', 2, 3, 4); INSERT INTO country VALUES (1, 'Varlo', 9);"));
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    auto* tag = static_cast<TagRecord*>(store->GetRecord(TABLE_TAG, 1));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->name, nullptr);
    EXPECT_EQ(tag->elemId, 4);
    auto* country = static_cast<PlaceRecord*>(store->GetRecord(TABLE_COUNTRY, 1));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->xmlId, 9);
    EXPECT_EQ(country->mapId, 0);
    EXPECT_EQ(country->x0 + country->y0 + country->x1 + country->y1, 0.0);
}

TEST(TableLoaders, CountZeroRunsNoQueryAndMissingTableFailsWithoutChangingRecords) {
    GuideFixture fixture;
    fixture.SetCount(TABLE_FOOD, 2);
    ASSERT_TRUE(fixture.Write());
    ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE, "INSERT INTO food (fID) VALUES (1); INSERT INTO food (fID) VALUES (2);"));
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    // The table goes after the open, which would have refused a file without it.
    ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE, "DROP TABLE food;"));
    DbRecord* first = store->tables[TableIndex(TABLE_FOOD) - 1].cache->first;
    ASSERT_NE(first, nullptr);
    // No table, so a query would fail: count 0 succeeds because it asks nothing.
    EXPECT_TRUE(FoodTable::LoadAll(0, first));
    EXPECT_FALSE(FoodTable::LoadAll(2, first));
    EXPECT_EQ(first->name, nullptr);
    // The cache read the table once, found nothing, and stays loaded.
    EXPECT_EQ(store->FirstRecord(TABLE_FOOD), first);
    EXPECT_EQ(first->name, nullptr);
}

TEST(TableWriters, CreateTwiceFailsAndDuplicateIdIsRefused) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    FoodRecord* food = b->AddFood(u"a", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(FoodTable::CreateTable());
    EXPECT_FALSE(FoodTable::CreateTable());
    EXPECT_TRUE(FoodTable::Insert(food));
    EXPECT_FALSE(FoodTable::Insert(food));  // fID is the primary key
    // The connection is still usable after the refused row.
    EXPECT_TRUE(PhraseTable::CreateTable());
}

TEST(TableWriters, LoadByIdWithoutRowLeavesTheRecordAndSucceeds) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    KeywordRecord* keyword = b->AddKeyword(u"korba", 1, TABLE_FOOD, 5);
    ASSERT_NE(keyword, nullptr);
    ASSERT_TRUE(KeywordTable::CreateTable());
    EXPECT_TRUE(KeywordTable::LoadById(keyword));  // no row yet
    EXPECT_EQ(U16(keyword->name), u"korba");
    EXPECT_EQ(keyword->parentId, 5);
    ASSERT_TRUE(KeywordTable::Insert(keyword));
    KeywordTable::FreeRecord(keyword);
    EXPECT_EQ(keyword->name, nullptr);
    EXPECT_EQ(keyword->parentId, 0);
    EXPECT_EQ(keyword->id, 1u);
    EXPECT_TRUE(KeywordTable::LoadById(keyword));
    EXPECT_EQ(U16(keyword->name), u"korba");
    EXPECT_EQ(keyword->parentType, TABLE_FOOD);
    EXPECT_EQ(keyword->parentId, 5);
}

TEST(TableWriters, WithoutAStoreEveryFunctionFails) {
    ASSERT_EQ(GuideDBBase_C::Instance(), nullptr);
    FoodRecord food{};
    food.id = 1;
    EXPECT_FALSE(FoodTable::CreateTable());
    EXPECT_FALSE(FoodTable::Insert(&food));
    EXPECT_FALSE(FoodTable::LoadById(&food));
    EXPECT_FALSE(FoodTable::LoadAll(1, &food));
    EXPECT_TRUE(FoodTable::LoadAll(0, &food));
}

// Freers release every owned text and zero the numbers; the head keeps its id.
TEST(TableFreers, ClearOwnedFieldsAndKeepTheHead) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    AddOneOfEach(b);

    auto* food = b->FindFood(u"korbaña");
    ASSERT_NE(food, nullptr);
    FoodTable::FreeRecord(food);
    EXPECT_EQ(food->name, nullptr);
    EXPECT_EQ(food->explain, nullptr);
    EXPECT_EQ(food->extraText2, nullptr);
    EXPECT_EQ(food->keyId, 0);
    EXPECT_EQ(food->rate, 0);
    EXPECT_EQ(food->id, 1u);
    EXPECT_EQ(food->tableId, TABLE_FOOD);

    auto* rest = b->FindRestaurant(u"Tessel's Table");
    ASSERT_NE(rest, nullptr);
    RestaurantTable::FreeRecord(rest);
    EXPECT_EQ(rest->webURL, nullptr);
    EXPECT_EQ(rest->sight, nullptr);
    EXPECT_EQ(rest->lx0, 0.0);
    EXPECT_EQ(rest->cityId, 0);

    auto* region = b->FindRegion(u"Orvela", 1);
    ASSERT_NE(region, nullptr);
    PlaceTable::FreeRecord(region);
    EXPECT_EQ(region->parentId, 0);
    EXPECT_EQ(region->mapId, 0);
    EXPECT_EQ(region->name, nullptr);

    auto* picture = b->FindPicture(u"korbana.jpg", TABLE_FOOD);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->blobLength, 3u);
    PictureTable::FreeRecordWithBlob(picture);
    EXPECT_EQ(picture->blob, nullptr);
    EXPECT_EQ(picture->source, nullptr);

    auto* xml = static_cast<XmlTextRecord*>(b->GetRecord(TABLE_XMLTXT, 1));
    ASSERT_NE(xml, nullptr);
    XmlTextTable::FreeRecordWithContent(xml);
    EXPECT_EQ(xml->content, nullptr);
    EXPECT_EQ(xml->length, 0);
    // The builder's own destruction frees what is left, once.
}

TEST(RecordSetters, SetContentCopiesAtMostCountUnits) {
    struct Case {
        int32_t count;
        const char16_t* text;
        int32_t length;
        std::u16string content;  // compared only when length > 0
    };
    const Case cases[] = {
        {3, u"abcdef", 3, u"abc"}, {4, u"ab", 4, u"ab"},  // the rest of the block is zeros
        {2, nullptr, 2, u""},      {0, u"abc", 0, u""},  {-5, u"abc", 0, u""},
    };
    for (const Case& c : cases) {
        XmlTextRecord record{};
        record.SetContent(7, u"old one");
        record.SetContent(c.count, c.text);
        EXPECT_EQ(record.length, c.length) << c.count;
        if (c.length > 0) {
            ASSERT_NE(record.content, nullptr);
            EXPECT_EQ(U16(record.content), c.content);
            EXPECT_EQ(record.content[c.count], 0);
        } else {
            EXPECT_EQ(record.content, nullptr);
        }
        record.ClearWithContent();
    }
}

}  // namespace
