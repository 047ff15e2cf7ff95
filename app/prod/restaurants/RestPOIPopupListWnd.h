// The restaurant's pop-up strip over the area map: on a pale yellow ground its name in dark red
// with up to three rating icons, then its cuisine and its address.
#pragma once

#include "GuideRecords.h"
#include "POIPopupListWnd.h"

class RestPOIPopupListWnd_C : public POIPopupListWnd_V {
    DECLARE_DYNAMIC(RestPOIPopupListWnd_C)
public:
    RestPOIPopupListWnd_C();
    ~RestPOIPopupListWnd_C() override;

    // Opens the full-screen detail page of the strip's restaurant, modal over the map (the strip's
    // parent), and returns when it closes; nothing without a restaurant.
    void OpenDetail() override;
    void DescribeShown(std::string& out) override;

    // Shows `restaurant` (null: none) from the top: the scroll bar is set for its content at once,
    // and the strip is painted again.
    void SetRestaurant(RestaurantRecord* restaurant);
    // Draws the rating's icons from (x, y); returns the width they cover.
    int DrawRatingIcons(CDC* dc, int rating, int x, int y);

    int m_nRatingIconSize = 16;
    HICON m_hRatingIcon = nullptr;
    int m_nPriceIconSize = 16;
    HICON m_hPriceIcon = nullptr;
    RestaurantRecord* m_pRestaurant = nullptr;
    // The restaurant that the last paint showed, for the dump.
    const RestaurantRecord* m_pPainted = nullptr;

protected:
    void DrawContent(CDC* dc, const TEXTMETRIC& tm, BOOL draw) override;
};
