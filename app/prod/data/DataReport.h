// Damage in the guide's files is told on standard error, one line each, so that a user or a guide
// author can tell which file and table to mend: "<file>: table <table>: <what is wrong>".
#pragma once

class DbConnection_C;

// Faults of one kind in one table are told row by row up to this many, then in one sum.
constexpr unsigned kFaultsToldOneByOne = 10;

// The connection names the file; table may be null when the fault is the file's as a whole.
void ReportDataFault(const DbConnection_C* connection, const char16_t* table, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The same with the file's path given directly.
void ReportFileFault(const char16_t* path, const char16_t* table, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
