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

TEST(HtmlViewDemo, ShowsARegionPageWithContentsLinksAndFoodLinks) {
    const fs::path dir = fs::path(NOMVA_HTMLVIEW_RUN_DIR) / "region";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "run.txt") << "shot start.png\n"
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
                                      "key SoftRight\n";
    const ChildResult run = RunInChild([&] {
        setenv("DEVICE_HEADLESS", "1", 1);
        setenv("DEVICE_SCRIPT", (dir / "run.txt").c_str(), 1);
        setenv("DEVICE_TRACE", (dir / "trace.txt").c_str(), 1);
        unsetenv("DEMO_PAGE");
        if (chdir(dir.c_str()) != 0) _exit(90);
        execl(NOMVA_HTMLVIEW_DEMO, NOMVA_HTMLVIEW_DEMO, (char*)nullptr);
        _exit(91);
    });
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

}  // namespace
