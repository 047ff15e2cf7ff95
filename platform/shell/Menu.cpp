/*
 * Keeps menus as heap objects in one global map keyed by their own address, and hands that address
 * out as the HMENU. Each entry point looks the handle up in the map first, so an unknown or
 * destroyed handle gives the failure value instead of reaching an object. An item owns nothing: a
 * pop-up item only points at another menu object in the same map, and destruction walks those
 * pointers to erase a whole tree. LoadMenu builds such a tree from a registry MENU resource, and
 * ShellMenuItems copies one level out for the pop-up window.
 */
#include "Menu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ShellInternal.h"

namespace {

struct MenuObject;

struct MenuItem {
    std::u16string text;
    UINT id = 0;
    UINT flags = 0;  // MF_ bits
    // Points at a menu owned by the global map, not by this item; command items and separators
    // leave it null.
    MenuObject* popup = nullptr;
};

struct MenuObject {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

// Every live menu, so that a stale or foreign handle is refused rather than followed.
std::unordered_map<MenuObject*, std::unique_ptr<MenuObject>>& Menus() {
    // The map owns each object; its key is the same pointer that the handle carries.
    static std::unordered_map<MenuObject*, std::unique_ptr<MenuObject>> menus;
    return menus;
}

MenuObject* FromHandle(HMENU menu) {
    auto it = Menus().find(reinterpret_cast<MenuObject*>(menu));
    return it == Menus().end() ? nullptr : it->second.get();
}

// The object is in the map before its address is returned, so the new handle is found at once by
// every other call.
HMENU NewMenu(bool popup) {
    auto obj = std::make_unique<MenuObject>();
    obj->isPopup = popup;
    MenuObject* raw = obj.get();
    Menus().emplace(raw, std::move(obj));
    return reinterpret_cast<HMENU>(raw);
}

// The item named by command (depth first through sub-menus) or by position.
MenuItem* FindItem(MenuObject* m, UINT idOrPosition, UINT flags) {
    // By command the search is depth first: for items A, pop-up {B id 5}, C id 5, command 5 finds
    // B. Pop-up items themselves are never matched by command, only descended into.
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION)
        return idOrPosition < m->items.size() ? &m->items[idOrPosition] : nullptr;
    for (MenuItem& item : m->items) {
        if (item.popup) {
            if (MenuItem* found = FindItem(item.popup, idOrPosition, flags)) return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == idOrPosition) {
            return &item;
        }
    }
    return nullptr;
}

void Destroy(MenuObject* m) {
    for (MenuItem& item : m->items)
        if (item.popup && FromHandle(reinterpret_cast<HMENU>(item.popup))) Destroy(item.popup);
    Menus().erase(m);
}

bool AddFromResource(MenuObject* m, const ResourceMenuItem* items, int count) {
    for (int i = 0; i < count; ++i) {
        const ResourceMenuItem& r = items[i];
        MenuItem item;
        // Only the five state and kind bits are kept, so other bits of a resource never reach the
        // item.
        item.flags = r.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
        if (!(item.flags & MF_SEPARATOR)) item.text = r.text ? r.text : u"";
        if (r.flags & MF_POPUP) {
            // The item is pushed before its sub-menu is filled; the pushed copy already carries
            // the sub-menu pointer, and the recursion fills that same object.
            HMENU sub = NewMenu(true);
            item.popup = FromHandle(sub);
            m->items.push_back(item);
            if (!AddFromResource(item.popup, r.items, r.itemCount)) return false;
        } else {
            // Separators get id 0, which GetMenuItemID then reports for them.
            item.id = (item.flags & MF_SEPARATOR) ? 0 : r.id;
            m->items.push_back(item);
        }
    }
    return true;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU menu) { return FromHandle(menu) != nullptr; }

BOOL DestroyMenu(HMENU menu) {
    MenuObject* m = FromHandle(menu);
    if (!m) return FALSE;
    Destroy(m);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    MenuObject* m = FromHandle(menu);
    if (!m) return FALSE;
    MenuItem item;
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    if (flags & MF_POPUP) {
        MenuObject* sub = FromHandle(reinterpret_cast<HMENU>(idOrPopup));
        // A menu can hang in one place only, and never inside itself.
        if (!sub || sub == m) return FALSE;
        item.popup = sub;
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = (UINT)idOrPopup;
    }
    // A null text is stored as empty; separators keep no text.
    if (!(flags & MF_SEPARATOR)) item.text = text ? text : u"";
    m->items.push_back(item);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    MenuObject* m = FromHandle(menu);
    // -1 tells an unknown handle apart from an empty menu, which gives 0.
    return m ? (int)m->items.size() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuObject* m = FromHandle(menu);
    if (!m || position < 0 || (size_t)position >= m->items.size()) return MENU_NO_ITEM;
    const MenuItem& item = m->items[position];
    // Pop-up items report MENU_NO_ITEM rather than their stored id of 0, so callers can tell them
    // from separators.
    return item.popup ? MENU_NO_ITEM : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuObject* m = FromHandle(menu);
    if (!m || position < 0 || (size_t)position >= m->items.size()) return nullptr;
    return reinterpret_cast<HMENU>(m->items[position].popup);
}

UINT GetMenuState(HMENU menu, UINT idOrPosition, UINT flags) {
    MenuItem* item = FindItem(FromHandle(menu), idOrPosition, flags);
    return item ? item->flags : MENU_NO_ITEM;
}

DWORD CheckMenuItem(HMENU menu, UINT idOrPosition, UINT flags) {
    MenuItem* item = FindItem(FromHandle(menu), idOrPosition, flags);
    if (!item) return MENU_NO_ITEM;
    DWORD previous = item->flags & MF_CHECKED;
    // Only MF_CHECKED is taken from flags, so MF_BYPOSITION in the same argument never becomes an
    // item bit. Example: MF_BYPOSITION | MF_UNCHECKED clears the check and returns MF_CHECKED if
    // it was set.
    item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

UINT EnableMenuItem(HMENU menu, UINT idOrPosition, UINT flags) {
    MenuItem* item = FindItem(FromHandle(menu), idOrPosition, flags);
    if (!item) return MENU_NO_ITEM;
    UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    // Both grey bits become exactly those passed: MF_ENABLED, which is 0, clears MF_GRAYED and
    // MF_DISABLED together.
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

int GetMenuString(HMENU menu, UINT idOrPosition, LPWSTR buffer, int count, UINT flags) {
    MenuItem* item = FindItem(FromHandle(menu), idOrPosition, flags);
    if (!item) return 0;
    // Without a usable buffer the call is a length query and returns the full text length.
    if (!buffer || count <= 0) return (int)item->text.size();
    // Example: text "Open" with count 3 copies "Op", terminates it and returns 2.
    int n = std::min<int>((int)item->text.size(), count - 1);
    for (int i = 0; i < n; ++i) buffer[i] = item->text[i];
    buffer[n] = 0;
    return n;
}

HMENU LoadMenu(HINSTANCE, LPCWSTR name) {
    // Only integer resource ids are accepted; a string name finds nothing.
    if (!IS_INTRESOURCE(name)) return nullptr;
    const ResourceMenu* res = FindMenuResource((UINT)(uintptr_t)name);
    if (!res) return nullptr;
    HMENU menu = NewMenu(false);
    // On failure the partly built tree is destroyed, sub-menus included.
    if (!AddFromResource(FromHandle(menu), res->items, res->itemCount)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

// ---------------------------------------------------------------------------------------------
// For the pop-up menu window.

std::vector<ShellMenuItemView> ShellMenuItems(HMENU menu) {
    std::vector<ShellMenuItemView> out;
    MenuObject* m = FromHandle(menu);
    if (!m) return out;
    for (const MenuItem& item : m->items)
        out.push_back(ShellMenuItemView{item.text, item.popup ? MENU_NO_ITEM : item.id, item.flags});
    return out;
}
