// Damaged guides through the real program, one fault at a time: a damaged or missing file or
// table ends the start-up with the message box and a failing exit code, bad counts and misplaced
// rows give a smaller guide; each names its file and table on standard error.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

#include "AppRun.h"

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

enum Damage { MISSING, EMPTY, TRUNCATED, RANDOM, SQL };
enum Outcome { FAILS, PARTIAL };

struct BadGuide {
    const char* name;
    const char* file;  // in doc/
    Damage damage;
    const char* sql;
    Outcome outcome;
    const char* line;  // part of standard error, after "<doc folder>/"
};

// Two keywords, read at start-up, so that a misplaced keyword row shows.
const char* const kKeywords =
    "INSERT INTO keyword VALUES (1, 'bean', 1, 75, 1); INSERT INTO keyword VALUES (2, 'stew', 2, 75, 1);"
    "UPDATE varlo SET fCount = 2 WHERE fTableID = 3;";

const BadGuide kBadGuides[] = {
    {"main_missing", "varlo.db", MISSING, nullptr, FAILS, "varlo.db does not exist, fail to open."},
    {"xml_missing", "varlo.db_xml", MISSING, nullptr, FAILS, "varlo.db_xml does not exist, fail to open."},
    {"content_missing", "varlo.db_food", MISSING, nullptr, FAILS, "varlo.db_food does not exist, fail to open."},
    {"main_empty", "varlo.db", EMPTY, nullptr, FAILS, "varlo.db: table varlo: cannot be read: no such table: varlo"},
    {"xml_empty", "varlo.db_xml", EMPTY, nullptr, FAILS, "varlo.db_xml: table xmltxt: cannot be read: no such table"},
    {"content_empty", "varlo.db_food", EMPTY, nullptr, FAILS, "varlo.db_food: table food: cannot be read: no such table"},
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
     "varlo.db_food: table food: the catalogue counts 16777216 records but the table holds 1 rows"},
    {"region_count_too_small", "varlo.db", SQL, "UPDATE varlo SET fCount = 0 WHERE fTableID = 40;", PARTIAL,
     "varlo.db: table region: holds more rows than the 0 the catalogue counts"},
    {"keywords_out_of_order", "varlo.db", SQL,
     "DELETE FROM keyword; INSERT INTO keyword VALUES (2, 'stew', 2, 75, 1);"
     "INSERT INTO keyword VALUES (1, 'bean', 1, 75, 1);",
     PARTIAL, "varlo.db: table keyword: row 1 has id 2 (out of id order); record 1 stays blank"},
    // The start-up looks up no picture: hostile names there leave it untouched and quiet.
    {"hostile_picture_names", "varlo.db", SQL,
     "INSERT INTO picture VALUES (1, '../../varlo.db', 75, 'x'); INSERT INTO picture VALUES (2, '/etc/passwd', 75, 'y');"
     "UPDATE varlo SET fCount = 2 WHERE fTableID = 4;",
     PARTIAL, nullptr},
};

class AppBadGuideTest : public ::testing::TestWithParam<BadGuide> {};

TEST_P(AppBadGuideTest, EndsAsExpectedAndSaysWhere) {
    const BadGuide& c = GetParam();
    AppFolder app;
    ASSERT_TRUE(app.ready);
    std::string doc = app.DocFolder();
    ASSERT_TRUE(ExecSql(doc + "/varlo.db", kKeywords));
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
    }
    std::string before = ReadAll(path);

    const char* script = c.outcome == FAILS ? "key Enter" : "key SoftRight\nkey Up\nkey Enter";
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
        EXPECT_TRUE(r.TraceHas("menu close 128: command 32779"));
    }
    if (c.line) {
        EXPECT_NE(r.stderrText.find(doc + "/" + c.line), std::string::npos) << r.stderrText;
    } else {
        EXPECT_EQ(r.stderrText, "");
    }
    // The program only reads its guide.
    EXPECT_EQ(ReadAll(path), before);
}

INSTANTIATE_TEST_SUITE_P(EachDamage, AppBadGuideTest, ::testing::ValuesIn(kBadGuides),
                         [](const ::testing::TestParamInfo<BadGuide>& info) { return std::string(info.param.name); });

}  // namespace
