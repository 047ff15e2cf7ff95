// The data store.
#include "GuideDB.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "DataReport.h"
#include "RowReader.h"
#include "Schema.h"
#include "TableFunctions.h"
#include "bwString.h"
#include "bwSys.h"

// This holds the store constructed last. Init sets it, and the destructor clears it only while it
// still points at that store.
GuideDBBase_C* GuideDBBase_C::instance = nullptr;

namespace {

// Prepares "SELECT * FROM <table>" and checks that it has the schema's columns and that its
// first row can be read. Reports what is wrong and leaves no statement behind.
BOOL CheckTableReadable(DbConnection_C* connection, const char16_t* table, int columns) {
    // Prepare compiles against the schema, so ColumnCount is known before any row is read. The
    // Step then reads the first row, which can fail where the schema alone could not.
    bwString sql;
    sql.Format(u"SELECT * FROM %s", table);
    if (!connection->Prepare(sql.GetText())) {
        ReportDataFault(connection, table, "cannot be read: %s", connection->ErrorMessage());
        return FALSE;
    }
    int found = connection->ColumnCount();
    bool hasRow = false;
    BOOL ok = FALSE;
    // A table with no rows passes, because Step succeeds with hasRow false.
    if (found != columns)
        ReportDataFault(connection, table, "has %d columns where %d are expected", found, columns);
    else if (!connection->Step(&hasRow))
        ReportDataFault(connection, table, "cannot be read: %s", connection->ErrorMessage());
    else
        ok = TRUE;
    // Finalized on every path after a successful Prepare, so the connection is free for the next
    // table.
    connection->Finalize();
    return ok;
}

// TRUE for an existing file of no bytes.
bool IsEmptyFile(const char16_t* path) {
    // A name that cannot be converted counts as not empty, so opening goes on and SQLite decides.
    char* name = bwUtf16ToUtf8(path);
    if (!name) return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    free(name);
    // A failed size query, for a missing file or one without access, also gives false.
    return !error && size == 0;
}

const char16_t* PathOf(const DbConnection_C* connection) { return connection ? connection->path : nullptr; }

// For example, TABLE_CITY 41 is 0x29: its low bits are 9, so its index is 8. A low value of 0, or
// one above kTableCount, gives -1.
int DescIndex(uint32_t tableId) {
    unsigned low = TableIndex(tableId);
    return (low >= 1 && low <= GuideDBBase_C::kTableCount) ? static_cast<int>(low) - 1 : -1;
}

template <typename Record>
Record* AddTo(RecordCache_C* cache, const char16_t* name) {
    // A missing cache gives null, so each Add method returns null and sets no fields.
    return cache ? static_cast<Record*>(cache->AddRecord(name)) : nullptr;
}

}  // namespace

BOOL IsPlainFileName(const char16_t* name) {
    // Empty text, "." and "..", and any name with a slash, a backslash or the platform separator
    // are refused. A name that passes can only name a file directly inside the folder it is joined
    // to.
    if (!name || !*name) return FALSE;
    if (bwWcsEqual(name, u".", 0) || bwWcsEqual(name, u"..", 0)) return FALSE;
    for (const char16_t* p = name; *p; p++) {
        if (*p == u'/' || *p == u'\\' || *p == bwPathSeparator) return FALSE;
    }
    return TRUE;
}

BOOL IsPlainIdentifier(const char16_t* text) {
    if (!text || !*text) return FALSE;
    for (const char16_t* p = text; *p; p++) {
        char16_t c = *p;
        // Letters and the underscore are allowed anywhere, digits only after the first character.
        // "guide_2" passes, while "2guide" and "my-guide" fail, so the name can go into SQL text
        // unquoted.
        bool ok =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= u'0' && c <= u'9' && p != text);
        if (!ok) return FALSE;
    }
    return TRUE;
}

// ---- construction, opening, destruction ----

GuideDBBase_C::GuideDBBase_C(const bwSys* sys, const char16_t* baseName, DbOpenMode mode)
    : openMode(mode), paths(sys, baseName) {
    // The constructor that takes a system object passes no folder, so the paths stay as
    // bwDataPaths makes them.
    Init(nullptr, mode);
}

GuideDBBase_C::GuideDBBase_C(const char16_t* programFolder, const char16_t* baseName, DbOpenMode mode)
    : openMode(mode), paths(nullptr, baseName) {
    Init(programFolder, mode);
}

void GuideDBBase_C::Init(const char16_t* programFolder, DbOpenMode mode) {
    openMode = mode;
    if (programFolder && *programFolder) {
        // Without a system object the paths are relative ("doc/..."): put the
        // given folder in front of each.
        bwString folder(programFolder);
        bwDataPaths::FixTrailingBackslash(folder, 0);
        // Only these three paths get the folder in front; baseName stays a bare name.
        bwString* relative[] = {&paths.docFolder, &paths.dbFile, &paths.picFolder};
        for (bwString* path : relative) {
            bwString full(folder);
            full.Append(path->GetText());
            *path = full;
        }
    }
    // The descriptors are reset here and filled by RegisterTables during Open.
    for (TableDesc& desc : tables) desc = TableDesc{};
    instance = this;
}

GuideDBBase_C::~GuideDBBase_C() {
    // Connections are closed first: CloseConnections clears each descriptor's pointer, and then
    // the caches are deleted.
    CloseConnections();
    // Called by name so the base's own version runs; GuideDB_C's destructor has already deleted
    // its caches, and DeleteCaches left them null.
    GuideDBBase_C::DestroyCaches();
    if (instance == this) instance = nullptr;
}

BOOL GuideDBBase_C::Open() {
    // Registration comes first because OpenFiles and CheckTables read each descriptor's tableId,
    // and CreateCaches reads its sizes and functions.
    RegisterTables();
    BOOL opened = OpenFiles();
    // A failed open keeps no claim of the catalogue: a damaged table that could not be counted
    // must not make millions of blank records for a guide that is not used.
    if (!opened)
        for (TableDesc& desc : tables) desc.recordCount = 0;
    // Caches are made even after a failure, each with zero records, so look-ups find empty tables
    // rather than null caches.
    CreateCaches();
    return opened;
}

DbConnection_C* GuideDBBase_C::OpenConnection(const char16_t* path) {
    // In create mode the file must not exist yet, so the two checks below apply only to reading.
    const bool reading = openMode != DB_OPEN_CREATE;
    // A file to read that is not there, or is empty, is told as such: SQLite would open an empty
    // file as a database without tables, and every table would seem to be missing.
    if (reading && !bwString(path).IsExistingFile()) {
        ReportFileFault(path, nullptr, "no such file");
        return nullptr;
    }
    if (reading && IsEmptyFile(path)) {
        ReportFileFault(path, nullptr, "the file is empty");
        return nullptr;
    }
    auto* connection = new DbConnection_C(path, static_cast<DbOpenMode>(openMode));
    if (!connection->Open()) {
        // lastError holds the reason that DbConnection_C::Open wrote.
        char* reason = bwUtf16ToUtf8(connection->lastError.GetText());
        ReportFileFault(path, nullptr, "%s", reason ? reason : "cannot be opened");
        free(reason);
        // The connection is deleted here, so no descriptor ever holds one that failed to open.
        delete connection;
        return nullptr;
    }
    return connection;
}

void GuideDBBase_C::SetConnection(uint32_t tableId, DbConnection_C* connection) {
    if (TableDesc* desc = GetTableDesc(tableId)) desc->connection = connection;
}

BOOL GuideDBBase_C::OpenFiles() {
    // The main connection serves nine tables. The XML and content files take their names from the
    // main path with "_xml" and "_food" added, so "guide" gives "guide_xml" and "guide_food".
    const char16_t* mainPath = paths.GetDbFile();
    DbConnection_C* main = OpenConnection(mainPath);
    if (!main) return FALSE;
    for (uint32_t id : {TABLE_TAGTYPE, TABLE_TAG, TABLE_KEYWORD, TABLE_PICTURE, TABLE_MAP, TABLE_COUNTRY, TABLE_REGION,
                        TABLE_CITY, TABLE_DISTRICT}) {
        SetConnection(id, main);
    }

    bwString xmlPath;
    xmlPath.Format(u"%s_xml", mainPath);
    DbConnection_C* xml = OpenConnection(xmlPath.GetText());
    // When this fails, the main connection is already held by its tables' descriptors, and
    // CloseConnections frees it later.
    if (!xml) return FALSE;
    SetConnection(TABLE_XMLTXT, xml);

    bwString contentPath;
    contentPath.Format(u"%s_food", mainPath);
    DbConnection_C* content = OpenConnection(contentPath.GetText());
    if (!content) return FALSE;
    for (uint32_t id : {TABLE_FOOD, TABLE_PHRASE, TABLE_RESTAURANT}) SetConnection(id, content);

    // A main file without a readable catalogue is not a guide (or is damaged).
    if (openMode == DB_OPEN_EXISTING) return ReadCatalogue() && CheckTables();
    return TRUE;
}

BOOL GuideDBBase_C::CheckTables() {
    BOOL allReadable = TRUE;
    for (TableDesc& desc : tables) {
        DbConnection_C* connection = desc.connection;
        const TableSchema* schema = SchemaOf(desc.tableId);
        // A descriptor without a connection or a schema stops the whole check at once, unlike a
        // damaged table, which only marks a failure and moves on.
        if (!connection || !schema) return FALSE;
        const char16_t* name = schema->name;
        // Every damaged table gets its line, not only the first.
        if (!CheckTableReadable(connection, name, schema->count)) {
            allReadable = FALSE;
            continue;
        }
        // The catalogue's count is a claim: the records are made for the rows that are really
        // there, and no more rows are counted than the claim (and one beyond, to see a surplus).
        bwString sql;
        // The claim is clamped so that claim + 1 still fits in an int. A claim of 4000000000
        // becomes INT32_MAX - 1, and the limit becomes INT32_MAX.
        const uint32_t claim = desc.recordCount < INT32_MAX ? desc.recordCount : INT32_MAX - 1;
        // The inner LIMIT stops counting at claim + 1. For a claim of 100 the count is at most
        // 101, enough to see a surplus without reading the rest.
        sql.Format(u"SELECT count(*) FROM (SELECT 1 FROM %s LIMIT %d)", name, static_cast<int>(claim) + 1);
        bool hasRow = false;
        if (!connection->Prepare(sql.GetText()) || !connection->Step(&hasRow) || !hasRow) {
            ReportDataFault(connection, name, "cannot be counted: %s", connection->ErrorMessage());
            connection->Finalize();
            allReadable = FALSE;
            continue;
        }
        // rows is at most claim + 1, which is at most INT32_MAX, so ColumnInt's int holds it.
        uint32_t rows = static_cast<uint32_t>(connection->ColumnInt(1));
        connection->Finalize();
        // A surplus marks the table's rowids as out of order before RowidsInOrder checks them,
        // since its min and max test assumes no more rows than the count.
        if (rows > desc.recordCount) rowidsInOrder[&desc - tables] = -1;
        if (rows < desc.recordCount) {
            ReportDataFault(connection, name, "the catalogue counts %u records but the table holds %u %s",
                            desc.recordCount, rows, rows == 1 ? "row" : "rows");
            // The count is lowered to the rows that are there, so the caches make no records
            // without rows; a surplus keeps the claim.
            desc.recordCount = rows;
        } else if (rows > desc.recordCount) {
            ReportDataFault(connection, name, "holds more rows than the %u the catalogue counts; the rest are not read",
                            desc.recordCount);
        }
        // The answer is worked out now and kept in rowidsInOrder for later look-ups.
        RowidsInOrder(desc);
    }
    return allReadable;
}

BOOL GuideDBBase_C::ReadCatalogue() {
    DbConnection_C* connection = tables[0].connection;
    if (!connection) return FALSE;
    const char16_t* baseName = paths.baseName.GetText();
    // The base name goes into SQL unquoted, so it must be a plain identifier.
    if (!IsPlainIdentifier(baseName)) {
        ReportDataFault(connection, nullptr, "the catalogue's name is not a plain name");
        return FALSE;
    }
    bwString sql;
    sql.Format(u"SELECT * FROM %s", baseName);
    if (!connection->Prepare(sql.GetText())) {
        ReportDataFault(connection, baseName, "cannot be read: %s", connection->ErrorMessage());
        return FALSE;
    }
    if (connection->ColumnCount() != CatalogueSchema().count) {
        ReportDataFault(connection, baseName, "has %d columns where %d are expected", connection->ColumnCount(),
                        CatalogueSchema().count);
        connection->Finalize();
        return FALSE;
    }
    // Each row names a table by the low four bits of its number (a number of no table is passed
    // over) and gives its record count; each table has one row. A value that cannot be read so, a
    // table without a row or with two, makes the catalogue no guide's, as a missing table does.
    FaultLog log;
    // The catalogue's columns name no record.
    RowReader row(connection, CatalogueSchema(), baseName, RecordCounts{}, log);
    uint32_t rowsOf[kTableCount] = {};
    bool everyRowNamed = true;
    // n is the 1-based row number that appears in fault lines.
    for (uint32_t n = 1;; n++) {
        bool hasRow = false;
        if (!connection->Step(&hasRow)) {
            ReportDataFault(connection, baseName, "cannot be read: %s", connection->ErrorMessage());
            connection->Finalize();
            return FALSE;
        }
        if (!hasRow) break;
        row.StartRow(n);
        // Both values are read, so that each one that is damaged is told.
        uint32_t table = 0, count = 0;
        const bool named = row.Number(CatalogueColumn::TABLE_ID, &table);
        const bool counted = row.Number(CatalogueColumn::COUNT, &count);
        everyRowNamed = everyRowNamed && named;
        const int index = named ? DescIndex(table) : -1;
        // A row whose table number is unknown or damaged is skipped and counts for no table.
        if (index < 0) continue;
        rowsOf[index]++;
        // A damaged count leaves recordCount unchanged, but the fault it raised makes FaultCount
        // nonzero, so the catalogue fails below.
        if (counted) tables[index].recordCount = count;
    }
    connection->Finalize();
    bool sound = row.FaultCount() == 0;
    for (int i = 0; i < kTableCount; i++) {
        const unsigned number = tables[i].tableId;
        if (rowsOf[i] == 2) {
            ReportDataFault(connection, baseName, "two rows for table %u", number);
        } else if (rowsOf[i] > 2) {
            ReportDataFault(connection, baseName, "%u rows for table %u", rowsOf[i], number);
        } else if (rowsOf[i] == 0 && everyRowNamed) {
            // A row whose table number is damaged may be the one missing: it has been told.
            ReportDataFault(connection, baseName, "no row for table %u", number);
        }
        // A table with no row, or with several, fails the catalogue even when its own line was
        // held back.
        if (rowsOf[i] != 1) sound = false;
    }
    return sound ? TRUE : FALSE;
}

void GuideDBBase_C::CloseConnections() {
    // The main, XML and content connections, as held by tagtype, xmltxt and food.
    for (uint32_t owner : {TABLE_TAGTYPE, TABLE_XMLTXT, TABLE_FOOD}) {
        DbConnection_C* connection = GetTableDesc(owner)->connection;
        if (!connection) continue;
        for (TableDesc& desc : tables) {
            if (desc.connection == connection) desc.connection = nullptr;
        }
        delete connection;
    }
}

// ---- registration and caches ----

void GuideDBBase_C::RegisterCommon() {
    // tables[i] takes kTableEntries[i] in order, and the assertion ties the array's length to
    // kTableCount.
    static_assert(sizeof kTableEntries / sizeof kTableEntries[0] == kTableCount, "an entry for every table");
    for (int i = 0; i < kTableCount; i++) {
        const TableEntry& entry = kTableEntries[i];
        TableDesc& desc = tables[i];
        desc.tableId = static_cast<uint16_t>(entry.tableId);
        desc.recordSize = entry.recordSize;
        desc.CreateTable = entry.CreateTable;
        desc.Insert = entry.Insert;
        desc.LoadAll = entry.LoadAll;
        desc.FreeRecord = entry.FreeRecord;
    }
}

// The base registers only the shared entries; GuideDB_C puts its own functions on top of them.
void GuideDBBase_C::RegisterTables() { RegisterCommon(); }

void GuideDBBase_C::CreateCaches() {
    for (TableDesc& desc : tables) {
        // Each cache is made for the recordCount left by the catalogue and CheckTables, which is
        // zero after a failed open.
        desc.cache = new NamedRecordCache_C(static_cast<uint8_t>(desc.tableId), desc.recordSize, desc.LoadAll,
                                            desc.FreeRecord, desc.recordCount);
    }
}

void GuideDBBase_C::DeleteCaches() {
    for (TableDesc& desc : tables) {
        delete desc.cache;
        desc.cache = nullptr;
    }
}

void GuideDBBase_C::DestroyCaches() { DeleteCaches(); }

// ---- look-ups ----

TableDesc* GuideDBBase_C::GetTableDesc(uint32_t tableId) {
    // This goes through DescIndex, so any number with the same low four bits finds the same
    // descriptor.
    int index = DescIndex(tableId);
    return index < 0 ? nullptr : &tables[index];
}

RecordCache_C* GuideDBBase_C::CacheOf(uint32_t tableId) {
    TableDesc* desc = GetTableDesc(tableId);
    return desc ? desc->cache : nullptr;
}

const char16_t* GuideDBBase_C::TableName(uint32_t tableId) {
    const TableSchema* schema = SchemaOf(tableId);
    return schema ? schema->name : nullptr;
}

RecordCounts GuideDBBase_C::Records() {
    RecordCounts counts;
    for (const TableDesc& desc : tables) {
        if (!SchemaOf(desc.tableId)) continue;
        // Entries are placed by their low four bits, so counts.of[0] stays as RecordCounts makes
        // it.
        counts.of[TableIndex(desc.tableId)] = {desc.tableId, RecordCount(desc.tableId)};
    }
    return counts;
}

DbConnection_C* GuideDBBase_C::GetConnection(uint32_t tableId) {
    // Table 0 asks for the main file's connection, which it finds through tagtype.
    TableDesc* desc = GetTableDesc(tableId == 0 ? static_cast<uint32_t>(TABLE_TAGTYPE) : tableId);
    return desc ? desc->connection : nullptr;
}

uint32_t GuideDBBase_C::RecordCount(uint32_t tableId) {
    RecordCache_C* cache = CacheOf(tableId);
    return cache ? cache->GetCount() : 0;
}

DbRecord* GuideDBBase_C::FirstRecord(uint32_t tableId) {
    RecordCache_C* cache = CacheOf(tableId);
    return cache ? cache->GetFirst() : nullptr;
}

// Following next alone stays within the table, since each record links only to the next record of
// its own table.
DbRecord* GuideDBBase_C::NextRecord(uint32_t, DbRecord* record) { return record ? record->next : nullptr; }

DbRecord* GuideDBBase_C::GetRecord(uint32_t tableId, uint32_t id) {
    RecordCache_C* cache = CacheOf(tableId);
    return cache ? cache->FindById(id) : nullptr;
}

void GuideDBBase_C::StatesOf(uint32_t tableId, const uint32_t* ids, size_t count, RecordState* states) {
    TableDesc* desc = GetTableDesc(tableId);
    RecordCache_C* cache = desc ? desc->cache : nullptr;
    // The records that the rows must say something about, and where their answers go.
    std::vector<uint32_t> asked;
    std::vector<size_t> at;
    for (size_t i = 0; i < count; i++) {
        states[i] = RecordState::NO_RECORD;
        // A missing cache, id 0, and ids past the count are NO_RECORD without reading any rows.
        if (!cache || ids[i] == 0 || ids[i] > cache->GetCount()) continue;
        // An unloaded cache is not searched, so a record is FILLED here only if it has been read
        // with its name.
        const DbRecord* record = cache->loaded ? cache->FindById(ids[i]) : nullptr;
        if (record && record->name) {
            states[i] = RecordState::FILLED;
            continue;
        }
        // Not read yet, or read without a name: the row says why.
        asked.push_back(ids[i]);
        at.push_back(i);
    }
    if (asked.empty()) return;
    std::vector<RecordState> answers(asked.size(), RecordState::NO_RECORD);
    // The ids go in the caller's order, the answers come back in the same order, and at puts each
    // answer back in its place.
    if (ReadRowStates(*desc, Records(), asked.data(), asked.size(), RowidsInOrder(*desc), answers.data())) {
        for (size_t k = 0; k < asked.size(); k++) states[at[k]] = answers[k];
        return;
    }
    // The rows cannot be read on their own: the table as a whole says what it can.
    for (size_t k = 0; k < asked.size(); k++) {
        const DbRecord* record = cache->FindById(asked[k]);
        // Without the rows, a record without a name is BLANK, whether its row is out of place or
        // its name is damaged.
        states[at[k]] = !record ? RecordState::NO_RECORD : record->name ? RecordState::FILLED : RecordState::BLANK;
    }
}

bool GuideDBBase_C::RowsFoundByRowid(uint32_t tableId) {
    TableDesc* desc = GetTableDesc(tableId);
    return desc && RowidsInOrder(*desc);
}

bool GuideDBBase_C::RowidsInOrder(TableDesc& desc) {
    // This is desc's index in tables, so the flag belongs to that table.
    const ptrdiff_t at = &desc - tables;
    // The flag has three states: 0 for not checked, -1 for no and 1 for yes, so the query runs at
    // most once per table.
    if (rowidsInOrder[at] == 0) {
        // Set to -1 first, so a failed query leaves the answer as no.
        rowidsInOrder[at] = -1;
        DbConnection_C* connection = desc.connection;
        const TableSchema* schema = SchemaOf(desc.tableId);
        if (connection && schema) {
            // Rowids are distinct: the smallest 1 and the largest the number of rows leave no gap.
            // The table holds no more rows than its count (CheckTables has settled the rest). Each
            // end on its own is one step down the table's tree; min and max in one SELECT would
            // read every row.
            bwString sql;
            sql.Format(u"SELECT (SELECT min(rowid) FROM %s), (SELECT max(rowid) FROM %s)", schema->name, schema->name);
            bool hasRow = false;
            // A failure at Prepare or Step gives 0 for both ends, and then the test below fails.
            const bool read = connection->Prepare(sql.GetText()) && connection->Step(&hasRow) && hasRow;
            const int64_t first = read ? connection->ColumnInt64(1) : 0;
            const int64_t last = read ? connection->ColumnInt64(2) : 0;
            connection->Finalize();
            // For example, a count of 500 with min 1 and max 500 means rowids 1 to 500 with no
            // gap, so row n has rowid n.
            if (first == 1 && last == static_cast<int64_t>(desc.recordCount)) rowidsInOrder[at] = 1;
        }
    }
    return rowidsInOrder[at] > 0;
}

// ---- find ----

namespace {

// The first record of that exact name that passes the test.
template <typename Record, typename Test>
Record* FindNamed(RecordCache_C* cache, const char16_t* name, Test passes) {
    if (!cache) return nullptr;
    // cursor keeps FindNextByName's place among the records that have this name.
    void* cursor = nullptr;
    for (DbRecord* record = cache->FindByName(name, &cursor, FALSE); record;
         record = cache->FindNextByName(name, &cursor, FALSE)) {
        if (passes(static_cast<Record*>(record))) return static_cast<Record*>(record);
    }
    return nullptr;
}

template <typename Record>
Record* FindNamed(RecordCache_C* cache, const char16_t* name) {
    // With a test that accepts everything, the first record of the name is returned.
    return FindNamed<Record>(cache, name, [](Record*) { return true; });
}

}  // namespace

TagTypeRecord* GuideDBBase_C::FindTagType(const char16_t* name) {
    return FindNamed<TagTypeRecord>(CacheOf(TABLE_TAGTYPE), name);
}

PictureRecord* GuideDBBase_C::FindPicture(const char16_t* name, uint8_t type) {
    // A picture of the same name with another type is passed over.
    return FindNamed<PictureRecord>(CacheOf(TABLE_PICTURE), name, [type](PictureRecord* r) { return r->type == type; });
}

MapRecord* GuideDBBase_C::FindMap(const char16_t* name, uint8_t typeMask) {
    // A typeMask of 0 accepts any type; otherwise any shared bit matches, so a mask of 3 matches a
    // type of 2.
    return FindNamed<MapRecord>(CacheOf(TABLE_MAP), name,
                                [typeMask](MapRecord* r) { return typeMask == 0 || (r->type & typeMask) != 0; });
}

XmlTextRecord* GuideDBBase_C::FindXmlText(const char16_t* name, uint8_t parentType) {
    return FindNamed<XmlTextRecord>(CacheOf(TABLE_XMLTXT), name,
                                    [parentType](XmlTextRecord* r) { return r->parentType == parentType; });
}

PlaceRecord* GuideDBBase_C::FindCountry(const char16_t* name) {
    return FindNamed<PlaceRecord>(CacheOf(TABLE_COUNTRY), name);
}

PlaceRecord* GuideDBBase_C::FindRegion(const char16_t* name, uint16_t countryId) {
    // A region of the same name under another country is passed over, and likewise for cities and
    // districts below.
    return FindNamed<PlaceRecord>(CacheOf(TABLE_REGION), name,
                                  [countryId](PlaceRecord* r) { return r->parentId == countryId; });
}

PlaceRecord* GuideDBBase_C::FindCity(const char16_t* name, uint16_t regionId) {
    return FindNamed<PlaceRecord>(CacheOf(TABLE_CITY), name,
                                  [regionId](PlaceRecord* r) { return r->parentId == regionId; });
}

PlaceRecord* GuideDBBase_C::FindDistrict(const char16_t* name, uint16_t cityId) {
    return FindNamed<PlaceRecord>(CacheOf(TABLE_DISTRICT), name,
                                  [cityId](PlaceRecord* r) { return r->parentId == cityId; });
}

FoodRecord* GuideDBBase_C::FindFood(const char16_t* name) { return FindNamed<FoodRecord>(CacheOf(TABLE_FOOD), name); }

PhraseRecord* GuideDBBase_C::FindPhrase(const char16_t* name) {
    return FindNamed<PhraseRecord>(CacheOf(TABLE_PHRASE), name);
}

RestaurantRecord* GuideDBBase_C::FindRestaurant(const char16_t* name) {
    return FindNamed<RestaurantRecord>(CacheOf(TABLE_RESTAURANT), name);
}

// ---- add ----

TagTypeRecord* GuideDBBase_C::AddTagType(const char16_t* name) {
    return AddTo<TagTypeRecord>(CacheOf(TABLE_TAGTYPE), name);
}

KeywordRecord* GuideDBBase_C::AddKeyword(const char16_t* name, uint32_t index, uint32_t parentType, uint32_t parentId) {
    auto* record = AddTo<KeywordRecord>(CacheOf(TABLE_KEYWORD), name);
    // Fields are set only on a record the cache has added.
    if (record) record->SetFields(index, parentType, parentId);
    return record;
}

PictureRecord* GuideDBBase_C::AddPicture(const char16_t* name, uint32_t type, const char16_t* source,
                                         uint32_t blobLength, const uint8_t* blob) {
    auto* record = AddTo<PictureRecord>(CacheOf(TABLE_PICTURE), name);
    if (record) record->SetFields(type, source, blobLength, blob);
    return record;
}

MapRecord* GuideDBBase_C::AddMap(const char16_t* name, uint32_t type, double x0, double y0, double x1, double y1,
                                 uint32_t blobLength, const uint8_t* blob) {
    auto* record = AddTo<MapRecord>(CacheOf(TABLE_MAP), name);
    if (record) record->SetFields(type, x0, y0, x1, y1, blobLength, blob);
    return record;
}

XmlTextRecord* GuideDBBase_C::AddXmlText(const char16_t* name, uint32_t parentType, uint32_t parentId, int32_t length,
                                         const char16_t* content) {
    auto* record = AddTo<XmlTextRecord>(CacheOf(TABLE_XMLTXT), name);
    if (record) record->AssignFields(parentType, parentId, length, content);
    return record;
}

PlaceRecord* GuideDBBase_C::AddCountry(const char16_t* name) {
    return AddTo<PlaceRecord>(CacheOf(TABLE_COUNTRY), name);
}

PlaceRecord* GuideDBBase_C::AddRegion(const char16_t* name, uint32_t mapId, double x0, double y0, double x1, double y1,
                                      uint32_t xmlId, uint32_t countryId) {
    auto* record = AddTo<PlaceRecord>(CacheOf(TABLE_REGION), name);
    if (record) record->SetGeometryWithParent(mapId, x0, y0, x1, y1, xmlId, countryId);
    return record;
}

PlaceRecord* GuideDBBase_C::AddCity(const char16_t* name, uint32_t mapId, double x0, double y0, double x1, double y1,
                                    uint32_t xmlId, uint32_t regionId) {
    auto* record = AddTo<PlaceRecord>(CacheOf(TABLE_CITY), name);
    if (record) record->SetGeometryWithParent(mapId, x0, y0, x1, y1, xmlId, regionId);
    return record;
}

PlaceRecord* GuideDBBase_C::AddDistrict(const char16_t* name, uint32_t mapId, double x0, double y0, double x1,
                                        double y1, uint32_t xmlId, uint32_t cityId) {
    auto* record = AddTo<PlaceRecord>(CacheOf(TABLE_DISTRICT), name);
    if (record) record->SetGeometryWithParent(mapId, x0, y0, x1, y1, xmlId, cityId);
    return record;
}

FoodRecord* GuideDBBase_C::AddFood(const char16_t* name, uint32_t keyNo, uint32_t keyId, uint32_t rate,
                                   uint32_t pictureId, uint32_t areaId, uint32_t tagTypeId, const char16_t* explain,
                                   const char16_t* word, const char16_t* extraText1, const char16_t* extraText2) {
    auto* record = AddTo<FoodRecord>(CacheOf(TABLE_FOOD), name);
    if (record) {
        record->AssignKeysAndFields(keyNo, keyId, rate, pictureId, areaId, tagTypeId, explain, word, extraText1,
                                    extraText2);
    }
    return record;
}

PhraseRecord* GuideDBBase_C::AddPhrase(const char16_t* name, uint32_t keyNo, uint32_t keyId, uint32_t catalogTypeId,
                                       uint32_t expressTypeId, uint32_t tagTypeId, const char16_t* express) {
    auto* record = AddTo<PhraseRecord>(CacheOf(TABLE_PHRASE), name);
    if (record) record->AssignKeysAndFields(keyNo, keyId, catalogTypeId, expressTypeId, tagTypeId, express);
    return record;
}

RestaurantRecord* GuideDBBase_C::AddRestaurant(const char16_t* name, uint32_t keyNo, uint32_t keyId, uint32_t rate,
                                               uint32_t price, uint32_t cityId, uint32_t pictureId,
                                               uint32_t locatePicId, double lx0, double ly0, const char16_t* address,
                                               const char16_t* tel, const char16_t* fax, const char16_t* openTime,
                                               const char16_t* closeDate, const char16_t* cuisine,
                                               const char16_t* recommendDish, const char16_t* characteristic,
                                               const char16_t* information, const char16_t* metro,
                                               const char16_t* sight, const char16_t* webURL) {
    auto* record = AddTo<RestaurantRecord>(CacheOf(TABLE_RESTAURANT), name);
    if (record) {
        record->AssignKeysAndFields(keyNo, keyId, rate, price, pictureId, locatePicId, cityId, lx0, ly0, address, tel,
                                    fax, openTime, closeDate, cuisine, recommendDish, characteristic, information,
                                    metro, sight, webURL);
    }
    return record;
}

// ---- the program's store ----

GuideDB_C::GuideDB_C(const bwSys* sys, const char16_t* baseName, DbOpenMode mode)
    : GuideDBBase_C(sys, baseName, mode) {}

GuideDB_C::GuideDB_C(const char16_t* programFolder, const char16_t* baseName, DbOpenMode mode)
    : GuideDBBase_C(programFolder, baseName, mode) {}

// Called by name so this class's version runs while the object is still a GuideDB_C.
GuideDB_C::~GuideDB_C() { GuideDB_C::DestroyCaches(); }

void GuideDB_C::RegisterTables() {
    RegisterCommon();
    // The base entries are replaced for these tables only; every other table keeps the common
    // functions.
    GetTableDesc(TABLE_PICTURE)->FreeRecord = PictureTable::FreeRecord;
    GetTableDesc(TABLE_MAP)->FreeRecord = MapTable::FreeRecord;
    TableDesc& xml = *GetTableDesc(TABLE_XMLTXT);
    xml.LoadAll = XmlTextTable::LoadAll;
    xml.FreeRecord = XmlTextTable::FreeRecord;
}

void GuideDB_C::CreateCaches() {
    for (TableDesc& desc : tables) {
        // This takes the same arguments as the base class, but makes id caches instead of named
        // ones.
        desc.cache = new IdRecordCache_C(static_cast<uint8_t>(desc.tableId), desc.recordSize, desc.LoadAll,
                                         desc.FreeRecord, desc.recordCount);
    }
}

void GuideDB_C::DestroyCaches() { DeleteCaches(); }

const char16_t* GuideDB_C::GetDataFilePath(uint32_t tableId, const char16_t* fileName) {
    // Shared by every path look-up: valid until the next one.
    static bwString kept;
    kept.Empty();
    // The kept path is emptied first, so a refused name never returns an earlier path.
    if (!IsPlainFileName(fileName)) return nullptr;
    kept = bwString(paths.GetPictureFilePath(TableName(tableId), fileName));
    // A path is returned only when its file exists; otherwise the result is null.
    return kept.IsExistingFile() ? kept.GetText() : nullptr;
}

const char16_t* GuideDB_C::GetPicturePath(uint16_t pictureId, const char16_t** source) {
    // Picture 0 means none, and source is left untouched for it.
    if (pictureId == 0) return nullptr;
    if (source) *source = nullptr;
    auto* picture = static_cast<PictureRecord*>(GetRecord(TABLE_PICTURE, pictureId));
    if (!picture) return nullptr;
    if (source) *source = picture->source;
    // A picture left out by its loader (no usable name or folder) has been told there.
    if (!picture->name) return nullptr;
    if (!IsPlainFileName(picture->name)) {
        // The key is "picture", the row and "name", so a page that asks again for the same picture
        // writes nothing more.
        Faults().TellOnce({u"picture", pictureId, "name"}, PathOf(GetConnection(TABLE_PICTURE)),
                          "row %u: its name is not a file name", static_cast<unsigned>(pictureId));
        return nullptr;
    }
    // The picture's type is used as a table number, whose table name gives the folder.
    const char16_t* path = GetDataFilePath(picture->type, picture->name);
    if (!path) {
        // The path is built again here only to name the missing file in the fault line.
        const bwString missing(paths.GetPictureFilePath(TableName(picture->type), picture->name));
        Faults().TellOnce({u"picture", pictureId, "file"}, missing.GetText(), "row %u: no such file",
                          static_cast<unsigned>(pictureId));
    }
    return path;
}

const char16_t* GuideDB_C::GetMapPath(uint16_t mapId) {
    if (mapId == 0) return nullptr;
    auto* map = static_cast<MapRecord*>(GetRecord(TABLE_MAP, mapId));
    if (!map) return nullptr;
    // A bad name is reported once and still passed on; GetDataFilePath refuses it, and a null name
    // too, by returning null.
    if (map->name && !IsPlainFileName(map->name))
        Faults().TellOnce({u"map", mapId, "name"}, PathOf(GetConnection(TABLE_MAP)),
                          "row %u: its name is not a file name", static_cast<unsigned>(mapId));
    return GetDataFilePath(TABLE_MAP, map->name);
}
