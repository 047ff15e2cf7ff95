// The framework's tree-view control and image list: thin wrappers of the tree-view window class
// and of the image-list calls (platform/controls/TreeView.h, ImageList.h). The tree's own
// notifications come back to a subclass through the reflected map entries
// (ON_NOTIFY_REFLECT / ON_NOTIFY_REFLECT_EX with TVN_xxx and NM_CLICK).
#pragma once

#include "../controls/ImageList.h"
#include "../controls/TreeView.h"
#include "AfxWin.h"

#ifndef NOMVA_DWORD_PTR_DEFINED
#define NOMVA_DWORD_PTR_DEFINED
typedef ULONG_PTR DWORD_PTR;
#endif

// ---------------------------------------------------------------------------------------------
// CImageList

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    // Destroys the list it holds.
    ~CImageList() override;

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    // A new list of cx x cy images (ImageList_Create); FALSE when one is held already or the
    // size is bad.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    // Appends the icon (scaled to the list's size); the new index, -1 on failure. The icon stays
    // the caller's.
    int Add(HICON icon);
    int Replace(int image, HICON icon);
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL Draw(CDC* dc, int image, POINT pt, UINT style);
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
};

// ---------------------------------------------------------------------------------------------
// CTreeCtrl

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;
    ~CTreeCtrl() override;

    // A tree-view window (the class is registered on first use) with the given styles
    // (WS_xxx | TVS_xxx), rectangle, parent and control id.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;

    // Items. Insertion returns the new item, null on failure.
    HTREEITEM InsertItem(LPTVINSERTSTRUCT insert);
    HTREEITEM InsertItem(UINT mask, LPCWSTR text, int image, int selectedImage, UINT state,
                         UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM insertAfter);
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();

    BOOL GetItem(TVITEM* item) const;
    BOOL SetItem(TVITEM* item);
    BOOL SetItem(HTREEITEM item, UINT mask, LPCWSTR text, int image, int selectedImage, UINT state,
                 UINT stateMask, LPARAM lParam);
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCWSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT stateMask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT stateMask);
    BOOL ItemHasChildren(HTREEITEM item) const;
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

    // Folding (TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE); sends no notification.
    BOOL Expand(HTREEITEM item, UINT code);

    // Navigation (TVGN_xxx); null when there is no such item.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }

    // Moves the caret (TVN_SELCHANGING/TVN_SELCHANGED with TVC_UNKNOWN); null clears it.
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL Select(HTREEITEM item, UINT code);
    BOOL EnsureVisible(HTREEITEM item);
    HTREEITEM HitTest(POINT pt, UINT* flags = nullptr) const;

    UINT GetCount() const;
    UINT GetVisibleCount() const;
    UINT GetIndent() const;

    // Sets the list drawn for the items (TVSIL_NORMAL). The list stays the caller's. Returns
    // the list set before through this object, null when none.
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;

private:
    CImageList* m_pNormalImageList = nullptr;
};
