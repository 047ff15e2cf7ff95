// The program end to end: started by the headless host beside a small guide, driven by device
// scripts, judged by its trace, its window dumps and its exit code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "AppRun.h"

namespace {

const char* const kPageIds[4] = {"id=59648", "id=59649", "id=59650", "id=59651"};

// Menu keys that choose the item at `index` of the main menu (from the top).
std::string MenuChoose(int index) {
    std::string s = "key SoftRight\n";
    if (index > 0) s += "key Down " + std::to_string(index) + "\n";
    return s + "key Enter\n";
}
const char* const kAbout = "key SoftRight\nkey Up 2\nkey Enter\n";  // from the bottom: Quit, About
const char* const kQuit = "key SoftRight\nkey Up\nkey Enter\n";

// Whether the page's window or a window inside it has the focus.
bool PageHasFocus(const std::string& dump, const std::string& pageId) {
    std::istringstream in(dump);
    size_t depth = std::string::npos;
    for (std::string line; std::getline(in, line);) {
        size_t indent = line.find_first_not_of(' ');
        bool window = line.find(" id=") != std::string::npos;
        if (depth == std::string::npos) {
            if (line.find(pageId) == std::string::npos) continue;
            depth = indent;
        } else if (window && indent <= depth) {
            break;
        }
        if (window && HasMarker(line, "focus")) return true;
    }
    return false;
}

void ExpectOnlyPageShown(const std::string& dump, int page) {
    for (int n = 0; n < 4; ++n) {
        std::string line = DumpLine(dump, kPageIds[n]);
        ASSERT_FALSE(line.empty()) << "page " << n << " missing in\n" << dump;
        EXPECT_EQ(HasMarker(line, "visible"), n == page) << line;
        EXPECT_EQ(PageHasFocus(dump, kPageIds[n]), n == page) << line;
    }
}

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.ready); }
    AppFolder app;
};

TEST_F(AppRunTest, StartShowsTheFirstPageFocusedAndOpensTheDataOnce) {
    AppResult r = app.Run("dump start.dump\nkey SoftRight\nshot menu.png\nkey Enter");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::string dump = app.ReadFile("start.dump");
    ExpectOnlyPageShown(dump, 0);
    EXPECT_NE(DumpLine(dump, "softkey left \"Clear\" command 401"), "") << dump;
    EXPECT_NE(DumpLine(dump, "softkey right \"Menu\" command 402 menu"), "") << dump;
    // The title strip runs along the top showing the frame's title; the frame covers the screen
    // between the strip and the bar, and every page its whole client area.
    std::vector<int> strip = DumpRect(DumpLine(dump, "TitleStrip"));
    std::vector<int> bar = DumpRect(DumpLine(dump, "MenuBar"));
    ASSERT_EQ(strip.size(), 4u) << dump;
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(strip, (std::vector<int>{0, 0, 240, strip[3]}));
    EXPECT_GT(strip[3], 0);
    EXPECT_EQ(bar, (std::vector<int>{0, bar[1], 240, 320}));
    EXPECT_NE(DumpLine(dump, "title \"Nomva - Varlo\""), "") << dump;
    EXPECT_EQ(DumpRect(DumpLine(dump, "Afx:0:0:0:0")), (std::vector<int>{0, strip[3], 240, bar[1]}));
    for (const char* page : kPageIds)
        EXPECT_EQ(DumpRect(DumpLine(dump, page)), (std::vector<int>{0, strip[3], 240, bar[1]}));

    // Start-up order: shell, HTML view, frame with its bar, then the data under the wait cursor.
    int init = r.TraceFind("shell init extra controls");
    int html = r.TraceFind("shell init html view control");
    int bar128 = r.TraceFind("menubar 128 created");
    int wait = r.TraceFind("wait cursor on");
    EXPECT_EQ(init, 0);
    EXPECT_LT(init, html);
    EXPECT_LT(html, bar128);
    EXPECT_LT(bar128, wait);
    EXPECT_EQ(r.TraceCount("wait cursor on"), 1);
    EXPECT_FALSE(r.TraceHas("messagebox"));
    EXPECT_TRUE(r.TraceHas("menu open 128: \"&Varlo -> English\" 32775 checked, \"&English -> Varlo\" 32776, "
                           "\"&Recommend\" 32780, \"Res&taurants\" 32781, ---, \"Select &City\" 32784 greyed, ---, "
                           "\"&About...\" 57664, ---, \"&Quit\" 32779"));
}

TEST_F(AppRunTest, PageCommandsSwitchPagesChecksAndLabels) {
    struct Case {
        int page;
        const char* label;
    };
    // Round the pages and back to the first, choosing the restaurants twice in a row.
    const Case cases[] = {{3, "Go"}, {3, "Go"}, {2, "Go"}, {1, "Clear"}, {0, "Clear"}};
    std::string script;
    for (size_t i = 0; i < std::size(cases); ++i) {
        script += MenuChoose(cases[i].page);
        script += "dump page" + std::to_string(i) + ".dump\n";
    }
    script += "key SoftRight\nkey Enter\n";
    AppResult r = app.Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    const char* const itemNames[4] = {"\"&Varlo -> English\" 32775", "\"&English -> Varlo\" 32776",
                                      "\"&Recommend\" 32780", "\"Res&taurants\" 32781"};
    int menuLine = r.TraceFind("menu open 128");  // the first opening: page 0 current
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + ", page " + std::to_string(cases[i].page));
        std::string dump = app.ReadFile("page" + std::to_string(i) + ".dump");
        ExpectOnlyPageShown(dump, cases[i].page);
        EXPECT_NE(DumpLine(dump, std::string("softkey left \"") + cases[i].label + "\" command 401"), "") << dump;

        // The next opening of the menu shows this page's item checked, and only it.
        menuLine = r.TraceFind("menu open 128", menuLine + 1);
        ASSERT_GE(menuLine, 0);
        const std::string& menu = r.trace[(size_t)menuLine];
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(menu.find(std::string(itemNames[n]) + " checked") != std::string::npos, n == cases[i].page)
                << menu;
        bool cityGreyed = menu.find("\"Select &City\" 32784 greyed") != std::string::npos;
        EXPECT_EQ(cityGreyed, cases[i].page != 3) << menu;
    }
}

TEST_F(AppRunTest, SelectCityOnTheRestaurantPageKeepsItsTree) {
    // Chosen while enabled (the fifth item: arrows pass over separators), it returns the page to
    // its tree: the left soft key reads "Go".
    AppResult r = app.Run(MenuChoose(3) + "key SoftRight\nkey Down 4\nkey Enter\ndump city.dump");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.TraceHas("menu close 128: command 32784"));
    std::string dump = app.ReadFile("city.dump");
    ExpectOnlyPageShown(dump, 3);
    EXPECT_NE(DumpLine(dump, "softkey left \"Go\" command 401"), "") << dump;
}

TEST_F(AppRunTest, BackKeyPressDoesNothingAndItsReleaseReachesTheCurrentPage) {
    struct Case {
        const char* name;
        std::string script;
        int navigateBack;  // calls of the shell's Back action
    };
    const Case cases[] = {
        {"press only", "press Back\ndump pressed.dump", 0},
        {"press and release on page 0 (its input box takes it)", "key Back", 0},
        {"release on the restaurant page", MenuChoose(3) + "key Back", 1},
        {"release on the recommendation page", MenuChoose(2) + "key Back 2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppResult r = app.Run(c.script);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(r.TraceCount("shell navigate back"), c.navigateBack);
        // The frame goes on: the Back key never closes it.
        EXPECT_FALSE(r.TraceHas("messagebox"));
    }
    ExpectOnlyPageShown(app.ReadFile("pressed.dump"), 0);
}

TEST_F(AppRunTest, BackKeyWhileTheAboutBoxIsOpenClosesOnlyTheBox) {
    AppResult r = app.Run(std::string(kAbout) + "press Back\ndump pressed.dump\nrelease Back\ndump closed.dump");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // The press leaves the box open; the release closes it and goes no further.
    EXPECT_NE(DumpLine(app.ReadFile("pressed.dump"), "text=\"About\""), "");
    EXPECT_EQ(r.TraceCount("dialog opened 106 \"About\""), 1);
    EXPECT_EQ(r.TraceCount("dialog closed 106 \"About\""), 1);
    EXPECT_FALSE(r.TraceHas("shell navigate back"));
    std::string closed = app.ReadFile("closed.dump");
    EXPECT_EQ(DumpLine(closed, "text=\"About\""), "");
    ExpectOnlyPageShown(closed, 0);
}

TEST_F(AppRunTest, AboutBoxClosesWithDoneAndTheFrameTakesItsPageBack) {
    AppResult r = app.Run(MenuChoose(2) + kAbout + "dump about.dump\nkey SoftLeft\ndump closed.dump");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::string about = app.ReadFile("about.dump");
    EXPECT_NE(DumpLine(about, "softkey left \"Done\" command 401"), "") << about;
    std::string right = DumpLine(about, "softkey right \"SoftKey2\" command 406");
    EXPECT_TRUE(right.find("hidden") != std::string::npos) << about;
    EXPECT_TRUE(r.TraceHas("menubar 132 right \"SoftKey2\" hidden"));
    EXPECT_TRUE(r.TraceHas("dialog closed 106 \"About\""));
    std::string closed = app.ReadFile("closed.dump");
    ExpectOnlyPageShown(closed, 2);
    EXPECT_NE(DumpLine(closed, "softkey left \"Go\" command 401"), "") << closed;
}

TEST_F(AppRunTest, AboutBoxLayoutInPortraitAndLandscape) {
    struct Case {
        const char* screen;
        int width;
        bool portrait;
    };
    const Case cases[] = {{"240x320", 240, true}, {"176x220", 176, true}, {"320x240", 320, false}, {"240x240", 240, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        AppResult r = app.Run(std::string(kAbout) + "dump about.dump\nkey SoftLeft", c.screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        std::string dump = app.ReadFile("about.dump");
        std::vector<int> box = DumpRect(DumpLine(dump, "text=\"About\""));
        std::vector<int> bar = DumpRect(DumpLine(dump, "MenuBar"));
        std::vector<int> icon = DumpRect(DumpLine(dump, "id=4021"));
        std::vector<int> title = DumpRect(DumpLine(dump, "id=4002"));
        std::vector<int> version = DumpRect(DumpLine(dump, "text=\"  Version 2.2    \""));
        std::vector<int> build = DumpRect(DumpLine(dump, "text=\"Build: "));
        std::vector<int> company = DumpRect(DumpLine(dump, "id=4005"));
        std::vector<int> strip = DumpRect(DumpLine(dump, "TitleStrip"));
        for (const auto* r4 : {&box, &bar, &strip, &icon, &title, &version, &build, &company})
            ASSERT_EQ(r4->size(), 4u) << dump;
        // The box covers the screen between the title strip, which shows its caption, and its bar.
        EXPECT_GT(strip[3], 0);
        EXPECT_EQ(box, (std::vector<int>{0, strip[3], c.width, bar[1]}));
        EXPECT_NE(DumpLine(dump, "title \"About\""), "") << dump;
        // The layout below is in the box's own coordinates.
        for (auto* r4 : {&icon, &title, &version, &build, &company}) {
            (*r4)[1] -= box[1];
            (*r4)[3] -= box[1];
        }
        EXPECT_EQ(icon[2] - icon[0], 48);
        EXPECT_EQ(icon[3] - icon[1], 48);
        int columnLeft;
        int gap = title[1] - (c.portrait ? icon[3] : 0);
        if (c.portrait) {
            EXPECT_EQ(icon[0], c.width / 2 - 24);
            EXPECT_EQ(icon[1], gap);  // one gap above the icon, one below
            columnLeft = 0;
        } else {
            EXPECT_EQ(icon[0], 24);
            EXPECT_EQ(icon[1], 24);
            columnLeft = title[0] + title[2] - c.width;  // twice the centre less the right edge
            EXPECT_GT(columnLeft, 72);
        }
        EXPECT_GT(gap, 0);
        // The lines follow one another, with the gap after the title only.
        EXPECT_EQ(version[1], title[3] + gap);
        EXPECT_EQ(build[1], version[3]);
        EXPECT_EQ(company[1], build[3]);
        // Each is centred in its column.
        for (const auto* line : {&title, &version, &build, &company}) {
            int twiceCentre = (*line)[0] + (*line)[2];
            EXPECT_NEAR(twiceCentre, columnLeft + c.width, 1) << (*line)[0] << "," << (*line)[2];
        }
    }
}

TEST_F(AppRunTest, LinkButtonOpensTheWebAddressAndLeavesTheBoxOpen) {
    AppResult r = app.Run(std::string(kAbout) + "dump about.dump\ntap 120 47\ndump after.dump\nkey SoftLeft");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<int> icon = DumpRect(DumpLine(app.ReadFile("about.dump"), "id=4021"));
    ASSERT_EQ(icon.size(), 4u);
    ASSERT_TRUE(icon[0] <= 120 && 120 < icon[2] && icon[1] <= 47 && 47 < icon[3]);
    EXPECT_EQ(r.TraceCount("shell execute open \"https://www.example.com/nomva\""), 1);
    EXPECT_NE(DumpLine(app.ReadFile("after.dump"), "text=\"About\""), "");
}

TEST_F(AppRunTest, QuitEndsTheProgramWithSuccess) {
    AppResult r = app.Run(kQuit);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.TraceHas("menu close 128: command 32779"));

    // It ends by itself: a line after the command is never reached.
    r = app.Run(std::string(kQuit) + "dump never.dump");
    EXPECT_FALSE(app.Exists("never.dump"));
    EXPECT_NE(r.stderrText.find("the program ended before this line"), std::string::npos) << r.stderrText;
}

class AppMissingDataTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AppMissingDataTest, ShowsTheMessageThenEndsWithFailure) {
    AppFolder app;
    ASSERT_TRUE(app.ready);
    std::string missing = GetParam();
    std::string path = app.DocFolder() + (missing.empty() ? "" : "/" + missing);
    ASSERT_EQ(system(("rm -rf '" + path + "'").c_str()), 0);

    AppResult r = app.Run("dump box.dump\nkey Enter");
    ASSERT_TRUE(r.exited);
    EXPECT_NE(r.exitCode, 0);
    int frame = r.TraceFind("menubar 128 created");
    int box = r.TraceFind("messagebox \"Nomva - Varlo\" \"Can't open database - varlo.db!\" icon=exclamation");
    EXPECT_GE(frame, 0);
    EXPECT_GT(box, frame);
    EXPECT_GT(r.TraceFind("messagebox answered OK"), box);
    // The frame is shown behind the box.
    std::string dump = app.ReadFile("box.dump");
    EXPECT_TRUE(HasMarker(DumpLine(dump, "text=\"Nomva - Varlo\""), "visible")) << dump;
    EXPECT_TRUE(HasMarker(DumpLine(dump, "MessageBox"), "active")) << dump;
}

INSTANTIATE_TEST_SUITE_P(EachFile, AppMissingDataTest,
                         ::testing::Values("", "varlo.db", "varlo.db_xml", "varlo.db_food"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param[0] ? info.param : "doc_folder";
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

TEST_F(AppRunTest, SecondStartBringsTheFirstToTheFront) {
    // The first runs in real time (the window host on SDL's dummy screen) long enough for the
    // second to ask it.
    int first = app.Start("dump ready.dump\nwait 4000", "first", {}, false);
    ASSERT_GT(first, 0);
    for (int i = 0; i < 400 && !app.Exists("ready.dump"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(app.Exists("ready.dump"));

    AppResult second = app.Finish(app.Start("# nothing to do", "second", {"DEVICE_SCREEN=240x320"}, false), "second");
    AppResult firstResult = app.Finish(first, "first");

    EXPECT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_TRUE(second.TraceHas("single instance: the running instance was brought to the front"));
    // No second frame, no second opening of the data.
    EXPECT_FALSE(second.TraceHas("menubar 128 created"));
    EXPECT_FALSE(second.TraceHas("wait cursor on"));

    EXPECT_EQ(firstResult.exitCode, 0) << firstResult.stderrText;
    EXPECT_TRUE(firstResult.TraceHas("single instance: brought to the front by a second start"));
    EXPECT_EQ(firstResult.TraceCount("wait cursor on"), 1);
    EXPECT_EQ(firstResult.TraceCount("menubar 128 created"), 1);
}

TEST_F(AppRunTest, HeadlessRunIsIndependentOfAWindowInstance) {
    int first = app.Start("dump ready.dump\nwait 4000", "first", {}, false);
    ASSERT_GT(first, 0);
    for (int i = 0; i < 400 && !app.Exists("ready.dump"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(app.Exists("ready.dump"));

    // The headless run does all its work while the window instance is up, and leaves it alone.
    AppResult headless = app.Finish(app.Start(kQuit, "headless", {"DEVICE_SCREEN=240x320"}, true), "headless");
    AppResult firstResult = app.Finish(first, "first");

    EXPECT_EQ(headless.exitCode, 0) << headless.stderrText;
    EXPECT_EQ(headless.TraceCount("menubar 128 created"), 1);
    EXPECT_TRUE(headless.TraceHas("menu close 128: command 32779"));
    EXPECT_FALSE(headless.TraceHas("single instance"));
    EXPECT_EQ(firstResult.exitCode, 0) << firstResult.stderrText;
    EXPECT_FALSE(firstResult.TraceHas("single instance: brought to the front"));
}

}  // namespace
