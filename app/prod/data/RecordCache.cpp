// Record caches and the record pool.
#include "RecordCache.h"

#include <cstdlib>

#include "GuideRecords.h"
#include "bwSys.h"

namespace {

// ((n >> 5) + 1) * 32, or 0 when that does not fit 32 bits.
uint32_t RoundUpTo32(uint64_t n) {
    // Always rounds past n to the next multiple of 32: 0 gives 32, 31 gives 32, 32 gives 64, and
    // UINT32_MAX gives 2^32, which does not fit and so yields 0.
    uint64_t value = ((n >> 5) + 1) * 32;
    return value > UINT32_MAX ? 0 : static_cast<uint32_t>(value);
}

}  // namespace

// ---- RecordPool ----

RecordPool::RecordPool(uint32_t requestedSize, uint32_t n) {
    // Below 8 becomes 8 and the rest rounds up to a multiple of 8: 13 gives 16 and 16 stays 16.
    uint64_t size = requestedSize < kElementAlign ? kElementAlign : requestedSize;
    size = (size + kElementAlign - 1) / kElementAlign * kElementAlign;
    // A requested size near UINT32_MAX rounds past 32 bits and leaves 0, which makes every
    // AddBlock fail.
    elementSize = size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
    elementsPerBlock = RoundUpTo32(n);
    // If this first block cannot be had, freeList stays null and Alloc tries again on each call.
    AddBlock();
}

RecordPool::~RecordPool() {
    while (blocks) {
        RecordPoolBlock* older = blocks->next;
        free(blocks->elements);
        delete blocks;
        blocks = older;
    }
    freeList = nullptr;
}

BOOL RecordPool::AddBlock() {
    if (elementSize == 0 || elementsPerBlock == 0) return FALSE;
    uint64_t bytes = static_cast<uint64_t>(elementSize) * elementsPerBlock;
    if (bytes > SIZE_MAX) return FALSE;
    auto* elements = static_cast<uint8_t*>(bwMalloc(static_cast<size_t>(bytes), 1));
    if (!elements) return FALSE;
    auto* block = new RecordPoolBlock{blocks, elements};
    blocks = block;
    // Chain the elements through their first word, in address order.
    for (uint32_t i = 0; i + 1 < elementsPerBlock; i++) {
        *reinterpret_cast<void**>(elements + static_cast<size_t>(i) * elementSize) =
            elements + static_cast<size_t>(i + 1) * elementSize;
    }
    // AddBlock only runs with an empty free list, so the new chain replaces nothing; the last
    // element's link is left as the block held it and ends the chain when the block is
    // zero-filled.
    freeList = elements;
    return TRUE;
}

void* RecordPool::Alloc() {
    // Pops the list head and clears its link word, so the caller does not see the pool's pointer
    // in the element's first field.
    if (!freeList && !AddBlock()) return nullptr;
    void* element = freeList;
    freeList = *static_cast<void**>(element);
    *static_cast<void**>(element) = nullptr;
    return element;
}

// ---- RecordCache_C ----

RecordCache_C::RecordCache_C(uint8_t tableId, uint32_t recordSize, RecordLoaderFn loader, RecordFreerFn freer,
                             uint32_t count)
    : tableId(tableId), expectedCount(count), loader(loader), freer(freer) {
    // The pool is sized for the expected count, then that many blank records with ids 1 to count
    // are made; the table itself is read only on first access.
    CreatePool(recordSize, count);
    Populate(1);
}

RecordCache_C::~RecordCache_C() {
    if (freer) {
        DbRecord* record = first;
        while (record) {
            DbRecord* following = record->next;
            freer(record);
            record = following;
        }
    }
    delete pool;
    pool = nullptr;
    first = last = nullptr;
}

void RecordCache_C::CreatePool(uint32_t recordSize, uint32_t count) { pool = new RecordPool(recordSize, count); }

void RecordCache_C::Populate(int mode) {
    if (mode == 1) {
        if (!loader || expectedCount == 0) return;
        for (uint32_t i = 0; i < expectedCount; i++) {
            // The qualified call makes nameless records without the derived classes' indexing,
            // which their constructors add afterwards; a failed add stops early, leaving
            // recordCount below expectedCount.
            if (!RecordCache_C::AddRecord(nullptr)) break;
        }
        return;
    }
    if (!loader || expectedCount == 0) return;
    loader(expectedCount, first);
    // Read at most once, also when reading failed part-way.
    loaded = 1;
}

void RecordCache_C::LoadIfNeeded() {
    if (!loaded) Populate(0);
}

DbRecord* RecordCache_C::AddRecord(const char16_t* name) {
    // Stopping at UINT32_MAX keeps the next id from wrapping to 0, which FindById treats as no
    // record.
    if (!pool || recordCount == UINT32_MAX) return nullptr;
    auto* record = static_cast<DbRecord*>(pool->Alloc());
    if (!record) return nullptr;
    // Ids follow list order without gaps, 1 to recordCount, which the id checks of the FindById
    // methods rely on.
    InitRecord(record, tableId, recordCount + 1, name);
    recordCount++;
    if (!first)
        first = record;
    else
        last->next = record;
    last = record;
    return record;
}

void RecordCache_C::ClearRecord(DbRecord* record) {
    if (!record) return;
    if (freer) freer(record);
    record->flags |= DBRECORD_NOT_IN_MEMORY;
}

uint32_t RecordCache_C::GetCount() { return recordCount; }

DbRecord* RecordCache_C::GetFirst() {
    LoadIfNeeded();
    return first;
}

DbRecord* RecordCache_C::GetLast() {
    LoadIfNeeded();
    return last;
}

DbRecord* RecordCache_C::FindByName(const char16_t* name, void** cursor, BOOL ignoreCase) {
    LoadIfNeeded();
    // The cursor holds the found record itself; FindNextByName, which does not load, continues
    // from that record's next.
    if (!first || !cursor) return nullptr;
    *cursor = nullptr;
    for (DbRecord* record = first; record; record = record->next) {
        if (bwWcsEqual(name, record->name, ignoreCase)) {
            *cursor = record;
            return record;
        }
    }
    return nullptr;
}

DbRecord* RecordCache_C::FindNextByName(const char16_t* name, void** cursor, BOOL ignoreCase) {
    if (!cursor || !*cursor) return nullptr;
    auto* previous = static_cast<DbRecord*>(*cursor);
    *cursor = nullptr;
    for (DbRecord* record = previous->next; record; record = record->next) {
        if (bwWcsEqual(name, record->name, ignoreCase)) {
            *cursor = record;
            return record;
        }
    }
    return nullptr;
}

DbRecord* RecordCache_C::FindById(uint32_t id) {
    LoadIfNeeded();
    // The walk stops at the id'th record: finding id 500 visits 500 records.
    if (!first || id == 0 || id > recordCount) return nullptr;
    for (DbRecord* record = first; record; record = record->next) {
        if (record->id == id) return record;
    }
    return nullptr;
}

// ---- IdRecordCache_C ----

IdRecordCache_C::IdRecordCache_C(uint8_t tableId, uint32_t recordSize, RecordLoaderFn loader, RecordFreerFn freer,
                                 uint32_t count)
    : RecordCache_C(tableId, recordSize, loader, freer, count) {
    // For a count of 100 the index gets 128 entries; if it cannot be had, byId stays null and
    // capacity 0, every FindById returns null, and AddRecord retries the growth.
    if (!GrowIndex(count)) return;
    // The blank records were made by the base class, before there was an index.
    for (DbRecord* record = first; record; record = record->next) {
        if (record->id <= capacity) byId[record->id - 1] = record;
    }
}

IdRecordCache_C::~IdRecordCache_C() {
    free(byId);
    byId = nullptr;
    capacity = 0;
}

BOOL IdRecordCache_C::GrowIndex(uint32_t n) {
    uint64_t newCapacity;
    // The first size rounds n past itself to a multiple of 32; later sizes double unless doubling
    // still falls short: capacity 128 asked for 300 gives 320.
    if (capacity == 0) {
        newCapacity = RoundUpTo32(n);
    } else {
        newCapacity = 2ull * capacity;
        if (newCapacity < n) newCapacity = RoundUpTo32(n);
    }
    if (newCapacity == 0 || newCapacity > UINT32_MAX || newCapacity * sizeof(DbRecord*) > SIZE_MAX) return FALSE;
    auto* entries = static_cast<DbRecord**>(bwMalloc(static_cast<size_t>(newCapacity) * sizeof(DbRecord*), 1));
    if (!entries) return FALSE;
    if (byId) bwMemCopy(entries, byId, static_cast<size_t>(capacity) * sizeof(DbRecord*));
    free(byId);
    byId = entries;
    capacity = static_cast<uint32_t>(newCapacity);
    return TRUE;
}

DbRecord* IdRecordCache_C::AddRecord(const char16_t* name) {
    // Room in the index first, so that a record is never added without an entry.
    if (recordCount >= capacity && !GrowIndex(recordCount + 1)) return nullptr;
    DbRecord* record = RecordCache_C::AddRecord(name);
    if (!record) return nullptr;
    byId[record->id - 1] = record;
    return record;
}

DbRecord* IdRecordCache_C::FindById(uint32_t id) {
    LoadIfNeeded();
    if (id == 0 || id > capacity) return nullptr;
    return byId[id - 1];
}

// ---- NamedRecordCache_C ----

NamedRecordCache_C::NamedRecordCache_C(uint8_t tableId, uint32_t recordSize, RecordLoaderFn loader, RecordFreerFn freer,
                                       uint32_t count)
    : IdRecordCache_C(tableId, recordSize, loader, freer, count) {
    // A count of 1000 gives 1024 buckets and 0 gives 512; the count is fixed here, so later
    // records only lengthen the chains.
    InitBuckets(count);
    // IndexAllNames goes through GetFirst, which loads the table first, so records are hashed with
    // the names they have after loading.
    if (first) IndexAllNames();
}

NamedRecordCache_C::~NamedRecordCache_C() {
    for (uint32_t i = 0; buckets && i < bucketCount; i++) {
        NameNode* node = buckets[i];
        while (node) {
            NameNode* following = node->next;
            delete node;
            node = following;
        }
    }
    free(buckets);
    buckets = nullptr;
    bucketCount = 0;
}

void NamedRecordCache_C::InitBuckets(uint32_t count) {
    uint64_t n = ((static_cast<uint64_t>(count) >> 9) + 1) * 512;
    // When too large, buckets stays null and bucketCount 0; PushNode and FindByName check buckets
    // first, which also keeps them from taking a modulo by zero.
    if (n > UINT32_MAX) return;
    buckets = static_cast<NameNode**>(bwMalloc(static_cast<size_t>(n) * sizeof(NameNode*), 1));
    if (buckets) bucketCount = static_cast<uint32_t>(n);
}

void NamedRecordCache_C::IndexAllNames() {
    for (DbRecord* record = GetFirst(); record; record = record->next) PushNode(record);
}

void NamedRecordCache_C::PushNode(DbRecord* record) {
    // A record without a name is never found by name.
    if (!record->name || !buckets) return;
    uint32_t bucket = HashName(record->name) % bucketCount;
    // Each node is pushed on its chain's head, so later records come before earlier ones in
    // FindByName.
    buckets[bucket] = new NameNode{record, buckets[bucket]};
}

uint32_t NamedRecordCache_C::HashName(const char16_t* name) {
    uint32_t h = 0;
    for (const char16_t* p = name; p && *p; p++) {
        uint32_t c = *p;
        if (c >= u'A' && c <= u'Z') c += 32;
        // Example: "Ab" and "AB" both give 97 * 9 + 98 = 971; a null or empty name gives 0.
        h = h * 9u + c;
    }
    return h;
}

DbRecord* NamedRecordCache_C::AddRecord(const char16_t* name) {
    DbRecord* record = IdRecordCache_C::AddRecord(name);
    if (record) PushNode(record);
    return record;
}

DbRecord* NamedRecordCache_C::FindByName(const char16_t* name, void** cursor, BOOL ignoreCase) {
    if (!cursor) return nullptr;
    *cursor = nullptr;
    if (!name || !buckets) return nullptr;
    // Other names can share the bucket, so each node's name is compared; the cursor holds the
    // node, not the record as in the base class.
    for (NameNode* node = buckets[HashName(name) % bucketCount]; node; node = node->next) {
        if (bwWcsEqual(name, node->record->name, ignoreCase)) {
            *cursor = node;
            return node->record;
        }
    }
    return nullptr;
}

DbRecord* NamedRecordCache_C::FindNextByName(const char16_t* name, void** cursor, BOOL ignoreCase) {
    if (!cursor || !*cursor || !name) return nullptr;
    auto* previous = static_cast<NameNode*>(*cursor);
    *cursor = nullptr;
    for (NameNode* node = previous->next; node; node = node->next) {
        if (bwWcsEqual(name, node->record->name, ignoreCase)) {
            *cursor = node;
            return node->record;
        }
    }
    return nullptr;
}
