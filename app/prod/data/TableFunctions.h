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
#include "bwTypes.h"

// Reads the rows of records ids of the table on their own, without loading the table, and says in
// states[i] what they make of record ids[i], telling nothing (the loader tells it when the table
// is read). byRowid: the row whose rowid is n is the n-th, so that one look-up finds them all;
// otherwise each is counted to. False when the rows cannot be read.
bool ReadRowStates(uint32_t tableId, const uint32_t* ids, size_t count, bool byRowid, RecordState* states);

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
