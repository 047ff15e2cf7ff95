// The resource registry on small tables of its own: look-ups by id, LoadString's copying rules,
// the checks made at registration, icon images built from pixel art and chosen by size.
#include "Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the element count of a true array, as an int to match the tables' count fields; it must
// not be given a pointer.
#define COUNT(table) ((int)(sizeof table / sizeof table[0]))

// String 8 keeps spaces at both ends, so the copy can be seen to keep them.
const ResourceString kStrings[] = {
    {7, u"Hello"},
    {8, u"  padded  "},
    {9, u"x"},
};

// The items cover a plain string, a separator with null text, and an item that is both greyed and
// checked. Leaf items have a null sub-list with count 0.
const ResourceMenuItem kPopupItems[] = {
    {u"&One", 100, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"Two", 101, MF_GRAYED | MF_CHECKED, nullptr, 0},
};
// The top-level pop-up points at kPopupItems with its count; registration refuses a pop-up whose
// list is null.
const ResourceMenuItem kMenuItems[] = {
    {u"Pop", 0, MF_POPUP, kPopupItems, COUNT(kPopupItems)},
};
const ResourceMenu kMenus[] = {{20, kMenuItems, COUNT(kMenuItems)}};

// A one-button bar laid out like the program's: id 20, one button with command 100 and label id 7,
// a string of kStrings.
const WORD kWords[] = {20, 1, 0xFFFE, 100, 4, 0x10, 7, 0, 0xFFFF};
const ResourceRcData kRcData[] = {{20, kWords, COUNT(kWords)}};

const ResourceDialogControl kControls[] = {
    {u"STATIC", u"Label", 30, 0x50000000, 0, 1, 2, 30, 8},
};
const ResourceDialogTemplate kDialogs[] = {
    {40, u"Box", 0x80C00040, 0, 0, 0, 100, 50, u"MS Sans Serif", 8, kControls, COUNT(kControls)},
};

// 'g' has no alpha in its top byte; IconPixelsFollowTheArtAndItsMask shows it still comes out
// opaque.
const ResourcePaletteEntry kPalette[] = {{'r', 0xFFFF0000}, {'g', 0x0000FF00}};
// Each string is one row and each character one pixel; '.' is clear.
const char* const kSmallRows[] = {"r.", ".g"};
const char* const kLargeRows[] = {"rrrr", "rggr", "rggr", "rrrr"};
const char* const kMediumRows[] = {"rrr", "rgr", "rrr"};
// Three images of icon 50 listed largest first, so the 4x4 is the icon's own size. Only the 2x2
// uses '.', so it alone is masked.
const ResourceIconArt kIconArt[] = {
    {4, 4, FALSE, kPalette, COUNT(kPalette), kLargeRows},
    {2, 2, TRUE, kPalette, COUNT(kPalette), kSmallRows},
    {3, 3, FALSE, kPalette, COUNT(kPalette), kMediumRows},
};
const ResourceIcon kIcons[] = {{50, kIconArt, COUNT(kIconArt)}};

const WORD kOne[] = {1};
const ResourceCustom kCustom[] = {{u"KIND", u"NAME", kOne, COUNT(kOne)}};

// Each call returns a fresh copy of the valid tables pointing into the arrays above, so a case can
// change one field without touching any other.
ResourceTables GoodTables() {
    ResourceTables t{};
    t.strings = kStrings;
    t.stringCount = COUNT(kStrings);
    t.menus = kMenus;
    t.menuCount = COUNT(kMenus);
    t.rcData = kRcData;
    t.rcDataCount = COUNT(kRcData);
    t.dialogs = kDialogs;
    t.dialogCount = COUNT(kDialogs);
    t.icons = kIcons;
    t.iconCount = COUNT(kIcons);
    t.custom = kCustom;
    t.customCount = COUNT(kCustom);
    return t;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterResources(GoodTables())); }
    void TearDown() override { UnregisterResources(); }
};

// The menu's items pointer equals kMenuItems itself, showing that look-ups return the registered
// entries and do not build new ones.
TEST_F(RegistryTest, FindsEachKindById) {
    EXPECT_EQ(std::u16string(FindStringResource(8)), u"  padded  ");

    const ResourceMenu* menu = FindMenuResource(20);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->items, kMenuItems);

    const ResourceRcData* data = FindRcData(20);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->wordCount, COUNT(kWords));
    EXPECT_EQ(data->words[3], 100);

    const ResourceDialogTemplate* dialog = FindDialogTemplate(40);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->controlCount, 1);
    EXPECT_EQ(dialog->controls[0].id, 30u);

    const ResourceCustom* custom = FindCustomResource(u"KIND", u"NAME");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->words[0], 1);
}

// Ids are kept per kind: 7 is a string but not RCDATA, and 20 is a menu but not a dialog. A custom
// resource must match both kind and name in full, and a null kind finds nothing.
TEST_F(RegistryTest, MissingIdsFindNothing) {
    EXPECT_EQ(FindStringResource(6), nullptr);
    EXPECT_EQ(FindMenuResource(21), nullptr);
    EXPECT_EQ(FindRcData(7), nullptr);  // a string's id is not an RCDATA id
    EXPECT_EQ(FindDialogTemplate(20), nullptr);
    EXPECT_EQ(FindIconImage(51, 0, 0), nullptr);
    EXPECT_EQ(GetIconImageCount(51), 0);
    EXPECT_EQ(FindCustomResource(u"KIND", u"NAMES"), nullptr);
    EXPECT_EQ(FindCustomResource(u"KIN", u"NAME"), nullptr);
    EXPECT_EQ(FindCustomResource(nullptr, u"NAME"), nullptr);
}

TEST_F(RegistryTest, LoadStringCopiesAtMostSizeMinusOneAndTerminates) {
    struct Case {
        UINT id;
        int size;
        int expectedCount;
        const char16_t* expectedText;
    } cases[] = {
        {7, 32, 5, u"Hello"},       // room to spare
        {7, 6, 5, u"Hello"},        // exactly fits with its terminator
        {7, 5, 4, u"Hell"},         // one unit short: cut
        {7, 2, 1, u"H"},
        {7, 1, 0, u""},             // room for the terminator only
        {8, 32, 10, u"  padded  "}, // spaces at both ends kept
        {6, 32, 0, u""},            // missing: empty
    };
    for (const Case& c : cases) {
        char16_t buffer[32];
        // Filling with '#' makes any unit written beyond what the case expects visible.
        for (char16_t& unit : buffer)
            unit = u'#';
        SCOPED_TRACE(testing::Message() << "id " << c.id << ", size " << c.size);
        EXPECT_EQ(LoadString(nullptr, c.id, buffer, c.size), c.expectedCount);
        EXPECT_EQ(std::u16string(buffer), c.expectedText);
        // Nothing written past the size given.
        if (c.size < 32) {
            // buffer[size] keeps its '#', so at most size units, terminator included, are written.
            // With size 5, "Hell" plus the terminator fill units 0 to 4.
            EXPECT_EQ(buffer[c.size], u'#');
        }
    }
}

// A size of 0 or below, or a null buffer, returns 0 and writes nothing, not even a terminator.
TEST_F(RegistryTest, LoadStringWithoutRoomWritesNothing) {
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(LoadString(nullptr, 7, buffer, 0), 0);
    EXPECT_EQ(LoadString(nullptr, 7, buffer, -3), 0);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(LoadString(nullptr, 7, nullptr, 10), 0);
}

TEST_F(RegistryTest, IconPixelsFollowTheArtAndItsMask) {
    // The 2x2 art rows "r." and ".g" give row-major pixels red, clear, clear, green.
    const IconImage* small = FindIconImage(50, 2, 2);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->width, 2);
    EXPECT_TRUE(small->hasMask);
    ASSERT_EQ(small->pixels.size(), 4u);
    EXPECT_EQ(small->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(small->pixels[1], 0u);  // '.': transparent
    EXPECT_EQ(small->pixels[2], 0u);
    // A palette colour given without alpha is still opaque: only '.' is transparent.
    EXPECT_EQ(small->pixels[3], 0xFF00FF00u);

    const IconImage* large = FindIconImage(50, 4, 4);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(large->hasMask);
    // Index 1 * 4 + 2 is row 1, column 2, a 'g' in "rggr"; 3 * 4 + 3 is the last 'r' of the bottom
    // row.
    EXPECT_EQ(large->pixels[1 * 4 + 2], 0xFF00FF00u);
    EXPECT_EQ(large->pixels[3 * 4 + 3], 0xFFFF0000u);
}

// A side given as 0 is left free; otherwise the nearest image wins, and a tie goes to the larger.
// For example, 3x2 is one off from both 3x3 and 2x2, so it yields 3, and 16x16 falls back to the
// 4x4.
TEST_F(RegistryTest, IconImageChosenBySize) {
    ASSERT_EQ(GetIconImageCount(50), 3);
    struct Case {
        int wantedWidth, wantedHeight;
        int expectedWidth;
    } cases[] = {
        {0, 0, 4},    // own size: the first image
        {2, 2, 2},    // exact
        {3, 3, 3},
        {16, 16, 4},  // nothing that large: the nearest
        {1, 1, 2},
        {0, 3, 3},    // one side free
        {5, 0, 4},
        {3, 2, 3},    // 3x3 and 2x2 equally near: the larger
    };
    for (const Case& c : cases) {
        const IconImage* image = FindIconImage(50, c.wantedWidth, c.wantedHeight);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.expectedWidth) << c.wantedWidth << "x" << c.wantedHeight;
    }
}

// A second registration drops every earlier table, not only the kinds it supplies: only strings
// are given here, yet menus, icons and custom entries vanish.
TEST_F(RegistryTest, RegisteringAgainReplacesTheTables) {
    const ResourceString other[] = {{9, u"other"}};
    ResourceTables t{};
    t.strings = other;
    t.stringCount = 1;
    ASSERT_TRUE(RegisterResources(t));
    EXPECT_EQ(FindStringResource(7), nullptr);
    EXPECT_EQ(std::u16string(FindStringResource(9)), u"other");
    EXPECT_EQ(FindMenuResource(20), nullptr);
    EXPECT_EQ(FindIconImage(50, 0, 0), nullptr);
    EXPECT_EQ(FindCustomResource(u"KIND", u"NAME"), nullptr);
}

TEST_F(RegistryTest, UnregisterForgetsEverything) {
    UnregisterResources();
    // Only unit 0 is '#' and the rest are zero, so the check shows that a miss after unregistering
    // still writes the terminator.
    char16_t buffer[8] = {u'#'};
    EXPECT_EQ(LoadString(nullptr, 7, buffer, 8), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(FindMenuResource(20), nullptr);
    EXPECT_EQ(FindIconImage(50, 0, 0), nullptr);
}

// Broken tables: each is refused as a whole, and what was registered before is gone too, so that
// a program never runs on half its resources.
const ResourceString kDuplicateStrings[] = {{7, u"a"}, {7, u"b"}};
const ResourceString kNullString[] = {{7, nullptr}};
const ResourceMenuItem kNamelessItem[] = {{nullptr, 100, MF_STRING, nullptr, 0}};
const ResourceMenu kNamelessMenu[] = {{20, kNamelessItem, 1}};
const ResourceMenuItem kEmptyPopup[] = {{u"Pop", 0, MF_POPUP, nullptr, 2}};
const ResourceMenu kEmptyPopupMenu[] = {{20, kEmptyPopup, 1}};
const ResourceRcData kDuplicateRcData[] = {{20, kWords, COUNT(kWords)}, {20, kWords, 2}};
const ResourceRcData kWordlessRcData[] = {{20, nullptr, 3}};
// The second row is one pixel short of the width of 2.
const char* const kShortRow[] = {"rr", "r"};
// 'x' has no palette entry.
const char* const kUnknownKey[] = {"rr", "rx"};
// A '.' pixel in art whose mask flag is FALSE.
const char* const kTransparent[] = {"rr", "r."};
// The second row pointer is null.
const char* const kMissingRow[] = {"rr", nullptr};
const ResourceIconArt kShortRowArt[] = {{2, 2, TRUE, kPalette, COUNT(kPalette), kShortRow}};
const ResourceIconArt kUnknownKeyArt[] = {{2, 2, TRUE, kPalette, COUNT(kPalette), kUnknownKey}};
const ResourceIconArt kMasklessArt[] = {{2, 2, FALSE, kPalette, COUNT(kPalette), kTransparent}};
const ResourceIconArt kMissingRowArt[] = {{2, 2, TRUE, kPalette, COUNT(kPalette), kMissingRow}};
// A width of 0.
const ResourceIconArt kZeroSizeArt[] = {{0, 2, TRUE, kPalette, COUNT(kPalette), kSmallRows}};
// A palette may not define '.', the clear key.
const ResourcePaletteEntry kDotPalette[] = {{'.', 0xFF000000}};
const ResourceIconArt kDotPaletteArt[] = {{2, 2, TRUE, kDotPalette, 1, kSmallRows}};
// The same key given twice with different colours.
const ResourcePaletteEntry kTwiceR[] = {{'r', 0xFF000000}, {'r', 0xFFFFFFFF}};
const ResourceIconArt kTwiceRArt[] = {{2, 2, TRUE, kTwiceR, 2, kSmallRows}};
// Each bad icon is a one-element array so that it can be stored as the table's icons pointer. The
// last entry is a valid icon id with an image count of 0.
const ResourceIcon kBadIcons[][1] = {
    {{50, kShortRowArt, 1}},   {{50, kUnknownKeyArt, 1}}, {{50, kMasklessArt, 1}},
    {{50, kMissingRowArt, 1}}, {{50, kZeroSizeArt, 1}},   {{50, kDotPaletteArt, 1}},
    {{50, kTwiceRArt, 1}},     {{50, kIconArt, 0}},
};
const ResourceIcon kDuplicateIcons[] = {{50, kIconArt, 1}, {50, kIconArt, 2}};
const ResourceCustom kDuplicateCustom[] = {{u"KIND", u"NAME", kOne, 1},
                                           {u"KIND", u"NAME", kOne, 1}};

TEST_F(RegistryTest, BrokenTablesAreRefused) {
    struct Case {
        const char* what;
        ResourceTables tables;
    };
    std::vector<Case> cases;
    // add copies the good tables and applies one change, so each case differs from a valid set in
    // exactly one respect.
    auto add = [&](const char* what, auto change) {
        ResourceTables t = GoodTables();
        change(t);
        cases.push_back({what, t});
    };
    add("duplicate string id", [](ResourceTables& t) {
        t.strings = kDuplicateStrings;
        t.stringCount = 2;
    });
    add("string without text", [](ResourceTables& t) {
        t.strings = kNullString;
        t.stringCount = 1;
    });
    // The string pointer is null while stringCount stays at 3.
    add("count without table", [](ResourceTables& t) { t.strings = nullptr; });
    add("negative count", [](ResourceTables& t) { t.dialogCount = -1; });
    add("menu item without text", [](ResourceTables& t) { t.menus = kNamelessMenu; });
    // kEmptyPopup claims 2 items but gives a null list.
    add("pop-up without items", [](ResourceTables& t) { t.menus = kEmptyPopupMenu; });
    add("duplicate RCDATA id", [](ResourceTables& t) {
        t.rcData = kDuplicateRcData;
        t.rcDataCount = 2;
    });
    add("RCDATA without words", [](ResourceTables& t) { t.rcData = kWordlessRcData; });
    add("duplicate icon id", [](ResourceTables& t) {
        t.icons = kDuplicateIcons;
        t.iconCount = 2;
    });
    add("duplicate custom resource", [](ResourceTables& t) {
        t.custom = kDuplicateCustom;
        t.customCount = 2;
    });
    // Each bad icon becomes its own case. The lambda runs inside add, so capturing icon by
    // reference ends before the next pass of the loop.
    for (const ResourceIcon(&icon)[1] : kBadIcons) {
        add("bad icon art", [&icon](ResourceTables& t) {
            t.icons = icon;
            t.iconCount = 1;
        });
    }

    for (size_t i = 0; i < cases.size(); ++i) {
        // The good tables are registered before each case, and they contain string 7 and icon 50.
        // This lets the checks below show that a refused registration also removes what was there
        // before.
        ASSERT_TRUE(RegisterResources(GoodTables()));
        EXPECT_FALSE(RegisterResources(cases[i].tables)) << cases[i].what << " #" << i;
        EXPECT_EQ(FindStringResource(7), nullptr) << cases[i].what << " #" << i;
        EXPECT_EQ(FindIconImage(50, 0, 0), nullptr) << cases[i].what << " #" << i;
    }
}

// Zero-initialised tables have null pointers with zero counts, which registration accepts as an
// empty set. This test uses no fixture, so it unregisters itself at the end.
TEST(RegistryEmptyTest, EmptyTablesAreAccepted) {
    ResourceTables t{};
    EXPECT_TRUE(RegisterResources(t));
    EXPECT_EQ(FindStringResource(1), nullptr);
    UnregisterResources();
}

}  // namespace
