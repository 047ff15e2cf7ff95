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

// Declared alike for every table; region, city and district share the freer
// of PlaceTable.
#define NOMVA_TABLE_READ_WRITE                      \
    BOOL CreateTable();                             \
    BOOL Insert(DbRecord* record);                  \
    BOOL LoadAll(uint32_t count, DbRecord* first);

namespace TagTypeTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
}
namespace TagTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
}
namespace KeywordTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
}

// Picture: the run-time set forgets the (unwritten) byte block; the base set
// frees it.
namespace PictureTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
void FreeRecordWithBlob(DbRecord* record);
}

namespace MapTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
void FreeRecordWithBlob(DbRecord* record);
}

// XML texts: the run-time set leaves the content in the file (read on demand);
// the base set copies it into the records.
namespace XmlTextTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
BOOL LoadAllWithContent(uint32_t count, DbRecord* first);
void FreeRecordWithContent(DbRecord* record);
}

namespace CountryTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
}
namespace RegionTable { NOMVA_TABLE_READ_WRITE }
namespace CityTable { NOMVA_TABLE_READ_WRITE }
namespace DistrictTable { NOMVA_TABLE_READ_WRITE }
namespace PlaceTable {
void FreeRecord(DbRecord* record);
}

namespace FoodTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
}
namespace PhraseTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
}
namespace RestaurantTable {
NOMVA_TABLE_READ_WRITE
void FreeRecord(DbRecord* record);
}

#undef NOMVA_TABLE_READ_WRITE
