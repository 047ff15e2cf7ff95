// The tree view's window: the rows of its items (TreeItems) laid out, painted, scrolled by whole
// rows and sideways by pixels, and moved through by keys and pointer.
#include "TreeView.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../core/CoreHost.h"
#include "ControlShared.h"
#include "Dialog.h"
#include "ScrollState.h"
#include "TreeItems.h"

namespace {

typedef _TREEITEM Item;

constexpr int kIndent = 19;     // one level of indentation
constexpr int kLeft = 2;        // margin before the first column
constexpr int kButtonHalf = 4;  // the +/- box is 9 x 9
constexpr int kImageGap = 3;    // between the image and the text
constexpr int kTextPad = 2;     // highlight beyond the text on each side
constexpr int kFirstLetters = 4;  // average characters of a label that a selection shows

// Posted by the tree to itself when it gets the focus without a caret.
constexpr UINT kFocusCaret = TV_FIRST + 0xF0;

struct Tree;
int RowEnd(const Tree& t, const Item* item);

struct Tree {
    HWND hwnd = nullptr;
    // The items, with the count of rows and the widest row's end kept as they change.
    TreeItems items{[this](const Item* item) { return RowEnd(*this, item); }};
    Item* caret = nullptr;
    // By rows (the first row shown) and sideways by pixels (the content's x at the left edge of
    // the client area).
    ScrollState scroll;
    HIMAGELIST images = nullptr;
    HFONT font = nullptr;
    // A memory DC holding the font, kept for measuring the font and the labels: a window's DC
    // would work out its visible region for every label of a fill.
    HDC measure = nullptr;
    int itemHeight = 16;
    int charWidth = 6;  // the average character: a line of the horizontal bar
    bool focused = false;
    // A tap in progress: the item under it, where it began, and whether the pointer has gone
    // further than the drag distance since (then it is no click).
    bool tapping = false;
    Item* tapItem = nullptr;
    POINT tapStart{0, 0};
    bool dragged = false;
};

Tree* TreeOf(HWND hwnd) { return (Tree*)GetWindowLongPtr(hwnd, 0); }

DWORD StyleOf(const Tree& t) { return (DWORD)GetWindowLong(t.hwnd, GWL_STYLE); }

bool Valid(const Tree& t, HTREEITEM h) { return t.items.Valid(h); }

bool IsAncestor(const Item* ancestor, const Item* item) { return TreeItems::IsAncestor(ancestor, item); }

bool IsVisible(const Item* item) { return TreeItems::IsShown(item); }

const Item* Root(const Tree& t) { return t.items.Root(); }

// The rows: every item whose ancestors are all expanded, top to bottom.
std::vector<Item*> Rows(const Tree& t) { return t.items.Rows(); }

int RowOf(const std::vector<Item*>& rows, const Item* item) {
    auto it = std::find(rows.begin(), rows.end(), item);
    return it == rows.end() ? -1 : (int)(it - rows.begin());
}

int ClientHeight(const Tree& t) {
    RECT rc;
    GetClientRect(t.hwnd, &rc);
    return rc.bottom - rc.top;
}

int ClientWidth(const Tree& t) {
    RECT rc;
    GetClientRect(t.hwnd, &rc);
    return rc.right - rc.left;
}

// Rows that fit whole into the client area.
int PageRows(const Tree& t) { return std::max(ClientHeight(t) / t.itemHeight, 0); }

void ImageSize(const Tree& t, int& cx, int& cy) {
    cx = cy = 0;
    if (t.images && !ImageList_GetIconSize(t.images, &cx, &cy)) cx = cy = 0;
}

void UpdateItemHeight(Tree& t) {
    int height = 0;
    TEXTMETRIC tm{};
    if (t.measure && GetTextMetrics(t.measure, &tm)) {
        height = tm.tmHeight;
        t.charWidth = std::max((int)tm.tmAveCharWidth, 1);
    }
    int cx, cy;
    ImageSize(t, cx, cy);
    t.itemHeight = std::max({height, cy, 1}) + 2;
}

int Top(const Tree& t) { return t.scroll.vert.pos; }
int Left(const Tree& t) { return t.scroll.horz.pos; }

// The rows, and sideways the rows' widths (up to the right end of the widest label) unless the
// style forbids.
void MeasureScroll(const Tree& t, int bar, ScrollAxis& axis) {
    if (bar == SB_VERT) {
        axis.range = t.items.ShownRows();
        axis.page = PageRows(t);
    } else {
        axis.range = StyleOf(t) & TVS_NOHSCROLL ? 0 : t.items.Widest();
        axis.page = ClientWidth(t);
    }
}

void Redraw(Tree& t) {
    t.scroll.Update();
    InvalidateRect(t.hwnd, nullptr, TRUE);
}

// The start of an item in content coordinates: from its own left edge (that of its column, or
// of the tree at the first level) to the first letters of its label.
void StartSpan(const Tree& t, const Item* item, int* start, int* end);

// Expands the ancestors (without notifying) and scrolls the item's row into view, and sideways
// as little as shows its start: its button, its image and the first letters of its label. The
// rest of a long label is the horizontal bar's to show.
void EnsureVisible(Tree& t, Item* item) {
    if (t.items.ExpandAncestors(item)) Redraw(t);
    const int row = RowOf(Rows(t), item);
    const int top = t.scroll.vert.Into(row, row + 1);
    int left = Left(t);
    if (!(StyleOf(t) & TVS_NOHSCROLL)) {
        int start, end;
        StartSpan(t, item, &start, &end);
        left = t.scroll.horz.Into(start, end);
    }
    if (top != Top(t) || left != Left(t)) t.scroll.ScrollTo(top, left);
}

// A new size keeps the caret's row whole in view when it was before, scrolling as little as
// does it, and its start sideways as a selection does.
void Resized(Tree& t) {
    if (t.scroll.Updating()) return;  // a scroll bar shown or hidden while the bars are set
    const int row = t.caret && IsVisible(t.caret) ? RowOf(Rows(t), t.caret) : -1;
    if (t.scroll.Resized(SB_VERT, row, row + 1)) EnsureVisible(t, t.caret);
}

void FillItem(const Item* item, TVITEM& out) {
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    out.hItem = const_cast<Item*>(item);
    out.state = item && item->expanded ? TVIS_EXPANDED : 0;
    out.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
    out.iImage = item ? item->image : 0;
    out.iSelectedImage = item ? item->selectedImage : 0;
    out.lParam = item ? item->lParam : 0;
}

LRESULT Notify(Tree& t, NMHDR& hdr, UINT code) {
    hdr.hwndFrom = t.hwnd;
    hdr.idFrom = (UINT_PTR)GetDlgCtrlID(t.hwnd);
    hdr.code = code;
    HWND parent = GetParent(t.hwnd);
    return parent ? SendMessage(parent, WM_NOTIFY, hdr.idFrom, (LPARAM)&hdr) : 0;
}

// After a notification the parent may have destroyed the window or deleted items.
bool StillThere(HWND hwnd, Tree* t) { return IsWindow(hwnd) && TreeOf(hwnd) == t; }

// Moves the caret, with TVN_SELCHANGING (which may refuse) and TVN_SELCHANGED.
bool Select(Tree& t, Item* item, UINT action) {
    if (item == t.caret) {
        if (item) EnsureVisible(t, item);
        return true;
    }
    HWND hwnd = t.hwnd;
    Tree* self = &t;
    NMTREEVIEW nm{};
    nm.action = action;
    FillItem(t.caret, nm.itemOld);
    FillItem(item, nm.itemNew);
    nm.itemOld.state |= t.caret ? TVIS_SELECTED : 0;
    if (Notify(t, nm.hdr, TVN_SELCHANGING)) return false;
    if (!StillThere(hwnd, self) || (item && !Valid(t, item))) return false;
    Item* old = t.caret;
    t.caret = item;
    if (item) EnsureVisible(t, item);
    InvalidateRect(t.hwnd, nullptr, TRUE);
    NMTREEVIEW done{};
    done.action = action;
    FillItem(Valid(t, old) ? old : nullptr, done.itemOld);
    FillItem(item, done.itemNew);
    done.itemNew.state |= item ? TVIS_SELECTED : 0;
    Notify(t, done.hdr, TVN_SELCHANGED);
    return true;
}

// Folds or unfolds. A user's fold notifies (TVN_ITEMEXPANDING may refuse, TVN_ITEMEXPANDED
// follows); TVM_EXPAND does not. An item without children keeps the state all the same, so
// that it shows as expanded once it gets some.
bool Expand(Tree& t, Item* item, UINT code, bool byUser) {
    bool expand;
    switch (code & 3) {
    case TVE_EXPAND: expand = true; break;
    case TVE_COLLAPSE: expand = false; break;
    case TVE_TOGGLE: expand = !item->expanded; break;
    default: return false;
    }
    if (expand == item->expanded) return true;
    HWND hwnd = t.hwnd;
    Tree* self = &t;
    const UINT action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (byUser) {
        NMTREEVIEW nm{};
        nm.action = action;
        FillItem(item, nm.itemNew);
        if (Notify(t, nm.hdr, TVN_ITEMEXPANDING)) return false;
        if (!StillThere(hwnd, self) || !Valid(t, item)) return false;
    }
    t.items.SetExpanded(item, expand);
    Redraw(t);
    // The caret cannot stay hidden inside a folded item.
    if (!expand && IsAncestor(item, t.caret)) {
        Select(t, item, TVC_UNKNOWN);
        if (!StillThere(hwnd, self)) return true;
        if (IsAncestor(item, t.caret)) t.caret = item;  // the parent refused: it moves anyway
    }
    if (byUser && Valid(t, item)) {
        NMTREEVIEW nm{};
        nm.action = action;
        FillItem(item, nm.itemNew);
        Notify(t, nm.hdr, TVN_ITEMEXPANDED);
    }
    return true;
}

Item* Insert(Tree& t, const TVINSERTSTRUCT* is) {
    if (!is) return nullptr;
    Item* parent = (!is->hParent || is->hParent == TVI_ROOT) ? t.items.Root() : is->hParent;
    Item* item = t.items.Insert(parent, is->hInsertAfter, is->item);
    if (item && IsVisible(item)) Redraw(t);
    return item;
}

void DeleteAll(Tree& t) {
    t.items.DeleteAll();
    t.caret = nullptr;
    t.tapItem = nullptr;
    t.scroll.vert.pos = t.scroll.horz.pos = 0;
    Redraw(t);
}

bool Delete(Tree& t, Item* item) {
    if (!Valid(t, item)) return false;
    // A deleted caret passes to the next sibling, else the previous one, else the parent.
    Item* heir = nullptr;
    if (t.caret == item || IsAncestor(item, t.caret)) {
        heir = item->next ? item->next : item->prev ? item->prev : item->parent;
        if (heir == Root(t)) heir = nullptr;
        t.caret = nullptr;
    }
    if (t.tapItem == item || IsAncestor(item, t.tapItem)) t.tapItem = nullptr;
    t.items.Delete(item);
    Redraw(t);
    if (heir) Select(t, heir, TVC_UNKNOWN);
    return true;
}

Item* NextItem(const Tree& t, Item* item, UINT code) {
    const bool valid = Valid(t, item);
    switch (code) {
    case TVGN_ROOT: return Root(t)->firstChild;
    case TVGN_CARET: return t.caret;
    case TVGN_NEXT: return valid ? item->next : nullptr;
    case TVGN_PREVIOUS: return valid ? item->prev : nullptr;
    case TVGN_PARENT: return valid && item->parent != Root(t) ? item->parent : nullptr;
    case TVGN_CHILD:
        if (!item || item == TVI_ROOT) return Root(t)->firstChild;
        return valid ? item->firstChild : nullptr;
    case TVGN_FIRSTVISIBLE: {
        const std::vector<Item*> rows = Rows(t);
        return Top(t) < (int)rows.size() ? rows[(size_t)Top(t)] : nullptr;
    }
    case TVGN_LASTVISIBLE: return t.items.LastShown();
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE:
        if (!valid || !IsVisible(item)) return nullptr;
        return code == TVGN_NEXTVISIBLE ? t.items.NextShown(item) : t.items.PrevShown(item);
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry

struct RowLayout {
    int top, bottom, center;
    bool hasColumn;  // false at level 0
    int column;      // x of the item's connector column and button
    int imageX;
    int textX;
    int textRight;
};

bool RootLines(const Tree& t) {
    const DWORD style = StyleOf(t);
    return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
}

int LevelOf(const Tree& t, const Item* item) { return TreeItems::Depth(item) + (RootLines(t) ? 1 : 0); }

// The x of a level's connector column in client coordinates.
int ColumnX(const Tree& t, int level) { return kLeft + (level - 1) * kIndent + kIndent / 2 - Left(t); }

// The x where an item's text starts, in content coordinates.
int ContentTextX(const Tree& t, const Item* item) {
    int cx, cy;
    ImageSize(t, cx, cy);
    return kLeft + LevelOf(t, item) * kIndent + (cx ? cx + kImageGap : 0) + kTextPad;
}

// The text's extent, measured once with the tree's font (through `dc` when given, which holds
// that font, else through the tree's measuring DC) and kept until the text or the font changes.
int TextWidth(const Tree& t, HDC dc, const Item* item) {
    if (item->textWidth >= 0) return item->textWidth;
    if (item->text.empty()) return item->textWidth = 0;
    HDC use = dc ? dc : t.measure;
    if (!use) return 0;
    SIZE extent{};
    if (GetTextExtentPoint32(use, item->text.c_str(), (int)item->text.size(), &extent)) item->textWidth = (int)extent.cx;
    return std::max(item->textWidth, 0);
}

// Makes the measuring DC anew for the tree's font: a DC's own font when the tree has none.
void MakeMeasureDC(Tree& t) {
    if (t.measure) DeleteDC(t.measure);
    t.measure = CreateCompatibleDC(nullptr);
    if (t.measure && t.font) SelectObject(t.measure, t.font);
}

// The right end of the item's label and its highlight, in content coordinates.
int RowEnd(const Tree& t, const Item* item) { return ContentTextX(t, item) + TextWidth(t, nullptr, item) + kTextPad; }

void StartSpan(const Tree& t, const Item* item, int* start, int* end) {
    const int level = LevelOf(t, item);
    *start = level > 1 ? kLeft + (level - 1) * kIndent : 0;
    *end = ContentTextX(t, item) + std::min(TextWidth(t, nullptr, item), kFirstLetters * t.charWidth);
}

RowLayout Layout(const Tree& t, HDC dc, const Item* item, int row) {
    RowLayout r{};
    r.top = (row - Top(t)) * t.itemHeight;
    r.bottom = r.top + t.itemHeight;
    r.center = r.top + t.itemHeight / 2;
    const int level = LevelOf(t, item);
    r.hasColumn = level > 0;
    r.column = ColumnX(t, level);
    r.imageX = kLeft + level * kIndent - Left(t);
    r.textX = ContentTextX(t, item) - Left(t);
    r.textRight = r.textX + TextWidth(t, dc, item);
    return r;
}

// What lies at a client point: the item and the part of its row.
Item* HitTest(const Tree& t, POINT pt, UINT* flags) {
    UINT where = TVHT_NOWHERE;
    Item* hit = nullptr;
    RECT rc;
    GetClientRect(t.hwnd, &rc);
    const std::vector<Item*> rows = Rows(t);
    if (pt.y < 0) {
        where = TVHT_ABOVE;
    } else if (pt.y >= rc.bottom) {
        where = TVHT_BELOW;
    } else {
        const int row = Top(t) + pt.y / t.itemHeight;
        if (row < (int)rows.size()) {
            hit = rows[(size_t)row];
            const RowLayout r = Layout(t, nullptr, hit, row);
            int cx, cy;
            ImageSize(t, cx, cy);
            if (r.hasColumn && pt.x >= r.column - kIndent / 2 && pt.x < r.imageX &&
                (StyleOf(t) & TVS_HASBUTTONS) && hit->firstChild)
                where = TVHT_ONITEMBUTTON;
            else if (pt.x < r.imageX) where = TVHT_ONITEMINDENT;
            else if (cx && pt.x < r.imageX + cx) where = TVHT_ONITEMICON;
            else if (pt.x < r.textRight + kTextPad) where = TVHT_ONITEMLABEL;
            else where = TVHT_ONITEMRIGHT;
        }
    }
    if (flags) *flags = where;
    return hit;
}

// ---------------------------------------------------------------------------------------------
// Painting

constexpr COLORREF kLineColor = RGB(128, 128, 128);

// Dotted lines on a fixed grid of the content, so that they join across rows and scrolling.
void DottedV(HDC dc, int x, int y0, int y1, int phase) {
    for (int y = y0; y < y1; ++y)
        if (((x + y + phase) & 1) == 0) SetPixel(dc, x, y, kLineColor);
}

void DottedH(HDC dc, int x0, int x1, int y, int phase) {
    for (int x = x0; x < x1; ++x)
        if (((x + y + phase) & 1) == 0) SetPixel(dc, x, y, kLineColor);
}

void DrawButton(HDC dc, int x, int y, bool expanded) {
    RECT box{x - kButtonHalf, y - kButtonHalf, x + kButtonHalf + 1, y + kButtonHalf + 1};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    HBRUSH frame = CreateSolidBrush(kLineColor);
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    HBRUSH sign = GetSysColorBrush(COLOR_WINDOWTEXT);
    RECT minus{x - 2, y, x + 3, y + 1};
    FillRect(dc, &minus, sign);
    if (!expanded) {
        RECT plus{x, y - 2, x + 1, y + 3};
        FillRect(dc, &plus, sign);
    }
}

void PaintRow(const Tree& t, HDC dc, const Item* item, int row) {
    const DWORD style = StyleOf(t);
    const RowLayout r = Layout(t, dc, item, row);
    const int phase = Top(t) * t.itemHeight + Left(t);
    if ((style & TVS_HASLINES) && r.hasColumn) {
        // The item's own connector: up to the sibling or parent above, down to the next sibling.
        const bool fromAbove = item->prev || item->parent != Root(t);
        DottedV(dc, r.column, fromAbove ? r.top : r.center, item->next ? r.bottom : r.center + 1, phase);
        DottedH(dc, r.column, r.imageX - 1, r.center, phase);
        // The ancestors' connectors pass by where they have siblings below.
        int level = LevelOf(t, item) - 1;
        for (const Item* a = item->parent; a != Root(t) && level > 0; a = a->parent, --level)
            if (a->next) DottedV(dc, ColumnX(t, level), r.top, r.bottom, phase);
    }
    if ((style & TVS_HASBUTTONS) && r.hasColumn && item->firstChild)
        DrawButton(dc, r.column, r.center, item->expanded);
    int cx, cy;
    ImageSize(t, cx, cy);
    const bool selected = item == t.caret;
    if (cx) {
        const int index = selected ? item->selectedImage : item->image;
        ImageList_Draw(t.images, index, dc, r.imageX, r.top + (t.itemHeight - cy) / 2, ILD_NORMAL);
    }
    // The caret's highlight: full while focused, grey without focus when asked to stay shown.
    RECT label{r.textX - kTextPad, r.top, r.textRight + kTextPad, r.bottom};
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (selected && t.focused) {
        FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (selected && (style & TVS_SHOWSELALWAYS)) {
        FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
    }
    SetTextColor(dc, text);
    RECT textRect{r.textX, r.top, r.textRight + kTextPad, r.bottom};
    DrawText(dc, item->text.c_str(), (int)item->text.size(), &textRect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(Tree& t) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(t.hwnd, &ps);
    if (!dc) return;
    RECT rc;
    GetClientRect(t.hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = t.font ? SelectObject(dc, t.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    const std::vector<Item*> rows = Rows(t);
    for (int row = Top(t); row < (int)rows.size() && (row - Top(t)) * t.itemHeight < rc.bottom; ++row)
        PaintRow(t, dc, rows[(size_t)row], row);
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(t.hwnd, &ps);
}

// ---------------------------------------------------------------------------------------------
// Input

void KeyDown(Tree& t, UINT vk) {
    HWND hwnd = t.hwnd;
    Tree* self = &t;
    NMTVKEYDOWN nm{};
    nm.wVKey = (WORD)vk;
    Notify(t, nm.hdr, TVN_KEYDOWN);
    if (!StillThere(hwnd, self)) return;
    if (vk != VK_UP && vk != VK_DOWN && vk != VK_LEFT && vk != VK_RIGHT) return;
    if (t.items.ShownRows() == 0) return;
    Item* caret = t.caret;
    // Without a caret any arrow starts at the first row shown.
    if (!caret || !IsVisible(caret)) {
        const std::vector<Item*> rows = Rows(t);
        Select(t, rows[(size_t)std::min(Top(t), (int)rows.size() - 1)], TVC_BYKEYBOARD);
        return;
    }
    switch (vk) {
    case VK_UP:
        if (Item* above = t.items.PrevShown(caret)) Select(t, above, TVC_BYKEYBOARD);
        break;
    case VK_DOWN:
        if (Item* below = t.items.NextShown(caret)) Select(t, below, TVC_BYKEYBOARD);
        break;
    case VK_LEFT:
        if (caret->expanded && caret->firstChild) Expand(t, caret, TVE_COLLAPSE, true);
        else if (caret->parent != Root(t)) Select(t, caret->parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!caret->firstChild) break;
        if (!caret->expanded) Expand(t, caret, TVE_EXPAND, true);
        else Select(t, caret->firstChild, TVC_BYKEYBOARD);
        break;
    }
}

// The focus shows on the caret: a focused tree without one selects its first row shown, with
// the notifications of a selection.
void FocusCaret(Tree& t) {
    if (t.caret) return;
    const std::vector<Item*> rows = Rows(t);
    if (!rows.empty()) Select(t, rows[(size_t)std::min(Top(t), (int)rows.size() - 1)], TVC_UNKNOWN);
}

void ButtonDown(Tree& t, POINT pt) {
    HWND hwnd = t.hwnd;
    Tree* self = &t;
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!StillThere(hwnd, self)) return;
    }
    UINT where = 0;
    Item* item = HitTest(t, pt, &where);
    t.tapItem = item;
    t.tapping = true;
    t.tapStart = pt;
    t.dragged = false;
    SetCapture(hwnd);
    if (!item) return;
    if (where == TVHT_ONITEMBUTTON) Expand(t, item, TVE_TOGGLE, true);
    else Select(t, item, TVC_BYMOUSE);  // anywhere on the row but its button
}

// A press whose pointer leaves the box of the drag distance around where it went down is a
// drag, not a tap, even when it comes back.
void PointerMoved(Tree& t, POINT pt) {
    if (!t.tapping) return;
    if (std::abs(pt.x - t.tapStart.x) > GetSystemMetrics(SM_CXDRAG) ||
        std::abs(pt.y - t.tapStart.y) > GetSystemMetrics(SM_CYDRAG))
        t.dragged = true;
}

void ButtonUp(Tree& t, POINT pt) {
    if (!t.tapping) return;
    PointerMoved(t, pt);
    t.tapping = false;
    if (GetCapture() == t.hwnd) ReleaseCapture();
    if (t.dragged) {
        t.tapItem = nullptr;
        return;
    }
    NMTVCLICK nm{};
    nm.hItem = Valid(t, t.tapItem) ? t.tapItem : nullptr;
    nm.pt = pt;
    t.tapItem = nullptr;
    Notify(t, nm.hdr, NM_CLICK);
}

// The dump's lines: the sideways position while there is a horizontal bar, then the rows shown
// (all rows, scrolled or not), indented by depth.
void Describe(const Tree& t, std::string* out) {
    if (!out) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if ((GetWindowLong(t.hwnd, GWL_STYLE) & WS_HSCROLL) && GetScrollInfo(t.hwnd, SB_HORZ, &si))
        *out += "  hscroll pos=" + std::to_string(si.nPos) + " range=" + std::to_string(si.nMin) + ".." +
                std::to_string(si.nMax) + " page=" + std::to_string(si.nPage) + "\n";
    for (const Item* item : Rows(t)) {
        std::string line =
            "  " + std::string((size_t)TreeItems::Depth(item) * 2, ' ') + "item " + DescribeQuoted(item->text);
        if (item->expanded) line += " expanded";
        if (item == t.caret) line += " selected";
        *out += line + "\n";
    }
}

bool GetItem(const Tree& t, TVITEM* out) {
    if (!out || !Valid(t, out->hItem)) return false;
    const Item* item = out->hItem;
    if (out->mask & TVIF_TEXT) {
        if (out->pszText && out->cchTextMax > 0) {
            const size_t n = std::min(item->text.size(), (size_t)out->cchTextMax - 1);
            std::copy(item->text.begin(), item->text.begin() + (long)n, out->pszText);
            out->pszText[n] = 0;
        }
    }
    if (out->mask & TVIF_IMAGE) out->iImage = item->image;
    if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = item->selectedImage;
    if (out->mask & TVIF_PARAM) out->lParam = item->lParam;
    if (out->mask & TVIF_STATE) {
        const UINT state = (item->expanded ? TVIS_EXPANDED : 0) | (item == t.caret ? TVIS_SELECTED : 0);
        out->state = state & (out->stateMask ? out->stateMask : ~0u);
    }
    if (out->mask & TVIF_CHILDREN) out->cChildren = item->firstChild ? 1 : 0;
    return true;
}

bool ItemRect(const Tree& t, Item* item, BOOL textOnly, RECT* rect) {
    if (!Valid(t, item) || !IsVisible(item)) return false;
    const int row = RowOf(Rows(t), item);
    const RowLayout r = Layout(t, nullptr, item, row);
    RECT rc;
    GetClientRect(t.hwnd, &rc);
    if (textOnly) *rect = RECT{r.textX - kTextPad, r.top, r.textRight + kTextPad, r.bottom};
    else *rect = RECT{0, r.top, rc.right, r.bottom};
    return true;
}

LRESULT TreeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Tree* t = TreeOf(hwnd);
    if (!t) {
        if (message == WM_NCCREATE) {
            t = new Tree;
            t->hwnd = hwnd;
            t->scroll.Attach(hwnd, SB_BOTH, [t](int bar, ScrollAxis& axis) { MeasureScroll(*t, bar, axis); });
            SetWindowLongPtr(hwnd, 0, (LONG_PTR)t);
            MakeMeasureDC(*t);
            UpdateItemHeight(*t);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_NCDESTROY: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        SetWindowLongPtr(hwnd, 0, 0);
        DeleteAll(*t);
        if (t->measure) DeleteDC(t->measure);
        delete t;
        return r;
    }
    case WM_PAINT: Paint(*t); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the background
    case WM_SIZE: Resized(*t); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        t->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        // The owner may fill the tree in its own focus handling after this: the caret is
        // looked at once that is done.
        if (t->focused && !t->caret) PostMessage(hwnd, kFocusCaret, 0, 0);
        return 0;
    case kFocusCaret:
        if (t->focused) FocusCaret(*t);
        return 0;
    case WM_SETFONT:
        t->font = (HFONT)wParam;
        MakeMeasureDC(*t);
        for (Item* item : t->items.All()) item->textWidth = -1;
        t->items.ForgetWidest();
        UpdateItemHeight(*t);
        t->scroll.Update();
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return (LRESULT)t->font;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: KeyDown(*t, (UINT)wParam); return 0;
    case WM_LBUTTONDOWN: ButtonDown(*t, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSEMOVE: PointerMoved(*t, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP: ButtonUp(*t, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED:
        if ((HWND)lParam != hwnd) t->tapping = false;
        return 0;
    case WM_VSCROLL: t->scroll.BarAction(SB_VERT, LOWORD(wParam), (short)HIWORD(wParam), 1); return 0;
    case WM_HSCROLL: t->scroll.BarAction(SB_HORZ, LOWORD(wParam), (short)HIWORD(wParam), t->charWidth); return 0;
    case WM_STANDIN_DESCRIBE: Describe(*t, (std::string*)lParam); return 0;

    case TVM_INSERTITEM: return (LRESULT)Insert(*t, (const TVINSERTSTRUCT*)lParam);
    case TVM_DELETEITEM:
        if (!lParam || (HTREEITEM)lParam == TVI_ROOT) {
            DeleteAll(*t);
            return TRUE;
        }
        return Delete(*t, (HTREEITEM)lParam);
    case TVM_EXPAND: {
        HTREEITEM item = (HTREEITEM)lParam;
        return Valid(*t, item) && Expand(*t, item, (UINT)wParam, false);
    }
    case TVM_GETITEM: return GetItem(*t, (TVITEM*)lParam);
    case TVM_SETITEM: {
        const TVITEM* in = (const TVITEM*)lParam;
        if (!in || !Valid(*t, in->hItem)) return FALSE;
        t->items.SetFields(in->hItem, *in);
        if (IsVisible(in->hItem)) Redraw(*t);
        return TRUE;
    }
    case TVM_GETNEXTITEM: return (LRESULT)NextItem(*t, (HTREEITEM)lParam, (UINT)wParam);
    case TVM_SELECTITEM: {
        HTREEITEM item = (HTREEITEM)lParam;
        if (item && !Valid(*t, item)) return FALSE;
        if (wParam == TVGN_CARET) return Select(*t, item, TVC_UNKNOWN);
        if (wParam == TVGN_FIRSTVISIBLE && item) {
            EnsureVisible(*t, item);
            t->scroll.ScrollOn(SB_VERT, RowOf(Rows(*t), item));
            return TRUE;
        }
        return FALSE;
    }
    case TVM_ENSUREVISIBLE: {
        HTREEITEM item = (HTREEITEM)lParam;
        if (!Valid(*t, item)) return FALSE;
        EnsureVisible(*t, item);
        return TRUE;
    }
    case TVM_SETIMAGELIST: {
        if (wParam != TVSIL_NORMAL) return 0;
        HIMAGELIST old = t->images;
        t->images = (HIMAGELIST)lParam;
        t->items.ForgetWidest();
        UpdateItemHeight(*t);
        Redraw(*t);
        return (LRESULT)old;
    }
    case TVM_GETIMAGELIST: return wParam == TVSIL_NORMAL ? (LRESULT)t->images : 0;
    case TVM_GETCOUNT: return (LRESULT)t->items.Count();
    case TVM_GETVISIBLECOUNT: return PageRows(*t);
    case TVM_GETINDENT: return kIndent;
    case TVM_GETITEMHEIGHT: return t->itemHeight;
    case TVM_GETITEMRECT: {
        RECT* rect = (RECT*)lParam;
        if (!rect) return FALSE;
        HTREEITEM item = *(HTREEITEM*)rect;
        return ItemRect(*t, item, (BOOL)wParam, rect);
    }
    case TVM_HITTEST: {
        TVHITTESTINFO* info = (TVHITTESTINFO*)lParam;
        if (!info) return 0;
        info->hItem = HitTest(*t, info->pt, &info->flags);
        return (LRESULT)info->hItem;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

BOOL RegisterTreeViewClass() {
    if (!CoreGetScreen()) return FALSE;
    WNDCLASS existing;
    if (GetClassInfo(nullptr, WC_TREEVIEW, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TreeProc;
    wc.cbWndExtra = (int)sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = WC_TREEVIEW;
    return RegisterClass(&wc) != 0;
}
