// The guide's pictures and maps as the pages load them: a file that cannot be shown, and a record
// whose values cannot be used to show it, are told on standard error in the data store's form
// ("<file>: table <table>: <what is wrong>"), once each for the open guide, however often a page
// asks again.
#pragma once

#include <cstdint>

#include "Afx.h"

// Loads the picture file at `path`, named by record `id` of table `tableId` (the picture table,
// or the map table for a map): a new bitmap that the caller deletes, or null. A file that cannot
// be loaded is told with the loader's reason, e.g. ".../pic/map/tolsa.png: table map: row 3: the
// picture is corrupt" (without the record when `id` is 0); an empty path names no file and is
// not told.
HBITMAP LoadGuidePicture(const char16_t* path, uint32_t tableId, uint32_t id);

// Tells that record `id` of table `tableId` holds a value that cannot be used, in the words of
// `format`, on the line of the table's data file: ".../varlo.db: table district: row 4: ...".
void TellRecordFault(uint32_t tableId, uint32_t id, const char* format, ...) __attribute__((format(printf, 3, 4)));
