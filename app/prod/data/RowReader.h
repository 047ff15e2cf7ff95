// Reads the values of a table's rows as its declaration (Schema.h) means them.
//
// A value that cannot be used so is told on standard error and read as none: a wrong type, NULL
// or empty where the record needs a value, a number outside what its field holds, a reference to
// a record that does not exist, text that is not valid UTF-8 (or UTF-16) or that holds a NUL. A
// text too long for any screen is cut and told, and kept, cut. "None" is a null text, 0 or 0.0:
// never a value made up from the damaged one, such as the low bits of a number too wide for its
// field. A value is quoted as stored: a REAL with all its digits ("holds 2147483650.5 where a
// whole number is expected"), and a whole REAL too large for its field is out of range, as an
// INTEGER would be.
//
// What is told goes to the fault log that the reader is given: each kind of fault is told row by
// row for the first few rows, then in one sum, so that a badly damaged table makes a few lines.
//
// What the declaration says of each column is looked at once, when the reader is made: a plan of
// the columns that FillRecord reads, each with how it is read, its field, its range and, for a
// reference, the records of its table. A row then costs the column reads and the stores; a value
// that is not as the plan expects goes the long way, which decides and tells what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DataReport.h"
#include "DbConnection.h"
#include "Schema.h"

// The records of each of the thirteen tables, by the low four bits of its number (tableId 0: no
// table there): what a reference may name. Empty, every reference names no record.
struct RecordCounts {
    struct Table {
        uint32_t tableId;
        uint32_t records;
    };
    Table of[16] = {};

    // The records of the table; 0 for a table that is not there.
    uint32_t Of(uint32_t tableId) const {
        const Table& t = of[tableId & 15];
        return t.tableId == tableId ? t.records : 0;
    }
};

class RowReader {
public:
    enum Fault { FAULT_TYPE, FAULT_MISSING, FAULT_RANGE, FAULT_DANGLING, FAULT_TEXT, FAULT_LENGTH, kFaultKinds };
    // No screen shows more of one value; a name of a megabyte would only slow the program down.
    // Counted in characters: a character outside the BMP is two UTF-16 units.
    static constexpr size_t kMaxTextCharacters = 4096;

    // Reads the current row of the connection's statement, a row of the declared table, which
    // messages call `table` (the catalogue is named like the guide); records: those that its
    // references may name.
    RowReader(DbConnection_C* connection, const TableSchema& schema, const char16_t* table,
              const RecordCounts& records, FaultLog& log);
    // A row of one of the thirteen tables, named as declared.
    RowReader(DbConnection_C* connection, const TableSchema& schema, const RecordCounts& records, FaultLog& log)
        : RowReader(connection, schema, schema.name, records, log) {}
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    DbConnection_C* Connection() const { return m_row; }
    // The row about to be read fills the record with this id.
    void StartRow(uint32_t id) { m_id = id; }
    // Whether the row, the n-th of its table, fills record n: its id must be n. A row whose id says
    // otherwise is out of place (its record stays blank rather than take another record's data),
    // and is told with its id as stored; seen marks the ids met so far, to tell a duplicate.
    bool InPlace(uint32_t n, std::vector<bool>& seen);

    // Fills the record's fields from the row as the declaration says, all but the columns read on
    // demand, and returns the columns whose values were damaged (bit n for column n). A fault in
    // a column of the table's group makes every column of it none; one in a column that the
    // record cannot do without leaves the record out (no name). A text that was cut is no fault.
    uint64_t FillRecord(DbRecord* record);

    // A text, read as its column is declared: REQUIRED_TEXT null when NULL, empty or damaged; TEXT and
    // PAGE_TEXT null for NULL or empty ("none", not a fault) and when damaged; PAGE_TEXT is never
    // cut. units receives the length.
    const char16_t* Text(int column, size_t* units = nullptr);
    // A whole number of 64 bits, stored as an INTEGER or a REAL; otherwise 0 and false.
    bool WholeNumber(int column, int64_t* value);
    // A NUMBER or a reference, checked as declared; otherwise 0 and false. A reference whose table
    // is given by another column is checked as a number alone.
    bool Number(int column, uint32_t* value);
    // A finite number; otherwise 0.0 and false.
    bool Coordinate(int column, double* value);
    // Faults this reader told (or counted).
    uint32_t FaultCount() const { return m_faults; }
    // Tells a fault of the column that the caller found; returns false.
    bool Refuse(int column, Fault kind, const char* format, ...) __attribute__((format(printf, 4, 5)));

private:
    // One column that FillRecord reads, as the declaration says to read it.
    struct Step {
        enum Kind : uint8_t { TEXT, NUMBER, REFERENCE, COORDINATE, STORED_TEXT, STORED_REAL, STORED_WHOLE };
        const ColumnDecl* decl;
        int column;
        Kind kind;
        bool required;      // TEXT: NULL or empty is a fault
        bool cut;           // TEXT: cut to kMaxTextCharacters
        bool optional;      // REFERENCE: 0 or NULL is none
        bool targetNamed;   // REFERENCE: the table is one of the thirteen (otherwise a number alone)
        int from;           // REFERENCE: the earlier column that holds the table's number; 0: none
        uint32_t target;    // REFERENCE: the table, when no column gives it
        uint32_t records;   // REFERENCE: the records of that table
    };
    // The columns of a row that FillRecord can keep apart (a bit each).
    static constexpr int kPlannedColumns = 63;

    void MakePlan(const RecordCounts& records);
    // A NUMBER or reference of the plan; target: the table that an earlier column gave, if any.
    bool PlannedNumber(const Step& step, uint32_t target, uint32_t* value);
    const char16_t* ReadText(int column, bool required, bool cut, size_t* length);
    // Tells a column that holds text, a blob or NULL where a number is expected; false.
    bool NotANumber(int column, DbConnection_C::ColumnKind kind);
    // A whole number from low to high; otherwise 0 and false.
    bool WholeIn(int column, int64_t low, int64_t high, int64_t* value);
    bool ReadNumber(const ColumnDecl& c, uint32_t* value, uint32_t target);
    bool Reference(int column, uint32_t target, bool optional, uint32_t* value);

    DbConnection_C* m_row;
    const TableSchema& m_schema;
    const char16_t* m_table;
    FaultLog& m_log;
    // The records of each table, for the references.
    RecordCounts m_records;
    uint32_t m_id = 0;
    uint32_t m_faults = 0;
    // Cut texts, by column, valid until the column is cut again.
    std::vector<std::u16string> m_cut;
    std::vector<Step> m_plan;

    // The columns of the table's group, and those whose fault leaves the record out.
    uint64_t m_group = 0;
    uint64_t m_leavesOut = 0;
};
