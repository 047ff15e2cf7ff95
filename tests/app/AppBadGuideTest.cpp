// Damaged guides through the real program, one fault at a time: a damaged or missing file or
// table ends the start-up with the message box and a failing exit code, bad counts and misplaced
// rows give a smaller guide, a damaged value leaves the rest of the guide working, a map or picture
// that cannot be shown is left out where the traveller meets it; each names its file and table on
// standard error (a value also its row and column).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AppRun.h"
#include "../support/SolidBmp.h"
#include "GuideRecords.h"

namespace {

bool ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return out.good();
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::string bytes(n, '\0');
    for (char& ch : bytes) {
        seed = seed * 1103515245u + 12345u;
        ch = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Stores the database again as UTF-16: the same tables, the same values in the same order.
bool RecodeAsUtf16(const std::string& path) {
    const std::string copy = path + ".utf16";
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open(copy.c_str(), &to) == SQLITE_OK &&
              sqlite3_exec(to, "PRAGMA encoding = 'UTF-16le'; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* tables = nullptr;
    ok = ok && sqlite3_prepare_v2(from, "SELECT name, sql FROM sqlite_master WHERE type = 'table'", -1, &tables,
                                  nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(tables) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        ok = sqlite3_exec(to, reinterpret_cast<const char*>(sqlite3_column_text(tables, 1)), nullptr, nullptr,
                          nullptr) == SQLITE_OK;
        sqlite3_stmt* rows = nullptr;
        sqlite3_stmt* insert = nullptr;
        ok = ok && sqlite3_prepare_v2(from, ("SELECT * FROM " + name).c_str(), -1, &rows, nullptr) == SQLITE_OK;
        std::string values;
        for (int i = 0; ok && i < sqlite3_column_count(rows); i++) values += i ? ", ?" : "?";
        ok = ok && sqlite3_prepare_v2(to, ("INSERT INTO " + name + " VALUES (" + values + ")").c_str(), -1, &insert,
                                      nullptr) == SQLITE_OK;
        while (ok && sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(rows); i++) sqlite3_bind_value(insert, i + 1, sqlite3_column_value(rows, i));
            ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
        }
        sqlite3_finalize(rows);
        sqlite3_finalize(insert);
    }
    sqlite3_finalize(tables);
    ok = ok && sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(from);
    sqlite3_close(to);
    return ok && std::rename(copy.c_str(), path.c_str()) == 0;
}

// A BMP file whose header claims a picture far larger than any the program decodes.
std::string HugeBmp() {
    std::string bmp = SolidBmp(2, 2, 0);
    for (int at : {18, 22})
        for (int i = 0; i < 4; ++i) bmp[(size_t)(at + i)] = (char)((100000u >> (8 * i)) & 0xFF);
    return bmp;
}

// A guide with one of each thing that has a picture: the food korbana with its picture (1), the
// city Town with the district Centre on the map town.bmp, and in it the restaurant Inn with its
// picture (2); the keyword bean finds korbana.
bool BuildPictureGuide(GuideFixture& f) {
    GuideDBBase_C* b = f.Builder();
    if (!b) return false;
    b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 0, 0);
    b->AddPicture(u"korbana.bmp", TABLE_FOOD, u"Kitchen", 0, nullptr);
    b->AddPicture(u"inn.bmp", TABLE_RESTAURANT, u"Inn", 0, nullptr);
    b->AddFood(u"korbana", 1, 0, 4, 1, 1, 0, u"A bean stew.", u"kor-ba-na", nullptr, nullptr);
    b->AddKeyword(u"bean", 1, TABLE_FOOD, 1);
    b->AddMap(u"town.bmp", 1, 0, 0, 1000, 1000, 0, nullptr);
    b->AddCity(u"Town", 1, 0, 0, 1000, 1000, 0, 1);
    b->AddDistrict(u"Centre", 1, 200, 200, 600, 600, 0, 1);
    b->AddRestaurant(u"Inn", 0, 0, 1, 1, 1, 2, 0, 400, 400, u"1 Square", nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return f.AddPictureFile("map", "town.bmp", SolidBmp(400, 400, 0xE0E0D0)) &&
           f.AddPictureFile("food", "korbana.bmp", SolidBmp(60, 40, 0x2060C0)) &&
           f.AddPictureFile("restaurant", "inn.bmp", SolidBmp(120, 80, 0x2060A0));
}

// On the picture guide: the restaurant page's district Centre opened, and its map's message
// answered; the food korbana looked up; Inn's detail page opened and closed.
const char* const kOpenCentre = "key SoftRight\nkey Down 3\nkey Enter\nkey Down 3\nkey Enter\nwait 400\n";
const char* const kOpenCentreAnswered =
    "key SoftRight\nkey Down 3\nkey Enter\nkey Down 3\nkey Enter\nwait 400\nkey Enter\n";
const char* const kLookUpKorbana = "type bean\nwait 400\n";  // its keyword
const char* const kOpenInn =
    "key SoftRight\nkey Down 3\nkey Enter\nkey Down 3\nkey Enter\nwait 400\nkey Enter\nwait 400\nkey Back\n";
// The same, with korbana's explanation opened and closed twice, and Inn's detail page opened twice.
const char* const kLookUpKorbanaTwice = "type bean\nwait 400\nkey Enter\nkey Enter\nkey Back\nkey Enter\nkey Back\n";
const char* const kOpenInnTwice =
    "key SoftRight\nkey Down 3\nkey Enter\nkey Down 3\nkey Enter\nwait 400\nkey Enter\nwait 400\nkey Back\n"
    "key Enter\nwait 400\nkey Back\n";

// UTF16: the guide's three files stored again as UTF-16, value for value.
enum Damage { MISSING, EMPTY, TRUNCATED, RANDOM, SQL, HUGE_PICTURE, UTF16 };
// FAILS: the start-up ends with the message box. PARTIAL: the program starts and is quit. WORKS:
// the program starts, and every part of the guide is visited before it is quit (a search, both
// pages, the district's map), so that each table is read.
enum Outcome { FAILS, PARTIAL, WORKS };

struct BadGuide {
    const char* name;
    const char* file;  // in doc/
    Damage damage;
    const char* sql;
    Outcome outcome;
    const char* line;  // part of standard error, after "<doc folder>/"
    // Rows of the picture guide: what the traveller does before quitting; the line is told once
    // however often the picture is asked for.
    const char* script = nullptr;
    // The map's message after "Can't open image - " (a file in doc/ and "!", or "!" alone when it
    // blames none); null: no message.
    const char* mapMessage = nullptr;
    // The line is all that is told, word for word.
    bool alone = false;
    // What the traveller sees: "<dump>: <part of it>", a dump the tour takes (phrase, page, meal).
    const char* shown = nullptr;
    // A second line told after the first, after "<doc folder>/".
    const char* next = nullptr;
};

// Two keywords, read at start-up, so that a misplaced keyword row shows; and a page of the region,
// a typical meal, a city with a district on a map and a restaurant there, so that every table
// that the program reads has a row whose values can be damaged.
const char* const kKeywords =
    "INSERT INTO keyword VALUES (1, 'bean', 1, 75, 1); INSERT INTO keyword VALUES (2, 'stew', 2, 75, 1);"
    "INSERT INTO keyword VALUES (3, 'water', 0, 76, 1);"
    "UPDATE varlo SET fCount = 3 WHERE fTableID = 3; UPDATE varlo SET fCount = 1 WHERE fTableID = 76;"
    "UPDATE region SET fXmlID = 1;"
    "INSERT INTO map VALUES (1, 'tarvo.bmp', 1, 0, 0, 1000, 1000);"
    "INSERT INTO city VALUES (1, 'Tarvo', 1, 0, 1, 0, 0, 1000, 1000);"
    "INSERT INTO district VALUES (1, 'Harbour', 1, 0, 1, 200, 200, 600, 600);"
    "UPDATE varlo SET fCount = 1 WHERE fTableID IN (5, 41, 42, 77); UPDATE varlo SET fCount = 2 WHERE fTableID = 6;";
const char* const kPages =
    "INSERT INTO xmltxt VALUES (1, 'Orvela', 40, 1, 48, '<page>Beans and stew, the food of Orvela.</page>');"
    "INSERT INTO xmltxt VALUES (2, 'Breakfast', 75, 1, 34, '<page>Bread, honey and tea.</page>');";
const char* const kRestaurants =
    "INSERT INTO phrase VALUES (1, 'water', 1, 0, 0, 0, 0, 'vesa');"
    "INSERT INTO restaurant VALUES (1, 'Kettle House', 0, 0, 3, 2, 0, 1, 0, 400, 400, '4 Quay Street', '+00 1 234',"
    " NULL, '11:00-23:00', 'Mondays', 'Coastal', 'Smoked eel', NULL, NULL, 'Quay', NULL, NULL);";

// The region's page with its whole text, as page.dump shows it.
const char* const kRegionPageShown = "page: top line \"Beans and stew, the food of Orvela.\"";

// WORKS: a search on the Varlan page; one on the English page, whose phrase is shown (phrase.dump);
// the recommendation page with the region's page (page.dump) and the typical meal (meal.dump)
// opened and closed; the restaurant page with the district's map, left with Back (which also
// answers the message box of a map that cannot be shown); then Quit.
const char* const kTour =
    "type bean\nwait 100\n"
    "key SoftRight\nkey Down\nkey Enter\ntype water\nwait 100\ndump phrase.dump\n"
    "key SoftRight\nkey Down 2\nkey Enter\n"
    "key Down\nkey Up 9\nkey Down 2\nkey Enter\ndump page.dump\nkey Back\n"
    "key Down\nkey Up 9\nkey Down 4\nkey Enter\ndump meal.dump\nkey Back\n"
    "key SoftRight\nkey Down 3\nkey Enter\n"
    "key Down 3\nkey Enter\nwait 400\nkey Back\n"
    "key SoftRight\nkey Up\nkey Enter";

const BadGuide kBadGuides[] = {
    {"main_missing", "varlo.db", MISSING, nullptr, FAILS, "varlo.db: no such file\n"},
    {"xml_missing", "varlo.db_xml", MISSING, nullptr, FAILS, "varlo.db_xml: no such file\n"},
    {"content_missing", "varlo.db_food", MISSING, nullptr, FAILS, "varlo.db_food: no such file\n"},
    {"main_empty", "varlo.db", EMPTY, nullptr, FAILS, "varlo.db: the file is empty\n"},
    {"xml_empty", "varlo.db_xml", EMPTY, nullptr, FAILS, "varlo.db_xml: the file is empty\n"},
    {"content_empty", "varlo.db_food", EMPTY, nullptr, FAILS, "varlo.db_food: the file is empty\n"},
    {"main_truncated", "varlo.db", TRUNCATED, nullptr, FAILS, "varlo.db: table "},
    {"xml_truncated", "varlo.db_xml", TRUNCATED, nullptr, FAILS, "varlo.db_xml: table xmltxt: cannot be "},
    {"content_truncated", "varlo.db_food", TRUNCATED, nullptr, FAILS, "varlo.db_food: table "},
    {"main_random", "varlo.db", RANDOM, nullptr, FAILS, "varlo.db: table varlo: cannot be read: file is not a database"},
    {"xml_random", "varlo.db_xml", RANDOM, nullptr, FAILS, "varlo.db_xml: table xmltxt: cannot be read: file is not a"},
    {"content_random", "varlo.db_food", RANDOM, nullptr, FAILS, "varlo.db_food: table food: cannot be read: file is not"},
    {"main_without_district", "varlo.db", SQL, "DROP TABLE district;", FAILS,
     "varlo.db: table district: cannot be read: no such table: district"},
    {"xml_without_xmltxt", "varlo.db_xml", SQL, "DROP TABLE xmltxt;", FAILS,
     "varlo.db_xml: table xmltxt: cannot be read: no such table: xmltxt"},
    {"content_without_restaurant", "varlo.db_food", SQL, "DROP TABLE restaurant;", FAILS,
     "varlo.db_food: table restaurant: cannot be read: no such table: restaurant"},
    {"food_extra_column", "varlo.db_food", SQL, "ALTER TABLE food ADD COLUMN fExtra INT;", FAILS,
     "varlo.db_food: table food: has 11 columns where 10 are expected"},
    {"food_count_too_large", "varlo.db", SQL, "UPDATE varlo SET fCount = 16777216 WHERE fTableID = 75;", PARTIAL,
     "varlo.db_food: table food: the catalogue counts 16777216 records but the table holds 1 row"},
    {"region_count_too_small", "varlo.db", SQL, "UPDATE varlo SET fCount = 0 WHERE fTableID = 40;", PARTIAL,
     "varlo.db: table region: holds more rows than the 0 the catalogue counts"},
    // A damaged catalogue is no guide: the start-up ends, naming the catalogue's row and column.
    {"catalogue_count_null", "varlo.db", SQL, "UPDATE varlo SET fCount = NULL WHERE fTableID = 75;", FAILS,
     "varlo.db: table varlo: row 11: fCount is NULL where a number is expected\n", nullptr, nullptr, true},
    {"catalogue_count_text", "varlo.db", SQL, "UPDATE varlo SET fCount = 'many' WHERE fTableID = 77;", FAILS,
     "varlo.db: table varlo: row 13: fCount holds text where a number is expected\n", nullptr, nullptr, true},
    {"catalogue_count_negative", "varlo.db", SQL, "UPDATE varlo SET fCount = -1 WHERE fTableID = 3;", FAILS,
     "varlo.db: table varlo: row 3: fCount is -1, outside 0 to 4294967295\n", nullptr, nullptr, true},
    {"catalogue_table_blob", "varlo.db", SQL, "UPDATE varlo SET fTableID = x'4b' WHERE fTableID = 75;", FAILS,
     "varlo.db: table varlo: row 11: fTableID holds a blob where a number is expected\n", nullptr, nullptr, true},
    {"catalogue_table_null", "varlo.db", SQL, "UPDATE varlo SET fTableID = NULL WHERE fTableID = 40;", FAILS,
     "varlo.db: table varlo: row 8: fTableID is NULL where a number is expected\n", nullptr, nullptr, true},
    {"catalogue_count_real_past_64_bits", "varlo.db", SQL, "UPDATE varlo SET fCount = 1e19 WHERE fTableID = 75;",
     FAILS, "varlo.db: table varlo: row 11: fCount is 1e+19, outside 0 to 4294967295\n", nullptr, nullptr, true},
    // Each table has one row, found by the low four bits of its number.
    {"catalogue_without_food_row", "varlo.db", SQL, "DELETE FROM varlo WHERE fTableID = 75;", FAILS,
     "varlo.db: table varlo: no row for table 75\n", nullptr, nullptr, true},
    {"catalogue_with_two_food_rows", "varlo.db", SQL, "INSERT INTO varlo VALUES (11, 'food', 0);", FAILS,
     "varlo.db: table varlo: two rows for table 75\n", nullptr, nullptr, true},
    // A count is quoted as stored: a claim of 4294967295 records is cut to the rows.
    {"catalogue_count_all_32_bits", "varlo.db", SQL, "UPDATE varlo SET fCount = 4294967295 WHERE fTableID = 75;",
     PARTIAL, "varlo.db_food: table food: the catalogue counts 4294967295 records but the table holds 1 row\n",
     nullptr, nullptr, true},
    {"food_id_past_31_bits", "varlo.db_food", SQL, "UPDATE food SET fID = 2147483648;", WORKS,
     "varlo.db_food: table food: row 1 has id 2147483648 (out of id order); record 1 stays blank\n", nullptr, nullptr,
     true},
    {"keyword_id_null", "varlo.db", SQL, "UPDATE keyword SET fID = NULL WHERE fID = 2;", PARTIAL,
     "varlo.db: table keyword: row 2: fID is NULL; record 2 stays blank\n", nullptr, nullptr, true},
    {"keyword_id_text", "varlo.db", SQL, "UPDATE keyword SET fID = 'two' WHERE fID = 2;", PARTIAL,
     "varlo.db: table keyword: row 2: fID holds text where a number is expected; record 2 stays blank\n", nullptr,
     nullptr, true},
    {"keyword_id_fraction", "varlo.db", SQL, "UPDATE keyword SET fID = 2.5 WHERE fID = 2;", PARTIAL,
     "varlo.db: table keyword: row 2: fID holds 2.5 where a whole number is expected; record 2 stays blank\n", nullptr,
     nullptr, true},
    {"keyword_id_fraction_past_31_bits", "varlo.db", SQL, "UPDATE keyword SET fID = 2147483650.5 WHERE fID = 2;",
     PARTIAL,
     "varlo.db: table keyword: row 2: fID holds 2147483650.5 where a whole number is expected; record 2 stays blank\n",
     nullptr, nullptr, true},
    {"keyword_id_blob", "varlo.db", SQL, "UPDATE keyword SET fID = x'02' WHERE fID = 2;", PARTIAL,
     "varlo.db: table keyword: row 2: fID holds a blob where a number is expected; record 2 stays blank\n", nullptr,
     nullptr, true},
    {"keyword_id_past_31_bits", "varlo.db", SQL, "UPDATE keyword SET fID = 2147483650 WHERE fID = 2;", PARTIAL,
     "varlo.db: table keyword: row 2 has id 2147483650 (out of id order); record 2 stays blank\n", nullptr, nullptr,
     true},
    {"keywords_out_of_order", "varlo.db", SQL,
     "DELETE FROM keyword; INSERT INTO keyword VALUES (2, 'stew', 2, 75, 1);"
     "INSERT INTO keyword VALUES (1, 'bean', 1, 75, 1);",
     PARTIAL, "varlo.db: table keyword: row 1 has id 2 (out of id order); record 1 stays blank"},
    // The start-up looks up no picture: hostile names there leave it untouched and quiet.
    {"hostile_picture_names", "varlo.db", SQL,
     "INSERT INTO picture VALUES (1, '../../varlo.db', 75, 'x'); INSERT INTO picture VALUES (2, '/etc/passwd', 75, 'y');"
     "UPDATE varlo SET fCount = 2 WHERE fTableID = 4;",
     PARTIAL, nullptr},
    // One value at a time: told when its table is read, the rest of the guide as before.
    {"sound_guide_visited", "varlo.db", SQL, "", WORKS, nullptr},
    {"keyword_food_past_16_bits", "varlo.db", SQL, "UPDATE keyword SET fParentID = 65537 WHERE fID = 1;", WORKS,
     "varlo.db: table keyword: row 1: fParentID is 65537, outside 0 to 65535"},
    {"keyword_name_not_utf8", "varlo.db", SQL, "UPDATE keyword SET fName = CAST(x'6265ff' AS TEXT) WHERE fID = 2;",
     WORKS, "varlo.db: table keyword: row 2: fName is not valid UTF-8"},
    {"food_name_null", "varlo.db_food", SQL, "UPDATE food SET fName = NULL;", WORKS,
     "varlo.db_food: table food: row 1: fName is NULL"},
    {"food_rate_text", "varlo.db_food", SQL, "UPDATE food SET fRate = 'good';", WORKS,
     "varlo.db_food: table food: row 1: fRate holds text where a number is expected"},
    {"food_region_dangling", "varlo.db_food", SQL, "UPDATE food SET fAreaID = 9;", WORKS,
     "varlo.db_food: table food: row 1: fAreaID is 9 but table region has 1 records"},
    // Valid guides: nothing to tell.
    {"optional_references_null", "varlo.db_food", SQL,
     "UPDATE food SET fPictureID = NULL, fAreaID = NULL; UPDATE restaurant SET fPictureID = NULL, fLocatePicID = NULL;",
     WORKS, nullptr},
    {"explanation_of_4096_characters_96_astral", "varlo.db_food", SQL,
     "UPDATE food SET fExplain = replace(hex(zeroblob(4000)), '00', 'k') || replace(hex(zeroblob(96)), '00', "
     "char(127836));",
     WORKS, nullptr},
    {"guide_stored_as_utf16", "varlo.db", UTF16, nullptr, WORKS, nullptr, nullptr, nullptr, false,
     kRegionPageShown},
    {"sound_phrase_shown", "varlo.db", SQL, "", WORKS, nullptr, nullptr, nullptr, false, "phrase: record=phrase 1"},
    // A phrase without its Varlan expression is of no use to a traveller: told, and shown as it is.
    {"phrase_expression_null", "varlo.db_food", SQL, "UPDATE phrase SET fExpress = NULL;", WORKS,
     "varlo.db_food: table phrase: row 1: fExpress is NULL\n", nullptr, nullptr, true, "phrase: record=phrase 1"},
    {"phrase_expression_empty", "varlo.db_food", SQL, "UPDATE phrase SET fExpress = '';", WORKS,
     "varlo.db_food: table phrase: row 1: fExpress is empty\n", nullptr, nullptr, true, "phrase: record=phrase 1"},
    {"food_explanation_with_nul", "varlo.db_food", SQL, "UPDATE food SET fExplain = CAST(x'4100' AS TEXT);", WORKS,
     "varlo.db_food: table food: row 1: fExplain holds a NUL character"},
    {"region_name_empty", "varlo.db", SQL, "UPDATE region SET fName = '';", WORKS,
     "varlo.db: table region: row 1: fName is empty"},
    {"region_page_dangling", "varlo.db", SQL, "UPDATE region SET fXmlID = 7;", WORKS,
     "varlo.db: table region: row 1: fXmlID is 7 but table xmltxt has 2 records"},
    // A page whose length is damaged and whose text is sound shows its whole text; the length is
    // told. A page without text is told as such.
    {"page_length_zero", "varlo.db_xml", SQL, "UPDATE xmltxt SET fLength = 0 WHERE fID = 1;", WORKS,
     "varlo.db_xml: table xmltxt: row 1: fLength is 0 but its text holds 48 units\n", nullptr, nullptr, true,
     kRegionPageShown},
    {"page_length_negative", "varlo.db_xml", SQL, "UPDATE xmltxt SET fLength = -48 WHERE fID = 1;", WORKS,
     "varlo.db_xml: table xmltxt: row 1: fLength is -48 but its text holds 48 units\n", nullptr, nullptr, true,
     kRegionPageShown},
    {"page_length_null", "varlo.db_xml", SQL, "UPDATE xmltxt SET fLength = NULL WHERE fID = 1;", WORKS,
     "varlo.db_xml: table xmltxt: row 1: fLength is NULL but its text holds 48 units\n", nullptr, nullptr, true,
     kRegionPageShown},
    {"page_length_short", "varlo.db_xml", SQL, "UPDATE xmltxt SET fLength = 20 WHERE fID = 1;", WORKS,
     "varlo.db_xml: table xmltxt: row 1: fLength is 20 but its text holds 48 units\n", nullptr, nullptr, true,
     kRegionPageShown},
    {"page_length_long", "varlo.db_xml", SQL, "UPDATE xmltxt SET fLength = 480 WHERE fID = 2;", WORKS,
     "varlo.db_xml: table xmltxt: row 2: fLength is 480 but its text holds 34 units\n", nullptr, nullptr, true,
     "meal: top line \"Bread, honey and tea.\""},
    {"page_text_null", "varlo.db_xml", SQL, "UPDATE xmltxt SET fContent = NULL WHERE fID = 1;", WORKS,
     "varlo.db_xml: table xmltxt: row 1: fContent is NULL\n", nullptr, nullptr, true},
    {"page_text_empty", "varlo.db_xml", SQL, "UPDATE xmltxt SET fContent = '' WHERE fID = 2;", WORKS,
     "varlo.db_xml: table xmltxt: row 2: fContent is empty\n", nullptr, nullptr, true},
    // The same whatever its length says; a length that is no number is told with it.
    {"page_text_null_length_zero", "varlo.db_xml", SQL, "UPDATE xmltxt SET fContent = NULL, fLength = 0 WHERE fID = 1;",
     WORKS, "varlo.db_xml: table xmltxt: row 1: fContent is NULL\n", nullptr, nullptr, true},
    {"page_text_empty_length_null", "varlo.db_xml", SQL,
     "UPDATE xmltxt SET fContent = '', fLength = NULL WHERE fID = 2;", WORKS,
     "varlo.db_xml: table xmltxt: row 2: fContent is empty\n", nullptr, nullptr, true},
    {"page_text_null_length_text", "varlo.db_xml", SQL,
     "UPDATE xmltxt SET fContent = NULL, fLength = 'x' WHERE fID = 1;", WORKS,
     "varlo.db_xml: table xmltxt: row 1: fContent is NULL\n", nullptr, nullptr, true, nullptr,
     "varlo.db_xml: table xmltxt: row 1: fLength holds text where a number is expected\n"},
    // A page's text comes from the row that filled its record: in a page table without a key
    // whose first row holds the meal's id, the region's page is left blank and the meal shows its
    // own text, not that first row's.
    {"page_table_without_key", "varlo.db_xml", SQL,
     "CREATE TABLE tmp AS SELECT * FROM xmltxt; DROP TABLE xmltxt; CREATE TABLE xmltxt AS SELECT * FROM tmp;"
     " DROP TABLE tmp; UPDATE xmltxt SET fID = 2 WHERE rowid = 1;",
     WORKS, "varlo.db_xml: table xmltxt: row 1 has id 2 (out of id order); record 1 stays blank\n", nullptr, nullptr,
     true, "meal: top line \"Bread, honey and tea.\""},
    {"page_not_xml", "varlo.db_xml", SQL, "UPDATE xmltxt SET fContent = 'just words', fLength = 10 WHERE fID = 2;",
     WORKS, "varlo.db_xml: table xmltxt: row 2: fContent is not well-formed XML (line 1: syntax error)"},
    {"page_food_link_dangling", "varlo.db_xml", SQL,
     "UPDATE xmltxt SET fContent = '<page>Try <dishid>9</dishid><dishname>eel</dishname>.</page>', fLength = 60"
     " WHERE fID = 1;",
     WORKS, "varlo.db_xml: table xmltxt: row 1: fContent links to food 9, which does not exist"},
    {"page_not_utf8", "varlo.db_xml", SQL,
     "UPDATE xmltxt SET fContent = CAST(x'3c706167653eff3c2f706167653e' AS TEXT), fLength = 13 WHERE fID = 1;",
     WORKS, "varlo.db_xml: table xmltxt: row 1: fContent is not valid UTF-8"},
    {"city_name_of_a_megabyte", "varlo.db", SQL, "UPDATE city SET fName = replace(hex(zeroblob(1048576)), '00', 'k');",
     WORKS, "varlo.db: table city: row 1: fName is 1048576 characters long; only the first 4096 are kept"},
    {"district_city_past_16_bits", "varlo.db", SQL, "UPDATE district SET fCityID = 65537;", WORKS,
     "varlo.db: table district: row 1: fCityID is 65537, outside 0 to 65535"},
    {"district_map_past_16_bits", "varlo.db", SQL, "UPDATE district SET fMapID = 65537;", WORKS,
     "varlo.db: table district: row 1: fMapID is 65537, outside 0 to 65535", nullptr, "!"},
    {"district_corner_infinite", "varlo.db", SQL, "UPDATE district SET fX0 = 9e999;", WORKS,
     "varlo.db: table district: row 1: fX0 is not a finite number"},
    {"restaurant_name_blob", "varlo.db_food", SQL, "UPDATE restaurant SET fName = x'00';", WORKS,
     "varlo.db_food: table restaurant: row 1: fName holds a blob where text is expected"},
    {"restaurant_position_null", "varlo.db_food", SQL, "UPDATE restaurant SET fLX0 = NULL;", WORKS,
     "varlo.db_food: table restaurant: row 1: fLX0 is NULL where a number is expected"},
    {"restaurant_picture_past_16_bits", "varlo.db_food", SQL, "UPDATE restaurant SET fPictureID = 65537;", WORKS,
     "varlo.db_food: table restaurant: row 1: fPictureID is 65537, outside 0 to 65535"},
};

const BadGuide kBadPictures[] = {
    // A map the store leaves out is told when its table is read; the message blames no file.
    {"map_name_null", "varlo.db", SQL, "UPDATE map SET fName = NULL WHERE fID = 1;", PARTIAL,
     "varlo.db: table map: row 1: fName is NULL", kOpenCentreAnswered, "!"},
    {"map_name_empty", "varlo.db", SQL, "UPDATE map SET fName = '' WHERE fID = 1;", PARTIAL,
     "varlo.db: table map: row 1: fName is empty", kOpenCentreAnswered, "!"},
    {"map_name_not_a_file_name", "varlo.db", SQL, "UPDATE map SET fName = '../varlo.db' WHERE fID = 1;", PARTIAL,
     "varlo.db: table map: row 1: its name is not a file name", kOpenCentreAnswered, "!"},
    {"map_rectangle_not_finite", "varlo.db", SQL, "UPDATE map SET fX1 = 1e999 WHERE fID = 1;", PARTIAL,
     "varlo.db: table map: row 1: fX1 is not a finite number", kOpenCentreAnswered, "!"},
    // The file is at fault: the message names it.
    {"map_picture_missing", "pic/map/town.bmp", MISSING, nullptr, PARTIAL,
     "pic/map/town.bmp: table map: row 1: no such file", kOpenCentreAnswered, "pic/map/town.bmp!"},
    {"map_picture_not_a_picture", "pic/map/town.bmp", RANDOM, nullptr, PARTIAL,
     "pic/map/town.bmp: table map: row 1: not a picture in a format that can be read", kOpenCentreAnswered,
     "pic/map/town.bmp!"},
    {"map_picture_corrupt", "pic/map/town.bmp", TRUNCATED, nullptr, PARTIAL,
     "pic/map/town.bmp: table map: row 1: the picture is corrupt", kOpenCentreAnswered, "pic/map/town.bmp!"},
    {"map_picture_too_large", "pic/map/town.bmp", HUGE_PICTURE, nullptr, PARTIAL,
     "pic/map/town.bmp: table map: row 1: the picture is too large", kOpenCentreAnswered, "pic/map/town.bmp!"},
    // The picture is sound: the message blames no file.
    {"map_rectangle_empty", "varlo.db", SQL, "UPDATE map SET fY1 = fY0 WHERE fID = 1;", PARTIAL,
     "varlo.db: table map: row 1: its rectangle is empty", kOpenCentreAnswered, "!"},
    // The map shows, whole, with no message.
    {"district_rectangle_empty", "varlo.db", SQL, "UPDATE district SET fX1 = fX0 WHERE fID = 1;", PARTIAL,
     "varlo.db: table district: row 1: its rectangle is empty", kOpenCentre, nullptr},
    {"food_picture_not_a_picture", "pic/food/korbana.bmp", RANDOM, nullptr, PARTIAL,
     "pic/food/korbana.bmp: table picture: row 1: not a picture in a format that can be read", kLookUpKorbana,
     nullptr},
    {"restaurant_picture_corrupt", "pic/restaurant/inn.bmp", TRUNCATED, nullptr, PARTIAL,
     "pic/restaurant/inn.bmp: table picture: row 2: the picture is corrupt", kOpenInn, nullptr},
    {"food_picture_missing", "pic/food/korbana.bmp", MISSING, nullptr, PARTIAL,
     "pic/food/korbana.bmp: table picture: row 1: no such file", kLookUpKorbanaTwice, nullptr},
    {"restaurant_picture_missing", "pic/restaurant/inn.bmp", MISSING, nullptr, PARTIAL,
     "pic/restaurant/inn.bmp: table picture: row 2: no such file", kOpenInnTwice, nullptr},
    // A picture the store leaves out, or whose name it will not make a path of.
    {"food_picture_folder_no_table", "varlo.db", SQL, "UPDATE picture SET fType = 99 WHERE fID = 1;", PARTIAL,
     "varlo.db: table picture: row 1: fType is 99, which names no table", kLookUpKorbanaTwice, nullptr},
    {"food_picture_name_not_a_file_name", "varlo.db", SQL, "UPDATE picture SET fName = '../../varlo.db' WHERE fID = 1;",
     PARTIAL, "varlo.db: table picture: row 1: its name is not a file name", kLookUpKorbanaTwice, nullptr},
};

void PrintTo(const BadGuide& c, std::ostream* os) { *os << c.name; }

class AppBadGuideTest : public ::testing::TestWithParam<BadGuide> {};

TEST_P(AppBadGuideTest, EndsAsExpectedAndSaysWhere) {
    const BadGuide& c = GetParam();
    const std::unique_ptr<AppFolder> folder =
        c.script ? std::make_unique<AppFolder>(BuildPictureGuide) : std::make_unique<AppFolder>();
    AppFolder& app = *folder;
    ASSERT_TRUE(app.ready);
    std::string doc = app.DocFolder();
    if (!c.script) {
        ASSERT_TRUE(ExecSql(doc + "/varlo.db", kKeywords));
        ASSERT_TRUE(ExecSql(doc + "/varlo.db_xml", kPages));
        ASSERT_TRUE(ExecSql(doc + "/varlo.db_food", kRestaurants));
        std::filesystem::create_directories(doc + "/pic/map");
        ASSERT_TRUE(WriteAll(doc + "/pic/map/tarvo.bmp", SolidBmp(400, 400, 0xE0E0D0)));
    }
    std::string path = doc + "/" + c.file;
    std::string whole = ReadAll(path);
    switch (c.damage) {
    case MISSING: ASSERT_EQ(remove(path.c_str()), 0); break;
    case EMPTY: ASSERT_TRUE(WriteAll(path, "")); break;
    case TRUNCATED:
        ASSERT_GT(whole.size(), 4096u);
        ASSERT_TRUE(WriteAll(path, whole.substr(0, whole.size() / 2)));
        break;
    case RANDOM: ASSERT_TRUE(WriteAll(path, RandomBytes(whole.size(), 17))); break;
    case SQL: ASSERT_TRUE(ExecSql(path, c.sql)); break;
    case HUGE_PICTURE: ASSERT_TRUE(WriteAll(path, HugeBmp())); break;
    case UTF16:
        for (const char* file : {"/varlo.db", "/varlo.db_xml", "/varlo.db_food"}) ASSERT_TRUE(RecodeAsUtf16(doc + file));
        break;
    }
    std::string before = ReadAll(path);

    const std::string script =
        std::string(c.script ? c.script : "") +
        (c.outcome == FAILS ? "key Enter" : c.outcome == WORKS ? kTour : "key SoftRight\nkey Up\nkey Enter");
    AppResult r = app.Run(script);
    ASSERT_TRUE(r.exited);
    int box = r.TraceFind("messagebox \"Nomva - Varlo\" \"Can't open database - varlo.db!\" icon=exclamation");
    if (c.outcome == FAILS) {
        EXPECT_NE(r.exitCode, 0);
        EXPECT_GE(box, 0);
        EXPECT_GT(r.TraceFind("messagebox answered OK"), box);
    } else {
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_LT(box, 0);
        std::string trace;
        for (const std::string& line : r.trace) trace += line + "\n";
        EXPECT_TRUE(r.TraceHas("menu close 128: command 32779")) << trace;
    }
    if (c.line && c.alone) {
        EXPECT_EQ(r.stderrText, doc + "/" + c.line + (c.next ? doc + "/" + c.next : ""));
    } else if (c.line) {
        const size_t at = r.stderrText.find(doc + "/" + c.line);
        EXPECT_NE(at, std::string::npos) << r.stderrText;
        if (c.script && at != std::string::npos) {
            EXPECT_EQ(r.stderrText.find(doc + "/" + c.line, at + 1), std::string::npos) << "told once: " << r.stderrText;
        }
    } else {
        EXPECT_EQ(r.stderrText, "");
    }
    if (c.mapMessage) {
        const std::string blamed = std::string(c.mapMessage) == "!" ? "!" : doc + "/" + c.mapMessage;
        EXPECT_TRUE(r.TraceHas("messagebox \"Open Image Error\" \"Can't open image - " + blamed + "\"")) << blamed;
    } else {
        EXPECT_FALSE(r.TraceHas("Can't open image"));
    }
    if (c.shown) {
        const std::string shown = c.shown;
        const size_t colon = shown.find(": ");
        const std::string dump = app.ReadFile(shown.substr(0, colon) + ".dump");
        EXPECT_NE(dump.find(shown.substr(colon + 2)), std::string::npos) << dump;
    }
    // The program only reads its guide.
    EXPECT_EQ(ReadAll(path), before);
}

// A food link to a food that is not there to show (a record left blank by misplaced rows, or left
// out because its name is damaged) is a link to no food: the page says it cannot find it and opens
// no explanation. What became of the food is told, and the link with it.
TEST(AppBadGuideLinks, FoodLinkToAFoodNotThereFindsNoFood) {
    struct Case {
        const char* what;
        std::string food;                // SQL on the content file, after the guide's own
        std::vector<std::string> told;   // parts of standard error, after "<doc folder>/"
    };
    const Case cases[] = {
        // Food rows 2 and 3 hold ids 3 and 2: both records stay blank.
        {"left blank",
         "CREATE TEMP TABLE copy AS SELECT * FROM food; UPDATE copy SET fID = 3;"
         "INSERT INTO food SELECT * FROM copy; UPDATE copy SET fID = 2; INSERT INTO food SELECT * FROM copy;",
         {"varlo.db_food: table food: row 2 has id 3 (out of id order); record 2 stays blank",
          "varlo.db_xml: table xmltxt: row 1: fContent links to food 2, which does not exist"}},
        {"left out",
         "CREATE TEMP TABLE copy AS SELECT * FROM food; UPDATE copy SET fID = 2, fName = NULL;"
         "INSERT INTO food SELECT * FROM copy; UPDATE copy SET fID = 3, fName = 'eel'; INSERT INTO food SELECT * FROM copy;",
         {"varlo.db_xml: table xmltxt: row 1: fContent links to food 2, which is left out because its name is damaged\n",
          "varlo.db_food: table food: row 2: fName is NULL\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFolder app;
        ASSERT_TRUE(app.ready);
        const std::string doc = app.DocFolder();
        ASSERT_TRUE(
            ExecSql(doc + "/varlo.db", std::string(kKeywords) + "UPDATE varlo SET fCount = 3 WHERE fTableID = 75;"));
        ASSERT_TRUE(ExecSql(doc + "/varlo.db_xml", kPages));
        ASSERT_TRUE(ExecSql(doc + "/varlo.db_xml",
                            "UPDATE xmltxt SET fContent = '<page>Try <dishid>2</dishid><dishname>stew</dishname>.</page>',"
                            " fLength = 61 WHERE fID = 1;"));
        ASSERT_TRUE(ExecSql(doc + "/varlo.db_food", std::string(kRestaurants) + c.food));
        // The region's page opened, its food link followed, the message answered; then Quit.
        AppResult r = app.Run(
            "key SoftRight\nkey Down 2\nkey Enter\nkey Down\nkey Up 9\nkey Down 2\nkey Enter\n"
            "key Down\nkey Enter\nkey Enter\nkey Back\nkey SoftRight\nkey Up\nkey Enter");
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        std::string trace;
        for (const std::string& line : r.trace) trace += line + "\n";
        EXPECT_EQ(r.TraceCount("messagebox \"Can't find this food link.\" \"foodid://2\""), 1) << trace;
        EXPECT_FALSE(r.TraceHas("dialog opened 102")) << trace;
        for (const std::string& line : c.told)
            EXPECT_NE(r.stderrText.find(doc + "/" + line), std::string::npos) << line << "\n" << r.stderrText;
    }
}

INSTANTIATE_TEST_SUITE_P(EachDamage, AppBadGuideTest, ::testing::ValuesIn(kBadGuides),
                         [](const ::testing::TestParamInfo<BadGuide>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(EachPictureDamage, AppBadGuideTest, ::testing::ValuesIn(kBadPictures),
                         [](const ::testing::TestParamInfo<BadGuide>& info) { return std::string(info.param.name); });

}  // namespace
