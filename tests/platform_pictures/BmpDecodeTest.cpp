// The BMP reader on files built here byte by byte: every depth and header, both row orders,
// RLE8 and RLE4 with all their escapes, and damaged files.
#include "Picture.h"
#include "PictureWriters.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

// Writes the low 16 bits low byte first, so 0x1234 becomes 34 12.
void Put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Overwrites four bytes in place, low byte first. The caller must ensure that at + 4 is within the
// buffer.
void Set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Describes a BMP file for BuildBmp. Here `height` is always the positive row count, and the sign
// for top-down is added only when the file is written.
struct BmpLayout {
    uint32_t headerSize = 40; // 12, 40, 108 or 124
    int bitsPerPixel = 8;
    uint32_t compression = 0;
    int width = 0;
    int height = 0;                // rows; stored with a minus sign when topDown
    bool topDown = false;
    std::vector<uint32_t> palette; // 0xRRGGBB
    uint32_t colorsUsed = 0;
    // Red, green, blue and alpha masks in that order. Only the first three are written for
    // compression 3 after a 40-byte header; all four are written for compression 6 or any header
    // of 56 bytes or more.
    uint32_t masks[4] = {0, 0, 0, 0};
    Bytes pixelData; // rows in storage order, each padded to 4 bytes (or an RLE stream)
};

// Lays out the 14-byte file header, the info or core header, any masks that follow a 40-byte
// header, the palette, and then the pixel data, with the pixel offset computed to point just past
// the palette.
Bytes BuildBmp(const BmpLayout& s)
{
    const bool masked = s.compression == 3 || s.compression == 6;
    // A 40-byte header has no room for masks, so they follow it: 12 bytes for three masks
    // (compression 3) or 16 bytes with alpha (compression 6). The larger headers hold their masks
    // inside.
    const size_t extraMasks = (masked && s.headerSize == 40) ? (s.compression == 6 ? 16 : 12) : 0;
    const size_t entrySize = s.headerSize == 12 ? 3 : 4;
    // For example, a 40-byte header with a four-colour palette gives 14 + 40 + 0 + 4 * 4 = 70.
    const uint32_t pixelOffset =
        uint32_t(14 + s.headerSize + extraMasks + s.palette.size() * entrySize);

    Bytes b = {'B', 'M'};
    Put32(b, uint32_t(pixelOffset + s.pixelData.size()));
    Put32(b, 0);
    Put32(b, pixelOffset);
    Put32(b, s.headerSize);
    if (s.headerSize == 12) {
        // The core header has 16-bit width and height and no field for the row order, so topDown
        // is never written here.
        Put16(b, uint32_t(s.width));
        Put16(b, uint32_t(s.height));
        Put16(b, 1);
        Put16(b, uint32_t(s.bitsPerPixel));
    } else {
        Put32(b, uint32_t(s.width));
        // A negative height marks top-down rows: 3 rows stored top-down are written as -3.
        Put32(b, uint32_t(s.topDown ? -s.height : s.height));
        Put16(b, 1);
        Put16(b, uint32_t(s.bitsPerPixel));
        Put32(b, s.compression);
        // The image size field is the length of the pixel data as given, whether raw rows or an
        // RLE stream.
        Put32(b, uint32_t(s.pixelData.size()));
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, s.colorsUsed);
        Put32(b, 0);
        // Headers of 56 bytes or more always carry four masks, even when zero. For a 40-byte
        // header, 12 or 16 mask bytes give 3 or 4 masks, and 0 bytes gives none.
        const size_t maskCount = s.headerSize >= 56 ? 4 : extraMasks / 4;
        for (size_t i = 0; i < maskCount; ++i)
            Put32(b, s.masks[i]);
        // Zero-fills the rest of a 108- or 124-byte header after the 40 basic bytes and 16 mask
        // bytes. For a 40-byte header it changes nothing, because the size already matches.
        b.resize(14 + s.headerSize + extraMasks, 0); // colour space fields of the larger headers
    }
    for (uint32_t c : s.palette) {
        // Palette entries are written low byte first, so 0xRRGGBB is stored as blue, green, red,
        // plus a zero fourth byte except in the 3-byte core entries.
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c >> 16));
        if (entrySize == 4)
            b.push_back(0);
    }
    b.insert(b.end(), s.pixelData.begin(), s.pixelData.end());
    return b;
}

// Packs raw pixel values (palette indices, or the stored 16/24/32-bit values with 24-bit ones
// given as 0xRRGGBB) into a padded row.
Bytes PackRow(int bpp, const std::vector<uint32_t>& raw)
{
    Bytes row;
    if (bpp < 8) {
        // Pixels narrower than a byte fill it from the high bits. At 4 bits, x = 0 shifts by 4 and
        // x = 1 by 0; at 1 bit, x = 0 lands in bit 7.
        const int perByte = 8 / bpp;
        row.assign((raw.size() + perByte - 1) / perByte, 0);
        for (size_t x = 0; x < raw.size(); ++x)
            row[x / perByte] |= uint8_t(raw[x] << (8 - bpp * (int(x % perByte) + 1)));
    } else {
        for (uint32_t v : raw) {
            if (bpp == 8)
                row.push_back(uint8_t(v));
            else if (bpp == 16)
                Put16(row, v);
            else if (bpp == 24) {
                // A 24-bit value 0xRRGGBB is stored as blue, green, red.
                row.push_back(uint8_t(v));
                row.push_back(uint8_t(v >> 8));
                row.push_back(uint8_t(v >> 16));
            } else
                Put32(row, v);
        }
    }
    // Rows are padded to a multiple of 4 bytes: five 8-bit pixels take 5 bytes and are padded to
    // 8, five 24-bit pixels take 15 and are padded to 16.
    while (row.size() % 4 != 0)
        row.push_back(0);
    return row;
}

// `raw` is the stored pixel value, and `expected` is the decoded 0xAARRGGBB value.
struct RawAndExpected {
    uint32_t raw;
    uint32_t expected;
};

struct DepthCase {
    const char* name;
    uint32_t headerSize;
    int bpp;
    uint32_t compression;
    std::vector<uint32_t> palette;
    uint32_t colorsUsed;
    std::vector<uint32_t> masks;
    // Pixel (x, y) takes entry (y * width + x) modulo the list size.
    std::vector<RawAndExpected> values; // the picture cycles through these
};

const std::vector<uint32_t> kSixteenColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The core header stores only bottom-up rows.
const DepthCase kCoreCases[] = {
    {"Core1", 12, 1, 0, {0x102030, 0xA0B0C0}, 0, {},
     {{0, 0xFF102030}, {1, 0xFFA0B0C0}, {1, 0xFFA0B0C0}}},
    {"Core24", 12, 24, 0, {}, 0, {},
     {{0x123456, 0xFF123456}, {0xFEDCBA, 0xFFFEDCBA}, {0x000001, 0xFF000001}}},
};

// Worked expectations. In Info16Rgb555, 0x4210 has 16 in each 5-bit channel, and 16 widened to 8
// bits by repeating its top bits is 0x84. In Info16Masks565, 0x8410 has red 16 and blue 16 (giving
// 0x84) and 6-bit green 32 (giving 0x82). In V4Masks32ByteOrderRgba, 0x11223344 has red 0x44,
// green 0x33, blue 0x22 and alpha 0x11, giving 0x11443322. In V5Masks32Alpha, a zero pixel with an
// alpha mask stays fully transparent, 0x00000000.
const DepthCase kDepthCases[] = {
    {"Info1", 40, 1, 0, {0xFF8000, 0x0080FF}, 0, {},
     {{1, 0xFF0080FF}, {0, 0xFFFF8000}}},
    {"Info4", 40, 4, 0, kSixteenColours, 0, {},
     {{9, 0xFFFF0000}, {15, 0xFFFFFFFF}, {0, 0xFF000000}, {12, 0xFF0000FF}, {7, 0xFFC0C0C0}}},
    // Only three colours given: a larger index draws black.
    {"Info8ShortPalette", 40, 8, 0, {0x11AA22, 0x33BB44, 0x55CC66}, 3, {},
     {{2, 0xFF55CC66}, {0, 0xFF11AA22}, {200, 0xFF000000}, {1, 0xFF33BB44}}},
    {"Info16Rgb555", 40, 16, 0, {}, 0, {},
     {{0x7C00, 0xFFFF0000}, {0x03E0, 0xFF00FF00}, {0x001F, 0xFF0000FF}, {0x4210, 0xFF848484},
      {0x8000, 0xFF000000}, {0x7FFF, 0xFFFFFFFF}}},
    {"Info16Masks565", 40, 16, 3, {}, 0, {0xF800, 0x07E0, 0x001F},
     {{0xF800, 0xFFFF0000}, {0x07E0, 0xFF00FF00}, {0x001F, 0xFF0000FF}, {0x8410, 0xFF848284}}},
    {"Info24", 40, 24, 0, {}, 0, {},
     {{0xC83214, 0xFFC83214}, {0x010203, 0xFF010203}, {0xFFFFFF, 0xFFFFFFFF}}},
    // The fourth byte of an unmasked 32-bit pixel is not alpha.
    {"Info32", 40, 32, 0, {}, 0, {},
     {{0x12345678, 0xFF345678}, {0x00ABCDEF, 0xFFABCDEF}}},
    {"V4Masks32ByteOrderRgba", 108, 32, 3, {}, 0, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
     {{0x11223344, 0x11443322}, {0xFF0000FF, 0xFFFF0000}}},
    {"Info32AlphaMasks", 40, 32, 6, {}, 0, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
     {{0x11223344, 0x44332211}, {0x00FF0080, 0x8000FF00}}},
    {"V5Masks32Alpha", 124, 32, 3, {}, 0, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
     {{0x80FF0000, 0x80FF0000}, {0x00000000, 0x00000000}, {0xFF102030, 0xFF102030}}},
};

// googletest prints a parameter with this overload, so failure messages show the case name instead
// of the struct's bytes.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class BmpDepthTest : public ::testing::TestWithParam<std::tuple<DepthCase, bool>> {};

TEST_P(BmpDepthTest, DecodesEveryPixelInEitherRowOrder)
{
    const DepthCase& c = std::get<0>(GetParam());
    const bool topDown = std::get<1>(GetParam());

    // A height of 3 also makes the top-down and bottom-up storage orders differ in more than one
    // row.
    const int width = 5, height = 3; // odd, so that rows need padding
    BmpLayout layout;
    layout.headerSize = c.headerSize;
    layout.bitsPerPixel = c.bpp;
    layout.compression = c.compression;
    layout.width = width;
    layout.height = height;
    layout.topDown = topDown;
    layout.palette = c.palette;
    layout.colorsUsed = c.colorsUsed;
    for (size_t i = 0; i < c.masks.size(); ++i)
        layout.masks[i] = c.masks[i];

    // `expected` is kept top row first, the order in which the decoder hands back pixels, whatever
    // the storage order is.
    std::vector<uint32_t> expected(width * height);
    std::vector<std::vector<uint32_t>> rawRows(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RawAndExpected& v = c.values[(y * width + x) % c.values.size()];
            rawRows[y].push_back(v.raw);
            expected[y * width + x] = v.expected;
        }
    }
    for (int i = 0; i < height; ++i) {
        // Bottom-up files store the last row first: with height 3, i = 0 writes row y = 2.
        const int y = topDown ? i : height - 1 - i;
        const Bytes row = PackRow(c.bpp, rawRows[y]);
        layout.pixelData.insert(layout.pixelData.end(), row.begin(), row.end());
    }

    const Bytes file = BuildBmp(layout);
    DecodedPicture picture;
    // ASSERT stops the case when decoding fails, so the pixel comparison never runs on an empty
    // picture.
    ASSERT_TRUE(DecodePictureMemory(file.data(), file.size(), picture));
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    EXPECT_EQ(picture.pixels, expected);
}

// For example, the Info24 case with topDown true is named "Info24TopDown".
std::string DepthCaseName(const ::testing::TestParamInfo<std::tuple<DepthCase, bool>>& info)
{
    return std::string(std::get<0>(info.param).name)
           + (std::get<1>(info.param) ? "TopDown" : "BottomUp");
}

INSTANTIATE_TEST_SUITE_P(InfoHeaders, BmpDepthTest,
                         ::testing::Combine(::testing::ValuesIn(kDepthCases), ::testing::Bool()),
                         DepthCaseName);
// The core cases are run with false only, matching the core header having no sign for the row
// order.
INSTANTIATE_TEST_SUITE_P(CoreHeader, BmpDepthTest,
                         ::testing::Combine(::testing::ValuesIn(kCoreCases), ::testing::Values(false)),
                         DepthCaseName);

// A palette in which every entry differs from every other in its green channel, and red and
// blue differ too, so that a wrong index or a swapped channel shows.
std::vector<uint32_t> IndexPalette(int count)
{
    // For entry i = 2: red (2 * 16 + 8) = 0x28, green 0x02, blue 255 - 32 = 0xDF, so the entry is
    // 0x2802DF. Red and blue wrap after 16 entries, but green stays distinct for up to 256
    // entries.
    std::vector<uint32_t> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(uint32_t((i * 16 + 8) & 0xFF) << 16 | uint32_t(i) << 8
                          | uint32_t((255 - i * 16) & 0xFF));
    return palette;
}

constexpr int kSkipped = -1; // a pixel that the stream never writes: black

struct RleCase {
    const char* name;
    int bpp;
    uint32_t compression;
    int width;
    int height;
    Bytes stream;
    // Rows are listed in storage order, so for bottom-up files the first entry is the bottom row
    // on screen.
    std::vector<std::vector<int>> rows; // storage order, first stored row first
};

// In Rle8, the move in the second row starts from x = 2 and lands on x = 4 of the third stored
// row, so x 2..5 of the second row and x 0..3 of the third stay unwritten. In Rle4, the 0x12 run
// alternates nibbles 1, 2, 1. The five-nibble literal takes three bytes and one pad byte. The 0xDE
// run alternates 13 and 14 from x = 3.
const RleCase kRleCases[] = {
    {"Rle8", 8, 1, 6, 4,
     {
         0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x02, 0x00, 0x00, 0x00, // run, literal (padded), end of line
         0x02, 0x04, 0x00, 0x02, 0x02, 0x01,                         // run, then move 2 right and 1 down
         0x02, 0x05, 0x00, 0x00,                                     // run, end of line
         0x08, 0x06,                                                 // a run past the right edge
         0x00, 0x01,                                                 // end of picture
     },
     {{1, 1, 1, 2, 3, 2},
      {4, 4, kSkipped, kSkipped, kSkipped, kSkipped},
      {kSkipped, kSkipped, kSkipped, kSkipped, 5, 5},
      {6, 6, 6, 6, 6, 6}}},
    {"Rle4", 4, 2, 7, 3,
     {
         0x03, 0x12, 0x00, 0x04, 0x34, 0x56, 0x00, 0x00,       // run of alternating nibbles, literal
         0x00, 0x05, 0x78, 0x9A, 0xB0, 0x00, 0x02, 0xCC, 0x00, 0x00, // odd literal padded to a word
         0x00, 0x02, 0x03, 0x00, 0x04, 0xDE,                   // move 3 right, run
         0x00, 0x01,
     },
     {{1, 2, 1, 3, 4, 5, 6},
      {7, 8, 9, 10, 11, 12, 12},
      {kSkipped, kSkipped, kSkipped, 13, 14, 13, 14}}},
};

void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

class BmpRleTest : public ::testing::TestWithParam<std::tuple<RleCase, bool>> {};

TEST_P(BmpRleTest, FollowsRunsLiteralsAndMoves)
{
    const RleCase& c = std::get<0>(GetParam());
    const bool topDown = std::get<1>(GetParam());
    BmpLayout layout;
    layout.bitsPerPixel = c.bpp;
    layout.compression = c.compression;
    layout.width = c.width;
    layout.height = c.height;
    layout.topDown = topDown;
    // A palette of 1 << bpp entries gives every index the stream can hold its own colour, and
    // colorsUsed is left at 0.
    layout.palette = IndexPalette(1 << c.bpp);
    layout.pixelData = c.stream;

    std::vector<uint32_t> expected;
    for (int y = 0; y < c.height; ++y) {
        // The expected picture is built top row first. For bottom-up files this reads the
        // storage-order rows from last to first.
        const std::vector<int>& row = c.rows[size_t(topDown ? y : c.height - 1 - y)];
        for (int index : row)
            expected.push_back(index == kSkipped ? 0xFF000000u : 0xFF000000u | layout.palette[size_t(index)]);
    }

    const Bytes file = BuildBmp(layout);
    DecodedPicture picture;
    ASSERT_TRUE(DecodePictureMemory(file.data(), file.size(), picture));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, BmpRleTest,
                         ::testing::Combine(::testing::ValuesIn(kRleCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "TopDown" : "BottomUp");
                         });

// A valid 5 x 3 picture of 8 bits per pixel, the base of the damaged files below.
Bytes ValidEightBitBmp()
{
    // The result is 14 + 40 + 16 palette bytes + 3 rows of 8 bytes = 94 bytes. The damage cases
    // cut it or overwrite it at the offsets listed below. For example, a height of 4 asks for 32
    // bytes of rows where only 24 exist, and PaletteCut stops 6 bytes into the 16-byte palette.
    BmpLayout layout;
    layout.width = 5;
    layout.height = 3;
    layout.palette = IndexPalette(4);
    layout.colorsUsed = 4;
    for (int y = 0; y < 3; ++y) {
        const Bytes row = PackRow(8, {0, 1, 2, 3, 0});
        layout.pixelData.insert(layout.pixelData.end(), row.begin(), row.end());
    }
    return BuildBmp(layout);
}

Bytes ValidRle8Bmp()
{
    BmpLayout layout;
    layout.compression = 1;
    layout.width = 4;
    layout.height = 2;
    layout.palette = IndexPalette(4);
    layout.colorsUsed = 4;
    // The stream is a run of four 1s, end of line, a run of four 2s, end of line, end of picture.
    // Cutting its last six bytes, as RunLengthStreamCut does, leaves only the first run and its
    // end of line, with no end of picture.
    layout.pixelData = {0x04, 0x01, 0x00, 0x00, 0x04, 0x02, 0x00, 0x00, 0x00, 0x01};
    return BuildBmp(layout);
}

struct DamageCase {
    const char* name;
    // Each file is built only when its case runs, from a fresh copy of the base file.
    std::function<Bytes()> make;
};

// `b` is taken by value, so the base file the caller passes stays unchanged.
Bytes With32(Bytes b, size_t at, uint32_t v)
{
    Set32(b, at, v);
    return b;
}
Bytes With16(Bytes b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
    return b;
}

// Offsets in the file: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bits per pixel,
// 30 compression.
const DamageCase kDamageCases[] = {
    {"OnlyTheSignature", [] { return Prefix(ValidEightBitBmp(), 2); }},
    {"HeaderCut", [] { return Prefix(ValidEightBitBmp(), 30); }},
    {"PaletteCut", [] { return Prefix(ValidEightBitBmp(), 14 + 40 + 6); }},
    {"LastPixelRowCut", [] { return Prefix(ValidEightBitBmp(), ValidEightBitBmp().size() - 1); }},
    {"RunLengthStreamCut", [] { return Prefix(ValidRle8Bmp(), ValidRle8Bmp().size() - 6); }},
    {"UnknownHeaderSize", [] { return With32(ValidEightBitBmp(), 14, 20); }},
    {"SevenBitsPerPixel", [] { return With16(ValidEightBitBmp(), 28, 7); }},
    {"ZeroBitsPerPixel", [] { return With16(ValidEightBitBmp(), 28, 0); }},
    {"EmbeddedJpegCompression", [] { return With32(ValidEightBitBmp(), 30, 4); }},
    {"Rle4OnEightBits", [] { return With32(ValidEightBitBmp(), 30, 2); }},
    {"MasksOn24Bits", [] { return With32(With16(ValidEightBitBmp(), 28, 24), 30, 3); }},
    {"ZeroWidth", [] { return With32(ValidEightBitBmp(), 18, 0); }},
    {"NegativeWidth", [] { return With32(ValidEightBitBmp(), 18, uint32_t(-5)); }},
    {"ZeroHeight", [] { return With32(ValidEightBitBmp(), 22, 0); }},
    {"MostNegativeHeight", [] { return With32(ValidEightBitBmp(), 22, uint32_t(INT_MIN)); }},
    {"PixelsBeyondTheFile", [] { return With32(ValidEightBitBmp(), 10, 100000); }},
    {"HeightTallerThanTheData", [] { return With32(ValidEightBitBmp(), 22, 4); }},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class BmpDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(BmpDamageTest, FailsCleanly)
{
    const Bytes file = GetParam().make();
    DecodedPicture picture;
    // The output starts with stale contents, so the checks below prove that a failure clears
    // width, height and pixels rather than leaving them untouched.
    picture.width = 7; // a failure must not leave an earlier picture behind
    picture.pixels.assign(3, 1);
    EXPECT_FALSE(DecodePictureMemory(file.data(), file.size(), picture));
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    EXPECT_TRUE(picture.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BmpDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// If a base file failed to decode, every damage case would pass without testing the damage it
// names.
TEST(BmpDamage, BaseFilesOfTheDamageCasesAreValid)
{
    for (const Bytes& file : {ValidEightBitBmp(), ValidRle8Bmp()}) {
        DecodedPicture picture;
        EXPECT_TRUE(DecodePictureMemory(file.data(), file.size(), picture));
    }
}

// The pixel limit, at and just past the boundary, on one-bit pictures whose files stay small.
struct LimitCase {
    int width;
    int height;
    bool accepted;
};

class BmpLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BmpLimitTest, AcceptsUpToTheLimit)
{
    const LimitCase& c = GetParam();
    BmpLayout layout;
    layout.bitsPerPixel = 1;
    layout.width = c.width;
    layout.height = c.height;
    layout.palette = {0x000000, 0xFFFFFF};
    // A 1-bit row of `width` pixels takes (width + 31) / 32 four-byte words. A width of 4096 gives
    // 512 bytes per row, so 4096 rows fill 2 MiB. Every byte is 0xFF, so every pixel is palette
    // index 1, which is white.
    layout.pixelData.assign(size_t((c.width + 31) / 32) * 4 * size_t(c.height), 0xFF);
    const Bytes file = BuildBmp(layout);
    DecodedPicture picture;
    EXPECT_EQ(DecodePictureMemory(file.data(), file.size(), picture), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(picture.pixels.size(), size_t(c.width) * size_t(c.height));
        // The last pixel being white shows that the whole picture was filled, not just its start.
        EXPECT_EQ(picture.pixels.back(), 0xFFFFFFFFu);
    }
}

// 4096 * 4096 = 16777216 pixels is accepted, while 4096 * 4097 and a single row 16777217 wide are
// refused. The limit is therefore on width times height, not on each side.
INSTANTIATE_TEST_SUITE_P(Sizes, BmpLimitTest,
                         ::testing::Values(LimitCase{4096, 4096, true}, LimitCase{4096, 4097, false},
                                           LimitCase{16777217, 1, false}));

} // namespace
