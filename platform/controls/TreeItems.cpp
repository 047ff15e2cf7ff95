// The items of a tree view and the rows they make.
#include "TreeItems.h"

#include <algorithm>

namespace {

typedef _TREEITEM Item;

// Copies only the fields named in the mask; new text resets textWidth to -1 (not yet measured), a
// null pszText becomes empty, and expansion changes only when stateMask includes TVIS_EXPANDED.
void Assign(Item& item, const TVITEM& in) {
    if (in.mask & TVIF_TEXT) {
        item.text = in.pszText ? std::u16string(in.pszText) : std::u16string();
        item.textWidth = -1;
    }
    if (in.mask & TVIF_IMAGE) item.image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE) item.selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM) item.lParam = in.lParam;
    if ((in.mask & TVIF_STATE) && (in.stateMask & TVIS_EXPANDED))
        item.expanded = (in.state & TVIS_EXPANDED) != 0;
}

// Fixes the siblings' links and the parent's first and last child; the item's own links are left
// as they are, so FreeSubtree can still walk its children.
void Unlink(Item* item) {
    Item* parent = item->parent;
    if (item->prev) item->prev->next = item->next;
    else parent->firstChild = item->next;
    if (item->next) item->next->prev = item->prev;
    else parent->lastChild = item->prev;
}

// The item's row and, while it is expanded, the rows under it: what a change to the item adds to
// the rows or takes from them.
template <class Visit>
void ForRowsOf(const Item* item, Visit visit) {
    visit(item);
    if (item->expanded)
        for (const Item* c = item->firstChild; c; c = c->next) ForRowsOf(c, visit);
}

// Lists rows in display order: each child, followed by its rows when it is expanded; the parent
// itself is not included.
void CollectRows(const Item* parent, std::vector<Item*>& rows) {
    for (Item* c = parent->firstChild; c; c = c->next) {
        rows.push_back(c);
        if (c->expanded) CollectRows(c, rows);
    }
}

// The last row under an expanded item, or the item itself.
Item* LastRowOf(Item* item) {
    while (item->expanded && item->lastChild) item = item->lastChild;
    return item;
}

}  // namespace

// The root is always expanded, so its children are the top-level rows; IsShown and Depth stop at
// the root, the item with no parent.
TreeItems::TreeItems(RowEnd rowEnd) : m_rowEnd(std::move(rowEnd)) { m_root.expanded = true; }

TreeItems::~TreeItems() { DeleteAll(); }

TreeItems::Item* TreeItems::Insert(Item* parent, HTREEITEM after, const TVITEM& fields) {
    // The parent must be the root or an item that Valid accepts; otherwise nothing is allocated
    // and the result is null.
    if (parent != &m_root && !Valid(parent)) return nullptr;
    Item* item = new Item;
    Assign(*item, fields);
    item->parent = parent;
    if (after == TVI_FIRST) {
        after = nullptr;
    } else if (after == TVI_LAST || !Valid(after) || after->parent != parent) {
        // TVI_LAST, a handle Valid rejects, or an item under another parent all put the new item
        // last.
        after = parent->lastChild;  // anything else goes last
    }
    item->prev = after;
    // With no `after`, the item goes in front of the current first child.
    item->next = after ? after->next : parent->firstChild;
    if (item->next) item->next->prev = item;
    else parent->lastChild = item;
    if (after) after->next = item;
    else parent->firstChild = item;
    m_items.insert(item);
    // The rows are counted only after linking, so IsShown sees the item in its place.
    RowsArrive(item);
    return item;
}

// Frees the children first, saving each `next` before its node is freed; it neither unlinks nor
// updates the row count.
void TreeItems::FreeSubtree(Item* item) {
    for (Item* c = item->firstChild; c;) {
        Item* next = c->next;
        FreeSubtree(c);
        c = next;
    }
    m_items.erase(item);
    delete item;
}

void TreeItems::Delete(Item* item) {
    // Rows are removed before unlinking, because RowsLeave needs the parent chain to tell whether
    // they are shown.
    RowsLeave(item);
    Unlink(item);
    FreeSubtree(item);
}

void TreeItems::DeleteAll() {
    // Frees without per-row accounting, then resets the count to 0 and marks the widest
    // unmeasured.
    for (Item* c = m_root.firstChild; c;) {
        Item* next = c->next;
        FreeSubtree(c);
        c = next;
    }
    m_root.firstChild = m_root.lastChild = nullptr;
    m_shown = 0;
    m_widest = -1;
}

void TreeItems::SetFields(Item* item, const TVITEM& in) {
    // Taking the rows out and putting them back lets the count and the widest see both the old and
    // the new widths.
    RowsLeave(item);
    Assign(*item, in);
    RowsArrive(item);
}

void TreeItems::SetExpanded(Item* item, bool expanded) {
    RowsLeave(item);
    item->expanded = expanded;
    RowsArrive(item);
}

bool TreeItems::ExpandAncestors(Item* item) {
    bool changed = false;
    // Walks up to, but not including, the root, expanding each collapsed ancestor on the way.
    for (Item* p = item->parent; p && p->parent; p = p->parent)
        if (!p->expanded) {
            SetExpanded(p, true);
            changed = true;
        }
    if (changed) m_widest = -1;
    return changed;
}

int TreeItems::Widest() const {
    // -1 means unmeasured; the width is then measured over all current rows with the row-end
    // callback and cached until a change marks it unknown again.
    if (m_widest < 0) {
        m_widest = 0;
        for (const Item* item : Rows()) m_widest = std::max(m_widest, m_rowEnd(item));
    }
    return m_widest;
}

// When one of the rows that go may be the widest, the width is measured again.
void TreeItems::RowsLeave(const Item* item) {
    // A hidden item contributes no rows.
    if (!IsShown(item)) return;
    ForRowsOf(item, [&](const Item* row) {
        --m_shown;
        // A leaving row that ends at or beyond the widest may have been the widest one, so the
        // width is marked unknown rather than guessed.
        if (m_widest >= 0 && m_rowEnd(row) >= m_widest) m_widest = -1;
    });
}

// The widest takes the rows that came in.
void TreeItems::RowsArrive(const Item* item) {
    if (!IsShown(item)) return;
    ForRowsOf(item, [&](const Item* row) {
        ++m_shown;
        // A known width can only grow here; an unknown one stays unknown until Widest measures it.
        if (m_widest >= 0) m_widest = std::max(m_widest, m_rowEnd(row));
    });
}

// True when every ancestor below the root is expanded; the item's own expansion does not matter.
bool TreeItems::IsShown(const Item* item) {
    for (const Item* p = item->parent; p && p->parent; p = p->parent)
        if (!p->expanded) return false;
    return true;
}

int TreeItems::Depth(const Item* item) {
    int depth = 0;
    // Top-level items have depth 0.
    for (const Item* p = item->parent; p && p->parent; p = p->parent) ++depth;
    return depth;
}

// Strict ancestry: an item is not its own ancestor, and a null item has none.
bool TreeItems::IsAncestor(const Item* ancestor, const Item* item) {
    for (const Item* p = item ? item->parent : nullptr; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

TreeItems::Item* TreeItems::NextShown(const Item* item) const {
    // The first child if expanded; otherwise the next sibling of the item or of its nearest
    // ancestor that has one, and null after the last row.
    if (item->expanded && item->firstChild) return item->firstChild;
    for (const Item* p = item; p && p != &m_root; p = p->parent)
        if (p->next) return p->next;
    return nullptr;
}

TreeItems::Item* TreeItems::PrevShown(const Item* item) const {
    // The previous sibling's last shown row, otherwise the parent; the first top-level item gives
    // null.
    if (item->prev) return LastRowOf(item->prev);
    return item->parent != &m_root ? item->parent : nullptr;
}

TreeItems::Item* TreeItems::LastShown() const { return m_root.lastChild ? LastRowOf(m_root.lastChild) : nullptr; }

std::vector<TreeItems::Item*> TreeItems::Rows() const {
    std::vector<Item*> rows;
    CollectRows(&m_root, rows);
    return rows;
}
