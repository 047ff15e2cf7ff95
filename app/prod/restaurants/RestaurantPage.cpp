/*
 * Switches between the restaurant tree and the area map, two children filling the same client
 * area. Mode 0 shows the tree and mode 1 the map. The page keeps the mode in m_nMode and applies
 * it again on each focus. The Back key, soft key 1 and its label all follow the mode. The tree
 * holds a pointer back to the page, so opening a district switches to map mode and shows it.
 */
#include "RestaurantPage.h"

#include "GuideRecords.h"
#include "PageSupport.h"
#include "ShellHelpers.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(RestaurantPage_C, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
END_MESSAGE_MAP()

RestaurantPage_C::RestaurantPage_C(DataAccess_C* dataAccess)
    : m_dataRef(dataAccess), m_tree(&m_dataRef), m_map(dataAccess) {
    // Lets the tree call SetMode and ShowDistrict when a district is opened.
    m_tree.m_pPage = this;
}

RestaurantPage_C::~RestaurantPage_C() = default;

BOOL RestaurantPage_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

int RestaurantPage_C::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Both children start empty; OnSize gives them the page's client area.
    const RECT empty{0, 0, 0, 0};
    m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, empty, this,
                  IDC_RESTAURANT_TREE);
    m_map.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, empty, this, IDC_AREA_MAP);
    return 0;
}

void RestaurantPage_C::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    // Both children get the same rectangle; SetMode keeps only one of them visible.
    if (m_tree.m_hWnd) m_tree.MoveWindow(&client, TRUE);
    if (m_map.m_hWnd) m_map.MoveWindow(&client, TRUE);
}

void RestaurantPage_C::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    ShellNotifyFocus(m_hWnd, 2);
    // Applies the stored mode again, so the visible child takes focus and the soft key is
    // relabelled.
    SetMode(m_nMode);
}

// The children cover the page; this only validates the update region.
void RestaurantPage_C::OnPaint() { CPaintDC dc(this); }

BOOL RestaurantPage_C::OnBackKey(MSG*) {
    // In map mode Back returns to the tree, otherwise it leaves the page. It always reports the
    // key as handled.
    if (m_nMode == 1) SetMode(0);
    else ShellNavigateBack();
    return TRUE;
}

void RestaurantPage_C::OnSoftKey1() {
    if (m_nMode == 1) m_map.CycleZoom();
    else m_tree.OpenSelected();
}

void RestaurantPage_C::UpdateSoftKey1(CCommandBar* bar) {
    // Any mode other than 0 shows the zoom label.
    SetSoftKeyLabel(bar, ID_SOFTKEY1, m_nMode != 0 ? IDS_ZOOM : IDS_GO);
}

void RestaurantPage_C::OnSelectCity() { SetMode(0); }

void RestaurantPage_C::SetMode(int mode) {
    m_nMode = mode;
    // A mode other than 0 or 1 is stored and relabelled, but shows and hides nothing.
    if (mode == 1) {
        if (m_tree.m_hWnd) m_tree.ShowWindow(SW_HIDE);
        if (m_map.m_hWnd) {
            m_map.ShowWindow(SW_SHOWNORMAL);
            m_map.SetActiveWindow();
            m_map.SetFocus();
        }
    } else if (mode == 0) {
        if (m_tree.m_hWnd) m_tree.ShowWindow(SW_SHOWNORMAL);
        if (m_map.m_hWnd) m_map.ShowWindow(SW_HIDE);
        if (m_tree.m_hWnd) {
            m_tree.SetActiveWindow();
            m_tree.SetFocus();
        }
    }
    // Outside the main frame there is no menu bar to relabel.
    if (auto* frame = dynamic_cast<MenuBarFrame_I*>(GetParentFrame()))
        UpdateSoftKey1(&frame->MenuBar());
}

void RestaurantPage_C::ShowDistrict(const PlaceRecord* city, const PlaceRecord* district) {
    // The map is focused only when it could show the district.
    if (m_map.ShowDistrict(city, district)) m_map.SetFocus();
}
