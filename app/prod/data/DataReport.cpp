/*
 * Turns each reported fault into one standard-error line of the form file, table, reason, and
 * counts repeats so that a damaged guide gives few lines. ReportDataFault and ReportFileFault
 * format and write at once. FaultLog::Tell keeps one Kind per words, scope, file and table, and
 * writes only the first kFaultsToldOneByOne of each kind. TellSums then writes one count line for
 * each kind that went past that limit. TellOnce writes a line only for a fault its set has not
 * seen before.
 */
#include "DataReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DbConnection.h"
#include "bwSys.h"

namespace {

void WriteLine(const char16_t* path, const char16_t* table, const char* reason) {
    // Both converted names are freed below. A failed conversion falls back to "(no file)", or
    // leaves the table part out.
    char* file = path ? bwUtf16ToUtf8(path) : nullptr;
    char* tableName = table ? bwUtf16ToUtf8(table) : nullptr;
    std::string line = file ? file : "(no file)";
    if (tableName) line += std::string(": table ") + tableName;
    line += ": ";
    line += reason;
    line += '\n';
    free(file);
    free(tableName);
    // One write, so that the line stays whole beside other output.
    fputs(line.c_str(), stderr);
    fflush(stderr);
}

void Write(const char16_t* path, const char16_t* table, const char* format, va_list args) {
    char reason[512];
    // A longer reason is cut to 511 bytes plus the NUL, so the buffer is never overrun.
    vsnprintf(reason, sizeof reason, format, args);
    WriteLine(path, table, reason);
}

// A null name matches only a kept empty string, because Tell stores null as empty.
bool Same(const std::u16string& kept, const char16_t* given) { return kept == (given ? given : u""); }

}  // namespace

void ReportDataFault(const DbConnection_C* connection, const char16_t* table, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(connection ? connection->path : nullptr, table, format, args);
    va_end(args);
}

void ReportFileFault(const char16_t* path, const char16_t* table, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(path, table, format, args);
    va_end(args);
}

bool FaultLog::Tell(const char16_t* file, const char16_t* table, std::string_view kind, const char* scope,
                    const char* format, ...) {
    if (m_quiet) return false;
    if (!scope) scope = "";
    Kind* found = nullptr;
    for (Kind& k : m_kinds) {
        // Kinds match only when all four parts agree, so the same words in another table are
        // counted apart.
        if (k.words == kind && k.scope == scope && Same(k.file, file) && Same(k.table, table)) {
            found = &k;
            break;
        }
    }
    if (!found) {
        m_kinds.push_back(Kind{file ? file : u"", table ? table : u"", scope, std::string(kind), 0});
        found = &m_kinds.back();
    }
    // The count rises even when nothing is written. With a limit of 10, the eleventh fault returns
    // false here, and TellSums later writes 11 in one line.
    if (++found->count > kFaultsToldOneByOne) return false;
    va_list args;
    va_start(args, format);
    Write(file, table, format, args);
    va_end(args);
    return true;
}

void FaultLog::TellSums() {
    if (!m_quiet) {
        for (const Kind& k : m_kinds) {
            if (k.count <= kFaultsToldOneByOne) continue;
            // With scope "row 12: ", a count of 14 and the words "values are out of range", this
            // gives "row 12: 14 values are out of range".
            const std::string sum = k.scope + std::to_string(k.count) + " " + k.words;
            WriteLine(k.file.empty() ? nullptr : k.file.c_str(), k.table.empty() ? nullptr : k.table.c_str(),
                      sum.c_str());
        }
    }
    // The kinds are cleared even in a quiet log, so counting starts again after each sum.
    m_kinds.clear();
}

bool FaultLog::TellOnce(const Once& fault, const char16_t* file, const char* format, ...) {
    // A quiet log keeps the fault all the same: FirstTime answers alike whether or not it writes.
    if (!FirstTime(fault) || m_quiet) return false;
    va_list args;
    va_start(args, format);
    Write(file, fault.table.empty() ? nullptr : fault.table.c_str(), format, args);
    va_end(args);
    return true;
}
