// The data store: the three data files, the catalogue of record counts, one
// descriptor and one record cache per table, look-ups by table number, and the
// paths of picture and map files.
//
// The program creates one GuideDB_C and calls Open once. GuideDBBase_C alone,
// opened in create mode, is the builder's store: its add operations fill the
// caches, and the descriptors' CreateTable and Insert write the files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DataReport.h"
#include "DbConnection.h"
#include "DbRecord.h"
#include "GuideRecords.h"
#include "RecordCache.h"
#include "RowReader.h"
#include "bwDataPaths.h"
#include "bwTypes.h"

class bwSys;

typedef BOOL (*TableCreateFn)();
typedef BOOL (*TableInsertFn)(DbRecord* record);

struct TableDesc {
    uint16_t tableId;
    uint16_t recordSize;
    uint32_t recordCount;  // from the catalogue
    TableCreateFn CreateTable;
    TableInsertFn Insert;
    RecordLoaderFn LoadAll;
    RecordFreerFn FreeRecord;
    RecordCache_C* cache;        // owned by the store
    DbConnection_C* connection;  // the store owns the three connections
};

class GuideDBBase_C {
public:
    static constexpr int kTableCount = 13;

    // The data folder is "doc" in the program's folder, which sys knows.
    GuideDBBase_C(const bwSys* sys, const char16_t* baseName, DbOpenMode mode);
    // The same with the program's folder given directly.
    GuideDBBase_C(const char16_t* programFolder, const char16_t* baseName, DbOpenMode mode);
    virtual ~GuideDBBase_C();
    GuideDBBase_C(const GuideDBBase_C&) = delete;
    GuideDBBase_C& operator=(const GuideDBBase_C&) = delete;

    // Registers the tables, opens the three files (and, in mode 1, reads the
    // catalogue and checks the tables), creates the caches. FALSE when a file
    // does not open or, in mode 1, the catalogue or a table cannot be read;
    // each failure is told on standard error.
    virtual BOOL Open();
    virtual uint32_t RecordCount(uint32_t tableId);
    virtual DbRecord* FirstRecord(uint32_t tableId);
    virtual DbRecord* NextRecord(uint32_t tableId, DbRecord* record);
    virtual DbRecord* GetRecord(uint32_t tableId, uint32_t id);
    // What became of records ids of the table (states[i] for ids[i]), learnt without loading the
    // table when it has not been loaded yet: from the record when it has, else from the rows
    // alone, all in one look-up when their rowids allow.
    void StatesOf(uint32_t tableId, const uint32_t* ids, size_t count, RecordState* states);
    // Whether the rows of records of the table are found by their rowids (RecordRowsSql): the
    // table's rows hold the rowids 1 to their number. Learnt when the tables are checked.
    bool RowsFoundByRowid(uint32_t tableId);

    // The first record with exactly that name that meets the second criterion.
    virtual TagTypeRecord* FindTagType(const char16_t* name);
    virtual PictureRecord* FindPicture(const char16_t* name, uint8_t type);
    virtual MapRecord* FindMap(const char16_t* name, uint8_t typeMask);
    virtual XmlTextRecord* FindXmlText(const char16_t* name, uint8_t parentType);
    virtual PlaceRecord* FindCountry(const char16_t* name);
    virtual PlaceRecord* FindRegion(const char16_t* name, uint16_t countryId);
    virtual PlaceRecord* FindCity(const char16_t* name, uint16_t regionId);
    virtual PlaceRecord* FindDistrict(const char16_t* name, uint16_t cityId);
    virtual FoodRecord* FindFood(const char16_t* name);
    virtual PhraseRecord* FindPhrase(const char16_t* name);
    virtual RestaurantRecord* FindRestaurant(const char16_t* name);

    // Append a record with the next id, copying texts and byte blocks; null when
    // the table's cache cannot provide one.
    virtual TagTypeRecord* AddTagType(const char16_t* name);
    virtual KeywordRecord* AddKeyword(const char16_t* name, uint32_t index, uint32_t parentType, uint32_t parentId);
    virtual PictureRecord* AddPicture(const char16_t* name, uint32_t type, const char16_t* source, uint32_t blobLength,
                                      const uint8_t* blob);
    virtual MapRecord* AddMap(const char16_t* name, uint32_t type, double x0, double y0, double x1, double y1,
                              uint32_t blobLength, const uint8_t* blob);
    virtual XmlTextRecord* AddXmlText(const char16_t* name, uint32_t parentType, uint32_t parentId, int32_t length,
                                      const char16_t* content);
    virtual PlaceRecord* AddCountry(const char16_t* name);
    virtual PlaceRecord* AddRegion(const char16_t* name, uint32_t mapId, double x0, double y0, double x1, double y1,
                                   uint32_t xmlId, uint32_t countryId);
    virtual PlaceRecord* AddCity(const char16_t* name, uint32_t mapId, double x0, double y0, double x1, double y1,
                                 uint32_t xmlId, uint32_t regionId);
    virtual PlaceRecord* AddDistrict(const char16_t* name, uint32_t mapId, double x0, double y0, double x1, double y1,
                                     uint32_t xmlId, uint32_t cityId);
    virtual FoodRecord* AddFood(const char16_t* name, uint32_t keyNo, uint32_t keyId, uint32_t rate, uint32_t pictureId,
                                uint32_t areaId, uint32_t tagTypeId, const char16_t* explain, const char16_t* word,
                                const char16_t* extraText1, const char16_t* extraText2);
    virtual PhraseRecord* AddPhrase(const char16_t* name, uint32_t keyNo, uint32_t keyId, uint32_t catalogTypeId,
                                    uint32_t expressTypeId, uint32_t tagTypeId, const char16_t* express);
    virtual RestaurantRecord* AddRestaurant(const char16_t* name, uint32_t keyNo, uint32_t keyId, uint32_t rate,
                                            uint32_t price, uint32_t cityId, uint32_t pictureId, uint32_t locatePicId,
                                            double lx0, double ly0, const char16_t* address, const char16_t* tel,
                                            const char16_t* fax, const char16_t* openTime, const char16_t* closeDate,
                                            const char16_t* cuisine, const char16_t* recommendDish,
                                            const char16_t* characteristic, const char16_t* information,
                                            const char16_t* metro, const char16_t* sight, const char16_t* webURL);

    virtual void RegisterTables();
    virtual void CreateCaches();
    virtual void DestroyCaches();

    // The store being used; null when there is none.
    static GuideDBBase_C* Instance() { return instance; }
    // The SQL name of one of the thirteen tables; null for any other number.
    static const char16_t* TableName(uint32_t tableId);
    // The records of each table, as its cache counts them: what the rows' references may name.
    RecordCounts Records();
    // The connection of the table's file (0 counts as the main file); null
    // when that file is not open.
    DbConnection_C* GetConnection(uint32_t tableId);
    // The descriptor of the table, by the low four bits of its number; null
    // when they name no table.
    TableDesc* GetTableDesc(uint32_t tableId);

    BOOL OpenFiles();
    BOOL ReadCatalogue();
    // Each table can be read and has its schema's columns; each catalogue count is cut to the
    // rows its table holds. Damage is reported on standard error. FALSE when a table is damaged.
    BOOL CheckTables();
    void CloseConnections();
    // What this store has told once: a page that asks for a picture or a map again and again
    // tells what is wrong with it once.
    FaultLog& Faults() { return faults; }

    uint8_t openMode;
    bwDataPaths paths;
    TableDesc tables[kTableCount];

protected:
    // Fills the descriptors' numbers and record sizes and the functions that
    // both registrations share.
    void RegisterCommon();
    void DeleteCaches();
    RecordCache_C* CacheOf(uint32_t tableId);

private:
    void Init(const char16_t* programFolder, DbOpenMode mode);
    // Whether the table's rows hold the rowids 1 to their number, so that the n-th row that
    // "SELECT *" meets is the row whose rowid is n. Learnt once, with one look-up: not in the
    // middle of a page's reading, whose one query must stay one.
    bool RowidsInOrder(TableDesc& desc);
    void SetConnection(uint32_t tableId, DbConnection_C* connection);
    DbConnection_C* OpenConnection(const char16_t* path);

    FaultLog faults;
    // Per descriptor: whether the table's rowids are in order (0 not learnt yet, 1, -1). CheckTables
    // sets -1 for a table that holds more rows than its count.
    int8_t rowidsInOrder[kTableCount] = {};
    static GuideDBBase_C* instance;
};

// The program's store: run-time table functions (XML content read on demand),
// id-indexed caches, and the picture and map paths.
class GuideDB_C : public GuideDBBase_C {
public:
    GuideDB_C(const bwSys* sys, const char16_t* baseName, DbOpenMode mode);
    GuideDB_C(const char16_t* programFolder, const char16_t* baseName, DbOpenMode mode);
    ~GuideDB_C() override;

    void RegisterTables() override;
    void CreateCaches() override;
    void DestroyCaches() override;

    // The path of a file in the picture folder's sub-folder named after the
    // table, when that file exists; null otherwise and for a name that does not
    // name a plain file in that folder. Valid until the next path look-up.
    const char16_t* GetDataFilePath(uint32_t tableId, const char16_t* fileName);
    // pictureId 0: null, source untouched. Otherwise source gets the credit
    // line (null without a picture record) and the result is the file's path.
    // A picture whose name is not a plain file name, or whose file is missing, is told once
    // ("<file>: table picture: row 5: no such file").
    const char16_t* GetPicturePath(uint16_t pictureId, const char16_t** source);
    // A map whose name is not a plain file name is told once. A missing file is not: the map
    // window loads the path itself and tells why it cannot.
    const char16_t* GetMapPath(uint16_t mapId);
};

// TRUE for a name of a file inside its folder: not empty, not "." or "..", no separator.
BOOL IsPlainFileName(const char16_t* name);
// TRUE for a plain identifier (a letter or '_', then letters, digits and '_'):
// the catalogue is named after the base name, which goes into SQL text, so it
// must not be able to say more than a name.
BOOL IsPlainIdentifier(const char16_t* text);
