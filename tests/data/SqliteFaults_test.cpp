// SQLite failing under the guide: every allocation SQLite makes, and every read it makes from a
// data file, is made to fail in turn, one per run, while the guide is opened, its tables loaded,
// a search run and a page converted. Each run must end cleanly: the open fails and says so, or
// what is read is right or empty. The sanitizers watch for crashes and leaks.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GuideData.h"
#include "GuideDB.h"
#include "GuideFixture.h"
#include "U16.h"
#include "XmlHtmlPage.h"

namespace {

// ---- the fault: the n-th counted event fails; 0 counts without failing ----

struct FaultCounter {
    // failAt is the number, counted from 1, of the event that fails; seen counts only while armed,
    // so the clean run made before arming shifts nothing.
    long failAt = 0;
    long seen = 0;
    bool armed = false;
    // One event fails per arming: with failAt 3 the third armed call returns true, and every later
    // call finds seen past failAt and passes.
    bool Fails() {
        if (!armed) return false;
        return ++seen == failAt;
    }
};

FaultCounter g_alloc;
FaultCounter g_read;

// Filled at suite setup with the allocator SQLite had; the two faulty functions forward to it, and
// free and the other members are copied unchanged into the installed set.
sqlite3_mem_methods g_realMemory;

void* FaultyMalloc(int n) { return g_alloc.Fails() ? nullptr : g_realMemory.xMalloc(n); }
void* FaultyRealloc(void* p, int n) { return g_alloc.Fails() ? nullptr : g_realMemory.xRealloc(p, n); }

// A VFS over the default one whose files fail the chosen read.
sqlite3_vfs* g_realVfs = nullptr;
sqlite3_vfs g_faultyVfs;

// SQLite gives each open file szOsFile bytes, set at suite setup to this header plus the real
// VFS's size, so the real file's storage follows the header in the same block and needs no
// allocation of its own.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;  // follows this header in the same block
};

// The cast holds because base is the first member, so the file pointer SQLite passes is the
// FaultyFile's address.
FaultyFile* Faulty(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Faulty(file)->real; }

int FileClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
// Counts every xRead of every file opened through this VFS; the failing one returns an I/O read
// error without calling the real read.
int FileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (g_read.Fails()) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int FileWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), b, n, o); }
int FileTruncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int FileSync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int FileLock(sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); }
int FileUnlock(sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); }
int FileCheckLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int FileSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int FileDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

// Version 1: no shared memory and no memory mapping, so that every read goes through xRead.
const sqlite3_io_methods kFaultyMethods = {
    1,        FileClose, FileRead,       FileWrite,          FileTruncate, FileSync,
    FileSize, FileLock,  FileUnlock,     FileCheckLock,      FileControl,  FileSectorSize,
    FileDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// pMethods is cleared first and set only when the real open installed methods, so SQLite sees
// methods exactly when the real file has them, even after a failed open, and every forwarder can
// rely on the real file's pMethods.
int VfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultyFile* faulty = Faulty(file);
    faulty->base.pMethods = nullptr;
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    int result = g_realVfs->xOpen(g_realVfs, name, faulty->real, flags, outFlags);
    if (faulty->real->pMethods) faulty->base.pMethods = &kFaultyMethods;
    return result;
}

class SqliteFaults : public ::testing::Test {
protected:
    // sqlite3_config is refused once the library is initialized, hence the shutdown first. The
    // faulty VFS copies the default one, takes room for the wrapped file, and is registered as the
    // default, so guide code that names no VFS goes through it.
    static void SetUpTestSuite() {
        ASSERT_EQ(sqlite3_shutdown(), SQLITE_OK);
        ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_realMemory), SQLITE_OK);
        sqlite3_mem_methods faulty = g_realMemory;
        faulty.xMalloc = FaultyMalloc;
        faulty.xRealloc = FaultyRealloc;
        ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_MALLOC, &faulty), SQLITE_OK);
        // Every allocation goes through the allocator: no per-connection side buffer.
        ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0), SQLITE_OK);
        ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
        g_realVfs = sqlite3_vfs_find(nullptr);
        ASSERT_NE(g_realVfs, nullptr);
        g_faultyVfs = *g_realVfs;
        g_faultyVfs.zName = "faulty";
        g_faultyVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_realVfs->szOsFile;
        g_faultyVfs.xOpen = VfsOpen;
        g_faultyVfs.pNext = nullptr;
        ASSERT_EQ(sqlite3_vfs_register(&g_faultyVfs, 1), SQLITE_OK);
    }
    // Undone in reverse: the VFS leaves, the real allocator is restored while SQLite is shut down,
    // and SQLite is initialized again for what runs after.
    static void TearDownTestSuite() {
        sqlite3_vfs_unregister(&g_faultyVfs);
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_MALLOC, &g_realMemory);
        sqlite3_initialize();
    }

    // A small guide: two foods with their keywords, a phrase, a restaurant in its city, and two
    // XML pages; the clean run expects one food page, holding Honey cake.
    void SetUp() override {
        GuideDBBase_C* b = fixture.Builder();
        ASSERT_NE(b, nullptr);
        b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 1, 0);
        b->AddFood(u"korbana", 1, 0, 4, 0, 1, 0, u"A bean stew.", u"kor-ba-na", nullptr, nullptr);
        b->AddFood(u"melisa", 1, 0, 3, 0, 1, 0, u"A honey cake.", u"me-li-sa", nullptr, nullptr);
        b->AddPhrase(u"water", 1, 0, 0, 0, 0, u"vesa");
        b->AddKeyword(u"bean", 1, TABLE_FOOD, 1);
        b->AddKeyword(u"stew", 2, TABLE_FOOD, 1);
        b->AddKeyword(u"honey", 1, TABLE_FOOD, 2);
        b->AddKeyword(u"water", 1, TABLE_PHRASE, 1);
        b->AddCity(u"Lusk", 0, 0, 0, 0, 0, 0, 1);
        b->AddRestaurant(u"Quay", 0, 0, 4, 2, 1, 0, 0, 1, 1, u"1 Harbour Row", nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        b->AddXmlText(u"Orvela", TABLE_REGION, 1, 29, u"<p>Beans and <b>stew</b>.</p>");
        b->AddXmlText(u"Breakfast", TABLE_FOOD, 1, 17, u"<p>Honey cake</p>");
        ASSERT_TRUE(fixture.Write());
    }

    // What one run saw.
    struct Outcome {
        bool opened = false;
        std::string err;
        std::vector<std::u16string> foods;  // names by id; "" for blank
        std::vector<std::u16string> found;  // search "bean" names
        std::u16string restaurant;
        std::vector<std::u16string> pages;  // HTML of the typical meals
    };

    // All reads happen inside a scope, so the GuideData_C is destroyed before stderr is collected
    // and anything printed while it closes is captured too. A missing food or restaurant is
    // recorded as "(none)".
    Outcome RunOnce() {
        Outcome o;
        testing::internal::CaptureStderr();
        {
            GuideData_C data;
            o.opened = data.OpenFolder(fixture.Folder(), u"varlo");
            if (o.opened) {
                for (uint32_t id = 1; id <= 2; id++) {
                    DbRecord* food = data.GetFood(id);
                    o.foods.push_back(food ? U16(food->name) : u"(none)");
                }
                bwPtrList out;
                data.SearchFoods(u"bean", &out);
                for (bwPtrListNode* n = out.head; n; n = n->next) o.found.push_back(U16(static_cast<DbRecord*>(n->item)->name));
                DbRecord* restaurant = data.db->FirstRecord(TABLE_RESTAURANT);
                o.restaurant = restaurant ? U16(restaurant->name) : u"(none)";
                for (bwPtrListNode* n = data.GetFoodPages()->head; n; n = n->next)
                    o.pages.push_back(U16(static_cast<XmlHtmlPage_V*>(n->item)->GetHtml()));
            }
        }
        o.err = testing::internal::GetCapturedStderr();
        return o;
    }

    // Fails the n-th event of the counter in turn, from the first, until a run meets no failure.
    void FailEachInTurn(FaultCounter& counter) {
        // The clean run comes first with no counter armed; its values are the only right ones the
        // faulty runs may return.
        Outcome clean = RunOnce();
        ASSERT_TRUE(clean.opened) << clean.err;
        ASSERT_EQ(clean.foods, (std::vector<std::u16string>{u"korbana", u"melisa"}));
        ASSERT_EQ(clean.found, (std::vector<std::u16string>{u"korbana"}));
        ASSERT_EQ(clean.pages.size(), 1u);
        ASSERT_NE(clean.pages[0].find(u"Honey cake"), std::u16string::npos);
        EXPECT_EQ(clean.err, "");

        long runs = 0, failedOpens = 0;
        // Each n re-arms the counter with seen at 0; the bound only keeps the loop finite.
        for (long n = 1; n < 100000; n++) {
            counter = FaultCounter{n, 0, true};
            Outcome o = RunOnce();
            // If the run made fewer than n events, nothing failed, so this run is clean and the
            // loop is over; otherwise event n failed.
            bool hit = counter.seen >= n;
            counter.armed = false;
            SCOPED_TRACE("failing event " + std::to_string(n));
            runs++;
            if (!hit) {
                // Past the last event: the run is the clean one.
                EXPECT_TRUE(o.opened);
                EXPECT_EQ(o.foods, clean.foods);
                EXPECT_EQ(o.pages, clean.pages);
                break;
            }
            // A failed open is accepted when its message names the main data file.
            if (!o.opened) {
                failedOpens++;
                EXPECT_NE(o.err.find("varlo.db"), std::string::npos) << "an open that fails says why";
                continue;
            }
            // An open that succeeded may lose values to the fault but must not change them: each
            // food, search hit, restaurant and page is the clean one or empty.
            for (size_t i = 0; i < o.foods.size(); i++)
                EXPECT_TRUE(o.foods[i] == clean.foods[i] || o.foods[i].empty()) << "food " << i + 1;
            for (const std::u16string& name : o.found) EXPECT_TRUE(name == u"korbana" || name.empty()) << "found";
            EXPECT_TRUE(o.restaurant == clean.restaurant || o.restaurant.empty() || o.restaurant == u"(none)");
            for (const std::u16string& page : o.pages) EXPECT_TRUE(page == clean.pages[0] || page.empty());
            // The first failing n stops the loop, so one fault is not reported again over
            // thousands of runs.
            if (HasFailure()) break;
        }
        // At least one fault must reach the open and make it fail, so the test covers the open's
        // failure path as well as the reads.
        EXPECT_GT(failedOpens, 0);
        RecordProperty("runs", std::to_string(runs));
        std::printf("%ld runs, %ld of them with a failed open\n", runs, failedOpens);
    }

    GuideFixture fixture;
};

TEST_F(SqliteFaults, EachAllocationFailingInTurnEndsCleanly) { FailEachInTurn(g_alloc); }

TEST_F(SqliteFaults, EachFileReadFailingInTurnEndsCleanly) { FailEachInTurn(g_read); }

}  // namespace
