// A message box of the program (the map's "Can't open image") while the screen turns, at each
// screen size: laid out again for the turned screen, pixel for pixel as a box opened there, and
// back again, with no wait sign behind it. The shots are kept in the build folder for people to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppRun.h"
#include "Gdi.h"
#include "MapBoxGuide.h"

namespace {

// The screen's pixels inside a rectangle, read from a shot; empty when it cannot be read.
std::vector<uint32_t> PixelsIn(const std::string& path, const std::vector<int>& rect) {
    std::vector<uint32_t> pixels;
    HBITMAP bitmap = GdiLoadPicture(path.c_str());
    if (!bitmap) return pixels;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    const auto* bits = static_cast<const uint32_t*>(info.bmBits);
    if (rect.size() == 4 && rect[2] <= info.bmWidth && rect[3] <= info.bmHeight)
        for (int y = rect[1]; y < rect[3]; ++y)
            for (int x = rect[0]; x < rect[2]; ++x) pixels.push_back(bits[(size_t)y * info.bmWidth + x] & 0xFFFFFF);
    DeleteObject(bitmap);
    return pixels;
}

// Whether the shot shows the shell's wait sign (its dark square, 24 pixels at 96 dpi) in the
// middle of the screen.
bool SignDrawnInTheMiddle(const std::string& path) {
    HBITMAP bitmap = GdiLoadPicture(path.c_str());
    if (!bitmap) return false;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    const auto* bits = static_cast<const uint32_t*>(info.bmBits);
    const int size = 24, left = (info.bmWidth - size) / 2, top = (info.bmHeight - size) / 2;
    bool drawn = false;
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x)
            drawn = drawn || (bits[(size_t)y * info.bmWidth + x] & 0xFFFFFF) == 0x242C3Cu;
    DeleteObject(bitmap);
    return drawn;
}

struct Seen {
    std::vector<int> rect;  // the box's, from the dump
    std::vector<uint32_t> pixels;
    bool signStanding = false;  // the wait sign's window, from the dump
    bool signDrawn = false;
};

TEST(AppBoxTurn, MapMessageLaidOutAgainOnEachTurn) {
    std::filesystem::create_directories(NOMVA_SHOT_DIR);
    const struct {
        const char* screen;
        const char* turned;
        int width, height;  // the screen before the turn
    } sizes[] = {{"176x220", "220x176", 176, 220}, {"240x320", "320x240", 240, 320}, {"320x240", "240x320", 320, 240}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.screen);
        AppFolder app(BuildMapGuide);
        ASSERT_TRUE(app.ready);
        auto look = [&](const std::string& name) {
            Seen seen;
            seen.rect = DumpRect(DumpLine(app.ReadFile(name + ".txt"), "MessageBox "));
            seen.pixels = PixelsIn(app.Folder() + "/" + name + ".png", seen.rect);
            seen.signStanding = !DumpLine(app.ReadFile(name + ".txt"), "WaitIndicator ").empty();
            seen.signDrawn = SignDrawnInTheMiddle(app.Folder() + "/" + name + ".png");
            std::error_code ec;
            std::filesystem::copy_file(app.Folder() + "/" + name + ".png",
                                       std::string(NOMVA_SHOT_DIR) + "/box-" + size.screen + "-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing, ec);
            return seen;
        };
        AppResult r = app.Run(std::string(kOpenCentre) +
                                  "shot before.png\ndump before.txt\nrotate\nshot turned.png\ndump turned.txt\n"
                                  "rotate\nshot back.png\ndump back.txt\nkey Enter\n",
                              size.screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const Seen before = look("before"), turned = look("turned"), back = look("back");
        // The same box opened on the turned screen.
        r = app.Run(std::string(kOpenCentre) + "shot opened.png\ndump opened.txt\nkey Enter\n", size.turned);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const Seen opened = look("opened");

        ASSERT_EQ(before.rect.size(), 4u) << app.ReadFile("before.txt");
        EXPECT_EQ(before.rect[0], 0);
        EXPECT_EQ(before.rect[2], size.width);
        EXPECT_EQ(before.rect[3], size.height);
        EXPECT_FALSE(before.pixels.empty());
        EXPECT_EQ(turned.rect, opened.rect);
        EXPECT_TRUE(turned.pixels == opened.pixels) << "the turned box differs from one opened on that screen";
        EXPECT_EQ(back.rect, before.rect);
        EXPECT_TRUE(back.pixels == before.pixels) << "the box turned back differs from the one that opened";
        // The box waits for the traveller, not the program: no wait sign behind it, before or
        // after a turn.
        for (const Seen* shot : {&before, &turned, &back, &opened}) {
            EXPECT_FALSE(shot->signStanding) << "a wait sign stands behind the box";
            EXPECT_FALSE(shot->signDrawn) << "a wait sign is drawn behind the box";
        }
    }
}

}  // namespace
