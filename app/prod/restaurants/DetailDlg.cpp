/*
 * Runs a detail page as a modal dialog. OnInitDialog ends it at once unless a subclass has set
 * m_pList and the Done menu bar can be made. It then sizes the dialog above the bar and creates
 * and refreshes the content window, and OnSize keeps that window fitted. Any key press moves focus
 * to the content window, and releasing Back or choosing Done closes the page with IDOK.
 */
#include "DetailDlg.h"

#include "PageSupport.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(DetailDlg_C, CDialog)

BEGIN_MESSAGE_MAP(DetailDlg_C, CDialog)
    ON_WM_SIZE()
    ON_COMMAND(ID_DONE, OnDone)
END_MESSAGE_MAP()

DetailDlg_C::DetailDlg_C(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

DetailDlg_C::~DetailDlg_C() = default;

BOOL DetailDlg_C::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without content or without soft keys the page could show nothing or not be left: it ends.
    if (!m_pList) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    if (!CreateMenuBar(this, m_menuBar, IDR_MENUBAR_DONE)) {
        EndDialog(IDCANCEL);
        return -1;
    }
    FillScreenAboveMenuBar(this, m_menuBar);

    // The content window is refreshed only when it was created, so a failed creation leaves an
    // empty page that Done or Back still closes.
    if (CreateDialogContent(this, m_pList)) {
        m_pList->Refresh();
        m_pList->Invalidate(TRUE);
    }
    return TRUE;
}

BOOL DetailDlg_C::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        if (m_pList && m_pList->m_hWnd) m_pList->SetFocus();
        return FALSE;
    }
    if (IsBackKeyRelease(this, msg)) {
        EndDialog(IDOK);
        return FALSE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void DetailDlg_C::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    FitDialogContent(this, m_pList);
}

void DetailDlg_C::OnDone() { EndDialog(IDOK); }
