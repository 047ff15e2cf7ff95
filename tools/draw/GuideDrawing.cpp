// Drawing the guide's pictures and city maps from their commands.
#include "GuideDrawing.h"

#include "Canvas.h"
#include "DrawCommands.h"
#include "Picture.h"

#include <algorithm>
#include <cmath>

namespace guide {

using draw::Canvas;
using draw::Colour;
using draw::Command;
using draw::Op;
using raster::PointF;

namespace {

// Also the background of new pictures and map views, and the ring colour under stops and the
// marker.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Streets: casing, band and name.
constexpr uint32_t kStreetCasing = 0xFFB4AA9Au;
// The casing is stroked 2 pixels wider beneath the band, leaving a 1-pixel casing edge on each
// side.
constexpr uint32_t kStreetBand = 0xFFFFFFFFu;
constexpr uint32_t kStreetName = 0xFF5A5046u;
// Text heights here are pixels to the em, as RenderTextMask takes them.
constexpr int kStreetNameHeight = 9;
// The narrowest that any map stroke is drawn, whatever the map's scale.
constexpr double kMinStreetWidth = 2.0;
// Stops.
constexpr uint32_t kMetro = 0xFF2A5AAAu;
constexpr uint32_t kTram = 0xFF2E8A4Au;
constexpr uint32_t kStopName = 0xFF404040u;
// The coloured disc's radius. A white disc one pixel wider is drawn under it, and NameObstacles
// uses that wider radius.
constexpr double kStopRadius = 6.0;
constexpr int kStopLetterHeight = 9;
constexpr int kStopNameHeight = 9;
constexpr double kStopNameGap = 4.0;
// The marker of a locating picture.
constexpr uint32_t kMarker = 0xFFD02020u;
// The same ring arrangement as a stop: white at radius 6, red at 5.
constexpr double kMarkerRadius = 5.0;

// A none colour becomes 0, whose alpha of 0 makes Canvas::Rect leave that fill or outline out.
uint32_t ArgbOf(const Colour& c)
{
    return c.none ? 0u : c.argb;
}

bool Fail(DrawError& error, int line, const std::string& message)
{
    error.line = line;
    error.message = message;
    return false;
}

// Map coordinates grow upwards; pixels grow downwards.
struct Projection {
    // Only x0, y1 and one scale are needed, because ParseMap requires both axes to share the
    // scale.
    double x0 = 0, y1 = 0, scale = 1;
    // Example: x0 0, y1 600 and scale 0.5 map (100, 600) to pixel (50, 0), and (100, 0) to (50,
    // 300).
    PointF operator()(const PointF& m) const { return PointF{(m.x - x0) * scale, (y1 - m.y) * scale}; }
};

Projection ProjectionOf(const MapSpec& map)
{
    return Projection{map.x0, map.y1, map.width / (map.x1 - map.x0)};
}

std::vector<PointF> Project(const Projection& p, const std::vector<PointF>& points)
{
    std::vector<PointF> out;
    out.reserve(points.size());
    for (const PointF& m : points)
        out.push_back(p(m));
    return out;
}

// The centre of the pixel a point falls in: stops and markers sit on whole pixels, so that
// they look the same wherever they stand.
PointF PixelCentre(const PointF& p)
{
    // (12.7, 3.2) becomes (12.5, 3.5); negative values floor downwards, so (-0.3, 0) becomes
    // (-0.5, 0.5).
    return PointF{std::floor(p.x) + 0.5, std::floor(p.y) + 0.5};
}

double MapWidth(const Projection& p, double width)
{
    // Map units times the scale, with at least 2 pixels: width 2 at scale 0.5 is 1 pixel, so it is
    // drawn as 2.
    return std::max(kMinStreetWidth, width * p.scale);
}

PointF StopCentre(const Projection& proj, const Command& c)
{
    // Shared by NameObstacles and DrawStation, so the box kept clear and the stop as drawn agree.
    return PixelCentre(proj(PointF{c.numbers[0], c.numbers[1]}));
}

double StopNameLeft(const PointF& at)
{
    // Past the white ring (radius + 1) and the gap: 6 + 1 + 4, so the name starts 11 pixels right
    // of the centre.
    return at.x + kStopRadius + 1.0 + kStopNameGap;
}

// What street names keep clear of: the stops with their names, and the labels.
std::vector<draw::Box> NameObstacles(const Projection& proj, const std::vector<Command>& commands)
{
    // The boxes repeat the placement that DrawStation and the label drawing use. Stops and labels
    // therefore count wherever they stand in the list, whether they are drawn before or after the
    // streets.
    std::vector<draw::Box> boxes;
    for (const Command& c : commands) {
        if (c.op == Op::Station) {
            const PointF at = StopCentre(proj, c);
            const double r = kStopRadius + 1.0;
            boxes.push_back(draw::Box{at.x - r, at.y - r, at.x + r, at.y + r});
            boxes.push_back(Canvas::LeftTextBox(StopNameLeft(at), at.y, kStopNameHeight, c.text));
        } else if (c.op == Op::Label) {
            boxes.push_back(Canvas::CentredTextBox(proj(PointF{c.numbers[0], c.numbers[1]}), int(c.numbers[2]), c.text));
        }
    }
    return boxes;
}

// A street's name goes across the middle of its longest segment. Where a stop, a label or
// another street's name is in the way there, it moves along the street to the nearest free place,
// on the longest segments first; with none free it stays in the middle.
PointF StreetNamePlace(const Command& street, const Projection& proj, const Canvas& canvas,
                       std::vector<draw::Box>& taken)
{
    // Segment i runs from point i to point i + 1. A street has at least two points, so order[0]
    // exists.
    std::vector<size_t> order;
    for (size_t i = 0; i + 1 < street.points.size(); ++i)
        order.push_back(i);
    auto length = [&](size_t i) {
        const PointF a = proj(street.points[i]);
        const PointF b = proj(street.points[i + 1]);
        return std::hypot(b.x - a.x, b.y - a.y);
    };
    // The sort is stable, so segments of equal length are tried in the street's own order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return length(a) > length(b); });

    // The name's box around a centre at (0, 0), with room for its halo.
    draw::Box own = Canvas::CentredTextBox(PointF{0, 0}, kStreetNameHeight, street.text);
    // The box is grown by 2 pixels on each side, covering the 1-pixel halo and a small gap.
    own = draw::Box{own.x0 - 2, own.y0 - 2, own.x1 + 2, own.y1 + 2};
    auto boxAt = [&](const PointF& p) { return draw::Box{own.x0 + p.x, own.y0 + p.y, own.x1 + p.x, own.y1 + p.y}; };
    auto isFree = [&](const draw::Box& b) {
        // A name that would cross the canvas edge counts as not free.
        if (b.x0 < 0 || b.y0 < 0 || b.x1 > canvas.Width() || b.y1 > canvas.Height())
            return false;
        return std::none_of(taken.begin(), taken.end(), [&](const draw::Box& t) { return t.Overlaps(b); });
    };

    // The fallback place is the middle of the longest segment. It is interpolated in map units;
    // the projection is linear, so this is also the middle of the projected segment.
    const PointF middle = proj(PointF{(street.points[order[0]].x + street.points[order[0] + 1].x) / 2,
                                      (street.points[order[0]].y + street.points[order[0] + 1].y) / 2});
    for (size_t i : order) {
        const PointF a = street.points[i];
        const PointF b = street.points[i + 1];
        const double len = length(i);
        // A zero-length segment would make step infinite, so it is skipped.
        if (len <= 0)
            continue;
        const double step = 4.0 / len;  // every 4 pixels
        // step is the parameter distance of 4 pixels. Candidates alternate around the middle, t =
        // 0.5, 0.5 + step, 0.5 - step and so on, and stay at least a tenth of the segment from
        // either end. For a 40-pixel segment step is 0.1, giving 0.5, 0.6, 0.4, 0.7, 0.3 and so
        // on.
        for (int k = 0; 0.5 - k * step >= 0.1; ++k) {
            for (int side : {1, -1}) {
                const double t = 0.5 + side * k * step;
                const PointF p = proj(PointF{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                if (isFree(boxAt(p))) {
                    // The chosen box joins taken, so later street names avoid it.
                    taken.push_back(boxAt(p));
                    return p;
                }
                // At k = 0 both sides give t = 0.5, so the second side is skipped.
                if (k == 0)
                    break;
            }
        }
    }
    // The fallback box is recorded too, although it may overlap others.
    taken.push_back(boxAt(middle));
    return middle;
}

// Every lane and street at once: all casings, then all bands, so that crossings join, then the
// names on top.
void DrawStreets(Canvas& canvas, const Projection& proj, const std::vector<Command>& commands)
{
    std::vector<const Command*> streets;
    for (const Command& c : commands)
        if (c.op == Op::Lane || c.op == Op::Street)
            streets.push_back(&c);
    // Every casing goes down before any band, so a band covers the other streets' casings where
    // they cross and the junction shows no casing line across it.
    for (const Command* c : streets)
        canvas.Stroke(Project(proj, c->points), MapWidth(proj, c->numbers[0]) + 2.0, kStreetCasing);
    for (const Command* c : streets)
        canvas.Stroke(Project(proj, c->points), MapWidth(proj, c->numbers[0]), kStreetBand);
    // The obstacles are collected once; each placed name then adds its own box.
    std::vector<draw::Box> taken = NameObstacles(proj, commands);
    for (const Command* c : streets) {
        if (c->op == Op::Street)
            canvas.CentredText(StreetNamePlace(*c, proj, canvas, taken), kStreetNameHeight, kStreetName, c->text,
                               kWhite, 1);
    }
}

void DrawStation(Canvas& canvas, const Projection& proj, const Command& c, uint32_t land)
{
    const PointF at = StopCentre(proj, c);
    const bool metro = c.word == "metro";
    // A white disc, then the coloured disc 1 pixel smaller, then a white M or T with no halo.
    canvas.Disc(at, kStopRadius + 1.0, kWhite);
    canvas.Disc(at, kStopRadius, metro ? kMetro : kTram);
    canvas.CentredText(at, kStopLetterHeight, kWhite, metro ? u"M" : u"T", 0, 0);
    // A halo keeps the name readable where it crosses a street.
    canvas.LeftText(StopNameLeft(at), at.y, kStopNameHeight, kStopName, c.text, land, 1);
}

bool DrawMap(const MapSpec& map, const std::vector<Command>& commands, Canvas& canvas)
{
    // ParseMap makes Land the first command, and its colour kind c is never none, so this is a
    // real colour.
    const uint32_t land = commands[0].colours[0].argb;
    if (!canvas.Create(map.width, map.height, land))
        return false;
    const Projection proj = ProjectionOf(map);
    bool streetsDrawn = false;
    for (const Command& c : commands) {
        switch (c.op) {
        case Op::Land:
            // Land is always the first command, so this repaints a canvas that is already
            // land-coloured.
            canvas.Fill(land);
            break;
        case Op::Area:
            canvas.Shape(Project(proj, c.points), ArgbOf(c.colours[0]), ArgbOf(c.colours[1]));
            break;
        case Op::River:
        case Op::MapLine:
            canvas.Stroke(Project(proj, c.points), MapWidth(proj, c.numbers[0]), c.colours[0].argb);
            break;
        case Op::Lane:
        case Op::Street:
            // All streets are drawn together where the first lane or street stands. Later commands
            // such as areas paint over them, and later lane or street commands draw nothing more.
            if (!streetsDrawn)
                DrawStreets(canvas, proj, commands);
            streetsDrawn = true;
            break;
        case Op::Station:
            DrawStation(canvas, proj, c, land);
            break;
        // Labels get a halo in the land colour, 1 pixel wide.
        case Op::Label:
            canvas.CentredText(proj(PointF{c.numbers[0], c.numbers[1]}), int(c.numbers[2]), c.colours[0].argb,
                               c.text, land, 1);
            break;
        default:
            break;
        }
    }
    return true;
}

// Dots and lines go through pixel centres: a 1-pixel line at a whole coordinate is one sharp
// row of pixels, as the picture's author means it.
std::vector<PointF> Centred(const std::vector<PointF>& points)
{
    std::vector<PointF> out;
    out.reserve(points.size());
    for (const PointF& p : points)
        out.push_back(PointF{p.x + 0.5, p.y + 0.5});
    return out;
}

void DrawPicture(const std::vector<Command>& commands, Canvas& canvas)
{
    for (const Command& c : commands) {
        const std::vector<double>& n = c.numbers;
        switch (c.op) {
        case Op::Fill:
            canvas.Fill(c.colours[0].argb);
            break;
        case Op::Rect:
            canvas.Rect(n[0], n[1], n[2], n[3], ArgbOf(c.colours[0]), ArgbOf(c.colours[1]));
            break;
        case Op::Ellipse:
            canvas.Shape(raster::EllipsePoints(n[0], n[1], n[2], n[3]), ArgbOf(c.colours[0]), ArgbOf(c.colours[1]));
            break;
        case Op::Polygon:
            canvas.Shape(c.points, ArgbOf(c.colours[0]), ArgbOf(c.colours[1]));
            break;
        case Op::Line:
            canvas.Stroke(Centred(c.points), n[0], c.colours[0].argb);
            break;
        case Op::Dots:
            for (const PointF& p : Centred(c.points))
                canvas.Disc(p, n[0], c.colours[0].argb);
            break;
        case Op::Text:
            // Align's order Left, Center, Right gives 0, 1 and 2, the anchor values Canvas::Text
            // takes.
            canvas.Text(n[0], n[1], int(c.align), int(n[2]), c.colours[0].argb, c.text);
            break;
        // Size needs no drawing, since RenderPicture has already made the canvas at that size.
        default:
            break;
        }
    }
}

// The pixel window of the map that a locating picture shows: centred on the point's pixel,
// moved inside the map where the point lies near an edge.
void CutWindow(const MapSpec& map, const PointF& pixel, int w, int h, int& left, int& top)
{
    // Example: a map 500 wide with a 200-pixel window. A point at x 30 gives 30 - 100 = -70, which
    // clamps to 0; a point at x 480 gives 380, which clamps to 300. CheckMapView keeps w within
    // the map, so the clamp's upper bound is never below 0.
    left = std::clamp(int(std::floor(pixel.x)) - w / 2, 0, map.width - w);
    top = std::clamp(int(std::floor(pixel.y)) - h / 2, 0, map.height - h);
}

bool CheckMapView(const Command& c, const CityMapLookup& cityMap, const MapSpec*& map, DrawError& error)
{
    // An empty lookup is treated like an unknown city.
    map = cityMap ? cityMap(c.word) : nullptr;
    if (!map)
        return Fail(error, c.line, "unknown city '" + c.word + "'");
    const double x = c.numbers[0];
    const double y = c.numbers[1];
    // The point may lie on the extent's edge.
    if (x < map->x0 || x > map->x1 || y < map->y0 || y > map->y1)
        return Fail(error, c.line, "the point lies outside the map of '" + c.word + "'");
    if (c.numbers[2] > map->width || c.numbers[3] > map->height)
        return Fail(error, c.line, "the picture is larger than the map of '" + c.word + "'");
    return true;
}

bool RenderMapView(const Command& c, const MapSpec& map, Image& out, DrawError& error)
{
    Image whole;
    DrawError mapError;
    // The whole city map is drawn anew for each view; its own error is wrapped together with its
    // line.
    if (!RenderMap(map, whole, mapError))
        return Fail(error, c.line,
                    "the map of '" + c.word + "' cannot be drawn (line " + std::to_string(mapError.line) + ": " +
                        mapError.message + ")");
    const int w = int(c.numbers[2]);
    const int h = int(c.numbers[3]);
    const PointF pixel = ProjectionOf(map)(PointF{c.numbers[0], c.numbers[1]});
    int left, top;
    CutWindow(map, pixel, w, h, left, top);
    Canvas canvas;
    if (!canvas.Create(w, h, kWhite))
        return Fail(error, c.line, "no memory for the picture");
    // Copies w pixels from each map row top + y, starting at column left. The map image's rows are
    // its width apart, and the canvas rows are taken as w apart.
    for (int y = 0; y < h; ++y)
        std::copy_n(whole.pixels.data() + size_t(top + y) * size_t(whole.width) + size_t(left), size_t(w),
                    canvas.Pixels() + size_t(y) * size_t(w));
    // The marker sits on the centre of the point's pixel, measured from the window's corner.
    const PointF at = PixelCentre(PointF{pixel.x - left, pixel.y - top});
    canvas.Disc(at, kMarkerRadius + 1.0, kWhite);
    canvas.Disc(at, kMarkerRadius, kMarker);
    canvas.CopyTo(out);
    return true;
}

}  // namespace

// Parses and checks only; the commands are then discarded.
bool CheckMapCommands(const MapSpec& map, DrawError& error)
{
    std::vector<Command> commands;
    return draw::ParseMap(map, commands, error);
}

// Besides the picture's own commands, a mapview is checked against its city's map without drawing
// it.
bool CheckPictureCommands(const PictureSpec& picture, const CityMapLookup& cityMap, DrawError& error)
{
    std::vector<Command> commands;
    if (!draw::ParsePicture(picture, commands, error))
        return false;
    const MapSpec* map = nullptr;
    if (commands[0].op == Op::MapView)
        return CheckMapView(commands[0], cityMap, map, error);
    return true;
}

bool RenderMap(const MapSpec& map, Image& out, DrawError& error)
{
    // out is emptied first, so any failure leaves an empty image.
    out = Image{};
    std::vector<Command> commands;
    if (!draw::ParseMap(map, commands, error))
        return false;
    Canvas canvas;
    if (!DrawMap(map, commands, canvas))
        return Fail(error, 0, "no memory for the map");
    canvas.CopyTo(out);
    return true;
}

bool RenderPicture(const PictureSpec& picture, const CityMapLookup& cityMap, Image& out, DrawError& error)
{
    out = Image{};
    std::vector<Command> commands;
    if (!draw::ParsePicture(picture, commands, error))
        return false;
    // ParsePicture guarantees that commands starts with size or is a lone mapview.
    const Command& first = commands[0];
    if (first.op == Op::MapView) {
        const MapSpec* map = nullptr;
        return CheckMapView(first, cityMap, map, error) && RenderMapView(first, *map, out, error);
    }
    Canvas canvas;
    // size's W and H are whole numbers from 1 to kMaxSide, so the int conversion is exact.
    if (!canvas.Create(int(first.numbers[0]), int(first.numbers[1]), kWhite))
        return Fail(error, first.line, "no memory for the picture");
    DrawPicture(commands, canvas);
    canvas.CopyTo(out);
    return true;
}

bool WriteImagePng(const Image& image, const std::string& utf8Path)
{
    // Refuses an empty image, or one whose pixel count does not equal width times height.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height))
        return false;
    return SavePng(utf8Path.c_str(), image.pixels.data(), image.width, image.height, image.width);
}

}  // namespace guide
