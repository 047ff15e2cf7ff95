// Setters, clean-up and accessors of the record types.
#include "GuideRecords.h"

#include <cstdlib>
#include <vector>

#include "GuideDB.h"
#include "RowReader.h"
#include "TableFunctions.h"
#include "bwString.h"
#include "bwSys.h"

namespace {

// Replaces an own text with a copy of a non-null one; a null text leaves the
// field as it is.
void CopyText(char16_t*& field, const char16_t* text) {
    if (!text) return;
    // The old copy is freed before the new one is made, so the field then owns exactly one copy,
    // which the records' Clear methods later release through FreeText.
    free(field);
    field = bwWcsDup(text);
}

void FreeText(char16_t*& field) {
    // Resetting to null lets a second Clear, or a later CopyText or SetName, call free on the
    // field again without freeing the same block twice; free of null does nothing.
    free(field);
    field = nullptr;
}

// A new block of count bytes holding data; null when count is 0 or memory is short.
uint8_t* CopyBytes(uint32_t count, const uint8_t* data) {
    // A count of 0 gives no block, so a picture or map with no blob keeps blob null and blobLength
    // 0 together.
    if (count == 0) return nullptr;
    auto* block = static_cast<uint8_t*>(bwMalloc(count, 1));
    // With null data the block is still allocated, but nothing is copied into it.
    if (block && data) bwMemCopy(block, data, count);
    return block;
}

// Frees the old block of a picture or map and keeps a copy of the new one.
void ReplaceBlob(uint8_t*& blob, uint32_t& blobLength, uint32_t count, const uint8_t* data) {
    // blobLength is what marks the blob as owned. A blob held with length 0 is never freed here,
    // which is why the Clear methods can drop a blob by zeroing both fields without freeing it.
    if (blobLength != 0) free(blob);
    blob = nullptr;
    blobLength = 0;
    if (count == 0) return;
    blob = CopyBytes(count, data);
    // The length is set only when the copy was made. If memory is short for 5 bytes, the record
    // ends with blob null and blobLength 0, not with a length that names no block.
    if (blob) blobLength = count;
}

// The cast yields null when there is no store, and also when the store is a plain GuideDBBase_C,
// the builder's store. In that case every picture and map path look-up below answers null.
GuideDB_C* RunTimeStore() { return dynamic_cast<GuideDB_C*>(GuideDBBase_C::Instance()); }

const char16_t* PicturePathOf(uint16_t pictureId, const char16_t** source) {
    // Id 0 means no picture. The caller's source is left untouched, as GuideDB_C::GetPicturePath
    // does for id 0.
    if (pictureId == 0) return nullptr;
    GuideDB_C* store = RunTimeStore();
    if (!store) {
        if (source) *source = nullptr;
        return nullptr;
    }
    // The credit is collected in a local, so GetPicturePath always has a place to write it, while
    // the caller may pass a null source when it wants only the path.
    const char16_t* credit = nullptr;
    const char16_t* path = store->GetPicturePath(pictureId, &credit);
    if (source) *source = credit;
    return path;
}

}  // namespace

// ---- head ----

void InitRecord(DbRecord* record, uint8_t tableId, uint32_t id, const char16_t* name) {
    // SetName frees the record's current name first, so name must be null or an owned copy before
    // InitRecord is called.
    record->tableId = tableId;
    record->id = id;
    SetName(record, name);
}

void SetName(DbRecord* record, const char16_t* text) {
    // Unlike CopyText, a null text here does not keep the old value: the name is freed and stays
    // null.
    FreeName(record);
    if (text) record->name = bwWcsDup(text);
}

void FreeName(DbRecord* record) {
    free(record->name);
    record->name = nullptr;
}

void KeyedRecord::SetKeys(uint32_t newKeyNo, uint32_t newKeyId) {
    // Both keys are narrowed. keyNo 300 is stored as 44 (300 mod 256), and keyId 70000 is stored
    // as 4464.
    keyNo = static_cast<uint8_t>(newKeyNo);
    keyId = static_cast<uint16_t>(newKeyId);
}

void KeyedRecord::ClearKeys() {
    keyNo = 0;
    keyId = 0;
    // ClearKeys also frees the name, so the Clear methods of food, phrase and restaurant records
    // release the name by ending with it.
    FreeName(this);
}

void KeyedRecord::SetNameAndKeys(const char16_t* text, uint32_t newKeyNo, uint32_t newKeyId) {
    // A null text clears the name, while the keys are always overwritten.
    SetName(this, text);
    SetKeys(newKeyNo, newKeyId);
}

// ---- keyword ----

void KeywordRecord::SetFields(uint32_t newIndex, uint32_t newParentType, uint32_t newParentId) {
    // index and parentType keep only their low 8 bits, and parentId keeps its low 16 bits.
    index = static_cast<uint8_t>(newIndex);
    parentType = static_cast<uint8_t>(newParentType);
    parentId = static_cast<uint16_t>(newParentId);
}

// ---- picture ----

void PictureRecord::Assign(const char16_t* text, uint32_t newType, const char16_t* newSource, uint32_t count,
                           const uint8_t* data) {
    // The name is replaced (null clears it). In SetFields a null source keeps the old source, but
    // the blob is always replaced.
    SetName(this, text);
    SetFields(newType, newSource, count, data);
}

void PictureRecord::SetFields(uint32_t newType, const char16_t* newSource, uint32_t count, const uint8_t* data) {
    type = static_cast<uint8_t>(newType);
    CopyText(source, newSource);
    // SetBlob frees the previous blob only if blobLength marks it as owned, then copies count
    // bytes from data.
    SetBlob(count, data);
}

void PictureRecord::SetBlob(uint32_t count, const uint8_t* data) { ReplaceBlob(blob, blobLength, count, data); }

void PictureRecord::Clear() {
    // Clear forgets the blob without freeing it. ClearWithBlob is the variant that frees it
    // through ReplaceBlob.
    blobLength = 0;
    blob = nullptr;
    FreeText(source);
    type = 0;
    FreeName(this);
}

void PictureRecord::ClearWithBlob() {
    // Replacing with a count of 0 frees an owned block and leaves blob null and blobLength 0.
    ReplaceBlob(blob, blobLength, 0, nullptr);
    FreeText(source);
    type = 0;
    FreeName(this);
}

// ---- map ----

void MapRecord::Assign(const char16_t* text, uint32_t newType, double ax0, double ay0, double ax1, double ay1,
                       uint32_t count, const uint8_t* data) {
    SetName(this, text);
    SetFields(newType, ax0, ay0, ax1, ay1, count, data);
}

void MapRecord::SetFields(uint32_t newType, double ax0, double ay0, double ax1, double ay1, uint32_t count,
                          const uint8_t* data) {
    type = static_cast<uint8_t>(newType);
    x0 = ax0;
    y0 = ay0;
    x1 = ax1;
    y1 = ay1;
    SetBlob(count, data);
}

void MapRecord::SetBlob(uint32_t count, const uint8_t* data) { ReplaceBlob(blob, blobLength, count, data); }

void MapRecord::Clear() {
    blobLength = 0;
    blob = nullptr;
    // As in PictureRecord::Clear, the blob is dropped without being freed.
    x0 = y0 = x1 = y1 = 0.0;
    type = 0;
    FreeName(this);
}

void MapRecord::ClearWithBlob() {
    ReplaceBlob(blob, blobLength, 0, nullptr);
    x0 = y0 = x1 = y1 = 0.0;
    type = 0;
    FreeName(this);
}

const char16_t* MapRecord::GetFilePath() const {
    GuideDB_C* store = RunTimeStore();
    // The record id is narrowed to 16 bits for the look-up. The result is null when there is no
    // run-time store.
    return store ? store->GetMapPath(static_cast<uint16_t>(id)) : nullptr;
}

// ---- XML text ----

void XmlTextRecord::Assign(const char16_t* text, uint32_t newParentType, uint32_t newParentId, int32_t count,
                           const char16_t* newContent) {
    SetName(this, text);
    AssignFields(newParentType, newParentId, count, newContent);
}

void XmlTextRecord::AssignFields(uint32_t newParentType, uint32_t newParentId, int32_t count,
                                 const char16_t* newContent) {
    parentType = static_cast<uint8_t>(newParentType);
    parentId = static_cast<uint16_t>(newParentId);
    // The parent numbers are narrowed to 8 and 16 bits before the content is replaced.
    SetContent(count, newContent);
}

void XmlTextRecord::SetContent(int32_t count, const char16_t* text) {
    // As with blobs, a non-zero length is what marks content as owned. Content held with length 0,
    // as Clear leaves it, is never freed here.
    if (length != 0) {
        free(const_cast<char16_t*>(content));
        content = nullptr;
        length = 0;
    }
    // A count of 0 or less leaves the record with no content, null and length 0.
    if (count <= 0) return;
    // One extra unit holds the terminator. The count is widened to size_t before adding 1, so a
    // count of INT32_MAX does not overflow.
    auto* block = static_cast<char16_t*>(bwMalloc((static_cast<size_t>(count) + 1) * sizeof(char16_t), 1));
    if (!block) return;
    if (text) bwWcsNCopy(block, text, static_cast<size_t>(count));
    // The terminator goes at count, so the text held is exactly count units long even when the
    // given text is longer. For example, count 3 with "abcdef" holds "abc".
    block[count] = 0;
    content = block;
    // length is set only after the block is in place, so a failed allocation leaves null content
    // with length 0.
    length = count;
}

void XmlTextRecord::ClearWithContent() {
    // Only owned content (non-zero length) is freed.
    if (length != 0) free(const_cast<char16_t*>(content));
    content = nullptr;
    length = 0;
    parentId = 0;
    parentType = 0;
    FreeName(this);
}

void XmlTextRecord::Clear() {
    // The run-time content belongs to SQLite.
    length = 0;
    content = nullptr;
    parentId = 0;
    parentType = 0;
    FreeName(this);
}

uint32_t XmlTextRecord::GetContent(const char16_t** text) {
    // A row of the file is looked at even when its stored length says there is nothing to read:
    // a text that is there all the same is the page, and its damaged length is told.
    bool inMemory = !(flags & DBRECORD_NOT_IN_MEMORY) || LoadContent();
    // When loading failed, or found no text, text is null and the result is the stored length,
    // with a negative length counted as 0. A caller must therefore test text, not the count.
    if (!inMemory || !content) {
        if (text) *text = nullptr;
        return length <= 0 ? 0 : static_cast<uint32_t>(length);
    }
    if (text) *text = content;
    // The text that is really there, whatever the stored length claims.
    return static_cast<uint32_t>(bwWcsLen(content));
}

BOOL XmlTextRecord::LoadContent() {
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    // Without a store or an open XML-text file, the call fails and the record stays marked as not
    // in memory, so a later GetContent tries again.
    if (!store) return FALSE;
    DbConnection_C* connection = store->GetConnection(TABLE_XMLTXT);
    if (!connection) return FALSE;
    // The text of the row that filled this record, which another row holding the same id must not
    // stand in for.
    const uint32_t n = id;
    // The SQL asks for the row by rowid only when the table's rowids were found to run from 1 to
    // the row count; otherwise it is chosen by other means within RecordRowsSql.
    const bool byRowid = store->RowsFoundByRowid(TABLE_XMLTXT);
    bwString sql;
    RecordRowsSql(TABLE_XMLTXT, &n, 1, byRowid, sql);
    if (!connection->OpenRecordCursor(this, sql.GetText())) {
        // A statement whose step failed must not keep the file's one statement
        // slot: later requests would all be refused.
        if (connection->statementState == DbConnection_C::STMT_PREPARED) connection->Finalize();
        return FALSE;
    }
    // The flag is cleared as soon as the cursor opens. A page whose row turns out missing or
    // damaged is therefore not queried again on the next GetContent.
    flags &= static_cast<uint8_t>(~DBRECORD_NOT_IN_MEMORY);
    // content starts null, so each return that finds no valid text leaves the record with no text
    // to hand out.
    content = nullptr;
    const RecordCounts records = store->Records();
    // No row, or one that no longer fills this record: the file does not hold this page.
    {
        // This first reader only learns whether the cursor's row fills record n. Its faults go to
        // its own log, quiet, and it ends with this block before the row is read for real.
        FaultLog quiet(true);
        RowReader place(connection, *SchemaOf(TABLE_XMLTXT), records, quiet);
        // seen needs an entry at index n, so it holds n + 1 flags; for n 5 that is six entries, 0
        // to 5.
        std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
        // TRUE here means the cursor opened, not that a text was found. content stays null, and
        // GetContent then returns the stored length with no text.
        if (!place.InPlace(n, seen)) return TRUE;
    }
    FaultLog log;
    RowReader row(connection, *SchemaOf(TABLE_XMLTXT), records, log);
    row.StartRow(n);
    // A text that is not valid is not handed out: the page stays empty, and the reader told why.
    size_t units = 0;
    content = row.Text(XmlTextColumn::CONTENT, &units);
    // Any fault while reading the text ends the load before the length column is checked.
    if (row.FaultCount() != 0) return TRUE;
    int64_t stored = 0;
    // Both branches below need to know whether the length column is NULL, so it is asked once
    // here.
    const bool lengthNull = connection->ColumnType(XmlTextColumn::LENGTH) == DbConnection_C::COLUMN_NULL;
    if (!content) {
        // Every page is listed in a tree: one without text is damaged, whatever its length says. A
        // length that is no number is damaged too; any number agrees with a text that is not there.
        const bool textNull = connection->ColumnType(XmlTextColumn::CONTENT) == DbConnection_C::COLUMN_NULL;
        row.Refuse(XmlTextColumn::CONTENT, RowReader::FAULT_MISSING, textNull ? "is NULL" : "is empty");
        // With no text, the length is checked only for being a whole number. Its value is not
        // compared with anything.
        if (!lengthNull) row.WholeNumber(XmlTextColumn::LENGTH, &stored);
        return TRUE;
    }
    // The whole text is handed out (GetContent); a length that says otherwise is damaged.
    if (lengthNull) {
        row.Refuse(XmlTextColumn::LENGTH, RowReader::FAULT_MISSING, "is NULL but its text holds %zu units", units);
    } else if (row.WholeNumber(XmlTextColumn::LENGTH, &stored) && stored != static_cast<int64_t>(units)) {
        row.Refuse(XmlTextColumn::LENGTH, RowReader::FAULT_RANGE, "is %lld but its text holds %zu units",
                   static_cast<long long>(stored), units);
    }
    return TRUE;
}

// ---- places ----

void PlaceRecord::Assign(const char16_t* text, uint32_t newMapId, double ax0, double ay0, double ax1, double ay1,
                         uint32_t newXmlId) {
    // The name is set first, then the map, rectangle and XML page. parentId is left as it was.
    SetName(this, text);
    SetGeometry(newMapId, ax0, ay0, ax1, ay1, newXmlId);
}

void PlaceRecord::AssignWithParent(const char16_t* text, uint32_t newMapId, double ax0, double ay0, double ax1,
                                   double ay1, uint32_t newXmlId, uint32_t newParentId) {
    Assign(text, newMapId, ax0, ay0, ax1, ay1, newXmlId);
    // The parent is narrowed to 16 bits and set after Assign.
    parentId = static_cast<uint16_t>(newParentId);
}

void PlaceRecord::AssignCountry(const char16_t* text, uint32_t newMapId, double ax0, double ay0, double ax1, double ay1,
                                uint32_t newXmlId) {
    // A country takes no parent, so its parentId is left as it was.
    Assign(text, newMapId, ax0, ay0, ax1, ay1, newXmlId);
}

void PlaceRecord::SetGeometry(uint32_t newMapId, double ax0, double ay0, double ax1, double ay1, uint32_t newXmlId) {
    mapId = static_cast<uint16_t>(newMapId);
    x0 = ax0;
    y0 = ay0;
    x1 = ax1;
    y1 = ay1;
    xmlId = static_cast<uint16_t>(newXmlId);
}

void PlaceRecord::SetGeometryWithParent(uint32_t newMapId, double ax0, double ay0, double ax1, double ay1,
                                        uint32_t newXmlId, uint32_t newParentId) {
    SetGeometry(newMapId, ax0, ay0, ax1, ay1, newXmlId);
    parentId = static_cast<uint16_t>(newParentId);
}

void PlaceRecord::Clear() {
    xmlId = 0;
    x0 = y0 = x1 = y1 = 0.0;
    mapId = 0;
    FreeName(this);
}

const char16_t* PlaceRecord::GetMapFile(MapRect* bounds) const {
    if (mapId == 0) return nullptr;
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    if (!store) return nullptr;
    // The map is fetched through the store's record look-up, by the place's mapId.
    auto* map = static_cast<MapRecord*>(store->GetRecord(TABLE_MAP, mapId));
    if (!map) return nullptr;
    // The bounds come from the map record and are filled even when the file path below turns out
    // null.
    if (bounds) bounds->Set(map->x0, map->y0, map->x1, map->y1);
    return map->GetFilePath();
}

BOOL PlaceRecord::GetRect(MapRect* area) const {
    // A rectangle of four zeros counts as no area: (0,0,0,0) gives FALSE, while (0,0,0,1) gives
    // TRUE.
    if (x0 == 0.0 && y0 == 0.0 && x1 == 0.0 && y1 == 0.0) return FALSE;
    if (area) area->Set(x0, y0, x1, y1);
    return TRUE;
}

// ---- food ----

void FoodRecord::SetFields(uint32_t newRate, uint32_t newPictureId, uint32_t newAreaId, uint32_t newTagTypeId,
                           const char16_t* newExplain, const char16_t* newWord, const char16_t* text1,
                           const char16_t* text2) {
    // Numbers are narrowed (rate to 8 bits, ids to 16). A null text keeps the field's old text.
    rate = static_cast<uint8_t>(newRate);
    pictureId = static_cast<uint16_t>(newPictureId);
    areaId = static_cast<uint16_t>(newAreaId);
    tagTypeId = static_cast<uint16_t>(newTagTypeId);
    CopyText(explain, newExplain);
    CopyText(word, newWord);
    CopyText(extraText1, text1);
    CopyText(extraText2, text2);
}

void FoodRecord::AssignKeysAndFields(uint32_t newKeyNo, uint32_t newKeyId, uint32_t newRate, uint32_t newPictureId,
                                     uint32_t newAreaId, uint32_t newTagTypeId, const char16_t* newExplain,
                                     const char16_t* newWord, const char16_t* text1, const char16_t* text2) {
    // The keys are set but the name is left alone, unlike Assign-style setters that go through
    // SetNameAndKeys.
    SetKeys(newKeyNo, newKeyId);
    SetFields(newRate, newPictureId, newAreaId, newTagTypeId, newExplain, newWord, text1, text2);
}

void FoodRecord::Clear() {
    FreeText(extraText2);
    FreeText(extraText1);
    FreeText(word);
    FreeText(explain);
    tagTypeId = 0;
    areaId = 0;
    pictureId = 0;
    rate = 0;
    // The four texts are freed first, then ClearKeys zeroes the keys and frees the name.
    ClearKeys();
}

const char16_t* FoodRecord::GetAreaName() const {
    // The area is looked up in the region table. Id 0 means no area, and there is no name without
    // a store.
    if (areaId == 0) return nullptr;
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    return store ? GetName(store->GetRecord(TABLE_REGION, areaId)) : nullptr;
}

const char16_t* FoodRecord::GetPicturePath(const char16_t** source) const { return PicturePathOf(pictureId, source); }

// ---- phrase ----

void PhraseRecord::AssignKeysAndFields(uint32_t newKeyNo, uint32_t newKeyId, uint32_t newCatalogTypeId,
                                       uint32_t newExpressTypeId, uint32_t newTagTypeId, const char16_t* newExpress) {
    // The name is kept. A null express text keeps the old one.
    SetKeys(newKeyNo, newKeyId);
    catalogTypeId = static_cast<uint16_t>(newCatalogTypeId);
    expressTypeId = static_cast<uint16_t>(newExpressTypeId);
    tagTypeId = static_cast<uint16_t>(newTagTypeId);
    CopyText(express, newExpress);
}

void PhraseRecord::Clear() {
    FreeText(express);
    tagTypeId = 0;
    expressTypeId = 0;
    catalogTypeId = 0;
    ClearKeys();
}

// ---- restaurant ----

void RestaurantRecord::SetFields(uint32_t newRate, uint32_t newPrice, uint32_t newPictureId, uint32_t newLocatePicId,
                                 uint32_t newCityId, double x, double y, const char16_t* newAddress,
                                 const char16_t* newTel, const char16_t* newFax, const char16_t* newOpenTime,
                                 const char16_t* newCloseDate, const char16_t* newCuisine,
                                 const char16_t* newRecommendDish, const char16_t* newCharacteristic,
                                 const char16_t* newInformation, const char16_t* newMetro, const char16_t* newSight,
                                 const char16_t* newWebURL) {
    // rate and price keep their low 8 bits, and the three ids keep their low 16 bits.
    rate = static_cast<uint8_t>(newRate);
    price = static_cast<uint8_t>(newPrice);
    pictureId = static_cast<uint16_t>(newPictureId);
    locatePicId = static_cast<uint16_t>(newLocatePicId);
    cityId = static_cast<uint16_t>(newCityId);
    lx0 = x;
    ly0 = y;
    // Each of the twelve texts is replaced only when its new value is not null.
    CopyText(address, newAddress);
    CopyText(tel, newTel);
    CopyText(fax, newFax);
    CopyText(openTime, newOpenTime);
    CopyText(closeDate, newCloseDate);
    CopyText(cuisine, newCuisine);
    CopyText(recommendDish, newRecommendDish);
    CopyText(characteristic, newCharacteristic);
    CopyText(information, newInformation);
    CopyText(metro, newMetro);
    CopyText(sight, newSight);
    CopyText(webURL, newWebURL);
}

void RestaurantRecord::Assign(const char16_t* text, uint32_t newKeyNo, uint32_t newKeyId, uint32_t newRate,
                              uint32_t newPrice, uint32_t newPictureId, uint32_t newLocatePicId, uint32_t newCityId,
                              double x, double y, const char16_t* newAddress, const char16_t* newTel,
                              const char16_t* newFax, const char16_t* newOpenTime, const char16_t* newCloseDate,
                              const char16_t* newCuisine, const char16_t* newRecommendDish,
                              const char16_t* newCharacteristic, const char16_t* newInformation,
                              const char16_t* newMetro, const char16_t* newSight, const char16_t* newWebURL) {
    // SetNameAndKeys replaces the name (null clears it). AssignKeysAndFields below keeps the
    // current name.
    SetNameAndKeys(text, newKeyNo, newKeyId);
    SetFields(newRate, newPrice, newPictureId, newLocatePicId, newCityId, x, y, newAddress, newTel, newFax, newOpenTime,
              newCloseDate, newCuisine, newRecommendDish, newCharacteristic, newInformation, newMetro, newSight,
              newWebURL);
}

void RestaurantRecord::AssignKeysAndFields(uint32_t newKeyNo, uint32_t newKeyId, uint32_t newRate, uint32_t newPrice,
                                           uint32_t newPictureId, uint32_t newLocatePicId, uint32_t newCityId, double x,
                                           double y, const char16_t* newAddress, const char16_t* newTel,
                                           const char16_t* newFax, const char16_t* newOpenTime,
                                           const char16_t* newCloseDate, const char16_t* newCuisine,
                                           const char16_t* newRecommendDish, const char16_t* newCharacteristic,
                                           const char16_t* newInformation, const char16_t* newMetro,
                                           const char16_t* newSight, const char16_t* newWebURL) {
    SetKeys(newKeyNo, newKeyId);
    SetFields(newRate, newPrice, newPictureId, newLocatePicId, newCityId, x, y, newAddress, newTel, newFax, newOpenTime,
              newCloseDate, newCuisine, newRecommendDish, newCharacteristic, newInformation, newMetro, newSight,
              newWebURL);
}

void RestaurantRecord::Clear() {
    FreeText(address);
    FreeText(tel);
    FreeText(fax);
    FreeText(openTime);
    FreeText(closeDate);
    FreeText(cuisine);
    FreeText(recommendDish);
    FreeText(characteristic);
    FreeText(information);
    FreeText(metro);
    FreeText(sight);
    FreeText(webURL);
    ly0 = 0.0;
    lx0 = 0.0;
    pictureId = 0;
    locatePicId = 0;
    cityId = 0;
    price = 0;
    rate = 0;
    // The twelve texts are freed above. ClearKeys then zeroes the keys and frees the name.
    ClearKeys();
}

const char16_t* RestaurantRecord::GetPicturePath(const char16_t** source) const {
    return PicturePathOf(pictureId, source);
}

const char16_t* RestaurantRecord::GetLocatePicPath(const char16_t** source) const {
    // The locating picture goes through the same look-up as the main picture, so source gets that
    // picture's own credit line.
    return PicturePathOf(locatePicId, source);
}
