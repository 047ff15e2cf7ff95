// Writing a whole guide from a builder store: every table with its rows in id
// order, and the catalogue table that gives the program each table's record
// count. Both the guide builder and the test fixtures write through here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bwTypes.h"

class GuideDBBase_C;

// One row of the catalogue table. Counts are 64-bit so that a test can store a
// count the program must treat as damaged.
struct CatalogueRow {
    int64_t tableId;
    const char16_t* name;  // the table's SQL name
    int64_t count;
};

// Creates all thirteen tables and inserts every record of the store's caches in
// id order, one transaction per file. TRUE when every statement succeeded.
BOOL WriteGuideTables(GuideDBBase_C* builder);

// Fills rows (room for GuideDBBase_C::kTableCount) with one row per table in
// table-number order: its number, SQL name and number of records. Returns the
// number of rows.
size_t GetCatalogueRows(GuideDBBase_C* builder, CatalogueRow* rows);

// Creates the catalogue table in the main file, named like the store's base name
// (which must be a plain identifier), and inserts the rows with bound values.
BOOL WriteCatalogue(GuideDBBase_C* builder, const CatalogueRow* rows, size_t count);
