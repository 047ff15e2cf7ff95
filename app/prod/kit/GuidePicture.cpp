#include "GuidePicture.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "DataReport.h"
#include "GuideDB.h"
#include "ShellHelpers.h"
#include "bwUtfString.h"

namespace {

unsigned long g_decoded = 0;

// TRUE the first time the store in use is asked to tell the fault: a page that paints a picture
// again and again, or a district opened again, says it once. Without a store, always.
bool FirstTelling(const FaultLog::Once& fault) {
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    return !store || store->Faults().FirstTime(fault);
}

const char16_t* TableNameOf(uint32_t tableId) {
    const char16_t* name = GuideDBBase_C::TableName(tableId);
    return name ? name : u"?";
}

// "row 3: " for a record (its row by the order of the table's rows), "" without one.
std::string RecordPrefix(uint32_t id) { return id == 0 ? std::string() : "row " + std::to_string(id) + ": "; }

// The loader's last-error code in words.
std::string LoadFailure(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_ACCESS_DENIED: return "the file may not be read";
    case ERROR_BAD_FORMAT: return "not a picture in a format that can be read";
    case ERROR_NOT_ENOUGH_MEMORY: return "the picture is too large";
    case ERROR_INVALID_DATA: return "the picture is corrupt";
    case ERROR_READ_FAULT: return "the file cannot be read";
    default: return "the picture cannot be loaded (error " + std::to_string(error) + ")";
    }
}

}  // namespace

HBITMAP LoadGuidePicture(const char16_t* path, uint32_t tableId, uint32_t id) {
    if (path && *path) ++g_decoded;
    HBITMAP bitmap = ShellLoadPicture(path);
    if (bitmap || !path || !*path) return bitmap;
    const std::string failure = LoadFailure(GetLastError());
    const std::string fault = RecordPrefix(id) + failure;
    if (FirstTelling({TableNameOf(tableId), id, bwToUtf8(path) + ": " + failure}))
        ReportFileFault(path, TableNameOf(tableId), "%s", fault.c_str());
    return nullptr;
}

unsigned long GuidePicturesDecoded() { return g_decoded; }

KeptGuidePicture_C::~KeptGuidePicture_C() { Release(); }

void KeptGuidePicture_C::Release() {
    if (m_hBitmap) DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pRecord = nullptr;
    m_bHasFile = FALSE;
    m_size = SIZE{0, 0};
    m_strCredit.Empty();
}

void KeptGuidePicture_C::Keep(const void* record, uint32_t id, const LookUp& lookUp) {
    if (record && record == m_pRecord) return;
    Release();
    if (!record) return;
    m_pRecord = record;
    // A record without a picture leaves the credit as it was given.
    const char16_t* credit = nullptr;
    const char16_t* path = lookUp(&credit);
    if (!path || !*path) return;
    m_bHasFile = TRUE;
    // The credit is copied before the load, which may look up the store again.
    m_strCredit = credit && *credit ? credit : u"";
    m_hBitmap = LoadGuidePicture(path, TABLE_PICTURE, id);
    if (!m_hBitmap) return;
    BITMAP info{};
    ::GetObject(m_hBitmap, sizeof info, &info);
    m_size = SIZE{info.bmWidth, info.bmHeight};
}

void KeptGuidePicture_C::DrawCentred(CDC& dc, int centreX, int top) const {
    if (!m_hBitmap) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    HGDIOBJ oldBitmap = memory.SelectObject((HGDIOBJ)m_hBitmap);
    dc.BitBlt(centreX - m_size.cx / 2, top, m_size.cx, m_size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(oldBitmap);
    memory.DeleteDC();
}

void TellRecordFault(uint32_t tableId, uint32_t id, const char* format, ...) {
    char what[256];
    va_list args;
    va_start(args, format);
    vsnprintf(what, sizeof what, format, args);
    va_end(args);
    if (!FirstTelling({TableNameOf(tableId), id, what})) return;
    const std::string fault = RecordPrefix(id) + what;
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    ReportDataFault(store ? store->GetConnection(tableId) : nullptr, TableNameOf(tableId), "%s", fault.c_str());
}
