// A table's records in memory: created blank when the store opens, filled from
// the table in one pass on first use, found by id or by name. The records come
// from a record pool that hands out zeroed elements and frees them only as a whole.
#pragma once

#include <cstdint>

#include "DbRecord.h"
#include "bwTypes.h"

// A table's bulk loader: fills up to count records along next from first.
typedef BOOL (*RecordLoaderFn)(uint32_t count, DbRecord* first);
// A table's freer: releases what one record owns.
typedef void (*RecordFreerFn)(DbRecord* record);

struct RecordPoolBlock {
    RecordPoolBlock* next;  // the older block
    uint8_t* elements;
};

// Fixed-size elements carved from large zero-filled blocks; nothing is given
// back before the pool is destroyed.
class RecordPool {
public:
    // Elements hold records with pointers and doubles, and a free element keeps
    // the next free one in its first word: sizes are rounded up to that alignment.
    static constexpr uint32_t kElementAlign = 8;

    RecordPool(uint32_t requestedSize, uint32_t n);
    ~RecordPool();
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // An element, entirely zero; null when no block can be had.
    void* Alloc();

    uint32_t elementSize;
    uint32_t elementsPerBlock;
    RecordPoolBlock* blocks = nullptr;
    void* freeList = nullptr;

private:
    BOOL AddBlock();
};

class RecordCache_C {
public:
    RecordCache_C(uint8_t tableId, uint32_t recordSize, RecordLoaderFn loader, RecordFreerFn freer, uint32_t count);
    virtual ~RecordCache_C();
    RecordCache_C(const RecordCache_C&) = delete;
    RecordCache_C& operator=(const RecordCache_C&) = delete;

    // Appends a record with the next id and a copy of the name; null when the
    // pool has no element.
    virtual DbRecord* AddRecord(const char16_t* name);
    // Frees what the record owns and marks it as not in memory.
    virtual void ClearRecord(DbRecord* record);
    // Records created so far; never loads the table.
    virtual uint32_t GetCount();
    virtual DbRecord* GetFirst();
    virtual DbRecord* GetLast();
    // The first record of that name; its position is left in cursor for
    // FindNextByName, which goes on from there.
    virtual DbRecord* FindByName(const char16_t* name, void** cursor, BOOL ignoreCase);
    virtual DbRecord* FindNextByName(const char16_t* name, void** cursor, BOOL ignoreCase);
    // Null for id 0 and ids beyond the records.
    virtual DbRecord* FindById(uint32_t id);

    // Mode 1 creates the blank records; any other mode loads the table.
    void Populate(int mode);

    uint8_t tableId;
    uint8_t loaded = 0;
    uint32_t expectedCount;
    uint32_t recordCount = 0;
    RecordPool* pool = nullptr;
    DbRecord* first = nullptr;
    DbRecord* last = nullptr;
    RecordLoaderFn loader;
    RecordFreerFn freer;

protected:
    void LoadIfNeeded();

private:
    void CreatePool(uint32_t recordSize, uint32_t count);
};

// Finds a record by id in one step through an array indexed by id.
class IdRecordCache_C : public RecordCache_C {
public:
    IdRecordCache_C(uint8_t tableId, uint32_t recordSize, RecordLoaderFn loader, RecordFreerFn freer, uint32_t count);
    ~IdRecordCache_C() override;

    DbRecord* AddRecord(const char16_t* name) override;
    DbRecord* FindById(uint32_t id) override;

    // Makes room for at least n entries; FALSE (nothing changed) when it cannot.
    BOOL GrowIndex(uint32_t n);

    uint32_t capacity = 0;
    DbRecord** byId = nullptr;
};

struct NameNode {
    DbRecord* record;
    NameNode* next;
};

// Indexes the records by name as well; loads its table at construction. Only
// the builder's store uses it.
class NamedRecordCache_C : public IdRecordCache_C {
public:
    NamedRecordCache_C(uint8_t tableId, uint32_t recordSize, RecordLoaderFn loader, RecordFreerFn freer,
                       uint32_t count);
    ~NamedRecordCache_C() override;

    DbRecord* AddRecord(const char16_t* name) override;
    // Same-named records come from the highest id down.
    DbRecord* FindByName(const char16_t* name, void** cursor, BOOL ignoreCase) override;
    DbRecord* FindNextByName(const char16_t* name, void** cursor, BOOL ignoreCase) override;

    // Folds 'A' to 'Z' so that names differing only in that case share a bucket.
    static uint32_t HashName(const char16_t* name);

    uint32_t bucketCount = 0;
    NameNode** buckets = nullptr;

private:
    void InitBuckets(uint32_t count);
    void IndexAllNames();
    void PushNode(DbRecord* record);
};
