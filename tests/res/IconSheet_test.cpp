// Draws every image of every program icon into one PNG sheet, eight times enlarged on a
// checkerboard that shows the transparent pixels, with each image at its real size below it on
// white and on the pale yellow of the content views, for a person to look at.
#include "Picture.h"
#include "ProgramResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kScale = 8;
constexpr int kGap = 8;
constexpr uint32_t kSheetBack = 0xFF5A5A5A;

uint32_t Checker(int x, int y) { return ((x / 4 + y / 4) % 2) ? 0xFFC8C8C8 : 0xFFFFFFFF; }

// Straight alpha over an opaque background; the icons use only 0 and 255.
uint32_t Over(uint32_t pixel, uint32_t back) { return (pixel >> 24) ? pixel : back; }

struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    void Put(int x, int y, uint32_t c) { pixels[(size_t)y * width + x] = c; }
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

TEST(IconSheetTest, WritesEveryIconEnlarged) {
    ASSERT_TRUE(RegisterProgramResources());
    const ResourceTables& tables = ProgramResourceTables();

    struct Placed {
        const IconImage* image;
        int x;
    };
    std::vector<Placed> placed;
    int x = kGap, tallest = 0;
    for (int i = 0; i < tables.iconCount; ++i) {
        UINT id = tables.icons[i].id;
        for (int k = 0; k < tables.icons[i].imageCount; ++k) {
            const ResourceIconArt& art = tables.icons[i].images[k];
            const IconImage* image = FindIconImage(id, art.width, art.height);
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->width, art.width);
            placed.push_back({image, x});
            x += image->width * kScale + kGap;
            if (image->height > tallest)
                tallest = image->height;
        }
    }

    Sheet sheet;
    sheet.width = x;
    int smallTop = kGap + tallest * kScale + kGap;
    sheet.height = smallTop + 2 * (tallest + kGap) + kGap;
    sheet.pixels.assign((size_t)sheet.width * sheet.height, kSheetBack);

    const uint32_t smallBacks[] = {0xFFFFFFFF, 0xFFFFFFCC};
    for (const Placed& p : placed) {
        const IconImage& image = *p.image;
        for (int y = 0; y < image.height; ++y) {
            for (int ix = 0; ix < image.width; ++ix) {
                uint32_t pixel = image.pixels[(size_t)y * image.width + ix];
                for (int sy = 0; sy < kScale; ++sy) {
                    for (int sx = 0; sx < kScale; ++sx) {
                        int X = p.x + ix * kScale + sx, Y = kGap + y * kScale + sy;
                        sheet.Put(X, Y, Over(pixel, Checker(X, Y)));
                    }
                }
                for (int b = 0; b < 2; ++b) {
                    int top = smallTop + b * (tallest + kGap);
                    sheet.Put(p.x + ix, top + y, Over(pixel, smallBacks[b]));
                }
            }
        }
    }

    // The sheet shows the icons' own pixels: every opaque pixel lands on its 8 x 8 block.
    for (const Placed& p : placed) {
        const IconImage& image = *p.image;
        for (int y = 0; y < image.height; ++y) {
            for (int ix = 0; ix < image.width; ++ix) {
                uint32_t pixel = image.pixels[(size_t)y * image.width + ix];
                if (pixel >> 24) {
                    ASSERT_EQ(sheet.At(p.x + ix * kScale + kScale - 1, kGap + y * kScale), pixel);
                }
            }
        }
    }

    std::string path = std::string(NOMVA_RES_OUTPUT_DIR) + "/icons.png";
    EXPECT_TRUE(SavePng(path.c_str(), sheet.pixels.data(), sheet.width, sheet.height, sheet.width));
    DecodedPicture back;
    ASSERT_TRUE(DecodePictureFile(path.c_str(), back));
    EXPECT_EQ(back.width, sheet.width);
    EXPECT_EQ(back.height, sheet.height);
    UnregisterResources();
}

}  // namespace
