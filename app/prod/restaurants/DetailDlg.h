// A modal dialog that fills the screen above a one-key "Done" menu bar and hosts one content
// window, which its subclass supplies.
#pragma once

#include "Afx.h"
#include "CommandBar.h"
#include "DetailListWnd.h"

class DetailDlg_C : public CDialog {
    DECLARE_DYNAMIC(DetailDlg_C)
public:
    DetailDlg_C(UINT templateId, CWnd* parent);
    ~DetailDlg_C() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    DetailListWnd_C* m_pList = nullptr;
    CCommandBar m_menuBar;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnDone();
    DECLARE_MESSAGE_MAP()
};
