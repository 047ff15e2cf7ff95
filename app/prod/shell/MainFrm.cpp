/*
 * Owns the shared data access and four pages built on it, showing one at a time as chosen by
 * m_nCurPage. OnCreate makes the pages as children with consecutive ids, then the menu bar. OnSize
 * gives each page the whole client area. Commands go to every page in order before the frame. The
 * Back key, soft key 1 and its label go to the current page only, through Page and the switches.
 * OpenDatabase opens the data that the pages read.
 */
#include "MainFrm.h"

#include "PageSupport.h"
#include "bwSys.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_COMMAND(ID_VIEW_VARLO_ENGLISH, OnViewVarloEnglish)
    ON_COMMAND(ID_VIEW_ENGLISH_VARLO, OnViewEnglishVarlo)
    ON_COMMAND(ID_VIEW_RECOMMEND, OnViewRecommend)
    ON_COMMAND(ID_VIEW_RESTAURANTS, OnViewRestaurants)
    ON_COMMAND(ID_QUIT, OnQuit)
    ON_COMMAND(ID_SOFTKEY1, OnSoftKey1)
    ON_COMMAND(ID_SELECT_CITY, OnSelectCity)
    ON_UPDATE_COMMAND_UI(ID_SELECT_CITY, OnUpdateSelectCity)
    ON_UPDATE_COMMAND_UI(ID_VIEW_VARLO_ENGLISH, OnUpdateViewVarloEnglish)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ENGLISH_VARLO, OnUpdateViewEnglishVarlo)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RECOMMEND, OnUpdateViewRecommend)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RESTAURANTS, OnUpdateViewRestaurants)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_wndVarloPage(&m_dataAccess),
      m_wndEnglishPage(&m_dataAccess),
      m_wndRecommandPage(&m_dataAccess),
      m_wndRestaurantPage(&m_dataAccess) {}

// The members go in reverse order: the pages first, then the data, then the bar.
CMainFrame::~CMainFrame() = default;

// Shows the wait cursor while the data is opened.
BOOL CMainFrame::OpenDatabase(bwSys* sys, const CString& baseName) {
    CWaitCursor wait;
    return m_dataAccess.Open(sys, baseName);
}

// Any n other than 0 to 2, negative ones included, gives the restaurant page.
CWnd* CMainFrame::Page(int n) {
    switch (n) {
    case 0: return &m_wndVarloPage;
    case 1: return &m_wndEnglishPage;
    case 2: return &m_wndRecommandPage;
    default: return &m_wndRestaurantPage;
    }
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // Registers a class with style 0 and no cursor, background brush or icon.
    cs.lpszClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return TRUE;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo) {
    // Every page may take a command, shown or hidden, in page order.
    for (int n = 0; n < 4; ++n)
        if (Page(n)->OnCmdMsg(nID, nCode, pExtra, handlerInfo)) return TRUE;
    // No page took the command, so the frame's own handlers get it.
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, handlerInfo);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    const RECT empty{0, 0, 0, 0};
    // Child ids run from AFX_IDW_PANE_FIRST up; a page that fails to create fails the whole frame.
    for (int n = 0; n < 4; ++n)
        if (!Page(n)->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, empty, this,
                             AFX_IDW_PANE_FIRST + n))
            return -1;
    // Made after the pages; the frame then fills the screen above the bar.
    if (!CreateMenuBar(this, m_wndCommandBar, IDR_MAINFRAME)) return -1;
    FillScreenAboveMenuBar(this, m_wndCommandBar);
    return 0;
}

void CMainFrame::ShowPage(int n) {
    // An out-of-range page is ignored and the current one is kept.
    if (n < 0 || n > 3) return;
    m_nCurPage = n;
    ActivatePage(n);
}

void CMainFrame::ActivatePage(int n) {
    // Every other page is hidden, so only one is ever visible.
    for (int i = 0; i < 4; ++i) Page(i)->ShowWindow(i == n ? SW_SHOWNORMAL : SW_HIDE);
    Page(n)->SetActiveWindow();
    Page(n)->SetFocus();
    // Relabels soft key 1 for the page now shown.
    UpdateSoftKey1();
}

// Focus on the frame is passed on to the current page.
void CMainFrame::OnSetFocus(CWnd*) { ActivatePage(m_nCurPage); }

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    for (int n = 0; n < 4; ++n)
        Page(n)->MoveWindow(client.left, client.top, client.Width(), client.Height(), n == m_nCurPage);
}

void CMainFrame::UpdateSoftKey1() {
    switch (m_nCurPage) {
    case 0: m_wndVarloPage.UpdateSoftKey1(&m_wndCommandBar); break;
    case 1: m_wndEnglishPage.UpdateSoftKey1(&m_wndCommandBar); break;
    case 2: m_wndRecommandPage.UpdateSoftKey1(&m_wndCommandBar); break;
    default: m_wndRestaurantPage.UpdateSoftKey1(&m_wndCommandBar); break;
    }
}

// A page returns 1 when it handled the key.
BOOL CMainFrame::OnBackKey(MSG* msg) {
    switch (m_nCurPage) {
    case 0: return m_wndVarloPage.OnBackKey(msg);
    case 1: return m_wndEnglishPage.OnBackKey(msg);
    case 2: return m_wndRecommandPage.OnBackKey(msg);
    default: return m_wndRestaurantPage.OnBackKey(msg);
    }
}

void CMainFrame::OnSoftKey1() {
    switch (m_nCurPage) {
    case 0: m_wndVarloPage.OnSoftKey1(); break;
    case 1: m_wndEnglishPage.OnSoftKey1(); break;
    case 2: m_wndRecommandPage.OnSoftKey1(); break;
    default: m_wndRestaurantPage.OnSoftKey1(); break;
    }
}

void CMainFrame::OnSelectCity() {
    // Only the restaurant page takes this, matching OnUpdateSelectCity, which enables the item
    // only there.
    if (m_nCurPage == 3) m_wndRestaurantPage.OnSelectCity();
}

// Posting lets the close run after the current command has returned.
void CMainFrame::OnQuit() { PostMessage(WM_CLOSE, 0, 0); }

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // Only the release of the Back key counts; its press is left alone.
    if (IsBackKeyRelease(this, msg) && OnBackKey(msg) == 1) return TRUE;
    return CFrameWnd::PreTranslateMessage(msg);
}

// Enabled only while the restaurant page is shown.
void CMainFrame::OnUpdateSelectCity(CCmdUI* ui) { ui->Enable(m_nCurPage == 3); }
// Each view item is checked only while its own page is current.
void CMainFrame::OnUpdateViewVarloEnglish(CCmdUI* ui) { ui->SetCheck(m_nCurPage == 0); }
void CMainFrame::OnUpdateViewEnglishVarlo(CCmdUI* ui) { ui->SetCheck(m_nCurPage == 1); }
void CMainFrame::OnUpdateViewRecommend(CCmdUI* ui) { ui->SetCheck(m_nCurPage == 2); }
void CMainFrame::OnUpdateViewRestaurants(CCmdUI* ui) { ui->SetCheck(m_nCurPage == 3); }
