/*
 * Sets up a fresh core screen for each test and registers the "Host" window class, whose procedure
 * logs every message into s_log and lets a per-window Reaction answer it first. Trace lines go to
 * s_trace, and ScriptWait is installed as a host hook, so any loop that waits for input runs the
 * next queued script step instead. SetUp must run before any helper is used, and TearDown removes
 * every global hook before the core shuts down. The remaining helpers pump messages, tap the
 * screen, read pixels and search the log and the trace.
 */
#include "ControlsTestSupport.h"

#include <algorithm>

std::vector<std::string> ControlsTest::s_trace;
std::map<HWND, Reaction> ControlsTest::s_reactions;
std::vector<MSG> ControlsTest::s_log;
std::deque<std::function<void()>> ControlsTest::s_script;

static void CollectTrace(const char* line, void*) { ControlsTest::s_trace.push_back(line); }

// Gives FALSE with an empty script, which tells the waiting loop the device is gone. The step is
// popped before it runs, so a loop that the step itself starts and that waits again gets the next
// step rather than this one a second time.
static BOOL ScriptWait(void*, DWORD) {
    auto& script = ControlsTest::s_script;
    if (script.empty()) return FALSE;
    std::function<void()> step = std::move(script.front());
    script.pop_front();
    step();
    return TRUE;
}

void ControlsTest::SetUp() {
    // The shared statics are emptied before anything is created, so nothing logged, scripted or
    // reacted to in an earlier test reaches this one.
    s_trace.clear();
    s_reactions.clear();
    s_log.clear();
    s_script.clear();
    ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
    ASSERT_TRUE(InitControlClasses());
    // A second call changes nothing.
    ASSERT_TRUE(InitControlClasses());
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = HostProc;
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = u"Host";
    ASSERT_NE(RegisterClass(&wc), 0);
    SetTraceSink(CollectTrace, nullptr);
    // Static, so the pointer handed to CoreSetHostHooks still points at live storage after SetUp
    // returns, until TearDown clears it.
    static CoreHostHooks hooks{ScriptWait, nullptr, nullptr, nullptr};
    CoreSetHostHooks(&hooks);
}

void ControlsTest::TearDown() {
    // Each global a test can set is cleared here, so the next test starts without a filter, a
    // template source or a script hook left over from this one.
    CoreSetHostHooks(nullptr);
    SetTraceSink(nullptr, nullptr);
    SetMessageFilter(nullptr);
    SetDialogTemplateSource(nullptr);
    CoreShutdown();
    s_reactions.clear();
    s_script.clear();
}

LRESULT ControlsTest::HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    s_log.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    auto it = s_reactions.find(hwnd);
    if (it != s_reactions.end()) {
        // The Reaction is copied out of the map before the call, so a reaction that erases or
        // replaces its own entry does not destroy the function while it runs.
        Reaction r = it->second;
        LRESULT result = 0;
        if (r(hwnd, message, wParam, lParam, result)) return result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND ControlsTest::MainWindow() {
    HWND hwnd = CreateWindowEx(0, u"Host", u"Main", WS_POPUP | WS_VISIBLE, 0, 0, kScreenW, kScreenH,
                               nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

HWND ControlsTest::HostChild(HWND parent, int x, int y, int w, int h, int id, DWORD style) {
    return CreateWindowEx(0, u"Host", u"", style, x, y, w, h, parent, (HMENU)(uintptr_t)id, nullptr, nullptr);
}

HWND ControlsTest::Control(const char16_t* cls, const char16_t* text, DWORD style, int x, int y, int w, int h,
                           HWND parent, int id) {
    HWND hwnd = CreateWindowEx(0, cls, text, style, x, y, w, h, parent, (HMENU)(uintptr_t)id, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

void ControlsTest::Pump() {
    MSG msg;
    // The guard caps the loop at 100000 messages, so a message that keeps reposting itself cannot
    // hang the test.
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void ControlsTest::PumpDialog(HWND dialog) {
    MSG msg;
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        // IsDialogMessage consumes the dialog keys (Tab, Enter, Escape, arrows) and returns
        // nonzero for them; only the other messages are translated and dispatched.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void ControlsTest::TapAt(int x, int y) {
    DevicePointer(WM_LBUTTONDOWN, x, y);
    DevicePointer(WM_LBUTTONUP, x, y);
}

POINT ControlsTest::ClientCentre(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The client rect always starts at 0,0, so halving right and bottom gives the centre, for
    // example 50,20 for a 100x40 client, before it is mapped to screen coordinates.
    POINT pt{rc.right / 2, rc.bottom / 2};
    ClientToScreen(hwnd, &pt);
    return pt;
}

uint32_t ControlsTest::Pixel(int x, int y) {
    GdiSurface* s = CoreGetScreen();
    return s->pixels[(size_t)y * s->width + x] & 0x00FFFFFF;
}

RECT ControlsTest::InkBox(const RECT& area, uint32_t back) {
    // The box starts inside out (left at area.right, top at area.bottom), so the first pixel that
    // differs sets all four edges through min and max. A single such pixel at 3,4 gives 3,4,4,5.
    // If no pixel differs, left stays at or beyond right and the box becomes all zeros.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Pixel(x, y) != back) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left >= box.right) box = RECT{0, 0, 0, 0};
    return box;
}

std::vector<MSG> ControlsTest::Logged(HWND hwnd, UINT message) const {
    std::vector<MSG> out;
    for (const MSG& m : s_log)
        if (m.hwnd == hwnd && m.message == message) out.push_back(m);
    return out;
}

bool ControlsTest::TraceHas(const std::string& line) const {
    return std::find(s_trace.begin(), s_trace.end(), line) != s_trace.end();
}
