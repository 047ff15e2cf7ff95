/*
 * Wraps one SQLite handle and at most one statement. Open moves state from CLOSED to OPEN or
 * FAILED and refuses any state but CLOSED, so a failed connection is not tried again. A statement
 * goes from NONE through Prepare to PREPARED, through Step to STEPPED, and through Finalize back
 * to NONE. Binds work only in PREPARED and column reads only in STEPPED. Column numbers are
 * 1-based and are shifted to SQLite's 0-based index. A record bound by OpenRecordCursor is flagged
 * not in memory when its statement is finalized, since its texts came from that statement.
 */
#include "DbConnection.h"

#include <cstdlib>
#include <cstring>

#include <sqlite3.h>

#include "bwSys.h"

DbConnection_C::DbConnection_C(const char16_t* path, DbOpenMode mode)
    : openMode(mode), path(bwWcsDup(path)) {}

DbConnection_C::~DbConnection_C() {
    // Close fails only on SQLITE_BUSY, which leaves db set and the state OPEN; this branch then
    // hands that handle over.
    if (state == STATE_OPEN && !Close()) {
        // Close met a statement that is not ours. Hand the handle to SQLite,
        // which frees it as soon as that statement is finalized.
        sqlite3_close_v2(db);
        db = nullptr;
        state = STATE_CLOSED;
    }
    free(path);
    path = nullptr;
    lastError.Empty();
}

int DbConnection_C::Open() {
    // An open or a failed connection is refused. Only a closed one, whether new or after Close, is
    // opened.
    if (state != STATE_CLOSED) {
        lastError.Format(u"file %s has been opened, and failed.", path);
        return 0;
    }
    bwString file(path);
    // Existence is checked before SQLite is called, so each mode's rule about the file is reported
    // with its own message.
    BOOL exists = file.IsExistingFile();
    int flags = 0;
    switch (openMode) {
    case DB_OPEN_EXISTING:
    case DB_OPEN_NO_CATALOGUE:
        if (!exists) {
            lastError.Format(u"file %s does not exist, fail to open.", path);
            state = STATE_FAILED;
            return 0;
        }
        // The program only reads its data: never write to, nor create, the file.
        flags = SQLITE_OPEN_READONLY;
        break;
    case DB_OPEN_CREATE:
        if (exists) {
            lastError.Format(u"file %s already exist, fail to create.", path);
            state = STATE_FAILED;
            return 0;
        }
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    default:
        lastError.Format(u"unknow open mode (%d)", (int)openMode);
        state = STATE_FAILED;
        return 0;
    }

    // One thread uses a connection: every column read need not take the connection's mutex.
    flags |= SQLITE_OPEN_NOMUTEX;
    char* utf8 = bwUtf16ToUtf8(file.GetText());
    // A path that cannot be converted counts as SQLITE_CANTOPEN and takes the failure path below.
    int result = utf8 ? sqlite3_open_v2(utf8, &db, flags, nullptr) : SQLITE_CANTOPEN;
    free(utf8);
    if (result != SQLITE_OK) {
        // SQLite may hand back a handle even when it fails.
        if (db) sqlite3_close(db);
        db = nullptr;
        lastError.Format(u"fail to open file %s.", path);
        state = STATE_FAILED;
        return 0;
    }
    state = STATE_OPEN;
    if (openMode == DB_OPEN_CREATE) {
        SetSynchronousOff();
        SetCountChangesOff();
    }
    return 1;
}

int DbConnection_C::Close() {
    if (state != STATE_OPEN) return 0;
    // The record keeps its text until the statement goes; closing is not a
    // reason to make it read again.
    boundRecord = nullptr;
    // boundRecord was cleared above, so this Finalize leaves the record's flags alone.
    if (statementState != STMT_NONE) Finalize();
    // On SQLITE_BUSY the handle and STATE_OPEN are kept, so the destructor can still pass the
    // handle to sqlite3_close_v2.
    if (sqlite3_close(db) == SQLITE_BUSY) return 0;
    db = nullptr;
    state = STATE_CLOSED;
    return 1;
}

int DbConnection_C::Prepare(const char16_t* sql) {
    // A statement that is prepared but not yet stepped is never dropped here; the caller must Step
    // or Finalize it first.
    if (!sql || state != STATE_OPEN || statementState == STMT_PREPARED) return 0;
    if (statementState == STMT_STEPPED) Finalize();
    // The unit count times two gives the byte length, without the terminator, that SQLite's UTF-16
    // call takes.
    int bytes = (int)(bwWcsLen(sql) * sizeof(char16_t));
    sqlite3_stmt* compiled = nullptr;
    int result = sqlite3_prepare16_v2(db, sql, bytes, &compiled, nullptr);
    // Text without a statement (empty, or only a comment) compiles to nothing;
    // holding "prepared" without a statement would lock the connection.
    if (result != SQLITE_OK || !compiled) {
        if (compiled) sqlite3_finalize(compiled);
        statement = nullptr;
        statementState = STMT_NONE;
        return 0;
    }
    statement = compiled;
    statementState = STMT_PREPARED;
    return 1;
}

int DbConnection_C::Step(bool* hasRow) {
    // Step works from PREPARED or STEPPED, so repeated calls walk through the rows.
    if (state != STATE_OPEN || statementState == STMT_NONE || !statement) return 0;
    bool row = false;
    int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        row = true;
    } else if (result != SQLITE_DONE) {
        if (hasRow) *hasRow = false;
        return 0;
    }
    // SQLITE_DONE also counts as stepped. A later Prepare then finalizes this statement by itself.
    statementState = STMT_STEPPED;
    if (hasRow) *hasRow = row;
    return 1;
}

int DbConnection_C::Finalize() {
    if (state != STATE_OPEN || statementState == STMT_NONE || !statement) return 0;
    sqlite3_finalize(statement);
    statement = nullptr;
    statementState = STMT_NONE;
    // The bound record's texts pointed into this statement's memory; the flag says they are gone.
    if (boundRecord) boundRecord->flags |= DBRECORD_NOT_IN_MEMORY;
    return 1;
}

int DbConnection_C::OpenRecordCursor(DbRecord* record, const char16_t* sql) {
    // Like Prepare, this refuses while a statement is only prepared, and finalizes one that has
    // been stepped.
    if (!record || state != STATE_OPEN || statementState == STMT_PREPARED) return 0;
    if (statementState == STMT_STEPPED) Finalize();
    if (!Prepare(sql)) return 0;
    bool hasRow = false;
    if (!Step(&hasRow)) {
        // A failed step leaves nothing to read; let the next query through.
        Finalize();
        return 0;
    }
    // hasRow is not checked, so a query that returns no rows still binds the record.
    boundRecord = record;
    return 1;
}

int DbConnection_C::BindInt(int n, int value) {
    if (state != STATE_OPEN || statementState != STMT_PREPARED) return 0;
    return sqlite3_bind_int(statement, n, value) == SQLITE_OK ? 1 : 0;
}

int DbConnection_C::BindDouble(int n, double value) {
    if (state != STATE_OPEN || statementState != STMT_PREPARED) return 0;
    return sqlite3_bind_double(statement, n, value) == SQLITE_OK ? 1 : 0;
}

int DbConnection_C::BindText(int n, const char16_t* text) {
    if (!text || state != STATE_OPEN || statementState != STMT_PREPARED) return 0;
    int bytes = (int)(bwWcsLen(text) * sizeof(char16_t));
    return sqlite3_bind_text16(statement, n, text, bytes, SQLITE_STATIC) == SQLITE_OK ? 1 : 0;
}

int DbConnection_C::ColumnInt(int column) {
    if (state != STATE_OPEN || statementState != STMT_STEPPED) return 0;
    // Column 1 here is SQLite's column 0.
    return sqlite3_column_int(statement, column - 1);
}

double DbConnection_C::ColumnDouble(int column) {
    if (state != STATE_OPEN || statementState != STMT_STEPPED) return 0.0;
    return sqlite3_column_double(statement, column - 1);
}

const char16_t* DbConnection_C::ColumnText(int column) {
    if (state != STATE_OPEN || statementState != STMT_STEPPED) return nullptr;
    // A refused state gives null, and so does a NULL value.
    return static_cast<const char16_t*>(sqlite3_column_text16(statement, column - 1));
}

DbConnection_C::ColumnKind DbConnection_C::ColumnType(int column) {
    // The casts in ColumnType and ColumnNumber rely on these values being equal.
    static_assert(COLUMN_INTEGER == SQLITE_INTEGER && COLUMN_FLOAT == SQLITE_FLOAT && COLUMN_TEXT == SQLITE_TEXT &&
                  COLUMN_BLOB == SQLITE_BLOB && COLUMN_NULL == SQLITE_NULL);
    if (state != STATE_OPEN || statementState != STMT_STEPPED) return COLUMN_NULL;
    return static_cast<ColumnKind>(sqlite3_column_type(statement, column - 1));
}

int64_t DbConnection_C::ColumnInt64(int column) {
    if (state != STATE_OPEN || statementState != STMT_STEPPED) return 0;
    return sqlite3_column_int64(statement, column - 1);
}

DbConnection_C::ColumnKind DbConnection_C::ColumnNumber(int column, int64_t* whole, double* real) {
    *whole = 0;
    *real = 0.0;
    if (state != STATE_OPEN || statementState != STMT_STEPPED) return COLUMN_NULL;
    sqlite3_value* value = sqlite3_column_value(statement, column - 1);
    auto kind = static_cast<ColumnKind>(sqlite3_value_type(value));
    // For a float, whole is SQLite's integer conversion of it; for example 2.7 gives 2.
    if (kind == COLUMN_INTEGER) {
        *whole = sqlite3_value_int64(value);
        *real = static_cast<double>(*whole);
    } else if (kind == COLUMN_FLOAT) {
        *whole = sqlite3_value_int64(value);
        *real = sqlite3_value_double(value);
    }
    // For text, a blob or NULL, both outputs stay 0.
    return kind;
}

const char16_t* DbConnection_C::ColumnCheckedText(int column, size_t* units, TextCheck* check, ColumnKind* kind) {
    *units = 0;
    *check = TEXT_SOUND;
    *kind = COLUMN_NULL;
    if (state != STATE_OPEN || statementState != STMT_STEPPED) return nullptr;
    int i = column - 1;
    sqlite3_value* value = sqlite3_column_value(statement, i);
    *kind = static_cast<ColumnKind>(sqlite3_value_type(value));
    // NULL and a blob give no text; check stays TEXT_SOUND and units stays 0.
    if (*kind == COLUMN_NULL || *kind == COLUMN_BLOB) return nullptr;
    // The value's own encoding, before any reading converts it.
    bool stored16 = *kind == COLUMN_TEXT && sqlite3_value_encoding(value) != SQLITE_UTF8;
    if (*kind == COLUMN_TEXT && !stored16) {
        const char* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
        size_t bytes = static_cast<size_t>(sqlite3_value_bytes(value));
        // A NUL is looked for first, so a text that holds a NUL is reported as such even if its
        // other bytes are also bad UTF-8.
        if (raw && memchr(raw, 0, bytes))
            *check = TEXT_HAS_NUL;
        else if (raw && !bwIsValidUtf8(raw, bytes))
            *check = TEXT_BAD_UTF8;
    }
    // Read through the statement, which also clears a failed allocation of the conversion.
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, i));
    if (!text) return nullptr;
    // This is the byte length of the UTF-16 form without its terminator; 6 bytes give 3 units.
    int bytes16 = sqlite3_value_bytes16(value);
    *units = static_cast<size_t>(bytes16) / 2;
    // A file that stores UTF-16 hands its units over as they are (at most with their bytes swapped).
    if (stored16) {
        // An odd byte count cannot be whole units. A terminator found before units is reached
        // means a NUL inside the text.
        if (bytes16 % 2 != 0 || !bwIsValidUtf16(text, *units))
            *check = TEXT_BAD_UTF16;
        else if (bwWcsLen(text) != *units)
            *check = TEXT_HAS_NUL;
    }
    return text;
}

int DbConnection_C::ColumnCount() {
    if (state != STATE_OPEN || statementState == STMT_NONE || !statement) return 0;
    return sqlite3_column_count(statement);
}

const char* DbConnection_C::ErrorMessage() {
    // Without a handle, either never opened or after a failed open, a fixed text is returned.
    if (!db) return "no database";
    return sqlite3_errmsg(db);
}

int DbConnection_C::RunPragma(const char16_t* sql) {
    if (Prepare(sql)) {
        bool hasRow = false;
        Step(&hasRow);
    }
    return Finalize();
}

int DbConnection_C::SetSynchronousOff() {
    return RunPragma(u"PRAGMA synchronous = OFF;");
}

int DbConnection_C::SetCountChangesOff() {
    return RunPragma(u"PRAGMA count_changes = 0;");
}
