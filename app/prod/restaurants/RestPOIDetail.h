// The full-screen detail page of one restaurant: its name, rating, labelled lines, price as
// icons and its two pictures with their credits, on a pale yellow ground.
#pragma once

#include <vector>

#include "DetailDlg.h"
#include "DetailListWnd.h"
#include "GuidePicture.h"

struct RestaurantRecord;

class RestPOIDetailListWnd_C : public DetailListWnd_C {
    DECLARE_DYNAMIC(RestPOIDetailListWnd_C)
public:
    explicit RestPOIDetailListWnd_C(const RestaurantRecord* restaurant);
    ~RestPOIDetailListWnd_C() override;

    // Draw the icons for a rating or a price at (x, y) and return the width they cover.
    int DrawRatingIcons(CDC* dc, int rating, int x, int y);
    int DrawPriceIcons(CDC* dc, int price, int x, int y);

    int m_nRatingIconSize = 16;
    HICON m_hRatingIcon = nullptr;
    int m_nPriceIconSize = 16;
    HICON m_hPriceIcon = nullptr;
    const RestaurantRecord* m_pRestaurant;

    // What the last layout placed, for the window dump: the label string of each line, and the
    // size of each picture shown (0 x 0 for a picture whose file could not be decoded).
    std::vector<UINT> m_drawnLines;
    std::vector<SIZE> m_drawnPictures;

protected:
    void DrawContent(CDC* dc, const TEXTMETRIC& tm, BOOL draw) override;
    void DescribeContent(std::string& out) override;

private:
    // The restaurant's picture and its locating picture, each decoded once for the page's life:
    // a new size, a turn of the screen or a scroll lays the page out again with the same ones.
    KeptGuidePicture_C m_pictures[2];
};

class RestPOIDetailDlg_C : public DetailDlg_C {
    DECLARE_DYNAMIC(RestPOIDetailDlg_C)
public:
    RestPOIDetailDlg_C(CWnd* parent, const RestaurantRecord* restaurant);
    ~RestPOIDetailDlg_C() override;
};
