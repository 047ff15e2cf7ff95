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

    void DrawContent(CPaintDC* dc) override;
    // The detail page of the strip's restaurant; nothing without one.
    void OpenDetail() override;

    // Draws the rating's icons from (x, y); returns the width they cover.
    int DrawRatingIcons(CDC* dc, int rating, int x, int y);
    // Records the height of the restaurant's content as the next paint will draw it, then sets
    // the scroll bar from it: a new restaurant's range is right at once, not after a paint.
    void MeasureAndUpdateScrollBar();

    int m_nRatingIconSize = 16;
    HICON m_hRatingIcon = nullptr;
    int m_nPriceIconSize = 16;
    HICON m_hPriceIcon = nullptr;
    RestaurantRecord* m_pRestaurant = nullptr;

private:
    void MeasureContent();
    // Lays the content out on `dc` (drawing it when `draw`); returns the content rectangle.
    RECT Layout(CDC* dc, const RECT& client, bool draw);
};
