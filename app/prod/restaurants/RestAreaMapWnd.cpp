/*
 * Draws and selects the restaurants of one city on the area map. ShowDistrict loads a district's
 * picture with the map and district rectangles and then records the city; HitTest, AdjustPan,
 * SelectNearestPOI and DrawOverlay do nothing without it. Client points pass through
 * MapClientToImage and the projection into map units for the restaurant query. Restaurant
 * positions come back through GeoToPixel and MapImageToClient for drawing. Each change of
 * selection goes through Select, which also hands the restaurant to the pop-up strip, and Enter
 * opens the strip's detail page.
 */
#include "RestAreaMapWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "GuideDB.h"
#include "GuidePicture.h"
#include "PageSupport.h"
#include "PtrList.h"
#include "RestPOIPopupListWnd.h"
#include "bwSys.h"
#include "resource.h"

namespace {

constexpr COLORREF kLabelColour = 0xFAF1E2;
constexpr COLORREF kSelectedLabelColour = 0xCCFFFF;
// These are the cone limits of IsInDirection. A side move accepts |dy/dx| up to 5, and an up or
// down move needs at least 0.2, so slopes between 0.2 and 5 fall in both cones.
constexpr double kSideSlope = 5.0;
constexpr double kUpDownSlope = 0.2;

// What makes a rectangle of the guide unusable for the map; null for a sound one. Corners that
// are not finite never come here: the store tells them and leaves such a map out, and reads such a
// district as having no rectangle.
const char* RectFault(const MapRect& rect) { return rect.x0 == rect.x1 || rect.y0 == rect.y1 ? "empty" : nullptr; }

// The path of a map's picture file that is not there, so that loading it tells which file is
// missing and why; empty when the map has no name that names a file in the map folder (the store
// has told why, and such a name is never made into a path).
CString MissingMapPath(const MapRecord* map) {
    // Without a plain file name no path is built, so LoadMap is then given an empty path.
    if (!map || !IsPlainFileName(map->name)) return CString();
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    return CString(store->paths.GetPictureFilePath(GuideDBBase_C::TableName(TABLE_MAP), map->name));
}

}  // namespace

IMPLEMENT_DYNAMIC(RestAreaMapWnd_C, AreaMapWnd_V)

RestAreaMapWnd_C::RestAreaMapWnd_C(DataAccess_C* data)
    : m_hPoiIcon(LoadOwnSizeIcon(IDI_POI)), m_hSelIcon(LoadOwnSizeIcon(IDI_POI_SELECTED)), m_pData(data) {
    // With nothrow new, m_pPopup is null when memory runs out; Popup, Select and OnEnterKey then
    // leave the strip out.
    m_pPopup = new (std::nothrow) RestPOIPopupListWnd_C;
}

RestAreaMapWnd_C::~RestAreaMapWnd_C() {
    delete m_pPopup;
    m_pPopup = nullptr;
    if (m_hPoiIcon) ::DestroyIcon(m_hPoiIcon);
    if (m_hSelIcon) ::DestroyIcon(m_hSelIcon);
}

// The cast relies on m_pPopup holding the RestPOIPopupListWnd_C made in the constructor.
RestPOIPopupListWnd_C* RestAreaMapWnd_C::Popup() const { return static_cast<RestPOIPopupListWnd_C*>(m_pPopup); }

void RestAreaMapWnd_C::ResetMap() {
    AreaMapWnd_V::ResetMap();
    m_pCity = nullptr;
    // Select is used rather than a plain assignment so that the strip drops the old restaurant as
    // well.
    Select(nullptr);
}

void RestAreaMapWnd_C::Select(RestaurantRecord* restaurant) {
    m_pSelected = restaurant;
    if (RestPOIPopupListWnd_C* popup = Popup()) popup->SetRestaurant(restaurant);
}

BOOL RestAreaMapWnd_C::ShowDistrict(const PlaceRecord* city, const PlaceRecord* district) {
    if (!district) return FALSE;
    MapRect bounds, area;
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    // When there is no store or the mapId is zero, map stays null, so no map fault is told and
    // MissingMapPath gives an empty path.
    const auto* map =
        store && district->mapId ? static_cast<const MapRecord*>(store->GetRecord(TABLE_MAP, district->mapId)) : nullptr;
    // The path is borrowed until the next path look-up: it is copied at once.
    const char16_t* found = district->GetMapFile(&bounds);
    const CString path = found ? CString(found) : MissingMapPath(map);
    // A map left out by the store (no name) has no rectangle to judge.
    if (const char* fault = map && map->name ? RectFault(bounds) : nullptr)
        TellRecordFault(TABLE_MAP, map->id, "its rectangle is %s", fault);
    if (district->GetRect(&area)) {
        if (const char* fault = RectFault(area)) {
            TellRecordFault(TABLE_DISTRICT, district->id, "its rectangle is %s", fault);
            // A default rectangle stands for no area, so LoadMap shows the whole map.
            area = MapRect();
        }
    }
    if (!LoadMap(path, &bounds, &area, district->mapId)) return FALSE;
    // The city is set only after a successful load, because every selection and drawing method
    // takes a null city to mean nothing to show.
    m_pCity = city;
    ZoomToArea();
    return TRUE;
}

POINT RestAreaMapWnd_C::ClientPointOf(const RestaurantRecord* restaurant, const RECT* shown) const {
    const MapPoint position(restaurant->GetX(), restaurant->GetY());
    POINT pixel, client;
    // The conversion runs from map units to image pixels through the projection, then to client
    // pixels through the shown part of the image.
    m_projection.GeoToPixel(&pixel, &position);
    MapImageToClient(&client, &pixel, &m_client, shown);
    return client;
}

// Example: moving right with dx 2 and dy 8 gives a slope of 4, inside the side cone, while dy 12
// gives 6, outside it. Moving up with dx 10 and dy 1 gives 0.1, too flat to count.
BOOL RestAreaMapWnd_C::IsInDirection(double dx, double dy, int direction) {
    switch (direction) {
    case DIR_ANY: return TRUE;
    case DIR_LEFT:
    case DIR_RIGHT:
        // A point on the wrong side of the reference fails at once; dx 0 passes this test for both
        // sides.
        if (direction == DIR_LEFT ? dx > 0.0 : dx < 0.0) return FALSE;
        // Straight above or below lies in neither side's cone; the reference point in every one.
        if (dx == 0.0) return dy == 0.0;
        return dy / dx <= kSideSlope && dy / dx >= -kSideSlope;
    case DIR_UP:
    case DIR_DOWN:
        if (direction == DIR_UP ? dy < 0.0 : dy > 0.0) return FALSE;
        // A point straight above or below always lies in the up or down cone, and the dx 0 case
        // must not reach the division.
        if (dx == 0.0) return TRUE;
        return !(dy / dx > -kUpDownSlope && dy / dx < kUpDownSlope);
    default: return FALSE;
    }
}

// Converts the box corners and ref to map units through the shown part and the projection. It asks
// the data for the city's restaurants inside that map rectangle and keeps the one nearest in map
// units that passes the direction test. Because the comparison is strict, a tie keeps the one
// listed first.
BOOL RestAreaMapWnd_C::SelectNearestPOI(const RECT* box, POINT ref, BOOL skipSelected, int direction) {
    if (!m_pCity || !m_pData || !m_bLoaded) return FALSE;
    RECT shown;
    GetShownRect(&shown);
    const POINT corners[3] = {{box->left, box->top}, {box->right, box->bottom}, ref};
    MapPoint geo[3];
    for (int i = 0; i < 3; ++i) {
        POINT pixel;
        MapClientToImage(&pixel, &corners[i], &m_client, &shown);
        m_projection.PixelToGeo(&geo[i], &pixel);
    }
    // The box's top pixel gives the larger map y, so the query corners arrive in the projection's
    // own order, with x0 on the left and y0 at the top.
    const MapRect query(geo[0].x, geo[0].y, geo[1].x, geo[1].y);
    const double rx = geo[2].x, ry = geo[2].y;

    bwPtrList list;
    // The list is emptied on every path out, including a count of zero or less.
    if (m_pData->GetRestaurantsInArea(m_pCity, &query, &list) <= 0) {
        list.RemoveAll();
        return FALSE;
    }
    double bestDistance = -1.0;
    RestaurantRecord* best = nullptr;
    for (bwPtrListNode* node = list.head; node; node = node->next) {
        auto* restaurant = static_cast<RestaurantRecord*>(node->item);
        // skipSelected lets an arrow move go past the current selection, which would otherwise win
        // at distance 0 from its own position.
        if (!restaurant || (skipSelected && restaurant == m_pSelected)) continue;
        const double dx = restaurant->GetX() - rx, dy = restaurant->GetY() - ry;
        if (!IsInDirection(dx, dy, direction)) continue;
        // Squared distances order the candidates the same way as distances, so no square root is
        // needed.
        const double d = dy * dy + dx * dx;
        if (bestDistance < 0.0 || d < bestDistance) {
            bestDistance = d;
            best = restaurant;
        }
    }
    list.RemoveAll();
    if (!best) return FALSE;
    Select(best);
    return TRUE;
}

BOOL RestAreaMapWnd_C::HitTest(const POINT* point) {
    if (!m_pCity) return FALSE;
    // The tap box reaches two pixels past half an icon: with the 12-pixel icon h is 8, so the box
    // is a 16-pixel square centred on the tap.
    const int h = m_nIconSize / 2 + 2;
    const RECT box{point->x - h, point->y - h, point->x + h, point->y + h};
    // No direction limit and no skipping, so tapping the selected marker selects it again.
    return SelectNearestPOI(&box, *point, FALSE, DIR_ANY);
}

BOOL RestAreaMapWnd_C::IsInView(const RestaurantRecord* restaurant) const {
    RECT shown;
    GetShownRect(&shown);
    const POINT p = ClientPointOf(restaurant, &shown);
    // The edges of the client area count as inside.
    return p.x >= m_client.left && p.x <= m_client.right && p.y >= m_client.top && p.y <= m_client.bottom;
}

// A zero step only checks that the selection is still visible. With no selection, the restaurant
// nearest the centre is chosen inside a box half the client's size moved by the step, and failing
// that inside the whole client moved by the step. With a selection, the step picks a direction
// from it, and a match sets the step to zero. A FALSE result leaves the step unchanged.
BOOL RestAreaMapWnd_C::AdjustPan(POINT* step) {
    if (!m_pCity) return FALSE;
    if (step->x == 0 && step->y == 0 && m_pSelected) {
        if (IsInView(m_pSelected)) return TRUE;
        // A selection kept from another district of the same picture may lie outside the new
        // view, where Enter would open a restaurant nobody can see: as on a fresh picture, the
        // one nearest to the centre takes its place, or none.
        Select(nullptr);
    }
    const POINT c{(m_client.left + m_client.right) / 2, (m_client.top + m_client.bottom) / 2};
    // Example: a 240 by 320 client at 0,0 gives a centre of 120,160 and quarters of 60 and 80, so
    // the first box is 60..180 by 80..240 before the step moves it.
    const int qw = (m_client.right - m_client.left) / 4, qh = (m_client.bottom - m_client.top) / 4;
    if (!m_pSelected) {
        RECT box{c.x - qw, c.y - qh, c.x + qw, c.y + qh};
        ::OffsetRect(&box, step->x, step->y);
        if (SelectNearestPOI(&box, c, FALSE, DIR_ANY)) return TRUE;
        ::InflateRect(&box, qw, qh);
        return SelectNearestPOI(&box, c, FALSE, DIR_ANY);
    }
    RECT shown;
    GetShownRect(&shown);
    const POINT p = ClientPointOf(m_pSelected, &shown);
    // Only a purely horizontal or vertical step names a direction; a diagonal step searches all
    // around.
    const int direction = step->y == 0 && step->x < 0   ? DIR_LEFT
                          : step->y == 0 && step->x > 0 ? DIR_RIGHT
                          : step->x == 0 && step->y < 0 ? DIR_UP
                          : step->x == 0 && step->y > 0 ? DIR_DOWN
                                                        : DIR_ANY;
    // The whole client rectangle is the search box, so only restaurants in the present view can be
    // reached from the selection.
    if (SelectNearestPOI(&m_client, p, TRUE, direction)) {
        *step = POINT{0, 0};
        return TRUE;
    }
    return FALSE;
}

// Moves m_view so that its centre lies on the selected restaurant's image pixel before the zoom
// in.
void RestAreaMapWnd_C::OnBeforeZoomIn() {
    if (!m_pSelected) return;
    const MapPoint position(m_pSelected->GetX(), m_pSelected->GetY());
    POINT pixel;
    m_projection.GeoToPixel(&pixel, &position);
    const int cx = (m_view.left + m_view.right) / 2, cy = (m_view.top + m_view.bottom) / 2;
    ::OffsetRect(&m_view, pixel.x - cx, pixel.y - cy);
}

BOOL RestAreaMapWnd_C::OnEnterKey() {
    if (m_pSelected && m_pPopup) OpenDetail();
    // The key is reported as handled even when nothing is selected.
    return TRUE;
}

void RestAreaMapWnd_C::OpenDetail() {
    if (RestPOIPopupListWnd_C* popup = Popup()) popup->OpenDetail();
}

void RestAreaMapWnd_C::DrawLabel(CDC* dc, POINT c, const char16_t* name, CBrush* background, int avgWidth,
                                 int lineHeight) {
    const CString text(name);  // a restaurant without a name gets an empty label
    const int textWidth = dc->GetTextExtent(text).cx;
    // The label is centred under the marker, one pixel below the icon, and is one average
    // character wider than the text, half on each side.
    RECT box{c.x - avgWidth / 2 - textWidth / 2, c.y + m_nIconSize / 2 + 1, c.x + avgWidth / 2 + textWidth / 2, 0};
    box.bottom = box.top + lineHeight;
    CBrush* oldBrush = dc->SelectObject(background);
    // The outline uses whatever pen the DC holds, which DrawOverlay sets to the one-pixel black
    // pen.
    dc->RoundRect(box.left, box.top, box.right, box.bottom, 4, 4);
    dc->SelectObject(oldBrush);
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
}

void RestAreaMapWnd_C::DrawOverlay(CDC* dc, const RECT* shown) {
    if (!m_pCity || !m_pData) return;
    // Only the part of the shown picture that the map rectangle covers is asked for.
    const POINT corners[2] = {{shown->left, shown->top}, {shown->right, shown->bottom}};
    MapPoint topLeft, bottomRight;
    m_projection.PixelToGeo(&topLeft, &corners[0]);
    m_projection.PixelToGeo(&bottomRight, &corners[1]);
    const MapRect& map = m_projection.m_geoRect;  // y0 is the top edge
    // The query is clipped to the map rectangle. For x this takes the larger left and the smaller
    // right. For y the top takes the min and the bottom the max, because the larger y is the top.
    const double left = std::max(topLeft.x, map.x0), right = std::min(bottomRight.x, map.x1);
    const double top = std::min(topLeft.y, map.y0), bottom = std::max(bottomRight.y, map.y1);
    // If the shown part does not overlap the map, there is nothing to draw.
    if (left > right || bottom > top) return;
    const MapRect query(left, top, right, bottom);
    bwPtrList list;
    if (m_pData->GetRestaurantsInArea(m_pCity, &query, &list) <= 0) {
        list.RemoveAll();
        return;
    }

    CFont font;
    MakePointFont(font, nullptr, 70, FW_NORMAL, FALSE, u"Times New Roman");
    CFont* oldFont = dc->SelectObject(&font);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    const int avgWidth = tm.tmAveCharWidth, lineHeight = tm.tmAscent + tm.tmDescent;
    CPen pen(PS_SOLID, 1, 0x000000);
    CBrush labelBrush(kLabelColour), selectedBrush(kSelectedLabelColour);
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(0x000000);
    // Names of unselected restaurants appear only when labels are on and the zoom is 2 or below;
    // the selected restaurant always gets its name.
    const bool labels = m_bShowLabels && m_zoom <= 2.0f;

    for (bwPtrListNode* node = list.head; node; node = node->next) {
        const auto* restaurant = static_cast<const RestaurantRecord*>(node->item);
        if (!restaurant) continue;
        const POINT c = ClientPointOf(restaurant, shown);
        ::DrawIconEx(dc->m_hDC, c.x - m_nIconSize / 2, c.y - m_nIconSize / 2, m_hPoiIcon, 0, 0, 0, nullptr,
                     DI_NORMAL);
        if (labels) DrawLabel(dc, c, GetName(restaurant), &labelBrush, avgWidth, lineHeight);
    }
    // The selection is drawn after the loop so its marker and label lie over the others, and it is
    // drawn even when the query did not return it.
    if (m_pSelected) {
        const POINT c = ClientPointOf(m_pSelected, shown);
        ::DrawIconEx(dc->m_hDC, c.x - m_nSelIconSize / 2, c.y - m_nSelIconSize / 2, m_hSelIcon, 0, 0, 0, nullptr,
                     DI_NORMAL);
        DrawLabel(dc, c, GetName(m_pSelected), &selectedBrush, avgWidth, lineHeight);
    }
    // The DC's old text colour, mode, pen and font are restored before the local pen, brushes and
    // font are destroyed at the end of the function.
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    list.RemoveAll();
}

void RestAreaMapWnd_C::Describe(std::string& out) {
    AreaMapWnd_V::Describe(out);
    char line[96];
    if (m_pSelected) {
        std::snprintf(line, sizeof line, "  selected: %u name=", (unsigned)m_pSelected->id);
        out += line;
        // The converted name is released with free, and a null result adds no name.
        char* name = bwUtf16ToUtf8(GetName(m_pSelected));
        if (name) out += name;
        free(name);
        out += "\n";
    } else {
        out += "  selected: none\n";
    }
    // A missing city is written as 0.
    std::snprintf(line, sizeof line, "  city: %u\n", m_pCity ? (unsigned)m_pCity->id : 0u);
    out += line;
}
