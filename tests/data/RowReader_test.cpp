// The row reader checks a reference against the record counts it is handed, with no store open.
#include "RowReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DataReport.h"
#include "DbConnection.h"
#include "GuideDB.h"
#include "Schema.h"
#include "bwUtfString.h"

namespace {

// With no guide store instance open, the reader can check fParentID only against the counts handed
// to it. A fresh file in the test's temp folder, removed before and after, holds one keyword row
// whose fParentID is 3, and each case hands in a different food count.
TEST(RowReaderTest, ReferencesAreCheckedAgainstTheCountsHandedIn) {
    ASSERT_EQ(GuideDBBase_C::Instance(), nullptr);
    const std::string file = testing::TempDir() + "rowreader_counts.db";
    std::remove(file.c_str());
    char16_t* path = bwUtf8ToUtf16(file.c_str());
    ASSERT_NE(path, nullptr);
    {
        DbConnection_C db(path, DB_OPEN_CREATE);
        ASSERT_TRUE(db.Open());
        const TableSchema& keyword = *SchemaOf(TABLE_KEYWORD);
        bool hasRow = false;
        ASSERT_TRUE(db.Prepare(CreateTableSql(keyword, keyword.name).GetText()));
        ASSERT_TRUE(db.Step(&hasRow));
        db.Finalize();
        // A keyword that finds food 3.
        ASSERT_TRUE(db.Prepare(u"INSERT INTO keyword VALUES (1, 'korba', 1, 75, 3)"));
        ASSERT_TRUE(db.Step(&hasRow));
        db.Finalize();

        // fParentID 3 is sound while the food table counts at least 3 records: 5 and 3 keep it,
        // while 2 and 0 fail it.
        struct Case {
            uint32_t foods;
            bool sound;
        } cases[] = {{5, true}, {3, true}, {2, false}, {0, false}};
        for (const Case& c : cases) {
            RecordCounts counts;
            counts.of[TableIndex(TABLE_FOOD)] = {TABLE_FOOD, c.foods};
            ASSERT_TRUE(db.Prepare(u"SELECT * FROM keyword"));
            ASSERT_TRUE(db.Step(&hasRow) && hasRow);
            testing::internal::CaptureStderr();
            uint64_t faults = 0;
            {
                FaultLog log;
                // The reader and its FaultLog live in the inner block, so both are gone before the
                // captured stderr is taken.
                RowReader row(&db, keyword, counts, log);
                KeywordRecord record{};
                row.StartRow(1);
                // FillRecord returns how many faults it met; a rejected reference leaves parentId
                // at 0.
                faults = row.FillRecord(&record);
                EXPECT_EQ(record.parentId, c.sound ? 3u : 0u) << c.foods;
                free(record.name);
            }
            const std::string err = testing::internal::GetCapturedStderr();
            db.Finalize();
            EXPECT_EQ(faults == 0, c.sound) << c.foods;
            if (!c.sound) {
                const std::string told = "row 1: fParentID is 3 but table food has " + std::to_string(c.foods) + " records";
                EXPECT_NE(err.find(told), std::string::npos) << err;
            }
        }
    }
    free(path);
    std::remove(file.c_str());
}

}  // namespace
