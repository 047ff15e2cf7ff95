/*
 * Writes a builder store's tables and its catalogue table into SQLite files through the store's
 * connections. WriteGuideTables opens a transaction on three connections, lets each table
 * descriptor create its table and insert its cached records, then ends the transactions.
 * GetCatalogueRows fills one row per descriptor, which WriteCatalogue inserts with bound values
 * into a table on the TABLE_TAGTYPE connection.
 */
#include "GuideWriter.h"

#include <sqlite3.h>

#include "GuideDB.h"
#include "Schema.h"
#include "bwString.h"

namespace {

// Runs one statement without parameters.
BOOL Run(DbConnection_C* connection, const char16_t* sql) {
    if (!connection || !connection->Prepare(sql)) return FALSE;
    bool hasRow = false;
    int stepped = connection->Step(&hasRow);
    // Finalize runs even after a failed step, so the connection is free for its next Prepare.
    connection->Finalize();
    return stepped ? TRUE : FALSE;
}

}  // namespace

BOOL WriteGuideTables(GuideDBBase_C* builder) {
    if (!builder) return FALSE;
    DbConnection_C* files[] = {builder->GetConnection(TABLE_TAGTYPE), builder->GetConnection(TABLE_XMLTXT),
                               builder->GetConnection(TABLE_FOOD)};
    for (DbConnection_C* connection : files) {
        if (!connection) return FALSE;
    }
    // ok is re-read for each file when ending the transactions: a failed COMMIT on one file turns
    // the later files' ending into ROLLBACK.
    BOOL ok = TRUE;
    // One transaction per file: thousands of rows are written in a moment.
    for (DbConnection_C* connection : files) ok &= Run(connection, u"BEGIN");
    for (TableDesc& desc : builder->tables) {
        // A descriptor without cache or functions, or whose table cannot be created, marks
        // failure, but the remaining tables are still written.
        if (!desc.cache || !desc.CreateTable || !desc.Insert || !desc.CreateTable()) {
            ok = FALSE;
            continue;
        }
        for (DbRecord* record = desc.cache->GetFirst(); record; record = record->next) {
            if (!desc.Insert(record)) ok = FALSE;
        }
    }
    // A failed file is rolled back rather than left half written.
    for (DbConnection_C* connection : files) ok &= Run(connection, ok ? u"COMMIT" : u"ROLLBACK");
    return ok;
}

size_t GetCatalogueRows(GuideDBBase_C* builder, CatalogueRow* rows) {
    if (!builder || !rows) return 0;
    size_t n = 0;
    for (TableDesc& desc : builder->tables) {
        rows[n].tableId = desc.tableId;
        rows[n].name = GuideDBBase_C::TableName(desc.tableId);
        // A table without a cache is listed with count 0.
        rows[n].count = desc.cache ? desc.cache->GetCount() : 0;
        n++;
    }
    return n;
}

BOOL WriteCatalogue(GuideDBBase_C* builder, const CatalogueRow* rows, size_t count) {
    if (!builder || (count && !rows)) return FALSE;
    const char16_t* baseName = builder->paths.baseName.GetText();
    // The base name is pasted into the SQL text as the table name.
    if (!IsPlainIdentifier(baseName)) return FALSE;
    DbConnection_C* connection = builder->GetConnection(TABLE_TAGTYPE);
    if (!connection) return FALSE;

    const bwString create = CreateTableSql(CatalogueSchema(), baseName);
    if (!Run(connection, create.GetText())) return FALSE;
    const bwString sql = InsertSql(CatalogueSchema(), baseName);
    BOOL ok = Run(connection, u"BEGIN");
    // The insert is prepared anew for each row because Finalize discards it; the loop stops at the
    // first failure.
    for (size_t i = 0; ok && i < count; i++) {
        if (!connection->Prepare(sql.GetText())) {
            ok = FALSE;
            break;
        }
        // The connection binds 32-bit integers only; counts are 64-bit.
        ok = sqlite3_bind_int64(connection->statement, CatalogueColumn::TABLE_ID, rows[i].tableId) == SQLITE_OK &&
             (rows[i].name ? connection->BindText(CatalogueColumn::NAME, rows[i].name) != 0
                           : sqlite3_bind_null(connection->statement, CatalogueColumn::NAME) == SQLITE_OK) &&
             sqlite3_bind_int64(connection->statement, CatalogueColumn::COUNT, rows[i].count) == SQLITE_OK;
        bool hasRow = false;
        if (ok && !connection->Step(&hasRow)) ok = FALSE;
        connection->Finalize();
    }
    // The table is created before BEGIN, so a rollback removes the rows but keeps the table.
    ok &= Run(connection, ok ? u"COMMIT" : u"ROLLBACK");
    return ok;
}
