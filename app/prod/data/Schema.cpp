// The declaration of every table of the guide.
#include "Schema.h"

#include <cstddef>
#include <type_traits>

#include "GuideRecords.h"

namespace {

// ---- a column's record field, as a typed place in any record ----

template <typename Member>
struct MemberOf;
// Splits a pointer-to-member type into the class that holds the member and the member's own type,
// so that Field and At can work from the member pointer alone.
template <typename Class_, typename Type_>
struct MemberOf<Type_ Class_::*> {
    using Class = Class_;
    using Type = Type_;
};

// Maps a field's C++ type to the FieldType by which RowReader's Store, StoreText and FillRecord
// choose how to write through a field's place. char16_t* and const char16_t* are kept apart:
// RowReader's StoreText frees and replaces only TEXT fields, and its clearing loop leaves both
// text kinds alone.
template <typename T>
constexpr FieldType TypeOf() {
    // The static_assert on sizeof(T) == 0 depends on T, so it fires only when a member of an
    // unlisted type is declared, and then at compile time.
    if constexpr (std::is_same_v<T, uint8_t>) return FieldType::U8;
    else if constexpr (std::is_same_v<T, uint16_t>) return FieldType::U16;
    else if constexpr (std::is_same_v<T, uint32_t>) return FieldType::U32;
    else if constexpr (std::is_same_v<T, int32_t>) return FieldType::I32;
    else if constexpr (std::is_same_v<T, double>) return FieldType::F64;
    else if constexpr (std::is_same_v<T, char16_t*>) return FieldType::TEXT;
    else if constexpr (std::is_same_v<T, const char16_t*>) return FieldType::CONST_TEXT;
    else static_assert(sizeof(T) == 0, "a field of a type that no column fills");
}

// One function per member. It turns any DbRecord pointer into the address of that member, so a
// FieldRef can carry a plain function pointer and still be constexpr.
template <auto Member>
void* At(DbRecord* record) {
    using Class = typename MemberOf<decltype(Member)>::Class;
    // The cast goes down to the member's class. The record passed must really be of that class: a
    // TagRecord for Field<&TagRecord::tagTypeId>, and any record for DbRecord's own id and name.
    return &(static_cast<Class*>(record)->*Member);
}

template <auto Member>
constexpr FieldRef Field() {
    // The FieldType comes from the member's declared type, so a field's kind can never disagree
    // with the member it names.
    return {TypeOf<typename MemberOf<decltype(Member)>::Type>(), &At<Member>};
}

// For columns that fill no record. RowReader's MakePlan plans no step for a NONE field, and
// FillRecord's clearing loop skips it.
constexpr FieldRef kNoField = {FieldType::NONE, nullptr};

// ---- the kinds of column ----

constexpr ColumnDecl Column(int column, const char16_t* name, const char16_t* type, ReadAs read, FieldRef field,
                            uint8_t flags = 0) {
    // Range, target and target column are zero and every number is allowed. This helper is used
    // here only for columns read as ID, DROPPED, TEXT, REQUIRED_TEXT, PAGE_TEXT, COORDINATE and
    // AS_STORED.
    return {column, name, type, read, field, 0, 0, 0, 0, Allowed::ANY, flags};
}

// Column 1 of every table except the catalogue. MakePlan plans no step for ID; RowReader::InPlace
// checks it instead.
constexpr ColumnDecl Id() { return Column(1, u"fID", u"INT PRIMARY KEY", ReadAs::ID, Field<&DbRecord::id>()); }

constexpr ColumnDecl Name(const char16_t* type, uint8_t flags = 0) {
    // REQUIRED_TEXT makes NULL, empty or invalid text a fault. With LEAVES_OUT, as in kKeyword,
    // that fault also leaves the record out.
    return Column(2, u"fName", type, ReadAs::REQUIRED_TEXT, Field<&DbRecord::name>(), flags);
}

constexpr ColumnDecl Number(int column, const char16_t* name, FieldRef field, int64_t low, int64_t high,
                            Allowed allowed = Allowed::ANY, uint8_t flags = 0) {
    // low and high are inclusive. PlannedNumber accepts an INTEGER in range at once, and WholeIn
    // also accepts a whole REAL in range. The allowed rule is then checked on the number as a
    // uint32_t.
    return {column, name, u"INT", ReadAs::NUMBER, field, low, high, 0, 0, allowed, flags};
}

// A NUMBER from 0 to 255.
constexpr ColumnDecl Byte(int column, const char16_t* name, FieldRef field) { return Number(column, name, field, 0, 255); }

constexpr ColumnDecl Reference(int column, const char16_t* name, FieldRef field, uint32_t target, bool optional) {
    // low and high stay 0 because RowReader::Reference checks its own range, 0 to UINT16_MAX.
    // target is the table whose record count bounds the id: with 40 records, 41 is a dangling
    // reference.
    return {column, name, u"INT", optional ? ReadAs::OPTIONAL_REFERENCE : ReadAs::REFERENCE, field, 0, 0, target, 0,
            Allowed::ANY, 0};
}

// A reference to a record of the table whose number an earlier column holds.
constexpr ColumnDecl ReferenceNamedBy(int column, const char16_t* name, FieldRef field, int tableColumn,
                                      uint8_t flags) {
    // The target stays 0 and the table comes from tableColumn at row time. MakePlan accepts this
    // only when tableColumn is below the column itself. In kKeyword, fParentID (5) is bounded by
    // the record count of the table that fParentType (4) names, or checked as a number alone if
    // that value was faulty.
    return {column, name, u"INT", ReadAs::REFERENCE, field, 0, 0, 0, tableColumn, Allowed::ANY, flags};
}

constexpr ColumnDecl Coordinate(int column, const char16_t* name, FieldRef field, uint8_t flags) {
    // A DOUBLE, INTEGER or REAL, that must be finite. Its flags decide whether a fault blanks a
    // group or leaves the record out.
    return Column(column, name, u"DOUBLE", ReadAs::COORDINATE, field, flags);
}

constexpr ColumnDecl Stored(int column, const char16_t* name, const char16_t* type, FieldRef field) {
    // AS_STORED values are copied as the connection returns them, with no check and no fault.
    // MakePlan picks text, real or whole from the field's type.
    return Column(column, name, type, ReadAs::AS_STORED, field);
}

constexpr ColumnDecl Text(int column, const char16_t* name, const char16_t* type, FieldRef field) {
    // Plain TEXT: NULL or empty is none rather than a fault, and a text longer than
    // kMaxTextCharacters is cut.
    return Column(column, name, type, ReadAs::TEXT, field);
}

// Named values for Reference's last argument. With kOptional, NULL or 0 means none; with
// kRequired, 0 is a dangling reference.
constexpr bool kOptional = true;
constexpr bool kRequired = false;

// ---- the tables ----

constexpr ColumnDecl kTagType[] = {
    Id(),
    Stored(2, u"fName", u"VARCHAR(64)", Field<&DbRecord::name>()),
};

// A tag record has no name: its fName is written, never kept.
constexpr ColumnDecl kTag[] = {
    Id(),
    Column(2, u"fName", u"VARCHAR(64)", ReadAs::DROPPED, Field<&DbRecord::name>()),
    Stored(3, u"fTagTypeID", u"INT", Field<&TagRecord::tagTypeId>()),
    Stored(4, u"fElemType", u"INT", Field<&TagRecord::elemType>()),
    Stored(5, u"fElemID", u"INT", Field<&TagRecord::elemId>()),
};

// A keyword that cannot say what it finds finds nothing: it is left out of the indexes.
constexpr ColumnDecl kKeyword[] = {
    Id(),
    Name(u"VARCHAR(64)", LEAVES_OUT),
    Number(3, u"fIndex", Field<&KeywordRecord::index>(), 0, 255, Allowed::ANY, LEAVES_OUT),
    Number(4, u"fParentType", Field<&KeywordRecord::parentType>(), 0, 255, Allowed::FOOD_OR_PHRASE, LEAVES_OUT),
    ReferenceNamedBy(5, u"fParentID", Field<&KeywordRecord::parentId>(), 4, LEAVES_OUT),
};

// The type is the table whose name is the picture's folder: without it the file would be looked
// for in the wrong folder.
constexpr ColumnDecl kPicture[] = {
    Id(),
    Name(u"VARCHAR(64)"),
    Number(3, u"fType", Field<&PictureRecord::type>(), 0, 255, Allowed::A_TABLE, LEAVES_OUT),
    Text(4, u"fSource", u"VARCHAR(128)", Field<&PictureRecord::source>()),
};

// A map whose extent is not known would put every place in the wrong spot.
constexpr ColumnDecl kMap[] = {
    Id(),
    Name(u"VARCHAR(64)"),
    Stored(3, u"fType", u"INT", Field<&MapRecord::type>()),
    Coordinate(4, u"fX0", Field<&MapRecord::x0>(), LEAVES_OUT | IN_GROUP),
    Coordinate(5, u"fY0", Field<&MapRecord::y0>(), LEAVES_OUT | IN_GROUP),
    Coordinate(6, u"fX1", Field<&MapRecord::x1>(), LEAVES_OUT | IN_GROUP),
    Coordinate(7, u"fY1", Field<&MapRecord::y1>(), LEAVES_OUT | IN_GROUP),
};

// A page's length and text are read, and checked, when the page is asked for.
constexpr ColumnDecl kXmlText[] = {
    Id(),
    Name(u"VARCHAR(64)"),
    Byte(3, u"fParentType", Field<&XmlTextRecord::parentType>()),
    Stored(4, u"fParentID", u"INT", Field<&XmlTextRecord::parentId>()),
    Number(5, u"fLength", Field<&XmlTextRecord::length>(), 0, INT32_MAX, Allowed::ANY, ON_DEMAND),
    Column(6, u"fContent", u"TEXT", ReadAs::PAGE_TEXT, Field<&XmlTextRecord::content>(), ON_DEMAND),
};

// No Name() here: a country's fName is stored as it comes, so a NULL or damaged name is never
// told.
constexpr ColumnDecl kCountry[] = {
    Id(),
    Stored(2, u"fName", u"VARCHAR(64)", Field<&DbRecord::name>()),
    Stored(3, u"fXmlID", u"INT", Field<&PlaceRecord::xmlId>()),
};

// What no part of the program reads is kept as it comes: a region's country, map and rectangle,
// a city's region, page and rectangle, a district's page.
#define NOMVA_CORNERS(read, flags)                                                         \
    Column(6, u"fX0", u"DOUBLE", read, Field<&PlaceRecord::x0>(), flags),                  \
        Column(7, u"fY0", u"DOUBLE", read, Field<&PlaceRecord::y0>(), flags),              \
        Column(8, u"fX1", u"DOUBLE", read, Field<&PlaceRecord::x1>(), flags),              \
        Column(9, u"fY1", u"DOUBLE", read, Field<&PlaceRecord::y1>(), flags)

// Of a region's columns, only the page reference is checked, and only as optional.
constexpr ColumnDecl kRegion[] = {
    Id(),
    Name(u"VARCHAR(64)"),
    Stored(3, u"fCountryID", u"INT", Field<&PlaceRecord::parentId>()),
    Reference(4, u"fXmlID", Field<&PlaceRecord::xmlId>(), TABLE_XMLTXT, kOptional),
    Stored(5, u"fMapID", u"INT", Field<&PlaceRecord::mapId>()),
    NOMVA_CORNERS(ReadAs::AS_STORED, 0),
};

// Only the map reference is checked; the page id and corners are kept as stored.
constexpr ColumnDecl kCity[] = {
    Id(),
    Name(u"VARCHAR(64)"),
    Stored(3, u"fRegionID", u"INT", Field<&PlaceRecord::parentId>()),
    Stored(4, u"fXmlID", u"INT", Field<&PlaceRecord::xmlId>()),
    Reference(5, u"fMapID", Field<&PlaceRecord::mapId>(), TABLE_MAP, kOptional),
    NOMVA_CORNERS(ReadAs::AS_STORED, 0),
};

// A district without a usable rectangle has none.
constexpr ColumnDecl kDistrict[] = {
    Id(),
    Name(u"VARCHAR(64)"),
    Reference(3, u"fCityID", Field<&PlaceRecord::parentId>(), TABLE_CITY, kRequired),
    Stored(4, u"fXmlID", u"INT", Field<&PlaceRecord::xmlId>()),
    Reference(5, u"fMapID", Field<&PlaceRecord::mapId>(), TABLE_MAP, kOptional),
    NOMVA_CORNERS(ReadAs::COORDINATE, IN_GROUP),
};

#undef NOMVA_CORNERS

// A food or phrase whose number of words is damaged is found by no search (0).
constexpr ColumnDecl kFood[] = {
    Id(),
    Name(u"VARCHAR(126)"),
    Byte(3, u"fKeyNo", Field<&FoodRecord::keyNo>()),
    Stored(4, u"fKeyID", u"INT", Field<&FoodRecord::keyId>()),
    Byte(5, u"fRate", Field<&FoodRecord::rate>()),
    Reference(6, u"fPictureID", Field<&FoodRecord::pictureId>(), TABLE_PICTURE, kOptional),
    Reference(7, u"fAreaID", Field<&FoodRecord::areaId>(), TABLE_REGION, kOptional),
    Stored(8, u"fTagTypeID", u"INT", Field<&FoodRecord::tagTypeId>()),
    Text(9, u"fExplain", u"TEXT", Field<&FoodRecord::explain>()),
    Text(10, u"fWord", u"TEXT", Field<&FoodRecord::word>()),
};

// fExpress is required but not LEAVES_OUT. Its fault is told and marked in FillRecord's result,
// yet the record keeps its name.
constexpr ColumnDecl kPhrase[] = {
    Id(),
    Name(u"VARCHAR(256)"),
    Byte(3, u"fKeyNo", Field<&PhraseRecord::keyNo>()),
    Stored(4, u"fKeyID", u"INT", Field<&PhraseRecord::keyId>()),
    Stored(5, u"fCatalogTypeID", u"INT", Field<&PhraseRecord::catalogTypeId>()),
    Stored(6, u"fExpressTypeID", u"INT", Field<&PhraseRecord::expressTypeId>()),
    Stored(7, u"fTagTypeID", u"INT", Field<&PhraseRecord::tagTypeId>()),
    // A phrase is of no use to a traveller without its Varlan expression: it is told, and the
    // phrase is shown as it is.
    Column(8, u"fExpress", u"VARCHAR(256)", ReadAs::REQUIRED_TEXT, Field<&PhraseRecord::express>()),
};

// A restaurant whose position is damaged cannot be placed (its loader then shows it in no city).
constexpr ColumnDecl kRestaurant[] = {
    Id(),
    Name(u"VARCHAR(128)"),
    Stored(3, u"fKeyNo", u"INT", Field<&RestaurantRecord::keyNo>()),
    Stored(4, u"fKeyID", u"INT", Field<&RestaurantRecord::keyId>()),
    Byte(5, u"fRate", Field<&RestaurantRecord::rate>()),
    Byte(6, u"fPrice", Field<&RestaurantRecord::price>()),
    Reference(7, u"fPictureID", Field<&RestaurantRecord::pictureId>(), TABLE_PICTURE, kOptional),
    Reference(8, u"fCityID", Field<&RestaurantRecord::cityId>(), TABLE_CITY, kRequired),
    Reference(9, u"fLocatePicID", Field<&RestaurantRecord::locatePicId>(), TABLE_PICTURE, kOptional),
    Coordinate(10, u"fLX0", Field<&RestaurantRecord::lx0>(), IN_GROUP),
    Coordinate(11, u"fLY0", Field<&RestaurantRecord::ly0>(), IN_GROUP),
    Text(12, u"fAddress", u"VARCHAR(256)", Field<&RestaurantRecord::address>()),
    Text(13, u"fTel", u"VARCHAR(128)", Field<&RestaurantRecord::tel>()),
    Text(14, u"fFax", u"VARCHAR(128)", Field<&RestaurantRecord::fax>()),
    Text(15, u"fOpenTime", u"VARCHAR(128)", Field<&RestaurantRecord::openTime>()),
    Text(16, u"fCloseDate", u"VARCHAR(128)", Field<&RestaurantRecord::closeDate>()),
    Text(17, u"fCuisine", u"VARCHAR(64)", Field<&RestaurantRecord::cuisine>()),
    Text(18, u"fRecommendDish", u"VARCHAR(128)", Field<&RestaurantRecord::recommendDish>()),
    Text(19, u"fCharacteristic", u"VARCHAR(128)", Field<&RestaurantRecord::characteristic>()),
    Text(20, u"fInformation", u"VARCHAR(128)", Field<&RestaurantRecord::information>()),
    Text(21, u"fMetro", u"VARCHAR(128)", Field<&RestaurantRecord::metro>()),
    Stored(22, u"fSight", u"VARCHAR(128)", Field<&RestaurantRecord::sight>()),
    Text(23, u"fWebURL", u"VARCHAR(128)", Field<&RestaurantRecord::webURL>()),
};

// The catalogue fills no record: the store reads its rows itself.
constexpr ColumnDecl kCatalogue[] = {
    Number(CatalogueColumn::TABLE_ID, u"fTableID", kNoField, 0, UINT32_MAX),
    Column(CatalogueColumn::NAME, u"fName", u"VARCHAR(64)", ReadAs::DROPPED, kNoField),
    Number(CatalogueColumn::COUNT, u"fCount", kNoField, 0, UINT32_MAX),
};

// True when the i-th declaration is column i + 1. MakePlan's bits, the Named checks below and the
// descriptor constants rely on this.
template <size_t N>
constexpr bool InPlace(const ColumnDecl (&columns)[N]) {
    for (size_t i = 0; i < N; i++)
        if (columns[i].column != static_cast<int>(i) + 1) return false;
    return true;
}

// The column count is taken from the array, so it cannot drift from the declarations.
template <size_t N>
constexpr TableSchema Table(uint32_t tableId, const char16_t* name, const ColumnDecl (&columns)[N]) {
    return {tableId, name, columns, static_cast<int>(N)};
}

static_assert(InPlace(kTagType) && InPlace(kTag) && InPlace(kKeyword) && InPlace(kPicture) && InPlace(kMap) &&
                  InPlace(kXmlText) && InPlace(kCountry) && InPlace(kRegion) && InPlace(kCity) &&
                  InPlace(kDistrict) && InPlace(kFood) && InPlace(kPhrase) && InPlace(kRestaurant) &&
                  InPlace(kCatalogue),
              "each column is declared at its place in the row");
// Compares two NUL-terminated texts at compile time. It stops at the first differing unit; a
// prefix fails, since the NUL of one meets a letter of the other.
constexpr bool Named(const ColumnDecl& column, const char16_t* name) {
    for (const char16_t* at = column.name;; at++, name++) {
        if (*at != *name) return false;
        if (!*at) return true;
    }
}

// Other code reaches these columns by constant. Indexing at constant - 1 is sound because of the
// InPlace assertion above.
static_assert(Named(kXmlText[XmlTextColumn::LENGTH - 1], u"fLength") &&
                  Named(kXmlText[XmlTextColumn::CONTENT - 1], u"fContent") &&
                  Named(kRestaurant[RestaurantColumn::CITY_ID - 1], u"fCityID") &&
                  Named(kRestaurant[RestaurantColumn::LX0 - 1], u"fLX0") &&
                  Named(kRestaurant[RestaurantColumn::LY0 - 1], u"fLY0") &&
                  Named(kCatalogue[CatalogueColumn::COUNT - 1], u"fCount"),
              "the columns named outside the declarations are where the declarations put them");

// In descriptor order: element (tableId & 15) - 1.
constexpr TableSchema kTables[] = {
    Table(TABLE_TAGTYPE, u"tagtype", kTagType),    Table(TABLE_TAG, u"tag", kTag),
    Table(TABLE_KEYWORD, u"keyword", kKeyword),    Table(TABLE_PICTURE, u"picture", kPicture),
    Table(TABLE_MAP, u"map", kMap),                Table(TABLE_XMLTXT, u"xmltxt", kXmlText),
    Table(TABLE_COUNTRY, u"country", kCountry),    Table(TABLE_REGION, u"region", kRegion),
    Table(TABLE_CITY, u"city", kCity),             Table(TABLE_DISTRICT, u"district", kDistrict),
    Table(TABLE_FOOD, u"food", kFood),             Table(TABLE_PHRASE, u"phrase", kPhrase),
    Table(TABLE_RESTAURANT, u"restaurant", kRestaurant),
};

// No table number and no name. A RowReader for the catalogue must use the constructor that takes a
// table name, since the other passes schema.name.
constexpr TableSchema kCatalogueTable = Table(0, nullptr, kCatalogue);

}  // namespace

// Finds a table's declaration by its number, for RowReader's references and the Allowed::A_TABLE
// check.
const TableSchema* SchemaOf(uint32_t tableId) {
    const unsigned index = TableIndex(tableId);
    // Rejects index 0 and anything past the thirteen entries before indexing.
    if (index < 1 || index > sizeof kTables / sizeof kTables[0]) return nullptr;
    const TableSchema& schema = kTables[index - 1];
    // A number whose index lands on another table's slot is not that table: the stored tableId
    // must match exactly. For example, food 75 gives index 11, so kTables[10], and is accepted
    // only because that entry holds 75.
    return schema.tableId == tableId ? &schema : nullptr;
}

const TableSchema& CatalogueSchema() { return kCatalogueTable; }

// Builds the table's CREATE statement from the declared names and types in row order. For kTagType
// named "tagtype" it gives "CREATE TABLE tagtype (fID INT PRIMARY KEY, fName VARCHAR(64))". The
// name is passed separately because the catalogue's schema has none.
bwString CreateTableSql(const TableSchema& schema, const char16_t* name) {
    bwString sql;
    // The name goes in as given, without quoting.
    sql.Format(u"CREATE TABLE %s (", name);
    for (int i = 0; i < schema.count; i++) {
        if (i) sql.Append(u", ");
        sql.Append(schema.columns[i].name);
        sql.Append(u" ");
        sql.Append(schema.columns[i].type);
    }
    sql.Append(u")");
    return sql;
}

// One positional placeholder per declared column, DROPPED ones included, since kTag's fName is
// still written. kTag gives "INSERT INTO tag VALUES (?, ?, ?, ?, ?)", so values must be bound in
// column order.
bwString InsertSql(const TableSchema& schema, const char16_t* name) {
    bwString sql;
    sql.Format(u"INSERT INTO %s VALUES (", name);
    for (int i = 0; i < schema.count; i++) sql.Append(i ? u", ?" : u"?");
    sql.Append(u")");
    return sql;
}
