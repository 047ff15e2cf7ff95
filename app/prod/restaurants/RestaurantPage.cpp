#include "RestaurantPage.h"

#include "MainFrm.h"
#include "PageSupport.h"
#include "ShellHelpers.h"
#include "resource.h"

RestaurantPage_C::RestaurantPage_C(DataAccess_C* dataAccess) : m_dataRef(dataAccess) {}

RestaurantPage_C::~RestaurantPage_C() = default;

BOOL RestaurantPage_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

BOOL RestaurantPage_C::OnBackKey(MSG*) {
    if (m_nMode == 1) SetMode(0);
    else ShellNavigateBack();
    return TRUE;
}

void RestaurantPage_C::OnSoftKey1() {
    // Map mode zooms the map, tree mode opens the selected tree item; the page has neither yet.
}

void RestaurantPage_C::UpdateSoftKey1(CCommandBar* bar) {
    SetSoftKeyLabel(bar, ID_SOFTKEY1, m_nMode != 0 ? IDS_ZOOM : IDS_GO);
}

void RestaurantPage_C::OnSelectCity() { SetMode(0); }

void RestaurantPage_C::SetMode(int mode) {
    m_nMode = mode;
    // The tree and the map are shown, hidden and focused here once the page has them.
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CMainFrame)))
        UpdateSoftKey1(&static_cast<CMainFrame*>(frame)->m_wndCommandBar);
}
