/*
 * Shows the About box with controls built in code and placed again on each size change.
 * OnInitDialog creates the controls, then its own menu bar. It relabels soft key 1 as Done and
 * hides soft key 2. Done and a release of the Back key both end the box with IDOK. The ground is
 * painted white, and the static lines draw transparently on the same colour's brush.
 */
#include "AboutDlg.h"

#include "PageSupport.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColor)
    ON_COMMAND(ID_SOFTKEY1, OnDone)
END_MESSAGE_MAP()

const char16_t* AboutBuildDate() {
    // Filled once on the first call; 12 characters hold the 11 of the date and a terminator.
    static char16_t date[12] = {};
    if (!date[0]) {
        const char* text = __DATE__;
        // Widens each character of the compiler's date one by one.
        for (int i = 0; i < 11 && text[i]; ++i) date[i] = (char16_t)text[i];
    }
    return date;
}

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent), m_crBack(RGB(255, 255, 255)) {
    // The brush lives as long as the box, since OnCtlColor hands it out on each static's paint.
    m_brushBack.CreateSolidBrush(m_crBack);
}

CAboutDlg::~CAboutDlg() = default;

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateControls();
    if (!CreateMenuBar(this, m_wndCommandBar, IDR_MENUBAR_ABOUT)) {
        // Without soft keys and the Back key the box could not be left: it ends at once.
        EndDialog(IDCANCEL);
        return -1;
    }
    FillScreenAboveMenuBar(this, m_wndCommandBar);
    UpdateSoftKeys();
    return TRUE;
}

void CAboutDlg::CreateControls() {
    // Weight 700: shared by the title, version and company lines.
    MakePointFont(m_fontBold, nullptr, 80, 700, FALSE, u"Georgia");

    // The link button is 48 pixels square; OnSize places it from these values.
    m_cxIcon = m_cyIcon = 48;
    const RECT empty{0, 0, 0, 0};
    // Created with an empty rectangle; OnSize gives every control its place.
    m_btnLink.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, this, IDC_ABOUT_LINK);
    m_btnLink.SetColor(2, m_crBack, TRUE);
    m_btnLink.SetColor(0, RGB(255, 255, 255), TRUE);
    m_btnLink.SetColor(4, m_crBack, TRUE);
    m_btnLink.SetIcon(IDI_ABOUT_LINK, m_cxIcon, m_cyIcon, 0, 32, 32, 0, 32, 32);
    m_btnLink.SetFlat(TRUE, FALSE);
    CString url;
    url.LoadString(IDS_ABOUT_URL);
    m_btnLink.SetURL(url);

    CString text;
    text.LoadString(IDS_ABOUT_TITLE);
    m_stTitle.Create(text, WS_CHILD | WS_VISIBLE | SS_CENTER, empty, this, IDC_ABOUT_TITLE);
    m_stTitle.SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_fontBold, FALSE);

    text.LoadString(IDS_ABOUT_VERSION);
    m_stVersion.Create(text, WS_CHILD | WS_VISIBLE | SS_CENTER, empty, this, IDC_ABOUT_VERSION);
    m_stVersion.SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_fontBold, FALSE);

    text.LoadString(IDS_ABOUT_BUILD);
    // The build line is its label, the date, then two spaces.
    text += AboutBuildDate();
    text += u"  ";
    m_stBuild.Create(text, WS_CHILD | WS_VISIBLE | SS_CENTER, empty, this, IDC_ABOUT_VERSION);
    // Only the build line uses the normal weight, 400.
    MakePointFont(m_fontNormal, nullptr, 80, 400, FALSE, u"Georgia");
    m_stBuild.SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_fontNormal, FALSE);

    text.LoadString(IDS_ABOUT_COMPANY);
    m_stCompany.Create(text, WS_CHILD | WS_VISIBLE | SS_CENTER, empty, this, IDC_ABOUT_COMPANY);
    m_stCompany.SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_fontBold, FALSE);
}

void CAboutDlg::UpdateSoftKeys() {
    TBBUTTONINFO info{};
    info.cbSize = TBBUTTONINFO_SIZE_32;
    info.dwMask = TBIF_TEXT;
    // If soft key 1 cannot be read, the function returns here and soft key 2 stays visible.
    if (!m_wndCommandBar.SendMessage(TB_GETBUTTONINFO, ID_SOFTKEY1, (LPARAM)&info)) return;
    CString done;
    done.LoadString(IDS_DONE);
    info.pszText = (LPWSTR)(LPCWSTR)done;
    m_wndCommandBar.SendMessage(TB_SETBUTTONINFO, ID_SOFTKEY1, (LPARAM)&info);

    // Cleared so the text pointer and mask from soft key 1 are not carried over.
    info = TBBUTTONINFO{};
    info.cbSize = TBBUTTONINFO_SIZE_32;
    info.dwMask = TBIF_STATE;
    if (!m_wndCommandBar.SendMessage(TB_GETBUTTONINFO, ID_SOFTKEY2, (LPARAM)&info)) return;
    // Replaces the whole state, which leaves the key hidden.
    info.fsState = TBSTATE_HIDDEN;
    m_wndCommandBar.SendMessage(TB_SETBUTTONINFO, ID_SOFTKEY2, (LPARAM)&info);
}

void CAboutDlg::OnDone() { EndDialog(IDOK); }

BOOL CAboutDlg::PreTranslateMessage(MSG* msg) {
    // A release of the Back key ends the box the same way Done does.
    if (IsBackKeyRelease(this, msg)) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CAboutDlg::OnSize(UINT, int, int) {
    // Portrait when the screen is taller than wide; a square screen counts as landscape.
    BOOL portrait = ::GetSystemMetrics(SM_CYSCREEN) > ::GetSystemMetrics(SM_CXSCREEN);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_fontBold);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    int lineHeight = tm.tmHeight + tm.tmInternalLeading + 2 * tm.tmExternalLeading;
    // E.g. height 16, internal leading 3 and external 1 give a line of 20 and a gap of 5.
    int gap = lineHeight / 4;

    CRect r;
    GetClientRect(&r);
    int y = r.top;
    if (m_btnLink.m_hWnd) {
        if (portrait) {
            // Portrait centres the button at the top; with a gap of 5 the lines start 58 pixels
            // down.
            m_btnLink.MoveWindow((r.left + r.right) / 2 - m_cxIcon / 2, r.top + gap, m_cxIcon, m_cyIcon, TRUE);
            y = r.top + gap + m_cyIcon + gap;
        } else {
            // Landscape puts the button at (24, 24) and starts the text area after it, at 72 plus
            // one average character.
            m_btnLink.MoveWindow(m_cxIcon / 2, m_cxIcon / 2, m_cxIcon, m_cyIcon, TRUE);
            r.left = m_cxIcon + m_cxIcon / 2 + tm.tmAveCharWidth;
            y = r.top + gap;
        }
    }
    CStatic* lines[] = {&m_stTitle, &m_stVersion, &m_stBuild, &m_stCompany};
    for (CStatic* line : lines) {
        if (!line->m_hWnd) continue;
        CString text;
        line->GetWindowText(text);
        CSize size = dc.GetTextExtent(text);
        // Each line is centred in r at its text's size, measured with the bold font selected.
        line->MoveWindow((r.left + r.right) / 2 - size.cx / 2, y, size.cx, size.cy, TRUE);
        y += size.cy;
        // Only the title is followed by an extra gap.
        if (line == &m_stTitle) y += gap;
    }
    dc.SelectObject(oldFont);
}

void CAboutDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The box's ground is filled white to match the statics' brush.
    dc.FillSolidRect(&client, m_crBack);
}

LRESULT CAboutDlg::OnCtlColor(WPARAM wParam, LPARAM lParam) {
    ::SetBkMode((HDC)wParam, TRANSPARENT);
    int id = ::GetDlgCtrlID((HWND)lParam);
    // Statics in this id range get the white brush; for any other control 0 is returned.
    if (id >= IDC_ABOUT_TITLE && id <= 4006) return (LRESULT)(HBRUSH)m_brushBack;
    return 0;
}
