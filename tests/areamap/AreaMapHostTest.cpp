// The map in its small hosting program under the headless host: scripts of keys, taps and
// drags, checked through the window dump, the trace and the screenshots. On the small map
// guide, and on the sample guide for screenshots of a real district (written to
// NOMVA_SHOT_DIR, to be looked at).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "Gdi.h"
#include "MapGuide.h"
#include "../support/XvfbRun.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kRunLimitSeconds = 120;
constexpr uint32_t kMarkerRgb = 0xE0382C;
constexpr uint32_t kSelectedRgb = 0xFFCC00;
constexpr uint32_t kStripRgb = 0xFFFFCC;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A screenshot with pixel access (0xRRGGBB).
class Shot {
public:
    explicit Shot(const fs::path& path) : m_bitmap(GdiLoadPicture(path.c_str())) {
        if (m_bitmap) GetObject(m_bitmap, sizeof m_info, &m_info);
    }
    ~Shot() {
        if (m_bitmap) DeleteObject(m_bitmap);
    }
    bool Loaded() const { return m_bitmap != nullptr; }
    int Width() const { return m_info.bmWidth; }
    int Height() const { return m_info.bmHeight; }
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(m_info.bmBits)[(size_t)y * (size_t)m_info.bmWidth + (size_t)x] &
               0xFFFFFF;
    }
    int Count(int left, int top, int right, int bottom, uint32_t rgb) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(x, y) == rgb;
        return n;
    }
    // A point inside a marker's disc (a 3 x 3 block of its colour) between the rows, scanning
    // from the top; (-1, -1) when there is none.
    POINT FindMarker(int top, int bottom) const {
        for (int y = top + 1; y < bottom - 1; ++y)
            for (int x = 1; x < m_info.bmWidth - 1; ++x)
                if (Count(x - 1, y - 1, x + 2, y + 2, kMarkerRgb) == 9) return POINT{x, y};
        return POINT{-1, -1};
    }

private:
    HBITMAP m_bitmap;
    BITMAP m_info{};
};

class AreaMapHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dir = fs::path(NOMVA_AREAMAP_RUN_DIR) / name;
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "runtime");
        chmod((m_dir / "runtime").c_str(), 0700);
    }

    // Runs the hosting program with the script; `folder` holds the guide's doc/ ("" for the
    // sample guide beside the program); `window` runs it in the SDL window under xvfb-run instead
    // of headless. Returns the exit code.
    int Run(const std::string& script, const std::string& folder, const std::string& district,
            bool window = false) {
        std::ofstream(m_dir / "run.txt") << script;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (strncmp(*e, "DEVICE_", 7) != 0 && strncmp(*e, "AREAMAP_", 8) != 0 &&
                strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
                env.push_back(*e);
        if (!window) env.push_back("DEVICE_HEADLESS=1");
        env.push_back("DEVICE_SCRIPT=" + (m_dir / "run.txt").string());
        env.push_back("DEVICE_TRACE=" + (m_dir / "trace.txt").string());
        env.push_back("XDG_RUNTIME_DIR=" + (m_dir / "runtime").string());
        if (!folder.empty()) env.push_back("AREAMAP_FOLDER=" + folder);
        if (!district.empty()) env.push_back("AREAMAP_DISTRICT=" + district);
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = NOMVA_AREAMAP_FRAME, xvfbRun = kXvfbRun;
        char* headless[] = {program.data(), nullptr};
        char* inWindow[] = {xvfbRun.data(), program.data(), nullptr};
        char** argv = window ? inWindow : headless;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (m_dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << strerror(rc);
            return -1;
        }
        int status = 0;
        for (int tenths = 0; waitpid(pid, &status, WNOHANG) == 0; ++tenths) {
            if (tenths == kRunLimitSeconds * 10) {
                ADD_FAILURE() << "the run did not end within " << kRunLimitSeconds << " s";
                kill(-pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            usleep(100000);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string File(const std::string& name) const { return ReadFile(m_dir / name); }
    fs::path Path(const std::string& name) const { return m_dir / name; }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    fs::path m_dir;
};

// The small guide of MapGuide.h, written once for the runs that use it.
GuideFixture& SmallGuide() {
    static GuideFixture* guide = [] {
        auto* g = new GuideFixture();
        EXPECT_TRUE(mapguide::Build(*g));
        return g;
    }();
    return *guide;
}

TEST_F(AreaMapHost, KeysTapsAndDragsOnADistrict) {
    // Centre of Spread: zoomed to the area (zoom 0.5), the nameless restaurant selected. Zoom
    // out to 1.0 keeps the view; Mill (60, 250) then lies at client (80, 35).
    const int code = Run(
        "dump start.txt\n"
        "key o\n"
        "tap 80 35\n"
        "dump tapped.txt\n"
        "shot tapped.png\n"
        "key Enter\n"
        "drag 100 100 130 120\n"
        "key l\n"
        "dump dragged.txt\n"
        "drag 100 100 130 120\n"  // at once, from where the last press was: a double click
        "dump dragged-again.txt\n",
        SmallGuide().FolderUtf8(), "Centre");
    EXPECT_EQ(0, code) << File("stderr.txt");
    const std::string start = File("start.txt");
    EXPECT_TRUE(Has(start, "/doc/pic/map/grid.png loaded=1")) << start;
    EXPECT_TRUE(Has(start, "zoom=0.5 view=5,40,245,360 labels=off rectmode=off")) << start;
    EXPECT_TRUE(Has(start, "selected: 13 name=\n")) << start;
    EXPECT_TRUE(Has(start, "strip: hidden")) << start;

    const std::string tapped = File("tapped.txt");
    EXPECT_TRUE(Has(tapped, "zoom=1 view=5,40,245,360")) << tapped;
    EXPECT_TRUE(Has(tapped, "selected: 11 name=Mill")) << tapped;
    EXPECT_TRUE(Has(tapped, "strip: bottom rect=1,259,239,319")) << tapped;
    Shot shot(Path("tapped.png"));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(kSelectedRgb, shot.At(80, 35));
    EXPECT_GT(shot.Count(0, 259, 240, 320, kStripRgb), 1000);

    EXPECT_TRUE(Has(File("trace.txt"), "frame: detail of restaurant 11"));
    const std::string dragged = File("dragged.txt");
    EXPECT_TRUE(Has(dragged, "zoom=1 view=-25,20,215,340 labels=on")) << dragged;
    EXPECT_TRUE(Has(dragged, "strip: hidden")) << dragged;
    EXPECT_TRUE(Has(dragged, "selected: 11 name=Mill")) << dragged;
    const std::string again = File("dragged-again.txt");
    EXPECT_TRUE(Has(again, "zoom=1 view=-55,0,185,320")) << again;
}

TEST_F(AreaMapHost, AMissingMapPictureLeavesAnEmptyMapThatStillAnswers) {
    const int code = Run(
        "# the message box of the missing picture\n"
        "key Enter\n"
        "key Right\n"
        "key c\n"
        "tap 120 160\n"
        "drag 50 50 100 100\n"
        "key Enter\n"
        "dump after.txt\n"
        "shot after.png\n",
        SmallGuide().FolderUtf8(), "Lost");
    EXPECT_EQ(0, code) << File("stderr.txt");
    // The file is at fault: the message names it, and standard error says why.
    const std::string missing = SmallGuide().DocFolder() + "/pic/map/missing.png";
    const std::string trace = File("trace.txt");
    EXPECT_TRUE(Has(trace, "messagebox \"Open Image Error\" \"Can't open image - " + missing + "!\" icon=exclamation"))
        << trace;
    // (The small guide's other damaged maps and districts are told as their tables are read.)
    const std::string told = File("stderr.txt");
    EXPECT_TRUE(Has(told, missing + ": table map: row 2: no such file\n")) << told;
    EXPECT_FALSE(Has(trace, "frame: detail"));
    const std::string after = File("after.txt");
    EXPECT_TRUE(Has(after, "loaded=0")) << after;
    EXPECT_TRUE(Has(after, "zoom=1 ")) << after;
    EXPECT_TRUE(Has(after, "selected: none")) << after;
    EXPECT_TRUE(Has(after, "strip: hidden")) << after;
    Shot shot(Path("after.png"));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(240 * 320, shot.Count(0, 0, 240, 320, 0xC6D6FD));  // the border's colour only
}

// The same map in the SDL window: keys and a tap reach it, and the shot is read back from the window.
TEST_F(AreaMapHost, WindowHostUnderXvfb) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: the window host is not tried";
    const int code = Run(
        "key o\n"
        "tap 80 35\n"
        "wait 300\n"
        "dump tapped.txt\n"
        "shot tapped.png\n",
        SmallGuide().FolderUtf8(), "Centre", true);
    EXPECT_EQ(0, code) << File("stderr.txt");
    const std::string tapped = File("tapped.txt");
    EXPECT_TRUE(Has(tapped, "zoom=1 view=5,40,245,360")) << tapped;
    EXPECT_TRUE(Has(tapped, "selected: 11 name=Mill")) << tapped;
    EXPECT_TRUE(Has(tapped, "strip: bottom rect=1,259,239,319")) << tapped;
    EXPECT_TRUE(Has(File("trace.txt"), "window host: window opened")) << File("trace.txt");
    Shot shot(Path("tapped.png"));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(kSelectedRgb, shot.At(80, 35));
    EXPECT_GT(shot.Count(0, 259, 240, 320, kStripRgb), 1000);
}

// The selected marker's disc is of no colour that the sample maps draw (their metro and tram
// stops, water, parks, streets and names) nor near one, nor near the other markers' red: it
// stands out at a glance.
TEST_F(AreaMapHost, TheSelectedMarkerStandsOutFromEveryColourOfTheSampleMaps) {
    constexpr double kApart = 100.0;  // the least distance in RGB space
    auto distance = [](uint32_t a, uint32_t b) {
        double sum = 0.0;
        for (int shift = 0; shift < 24; shift += 8) {
            const double d = (double)((a >> shift) & 0xFF) - (double)((b >> shift) & 0xFF);
            sum += d * d;
        }
        return std::sqrt(sum);
    };
    EXPECT_GE(distance(kSelectedRgb, kMarkerRgb), kApart);
    const fs::path maps = fs::path(NOMVA_AREAMAP_FRAME).parent_path() / "doc" / "pic" / "map";
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(maps)) {
        Shot picture(entry.path());
        ASSERT_TRUE(picture.Loaded()) << entry.path();
        ++pictures;
        std::unordered_set<uint32_t> colours;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.At(x, y));
        for (uint32_t colour : colours)
            ASSERT_GE(distance(kSelectedRgb, colour), kApart) << entry.path() << " has " << std::hex << colour;
    }
    EXPECT_GT(pictures, 0);
}

// A district of the sample guide at fit, 1.0 and 4.0 with labels, with the selection and the
// strip at the bottom and at the top. The shots are kept for looking at.
TEST_F(AreaMapHost, SampleGuideScreenshots) {
    const fs::path shots = NOMVA_SHOT_DIR;
    fs::create_directories(shots);
    // The first district of the sample guide: its picture is wider than the screen in
    // proportion, with a fit zoom between 2.0 and 4.0, so the cycle goes fit, 2.0, 1.0.
    ASSERT_EQ(0, Run("key l\n"
                     "key f\n"
                     "shot fit.png\n"
                     "key c 2\n"
                     "shot zoom100.png\n"
                     "dump zoom100.txt\n"
                     "key o 2\n"
                     "shot zoom400.png\n"
                     "dump zoom400.txt\n"
                     "key c 3\n"
                     "drag 120 100 120 200\n"
                     "shot panned.png\n",
                     "", ""))
        << File("stderr.txt");
    EXPECT_TRUE(Has(File("zoom100.txt"), "zoom=1 ")) << File("zoom100.txt");
    const std::string dump = File("zoom400.txt");
    EXPECT_TRUE(Has(dump, "zoom=4 ")) << dump;
    EXPECT_TRUE(Has(dump, "labels=on")) << dump;
    for (const char* name : {"fit.png", "zoom100.png", "zoom400.png"}) {
        Shot shot(Path(name));
        ASSERT_TRUE(shot.Loaded()) << name;
        EXPECT_GT(shot.Count(0, 0, 240, 320, kMarkerRgb), 0) << name;
        fs::copy_file(Path(name), shots / name, fs::copy_options::overwrite_existing);
    }

    // At 1.0, the picture dragged down by 100 pixels: a marker in the lowest 80 pixels and one
    // above, tapped in turn (the strip at the top then covers the first 62 rows).
    Shot wide(Path("panned.png"));
    const POINT low = wide.FindMarker(241, 320), high = wide.FindMarker(63, 240);
    ASSERT_GE(low.x, 0);
    ASSERT_GE(high.x, 0);
    ASSERT_EQ(0, Run("key l\n"
                     "key f\n"
                     "key c 2\n"
                     "drag 120 100 120 200\n"
                     "tap " + std::to_string(low.x) + " " + std::to_string(low.y) + "\n"
                     "shot strip-top.png\n"
                     "dump strip-top.txt\n"
                     "tap " + std::to_string(high.x) + " " + std::to_string(high.y) + "\n"
                     "shot strip-bottom.png\n"
                     "dump strip-bottom.txt\n",
                     "", ""))
        << File("stderr.txt");
    EXPECT_TRUE(Has(File("strip-bottom.txt"), "strip: bottom")) << File("strip-bottom.txt");
    EXPECT_TRUE(Has(File("strip-top.txt"), "strip: top")) << File("strip-top.txt");
    Shot bottom(Path("strip-bottom.png")), top(Path("strip-top.png"));
    ASSERT_TRUE(bottom.Loaded() && top.Loaded());
    EXPECT_EQ(kSelectedRgb, bottom.At(high.x, high.y));
    EXPECT_GT(bottom.Count(0, 259, 240, 320, kStripRgb), 1000);
    EXPECT_EQ(kSelectedRgb, top.At(low.x, low.y));
    EXPECT_GT(top.Count(0, 0, 240, 62, kStripRgb), 1000);
    for (const char* name : {"strip-bottom.png", "strip-top.png"})
        fs::copy_file(Path(name), shots / name, fs::copy_options::overwrite_existing);
}

}  // namespace
