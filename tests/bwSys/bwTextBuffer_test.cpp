// The text buffer's growth and the data-folder paths.
#include "bwTextBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>
#include <string>

#include "U16.h"
#include "bwDataPaths.h"
#include "bwString.h"
#include "bwSys.h"

namespace {

// The constructor ignores its hint, whether zero, negative or large. The first block always holds
// 8192 units and starts empty, with a terminator.
TEST(bwTextBuffer, StartsWithOneStepWhateverTheHint) {
    for (int hint : {0, 1, 100000, -5}) {
        bwTextBuffer b(hint);
        EXPECT_EQ(b.capacity, 8192);
        EXPECT_EQ(b.length, 0);
        ASSERT_NE(b.data, nullptr);
        EXPECT_EQ(b.data[0], 0);
    }
}

// An append grows the block when the new length reaches capacity - 1. The new capacity is ((new
// length + 1) / 8192 + 1) * 8192. For example, 16383 units give (16384 / 8192 + 1) * 8192 = 24576,
// and 1 + 40000 gives (40002 / 8192 + 1) * 8192 = 40960.
TEST(bwTextBuffer, GrowsInStepsOnlyWhenNeeded) {
    struct Case {
        std::vector<int> appends;
        int capacity;
    };
    const Case cases[] = {
        {{8190}, 8192},          // 8190 >= 8191 is false
        {{8191}, 16384},         // (8192 / 8192 + 1) * 8192
        {{20000}, 24576},        // one growth of several steps
        {{4000, 4000, 190}, 8192},
        {{4000, 4000, 191}, 16384},
        {{16383}, 24576},
        {{1, 40000, 1}, 40960},
    };
    for (const auto& c : cases) {
        bwTextBuffer b(0);
        std::u16string expected;
        char16_t letter = u'a';
        for (int n : c.appends) {
            std::u16string piece(static_cast<size_t>(n), letter++);
            EXPECT_EQ(b.Append(piece.c_str(), n), 1);
            expected += piece;
        }
        EXPECT_EQ(b.capacity, c.capacity);
        EXPECT_EQ(b.length, static_cast<int>(expected.size()));
        EXPECT_EQ(std::u16string(b.data, b.length), expected);
        EXPECT_EQ(b.data[b.length], 0);
        // The growth rule keeps the length at least two units below capacity.
        EXPECT_LE(b.length, b.capacity - 2);
    }
}

// A count of 0 appends the text up to its terminator, and a positive count appends that many
// units. Null text or a negative count returns 0 and leaves the buffer as it was.
TEST(bwTextBuffer, AppendsTheWholeTextForZeroAndRefusesBadInput) {
    bwTextBuffer b(0);
    EXPECT_EQ(b.Append(u"<body>", 0), 1);
    EXPECT_EQ(b.Append(u"abcdef", 2), 1);
    EXPECT_EQ(U16(b.data), u"<body>ab");
    EXPECT_EQ(b.Append(nullptr, 5), 0);
    EXPECT_EQ(b.Append(u"xyz", -1), 0);
    EXPECT_EQ(U16(b.data), u"<body>ab");
    EXPECT_EQ(b.length, 8);
}

// A reservation that cannot be met keeps the old block and the append fails cleanly.
TEST(bwTextBuffer, FailedGrowthKeepsTheOldBlock) {
    bwTextBuffer b(0);
    b.Append(u"kept", 0);
    char16_t* block = b.data;
    // Reserve(INT_MAX) returns null and leaves data, capacity and text untouched.
    EXPECT_EQ(b.Reserve(INT_MAX), nullptr);
    EXPECT_EQ(b.data, block);
    EXPECT_EQ(b.capacity, 8192);
    EXPECT_EQ(U16(b.data), u"kept");
}

// After Free, capacity is 0 and data is null. The next append computes from zero: 10000 units give
// (10001 / 8192 + 1) * 8192 = 16384.
TEST(bwTextBuffer, FreeEmptiesAndAppendStartsAgainLargeEnough) {
    bwTextBuffer b(0);
    b.Free();
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.data, nullptr);
    b.Free();  // nothing happens
    std::u16string big(10000, u'z');
    EXPECT_EQ(b.Append(big.c_str(), 0), 1);  // grows to what the append needs, not one step
    EXPECT_EQ(b.capacity, 16384);
    EXPECT_EQ(std::u16string(b.data, b.length), big);
}

// bwDataPaths takes its folder from bwSys, of which a process has one: the
// cases set its folder to the one they need.
class DataPaths : public ::testing::Test {
protected:
    static bwSys* System() {
        static bwSys* sys = new bwSys;  // the one per process; leaked on purpose
        return sys;
    }
    static void SetFolder(const char16_t* folder) {
        // Frees the old moduleFolder before storing a bwWcsDup copy, so the field always holds a
        // heap copy that the next call can free.
        free(System()->moduleFolder);
        System()->moduleFolder = bwWcsDup(folder);
    }
};

// A missing trailing separator is added to the folder, and doc/, the .db file and doc/pic/ follow
// it. A null folder or a null system gives paths that start at doc/.
TEST_F(DataPaths, DeriveTheDocFolderTheDatabaseAndThePictureFolder) {
    struct Case {
        const char16_t* moduleFolder;
        std::u16string doc, db, pic;
    };
    const Case cases[] = {
        {u"/Program Files/Guide/", u"/Program Files/Guide/doc/", u"/Program Files/Guide/doc/varlo.db",
         u"/Program Files/Guide/doc/pic/"},
        {u"/Program Files/Guide", u"/Program Files/Guide/doc/", u"/Program Files/Guide/doc/varlo.db",
         u"/Program Files/Guide/doc/pic/"},
        {nullptr, u"doc/", u"doc/varlo.db", u"doc/pic/"},
    };
    for (const auto& c : cases) {
        SetFolder(c.moduleFolder);
        bwDataPaths paths(System(), u"varlo");
        EXPECT_EQ(U16(paths.baseName.GetText()), u"varlo");
        EXPECT_EQ(U16(paths.docFolder.GetText()), c.doc);
        EXPECT_EQ(U16(paths.GetDbFile()), c.db);
        EXPECT_EQ(U16(paths.picFolder.GetText()), c.pic);
    }
    bwDataPaths noSystem(nullptr, u"varlo");
    EXPECT_EQ(U16(noSystem.GetDbFile()), u"doc/varlo.db");
}

// A null subfolder or name is skipped, and with neither the picture folder itself comes back. A
// file path returned earlier stays readable after a later call that returns only the folder.
TEST_F(DataPaths, BuildPictureFilePaths) {
    SetFolder(u"/g/");
    bwDataPaths paths(System(), u"varlo");
    EXPECT_EQ(U16(paths.GetPictureFilePath(nullptr, nullptr)), u"/g/doc/pic/");
    EXPECT_EQ(U16(paths.GetPictureFilePath(u"food", u"dish.jpg")), u"/g/doc/pic/food/dish.jpg");
    EXPECT_EQ(U16(paths.GetPictureFilePath(u"map", nullptr)), u"/g/doc/pic/map/");
    const char16_t* last = paths.GetPictureFilePath(nullptr, u"x.jpg");
    EXPECT_EQ(U16(last), u"/g/doc/pic/x.jpg");
    paths.GetPictureFilePath(nullptr, nullptr);  // gives the folder: the last result stays
    EXPECT_EQ(U16(last), u"/g/doc/pic/x.jpg");
}

// Mode 0 adds a trailing '/' when it is missing. Mode 1 removes only one trailing '/', so "//"
// keeps one. Mode 2 changes nothing. An empty path stays empty in every mode.
TEST(FixTrailingBackslash, AddsOrRemovesOneSeparator) {
    struct Case {
        const char16_t* path;
        int mode;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"/a", 0, u"/a/"}, {u"/a/", 0, u"/a/"}, {u"/a/", 1, u"/a"}, {u"/a//", 1, u"/a/"},
        {u"/a", 1, u"/a"}, {u"/a", 2, u"/a"}, {u"", 0, u""}, {u"", 1, u""},
    };
    for (const auto& c : cases) {
        bwString s(c.path);
        bwDataPaths::FixTrailingBackslash(s, c.mode);
        EXPECT_EQ(s.length ? std::u16string(s.text, s.length) : std::u16string(), c.expected);
    }
}

}  // namespace
