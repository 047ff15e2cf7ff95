/*
 * Builds and drives the recommendation tree. On a focus while the data is open, FillTree adds the
 * root, the regional-food and typical-meal groups, and one item per page, each item's data
 * pointing at its XmlHtmlPage_V. A click, the Enter key or OpenSelected maps an item back through
 * PageOf. OpenPage then converts that page and shows it in a modal HtmlViewDlg_C. Group images
 * follow expansion through TVN_ITEMEXPANDED, plus one explicit update after filling.
 */
#include "RecommandTreeView.h"

#include "HtmlViewDlg.h"
#include "PtrList.h"
#include "XmlHtmlPage.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(RecommandTreeView_C, TreeViewHdl_C)

BEGIN_MESSAGE_MAP(RecommandTreeView_C, TreeViewHdl_C)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDED, OnItemExpanded)
    ON_NOTIFY_REFLECT_EX(TVN_KEYDOWN, OnKeyDown)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClick)
END_MESSAGE_MAP()

namespace {

// The images of the tree, in list order.
enum TreeImage { IMAGE_ROOT, IMAGE_CLOSED, IMAGE_OPEN, IMAGE_PAGE };
// Must stay in the order of TreeImage, since each image's index in the list is its enum value.
const UINT kImageIcons[] = {IDI_TREE_ROOT, IDI_TREE_CLOSED, IDI_TREE_OPEN, IDI_TREE_LEAF};

}  // namespace

RecommandTreeView_C::RecommandTreeView_C(DataAccessRef_C* dataRef) : m_pDataRef(dataRef) {}

RecommandTreeView_C::~RecommandTreeView_C() = default;

int RecommandTreeView_C::OnCreate(LPCREATESTRUCT cs) {
    if (TreeViewHdl_C::OnCreate(cs) == -1) return -1;
    m_imageList.Create(16, 16, ILC_MASK, 0, 1);
    for (UINT id : kImageIcons) {
        HICON icon = (HICON)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 16, 16, 0);
        m_imageList.Add(icon);
        // The list keeps its own copy of the icon, so the loaded handle is destroyed right away.
        if (icon) ::DestroyIcon(icon);
    }
    SetImageList(&m_imageList, TVSIL_NORMAL);
    return 0;
}

void RecommandTreeView_C::OnSetFocus(CWnd* oldWnd) {
    TreeViewHdl_C::OnSetFocus(oldWnd);
    // Filling is put off until the tree first gains focus, and it repeats on later focuses until
    // m_bFilled is set.
    if (!m_bFilled) FillTree();
}

void RecommandTreeView_C::FillTree() {
    // Missing or closed data leaves the tree empty and m_bFilled clear, so the next focus tries
    // again.
    if (!m_pDataRef || !m_pDataRef->access || !m_pDataRef->access->opened) return;
    // Clearing first keeps a refill from adding the items twice.
    DeleteAllItems();
    CString text;
    text.LoadString(IDS_TREE_RECOMMENDED_DISHES);
    m_hRoot = InsertItem(text, IMAGE_ROOT, IMAGE_ROOT, TVI_ROOT, TVI_LAST);
    text.LoadString(IDS_TREE_REGIONAL_FOOD);
    m_hRegional = InsertItem(text, IMAGE_CLOSED, IMAGE_CLOSED, m_hRoot, TVI_LAST);
    AddGroupPages(m_hRegional, m_pDataRef->GetRegionPages());
    text.LoadString(IDS_TREE_TYPICAL_MEAL);
    m_hTypical = InsertItem(text, IMAGE_CLOSED, IMAGE_CLOSED, m_hRoot, TVI_LAST);
    AddGroupPages(m_hTypical, m_pDataRef->GetFoodPages());
    Expand(m_hRegional, TVE_EXPAND);
    Expand(m_hTypical, TVE_EXPAND);
    Expand(m_hRoot, TVE_EXPAND);
    // Expanding here notifies nobody: the groups take their open image now.
    UpdateGroupImage(m_hRegional);
    UpdateGroupImage(m_hTypical);
    m_bFilled = 1;
}

void RecommandTreeView_C::AddGroupPages(HTREEITEM group, bwPtrList* pages) {
    if (!group || !pages) return;
    for (bwPtrListNode* node = pages->head; node; node = node->next) {
        auto* page = static_cast<XmlHtmlPage_V*>(node->item);
        // Null entries and pages without a title get no item.
        if (!page || !page->m_pszTitle) continue;
        HTREEITEM item = InsertItem(page->m_pszTitle, IMAGE_PAGE, IMAGE_PAGE, group, TVI_LAST);
        // The tree keeps the page pointer as item data for PageOf and never frees it.
        if (item) SetItemData(item, (DWORD_PTR)page);
    }
}

void RecommandTreeView_C::UpdateGroupImage(HTREEITEM group) {
    if (!group) return;
    int image = (GetItemState(group, TVIS_EXPANDED) & TVIS_EXPANDED) ? IMAGE_OPEN : IMAGE_CLOSED;
    SetItemImage(group, image, image);
}

XmlHtmlPage_V* RecommandTreeView_C::PageOf(HTREEITEM item) const {
    // The root and the groups carry no page, so they are ruled out by handle before any item data
    // is read as a page.
    if (!item || item == m_hRoot || item == m_hRegional || item == m_hTypical) return nullptr;
    return reinterpret_cast<XmlHtmlPage_V*>(GetItemData(item));
}

void RecommandTreeView_C::OpenSelected() {
    XmlHtmlPage_V* page = PageOf(GetSelectedItem());
    if (page) OpenPage(page);
}

void RecommandTreeView_C::OpenPage(XmlHtmlPage_V* page) {
    HtmlViewDlgParam param;
    param.html = page->GetHtml();  // converted before the dialog exists; null gives the empty text
    param.data = m_pDataRef ? m_pDataRef->access : nullptr;
    HtmlViewDlg_C dialog(this, &param);
    dialog.DoModal();
}

BOOL RecommandTreeView_C::OnItemExpanded(NMHDR* hdr, LRESULT*) {
    auto* notify = reinterpret_cast<NMTREEVIEW*>(hdr);
    HTREEITEM item = notify->itemNew.hItem;
    if (item && (item == m_hRegional || item == m_hTypical)) UpdateGroupImage(item);
    // FALSE lets the parent handle the expansion notification as well.
    return FALSE;
}

BOOL RecommandTreeView_C::OnKeyDown(NMHDR* hdr, LRESULT*) {
    if (reinterpret_cast<NMTVKEYDOWN*>(hdr)->wVKey != VK_RETURN) return FALSE;
    OpenSelected();
    // TRUE keeps the parent from also handling the Enter key, whether or not a page opened.
    return TRUE;
}

BOOL RecommandTreeView_C::OnClick(NMHDR* hdr, LRESULT*) {
    XmlHtmlPage_V* page = PageOf(reinterpret_cast<NMTVCLICK*>(hdr)->hItem);
    if (page) OpenPage(page);
    // The click is claimed even when it falls on the root or a group and opens nothing.
    return TRUE;
}
