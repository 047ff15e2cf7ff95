#include "DataReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DbConnection.h"
#include "bwSys.h"

namespace {

void Write(const char16_t* path, const char16_t* table, const char* format, va_list args) {
    char reason[512];
    vsnprintf(reason, sizeof reason, format, args);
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
