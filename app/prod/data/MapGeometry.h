// A point and an axis-aligned rectangle in map coordinates.
#pragma once

#include "bwTypes.h"

class MapPoint {
public:
    MapPoint() = default;
    MapPoint(double x, double y) : x(x), y(y) {}

    double x = 0.0;
    double y = 0.0;
};

// After Set (and so after construction) x0 <= x1 and y0 <= y1. Assignment
// copies the corners as they are.
class MapRect {
public:
    MapRect() = default;
    MapRect(double xa, double ya, double xb, double yb);

    void Set(double xa, double ya, double xb, double yb);
    // Edges count as inside; expects the ordered corners that Set gives.
    BOOL Contains(double x, double y) const;

    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};
