// The guide's tables, each declared once: its SQL name and, column by column, the column's name
// and SQL type, how the program reads its value and the record field that it fills.
//
// Everything that deals in columns comes from here: the CREATE TABLE and INSERT texts and the
// INSERT parameters of the writers, the loaders' reading of a row, the column counts that the
// store checks when it opens, and the column names in the lines that tell damage.
#pragma once

#include <cstdint>

#include "DbRecord.h"
#include "bwString.h"

// How the program reads a column's value. A value that cannot be used as the guide means it is
// told and read as none: a null text, 0 or 0.0.
enum class ReadAs : uint8_t {
    ID,                  // the row's id, which must be its place in the table
    REQUIRED_TEXT,       // a name, or another text that the record is of no use without: NULL or
                         // empty is a fault
    TEXT,                // an optional text: NULL or empty is none
    PAGE_TEXT,           // an optional text that is never cut (a page's)
    NUMBER,              // a whole number from low to high
    REFERENCE,           // the id of a record of a table; 0 is a fault
    OPTIONAL_REFERENCE,  // the same; 0 or NULL is none
    COORDINATE,          // a finite number
    AS_STORED,           // not read by the program: kept as stored, unchecked
    DROPPED,             // not read and not kept
};

// A number that must also be one of a few.
enum class Allowed : uint8_t {
    ANY,
    FOOD_OR_PHRASE,  // the table of a record that a keyword finds
    A_TABLE,         // the number of one of the thirteen tables
};

// What a fault in the column does beside leaving the value none.
enum ColumnFlags : uint8_t {
    LEAVES_OUT = 1,  // the record is left out (no name), and the values that leave it out are none
    IN_GROUP = 2,    // the columns of the table's group stand together: one fault makes all none
    ON_DEMAND = 4,   // read when the record's content is asked for, not by the table's loader
};

// The type of the record field that a column fills and the writer binds.
enum class FieldType : uint8_t { NONE, U8, U16, U32, I32, F64, TEXT, CONST_TEXT };

struct FieldRef {
    FieldType type;
    void* (*at)(DbRecord* record);
};

struct ColumnDecl {
    int column;              // its place in the row, from 1
    const char16_t* name;    // as messages give it: "fName"
    const char16_t* type;    // as CREATE TABLE gives it: "VARCHAR(64)"
    ReadAs read;
    FieldRef field;          // FieldType::NONE: the column fills no field
    int64_t low;             // NUMBER: the range
    int64_t high;
    uint32_t target;         // REFERENCE: the table of the records
    int targetColumn;        // REFERENCE: or the column that holds that table's number (0: none)
    Allowed allowed;
    uint8_t flags;
};

struct TableSchema {
    uint32_t tableId;        // 0 for the catalogue
    const char16_t* name;    // the SQL name; null for the catalogue, which is named like the guide
    const ColumnDecl* columns;
    int count;

    const ColumnDecl* Column(int column) const {
        return column >= 1 && column <= count ? &columns[column - 1] : nullptr;
    }
};

// The declaration of one of the thirteen tables; null for any other number.
const TableSchema* SchemaOf(uint32_t tableId);
// The catalogue: each table's number and record count.
const TableSchema& CatalogueSchema();
// The statement that makes the table under the given name: "CREATE TABLE food (fID INT PRIMARY
// KEY, fName VARCHAR(126), ...)".
bwString CreateTableSql(const TableSchema& schema, const char16_t* name);
// The statement that adds a row to the table under the given name, one parameter per column in
// column order: "INSERT INTO food VALUES (?, ?, ...)".
bwString InsertSql(const TableSchema& schema, const char16_t* name);

// The columns that code outside the row reading names, by place.
namespace IdColumn {
enum : int { ID = 1, NAME = 2 };
}
namespace CatalogueColumn {
enum : int { TABLE_ID = 1, NAME, COUNT };
}
namespace XmlTextColumn {
enum : int { ID = 1, NAME, PARENT_TYPE, PARENT_ID, LENGTH, CONTENT };
}
namespace RestaurantColumn {
enum : int {
    ID = 1,
    NAME,
    KEY_NO,
    KEY_ID,
    RATE,
    PRICE,
    PICTURE_ID,
    CITY_ID,
    LOCATE_PIC_ID,
    LX0,
    LY0,
};
}
