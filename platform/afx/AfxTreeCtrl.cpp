// The tree-view control and image list of the framework.
#include "AfxTreeCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CImageList, CObject)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

// ---------------------------------------------------------------------------------------------
// CImageList

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    // Refuses while a list is held, so the held list is never replaced without DeleteImageList.
    if (m_hImageList) return FALSE;
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
    // With nothing held this returns FALSE.
    if (!m_hImageList) return FALSE;
    BOOL ok = ImageList_Destroy(m_hImageList);
    // The handle is cleared even when the destroy fails, so the destructor never tries again.
    m_hImageList = nullptr;
    return ok;
}

int CImageList::Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }

int CImageList::Replace(int image, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, image, icon); }

BOOL CImageList::Draw(CDC* dc, int image, POINT pt, UINT style) {
    // A null dc gives FALSE without calling ImageList_Draw.
    return dc && ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), pt.x, pt.y, style);
}

BOOL CImageList::Attach(HIMAGELIST list) {
    // The attached list is then owned: the destructor destroys it unless Detach is called first.
    if (m_hImageList || !list) return FALSE;
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    // Ownership returns to the caller, and the destructor leaves that list alone.
    m_hImageList = nullptr;
    return list;
}

// ---------------------------------------------------------------------------------------------
// CTreeCtrl

CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Registration comes before CWnd::Create so the WC_TREEVIEW class name can be found.
    RegisterTreeViewClass();
    return CWnd::Create(WC_TREEVIEW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT insert) {
    return (HTREEITEM)SendMessage(TVM_INSERTITEM, 0, (LPARAM)insert);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCWSTR text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM lParam, HTREEITEM parent,
                                HTREEITEM insertAfter) {
    TVINSERTSTRUCT is{};
    is.hParent = parent;
    is.hInsertAfter = insertAfter;
    is.item.mask = mask;
    is.item.pszText = const_cast<LPWSTR>(text);
    is.item.iImage = image;
    is.item.iSelectedImage = selectedImage;
    is.item.state = state;
    is.item.stateMask = stateMask;
    is.item.lParam = lParam;
    return InsertItem(&is);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM insertAfter) {
    // The image arguments of 0 are not used, because the mask has no TVIF_IMAGE.
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, insertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM insertAfter) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0,
                      0, parent, insertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)item); }

// TVI_ROOT as the item removes every item in the tree.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }

BOOL CTreeCtrl::GetItem(TVITEM* item) const { return (BOOL)SendMessage(TVM_GETITEM, 0, (LPARAM)item); }

BOOL CTreeCtrl::SetItem(TVITEM* item) { return (BOOL)SendMessage(TVM_SETITEM, 0, (LPARAM)item); }

BOOL CTreeCtrl::SetItem(HTREEITEM item, UINT mask, LPCWSTR text, int image, int selectedImage,
                        UINT state, UINT stateMask, LPARAM lParam) {
    TVITEM tv{};
    tv.hItem = item;
    tv.mask = mask;
    tv.pszText = const_cast<LPWSTR>(text);
    tv.iImage = image;
    tv.iSelectedImage = selectedImage;
    tv.state = state;
    tv.stateMask = stateMask;
    tv.lParam = lParam;
    return SetItem(&tv);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // Grows the buffer until the text fits with room to spare.
    for (int size = 64; size <= (1 << 20); size *= 4) {
        std::vector<WCHAR> buffer((size_t)size, 0);
        TVITEM tv{};
        tv.hItem = item;
        tv.mask = TVIF_TEXT;
        tv.pszText = buffer.data();
        tv.cchTextMax = size;
        if (!GetItem(&tv)) return CString();
        int length = 0;
        while (length < size && buffer[(size_t)length]) ++length;
        if (length < size - 1) return CString(buffer.data(), length);
    }
    return CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
    return SetItem(item, TVIF_TEXT, text, 0, 0, 0, 0, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEM tv{};
    tv.hItem = item;
    tv.mask = TVIF_PARAM;
    // Failure and stored data of 0 both give 0.
    return GetItem(&tv) ? (DWORD_PTR)tv.lParam : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    // The mask holds only TVIF_PARAM, so the text, images and state are left as they are.
    return SetItem(item, TVIF_PARAM, nullptr, 0, 0, 0, 0, (LPARAM)data);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEM tv{};
    tv.hItem = item;
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    if (!GetItem(&tv)) return FALSE;
    image = tv.iImage;
    selectedImage = tv.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    return SetItem(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, image, selectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const {
    TVITEM tv{};
    tv.hItem = item;
    tv.mask = TVIF_STATE;
    tv.stateMask = stateMask;
    // Masking keeps out any bits that were not asked for; failure gives 0.
    return GetItem(&tv) ? (tv.state & stateMask) : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask) {
    return SetItem(item, TVIF_STATE, nullptr, 0, 0, state, stateMask, 0);
}

// TRUE only when a child item actually exists in the tree.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    if (!rect) return FALSE;
    *(HTREEITEM*)rect = item;
    return (BOOL)SendMessage(TVM_GETITEMRECT, (WPARAM)textOnly, (LPARAM)rect);
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    return (BOOL)SendMessage(TVM_EXPAND, (WPARAM)code, (LPARAM)item);
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    return (HTREEITEM)SendMessage(TVM_GETNEXTITEM, (WPARAM)code, (LPARAM)item);
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) {
    return (BOOL)SendMessage(TVM_SELECTITEM, (WPARAM)code, (LPARAM)item);
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)item); }

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* flags) const {
    TVHITTESTINFO info{};
    // The point is in the tree's client coordinates; `flags` is optional.
    info.pt = pt;
    HTREEITEM item = (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)&info);
    if (flags) *flags = info.flags;
    return item;
}

UINT CTreeCtrl::GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }

UINT CTreeCtrl::GetVisibleCount() const { return (UINT)SendMessage(TVM_GETVISIBLECOUNT); }

UINT CTreeCtrl::GetIndent() const { return (UINT)SendMessage(TVM_GETINDENT); }

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
    HIMAGELIST old = (HIMAGELIST)SendMessage(TVM_SETIMAGELIST, (WPARAM)kind,
                                             (LPARAM)(list ? list->GetSafeHandle() : nullptr));
    // The message is sent for any kind, but only TVSIL_NORMAL lists are tracked; other kinds
    // always return null.
    if (kind != TVSIL_NORMAL) return nullptr;
    CImageList* previous = m_pNormalImageList;
    m_pNormalImageList = list;
    // The earlier wrapper is returned only if its handle is the list the control reports it
    // replaced, so a list set by a direct message is not mistaken for it.
    return previous && previous->GetSafeHandle() == old ? previous : nullptr;
}

CImageList* CTreeCtrl::GetImageList(int kind) const {
    if (kind != TVSIL_NORMAL || !m_pNormalImageList) return nullptr;
    HIMAGELIST current = (HIMAGELIST)SendMessage(TVM_GETIMAGELIST, (WPARAM)kind);
    // The stored wrapper is returned only while the control still uses its handle.
    return m_pNormalImageList->GetSafeHandle() == current ? m_pNormalImageList : nullptr;
}
