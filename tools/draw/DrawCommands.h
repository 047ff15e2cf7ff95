// The drawing commands of pictures and maps, read from their text and checked, before anything
// is drawn.
#pragma once

#include "GuideDrawing.h"
#include "Raster.h"

#include <string>
#include <vector>

namespace guide::draw {

enum class Op {
    // pictures
    Size, Fill, Rect, Ellipse, Polygon, Line, Dots, Text, MapView,
    // maps
    Land, Area, River, MapLine, Lane, Street, Station, Label,
};

enum class Align { Left, Center, Right };

struct Colour {
    bool none = false;
    uint32_t argb = 0xFF000000u;
};

// One command with its arguments in the order they are written.
struct Command {
    Op op = Op::Fill;
    int line = 0;
    std::vector<double> numbers;
    std::vector<Colour> colours;
    std::vector<raster::PointF> points;
    std::u16string text;  // quoted text
    std::string word;     // city key or station kind
    Align align = Align::Left;
};

// The largest picture or map side, and the tallest text.
constexpr int kMaxSide = 4096;
constexpr int kMaxTextHeight = 200;

// Reads and checks every command; the first fault stops it. A map's own fields (extent, size)
// are checked too; their faults carry line 0, the block's.
bool ParseMap(const MapSpec& map, std::vector<Command>& out, DrawError& error);
bool ParsePicture(const PictureSpec& picture, std::vector<Command>& out, DrawError& error);

}  // namespace guide::draw
