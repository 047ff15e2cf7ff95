// The restaurant page's area map: the restaurants of one city as markers (with their names on
// request), one selected restaurant drawn last with its own marker and name, selection by tap
// and by the arrow keys from marker to marker, and the selected restaurant in the pop-up strip.
#pragma once

#include "AreaMapWnd.h"
#include "DataAccess.h"
#include "GuideRecords.h"

class RestPOIPopupListWnd_C;

class RestAreaMapWnd_C : public AreaMapWnd_V {
    DECLARE_DYNAMIC(RestAreaMapWnd_C)
public:
    explicit RestAreaMapWnd_C(DataAccess_C* data);
    ~RestAreaMapWnd_C() override;

    // Shows the district of `city` as the restaurant page opens it: its map picture loaded with
    // the map's rectangle and the district's area, the city's restaurants, and the zoom to the
    // area. FALSE when the map cannot be shown. Values of the map and district records that
    // cannot be used are told on standard error; a district rectangle that is not finite or
    // empty is taken as none, so the whole map shows.
    BOOL ShowDistrict(const PlaceRecord* city, const PlaceRecord* district);

    // Directions of SelectNearestPOI.
    enum { DIR_LEFT = 0, DIR_RIGHT = 1, DIR_UP = 2, DIR_DOWN = 3, DIR_ANY = 4 };

    void ResetMap() override;
    BOOL HitTest(const POINT* point) override;
    BOOL AdjustPan(POINT* step) override;
    void DrawOverlay(CDC* dc, const RECT* shown) override;
    void OnBeforeZoomIn() override;
    BOOL OnEnterKey() override;

    // Selects the restaurant nearest to `ref` among those inside `box` (client pixels) that lie
    // in `direction` from it; TRUE when one was selected. The selection is not repainted.
    BOOL SelectNearestPOI(const RECT* box, POINT ref, BOOL skipSelected, int direction);
    // Whether a restaurant at (dx, dy) map units from the reference point lies in `direction`:
    // a cone of |dy/dx| <= 5 to the left or right, |dy/dx| >= 0.2 up or down (larger y is up).
    static BOOL IsInDirection(double dx, double dy, int direction);

    // Opens the detail page of the selected restaurant: the strip's OpenDetail.
    virtual void OpenDetail();

    int m_nIconSize = 12;
    HICON m_hPoiIcon = nullptr;
    int m_nSelIconSize = 12;
    HICON m_hSelIcon = nullptr;
    RestaurantRecord* m_pSelected = nullptr;
    DataAccess_C* m_pData = nullptr;
    // Set by the page right after a successful LoadMap; cleared with every new picture.
    const PlaceRecord* m_pCity = nullptr;

protected:
    void Describe(std::string& out) override;

private:
    RestPOIPopupListWnd_C* Popup() const;
    // The selection, and the strip's restaurant with it.
    void Select(RestaurantRecord* restaurant);
    // Whether the restaurant's position lies in the client area at the present view.
    BOOL IsInView(const RestaurantRecord* restaurant) const;
    // A restaurant's position in client pixels for the given shown part.
    POINT ClientPointOf(const RestaurantRecord* restaurant, const RECT* shown) const;
    void DrawLabel(CDC* dc, POINT c, const char16_t* name, CBrush* background, int avgWidth, int lineHeight);
};
