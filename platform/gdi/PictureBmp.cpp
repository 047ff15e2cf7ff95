// BMP files: our own reader for the device-independent bitmap layouts in use: the 12-byte core
// header and the 40/52/56/108/124-byte info headers; 1, 4, 8, 16, 24 and 32 bits per pixel;
// uncompressed, RLE8, RLE4 and bit-field masks; rows stored bottom-up (positive height) or
// top-down (negative height).
#include "Picture.h"
#include "PictureFormats.h"

#include <array>
#include <bit>

namespace {

// Each compression code is checked against the bit depths ValidDepth pairs with it; any other code
// makes the header invalid.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// The file header comes before the bitmap header, which therefore starts at byte 14; pixelOffset
// is read from byte 10 of it and counts from the start of the file.
constexpr size_t kFileHeaderSize = 14;
// Fills the palette and the new picture before decoding, so unlisted palette indices and pixels
// skipped by RLE runs come out opaque black.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Little-endian reads with no bounds check of their own: callers check the size first.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // The shift is the mask's count of trailing zeros and max is the mask shifted down; for mask
    // 0x03E0 that gives shift 5 and max 31.
    explicit Channel(uint32_t m = 0) : mask(m)
    {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    uint32_t Get(uint32_t value) const
    {
        // A zero mask, such as an absent alpha mask, yields 0.
        if (max == 0)
            return 0;
        const uint64_t v = (value & mask) >> shift;
        // Rounds to the nearest step of 0..255: with max 31, a value of 31 gives (7905 + 15) / 31
        // = 255 and 16 gives 4095 / 31 = 132. The 64-bit product keeps a full 32-bit mask from
        // overflowing.
        return uint32_t((v * 255 + max / 2) / max);
    }
};

struct BmpInfo {
    int64_t width = 0;
    int64_t height = 0; // always positive; see topDown
    bool topDown = false;
    int bitsPerPixel = 0;
    uint32_t compression = kBiRgb;
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    // The palette has 256 entries, so any 8-bit index stays in bounds even when the file lists
    // fewer colours.
    std::array<uint32_t, 256> palette{};
    size_t pixelOffset = 0;
};

bool ValidDepth(uint32_t compression, int bpp)
{
    switch (compression) {
    case kBiRgb: return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case kBiRle8: return bpp == 8;
    case kBiRle4: return bpp == 4;
    case kBiBitfields:
    case kBiAlphaBitfields: return bpp == 16 || bpp == 32;
    default: return false;
    }
}

bool ReadHeader(const uint8_t* data, size_t size, BmpInfo& info)
{
    // At least the 4-byte header-size field after the file header must be present.
    if (size < kFileHeaderSize + 4)
        return false;
    const uint32_t pixelOffset = Le32(data + 10);
    const uint32_t headerSize = Le32(data + kFileHeaderSize);
    const uint8_t* h = data + kFileHeaderSize;

    size_t paletteEntrySize = 4;
    uint32_t colorsUsed = 0;
    size_t extraMasks = 0;
    // The core header has 16-bit unsigned sizes, no compression field and 3-byte palette entries
    // with no reserved byte, so it is always bottom-up and uncompressed.
    if (headerSize == 12) {
        if (size < kFileHeaderSize + headerSize)
            return false;
        info.width = Le16(h + 4);
        info.height = Le16(h + 6);
        info.bitsPerPixel = Le16(h + 10);
        info.compression = kBiRgb;
        paletteEntrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108
               || headerSize == 124) {
        if (size < kFileHeaderSize + headerSize)
            return false;
        info.width = int32_t(Le32(h + 4));
        // The height is widened to 64 bits before negation, so the lowest 32-bit value still
        // negates without overflow.
        const int64_t height = int32_t(Le32(h + 8));
        info.topDown = height < 0;
        info.height = height < 0 ? -height : height;
        info.bitsPerPixel = Le16(h + 14);
        info.compression = Le32(h + 16);
        colorsUsed = Le32(h + 32);
        const bool masked = info.compression == kBiBitfields || info.compression == kBiAlphaBitfields;
        // With a 40-byte header the masks follow the header, so the palette starts 12 bytes later,
        // or 16 with an alpha mask.
        if (masked && headerSize == 40)
            extraMasks = info.compression == kBiAlphaBitfields ? 16 : 12;
        // The masks sit at the same place whether they end the header or follow it.
        if (masked) {
            // An alpha mask is read when the header is long enough to hold one, or when the
            // compression says alpha bit fields.
            const bool alphaMask = headerSize >= 56 || info.compression == kBiAlphaBitfields;
            if (size < kFileHeaderSize + 40 + (alphaMask ? 16 : 12))
                return false;
            info.masks[0] = Le32(h + 40);
            info.masks[1] = Le32(h + 44);
            info.masks[2] = Le32(h + 48);
            if (alphaMask)
                info.masks[3] = Le32(h + 52);
        }
    } else {
        return false;
    }

    if (!ValidDepth(info.compression, info.bitsPerPixel))
        return false;
    if (!IsAcceptablePictureSize(info.width, info.height))
        return false;

    // Uncompressed 16 and 32 bpp use fixed 5-5-5 and 8-8-8 masks; the alpha mask stays 0, so those
    // pixels decode as opaque.
    if (info.compression == kBiRgb && info.bitsPerPixel == 16) {
        info.masks[0] = 0x7C00;
        info.masks[1] = 0x03E0;
        info.masks[2] = 0x001F;
    } else if (info.compression == kBiRgb && info.bitsPerPixel == 32) {
        info.masks[0] = 0xFF0000;
        info.masks[1] = 0x00FF00;
        info.masks[2] = 0x0000FF;
    }

    // Indices beyond the colours given draw black, as a fresh bitmap would be.
    info.palette.fill(kOpaqueBlack);
    if (info.bitsPerPixel <= 8) {
        const uint32_t maxColors = 1u << info.bitsPerPixel;
        // When colorsUsed is 0 or exceeds the depth, the full table is read: at 4 bpp a colorsUsed
        // of 20 reads 16 entries.
        const uint32_t count = (colorsUsed == 0 || colorsUsed > maxColors) ? maxColors : colorsUsed;
        const size_t start = kFileHeaderSize + headerSize + extraMasks;
        if (start + size_t(count) * paletteEntrySize > size)
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = data + start + i * paletteEntrySize;
            // Entries are stored blue, green, red; every palette colour is opaque.
            info.palette[i] = kOpaqueBlack | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }
    }

    // Keeping the offset inside the file also keeps size - pixelOffset from wrapping below.
    if (pixelOffset >= size)
        return false;
    info.pixelOffset = pixelOffset;

    // Uncompressed rows have a known size: a file too short for them is refused before the
    // pixels are allocated.
    if (info.compression != kBiRle8 && info.compression != kBiRle4) {
        // Rows are padded to 4 bytes: 5 pixels at 24 bpp take 15 bytes, stored as (120 + 31) / 32
        // * 4 = 16.
        const size_t stride = size_t((info.width * info.bitsPerPixel + 31) / 32) * 4;
        if (stride * size_t(info.height) > size - pixelOffset)
            return false;
    }
    return true;
}

bool ReadUncompressed(const uint8_t* data, const BmpInfo& info, DecodedPicture& out)
{
    const int bpp = info.bitsPerPixel;
    const size_t stride = size_t((info.width * bpp + 31) / 32) * 4; // checked by ReadHeader

    const Channel red(info.masks[0]), green(info.masks[1]), blue(info.masks[2]), alpha(info.masks[3]);
    const bool hasAlpha = info.masks[3] != 0;
    const size_t width = size_t(info.width);

    for (int64_t row = 0; row < info.height; ++row) {
        const uint8_t* src = data + info.pixelOffset + size_t(row) * stride;
        // Rows run in storage order; a bottom-up file's first stored row becomes the last row of
        // the picture.
        const int64_t y = info.topDown ? row : info.height - 1 - row;
        uint32_t* dst = out.pixels.data() + size_t(y) * width;
        for (size_t x = 0; x < width; ++x) {
            switch (bpp) {
            // At 1 and 4 bpp the high bits hold the leftmost pixel.
            case 1: dst[x] = info.palette[(src[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: dst[x] = info.palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F]; break;
            case 8: dst[x] = info.palette[src[x]]; break;
            case 24: {
                const uint8_t* p = src + x * 3;
                dst[x] = kOpaqueBlack | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                break;
            }
            // This branch handles only 16 and 32 bpp, which ValidDepth leaves as the remaining
            // depths; each channel is extracted by its mask.
            default: {
                const uint32_t v = bpp == 16 ? Le16(src + x * 2) : Le32(src + x * 4);
                const uint32_t a = hasAlpha ? alpha.Get(v) : 0xFF;
                dst[x] = (a << 24) | (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
                break;
            }
            }
        }
    }
    return true;
}

// Run-length encoded rows. Pixels that the runs skip (by a delta or an early end of line) stay
// black. Runs past the right edge are clipped. Data that ends before the last row is a truncated
// file.
bool ReadRunLength(const uint8_t* data, size_t size, const BmpInfo& info, DecodedPicture& out)
{
    const bool rle4 = info.compression == kBiRle4;
    int64_t x = 0;
    int64_t row = 0; // in storage order
    size_t pos = info.pixelOffset;

    // Off-picture pixels are dropped but x still advances, so the rest of a run past the right
    // edge is dropped too.
    auto put = [&](uint8_t index) {
        if (x < info.width && row < info.height) {
            const int64_t y = info.topDown ? row : info.height - 1 - row;
            out.pixels[size_t(y * info.width + x)] = info.palette[index];
        }
        ++x;
    };

    while (row < info.height) {
        // pos never passes size, since every step checks the bytes it is about to consume first,
        // so this subtraction cannot wrap.
        if (size - pos < 2)
            return false;
        const uint8_t count = data[pos];
        const uint8_t value = data[pos + 1];
        pos += 2;

        // An encoded run repeats one value; in RLE4 its two nibbles alternate, high nibble first.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(rle4 ? uint8_t(i % 2 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++row;
            break;
        // An early end leaves the remaining pixels black and still succeeds.
        case 1: // end of bitmap
            return true;
        case 2: // move right and down
            if (size - pos < 2)
                return false;
            // A delta may move past the right or bottom edge; put ignores such positions and a row
            // beyond the height ends the loop.
            x += data[pos];
            row += data[pos + 1];
            pos += 2;
            break;
        default: { // literal pixels, padded to a 16-bit boundary
            // The count is in pixels: RLE4 packs two per byte, so 5 pixels take 3 bytes, padded to
            // 4.
            const size_t bytes = rle4 ? (size_t(value) + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (size - pos < padded)
                return false;
            for (int i = 0; i < value; ++i) {
                const uint8_t b = data[pos + (rle4 ? i / 2 : i)];
                put(rle4 ? uint8_t(i % 2 ? b & 0x0F : b >> 4) : b);
            }
            pos += padded;
            break;
        }
        }
    }
    // Reaching the last row by end-of-line or delta succeeds without an end-of-bitmap marker.
    return true;
}

} // namespace

// The header is validated and bounds-checked first, the picture is then allocated with opaque
// black passed as its fill, and the compression chooses the RLE or uncompressed reader.
bool DecodeBmpPicture(const uint8_t* data, size_t size, DecodedPicture& out)
{
    BmpInfo info;
    if (!ReadHeader(data, size, info))
        return false;
    if (!AllocatePicture(out, info.width, info.height, kOpaqueBlack))
        return false;
    if (info.compression == kBiRle8 || info.compression == kBiRle4)
        return ReadRunLength(data, size, info, out);
    return ReadUncompressed(data, info, out);
}
