/*
 * Helpers shared by the program's windows and dialogs, each a thin wrapper over MFC, Win32 or
 * command-bar calls that keeps no state of its own.
 */
#include "PageSupport.h"

BOOL PreparePageWindow(CWnd* wnd, CREATESTRUCT& cs) {
    // The qualified call runs CWnd's own preparation rather than a virtual one, which would come
    // back here from a PreCreateWindow that calls this helper, as the scrolling view's does.
    if (!wnd->CWnd::PreCreateWindow(cs)) return FALSE;
    cs.style &= ~(LONG)WS_BORDER;
    // The background brush is given as a system colour index plus one, the form window classes
    // take.
    cs.lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       (HBRUSH)(UINT_PTR)(COLOR_WINDOW + 1), nullptr);
    return TRUE;
}

void SetSoftKeyLabel(CCommandBar* bar, UINT command, UINT stringId) {
    if (!bar || !bar->m_hWnd) return;
    TBBUTTONINFO info{};
    info.cbSize = TBBUTTONINFO_SIZE_32;
    info.dwMask = TBIF_TEXT;
    if (!bar->SendMessage(TB_GETBUTTONINFO, command, (LPARAM)&info)) return;
    CString label;
    label.LoadString(stringId);
    // pszText points into label, which lives until the set message has returned.
    info.pszText = (LPWSTR)(LPCWSTR)label;
    bar->SendMessage(TB_SETBUTTONINFO, command, (LPARAM)&info);
}

BOOL CreateMenuBar(CWnd* owner, CCommandBar& bar, UINT barId) {
    // The && stops at the first step that fails and leaves the later ones undone.
    return bar.Create(owner, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) &&
           bar.InsertMenuBar(barId, 0xFFFF) && bar.AddAdornments(0);
}

void FillScreenAboveMenuBar(CWnd* window, CCommandBar& bar) {
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_SIZE_FIXED);
    CRect barRect, desktop;
    bar.GetWindowRect(&barRect);
    CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
    // A 240 by 320 desktop and a 26-pixel bar give a window 240 by 294.
    window->SetWindowPos(nullptr, 0, 0, desktop.Width(), desktop.Height() - barRect.Height(),
                         SWP_NOMOVE | SWP_NOZORDER);
    window->SetForegroundWindow();
    bar.SendMessage(SHCMBM_OVERRIDEKEY, VK_TBACK,
                    MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
}

BOOL IsBackKeyRelease(CWnd* window, const MSG* msg) {
    // For WM_HOTKEY the high word of lParam is the virtual key and the low word holds the
    // modifiers, where MOD_KEYUP marks the release.
    return msg->message == WM_HOTKEY && CWnd::GetActiveWindow() == window && HIWORD(msg->lParam) == VK_TBACK &&
           (msg->lParam & MOD_KEYUP);
}

BOOL CreateDialogContent(CWnd* dialog, CWnd* content) {
    CRect client;
    dialog->GetClientRect(&client);
    // A null class name leaves the class to the content's PreCreateWindow; the identifier is the
    // framework's first pane.
    if (!content->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, client, dialog,
                         AFX_IDW_PANE_FIRST))
        return FALSE;
    content->ShowWindow(SW_SHOWNORMAL);
    content->SetFocus();
    return TRUE;
}

void FitDialogContent(CWnd* dialog, CWnd* content) {
    if (!content || !content->m_hWnd) return;
    CRect client;
    dialog->GetClientRect(&client);
    content->MoveWindow(&client, TRUE);
}

void MakePointFont(CFont& font, CDC* dc, int tenths, int weight, BOOL italic, const char16_t* face) {
    LOGFONT lf{};
    // The height is in tenths of a point, and CreatePointFontIndirect turns it into logical units
    // for dc.
    lf.lfHeight = tenths;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)(italic ? 1 : 0);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed array, so the name always ends
    // in a zero; a null face leaves it empty.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    font.CreatePointFontIndirect(&lf, dc);
}

HICON LoadOwnSizeIcon(UINT id) {
    return (HICON)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
}

int PlaceText(CDC* dc, LPCWSTR text, const RECT& r, UINT format, BOOL draw) {
    RECT part = r;
    // A length of -1 takes the text as zero-terminated, a null text is drawn as empty, and the
    // copy part keeps r unchanged when DT_CALCRECT resizes it.
    return dc->DrawText(text ? text : u"", -1, &part, format | (draw ? 0u : (UINT)DT_CALCRECT));
}

int DrawIconRow(CDC* dc, HICON icon, int count, int step, int size, int x, int y) {
    if (icon)
        for (int i = 0; i < count; ++i) ::DrawIconEx(dc->m_hDC, x + i * step, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
    // Three icons 20 apart, each 16 wide, cover 2 * 20 + 16 = 56 pixels; this width is returned
    // even when there is no icon.
    return count > 0 ? (count - 1) * step + size : 0;
}
