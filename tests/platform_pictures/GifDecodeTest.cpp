// GIF decoding of files written here with giflib: colour tables, transparency, interlacing,
// an image smaller than or reaching past its canvas, and damaged files.
#include "Picture.h"
#include "PictureWriters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Eight colours, so every value that Index returns (0..7) names one of them.
const std::vector<uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                        0xFFFF00, 0x00FFFF, 0xFF00FF, 0x123456};

constexpr int kOutside = -1; // a canvas pixel that no image covers: transparent

// For example, (1, 2) gives (1 + 6) % 8 = 7. Neighbouring rows are shifted by 3, so a row put in
// the wrong place shows.
int Index(int x, int y) { return (x + 3 * y) % 8; }

// Indices are stored row by row, image row 0 first, in the image's own coordinates rather than the
// screen's.
GifFixture Fixture(int screenW, int screenH, int left, int top, int w, int h)
{
    GifFixture f;
    f.screenWidth = screenW;
    f.screenHeight = screenH;
    f.left = left;
    f.top = top;
    f.width = w;
    f.height = h;
    f.colors = kColours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.indices.push_back(uint8_t(Index(x, y)));
    return f;
}

// The canvas that an image at (left, top) paints, clipped to the screen.
std::vector<std::vector<int>> Canvas(const GifFixture& f)
{
    // Every pixel starts as kOutside, and only the pixels the image covers are overwritten with
    // their index.
    std::vector<std::vector<int>> canvas(size_t(f.screenHeight), std::vector<int>(size_t(f.screenWidth), kOutside));
    // Pixels past the screen are dropped. In ImagePastCanvas, a 4 x 4 image at (2, 1) on a 4 x 3
    // screen keeps only its columns 0..1 and rows 0..1.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.top + y < f.screenHeight && f.left + x < f.screenWidth)
                canvas[size_t(f.top + y)][size_t(f.left + x)] = Index(x, y);
    return canvas;
}

GifFixture WithTransparency(GifFixture f, int index)
{
    f.transparentIndex = index;
    return f;
}
GifFixture Interlaced(GifFixture f)
{
    f.interlaced = true;
    return f;
}
GifFixture LocalColours(GifFixture f)
{
    f.localColors = true;
    return f;
}

struct GifCase {
    const char* name;
    GifFixture fixture;
};

void PrintTo(const GifCase& c, std::ostream* os) { *os << c.name; }

// Interlaced uses 11 rows, so all four interlace passes get rows: 0 and 8, then 4, then 2, 6 and
// 10, then the odd rows.
const GifCase kGifCases[] = {
    {"Plain", Fixture(5, 3, 0, 0, 5, 3)},
    {"TransparentIndex", WithTransparency(Fixture(5, 3, 0, 0, 5, 3), 2)},
    {"Interlaced", Interlaced(Fixture(3, 11, 0, 0, 3, 11))},
    {"LocalColours", LocalColours(Fixture(5, 3, 0, 0, 5, 3))},
    {"ImageInsideCanvas", Fixture(6, 5, 2, 1, 3, 2)},
    {"ImagePastCanvas", Fixture(4, 3, 2, 1, 4, 4)},
};

class GifDecodeTest : public ::testing::TestWithParam<GifCase> {};

TEST_P(GifDecodeTest, PaintsTheFirstImageOnItsCanvas)
{
    const GifFixture& f = GetParam().fixture;
    // Stops the case before decoding when the writer produced no bytes.
    const Bytes file = WriteGifFixture(f);
    ASSERT_FALSE(file.empty());

    std::vector<uint32_t> expected;
    // Uncovered pixels and the transparent index both decode to 0, fully transparent black. Every
    // other index becomes its colour at full alpha.
    for (const std::vector<int>& row : Canvas(f))
        for (int index : row)
            expected.push_back(index == kOutside || index == f.transparentIndex
                                   ? 0u
                                   : 0xFF000000u | kColours[size_t(index)]);

    DecodedPicture picture;
    ASSERT_TRUE(DecodePictureMemory(file.data(), file.size(), picture));
    EXPECT_EQ(picture.width, f.screenWidth);
    EXPECT_EQ(picture.height, f.screenHeight);
    EXPECT_EQ(picture.pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GifDecodeTest, ::testing::ValuesIn(kGifCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifDecode, OnlyTheFirstFrameCounts)
{
    // Two frames written by hand after a valid one-frame file: the second, all colour 1, must
    // not show.
    GifFixture f = Fixture(2, 1, 0, 0, 2, 1);
    // The writer's trailer byte is removed so that a second image descriptor, its code size, one
    // data sub-block, a zero terminator and a new trailer can be appended.
    Bytes file = WriteGifFixture(f);
    ASSERT_EQ(file.back(), 0x3B); // trailer
    file.pop_back();
    const Bytes secondFrame = {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, // descriptor 2 x 1 at 0,0
                               0x02, 0x02, 0x4C, 0x0A, 0x00,    // 3-bit codes: clear, 1, 1, end
                               0x3B};
    file.insert(file.end(), secondFrame.begin(), secondFrame.end());

    DecodedPicture picture;
    ASSERT_TRUE(DecodePictureMemory(file.data(), file.size(), picture));
    // The first frame has Index(0, 0) = 0 and Index(1, 0) = 1. The second frame paints both pixels
    // with colour 1, so the first pixel being colour 0 shows that the second frame was ignored.
    EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{0xFF000000u | kColours[0], 0xFF000000u | kColours[1]}));
}

// --- damaged files

Bytes ValidGif() { return WriteGifFixture(Fixture(5, 3, 0, 0, 5, 3)); }

// Header 6, screen descriptor 7, global table 8 * 3, then the image descriptor of 10 bytes.
constexpr size_t kImageDescriptor = 6 + 7 + 24;
// 37 + 10 = 47: the byte after the image descriptor, which holds the LZW minimum code size.
constexpr size_t kCodeSizeByte = kImageDescriptor + 10;

struct GifDamage {
    const char* name;
    std::function<Bytes()> make;
};

const GifDamage kGifDamage[] = {
    {"SignatureOnly", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a'}; }},
    {"ColourTableCut", [] { return Prefix(ValidGif(), 20); }},
    {"ImageDataCut", [] { return Prefix(ValidGif(), kCodeSizeByte + 3); }},
    {"NoImageBeforeTheTrailer",
     [] {
         // Keeps the header, the screen descriptor and the colour table, then puts the trailer at
         // offset 37 where the image descriptor was.
         Bytes gif = Prefix(ValidGif(), kImageDescriptor);
         gif.push_back(0x3B);
         return gif;
     }},
    {"CodeSizeTooLarge",
     [] {
         Bytes gif = ValidGif();
         gif[kCodeSizeByte] = 12;
         return gif;
     }},
    {"NoColourTableAnywhere",
     [] {
         // Drop the global table and clear its flag.
         Bytes gif = ValidGif();
         // Byte 10 is the packed field after the 6-byte signature and the two 16-bit screen sizes,
         // and its top bit flags the global table. The 24 table bytes start at offset 13.
         gif[10] &= 0x7F;
         gif.erase(gif.begin() + 13, gif.begin() + 13 + 24);
         return gif;
     }},
    {"UnknownRecord",
     [] {
         Bytes gif = ValidGif();
         // 0x99 is none of the block introducers a GIF may have there: image descriptor 0x2C,
         // extension 0x21 or trailer 0x3B.
         gif[kImageDescriptor] = 0x99;
         return gif;
     }},
    {"ZeroSizeCanvas",
     [] {
         Bytes gif = ValidGif();
         // Bytes 6 and 7 are the screen width, low byte first, so the canvas becomes 0 pixels
         // wide.
         gif[6] = gif[7] = 0;
         return gif;
     }},
};

void PrintTo(const GifDamage& c, std::ostream* os) { *os << c.name; }

class GifDamageTest : public ::testing::TestWithParam<GifDamage> {};

TEST_P(GifDamageTest, FailsCleanly)
{
    const Bytes file = GetParam().make();
    DecodedPicture picture;
    EXPECT_FALSE(DecodePictureMemory(file.data(), file.size(), picture));
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    EXPECT_TRUE(picture.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, GifDamageTest, ::testing::ValuesIn(kGifDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifDamage, BaseFileIsValidAndLaidOutAsAssumed)
{
    const Bytes gif = ValidGif();
    // Checks the offsets the damage cases rely on: with no block written between the colour table
    // and the image, byte 37 must be 0x2C.
    EXPECT_EQ(gif[kImageDescriptor], 0x2C);
    DecodedPicture picture;
    EXPECT_TRUE(DecodePictureMemory(gif.data(), gif.size(), picture));
}

} // namespace
