// The base of the program's trees: a tree-view control that tells the shell when it receives
// the focus.
#pragma once

#include "Afx.h"
#include "AfxTreeCtrl.h"

class TreeViewHdl_C : public CTreeCtrl {
    DECLARE_DYNAMIC(TreeViewHdl_C)
public:
    TreeViewHdl_C();
    ~TreeViewHdl_C() override;

protected:
    // Subclasses handle WM_SETFOCUS themselves and call this first.
    void OnSetFocus(CWnd* oldWnd);
    DECLARE_MESSAGE_MAP()
};
