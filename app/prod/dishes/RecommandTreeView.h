// The tree of the recommendation page: a root, the regional-food and typical-meal groups, and
// one item per page. Choosing a page converts it and shows it in the HTML view dialog.
#pragma once

#include "Afx.h"
#include "AfxTreeCtrl.h"
#include "DataAccess.h"
#include "TreeViewHdl.h"

class XmlHtmlPage_V;

class RecommandTreeView_C : public TreeViewHdl_C {
    DECLARE_DYNAMIC(RecommandTreeView_C)
public:
    explicit RecommandTreeView_C(DataAccessRef_C* dataRef);
    ~RecommandTreeView_C() override;

    // Opens the page of the selected item; the root and the groups open nothing.
    void OpenSelected();
    // Fills the tree once, when the data is open; otherwise leaves it empty for the next try.
    void FillTree();

    DataAccessRef_C* m_pDataRef;
    BYTE m_bFilled = 0;
    CImageList m_imageList;
    HTREEITEM m_hRoot = nullptr;
    HTREEITEM m_hRegional = nullptr;
    HTREEITEM m_hTypical = nullptr;

protected:
    // Converts the page (once per run) and shows it modally in the HTML view dialog.
    void OpenPage(XmlHtmlPage_V* page);
    // The page that an item carries; null for the root, the groups and unknown items.
    XmlHtmlPage_V* PageOf(HTREEITEM item) const;
    void AddGroupPages(HTREEITEM group, bwPtrList* pages);
    // A group shows the open folder while it is expanded, the closed one otherwise.
    void UpdateGroupImage(HTREEITEM group);

    int OnCreate(LPCREATESTRUCT cs);
    void OnSetFocus(CWnd* oldWnd);
    BOOL OnItemExpanded(NMHDR* hdr, LRESULT* result);
    BOOL OnKeyDown(NMHDR* hdr, LRESULT* result);
    BOOL OnClick(NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
