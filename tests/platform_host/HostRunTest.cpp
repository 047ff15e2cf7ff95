// Runs the demo program under the host, as a separate process, with scripts and settings, and
// checks what it leaves behind: the exit code, the messages, the dumps, the screenshots and the
// trace.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/XvfbRun.h"
#include "Gdi.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what the host wrote on stderr
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A decoded PNG with pixel access.
class Picture {
public:
    explicit Picture(const fs::path& path) : m_bitmap(GdiLoadPicture(path.c_str())) {
        if (m_bitmap) GetObject(m_bitmap, sizeof m_info, &m_info);
    }
    ~Picture() {
        if (m_bitmap) DeleteObject(m_bitmap);
    }
    bool Loaded() const { return m_bitmap != nullptr; }
    int Width() const { return m_info.bmWidth; }
    int Height() const { return m_info.bmHeight; }
    // 0xRRGGBB
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(m_info.bmBits)[(size_t)y * Width() + x] & 0xFFFFFF;
    }
    int DarkPixelsIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                uint32_t c = At(x, y);
                if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300) ++n;
            }
        return n;
    }

private:
    HBITMAP m_bitmap;
    BITMAP m_info{};
};

// A run that takes longer has hung.
constexpr int kRunLimitSeconds = 120;

constexpr uint32_t kPadIdle = 0xC8C8C8;
constexpr uint32_t kPadTapped = 0x00A000;

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dir = fs::path(NOMVA_HOST_RUN_DIR) / name;
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    fs::path Dir() const { return m_dir; }

    // Starts `program` (the demo by default) with these settings on top of the environment
    // (DEVICE_* and DEMO_* cleared); its standard error goes to `errName` in the run's folder.
    // The process id, 0 when it could not start.
    pid_t Start(const std::vector<std::string>& settings, bool underXvfb = false,
                std::string program = NOMVA_HOST_DEMO, const std::string& errName = "stderr.txt") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (strncmp(*e, "DEVICE_", 7) != 0 && strncmp(*e, "DEMO_", 5) != 0) env.push_back(*e);
        // A setting replaces the variable of the same name; an empty value removes it.
        for (const std::string& s : settings) {
            std::string prefix = s.substr(0, s.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
            if (s.size() > prefix.size()) env.push_back(s);
        }
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);

        std::string xvfb = kXvfbRun;
        std::vector<char*> argv;
        if (underXvfb) argv.push_back(xvfb.data());
        argv.push_back(program.data());
        argv.push_back(nullptr);

        fs::path errPath = m_dir / errName;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // A group of its own, so that a run that hangs can be stopped with what it started.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << strerror(rc);
            return 0;
        }
        return pid;
    }

    // Waits for a started run to end.
    RunResult Finish(pid_t pid, const std::string& errName = "stderr.txt") {
        RunResult result;
        if (pid <= 0) return result;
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
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.errors = ReadFile(m_dir / errName);
        return result;
    }

    // Runs the demo with these settings on top of the environment (DEVICE_* and DEMO_* cleared).
    RunResult Run(const std::vector<std::string>& settings, bool underXvfb = false) {
        return Finish(Start(settings, underXvfb));
    }

    RunResult RunScript(const std::string& script, std::vector<std::string> settings = {}) {
        WriteFile(m_dir / "run.txt", script);
        settings.push_back("DEVICE_HEADLESS=1");
        settings.push_back("DEVICE_SCRIPT=" + (m_dir / "run.txt").string());
        return Run(settings);
    }

private:
    fs::path m_dir;
};

// Typing, keys, taps, a drag, waiting on the timer, a modal box, and the close at the end.
TEST_F(HostRun, ScriptDrivesTheProgram) {
    std::string trace = (Dir() / "trace.txt").string();
    RunResult r = RunScript(
        "# the demo starts with an empty input box\n"
        "shot start.png\n"
        "type héllo wörld\n"
        "key Back\n"
        "  key x 2\n"
        "press y\n"
        "release y\n"
        "key é\n"
        "\n"
        "tap 20 110\n"
        "tap 200 150\n"
        "wait 350\n"
        "drag 20 110 20 200\n"
        "shot screen.png\n"
        "dump tree.txt\n"
        "key Enter\n"
        "type ok\n"
        "dump modal.txt\n"
        "shot modal.png\n",
        {"DEVICE_TRACE=" + trace});
    // The program's own exit code: 40 + three taps (the drag starts with one).
    EXPECT_EQ(r.exitCode, 43) << r.errors;
    EXPECT_EQ(r.errors, "");

    EXPECT_EQ(Lines(ReadFile(Dir() / "tree.txt")),
              (std::vector<std::string>{
                  "DemoFrame id=0 rect=0,0,240,320 visible active text=\"ticks=3\"",
                  "  DemoEdit id=100 rect=10,40,230,70 visible focus text=\"héllo wörlxxyé\"",
                  "    chars=14",
                  "  DemoPad id=101 rect=10,100,230,160 visible text=\"Taps: 3\"",
                  // The pointer was captured: the release lies below the pad.
                  "    moves=12 up=10,100",
              }));
    // Input reached the modal box while its own loop ran.
    EXPECT_EQ(Lines(ReadFile(Dir() / "modal.txt")),
              (std::vector<std::string>{
                  "DemoBox id=0 rect=20,200,220,260 visible focus active text=\"box:ok\"",
                  "DemoFrame id=0 rect=0,0,240,320 visible text=\"ticks=3\"",
                  "  DemoEdit id=100 rect=10,40,230,70 visible text=\"héllo wörlxxyé\"",
                  "    chars=14",
                  "  DemoPad id=101 rect=10,100,230,160 visible text=\"Taps: 3\"",
                  "    moves=12 up=10,100",
              }));
    // Closing at the end took the box first, then the frame.
    EXPECT_EQ(Lines(ReadFile(trace)), (std::vector<std::string>{
                                          "demo: tap 1 at 10,10",
                                          "demo: tap 2 at 190,50",
                                          "demo: tap 3 at 10,10",
                                          "demo: box opened",
                                          "demo: box closed",
                                      }));

    Picture start(Dir() / "start.png"), screen(Dir() / "screen.png");
    ASSERT_TRUE(start.Loaded());
    ASSERT_TRUE(screen.Loaded());
    EXPECT_EQ(screen.Width(), 240);
    EXPECT_EQ(screen.Height(), 320);
    EXPECT_EQ(start.At(12, 102), kPadIdle);
    EXPECT_EQ(screen.At(12, 102), kPadTapped);
    EXPECT_EQ(screen.At(227, 157), kPadTapped);
    EXPECT_EQ(start.DarkPixelsIn(11, 41, 229, 69), 0);
    EXPECT_GT(screen.DarkPixelsIn(11, 41, 229, 69), 40);
    Picture modal(Dir() / "modal.png");
    ASSERT_TRUE(modal.Loaded());
    EXPECT_EQ(modal.At(22, 202), 0xFFFFA0u);
}

TEST_F(HostRun, ScreenSizeComesFromTheSettings) {
    RunResult r = RunScript("shot small.png\ndump small.txt\n", {"DEVICE_SCREEN=176x220"});
    EXPECT_EQ(r.exitCode, 40) << r.errors;
    Picture shot(Dir() / "small.png");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(shot.Width(), 176);
    EXPECT_EQ(shot.Height(), 220);
    EXPECT_EQ(Lines(ReadFile(Dir() / "small.txt")).at(0),
              "DemoFrame id=0 rect=0,0,176,220 visible active text=\"ticks=0\"");
}

// `rotate` turns the screen: the frame spanning it takes the landscape size, and points are
// checked against the turned screen from there on.
TEST_F(HostRun, RotateTurnsTheScreenAndItsWindows) {
    RunResult r = RunScript("rotate\ntap 300 100\nshot wide.png\ndump wide.txt\nrotate\ndump tall.txt\n");
    EXPECT_EQ(r.exitCode, 40) << r.errors;
    Picture shot(Dir() / "wide.png");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(shot.Width(), 320);
    EXPECT_EQ(shot.Height(), 240);
    EXPECT_EQ(Lines(ReadFile(Dir() / "wide.txt")).at(0).rfind("DemoFrame id=0 rect=0,0,320,240 visible", 0), 0u);
    EXPECT_EQ(Lines(ReadFile(Dir() / "tall.txt")).at(0).rfind("DemoFrame id=0 rect=0,0,240,320 visible", 0), 0u);

    // Without the turn the same point is off the screen.
    r = RunScript("tap 300 100\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("the point 300 100 is outside the 240x320 screen"), std::string::npos) << r.errors;
}

// A malformed line stops the run before anything happens, naming the file and the line.
TEST_F(HostRun, MalformedLineStopsTheRun) {
    static const struct {
        const char* line;
        const char* message;
    } kCases[] = {
        {"jump 3 4", "unknown command \"jump\""},
        {"key Home", "unknown key \"Home\""},
        {"key ab", "unknown key \"ab\""},
        {"key Up 0", "the count must be a whole number from 1 to 100000, got \"0\""},
        {"key Up 2 3", "expected \"key NAME [N]\""},
        {"press Up Down", "expected \"press NAME\""},
        {"release", "expected \"release NAME\""},
        {"type", "expected \"type TEXT\""},
        {"type \xff\xfe", "the line is not valid UTF-8"},
        {"tap 10", "expected \"tap X Y\""},
        {"tap -1 5", "a point must be two whole numbers, got \"-1 5\""},
        {"tap 10 320", "the point 10 320 is outside the 240x320 screen"},
        {"drag 1 2 3", "expected \"drag X0 Y0 X1 Y1\""},
        {"drag 1 2 3 4x", "a point must be two whole numbers, got \"3 4x\""},
        {"wait soon", "the time must be a whole number of milliseconds, got \"soon\""},
        {"wait 99999999999", "the time must be a whole number of milliseconds"},
        {"shot", "expected \"shot FILE.png\""},
        {"dump a.txt b.txt", "expected \"dump FILE.txt\""},
        {"rotate now", "expected \"rotate\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        fs::remove(Dir() / "first.png");
        RunResult r = RunScript(std::string("shot first.png\n# next, the bad line\n") + c.line +
                                "\nkey Up\n");
        EXPECT_EQ(r.exitCode, 2);
        std::string prefix = (Dir() / "run.txt").string() + ":3: ";
        EXPECT_EQ(r.errors.rfind(prefix + c.message, 0), 0u) << r.errors;
        EXPECT_FALSE(fs::exists(Dir() / "first.png"));
    }
}

TEST_F(HostRun, BadSettingsStopTheRun) {
    static const struct {
        std::vector<std::string> settings;
        const char* message;
    } kCases[] = {
        {{"DEVICE_HEADLESS=1", "DEVICE_SCREEN=240"}, "DEVICE_SCREEN must be WIDTHxHEIGHT"},
        {{"DEVICE_HEADLESS=1", "DEVICE_SCREEN=0x320"}, "DEVICE_SCREEN must be WIDTHxHEIGHT"},
        {{"DEVICE_HEADLESS=1", "DEVICE_SCREEN=240x320x2"}, "DEVICE_SCREEN must be WIDTHxHEIGHT"},
        {{"DEVICE_HEADLESS=1", "DEVICE_DPI=ninety"}, "DEVICE_DPI must be a whole number"},
        {{"DEVICE_HEADLESS=1", "DEVICE_SCALE=0"}, "DEVICE_SCALE must be a whole number"},
        {{"DEVICE_HEADLESS=yes"}, "DEVICE_HEADLESS must be 1 or 0"},
        {{"DEVICE_HEADLESS=1", "DEVICE_SCRIPT=/nonexistent/run.txt"},
         "/nonexistent/run.txt: cannot read the script"},
        {{"DEVICE_HEADLESS=1", "DEVICE_TRACE=/nonexistent/trace.txt"},
         "/nonexistent/trace.txt: cannot write the trace"},
        // A window system that is not there.
        {{"DEVICE_HEADLESS=0", "SDL_VIDEODRIVER=no-such-driver"}, "cannot open the window"},
        // No display at all: no window nobody sees, but the two ways to run.
        {{"DEVICE_HEADLESS=0", "SDL_VIDEODRIVER=", "WAYLAND_DISPLAY=", "DISPLAY="}, "DEVICE_HEADLESS=1"},
        {{"DEVICE_HEADLESS=0", "SDL_VIDEODRIVER=", "WAYLAND_DISPLAY=", "DISPLAY="}, "xvfb-run"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.settings.back());
        RunResult r = Run(c.settings);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}

// How a run ends: the program's own code, unless it says success while something failed.
TEST_F(HostRun, EndOfRun) {
    std::string missing = (Dir() / "no-such-folder" / "x.png").string();
    static const struct {
        std::string script;
        const char* refuseClose;
        int exitCode;
        std::string message;
    } kCases[] = {
        {"", "0", 40, ""},
        {"tap 20 110\nwait 1000\n", "0", 41, ""},
        {"key a\nshot " + missing + "\nkey b\n",
         "0", 40, ":2: cannot write the screenshot " + missing},
        {"key SoftRight\ntype abc\n", "0", 40, ":2: the program ended before this line"},
        {"tap 20 110\n", "1", 3, "the program did not close after 20 requests"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        RunResult r = RunScript(c.script, {std::string("DEMO_REFUSE_CLOSE=") + c.refuseClose});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
        if (c.message.empty())
            EXPECT_EQ(r.errors, "");
        else
            EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}

// The X window carries the program's main window title.
TEST_F(HostRun, WindowTitleIsTheMainWindowsUnderXvfb) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0 || system("command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xwininfo is not installed: the window's title is not checked";
    // The tree is read until the title shows, as long as the program runs: a busy machine may take
    // seconds to open the window.
    WriteFile(Dir() / "run.txt", "wait 3000\n");
    WriteFile(Dir() / "look.sh",
              "\"$1\" & pid=$!\n"
              "while kill -0 $pid 2>/dev/null; do\n"
              "  xwininfo -root -tree > \"$2\"; grep -q '\"ticks=' \"$2\" && break; sleep 0.1\n"
              "done\n"
              "wait $pid\n");
    std::string command = "DEVICE_SCRIPT='" + (Dir() / "run.txt").string() + "' " NOMVA_XVFB_RUN " sh '" +
                          (Dir() / "look.sh").string() + "' '" + NOMVA_HOST_DEMO + "' '" +
                          (Dir() / "tree.txt").string() + "' 2>'" + (Dir() / "stderr.txt").string() + "'";
    // The demo ends with 40 + taps; what the server and the demo said tells why it did not.
    EXPECT_EQ(system(command.c_str()), 40 << 8) << ReadFile(Dir() / "stderr.txt");
    std::string tree = ReadFile(Dir() / "tree.txt");
    EXPECT_NE(tree.find("\"ticks="), std::string::npos) << tree;
    EXPECT_EQ(tree.find("\"Device\""), std::string::npos) << tree;
}

// The window host opens, draws and takes input; its screenshot is read back from the window.
TEST_F(HostRun, WindowHostDrawsUnderXvfb) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: the window host is not tried";
    WriteFile(Dir() / "run.txt", "type abc\ntap 20 110\nwait 250\nshot window.png\ndump window.txt\n");
    RunResult r = Run({"DEVICE_SCRIPT=" + (Dir() / "run.txt").string(), "DEVICE_SCALE=2"}, true);
    EXPECT_EQ(r.exitCode, 41) << r.errors;
    Picture shot(Dir() / "window.png");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(shot.Width(), 240);
    EXPECT_EQ(shot.Height(), 320);
    EXPECT_EQ(shot.At(12, 102), kPadTapped);
    EXPECT_GT(shot.DarkPixelsIn(11, 41, 229, 69), 10);
    // The clock follows real time here: at least two ticks of the 100 ms timer in the wait.
    std::string frame = Lines(ReadFile(Dir() / "window.txt")).at(0);
    size_t at = frame.find("text=\"ticks=");
    ASSERT_NE(at, std::string::npos) << frame;
    EXPECT_GE(atoi(frame.c_str() + at + 12), 2) << frame;
}

// The lock that has X tests run one at a time is the script's alone: a process that a run leaves
// behind (a server that would not end, say) does not hold up the next run.
TEST_F(HostRun, XTestLockIsNotKeptByWhatARunLeavesBehind) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0 || system("command -v flock >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or flock is not installed: the lock is not tried";
    const std::string leftPid = (Dir() / "left.pid").string();
    std::string command = NOMVA_XVFB_RUN " sh -c 'sleep 300 >/dev/null 2>&1 & echo $! > \"$0\"' '" + leftPid + "'";
    ASSERT_EQ(system(command.c_str()), 0);
    const pid_t left = atoi(ReadFile(leftPid).c_str());
    ASSERT_GT(left, 0);
    ASSERT_EQ(kill(left, 0), 0) << "the process left behind has ended already";
    // Other runs on the machine may hold the lock for a while: a stuck one would hold it to the end.
    const int status = system("flock -w 120 /tmp/nomva-xvfb-run.lock true");
    kill(left, SIGKILL);
    EXPECT_EQ(status, 0) << "the lock is still held by the process the run left behind";
}

#ifdef NOMVA_HOST_FRAMEWORK_DEMO
// A second start of a program on the framework hands over to the running one before any window
// is made: the window host opens its window only once there is something to show. (SDL's dummy
// screen: the trace tells when the window is made.)
TEST_F(HostRun, SecondStartHandsOverBeforeAnyWindowIsMade) {
    // A private runtime folder of the test's own, with a short path: the socket's name must fit.
    char runtimeTemplate[] = "/tmp/host-single-XXXXXX";
    ASSERT_NE(mkdtemp(runtimeTemplate), nullptr);
    fs::path runtime = runtimeTemplate;
    auto settings = [&](const std::string& name, const std::string& script) {
        WriteFile(Dir() / (name + ".txt"), script);
        return std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "XDG_RUNTIME_DIR=" + runtime.string(),
                                        "DEVICE_SCRIPT=" + (Dir() / (name + ".txt")).string(),
                                        "DEVICE_TRACE=" + (Dir() / (name + "-trace.txt")).string()};
    };
    pid_t first = Start(settings("first", "dump ready.txt\nwait 3000\n"), false,
                        NOMVA_HOST_FRAMEWORK_DEMO, "first-err.txt");
    for (int i = 0; i < 1200 && !fs::exists(Dir() / "ready.txt"); ++i) usleep(50000);
    EXPECT_TRUE(fs::exists(Dir() / "ready.txt"));
    // Nothing for the second to do: should it start after all, it ends at once.
    RunResult second = Finish(Start(settings("second", "# nothing to do\n"), false, NOMVA_HOST_FRAMEWORK_DEMO,
                                    "second-err.txt"),
                              "second-err.txt");
    RunResult firstResult = Finish(first, "first-err.txt");

    std::string secondTrace = ReadFile(Dir() / "second-trace.txt");
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_NE(secondTrace.find("single instance: the running instance was brought to the front"),
              std::string::npos)
        << secondTrace;
    EXPECT_EQ(secondTrace.find("window host: window opened"), std::string::npos) << secondTrace;

    std::string firstTrace = ReadFile(Dir() / "first-trace.txt");
    EXPECT_EQ(firstResult.exitCode, 0) << firstResult.errors;
    EXPECT_NE(firstTrace.find("window host: window opened 480x640"), std::string::npos) << firstTrace;
    EXPECT_NE(firstTrace.find("single instance: brought to the front by a second start"),
              std::string::npos)
        << firstTrace;
    fs::remove_all(runtime);
}
#endif

#ifdef NOMVA_HOST_FOCUS_CLICK
// A click into the window while another window has the focus is a tap, like any other: the
// helper focuses a window of its own, then clicks into the demo's pad the way a window manager
// hands the focus over on a click, and presses the right soft key, which ends the demo with
// 40 + taps.
TEST_F(HostRun, ClickThatTakesTheFocusIsATapUnderXvfb) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: the click into an unfocused window is not tried";
    WriteFile(Dir() / "click.sh",
              "\"$1\" & pid=$!\n"
              "\"$2\" 'ticks=' 100 260 || kill $pid\n"
              "wait $pid\n");
    // The pad lies at 10,100 - 230,160 on the screen, twice that in the window.
    std::string command = "env -u DEVICE_HEADLESS -u DEVICE_SCRIPT DEVICE_SCALE=2 " NOMVA_XVFB_RUN " sh '" +
                          (Dir() / "click.sh").string() + "' '" + NOMVA_HOST_DEMO + "' '" +
                          NOMVA_HOST_FOCUS_CLICK + "' 2>'" + (Dir() / "stderr.txt").string() + "'";
    int status = system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 41) << ReadFile(Dir() / "stderr.txt");
}
#endif

}  // namespace
