// The table functions: bulk loaders and freers, and the writers that build the
// data files. SQL text holds only the tables' own names, column definitions and
// integers; every value from a record is bound as a parameter.
#include "TableFunctions.h"

#include <vector>

#include "DataReport.h"
#include "GuideDB.h"
#include "GuideRecords.h"
#include "RowReader.h"
#include "bwString.h"

namespace {

// ---- the schema: each table's column definitions, in column order ----

#define NOMVA_ID_AND_NAME u"fID INT PRIMARY KEY", u"fName VARCHAR(64)"
#define NOMVA_PLACE_COLUMNS \
    u"fXmlID INT", u"fMapID INT", u"fX0 DOUBLE", u"fY0 DOUBLE", u"fX1 DOUBLE", u"fY1 DOUBLE"

const char16_t* const kTagTypeColumns[] = {NOMVA_ID_AND_NAME};
const char16_t* const kTagColumns[] = {NOMVA_ID_AND_NAME, u"fTagTypeID INT", u"fElemType INT", u"fElemID INT"};
const char16_t* const kKeywordColumns[] = {NOMVA_ID_AND_NAME, u"fIndex INT", u"fParentType INT", u"fParentID INT"};
const char16_t* const kPictureColumns[] = {NOMVA_ID_AND_NAME, u"fType INT", u"fSource VARCHAR(128)"};
const char16_t* const kMapColumns[] = {NOMVA_ID_AND_NAME, u"fType INT",   u"fX0 DOUBLE",
                                       u"fY0 DOUBLE",     u"fX1 DOUBLE", u"fY1 DOUBLE"};
const char16_t* const kXmlTextColumns[] = {NOMVA_ID_AND_NAME, u"fParentType INT", u"fParentID INT", u"fLength INT",
                                           u"fContent TEXT"};
const char16_t* const kCountryColumns[] = {NOMVA_ID_AND_NAME, u"fXmlID INT"};
const char16_t* const kRegionColumns[] = {NOMVA_ID_AND_NAME, u"fCountryID INT", NOMVA_PLACE_COLUMNS};
const char16_t* const kCityColumns[] = {NOMVA_ID_AND_NAME, u"fRegionID INT", NOMVA_PLACE_COLUMNS};
const char16_t* const kDistrictColumns[] = {NOMVA_ID_AND_NAME, u"fCityID INT", NOMVA_PLACE_COLUMNS};
const char16_t* const kFoodColumns[] = {
    u"fID INT PRIMARY KEY", u"fName VARCHAR(126)", u"fKeyNo INT",     u"fKeyID INT",   u"fRate INT",
    u"fPictureID INT",      u"fAreaID INT",        u"fTagTypeID INT", u"fExplain TEXT", u"fWord TEXT"};
const char16_t* const kPhraseColumns[] = {u"fID INT PRIMARY KEY", u"fName VARCHAR(256)", u"fKeyNo INT",
                                          u"fKeyID INT",          u"fCatalogTypeID INT", u"fExpressTypeID INT",
                                          u"fTagTypeID INT",      u"fExpress VARCHAR(256)"};
const char16_t* const kRestaurantColumns[] = {u"fID INT PRIMARY KEY",
                                              u"fName VARCHAR(128)",
                                              u"fKeyNo INT",
                                              u"fKeyID INT",
                                              u"fRate INT",
                                              u"fPrice INT",
                                              u"fPictureID INT",
                                              u"fCityID INT",
                                              u"fLocatePicID INT",
                                              u"fLX0 DOUBLE",
                                              u"fLY0 DOUBLE",
                                              u"fAddress VARCHAR(256)",
                                              u"fTel VARCHAR(128)",
                                              u"fFax VARCHAR(128)",
                                              u"fOpenTime VARCHAR(128)",
                                              u"fCloseDate VARCHAR(128)",
                                              u"fCuisine VARCHAR(64)",
                                              u"fRecommendDish VARCHAR(128)",
                                              u"fCharacteristic VARCHAR(128)",
                                              u"fInformation VARCHAR(128)",
                                              u"fMetro VARCHAR(128)",
                                              u"fSight VARCHAR(128)",
                                              u"fWebURL VARCHAR(128)"};

#undef NOMVA_ID_AND_NAME
#undef NOMVA_PLACE_COLUMNS

struct TableSchema {
    uint32_t tableId;
    const char16_t* const* columns;
    int count;
};

template <size_t N>
constexpr TableSchema Schema(uint32_t tableId, const char16_t* const (&columns)[N]) {
    return {tableId, columns, static_cast<int>(N)};
}

const TableSchema kSchemas[] = {
    Schema(TABLE_TAGTYPE, kTagTypeColumns),   Schema(TABLE_TAG, kTagColumns),
    Schema(TABLE_KEYWORD, kKeywordColumns),   Schema(TABLE_PICTURE, kPictureColumns),
    Schema(TABLE_MAP, kMapColumns),           Schema(TABLE_XMLTXT, kXmlTextColumns),
    Schema(TABLE_COUNTRY, kCountryColumns),   Schema(TABLE_REGION, kRegionColumns),
    Schema(TABLE_CITY, kCityColumns),         Schema(TABLE_DISTRICT, kDistrictColumns),
    Schema(TABLE_FOOD, kFoodColumns),         Schema(TABLE_PHRASE, kPhraseColumns),
    Schema(TABLE_RESTAURANT, kRestaurantColumns),
};

// Fills one record from the current row (columns numbered from 1).
typedef void (*RowFiller)(RowReader& row, DbRecord* record);
// Binds one record's fields as the INSERT statement's parameters.
typedef void (*RowBinder)(DbConnection_C* statement, DbRecord* record);

DbConnection_C* ConnectionOf(uint32_t tableId) {
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    return store ? store->GetConnection(tableId) : nullptr;
}

BOOL LoadTable(uint32_t tableId, uint32_t count, DbRecord* first, RowFiller fill) {
    if (count == 0) return TRUE;
    DbConnection_C* connection = ConnectionOf(tableId);
    if (!connection) return FALSE;
    bwString sql;
    sql.Format(u"SELECT * FROM %s", GuideDBBase_C::TableName(tableId));
    if (!connection->Prepare(sql.GetText())) return FALSE;
    // Row n fills record n: the rows are stored in id order. A row whose id says otherwise is
    // out of place; its record stays blank rather than take another record's data.
    const char16_t* table = GuideDBBase_C::TableName(tableId);
    std::vector<bool> seen(count + 1, false);
    uint32_t misplaced = 0;
    RowReader row(connection, tableId);
    DbRecord* record = first;
    for (uint32_t n = 1; n <= count && record; n++, record = record->next) {
        bool hasRow = false;
        if (!connection->Step(&hasRow)) {
            ReportDataFault(connection, table, "row %u cannot be read: %s", n, connection->ErrorMessage());
            connection->Finalize();
            return FALSE;
        }
        if (!hasRow) break;
        int id = connection->ColumnInt(1);
        if (id >= 1 && static_cast<uint32_t>(id) == n) {
            seen[n] = true;
            row.StartRow(n);
            fill(row, record);
            continue;
        }
        if (++misplaced <= kFaultsToldOneByOne) {
            bool duplicate = id >= 1 && static_cast<uint32_t>(id) <= count && seen[static_cast<uint32_t>(id)];
            ReportDataFault(connection, table, "row %u has id %d (%s); record %u stays blank", n, id,
                            duplicate ? "a duplicate id" : "out of id order", n);
        }
        if (id >= 1 && static_cast<uint32_t>(id) <= count) seen[static_cast<uint32_t>(id)] = true;
    }
    if (misplaced > kFaultsToldOneByOne)
        ReportDataFault(connection, table, "%u rows in all are out of place", misplaced);
    connection->Finalize();
    return TRUE;
}

BOOL LoadOne(uint32_t tableId, DbRecord* record, RowFiller fill) {
    if (!record) return FALSE;
    DbConnection_C* connection = ConnectionOf(tableId);
    if (!connection) return FALSE;
    bwString sql;
    sql.Format(u"SELECT * FROM %s WHERE %s=%d", GuideDBBase_C::TableName(tableId), u"fID",
               static_cast<int>(record->id));
    if (!connection->Prepare(sql.GetText())) return FALSE;
    bool hasRow = false;
    int stepped = connection->Step(&hasRow);
    if (stepped && hasRow) {
        RowReader row(connection, tableId);
        row.StartRow(record->id);
        fill(row, record);
    }
    connection->Finalize();
    return stepped ? TRUE : FALSE;
}

// Runs a statement that returns no row; TRUE when its step succeeded.
BOOL RunStatement(DbConnection_C* connection, const bwString& sql, DbRecord* record, RowBinder bind) {
    if (!connection->Prepare(sql.GetText())) return FALSE;
    if (bind) bind(connection, record);
    bool hasRow = false;
    int stepped = connection->Step(&hasRow);
    connection->Finalize();
    return stepped ? TRUE : FALSE;
}

BOOL CreateTableOf(uint32_t tableId) {
    DbConnection_C* connection = ConnectionOf(tableId);
    if (!connection) return FALSE;
    int count = 0;
    const char16_t* const* columns = TableColumns(tableId, &count);
    bwString sql;
    sql.Format(u"CREATE TABLE %s (", GuideDBBase_C::TableName(tableId));
    for (int i = 0; i < count; i++) {
        if (i) sql.Append(u", ");
        sql.Append(columns[i]);
    }
    sql.Append(u")");
    return RunStatement(connection, sql, nullptr, nullptr);
}

BOOL InsertInto(uint32_t tableId, DbRecord* record, RowBinder bind) {
    if (!record) return FALSE;
    DbConnection_C* connection = ConnectionOf(tableId);
    if (!connection) return FALSE;
    int parameterCount = 0;
    TableColumns(tableId, &parameterCount);
    bwString sql;
    sql.Format(u"INSERT INTO %s VALUES(", GuideDBBase_C::TableName(tableId));
    for (int i = 0; i < parameterCount; i++) sql.Append(i ? u", ?" : u"?");
    sql.Append(u")");
    return RunStatement(connection, sql, record, bind);
}

// Parameter binding: a null text is left unbound, so the column gets NULL.
void Text(DbConnection_C* c, int n, const char16_t* text) {
    if (text) c->BindText(n, text);
}
void Int(DbConnection_C* c, int n, uint32_t value) { c->BindInt(n, static_cast<int>(value)); }

template <typename Record>
Record* As(DbRecord* record) {
    return static_cast<Record*>(record);
}

// ---- fillers: how a row becomes a record ----
//
// Values that no part of the program reads (a tag's fields, the key ids and type ids of foods,
// phrases and restaurants, a map's type, a page's owner id, a restaurant's sight) are taken as
// they come; every value that is read is checked (RowReader). A damaged value is none: a keyword,
// a picture or a map with one is left out (its name stays null), as is a restaurant that cannot be
// placed (no city); elsewhere the field is empty.

constexpr bool kOptional = true;
constexpr bool kRequired = false;

// A rectangle or position from consecutive columns; a damaged corner leaves none (all 0.0).
bool ReadCorners(RowReader& row, int firstColumn, int count, double* corners) {
    bool sound = true;
    for (int i = 0; i < count; i++) sound &= row.Coordinate(firstColumn + i, &corners[i]);
    if (!sound)
        for (int i = 0; i < count; i++) corners[i] = 0.0;
    return sound;
}

void FillTagType(RowReader& row, DbRecord* record) { SetName(record, row.Connection()->ColumnText(2)); }

void FillTag(RowReader& row, DbRecord* record) {
    // fName is not kept: a tag record has no name.
    DbConnection_C* c = row.Connection();
    auto* tag = As<TagRecord>(record);
    tag->tagTypeId = static_cast<uint16_t>(c->ColumnInt(3));
    tag->elemType = static_cast<uint8_t>(c->ColumnInt(4));
    tag->elemId = static_cast<uint16_t>(c->ColumnInt(5));
}

void FillKeyword(RowReader& row, DbRecord* record) {
    const char16_t* name = row.Name(2);
    uint32_t index = 0, parentType = 0, parentId = 0;
    bool sound = name != nullptr;
    sound &= row.Number(3, 0, UINT8_MAX, &index);
    bool typed = row.Number(4, 0, UINT8_MAX, &parentType);
    if (typed && parentType != TABLE_FOOD && parentType != TABLE_PHRASE)
        typed = row.Refuse(4, RowReader::FAULT_RANGE, "is %u where 75 (food) or 76 (phrase) is expected", parentType);
    sound &= typed;
    sound &= row.Reference(5, typed ? parentType : 0, kRequired, &parentId);
    // A keyword that cannot say what it finds finds nothing: it is not indexed.
    if (!sound) {
        name = nullptr;
        index = parentType = parentId = 0;
    }
    SetName(record, name);
    As<KeywordRecord>(record)->SetFields(index, parentType, parentId);
}

void FillPicture(RowReader& row, DbRecord* record) {
    const char16_t* name = row.Name(2);
    uint32_t type = 0;
    // The type is the table whose name is the picture's folder. Without it the file would be looked
    // for in the wrong folder: the picture is left out.
    bool typed = row.Number(3, 0, UINT8_MAX, &type);
    if (typed && !GuideDBBase_C::TableName(type))
        typed = row.Refuse(3, RowReader::FAULT_RANGE, "is %u, which names no table", type);
    if (!typed) name = nullptr;
    As<PictureRecord>(record)->Assign(name, type, row.Text(4), 0, nullptr);
}

void FillMap(RowReader& row, DbRecord* record) {
    const char16_t* name = row.Name(2);
    uint32_t type = static_cast<uint32_t>(row.Connection()->ColumnInt(3));
    double corners[4];
    // A map whose extent is not known would put every place in the wrong spot: it is left out.
    if (!ReadCorners(row, 4, 4, corners)) name = nullptr;
    As<MapRecord>(record)->Assign(name, type, corners[0], corners[1], corners[2], corners[3], 0, nullptr);
}

// The name and owner type of a page; its length and text are checked when the text is read.
void ReadPageHead(RowReader& row, const char16_t** name, uint32_t* parentType) {
    *name = row.Name(2);
    row.Number(3, 0, UINT8_MAX, parentType);
}

void FillXmlText(RowReader& row, DbRecord* record) {
    auto* text = As<XmlTextRecord>(record);
    // At run time the content is SQLite's, never ours to free.
    text->content = nullptr;
    text->length = 0;
    const char16_t* name = nullptr;
    uint32_t parentType = 0;
    ReadPageHead(row, &name, &parentType);
    uint32_t parentId = static_cast<uint32_t>(row.Connection()->ColumnInt(4));
    text->Assign(name, parentType, parentId, 0, nullptr);
    // The content stays in the file until it is asked for. A length past 32 bits is none (it is
    // told when the text is read).
    text->flags |= DBRECORD_NOT_IN_MEMORY;
    int64_t length = row.Connection()->ColumnInt64(5);
    text->length = length >= INT32_MIN && length <= INT32_MAX ? static_cast<int32_t>(length) : 0;
}

void FillXmlTextWithContent(RowReader& row, DbRecord* record) {
    auto* text = As<XmlTextRecord>(record);
    const char16_t* name = nullptr;
    uint32_t parentType = 0;
    ReadPageHead(row, &name, &parentType);
    SetName(record, name);
    text->parentType = static_cast<uint8_t>(parentType);
    text->parentId = static_cast<uint16_t>(row.Connection()->ColumnInt(4));
    int32_t length = row.Connection()->ColumnInt(5);
    text->SetContent(length, row.Connection()->ColumnText(6));
}

void FillCountry(RowReader& row, DbRecord* record) {
    DbConnection_C* c = row.Connection();
    As<PlaceRecord>(record)->AssignCountry(c->ColumnText(2), 0, 0.0, 0.0, 0.0, 0.0,
                                           static_cast<uint32_t>(c->ColumnInt(3)));
}

void FillPlace(RowReader& row, DbRecord* record) {
    DbConnection_C* c = row.Connection();
    const char16_t* name = row.Name(2);
    // Taken as they come where no part of the program reads them: a region's country, map and
    // rectangle, a city's region, page and rectangle, a district's page.
    uint32_t parentId = static_cast<uint32_t>(c->ColumnInt(3));
    uint32_t xmlId = static_cast<uint32_t>(c->ColumnInt(4));
    uint32_t mapId = static_cast<uint32_t>(c->ColumnInt(5));
    double r[4];
    for (int i = 0; i < 4; i++) r[i] = c->ColumnDouble(6 + i);
    switch (row.TableId()) {
    case TABLE_REGION: row.Reference(4, TABLE_XMLTXT, kOptional, &xmlId); break;
    case TABLE_CITY: row.Reference(5, TABLE_MAP, kOptional, &mapId); break;
    default:
        row.Reference(3, TABLE_CITY, kRequired, &parentId);
        row.Reference(5, TABLE_MAP, kOptional, &mapId);
        ReadCorners(row, 6, 4, r);
        break;
    }
    As<PlaceRecord>(record)->AssignWithParent(name, mapId, r[0], r[1], r[2], r[3], xmlId, parentId);
}

// The number of query words a food or phrase answers; 0 (found by no search) when damaged.
uint32_t ReadKeyNo(RowReader& row) {
    uint32_t keyNo = 0;
    row.Number(3, 0, UINT8_MAX, &keyNo);
    return keyNo;
}

void FillFood(RowReader& row, DbRecord* record) {
    auto* food = As<FoodRecord>(record);
    food->SetNameAndKeys(row.Name(2), ReadKeyNo(row), static_cast<uint32_t>(row.Connection()->ColumnInt(4)));
    uint32_t rate = 0, pictureId = 0, areaId = 0;
    row.Number(5, 0, UINT8_MAX, &rate);
    row.Reference(6, TABLE_PICTURE, kOptional, &pictureId);
    row.Reference(7, TABLE_REGION, kOptional, &areaId);
    uint32_t tagTypeId = static_cast<uint32_t>(row.Connection()->ColumnInt(8));
    const char16_t* explain = row.Text(9);
    const char16_t* word = row.Text(10);
    food->SetFields(rate, pictureId, areaId, tagTypeId, explain, word, nullptr, nullptr);
}

void FillPhrase(RowReader& row, DbRecord* record) {
    DbConnection_C* c = row.Connection();
    auto* phrase = As<PhraseRecord>(record);
    phrase->SetNameAndKeys(row.Name(2), ReadKeyNo(row), static_cast<uint32_t>(c->ColumnInt(4)));
    uint32_t catalogTypeId = static_cast<uint32_t>(c->ColumnInt(5));
    uint32_t expressTypeId = static_cast<uint32_t>(c->ColumnInt(6));
    uint32_t tagTypeId = static_cast<uint32_t>(c->ColumnInt(7));
    // The keys are set already; AssignKeysAndFields sets them again alike.
    phrase->AssignKeysAndFields(phrase->keyNo, phrase->keyId, catalogTypeId, expressTypeId, tagTypeId, row.Text(8));
}

void FillRestaurant(RowReader& row, DbRecord* record) {
    DbConnection_C* c = row.Connection();
    const char16_t* name = row.Name(2);
    uint32_t keyNo = static_cast<uint32_t>(c->ColumnInt(3));
    uint32_t keyId = static_cast<uint32_t>(c->ColumnInt(4));
    uint32_t rate = 0, price = 0, pictureId = 0, cityId = 0, locatePicId = 0;
    row.Number(5, 0, UINT8_MAX, &rate);
    row.Number(6, 0, UINT8_MAX, &price);
    row.Reference(7, TABLE_PICTURE, kOptional, &pictureId);
    row.Reference(8, TABLE_CITY, kRequired, &cityId);
    row.Reference(9, TABLE_PICTURE, kOptional, &locatePicId);
    double position[2];
    // A restaurant that cannot be placed is shown in no city.
    if (!ReadCorners(row, 10, 2, position)) cityId = 0;
    const char16_t* texts[12];
    for (int i = 0; i < 12; i++) texts[i] = 12 + i == 22 ? c->ColumnText(22) : row.Text(12 + i);
    As<RestaurantRecord>(record)->Assign(name, keyNo, keyId, rate, price, pictureId, locatePicId, cityId, position[0],
                                         position[1],
                                         texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7],
                                         texts[8], texts[9], texts[10], texts[11]);
}

// ---- binders: the INSERT parameters, in column order ----

void BindTagType(DbConnection_C* c, DbRecord* r) {
    Int(c, 1, r->id);
    Text(c, 2, r->name);
}

void BindTag(DbConnection_C* c, DbRecord* r) {
    auto* tag = As<TagRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, tag->tagTypeId);
    Int(c, 4, tag->elemType);
    Int(c, 5, tag->elemId);
}

void BindKeyword(DbConnection_C* c, DbRecord* r) {
    auto* keyword = As<KeywordRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, keyword->index);
    Int(c, 4, keyword->parentType);
    Int(c, 5, keyword->parentId);
}

void BindPicture(DbConnection_C* c, DbRecord* r) {
    auto* picture = As<PictureRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, picture->type);
    Text(c, 4, picture->source);
}

void BindMap(DbConnection_C* c, DbRecord* r) {
    auto* map = As<MapRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, map->type);
    c->BindDouble(4, map->x0);
    c->BindDouble(5, map->y0);
    c->BindDouble(6, map->x1);
    c->BindDouble(7, map->y1);
}

void BindXmlText(DbConnection_C* c, DbRecord* r) {
    auto* text = As<XmlTextRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, text->parentType);
    Int(c, 4, text->parentId);
    c->BindInt(5, text->length);
    Text(c, 6, text->content);
}

void BindCountry(DbConnection_C* c, DbRecord* r) {
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, As<PlaceRecord>(r)->xmlId);
}

void BindPlace(DbConnection_C* c, DbRecord* r) {
    auto* place = As<PlaceRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, place->parentId);
    Int(c, 4, place->xmlId);
    Int(c, 5, place->mapId);
    c->BindDouble(6, place->x0);
    c->BindDouble(7, place->y0);
    c->BindDouble(8, place->x1);
    c->BindDouble(9, place->y1);
}

void BindFood(DbConnection_C* c, DbRecord* r) {
    auto* food = As<FoodRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, food->keyNo);
    Int(c, 4, food->keyId);
    Int(c, 5, food->rate);
    Int(c, 6, food->pictureId);
    Int(c, 7, food->areaId);
    Int(c, 8, food->tagTypeId);
    Text(c, 9, food->explain);
    Text(c, 10, food->word);
}

void BindPhrase(DbConnection_C* c, DbRecord* r) {
    auto* phrase = As<PhraseRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, phrase->keyNo);
    Int(c, 4, phrase->keyId);
    Int(c, 5, phrase->catalogTypeId);
    Int(c, 6, phrase->expressTypeId);
    Int(c, 7, phrase->tagTypeId);
    Text(c, 8, phrase->express);
}

void BindRestaurant(DbConnection_C* c, DbRecord* r) {
    auto* rest = As<RestaurantRecord>(r);
    Int(c, 1, r->id);
    Text(c, 2, r->name);
    Int(c, 3, rest->keyNo);
    Int(c, 4, rest->keyId);
    Int(c, 5, rest->rate);
    Int(c, 6, rest->price);
    Int(c, 7, rest->pictureId);
    Int(c, 8, rest->cityId);
    Int(c, 9, rest->locatePicId);
    c->BindDouble(10, rest->lx0);
    c->BindDouble(11, rest->ly0);
    const char16_t* texts[12] = {rest->address,     rest->tel,     rest->fax,           rest->openTime,
                                 rest->closeDate,   rest->cuisine, rest->recommendDish, rest->characteristic,
                                 rest->information, rest->metro,   rest->sight,         rest->webURL};
    for (int i = 0; i < 12; i++) Text(c, 12 + i, texts[i]);
}

}  // namespace

const char16_t* const* TableColumns(uint32_t tableId, int* count) {
    for (const TableSchema& schema : kSchemas) {
        if (schema.tableId == tableId) {
            *count = schema.count;
            return schema.columns;
        }
    }
    *count = 0;
    return nullptr;
}

// ---- tagtype ----

BOOL TagTypeTable::CreateTable() { return CreateTableOf(TABLE_TAGTYPE); }
BOOL TagTypeTable::Insert(DbRecord* record) { return InsertInto(TABLE_TAGTYPE, record, BindTagType); }
BOOL TagTypeTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_TAGTYPE, count, first, FillTagType);
}
BOOL TagTypeTable::LoadById(DbRecord* record) { return LoadOne(TABLE_TAGTYPE, record, FillTagType); }
void TagTypeTable::FreeRecord(DbRecord* record) { FreeName(record); }

// ---- tag ----

BOOL TagTable::CreateTable() { return CreateTableOf(TABLE_TAG); }
BOOL TagTable::Insert(DbRecord* record) { return InsertInto(TABLE_TAG, record, BindTag); }
BOOL TagTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_TAG, count, first, FillTag); }
BOOL TagTable::LoadById(DbRecord* record) { return LoadOne(TABLE_TAG, record, FillTag); }
void TagTable::FreeRecord(DbRecord* record) {
    auto* tag = As<TagRecord>(record);
    tag->elemId = 0;
    tag->elemType = 0;
    tag->tagTypeId = 0;
    FreeName(record);
}

// ---- keyword ----

BOOL KeywordTable::CreateTable() { return CreateTableOf(TABLE_KEYWORD); }
BOOL KeywordTable::Insert(DbRecord* record) { return InsertInto(TABLE_KEYWORD, record, BindKeyword); }
BOOL KeywordTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_KEYWORD, count, first, FillKeyword);
}
BOOL KeywordTable::LoadById(DbRecord* record) { return LoadOne(TABLE_KEYWORD, record, FillKeyword); }
void KeywordTable::FreeRecord(DbRecord* record) {
    auto* keyword = As<KeywordRecord>(record);
    keyword->parentId = 0;
    keyword->parentType = 0;
    keyword->index = 0;
    FreeName(record);
}

// ---- picture ----

BOOL PictureTable::CreateTable() { return CreateTableOf(TABLE_PICTURE); }
BOOL PictureTable::Insert(DbRecord* record) { return InsertInto(TABLE_PICTURE, record, BindPicture); }
BOOL PictureTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_PICTURE, count, first, FillPicture);
}
BOOL PictureTable::LoadById(DbRecord* record) { return LoadOne(TABLE_PICTURE, record, FillPicture); }
void PictureTable::FreeRecord(DbRecord* record) { As<PictureRecord>(record)->Clear(); }
BOOL PictureTable::LoadAllBase(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_PICTURE, count, first, FillPicture);
}
BOOL PictureTable::LoadByIdBase(DbRecord* record) { return LoadOne(TABLE_PICTURE, record, FillPicture); }
void PictureTable::FreeRecordWithBlob(DbRecord* record) { As<PictureRecord>(record)->ClearWithBlob(); }

// ---- map ----

BOOL MapTable::CreateTable() { return CreateTableOf(TABLE_MAP); }
BOOL MapTable::Insert(DbRecord* record) { return InsertInto(TABLE_MAP, record, BindMap); }
BOOL MapTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_MAP, count, first, FillMap); }
BOOL MapTable::LoadById(DbRecord* record) { return LoadOne(TABLE_MAP, record, FillMap); }
void MapTable::FreeRecord(DbRecord* record) { As<MapRecord>(record)->Clear(); }
void MapTable::FreeRecordWithBlob(DbRecord* record) { As<MapRecord>(record)->ClearWithBlob(); }

// ---- xmltxt ----

BOOL XmlTextTable::CreateTable() { return CreateTableOf(TABLE_XMLTXT); }
BOOL XmlTextTable::Insert(DbRecord* record) { return InsertInto(TABLE_XMLTXT, record, BindXmlText); }
BOOL XmlTextTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_XMLTXT, count, first, FillXmlText);
}
BOOL XmlTextTable::LoadById(DbRecord* record) { return LoadOne(TABLE_XMLTXT, record, FillXmlText); }
void XmlTextTable::FreeRecord(DbRecord* record) { As<XmlTextRecord>(record)->Clear(); }
BOOL XmlTextTable::LoadAllWithContent(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_XMLTXT, count, first, FillXmlTextWithContent);
}
BOOL XmlTextTable::LoadByIdWithContent(DbRecord* record) {
    return LoadOne(TABLE_XMLTXT, record, FillXmlTextWithContent);
}
void XmlTextTable::FreeRecordWithContent(DbRecord* record) { As<XmlTextRecord>(record)->ClearWithContent(); }

// ---- places ----

BOOL CountryTable::CreateTable() { return CreateTableOf(TABLE_COUNTRY); }
BOOL CountryTable::Insert(DbRecord* record) { return InsertInto(TABLE_COUNTRY, record, BindCountry); }
BOOL CountryTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_COUNTRY, count, first, FillCountry);
}
BOOL CountryTable::LoadById(DbRecord* record) { return LoadOne(TABLE_COUNTRY, record, FillCountry); }
void CountryTable::FreeRecord(DbRecord* record) { As<PlaceRecord>(record)->Clear(); }

BOOL RegionTable::CreateTable() { return CreateTableOf(TABLE_REGION); }
BOOL RegionTable::Insert(DbRecord* record) { return InsertInto(TABLE_REGION, record, BindPlace); }
BOOL RegionTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_REGION, count, first, FillPlace); }
BOOL RegionTable::LoadById(DbRecord* record) { return LoadOne(TABLE_REGION, record, FillPlace); }

BOOL CityTable::CreateTable() { return CreateTableOf(TABLE_CITY); }
BOOL CityTable::Insert(DbRecord* record) { return InsertInto(TABLE_CITY, record, BindPlace); }
BOOL CityTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_CITY, count, first, FillPlace); }
BOOL CityTable::LoadById(DbRecord* record) { return LoadOne(TABLE_CITY, record, FillPlace); }

BOOL DistrictTable::CreateTable() { return CreateTableOf(TABLE_DISTRICT); }
BOOL DistrictTable::Insert(DbRecord* record) { return InsertInto(TABLE_DISTRICT, record, BindPlace); }
BOOL DistrictTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_DISTRICT, count, first, FillPlace);
}
BOOL DistrictTable::LoadById(DbRecord* record) { return LoadOne(TABLE_DISTRICT, record, FillPlace); }

void PlaceTable::FreeRecord(DbRecord* record) {
    auto* place = As<PlaceRecord>(record);
    place->parentId = 0;
    place->Clear();
}

// ---- food, phrase, restaurant ----

BOOL FoodTable::CreateTable() { return CreateTableOf(TABLE_FOOD); }
BOOL FoodTable::Insert(DbRecord* record) { return InsertInto(TABLE_FOOD, record, BindFood); }
BOOL FoodTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_FOOD, count, first, FillFood); }
BOOL FoodTable::LoadById(DbRecord* record) { return LoadOne(TABLE_FOOD, record, FillFood); }
void FoodTable::FreeRecord(DbRecord* record) { As<FoodRecord>(record)->Clear(); }

BOOL PhraseTable::CreateTable() { return CreateTableOf(TABLE_PHRASE); }
BOOL PhraseTable::Insert(DbRecord* record) { return InsertInto(TABLE_PHRASE, record, BindPhrase); }
BOOL PhraseTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_PHRASE, count, first, FillPhrase); }
BOOL PhraseTable::LoadById(DbRecord* record) { return LoadOne(TABLE_PHRASE, record, FillPhrase); }
void PhraseTable::FreeRecord(DbRecord* record) { As<PhraseRecord>(record)->Clear(); }

BOOL RestaurantTable::CreateTable() { return CreateTableOf(TABLE_RESTAURANT); }
BOOL RestaurantTable::Insert(DbRecord* record) { return InsertInto(TABLE_RESTAURANT, record, BindRestaurant); }
BOOL RestaurantTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_RESTAURANT, count, first, FillRestaurant);
}
BOOL RestaurantTable::LoadById(DbRecord* record) { return LoadOne(TABLE_RESTAURANT, record, FillRestaurant); }
void RestaurantTable::FreeRecord(DbRecord* record) { As<RestaurantRecord>(record)->Clear(); }
