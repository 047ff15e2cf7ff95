// Image lists: counting, replacing, masks and alpha, scaling icons of other sizes.
#include "TreeTestSupport.h"

namespace {

// A 20 x 20 canvas filled with one colour, to draw images on and read back.
class Canvas {
public:
    explicit Canvas(uint32_t fill) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(nullptr, 20, 20);
        old = SelectObject(dc, bitmap);
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        pixels = (uint32_t*)bm.bmBits;
        for (int i = 0; i < 400; ++i) pixels[i] = 0xFF000000u | fill;
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    uint32_t At(int x, int y) const { return pixels[y * 20 + x] & 0xFFFFFF; }
    HDC dc = nullptr;

private:
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* pixels = nullptr;
};

constexpr uint32_t kBack = 0x00FF00;  // green canvas

struct ListHolder {
    HIMAGELIST list;
    ~ListHolder() { ImageList_Destroy(list); }
};

TEST(ImageList, CreateCountReplaceAndDestroy) {
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 0, 1), nullptr);
    EXPECT_EQ(ImageList_Create(16, 300, ILC_MASK, 0, 1), nullptr);
    ListHolder h{ImageList_Create(16, 16, ILC_MASK, 0, 1)};
    ASSERT_NE(h.list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(h.list), 0);
    HICON red = SolidIcon(16, 16, 0xFFFF0000u, true);
    HICON blue = SolidIcon(16, 16, 0xFF0000FFu, true);
    // Growing by one from nothing: indexes follow the order of adding.
    EXPECT_EQ(ImageList_AddIcon(h.list, red), 0);
    EXPECT_EQ(ImageList_AddIcon(h.list, red), 1);
    EXPECT_EQ(ImageList_AddIcon(h.list, red), 2);
    EXPECT_EQ(ImageList_GetImageCount(h.list), 3);
    EXPECT_EQ(ImageList_ReplaceIcon(h.list, 1, blue), 1);
    EXPECT_EQ(ImageList_GetImageCount(h.list), 3);
    // Bad indexes and icons change nothing.
    EXPECT_EQ(ImageList_ReplaceIcon(h.list, 3, blue), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(h.list, -2, blue), -1);
    EXPECT_EQ(ImageList_AddIcon(h.list, nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(h.list), 3);
    // The list keeps its own copy: the icons can go.
    DestroyIcon(red);
    DestroyIcon(blue);
    Canvas canvas(kBack);
    EXPECT_TRUE(ImageList_Draw(h.list, 1, canvas.dc, 2, 2, ILD_NORMAL));
    EXPECT_EQ(canvas.At(2, 2), 0x0000FFu);
    EXPECT_EQ(canvas.At(17, 17), 0x0000FFu);
    EXPECT_EQ(canvas.At(18, 18), kBack);  // nothing beyond 16 x 16
    EXPECT_TRUE(ImageList_Draw(h.list, 0, canvas.dc, 2, 2, ILD_NORMAL));
    EXPECT_EQ(canvas.At(2, 2), 0xFF0000u);
    EXPECT_FALSE(ImageList_Draw(h.list, 3, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(h.list, -1, canvas.dc, 0, 0, ILD_NORMAL));

    HIMAGELIST gone = ImageList_Create(16, 16, ILC_MASK, 0, 1);
    EXPECT_TRUE(ImageList_Destroy(gone));
    EXPECT_FALSE(ImageList_Destroy(gone));
    EXPECT_EQ(ImageList_GetImageCount(gone), 0);
}

struct MaskCase {
    const char* name;
    bool iconMasked;      // transparency from a 1-bit mask, else from alpha
    UINT listFlags;
    uint32_t expectedHole;  // what the transparent corner shows
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class ImageListMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ImageListMask, TransparentPixelsShowTheBackgroundOnlyWithAMask) {
    const MaskCase& c = GetParam();
    // Red, with its top-left 4 x 4 corner transparent.
    HICON icon = SolidIcon(16, 16, 0xFFFF0000u, c.iconMasked, [](int x, int y) { return x < 4 && y < 4; });
    ListHolder h{ImageList_Create(16, 16, c.listFlags, 0, 1)};
    ASSERT_EQ(ImageList_AddIcon(h.list, icon), 0);
    DestroyIcon(icon);
    Canvas canvas(kBack);
    ASSERT_TRUE(ImageList_Draw(h.list, 0, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), c.expectedHole);
    EXPECT_EQ(canvas.At(3, 3), c.expectedHole);
    EXPECT_EQ(canvas.At(4, 3), 0xFF0000u);
    EXPECT_EQ(canvas.At(15, 15), 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageListMask,
    ::testing::Values(MaskCase{"MaskedIconMaskedList", true, ILC_MASK, kBack},
                      MaskCase{"AlphaIconMaskedList", false, ILC_MASK | ILC_COLOR32, kBack},
                      MaskCase{"MaskedIconListWithoutMask", true, ILC_COLOR, 0x000000},
                      MaskCase{"AlphaIconListWithoutMask", false, ILC_COLOR32, 0x000000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageList, IconsOfOtherSizesAreScaledToTheListSize) {
    ListHolder h{ImageList_Create(16, 16, ILC_MASK, 0, 1)};
    // 32 x 32: left half red, right half blue, the bottom 4 rows transparent.
    std::vector<uint32_t> px(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) px[(size_t)y * 32 + x] = y >= 28 ? 0 : (x < 16 ? 0xFFFF0000u : 0xFF0000FFu);
    HICON big = PixelIcon(32, 32, px);
    // 8 x 8: one white pixel at (1, 1) on black, to see how far a pixel spreads when growing.
    std::vector<uint32_t> small(8 * 8, 0xFF000000u);
    small[1 * 8 + 1] = 0xFFFFFFFFu;
    HICON tiny = PixelIcon(8, 8, small);

    ASSERT_EQ(ImageList_AddIcon(h.list, big), 0);
    ASSERT_EQ(ImageList_AddIcon(h.list, tiny), 1);
    DestroyIcon(big);
    DestroyIcon(tiny);

    Canvas canvas(kBack);
    ImageList_Draw(h.list, 0, canvas.dc, 0, 0, ILD_NORMAL);
    for (int y = 0; y < 14; ++y) {
        EXPECT_EQ(canvas.At(0, y), 0xFF0000u) << y;
        EXPECT_EQ(canvas.At(7, y), 0xFF0000u) << y;
        EXPECT_EQ(canvas.At(8, y), 0x0000FFu) << y;
        EXPECT_EQ(canvas.At(15, y), 0x0000FFu) << y;
    }
    // The transparent band halves too: rows 14 and 15; and nothing is drawn past 16 x 16.
    EXPECT_EQ(canvas.At(3, 14), kBack);
    EXPECT_EQ(canvas.At(12, 15), kBack);
    EXPECT_EQ(canvas.At(16, 5), kBack);
    EXPECT_EQ(canvas.At(5, 16), kBack);

    Canvas grown(kBack);
    ImageList_Draw(h.list, 1, grown.dc, 0, 0, ILD_NORMAL);
    // The white pixel becomes the 2 x 2 block at (2, 2).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool white = x >= 2 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(grown.At(x, y), white ? 0xFFFFFFu : 0x000000u) << x << "," << y;
        }
}

}  // namespace
