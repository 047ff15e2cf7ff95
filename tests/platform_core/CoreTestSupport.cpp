/*
 * Holds the fixture's shared state, the message log, window names, per-window reactions and
 * ignored messages; SetUp resets all of it, starts the core on a 240 by 320 screen and registers
 * two classes served by RecordingProc. RecordingProc logs each message that is not ignored, lets
 * the window's reaction handle it, and otherwise falls back to DefWindowProc. Make records a name
 * for each window, which LogText and ExpectSequence use to print the log as name:MESSAGE lines.
 */
#include "CoreTestSupport.h"

#include <algorithm>
#include <sstream>

std::vector<LoggedMessage> CoreTest::s_log;
std::map<HWND, std::string> CoreTest::s_names;
std::map<HWND, Reaction> CoreTest::s_reactions;
std::vector<UINT> CoreTest::s_ignored;

// Unlisted messages come back as hex text in one static buffer, so the text holds only until the
// next unlisted message is named; WM_USER + 1 gives 0x0401.
const char* MessageName(UINT message) {
    switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_SETREDRAW: return "WM_SETREDRAW";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_GETTEXT: return "WM_GETTEXT";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_CANCELMODE: return "WM_CANCELMODE";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_NCLBUTTONDOWN: return "WM_NCLBUTTONDOWN";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_TIMER: return "WM_TIMER";
    case WM_VSCROLL: return "WM_VSCROLL";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_HOTKEY: return "WM_HOTKEY";
    default: break;
    }
    static char buf[32];
    snprintf(buf, sizeof buf, "0x%04X", message);
    return buf;
}

LRESULT CoreTest::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Ignored messages are only kept out of the log; they still reach the reaction and
    // DefWindowProc.
    if (std::find(s_ignored.begin(), s_ignored.end(), message) == s_ignored.end())
        s_log.push_back(LoggedMessage{hwnd, message, wParam, lParam});
    auto it = s_reactions.find(hwnd);
    if (it != s_reactions.end() && it->second) {
        // Copy: the reaction may replace itself.
        Reaction r = it->second;
        LRESULT result = 0;
        // A reaction that returns false, or an empty one, leaves the message to DefWindowProc.
        if (r(hwnd, message, wParam, lParam, result)) return result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void CoreTest::SetUp() {
    s_log.clear();
    s_names.clear();
    s_reactions.clear();
    s_ignored = {WM_GETTEXT};
    ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
    WNDCLASS wc{};
    // Rec gets double clicks and the window-colour brush, given as the system colour index plus
    // one; RecBare gets no class style and no brush, so its presses do not become double clicks.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = u"Rec";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = 0;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = u"RecBare";
    ASSERT_NE(RegisterClass(&wc), 0);
    CorePaintAll();
}

void CoreTest::TearDown() {
    // Reactions are cleared only after CoreShutdown, so windows torn down there still reach
    // theirs.
    CoreShutdown();
    s_reactions.clear();
}

HWND CoreTest::Make(const char* name, const char16_t* cls, DWORD style, int x, int y, int w, int h,
                    HWND parent, int id) {
    HWND hwnd = CreateWindowEx(0, cls, u"", style, x, y, w, h, parent,
                               (HMENU)(uintptr_t)id, nullptr, nullptr);
    if (hwnd) s_names[hwnd] = name;
    return hwnd;
}

HWND CoreTest::Child(const char* name, HWND parent, int x, int y, int w, int h, DWORD style, int id) {
    return Make(name, u"Rec", style, x, y, w, h, parent, id);
}

HWND CoreTest::TopLevel(const char* name, DWORD style, HWND owner, int x, int y, int w, int h) {
    return Make(name, u"Rec", style, x, y, w, h, owner);
}

void CoreTest::Pump() {
    MSG msg;
    // The guard stops the loop after 100000 messages, so a handler that keeps posting cannot hang
    // the test; TranslateMessage runs before dispatch so that key downs yield their WM_CHAR.
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

std::string CoreTest::LogText(const std::vector<LoggedMessage>& log) const {
    std::ostringstream out;
    for (const LoggedMessage& m : log) {
        auto it = s_names.find(m.hwnd);
        out << (it != s_names.end() ? it->second : std::string("?")) << ":" << MessageName(m.message)
            << "(" << m.wParam << ") ";
    }
    return out.str();
}

void CoreTest::ExpectSequence(const std::vector<Expect>& expected, const char* what) {
    std::vector<std::string> want, got;
    for (const Expect& e : expected) {
        std::string line = std::string(e.window) + ":" + MessageName(e.message);
        want.push_back(line);
    }
    size_t i = 0;
    bool paramsOk = true;
    std::string paramNote;
    for (const LoggedMessage& m : s_log) {
        auto it = s_names.find(m.hwnd);
        std::string line = (it != s_names.end() ? it->second : std::string("?")) + ":" + MessageName(m.message);
        got.push_back(line);
        // Log entry i is lined up with expected line i; a wParam is checked only where that line
        // matches, so a wrong name or message shows in the sequence diff and not as a parameter
        // note.
        if (i < expected.size() && expected[i].checkWParam && line == want[i] &&
            expected[i].wParam != m.wParam) {
            paramsOk = false;
            paramNote += line + " wParam " + std::to_string(m.wParam) + " expected " +
                         std::to_string(expected[i].wParam) + "; ";
        }
        ++i;
    }
    // The whole log is compared, so every message that is not ignored since the last clear must
    // appear in the table.
    EXPECT_EQ(want, got) << what << "\n  log: " << LogText(s_log);
    EXPECT_TRUE(paramsOk) << what << ": " << paramNote;
}

std::vector<LoggedMessage> CoreTest::Logged(UINT message) const {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : s_log)
        if (m.message == message) out.push_back(m);
    return out;
}

uint32_t CoreTest::Pixel(int x, int y) const {
    GdiSurface* s = CoreGetScreen();
    // Row-major: on the 240-wide screen (10, 2) is index 490; the top byte is masked off.
    return s->pixels[(size_t)y * s->width + x] & 0x00FFFFFF;
}
