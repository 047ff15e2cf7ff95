// Reads the values of a table's rows as the schema means them, for the table loaders.
//
// A value that cannot be used so is told on standard error and read as none: a wrong type, NULL
// or empty where the record needs a value, a number outside what its field holds, a reference to
// a record that does not exist, text that is not valid UTF-8 (or UTF-16) or that holds a NUL. A
// text too long for any screen is cut and told. "None" is a null text, 0 or 0.0: never a value
// made up from the damaged one, such as the low bits of a number too wide for its field.
//
// Each kind of fault is told row by row for the first few rows, then in one sum per reader (a
// table's load), so that a badly damaged table makes a few lines and not thousands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DbConnection.h"

class RowReader {
public:
    enum Fault { FAULT_TYPE, FAULT_MISSING, FAULT_RANGE, FAULT_DANGLING, FAULT_TEXT, FAULT_LENGTH, kFaultKinds };
    // No screen shows more of one value; a name of a megabyte would only slow the program down.
    static constexpr size_t kMaxTextUnits = 4096;

    // Reads the current row of the connection's statement, a row of the table tableId.
    RowReader(DbConnection_C* connection, uint32_t tableId);
    // Tells the sums of the faults that were not told one by one.
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    DbConnection_C* Connection() const { return m_row; }
    uint32_t TableId() const { return m_tableId; }
    // The row about to be read fills the record with this id.
    void StartRow(uint32_t id) { m_id = id; }

    // A text the record cannot do without: null when it is NULL, empty or damaged.
    const char16_t* Name(int column) { return ReadText(column, true, kMaxTextUnits, nullptr); }
    // An optional text: null for NULL or empty ("none", not a fault), and when damaged.
    const char16_t* Text(int column) { return ReadText(column, false, kMaxTextUnits, nullptr); }
    // An optional text that is never cut (a page's), and its length in units.
    const char16_t* LongText(int column, size_t* units) { return ReadText(column, false, SIZE_MAX, units); }
    // A whole number of any size; otherwise 0 and false.
    bool WholeNumber(int column, int64_t* value);
    // A whole number from low to high; otherwise 0 and false.
    bool Number(int column, int64_t low, int64_t high, uint32_t* value);
    // The id of a record of table target (16 bits). 0 is no record: allowed when optional, a
    // fault otherwise. An id past the table's records names none: 0 and false. target 0 checks
    // the number alone (the table is not known).
    bool Reference(int column, uint32_t target, bool optional, uint32_t* value);
    // A finite number; otherwise 0.0 and false.
    bool Coordinate(int column, double* value);
    // Faults told (or counted) so far.
    uint32_t FaultCount() const;
    // Tells a fault of the column that the caller found; returns false.
    bool Refuse(int column, Fault kind, const char* format, ...) __attribute__((format(printf, 4, 5)));

private:
    const char16_t* ReadText(int column, bool required, size_t maxUnits, size_t* length);
    // Tells a column that holds text, a blob or NULL where a number is expected; false.
    bool NotANumber(int column, DbConnection_C::ColumnKind kind);

    DbConnection_C* m_row;
    uint32_t m_tableId;
    uint32_t m_id = 0;
    uint32_t m_faults[kFaultKinds] = {};
    // Cut texts, by column, valid until the column is cut again.
    std::vector<std::u16string> m_cut;
};
