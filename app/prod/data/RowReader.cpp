#include "RowReader.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "GuideDB.h"
#include "GuideRecords.h"
#include "bwSys.h"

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

// A number as the row stores it: an INTEGER, or a REAL, which may be whole or not, and of any size.
struct StoredNumber {
    int64_t integer = 0;
    double real = 0.0;
    DbConnection_C::ColumnKind kind;

    StoredNumber(DbConnection_C* row, int column) { kind = row->ColumnNumber(column, &integer, &real); }
    bool IsNumber() const { return kind == DbConnection_C::COLUMN_INTEGER || kind == DbConnection_C::COLUMN_FLOAT; }
    // An INTEGER, or a finite REAL without a fraction.
    bool IsWhole() const {
        return kind == DbConnection_C::COLUMN_INTEGER ||
               (kind == DbConnection_C::COLUMN_FLOAT && std::isfinite(real) && real == std::trunc(real));
    }
    // A whole number within 64 bits, which reads as that number.
    bool Fits() const {
        return kind == DbConnection_C::COLUMN_INTEGER || (IsWhole() && real >= -0x1p63 && real < 0x1p63);
    }
    // The number when it fits; otherwise 0.
    int64_t Whole() const {
        return kind == DbConnection_C::COLUMN_INTEGER ? integer : Fits() ? static_cast<int64_t>(real) : 0;
    }
    // The value quoted as stored: an INTEGER in its digits, a REAL in the shortest text that reads
    // back as the same value ("2147483650.5", "1e+19").
    std::string Quoted() const {
        if (kind == DbConnection_C::COLUMN_INTEGER) return std::to_string(integer);
        char text[40];
        const std::to_chars_result end = std::to_chars(text, text + sizeof text, real);
        return end.ec == std::errc() ? std::string(text, end.ptr) : std::string("a number");
    }
    // What a number that is not whole is told to hold.
    std::string NotWhole() const { return "holds " + Quoted() + " where a whole number is expected"; }
};

// What a column that holds text or a blob where a number is expected is told to hold; null for
// any other kind.
const char* HoldsNoNumber(DbConnection_C::ColumnKind kind) {
    switch (kind) {
    case DbConnection_C::COLUMN_TEXT: return "holds text where a number is expected";
    case DbConnection_C::COLUMN_BLOB: return "holds a blob where a number is expected";
    default: return nullptr;
    }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The schema's own names (plain ASCII) for what is told.
void PlainName(const char16_t* text, char* out, size_t size) {
    size_t n = 0;
    for (const char16_t* p = text; p && *p && n + 1 < size; p++) out[n++] = static_cast<char>(*p);
    out[n] = 0;
}

// Stores a value into a field of its declared type.
void Store(const FieldRef& field, DbRecord* record, uint64_t whole) {
    void* at = field.at(record);
    switch (field.type) {
    case FieldType::U8: *static_cast<uint8_t*>(at) = static_cast<uint8_t>(whole); break;
    case FieldType::U16: *static_cast<uint16_t*>(at) = static_cast<uint16_t>(whole); break;
    case FieldType::U32: *static_cast<uint32_t*>(at) = static_cast<uint32_t>(whole); break;
    case FieldType::I32: *static_cast<int32_t*>(at) = static_cast<int32_t>(whole); break;
    default: break;
    }
}

// A copy of a text whose length is known, in a block that the record frees.
char16_t* CopyText(const char16_t* text, size_t units) {
    auto* copy = static_cast<char16_t*>(bwMalloc((units + 1) * sizeof(char16_t), 0));
    if (!copy) return nullptr;
    memcpy(copy, text, units * sizeof(char16_t));
    copy[units] = 0;
    return copy;
}

// units: the text's length, when it is known.
void StoreText(const FieldRef& field, DbRecord* record, const char16_t* text, const size_t* units = nullptr) {
    // A record is filled blank: a null text leaves its field empty.
    if (!text) return;
    if (field.type == FieldType::TEXT) {
        auto** at = static_cast<char16_t**>(field.at(record));
        free(*at);
        *at = units ? CopyText(text, *units) : bwWcsDup(text);
    }
}

// Whether a reference's table is one of the thirteen, and its records. A reference to any other
// number is checked as a number alone.
bool RecordsOf(uint32_t table, const RecordCounts& counts, uint32_t* records) {
    const bool named = SchemaOf(table) != nullptr;
    *records = named ? counts.Of(table) : 0;
    return named;
}

// Whether a number within its column's range is also one that the column allows.
bool Admits(Allowed allowed, uint32_t number) {
    switch (allowed) {
    case Allowed::ANY: return true;
    case Allowed::FOOD_OR_PHRASE: return number == TABLE_FOOD || number == TABLE_PHRASE;
    case Allowed::A_TABLE: return SchemaOf(number) != nullptr;
    }
    return false;
}

}  // namespace

RowReader::RowReader(DbConnection_C* connection, const TableSchema& schema, const char16_t* table,
                     const RecordCounts& records, FaultLog& log)
    : m_row(connection), m_schema(schema), m_table(table), m_log(log), m_records(records) {
    MakePlan(records);
}

void RowReader::MakePlan(const RecordCounts& records) {
    m_plan.reserve(static_cast<size_t>(m_schema.count));
    for (int i = 0; i < m_schema.count && i < kPlannedColumns; i++) {
        const ColumnDecl& c = m_schema.columns[i];
        const uint64_t bit = uint64_t{1} << c.column;
        if (c.flags & IN_GROUP) m_group |= bit;
        if (c.flags & LEAVES_OUT) m_leavesOut |= bit;
        if ((c.flags & ON_DEMAND) || c.field.type == FieldType::NONE) continue;
        Step step{&c, c.column, Step::TEXT, false, false, false, false, 0, 0, 0};
        switch (c.read) {
        case ReadAs::ID:
        case ReadAs::DROPPED: continue;
        case ReadAs::REQUIRED_TEXT:
        case ReadAs::TEXT:
        case ReadAs::PAGE_TEXT:
            step.required = c.read == ReadAs::REQUIRED_TEXT;
            step.cut = c.read != ReadAs::PAGE_TEXT;
            break;
        case ReadAs::NUMBER: step.kind = Step::NUMBER; break;
        case ReadAs::REFERENCE:
        case ReadAs::OPTIONAL_REFERENCE:
            step.kind = Step::REFERENCE;
            step.optional = c.read == ReadAs::OPTIONAL_REFERENCE;
            // A table that an earlier column names is known row by row; a column that names none
            // leaves the number checked alone.
            if (c.targetColumn > 0 && c.targetColumn < c.column)
                step.from = c.targetColumn;
            else if (c.targetColumn == 0)
                step.target = c.target;
            if (!step.from) step.targetNamed = RecordsOf(step.target, records, &step.records);
            break;
        case ReadAs::COORDINATE: step.kind = Step::COORDINATE; break;
        case ReadAs::AS_STORED:
            step.kind = c.field.type == FieldType::TEXT  ? Step::STORED_TEXT
                        : c.field.type == FieldType::F64 ? Step::STORED_REAL
                                                         : Step::STORED_WHOLE;
            break;
        }
        m_plan.push_back(step);
    }
}

bool RowReader::Refuse(int column, Fault kind, const char* format, ...) {
    m_faults++;
    char reason[256];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    char name[32] = "column";
    if (const ColumnDecl* declared = m_schema.Column(column)) PlainName(declared->name, name, sizeof name);
    m_log.Tell(m_row ? m_row->path : nullptr, m_table, kSums[kind], nullptr, "row %u: %s %s", m_id, name, reason);
    return false;
}

bool RowReader::InPlace(uint32_t n, std::vector<bool>& seen) {
    // The common case at once: the id is the row's place.
    int64_t whole = 0;
    double real = 0.0;
    if (m_row->ColumnNumber(IdColumn::ID, &whole, &real) == DbConnection_C::COLUMN_INTEGER && n >= 1 &&
        whole == n && n < seen.size()) {
        seen[n] = true;
        return true;
    }
    const StoredNumber stored(m_row, IdColumn::ID);
    const int64_t id = stored.Whole();
    const uint64_t last = seen.size() - 1;
    const bool known = stored.Fits() && id >= 1 && static_cast<uint64_t>(id) <= last;
    if (known && static_cast<uint64_t>(id) == n) {
        seen[n] = true;
        return true;
    }
    m_faults++;
    const char* const sum = "rows in all are out of place";
    const char16_t* file = m_row ? m_row->path : nullptr;
    char name[32] = "column";
    if (const ColumnDecl* declared = m_schema.Column(IdColumn::ID)) PlainName(declared->name, name, sizeof name);
    if (stored.IsWhole()) {
        const bool duplicate = known && seen[static_cast<size_t>(id)];
        m_log.Tell(file, m_table, sum, nullptr, "row %u has id %s (%s); record %u stays blank", n,
                   stored.Quoted().c_str(), duplicate ? "a duplicate id" : "out of id order", n);
        if (known) seen[static_cast<size_t>(id)] = true;
        return false;
    }
    // What the id column holds instead of a whole number.
    const char* noNumber = HoldsNoNumber(stored.kind);
    const std::string holds = stored.kind == DbConnection_C::COLUMN_FLOAT ? stored.NotWhole()
                              : noNumber                                  ? noNumber
                                                                          : "is NULL";
    m_log.Tell(file, m_table, sum, nullptr, "row %u: %s %s; record %u stays blank", n, name, holds.c_str(), n);
    return false;
}

uint64_t RowReader::FillRecord(DbRecord* record) {
    uint64_t faults = 0;
    // The numbers read so far, for a reference whose table an earlier column names.
    uint32_t numbers[kPlannedColumns + 1];
    uint64_t sound = 0;
    for (const Step& step : m_plan) {
        const int column = step.column;
        const FieldRef& field = step.decl->field;
        bool ok = true;
        switch (step.kind) {
        case Step::TEXT: {
            const uint32_t before = m_faults;
            size_t units = 0;
            const char16_t* text = ReadText(column, step.required, step.cut, &units);
            StoreText(field, record, text, &units);
            // A text that was cut is kept, cut, as its line says: no fault of the record.
            ok = text || m_faults == before;
            break;
        }
        case Step::NUMBER:
        case Step::REFERENCE: {
            const uint32_t target = step.from && ((sound >> step.from) & 1) ? numbers[step.from] : 0;
            ok = PlannedNumber(step, target, &numbers[column]);
            if (ok) sound |= uint64_t{1} << column;
            Store(field, record, numbers[column]);
            break;
        }
        case Step::COORDINATE: {
            double value = 0.0;
            ok = Coordinate(column, &value);
            *static_cast<double*>(field.at(record)) = value;
            break;
        }
        case Step::STORED_TEXT: StoreText(field, record, m_row->ColumnText(column)); break;
        case Step::STORED_REAL: *static_cast<double*>(field.at(record)) = m_row->ColumnDouble(column); break;
        case Step::STORED_WHOLE: Store(field, record, static_cast<uint64_t>(m_row->ColumnInt64(column))); break;
        }
        if (!ok) faults |= uint64_t{1} << column;
    }
    if (!faults) return 0;
    // A group stands together: what one damaged value leaves unknown leaves the rest meaningless.
    // A record that cannot do without a value is left out, as one without a name is: its name and
    // the values that leave it out are none.
    const bool leftOut = (faults & m_leavesOut) != 0;
    for (int i = 0; i < m_schema.count; i++) {
        const ColumnDecl& c = m_schema.columns[i];
        const bool cleared = ((c.flags & IN_GROUP) && (faults & m_group)) || ((c.flags & LEAVES_OUT) && leftOut);
        if (!cleared || c.field.type == FieldType::NONE) continue;
        if (c.field.type == FieldType::F64)
            *static_cast<double*>(c.field.at(record)) = 0.0;
        else if (c.field.type != FieldType::TEXT && c.field.type != FieldType::CONST_TEXT)
            Store(c.field, record, 0);
    }
    if (leftOut) FreeName(record);
    return faults;
}

bool RowReader::PlannedNumber(const Step& step, uint32_t target, uint32_t* value) {
    const ColumnDecl& c = *step.decl;
    *value = 0;
    int64_t whole = 0;
    double real = 0.0;
    const DbConnection_C::ColumnKind kind = m_row->ColumnNumber(step.column, &whole, &real);
    if (step.kind == Step::NUMBER) {
        if (kind == DbConnection_C::COLUMN_INTEGER && whole >= c.low && whole <= c.high &&
            Admits(c.allowed, static_cast<uint32_t>(whole))) {
            *value = static_cast<uint32_t>(whole);
            return true;
        }
    } else {
        bool named = step.targetNamed;
        uint32_t records = step.records;
        if (step.from) {
            const RecordCounts::Table& known = m_records.of[TableIndex(target)];
            if (target != 0 && known.tableId == target) {
                named = true;
                records = known.records;
            } else {
                named = RecordsOf(target, m_records, &records);
            }
        }
        // None, as an optional reference may say with NULL or 0.
        if (step.optional && (kind == DbConnection_C::COLUMN_NULL ||
                              (kind == DbConnection_C::COLUMN_INTEGER && whole == 0)))
            return true;
        if (kind == DbConnection_C::COLUMN_INTEGER && whole >= 1 && whole <= UINT16_MAX &&
            (!named || whole <= records)) {
            *value = static_cast<uint32_t>(whole);
            return true;
        }
    }
    // Anything else is decided, and told, the long way.
    return ReadNumber(c, value, target);
}

const char16_t* RowReader::Text(int column, size_t* units) {
    const ColumnDecl* c = m_schema.Column(column);
    const ReadAs read = c ? c->read : ReadAs::TEXT;
    return ReadText(column, read == ReadAs::REQUIRED_TEXT, read != ReadAs::PAGE_TEXT, units);
}

const char16_t* RowReader::ReadText(int column, bool required, bool cut, size_t* length) {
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
    // No more characters than units: most texts need no counting.
    if (!cut || units <= kMaxTextCharacters) return text;
    size_t characters = 0;
    size_t keep = units;
    for (size_t i = 0; i < units; characters++) {
        if (characters == kMaxTextCharacters) keep = i;
        i += IsHighSurrogate(text[i]) && i + 1 < units && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    }
    if (characters <= kMaxTextCharacters) return text;
    Refuse(column, FAULT_LENGTH, "is %zu characters long; only the first %zu are kept", characters,
           kMaxTextCharacters);
    if (m_cut.size() <= static_cast<size_t>(column)) m_cut.resize(static_cast<size_t>(column) + 1);
    m_cut[static_cast<size_t>(column)].assign(text, keep);
    units = keep;
    return m_cut[static_cast<size_t>(column)].c_str();
}

bool RowReader::NotANumber(int column, DbConnection_C::ColumnKind kind) {
    if (const char* holds = HoldsNoNumber(kind)) return Refuse(column, FAULT_TYPE, "%s", holds);
    return Refuse(column, FAULT_MISSING, "is NULL where a number is expected");
}

bool RowReader::WholeNumber(int column, int64_t* value) { return WholeIn(column, INT64_MIN, INT64_MAX, value); }

bool RowReader::WholeIn(int column, int64_t low, int64_t high, int64_t* value) {
    *value = 0;
    const StoredNumber stored(m_row, column);
    if (!stored.IsNumber()) return NotANumber(column, stored.kind);
    // A whole number that happens to be stored as a REAL reads as itself; one too large for any
    // field is out of range, not a fraction.
    if (!stored.IsWhole()) return Refuse(column, FAULT_TYPE, "%s", stored.NotWhole().c_str());
    const int64_t n = stored.Whole();
    if (!stored.Fits() || n < low || n > high)
        return Refuse(column, FAULT_RANGE, "is %s, outside %lld to %lld", stored.Quoted().c_str(),
                      static_cast<long long>(low), static_cast<long long>(high));
    *value = n;
    return true;
}

bool RowReader::Number(int column, uint32_t* value) {
    *value = 0;
    const ColumnDecl* c = m_schema.Column(column);
    return c && ReadNumber(*c, value, 0);
}

bool RowReader::ReadNumber(const ColumnDecl& c, uint32_t* value, uint32_t target) {
    *value = 0;
    const int column = c.column;
    if (c.read == ReadAs::REFERENCE || c.read == ReadAs::OPTIONAL_REFERENCE)
        return Reference(column, c.targetColumn ? target : c.target, c.read == ReadAs::OPTIONAL_REFERENCE, value);
    int64_t n = 0;
    if (!WholeIn(column, c.low, c.high, &n)) return false;
    const uint32_t number = static_cast<uint32_t>(n);
    if (!Admits(c.allowed, number)) {
        if (c.allowed == Allowed::FOOD_OR_PHRASE)
            return Refuse(column, FAULT_RANGE, "is %u where 75 (food) or 76 (phrase) is expected", number);
        return Refuse(column, FAULT_RANGE, "is %u, which names no table", number);
    }
    *value = number;
    return true;
}

bool RowReader::Reference(int column, uint32_t target, bool optional, uint32_t* value) {
    *value = 0;
    // An optional reference may say "none" with NULL as with 0.
    if (optional && m_row->ColumnType(column) == DbConnection_C::COLUMN_NULL) return true;
    int64_t n = 0;
    if (!WholeIn(column, 0, UINT16_MAX, &n)) return false;
    const uint32_t id = static_cast<uint32_t>(n);
    uint32_t count = 0;
    const bool named = RecordsOf(target, m_records, &count);
    if (id != 0 && (!named || id <= count)) {
        *value = id;
        return true;
    }
    if (id == 0 && optional) return true;
    char tableName[16] = "another table";
    if (named) PlainName(SchemaOf(target)->name, tableName, sizeof tableName);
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
