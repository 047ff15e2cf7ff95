// The table writers and loaders: what the writers put in the files is what the
// run-time loaders read back, row n fills record n, and odd rows (NULLs, wide
// integers, missing or extra rows) are read as the schema says.
#include "TableFunctions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GuideDB.h"
#include "GuideFixture.h"
#include "Schema.h"
#include "U16.h"
#include "bwUtfString.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// One record of every table, every field set to a value of its own.
void AddOneOfEach(GuideDBBase_C* b) {
    // Each table gets exactly one record, id 1, and the references the loaders check point at
    // these records, so a guide built from it loads with no message.
    b->AddTagType(u"season");
    // The picture and the map are given bytes with their lengths; the round trip shows that these
    // bytes stay in the builder and are not written.
    b->AddPicture(u"korbana.jpg", TABLE_FOOD, u"Photo: M. Tessel", 3, reinterpret_cast<const uint8_t*>("abc"));
    b->AddMap(u"lusk.png", 6, 10.5, 20.25, 5.5, 30.75, 2, reinterpret_cast<const uint8_t*>("zz"));
    // The stored length 12 is shorter than the text, so reading back gives only its first 12
    // units.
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

// The builder writes the files, then a run-time store opened on them reads each table through
// GetRecord, which is where the loaders run; every value must equal what went in, or be none where
// a field is builder-only.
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
    // Every value is sound: reading them tells nothing.
    CaptureStderr();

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
    // The map's type and corners are values that binary doubles hold exactly, so they compare
    // equal after the round trip.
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
    // The run-time store leaves XML content out of memory: the record holds the length and the
    // flag, and GetContent fetches the text, returning the stored 12 units rather than the whole
    // string.
    EXPECT_EQ(xml->content, nullptr);
    EXPECT_TRUE(xml->flags & DBRECORD_NOT_IN_MEMORY);
    const char16_t* text = nullptr;
    EXPECT_EQ(xml->GetContent(&text), 12u);
    EXPECT_EQ(std::u16string(text, 12), u"<page>é</pag");

    auto* country = static_cast<PlaceRecord*>(store->GetRecord(TABLE_COUNTRY, 1));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(U16(country->name), u"Varlo");
    // AddCountry takes only a name, so the country's page and map references read back as 0.
    EXPECT_EQ(country->xmlId, 0);
    EXPECT_EQ(country->mapId, 0);

    struct PlaceCase {
        uint32_t table;
        const char16_t* name;
        uint16_t parentId, xmlId, mapId;
        double x0, y0, x1, y1;
    };
    // Each row repeats the arguments given to AddRegion, AddCity and AddDistrict in AddOneOfEach,
    // in the record's field order.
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
    // Rate, price, position and most texts of a restaurant are read through its getters rather
    // than its fields.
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
    EXPECT_EQ(GetCapturedStderr(), "");
}

// The restaurant columns fCityID (8) and fLocatePicID (9) are in another order
// than the record's fields: each must land in its own field both ways.
TEST(TableRoundTrip, RestaurantCityAndLocatingPictureKeepTheirColumns) {
    // Ids 11, 22 and 33 are all different, so a writer or loader that swapped the city and
    // locating-picture columns would put a wrong number in a field.
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    // The records the restaurant names must exist.
    for (int i = 0; i < 11; i++) b->AddCity(u"c", 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < 33; i++) b->AddPicture(u"p.jpg", TABLE_RESTAURANT, nullptr, 0, nullptr);
    b->AddRestaurant(u"Quay", 0, 0, 1, 1, /*cityId*/ 11, /*pictureId*/ 22, /*locatePicId*/ 33, 0, 0, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(fixture.Write());
    // Creating a table from a SELECT of the three column names succeeds only if the written
    // restaurant table has each of them.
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
    // The SELECT names the columns, so ColumnInt, counted from 1 here, reads each by its position
    // in this query, not by where the table keeps it.
    ASSERT_TRUE(content->Prepare(u"SELECT fCityID, fPictureID, fLocatePicID FROM restaurant"));
    bool hasRow = false;
    ASSERT_TRUE(content->Step(&hasRow));
    ASSERT_TRUE(hasRow);
    EXPECT_EQ(content->ColumnInt(1), 11);
    EXPECT_EQ(content->ColumnInt(2), 22);
    EXPECT_EQ(content->ColumnInt(3), 33);
    content->Finalize();
}

// A store of the base registration (the builder's kind) keeps XML contents in
// memory: the same file gives the text without a cursor on the XML file.
TEST(TableRoundTrip, BaseStoreCopiesXmlContentIntoItsRecords) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    // Owner tables 40 and 75 give two XML texts of the same name; the lengths 5 and 3 match their
    // texts.
    b->AddXmlText(u"page", 40, 1, 5, u"<a/>!");
    b->AddXmlText(u"page", 75, 2, 3, u"<b/>");
    ASSERT_TRUE(fixture.Write());

    // The store is opened as a GuideDBBase_C on the existing files, not through OpenStore, so its
    // records are those of the base registration.
    GuideDBBase_C base(fixture.Folder(), u"varlo", DB_OPEN_EXISTING);
    ASSERT_TRUE(base.Open());
    auto* first = static_cast<XmlTextRecord*>(base.GetRecord(TABLE_XMLTXT, 1));
    ASSERT_NE(first, nullptr);
    // Here the flag is clear and GetContent returns the record's own copy, 5 units long.
    EXPECT_FALSE(first->flags & DBRECORD_NOT_IN_MEMORY);
    const char16_t* text = nullptr;
    EXPECT_EQ(first->GetContent(&text), 5u);
    EXPECT_EQ(U16(text), u"<a/>!");
    // Same name, told apart by the owner's table.
    EXPECT_EQ(base.FindXmlText(u"page", 75), base.GetRecord(TABLE_XMLTXT, 2));
    EXPECT_EQ(base.FindXmlText(u"page", 40), first);
    // An owner table with no XML text of that name finds nothing.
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
    // In the first case the first stored row has fID 3, not 1, so record 1 stays blank, and the
    // next rows, fID 1 and 2, miss records 2 and 3. In the second only the first row matches. With
    // count 5 and two rows the store ends at two records; with count 2 the third row is never
    // read.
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
        // The fixture writes an empty food table with this count, and Exec then inserts the case's
        // rows straight into the content file, so the count and the rows can disagree.
        fixture.SetCount(TABLE_FOOD, c.count);
        ASSERT_TRUE(fixture.Write());
        ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE, c.rows));
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        // Records past the last row are not made, so the count here is the smaller of the rows and
        // the declared count: 3, 3, 2 and 2.
        ASSERT_EQ(store->RecordCount(TABLE_FOOD), static_cast<uint32_t>(c.expectedNames.size()));
        uint32_t id = 1;
        // Records are walked through next in id order, starting at 1 and rising by one each step.
        for (DbRecord* r = store->FirstRecord(TABLE_FOOD); r; r = r->next, id++) {
            auto* food = static_cast<FoodRecord*>(r);
            EXPECT_EQ(r->id, id);
            const std::u16string& expected = c.expectedNames[id - 1];
            if (expected.empty()) {
                EXPECT_EQ(r->name, nullptr) << "record " << id;
                // A blank record keeps zeros in its numbers as well as having no name.
                EXPECT_EQ(food->rate, 0) << "record " << id;
            } else {
                EXPECT_EQ(U16(r->name), expected) << "record " << id;
            }
        }
        EXPECT_EQ(id - 1, c.expectedNames.size());
        // id is now one past the last record, which GetRecord does not have.
        EXPECT_EQ(store->GetRecord(TABLE_FOOD, id), nullptr);
    }
}

// %g prints whole values without a fraction, so a zero field reads "0" and a rectangle of zeros "0
// 0 0 0".
std::string Num(double value) {
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}
// A missing text becomes "(null)", so an absent field still has a string to compare with.
std::string Str(const char16_t* text) { return text ? bwToUtf8(text) : "(null)"; }
template <typename Record>
Record* As(DbRecord* record) {
    return static_cast<Record*>(record);
}

// One value made bad at a time in a guide that is otherwise sound (one record of each table): the
// value is told with its row and column, and the record gets none of it, a field of none or, where
// the record cannot do without the value, the record left out (no name). Nothing is cut to the low
// bits of its field, nothing read as 0 in silence.
TEST(TableLoaders, BadValuesAreToldAndReadAsNone) {
    using F = GuideFixture;
    // SQL for a text of n 'k's.
    auto ks = [](int n) { return "replace(hex(zeroblob(" + std::to_string(n) + ")), '00', 'k')"; };
    // Each case sets one column of record 1 to one value, reads record 1 back and compares what
    // field makes of it with expected, and stderr with told after its file and table prefix.
    struct Case {
        const char* kind;
        F::File file;
        const char* table;
        const char* column;
        std::string value;  // UPDATE <table> SET <column> = <value> WHERE fID = 1
        uint32_t tableId;
        std::string (*field)(DbRecord*);  // what record 1 then holds
        std::string expected;
        std::string told;  // after "<file>: table <table>: "; empty: nothing is told
    };
    // Views of record 1 as text: keywordName shows whether the record kept its name, the others
    // show a single field or the four corners.
    auto keywordName = [](DbRecord* r) { return Str(r->name); };
    auto foodRate = [](DbRecord* r) { return Num(As<FoodRecord>(r)->rate); };
    auto tel = [](DbRecord* r) { return Str(As<RestaurantRecord>(r)->GetTel()); };
    auto rect = [](DbRecord* r) {
        auto* p = As<PlaceRecord>(r);
        return Num(p->x0) + " " + Num(p->y0) + " " + Num(p->x1) + " " + Num(p->y1);
    };
    // Names that cannot be read leave the record without a name. Too long a text keeps its first
    // 4096 characters while bwWcsLen counts units: 4095 k's, a pair and '!' make 4097 characters,
    // cut to the k's and the pair, 4097 units; 4000 k's and 96 pairs are 4096 characters, 4192
    // units, and nothing is told. Numbers out of their field's range, of the wrong type or with a
    // fraction read as 0 and are told; a NULL optional reference is none in silence, while a NULL
    // or 0 key is told.
    const Case cases[] = {
        {"sound", F::MAIN_FILE, "keyword", "fName", "'korba'", TABLE_KEYWORD, keywordName, "korba", ""},
        // A name: the record is left out.
        {"name NULL", F::MAIN_FILE, "keyword", "fName", "NULL", TABLE_KEYWORD, keywordName, "(null)",
         "row 1: fName is NULL"},
        {"name empty", F::MAIN_FILE, "keyword", "fName", "''", TABLE_KEYWORD, keywordName, "(null)",
         "row 1: fName is empty"},
        {"name blob", F::MAIN_FILE, "keyword", "fName", "x'6b6f'", TABLE_KEYWORD, keywordName, "(null)",
         "row 1: fName holds a blob where text is expected"},
        {"name bad UTF-8", F::MAIN_FILE, "keyword", "fName", "CAST(x'6bff' AS TEXT)", TABLE_KEYWORD, keywordName,
         "(null)", "row 1: fName is not valid UTF-8"},
        {"name with NUL", F::MAIN_FILE, "keyword", "fName", "CAST(x'6b006f' AS TEXT)", TABLE_KEYWORD, keywordName,
         "(null)", "row 1: fName holds a NUL character"},
        {"name too long", F::CONTENT_FILE, "food", "fName", ks(5000), TABLE_FOOD,
         [](DbRecord* r) { return std::to_string(bwWcsLen(r->name)); }, "4096",
         "row 1: fName is 5000 characters long; only the first 4096 are kept"},
        // Characters, not units: a pair is one character, kept whole.
        // A keyword cut to its longest still finds its food.
        {"keyword's name too long", F::MAIN_FILE, "keyword", "fName", ks(5000), TABLE_KEYWORD,
         [](DbRecord* r) { return std::to_string(bwWcsLen(r->name)); }, "4096",
         "row 1: fName is 5000 characters long; only the first 4096 are kept"},
        {"name too long, cut after a pair", F::CONTENT_FILE, "food", "fName", ks(4095) + " || '\xf0\x9f\x8d\x9c!'",
         TABLE_FOOD, [](DbRecord* r) { return std::to_string(bwWcsLen(r->name)); }, "4097",
         "row 1: fName is 4097 characters long; only the first 4096 are kept"},
        {"name of 4096 characters, 96 of them pairs", F::CONTENT_FILE, "food", "fName",
         ks(4000) + " || replace(hex(zeroblob(96)), '00', char(127836))", TABLE_FOOD,
         [](DbRecord* r) { return std::to_string(bwWcsLen(r->name)); }, "4192", ""},
        // An optional text: NULL or empty is none, damage is told.
        {"text NULL", F::CONTENT_FILE, "restaurant", "fTel", "NULL", TABLE_RESTAURANT, tel, "(null)", ""},
        {"text empty", F::CONTENT_FILE, "restaurant", "fTel", "''", TABLE_RESTAURANT, tel, "(null)", ""},
        {"text blob", F::CONTENT_FILE, "restaurant", "fTel", "x'00'", TABLE_RESTAURANT, tel, "(null)",
         "row 1: fTel holds a blob where text is expected"},
        {"text overlong UTF-8", F::CONTENT_FILE, "restaurant", "fTel", "CAST(x'c0af' AS TEXT)", TABLE_RESTAURANT, tel,
         "(null)", "row 1: fTel is not valid UTF-8"},
        {"text with a surrogate", F::CONTENT_FILE, "phrase", "fExpress", "CAST(x'eda080' AS TEXT)", TABLE_PHRASE,
         [](DbRecord* r) { return Str(As<PhraseRecord>(r)->GetExpress()); }, "(null)",
         "row 1: fExpress is not valid UTF-8"},
        {"text too long", F::CONTENT_FILE, "food", "fExplain", ks(100000), TABLE_FOOD,
         [](DbRecord* r) { return std::to_string(bwWcsLen(As<FoodRecord>(r)->GetExplain())); }, "4096",
         "row 1: fExplain is 100000 characters long; only the first 4096 are kept"},
        // A number of 8 bits.
        {"byte too wide", F::CONTENT_FILE, "food", "fRate", "300", TABLE_FOOD, foodRate, "0",
         "row 1: fRate is 300, outside 0 to 255"},
        {"byte negative", F::CONTENT_FILE, "food", "fRate", "-1", TABLE_FOOD, foodRate, "0",
         "row 1: fRate is -1, outside 0 to 255"},
        {"byte past 32 bits", F::CONTENT_FILE, "food", "fRate", "4294967300", TABLE_FOOD, foodRate, "0",
         "row 1: fRate is 4294967300, outside 0 to 255"},
        {"byte text", F::CONTENT_FILE, "food", "fRate", "'four'", TABLE_FOOD, foodRate, "0",
         "row 1: fRate holds text where a number is expected"},
        {"byte blob", F::CONTENT_FILE, "food", "fRate", "x'04'", TABLE_FOOD, foodRate, "0",
         "row 1: fRate holds a blob where a number is expected"},
        {"byte fraction", F::CONTENT_FILE, "food", "fRate", "3.5", TABLE_FOOD, foodRate, "0",
         "row 1: fRate holds 3.5 where a whole number is expected"},
        // A REAL is quoted with all its digits; a whole one too large for 64 bits is out of range.
        {"byte fraction past 31 bits", F::CONTENT_FILE, "food", "fRate", "2147483650.5", TABLE_FOOD, foodRate, "0",
         "row 1: fRate holds 2147483650.5 where a whole number is expected"},
        {"byte whole past 64 bits", F::CONTENT_FILE, "food", "fRate", "1e19", TABLE_FOOD, foodRate, "0",
         "row 1: fRate is 1e+19, outside 0 to 255"},
        {"byte whole below 64 bits", F::CONTENT_FILE, "food", "fRate", "-1e20", TABLE_FOOD, foodRate, "0",
         "row 1: fRate is -1e+20, outside 0 to 255"},
        {"byte NULL", F::CONTENT_FILE, "food", "fRate", "NULL", TABLE_FOOD, foodRate, "0",
         "row 1: fRate is NULL where a number is expected"},
        {"count too wide", F::CONTENT_FILE, "food", "fKeyNo", "258", TABLE_FOOD,
         [](DbRecord* r) { return Num(As<FoodRecord>(r)->keyNo); }, "0", "row 1: fKeyNo is 258, outside 0 to 255"},
        // A reference that may be none.
        {"reference too wide", F::CONTENT_FILE, "food", "fPictureID", "65537", TABLE_FOOD,
         [](DbRecord* r) { return Num(As<FoodRecord>(r)->pictureId); }, "0",
         "row 1: fPictureID is 65537, outside 0 to 65535"},
        {"reference whole past 64 bits", F::CONTENT_FILE, "food", "fPictureID", "1e20", TABLE_FOOD,
         [](DbRecord* r) { return Num(As<FoodRecord>(r)->pictureId); }, "0",
         "row 1: fPictureID is 1e+20, outside 0 to 65535"},
        {"reference dangling", F::CONTENT_FILE, "food", "fAreaID", "2", TABLE_FOOD,
         [](DbRecord* r) { return Num(As<FoodRecord>(r)->areaId); }, "0",
         "row 1: fAreaID is 2 but table region has 1 records"},
        {"reference NULL, as none", F::CONTENT_FILE, "food", "fPictureID", "NULL", TABLE_FOOD,
         [](DbRecord* r) { return Num(As<FoodRecord>(r)->pictureId); }, "0", ""},
        {"reference none", F::CONTENT_FILE, "restaurant", "fLocatePicID", "0", TABLE_RESTAURANT,
         [](DbRecord* r) { return Num(As<RestaurantRecord>(r)->locatePicId); }, "0", ""},
        {"page reference dangling", F::MAIN_FILE, "region", "fXmlID", "5", TABLE_REGION,
         [](DbRecord* r) { return Num(As<PlaceRecord>(r)->xmlId); }, "0",
         "row 1: fXmlID is 5 but table xmltxt has 1 records"},
        {"map reference too wide", F::MAIN_FILE, "district", "fMapID", "65537", TABLE_DISTRICT,
         [](DbRecord* r) { return Num(As<PlaceRecord>(r)->mapId); }, "0",
         "row 1: fMapID is 65537, outside 0 to 65535"},
        // A key that ties records together.
        {"key none", F::CONTENT_FILE, "restaurant", "fCityID", "0", TABLE_RESTAURANT,
         [](DbRecord* r) { return Num(As<RestaurantRecord>(r)->cityId); }, "0",
         "row 1: fCityID is 0 where a record of city is needed"},
        {"key NULL", F::MAIN_FILE, "district", "fCityID", "NULL", TABLE_DISTRICT,
         [](DbRecord* r) { return Num(As<PlaceRecord>(r)->parentId); }, "0",
         "row 1: fCityID is NULL where a number is expected"},
        // A keyword that cannot say what it finds is left out.
        {"keyword's food too wide", F::MAIN_FILE, "keyword", "fParentID", "65537", TABLE_KEYWORD, keywordName,
         "(null)", "row 1: fParentID is 65537, outside 0 to 65535"},
        {"keyword's food dangling", F::MAIN_FILE, "keyword", "fParentID", "2", TABLE_KEYWORD, keywordName, "(null)",
         "row 1: fParentID is 2 but table food has 1 records"},
        {"keyword's table unknown", F::MAIN_FILE, "keyword", "fParentType", "77", TABLE_KEYWORD, keywordName, "(null)",
         "row 1: fParentType is 77 where 75 (food) or 76 (phrase) is expected"},
        {"keyword's table too wide", F::MAIN_FILE, "keyword", "fParentType", "331", TABLE_KEYWORD, keywordName,
         "(null)", "row 1: fParentType is 331, outside 0 to 255"},
        {"keyword's position too wide", F::MAIN_FILE, "keyword", "fIndex", "257", TABLE_KEYWORD, keywordName, "(null)",
         "row 1: fIndex is 257, outside 0 to 255"},
        {"picture's folder too wide", F::MAIN_FILE, "picture", "fType", "331", TABLE_PICTURE,
         [](DbRecord* r) { return Str(r->name); }, "(null)", "row 1: fType is 331, outside 0 to 255"},
        {"picture's folder no table", F::MAIN_FILE, "picture", "fType", "99", TABLE_PICTURE,
         [](DbRecord* r) { return Str(r->name); }, "(null)", "row 1: fType is 99, which names no table"},
        {"page's owner type too wide", F::XML_FILE, "xmltxt", "fParentType", "331", TABLE_XMLTXT,
         [](DbRecord* r) { return Num(As<XmlTextRecord>(r)->parentType); }, "0",
         "row 1: fParentType is 331, outside 0 to 255"},
        // A coordinate: a district without its rectangle, a restaurant and a map that cannot be placed.
        {"corner NULL", F::MAIN_FILE, "district", "fX0", "NULL", TABLE_DISTRICT, rect, "0 0 0 0",
         "row 1: fX0 is NULL where a number is expected"},
        {"corner infinite", F::MAIN_FILE, "district", "fY1", "9e999", TABLE_DISTRICT, rect, "0 0 0 0",
         "row 1: fY1 is not a finite number"},
        {"corner text", F::MAIN_FILE, "district", "fX1", "'east'", TABLE_DISTRICT, rect, "0 0 0 0",
         "row 1: fX1 holds text where a number is expected"},
        {"position infinite", F::CONTENT_FILE, "restaurant", "fLX0", "-9e999", TABLE_RESTAURANT,
         [](DbRecord* r) { return Num(As<RestaurantRecord>(r)->cityId); }, "0", "row 1: fLX0 is not a finite number"},
        {"map corner NULL", F::MAIN_FILE, "map", "fY0", "NULL", TABLE_MAP, [](DbRecord* r) { return Str(r->name); },
         "(null)", "row 1: fY0 is NULL where a number is expected"},
    };
    // Indexed by c.file, so this order must follow the File values: main file, XML file, content
    // file.
    const char* const files[] = {"varlo.db", "varlo.db_xml", "varlo.db_food"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh fixture per case, so each case changes a sound guide in one place only.
        GuideFixture fixture;
        AddOneOfEach(fixture.Builder());
        ASSERT_TRUE(fixture.Write());
        // The value is pasted into the SQL as it stands, so each case writes its own literal or
        // expression, quotes included.
        std::string sql = std::string("UPDATE ") + c.table + " SET " + c.column + " = " + c.value + " WHERE fID = 1;";
        // The UPDATE goes straight into the file that holds the table after the writers are done,
        // so the writers' own checks never see the value.
        ASSERT_TRUE(fixture.Exec(c.file, sql));
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        // The messages come out while GetRecord loads the table, so capture spans just that call.
        CaptureStderr();
        DbRecord* record = store->GetRecord(c.tableId, 1);
        std::string err = GetCapturedStderr();
        // The record exists even when it is left out as nameless; those cases expect "(null)" from
        // its name.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(c.field(record), c.expected);
        // An empty told means nothing may be printed; otherwise exactly one line, prefixed with
        // the data file's path and the table.
        std::string line = c.told.empty() ? ""
                                          : fixture.DocFolder() + "/" + files[c.file] + ": table " + c.table + ": " +
                                                c.told + "\n";
        EXPECT_EQ(err, line);
    }
}

// The XML texts have their own file, food, phrase and restaurant share the content file, and every
// other table is in the main one.
GuideFixture::File FileOf(uint32_t tableId) {
    if (tableId == TABLE_XMLTXT) return GuideFixture::XML_FILE;
    if (tableId == TABLE_FOOD || tableId == TABLE_PHRASE || tableId == TABLE_RESTAURANT) return GuideFixture::CONTENT_FILE;
    return GuideFixture::MAIN_FILE;
}

// The files that the writers make have each table's declared columns, in their order.
TEST(TableSchemaDeclared, WrittenTablesHaveTheDeclaredColumns) {
    // Even a guide with no records has its tables written, so each one's columns can be read back.
    GuideFixture fixture;
    ASSERT_TRUE(fixture.Write());
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    for (const TableDesc& desc : store->tables) {
        const TableSchema* schema = SchemaOf(desc.tableId);
        ASSERT_NE(schema, nullptr);
        SCOPED_TRACE(bwToUtf8(schema->name));
        DbConnection_C* c = store->GetConnection(desc.tableId);
        bwString sql;
        sql.Format(u"SELECT name, type FROM pragma_table_info('%s')", schema->name);
        ASSERT_TRUE(c->Prepare(sql.GetText()));
        int n = 0;
        // The loop ends when Step reports no further row or fails.
        for (bool row = true; c->Step(&row) && row; n++) {
            // The count is checked before indexing the declaration, so an extra column fails here
            // instead of reading past the declared ones.
            ASSERT_LT(n, schema->count);
            EXPECT_EQ(U16(c->ColumnText(1)), U16(schema->columns[n].name));
            // SQLite keeps "INT PRIMARY KEY" as the type "INT" and the key apart.
            std::u16string type = U16(schema->columns[n].type);
            EXPECT_EQ(U16(c->ColumnText(2)), type.substr(0, type.find(u" PRIMARY")));
        }
        c->Finalize();
        // Fewer columns than declared end the loop early and fail here.
        EXPECT_EQ(n, schema->count);
    }
}

// Every column that the loaders read is read as its declaration says, under its declared name:
// a blob in each, one table at a time, is told column by column, and leaves the field none;
// the columns that the program does not read take it in silence.
TEST(TableSchemaDeclared, EveryDeclaredColumnIsReadAsDeclared) {
    // Each table is tried alone on a fresh fixture, so one table's messages cannot mix with
    // another's.
    for (uint32_t tableId : {TABLE_TAGTYPE, TABLE_TAG, TABLE_KEYWORD, TABLE_PICTURE, TABLE_MAP, TABLE_XMLTXT,
                             TABLE_COUNTRY, TABLE_REGION, TABLE_CITY, TABLE_DISTRICT, TABLE_FOOD, TABLE_PHRASE,
                             TABLE_RESTAURANT}) {
        const TableSchema& schema = *SchemaOf(tableId);
        const std::string table = bwToUtf8(schema.name);
        SCOPED_TRACE(table);
        GuideFixture fixture;
        AddOneOfEach(fixture.Builder());
        // AddOneOfEach adds no tag, so one is added here to give the UPDATE a row with fID 1.
        auto* tag = static_cast<TagRecord*>(fixture.Builder()->tables[TableIndex(TABLE_TAG) - 1].cache->AddRecord(nullptr));
        ASSERT_NE(tag, nullptr);
        ASSERT_TRUE(fixture.Write());
        const GuideFixture::File file = FileOf(tableId);
        const std::string prefix = fixture.DocFolder() + "/" +
                                   (file == GuideFixture::MAIN_FILE  ? "varlo.db"
                                    : file == GuideFixture::XML_FILE ? "varlo.db_xml"
                                                                     : "varlo.db_food") +
                                   ": table " + table + ": ";
        std::string set;
        std::string expected;
        std::vector<const ColumnDecl*> checked;
        // ID and ON_DEMAND columns are left as they are; every other column is set to a one-byte
        // blob, including those the loaders do not read.
        for (int i = 0; i < schema.count; i++) {
            const ColumnDecl& c = schema.columns[i];
            if (c.read == ReadAs::ID || (c.flags & ON_DEMAND)) continue;
            set += (set.empty() ? "" : ", ") + bwToUtf8(c.name) + " = x'00'";
            const char* what = nullptr;
            // Only text, number, reference and coordinate columns expect a message; AS_STORED and
            // DROPPED columns take the blob in silence and are not checked.
            switch (c.read) {
            case ReadAs::REQUIRED_TEXT:
            case ReadAs::TEXT:
            case ReadAs::PAGE_TEXT: what = "text"; break;
            case ReadAs::NUMBER:
            case ReadAs::REFERENCE:
            case ReadAs::OPTIONAL_REFERENCE:
            case ReadAs::COORDINATE: what = "a number"; break;
            case ReadAs::ID:
            case ReadAs::AS_STORED:
            case ReadAs::DROPPED: break;
            }
            if (!what) continue;
            checked.push_back(&c);
            // Each a value of the wrong type: ten told one by one, the rest in the sum.
            if (checked.size() <= 10)
                expected += prefix + "row 1: " + bwToUtf8(c.name) + " holds a blob where " + what + " is expected\n";
        }
        // With more than ten, the first ten lines are followed by one line with the total; with
        // ten or fewer there is no total line.
        if (checked.size() > 10)
            expected += prefix + std::to_string(checked.size()) + " values in all are of the wrong type\n";
        // One UPDATE sets all the columns at once, so every message comes from the same load of
        // row 1.
        ASSERT_TRUE(fixture.Exec(file, "UPDATE " + table + " SET " + set + " WHERE fID = 1;"));
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        CaptureStderr();
        DbRecord* record = store->GetRecord(tableId, 1);
        EXPECT_EQ(GetCapturedStderr(), expected);
        ASSERT_NE(record, nullptr);
        for (const ColumnDecl* c : checked) {
            SCOPED_TRACE(bwToUtf8(c->name));
            // field.at gives the address of the column's field inside the record, and field.type
            // says how to read it.
            const void* at = c->field.at(record);
            // Text fields must be null and numbers zero; a column whose field type is NONE has no
            // field to look at.
            switch (c->field.type) {
            case FieldType::U8: EXPECT_EQ(*static_cast<const uint8_t*>(at), 0); break;
            case FieldType::U16: EXPECT_EQ(*static_cast<const uint16_t*>(at), 0); break;
            case FieldType::U32: EXPECT_EQ(*static_cast<const uint32_t*>(at), 0u); break;
            case FieldType::I32: EXPECT_EQ(*static_cast<const int32_t*>(at), 0); break;
            case FieldType::F64: EXPECT_EQ(*static_cast<const double*>(at), 0.0); break;
            case FieldType::TEXT:
            case FieldType::CONST_TEXT: EXPECT_EQ(*static_cast<const char16_t* const*>(at), nullptr); break;
            case FieldType::NONE: break;
            }
        }
    }
}

// A tag's fName is never kept; a country has no map or rectangle.
TEST(TableLoaders, TagHasNoNameAndCountryNoGeometry) {
    GuideFixture fixture;
    fixture.SetCount(TABLE_TAG, 1);
    fixture.SetCount(TABLE_COUNTRY, 1);
    ASSERT_TRUE(fixture.Write());
    // The rows go in by position: the tag's name column gets 'named' and its last column 4, and
    // the country's third column, 9, becomes its page reference.
    ASSERT_TRUE(
        fixture.Exec(GuideFixture::MAIN_FILE,
                     "INSERT INTO tag VALUES (1, 'named', 2, 3, 4); INSERT INTO country VALUES (1, 'Varlo', 9);"));
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    auto* tag = static_cast<TagRecord*>(store->GetRecord(TABLE_TAG, 1));
    ASSERT_NE(tag, nullptr);
    // The name is left null even though the row has one.
    EXPECT_EQ(tag->name, nullptr);
    EXPECT_EQ(tag->elemId, 4);
    auto* country = static_cast<PlaceRecord*>(store->GetRecord(TABLE_COUNTRY, 1));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->xmlId, 9);
    // A country record has map and rectangle fields, but its row has no columns for them.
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
    // first is the cache's first record, taken straight from the cache and handed to LoadAll
    // directly.
    DbRecord* first = store->tables[TableIndex(TABLE_FOOD) - 1].cache->first;
    ASSERT_NE(first, nullptr);
    // No table, so a query would fail: count 0 succeeds because it asks nothing.
    EXPECT_TRUE(FoodTable::LoadAll(0, first));
    // With count 2 the query fails on the missing table, LoadAll returns false and the record
    // keeps no name.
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
    // AddFood gives the builder a record with fID 1 to insert.
    FoodRecord* food = b->AddFood(u"a", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(food, nullptr);
    // A second create fails because the table already exists in the file.
    EXPECT_TRUE(FoodTable::CreateTable());
    EXPECT_FALSE(FoodTable::CreateTable());
    EXPECT_TRUE(FoodTable::Insert(food));
    EXPECT_FALSE(FoodTable::Insert(food));  // fID is the primary key
    // The connection is still usable after the refused row.
    EXPECT_TRUE(PhraseTable::CreateTable());
}

TEST(TableWriters, WithoutAStoreEveryFunctionFails) {
    // With no store instance the writers and loaders have no connection: each call fails, except
    // LoadAll with count 0, which asks nothing.
    ASSERT_EQ(GuideDBBase_C::Instance(), nullptr);
    FoodRecord food{};
    food.id = 1;
    EXPECT_FALSE(FoodTable::CreateTable());
    EXPECT_FALSE(FoodTable::Insert(&food));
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
    // FreeRecord works on the builder's record in place: texts are released and numbers zeroed,
    // while id and tableId stay.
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
    // A restaurant's freer clears its optional texts, its position and its city as well.
    EXPECT_EQ(rest->webURL, nullptr);
    EXPECT_EQ(rest->sight, nullptr);
    EXPECT_EQ(rest->lx0, 0.0);
    EXPECT_EQ(rest->cityId, 0);

    auto* region = b->FindRegion(u"Orvela", 1);
    ASSERT_NE(region, nullptr);
    // PlaceTable's freer is used for a region here.
    PlaceTable::FreeRecord(region);
    EXPECT_EQ(region->parentId, 0);
    EXPECT_EQ(region->mapId, 0);
    EXPECT_EQ(region->name, nullptr);

    auto* picture = b->FindPicture(u"korbana.jpg", TABLE_FOOD);
    ASSERT_NE(picture, nullptr);
    // The bytes AddPicture was given are kept in the builder's record, so blobLength is still 3
    // before freeing.
    ASSERT_EQ(picture->blobLength, 3u);
    // FreeRecordWithBlob also releases those bytes.
    PictureTable::FreeRecordWithBlob(picture);
    EXPECT_EQ(picture->blob, nullptr);
    EXPECT_EQ(picture->source, nullptr);

    auto* xml = static_cast<XmlTextRecord*>(b->GetRecord(TABLE_XMLTXT, 1));
    ASSERT_NE(xml, nullptr);
    // FreeRecordWithContent releases the in-memory XML text and zeroes its length.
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
    // Count 3 with a longer text keeps abc; count 4 with a two-unit text keeps length 4, the two
    // units then zeros; a null text with count 2 gives an empty content of length 2; count 0 or
    // below leaves no content and length 0.
    const Case cases[] = {
        {3, u"abcdef", 3, u"abc"}, {4, u"ab", 4, u"ab"},  // the rest of the block is zeros
        {2, nullptr, 2, u""},      {0, u"abc", 0, u""},  {-5, u"abc", 0, u""},
    };
    for (const Case& c : cases) {
        XmlTextRecord record{};
        // Every case starts from an old content of 7 units, so SetContent must replace it, not add
        // to it.
        record.SetContent(7, u"old one");
        record.SetContent(c.count, c.text);
        EXPECT_EQ(record.length, c.length) << c.count;
        if (c.length > 0) {
            ASSERT_NE(record.content, nullptr);
            EXPECT_EQ(U16(record.content), c.content);
            // The copy ends with a zero at index count, one past the units kept.
            EXPECT_EQ(record.content[c.count], 0);
        } else {
            EXPECT_EQ(record.content, nullptr);
        }
        // ClearWithContent releases the copy before the record leaves scope.
        record.ClearWithContent();
    }
}

}  // namespace
