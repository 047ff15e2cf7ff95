// The guide's pictures and maps as the pages load them: a file that cannot be shown, and a record
// whose values cannot be used to show it, are told on standard error in the data store's form
// ("<file>: table <table>: <what is wrong>"), once each for the open guide, however often a page
// asks again.
#pragma once

#include <cstdint>
#include <functional>

#include "Afx.h"

// Loads the picture file at `path`, named by record `id` of table `tableId` (the picture table,
// or the map table for a map): a new bitmap that the caller deletes, or null. A file that cannot
// be loaded is told with the loader's reason, e.g. ".../pic/map/tolsa.png: table map: row 3: the
// picture is corrupt" (without the record when `id` is 0); an empty path names no file and is
// not told.
HBITMAP LoadGuidePicture(const char16_t* path, uint32_t tableId, uint32_t id);

// How many picture files LoadGuidePicture has decoded, or tried to, in this process: what a page
// costs in decoding, for its tests and benchmarks.
unsigned long GuidePicturesDecoded();

// One picture of the picture table kept decoded for as long as its owner shows the same record: a
// repaint, a scroll, a new size or a turn of the screen draws the same bitmap again.
class KeptGuidePicture_C {
public:
    // Gives the path of the record's picture file (null or empty for none) and sets `*credit` to
    // the picture's credit text. Both are the store's until its next look-up.
    using LookUp = std::function<const char16_t*(const char16_t** credit)>;

    KeptGuidePicture_C() = default;
    KeptGuidePicture_C(const KeptGuidePicture_C&) = delete;
    KeptGuidePicture_C& operator=(const KeptGuidePicture_C&) = delete;
    ~KeptGuidePicture_C();

    // Decodes the picture that `lookUp` names for `record`, picture `id`, unless the one kept is
    // already that record's: a null record keeps none.
    void Keep(const void* record, uint32_t id, const LookUp& lookUp);
    // Forgets the picture kept, so that the next Keep decodes again.
    void Release();

    // Whether the record names a picture file (which may still not decode).
    BOOL HasFile() const { return m_bHasFile; }
    // The decoded picture, null when there is none or it could not be decoded.
    HBITMAP Bitmap() const { return m_hBitmap; }
    SIZE Size() const { return m_size; }
    // The picture's credit, empty when it has none.
    const CString& Credit() const { return m_strCredit; }
    // Draws the decoded picture on `dc` at its own size, its middle at `centreX` and its top at
    // `top`; draws nothing without one.
    void DrawCentred(CDC& dc, int centreX, int top) const;

private:
    const void* m_pRecord = nullptr;
    BOOL m_bHasFile = FALSE;
    HBITMAP m_hBitmap = nullptr;
    SIZE m_size{0, 0};
    CString m_strCredit;
};

// Tells that record `id` of table `tableId` holds a value that cannot be used, in the words of
// `format`, on the line of the table's data file: ".../varlo.db: table district: row 4: ...".
void TellRecordFault(uint32_t tableId, uint32_t id, const char* format, ...) __attribute__((format(printf, 3, 4)));
