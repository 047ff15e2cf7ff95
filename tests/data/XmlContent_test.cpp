// XML texts read on demand: one query per request that needs one, the 0x08
// mark of a record whose text went with its statement, stored lengths that
// claim more than the file holds, and a failed read that must not block the
// XML file for the rest of the run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "GuideDB.h"
#include "GuideFixture.h"
#include "U16.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

int statements = 0;

int CountStatement(unsigned, void*, void*, void*) {
    statements++;
    return 0;
}

class XmlContent : public ::testing::Test {
protected:
    void SetUp() override {
        GuideDBBase_C* b = fixture.Builder();
        ASSERT_NE(b, nullptr);
        b->AddXmlText(u"A", TABLE_FOOD, 1, 11, u"<p>alpha</p>");  // 1: first 11 units
        b->AddXmlText(u"B", TABLE_FOOD, 2, 11, u"<p>beta</p>");   // 2: whole
        b->AddXmlText(u"empty", TABLE_REGION, 1, 0, nullptr);     // 3
        b->AddXmlText(u"long claim", TABLE_FOOD, 3, 3, u"abc");   // 4: fLength raised below
        b->AddXmlText(u"negative", TABLE_FOOD, 4, 3, u"xyz");     // 5: fLength made negative below
        ASSERT_TRUE(fixture.Write());
        ASSERT_TRUE(fixture.Exec(GuideFixture::XML_FILE,
                                 "UPDATE xmltxt SET fLength = 100000 WHERE fID = 4;"
                                 "UPDATE xmltxt SET fLength = -7 WHERE fID = 5;"));
        store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        xml = store->GetConnection(TABLE_XMLTXT);
        ASSERT_NE(xml, nullptr);
        // Load the table first, then count what the content requests run.
        ASSERT_NE(store->FirstRecord(TABLE_XMLTXT), nullptr);
        statements = 0;
        sqlite3_trace_v2(xml->db, SQLITE_TRACE_STMT, CountStatement, nullptr);
    }

    XmlTextRecord* Text(uint32_t id) { return static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, id)); }

    GuideFixture fixture;
    std::unique_ptr<GuideDB_C> store;
    DbConnection_C* xml = nullptr;
};

TEST_F(XmlContent, LoaderLeavesContentInTheFile) {
    for (uint32_t id = 1; id <= 5; id++) {
        XmlTextRecord* r = Text(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->content, nullptr) << id;
        EXPECT_TRUE(r->flags & DBRECORD_NOT_IN_MEMORY) << id;
    }
    EXPECT_EQ(Text(1)->length, 11);
    EXPECT_EQ(Text(4)->length, 100000);
    EXPECT_EQ(Text(5)->length, -7);
}

TEST_F(XmlContent, EachRequestThatNeedsTheTextRunsOneQuery) {
    XmlTextRecord* a = Text(1);
    XmlTextRecord* b = Text(2);
    const char16_t* text = nullptr;

    EXPECT_EQ(a->GetContent(&text), 11u);
    EXPECT_EQ(std::u16string(text, 11), u"<p>alpha</p");
    EXPECT_FALSE(a->flags & DBRECORD_NOT_IN_MEMORY);
    EXPECT_EQ(statements, 1);

    // Again with nothing in between: no query, the same text.
    const char16_t* again = nullptr;
    EXPECT_EQ(a->GetContent(&again), 11u);
    EXPECT_EQ(again, text);
    EXPECT_EQ(statements, 1);

    // B's query ends A's statement: A is marked and reads again next time.
    EXPECT_EQ(b->GetContent(&text), 11u);
    EXPECT_EQ(U16(text), u"<p>beta</p>");
    EXPECT_TRUE(a->flags & DBRECORD_NOT_IN_MEMORY);
    EXPECT_EQ(statements, 2);
    EXPECT_EQ(a->GetContent(&text), 11u);
    EXPECT_EQ(std::u16string(text, 11), u"<p>alpha</p");
    EXPECT_TRUE(b->flags & DBRECORD_NOT_IN_MEMORY);
    EXPECT_EQ(statements, 3);
}

TEST_F(XmlContent, LengthsThatCannotBeTrusted) {
    struct Case {
        uint32_t id;
        uint32_t length;
        const char16_t* text;  // null: no text
        int queries;
    };
    // A row whose length says "nothing" is still read once, to see whether its text is there: the
    // text that is there is handed out whole.
    const Case cases[] = {
        {3, 0, nullptr, 1},  // no content: nothing to hand out
        {5, 3, u"xyz", 1},   // a negative length, the file holds 3
        {4, 3, u"abc", 1},   // claims 100000 units, the file holds 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        statements = 0;
        const char16_t* text = u"untouched";
        EXPECT_EQ(Text(c.id)->GetContent(&text), c.length);
        EXPECT_EQ(U16(text), U16(c.text));
        if (!c.text) {
            EXPECT_EQ(text, nullptr);
        }
        EXPECT_EQ(statements, c.queries);
    }
}

TEST_F(XmlContent, RecordWithoutRowGivesNoText) {
    // The rows are there but under other fIDs: record 2's query finds nothing.
    ASSERT_TRUE(fixture.Exec(GuideFixture::XML_FILE, "UPDATE xmltxt SET fID = fID + 100;"));
    const char16_t* text = u"untouched";
    EXPECT_EQ(Text(2)->GetContent(&text), 11u);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(statements, 1);
}

// Another process holds the XML file locked: the read fails. Afterwards the
// file's one statement slot must be free, so that the next request works.
TEST_F(XmlContent, FailedReadDoesNotBlockTheFile) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(fixture.FilePath(GuideFixture::XML_FILE).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE xmltxt SET fName = 'locked' WHERE fID = 3;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    const char16_t* text = u"untouched";
    EXPECT_EQ(Text(1)->GetContent(&text), 11u);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(statements, 1);  // prepared, and its step failed
    EXPECT_TRUE(Text(1)->flags & DBRECORD_NOT_IN_MEMORY);
    EXPECT_EQ(xml->statementState, DbConnection_C::STMT_NONE);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(Text(2)->GetContent(&text), 11u);
    EXPECT_EQ(U16(text), u"<p>beta</p>");
    EXPECT_EQ(Text(1)->GetContent(&text), 11u);
    EXPECT_EQ(std::u16string(text, 11), u"<p>alpha</p");
}

// Record n is filled by the n-th row, whatever ids the other rows hold: a page table without a key
// whose first row holds the id 2 leaves record 1 blank, and record 2 still gets the text of row 2,
// not that of the first row holding 2. The same whether the rows go by their rowids or must be
// counted to.
TEST(XmlContentByPosition, RecordGetsTheTextOfTheRowThatFilledIt) {
    const std::string withoutKey =
        "CREATE TABLE tmp AS SELECT * FROM xmltxt; DROP TABLE xmltxt;"
        "CREATE TABLE xmltxt AS SELECT * FROM tmp; DROP TABLE tmp; UPDATE xmltxt SET fID = 2 WHERE rowid = 1;";
    for (const std::string& rowids : {std::string(), std::string("UPDATE xmltxt SET rowid = rowid * 10;")}) {
        SCOPED_TRACE(rowids.empty() ? "rowids in order" : "rows counted to");
        GuideFixture fixture;
        GuideDBBase_C* b = fixture.Builder();
        ASSERT_NE(b, nullptr);
        b->AddXmlText(u"Alpha", TABLE_FOOD, 1, 12, u"<p>alpha</p>");
        b->AddXmlText(u"Beta", TABLE_FOOD, 2, 11, u"<p>beta</p>");
        b->AddXmlText(u"Gamma", TABLE_FOOD, 3, 12, u"<p>gamma</p>");
        ASSERT_TRUE(fixture.Write());
        ASSERT_TRUE(fixture.Exec(GuideFixture::XML_FILE, withoutKey + rowids));
        CaptureStderr();
        std::unique_ptr<GuideDB_C> store = fixture.OpenStore();
        ASSERT_NE(store, nullptr);
        auto* blank = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 1));
        auto* beta = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 2));
        auto* gamma = static_cast<XmlTextRecord*>(store->GetRecord(TABLE_XMLTXT, 3));
        ASSERT_TRUE(blank && beta && gamma);
        EXPECT_EQ(blank->name, nullptr);
        EXPECT_EQ(U16(beta->name), u"Beta");
        const char16_t* text = u"untouched";
        EXPECT_EQ(blank->GetContent(&text), 0u);
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(beta->GetContent(&text), 11u);
        EXPECT_EQ(U16(text), u"<p>beta</p>");
        EXPECT_EQ(gamma->GetContent(&text), 12u);
        EXPECT_EQ(U16(text), u"<p>gamma</p>");
        // Read again after another page's query.
        EXPECT_EQ(beta->GetContent(&text), 11u);
        EXPECT_EQ(U16(text), u"<p>beta</p>");
        EXPECT_EQ(GetCapturedStderr(), fixture.DocFolder() +
                                           "/varlo.db_xml: table xmltxt: row 1 has id 2 (out of id order); record 1 "
                                           "stays blank\n");
    }
}

TEST(XmlContentWithoutStore, NoStoreNoText) {
    ASSERT_EQ(GuideDBBase_C::Instance(), nullptr);
    XmlTextRecord record{};
    record.id = 1;
    record.length = 4;
    record.flags = DBRECORD_NOT_IN_MEMORY;
    const char16_t* text = u"untouched";
    EXPECT_FALSE(record.LoadContent());
    EXPECT_EQ(record.GetContent(&text), 4u);
    EXPECT_EQ(text, nullptr);
}

}  // namespace
