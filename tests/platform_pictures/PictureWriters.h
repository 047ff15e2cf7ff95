// Small picture files made by the tests themselves, through the same libraries that decode
// them, so that every fixture is a file those libraries accept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct PngFixture {
    int width = 0;
    int height = 0;
    int colorType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint32_t> palette; // 0xAARRGGBB; entries with alpha below 0xFF go to tRNS
    int transparentGrey = -1;      // the grey value that tRNS marks transparent, or -1
    std::vector<Bytes> rows;       // packed rows, as the PNG stores them before filtering
};
Bytes WritePngFixture(const PngFixture& fixture);

// `samples`: width * height * components bytes, top row first.
Bytes WriteJpegFixture(int width, int height, int components, bool progressive,
                       const Bytes& samples);

struct GifFixture {
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    bool localColors = false;     // the colours as the image's own table instead of the global one
    std::vector<uint32_t> colors; // 0xRRGGBB, a power of two in number
    int transparentIndex = -1;
    Bytes indices;                // width * height, top row first
};
Bytes WriteGifFixture(const GifFixture& fixture);

// The first `size` bytes of a file (all of it when shorter).
Bytes Prefix(Bytes bytes, size_t size);

// A fresh path in the test's temporary folder.
std::string TempPicturePath(const std::string& name);
bool WriteWholeFile(const std::string& path, const Bytes& bytes);
Bytes ReadWholeFile(const std::string& path);
