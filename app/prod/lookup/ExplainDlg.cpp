/*
 * Runs an explanation view as the body of a modal dialog. OnInitDialog builds the menu bar, fills
 * the screen above it, creates the view and gives it the record before ShowFromTop, and OnSize
 * refits the view. PreTranslateMessage hands every key press to the view and ends the dialog on
 * the Back key's release.
 */
#include "ExplainDlg.h"

#include "PageSupport.h"
#include "resource.h"

// ---- shared ----

BEGIN_MESSAGE_MAP(ExplainDlg_C, CDialog)
    ON_WM_SIZE()
    ON_COMMAND(ID_DONE, OnDone)
END_MESSAGE_MAP()

ExplainDlg_C::ExplainDlg_C(UINT templateId, CWnd* parent, ExplainListWnd_C* view, DbRecord* record)
    : CDialog(templateId, parent), m_pView(view), m_pShown(record) {}

ExplainDlg_C::~ExplainDlg_C() = default;

BOOL ExplainDlg_C::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!CreateMenuBar(this, m_menuBar, IDR_MENUBAR_DONE)) {
        // Without its bar the dialog has neither "Done" nor the Back key: it ends at once.
        EndDialog(IDCANCEL);
        return -1;
    }
    FillScreenAboveMenuBar(this, m_menuBar);
    CreateDialogContent(this, m_pView);
    // The record must be set before ShowFromTop, which measures it and sets the bar.
    m_pView->m_pRecord = m_pShown;
    m_pView->ShowFromTop();
    return TRUE;
}

BOOL ExplainDlg_C::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        // Every key acts in the view, whatever had the focus.
        if (m_pView->m_hWnd) {
            m_pView->SetFocus();
            // Retargeting the message and returning FALSE lets it be dispatched to the view
            // instead of going through the dialog's own key handling.
            msg->hwnd = m_pView->m_hWnd;
        }
        return FALSE;
    }
    if (IsBackKeyRelease(this, msg)) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void ExplainDlg_C::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    FitDialogContent(this, m_pView);
}

void ExplainDlg_C::OnDone() { EndDialog(IDOK); }

void ExplainDlg_C::FocusView() {
    if (m_pView->m_hWnd) m_pView->SetFocus();
}

// ---- food ----

IMPLEMENT_DYNAMIC(EngExplainDlg_C, CDialog)

BEGIN_MESSAGE_MAP(EngExplainDlg_C, ExplainDlg_C)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

EngExplainDlg_C::EngExplainDlg_C(CWnd* parent, DataAccess_C* data, FoodRecord* record)
    : ExplainDlg_C(IDD_FOOD_EXPLAIN, parent, &m_view, record), m_view(data, TRUE), m_pRecord(record) {}

EngExplainDlg_C::~EngExplainDlg_C() = default;

void EngExplainDlg_C::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    // The dialog passes the focus straight on to its view, once the view exists.
    FocusView();
}

// ---- phrase ----

IMPLEMENT_DYNAMIC(VarloExplainDlg_C, CDialog)

VarloExplainDlg_C::VarloExplainDlg_C(CWnd* parent, DataAccess_C* data, PhraseRecord* record)
    : ExplainDlg_C(IDD_PHRASE_EXPLAIN, parent, &m_view, record), m_view(data, TRUE), m_pRecord(record) {}

VarloExplainDlg_C::~VarloExplainDlg_C() = default;
