// Damage in the guide's files is told on standard error, one line each, so that a user or a guide
// author can tell which file and table to mend: "<file>: table <table>: <what is wrong>".
#pragma once

#include <cstdint>
#include <set>
#include <compare>
#include <string>
#include <string_view>
#include <vector>

class DbConnection_C;

// Faults of one kind in one table are told row by row up to this many, then in one sum.
constexpr unsigned kFaultsToldOneByOne = 10;

// The connection names the file; table may be null when the fault is the file's as a whole.
void ReportDataFault(const DbConnection_C* connection, const char16_t* table, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The same with the file's path given directly.
void ReportFileFault(const char16_t* path, const char16_t* table, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// What has been told, so that a damaged guide makes a few lines and not thousands: each kind of
// fault in a table is told for its first kFaultsToldOneByOne, then once more in a sum; a fault
// that a page meets again and again is told once.
//
// A log lives as long as what it tells about: a table's reading, a page's conversion, or the
// store (whose log says once what the pages find as often as they ask).
class FaultLog {
public:
    // What a fault that is told once is about: a row of a table (0: the table as a whole) and
    // which of its faults.
    struct Once {
        std::u16string table;
        uint32_t row;
        std::string what;
        auto operator<=>(const Once&) const = default;
    };

    // A quiet log writes nothing: a check that only needs to know.
    explicit FaultLog(bool quiet = false) : m_quiet(quiet) {}
    // Tells the sums that are still due.
    ~FaultLog() { TellSums(); }
    FaultLog(const FaultLog&) = delete;
    FaultLog& operator=(const FaultLog&) = delete;

    // One fault of a kind, in the file and table (null for none). The kind is the words of its
    // sum, after the number: "values in all are out of range"; faults with the same words are of
    // one kind. scope, when there is one, goes before the number ("row 12: "). Returns true when
    // the line was written.
    bool Tell(const char16_t* file, const char16_t* table, std::string_view kind, const char* scope,
              const char* format, ...) __attribute__((format(printf, 6, 7)));
    // For each kind told more than kFaultsToldOneByOne times: "<scope><n> <kind>". The counts then
    // start again.
    void TellSums();
    // Tells the line, in the file and the fault's table, the first time the fault is given, and
    // nothing after; true when it was told.
    bool TellOnce(const Once& fault, const char16_t* file, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // True the first time the fault is given: for a caller that writes its line itself.
    bool FirstTime(const Once& fault) { return m_once.insert(fault).second; }

private:
    struct Kind {
        std::u16string file;
        std::u16string table;
        std::string scope;
        std::string words;
        uint32_t count;
    };
    std::vector<Kind> m_kinds;
    std::set<Once> m_once;
    bool m_quiet;
};
