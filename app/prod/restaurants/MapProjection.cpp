/*
 * Maps between a map rectangle and a pixel rectangle with one linear scale per axis. Each setter
 * copies its rectangle, puts it in its own order and recomputes both scales from both rectangles.
 * Until both rectangles have width and height, the scales stay zero and IsValid is FALSE. In that
 * state, both conversions return the top-left corner instead of dividing by zero.
 */
#include "MapProjection.h"

#include <climits>
#include <cmath>
#include <utility>

int MapClampToInt(double value) {
    // NaN is the only value unequal to itself, and it maps to 0.
    if (!(value == value)) return 0;
    // Clamping before the cast avoids converting an out-of-range double to int, which is undefined
    // behaviour.
    if (value >= (double)INT_MAX) return INT_MAX;
    if (value <= (double)INT_MIN) return INT_MIN;
    return (int)value;
}

MapProjection_C::MapProjection_C() : m_pixelRect{0, 0, 0, 0}, m_scaleX(0.0), m_scaleY(0.0) {}

void MapProjection_C::SetGeoRect(const MapRect* rect) {
    if (!rect) return;
    m_geoRect = *rect;
    Normalize();
    ComputeScales();
}

void MapProjection_C::SetPixelRect(const RECT* rect) {
    if (!rect) return;
    m_pixelRect = *rect;
    OrderPixelRect();
    ComputeScales();
}

void MapProjection_C::OrderPixelRect() {
    // Swapped edges are put back in order so that width and height come out non-negative: left 200
    // and right 10 become 10..200.
    if (m_pixelRect.left > m_pixelRect.right) std::swap(m_pixelRect.left, m_pixelRect.right);
    if (m_pixelRect.top > m_pixelRect.bottom) std::swap(m_pixelRect.top, m_pixelRect.bottom);
}

void MapProjection_C::Normalize() {
    OrderPixelRect();
    if (m_geoRect.x0 > m_geoRect.x1) std::swap(m_geoRect.x0, m_geoRect.x1);
    // y0 is the top edge, so the larger y comes first.
    if (m_geoRect.y1 > m_geoRect.y0) std::swap(m_geoRect.y0, m_geoRect.y1);
}

void MapProjection_C::ComputeScales() {
    // Differences in double: pixel edges far apart must not overflow.
    double width = (double)m_pixelRect.right - (double)m_pixelRect.left;
    // Example: a 240 by 320 pixel rectangle over map x 0..12 and y from 16 down to 0 gives 240/12
    // = 20 and 320/16 = 20 pixels per unit.
    double height = (double)m_pixelRect.bottom - (double)m_pixelRect.top;
    double geoWidth = m_geoRect.x1 - m_geoRect.x0;
    double geoHeight = m_geoRect.y0 - m_geoRect.y1;
    // A flat rectangle has no scale; leave 0 rather than divide by zero.
    m_scaleX = geoWidth != 0.0 ? width / geoWidth : 0.0;
    m_scaleY = geoHeight != 0.0 ? height / geoHeight : 0.0;
    // A very small map span can make the quotient overflow to infinity, and non-finite corners
    // give NaN; either is taken as no scale.
    if (!std::isfinite(m_scaleX)) m_scaleX = 0.0;
    if (!std::isfinite(m_scaleY)) m_scaleY = 0.0;
}

BOOL MapProjection_C::IsValid() const {
    return m_scaleX != 0.0 && m_scaleY != 0.0 ? TRUE : FALSE;
}

POINT* MapProjection_C::GeoToPixel(POINT* pixel, const MapPoint* point) const {
    if (!pixel || !point) return pixel;
    if (!IsValid()) {
        pixel->x = m_pixelRect.left;
        pixel->y = m_pixelRect.top;
        return pixel;
    }
    // Truncated toward zero; a point far outside the picture stops at the edge of the int range.
    pixel->x = MapClampToInt((point->x - m_geoRect.x0) * m_scaleX + (double)m_pixelRect.left);
    // With the scales of the example above and pixel left and top at 0, map point (3, 10) gives x
    // = 3*20 = 60 and y = (16-10)*20 = 120.
    pixel->y = MapClampToInt((m_geoRect.y0 - point->y) * m_scaleY + (double)m_pixelRect.top);
    return pixel;
}

MapPoint* MapProjection_C::PixelToGeo(MapPoint* point, const POINT* pixel) const {
    if (!point || !pixel) return point;
    if (!IsValid()) {
        point->x = m_geoRect.x0;
        point->y = m_geoRect.y0;
        return point;
    }
    // This inverts GeoToPixel. Because GeoToPixel truncates, a round trip through both can shift a
    // point by up to one pixel's worth of map units.
    point->x = ((double)pixel->x - (double)m_pixelRect.left) / m_scaleX + m_geoRect.x0;
    point->y = m_geoRect.y0 - ((double)pixel->y - (double)m_pixelRect.top) / m_scaleY;
    return point;
}
