// Draws the sample guide's pictures and maps from the `draw` lines of
// data/pictures.txt and data/maps.txt (formats in data/README.md), on the
// platform's drawing layer, and writes them as PNG or JPEG files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace guide {

// One `draw` line of a source block, with its line number in the source file.
struct DrawCommand {
    int line = 0;
    std::string text;  // the command and its arguments, e.g. `rect 0 0 10 10 #ffffff none`
};

struct MapSpec {
    std::string key;
    std::string file;  // .png
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // extent in map coordinates
    int width = 0, height = 0;              // picture size in pixels
    std::vector<DrawCommand> draw;
};

struct PictureSpec {
    std::string key;
    std::string file;    // .png or .jpg
    std::string folder;  // "food" or "restaurant"
    std::string credit;
    std::vector<DrawCommand> draw;
};

// 0xAARRGGBB pixels, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// A drawing fault: the source line and what is wrong with it.
struct DrawError {
    int line = 0;
    std::string message;
};

// Finds the map of a city key (for `mapview`); null when the city is unknown.
using CityMapLookup = std::function<const MapSpec*(const std::string& cityKey)>;

// Check the commands without drawing: unknown commands, wrong argument counts,
// bad numbers or colours, `size`/`land` not first, an empty command list.
bool CheckMapCommands(const MapSpec& map, DrawError& error);
bool CheckPictureCommands(const PictureSpec& picture, const CityMapLookup& cityMap, DrawError& error);

bool RenderMap(const MapSpec& map, Image& out, DrawError& error);
bool RenderPicture(const PictureSpec& picture, const CityMapLookup& cityMap, Image& out, DrawError& error);

// Writes the image as PNG, or as JPEG with the given quality; false on failure.
bool WriteImagePng(const Image& image, const std::string& utf8Path);
bool WriteImageJpeg(const Image& image, const std::string& utf8Path, int quality);

}  // namespace guide
