// The tree view: items and navigation, deletion, folding, keys, taps, scrolling, drawing and the
// dump's description.
#include "TreeTestSupport.h"

#include <algorithm>
#include <map>

namespace {

std::vector<HTREEITEM> Siblings(const TreeTest& t, HTREEITEM first) {
    std::vector<HTREEITEM> out;
    for (HTREEITEM i = first; i; i = t.Next(i, TVGN_NEXT)) out.push_back(i);
    return out;
}

TEST_F(TreeTest, InsertionPlacesItemsWhereAskedAndNavigationFollows) {
    MakeTree();
    HTREEITEM b = Insert(TVI_ROOT, u"B");
    HTREEITEM d = Insert(nullptr, u"D");  // null parent: top level too
    HTREEITEM a = Insert(TVI_ROOT, u"A", 0, 0, TVI_FIRST);
    HTREEITEM c = Insert(TVI_ROOT, u"C", 0, 0, b);
    HTREEITEM c1 = Insert(c, u"C1", 3, 4, TVI_LAST, 77);
    HTREEITEM c0 = Insert(c, nullptr, 0, 0, TVI_FIRST);
    ASSERT_TRUE(a && b && c && d && c1 && c0);

    EXPECT_EQ(Siblings(*this, Next(nullptr, TVGN_ROOT)), (std::vector<HTREEITEM>{a, b, c, d}));
    EXPECT_EQ(Siblings(*this, Next(c, TVGN_CHILD)), (std::vector<HTREEITEM>{c0, c1}));
    EXPECT_EQ(Next(TVI_ROOT, TVGN_CHILD), a);
    EXPECT_EQ(Next(a, TVGN_PREVIOUS), nullptr);
    EXPECT_EQ(Next(c, TVGN_PREVIOUS), b);
    EXPECT_EQ(Next(c1, TVGN_PARENT), c);
    EXPECT_EQ(Next(c, TVGN_PARENT), nullptr);  // top-level items have no parent
    EXPECT_EQ(Next(a, TVGN_CHILD), nullptr);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 6);

    TVITEM tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    tv.hItem = c1;
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, (LPARAM)&tv));
    EXPECT_EQ(tv.iImage, 3);
    EXPECT_EQ(tv.iSelectedImage, 4);
    EXPECT_EQ(tv.lParam, 77);
    EXPECT_EQ(tv.cChildren, 0);
    EXPECT_EQ(Text(c1), u"C1");
    EXPECT_EQ(Text(c0), u"");

    // A short buffer gets a terminated prefix.
    char16_t small[3] = {u'x', u'x', u'x'};
    TVITEM tt{};
    tt.mask = TVIF_TEXT;
    tt.hItem = c1;
    tt.pszText = small;
    tt.cchTextMax = 2;
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, (LPARAM)&tt));
    EXPECT_EQ(std::u16string(small), u"C");

    // TVM_SETITEM changes only the fields of its mask.
    TVITEM set{};
    set.mask = TVIF_PARAM;
    set.hItem = c1;
    set.lParam = 99;
    set.iImage = 1;
    ASSERT_TRUE(SendMessage(tree, TVM_SETITEM, 0, (LPARAM)&set));
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, (LPARAM)&tv));
    EXPECT_EQ(tv.lParam, 99);
    EXPECT_EQ(tv.iImage, 3);

    // A deleted item is no parent, no sibling to insert after, and has no fields.
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)d));
    EXPECT_EQ(Insert(d, u"orphan"), nullptr);
    tv.hItem = d;
    EXPECT_FALSE(SendMessage(tree, TVM_GETITEM, 0, (LPARAM)&tv));
    EXPECT_FALSE(SendMessage(tree, TVM_SETITEM, 0, (LPARAM)&tv));
    EXPECT_EQ(Next(d, TVGN_NEXT), nullptr);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 5);
    EXPECT_TRUE(s_notes.empty());
}

TEST_F(TreeTest, DeletingTakesTheSubtreeAndPassesTheCaretOn) {
    MakeTree();
    HTREEITEM a = Insert(TVI_ROOT, u"A");
    HTREEITEM a1 = Insert(a, u"a1");
    Insert(a, u"a2");
    HTREEITEM b = Insert(TVI_ROOT, u"B");
    HTREEITEM c = Insert(TVI_ROOT, u"C");
    ASSERT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)a1));
    s_notes.clear();

    // The caret inside a deleted subtree passes to the next sibling of the deleted item.
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)a));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Caret(), b);
    ASSERT_FALSE(s_notes.empty());
    EXPECT_EQ(s_notes.back().code, TVN_SELCHANGED);
    EXPECT_EQ(s_notes.back().item, b);
    EXPECT_EQ(Text(a1), u"<none>");

    // Deleting another item leaves the caret; the last one standing takes it to nobody.
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)c));
    EXPECT_EQ(Caret(), b);
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)b));
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_FALSE(SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)b));

    // TVI_ROOT empties the tree.
    HTREEITEM x = Insert(TVI_ROOT, u"X");
    Insert(x, u"x1");
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)x);
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_EQ(Next(nullptr, TVGN_ROOT), nullptr);
    EXPECT_EQ(Describe(), "");
}

TEST_F(TreeTest, ExpandMessageChangesTheStateWithoutNotifying) {
    MakeTree();
    HTREEITEM a = Insert(TVI_ROOT, u"A");
    HTREEITEM a1 = Insert(a, u"a1");
    HTREEITEM b = Insert(TVI_ROOT, u"B");
    struct Step {
        HTREEITEM item;
        UINT code;
        bool expanded;
    } steps[] = {
        {a, TVE_EXPAND, true},  {a, TVE_EXPAND, true},  {a, TVE_COLLAPSE, false},
        {a, TVE_TOGGLE, true},  {a, TVE_TOGGLE, false}, {a, TVE_EXPAND, true},
        {b, TVE_EXPAND, true},  // without children the item still counts as expanded
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, s.code, (LPARAM)s.item));
        EXPECT_EQ((State(s.item) & TVIS_EXPANDED) != 0, s.expanded);
    }
    EXPECT_TRUE(s_notes.empty());
    EXPECT_EQ(Next(a, TVGN_NEXTVISIBLE), a1);

    // Folding the caret's parent brings the caret up to it, still without a fold notification.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)a1);
    s_notes.clear();
    EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)a));
    EXPECT_EQ(Caret(), a);
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(Next(a, TVGN_NEXTVISIBLE), b);
    EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, 0));
}

// ---------------------------------------------------------------------------------------------
// Keys

struct KeyCase {
    const char* name;
    const char* start;  // the caret before the key ("" none)
    bool foldA;         // A folded before the key
    UINT vk;
    const char* caret;  // the caret after it
    bool aExpanded;     // A's state after it
    std::vector<UINT> codes;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TreeKeys : public TreeTest, public ::testing::WithParamInterface<KeyCase> {};

const std::vector<UINT> kSelect{TVN_KEYDOWN, TVN_SELCHANGING, TVN_SELCHANGED};
const std::vector<UINT> kFold{TVN_KEYDOWN, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED};
const std::vector<UINT> kNothing{TVN_KEYDOWN};

TEST_P(TreeKeys, KeyIsNotifiedFirstThenMovesOrFolds) {
    const KeyCase& c = GetParam();
    MakeTree();
    std::map<std::string, HTREEITEM> items;
    items["Root"] = Insert(TVI_ROOT, u"Root");
    items["A"] = Insert(items["Root"], u"A");
    items["a1"] = Insert(items["A"], u"a1");
    items["a2"] = Insert(items["A"], u"a2");
    items["B"] = Insert(items["Root"], u"B");
    items[""] = nullptr;
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)items["A"]);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)items["Root"]);
    if (c.foldA) SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)items["A"]);
    if (*c.start) SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)items[c.start]);
    SetFocus(tree);
    Pump();
    s_notes.clear();

    Key(c.vk);

    EXPECT_EQ(Codes(), c.codes);
    ASSERT_FALSE(s_notes.empty());
    // TVN_KEYDOWN comes before anything moves, with the key.
    EXPECT_EQ(s_notes[0].vk, c.vk);
    EXPECT_EQ(s_notes[0].caret, items[c.start]);
    EXPECT_EQ(Caret(), items[c.caret]);
    EXPECT_EQ((State(items["A"]) & TVIS_EXPANDED) != 0, c.aExpanded);
    for (const Note& n : s_notes) {
        if (n.code == TVN_SELCHANGED) {
            EXPECT_EQ(n.item, items[c.caret]);
            EXPECT_EQ(n.oldItem, items[c.start]);
            EXPECT_EQ(n.action, (UINT)TVC_BYKEYBOARD);
        }
        if (n.code == TVN_ITEMEXPANDED) {
            EXPECT_EQ(n.item, items["A"]);
            EXPECT_EQ((n.state & TVIS_EXPANDED) != 0, c.aExpanded);
            EXPECT_EQ(n.action, (UINT)(c.aExpanded ? TVE_EXPAND : TVE_COLLAPSE));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TreeKeys,
    ::testing::Values(
        KeyCase{"DownWithoutCaretTakesTheFirstRow", "", false, VK_DOWN, "Root", true, kSelect},
        KeyCase{"DownGoesToTheNextRow", "Root", false, VK_DOWN, "A", true, kSelect},
        KeyCase{"DownEntersAnExpandedItem", "A", false, VK_DOWN, "a1", true, kSelect},
        KeyCase{"DownLeavesABranch", "a2", false, VK_DOWN, "B", true, kSelect},
        KeyCase{"DownSkipsAFoldedBranch", "A", true, VK_DOWN, "B", false, kSelect},
        KeyCase{"DownOnTheLastRowStays", "B", false, VK_DOWN, "B", true, kNothing},
        KeyCase{"UpGoesToThePreviousRow", "B", false, VK_UP, "a2", true, kSelect},
        KeyCase{"UpOnTheFirstRowStays", "Root", false, VK_UP, "Root", true, kNothing},
        KeyCase{"LeftFoldsAnExpandedItem", "A", false, VK_LEFT, "A", false, kFold},
        KeyCase{"LeftOnAFoldedItemGoesToItsParent", "A", true, VK_LEFT, "Root", false, kSelect},
        KeyCase{"LeftOnALeafGoesToItsParent", "a1", false, VK_LEFT, "A", true, kSelect},
        KeyCase{"RightUnfoldsAFoldedItem", "A", true, VK_RIGHT, "A", true, kFold},
        KeyCase{"RightOnAnExpandedItemGoesToItsChild", "A", false, VK_RIGHT, "a1", true, kSelect},
        KeyCase{"RightOnALeafStays", "a1", false, VK_RIGHT, "a1", true, kNothing},
        KeyCase{"EnterIsOnlyNotified", "B", false, VK_RETURN, "B", true, kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeTest, TheParentCanRefuseASelectionOrAFold) {
    MakeTree();
    HTREEITEM a = Insert(TVI_ROOT, u"A");
    Insert(a, u"a1");
    HTREEITEM b = Insert(TVI_ROOT, u"B");
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)a);
    SetFocus(tree);
    s_notes.clear();
    s_answer = [](const NMHDR* hdr) -> LRESULT {
        return hdr->code == TVN_SELCHANGING || hdr->code == TVN_ITEMEXPANDING;
    };
    Key(VK_DOWN);
    EXPECT_EQ(Caret(), a);
    Key(VK_RIGHT);
    EXPECT_EQ(State(a) & TVIS_EXPANDED, 0u);
    EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)b));
    EXPECT_EQ(Caret(), a);
    // Neither change was reported as done.
    for (const Note& n : s_notes) {
        EXPECT_NE(n.code, TVN_SELCHANGED);
        EXPECT_NE(n.code, TVN_ITEMEXPANDED);
    }
}

// ---------------------------------------------------------------------------------------------
// Taps

class TreeTaps : public TreeTest {
protected:
    HTREEITEM root = nullptr, a = nullptr, a1 = nullptr, a2 = nullptr, b = nullptr;
    void SetUp() override {
        TreeTest::SetUp();
        MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 10, 20, 200, 200);
        root = Insert(TVI_ROOT, u"Root");
        a = Insert(root, u"Group A");
        a1 = Insert(a, u"Leaf a1");
        a2 = Insert(a, u"Leaf a2");
        b = Insert(root, u"B");
        SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)a);
        SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)root);
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)b);
        SetFocus(parent);
        Pump();
        s_notes.clear();
    }
    void TapLabel(HTREEITEM item) {
        RECT r = ItemRect(item, true);
        Tap(r.left + 3, (r.top + r.bottom) / 2);
    }
};

TEST_F(TreeTaps, TapOnAnItemFocusesSelectsAndReportsThatItem) {
    TapLabel(a1);
    EXPECT_EQ(GetFocus(), tree);
    EXPECT_EQ(Caret(), a1);
    ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED, NM_CLICK}));
    EXPECT_EQ(s_notes[1].action, (UINT)TVC_BYMOUSE);
    EXPECT_EQ(s_notes[2].item, a1);
    // Right of the text still counts as the item's row.
    s_notes.clear();
    RECT row = ItemRect(a2, false);
    Tap(row.right - 3, row.top + 1);
    EXPECT_EQ(Caret(), a2);
    ASSERT_FALSE(s_notes.empty());
    EXPECT_EQ(s_notes.back().code, NM_CLICK);
    EXPECT_EQ(s_notes.back().item, a2);
}

TEST_F(TreeTaps, ClickNamesTheTappedItemEvenWhenItIsNotSelected) {
    s_answer = [](const NMHDR* hdr) -> LRESULT { return hdr->code == TVN_SELCHANGING; };
    TapLabel(a2);
    EXPECT_EQ(Caret(), b);
    ASSERT_FALSE(s_notes.empty());
    EXPECT_EQ(s_notes.back().code, NM_CLICK);
    EXPECT_EQ(s_notes.back().item, a2);
    EXPECT_EQ(s_notes.back().caret, b);
}

TEST_F(TreeTaps, TapOnAButtonFoldsAndUnfoldsWithNotifications) {
    const int x = ButtonX(a);
    ASSERT_GE(x, 0);
    RECT row = ItemRect(a, false);
    const int y = (row.top + row.bottom) / 2;
    for (bool expanded : {false, true}) {
        s_notes.clear();
        Tap(x, y);
        EXPECT_EQ((State(a) & TVIS_EXPANDED) != 0, expanded);
        ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, NM_CLICK}));
        EXPECT_EQ(s_notes[1].item, a);
        EXPECT_EQ((s_notes[1].state & TVIS_EXPANDED) != 0, expanded);
        EXPECT_EQ(s_notes[2].item, a);
        EXPECT_EQ(Caret(), b);  // the button does not select
    }
    // Leaves have no button.
    EXPECT_EQ(ButtonX(a1), -1);
}

// A press, pointer moves and a release, as offsets from the press; a tap only while the pointer
// stays within the drag distance of where it went down.
TEST_F(TreeTaps, APressThatDragsIsNoClick) {
    const int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
    ASSERT_GT(dx, 0);
    ASSERT_GT(dy, 0);
    const RECT row = ItemRect(a1, false);
    const int rowHeight = row.bottom - row.top;
    struct Case {
        const char* name;
        std::vector<POINT> moves;
        POINT release;
        bool click;
    } cases[] = {
        {"still", {}, {0, 0}, true},
        {"within the distance", {{dx, dy}, {-dx, -dy}, {dx, 0}}, {0, dy}, true},
        {"across", {{dx + 1, 0}}, {dx + 1, 0}, false},
        {"down", {{0, dy + 1}}, {0, dy + 1}, false},
        {"out and back", {{40, 0}}, {0, 0}, false},
        {"onto the next item", {{0, rowHeight / 2}, {0, rowHeight}}, {0, rowHeight}, false},
        {"released far away without moves", {}, {-dx - 1, 0}, false},
        {"out of the tree", {{0, -100}}, {0, -100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)b);
        s_notes.clear();
        const RECT label = ItemRect(a1, true);
        POINT down{label.left + 3, (label.top + label.bottom) / 2};
        ClientToScreen(tree, &down);
        DevicePointer(WM_LBUTTONDOWN, down.x, down.y);
        for (POINT m : c.moves) DevicePointer(WM_MOUSEMOVE, down.x + m.x, down.y + m.y);
        DevicePointer(WM_LBUTTONUP, down.x + c.release.x, down.y + c.release.y);
        Pump();
        EXPECT_EQ(Caret(), a1);  // the press selects either way
        const bool clicked = !s_notes.empty() && s_notes.back().code == NM_CLICK;
        EXPECT_EQ(clicked, c.click);
        if (clicked) {
            EXPECT_EQ(s_notes.back().item, a1);
        }
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(TreeTaps, TapBelowTheItemsReportsNoItem) {
    Tap(50, 190);
    EXPECT_EQ(GetFocus(), tree);
    EXPECT_EQ(Caret(), b);
    ASSERT_EQ(Codes(), (std::vector<UINT>{NM_CLICK}));
    EXPECT_EQ(s_notes[0].item, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

TEST_F(TreeTest, ScrollBarAppearsWhenTheRowsExceedTheHeight) {
    MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 120, 100);
    auto clientWidth = [&] {
        RECT rc;
        GetClientRect(tree, &rc);
        return rc.right;
    };
    HTREEITEM group = Insert(TVI_ROOT, u"Group");
    std::vector<HTREEITEM> rows{group};
    for (int i = 0; i < 2; ++i) rows.push_back(Insert(group, u"row"));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)group);
    EXPECT_EQ(clientWidth(), 120);
    for (int i = 0; i < 17; ++i) rows.push_back(Insert(group, u"row"));
    Pump();
    EXPECT_LT(clientWidth(), 120);
    int lo = 0, hi = 0;
    GetScrollRange(tree, SB_VERT, &lo, &hi);
    EXPECT_GT(hi, lo);

    // The caret walking down scrolls the rows along.
    SetFocus(tree);
    for (size_t i = 0; i < rows.size(); ++i) Key(VK_DOWN);
    EXPECT_EQ(Caret(), rows.back());
    EXPECT_NE(Next(nullptr, TVGN_FIRSTVISIBLE), group);
    RECT last = ItemRect(rows.back(), false);
    EXPECT_LE(last.bottom, 100);
    EXPECT_GE(last.top, 0);
    // The bar's position is the first row shown.
    const HTREEITEM first = Next(nullptr, TVGN_FIRSTVISIBLE);
    EXPECT_EQ(GetScrollPos(tree, SB_VERT), (int)(std::find(rows.begin(), rows.end(), first) - rows.begin()));

    // The bar's own actions.
    HTREEITEM top = Next(nullptr, TVGN_FIRSTVISIBLE);
    SendMessage(tree, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), Next(top, TVGN_PREVIOUSVISIBLE));
    SendMessage(tree, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), group);
    EXPECT_EQ(GetScrollPos(tree, SB_VERT), 0);
    SendMessage(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)rows[10]);
    RECT tenth = ItemRect(rows[10], false);
    EXPECT_LE(tenth.bottom, 100);

    // Folding the group leaves one row: the bar goes.
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)group);
    Pump();
    EXPECT_EQ(clientWidth(), 120);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), group);
}

// ---------------------------------------------------------------------------------------------
// Drawing

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kMagenta = 0xFF00FF;
constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0x808080, kBlack = 0x000000;

class TreeDrawing : public TreeTest {
protected:
    HIMAGELIST images = nullptr;
    HTREEITEM root = nullptr, leaf = nullptr, closed = nullptr;
    void Build(DWORD style) {
        MakeTree(style);
        images = ImageList_Create(16, 16, ILC_MASK, 0, 1);
        for (uint32_t c : {kRed, kGreen, kBlue, kMagenta}) {
            // A 2-pixel transparent frame around each image.
            HICON icon = SolidIcon(16, 16, 0xFF000000u | c, true,
                                   [](int x, int y) { return x < 2 || y < 2 || x > 13 || y > 13; });
            ImageList_AddIcon(images, icon);
            DestroyIcon(icon);
        }
        SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, (LPARAM)images);
        root = Insert(TVI_ROOT, u"Root", 0, 2);
        leaf = Insert(root, u"Leaf", 3, 1);
        closed = Insert(TVI_ROOT, u"Closed", 1, 2);
        Insert(closed, u"Hidden");
        SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)root);
        Pump();
    }
    void TearDown() override {
        TreeTest::TearDown();
        ImageList_Destroy(images);
    }
    // The image's left edge: the first point of the row that hits the icon.
    int IconX(HTREEITEM item) {
        RECT row = ItemRect(item, false);
        for (int x = 0; x < row.right; ++x) {
            TVHITTESTINFO info{};
            info.pt = POINT{x, row.top + 1};
            SendMessage(tree, TVM_HITTEST, 0, (LPARAM)&info);
            if (info.flags == TVHT_ONITEMICON) return x;
        }
        return -1;
    }
    int Middle(HTREEITEM item) {
        RECT r = ItemRect(item, false);
        return (r.top + r.bottom) / 2;
    }
    int Column(HTREEITEM item) {
        const int indent = (int)SendMessage(tree, TVM_GETINDENT, 0, 0);
        return IconX(item) - indent + indent / 2;
    }
    int GreyCount(int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) n += TreePixel(x, y) == kGrey;
        return n;
    }
};

TEST_F(TreeDrawing, ImagesTextAndFocusDependentHighlight) {
    Build(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    // Each row shows its image, transparent frame included; the caret shows its selected image.
    struct {
        HTREEITEM item;
        uint32_t colour;
    } shown[] = {{root, kRed}, {leaf, kMagenta}, {closed, kGreen}};
    for (const auto& s : shown) {
        const int x = IconX(s.item), y = Middle(s.item);
        ASSERT_GE(x, 0);
        EXPECT_EQ(TreePixel(x + 8, y), s.colour);
        EXPECT_EQ(TreePixel(x + 1, y), kWhite);  // the transparent frame
    }
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)leaf);
    SetFocus(tree);
    Pump();
    EXPECT_EQ(TreePixel(IconX(leaf) + 8, Middle(leaf)), kGreen);

    // The label: text in the highlight while focused, on white without focus.
    RECT label = ItemRect(leaf, true);
    const uint32_t highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(TreePixel(label.left, label.top + 1), highlight);
    EXPECT_EQ(TreePixel(label.right - 1, label.bottom - 1), highlight);
    bool textInk = false;
    for (int x = label.left; x < label.right; ++x)
        for (int y = label.top; y < label.bottom; ++y) textInk |= TreePixel(x, y) == kWhite;
    EXPECT_TRUE(textInk) << "white text on the highlight";
    EXPECT_EQ(TreePixel(label.right + 2, label.top + 1), kWhite);  // only the label is highlighted

    SetFocus(parent);
    Pump();
    EXPECT_EQ(TreePixel(label.left, label.top + 1), kWhite);
    SetWindowLong(tree, GWL_STYLE, GetWindowLong(tree, GWL_STYLE) | TVS_SHOWSELALWAYS);
    InvalidateRect(tree, nullptr, TRUE);
    Pump();
    EXPECT_EQ(TreePixel(label.left, label.top + 1), Rgb(GetSysColor(COLOR_BTNFACE)));
}

struct LookCase {
    const char* name;
    DWORD style;
    bool lines, buttons, rootColumn;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class TreeLook : public TreeDrawing, public ::testing::WithParamInterface<LookCase> {};

TEST_P(TreeLook, LinesAndButtonsFollowTheStyles) {
    const LookCase& c = GetParam();
    Build(c.style);
    const int indent = (int)SendMessage(tree, TVM_GETINDENT, 0, 0);
    // Top-level items stand one indent further right with lines at the root.
    EXPECT_EQ(IconX(leaf) - IconX(root), indent);
    EXPECT_EQ(IconX(root) >= indent, c.rootColumn);

    // The leaf's connector: dotted up to the root's row and across to the leaf's image.
    const int leafColumn = Column(leaf);
    RECT leafRow = ItemRect(leaf, false);
    const int across = GreyCount(leafColumn, leafRow.top, Middle(leaf));
    int along = 0;
    for (int x = leafColumn + 1; x < IconX(leaf) - 1; ++x) along += TreePixel(x, Middle(leaf)) == kGrey;
    if (c.lines) {
        EXPECT_GE(across, (Middle(leaf) - leafRow.top) / 2 - 1);
        EXPECT_GE(along, 3);
    } else {
        EXPECT_EQ(across, 0);
        EXPECT_EQ(along, 0);
    }
    if (c.rootColumn) {
        // The root's line passes the leaf's row down to its sibling "Closed", and stops at the
        // middle of the last top-level row.
        const int rootColumn = Column(root);
        EXPECT_EQ(GreyCount(rootColumn, leafRow.top, leafRow.bottom) > 0, c.lines);
        RECT closedRow = ItemRect(closed, false);
        EXPECT_EQ(GreyCount(rootColumn, Middle(closed) + 6, closedRow.bottom), 0);
    }
    // Buttons: a grey box with a black minus (expanded) or plus (folded), only on items with
    // children that have a column.
    if (c.buttons && c.rootColumn) {
        const int x = Column(root), y = Middle(root);
        EXPECT_EQ(TreePixel(x - 4, y), kGrey);
        EXPECT_EQ(TreePixel(x + 4, y), kGrey);
        EXPECT_EQ(TreePixel(x, y - 4), kGrey);
        EXPECT_EQ(TreePixel(x, y), kBlack);
        EXPECT_EQ(TreePixel(x - 2, y), kBlack);
        EXPECT_EQ(TreePixel(x, y - 2), kWhite);  // minus
        const int cx = Column(closed), cy = Middle(closed);
        EXPECT_EQ(TreePixel(cx, cy - 2), kBlack);  // plus
        EXPECT_EQ(TreePixel(cx, cy + 2), kBlack);
        EXPECT_GE(ButtonX(root), 0);
    } else if (c.rootColumn) {
        EXPECT_NE(TreePixel(Column(root) - 4, Middle(root)), kGrey);
        EXPECT_EQ(ButtonX(root), -1);
    } else {
        EXPECT_EQ(ButtonX(root), -1);
    }
    // Leaves never have a button.
    EXPECT_NE(TreePixel(leafColumn - 4, Middle(leaf)), kGrey);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TreeLook,
    ::testing::Values(
        LookCase{"LinesButtonsAtRoot", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, true, true, true},
        LookCase{"ButtonsOnly", TVS_HASBUTTONS | TVS_LINESATROOT, false, true, true},
        LookCase{"LinesOnly", TVS_HASLINES | TVS_LINESATROOT, true, false, true},
        LookCase{"NotAtRoot", TVS_HASBUTTONS | TVS_HASLINES, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The dump

TEST_F(TreeTest, DescribeListsTheRowsShownIndentedWithTheirState) {
    MakeTree();
    HTREEITEM root = Insert(TVI_ROOT, u"Root");
    HTREEITEM a = Insert(root, u"Caf\u00e9 \"A\"");
    HTREEITEM a1 = Insert(a, u"a1");
    HTREEITEM b = Insert(root, u"B");
    Insert(b, u"hidden under B");
    HTREEITEM empty = Insert(root, u"Empty");
    for (HTREEITEM i : {a, root, empty}) SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)i);
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)a1);
    EXPECT_EQ(Describe(),
              "  item \"Root\" expanded\n"
              "    item \"Caf\xC3\xA9 \\\"A\\\"\" expanded\n"
              "      item \"a1\" selected\n"
              "    item \"B\"\n"
              "    item \"Empty\" expanded\n");
}

}  // namespace
