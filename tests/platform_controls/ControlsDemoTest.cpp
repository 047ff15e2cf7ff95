// Runs the controls demo under the headless host with scripts and checks its dumps, its exit
// code and a few pixels of its shots (left in the build folder's controls-demo/ to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/ChildProcess.h"
#include "../support/XvfbRun.h"
#include "User.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ControlsDemo : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::path(NOMVA_CONTROLS_DEMO_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // The demo's exit code after the script, run in `dir` under the headless host, or in the
    // SDL window under xvfb-run.
    int Run(const std::string& script, bool window = false) {
        std::ofstream(dir / "run.txt") << script;
        const std::string folder = dir.string();
        ChildResult r = RunInChild([&folder, window] {
            if (chdir(folder.c_str()) != 0) _exit(125);
            if (window) unsetenv("DEVICE_HEADLESS");
            else setenv("DEVICE_HEADLESS", "1", 1);
            setenv("DEVICE_SCRIPT", "run.txt", 1);
            setenv("DEVICE_TRACE", "trace.txt", 1);
            unsetenv("DEVICE_SCREEN");
            if (window)
                execl(kXvfbRun, kXvfbRun, NOMVA_CONTROLS_DEMO, (char*)nullptr);
            else
                execl(NOMVA_CONTROLS_DEMO, NOMVA_CONTROLS_DEMO, (char*)nullptr);
            _exit(126);
        });
        EXPECT_TRUE(r.exited);
        return r.exitCode;
    }

    // How many pixels of column x from y0 to y1 of a shot have the highlight colour; -1 when the
    // shot cannot be read.
    static int HighlightIn(const fs::path& shot, int x, int y0, int y1) {
        HBITMAP bitmap = GdiLoadPicture(shot.c_str());
        if (!bitmap) return -1;
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
        const uint32_t highlight = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            n += (((const uint32_t*)info.bmBits)[(size_t)y * info.bmWidth + x] & 0xFFFFFF) == highlight;
        DeleteObject(bitmap);
        return n;
    }

    // The lines of a dump that belong to the window whose line holds `part`: that line and the
    // deeper-indented ones after it.
    std::vector<std::string> Window(const std::string& dump, const std::string& part) {
        std::vector<std::string> out;
        size_t indent = 0;
        for (const std::string& line : Lines(ReadFile(dir / dump))) {
            const size_t depth = line.find_first_not_of(' ');
            if (out.empty()) {
                if (line.find(part) == std::string::npos) continue;
                indent = depth;
            } else if (depth <= indent) {
                break;
            }
            out.push_back(line.substr(indent));
        }
        return out;
    }
};

// Typing refills the list, Back deletes a character, Up and Down move between the box and the
// list and through it, and Back from the list ends the dialog.
TEST_F(ControlsDemo, TypingChoosingAndBack) {
    EXPECT_EQ(Run("shot start.png\n"
                  "type b\n"
                  "key u\n"
                  "dump bu.txt\n"
                  "shot bu.png\n"
                  "key Back\n"
                  "key Down 3\n"
                  "dump list.txt\n"
                  "shot list.png\n"
                  "key Up 2\n"
                  "type p\n"
                  "tap 60 70\n"
                  "dump tapped.txt\n"
                  "shot tapped.png\n"
                  "key Back\n"),
              42);
    EXPECT_EQ(Window("bu.txt", "EDIT"), (std::vector<std::string>{
                                            "EDIT id=201 rect=45,7,228,26 visible focus text=\"bu\"",
                                            "  sel=2,2 caret=2 scroll=0",
                                        }));
    // The only dish found is selected at once.
    EXPECT_EQ(Window("bu.txt", "LISTBOX"), (std::vector<std::string>{
                                               "LISTBOX id=202 rect=6,33,228,228 visible text=\"\"",
                                               "  count=1 sel=0 top=0",
                                               "  entry 0 \"Buckwheat\" selected data=dish#5",
                                           }));
    EXPECT_EQ(Window("list.txt", "LISTBOX"), (std::vector<std::string>{
                                                 "LISTBOX id=202 rect=6,33,228,228 visible focus text=\"\"",
                                                 "  count=5 sel=1 top=0",
                                                 "  entry 0 \"Barley soup\" data=dish#1",
                                                 "  entry 1 \"Bean stew\" selected data=dish#2",
                                                 "  entry 2 \"Beetroot salad\" data=dish#3",
                                                 "  entry 3 \"Bread & butter\" data=dish#4",
                                                 "  entry 4 \"Buckwheat\" data=dish#5",
                                             }));
    EXPECT_EQ(Window("list.txt", "id=203"),
              (std::vector<std::string>{"Static id=203 rect=6,237,228,252 visible text=\"Chosen: Bean stew\""}));
    // Back in the box from the list selected its text, which the typed "p" replaced; the tap on
    // the third row chose it and took the focus.
    EXPECT_EQ(Window("tapped.txt", "EDIT")[0], "EDIT id=201 rect=45,7,228,26 visible text=\"p\"");
    const std::vector<std::string> tapped = Window("tapped.txt", "LISTBOX");
    ASSERT_EQ(tapped.size(), 7u);
    EXPECT_EQ(tapped[0], "LISTBOX id=202 rect=6,33,228,228 visible focus text=\"\"");
    EXPECT_EQ(tapped[4], "  entry 2 \"Poppy seed roll\" selected data=dish#21");
    // The Back key in the box went through the shell; from the list it cancelled.
    const std::vector<std::string> trace = Lines(ReadFile(dir / "trace.txt"));
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0], "dialog opened 1 \"Controls\"");
    EXPECT_EQ(trace[1].substr(0, 27) + trace[1].substr(trace[1].size() - 5), "shell back to focus window  EDIT");
    EXPECT_EQ(trace[2], "dialog closed 1 \"Controls\"");

    // The selected entry in the highlight colour, the others on white.
    EXPECT_GT(HighlightIn(dir / "list.png", 200, 34, 120), 8);
    EXPECT_EQ(HighlightIn(dir / "list.png", 200, 120, 220), 0);
}

// A text longer than the box scrolls; Enter ends the dialog with OK.
TEST_F(ControlsDemo, LongTextScrollsAndEnterEnds) {
    EXPECT_EQ(Run("type potato pancakes with sour cream and dill\n"
                  "shot long.png\n"
                  "dump long.txt\n"
                  "key Left 6\n"
                  "key Down\n"
                  "key Up\n"
                  "dump selected.txt\n"
                  "shot selected.png\n"
                  "key Enter\n"),
              41);
    const std::vector<std::string> edit = Window("long.txt", "EDIT");
    ASSERT_EQ(edit.size(), 2u);
    EXPECT_NE(edit[1].find("sel=40,40 caret=40 scroll="), std::string::npos) << edit[1];
    EXPECT_GT(std::atoi(edit[1].substr(edit[1].find("scroll=") + 7).c_str()), 0);
    // Up from the empty list selects the whole text and scrolls to its end.
    EXPECT_EQ(Window("selected.txt", "EDIT")[1].substr(0, 23), "  sel=0,40 caret=40 scr");
}

// The same controls in the SDL window: typed text, keys, and the shot read back from the window.
TEST_F(ControlsDemo, WindowHostUnderXvfb) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: the window host is not tried";
    EXPECT_EQ(Run("type be\nkey Down 2\nwait 300\nshot window.png\ndump window.txt\nkey Enter\n", true), 41);
    EXPECT_EQ(Window("window.txt", "LISTBOX"), (std::vector<std::string>{
                                                   "LISTBOX id=202 rect=6,33,228,228 visible focus text=\"\"",
                                                   "  count=2 sel=0 top=0",
                                                   "  entry 0 \"Bean stew\" selected data=dish#2",
                                                   "  entry 1 \"Beetroot salad\" data=dish#3",
                                               }));
    EXPECT_GT(HighlightIn(dir / "window.png", 200, 34, 60), 8);
}

}  // namespace
