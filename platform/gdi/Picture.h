// Picture files: PNG, JPEG, GIF and BMP decoded into 32-bit pixels, and pixels saved as PNG.
// The format is recognised by the file's first bytes, never by its name. Decoding is all or
// nothing: a corrupt or truncated file, or one larger than kMaxPicturePixels, yields no picture,
// and the size is checked before the pixel buffer is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, the top row first, rows
// without padding: pixel (x, y) is pixels[y * width + x]. Opaque formats give alpha 0xFF.
// A GIF gives its first image on its canvas: the transparent colour, and any part of the
// canvas that the image leaves uncovered, are 0 (transparent black). BMP pixels that an RLE
// stream skips are opaque black.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The largest picture accepted (4096 x 4096): 64 MB of pixels.
constexpr int64_t kMaxPicturePixels = 16 * 1024 * 1024;
// The largest picture file read from disk.
constexpr int64_t kMaxPictureFileBytes = 64 * 1024 * 1024;

// Reads and decodes the picture file at a UTF-8 path. On failure returns false, leaves `out`
// empty (0 x 0, no pixels) and sets the thread's last-error code (PlatformError.h) to the reason:
//   ERROR_INVALID_PARAMETER  no path;
//   ERROR_FILE_NOT_FOUND     no such file (ERROR_PATH_NOT_FOUND: a folder on the way is a file);
//   ERROR_ACCESS_DENIED      the file may not be read, or is no plain file (a folder);
//   ERROR_BAD_FORMAT         empty, or not one of the four formats;
//   ERROR_NOT_ENOUGH_MEMORY  the file, or the picture it declares, is larger than the limits;
//   ERROR_INVALID_DATA       one of the four formats, but corrupt or cut short;
//   ERROR_READ_FAULT         reading failed.
bool DecodePictureFile(const char* utf8Path, DecodedPicture& out);

// The same for a picture already in memory (no data: ERROR_BAD_FORMAT).
bool DecodePictureMemory(const uint8_t* data, size_t size, DecodedPicture& out);

// Writes width x height pixels as an 8-bit RGB PNG file, replacing any file at the path. The
// alpha byte is ignored: what a framebuffer or bitmap shows is opaque. `strideInPixels` is the
// distance between rows (>= width). On failure returns false and removes the partial file.
bool SavePng(const char* utf8Path, const uint32_t* pixels, int width, int height,
             int strideInPixels);
