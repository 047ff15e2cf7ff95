// The table functions: bulk loaders and freers, and the writers that build the
// data files. SQL text holds only the tables' own names, column definitions and
// integers; every value from a record is bound as a parameter.
#include "TableFunctions.h"

#include <initializer_list>
#include <vector>

#include "DataReport.h"
#include "GuideDB.h"
#include "GuideRecords.h"
#include "bwString.h"

namespace {

// Fills one record from the current row (columns numbered from 1).
typedef void (*RowFiller)(DbConnection_C* row, DbRecord* record);
// Binds one record's fields as the INSERT statement's parameters.
typedef void (*RowBinder)(DbConnection_C* statement, DbRecord* record);

// A badly ordered table is told row by row up to this many, then in one sum.
constexpr uint32_t kMisplacedReported = 10;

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
            fill(connection, record);
            continue;
        }
        if (++misplaced <= kMisplacedReported) {
            bool duplicate = id >= 1 && static_cast<uint32_t>(id) <= count && seen[static_cast<uint32_t>(id)];
            ReportDataFault(connection, table, "row %u has id %d (%s); record %u stays blank", n, id,
                            duplicate ? "a duplicate id" : "out of id order", n);
        }
        if (id >= 1 && static_cast<uint32_t>(id) <= count) seen[static_cast<uint32_t>(id)] = true;
    }
    if (misplaced > kMisplacedReported)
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
    if (stepped && hasRow) fill(connection, record);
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

BOOL CreateTableOf(uint32_t tableId, std::initializer_list<const char16_t*> columns) {
    DbConnection_C* connection = ConnectionOf(tableId);
    if (!connection) return FALSE;
    bwString sql;
    sql.Format(u"CREATE TABLE %s (", GuideDBBase_C::TableName(tableId));
    bool firstColumn = true;
    for (const char16_t* column : columns) {
        if (!firstColumn) sql.Append(u", ");
        sql.Append(column);
        firstColumn = false;
    }
    sql.Append(u")");
    return RunStatement(connection, sql, nullptr, nullptr);
}

BOOL InsertInto(uint32_t tableId, DbRecord* record, int parameterCount, RowBinder bind) {
    if (!record) return FALSE;
    DbConnection_C* connection = ConnectionOf(tableId);
    if (!connection) return FALSE;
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

const char16_t* kId = u"fID INT PRIMARY KEY";
const char16_t* kName64 = u"fName VARCHAR(64)";

template <typename Record>
Record* As(DbRecord* record) {
    return static_cast<Record*>(record);
}

// ---- fillers: how a row becomes a record ----

void FillTagType(DbConnection_C* row, DbRecord* record) { SetName(record, row->ColumnText(2)); }

void FillTag(DbConnection_C* row, DbRecord* record) {
    // fName is not kept: a tag record has no name.
    auto* tag = As<TagRecord>(record);
    tag->tagTypeId = static_cast<uint16_t>(row->ColumnInt(3));
    tag->elemType = static_cast<uint8_t>(row->ColumnInt(4));
    tag->elemId = static_cast<uint16_t>(row->ColumnInt(5));
}

void FillKeyword(DbConnection_C* row, DbRecord* record) {
    SetName(record, row->ColumnText(2));
    As<KeywordRecord>(record)->SetFields(static_cast<uint32_t>(row->ColumnInt(3)),
                                         static_cast<uint32_t>(row->ColumnInt(4)),
                                         static_cast<uint32_t>(row->ColumnInt(5)));
}

void FillPicture(DbConnection_C* row, DbRecord* record) {
    const char16_t* name = row->ColumnText(2);
    uint32_t type = static_cast<uint32_t>(row->ColumnInt(3));
    As<PictureRecord>(record)->Assign(name, type, row->ColumnText(4), 0, nullptr);
}

void FillMap(DbConnection_C* row, DbRecord* record) {
    const char16_t* name = row->ColumnText(2);
    uint32_t type = static_cast<uint32_t>(row->ColumnInt(3));
    double x0 = row->ColumnDouble(4), y0 = row->ColumnDouble(5);
    double x1 = row->ColumnDouble(6), y1 = row->ColumnDouble(7);
    As<MapRecord>(record)->Assign(name, type, x0, y0, x1, y1, 0, nullptr);
}

void FillXmlText(DbConnection_C* row, DbRecord* record) {
    auto* text = As<XmlTextRecord>(record);
    // At run time the content is SQLite's, never ours to free.
    text->content = nullptr;
    text->length = 0;
    const char16_t* name = row->ColumnText(2);
    uint32_t parentType = static_cast<uint32_t>(row->ColumnInt(3));
    uint32_t parentId = static_cast<uint32_t>(row->ColumnInt(4));
    text->Assign(name, parentType, parentId, 0, nullptr);
    // The content stays in the file until it is asked for.
    text->flags |= DBRECORD_NOT_IN_MEMORY;
    text->length = row->ColumnInt(5);
}

void FillXmlTextWithContent(DbConnection_C* row, DbRecord* record) {
    auto* text = As<XmlTextRecord>(record);
    SetName(record, row->ColumnText(2));
    text->parentType = static_cast<uint8_t>(row->ColumnInt(3));
    text->parentId = static_cast<uint16_t>(row->ColumnInt(4));
    int32_t length = row->ColumnInt(5);
    text->SetContent(length, row->ColumnText(6));
}

void FillCountry(DbConnection_C* row, DbRecord* record) {
    const char16_t* name = row->ColumnText(2);
    As<PlaceRecord>(record)->AssignCountry(name, 0, 0.0, 0.0, 0.0, 0.0, static_cast<uint32_t>(row->ColumnInt(3)));
}

void FillPlace(DbConnection_C* row, DbRecord* record) {
    const char16_t* name = row->ColumnText(2);
    uint32_t parentId = static_cast<uint32_t>(row->ColumnInt(3));
    uint32_t xmlId = static_cast<uint32_t>(row->ColumnInt(4));
    uint32_t mapId = static_cast<uint32_t>(row->ColumnInt(5));
    double x0 = row->ColumnDouble(6), y0 = row->ColumnDouble(7);
    double x1 = row->ColumnDouble(8), y1 = row->ColumnDouble(9);
    As<PlaceRecord>(record)->AssignWithParent(name, mapId, x0, y0, x1, y1, xmlId, parentId);
}

void FillFood(DbConnection_C* row, DbRecord* record) {
    auto* food = As<FoodRecord>(record);
    food->SetNameAndKeys(row->ColumnText(2), static_cast<uint32_t>(row->ColumnInt(3)),
                         static_cast<uint32_t>(row->ColumnInt(4)));
    uint32_t rate = static_cast<uint32_t>(row->ColumnInt(5));
    uint32_t pictureId = static_cast<uint32_t>(row->ColumnInt(6));
    uint32_t areaId = static_cast<uint32_t>(row->ColumnInt(7));
    uint32_t tagTypeId = static_cast<uint32_t>(row->ColumnInt(8));
    const char16_t* explain = row->ColumnText(9);
    const char16_t* word = row->ColumnText(10);
    food->SetFields(rate, pictureId, areaId, tagTypeId, explain, word, nullptr, nullptr);
}

void FillPhrase(DbConnection_C* row, DbRecord* record) {
    auto* phrase = As<PhraseRecord>(record);
    phrase->SetNameAndKeys(row->ColumnText(2), static_cast<uint32_t>(row->ColumnInt(3)),
                           static_cast<uint32_t>(row->ColumnInt(4)));
    uint32_t catalogTypeId = static_cast<uint32_t>(row->ColumnInt(5));
    uint32_t expressTypeId = static_cast<uint32_t>(row->ColumnInt(6));
    uint32_t tagTypeId = static_cast<uint32_t>(row->ColumnInt(7));
    // The keys are set already; AssignKeysAndFields sets them again alike.
    phrase->AssignKeysAndFields(phrase->keyNo, phrase->keyId, catalogTypeId, expressTypeId, tagTypeId,
                                row->ColumnText(8));
}

void FillRestaurant(DbConnection_C* row, DbRecord* record) {
    const char16_t* name = row->ColumnText(2);
    uint32_t keyNo = static_cast<uint32_t>(row->ColumnInt(3));
    uint32_t keyId = static_cast<uint32_t>(row->ColumnInt(4));
    uint32_t rate = static_cast<uint32_t>(row->ColumnInt(5));
    uint32_t price = static_cast<uint32_t>(row->ColumnInt(6));
    uint32_t pictureId = static_cast<uint32_t>(row->ColumnInt(7));
    uint32_t cityId = static_cast<uint32_t>(row->ColumnInt(8));
    uint32_t locatePicId = static_cast<uint32_t>(row->ColumnInt(9));
    double lx0 = row->ColumnDouble(10);
    double ly0 = row->ColumnDouble(11);
    const char16_t* texts[12];
    for (int i = 0; i < 12; i++) texts[i] = row->ColumnText(12 + i);
    As<RestaurantRecord>(record)->Assign(name, keyNo, keyId, rate, price, pictureId, locatePicId, cityId, lx0, ly0,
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

// ---- tagtype ----

BOOL TagTypeTable::CreateTable() { return CreateTableOf(TABLE_TAGTYPE, {kId, kName64}); }
BOOL TagTypeTable::Insert(DbRecord* record) { return InsertInto(TABLE_TAGTYPE, record, 2, BindTagType); }
BOOL TagTypeTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_TAGTYPE, count, first, FillTagType);
}
BOOL TagTypeTable::LoadById(DbRecord* record) { return LoadOne(TABLE_TAGTYPE, record, FillTagType); }
void TagTypeTable::FreeRecord(DbRecord* record) { FreeName(record); }

// ---- tag ----

BOOL TagTable::CreateTable() {
    return CreateTableOf(TABLE_TAG, {kId, kName64, u"fTagTypeID INT", u"fElemType INT", u"fElemID INT"});
}
BOOL TagTable::Insert(DbRecord* record) { return InsertInto(TABLE_TAG, record, 5, BindTag); }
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

BOOL KeywordTable::CreateTable() {
    return CreateTableOf(TABLE_KEYWORD, {kId, kName64, u"fIndex INT", u"fParentType INT", u"fParentID INT"});
}
BOOL KeywordTable::Insert(DbRecord* record) { return InsertInto(TABLE_KEYWORD, record, 5, BindKeyword); }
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

BOOL PictureTable::CreateTable() {
    return CreateTableOf(TABLE_PICTURE, {kId, kName64, u"fType INT", u"fSource VARCHAR(128)"});
}
BOOL PictureTable::Insert(DbRecord* record) { return InsertInto(TABLE_PICTURE, record, 4, BindPicture); }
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

BOOL MapTable::CreateTable() {
    return CreateTableOf(TABLE_MAP,
                         {kId, kName64, u"fType INT", u"fX0 DOUBLE", u"fY0 DOUBLE", u"fX1 DOUBLE", u"fY1 DOUBLE"});
}
BOOL MapTable::Insert(DbRecord* record) { return InsertInto(TABLE_MAP, record, 7, BindMap); }
BOOL MapTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_MAP, count, first, FillMap); }
BOOL MapTable::LoadById(DbRecord* record) { return LoadOne(TABLE_MAP, record, FillMap); }
void MapTable::FreeRecord(DbRecord* record) { As<MapRecord>(record)->Clear(); }
void MapTable::FreeRecordWithBlob(DbRecord* record) { As<MapRecord>(record)->ClearWithBlob(); }

// ---- xmltxt ----

BOOL XmlTextTable::CreateTable() {
    return CreateTableOf(TABLE_XMLTXT,
                         {kId, kName64, u"fParentType INT", u"fParentID INT", u"fLength INT", u"fContent TEXT"});
}
BOOL XmlTextTable::Insert(DbRecord* record) { return InsertInto(TABLE_XMLTXT, record, 6, BindXmlText); }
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

BOOL CountryTable::CreateTable() { return CreateTableOf(TABLE_COUNTRY, {kId, kName64, u"fXmlID INT"}); }
BOOL CountryTable::Insert(DbRecord* record) { return InsertInto(TABLE_COUNTRY, record, 3, BindCountry); }
BOOL CountryTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_COUNTRY, count, first, FillCountry);
}
BOOL CountryTable::LoadById(DbRecord* record) { return LoadOne(TABLE_COUNTRY, record, FillCountry); }
void CountryTable::FreeRecord(DbRecord* record) { As<PlaceRecord>(record)->Clear(); }

namespace {
BOOL CreatePlaceTable(uint32_t tableId, const char16_t* parentColumn) {
    return CreateTableOf(tableId, {kId, kName64, parentColumn, u"fXmlID INT", u"fMapID INT", u"fX0 DOUBLE",
                                   u"fY0 DOUBLE", u"fX1 DOUBLE", u"fY1 DOUBLE"});
}
}  // namespace

BOOL RegionTable::CreateTable() { return CreatePlaceTable(TABLE_REGION, u"fCountryID INT"); }
BOOL RegionTable::Insert(DbRecord* record) { return InsertInto(TABLE_REGION, record, 9, BindPlace); }
BOOL RegionTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_REGION, count, first, FillPlace); }
BOOL RegionTable::LoadById(DbRecord* record) { return LoadOne(TABLE_REGION, record, FillPlace); }

BOOL CityTable::CreateTable() { return CreatePlaceTable(TABLE_CITY, u"fRegionID INT"); }
BOOL CityTable::Insert(DbRecord* record) { return InsertInto(TABLE_CITY, record, 9, BindPlace); }
BOOL CityTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_CITY, count, first, FillPlace); }
BOOL CityTable::LoadById(DbRecord* record) { return LoadOne(TABLE_CITY, record, FillPlace); }

BOOL DistrictTable::CreateTable() { return CreatePlaceTable(TABLE_DISTRICT, u"fCityID INT"); }
BOOL DistrictTable::Insert(DbRecord* record) { return InsertInto(TABLE_DISTRICT, record, 9, BindPlace); }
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

BOOL FoodTable::CreateTable() {
    return CreateTableOf(TABLE_FOOD,
                         {kId, u"fName VARCHAR(126)", u"fKeyNo INT", u"fKeyID INT", u"fRate INT", u"fPictureID INT",
                          u"fAreaID INT", u"fTagTypeID INT", u"fExplain TEXT", u"fWord TEXT"});
}
BOOL FoodTable::Insert(DbRecord* record) { return InsertInto(TABLE_FOOD, record, 10, BindFood); }
BOOL FoodTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_FOOD, count, first, FillFood); }
BOOL FoodTable::LoadById(DbRecord* record) { return LoadOne(TABLE_FOOD, record, FillFood); }
void FoodTable::FreeRecord(DbRecord* record) { As<FoodRecord>(record)->Clear(); }

BOOL PhraseTable::CreateTable() {
    return CreateTableOf(TABLE_PHRASE, {kId, u"fName VARCHAR(256)", u"fKeyNo INT", u"fKeyID INT", u"fCatalogTypeID INT",
                                        u"fExpressTypeID INT", u"fTagTypeID INT", u"fExpress VARCHAR(256)"});
}
BOOL PhraseTable::Insert(DbRecord* record) { return InsertInto(TABLE_PHRASE, record, 8, BindPhrase); }
BOOL PhraseTable::LoadAll(uint32_t count, DbRecord* first) { return LoadTable(TABLE_PHRASE, count, first, FillPhrase); }
BOOL PhraseTable::LoadById(DbRecord* record) { return LoadOne(TABLE_PHRASE, record, FillPhrase); }
void PhraseTable::FreeRecord(DbRecord* record) { As<PhraseRecord>(record)->Clear(); }

BOOL RestaurantTable::CreateTable() {
    return CreateTableOf(TABLE_RESTAURANT, {kId,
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
                                            u"fWebURL VARCHAR(128)"});
}
BOOL RestaurantTable::Insert(DbRecord* record) { return InsertInto(TABLE_RESTAURANT, record, 23, BindRestaurant); }
BOOL RestaurantTable::LoadAll(uint32_t count, DbRecord* first) {
    return LoadTable(TABLE_RESTAURANT, count, first, FillRestaurant);
}
BOOL RestaurantTable::LoadById(DbRecord* record) { return LoadOne(TABLE_RESTAURANT, record, FillRestaurant); }
void RestaurantTable::FreeRecord(DbRecord* record) { As<RestaurantRecord>(record)->Clear(); }
