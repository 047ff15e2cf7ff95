// The table functions: bulk loaders and freers, and the writers that build the
// data files, all from the tables' declarations (Schema.h). SQL text holds only
// the tables' own names, column definitions and integers; every value from a
// record is bound as a parameter.
#include "TableFunctions.h"

#include <cstdlib>
#include <vector>

#include "DataReport.h"
#include "GuideDB.h"
#include "GuideRecords.h"
#include "RowReader.h"
#include "bwString.h"

namespace {

// Completes a record from its row, beside what the declaration fills: what a table does with
// values that only it knows how to use.
typedef void (*RowFinisher)(RowReader& row, DbRecord* record, uint64_t faults);

// Reads the table's rows into the records, from the first along the table order, count at the
// most: row n fills record n.
BOOL ReadTable(DbConnection_C* connection, const TableSchema& schema, const RecordCounts& records, uint32_t count,
               DbRecord* first, RowFinisher finish) {
    if (count == 0) return TRUE;
    if (!connection) return FALSE;
    const char16_t* table = schema.name;
    bwString sql;
    sql.Format(u"SELECT * FROM %s", table);
    if (!connection->Prepare(sql.GetText())) return FALSE;
    // Row n fills record n: the rows are stored in id order.
    std::vector<bool> seen(count + 1, false);
    FaultLog log;
    RowReader row(connection, schema, records, log);
    DbRecord* record = first;
    for (uint32_t n = 1; n <= count && record; n++, record = record->next) {
        bool hasRow = false;
        if (!connection->Step(&hasRow)) {
            ReportDataFault(connection, table, "row %u cannot be read: %s", n, connection->ErrorMessage());
            connection->Finalize();
            return FALSE;
        }
        if (!hasRow) break;
        if (!row.InPlace(n, seen)) continue;
        row.StartRow(n);
        // The declared columns, then the table's own completion.
        const uint64_t faults = row.FillRecord(record);
        if (finish) finish(row, record, faults);
    }
    connection->Finalize();
    return TRUE;
}

// The descriptor's functions are called with nothing of the store: they take the table's file
// and the records of the tables from its single instance.
DbConnection_C* ConnectionOf(uint32_t tableId) {
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    return store ? store->GetConnection(tableId) : nullptr;
}

BOOL LoadFromStore(uint32_t tableId, uint32_t count, DbRecord* first, RowFinisher finish) {
    if (count == 0) return TRUE;
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    if (!store) return FALSE;
    return ReadTable(store->GetConnection(tableId), *SchemaOf(tableId), store->Records(), count, first, finish);
}

// What the row the statement stands on makes of record n, read as the loader reads it (by a
// reader whose log tells nothing), on a record of the moment.
RecordState StateOfRow(RowReader& row, uint32_t tableId, uint32_t n, const TableDesc& desc, std::vector<bool>& seen) {
    if (!row.InPlace(n, seen)) return RecordState::BLANK;
    auto* record = static_cast<DbRecord*>(calloc(1, desc.recordSize));
    if (!record) return RecordState::NO_RECORD;
    InitRecord(record, static_cast<uint8_t>(tableId), n, nullptr);
    row.StartRow(n);
    row.FillRecord(record);
    const RecordState state = record->name ? RecordState::FILLED : RecordState::LEFT_OUT;
    if (desc.FreeRecord) desc.FreeRecord(record);
    free(record);
    return state;
}

// Ids in one statement: SQL text stays short whatever a page links to.
constexpr size_t kIdsPerStatement = 256;

}  // namespace

void RecordRowsSql(uint32_t tableId, const uint32_t* ids, size_t count, bool byRowid, bwString& sql) {
    // The ids are numbers of the program's own making.
    const char16_t* table = GuideDBBase_C::TableName(tableId);
    if (!byRowid || count == 0) {
        const uint32_t n = count ? ids[0] : 0;
        sql.Format(u"SELECT *, %u FROM %s LIMIT 1 OFFSET %u", n, table, n ? n - 1 : 0);
        return;
    }
    sql.Format(u"SELECT *, rowid FROM %s WHERE rowid IN (", table);
    for (size_t i = 0; i < count; i++) {
        bwString id;
        id.Format(i > 0 ? u", %u" : u"%u", ids[i]);
        sql.Append(id.GetText());
    }
    sql.Append(u")");
}

bool ReadRowStates(const TableDesc& desc, const RecordCounts& records, const uint32_t* ids, size_t count,
                   bool byRowid, RecordState* states) {
    DbConnection_C* connection = desc.connection;
    const uint32_t tableId = desc.tableId;
    const TableSchema* schema = SchemaOf(tableId);
    if (!connection || !schema) return false;
    uint32_t last = 0;
    // The records asked about, without id 0, which no row fills; at: where each answer goes.
    std::vector<uint32_t> asked;
    std::vector<size_t> at;
    for (size_t i = 0; i < count; i++) {
        last = ids[i] > last ? ids[i] : last;
        states[i] = ids[i] == 0 ? RecordState::NO_RECORD : RecordState::BLANK;
        if (ids[i] == 0) continue;
        asked.push_back(ids[i]);
        at.push_back(i);
    }
    std::vector<bool> seen(static_cast<size_t>(last) + 1, false);
    FaultLog quiet(true);
    RowReader row(connection, *schema, records, quiet);
    // Each row ends with the id of the record it fills; a record whose row is not there stays blank.
    const int filledColumn = schema->count + 1;
    const size_t perStatement = byRowid ? kIdsPerStatement : 1;
    for (size_t first = 0; first < asked.size(); first += perStatement) {
        const size_t n = first + perStatement < asked.size() ? perStatement : asked.size() - first;
        bwString sql;
        RecordRowsSql(tableId, asked.data() + first, n, byRowid, sql);
        if (!connection->Prepare(sql.GetText())) return false;
        bool hasRow = false;
        bool read = true;
        while ((read = connection->Step(&hasRow) != 0) && hasRow) {
            const int64_t filled = connection->ColumnInt64(filledColumn);
            if (filled < 1 || filled > static_cast<int64_t>(last)) continue;
            const RecordState state = StateOfRow(row, tableId, static_cast<uint32_t>(filled), desc, seen);
            for (size_t k = first; k < first + n; k++)
                if (asked[k] == filled) states[at[k]] = state;
        }
        connection->Finalize();
        if (!read) return false;
    }
    return true;
}

namespace {

// Runs a statement that returns no row; TRUE when its step succeeded.
BOOL RunStatement(DbConnection_C* connection, const bwString& sql, DbRecord* record, const TableSchema* bind) {
    if (!connection->Prepare(sql.GetText())) return FALSE;
    if (bind) {
        // One parameter per column, in column order: a null text is left unbound (NULL).
        for (int i = 0; i < bind->count; i++) {
            const FieldRef& field = bind->columns[i].field;
            const int n = bind->columns[i].column;
            if (field.type == FieldType::NONE) continue;
            const void* at = field.at(record);
            switch (field.type) {
            case FieldType::U8: connection->BindInt(n, *static_cast<const uint8_t*>(at)); break;
            case FieldType::U16: connection->BindInt(n, *static_cast<const uint16_t*>(at)); break;
            case FieldType::U32: connection->BindInt(n, static_cast<int>(*static_cast<const uint32_t*>(at))); break;
            case FieldType::I32: connection->BindInt(n, *static_cast<const int32_t*>(at)); break;
            case FieldType::F64: connection->BindDouble(n, *static_cast<const double*>(at)); break;
            case FieldType::TEXT:
            case FieldType::CONST_TEXT:
                if (const char16_t* text = *static_cast<const char16_t* const*>(at)) connection->BindText(n, text);
                break;
            case FieldType::NONE: break;
            }
        }
    }
    bool hasRow = false;
    int stepped = connection->Step(&hasRow);
    connection->Finalize();
    return stepped ? TRUE : FALSE;
}

BOOL CreateTableIn(DbConnection_C* connection, const TableSchema& schema) {
    if (!connection) return FALSE;
    return RunStatement(connection, CreateTableSql(schema, schema.name), nullptr, nullptr);
}

BOOL InsertIn(DbConnection_C* connection, const TableSchema& schema, DbRecord* record) {
    if (!record || !connection) return FALSE;
    return RunStatement(connection, InsertSql(schema, schema.name), record, &schema);
}

template <typename Record>
Record* As(DbRecord* record) {
    return static_cast<Record*>(record);
}

// ---- what the declarations leave to a table ----

// At run time the content stays in the file until it is asked for, and is then SQLite's, never
// ours to free. A length past 32 bits is none (it is told when the text is read).
void KeepPageInFile(RowReader& row, DbRecord* record, uint64_t) {
    auto* text = As<XmlTextRecord>(record);
    text->content = nullptr;
    text->flags |= DBRECORD_NOT_IN_MEMORY;
    int64_t length = row.Connection()->ColumnInt64(XmlTextColumn::LENGTH);
    text->length = length >= INT32_MIN && length <= INT32_MAX ? static_cast<int32_t>(length) : 0;
}

// The builder's store keeps a copy of every page.
void CopyPage(RowReader& row, DbRecord* record, uint64_t) {
    DbConnection_C* c = row.Connection();
    As<XmlTextRecord>(record)->SetContent(c->ColumnInt(XmlTextColumn::LENGTH), c->ColumnText(XmlTextColumn::CONTENT));
}

// A restaurant that cannot be placed is shown in no city.
void PlaceRestaurant(RowReader&, DbRecord* record, uint64_t faults) {
    const uint64_t position = (uint64_t{1} << RestaurantColumn::LX0) | (uint64_t{1} << RestaurantColumn::LY0);
    if (faults & position) As<RestaurantRecord>(record)->cityId = 0;
}

}  // namespace

BOOL CreateTableOf(uint32_t tableId) { return CreateTableIn(ConnectionOf(tableId), *SchemaOf(tableId)); }

BOOL InsertInto(uint32_t tableId, DbRecord* record) {
    return InsertIn(ConnectionOf(tableId), *SchemaOf(tableId), record);
}

BOOL LoadTable(uint32_t tableId, uint32_t count, DbRecord* first) {
    return LoadFromStore(tableId, count, first, nullptr);
}

// ---- what each table adds ----

void TagTypeTable::FreeRecord(DbRecord* record) { FreeName(record); }

void TagTable::FreeRecord(DbRecord* record) {
    auto* tag = As<TagRecord>(record);
    tag->elemId = 0;
    tag->elemType = 0;
    tag->tagTypeId = 0;
    FreeName(record);
}

void KeywordTable::FreeRecord(DbRecord* record) {
    auto* keyword = As<KeywordRecord>(record);
    keyword->parentId = 0;
    keyword->parentType = 0;
    keyword->index = 0;
    FreeName(record);
}

void PictureTable::FreeRecord(DbRecord* record) { As<PictureRecord>(record)->Clear(); }
void PictureTable::FreeRecordWithBlob(DbRecord* record) { As<PictureRecord>(record)->ClearWithBlob(); }

void MapTable::FreeRecord(DbRecord* record) { As<MapRecord>(record)->Clear(); }
void MapTable::FreeRecordWithBlob(DbRecord* record) { As<MapRecord>(record)->ClearWithBlob(); }

BOOL XmlTextTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadFromStore(TABLE_XMLTXT, count, first, KeepPageInFile);
}
void XmlTextTable::FreeRecord(DbRecord* record) { As<XmlTextRecord>(record)->Clear(); }
BOOL XmlTextTable::LoadAllWithContent(uint32_t count, DbRecord* first) {
    return LoadFromStore(TABLE_XMLTXT, count, first, CopyPage);
}
void XmlTextTable::FreeRecordWithContent(DbRecord* record) { As<XmlTextRecord>(record)->ClearWithContent(); }

void CountryTable::FreeRecord(DbRecord* record) { As<PlaceRecord>(record)->Clear(); }

void PlaceTable::FreeRecord(DbRecord* record) {
    auto* place = As<PlaceRecord>(record);
    place->parentId = 0;
    place->Clear();
}

void FoodTable::FreeRecord(DbRecord* record) { As<FoodRecord>(record)->Clear(); }
void PhraseTable::FreeRecord(DbRecord* record) { As<PhraseRecord>(record)->Clear(); }

BOOL RestaurantTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadFromStore(TABLE_RESTAURANT, count, first, PlaceRestaurant);
}
void RestaurantTable::FreeRecord(DbRecord* record) { As<RestaurantRecord>(record)->Clear(); }

// ---- the descriptors' entries ----

namespace {

template <typename Table, void (*Freer)(DbRecord*) = &Table::FreeRecord,
          BOOL (*Loader)(uint32_t, DbRecord*) = &Table::LoadAll>
constexpr TableEntry Entry() {
    return {Table::kTableId, Table::kRecordSize, &Table::CreateTable, &Table::Insert, Loader, Freer};
}

}  // namespace

constexpr TableEntry kTableEntries[13] = {
    Entry<TagTypeTable>(),
    Entry<TagTable>(),
    Entry<KeywordTable>(),
    Entry<PictureTable, &PictureTable::FreeRecordWithBlob>(),
    Entry<MapTable, &MapTable::FreeRecordWithBlob>(),
    Entry<XmlTextTable, &XmlTextTable::FreeRecordWithContent, &XmlTextTable::LoadAllWithContent>(),
    Entry<CountryTable>(),
    Entry<RegionTable>(),
    Entry<CityTable>(),
    Entry<DistrictTable>(),
    Entry<FoodTable>(),
    Entry<PhraseTable>(),
    Entry<RestaurantTable>(),
};

namespace {

constexpr bool InDescriptorOrder() {
    for (unsigned i = 0; i < sizeof kTableEntries / sizeof kTableEntries[0]; i++)
        if (TableIndex(kTableEntries[i].tableId) != i + 1) return false;
    return true;
}
static_assert(InDescriptorOrder(), "each table's entry is where its descriptor is");

}  // namespace
