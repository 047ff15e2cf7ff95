// The record types of the guide's thirteen tables, their setters (used by the
// table loaders and the store's add operations) and their accessors.
//
// Every record starts with the DbRecord head. Records live in their table's
// record pool, created zero-filled: a blank record has every field 0 or null.
// Texts and byte blocks that a record points to are its own heap copies, freed
// by its table's freer; the one exception is the run-time content of an
// XmlTextRecord, which is borrowed from the XML file's open statement.
#pragma once

#include <cstdint>

#include "DbRecord.h"
#include "MapGeometry.h"
#include "bwTypes.h"

// ---- operations of the record head ----

// The record's name; null for a null record or a record without one.
inline const char16_t* GetName(const DbRecord* record) { return record ? record->name : nullptr; }
// Table number, id and a copy of the name; flags and next stay as they are.
void InitRecord(DbRecord* record, uint8_t tableId, uint32_t id, const char16_t* name);
// Frees the old name; a non-null text becomes the new name (a copy).
void SetName(DbRecord* record, const char16_t* text);
void FreeName(DbRecord* record);

// Food, phrase and restaurant records start with their two key fields.
struct KeyedRecord : DbRecord {
    uint8_t keyNo;
    uint16_t keyId;

    void SetKeys(uint32_t newKeyNo, uint32_t newKeyId);
    // Both keys 0, then the name is freed.
    void ClearKeys();
    void SetNameAndKeys(const char16_t* text, uint32_t newKeyNo, uint32_t newKeyId);
};

// ---- the record types ----

struct TagTypeRecord : DbRecord {};

// A tag record never has a name.
struct TagRecord : DbRecord {
    uint16_t tagTypeId;
    uint8_t elemType;
    uint16_t elemId;
};

struct KeywordRecord : DbRecord {
    uint8_t index;       // the position the word should have in a query
    uint8_t parentType;  // TableId of the record found: food or phrase
    uint16_t parentId;

    void SetFields(uint32_t newIndex, uint32_t newParentType, uint32_t newParentId);
};

// A picture's file lies in the picture folder's sub-folder named after the
// table whose TableId is `type`. The byte block is the builder's only.
struct PictureRecord : DbRecord {
    uint8_t type;
    char16_t* source;  // the credit line
    uint32_t blobLength;
    uint8_t* blob;

    void Assign(const char16_t* text, uint32_t newType, const char16_t* newSource, uint32_t count, const uint8_t* data);
    void SetFields(uint32_t newType, const char16_t* newSource, uint32_t count, const uint8_t* data);
    void SetBlob(uint32_t count, const uint8_t* data);
    // Run-time freer: forgets the block without freeing it.
    void Clear();
    // Builder's freer: frees the block.
    void ClearWithBlob();
};

// A map picture (in the sub-folder "map") and its extent in map coordinates.
struct MapRecord : DbRecord {
    uint8_t type;  // a bit mask
    double x0;
    double y0;
    double x1;
    double y1;
    uint32_t blobLength;
    uint8_t* blob;

    void Assign(const char16_t* text, uint32_t newType, double ax0, double ay0, double ax1, double ay1, uint32_t count,
                const uint8_t* data);
    void SetFields(uint32_t newType, double ax0, double ay0, double ax1, double ay1, uint32_t count,
                   const uint8_t* data);
    void SetBlob(uint32_t count, const uint8_t* data);
    void Clear();
    void ClearWithBlob();

    // The path of the map picture's file; null when it does not exist. Valid
    // until the next picture or map path look-up.
    const char16_t* GetFilePath() const;
};

// An XML page text. At run time its content stays in the XML file until it is
// asked for; flag DBRECORD_NOT_IN_MEMORY says it must be read (again).
struct XmlTextRecord : DbRecord {
    uint8_t parentType;  // TableId of the owner; food marks the typical-meal pages
    uint16_t parentId;
    int32_t length;           // UTF-16 units as stored; the text that is there is what counts
    const char16_t* content;  // borrowed at run time, an own copy in the builder

    void Assign(const char16_t* text, uint32_t newParentType, uint32_t newParentId, int32_t count,
                const char16_t* newContent);
    void AssignFields(uint32_t newParentType, uint32_t newParentId, int32_t count, const char16_t* newContent);
    // Frees an owned content first; then, for count > 0, an own copy of at most
    // count units of text (an empty text for a null one).
    void SetContent(int32_t count, const char16_t* text);
    // Builder's freer: frees the own content.
    void ClearWithContent();
    // Run-time freer: forgets the borrowed content.
    void Clear();

    // The content's length in UTF-16 units and, in text, the content (null when
    // it cannot be read). The text belongs to the XML file's statement: it stays
    // valid only until the next statement on that file. With a text, the length
    // handed out is the whole text's, whatever the stored length claims; without
    // one, it is the stored length (0 when that is not positive).
    uint32_t GetContent(const char16_t** text);
    // Reads the content from the XML file, without copying.
    BOOL LoadContent();
};

// Country, region, city and district. A country has no parent (its parentId
// stays 0) and no map or rectangle.
struct PlaceRecord : DbRecord {
    uint16_t mapId;
    uint16_t xmlId;
    double x0;
    double y0;
    double x1;
    double y1;
    uint16_t parentId;

    void Assign(const char16_t* text, uint32_t newMapId, double ax0, double ay0, double ax1, double ay1,
                uint32_t newXmlId);
    void AssignWithParent(const char16_t* text, uint32_t newMapId, double ax0, double ay0, double ax1, double ay1,
                          uint32_t newXmlId, uint32_t newParentId);
    void AssignCountry(const char16_t* text, uint32_t newMapId, double ax0, double ay0, double ax1, double ay1,
                       uint32_t newXmlId);
    void SetGeometry(uint32_t newMapId, double ax0, double ay0, double ax1, double ay1, uint32_t newXmlId);
    void SetGeometryWithParent(uint32_t newMapId, double ax0, double ay0, double ax1, double ay1, uint32_t newXmlId,
                               uint32_t newParentId);
    // xmlId, rectangle and mapId 0, name freed; parentId is not touched.
    void Clear();

    // The path of the place's map picture (null when there is no map record or
    // no file) and, when there is a map record, its rectangle in bounds.
    const char16_t* GetMapFile(MapRect* bounds) const;
    // The place's own rectangle; FALSE (area unchanged) when all four are 0.0.
    BOOL GetRect(MapRect* area) const;
};

struct FoodRecord : KeyedRecord {
    uint8_t rate;
    uint16_t pictureId;
    uint16_t areaId;  // region the dish comes from
    uint16_t tagTypeId;
    char16_t* explain;
    char16_t* word;
    char16_t* extraText1;  // builder only
    char16_t* extraText2;  // builder only

    void SetFields(uint32_t newRate, uint32_t newPictureId, uint32_t newAreaId, uint32_t newTagTypeId,
                   const char16_t* newExplain, const char16_t* newWord, const char16_t* text1, const char16_t* text2);
    void AssignKeysAndFields(uint32_t newKeyNo, uint32_t newKeyId, uint32_t newRate, uint32_t newPictureId,
                             uint32_t newAreaId, uint32_t newTagTypeId, const char16_t* newExplain,
                             const char16_t* newWord, const char16_t* text1, const char16_t* text2);
    void Clear();

    uint8_t GetRate() const { return rate; }
    const char16_t* GetWord() const { return word; }
    const char16_t* GetExplain() const { return explain; }
    // The name of the region record areaId; null when there is none.
    const char16_t* GetAreaName() const;
    // The picture file's path (null when there is no picture or no file) and, in
    // source, the credit line. pictureId 0 leaves source untouched.
    const char16_t* GetPicturePath(const char16_t** source) const;
};

struct PhraseRecord : KeyedRecord {
    uint16_t catalogTypeId;
    uint16_t expressTypeId;
    uint16_t tagTypeId;
    char16_t* express;  // the Varlan expression

    void AssignKeysAndFields(uint32_t newKeyNo, uint32_t newKeyId, uint32_t newCatalogTypeId, uint32_t newExpressTypeId,
                             uint32_t newTagTypeId, const char16_t* newExpress);
    void Clear();

    // What the explanation views show as a phrase's explanation.
    const char16_t* GetExpress() const { return express; }
};

struct RestaurantRecord : KeyedRecord {
    uint8_t rate;
    uint8_t price;
    uint16_t cityId;
    uint16_t locatePicId;
    uint16_t pictureId;
    double lx0;
    double ly0;
    char16_t* address;
    char16_t* tel;
    char16_t* fax;
    char16_t* openTime;
    char16_t* closeDate;
    char16_t* cuisine;
    char16_t* recommendDish;
    char16_t* characteristic;
    char16_t* information;
    char16_t* metro;
    char16_t* sight;
    char16_t* webURL;

    void SetFields(uint32_t newRate, uint32_t newPrice, uint32_t newPictureId, uint32_t newLocatePicId,
                   uint32_t newCityId, double x, double y, const char16_t* newAddress, const char16_t* newTel,
                   const char16_t* newFax, const char16_t* newOpenTime, const char16_t* newCloseDate,
                   const char16_t* newCuisine, const char16_t* newRecommendDish, const char16_t* newCharacteristic,
                   const char16_t* newInformation, const char16_t* newMetro, const char16_t* newSight,
                   const char16_t* newWebURL);
    void Assign(const char16_t* text, uint32_t newKeyNo, uint32_t newKeyId, uint32_t newRate, uint32_t newPrice,
                uint32_t newPictureId, uint32_t newLocatePicId, uint32_t newCityId, double x, double y,
                const char16_t* newAddress, const char16_t* newTel, const char16_t* newFax, const char16_t* newOpenTime,
                const char16_t* newCloseDate, const char16_t* newCuisine, const char16_t* newRecommendDish,
                const char16_t* newCharacteristic, const char16_t* newInformation, const char16_t* newMetro,
                const char16_t* newSight, const char16_t* newWebURL);
    void AssignKeysAndFields(uint32_t newKeyNo, uint32_t newKeyId, uint32_t newRate, uint32_t newPrice,
                             uint32_t newPictureId, uint32_t newLocatePicId, uint32_t newCityId, double x, double y,
                             const char16_t* newAddress, const char16_t* newTel, const char16_t* newFax,
                             const char16_t* newOpenTime, const char16_t* newCloseDate, const char16_t* newCuisine,
                             const char16_t* newRecommendDish, const char16_t* newCharacteristic,
                             const char16_t* newInformation, const char16_t* newMetro, const char16_t* newSight,
                             const char16_t* newWebURL);
    void Clear();

    uint8_t GetRate() const { return rate; }
    uint8_t GetPrice() const { return price; }
    double GetX() const { return lx0; }
    double GetY() const { return ly0; }
    const char16_t* GetAddress() const { return address; }
    const char16_t* GetTel() const { return tel; }
    const char16_t* GetFax() const { return fax; }
    const char16_t* GetOpenTime() const { return openTime; }
    const char16_t* GetCloseDate() const { return closeDate; }
    const char16_t* GetCuisine() const { return cuisine; }
    const char16_t* GetRecommendDish() const { return recommendDish; }
    const char16_t* GetCharacteristic() const { return characteristic; }
    const char16_t* GetInformation() const { return information; }
    const char16_t* GetMetro() const { return metro; }
    const char16_t* GetWebURL() const { return webURL; }
    // As FoodRecord::GetPicturePath, for the restaurant's picture and for its
    // second, locating picture.
    const char16_t* GetPicturePath(const char16_t** source) const;
    const char16_t* GetLocatePicPath(const char16_t** source) const;
};
