// JPEG decoding of baseline, progressive and greyscale files written here with libjpeg, and of
// damaged ones.
#include "Picture.h"
#include "PictureWriters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Four solid 16 x 16 blocks, so that even subsampled colour survives the compression nearly
// unchanged: red, green / blue, grey.
constexpr int kSide = 32;
// Indexed [y / 16][x / 16]: red and green on top, blue and grey below.
const uint32_t kBlockColours[2][2] = {{0xC83214, 0x28B43C}, {0x1E64DC, 0x808080}};

uint32_t BlockColour(int x, int y) { return kBlockColours[y / 16][x / 16]; }
// A plain average of the three channels. For 0xC83214, (200 + 50 + 20) / 3 = 90.
uint8_t GreyOf(uint32_t c) { return uint8_t(((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3); }

struct JpegCase {
    const char* name;
    int components;
    bool progressive;
};

const JpegCase kJpegCases[] = {
    {"BaselineColour", 3, false},
    {"ProgressiveColour", 3, true},
    {"Greyscale", 1, false},
};

uint32_t SourcePixel(const JpegCase& c, int x, int y)
{
    const uint32_t colour = BlockColour(x, y);
    // For greyscale, the grey value is repeated in all three channels (90 becomes 0x5A5A5A), which
    // is what the decoded pixel is compared against.
    return c.components == 1 ? uint32_t(GreyOf(colour)) * 0x010101u : colour;
}

Bytes MakeJpeg(const JpegCase& c)
{
    // Samples are row-major: one byte per pixel for greyscale, and red, green, blue per pixel for
    // colour.
    Bytes samples;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint32_t p = SourcePixel(c, x, y);
            if (c.components == 1)
                samples.push_back(uint8_t(p));
            else
                samples.insert(samples.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    return WriteJpegFixture(kSide, kSide, c.components, c.progressive, samples);
}

int ChannelDistance(uint32_t a, uint32_t b, int shift)
{
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.name; }

class JpegDecodeTest : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegDecodeTest, DecodesOpaquePixelsCloseToTheSource)
{
    const JpegCase& c = GetParam();
    const Bytes file = MakeJpeg(c);
    DecodedPicture picture;
    ASSERT_TRUE(DecodePictureMemory(file.data(), file.size(), picture));
    // ASSERT stops the case on a wrong size, so the loops below never index past the pixels.
    ASSERT_EQ(picture.width, kSide);
    ASSERT_EQ(picture.height, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint32_t got = picture.pixels[size_t(y * kSide + x)];
            const uint32_t want = SourcePixel(c, x, y);
            // Every JPEG pixel must be fully opaque, and each colour channel may differ from the
            // source by at most 4.
            ASSERT_EQ(got >> 24, 0xFFu) << "at " << x << "," << y;
            for (int shift : {16, 8, 0})
                ASSERT_LE(ChannelDistance(got, want, shift), 4)
                    << "at " << x << "," << y << std::hex << ": 0x" << got << " for 0x" << want;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegDecodeTest, ::testing::ValuesIn(kJpegCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- damaged files

Bytes ValidJpeg() { return MakeJpeg(kJpegCases[0]); }

// The offset of the first marker 0xFF `code` after the start of the file.
size_t FindMarker(const Bytes& jpeg, uint8_t code)
{
    // The search starts at 2 to skip the start-of-image marker. It returns 0 when the marker is
    // not found.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    return 0;
}

// The first byte of compressed data after the start-of-scan header.
size_t ScanDataStart(const Bytes& jpeg)
{
    const size_t sos = FindMarker(jpeg, 0xDA);
    // The two-byte length after 0xFF 0xDA counts itself but not the marker, so the compressed data
    // begins at sos + 2 + length.
    return sos + 2 + size_t(jpeg[sos + 2] << 8 | jpeg[sos + 3]);
}

struct JpegDamage {
    const char* name;
    std::function<Bytes()> make;
};

const JpegDamage kJpegDamage[] = {
    {"StartMarkerOnly", [] { return Bytes{0xFF, 0xD8, 0xFF}; }},
    {"HeadersCut",
     [] {
         const Bytes jpeg = ValidJpeg();
         // ValidJpeg uses the baseline case, whose frame header is marker 0xC0. The cut keeps its
         // marker, length, precision and the first byte of the height.
         return Prefix(jpeg, FindMarker(jpeg, 0xC0) + 6);
     }},
    {"ScanDataCut",
     [] {
         const Bytes jpeg = ValidJpeg();
         const size_t start = ScanDataStart(jpeg);
         // Cuts the file halfway through the compressed data.
         return Prefix(jpeg, start + (jpeg.size() - start) / 2);
     }},
    {"EndMarkerInsideScanData",
     [] {
         Bytes jpeg = ValidJpeg();
         // An end-of-image marker is placed 4 bytes into the compressed data, so the scan stops
         // before most pixels.
         const size_t at = ScanDataStart(jpeg) + 4;
         jpeg[at] = 0xFF;
         jpeg[at + 1] = 0xD9;
         return jpeg;
     }},
    {"LastScanBytesAndEndMarkerCut",
     [] {
         const Bytes jpeg = ValidJpeg();
         // Removes the final 0xFF 0xD9 and the last four bytes of compressed data.
         return Prefix(jpeg, jpeg.size() - 6);
     }},
    {"SamplePrecisionThree",
     [] {
         Bytes jpeg = ValidJpeg();
         // The sample precision follows the marker (2 bytes) and the length (2 bytes), at offset
         // +4. 3 replaces its normal value there.
         jpeg[FindMarker(jpeg, 0xC0) + 4] = 3;
         return jpeg;
     }},
    {"NoComponents",
     [] {
         Bytes jpeg = ValidJpeg();
         // After precision (+4), height (+5, +6) and width (+7, +8), offset +9 holds the component
         // count, set here to 0.
         jpeg[FindMarker(jpeg, 0xC0) + 9] = 0;
         return jpeg;
     }},
};

void PrintTo(const JpegDamage& c, std::ostream* os) { *os << c.name; }

class JpegDamageTest : public ::testing::TestWithParam<JpegDamage> {};

TEST_P(JpegDamageTest, FailsCleanly)
{
    const Bytes file = GetParam().make();
    DecodedPicture picture;
    EXPECT_FALSE(DecodePictureMemory(file.data(), file.size(), picture));
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    EXPECT_TRUE(picture.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, JpegDamageTest, ::testing::ValuesIn(kJpegDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// A sequential file whose data ends right after the last pixel, without the end marker, still
// holds every pixel: it decodes to the same picture as the whole file.
TEST(JpegWithoutEndMarker, DecodesLikeTheWholeFile)
{
    // Only the baseline colour and greyscale cases are used. The progressive case is left out,
    // since the claim is made for sequential files.
    for (const JpegCase& c : {kJpegCases[0], kJpegCases[2]}) {
        SCOPED_TRACE(c.name);
        const Bytes whole = MakeJpeg(c);
        ASSERT_EQ(whole[whole.size() - 2], 0xFF);
        ASSERT_EQ(whole[whole.size() - 1], 0xD9);
        // Drops exactly the two bytes of the end marker checked above.
        const Bytes cut = Prefix(whole, whole.size() - 2);
        DecodedPicture expected, picture;
        ASSERT_TRUE(DecodePictureMemory(whole.data(), whole.size(), expected));
        ASSERT_TRUE(DecodePictureMemory(cut.data(), cut.size(), picture));
        EXPECT_EQ(picture.width, kSide);
        EXPECT_EQ(picture.height, kSide);
        EXPECT_EQ(picture.pixels, expected.pixels);
    }
}

} // namespace
