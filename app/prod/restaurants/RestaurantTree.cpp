/*
 * Builds a three-level tree: the root, the guide's cities, and each city's districts. It is filled
 * on the first focus while the data is open. Each city and district item carries its PlaceRecord
 * pointer as item data. OpenItem reads a district and its parent city from that data and hands
 * both to the page. A tap, Enter and soft key 1 all reach OpenItem. City items switch between the
 * closed and open images as they collapse and expand.
 */
#include "RestaurantTree.h"

#include "GuideRecords.h"
#include "PtrList.h"
#include "RestaurantPage.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(RestaurantTreeView_C, TreeViewHdl_C)

BEGIN_MESSAGE_MAP(RestaurantTreeView_C, TreeViewHdl_C)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDown)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
END_MESSAGE_MAP()

namespace {

// These indices follow the order in which OnCreate adds the icons to the image list.
enum TreeImage { kImageRoot = 0, kImageClosed = 1, kImageOpen = 2, kImageLeaf = 3 };

const char16_t* PlaceName(const PlaceRecord* place) { return place ? place->name : nullptr; }

}  // namespace

RestaurantTreeView_C::RestaurantTreeView_C(DataAccessRef_C* dataRef) : m_pDataRef(dataRef) {}

RestaurantTreeView_C::~RestaurantTreeView_C() = default;

int RestaurantTreeView_C::OnCreate(LPCREATESTRUCT cs) {
    if (TreeViewHdl_C::OnCreate(cs) == -1) return -1;
    // 16-by-16 masked images; the list starts empty and grows by one.
    m_imageList.Create(16, 16, ILC_MASK, 0, 1);
    const UINT icons[] = {IDI_TREE_ROOT, IDI_TREE_CLOSED, IDI_TREE_OPEN, IDI_TREE_LEAF};
    for (UINT id : icons) {
        HICON icon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
        m_imageList.Add(icon);
        // The image list keeps its own copy, so the loaded icon is destroyed here.
        if (icon) ::DestroyIcon(icon);
    }
    SetImageList(&m_imageList, TVSIL_NORMAL);
    return 0;
}

void RestaurantTreeView_C::OnSetFocus(CWnd* oldWnd) {
    TreeViewHdl_C::OnSetFocus(oldWnd);
    // Filling waits for focus and is tried again on every focus until it succeeds.
    if (!m_bFilled) FillTree();
}

void RestaurantTreeView_C::FillTree() {
    // While the data is closed nothing happens and m_bFilled stays FALSE, so a later focus
    // retries.
    if (!m_pDataRef || !m_pDataRef->access || !m_pDataRef->access->opened) return;
    // Clears any earlier items before rebuilding from the root.
    DeleteItem(TVI_ROOT);
    CString rootText;
    rootText.LoadString(IDS_TREE_RECOMMENDED_RESTAURANTS);
    m_hRoot = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, rootText, kImageRoot, kImageRoot, 0, 0, 0,
                         TVI_ROOT, TVI_LAST);
    AddCities(m_pDataRef->GetCities(), m_hRoot);
    Expand(m_hRoot, TVE_EXPAND);
    m_bFilled = TRUE;
}

void RestaurantTreeView_C::AddCities(bwPtrList* cities, HTREEITEM parent) {
    if (!cities) return;
    for (bwPtrListNode* node = cities->head; node; node = node->next) {
        auto* city = static_cast<PlaceRecord*>(node->item);
        // Nameless cities are skipped, and so are their districts.
        if (!PlaceName(city)) continue;
        HTREEITEM cityItem = InsertItem(city->name, kImageClosed, kImageClosed, parent, TVI_LAST);
        if (!cityItem) continue;
        // The record pointer is stored so OpenItem can read back the city for a district.
        SetItemData(cityItem, (DWORD_PTR)city);
        if (bwPtrList* districts = m_pDataRef->GetDistricts(city)) {
            for (bwPtrListNode* d = districts->head; d; d = d->next) {
                auto* district = static_cast<PlaceRecord*>(d->item);
                if (!PlaceName(district)) continue;
                HTREEITEM item = InsertItem(district->name, kImageLeaf, kImageLeaf, cityItem, TVI_LAST);
                if (item) SetItemData(item, (DWORD_PTR)district);
            }
        }
        // Each city is shown expanded with its districts.
        Expand(cityItem, TVE_EXPAND);
    }
}

void RestaurantTreeView_C::OpenSelected() { OpenItem(GetNextItem(nullptr, TVGN_CARET)); }

void RestaurantTreeView_C::OpenItem(HTREEITEM item) {
    if (!item || item == m_hRoot) return;
    HTREEITEM parent = GetNextItem(item, TVGN_PARENT);
    // An item whose parent is the root is a city and opens nothing; only districts get past here.
    if (!parent || parent == m_hRoot) return;
    auto* city = (PlaceRecord*)GetItemData(parent);
    auto* district = (PlaceRecord*)GetItemData(item);
    // Map mode is set first, so the map is shown before ShowDistrict focuses it.
    if (!city || !district || !m_pPage) return;
    m_pPage->SetMode(1);
    m_pPage->ShowDistrict(city, district);
}

void RestaurantTreeView_C::OnClick(NMHDR* nmhdr, LRESULT* result) {
    // The tapped item, which need not be the selected one.
    OpenItem(reinterpret_cast<NMTVCLICK*>(nmhdr)->hItem);
    *result = 0;
}

void RestaurantTreeView_C::OnKeyDown(NMHDR* nmhdr, LRESULT* result) {
    if (reinterpret_cast<NMTVKEYDOWN*>(nmhdr)->wVKey != VK_RETURN) {
        *result = 0;
        return;
    }
    OpenSelected();
    *result = 1;
}

void RestaurantTreeView_C::OnItemExpanded(NMHDR* nmhdr, LRESULT* result) {
    const TVITEM& item = reinterpret_cast<NMTREEVIEW*>(nmhdr)->itemNew;
    // Only city items, the root's children, swap images; the root and districts keep theirs.
    if (item.hItem && GetNextItem(item.hItem, TVGN_PARENT) == m_hRoot && m_hRoot) {
        const int image = (item.state & TVIS_EXPANDED) ? kImageOpen : kImageClosed;
        SetItemImage(item.hItem, image, image);
    }
    *result = 0;
}
