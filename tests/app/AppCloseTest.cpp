// The ends of a run: a script that ends while a message box is up, and the window closed through
// a window manager, many times with every CPU busy and with a box up. Every run ends as the
// program says (0, or 1 for a guide that failed to open), the host never has to stop it, and
// no X error ends it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppRun.h"
#include "MapBoxGuide.h"
#include "../support/XvfbRun.h"

namespace {

constexpr const char* kHostStopped = "the host stopped it";

enum Box { DATABASE, MAP };

struct BoxCase {
    const char* name;
    Box box;
    int exitCode;  // the program's own: 1 when its guide failed to open
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxCases[] = {
    {"CantOpenDatabase", DATABASE, 1},
    {"CantOpenImage", MAP, 0},
};

// A folder whose program shows the case's box: at start, or when Centre is opened.
std::unique_ptr<AppFolder> FolderFor(Box box) {
    auto app = box == MAP ? std::make_unique<AppFolder>(BuildMapGuide) : std::make_unique<AppFolder>();
    if (app->ready && box == DATABASE) app->ready = unlink((app->DocFolder() + "/varlo.db").c_str()) == 0;
    return app;
}

std::string BoxLine(Box box) {
    return box == MAP ? "messagebox \"Open Image Error\" \"Can't open image - " : "\"Can't open database - varlo.db!\"";
}

class AppCloseOverABox : public ::testing::TestWithParam<BoxCase> {};

// Headless: the script ends while the box is up; the host's close request answers it, and the
// close goes on.
TEST_P(AppCloseOverABox, ScriptThatEndsWhileABoxIsUp) {
    const BoxCase& c = GetParam();
    auto app = FolderFor(c.box);
    ASSERT_TRUE(app->ready);
    AppResult r = app->Run(c.box == MAP ? kOpenCentre : "# nothing to do");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.stderrText;
    EXPECT_EQ(r.stderrText.find(kHostStopped), std::string::npos) << r.stderrText;
    const int box = r.TraceFind(BoxLine(c.box));
    EXPECT_GE(box, 0);
    EXPECT_GT(r.TraceFind("messagebox answered OK", box), box);
}

INSTANTIATE_TEST_SUITE_P(Boxes, AppCloseOverABox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// In the window, under a window manager

bool WindowToolsThere() {
    return system("command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 && "
                  "command -v xdotool >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1") == 0;
}

struct WindowRuns {
    std::vector<int> statuses;
    std::vector<std::string> errors;  // each run's standard error
    std::string output;
};

// Runs the folder's program `runs` times in its window and closes it with Alt+F4 after `keys`
// (tests/app/close-window-runs). `settings` go before the command (NAME=VALUE ...).
WindowRuns CloseWindowRuns(const AppFolder& app, int runs, const std::string& settings, const std::string& keys = "") {
    const std::string folder = app.Folder();
    const std::string command = "cd / && env -u DEVICE_HEADLESS -u DEVICE_SCRIPT -u SDL_VIDEODRIVER DEVICE_TRACE='" +
                                folder + "/window.trace' XDG_RUNTIME_DIR='" + folder + "/runtime' " + settings + " " +
                                NOMVA_XVFB_RUN " '" NOMVA_CLOSE_WINDOW_RUNS "' '" + folder + "' '" + folder +
                                "/nomva' " + std::to_string(runs) + " " + keys + " 2>'" + folder + "/close.err'";
    WindowRuns result;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return result;
    char line[512];
    while (fgets(line, sizeof line, out)) {
        result.output += line;
        int run = 0, status = 0;
        if (sscanf(line, "run %d: status %d", &run, &status) == 2) {
            result.statuses.push_back(status);
            result.errors.push_back(app.ReadFile("run-" + std::to_string(run) + ".err"));
        }
    }
    pclose(out);
    result.output += app.ReadFile("close.err");
    return result;
}

// Alt+F4 has the window manager send the window its delete request. SDL's own wait used to send
// the window a wake-up on a second connection to the server, which the server could take after
// the window was gone: BadWindow, and exit status 1. The first runs go through a proxy that
// serves that second connection late, so that a request of that kind cannot go unseen.
TEST(AppWindowClose, WindowManagerCloseEndsCleanlyWithEveryCpuBusy) {
    if (!WindowToolsThere()) GTEST_SKIP() << "xvfb-run, openbox, xdotool or xauth is not installed";
    AppFolder app;
    ASSERT_TRUE(app.ready);
    const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    const int runs = 8;
    WindowRuns r = CloseWindowRuns(app, runs, "BUSY=" + std::to_string(cpus) + " PROXIED=3");
    ASSERT_EQ(r.statuses.size(), (size_t)runs) << r.output;
    for (int i = 0; i < runs; ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        EXPECT_EQ(r.statuses[i], 0) << r.errors[i];
        EXPECT_EQ(r.errors[i].find("X Error"), std::string::npos) << r.errors[i];
        EXPECT_EQ(r.errors[i].find(kHostStopped), std::string::npos) << r.errors[i];
    }
}

// The window manager's close while a box is up answers the box, and the close goes on.
TEST_P(AppCloseOverABox, WindowManagerCloseWhileABoxIsUp) {
    if (!WindowToolsThere()) GTEST_SKIP() << "xvfb-run, openbox, xdotool or xauth is not installed";
    const BoxCase& c = GetParam();
    auto app = FolderFor(c.box);
    ASSERT_TRUE(app->ready);
    WindowRuns r = CloseWindowRuns(*app, 1, "", c.box == MAP ? "F2 Down Down Down Return Down Down Down Return" : "");
    ASSERT_EQ(r.statuses.size(), 1u) << r.output;
    EXPECT_EQ(r.statuses[0], c.exitCode) << r.errors[0];
    EXPECT_EQ(r.errors[0].find(kHostStopped), std::string::npos) << r.errors[0];
    std::istringstream lines(app->ReadFile("window.trace"));
    std::string trace, line;
    bool boxShown = false, answered = false;
    while (std::getline(lines, line)) {
        trace += line + "\n";
        if (line.find(BoxLine(c.box)) != std::string::npos) boxShown = true;
        if (boxShown && line == "messagebox answered OK") answered = true;
    }
    EXPECT_TRUE(boxShown) << trace;
    EXPECT_TRUE(answered) << trace;
}

}  // namespace
