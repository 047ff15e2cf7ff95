// Converts between map coordinates and pixels of the area map's picture.
// Linear and independent on both axes; the larger map y lies higher on screen.
#pragma once

#include "MapGeometry.h"
#include "PlatformTypes.h"

// A floating value as an int, clamped to the int range first (NaN gives 0); within the range it
// truncates toward zero.
int MapClampToInt(double value);

class MapProjection_C {
public:
    MapProjection_C();

    // Both setters recompute the scales from whatever the other rectangle
    // holds, so the scales are right once both have been set.
    void SetGeoRect(const MapRect* rect);
    void SetPixelRect(const RECT* rect);
    void Normalize();

    // FALSE while either rectangle has no width or no height: such a map
    // cannot be drawn, and the conversions only give the top-left corner.
    BOOL IsValid() const;

    POINT* GeoToPixel(POINT* pixel, const MapPoint* point) const;
    MapPoint* PixelToGeo(MapPoint* point, const POINT* pixel) const;

    // Own order: x0 <= x1 (left edge first) and y0 >= y1 (top edge first).
    MapRect m_geoRect;
    RECT m_pixelRect;
    double m_scaleX;  // pixels per map unit along x
    double m_scaleY;  // pixels per map unit along y

private:
    void OrderPixelRect();
    void ComputeScales();
};
