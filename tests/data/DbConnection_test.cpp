/*
 * Exercises DbConnection_C against real SQLite files in a throwaway folder. Each test builds or
 * opens a sample database, then checks three things: the return codes, the connection's state and
 * statementState fields, and both its error text and the file on disk. The fixture makes the
 * sample table with raw SQLite calls, and the class then opens it in various modes. A table of
 * open cases and a table of calls walked in order against one connection drive most checks.
 * Focused tests cover the record cursor, 1-based column reads, binds, closing, and the checked
 * text reader in UTF-8 and both UTF-16 byte orders. Across all of them, 1 means success and 0
 * means refusal.
 */
#include "DbConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "U16.h"
#include "bwSys.h"

namespace {

// Texts of the sample rows: accents, a euro sign and a character beyond the
// 16-bit plane (a surrogate pair) must come back unchanged.
const char16_t* const kFirstName = u"K\u00e5re \u20ac \U0001F35C";
const char16_t* const kSecondName = u"plain";

// Copies the converted buffer into an owning std::u16string before releasing it with free, so
// callers never handle the raw buffer.
std::u16string ToU16(const std::string& text) {
    char16_t* converted = bwUtf8ToUtf16(text.c_str());
    std::u16string result(converted);
    free(converted);
    return result;
}

// Reads the whole file as raw bytes. Tests compare such snapshots before and after to show a file
// was left untouched. A file that cannot be opened yields an empty string, because the stream
// iterator starts at its end.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True whenever stat succeeds, which also holds for a directory, not only for a regular file.
bool FileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

class DbConnectionTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array. The folder
    // then holds the unique directory, existing names the sample file made here, and missing names
    // a path the fixture never creates.
    void SetUp() override {
        char pattern[] = "/tmp/nomva-conn-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        existing = folder + "/sample.db";
        missing = folder + "/missing.db";
        MakeSample(existing);
    }

    void TearDown() override {
        // The single quotes keep the shell from splitting the path. The mkdtemp pattern contains
        // no quote of its own.
        std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }

    // Built with SQLite directly, so the fixture does not depend on the code under test.
    static void MakeSample(const std::string& path) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (fID INT PRIMARY KEY, fName TEXT, fNum INT, fVal DOUBLE)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        // The -1 length makes SQLite read the UTF-16 SQL up to its terminator.
        ASSERT_EQ(sqlite3_prepare16_v2(db, u"INSERT INTO t VALUES(?, ?, ?, ?)", -1, &insert, nullptr), SQLITE_OK);
        struct Row {
            int id;
            const char16_t* name;
            int num;
            double val;
        } rows[] = {{1, kFirstName, 7, 2.5}, {2, kSecondName, -3, 0.25}};
        for (const Row& row : rows) {
            sqlite3_bind_int(insert, 1, row.id);
            // SQLITE_STATIC is enough here because the names are string literals that outlive the
            // statement.
            sqlite3_bind_text16(insert, 2, row.name, -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 3, row.num);
            sqlite3_bind_double(insert, 4, row.val);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            // Reset lets the same prepared insert run again for the next row. Its bindings stay
            // until the next row overwrites them.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
    }

    std::string folder;
    std::string existing;
    std::string missing;
};

// ---- Open ----

struct OpenCase {
    const char* label;
    // The mode is cast to DbOpenMode as given, so the values 0 and 3 reach the class unchanged and
    // must be rejected.
    int mode;
    const char* file;  // "existing", "missing" or "nofolder"
    // Expected return of Open: 1 on success, 0 on failure.
    int result;
    // Expected value of conn.state right after Open.
    uint8_t state;
    const char16_t* error;  // format of the error text, %s the path, %d the mode
};

// Modes 1 and 4 need an existing regular file; the folder case shows a directory counts as not
// existing even though stat finds it. Mode 2 needs the file to be absent and its folder to exist.
// Modes 0 and 3 fail with the mode number in the message.
const OpenCase kOpenCases[] = {
    {"mode1_existing", 1, "existing", 1, DbConnection_C::STATE_OPEN, nullptr},
    {"mode4_existing", 4, "existing", 1, DbConnection_C::STATE_OPEN, nullptr},
    {"mode2_new", 2, "missing", 1, DbConnection_C::STATE_OPEN, nullptr},
    {"mode1_missing", 1, "missing", 0, DbConnection_C::STATE_FAILED, u"file %s does not exist, fail to open."},
    {"mode4_missing", 4, "missing", 0, DbConnection_C::STATE_FAILED, u"file %s does not exist, fail to open."},
    {"mode1_folder", 1, "folder", 0, DbConnection_C::STATE_FAILED, u"file %s does not exist, fail to open."},
    {"mode2_existing", 2, "existing", 0, DbConnection_C::STATE_FAILED, u"file %s already exist, fail to create."},
    {"mode2_nofolder", 2, "nofolder", 0, DbConnection_C::STATE_FAILED, u"fail to open file %s."},
    {"mode3", 3, "existing", 0, DbConnection_C::STATE_FAILED, u"unknow open mode (%d)"},
    {"mode0", 0, "existing", 0, DbConnection_C::STATE_FAILED, u"unknow open mode (%d)"},
};

// Lets gtest print a case by its label instead of dumping the struct's bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.label; }

class DbConnectionOpenTest : public DbConnectionTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DbConnectionOpenTest, ResultStateAndErrorText) {
    const OpenCase& c = GetParam();
    // Maps the file kind to a path. Any other name, here nofolder, falls through to a path inside
    // a folder that does not exist.
    std::string file = std::string(c.file) == "existing" ? existing
                       : std::string(c.file) == "missing" ? missing
                       : std::string(c.file) == "folder"  ? folder
                                                          : folder + "/no/such/folder.db";
    std::u16string path = ToU16(file);
    // Snapshot of the sample taken before the open and compared at the end, so no mode, even a
    // failing one, may alter it.
    std::string before = ReadFile(existing);

    DbConnection_C conn(path.c_str(), static_cast<DbOpenMode>(c.mode));
    EXPECT_EQ(conn.Open(), c.result);
    EXPECT_EQ(conn.state, c.state);
    EXPECT_EQ(conn.statementState, DbConnection_C::STMT_NONE);
    if (c.error) {
        bwString expected;
        // Only the unknown-mode message carries %d, so the format argument is the mode there and
        // the UTF-16 path otherwise. For example, mode 3 expects "unknow open mode (3)".
        if (U16(c.error).find(u"%d") != std::u16string::npos)
            expected.Format(c.error, c.mode);
        else
            expected.Format(c.error, path.c_str());
        EXPECT_EQ(U16(conn.lastError.GetText()), U16(expected.GetText()));
        // A failed open must leave no SQLite handle behind.
        EXPECT_EQ(conn.db, nullptr);
    } else {
        EXPECT_EQ(conn.lastError.GetLength(), 0);
        EXPECT_NE(conn.db, nullptr);
    }
    // A failed open creates nothing, and no mode changes an existing file.
    if (c.result == 0 && file != existing && file != folder) {
        EXPECT_FALSE(FileExists(file));
    }
    EXPECT_EQ(ReadFile(existing), before);
}

// The name generator uses each label as the test name, so labels must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, DbConnectionOpenTest, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.label; });

TEST_F(DbConnectionTest, ReadModesNeverWriteTheFile) {
    std::string before = ReadFile(existing);
    // Both read modes open the same sample. Each pass's connection is destroyed at the end of the
    // loop body, before the next one opens.
    for (DbOpenMode mode : {DB_OPEN_EXISTING, DB_OPEN_NO_CATALOGUE}) {
        std::u16string path = ToU16(existing);
        DbConnection_C conn(path.c_str(), mode);
        ASSERT_EQ(conn.Open(), 1);
        // hasRow starts true, so the check after the failing step shows that Step clears it on
        // failure.
        bool hasRow = true;
        // Both compile; the file refuses the change when it is run.
        ASSERT_EQ(conn.Prepare(u"INSERT INTO t VALUES(3, 'x', 0, 0)"), 1);
        EXPECT_EQ(conn.Step(&hasRow), 0);
        EXPECT_FALSE(hasRow);
        EXPECT_EQ(conn.Finalize(), 1);
        ASSERT_EQ(conn.Prepare(u"CREATE TABLE u (a INT)"), 1);
        EXPECT_EQ(conn.Step(&hasRow), 0);
        EXPECT_EQ(conn.Finalize(), 1);
        EXPECT_EQ(conn.Close(), 1);
    }
    EXPECT_EQ(ReadFile(existing), before);
    // A leftover rollback journal next to the file would show that a write had begun.
    EXPECT_FALSE(FileExists(existing + "-journal"));
}

TEST_F(DbConnectionTest, CreateModeWritesANewFileWithSynchronousOff) {
    std::u16string path = ToU16(missing);
    {
        DbConnection_C conn(path.c_str(), DB_OPEN_CREATE);
        ASSERT_EQ(conn.Open(), 1);
        bool hasRow = false;
        ASSERT_EQ(conn.Prepare(u"PRAGMA synchronous"), 1);
        ASSERT_EQ(conn.Step(&hasRow), 1);
        ASSERT_TRUE(hasRow);
        EXPECT_EQ(conn.ColumnInt(1), 0);  // OFF
        ASSERT_EQ(conn.Prepare(u"CREATE TABLE w (fID INT PRIMARY KEY)"), 1);
        // Step on CREATE TABLE returns 1 even though the statement yields no row.
        ASSERT_EQ(conn.Step(&hasRow), 1);
        // Close succeeds while the CREATE statement is still held, so Close itself finalizes it.
        EXPECT_EQ(conn.Close(), 1);
    }
    EXPECT_TRUE(FileExists(missing));
    // A second connection, in read mode, shows the table reached the file after the first
    // connection closed.
    DbConnection_C reader(path.c_str(), DB_OPEN_EXISTING);
    ASSERT_EQ(reader.Open(), 1);
    bool hasRow = false;
    ASSERT_EQ(reader.Prepare(u"SELECT count(*) FROM w"), 1);
    ASSERT_EQ(reader.Step(&hasRow), 1);
    EXPECT_TRUE(hasRow);
}

TEST_F(DbConnectionTest, SecondOpenIsRefusedAndLeavesTheConnectionUsable) {
    std::u16string path = ToU16(existing);
    DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
    ASSERT_EQ(conn.Open(), 1);
    // Opening an open connection fails with the "has been opened" text, but the state stays OPEN
    // and the handle stays usable, as the query after it shows.
    EXPECT_EQ(conn.Open(), 0);
    bwString expected;
    expected.Format(u"file %s has been opened, and failed.", path.c_str());
    EXPECT_EQ(U16(conn.lastError.GetText()), U16(expected.GetText()));
    EXPECT_EQ(conn.state, DbConnection_C::STATE_OPEN);
    bool hasRow = false;
    ASSERT_EQ(conn.Prepare(u"SELECT fNum FROM t"), 1);
    ASSERT_EQ(conn.Step(&hasRow), 1);
    EXPECT_EQ(conn.ColumnInt(1), 7);
}

TEST_F(DbConnectionTest, FailedConnectionRefusesEverything) {
    std::u16string path = ToU16(missing);
    DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
    ASSERT_EQ(conn.Open(), 0);
    // Zero-initialized, so the final flags check shows that no refused call touched the record.
    DbRecord record{};
    bool hasRow = true;
    // Once the state is FAILED, every call returns 0, or null for ColumnText. The error text ends
    // up as the "has been opened" message rather than the first "does not exist" one.
    EXPECT_EQ(conn.Open(), 0);
    EXPECT_EQ(conn.Prepare(u"SELECT 1"), 0);
    EXPECT_EQ(conn.Step(&hasRow), 0);
    EXPECT_TRUE(hasRow);  // not written
    EXPECT_EQ(conn.Finalize(), 0);
    EXPECT_EQ(conn.OpenRecordCursor(&record, u"SELECT 1"), 0);
    EXPECT_EQ(conn.BindInt(1, 1), 0);
    EXPECT_EQ(conn.ColumnText(1), nullptr);
    EXPECT_EQ(conn.Close(), 0);
    EXPECT_EQ(conn.state, DbConnection_C::STATE_FAILED);
    bwString expected;
    expected.Format(u"file %s has been opened, and failed.", path.c_str());
    EXPECT_EQ(U16(conn.lastError.GetText()), U16(expected.GetText()));
    EXPECT_EQ(record.flags, 0);
}

// ---- The two state machines ----

enum class Op { Open, Close, Prepare, Step, Finalize, Cursor, BindInt, ColumnInt };

// One row of the lifecycle table: the call, its SQL when it takes one, and the result, connection
// state and statement state that must follow it.
struct Call {
    Op op;
    const char16_t* sql;  // Prepare, Cursor
    int result;
    uint8_t state;
    uint8_t statementState;
    int hasRow;  // Step: expected row flag; -1 not checked
};

// Short aliases keep the table rows readable.
constexpr uint8_t CLOSED = DbConnection_C::STATE_CLOSED;
constexpr uint8_t OPEN = DbConnection_C::STATE_OPEN;
constexpr uint8_t NONE = DbConnection_C::STMT_NONE;
constexpr uint8_t PREPARED = DbConnection_C::STMT_PREPARED;
constexpr uint8_t STEPPED = DbConnection_C::STMT_STEPPED;

const char16_t* const kSelect = u"SELECT fNum FROM t ORDER BY fID";
// This query yields only fNum -3, so a read tells it apart from kSelect, whose first row gives 7.
const char16_t* const kSelectOne = u"SELECT fNum FROM t WHERE fID=2";
// Compiles, then fails when run (integer overflow).
const char16_t* const kFailsOnStep = u"SELECT abs(-9223372036854775807 - 1)";

// Walked in order against one connection, so each row depends on the rows before it. First come
// refusals while closed, then refusals while open with no statement, then bad SQL (a null or empty
// text, only a comment, an unknown table) that leaves no statement. A second Prepare is refused
// while one is only prepared, but accepted once that one has stepped. A failing step stays
// prepared, and cursors step at once. The table ends with a close, a refused second close and a
// reopen.
const Call kLifecycle[] = {
    {Op::Prepare, kSelect, 0, CLOSED, NONE, -1},
    {Op::Step, nullptr, 0, CLOSED, NONE, -1},
    {Op::Close, nullptr, 0, CLOSED, NONE, -1},
    {Op::Open, nullptr, 1, OPEN, NONE, -1},
    {Op::Step, nullptr, 0, OPEN, NONE, -1},
    {Op::Finalize, nullptr, 0, OPEN, NONE, -1},
    {Op::ColumnInt, nullptr, 0, OPEN, NONE, -1},
    {Op::Prepare, nullptr, 0, OPEN, NONE, -1},
    {Op::Prepare, u"SELECT nonsense FROM nowhere", 0, OPEN, NONE, -1},
    {Op::Prepare, u"", 0, OPEN, NONE, -1},
    {Op::Prepare, u"-- only a comment", 0, OPEN, NONE, -1},
    {Op::Prepare, kSelect, 1, OPEN, PREPARED, -1},
    {Op::Prepare, kSelectOne, 0, OPEN, PREPARED, -1},  // the first statement stays
    {Op::Cursor, kSelectOne, 0, OPEN, PREPARED, -1},
    {Op::ColumnInt, nullptr, 0, OPEN, PREPARED, -1},  // no row before a step
    {Op::Step, nullptr, 1, OPEN, STEPPED, 1},
    {Op::ColumnInt, nullptr, 7, OPEN, STEPPED, -1},  // so it is still kSelect
    {Op::Step, nullptr, 1, OPEN, STEPPED, 1},
    {Op::ColumnInt, nullptr, -3, OPEN, STEPPED, -1},
    {Op::Step, nullptr, 1, OPEN, STEPPED, 0},
    {Op::ColumnInt, nullptr, 0, OPEN, STEPPED, -1},
    {Op::BindInt, nullptr, 0, OPEN, STEPPED, -1},
    {Op::Prepare, kSelectOne, 1, OPEN, PREPARED, -1},  // finalizes the stepped one
    {Op::Step, nullptr, 1, OPEN, STEPPED, 1},
    {Op::ColumnInt, nullptr, -3, OPEN, STEPPED, -1},
    {Op::Finalize, nullptr, 1, OPEN, NONE, -1},
    {Op::Finalize, nullptr, 0, OPEN, NONE, -1},
    {Op::Prepare, kFailsOnStep, 1, OPEN, PREPARED, -1},
    {Op::Step, nullptr, 0, OPEN, PREPARED, 0},  // a failed step stays prepared
    {Op::Prepare, kSelect, 0, OPEN, PREPARED, -1},
    {Op::Finalize, nullptr, 1, OPEN, NONE, -1},
    {Op::Cursor, kSelectOne, 1, OPEN, STEPPED, -1},
    {Op::ColumnInt, nullptr, -3, OPEN, STEPPED, -1},
    {Op::Cursor, kFailsOnStep, 0, OPEN, NONE, -1},  // not left prepared
    {Op::Prepare, kSelect, 1, OPEN, PREPARED, -1},
    {Op::Close, nullptr, 1, CLOSED, NONE, -1},
    {Op::Close, nullptr, 0, CLOSED, NONE, -1},
    {Op::Prepare, kSelect, 0, CLOSED, NONE, -1},
    {Op::Open, nullptr, 1, OPEN, NONE, -1},  // a closed connection opens again
    {Op::Cursor, kSelect, 1, OPEN, STEPPED, -1},
    {Op::Close, nullptr, 1, CLOSED, NONE, -1},
};

TEST_F(DbConnectionTest, StateMachinesFollowTheTableOfCalls) {
    std::u16string path = ToU16(existing);
    DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
    // One record serves every Cursor row. Its flags are not checked in this test.
    DbRecord record{};
    int row = 0;
    for (const Call& call : kLifecycle) {
        // The trace names the failing row by its index, counted from 0.
        SCOPED_TRACE(::testing::Message() << "row " << row++);
        bool hasRow = false;
        // No row expects -99, so a call left out of the switch would fail the result check.
        int result = -99;
        switch (call.op) {
        case Op::Open: result = conn.Open(); break;
        case Op::Close: result = conn.Close(); break;
        case Op::Prepare: result = conn.Prepare(call.sql); break;
        case Op::Step: result = conn.Step(&hasRow); break;
        case Op::Finalize: result = conn.Finalize(); break;
        case Op::Cursor: result = conn.OpenRecordCursor(&record, call.sql); break;
        case Op::BindInt: result = conn.BindInt(1, 5); break;
        case Op::ColumnInt: result = conn.ColumnInt(1); break;
        }
        EXPECT_EQ(result, call.result);
        EXPECT_EQ(conn.state, call.state);
        EXPECT_EQ(conn.statementState, call.statementState);
        // The pointer must be non-null exactly when the state is PREPARED or STEPPED, which keeps
        // the field and the handle in step.
        EXPECT_EQ(conn.statement != nullptr, call.statementState != NONE);
        // Only Step writes hasRow. For every other row the local stays false and is not compared.
        if (call.hasRow >= 0) {
            EXPECT_EQ(hasRow, call.hasRow == 1);
        }
    }
}

// ---- The record cursor ----

TEST_F(DbConnectionTest, FinalizingTheCursorStatementMarksTheBoundRecord) {
    std::u16string path = ToU16(existing);
    DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
    ASSERT_EQ(conn.Open(), 1);
    DbRecord first{};
    DbRecord second{};

    // OpenRecordCursor prepares and steps in one call and binds the record to the connection. That
    // is why the row is read below without any Step.
    ASSERT_EQ(conn.OpenRecordCursor(&first, u"SELECT fName FROM t WHERE fID=1"), 1);
    EXPECT_EQ(conn.boundRecord, &first);
    EXPECT_EQ(first.flags, 0);
    EXPECT_EQ(U16(conn.ColumnText(1)), U16(kFirstName));

    // The next cursor finalizes the first statement: only its record is marked.
    ASSERT_EQ(conn.OpenRecordCursor(&second, u"SELECT fName FROM t WHERE fID=2"), 1);
    EXPECT_EQ(first.flags, DBRECORD_NOT_IN_MEMORY);
    EXPECT_EQ(second.flags, 0);
    EXPECT_EQ(U16(conn.ColumnText(1)), U16(kSecondName));

    // Any other statement ends the cursor as well; a further Finalize changes nothing.
    second.flags = 0x01;
    ASSERT_EQ(conn.Prepare(u"SELECT 1"), 1);
    EXPECT_EQ(second.flags, 0x01 | DBRECORD_NOT_IN_MEMORY);
    // The statement from Prepare is not a cursor, so finalizing it leaves the old record as it
    // was.
    EXPECT_EQ(conn.Finalize(), 1);
    EXPECT_EQ(second.flags, 0x01 | DBRECORD_NOT_IN_MEMORY);
}

TEST_F(DbConnectionTest, CursorOnNoRowBindsAndReadsNothing) {
    std::u16string path = ToU16(existing);
    DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
    ASSERT_EQ(conn.Open(), 1);
    DbRecord record{};
    // A cursor over no row still returns 1 and binds the record. Column reads then give null, 0
    // and 0.0.
    ASSERT_EQ(conn.OpenRecordCursor(&record, u"SELECT fName, fNum, fVal FROM t WHERE fID=99"), 1);
    EXPECT_EQ(conn.boundRecord, &record);
    EXPECT_EQ(conn.ColumnText(1), nullptr);
    EXPECT_EQ(conn.ColumnInt(2), 0);
    EXPECT_EQ(conn.ColumnDouble(3), 0.0);
}

TEST_F(DbConnectionTest, CursorWhoseStepFailsLeavesTheConnectionUsable) {
    std::u16string path = ToU16(existing);
    DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
    ASSERT_EQ(conn.Open(), 1);
    DbRecord bound{};
    DbRecord failing{};
    ASSERT_EQ(conn.OpenRecordCursor(&bound, u"SELECT fName FROM t WHERE fID=1"), 1);

    // The step fails, so the new statement is finalized and the failing record is never bound. The
    // earlier cursor's statement is ended all the same, marking its record, while boundRecord
    // still points at it.
    EXPECT_EQ(conn.OpenRecordCursor(&failing, kFailsOnStep), 0);
    EXPECT_EQ(conn.statementState, DbConnection_C::STMT_NONE);
    EXPECT_EQ(conn.boundRecord, &bound);  // the failing record is not bound
    EXPECT_EQ(failing.flags, 0);
    EXPECT_EQ(bound.flags, DBRECORD_NOT_IN_MEMORY);

    // Both a plain query and a new cursor go through afterwards.
    ASSERT_EQ(conn.OpenRecordCursor(&failing, u"SELECT fName FROM t WHERE fID=2"), 1);
    EXPECT_EQ(U16(conn.ColumnText(1)), U16(kSecondName));
    bool hasRow = false;
    ASSERT_EQ(conn.Prepare(u"SELECT fNum FROM t WHERE fID=1"), 1);
    ASSERT_EQ(conn.Step(&hasRow), 1);
    EXPECT_EQ(conn.ColumnInt(1), 7);
}

// ---- Column reads ----

TEST_F(DbConnectionTest, ColumnsAreNumberedFromOneAndTextIsUtf16) {
    std::u16string path = ToU16(existing);
    DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
    ASSERT_EQ(conn.Open(), 1);
    bool hasRow = false;
    ASSERT_EQ(conn.Prepare(u"SELECT * FROM t ORDER BY fID"), 1);
    // Before the first step there is no row, so reads give null and 0.0 rather than data.
    EXPECT_EQ(conn.ColumnText(2), nullptr);
    EXPECT_EQ(conn.ColumnDouble(4), 0.0);

    ASSERT_EQ(conn.Step(&hasRow), 1);
    ASSERT_TRUE(hasRow);
    EXPECT_EQ(conn.ColumnInt(1), 1);
    EXPECT_EQ(U16(conn.ColumnText(2)), U16(kFirstName));
    EXPECT_EQ(conn.ColumnInt(3), 7);
    EXPECT_EQ(conn.ColumnDouble(4), 2.5);
    // An integer column read as text comes back converted, here as "1".
    EXPECT_EQ(U16(conn.ColumnText(1)), u"1");

    ASSERT_EQ(conn.Step(&hasRow), 1);
    ASSERT_TRUE(hasRow);
    EXPECT_EQ(U16(conn.ColumnText(2)), U16(kSecondName));
    EXPECT_EQ(conn.ColumnInt(3), -3);
    EXPECT_EQ(conn.ColumnDouble(4), 0.25);
    // Out of range on either side: nothing, not a crash.
    EXPECT_EQ(conn.ColumnText(0), nullptr);
    EXPECT_EQ(conn.ColumnInt(5), 0);
}

// ---- Binds ----

TEST_F(DbConnectionTest, BindsReportSQLiteResult) {
    std::u16string path = ToU16(missing);
    DbConnection_C conn(path.c_str(), DB_OPEN_CREATE);
    ASSERT_EQ(conn.Open(), 1);
    bool hasRow = false;
    ASSERT_EQ(conn.Prepare(u"CREATE TABLE b (fID INT PRIMARY KEY, fName TEXT, fNum INT, fVal DOUBLE)"), 1);
    ASSERT_EQ(conn.Step(&hasRow), 1);
    EXPECT_EQ(conn.BindInt(1, 1), 0);  // only a prepared statement takes values

    ASSERT_EQ(conn.Prepare(u"INSERT INTO b VALUES(?, ?, ?, ?)"), 1);
    struct BindCase {
        const char* label;
        int result;
        // A plain function pointer; the captureless lambdas below convert to it.
        int (*bind)(DbConnection_C&);
    } cases[] = {
        {"int", 1, [](DbConnection_C& c) { return c.BindInt(1, 42); }},
        {"null text", 0, [](DbConnection_C& c) { return c.BindText(2, nullptr); }},
        {"text", 1, [](DbConnection_C& c) { return c.BindText(2, kFirstName); }},
        {"int", 1, [](DbConnection_C& c) { return c.BindInt(3, -8); }},
        {"double", 1, [](DbConnection_C& c) { return c.BindDouble(4, 1.75); }},
        {"int before the first", 0, [](DbConnection_C& c) { return c.BindInt(0, 1); }},
        {"int past the last", 0, [](DbConnection_C& c) { return c.BindInt(5, 1); }},
        {"double past the last", 0, [](DbConnection_C& c) { return c.BindDouble(5, 1.0); }},
        {"text past the last", 0, [](DbConnection_C& c) { return c.BindText(5, u"x"); }},
    };
    // The refused binds leave the four values set earlier in place, as the read-back below
    // confirms.
    for (const BindCase& c : cases) EXPECT_EQ(c.bind(conn), c.result) << c.label;
    ASSERT_EQ(conn.Step(&hasRow), 1);
    // Once stepped, the statement takes no further binds, whether int or text.
    EXPECT_EQ(conn.BindInt(1, 2), 0);
    EXPECT_EQ(conn.BindText(2, u"y"), 0);

    // Prepare is accepted here because the insert has already stepped.
    ASSERT_EQ(conn.Prepare(u"SELECT * FROM b"), 1);
    ASSERT_EQ(conn.Step(&hasRow), 1);
    ASSERT_TRUE(hasRow);
    EXPECT_EQ(conn.ColumnInt(1), 42);
    EXPECT_EQ(U16(conn.ColumnText(2)), U16(kFirstName));
    EXPECT_EQ(conn.ColumnInt(3), -8);
    EXPECT_EQ(conn.ColumnDouble(4), 1.75);
}

// ---- Close ----

TEST_F(DbConnectionTest, CloseFinalizesWithoutMarkingTheRecord) {
    std::u16string path = ToU16(existing);
    DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
    ASSERT_EQ(conn.Open(), 1);
    DbRecord record{};
    ASSERT_EQ(conn.OpenRecordCursor(&record, u"SELECT fName FROM t"), 1);
    // Close finalizes the cursor's statement and unbinds the record but does not mark it, unlike
    // Prepare or a new cursor.
    EXPECT_EQ(conn.Close(), 1);
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(conn.boundRecord, nullptr);
    EXPECT_EQ(conn.statement, nullptr);
    EXPECT_EQ(conn.db, nullptr);
    EXPECT_EQ(conn.state, DbConnection_C::STATE_CLOSED);
}

TEST_F(DbConnectionTest, BusyCloseStaysOpenAndTheDestructorStillCloses) {
    std::u16string path = ToU16(existing);
    sqlite3_stmt* foreign = nullptr;
    {
        DbConnection_C conn(path.c_str(), DB_OPEN_EXISTING);
        ASSERT_EQ(conn.Open(), 1);
        // A statement the connection does not know keeps the handle busy.
        ASSERT_EQ(sqlite3_prepare_v2(conn.db, "SELECT 1", -1, &foreign, nullptr), SQLITE_OK);
        // SQLite will not close a handle with an unfinalized statement, so Close returns 0 and the
        // connection stays open and usable.
        EXPECT_EQ(conn.Close(), 0);
        EXPECT_EQ(conn.state, DbConnection_C::STATE_OPEN);
        bool hasRow = false;
        ASSERT_EQ(conn.Prepare(u"SELECT fNum FROM t"), 1);
        ASSERT_EQ(conn.Step(&hasRow), 1);
        EXPECT_EQ(conn.ColumnInt(1), 7);
    }
    // The handle lives on only for this statement; finalizing it frees the
    // handle, which the leak checker would otherwise report at exit.
    EXPECT_EQ(sqlite3_step(foreign), SQLITE_ROW);
    EXPECT_EQ(sqlite3_finalize(foreign), SQLITE_OK);
}

// Texts as the file stores them: SQLite's UTF-16 reading would hand bad bytes over as U+FFFD and
// a NUL would end the text early, so the check looks at the stored bytes, in a file of each
// encoding.
TEST_F(DbConnectionTest, CheckedTextTellsBadBytesAndNulInEveryEncoding) {
    using C = DbConnection_C;
    // Each case fills only the field its file needs: bytes for the UTF-8 file, units for the two
    // UTF-16 files.
    struct Case {
        std::string bytes;  // UTF-8 file: the stored bytes
        std::u16string units;  // UTF-16 files: the stored units
        C::TextCheck check;
    };
    // The same text as kFirstName, kept as UTF-16 units for the wide files.
    const std::u16string sound = u"K\u00e5re \u20ac \U0001F35C";
    const Case utf8[] = {
        {"K\xc3\xa5re \xe2\x82\xac \xf0\x9f\x8d\x9c", u"", C::TEXT_SOUND},
        {"", u"", C::TEXT_SOUND},
        {"a\xff", u"", C::TEXT_BAD_UTF8},              // never a UTF-8 byte
        {"\x80" "a", u"", C::TEXT_BAD_UTF8},           // a continuation byte alone
        {"\xc0\xaf", u"", C::TEXT_BAD_UTF8},          // overlong '/'
        {"\xe0\x80\xaf", u"", C::TEXT_BAD_UTF8},      // overlong in three bytes
        {"\xed\xa0\x80", u"", C::TEXT_BAD_UTF8},      // a surrogate
        {"\xf4\x90\x80\x80", u"", C::TEXT_BAD_UTF8},  // past U+10FFFF
        {"ab\xe2\x82", u"", C::TEXT_BAD_UTF8},         // cut inside a character
        {std::string("a\0b", 3), u"", C::TEXT_HAS_NUL},
    };
    // Lone surrogates cannot be written in a u"" literal, so these strings are built from raw unit
    // values.
    const Case utf16[] = {
        {"", sound, C::TEXT_SOUND},
        {"", std::u16string{0xD800, u'a'}, C::TEXT_BAD_UTF16},  // high surrogate without its pair
        {"", std::u16string{0xDC00}, C::TEXT_BAD_UTF16},        // low surrogate alone
        {"", std::u16string{u'a', 0xD83C}, C::TEXT_BAD_UTF16},  // the pair cut at the end
        {"", std::u16string{u'a', 0, u'b'}, C::TEXT_HAS_NUL},
    };
    for (const char* encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding);
        // Both UTF-16 byte orders take the UTF-16 cases.
        bool wide = std::string(encoding) != "UTF-8";
        std::string path = folder + "/" + encoding + ".db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string pragma = std::string("PRAGMA encoding = '") + encoding + "'; CREATE TABLE t (fText TEXT)";
        ASSERT_EQ(sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?)", -1, &insert, nullptr), SQLITE_OK);
        // Copies whichever array fits the encoding into a vector, so the same loops serve both.
        std::vector<Case> cases(wide ? std::begin(utf16) : std::begin(utf8), wide ? std::end(utf16) : std::end(utf8));
        for (const Case& c : cases) {
            if (wide)
                sqlite3_bind_text16(insert, 1, c.units.data(), static_cast<int>(c.units.size() * 2), SQLITE_STATIC);
            else
                sqlite3_bind_text(insert, 1, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_STATIC);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);

        std::u16string path16 = ToU16(path);
        DbConnection_C conn(path16.c_str(), DB_OPEN_EXISTING);
        ASSERT_EQ(conn.Open(), 1);
        ASSERT_EQ(conn.Prepare(u"SELECT fText FROM t"), 1);
        for (size_t i = 0; i < cases.size(); i++) {
            SCOPED_TRACE(i);
            bool hasRow = false;
            ASSERT_EQ(conn.Step(&hasRow), 1);
            ASSERT_TRUE(hasRow);
            // units starts at 99 and kind at NULL, so a call that failed to write them would fail
            // the checks below.
            size_t units = 99;
            C::TextCheck check = C::TEXT_SOUND;
            C::ColumnKind kind = C::COLUMN_NULL;
            // Returns the text along with its length in units, because text holding a NUL cannot
            // rely on a terminator. check tells sound text from bad encoding or an embedded NUL,
            // and kind names the column's type.
            const char16_t* text = conn.ColumnCheckedText(1, &units, &check, &kind);
            EXPECT_EQ(kind, C::COLUMN_TEXT);
            EXPECT_EQ(check, cases[i].check);
            // Text is compared only for sound rows; for bad rows only the verdict is checked. The
            // UTF-8 expectation is the stored bytes converted by the test's own helper.
            if (cases[i].check == C::TEXT_SOUND) {
                std::u16string expected = wide ? cases[i].units : ToU16(cases[i].bytes);
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(std::u16string(text, units), expected);
            }
        }
        // Finalizes the statement before conn goes out of scope at the end of each pass.
        conn.Finalize();
    }
}

}  // namespace
