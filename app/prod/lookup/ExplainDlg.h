// The full-screen explanation dialogs: one record in an explanation view in dialog mode, above a
// one-key "Done" menu bar. EngExplainDlg_C shows a food, VarloExplainDlg_C a phrase. They close
// on "Done", the Back key's release, and Enter, Left or Right in the view.
#pragma once

#include "Afx.h"
#include "CommandBar.h"
#include "ExplainListWnd.h"

// What both dialogs do; each twin brings its view and its record type.
class ExplainDlg_C : public CDialog {
public:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CCommandBar m_menuBar;

protected:
    ExplainDlg_C(UINT templateId, CWnd* parent, ExplainListWnd_C* view, DbRecord* record);
    ~ExplainDlg_C() override;

    void OnSize(UINT type, int cx, int cy);
    void OnDone();
    // The focus goes on to the view (the food dialog takes WM_SETFOCUS for this).
    void FocusView();

    ExplainListWnd_C* m_pView;
    DbRecord* m_pShown;
    DECLARE_MESSAGE_MAP()
};

class EngExplainDlg_C : public ExplainDlg_C {
    DECLARE_DYNAMIC(EngExplainDlg_C)
public:
    EngExplainDlg_C(CWnd* parent, DataAccess_C* data, FoodRecord* record);
    ~EngExplainDlg_C() override;

    EngExplainListWnd_C m_view;
    FoodRecord* m_pRecord;

protected:
    void OnSetFocus(CWnd* oldWnd);
    DECLARE_MESSAGE_MAP()
};

class VarloExplainDlg_C : public ExplainDlg_C {
    DECLARE_DYNAMIC(VarloExplainDlg_C)
public:
    VarloExplainDlg_C(CWnd* parent, DataAccess_C* data, PhraseRecord* record);
    ~VarloExplainDlg_C() override;

    VarloExplainListWnd_C m_view;
    PhraseRecord* m_pRecord;
};
