// The four functions of every table that the data store enters in the table's
// descriptor: the writers (CreateTable, Insert) that build the data files, and
// the bulk loader and freer that the record caches run.
//
// Every function reaches its file through the store's single instance. The
// program runs only LoadAll and FreeRecord.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbRecord.h"
#include "GuideRecords.h"
#include "RowReader.h"
#include "bwString.h"
#include "bwTypes.h"

struct TableDesc;

// The one way to reach the rows that fill records on their own, without loading the table. The
// loader fills record n from the n-th row that "SELECT *" meets, whatever id the row holds (an id
// that is not n leaves the record blank): a record's values are found by its row's position, never
// by looking for its id among the rows. This is the statement that reads the rows of records
// ids[0] to ids[count - 1] (ids of 1 and more), each row followed by the id of the record it fills
// as one more column. byRowid: the row whose rowid is n is the n-th, so that one statement finds
// them all, in any order; otherwise count must be 1, and the row is counted to.
void RecordRowsSql(uint32_t tableId, const uint32_t* ids, size_t count, bool byRowid, bwString& sql);

// Reads the rows of records ids of the descriptor's table on their own (RecordRowsSql), and says in
// states[i] what they make of record ids[i], telling nothing (the loader tells it when the table is
// read); records: those that the rows' references may name. False when the rows cannot be read.
bool ReadRowStates(const TableDesc& desc, const RecordCounts& records, const uint32_t* ids, size_t count,
                   bool byRowid, RecordState* states);

// The writers and the loader that a table's declaration makes alone; the name of a table's
// functions below is TableOf<its number> with what the table adds of its own.
BOOL CreateTableOf(uint32_t tableId);
BOOL InsertInto(uint32_t tableId, DbRecord* record);
BOOL LoadTable(uint32_t tableId, uint32_t count, DbRecord* first);

template <uint32_t Id, typename Record>
struct TableOf {
    static constexpr uint32_t kTableId = Id;
    static constexpr uint16_t kRecordSize = sizeof(Record);
    static BOOL CreateTable() { return CreateTableOf(Id); }
    static BOOL Insert(DbRecord* record) { return InsertInto(Id, record); }
    static BOOL LoadAll(uint32_t count, DbRecord* first) { return LoadTable(Id, count, first); }
};

struct TagTypeTable : TableOf<TABLE_TAGTYPE, TagTypeRecord> {
    static void FreeRecord(DbRecord* record);
};
struct TagTable : TableOf<TABLE_TAG, TagRecord> {
    static void FreeRecord(DbRecord* record);
};
struct KeywordTable : TableOf<TABLE_KEYWORD, KeywordRecord> {
    static void FreeRecord(DbRecord* record);
};

// Picture: the run-time set forgets the (unwritten) byte block; the base set
// frees it.
struct PictureTable : TableOf<TABLE_PICTURE, PictureRecord> {
    static void FreeRecord(DbRecord* record);
    static void FreeRecordWithBlob(DbRecord* record);
};

struct MapTable : TableOf<TABLE_MAP, MapRecord> {
    static void FreeRecord(DbRecord* record);
    static void FreeRecordWithBlob(DbRecord* record);
};

// XML texts: the run-time set leaves the content in the file (read on demand);
// the base set copies it into the records.
struct XmlTextTable : TableOf<TABLE_XMLTXT, XmlTextRecord> {
    static BOOL LoadAll(uint32_t count, DbRecord* first);
    static void FreeRecord(DbRecord* record);
    static BOOL LoadAllWithContent(uint32_t count, DbRecord* first);
    static void FreeRecordWithContent(DbRecord* record);
};

// Region, city and district share the freer of PlaceTable.
struct PlaceTable {
    static void FreeRecord(DbRecord* record);
};
struct CountryTable : TableOf<TABLE_COUNTRY, PlaceRecord> {
    static void FreeRecord(DbRecord* record);
};
struct RegionTable : TableOf<TABLE_REGION, PlaceRecord>, PlaceTable {};
struct CityTable : TableOf<TABLE_CITY, PlaceRecord>, PlaceTable {};
struct DistrictTable : TableOf<TABLE_DISTRICT, PlaceRecord>, PlaceTable {};

struct FoodTable : TableOf<TABLE_FOOD, FoodRecord> {
    static void FreeRecord(DbRecord* record);
};
struct PhraseTable : TableOf<TABLE_PHRASE, PhraseRecord> {
    static void FreeRecord(DbRecord* record);
};
// A restaurant that cannot be placed is shown in no city.
struct RestaurantTable : TableOf<TABLE_RESTAURANT, RestaurantRecord> {
    static BOOL LoadAll(uint32_t count, DbRecord* first);
    static void FreeRecord(DbRecord* record);
};

// What the store enters in a table's descriptor.
struct TableEntry {
    uint32_t tableId;
    uint16_t recordSize;
    BOOL (*CreateTable)();
    BOOL (*Insert)(DbRecord* record);
    BOOL (*LoadAll)(uint32_t count, DbRecord* first);
    void (*FreeRecord)(DbRecord* record);
};

// The builder's functions of each table, in descriptor order: element (tableId & 15) - 1.
// The program's store then takes the run-time freers of picture and map, and the run-time
// loader and freer of xmltxt.
extern const TableEntry kTableEntries[13];
