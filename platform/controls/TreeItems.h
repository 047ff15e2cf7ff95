// The items of a tree view: linked lists of siblings under an invisible root, with their fields
// and fold states, and what the view needs of them kept as they change. The rows are the items
// whose ancestors are all expanded, in order; the items keep how many there are and how wide the
// widest is (the right end of its label, measured by the view), so that neither is counted again
// over the whole tree when one item comes, goes, folds or is relabelled.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "TreeView.h"

struct _TREEITEM {
    _TREEITEM* parent = nullptr;
    _TREEITEM* firstChild = nullptr;
    _TREEITEM* lastChild = nullptr;
    _TREEITEM* prev = nullptr;
    _TREEITEM* next = nullptr;
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    LPARAM lParam = 0;
    bool expanded = false;
    mutable int textWidth = -1;  // the text's extent in the tree's font; -1 until measured
};

class TreeItems {
public:
    typedef _TREEITEM Item;
    // The right end of an item's row in content coordinates, as the view lays it out.
    using RowEnd = std::function<int(const Item* item)>;

    explicit TreeItems(RowEnd rowEnd);
    ~TreeItems();
    TreeItems(const TreeItems&) = delete;
    TreeItems& operator=(const TreeItems&) = delete;

    // The invisible root above the top-level items: always expanded.
    Item* Root() { return &m_root; }
    const Item* Root() const { return &m_root; }
    // Whether `h` is one of the items (the root is none).
    bool Valid(HTREEITEM h) const { return h && m_items.count(h) != 0; }
    size_t Count() const { return m_items.size(); }
    const std::unordered_set<Item*>& All() const { return m_items; }

    // A new item with the fields of `fields`, under `parent` (the root or an item), after `after`:
    // TVI_FIRST first, a child of `parent` after it, anything else last. Null when `parent` is not
    // the root nor an item.
    Item* Insert(Item* parent, HTREEITEM after, const TVITEM& fields);
    // Deletes the item and everything under it.
    void Delete(Item* item);
    void DeleteAll();
    // Sets the fields of `in` (text, images, value, fold state) that its mask names.
    void SetFields(Item* item, const TVITEM& in);
    // Folds or unfolds. An item without children keeps the state all the same.
    void SetExpanded(Item* item, bool expanded);
    // Unfolds every folded ancestor; true when one was.
    bool ExpandAncestors(Item* item);

    // How many rows there are.
    int ShownRows() const { return m_shown; }
    // The right end of the widest row, 0 without rows; measured over every row only when what was
    // kept no longer holds.
    int Widest() const;
    // The rows' ends are to be measured again (the view's font or images changed).
    void ForgetWidest() { m_widest = -1; }

    // Whether the item is a row: all its ancestors are expanded.
    static bool IsShown(const Item* item);
    static int Depth(const Item* item);
    static bool IsAncestor(const Item* ancestor, const Item* item);
    // The row after and before a row, and the last row; null where there is none.
    Item* NextShown(const Item* item) const;
    Item* PrevShown(const Item* item) const;
    Item* LastShown() const;
    // The rows, top to bottom.
    std::vector<Item*> Rows() const;

private:
    // Before an item's rows go (deleted, folded, or changed) and after they came (inserted,
    // unfolded, or changed): the count and the widest follow.
    void RowsLeave(const Item* item);
    void RowsArrive(const Item* item);
    void FreeSubtree(Item* item);

    Item m_root;
    std::unordered_set<Item*> m_items;
    RowEnd m_rowEnd;
    int m_shown = 0;
    // The right end of the widest row, kept as rows come and go; -1 until measured again.
    mutable int m_widest = -1;
};
