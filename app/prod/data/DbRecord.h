// Table numbers and the head that every record of the guide data starts with.
#pragma once

#include <cstdint>

// The number that names a table. Its low four bits (1 to 13, all different)
// index the data store's table descriptors; records and columns that point
// into another table store the same numbers.
enum TableId : uint8_t {
    TABLE_TAGTYPE = 1,
    TABLE_TAG = 2,
    TABLE_KEYWORD = 3,
    TABLE_PICTURE = 4,
    TABLE_MAP = 5,
    TABLE_XMLTXT = 6,
    TABLE_COUNTRY = 39,
    TABLE_REGION = 40,
    TABLE_CITY = 41,
    TABLE_DISTRICT = 42,
    TABLE_FOOD = 75,
    TABLE_PHRASE = 76,
    TABLE_RESTAURANT = 77,
};

// Low four bits of a table number: the index of its table descriptor.
constexpr unsigned TableIndex(unsigned tableId) { return tableId & 0x0F; }

// flags bit: the record's content is not in memory.
constexpr uint8_t DBRECORD_NOT_IN_MEMORY = 0x08;

// What became of a record, as far as the guide's files say.
enum class RecordState : uint8_t {
    NO_RECORD,  // no such record: id 0, or past the table's records
    FILLED,     // its row filled it, name and all
    BLANK,      // its row is out of place (or gone): the record stays blank
    LEFT_OUT,   // its row is in place, but a value it cannot do without is damaged: no name
};

struct DbRecord {
    uint8_t flags;        // only DBRECORD_NOT_IN_MEMORY is ever set
    uint8_t tableId;      // TableId of the record's table
    uint32_t id;          // 1-based; 32 bits so that any row count fits
    char16_t* name;       // own heap copy of fName, null for none
    DbRecord* next;       // next record of the same table in id order
};
