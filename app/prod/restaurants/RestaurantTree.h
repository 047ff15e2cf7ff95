// The restaurant page's tree: "Recommended Restaurants", under it the guide's cities, under each
// city its districts. Opening a district shows its map on the page.
#pragma once

#include "Afx.h"
#include "AfxTreeCtrl.h"
#include "DataAccess.h"
#include "TreeViewHdl.h"

class bwPtrList;
class RestaurantPage_C;

class RestaurantTreeView_C : public TreeViewHdl_C {
    DECLARE_DYNAMIC(RestaurantTreeView_C)
public:
    explicit RestaurantTreeView_C(DataAccessRef_C* dataRef);
    ~RestaurantTreeView_C() override;

    // Opens the caret item when it is a district.
    void OpenSelected();
    // Fills the tree once, while the data is open.
    void FillTree();
    void AddCities(bwPtrList* cities, HTREEITEM parent);

    DataAccessRef_C* m_pDataRef;
    RestaurantPage_C* m_pPage = nullptr;
    BYTE m_bFilled = FALSE;
    CImageList m_imageList;
    HTREEITEM m_hRoot = nullptr;

protected:
    // A district opens its map; the root, cities and nothing at all open nothing.
    void OpenItem(HTREEITEM item);

    int OnCreate(LPCREATESTRUCT cs);
    void OnSetFocus(CWnd* oldWnd);
    void OnClick(NMHDR* nmhdr, LRESULT* result);
    void OnKeyDown(NMHDR* nmhdr, LRESULT* result);
    void OnItemExpanded(NMHDR* nmhdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
