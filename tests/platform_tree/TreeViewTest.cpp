// The tree view: items and navigation, deletion, folding, keys, taps, scrolling, drawing and the
// dump's description.
#include "TreeTestSupport.h"

#include <algorithm>
#include <map>

#include "ScreenAreas.h"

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
    if (!*c.start) SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, 0);  // the focus selected a row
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

TEST_F(TreeTest, FocusWithoutACaretSelectsTheFirstRowShown) {
    enum Fill { Before, AfterTheFocus, Never };
    struct Case {
        const char* name;
        Fill fill;
        int scrolledTo;  // the first row shown before the focus
        int selected;    // the caret before the focus (-1: none)
        bool refuse;     // the parent refuses the selection
        bool leaves;     // the focus leaves again before the tree's turn comes
        int caret;       // the caret afterwards (-1: none)
    } cases[] = {
        {"a filled tree: its first row", Before, 0, -1, false, false, 0},
        {"filled by its owner on the focus: its first row", AfterTheFocus, 0, -1, false, false, 0},
        {"scrolled: the first row shown", Before, 3, -1, false, false, 3},
        {"a caret stays as it is", Before, 0, 2, false, false, 2},
        {"the parent may refuse", Before, 0, -1, true, false, -1},
        {"the focus gone again: nothing", Before, 0, -1, false, true, -1},
        {"an empty tree: nothing", Never, 0, -1, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 120, 100);
        HWND other = CreateWindowEx(0, u"TreeParent", u"", WS_CHILD | WS_VISIBLE, 0, 200, 10, 10, parent,
                                    nullptr, nullptr, nullptr);
        std::vector<HTREEITEM> rows;
        auto fill = [&] {
            for (int i = 0; i < 12; ++i) rows.push_back(Insert(TVI_ROOT, u"row"));
        };
        if (c.fill == Before) fill();
        SendMessage(tree, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.scrolledTo), 0);
        if (c.selected >= 0) SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)rows[(size_t)c.selected]);
        s_answer = [&](const NMHDR* hdr) -> LRESULT { return c.refuse && hdr->code == TVN_SELCHANGING; };
        s_notes.clear();
        SetFocus(tree);
        if (c.fill == AfterTheFocus) fill();
        if (c.leaves) SetFocus(other);
        Pump();
        const HTREEITEM want = c.caret < 0 ? nullptr : rows[(size_t)c.caret];
        EXPECT_EQ(Caret(), want);
        if (c.fill != Never) {
            EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), rows[(size_t)c.scrolledTo]);
        }
        const bool tries = c.selected < 0 && !c.leaves && c.fill != Never;
        EXPECT_EQ(Codes(), tries ? (c.refuse ? std::vector<UINT>{TVN_SELCHANGING}
                                             : std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED})
                                 : std::vector<UINT>{});
        for (const Note& n : s_notes) {
            EXPECT_EQ(n.item, want == nullptr ? rows[(size_t)c.scrolledTo] : want);
            EXPECT_EQ(n.oldItem, nullptr);
            EXPECT_EQ(n.action, (UINT)TVC_UNKNOWN);
        }
        s_answer = nullptr;
        DestroyWindow(parent);
    }
}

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
// Scrolling sideways

// A tree filled one row at a time, with its bars coming on the way, looks the same whether it is
// painted after every row or once at the end; once at the end draws each bar once.
TEST_F(TreeTest, FillingDrawsEachBarOnceAtThePaint) {
    struct Filled {
        unsigned draws;
        std::vector<uint32_t> pixels;
    };
    auto fill = [this](bool paintEveryRow) {
        MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 120, 100);
        Pump();
        const unsigned drawn = CoreScrollBarDrawCount(tree);
        HTREEITEM group = Insert(TVI_ROOT, u"Group");
        SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)group);
        for (int i = 0; i < 20; ++i) {
            // Labels of many widths: the widest changes as they come.
            const std::u16string label = u"Dish " + std::u16string((size_t)(i * 7 % 23), u'o');
            Insert(group, label.c_str());
            if (paintEveryRow) Pump();
        }
        Pump();
        Filled out{CoreScrollBarDrawCount(tree) - drawn, {}};
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x) out.pixels.push_back(Pixel(x, y));
        EXPECT_NE(GetWindowLong(tree, GWL_STYLE) & WS_HSCROLL, 0);
        EXPECT_NE(GetWindowLong(tree, GWL_STYLE) & WS_VSCROLL, 0);
        DestroyWindow(parent);
        return out;
    };
    const Filled along = fill(true), atEnd = fill(false);
    EXPECT_EQ(atEnd.draws, 2u);  // the two bars, once each
    EXPECT_GT(along.draws, atEnd.draws);
    EXPECT_EQ(atEnd.pixels, along.pixels);
}

class TreeSideways : public TreeTest {
public:
    static constexpr int kW = 120, kH = 100;
    HTREEITEM group = nullptr, soup = nullptr, wide = nullptr;
    // A narrow tree at (10, 20) with a label far wider than it beside a short one.
    void Build(DWORD extra = 0) {
        MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | extra, 10, 20, kW, kH);
        group = Insert(TVI_ROOT, u"Meals");
        soup = Insert(group, u"Soup");
        wide = Insert(group, u"An autumn feast in the orchards");
        SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)group);
        Pump();
    }
    bool HasBar() const { return (GetWindowLong(tree, GWL_STYLE) & WS_HSCROLL) != 0; }
    SCROLLINFO Bar() const {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        EXPECT_TRUE(GetScrollInfo(tree, SB_HORZ, &si));
        return si;
    }
    int Pos() const { return GetScrollPos(tree, SB_HORZ); }
    int MaxPos() const {
        const SCROLLINFO si = Bar();
        return si.nMax - (int)si.nPage + 1;
    }
    RECT Client() const {
        RECT rc;
        GetClientRect(tree, &rc);
        return rc;
    }
    void Scroll(UINT code, int thumb = 0) {
        SendMessage(tree, WM_HSCROLL, MAKEWPARAM(code, thumb), 0);
        Pump();
    }
    // Where an item's label starts in the content, whatever the scrolling.
    int LabelStart(HTREEITEM item) const { return ItemRect(item, true).left + Pos(); }
    // An item's own left edge in the content: the tree's at the first level, below it that of the
    // item's column (2 pixels of margin, then an indent a level).
    int ItemEdge(HTREEITEM item) const {
        return item == group ? 0 : 2 + (int)SendMessage(tree, TVM_GETINDENT, 0, 0);
    }
    // The bar on the screen: its row, the ends of its track and the thumb's, found by colour.
    struct BarPlace {
        int y, trackLeft, trackRight, thumbLeft, thumbRight;
    };
    BarPlace Place() const {
        RECT wr;
        GetWindowRect(tree, &wr);
        const int height = GetSystemMetrics(SM_CYHSCROLL);
        BarPlace p{wr.bottom - height / 2 - 1, wr.left + height, wr.right - height, -1, -1};
        const uint32_t track = Rgb(GetSysColor(COLOR_SCROLLBAR));
        for (int x = p.trackLeft; x < p.trackRight; ++x)
            if (Pixel(x, p.y) != track) {
                if (p.thumbLeft < 0) p.thumbLeft = x;
                p.thumbRight = x + 1;
            }
        return p;
    }
};

TEST_F(TreeSideways, AWideItemBringsTheBarWhoseActionsReachItsEnd) {
    Build();
    ASSERT_TRUE(HasBar());
    // The bar takes its height from the rows' room; the whole width stays theirs.
    EXPECT_EQ(Client().right, kW);
    EXPECT_EQ(Client().bottom, kH - GetSystemMetrics(SM_CYHSCROLL));
    const RECT label = ItemRect(wide, true);
    SCROLLINFO si = Bar();
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax + 1, label.right);  // the content ends with the widest label
    EXPECT_EQ((int)si.nPage, kW);
    EXPECT_EQ(si.nPos, 0);
    ASSERT_GT(MaxPos(), 0);

    Scroll(SB_LINERIGHT);
    const int line = Pos();
    EXPECT_GT(line, 0);
    EXPECT_LT(line, kW / 4);
    struct Step {
        UINT code;
        int thumb;
        int pos;  // -1: the highest
    } steps[] = {
        {SB_LINERIGHT, 0, 2 * line}, {SB_LINELEFT, 0, line}, {SB_LINELEFT, 0, 0},   {SB_LINELEFT, 0, 0},
        {SB_PAGERIGHT, 0, -1},       {SB_PAGELEFT, 0, 0},    {SB_THUMBTRACK, 7, 7}, {SB_THUMBPOSITION, 900, -1},
        {SB_LEFT, 0, 0},             {SB_RIGHT, 0, -1},
    };
    for (const Step& s : steps) {
        Scroll(s.code, s.thumb);
        const int want = s.pos < 0 ? MaxPos() : s.pos;
        EXPECT_EQ(Pos(), want) << "code " << s.code;
        // The rows move with the bar.
        EXPECT_EQ(ItemRect(wide, true).left, label.left - want);
    }
    // At the end the label's end is at the right edge, drawn in the highlight once selected.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)wide);
    SetFocus(tree);
    Scroll(SB_RIGHT);
    const RECT end = ItemRect(wide, true);
    EXPECT_EQ(end.right, kW);
    EXPECT_EQ(TreePixel(kW - 1, end.top + 1), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    // Hit-testing follows: the end of the label is the label.
    TVHITTESTINFO info{};
    info.pt = POINT{kW - 2, (end.top + end.bottom) / 2};
    EXPECT_EQ((HTREEITEM)SendMessage(tree, TVM_HITTEST, 0, (LPARAM)&info), wide);
    EXPECT_EQ(info.flags, (UINT)TVHT_ONITEMLABEL);

    // The dump tells the sideways position and range.
    si = Bar();
    EXPECT_EQ(Describe().substr(0, Describe().find('\n') + 1),
              "  hscroll pos=" + std::to_string(si.nPos) + " range=0.." + std::to_string(si.nMax) +
                  " page=" + std::to_string(kW) + "\n");

    // Without the wide item there is no bar, no sideways offset and no such line.
    SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)wide);
    Pump();
    EXPECT_FALSE(HasBar());
    EXPECT_EQ(Client().bottom, kH);
    EXPECT_EQ(LabelStart(soup), ItemRect(soup, true).left);
    EXPECT_EQ(Describe().find("hscroll"), std::string::npos);
}

TEST_F(TreeSideways, ThePointerWorksTheBarArrowsTrackAndThumb) {
    Build();
    SetFocus(tree);
    Pump();
    s_notes.clear();
    auto tap = [](int x, int y) {
        DevicePointer(WM_LBUTTONDOWN, x, y);
        DevicePointer(WM_LBUTTONUP, x, y);
    };
    BarPlace p = Place();
    ASSERT_GT(p.thumbLeft, p.trackLeft - 1);
    ASSERT_LT(p.thumbRight, p.trackRight);
    const int height = GetSystemMetrics(SM_CYHSCROLL);

    tap(p.trackRight + height / 2, p.y);  // the right arrow: a line
    Pump();
    const int line = Pos();
    EXPECT_GT(line, 0);
    tap(p.trackLeft - height / 2, p.y);  // the left arrow
    Pump();
    EXPECT_EQ(Pos(), 0);
    tap(p.trackRight - 2, p.y);  // the track beyond the thumb: a page, to the end here
    Pump();
    EXPECT_EQ(Pos(), MaxPos());
    p = Place();
    EXPECT_EQ(p.thumbRight, p.trackRight);  // the thumb drawn at the end

    // Dragging the thumb to the left end and back to the right end.
    const int grab = (p.thumbLeft + p.thumbRight) / 2;
    DevicePointer(WM_LBUTTONDOWN, grab, p.y);
    DevicePointer(WM_MOUSEMOVE, grab - 200, p.y);
    DevicePointer(WM_LBUTTONUP, grab - 200, p.y);
    Pump();
    EXPECT_EQ(Pos(), 0);
    p = Place();
    EXPECT_EQ(p.thumbLeft, p.trackLeft);
    DevicePointer(WM_LBUTTONDOWN, (p.thumbLeft + p.thumbRight) / 2, p.y);
    DevicePointer(WM_MOUSEMOVE, p.trackRight + 50, p.y + 30);
    DevicePointer(WM_LBUTTONUP, p.trackRight + 50, p.y + 30);
    Pump();
    EXPECT_EQ(Pos(), MaxPos());
    EXPECT_EQ(ItemRect(wide, true).right, kW);
    // The bar is no part of the rows: none of this was a tap on the tree.
    for (const Note& n : s_notes) EXPECT_NE(n.code, NM_CLICK);
}

TEST_F(TreeSideways, SelectingBringsTheItemsStartIntoViewSideways) {
    Build();
    enum From { Zero, Near, Inside, End };  // where the view stands before the selection
    enum To { Stays, Edge };                // where it stands after
    struct Case {
        const char* name;
        From from;
        HTREEITEM TreeSideways::*item;
        To to;
    } cases[] = {
        {"a wide label whose start shows stays", Zero, &TreeSideways::wide, Stays},
        {"a wide label whose item's edge shows stays", Near, &TreeSideways::wide, Stays},
        {"a wide label scrolled past its item's edge: back to the edge", Inside, &TreeSideways::wide, Edge},
        {"a wide label scrolled to its end: back to the edge", End, &TreeSideways::wide, Edge},
        {"a short label in view stays", Zero, &TreeSideways::soup, Stays},
        {"a short label left of the view", End, &TreeSideways::soup, Edge},
        {"a shallower label left of the view", Inside, &TreeSideways::group, Edge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, 0);
        const int from = c.from == Zero ? 0 : c.from == Near ? 10 : c.from == End ? MaxPos() : LabelStart(wide) + 10;
        Scroll(SB_THUMBPOSITION, from);
        ASSERT_EQ(Pos(), from);
        HTREEITEM item = this->*c.item;
        ASSERT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item));
        EXPECT_EQ(Pos(), c.to == Stays ? from : ItemEdge(item));
        // The item's start shows: its edge and the first letters of its label.
        EXPECT_LE(Pos(), ItemEdge(item));
        const RECT label = ItemRect(item, true);
        EXPECT_GE(label.left, 0);
        EXPECT_LE(label.left + 20, kW);
    }

    // Keys keep their tree meaning and the view follows the caret they move.
    SetFocus(tree);
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)soup);
    Scroll(SB_RIGHT);
    Key(VK_DOWN);
    EXPECT_EQ(Caret(), wide);
    EXPECT_EQ(Pos(), ItemEdge(wide));
    Key(VK_RIGHT);  // a leaf: nothing moves
    EXPECT_EQ(Caret(), wide);
    EXPECT_EQ(Pos(), ItemEdge(wide));
    Key(VK_LEFT);  // to the parent, whose start comes into view
    EXPECT_EQ(Caret(), group);
    EXPECT_EQ(Pos(), ItemEdge(group));
    Key(VK_LEFT);  // folds it: the wide label is gone, and so is the bar
    EXPECT_EQ(State(group) & TVIS_EXPANDED, 0u);
    EXPECT_FALSE(HasBar());
    EXPECT_EQ(Pos(), 0);
}

TEST_F(TreeSideways, BothBarsTogetherLeaveEveryRowAndLabelReachable) {
    Build();
    std::vector<HTREEITEM> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(Insert(group, u"row"));
    Pump();
    ASSERT_TRUE(HasBar());
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(Client().right, kW - bar);
    EXPECT_EQ(Client().bottom, kH - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ((int)Bar().nPage, kW - bar);
    SendMessage(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)rows.back());
    EXPECT_LE(ItemRect(rows.back(), false).bottom, Client().bottom);
    Scroll(SB_RIGHT);
    EXPECT_EQ(ItemRect(wide, true).right, Client().right);
    // The square where the bars meet is the bars' face, not the rows'.
    RECT wr;
    GetWindowRect(tree, &wr);
    EXPECT_EQ(Pixel(wr.right - 2, wr.bottom - 2), Rgb(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(TreeSideways, ANewSizeKeepsTheCaretRowWholeInViewWhenItWasBefore) {
    enum Selected { Last, Second, LastScrolledAway, None };
    struct Case {
        const char* name;
        SIZE from, to;
        Selected caret;
        bool scrolls;  // whether the first row shown changes
    } cases[] = {
        {"shorter: the caret stays whole at the bottom", {kW, kH}, {kW, 60}, Last, true},
        {"narrower: the sideways bar comes, the caret stays above it", {400, kH}, {kW, kH}, Last, true},
        {"a caret in the rows left needs no scroll", {kW, kH}, {kW, 60}, Second, false},
        {"a caret out of view before stays out", {kW, kH}, {kW, 60}, LastScrolledAway, false},
        {"no caret: nothing moves", {kW, kH}, {kW, 60}, None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        std::vector<HTREEITEM> rows{group, soup, wide};
        for (int i = 0; i < 8; ++i) rows.push_back(Insert(group, u"row"));
        MoveWindow(tree, 10, 20, c.from.cx, c.from.cy, TRUE);
        Pump();
        HTREEITEM caret = c.caret == None ? nullptr : c.caret == Second ? rows[1] : rows.back();
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)caret);
        if (c.caret == LastScrolledAway) SendMessage(tree, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        const HTREEITEM firstBefore = Next(nullptr, TVGN_FIRSTVISIBLE);
        s_notes.clear();
        MoveWindow(tree, 10, 20, c.to.cx, c.to.cy, TRUE);
        Pump();
        ASSERT_EQ(Client().bottom, c.to.cy - GetSystemMetrics(SM_CYHSCROLL));
        EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE) != firstBefore, c.scrolls);
        EXPECT_EQ(Caret(), caret);
        if (c.caret == Last || c.caret == Second) {
            const RECT row = ItemRect(caret, false);
            EXPECT_GE(row.top, 0);
            EXPECT_LE(row.bottom, Client().bottom);
            // The least scroll: the caret's row is the last one whole in view.
            if (c.scrolls) {
                EXPECT_GT(row.bottom + row.bottom - row.top, Client().bottom);
            }
            // Its label reads as after a selection: as much of it as the view can hold.
            const RECT label = ItemRect(caret, true);
            const int shown = std::min(label.right, Client().right) - std::max((int)label.left, 0);
            EXPECT_EQ(shown, std::min((int)(label.right - label.left), (int)Client().right));
        }
        EXPECT_TRUE(s_notes.empty());  // the caret stays: nothing to tell
        DestroyWindow(parent);
    }
}

// The program's trees as each screen holds them, before and after a turn: a root with a long
// label, two groups, 16-pixel images and a title wider than the smallest tree. The tree opens at
// its left edge and its first focus keeps it there; selecting the title scrolls sideways only as
// far as shows the item's start, never past the item's own left edge, so the root's button and
// image stay in view whenever they can.
TEST_F(TreeSideways, ATreeOpensAtItsLeftEdgeAndASelectionShowsOnlyTheItemsStart) {
    const int indent = 19, margin = 2;
    for (const ScreenArea& c : kScreenAreas) {
        SCOPED_TRACE(c.screen);
        MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 20, c.width, c.height);
        HIMAGELIST images = ImageList_Create(16, 16, ILC_MASK, 0, 1);
        for (uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFF00FFu}) {
            HICON icon = SolidIcon(16, 16, 0xFF000000u | colour, true);
            ImageList_AddIcon(images, icon);
            DestroyIcon(icon);
        }
        SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, (LPARAM)images);
        HTREEITEM root = Insert(TVI_ROOT, u"Recommended Restaurants", 0, 0);
        HTREEITEM regional = Insert(root, u"Regional Food", 2, 2);
        for (const char16_t* name : {u"Pelvira", u"Tovaldi", u"Orvela"}) Insert(regional, name, 3, 3);
        HTREEITEM typical = Insert(root, u"Typical Meal", 2, 2);
        Insert(typical, u"Sunday lunch", 3, 3);
        wide = Insert(typical, u"An autumn feast in the orchards", 3, 3);
        for (HTREEITEM item : {regional, typical, root}) SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)item);
        Pump();
        const int wideEdge = margin + 2 * indent;  // the title's column, at the third level
        EXPECT_EQ(Pos(), 0) << "fresh";

        SetFocus(tree);
        Pump();
        EXPECT_EQ(Caret(), root);
        EXPECT_EQ(Pos(), 0) << "first focus";

        for (int i = 0; i < 10 && Caret() != wide; ++i) Key(VK_DOWN);
        ASSERT_EQ(Caret(), wide);
        EXPECT_EQ(Pos(), 0) << "the title's start shows without scrolling";
        EXPECT_GE(ButtonX(root), 0) << "the root's button in view";

        // Scrolled to the end, the title's start comes back, as far as its own edge at most.
        Scroll(SB_RIGHT);
        Key(VK_UP);
        Key(VK_DOWN);
        ASSERT_EQ(Caret(), wide);
        EXPECT_EQ(Pos(), HasBar() ? std::min(MaxPos(), wideEdge) : 0) << "back from the end";
        const int before = Pos();

        MoveWindow(tree, 0, 20, c.turnedWidth, c.turnedHeight, TRUE);
        Pump();
        EXPECT_LE(Pos(), std::min(before, wideEdge)) << "turned";
        const RECT row = ItemRect(wide, false), label = ItemRect(wide, true);
        EXPECT_GE(row.top, 0) << "turned";
        EXPECT_LE(row.bottom, Client().bottom) << "turned";
        EXPECT_GE(label.left, 0) << "turned";
        EXPECT_LE(label.left + 20, Client().right) << "turned";
        DestroyWindow(parent);
        ImageList_Destroy(images);
    }
}

// The sideways range is the end of the widest label shown, whatever comes and goes: items
// inserted, deleted and relabelled, groups folded and unfolded, another font.
TEST_F(TreeSideways, TheSidewaysRangeFollowsTheWidestLabelShown) {
    Build();
    HTREEITEM other = Insert(TVI_ROOT, u"Drinks");
    HTREEITEM tea = Insert(other, u"Tea");
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)other);
    HFONT big = nullptr;
    auto relabel = [this](HTREEITEM item, const char16_t* text) {
        TVITEM tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = const_cast<LPWSTR>(text);
        SendMessage(tree, TVM_SETITEM, 0, (LPARAM)&tv);
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"built", [] {}},
        {"a wider label inserted", [&] { Insert(other, u"A pot of mountain tea with honey and lemon, please"); }},
        {"the widest deleted", [&] { SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)Next(tea, TVGN_NEXT)); }},
        {"the widest relabelled shorter", [&] { relabel(wide, u"Feast"); }},
        {"a short one relabelled wider", [&] { relabel(tea, u"Tea from the hills above the lake, in a glass"); }},
        {"its group folded", [&] { SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)other); }},
        {"a label inserted into the folded group", [&] { Insert(other, u"Lemonade of the orchards of the south"); }},
        {"the group unfolded", [&] { SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)other); }},
        {"a bigger font", [&] {
             LOGFONT lf{};
             lf.lfHeight = -20;
             big = CreateFontIndirect(&lf);
             SendMessage(tree, WM_SETFONT, (WPARAM)big, TRUE);
         }},
        {"a group deleted with its rows", [&] { SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)other); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        Pump();
        int widest = 0;
        for (HTREEITEM item = Next(nullptr, TVGN_ROOT); item; item = Next(item, TVGN_NEXTVISIBLE))
            widest = std::max(widest, (int)ItemRect(item, true).right + Pos());
        if (widest > Client().right) {
            ASSERT_TRUE(HasBar());
            EXPECT_EQ(Bar().nMax + 1, widest);
        } else {
            EXPECT_FALSE(HasBar());
        }
    }
    DestroyWindow(tree);
    DeleteObject(big);
}

TEST_F(TreeSideways, WithoutSidewaysScrollingAWideLabelIsCut) {
    Build(TVS_NOHSCROLL);
    EXPECT_FALSE(HasBar());
    EXPECT_EQ(Client().bottom, kH);
    const RECT label = ItemRect(wide, true);
    EXPECT_GT(label.right, kW);
    Scroll(SB_RIGHT);
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)wide);
    EXPECT_EQ(ItemRect(wide, true).left, label.left);
    EXPECT_EQ(Describe().find("hscroll"), std::string::npos);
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
