/*
 * Hosts the HTML view control in a dialog. OnInitDialog creates the control over the client area,
 * and OnSize keeps it covering that area. SetHtmlText replaces the control's page in one batch.
 * WindowProc turns the control's link notifications into OnHotSpot calls before the default
 * handling runs. A derived dialog supplies the page and overrides OnHotSpot; this base claims no
 * link.
 */
#include "HtmlHostDlg.h"

#include <cstdlib>

#include "bwSys.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(HtmlHostDlg_C, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

HtmlHostDlg_C::HtmlHostDlg_C(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

HtmlHostDlg_C::~HtmlHostDlg_C() = default;

// WindowProc ignores this result, so returning FALSE changes nothing beyond reporting that no link
// was handled.
BOOL HtmlHostDlg_C::OnHotSpot(const CString&) { return FALSE; }

BOOL HtmlHostDlg_C::OnInitDialog() {
    // The base initialisation runs first so the dialog's window and client area exist before the
    // control is placed in it.
    CDialog::OnInitDialog();
    CreateHtmlControl();
    return TRUE;
}

void HtmlHostDlg_C::CreateHtmlControl() {
    CRect client;
    GetClientRect(&client);
    // GetClientRect always gives a left and top of zero, so right and bottom serve as the width
    // and height.
    m_hHtmlCtrl = ::CreateWindowEx(0, WC_HTMLVIEW, nullptr, WS_CHILD | WS_VISIBLE, client.left, client.top,
                                   client.right, client.bottom, m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
    // Without a control, SetHtmlText, JumpToAnchor and OnSize all return at once, since each
    // checks m_hHtmlCtrl.
    if (!m_hHtmlCtrl) return;
    ::SetWindowLong(m_hHtmlCtrl, GWL_ID, IDC_HTML_VIEW);
    ::SetFocus(m_hHtmlCtrl);
    ::SendMessage(m_hHtmlCtrl, WM_SETTEXT, 0, (LPARAM)u"");
}

void HtmlHostDlg_C::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // The dialog takes its full-screen size only after the control exists.
    if (m_hHtmlCtrl && ::IsWindow(m_hHtmlCtrl)) {
        CRect client;
        GetClientRect(&client);
        ::MoveWindow(m_hHtmlCtrl, client.left, client.top, client.Width(), client.Height(), TRUE);
    }
}

void HtmlHostDlg_C::SetHtmlText(const CString& html) {
    if (!m_hHtmlCtrl) return;
    ::SendMessage(m_hHtmlCtrl, WM_SETTEXT, 0, (LPARAM)u"");
    ::SendMessage(m_hHtmlCtrl, DTM_ADDTEXTW, 0, (LPARAM)(LPCWSTR)html);
    ::SendMessage(m_hHtmlCtrl, DTM_ENDOFSOURCE, 0, 0);
}

void HtmlHostDlg_C::JumpToAnchor(const char16_t* name) {
    if (!m_hHtmlCtrl || !name) return;
    ::SetFocus(m_hHtmlCtrl);
    // UTF-8 keeps every letter of the name, so a heading with accents stays reachable.
    char* utf8 = bwUtf16ToUtf8(name);
    if (!utf8) return;
    ::SendMessage(m_hHtmlCtrl, DTM_ANCHOR, 0, (LPARAM)utf8);
    // The converted copy is released with free once SendMessage has returned, the control having
    // read it during the call.
    free(utf8);
}

LRESULT HtmlHostDlg_C::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is checked for null before it is read as a notification.
    if (message == WM_NOTIFY && lParam) {
        const auto* notify = (const NM_HTMLVIEWW*)lParam;
        // A link without a target names nothing to follow.
        if (notify->hdr.code == NM_HOTSPOT && notify->szTarget) OnHotSpot(CString(notify->szTarget));
    }
    // Every message, link notifications included, still reaches the base procedure whatever
    // OnHotSpot returned.
    return CDialog::WindowProc(message, wParam, lParam);
}
