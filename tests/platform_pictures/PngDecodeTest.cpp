// PNG decoding of every colour type that libpng writes, damaged PNG files, and SavePng.
#include "Picture.h"
#include "PictureWriters.h"

#include <png.h>
#include <zlib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// At 10 pixels the packed rows of low bit depths leave spare bits: 1 bit gives 2 bytes, 2 bits 3
// bytes with 4 unused bits, 4 bits exactly 5 bytes.
constexpr int kWidth = 10;
constexpr int kHeight = 9; // more than one 8 x 8 block each way, so every interlace pass has rows

// Levels wrap at 256; the level 29 that Grey8TransparentLevel marks transparent occurs at (1, 0)
// and at (8, 1), where 8 * 29 + 53 = 285 wraps to 29.
uint8_t Level(int x, int y) { return uint8_t((x * 29 + y * 53) & 0xFF); }
// Also wraps: at (9, 8) the product 340 becomes 84.
uint8_t Alpha(int x, int y) { return uint8_t(((x + y) * 20) & 0xFF); }
// Red reaches at most 225 and green 224 within 10 x 9 pixels, so neither spills into the next
// channel; blue is masked to a byte.
uint32_t Rgb(int x, int y) { return uint32_t(x * 25) << 16 | uint32_t(y * 28) << 8 | uint32_t((x * y * 7) & 0xFF); }
// Replicates one byte into red, green and blue: 0x1D gives 0x1D1D1D.
uint32_t Grey(uint8_t v) { return uint32_t(v) * 0x010101u; }

const std::vector<uint32_t> kTranslucentPalette = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                                   0xFF102030, 0x40FFFFFF, 0xFF000000};
const std::vector<uint32_t> kOpaquePalette = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC,
                                              0xFFDDEEFF};

// One colour-type case: `row` builds the packed samples libpng stores for row y, and `expected`
// gives the ARGB pixel the decoder must produce at (x, y).
struct PngCase {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    std::vector<uint32_t> palette;
    int transparentGrey;
    std::function<uint32_t(int, int)> expected;  // the decoded pixel
    std::function<Bytes(int)> row;               // the stored samples of row y
};

// Packs one sample per pixel of `bits` bits, most significant first.
Bytes PackBits(int bits, const std::function<int(int)>& sample)
{
    // Rows hold (width * bits + 7) / 8 bytes, with zeros in the unused tail. Pixel x lands in byte
    // x * bits / 8 at shift 8 - bits - (x * bits) % 8; at 4 bits, x = 3 goes to byte 1 at shift 0,
    // the low nibble.
    Bytes row(size_t((kWidth * bits + 7) / 8), 0);
    for (int x = 0; x < kWidth; ++x)
        row[size_t(x * bits / 8)] |= uint8_t(sample(x) << (8 - bits - (x * bits) % 8));
    return row;
}

// Three bytes per pixel in red, green, blue order, with alpha as a fourth byte when asked.
Bytes RgbRow(int y, bool alpha)
{
    Bytes row;
    for (int x = 0; x < kWidth; ++x) {
        const uint32_t c = Rgb(x, y);
        row.insert(row.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        if (alpha)
            row.push_back(Alpha(x, y));
    }
    return row;
}

// Cycles through the first `count` entries, so every entry of the palette appears in the picture.
int PaletteIndex(int x, int y, size_t count) { return int((x + 2 * y) % int(count)); }

const PngCase kPngCases[] = {
    {"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, {}, -1,
     [](int x, int y) { return 0xFF000000u | Rgb(x, y); }, [](int y) { return RgbRow(y, false); }},
    {"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, -1,
     [](int x, int y) { return uint32_t(Alpha(x, y)) << 24 | Rgb(x, y); },
     [](int y) { return RgbRow(y, true); }},
    {"Rgba8Interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {}, -1,
     [](int x, int y) { return uint32_t(Alpha(x, y)) << 24 | Rgb(x, y); },
     [](int y) { return RgbRow(y, true); }},
    {"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, {}, -1,
     [](int x, int y) { return 0xFF000000u | Rgb(x, y); },
     [](int y) {
         // Each 8-bit sample becomes the high byte of a 16-bit one; since `expected` matches Rgb8,
         // the decoder must keep that high byte whatever the low byte holds.
         Bytes row;
         for (uint8_t v : RgbRow(y, false))
             row.insert(row.end(), {v, uint8_t(v ^ 0x5A)}); // the low byte carries no weight
         return row;
     }},
    {"Grey8", PNG_COLOR_TYPE_GRAY, 8, false, {}, -1,
     [](int x, int y) { return 0xFF000000u | Grey(Level(x, y)); },
     [](int y) { return PackBits(8, [y](int x) { return Level(x, y); }); }},
    {"Grey8TransparentLevel", PNG_COLOR_TYPE_GRAY, 8, false, {}, 29, // Level(1, 0)
     [](int x, int y) { return (Level(x, y) == 29 ? 0u : 0xFF000000u) | Grey(Level(x, y)); },
     [](int y) { return PackBits(8, [y](int x) { return Level(x, y); }); }},
    {"Grey1", PNG_COLOR_TYPE_GRAY, 1, false, {}, -1,
     [](int x, int y) { return 0xFF000000u | ((x + y) % 2 ? 0xFFFFFFu : 0u); },
     [](int y) { return PackBits(1, [y](int x) { return (x + y) % 2; }); }},
    {"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, -1,
     [](int x, int y) { return uint32_t(Alpha(x, y)) << 24 | Grey(Level(x, y)); },
     [](int y) {
         // Grey and alpha pairs, two bytes per pixel.
         Bytes row;
         for (int x = 0; x < kWidth; ++x)
             row.insert(row.end(), {Level(x, y), Alpha(x, y)});
         return row;
     }},
    {"Palette4Translucent", PNG_COLOR_TYPE_PALETTE, 4, false, kTranslucentPalette, -1,
     [](int x, int y) { return kTranslucentPalette[size_t(PaletteIndex(x, y, 6))]; },
     [](int y) { return PackBits(4, [y](int x) { return PaletteIndex(x, y, 6); }); }},
    {"Palette2TranslucentInterlaced", PNG_COLOR_TYPE_PALETTE, 2, true,
     {kTranslucentPalette.begin(), kTranslucentPalette.begin() + 4}, -1,
     [](int x, int y) { return kTranslucentPalette[size_t(PaletteIndex(x, y, 4))]; },
     [](int y) { return PackBits(2, [y](int x) { return PaletteIndex(x, y, 4); }); }},
    {"Palette8Opaque", PNG_COLOR_TYPE_PALETTE, 8, false, kOpaquePalette, -1,
     [](int x, int y) { return kOpaquePalette[size_t(PaletteIndex(x, y, 5))]; },
     [](int y) { return PackBits(8, [y](int x) { return PaletteIndex(x, y, 5); }); }},
};

// Turns a case into a 10 x 9 fixture and writes it through libpng, so the bytes follow whatever
// layout libpng chooses for that colour type.
Bytes MakePng(const PngCase& c)
{
    PngFixture f;
    f.width = kWidth;
    f.height = kHeight;
    f.colorType = c.colorType;
    f.bitDepth = c.bitDepth;
    f.interlaced = c.interlaced;
    f.palette = c.palette;
    f.transparentGrey = c.transparentGrey;
    for (int y = 0; y < kHeight; ++y)
        f.rows.push_back(c.row(y));
    return WritePngFixture(f);
}

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngColourTypeTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngColourTypeTest, DecodesToStraightArgb)
{
    const PngCase& c = GetParam();
    const Bytes file = MakePng(c);
    ASSERT_FALSE(file.empty());

    DecodedPicture picture;
    ASSERT_TRUE(DecodePictureMemory(file.data(), file.size(), picture));
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    // Pixels are laid out top row first with no padding, so (x, y) sits at y * width + x. Straight
    // ARGB means colour is not premultiplied: the fully transparent palette entry 0x000000FF must
    // keep its blue 0xFF.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(picture.pixels[size_t(y * kWidth + x)], c.expected(x, y))
                << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PngColourTypeTest, ::testing::ValuesIn(kPngCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- damaged files

Bytes ValidPng() { return MakePng(kPngCases[0]); }

// Scans from offset 12, past the 8-byte signature and the first length field, for the four type
// bytes and returns the start of the length before them; the first match wins, and 0 means not
// found.
size_t FindChunk(const Bytes& png, const char* type)
{
    for (size_t i = 12; i + 4 <= png.size(); ++i)
        if (memcmp(png.data() + i, type, 4) == 0)
            return i - 4; // the chunk starts with its length
    return 0;
}

// Changes a byte of the header chunk and gives it a matching checksum, so that libpng judges
// the value itself.
Bytes WithHeaderByte(Bytes png, size_t offsetInData, uint8_t value)
{
    // IHDR data starts at offset 16: width at 0 to 3, height at 4 to 7, bit depth at 8, colour
    // type at 9. The CRC covers the type and data, 17 bytes from offset 12, and is stored
    // big-endian at 29.
    png[16 + offsetInData] = value;
    const uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

struct PngDamage {
    const char* name;
    std::function<Bytes()> make;
};

const PngDamage kPngDamage[] = {
    {"SignatureOnly", [] { return Prefix(ValidPng(), 8); }},
    {"HeaderCut", [] { return Prefix(ValidPng(), 20); }},
    {"ImageDataCut",
     [] {
         const Bytes png = ValidPng();
         // The IDAT chunk's length and type take 8 bytes, so the prefix keeps only 20 bytes of its
         // compressed data.
         return Prefix(png, FindChunk(png, "IDAT") + 8 + 20);
     }},
    {"ImageDataChecksumWrong",
     [] {
         Bytes png = ValidPng();
         // One bit flipped 10 bytes into the compressed data, with the chunk's CRC left unchanged.
         png[FindChunk(png, "IDAT") + 8 + 10] ^= 0x01;
         return png;
     }},
    {"HeaderChecksumWrong",
     [] {
         Bytes png = ValidPng();
         // The header CRC is not updated, so libpng must reject the chunk before using the width.
         png[19] ^= 0x01; // the width's low byte
         return png;
     }},
    {"BitDepthSeven", [] { return WithHeaderByte(ValidPng(), 8, 7); }},
    {"ColourTypeFive", [] { return WithHeaderByte(ValidPng(), 9, 5); }},
    {"ZeroWidth",
     [] { return WithHeaderByte(WithHeaderByte(ValidPng(), 2, 0), 3, 0); }},
};

void PrintTo(const PngDamage& c, std::ostream* os) { *os << c.name; }

class PngDamageTest : public ::testing::TestWithParam<PngDamage> {};

TEST_P(PngDamageTest, FailsCleanly)
{
    // Bit depth 7 and colour type 5 are values PNG does not define. ZeroWidth clears bytes 2 and 3
    // of the width, which for this 10-pixel-wide file leaves 0.
    const Bytes file = GetParam().make();
    DecodedPicture picture;
    EXPECT_FALSE(DecodePictureMemory(file.data(), file.size(), picture));
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    EXPECT_TRUE(picture.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PngDamageTest, ::testing::ValuesIn(kPngDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// --- saving

TEST(SavePng, RoundTripKeepsColoursDropsAlphaAndHonoursTheStride)
{
    // A stride of 9 for a width of 7 leaves two padding pixels per row, which `expected` leaves
    // out.
    const int width = 7, height = 4, stride = 9;
    std::vector<uint32_t> source(size_t(stride * height));
    std::vector<uint32_t> expected;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < stride; ++x) {
            // Beyond the width lies padding that must not reach the file.
            const uint32_t top = uint32_t((x * 3 + y) % 4) * 0x40u; // 0x00, 0x40, 0x80, 0xC0
            source[size_t(y * stride + x)] = x < width ? top << 24 | Rgb(x, y) : 0xDEADBEEF;
            if (x < width)
                expected.push_back(0xFF000000u | Rgb(x, y));
        }
    }
    const std::string path = TempPicturePath("roundtrip.png");
    ASSERT_TRUE(SavePng(path.c_str(), source.data(), width, height, stride));

    DecodedPicture picture;
    ASSERT_TRUE(DecodePictureFile(path.c_str(), picture));
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    EXPECT_EQ(picture.pixels, expected);

    // A second save replaces the file rather than appending to it.
    const uint32_t one = 0xFF00FF00;
    // A 1 x 1 image saved over the 7 x 4 file must read back alone.
    ASSERT_TRUE(SavePng(path.c_str(), &one, 1, 1, 1));
    ASSERT_TRUE(DecodePictureFile(path.c_str(), picture));
    EXPECT_EQ(picture.pixels, std::vector<uint32_t>{one});
    remove(path.c_str());
}

TEST(SavePng, RefusesBadArgumentsAndUnwritablePaths)
{
    const uint32_t pixels[4] = {0, 0, 0, 0};
    const std::string path = TempPicturePath("bad.png");
    struct Case {
        const char* name;
        const char* path;
        const uint32_t* pixels;
        int width, height, stride;
    };
    // A file inside a folder that was never created cannot be opened for writing.
    const std::string missingFolder = TempPicturePath("no-such-folder") + "/x.png";
    const Case cases[] = {
        {"no path", nullptr, pixels, 2, 2, 2},
        {"empty path", "", pixels, 2, 2, 2},
        {"no pixels", path.c_str(), nullptr, 2, 2, 2},
        {"zero width", path.c_str(), pixels, 0, 2, 2},
        {"negative height", path.c_str(), pixels, 2, -1, 2},
        {"stride below width", path.c_str(), pixels, 2, 2, 1},
        {"missing folder", missingFolder.c_str(), pixels, 2, 2, 2},
    };
    // After each refused call, bad.png must not exist, so no rejected argument leaves a file
    // behind.
    for (const Case& c : cases) {
        EXPECT_FALSE(SavePng(c.path, c.pixels, c.width, c.height, c.stride)) << c.name;
        struct stat info;
        EXPECT_NE(stat(path.c_str(), &info), 0) << c.name << ": a file was left behind";
    }
}

} // namespace
