// The program's own resources, registered as at start and loaded by id: the exact texts, the
// menu-bar words, the menus, the dialog templates and the icons.
#include "ProgramResources.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Each test registers the program's tables afresh and unregisters them afterwards, so no test sees
// resources left by another. Because the ASSERT sits in SetUp, a failed registration stops the
// test before its body runs.
class ProgramResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterProgramResources()); }
    void TearDown() override { UnregisterResources(); }
};

// Loads into a 256-unit buffer and checks that LoadString's returned count equals the length up to
// the terminator, so a wrong count or a missing terminator fails under the caller's id. The texts
// checked here are all well below that size.
std::u16string Load(UINT id) {
    char16_t buffer[256];
    int count = LoadString(nullptr, id, buffer, 256);
    EXPECT_EQ((size_t)count, std::u16string(buffer).size()) << id;
    return buffer;
}

// Texts are compared whole, spaces included: 5130 ends in spaces and 5131 has them at both ends,
// so a loader that trims would fail. The count check below adds one for 5159, whose wording is not
// fixed here.
TEST_F(ProgramResourcesTest, StringsHaveTheirExactTexts) {
    struct Case {
        UINT id;
        const char16_t* text;
    } cases[] = {
        {128, u"Nomva - Varlo"},
        {57344, u"Nomva - Varlo"},
        {5001, u"SoftKey1"},
        {5002, u"Menu"},
        {5130, u"Nomvara 2 - Varlo  "},
        {5131, u"  Version 2.2    "},
        {5139, u"Cuisine: "},
        {5140, u"Address: "},
        {5141, u"Open: "},
        {5142, u"Close: "},
        {5143, u"Price: "},
        {5144, u"Web: "},
        {5145, u"Metro: "},
        {5146, u"Try: "},
        {5147, u"From: "},
        {5148, u"Fax: "},
        {5149, u"Tel: "},
        {5150, u"Feature: "},
        {5151, u"Info: "},
        {5152, u"Recommended Dishes"},
        {5153, u"Regional Food"},
        {5154, u"Typical Meal"},
        {5155, u"https://www.example.com/nomva"},
        {5156, u"Can't find this food link."},
        {5157, u"Build: "},
        {5161, u"%d+ items. Click here to show full list."},
        {5164, u"Can't open image - %s!"},
        {5165, u"Open Image Error"},
        {5166, u"Zooming: %d"},
        {5167, u"English:"},
        {5172, u"Can't open database - %s.db!"},
        {5173, u"Varlan:"},
        {5174, u"Done"},
        {5175, u"Clear"},
        {5176, u"Go"},
        {5177, u"Zoom"},
        {5179, u"Top"},
        {5180, u"Tree"},
        {5181, u"SoftKey2"},
        {5182, u"Recommended Restaurants"},
    };
    // Passing the id to the failure message shows which entry differs when a text is wrong.
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.id), c.text) << c.id;

    // The company line's wording is ours; it must be there and not empty.
    EXPECT_FALSE(Load(5159).empty());
    // The table holds these and nothing else.
    EXPECT_EQ(ProgramResourceTables().stringCount, (int)(sizeof cases / sizeof cases[0]) + 1);
}

TEST_F(ProgramResourcesTest, StringsAreCutToTheBuffer) {
    // The version line, cut inside its trailing spaces, keeps what fits.
    char16_t buffer[16];
    // With size 14 at most 13 units are copied before the terminator. The two leading spaces and
    // the 11 units of "Version 2.2" fill exactly 13, so every trailing space is dropped.
    EXPECT_EQ(LoadString(nullptr, IDS_ABOUT_VERSION, buffer, 14), 13);
    EXPECT_EQ(std::u16string(buffer), u"  Version 2.2");
    // Ids between the program's strings find nothing and leave the buffer empty.
    for (UINT id : {5000u, 5003u, 5158u, 5160u, 5178u, 5183u, 129u}) {
        // Seeding a non-zero unit shows that a miss writes a terminator rather than leaving the
        // buffer as it was. The ids lie just outside or between the table's ids; for example 5158
        // lies between 5157 and 5159.
        buffer[0] = u'#';
        EXPECT_EQ(LoadString(nullptr, id, buffer, 16), 0) << id;
        EXPECT_EQ(buffer[0], 0) << id;
    }
}

// Each expected vector starts with the bar's own id and its button count, followed by seven words
// per button. Pinning every word means any change to a bar's layout, command or label id shows up
// here.
TEST_F(ProgramResourcesTest, MenuBarWords) {
    struct Case {
        UINT id;
        std::vector<WORD> words;
    } cases[] = {
        {128, {128, 2,
               0xFFFE, 401, 4, 0x10, 5001, 0, 0xFFFF,
               0xFFFE, 402, 4, 0x18, 5002, 0, 0}},
        {130, {130, 1,
               0xFFFE, 403, 4, 0x10, 5174, 0, 0xFFFF}},
        {131, {131, 2,
               0xFFFE, 404, 4, 0x10, 5179, 0, 0xFFFF,
               0xFFFE, 405, 4, 0x10, 5180, 0, 0xFFFF}},
        {132, {132, 2,
               0xFFFE, 401, 4, 0x10, 5001, 0, 0xFFFF,
               0xFFFE, 406, 4, 0x10, 5181, 0, 0xFFFF}},
    };
    for (const Case& c : cases) {
        const ResourceRcData* bar = FindRcData(c.id);
        ASSERT_NE(bar, nullptr) << c.id;
        EXPECT_EQ(std::vector<WORD>(bar->words, bar->words + bar->wordCount), c.words) << c.id;
    }
    // Four bars and no more, so a new RCDATA entry must also be added to the cases above.
    EXPECT_EQ(ProgramResourceTables().rcDataCount, 4);
}

// Every bar goes with the menu of its id: its labels are strings of the table, a drop-down opens a
// pop-up of that label, and in the menus of plain items (all but the main menu) the items are the
// buttons, with their commands and labels.
TEST_F(ProgramResourcesTest, MenuBarsAgreeWithTheirMenus) {
    // These are the same four ids as the bars in MenuBarWords, each paired with the menu of the
    // same id.
    for (UINT id : {128u, 130u, 131u, 132u}) {
        const ResourceRcData* bar = FindRcData(id);
        const ResourceMenu* menu = FindMenuResource(id);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(menu, nullptr);
        int buttons = bar->words[1];
        // Word 1 is the button count, and each button takes seven words after the two-word head.
        // For example, bar 131 has 2 buttons and therefore 2 + 14 = 16 words. Checking this first
        // keeps the loop below from reading past the words.
        ASSERT_EQ(bar->wordCount, 2 + 7 * buttons) << id;
        for (int b = 0; b < buttons; ++b) {
            // Of a button's seven words, this test reads word 1 as the command, word 3 as flags,
            // word 4 as the label's string id, and word 6 as a pop-up index or 0xFFFF.
            const WORD* w = bar->words + 2 + 7 * b;
            UINT command = w[1];
            const char16_t* label = FindStringResource(w[4]);
            ASSERT_NE(label, nullptr) << id << " button " << b;
            // Bit 0x08 marks a drop-down. The main bar's second button has flags 0x18, so it must
            // open pop-up 0 of menu 128 labelled "Menu"; buttons with 0x10 are plain.
            bool dropDown = (w[3] & 0x08) != 0;
            if (dropDown) {
                ASSERT_LT((int)w[6], menu->itemCount);
                const ResourceMenuItem& popup = menu->items[w[6]];
                EXPECT_TRUE(popup.flags & MF_POPUP) << id;
                EXPECT_EQ(std::u16string(popup.text), label) << id;
            } else {
                EXPECT_EQ(w[6], 0xFFFF);
                // Menu 128 holds one pop-up rather than one item per button, so its plain first
                // button has no item to match.
                if (id == IDR_MAINFRAME)
                    continue;
                // In the other bars button b maps to item b, so the menu's item order must follow
                // the bar's button order.
                ASSERT_EQ(menu->itemCount, buttons) << id;
                EXPECT_EQ(menu->items[b].id, command) << id << " button " << b;
                EXPECT_EQ(std::u16string(menu->items[b].text), label) << id << " button " << b;
            }
        }
    }
}

// The main menu is a single pop-up whose ten items are checked in order. A null text in the
// expected table stands for a separator, whose text and id are not compared.
TEST_F(ProgramResourcesTest, MainMenuTree) {
    const ResourceMenu* menu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->itemCount, 1);
    const ResourceMenuItem& popup = menu->items[0];
    EXPECT_EQ(std::u16string(popup.text), u"Menu");
    // Exact equality means the pop-up carries no flag besides MF_POPUP.
    EXPECT_EQ(popup.flags, (UINT)MF_POPUP);

    struct Item {
        const char16_t* text;  // null: separator
        UINT id;
    } expected[] = {
        {u"&Varlo -> English", 32775}, {u"&English -> Varlo", 32776}, {u"&Recommend", 32780},
        {u"Res&taurants", 32781},      {nullptr, 0},                  {u"Select &City", 32784},
        {nullptr, 0},                  {u"&About...", 57664},         {nullptr, 0},
        {u"&Quit", 32779},
    };
    // Comparing the counts first keeps the loop from indexing past the end of expected.
    ASSERT_EQ(popup.itemCount, (int)(sizeof expected / sizeof expected[0]));
    for (int i = 0; i < popup.itemCount; ++i) {
        const ResourceMenuItem& item = popup.items[i];
        if (!expected[i].text) {
            EXPECT_EQ(item.flags, (UINT)MF_SEPARATOR) << i;
            continue;
        }
        EXPECT_EQ(std::u16string(item.text), expected[i].text) << i;
        EXPECT_EQ(item.id, expected[i].id) << i;
        // Checks and greying come from the update handlers, not from the resource.
        EXPECT_EQ(item.flags, (UINT)MF_STRING) << i;
    }
}

// Each template is checked field by field. All five sit at 0,0, use 8-point fonts and have no
// controls, so adding a control to any of them needs a change here.
TEST_F(ProgramResourcesTest, DialogTemplates) {
    struct Case {
        UINT id;
        const char16_t* caption;
        DWORD style, exStyle;
        short cx, cy;
        const char16_t* font;
    } cases[] = {
        {101, u"HTML", 0x80C80048, 0, 186, 90, u"MS Shell Dlg"},
        {102, u"Food", 0x80C00040, 0, 113, 116, u"MS Sans Serif"},
        {103, u"Detail", 0x80C00040, 0, 113, 116, u"MS Sans Serif"},
        {104, u"Detail", 0x80C80048, 0, 186, 90, u"MS Shell Dlg"},
        {106, u"About", 0x80E00048, 0x80000000, 210, 129, u"MS Shell Dlg"},
    };
    for (const Case& c : cases) {
        const ResourceDialogTemplate* t = FindDialogTemplate(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(std::u16string(t->caption), c.caption) << c.id;
        EXPECT_EQ(t->style, c.style) << c.id;
        EXPECT_EQ(t->exStyle, c.exStyle) << c.id;
        EXPECT_EQ(t->x, 0);
        EXPECT_EQ(t->y, 0);
        EXPECT_EQ(t->cx, c.cx) << c.id;
        EXPECT_EQ(t->cy, c.cy) << c.id;
        EXPECT_EQ(std::u16string(t->fontFace), c.font) << c.id;
        EXPECT_EQ(t->pointSize, 8) << c.id;
        EXPECT_EQ(t->controlCount, 0) << c.id;
    }
    // Five dialogs in all; a sixth would fail here until it is added to the cases.
    EXPECT_EQ(ProgramResourceTables().dialogCount, 5);
}

TEST_F(ProgramResourcesTest, HighResolutionMark) {
    // The lookup must match both strings, kind and name.
    const ResourceCustom* mark = FindCustomResource(u"CEUX", u"HI_RES_AWARE");
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->wordCount, 1);
    EXPECT_EQ(mark->words[0], 1);
}

// Alpha is the top byte of each 32-bit pixel; the function returns at the first pixel whose alpha
// is 0.
bool HasTransparentPixel(const IconImage& image) {
    for (uint32_t pixel : image.pixels) {
        if ((pixel >> 24) == 0)
            return true;
    }
    return false;
}

// Any alpha other than 0 or 0xFF fails, so the icons may hold only fully clear or fully opaque
// pixels.
bool AllPixelsOpaqueOrClear(const IconImage& image) {
    for (uint32_t pixel : image.pixels) {
        uint32_t alpha = pixel >> 24;
        if (alpha != 0 && alpha != 0xFF)
            return false;
    }
    return true;
}

// For each icon this checks the image count, the image returned for 0,0, and every listed size. A
// masked icon must both report hasMask and contain a clear pixel, while IDI_ABOUT_LINK must have
// neither.
TEST_F(ProgramResourcesTest, IconSizesAndMasks) {
    struct Case {
        UINT id;
        std::vector<int> sizes;  // square images, the icon's own size first
        bool masked;
    } cases[] = {
        {IDR_MAINFRAME, {48, 32, 16}, true},
        {IDI_POI, {12}, true},
        {IDI_RATING, {16}, true},
        {IDI_PRICE, {16}, true},
        {IDI_POI_SELECTED, {12}, true},
        {IDI_ABOUT_LINK, {50}, false},
        {IDI_TREE_LEAF, {16}, true},
        {IDI_TREE_ROOT, {16}, true},
        {IDI_TREE_CLOSED, {16}, true},
        {IDI_TREE_OPEN, {16}, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(GetIconImageCount(c.id), (int)c.sizes.size()) << c.id;
        // A request of 0,0 asks for the icon's own size, the first listed, e.g. 48 for
        // IDR_MAINFRAME.
        const IconImage* own = FindIconImage(c.id, 0, 0);
        ASSERT_NE(own, nullptr) << c.id;
        EXPECT_EQ(own->width, c.sizes[0]) << c.id;
        for (int size : c.sizes) {
            const IconImage* image = FindIconImage(c.id, size, size);
            ASSERT_NE(image, nullptr) << c.id;
            EXPECT_EQ(image->width, size) << c.id;
            EXPECT_EQ(image->height, size) << c.id;
            EXPECT_EQ(image->pixels.size(), (size_t)size * size) << c.id;
            EXPECT_EQ(image->hasMask, c.masked) << c.id;
            EXPECT_EQ(HasTransparentPixel(*image), c.masked) << c.id << " at " << size;
            EXPECT_TRUE(AllPixelsOpaqueOrClear(*image)) << c.id;
        }
    }
    // The program's icon table holds exactly the ten icons listed, no more.
    EXPECT_EQ(ProgramResourceTables().iconCount, (int)(sizeof cases / sizeof cases[0]));
}

}  // namespace
