#include "RowReader.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "DataReport.h"
#include "GuideDB.h"
#include "TableFunctions.h"

namespace {

// What the sum line of each kind says, after "<n> ... in all".
const char* const kSums[RowReader::kFaultKinds] = {
    "values in all are of the wrong type",
    "values in all are NULL or empty where a value is needed",
    "values in all are out of range",
    "references in all name no record",
    "texts in all are not valid text",
    "texts in all are too long and were cut",
};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The schema's own names (plain ASCII) for what is told: up to the first space, or whole.
void PlainName(const char16_t* text, char* out, size_t size) {
    size_t n = 0;
    for (const char16_t* p = text; p && *p && *p != u' ' && n + 1 < size; p++) out[n++] = static_cast<char>(*p);
    out[n] = 0;
}

}  // namespace

RowReader::RowReader(DbConnection_C* connection, uint32_t tableId) : m_row(connection), m_tableId(tableId) {}

RowReader::~RowReader() {
    for (int kind = 0; kind < kFaultKinds; kind++) {
        if (m_faults[kind] > kFaultsToldOneByOne)
            ReportDataFault(m_row, GuideDBBase_C::TableName(m_tableId), "%u %s", m_faults[kind], kSums[kind]);
    }
}

uint32_t RowReader::FaultCount() const {
    uint32_t all = 0;
    for (uint32_t n : m_faults) all += n;
    return all;
}

bool RowReader::Refuse(int column, Fault kind, const char* format, ...) {
    if (++m_faults[kind] > kFaultsToldOneByOne) return false;
    char reason[256];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    // The column's name is the first word of its definition.
    char name[32] = "column";
    int count = 0;
    const char16_t* const* columns = TableColumns(m_tableId, &count);
    if (column >= 1 && column <= count) PlainName(columns[column - 1], name, sizeof name);
    ReportDataFault(m_row, GuideDBBase_C::TableName(m_tableId), "row %u: %s %s", m_id, name, reason);
    return false;
}

const char16_t* RowReader::ReadText(int column, bool required, size_t maxUnits, size_t* length) {
    size_t unused = 0;
    size_t& units = length ? *length : unused;
    units = 0;
    DbConnection_C::TextCheck check = DbConnection_C::TEXT_SOUND;
    DbConnection_C::ColumnKind kind = DbConnection_C::COLUMN_NULL;
    const char16_t* text = m_row->ColumnCheckedText(column, &units, &check, &kind);
    if (kind == DbConnection_C::COLUMN_NULL) {
        if (required) Refuse(column, FAULT_MISSING, "is NULL");
        return nullptr;
    }
    if (kind == DbConnection_C::COLUMN_BLOB) {
        Refuse(column, FAULT_TYPE, "holds a blob where text is expected");
        return nullptr;
    }
    if (check != DbConnection_C::TEXT_SOUND) units = 0;
    switch (check) {
    case DbConnection_C::TEXT_BAD_UTF8: Refuse(column, FAULT_TEXT, "is not valid UTF-8"); return nullptr;
    case DbConnection_C::TEXT_BAD_UTF16: Refuse(column, FAULT_TEXT, "is not valid UTF-16"); return nullptr;
    case DbConnection_C::TEXT_HAS_NUL: Refuse(column, FAULT_TEXT, "holds a NUL character"); return nullptr;
    case DbConnection_C::TEXT_SOUND: break;
    }
    if (!text || units == 0) {
        if (required) Refuse(column, FAULT_MISSING, "is empty");
        units = 0;
        return nullptr;
    }
    if (units <= maxUnits) return text;
    // Cut between characters, never inside a surrogate pair.
    size_t keep = IsHighSurrogate(text[maxUnits - 1]) ? maxUnits - 1 : maxUnits;
    Refuse(column, FAULT_LENGTH, "is %zu characters long; only the first %zu are kept", units, keep);
    if (m_cut.size() <= static_cast<size_t>(column)) m_cut.resize(static_cast<size_t>(column) + 1);
    m_cut[static_cast<size_t>(column)].assign(text, keep);
    units = keep;
    return m_cut[static_cast<size_t>(column)].c_str();
}

bool RowReader::NotANumber(int column, DbConnection_C::ColumnKind kind) {
    switch (kind) {
    case DbConnection_C::COLUMN_TEXT: return Refuse(column, FAULT_TYPE, "holds text where a number is expected");
    case DbConnection_C::COLUMN_BLOB: return Refuse(column, FAULT_TYPE, "holds a blob where a number is expected");
    default: return Refuse(column, FAULT_MISSING, "is NULL where a number is expected");
    }
}

bool RowReader::WholeNumber(int column, int64_t* value) {
    double real = 0.0;
    DbConnection_C::ColumnKind kind = m_row->ColumnNumber(column, value, &real);
    if (kind == DbConnection_C::COLUMN_INTEGER) return true;
    *value = 0;
    if (kind != DbConnection_C::COLUMN_FLOAT) return NotANumber(column, kind);
    // A whole number that happens to be stored as a double reads as itself.
    if (std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 9.0e18) {
        *value = static_cast<int64_t>(real);
        return true;
    }
    return Refuse(column, FAULT_TYPE, "holds %g where a whole number is expected", real);
}

bool RowReader::Number(int column, int64_t low, int64_t high, uint32_t* value) {
    *value = 0;
    int64_t n = 0;
    if (!WholeNumber(column, &n)) return false;
    if (n < low || n > high)
        return Refuse(column, FAULT_RANGE, "is %lld, outside %lld to %lld", static_cast<long long>(n),
                      static_cast<long long>(low), static_cast<long long>(high));
    *value = static_cast<uint32_t>(n);
    return true;
}

bool RowReader::Reference(int column, uint32_t target, bool optional, uint32_t* value) {
    *value = 0;
    uint32_t id = 0;
    if (!Number(column, 0, UINT16_MAX, &id)) return false;
    const char16_t* table = GuideDBBase_C::TableName(target);
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    uint32_t count = table && store ? store->RecordCount(target) : 0;
    if (id != 0 && (!table || id <= count)) {
        *value = id;
        return true;
    }
    if (id == 0 && optional) return true;
    char tableName[16] = "another table";
    if (table) PlainName(table, tableName, sizeof tableName);
    if (id == 0) return Refuse(column, FAULT_DANGLING, "is 0 where a record of %s is needed", tableName);
    return Refuse(column, FAULT_DANGLING, "is %u but table %s has %u records", id, tableName, count);
}

bool RowReader::Coordinate(int column, double* value) {
    int64_t whole = 0;
    DbConnection_C::ColumnKind kind = m_row->ColumnNumber(column, &whole, value);
    if (kind != DbConnection_C::COLUMN_INTEGER && kind != DbConnection_C::COLUMN_FLOAT) {
        *value = 0.0;
        return NotANumber(column, kind);
    }
    if (std::isfinite(*value)) return true;
    *value = 0.0;
    return Refuse(column, FAULT_RANGE, "is not a finite number");
}
