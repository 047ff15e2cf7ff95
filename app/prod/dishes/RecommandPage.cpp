/*
 * Places the recommendation tree as the only child of the main frame's page window. OnCreate
 * creates the tree with an empty rectangle, OnSize stretches it over the client area and
 * OnSetFocus passes the focus on to it. Soft key 1 opens the selected page, and the Back key
 * navigates the shell back.
 */
#include "RecommandPage.h"

#include "PageSupport.h"
#include "ShellHelpers.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(RecommandPage_C, CWnd)

BEGIN_MESSAGE_MAP(RecommandPage_C, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
END_MESSAGE_MAP()

RecommandPage_C::RecommandPage_C(DataAccess_C* dataAccess) : m_dataRef(dataAccess), m_tree(&m_dataRef) {}

RecommandPage_C::~RecommandPage_C() {
    // The tree, a child, is destroyed before the page window that is its parent.
    m_tree.DestroyWindow();
    DestroyWindow();
}

BOOL RecommandPage_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

BOOL RecommandPage_C::OnBackKey(MSG*) {
    ShellNavigateBack();
    return TRUE;
}

void RecommandPage_C::OnSoftKey1() { m_tree.OpenSelected(); }

void RecommandPage_C::UpdateSoftKey1(CCommandBar* bar) { SetSoftKeyLabel(bar, ID_SOFTKEY1, IDS_GO); }

int RecommandPage_C::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CreateTree();
    return 0;
}

void RecommandPage_C::CreateTree() {
    // The first WM_SIZE places the tree.
    m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 0, 0), this,
                  IDC_RECOMMEND_TREE);
}

void RecommandPage_C::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A WM_SIZE can arrive before the tree exists; it is skipped then.
    if (!m_tree.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    m_tree.MoveWindow(&client, TRUE);
}

void RecommandPage_C::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    if (m_tree.m_hWnd) m_tree.SetFocus();
}

// Painting only validates the region, because the tree covers the whole page.
void RecommandPage_C::OnPaint() { CPaintDC dc(this); }
