/*
 * Builds an in-memory 24-bit BMP filled with one colour: a 54-byte header (a 14-byte file header
 * and a 40-byte info header) followed by rows padded to four bytes.
 */
#include "BmpFile.h"

std::string MakeBmp(int w, int h, uint32_t rgb) {
    // Each row's 3w bytes are rounded up to a multiple of four; for w = 5, 15 becomes 18 & ~3 =
    // 16.
    const int rowBytes = (w * 3 + 3) & ~3;
    const int imageBytes = rowBytes * h;
    std::string out(54 + (size_t)imageBytes, '\0');
    // Writes value little-endian over the given byte count, so 0xRRGGBB is stored as blue, green,
    // red, the pixel order BMP uses.
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + (size_t)i] = (char)((value >> (8 * i)) & 0xFF);
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, (uint32_t)out.size(), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, (uint32_t)w, 4);
    put(22, (uint32_t)h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, (uint32_t)imageBytes, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(54 + (size_t)(y * rowBytes + x * 3), rgb, 3);
    return out;
}
