// The items of a tree on their own: the count of rows, the widest row and the walk from row to
// row, as kept through every kind of change, checked against the rows counted afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TreeItems.h"

namespace {

typedef _TREEITEM Item;

// A row's end as a view would lay it out: indented by depth, as wide as its text.
int FakeRowEnd(const Item* item) { return 10 + TreeItems::Depth(item) * 19 + (int)item->text.size() * 6; }

class TreeItemsTest : public ::testing::Test {
protected:
    TreeItems items{FakeRowEnd};

    Item* Add(Item* parent, const std::u16string& text, bool expanded = false, HTREEITEM after = TVI_LAST) {
        TVITEM tv{};
        tv.mask = TVIF_TEXT | TVIF_STATE;
        tv.pszText = const_cast<LPWSTR>(text.c_str());
        tv.state = expanded ? TVIS_EXPANDED : 0;
        tv.stateMask = TVIS_EXPANDED;
        return items.Insert(parent ? parent : items.Root(), after, tv);
    }

    // The count, the widest and the walks in both directions agree with the rows counted afresh.
    void ExpectKeptAsCounted(const std::string& when) {
        SCOPED_TRACE(when);
        const std::vector<Item*> rows = items.Rows();
        EXPECT_EQ(items.ShownRows(), (int)rows.size());
        int widest = 0;
        for (const Item* row : rows) widest = std::max(widest, FakeRowEnd(row));
        EXPECT_EQ(items.Widest(), widest);
        std::vector<Item*> down, up;
        for (Item* row = rows.empty() ? nullptr : rows.front(); row; row = items.NextShown(row)) down.push_back(row);
        for (Item* row = items.LastShown(); row; row = items.PrevShown(row)) up.push_back(row);
        std::reverse(up.begin(), up.end());
        EXPECT_EQ(down, rows);
        EXPECT_EQ(up, rows);
    }
};

TEST_F(TreeItemsTest, EachKindOfChangeMovesTheRowsThatAppearOrDisappear) {
    Item* top = Add(nullptr, u"Recommended", true);
    Item* food = Add(top, u"Regional food", true);
    Item* meals = Add(top, u"Typical meals");  // folded
    for (int i = 0; i < 3; ++i) Add(food, u"Dish " + std::u16string(1, u'A' + i));
    Item* deep = Add(meals, u"Sunday lunch", true);
    Add(deep, u"A very long course indeed");  // under a folded item: no row
    ExpectKeptAsCounted("filled");
    EXPECT_EQ(items.ShownRows(), 6);
    const int widestFolded = items.Widest();

    items.SetExpanded(meals, true);  // its child comes, and the grandchild under the expanded child
    EXPECT_EQ(items.ShownRows(), 8);
    EXPECT_GT(items.Widest(), widestFolded);
    ExpectKeptAsCounted("unfolded");

    items.SetExpanded(top, false);  // everything under the top goes
    EXPECT_EQ(items.ShownRows(), 1);
    ExpectKeptAsCounted("top folded");
    items.SetExpanded(food, false);  // hidden already: nothing moves
    EXPECT_EQ(items.ShownRows(), 1);
    items.SetExpanded(top, true);
    EXPECT_EQ(items.ShownRows(), 5);
    ExpectKeptAsCounted("top unfolded, food folded");

    // Relabelled: the widest follows, up and down.
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    std::u16string longer = u"Regional food of the whole country and the islands";
    tv.pszText = longer.data();
    items.SetFields(food, tv);
    EXPECT_EQ(items.Widest(), FakeRowEnd(food));
    ExpectKeptAsCounted("relabelled longer");
    tv.pszText = nullptr;
    items.SetFields(food, tv);
    ExpectKeptAsCounted("relabelled empty");
    // The fold state set with the fields.
    tv.mask = TVIF_STATE;
    tv.state = TVIS_EXPANDED;
    tv.stateMask = TVIS_EXPANDED;
    items.SetFields(food, tv);
    EXPECT_EQ(items.ShownRows(), 8);
    ExpectKeptAsCounted("unfolded by its fields");

    // A whole subtree deleted, rows and all; a hidden one takes none.
    items.SetExpanded(deep, false);
    ExpectKeptAsCounted("deep folded");
    items.Delete(deep);
    EXPECT_EQ(items.ShownRows(), 6);
    EXPECT_EQ(items.Count(), 6u);
    ExpectKeptAsCounted("subtree deleted");
    items.Delete(food);
    EXPECT_EQ(items.ShownRows(), 2);
    ExpectKeptAsCounted("unfolded subtree deleted");

    items.DeleteAll();
    EXPECT_EQ(items.ShownRows(), 0);
    EXPECT_EQ(items.Count(), 0u);
    EXPECT_EQ(items.LastShown(), nullptr);
    ExpectKeptAsCounted("emptied");
}

TEST_F(TreeItemsTest, ExpandingTheAncestorsShowsEveryRowUnderThem) {
    Item* a = Add(nullptr, u"A");
    Item* b = Add(a, u"B", true);
    Item* c = Add(b, u"C");
    Item* d = Add(c, u"D");
    Add(b, u"B2");
    Add(nullptr, u"Z");
    EXPECT_EQ(items.ShownRows(), 2);
    EXPECT_TRUE(items.ExpandAncestors(d));
    EXPECT_TRUE(a->expanded && c->expanded);
    EXPECT_EQ(items.ShownRows(), 6);
    ExpectKeptAsCounted("ancestors expanded");
    EXPECT_FALSE(items.ExpandAncestors(d));  // nothing left to unfold
    EXPECT_FALSE(items.ExpandAncestors(a));  // a top-level item has none
}

TEST_F(TreeItemsTest, RandomChangesKeepTheCountsAsARecountFindsThem) {
    std::mt19937 random(20261217);
    std::vector<Item*> all;  // the items that exist
    auto pick = [&]() { return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)]; };
    auto gone = [&](Item* item) {
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](Item* i) { return i == item || TreeItems::IsAncestor(item, i); }),
                  all.end());
    };
    for (int step = 0; step < 2000; ++step) {
        const int what = std::uniform_int_distribution<int>(0, 99)(random);
        const std::u16string text(std::uniform_int_distribution<size_t>(0, 30)(random), u'x');
        std::string done;
        if (all.empty() || what < 45) {
            Item* parent = all.empty() || what % 5 == 0 ? nullptr : pick();
            HTREEITEM after = what % 3 == 0 ? TVI_FIRST : TVI_LAST;
            if (what % 7 == 0 && parent && parent->firstChild) after = parent->firstChild;
            all.push_back(Add(parent, text, what % 2 == 0, after));
            done = "insert";
        } else if (what < 55) {
            Item* item = pick();
            gone(item);
            items.Delete(item);
            done = "delete";
        } else if (what < 80) {
            Item* item = pick();
            items.SetExpanded(item, !item->expanded);
            done = "fold or unfold";
        } else if (what < 92) {
            TVITEM tv{};
            tv.mask = TVIF_TEXT | (what % 2 ? TVIF_STATE : 0);
            tv.pszText = const_cast<LPWSTR>(text.c_str());
            tv.state = what % 4 == 1 ? TVIS_EXPANDED : 0;
            tv.stateMask = TVIS_EXPANDED;
            items.SetFields(pick(), tv);
            done = "set fields";
        } else if (what < 99) {
            items.ExpandAncestors(pick());
            done = "expand ancestors";
        } else {
            items.DeleteAll();
            all.clear();
            done = "delete all";
        }
        ExpectKeptAsCounted("step " + std::to_string(step) + ": " + done);
        if (HasFailure()) return;
    }
}

}  // namespace
