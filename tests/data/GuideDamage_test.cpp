// Damaged guides: each fault is told on standard error with its file and table, a damaged file
// or table makes the open fail, and bad counts or misplaced rows give a smaller guide, never a
// record filled with another record's data.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GuideDB.h"
#include "GuideFixture.h"
#include "U16.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Three foods, two phrases, one page: enough rows to see a misplaced one.
void BuildSmallGuide(GuideFixture& fixture) {
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    b->AddFood(u"anka", 1, 0, 3, 0, 0, 0, u"A rice cake.", u"an-ka", nullptr, nullptr);
    b->AddFood(u"bori", 1, 0, 4, 0, 0, 0, u"A fish soup.", u"bo-ri", nullptr, nullptr);
    b->AddFood(u"celo", 1, 0, 5, 0, 0, 0, u"A honey bun.", u"ce-lo", nullptr, nullptr);
    b->AddPhrase(u"water", 1, 0, 0, 0, 0, u"vesa");
    b->AddPhrase(u"bread", 1, 0, 0, 0, 0, u"hlib");
    b->AddXmlText(u"Breakfast", TABLE_FOOD, 1, 12, u"<p>bread</p>");
    ASSERT_TRUE(fixture.Write());
}

// Thirty phrases, changed by the SQL, then read: what the reading told, and its number of lines.
std::string ReadThirtyPhrases(GuideFixture& fixture, const std::string& sql, size_t* lines) {
    GuideDBBase_C* b = fixture.Builder();
    if (!b) return "no builder";
    for (int i = 0; i < 30; i++) b->AddPhrase(u"p", 1, 0, 0, 0, 0, u"x");
    if (!fixture.Write() || !fixture.Exec(GuideFixture::CONTENT_FILE, sql)) return "not written";
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    if (!store) return "not opened";
    CaptureStderr();
    store->FirstRecord(TABLE_PHRASE);
    std::string err = GetCapturedStderr();
    *lines = 0;
    for (char ch : err) *lines += ch == '\n';
    return err;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every damage here makes the open fail, with one line naming the file, the table and why.
TEST(GuideDamage, DamagedFileOrTableFailsTheOpenAndSaysWhere) {
    using F = GuideFixture;
    struct Case {
        const char* what;
        F::File file;
        // Empty sql: the file's bytes are replaced by `bytes`; "truncate" keeps its first half.
        std::string sql;
        std::string bytes;
        std::string expected;  // part of the standard-error text
    };
    const Case cases[] = {
        {"empty main file", F::MAIN_FILE, "", "", "varlo.db: the file is empty\n"},
        {"empty XML file", F::XML_FILE, "", "", "varlo.db_xml: the file is empty\n"},
        {"empty content file", F::CONTENT_FILE, "", "", "varlo.db_food: the file is empty\n"},
        {"XML file not a database", F::XML_FILE, "", std::string(3000, 'x'),
         "varlo.db_xml: table xmltxt: cannot be read: file is not a database"},
        {"content file not a database", F::CONTENT_FILE, "", std::string(3000, 'x'),
         "varlo.db_food: table food: cannot be read: file is not a database"},
        {"main file not a database", F::MAIN_FILE, "", std::string(3000, 'x'),
         "varlo.db: table varlo: cannot be read: file is not a database"},
        {"truncated content file", F::CONTENT_FILE, "", "truncate", "varlo.db_food: table "},
        {"main file without tag", F::MAIN_FILE, "DROP TABLE tag;", "", "varlo.db: table tag: cannot be read: no such table: tag"},
        {"XML file without xmltxt", F::XML_FILE, "DROP TABLE xmltxt;", "", "varlo.db_xml: table xmltxt: cannot be read"},
        {"content file without phrase", F::CONTENT_FILE, "DROP TABLE phrase;", "",
         "varlo.db_food: table phrase: cannot be read: no such table: phrase"},
        {"food with an extra column", F::CONTENT_FILE, "ALTER TABLE food ADD COLUMN fExtra INT;", "",
         "varlo.db_food: table food: has 11 columns where 10 are expected"},
        {"xmltxt with a column fewer", F::XML_FILE, "ALTER TABLE xmltxt DROP COLUMN fContent;", "",
         "varlo.db_xml: table xmltxt: has 5 columns where 6 are expected"},
        {"catalogue with an extra first column", F::MAIN_FILE,
         "CREATE TABLE v2 (fExtra INT, fTableID INT, fName VARCHAR(64), fCount INT);"
         "INSERT INTO v2 SELECT 0, * FROM varlo; DROP TABLE varlo; ALTER TABLE v2 RENAME TO varlo;",
         "", "varlo.db: table varlo: has 4 columns where 3 are expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideFixture fixture;
        BuildSmallGuide(fixture);
        if (!c.sql.empty()) {
            ASSERT_TRUE(fixture.Exec(c.file, c.sql));
        } else if (c.bytes == "truncate") {
            std::string whole = ReadAll(fixture.FilePath(c.file));
            ASSERT_GT(whole.size(), 4096u);
            ASSERT_TRUE(fixture.OverwriteFile(c.file, whole.substr(0, whole.size() / 2)));
        } else {
            ASSERT_TRUE(fixture.OverwriteFile(c.file, c.bytes));
        }
        CaptureStderr();
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        std::string err = GetCapturedStderr();
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(err.find(fixture.DocFolder() + "/" + c.expected), std::string::npos) << err;
    }
}

TEST(GuideDamage, MissingFileIsNamedOnStandardError) {
    GuideFixture fixture;
    BuildSmallGuide(fixture);
    ASSERT_EQ(remove(fixture.FilePath(GuideFixture::XML_FILE).c_str()), 0);
    CaptureStderr();
    EXPECT_EQ(fixture.OpenStore(), nullptr);
    std::string err = GetCapturedStderr();
    EXPECT_EQ(err, fixture.DocFolder() + "/varlo.db_xml: no such file\n");
}

// Counts that claim more rows than the table holds make no records beyond them; fewer leave the
// rest unread. Either way the mismatch is told.
TEST(GuideDamage, CataloguCountsAreBoundedByTheRows) {
    struct Case {
        const char* what;
        int64_t count;
        uint32_t expectedRecords;
        const char* expected;
    };
    const Case cases[] = {
        {"2^24", 1 << 24, 3, "table food: the catalogue counts 16777216 records but the table holds 3 rows"},
        {"one too many", 4, 3, "table food: the catalogue counts 4 records but the table holds 3 rows"},
        {"too few", 2, 2, "table food: holds more rows than the 2 the catalogue counts"},
        {"none", 0, 0, "table food: holds more rows than the 0 the catalogue counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideFixture fixture;
        fixture.SetCount(TABLE_FOOD, c.count);
        BuildSmallGuide(fixture);
        CaptureStderr();
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        std::string err = GetCapturedStderr();
        ASSERT_NE(store, nullptr);
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_EQ(store->RecordCount(TABLE_FOOD), c.expectedRecords);
        uint32_t n = 0;
        for (DbRecord* r = store->FirstRecord(TABLE_FOOD); r; r = r->next) {
            n++;
            EXPECT_NE(r->name, nullptr) << "food " << r->id;
        }
        EXPECT_EQ(n, c.expectedRecords);
        EXPECT_EQ(store->GetRecord(TABLE_FOOD, c.expectedRecords + 1), nullptr);
        // The other tables are as they were, and nothing is said about them.
        EXPECT_EQ(store->RecordCount(TABLE_PHRASE), 2u);
        EXPECT_EQ(err.find("table phrase"), std::string::npos) << err;
    }
}

// A failed open keeps none of the catalogue's claims: a count of 2^24 beside a table that
// cannot be read makes no records (it made 16 million blank ones, seconds and 400 MB).
TEST(GuideDamage, FailedOpenMakesNoRecordsWhateverTheCatalogueClaims) {
    GuideFixture fixture;
    fixture.SetCount(TABLE_FOOD, 1 << 24);
    fixture.SetCount(TABLE_PHRASE, 1 << 24);
    BuildSmallGuide(fixture);
    ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE, "DROP TABLE phrase;"));
    GuideDB_C store(fixture.Folder(), u"varlo", DB_OPEN_EXISTING);
    CaptureStderr();
    EXPECT_FALSE(store.Open());
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("table phrase: cannot be read"), std::string::npos) << err;
    EXPECT_EQ(store.RecordCount(TABLE_FOOD), 0u);
    EXPECT_EQ(store.RecordCount(TABLE_PHRASE), 0u);
    EXPECT_EQ(store.FirstRecord(TABLE_FOOD), nullptr);
}

TEST(GuideDamage, CorrectGuideOpensWithoutAWord) {
    GuideFixture fixture;
    BuildSmallGuide(fixture);
    CaptureStderr();
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    for (DbRecord* r = store->FirstRecord(TABLE_FOOD); r; r = r->next) EXPECT_NE(r->name, nullptr);
    const char16_t* text = nullptr;
    auto* page = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetContent(&text), 12u);
    EXPECT_EQ(GetCapturedStderr(), "");
}

// Rows whose ids are out of order or repeated: their records stay blank and each is told.
TEST(GuideDamage, MisplacedRowsLeaveTheirRecordsBlank) {
    struct Case {
        const char* what;
        std::string sql;
        std::vector<std::u16string> names;  // per record id; empty = blank
        std::vector<std::string> expected;
    };
    // Moves food 1 to the end of the table: the rows read 2, 3, 1.
    const std::string moveFirst =
        "CREATE TABLE t AS SELECT * FROM food WHERE fID = 1; DELETE FROM food WHERE fID = 1;"
        "INSERT INTO food SELECT * FROM t; DROP TABLE t;";
    // The table without its key, so that an id can repeat: the rows read 1, 1, 3.
    const std::string repeat =
        "ALTER TABLE food RENAME TO old; CREATE TABLE food AS SELECT * FROM old; DROP TABLE old;"
        "UPDATE food SET fID = 1 WHERE fID = 2;";
    const Case cases[] = {
        {"out of order",
         moveFirst,
         {u"", u"", u""},
         {"table food: row 1 has id 2 (out of id order); record 1 stays blank",
          "table food: row 2 has id 3 (out of id order); record 2 stays blank",
          "table food: row 3 has id 1 (out of id order); record 3 stays blank"}},
        {"duplicate", repeat, {u"anka", u"", u"celo"}, {"table food: row 2 has id 1 (a duplicate id); record 2 stays blank"}},
        // An id is quoted as stored, whatever it holds.
        {"past 31 bits", "UPDATE food SET fID = 2147483650 WHERE fID = 2;", {u"anka", u"", u"celo"},
         {"table food: row 2 has id 2147483650 (out of id order); record 2 stays blank"}},
        {"NULL", repeat + "UPDATE food SET fID = NULL WHERE fName = 'celo';", {u"anka", u"", u""},
         {"table food: row 3: fID is NULL; record 3 stays blank"}},
        {"text", "UPDATE food SET fID = 'one' WHERE fID = 1;", {u"", u"bori", u"celo"},
         {"table food: row 1: fID holds text where a number is expected; record 1 stays blank"}},
        {"blob", "UPDATE food SET fID = x'01' WHERE fID = 1;", {u"", u"bori", u"celo"},
         {"table food: row 1: fID holds a blob where a number is expected; record 1 stays blank"}},
        {"fraction", "UPDATE food SET fID = 1.5 WHERE fID = 1;", {u"", u"bori", u"celo"},
         {"table food: row 1: fID holds 1.5 where a whole number is expected; record 1 stays blank"}},
        // A REAL with all its digits; a whole one of any size is an id, out of order.
        {"fraction past 31 bits", "UPDATE food SET fID = 2147483650.5 WHERE fID = 2;", {u"anka", u"", u"celo"},
         {"table food: row 2: fID holds 2147483650.5 where a whole number is expected; record 2 stays blank"}},
        {"whole past 64 bits", "UPDATE food SET fID = 1e19 WHERE fID = 2;", {u"anka", u"", u"celo"},
         {"table food: row 2 has id 1e+19 (out of id order); record 2 stays blank"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideFixture fixture;
        BuildSmallGuide(fixture);
        ASSERT_TRUE(fixture.Exec(GuideFixture::CONTENT_FILE, c.sql));
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        CaptureStderr();
        std::vector<std::u16string> names;
        for (DbRecord* r = store->FirstRecord(TABLE_FOOD); r; r = r->next) {
            names.push_back(U16(r->name));
            if (!r->name) {
                EXPECT_EQ(static_cast<FoodRecord*>(r)->rate, 0) << "food " << r->id;
            }
        }
        std::string err = GetCapturedStderr();
        EXPECT_EQ(names, c.names);
        for (const std::string& line : c.expected) {
            EXPECT_NE(err.find(fixture.DocFolder() + "/varlo.db_food: " + line), std::string::npos) << err;
        }
    }
}

TEST(GuideDamage, ManyMisplacedRowsAreToldInASum) {
    GuideFixture fixture;
    size_t lines = 0;
    // Every id moves two up: no row is where its id says.
    std::string err =
        ReadThirtyPhrases(fixture, "UPDATE phrase SET fID = fID + 1000; UPDATE phrase SET fID = fID - 999 + 1;", &lines);
    EXPECT_EQ(lines, 11u) << err;
    EXPECT_NE(err.find("table phrase: 30 rows in all are out of place"), std::string::npos) << err;
}

// A page whose stored length differs from its text is told when it is read; the text handed out
// never runs past what is there.
TEST(GuideDamage, PageLengthThatDoesNotMatchItsTextIsTold) {
    GuideFixture fixture;
    BuildSmallGuide(fixture);
    ASSERT_TRUE(fixture.Exec(GuideFixture::XML_FILE, "UPDATE xmltxt SET fLength = 40 WHERE fID = 1;"));
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    auto* page = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 1));
    ASSERT_NE(page, nullptr);
    CaptureStderr();
    const char16_t* text = nullptr;
    EXPECT_EQ(page->GetContent(&text), 12u);
    std::string err = GetCapturedStderr();
    EXPECT_EQ(U16(text), u"<p>bread</p>");
    EXPECT_NE(err.find("varlo.db_xml: table xmltxt: row 1: fLength is 40 but its text holds 12 units"),
              std::string::npos)
        << err;
}

// A page's length or text that cannot be used is told when the page is read, with its row and
// column. A sound text is handed out whole whatever its length says; a damaged one not at all. A
// page is listed in its tree, so one without text is told whatever its length says.
TEST(GuideDamage, DamagedPagesAreToldWhenRead) {
    struct Case {
        const char* what;
        std::string sql;  // on page 1, "<p>bread</p>" of 12 units
        uint32_t length;
        const char16_t* text;  // null: none
        std::vector<std::string> told;  // each line after "varlo.db_xml: table xmltxt: "
    };
    const Case cases[] = {
        {"length 0", "fLength = 0", 12, u"<p>bread</p>", {"row 1: fLength is 0 but its text holds 12 units"}},
        {"length negative", "fLength = -3", 12, u"<p>bread</p>", {"row 1: fLength is -3 but its text holds 12 units"}},
        {"length NULL", "fLength = NULL", 12, u"<p>bread</p>", {"row 1: fLength is NULL but its text holds 12 units"}},
        {"length text", "fLength = 'twelve'", 12, u"<p>bread</p>",
         {"row 1: fLength holds text where a number is expected"}},
        {"length past 32 bits", "fLength = 4294967308", 12, u"<p>bread</p>",
         {"row 1: fLength is 4294967308 but its text holds 12 units"}},
        {"length short", "fLength = 5", 12, u"<p>bread</p>", {"row 1: fLength is 5 but its text holds 12 units"}},
        {"length long", "fLength = 40", 12, u"<p>bread</p>", {"row 1: fLength is 40 but its text holds 12 units"}},
        {"text bad UTF-8", "fContent = CAST(x'3c703eff3c2f703e' AS TEXT), fLength = 7", 7, nullptr,
         {"row 1: fContent is not valid UTF-8"}},
        {"text with a NUL", "fContent = CAST(x'3c703e003c2f703e' AS TEXT), fLength = 8", 8, nullptr,
         {"row 1: fContent holds a NUL character"}},
        {"text a blob", "fContent = x'3c703e3c2f703e'", 12, nullptr, {"row 1: fContent holds a blob where text is expected"}},
        {"text NULL", "fContent = NULL", 12, nullptr, {"row 1: fContent is NULL"}},
        {"text empty", "fContent = ''", 12, nullptr, {"row 1: fContent is empty"}},
        {"text NULL, length NULL", "fContent = NULL, fLength = NULL", 0, nullptr, {"row 1: fContent is NULL"}},
        {"text NULL, length 0", "fContent = NULL, fLength = 0", 0, nullptr, {"row 1: fContent is NULL"}},
        {"text empty, length 0", "fContent = '', fLength = 0", 0, nullptr, {"row 1: fContent is empty"}},
        {"text empty, length NULL", "fContent = '', fLength = NULL", 0, nullptr, {"row 1: fContent is empty"}},
        {"text NULL, length text", "fContent = NULL, fLength = 'x'", 0, nullptr,
         {"row 1: fContent is NULL", "row 1: fLength holds text where a number is expected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideFixture fixture;
        BuildSmallGuide(fixture);
        ASSERT_TRUE(fixture.Exec(GuideFixture::XML_FILE, "UPDATE xmltxt SET " + c.sql + " WHERE fID = 1;"));
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        auto* page = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 1));
        ASSERT_NE(page, nullptr);
        CaptureStderr();
        const char16_t* text = u"untouched";
        uint32_t length = page->GetContent(&text);
        std::string err = GetCapturedStderr();
        EXPECT_EQ(length, c.length);
        if (c.text) {
            EXPECT_EQ(text ? std::u16string(text, length) : u"(null)", c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        std::string expected;
        for (const std::string& line : c.told) expected += fixture.DocFolder() + "/varlo.db_xml: table xmltxt: " + line + "\n";
        EXPECT_EQ(err, expected);
    }
}

// A table with many damaged values makes a few lines: each kind is told for its first rows, then
// in one sum.
TEST(GuideDamage, ManyDamagedValuesAreToldInASumPerKind) {
    GuideFixture fixture;
    size_t lines = 0;
    std::string err = ReadThirtyPhrases(
        fixture, "UPDATE phrase SET fKeyNo = NULL, fExpress = CAST(x'ff' AS TEXT) WHERE fID > 5;", &lines);
    EXPECT_EQ(lines, 22u) << err;
    const std::string table = fixture.DocFolder() + "/varlo.db_food: table phrase: ";
    for (const char* line : {"row 6: fKeyNo is NULL where a number is expected",
                                    "row 15: fExpress is not valid UTF-8",
                                    "25 values in all are NULL or empty where a value is needed",
                                    "25 texts in all are not valid text"}) {
        EXPECT_NE(err.find(table + line + "\n"), std::string::npos) << line << "\n" << err;
    }
    EXPECT_EQ(err.find("row 16:"), std::string::npos) << err;
    // The sound rows are as they were.
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    CaptureStderr();
    auto* phrase = static_cast<PhraseRecord*>(store->GetRecord(TABLE_PHRASE, 5));
    GetCapturedStderr();
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(U16(phrase->GetExpress()), u"x");
    EXPECT_EQ(phrase->keyNo, 1);
}

// Picture and map names that would lead out of their folder, and a picture whose file is missing,
// give no path, and are told once however often a page asks.
TEST(GuideDamage, HostilePictureNamesAndMissingPicturesAreRefusedAndToldOnce) {
    GuideFixture fixture;
    GuideDBBase_C* b = fixture.Builder();
    ASSERT_NE(b, nullptr);
    b->AddPicture(u"../../varlo.db", TABLE_FOOD, u"credit", 0, nullptr);
    b->AddPicture(u"/etc/passwd", TABLE_FOOD, u"credit", 0, nullptr);
    b->AddPicture(u"gone.jpg", TABLE_RESTAURANT, u"credit", 0, nullptr);
    b->AddMap(u"../varlo.db_xml", 1, 0, 0, 1, 1, 0, nullptr);
    ASSERT_TRUE(fixture.Write());
    std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
    ASSERT_NE(store, nullptr);
    CaptureStderr();
    for (int ask = 0; ask < 3; ++ask) {
        const char16_t* source = nullptr;
        EXPECT_EQ(store->GetPicturePath(1, &source), nullptr);
        EXPECT_EQ(U16(source), u"credit");
        EXPECT_EQ(store->GetPicturePath(2, &source), nullptr);
        source = nullptr;
        EXPECT_EQ(store->GetPicturePath(3, &source), nullptr);
        EXPECT_EQ(U16(source), u"credit");
        EXPECT_EQ(store->GetMapPath(1), nullptr);
    }
    std::string err = GetCapturedStderr();
    const std::string doc = fixture.DocFolder() + "/";
    EXPECT_EQ(err, doc + "varlo.db: table picture: row 1: its name is not a file name\n" + doc +
                       "varlo.db: table picture: row 2: its name is not a file name\n" + doc +
                       "pic/restaurant/gone.jpg: table picture: row 3: no such file\n" + doc +
                       "varlo.db: table map: row 1: its name is not a file name\n");
}

}  // namespace
