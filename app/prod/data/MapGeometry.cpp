/*
 * Keeps each rectangle's corners ordered so that Contains needs only two comparisons per axis,
 * edges included.
 */
#include "MapGeometry.h"

MapRect::MapRect(double xa, double ya, double xb, double yb) {
    Set(xa, ya, xb, yb);
}

void MapRect::Set(double xa, double ya, double xb, double yb) {
    // For example Set(5, 1, 2, 4) stores x from 2 to 5 and y from 1 to 4.
    if (xb < xa) {
        x0 = xb;
        x1 = xa;
    } else {
        x0 = xa;
        x1 = xb;
    }
    if (yb < ya) {
        y0 = yb;
        y1 = ya;
    } else {
        y0 = ya;
        y1 = yb;
    }
}

BOOL MapRect::Contains(double x, double y) const {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? TRUE : FALSE;
}
