// Reading picture files: the format comes from the content, files that are no picture fail
// cleanly, and a header claiming a huge size is refused before anything big is allocated.
#include "AllocationProbe.h"
#include "Picture.h"
#include "PlatformError.h"
#include "PictureWriters.h"

#include <png.h>
#include <zlib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

// Produces PNG bytes through SavePng itself, 3 x 2 pixels with a stride of 3, by saving to a
// temporary file and reading it back. EXPECT_TRUE is used because gtest's fatal ASSERT macros only
// compile in functions returning void.
Bytes SmallPng()
{
    const uint32_t pixels[6] = {0xFF112233, 0xFF445566, 0xFF778899,
                                0xFFAABBCC, 0xFFDDEEFF, 0xFF000000};
    const std::string path = TempPicturePath("small.png");
    EXPECT_TRUE(SavePng(path.c_str(), pixels, 3, 2, 3));
    Bytes bytes = ReadWholeFile(path);
    remove(path.c_str());
    return bytes;
}

// An 8 x 4 grey baseline JPEG whose 32 samples, one per pixel, are all 0x80.
Bytes SmallJpeg() { return WriteJpegFixture(8, 4, 1, false, Bytes(32, 0x80)); }

// A one-frame GIF whose image fills its whole logical screen, with a two-entry colour table and
// every index set to 1.
GifFixture SmallGifFixture(int width, int height)
{
    GifFixture f;
    f.screenWidth = f.width = width;
    f.screenHeight = f.height = height;
    f.colors = {0x000000, 0xFFFFFF};
    f.indices.assign(size_t(width * height), 1);
    return f;
}
Bytes SmallGif() { return WriteGifFixture(SmallGifFixture(4, 5)); }

// A 2 x 2 picture of 24 bits per pixel.
Bytes SmallBmp()
{
    Bytes b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
               40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
               16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Declared ahead because the file-failure test builds an oversized BMP before the definition among
// the size helpers.
Bytes BmpClaiming(int32_t width, int32_t height);

// One misnamed case: the extension in fileName never matches what make produces, and width and
// height are what the decoder must report.
struct NamedFile {
    const char* name;
    const char* fileName;
    std::function<Bytes()> make;
    int width;
    int height;
};

// Each file carries the name of another format, or none.
const NamedFile kMisnamedFiles[] = {
    {"PngNamedJpg", "photo.jpg", SmallPng, 3, 2},
    {"JpegNamedPng", "photo.png", SmallJpeg, 8, 4},
    {"GifNamedBmp", "anim.bmp", SmallGif, 4, 5},
    {"BmpWithoutExtension", "picture", SmallBmp, 2, 2},
};

// gtest prints parameters through PrintTo; only the name is written since the std::function member
// has no printer.
void PrintTo(const NamedFile& c, std::ostream* os) { *os << c.name; }

class PictureFileTest : public ::testing::TestWithParam<NamedFile> {};

TEST_P(PictureFileTest, FormatComesFromTheContent)
{
    const NamedFile& f = GetParam();
    // The file carries a misleading name, so only its leading bytes can reveal the format; for
    // PngNamedJpg that means 3 x 2 and 6 pixels.
    const std::string path = TempPicturePath(f.fileName);
    ASSERT_TRUE(WriteWholeFile(path, f.make()));
    DecodedPicture picture;
    EXPECT_TRUE(DecodePictureFile(path.c_str(), picture));
    EXPECT_EQ(picture.width, f.width);
    EXPECT_EQ(picture.height, f.height);
    EXPECT_EQ(picture.pixels.size(), size_t(f.width * f.height));
    remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Misnamed, PictureFileTest, ::testing::ValuesIn(kMisnamedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFile, BmpPixelsComeOutTopRowFirst)
{
    // BMP stores these rows bottom-up in blue, green, red order with two padding bytes each, so
    // the second stored row comes out first: bytes 7, 8, 9 read as blue 7, green 8, red 9 give
    // 0xFF090807, and the padding zeros are skipped.
    const Bytes bmp = SmallBmp();
    DecodedPicture picture;
    ASSERT_TRUE(DecodePictureMemory(bmp.data(), bmp.size(), picture));
    EXPECT_EQ(picture.pixels,
              (std::vector<uint32_t>{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504}));
}

TEST(PictureFile, WhatIsNoPictureFailsClearsTheResultAndSaysWhy)
{
    const std::string folder = TempPicturePath("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string empty = TempPicturePath("empty.png");
    ASSERT_TRUE(WriteWholeFile(empty, {}));
    const std::string text = TempPicturePath("text.gif");
    ASSERT_TRUE(WriteWholeFile(text, {'h', 'e', 'l', 'l', 'o', '\n'}));
    // A sparse file past the size limit that starts like a PNG: refused without being read.
    const std::string huge = TempPicturePath("huge.png");
    ASSERT_TRUE(WriteWholeFile(huge, SmallPng()));
    // Growing the file keeps its valid PNG start, so ERROR_NOT_ENOUGH_MEMORY can only come from
    // the size check, not from a format mismatch.
    ASSERT_EQ(truncate(huge.c_str(), kMaxPictureFileBytes + 1), 0);
    // A PNG cut in the middle of its data.
    const Bytes png = SmallPng();
    const std::string cut = TempPicturePath("cut.png");
    // The test expects ERROR_INVALID_DATA for this half-length file, separating damaged picture
    // data from content that is no picture at all.
    ASSERT_TRUE(WriteWholeFile(cut, Bytes(png.begin(), png.begin() + long(png.size() / 2))));
    // A file whose header claims a picture beyond the limits.
    const std::string claims = TempPicturePath("claims.bmp");
    ASSERT_TRUE(WriteWholeFile(claims, BmpClaiming(100000, 100000)));

    const std::string missing = TempPicturePath("missing.png");
    // `text` is a regular file, so a path below it has no folder to live in and must report
    // ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND.
    const std::string underFile = text + "/dish.png";
    // Each path is paired with the last-error code DecodePictureFile must leave; null and empty
    // paths are rejected as parameters, and a folder counts as access denied.
    const struct {
        const char* path;
        DWORD error;
    } cases[] = {
        {nullptr, ERROR_INVALID_PARAMETER},
        {"", ERROR_INVALID_PARAMETER},
        {missing.c_str(), ERROR_FILE_NOT_FOUND},
        {underFile.c_str(), ERROR_PATH_NOT_FOUND},
        {folder.c_str(), ERROR_ACCESS_DENIED},
        {empty.c_str(), ERROR_BAD_FORMAT},
        {text.c_str(), ERROR_BAD_FORMAT},
        {huge.c_str(), ERROR_NOT_ENOUGH_MEMORY},
        {claims.c_str(), ERROR_NOT_ENOUGH_MEMORY},
        {cut.c_str(), ERROR_INVALID_DATA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        DecodedPicture picture;
        // Seeding a 1 x 1 picture makes clearing observable: a failure must reset width, height
        // and pixels, not just leave the result untouched.
        picture.width = picture.height = 1;
        picture.pixels = {0xFFFFFFFF};
        // Clearing the last error first keeps a code left by an earlier case from satisfying the
        // check.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(DecodePictureFile(c.path, picture));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(picture.width, 0);
        EXPECT_EQ(picture.height, 0);
        EXPECT_TRUE(picture.pixels.empty());
    }
    // The reason of one failure does not stay with the next file's: a good file after a huge one.
    const std::string good = TempPicturePath("good.png");
    ASSERT_TRUE(WriteWholeFile(good, png));
    DecodedPicture picture;
    // The loop left the cut file's failure code behind; the good file must still decode, and
    // `picture`, now holding its result, is reused for the next failure.
    EXPECT_TRUE(DecodePictureFile(good.c_str(), picture));
    EXPECT_FALSE(DecodePictureFile(cut.c_str(), picture));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    for (const std::string& made : {empty, text, huge, cut, claims, good})
        remove(made.c_str());
    rmdir(folder.c_str());

    const uint8_t byte = 'B';
    // Memory decoding follows the same rules: a null pointer with a nonzero size and a zero size
    // both fail, and a lone 'B', the start of a BMP signature, is too short for any format, so it
    // reports ERROR_BAD_FORMAT.
    EXPECT_FALSE(DecodePictureMemory(nullptr, 10, picture));
    EXPECT_FALSE(DecodePictureMemory(&byte, 0, picture));
    EXPECT_FALSE(DecodePictureMemory(&byte, 1, picture));
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
}

// --- absurd sizes

void SetBigEndian(Bytes& b, size_t at, uint32_t v, int bytes)
{
    // Writes the low `bytes` bytes of v most significant first; 100000 with 4 bytes becomes 00 01
    // 86 A0.
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * (bytes - 1 - i)));
}
void SetLittleEndian(Bytes& b, size_t at, uint32_t v, int bytes)
{
    // Least significant first instead: 100000 with 4 bytes becomes A0 86 01 00.
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Rewrites width and height in the IHDR data at offsets 16 and 20, then recomputes its CRC over
// the 17 bytes of chunk type and data from offset 12 and stores it at 29, so libpng accepts the
// header and the decoder itself must judge the claimed size.
Bytes PngClaiming(uint32_t width, uint32_t height)
{
    Bytes png = SmallPng();
    SetBigEndian(png, 16, width, 4);
    SetBigEndian(png, 20, height, 4);
    SetBigEndian(png, 29, uint32_t(crc32(0, png.data() + 12, 17)), 4);
    return png;
}

Bytes JpegClaiming(uint16_t width, uint16_t height)
{
    Bytes jpeg = SmallJpeg();
    // Finds the first baseline start-of-frame marker FF C0; height and width follow it after the
    // two-byte length and one precision byte, and i + 8 < size keeps both fields inside the
    // buffer.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            SetBigEndian(jpeg, i + 5, height, 2);
            SetBigEndian(jpeg, i + 7, width, 2);
            break;
        }
    }
    return jpeg;
}

Bytes GifClaiming(uint16_t screenW, uint16_t screenH, uint16_t imageW, uint16_t imageH)
{
    // The screen size sits at offsets 6 and 8. The image descriptor follows the 6-byte signature,
    // the 7-byte screen descriptor and the 6 bytes of the two-colour table, which holds because
    // this fixture writes no extension before it.
    Bytes gif = WriteGifFixture(SmallGifFixture(4, 5));
    SetLittleEndian(gif, 6, screenW, 2);
    SetLittleEndian(gif, 8, screenH, 2);
    const size_t descriptor = 6 + 7 + 6; // after the two-colour global table
    // A shifted layout fails here instead of patching the wrong bytes.
    EXPECT_EQ(gif[descriptor], 0x2C);
    SetLittleEndian(gif, descriptor + 5, imageW, 2);
    SetLittleEndian(gif, descriptor + 7, imageH, 2);
    return gif;
}

Bytes BmpClaiming(int32_t width, int32_t height)
{
    // Width and height are the signed fields at offsets 18 and 22; a negative height marks
    // top-down rows in BMP, which BmpTopDown relies on.
    Bytes bmp = SmallBmp();
    SetLittleEndian(bmp, 18, uint32_t(width), 4);
    SetLittleEndian(bmp, 22, uint32_t(height), 4);
    return bmp;
}

struct HugeCase {
    const char* name;
    std::function<Bytes()> make;
    DWORD error = ERROR_NOT_ENOUGH_MEMORY;  // the last-error code: too large
};

// 100000 x 100000 at four bytes per pixel is 40 000 000 000 bytes. PngOneVeryLongRow has few rows,
// but one row alone is 999999 x 4 bytes, nearly 4 MB, so even a single row buffer breaks the bound
// below.
const HugeCase kHugeCases[] = {
    {"Png", [] { return PngClaiming(100000, 100000); }},
    {"PngOneVeryLongRow", [] { return PngClaiming(999999, 17); }},
    {"Jpeg", [] { return JpegClaiming(60000, 60000); }},
    {"GifCanvas", [] { return GifClaiming(65535, 65535, 4, 5); }},
    {"GifImageOnSmallCanvas", [] { return GifClaiming(4, 5, 65535, 65535); }},
    {"Bmp", [] { return BmpClaiming(100000, 100000); }},
    {"BmpTopDown", [] { return BmpClaiming(100000, -100000); }},
    // Within the limit, but far more rows than the file holds: corrupt.
    {"BmpShortOfData", [] { return BmpClaiming(4096, 4096); }, ERROR_INVALID_DATA},
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

class HugePictureTest : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugePictureTest, IsRefusedWithoutABigAllocation)
{
    const Bytes file = GetParam().make();
    ASSERT_FALSE(file.empty());
    DecodedPicture picture;
    // Resetting right before the call confines what LargestAllocation reports to the decode below.
    ResetLargestAllocation();
    EXPECT_FALSE(DecodePictureMemory(file.data(), file.size(), picture));
    EXPECT_EQ(GetLastError(), GetParam().error);
    // The bound is 1 MiB. BmpShortOfData claims 4096 rows of 4096 x 3 bytes, 48 MiB in all,
    // against 16 stored bytes, so the shortage must be noticed before any pixel buffer is sized.
    EXPECT_LT(LargestAllocation(), size_t(1) << 20);
    EXPECT_TRUE(picture.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Headers, HugePictureTest, ::testing::ValuesIn(kHugeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HugePicture, ProbeSeesTheDecodersAllocations)
{
    // The same files with their true sizes decode, and the probe sees their pixel buffers.
    const Bytes png = PngClaiming(3, 2);
    DecodedPicture picture;
    ResetLargestAllocation();
    ASSERT_TRUE(DecodePictureMemory(png.data(), png.size(), picture));
    // Without this check the 1 MiB bound could pass because the probe saw nothing; 3 x 2 pixels at
    // 4 bytes need at least 24 bytes, and PngClaiming(3, 2) also exercises the CRC rewrite with a
    // size that is true.
    EXPECT_GE(LargestAllocation(), 3 * 2 * sizeof(uint32_t));
}

} // namespace
