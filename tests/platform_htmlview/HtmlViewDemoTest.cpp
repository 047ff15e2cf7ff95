// The demo dialog under the headless host: the sample guide's largest region page shown, its
// contents links followed by key, a food link's message box, further keys; what the dump says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "XvfbRun.h"
#include "Gdi.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The view's scroll position in a dump.
int ScrollOf(const std::string& dump) {
    std::smatch m;
    return std::regex_search(dump, m, std::regex("  scroll ([0-9]+) of ([0-9]+)")) ? std::stoi(m[1]) : -1;
}

std::string FocusOf(const std::string& dump) {
    std::smatch m;
    return std::regex_search(dump, m, std::regex("  focus link (.*)\n")) ? m[1].str() : "";
}

// Runs the demo in a folder of its own with a script; under Xvfb it runs in the SDL window.
ChildResult RunDemo(const fs::path& dir, const std::string& script, bool window) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "run.txt") << script;
    return RunInChild([&] {
        if (window) unsetenv("DEVICE_HEADLESS");
        else setenv("DEVICE_HEADLESS", "1", 1);
        setenv("DEVICE_SCRIPT", (dir / "run.txt").c_str(), 1);
        setenv("DEVICE_TRACE", (dir / "trace.txt").c_str(), 1);
        unsetenv("DEMO_PAGE");
        if (chdir(dir.c_str()) != 0) _exit(90);
        if (window)
            execl(kXvfbRun, kXvfbRun, NOMVA_HTMLVIEW_DEMO, (char*)nullptr);
        else
            execl(NOMVA_HTMLVIEW_DEMO, NOMVA_HTMLVIEW_DEMO, (char*)nullptr);
        _exit(91);
    });
}

TEST(HtmlViewDemo, ShowsARegionPageWithContentsLinksAndFoodLinks) {
    const fs::path dir = fs::path(NOMVA_HTMLVIEW_RUN_DIR) / "region";
    const ChildResult run = RunDemo(dir,
                                    "shot start.png\n"
                                    "dump start.txt\n"
                                    "key Down\n"
                                    "dump focus.txt\n"
                                    "key Enter\n"
                                    "shot jumped.png\n"
                                    "dump jumped.txt\n"
                                    "key Down\n"
                                    "shot food.png\n"
                                    "dump food.txt\n"
                                    "key Enter\n"
                                    "dump box.txt\n"
                                    "key Enter\n"
                                    "key Down 20\n"
                                    "dump scrolled.txt\n"
                                    "key SoftRight\n",
                                    false);
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.exitCode, 0);

    const std::string start = ReadFile(dir / "start.txt");
    EXPECT_NE(start.find("DISPLAYCLASS"), std::string::npos) << start;
    EXPECT_EQ(start.find("  page \"\""), std::string::npos) << start;
    EXPECT_EQ(ScrollOf(start), 0) << start;
    EXPECT_EQ(FocusOf(start), "none");
    // The first link is the table of contents' first entry; Enter jumps to its chapter.
    const std::string focus = FocusOf(ReadFile(dir / "focus.txt"));
    EXPECT_EQ(focus.rfind("\"#", 0), 0u) << focus;
    const int jumped = ScrollOf(ReadFile(dir / "jumped.txt"));
    EXPECT_GT(jumped, 0);
    // The chapter's text begins with food links: the first takes the focus, and Enter reports it
    // to the dialog, which opens its message box over the page.
    const std::string food = ReadFile(dir / "food.txt");
    EXPECT_EQ(FocusOf(food).rfind("\"foodid://", 0), 0u) << food;
    EXPECT_EQ(ScrollOf(food), jumped);
    EXPECT_NE(ReadFile(dir / "box.txt").find("MessageBox"), std::string::npos);
    const std::string target = FocusOf(food).substr(1, FocusOf(food).size() - 2);
    EXPECT_NE(ReadFile(dir / "trace.txt").find("messagebox \"Link\" \"" + target + "\""), std::string::npos);
    // After the box the keys still move the page.
    EXPECT_GT(ScrollOf(ReadFile(dir / "scrolled.txt")), jumped);
    EXPECT_TRUE(fs::exists(dir / "start.png"));
}

// The first pixel of link colour (the first link's underline) in a screenshot, scanning rows
// from the top; {-1, -1} when there is none.
std::pair<int, int> FirstLinkPixel(const fs::path& png) {
    std::pair<int, int> found{-1, -1};
    HBITMAP bitmap = GdiLoadPicture(png.c_str());
    if (!bitmap) return found;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    const auto* pixels = static_cast<const uint32_t*>(info.bmBits);
    for (int y = 0; y < info.bmHeight && found.first < 0; ++y)
        for (int x = 0; x < info.bmWidth && found.first < 0; ++x)
            if ((pixels[(size_t)y * info.bmWidth + x] & 0xFFFFFF) == 0x0000FF) found = {x, y};
    DeleteObject(bitmap);
    return found;
}

// The same page in the SDL window: a tap on the first contents entry jumps to its chapter.
TEST(HtmlViewDemo, TapsWorkInTheWindow) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path headless = fs::path(NOMVA_HTMLVIEW_RUN_DIR) / "window_start";
    ASSERT_EQ(RunDemo(headless, "shot start.png\nkey SoftRight\n", false).exitCode, 0);
    const auto [x, y] = FirstLinkPixel(headless / "start.png");
    ASSERT_GE(x, 0);
    const fs::path dir = fs::path(NOMVA_HTMLVIEW_RUN_DIR) / "window";
    const ChildResult run = RunDemo(dir,
                                    "wait 100\ntap " + std::to_string(x + 3) + " " + std::to_string(y - 3) +
                                        "\nwait 100\nshot window.png\ndump window.txt\nkey SoftRight\n",
                                    true);
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.exitCode, 0);
    const std::string dump = ReadFile(dir / "window.txt");
    EXPECT_GT(ScrollOf(dump), 0) << dump;
    EXPECT_TRUE(fs::exists(dir / "window.png"));
}

}  // namespace
