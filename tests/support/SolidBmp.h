// A picture file of one colour for fixtures: a 24-bit BMP, which the picture reader takes
// without any library.
#pragma once

#include <cstdint>
#include <string>

inline std::string SolidBmp(int width, int height, uint32_t rgb) {
    auto put = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += (char)((v >> (8 * i)) & 0xFF);
    };
    const int rowBytes = (width * 3 + 3) & ~3;
    std::string s = "BM";
    put(s, (uint32_t)(54 + rowBytes * height), 4);
    put(s, 0, 4);
    put(s, 54, 4);
    put(s, 40, 4);  // the info header: size, width, height (bottom-up), planes, bits
    put(s, (uint32_t)width, 4);
    put(s, (uint32_t)height, 4);
    put(s, 1, 2);
    put(s, 24, 2);
    put(s, 0, 4);
    put(s, (uint32_t)(rowBytes * height), 4);
    put(s, 2835, 4);
    put(s, 2835, 4);
    put(s, 0, 4);
    put(s, 0, 4);
    std::string row;
    for (int x = 0; x < width; ++x) put(row, rgb, 3);
    row.resize((size_t)rowBytes, '\0');
    for (int y = 0; y < height; ++y) s += row;
    return s;
}
