// The one place that talks to SQLite: a database handle and at most one
// statement, guarded by two small state machines. Every operation that does
// not fit the current state is refused with 0.
#pragma once

#include <cstdint>

#include "DbRecord.h"
#include "bwString.h"

struct sqlite3;
struct sqlite3_stmt;

// How a connection opens its file. Other values make Open fail.
enum DbOpenMode : uint8_t {
    DB_OPEN_EXISTING = 1,      // read an existing file
    DB_OPEN_CREATE = 2,        // make a new file; it must not exist yet
    DB_OPEN_NO_CATALOGUE = 4,  // as 1 here; the data store skips its catalogue
};

class DbConnection_C {
public:
    enum State : uint8_t { STATE_CLOSED = 0, STATE_OPEN = 1, STATE_FAILED = 2 };
    enum StatementState : uint8_t { STMT_NONE = 0, STMT_PREPARED = 1, STMT_STEPPED = 2 };
    // What a column of the current row holds, as the file stores it.
    enum ColumnKind : uint8_t { COLUMN_INTEGER = 1, COLUMN_FLOAT = 2, COLUMN_TEXT = 3, COLUMN_BLOB = 4, COLUMN_NULL = 5 };
    // How a text's stored bytes read.
    enum TextCheck : uint8_t { TEXT_SOUND = 0, TEXT_BAD_UTF8 = 1, TEXT_BAD_UTF16 = 2, TEXT_HAS_NUL = 3 };

    DbConnection_C(const char16_t* path, DbOpenMode mode);
    ~DbConnection_C();
    DbConnection_C(const DbConnection_C&) = delete;
    DbConnection_C& operator=(const DbConnection_C&) = delete;

    int Open();
    int Close();

    int Prepare(const char16_t* sql);
    int Step(bool* hasRow);
    int Finalize();
    // Prepare and one Step, then ties the record to the statement: the record
    // borrows texts that live only as long as the statement does.
    int OpenRecordCursor(DbRecord* record, const char16_t* sql);

    // Parameters are numbered from 1. A bound text is not copied: it must
    // stay valid until the statement is finalized.
    int BindInt(int n, int value);
    int BindDouble(int n, double value);
    int BindText(int n, const char16_t* text);

    // Columns are numbered from 1. A text belongs to SQLite and lives until
    // the next Step or Finalize.
    int ColumnInt(int column);
    double ColumnDouble(int column);
    const char16_t* ColumnText(int column);
    // COLUMN_NULL without a current row.
    ColumnKind ColumnType(int column);
    // The whole 64-bit value, where ColumnInt keeps only the low 32 bits.
    int64_t ColumnInt64(int column);
    // What the column holds and, when that is a number, its value both ways: one look-up where
    // ColumnType and a read would take two.
    ColumnKind ColumnNumber(int column, int64_t* whole, double* real);
    // The column as UTF-16 text with its length in units, and how the bytes that the file stores
    // read: SQLite's UTF-16 reading turns bad bytes into U+FFFD, and a NUL in the text ends it
    // early for anyone who looks for the terminator, so the check looks at the stored bytes.
    // kind receives what the column holds; NULL and a blob give no text.
    const char16_t* ColumnCheckedText(int column, size_t* units, TextCheck* check, ColumnKind* kind);
    // Columns of the prepared or stepped statement; 0 without one.
    int ColumnCount();
    // SQLite's text for the last failure on this connection (UTF-8, SQLite's own).
    const char* ErrorMessage();

    int SetSynchronousOff();
    int SetCountChangesOff();

    uint8_t state = STATE_CLOSED;
    uint8_t openMode;
    uint8_t statementState = STMT_NONE;
    char16_t* path;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    DbRecord* boundRecord = nullptr;  // not owned
    bwString lastError;               // text of the last failure of Open

private:
    int RunPragma(const char16_t* sql);
};
