// The program's main window: the menu bar with the two soft keys, the data-access object and the
// four pages among which the main menu switches.
#pragma once

#include "Afx.h"
#include "CommandBar.h"
#include "DataAccess.h"
#include "LookupPages.h"
#include "PageSupport.h"
#include "RecommandPage.h"
#include "RestaurantPage.h"

class bwSys;

class CMainFrame : public CFrameWnd, public MenuBarFrame_I {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL OpenDatabase(bwSys* sys, const CString& baseName);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CCommandBar& MenuBar() override { return m_wndCommandBar; }

    // The page protocol, for the current page.
    void ShowPage(int n);
    void UpdateSoftKey1();
    BOOL OnBackKey(MSG* msg);
    void OnSoftKey1();
    void OnSelectCity();
    void OnQuit();

    CCommandBar m_wndCommandBar;
    DataAccess_C m_dataAccess;
    VarloPage_C m_wndVarloPage;
    EnglishPage_C m_wndEnglishPage;
    RecommandPage_C m_wndRecommandPage;
    RestaurantPage_C m_wndRestaurantPage;

protected:
    int m_nCurPage = 0;

    CWnd* Page(int n);
    // Steps 2 to 4 of a page switch: show page n alone, focus it, relabel the left soft key.
    void ActivatePage(int n);

    int OnCreate(LPCREATESTRUCT cs);
    void OnSetFocus(CWnd* oldWnd);
    void OnSize(UINT type, int cx, int cy);
    void OnViewVarloEnglish() { ShowPage(0); }
    void OnViewEnglishVarlo() { ShowPage(1); }
    void OnViewRecommend() { ShowPage(2); }
    void OnViewRestaurants() { ShowPage(3); }
    void OnUpdateSelectCity(CCmdUI* ui);
    void OnUpdateViewVarloEnglish(CCmdUI* ui);
    void OnUpdateViewEnglishVarlo(CCmdUI* ui);
    void OnUpdateViewRecommend(CCmdUI* ui);
    void OnUpdateViewRestaurants(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
};
