#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../../platform/controls/MessageBox.h"
#include "../../platform/gdi/Picture.h"
#include "../../platform/shell/CommandBar.h"
#include "../../platform/shell/MenuBar.h"
#include "../../platform/shell/ShellHelpers.h"
#include "../../platform/shell/TitleStrip.h"
#include "ShellTestSupport.h"

namespace {

// A scratch folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/nomva-shell-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets an environment variable for the test's duration.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

using ShellHelpersTest = ShellTest;

SHELLEXECUTEINFO OpenRequest(const char16_t* url, DWORD cbSize = SHELLEXECUTEINFO_SIZE_32) {
    SHELLEXECUTEINFO info{};
    info.cbSize = cbSize;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = u"open";
    info.lpFile = url;
    info.nShow = 11;
    return info;
}

// A stand-in browser launcher on the search path that writes its arguments, one per line.
class FakeLauncher {
public:
    FakeLauncher() : path_("PATH", dir_.path().c_str()), headless_("DEVICE_HEADLESS", nullptr) {
        std::string script = dir_.path() + "/xdg-open";
        std::ofstream out(script);
        out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << Output()
            << ".tmp'\n"
            << "[ -n \"$WATCH_FD\" ] && [ -e /proc/self/fd/$WATCH_FD ] && echo > '" << dir_.path()
            << "/leaked'\n"
            << "/bin/mv '" << Output() << ".tmp' '" << Output() << "'\n";
        out.close();
        chmod(script.c_str(), 0755);
    }
    std::string Output() const { return dir_.path() + "/args"; }
    const std::string& Dir() const { return dir_.path(); }
    // The launcher runs on its own; wait for what it wrote.
    std::string WaitForArgs() const {
        for (int i = 0; i < 500 && !Exists(Output()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadFile(Output());
    }

private:
    ScratchDir dir_;
    EnvVar path_;
    EnvVar headless_;
};

TEST_F(ShellHelpersTest, ExecuteRefusesAnythingButAnHttpAddressToOpen) {
    FakeLauncher launcher;
    std::u16string tooLong = u"https://example.org/" + std::u16string(kShellMaxUrlLength, u'a');
    struct Case {
        const char* name;
        SHELLEXECUTEINFO info;
        const char* trace;
    } cases[] = {
        {"ftp", OpenRequest(u"ftp://example.org/"), "not an http or https address"},
        {"file", OpenRequest(u"file:///etc/passwd"), "not an http or https address"},
        {"program", OpenRequest(u"/usr/bin/xterm"), "not an http or https address"},
        {"option", OpenRequest(u"--help"), "not an http or https address"},
        {"scheme only", OpenRequest(u"https://"), "no host"},
        {"space", OpenRequest(u"http://example.org/a b"), "printable ASCII"},
        {"line break", OpenRequest(u"http://example.org/\nrm"), "printable ASCII"},
        {"non-ASCII", OpenRequest(u"http://ex\u00e4mple.org/"), "printable ASCII"},
        {"too long", OpenRequest(tooLong.c_str()), "too long"},
        {"empty", OpenRequest(nullptr), "not an http or https address"},
        {"size 0", OpenRequest(u"https://example.org/", 0), "structure size 0"},
        {"size 64", OpenRequest(u"https://example.org/", 64), "structure size 64"},
    };
    for (Case& c : cases) {
        s_trace.clear();
        EXPECT_FALSE(ShellExecuteEx(&c.info)) << c.name;
        ASSERT_EQ(s_trace.size(), 1u) << c.name;
        EXPECT_NE(s_trace[0].find("shell execute refused: "), std::string::npos) << c.name;
        EXPECT_NE(s_trace[0].find(c.trace), std::string::npos) << c.name << ": " << s_trace[0];
    }
    SHELLEXECUTEINFO print = OpenRequest(u"https://example.org/");
    print.lpVerb = u"print";
    EXPECT_FALSE(ShellExecuteEx(&print));
    EXPECT_FALSE(ShellExecuteEx(nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Exists(launcher.Output()));  // nothing was started
}

TEST_F(ShellHelpersTest, ExecuteStartsTheLauncherWithTheAddressAsOneArgument) {
    FakeLauncher launcher;
    // Characters a shell would act on stay inside the one argument.
    std::string url = "https://example.org/a;touch${IFS}" + launcher.Dir() +
                      "/injected&x=$(id)|`id`'\"";
    std::u16string url16(url.begin(), url.end());
    SHELLEXECUTEINFO info = OpenRequest(url16.c_str());
    // A file the program holds open (as its single-instance lock) must not reach the launcher.
    int held = open("/dev/null", O_RDONLY);
    ASSERT_GE(held, 3);
    EnvVar watch("WATCH_FD", std::to_string(held).c_str());
    EXPECT_TRUE(ShellExecuteEx(&info));
    EXPECT_EQ(launcher.WaitForArgs(), url + "\n");
    close(held);
    EXPECT_FALSE(Exists(launcher.Dir() + "/injected"));
    EXPECT_FALSE(Exists(launcher.Dir() + "/leaked"));
    EXPECT_TRUE(TraceHas("shell execute open \"" + url + "\": started"));

    // The structure's size on this platform is as good as the 32-bit one; no verb means open.
    unlink(launcher.Output().c_str());
    SHELLEXECUTEINFO native = OpenRequest(u"HTTP://Example.org/", sizeof(SHELLEXECUTEINFO));
    native.lpVerb = nullptr;
    EXPECT_TRUE(ShellExecuteEx(&native));
    EXPECT_EQ(launcher.WaitForArgs(), "HTTP://Example.org/\n");
}

TEST_F(ShellHelpersTest, ExecuteOnlyRecordsWhenHeadlessOrWithoutLauncher) {
    FakeLauncher launcher;
    SHELLEXECUTEINFO info = OpenRequest(u"http://example.org/menu");
    {
        EnvVar headless("DEVICE_HEADLESS", "1");
        EXPECT_TRUE(ShellExecuteEx(&info));
    }
    {
        ScratchDir empty;
        EnvVar path("PATH", empty.path().c_str());
        EXPECT_TRUE(ShellExecuteEx(&info));
    }
    EXPECT_EQ(s_trace, (std::vector<std::string>(
                           2, "shell execute open \"http://example.org/menu\": recorded, no browser")));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Exists(launcher.Output()));
}

TEST_F(ShellHelpersTest, LoadPictureDecodesTheFileIntoABitmap) {
    ScratchDir dir;
    std::vector<uint32_t> pixels(7 * 5, 0xFF336699u);
    std::string png = dir.path() + "/dish.png";
    ASSERT_TRUE(SavePng(png.c_str(), pixels.data(), 7, 5, 7));
    std::string text = dir.path() + "/notes.jpg";
    std::ofstream(text) << "not a picture";

    std::u16string png16(png.begin(), png.end());
    HBITMAP bitmap = ShellLoadPicture(png16.c_str());
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_TRUE(GetObject(bitmap, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 5);
    DeleteObject(bitmap);
    EXPECT_TRUE(TraceHas("shell load picture \"" + png + "\": 7x5"));

    // A failure says why, as the platform's loader does, and the trace tells it too.
    std::u16string text16(text.begin(), text.end());
    const struct {
        const char16_t* path;
        DWORD error;
    } failures[] = {
        {text16.c_str(), ERROR_BAD_FORMAT},
        {u"/no/such/dish.jpg", ERROR_FILE_NOT_FOUND},
        {u"", ERROR_INVALID_PARAMETER},
        {nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(&f - failures);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(ShellLoadPicture(f.path), nullptr);
        EXPECT_EQ(GetLastError(), f.error);
    }
    EXPECT_TRUE(TraceHas("shell load picture \"/no/such/dish.jpg\": none (error 2)"));
}

TEST_F(ShellHelpersTest, BackKeyIsHandedToTheFocusWindowAsOneBackSpace) {
    HWND frame = Owner(u"Frame");
    HWND box = CreateWindowEx(0, u"Owner", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, frame,
                              (HMENU)7, nullptr, nullptr);
    SetFocus(box);
    s_received.clear();
    LPARAM release = ((LPARAM)VK_TBACK << 16) | MOD_KEYUP;
    EXPECT_TRUE(ShellSendBackToFocusWindow(WM_HOTKEY, MENUBAR_BACK_HOTKEY_ID, release));
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Received& r : s_received)
        if (r.hwnd == box && r.message >= WM_KEYFIRST && r.message <= WM_KEYLAST)
            keys.push_back({r.message, r.wParam});
    EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{
                        {WM_KEYDOWN, VK_BACK}, {WM_CHAR, VK_BACK}, {WM_KEYUP, VK_BACK}}));
    EXPECT_TRUE(TraceHas("shell back to focus window"));

    // Anything but the Back key's message is not handed on.
    s_received.clear();
    EXPECT_FALSE(ShellSendBackToFocusWindow(WM_KEYDOWN, VK_BACK, 0));
    EXPECT_FALSE(ShellSendBackToFocusWindow(WM_HOTKEY, 1, (LPARAM)VK_RETURN << 16));
    EXPECT_TRUE(s_received.empty());
}

BOOL RegisterFakeHtmlView(HINSTANCE instance) { return instance == (HINSTANCE)0x40 ? 7 : FALSE; }

TEST_F(ShellHelpersTest, RecordedCalls) {
    HWND frame = Owner(u"Frame");
    EXPECT_TRUE(ShellInitExtraControls());
    EXPECT_TRUE(ShellNotifyFocus(frame, 2));
    ShellNavigateBack();
    EXPECT_TRUE(InitHtmlViewControl((HINSTANCE)0x40));  // no view module: nothing to register
    SetHtmlViewRegistrar(RegisterFakeHtmlView);
    EXPECT_EQ(InitHtmlViewControl((HINSTANCE)0x40), 7);
    SetHtmlViewRegistrar(nullptr);
    char focus[64];
    snprintf(focus, sizeof focus, "shell focus %#lx Owner mode 2", (unsigned long)(uintptr_t)frame);
    EXPECT_EQ(s_trace, (std::vector<std::string>{
                           "shell init extra controls", focus, "shell navigate back",
                           "shell init html view control: no html view",
                           "shell init html view control"}));
}

TEST_F(ShellHelpersTest, TitleStripShowsTheActiveWindowsTitle) {
    ShellInitExtraControls();
    HWND strip = TitleStripWindow();
    ASSERT_TRUE(strip);
    EXPECT_EQ(TitleStripCreate(), strip);
    RECT rc;
    GetWindowRect(strip, &rc);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.bottom, TitleStripHeight());
    auto whitePixels = [&] {
        CorePaintAll();
        int n = 0;
        for (int y = 0; y < TitleStripHeight(); ++y)
            for (int x = 0; x < kScreenW; ++x) n += Pixel(x, y) == 0xFFFFFF;
        return n;
    };
    EXPECT_EQ(whitePixels(), 0);  // nothing is active yet
    // No refresh is asked for: the strip follows activation and title changes by itself.
    HWND frame = Owner(u"Nomva - Varlo");
    int full = whitePixels();
    EXPECT_GT(full, 50);
    SetWindowText(frame, u"N");
    int shortTitle = whitePixels();
    EXPECT_GT(shortTitle, 5);
    EXPECT_LT(shortTitle, full / 3);
    std::string described;
    SendMessage(strip, WM_STANDIN_DESCRIBE, 0, (LPARAM)&described);
    EXPECT_EQ(described, "  title \"N\"\n");
    EXPECT_EQ(GetActiveWindow(), frame);  // the strip never takes the activation

    // A window on top takes the strip's title; when it goes, the frame's comes back.
    HWND box = Owner(u"About the guide", frame);
    EXPECT_GT(whitePixels(), full);
    DestroyWindow(box);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(whitePixels(), shortTitle);
    // With nothing active the strip is empty again.
    DestroyWindow(frame);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(whitePixels(), 0);
}

TEST_F(ShellHelpersTest, TitleStripKeepsItsBandFreeOfProgramWindows) {
    ShellInitExtraControls();
    int band = TitleStripHeight();
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(desk.top, band);
    EXPECT_EQ(desk.bottom, kScreenH);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenH);
    // A frame made at the default place and sized to the desktop less its bar, as programs do,
    // lies between the strip and the bar.
    HWND frame = CreateWindowEx(0, u"Owner", u"Frame", WS_POPUP, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                                nullptr, nullptr, nullptr, nullptr);
    HWND bar = MenuBarCreate(frame, WS_VISIBLE, 1);
    ASSERT_TRUE(bar);
    RECT barRect, frameRect;
    GetWindowRect(bar, &barRect);
    SetWindowPos(frame, nullptr, 0, 0, desk.right - desk.left,
                 (desk.bottom - desk.top) - (barRect.bottom - barRect.top), SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(frame, &frameRect);
    EXPECT_EQ(barRect.bottom, kScreenH);
    EXPECT_EQ(frameRect.top, band);
    EXPECT_EQ(frameRect.bottom, barRect.top);

    // The band goes with the strip.
    DestroyWindow(TitleStripWindow());
    EXPECT_EQ(TitleStripWindow(), nullptr);
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(desk.top, 0);
    DestroyWindow(frame);
}

TEST_F(ShellHelpersTest, WaitCursorNestsAndShowsWhileBusy) {
    Owner(u"Frame");
    HWND active = GetActiveWindow();
    // What the host shows: the screen at each present.
    struct Shown {
        std::vector<uint32_t> centres;
        static void Present(void* context) {
            GdiSurface* screen = CoreGetScreen();
            ((Shown*)context)->centres.push_back(
                screen->pixels[(size_t)(kScreenH / 2) * screen->width + kScreenW / 2 - 8] & 0xFFFFFFu);
        }
    } shown;
    CoreHostHooks hooks{nullptr, Shown::Present, nullptr, &shown};
    CoreSetHostHooks(&hooks);
    ShellBeginWaitCursor();
    CoreSetHostHooks(nullptr);
    EXPECT_EQ(shown.centres, std::vector<uint32_t>{0x242C3Cu});  // the sign reached the host
    ShellBeginWaitCursor();
    EXPECT_TRUE(ShellIsWaitCursorShown());
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    // Painted at once, in the middle of the screen, without a loop running.
    uint32_t centre = Pixel(kScreenW / 2 - 8, kScreenH / 2);
    EXPECT_EQ(centre, 0x242C3Cu);
    ShellEndWaitCursor();
    EXPECT_TRUE(ShellIsWaitCursorShown());
    ShellEndWaitCursor();
    EXPECT_FALSE(ShellIsWaitCursorShown());
    ShellEndWaitCursor();  // one End too many changes nothing
    EXPECT_FALSE(ShellIsWaitCursorShown());
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(GetActiveWindow(), active);
    CorePaintAll();
    EXPECT_EQ(Pixel(kScreenW / 2 - 8, kScreenH / 2), 0xFFFFFFu);
    EXPECT_EQ(s_trace, (std::vector<std::string>{"wait cursor on", "wait cursor off"}));
}

// The program waits under the framework's wait cursor, with the shell plugged in, and opens a
// message box on the way (the map whose picture cannot be read). The host answers the box; what it
// shows is recorded.
class WaitWithBoxTest : public ShellHelpersTest {
public:
    static constexpr uint32_t kSign = 0x242C3Cu;
    struct Host {
        std::function<void()> inBox;  // run once while the box waits for its answer
        std::vector<bool> presentedWithSign;
        static BOOL Wait(void* context, DWORD) {
            Host* h = (Host*)context;
            if (!FindWindow(WC_MESSAGEBOX, nullptr)) return FALSE;
            if (h->inBox) h->inBox();
            h->inBox = nullptr;
            DeviceKeyDown(VK_RETURN, u'\r');
            return TRUE;
        }
        static void Present(void* context) {
            ((Host*)context)->presentedWithSign.push_back(ShellIsWaitCursorShown());
        }
    } host;
    HWND frame = nullptr;

    void SetUp() override {
        ShellHelpersTest::SetUp();
        frame = Owner(u"Frame");
        CommandBarInstallShellHooks();
        hooks = CoreHostHooks{&Host::Wait, &Host::Present, nullptr, &host};
        CoreSetHostHooks(&hooks);
    }
    void TearDown() override {
        AfxSetShellHooks(nullptr);
        ShellHelpersTest::TearDown();
    }
    static HWND Sign() { return FindWindow(u"WaitIndicator", nullptr); }
    // The sign, painted, in the middle of the screen as it is now.
    void ExpectSignInTheMiddle() {
        HWND sign = Sign();
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(IsWindowVisible(sign));
        RECT r{};
        GetWindowRect(sign, &r);
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        EXPECT_EQ(r.left + r.right, w);
        EXPECT_EQ(r.top + r.bottom, h);
        EXPECT_EQ(Pixel(w / 2 - 8, h / 2), kSign);
    }
    void OpenBox() {
        EXPECT_EQ(MessageBox(frame, u"Can't open image - town.bmp!", u"Map", MB_ICONEXCLAMATION), IDOK);
    }

private:
    CoreHostHooks hooks{};
};

TEST_F(WaitWithBoxTest, BoxTakesTheSignAwayAndRestoreBringsItBackInTheMiddle) {
    SetCursor(nullptr);
    bool sawBox = false;
    {
        CWaitCursor wait;
        ExpectSignInTheMiddle();
        // While the box waits for the traveller, no sign, neither standing nor drawn; the screen
        // turns meanwhile.
        host.inBox = [&] {
            sawBox = true;
            EXPECT_FALSE(ShellIsWaitCursorShown());
            EXPECT_EQ(Sign(), nullptr);
            EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
            EXPECT_NE(Pixel(kScreenW / 2 - 8, kScreenH / 2), kSign);
            ASSERT_TRUE(CoreRotateScreen());
        };
        host.presentedWithSign.clear();
        OpenBox();
        ASSERT_TRUE(sawBox);
        EXPECT_FALSE(ShellIsWaitCursorShown());
        // The program goes on working: the sign again, painted and shown at once, in the middle
        // of the turned screen.
        wait.Restore();
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
        ExpectSignInTheMiddle();
        ASSERT_FALSE(host.presentedWithSign.empty());
        EXPECT_TRUE(host.presentedWithSign.back());
        // The command target's call does the same.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        EXPECT_FALSE(ShellIsWaitCursorShown());
        CCmdTarget target;
        target.RestoreWaitCursor();
        ExpectSignInTheMiddle();
    }
    // The end of the wait: the cursor as it was before, no sign, and nothing restored after.
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(Sign(), nullptr);
    CCmdTarget().RestoreWaitCursor();
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(Sign(), nullptr);
    EXPECT_EQ(s_trace.front(), "wait cursor on");
    EXPECT_EQ(s_trace.back(), "wait cursor off");
    EXPECT_EQ(std::count(s_trace.begin(), s_trace.end(), "wait cursor on"), 1);
}

// A wait that ends right after its box (nested, as the framework's scopes may be) shows no sign
// after the box: the screen is not shown with one, and the cursor is the one from before the wait.
TEST_F(WaitWithBoxTest, WaitEndingAfterItsBoxShowsNoSignAgain) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    {
        CWaitCursor outer;
        CWaitCursor inner;
        ExpectSignInTheMiddle();
        host.presentedWithSign.clear();
        OpenBox();
    }
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(Sign(), nullptr);
    EXPECT_EQ(std::count(host.presentedWithSign.begin(), host.presentedWithSign.end(), true), 0);
    CorePaintAll();
    EXPECT_NE(Pixel(kScreenW / 2 - 8, kScreenH / 2), kSign);
    EXPECT_EQ(s_trace,
              (std::vector<std::string>{"wait cursor on",
                                        "messagebox \"Map\" \"Can't open image - town.bmp!\" icon=exclamation",
                                        "messagebox answered OK", "wait cursor off"}));
}

}  // namespace
