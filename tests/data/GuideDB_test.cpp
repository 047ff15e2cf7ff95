// The data store: opening the three files and the catalogue, damaged or
// missing files, lazy loading, look-ups by table number, the find operations,
// and the picture and map paths with the record accessors that use them.
#include "GuideDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GuideFixture.h"
#include "U16.h"
#include "bwSys.h"

namespace {

std::string ToUtf8(const char16_t* text) {
    std::string out;
    for (const char16_t* p = text; p && *p; p++) out += static_cast<char>(*p < 0x80 ? *p : '?');
    return out;
}

TEST(GuideDB, OpenReadsOnlyTheCatalogueAndCountsComeFromIt) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 120; i++) b->AddFood(u"dish", 1, 0, 3, 0, 0, 0, u"e", u"w", nullptr, nullptr);
    b->AddKeyword(u"dish", 1, TABLE_FOOD, 1);
    ASSERT_TRUE(fixture.Write());

    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(GuideDBBase_C::Instance(), store.get());
    EXPECT_EQ(store->RecordCount(TABLE_FOOD), 120u);
    EXPECT_EQ(store->RecordCount(TABLE_KEYWORD), 1u);
    EXPECT_EQ(store->RecordCount(TABLE_PHRASE), 0u);
    for (const TableDesc& desc : store->tables) EXPECT_FALSE(desc.cache->loaded) << desc.tableId;

    // Change the files behind the open store: what the first use reads is the
    // file as it is then, which proves that opening read none of the rows.
    ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE, "UPDATE food SET fName = 'changed' WHERE fID = 1;"));
    ASSERT_TRUE(fixture.Exec(GuideFixture::MAIN_FILE, "UPDATE keyword SET fName = 'later' WHERE fID = 1;"));
    EXPECT_EQ(U16(GetName(store->FirstRecord(TABLE_FOOD))), u"changed");
    EXPECT_TRUE(store->tables[TableIndex(TABLE_FOOD) - 1].cache->loaded);
    EXPECT_FALSE(store->tables[TableIndex(TABLE_KEYWORD) - 1].cache->loaded);
    EXPECT_EQ(U16(GetName(store->GetRecord(TABLE_KEYWORD, 1))), u"later");

    // Read once: later changes are not seen.
    ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE, "UPDATE food SET fName = 'again' WHERE fID = 1;"));
    EXPECT_EQ(U16(GetName(store->GetRecord(TABLE_FOOD, 1))), u"changed");

    EXPECT_EQ(store->GetRecord(TABLE_FOOD, 0), nullptr);
    EXPECT_EQ(store->GetRecord(TABLE_FOOD, 121), nullptr);
    DbRecord* second = store->NextRecord(TABLE_FOOD, store->FirstRecord(TABLE_FOOD));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, 2u);
    EXPECT_EQ(store->NextRecord(TABLE_FOOD, nullptr), nullptr);

    store.reset();
    EXPECT_EQ(GuideDBBase_C::Instance(), nullptr);
}

// Each table has one catalogue row, found by the low four bits of its number; a table without a
// row, or with two, is a damaged catalogue, as a damaged value in it is: the open fails, and one
// line names the catalogue and says what is wrong.
TEST(GuideDB, CatalogueRows) {
    struct Case {
        const char* what;
        uint32_t omitted;  // a table whose own row is left out (0: none)
        std::vector<std::pair<int64_t, int64_t>> extra;  // raw rows after the others: number, count
        uint32_t table;  // the table whose count is checked
        uint32_t expected;
        const char* told = nullptr;  // all of standard error after "<main file>: table varlo: "; null: a sound open
    };
    // Each table has 6 rows; a count is used up to the rows that are there.
    const Case cases[] = {
        {"16 names no table", 0, {{16, 5}}, TABLE_TAGTYPE, 6},
        {"17 counts tagtype by its low four bits", TABLE_TAGTYPE, {{17, 3}}, TABLE_TAGTYPE, 3},
        {"a count of 32 bits is cut to the rows", TABLE_FOOD, {{TABLE_FOOD, 4294967295LL}}, TABLE_FOOD, 6},
        {"a huge count is cut to the rows", TABLE_TAGTYPE, {{TABLE_TAGTYPE, 2147483647LL}}, TABLE_TAGTYPE, 6},
        {"a negative count", TABLE_FOOD, {{TABLE_FOOD, -4}}, TABLE_FOOD, 0,
         "row 13: fCount is -4, outside 0 to 4294967295"},
        {"a count past 32 bits", TABLE_FOOD, {{TABLE_FOOD, 4294967296LL}}, TABLE_FOOD, 0,
         "row 13: fCount is 4294967296, outside 0 to 4294967295"},
        {"no row", TABLE_PHRASE, {}, TABLE_PHRASE, 0, "no row for table 76"},
        {"two rows", 0, {{TABLE_COUNTRY, 4}}, TABLE_COUNTRY, 0, "two rows for table 39"},
        {"two rows by the low four bits", 0, {{23, 4}}, TABLE_COUNTRY, 0, "two rows for table 39"},
        {"three rows", 0, {{TABLE_COUNTRY, 4}, {TABLE_COUNTRY, 5}}, TABLE_COUNTRY, 0, "3 rows for table 39"},
        // The row whose number cannot be read may be the missing one: only its value is told.
        {"a table number that cannot be read", TABLE_FOOD, {{-75, 6}}, TABLE_FOOD, 0,
         "row 13: fTableID is -75, outside 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideFixture fixture;
        GuideDBBase_C* b = fixture.Builder();
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 6; i++) {
            b->AddTagType(u"t");
            b->AddCountry(u"c");
            b->AddFood(u"f", 1, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
            b->AddPhrase(u"p", 1, 0, 0, 0, 0, u"e");
        }
        if (c.omitted) fixture.OmitCount(c.omitted);
        for (const auto& [number, count] : c.extra) fixture.AddCatalogueRow(number, count);
        ASSERT_TRUE(fixture.Write());
        testing::internal::CaptureStderr();
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.told) {
            EXPECT_EQ(store, nullptr);
            EXPECT_EQ(err, fixture.FilePath(GuideFixture::MAIN_FILE) + ": table varlo: " + c.told + "\n");
            continue;
        }
        ASSERT_NE(store, nullptr) << err;
        EXPECT_EQ(store->RecordCount(c.table), c.expected);
    }
}

// The catalogue is named like the base name, which is put into SQL text: a
// name that is not a plain identifier is refused rather than run as SQL.
TEST(GuideDB, BaseNameThatIsNoPlainIdentifierFailsTheOpen) {
    GuideFixture fixture;
    ASSERT_TRUE(fixture.Write());
    const std::string odd = "varlo WHERE 0 UNION SELECT 1, 2, 3";
    for (const char* suffix : {".db", ".db_xml", ".db_food"}) {
        std::filesystem::copy_file(fixture.DocFolder() + "/varlo" + suffix, fixture.DocFolder() + "/" + odd + suffix);
    }
    GuideDB_C store(fixture.Folder(), u"varlo WHERE 0 UNION SELECT 1, 2, 3", DB_OPEN_EXISTING);
    EXPECT_FALSE(store.Open());
    EXPECT_EQ(store.RecordCount(TABLE_TAGTYPE), 0u);

    // The same files under a plain name open.
    for (const char* suffix : {".db", ".db_xml", ".db_food"}) {
        std::filesystem::copy_file(fixture.DocFolder() + "/varlo" + suffix, fixture.DocFolder() + "/guide_2" + suffix);
    }
    ASSERT_TRUE(fixture.Exec(GuideFixture::MAIN_FILE, "CREATE TABLE guide_2 AS SELECT * FROM varlo;"));
    std::filesystem::remove(fixture.DocFolder() + "/guide_2.db");
    std::filesystem::copy_file(fixture.FilePath(GuideFixture::MAIN_FILE), fixture.DocFolder() + "/guide_2.db");
    GuideDB_C plain(fixture.Folder(), u"guide_2", DB_OPEN_EXISTING);
    EXPECT_TRUE(plain.Open());
}

TEST(GuideDB, MissingFileFailsTheOpen) {
    const GuideFixture::File files[] = {GuideFixture::MAIN_FILE, GuideFixture::XML_FILE, GuideFixture::CONTENT_FILE};
    for (GuideFixture::File file : files) {
        SCOPED_TRACE(file);
        GuideFixture fixture;
        ASSERT_TRUE(fixture.Write());
        std::filesystem::remove(fixture.FilePath(file));
        GuideDB_C store(fixture.Folder(), u"varlo", DB_OPEN_EXISTING);
        EXPECT_FALSE(store.Open());
        // The files before the missing one stay open until the store goes.
        EXPECT_EQ(store.GetConnection(TABLE_TAGTYPE) != nullptr, file != GuideFixture::MAIN_FILE);
        EXPECT_EQ(store.GetConnection(TABLE_XMLTXT) != nullptr, file == GuideFixture::CONTENT_FILE);
        EXPECT_EQ(store.GetConnection(TABLE_FOOD), nullptr);
        for (const TableDesc& desc : store.tables) {
            EXPECT_EQ(store.RecordCount(desc.tableId), 0u);
            EXPECT_EQ(store.FirstRecord(desc.tableId), nullptr);
        }
        // The program never creates a missing data file.
        EXPECT_FALSE(std::filesystem::exists(fixture.FilePath(file)));
    }
}

// A main file that is no guide, or is damaged, fails the open instead of
// leaving a store with nothing in it, or crashing.
TEST(GuideDB, DamagedOrForeignMainFileFailsTheOpen) {
    struct Case {
        const char* what;
        int damage;  // 0 random bytes, 1 cut to the header, 2 cut to one page, 3 other tables, 4 no catalogue
    };
    const Case cases[] = {{"random bytes", 0},
                          {"cut to 100 bytes", 1},
                          {"cut to its first page", 2},
                          {"a database of other tables", 3},
                          {"a guide without catalogue", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideFixture fixture;
        GuideDBBase_C* b = fixture.Builder();
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 300; i++) b->AddKeyword(u"filler keyword to make the file longer", 1, TABLE_FOOD, 1);
        if (c.damage == 4) fixture.SkipCatalogue();
        ASSERT_TRUE(fixture.Write());
        std::string path = fixture.FilePath(GuideFixture::MAIN_FILE);
        switch (c.damage) {
        case 0: {
            std::string noise;
            uint32_t x = 12345;
            for (int i = 0; i < 8192; i++) {
                x = x * 1103515245u + 12345u;
                noise += static_cast<char>(x >> 24);
            }
            ASSERT_TRUE(fixture.OverwriteFile(GuideFixture::MAIN_FILE, noise));
            break;
        }
        case 1:
            std::filesystem::resize_file(path, 100);
            break;
        case 2:
            ASSERT_GT(std::filesystem::file_size(path), 8192u);
            std::filesystem::resize_file(path, 4096);
            break;
        case 3:
            std::filesystem::remove(path);
            {
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
                ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (a INT, b TEXT); INSERT INTO notes VALUES (1, 'x');",
                                       nullptr, nullptr, nullptr),
                          SQLITE_OK);
                sqlite3_close(db);
            }
            break;
        default:
            break;
        }
        GuideDB_C store(fixture.Folder(), u"varlo", DB_OPEN_EXISTING);
        EXPECT_FALSE(store.Open());
        EXPECT_EQ(store.RecordCount(TABLE_KEYWORD), 0u);
        EXPECT_EQ(store.FirstRecord(TABLE_KEYWORD), nullptr);
    }
}

// A damaged content file fails the open, as a damaged main file does.
TEST(GuideDB, DamagedContentFileFailsTheOpen) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    b->AddFood(u"korbana", 1, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(fixture.Write());
    ASSERT_TRUE(fixture.OverwriteFile(GuideFixture::CONTENT_FILE, std::string(5000, '\x5a')));
    testing::internal::CaptureStderr();
    EXPECT_EQ(fixture.OpenStore(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("varlo.db_food: table food: cannot be read"),
              std::string::npos);
}

// What became of a record is learnt from its row alone before its table is read, and is what the
// table's reading makes of it: filled, left out (a damaged name), blank (a row out of place), or
// no record at all. Whether the rows go by their rowids or must be counted to.
TEST(GuideDB, StatesOfRecordsBeforeAndAfterTheirTableIsRead) {
    const uint32_t ids[] = {0, 1, 2, 3, 4, 1, 5};
    const RecordState expected[] = {RecordState::NO_RECORD, RecordState::FILLED, RecordState::LEFT_OUT,
                                    RecordState::BLANK,     RecordState::FILLED, RecordState::FILLED,
                                    RecordState::NO_RECORD};
    for (const char* reorder : {"", "UPDATE food SET rowid = rowid + 100; UPDATE food SET rowid = (rowid - 100) * 2;"}) {
        SCOPED_TRACE(reorder);
        GuideFixture fixture;
        GuideDBBase_C* b = fixture.Builder();
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 4; i++) b->AddFood(u"dish", 1, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(fixture.Write());
        ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE,
                                 std::string("UPDATE food SET fName = CAST(x'ff' AS TEXT) WHERE fID = 2;"
                                             "UPDATE food SET fID = 9 WHERE fID = 3;") +
                                     reorder));
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        RecordState states[std::size(ids)];
        testing::internal::CaptureStderr();
        store->StatesOf(TABLE_FOOD, ids, std::size(ids), states);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the table's reading tells, later
        EXPECT_FALSE(store->tables[TableIndex(TABLE_FOOD) - 1].cache->loaded);
        EXPECT_TRUE(std::equal(std::begin(states), std::end(states), std::begin(expected)));
        testing::internal::CaptureStderr();
        ASSERT_NE(store->FirstRecord(TABLE_FOOD), nullptr);
        testing::internal::GetCapturedStderr();
        store->StatesOf(TABLE_FOOD, ids, std::size(ids), states);
        EXPECT_TRUE(std::equal(std::begin(states), std::end(states), std::begin(expected)));
    }
}

TEST(GuideDB, TableNumbersAndConnections) {
    struct NameCase {
        uint32_t tableId;
        const char16_t* name;
    };
    const NameCase names[] = {
        {1, u"tagtype"},     {2, u"tag"},     {3, u"keyword"}, {4, u"picture"},   {5, u"map"},   {6, u"xmltxt"},
        {39, u"country"},    {40, u"region"}, {41, u"city"},   {42, u"district"}, {75, u"food"}, {76, u"phrase"},
        {77, u"restaurant"}, {0, nullptr},    {7, nullptr},    {17, nullptr},     {107, nullptr}};
    for (const NameCase& c : names) EXPECT_EQ(U16(GuideDBBase_C::TableName(c.tableId)), U16(c.name)) << c.tableId;

    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    b->AddTagType(u"t");
    ASSERT_TRUE(fixture.Write());
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    DbConnection_C* main = store->GetConnection(TABLE_TAGTYPE);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(store->GetConnection(0), main);
    EXPECT_EQ(store->GetConnection(17), main);
    EXPECT_EQ(store->GetConnection(TABLE_DISTRICT), main);
    EXPECT_NE(store->GetConnection(TABLE_XMLTXT), main);
    EXPECT_NE(store->GetConnection(TABLE_RESTAURANT), main);
    EXPECT_EQ(store->GetConnection(TABLE_RESTAURANT), store->GetConnection(TABLE_FOOD));
    for (uint32_t none : {14u, 15u, 16u, 32u}) {
        EXPECT_EQ(store->GetConnection(none), nullptr) << none;
        EXPECT_EQ(store->RecordCount(none), 0u) << none;
        EXPECT_EQ(store->FirstRecord(none), nullptr) << none;
        EXPECT_EQ(store->GetRecord(none, 1), nullptr) << none;
    }
    // 17 reaches tagtype.
    EXPECT_EQ(U16(GetName(store->GetRecord(17, 1))), u"t");
}

TEST(GuideDB, FindOperationsApplyTheirSecondCriterion) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    PlaceRecord* otherCountry = b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 0, 2);
    PlaceRecord* ours = b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 0, 1);
    PictureRecord* foodPicture = b->AddPicture(u"p.jpg", TABLE_FOOD, nullptr, 0, nullptr);
    PictureRecord* restPicture = b->AddPicture(u"p.jpg", TABLE_RESTAURANT, nullptr, 0, nullptr);
    MapRecord* map2 = b->AddMap(u"m.png", 2, 0, 0, 1, 1, 0, nullptr);
    MapRecord* map5 = b->AddMap(u"m.png", 5, 0, 0, 1, 1, 0, nullptr);
    FoodRecord* food = b->AddFood(u"Korbana", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(map5, nullptr);

    EXPECT_EQ(b->FindRegion(u"Orvela", 1), ours);
    EXPECT_EQ(b->FindRegion(u"Orvela", 2), otherCountry);
    EXPECT_EQ(b->FindRegion(u"Orvela", 3), nullptr);
    EXPECT_EQ(b->FindPicture(u"p.jpg", TABLE_RESTAURANT), restPicture);
    EXPECT_EQ(b->FindPicture(u"p.jpg", TABLE_FOOD), foodPicture);
    EXPECT_EQ(b->FindMap(u"m.png", 4), map5);
    EXPECT_EQ(b->FindMap(u"m.png", 2), map2);
    EXPECT_NE(b->FindMap(u"m.png", 0), nullptr);
    EXPECT_EQ(b->FindMap(u"m.png", 8), nullptr);
    EXPECT_EQ(b->FindFood(u"Korbana"), food);
    EXPECT_EQ(b->FindFood(u"korbana"), nullptr);  // case counts
    EXPECT_EQ(b->FindCity(u"Orvela", 1), nullptr);
}

// Picture and map files: existing, missing, and names from the data that
// would lead out of their folder.
class GuidePaths : public ::testing::Test {
protected:
    void SetUp() override {
        GuideDBBase_C* b = fixture.Builder();
        ASSERT_NE(b, nullptr);
        struct PictureRow {
            const char16_t* name;
            uint32_t type;
        };
        const PictureRow pictures[] = {
            {u"dish.jpg", TABLE_FOOD},         // 1 exists
            {u"missing.jpg", TABLE_FOOD},      // 2 no file
            {u"../secret.jpg", TABLE_FOOD},    // 3 a file exists there
            {u"sub/inner.jpg", TABLE_FOOD},    // 4 a file exists there
            {u"..", TABLE_FOOD},               // 5
            {u".", TABLE_FOOD},                // 6
            {u"", TABLE_FOOD},                 // 7
            {u"back\\slash.jpg", TABLE_FOOD},  // 8 a file of that very name exists
            {u"front.jpg", TABLE_RESTAURANT},  // 9 exists
            {u"loose.jpg", 7},                 // 10 a type without a table: left out
            {nullptr, TABLE_FOOD},             // 11 no name
        };
        for (const PictureRow& p : pictures) b->AddPicture(p.name, p.type, u"Photo: Anna Vell", 0, nullptr);
        b->AddMap(u"lusk.png", 1, 10, 20, 5, 30, 0, nullptr);      // 1 exists
        b->AddMap(u"gone.png", 1, 10, 20, 5, 30, 0, nullptr);      // 2 no file
        b->AddMap(u"../loose.jpg", 1, 10, 20, 5, 30, 0, nullptr);  // 3 a file exists there
        b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 0, 0);
        b->AddDistrict(u"no map", 0, 0, 0, 0, 0, 0, 1);                                     // 1
        b->AddDistrict(u"Old Harbour", 1, 5, 20, 1, 10, 0, 1);                              // 2
        b->AddDistrict(u"Far Side", 2, 0, 0, 0, 0, 0, 1);                                   // 3 map without file
        b->AddDistrict(u"Nowhere", 9, 0, 0, 0, 0, 0, 1);                                    // 4 no such map
        b->AddFood(u"with picture", 0, 0, 0, 1, 1, 0, nullptr, nullptr, nullptr, nullptr);  // 1
        b->AddFood(u"no picture", 0, 0, 0, 0, 9, 0, nullptr, nullptr, nullptr, nullptr);    // 2
        b->AddFood(u"file missing", 0, 0, 0, 2, 0, 0, nullptr, nullptr, nullptr, nullptr);  // 3
        b->AddRestaurant(u"Quay", 0, 0, 0, 0, 1, 9, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(fixture.Write());
        ASSERT_TRUE(fixture.AddPictureFile("food", "dish.jpg"));
        ASSERT_TRUE(fixture.AddPictureFile("", "secret.jpg"));
        ASSERT_TRUE(fixture.AddPictureFile("food/sub", "inner.jpg"));
        ASSERT_TRUE(fixture.AddPictureFile("food", "back\\slash.jpg"));
        ASSERT_TRUE(fixture.AddPictureFile("restaurant", "front.jpg"));
        ASSERT_TRUE(fixture.AddPictureFile("", "loose.jpg"));
        ASSERT_TRUE(fixture.AddPictureFile("map", "lusk.png"));
        store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
    }

    std::string Pic(const std::string& rest) const { return fixture.DocFolder() + "/pic/" + rest; }

    GuideFixture fixture;
    std::unique_ptr<GuideDB_C> store;
};

TEST_F(GuidePaths, PicturePathsAndCreditLines) {
    struct Case {
        uint16_t pictureId;
        std::string path;  // empty: no path
        bool credit;
    };
    const Case cases[] = {
        {1, Pic("food/dish.jpg"), true},
        {2, "", true},
        {3, "", true},
        {4, "", true},
        {5, "", true},
        {6, "", true},
        {7, "", true},
        {8, "", true},
        {9, Pic("restaurant/front.jpg"), true},
        {10, "", true},
        {11, "", true},
        {12, "", false},
        {999, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictureId);
        const char16_t* source = u"untouched";
        const char16_t* path = store->GetPicturePath(c.pictureId, &source);
        EXPECT_EQ(path ? ToUtf8(path) : "", c.path);
        EXPECT_EQ(U16(source), c.credit ? u"Photo: Anna Vell" : u"");
    }
    const char16_t* source = u"untouched";
    EXPECT_EQ(store->GetPicturePath(0, &source), nullptr);
    EXPECT_EQ(U16(source), u"untouched");
    // A number without a table names the picture folder itself.
    EXPECT_EQ(ToUtf8(store->GetDataFilePath(7, u"loose.jpg")), Pic("loose.jpg"));
}

TEST_F(GuidePaths, MapPathsAndDistrictMaps) {
    EXPECT_EQ(ToUtf8(store->GetMapPath(1)), Pic("map/lusk.png"));
    EXPECT_EQ(store->GetMapPath(2), nullptr);
    EXPECT_EQ(store->GetMapPath(3), nullptr);
    EXPECT_EQ(store->GetMapPath(0), nullptr);
    EXPECT_EQ(store->GetMapPath(4), nullptr);

    struct Case {
        uint32_t districtId;
        std::string path;
        bool boundsSet;
    };
    const Case cases[] = {{1, "", false}, {2, Pic("map/lusk.png"), true}, {3, "", true}, {4, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.districtId);
        auto* district = static_cast<PlaceRecord*>(store->GetRecord(TABLE_DISTRICT, c.districtId));
        ASSERT_NE(district, nullptr);
        MapRect bounds(-1, -1, -1, -1);
        const char16_t* path = district->GetMapFile(&bounds);
        EXPECT_EQ(path ? ToUtf8(path) : "", c.path);
        if (c.boundsSet) {
            // The map's corners (10, 20) and (5, 30), put in ascending order.
            EXPECT_EQ(bounds.x0, 5);
            EXPECT_EQ(bounds.y0, 20);
            EXPECT_EQ(bounds.x1, 10);
            EXPECT_EQ(bounds.y1, 30);
        } else {
            EXPECT_EQ(bounds.x0, -1);
            EXPECT_EQ(bounds.y1, -1);
        }
    }
    auto* map = static_cast<MapRecord*>(store->GetRecord(TABLE_MAP, 1));
    EXPECT_EQ(ToUtf8(map->GetFilePath()), Pic("map/lusk.png"));
}

TEST_F(GuidePaths, RecordAccessorsThatLookUpAnotherTable) {
    auto* withPicture = static_cast<FoodRecord*>(store->GetRecord(TABLE_FOOD, 1));
    auto* noPicture = static_cast<FoodRecord*>(store->GetRecord(TABLE_FOOD, 2));
    auto* fileMissing = static_cast<FoodRecord*>(store->GetRecord(TABLE_FOOD, 3));
    ASSERT_TRUE(withPicture && noPicture && fileMissing);

    EXPECT_EQ(U16(withPicture->GetAreaName()), u"Orvela");
    EXPECT_EQ(noPicture->GetAreaName(), nullptr);    // region 9 does not exist
    EXPECT_EQ(fileMissing->GetAreaName(), nullptr);  // areaId 0

    const char16_t* source = u"untouched";
    EXPECT_EQ(ToUtf8(withPicture->GetPicturePath(&source)), Pic("food/dish.jpg"));
    EXPECT_EQ(U16(source), u"Photo: Anna Vell");
    source = u"untouched";
    EXPECT_EQ(noPicture->GetPicturePath(&source), nullptr);
    EXPECT_EQ(U16(source), u"untouched");
    source = nullptr;
    EXPECT_EQ(fileMissing->GetPicturePath(&source), nullptr);
    EXPECT_EQ(U16(source), u"Photo: Anna Vell");

    auto* rest = static_cast<RestaurantRecord*>(store->GetRecord(TABLE_RESTAURANT, 1));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(ToUtf8(rest->GetPicturePath(nullptr)), Pic("restaurant/front.jpg"));
    EXPECT_EQ(ToUtf8(rest->GetLocatePicPath(nullptr)), Pic("food/dish.jpg"));

    struct RectCase {
        uint32_t districtId;
        BOOL expected;
        double x0, y0, x1, y1;
    };
    const RectCase rects[] = {{1, FALSE, -1, -1, -1, -1}, {2, TRUE, 1, 10, 5, 20}};
    for (const RectCase& c : rects) {
        auto* district = static_cast<PlaceRecord*>(store->GetRecord(TABLE_DISTRICT, c.districtId));
        MapRect area(-1, -1, -1, -1);
        EXPECT_EQ(district->GetRect(&area), c.expected);
        EXPECT_EQ(area.x0, c.x0);
        EXPECT_EQ(area.y0, c.y0);
        EXPECT_EQ(area.x1, c.x1);
        EXPECT_EQ(area.y1, c.y1);
    }
}

TEST(GuideDB, PathsFromAGivenFolderOrFromTheSystemObject) {
    GuideFixture fixture;
    ASSERT_TRUE(fixture.Write());
    GuideDB_C fromFolder(fixture.Folder(), u"varlo", DB_OPEN_EXISTING);
    EXPECT_EQ(ToUtf8(fromFolder.paths.GetDbFile()), fixture.DocFolder() + "/varlo.db");
    EXPECT_EQ(ToUtf8(fromFolder.paths.picFolder.GetText()), fixture.DocFolder() + "/pic/");
    EXPECT_TRUE(fromFolder.Open());

    // The one system object of this process knows the test program's folder.
    bwSys sys;
    GuideDB_C fromSys(&sys, u"varlo", DB_OPEN_EXISTING);
    std::string folder = ToUtf8(sys.moduleFolder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    EXPECT_EQ(ToUtf8(fromSys.paths.GetDbFile()), folder + "doc/varlo.db");
}

}  // namespace
