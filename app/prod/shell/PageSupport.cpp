/*
 * Two free helpers with no shared state: the window-class preparation used while a window is
 * created, and the relabelling of a command-bar button.
 */
#include "PageSupport.h"

BOOL PreparePageWindow(CWnd* wnd, CREATESTRUCT& cs) {
    if (!wnd->CWnd::PreCreateWindow(cs)) return FALSE;
    cs.style &= ~(LONG)WS_BORDER;
    cs.lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       (HBRUSH)(UINT_PTR)(COLOR_WINDOW + 1), nullptr);
    return TRUE;
}

void SetSoftKeyLabel(CCommandBar* bar, UINT command, UINT stringId) {
    if (!bar || !bar->m_hWnd) return;
    TBBUTTONINFO info{};
    info.cbSize = TBBUTTONINFO_SIZE_32;
    info.dwMask = TBIF_TEXT;
    // Asking the bar first means a command it lacks stops here, so the label stays unchanged.
    if (!bar->SendMessage(TB_GETBUTTONINFO, command, (LPARAM)&info)) return;
    CString label;
    label.LoadString(stringId);
    // The label outlives the send, during which the bar takes the text.
    info.pszText = (LPWSTR)(LPCWSTR)label;
    bar->SendMessage(TB_SETBUTTONINFO, command, (LPARAM)&info);
}
