// Page 3 of the main frame: the restaurants, by city and district (tree mode) and on the area
// map (map mode).
#pragma once

#include "Afx.h"
#include "CommandBar.h"
#include "DataAccess.h"
#include "RestAreaMapWnd.h"
#include "RestaurantTree.h"

struct PlaceRecord;

class RestaurantPage_C : public CWnd {
public:
    explicit RestaurantPage_C(DataAccess_C* dataAccess);
    ~RestaurantPage_C() override;

    // The page protocol of the main frame.
    BOOL OnBackKey(MSG* msg);
    void OnSoftKey1();
    void UpdateSoftKey1(CCommandBar* bar);
    void OnSelectCity();

    // 0 tree mode, 1 map mode.
    void SetMode(int mode);
    // Loads the district's map, zooms to its area and focuses the map.
    void ShowDistrict(const PlaceRecord* city, const PlaceRecord* district);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    DataAccessRef_C m_dataRef;
    int m_nMode = 0;
    RestaurantTreeView_C m_tree;
    RestAreaMapWnd_C m_map;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWnd);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
