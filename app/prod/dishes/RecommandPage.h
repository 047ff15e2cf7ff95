// Page 2 of the main frame: the recommended dish pages, as a tree over the whole page.
#pragma once

#include "Afx.h"
#include "CommandBar.h"
#include "DataAccess.h"
#include "RecommandTreeView.h"

class RecommandPage_C : public CWnd {
    DECLARE_DYNAMIC(RecommandPage_C)
public:
    explicit RecommandPage_C(DataAccess_C* dataAccess);
    ~RecommandPage_C() override;

    // The page protocol of the main frame.
    BOOL OnBackKey(MSG* msg);
    void OnSoftKey1();
    void UpdateSoftKey1(CCommandBar* bar);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    DataAccessRef_C m_dataRef;
    RecommandTreeView_C m_tree;

protected:
    void CreateTree();
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWnd);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
