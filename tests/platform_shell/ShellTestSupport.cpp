/*
 * Sets up and tears down the shell test fixture. SetUp clears the shared recordings, starts a
 * fresh core screen, registers the string, menu and bar tables below and the "Owner" window class,
 * then starts collecting trace lines. Windows of that class send every message through OwnerProc,
 * which records it in s_received for Got and Commands to filter and runs s_onInitMenu when a popup
 * is about to open. TearDown detaches the trace sink and host hooks before shutting the core down
 * and unregistering the resources.
 */
#include "ShellTestSupport.h"

#include "../../platform/res/Resources.h"

// These are static so the free functions OwnerProc and CollectTrace can reach them; SetUp empties
// them for each test.
std::vector<Received> ShellTest::s_received;
std::vector<std::string> ShellTest::s_trace;
std::function<void(HWND, HMENU)> ShellTest::s_onInitMenu;

namespace {

// The four entries here must match stringCount in SetUp.
const ResourceString kStrings[] = {
    {5001, u"SoftKey1"}, {5002, u"Menu"}, {5174, u"Done"}, {5181, u"SoftKey2"},
};

// Ten entries counting the three separators, which is the count kMainMenu gives for this popup.
const ResourceMenuItem kMainPopup[] = {
    {u"&Varlo -> English", kCmdVarlo, MF_STRING, nullptr, 0},
    {u"&English -> Varlo", kCmdEnglish, MF_STRING, nullptr, 0},
    {u"&Recommend", kCmdRecommend, MF_STRING, nullptr, 0},
    {u"Res&taurants", kCmdRestaurants, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"Select &City", kCmdCity, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"&About...", kCmdAbout, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"&Quit", kCmdQuit, MF_STRING, nullptr, 0},
};
const ResourceMenuItem kMainMenu[] = {{u"Menu", 0, MF_POPUP, kMainPopup, 10}};
const ResourceMenuItem kDoneMenu[] = {{u"Done", 403, MF_STRING, nullptr, 0}};
const ResourceMenuItem kAboutMenu[] = {{u"SoftKey1", 401, MF_STRING, nullptr, 0},
                                       {u"SoftKey2", 406, MF_STRING, nullptr, 0}};
// Each entry pairs a menu id with its item table and that table's length; menuCount in SetUp is 3.
const ResourceMenu kMenus[] = {{128, kMainMenu, 1}, {130, kDoneMenu, 1}, {132, kAboutMenu, 2}};

const WORD kMainWords[] = {128, 2, 0xFFFE, 401, 4, 0x10, 5001, 0, 0xFFFF,
                           0xFFFE, 402, 4, 0x18, 5002, 0, 0};
const WORD kDoneWords[] = {130, 1, 0xFFFE, 403, 4, 0x10, 5174, 0, 0xFFFF};
const WORD kAboutWords[] = {132, 2, 0xFFFE, 401, 4, 0x10, 5001, 0, 0xFFFF,
                            0xFFFE, 406, 4, 0x10, 5181, 0, 0xFFFF};
const WORD kNoButtons[] = {128, 0};
const WORD kThreeButtons[] = {128, 3, 0xFFFE, 401, 4, 0x10, 5001, 0, 0xFFFF,
                              0xFFFE, 402, 4, 0x10, 5001, 0, 0xFFFF,
                              0xFFFE, 403, 4, 0x10, 5001, 0, 0xFFFF};
const WORD kTruncated[] = {128, 2, 0xFFFE, 401, 4, 0x10, 5001, 0, 0xFFFF, 0xFFFE, 402};
const WORD kNoLabel[] = {128, 1, 0xFFFE, 401, 4, 0x10, 4999, 0, 0xFFFF};
const WORD kBadSubMenu[] = {128, 1, 0xFFFE, 402, 4, 0x18, 5002, 0, 3};
const WORD kNoMenu[] = {999, 1, 0xFFFE, 401, 4, 0x10, 5001, 0, 0xFFFF};

// The third field is each table's WORD count and must equal the array's length, for example 16 for
// kMainWords and 11 for kTruncated.
const ResourceRcData kRcData[] = {
    {kBarMain, kMainWords, 16},          {kBarDone, kDoneWords, 9},
    {kBarAbout, kAboutWords, 16},        {kBarNoButtons, kNoButtons, 2},
    {kBarThreeButtons, kThreeButtons, 23}, {kBarTruncated, kTruncated, 11},
    {kBarNoLabel, kNoLabel, 9},          {kBarBadSubMenu, kBadSubMenu, 9},
    {kBarNoMenu, kNoMenu, 9},
};

// Text queries are not recorded, so reading a window's title adds nothing to s_received; every
// message still reaches DefWindowProc for default handling.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_GETTEXT && message != WM_GETTEXTLENGTH)
        ShellTest::s_received.push_back(Received{hwnd, message, wParam, lParam});
    // For WM_INITMENUPOPUP, wParam carries the menu handle that the hook receives.
    if (message == WM_INITMENUPOPUP && ShellTest::s_onInitMenu)
        ShellTest::s_onInitMenu(hwnd, (HMENU)wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The context pointer is ignored, since SetUp registers the sink with nullptr.
void CollectTrace(const char* line, void*) { ShellTest::s_trace.push_back(line); }

}  // namespace

void ShellTest::SetUp() {
    s_received.clear();
    s_trace.clear();
    s_onInitMenu = nullptr;
    // An ASSERT failure returns from SetUp at once, so nothing after it is registered.
    ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
    // The counts must match the arrays above; a larger count would read past their ends.
    ResourceTables tables{};
    tables.strings = kStrings;
    tables.stringCount = 4;
    tables.menus = kMenus;
    tables.menuCount = 3;
    tables.rcData = kRcData;
    tables.rcDataCount = 9;
    ASSERT_TRUE(RegisterResources(tables));
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    // COLOR_WINDOW + 1 follows the Win32 convention for giving a system colour as a class brush.
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = u"Owner";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The sink is attached last, so only trace lines from the test body are collected.
    SetTraceSink(CollectTrace, nullptr);
}

void ShellTest::TearDown() {
    SetTraceSink(nullptr, nullptr);
    CoreSetHostHooks(nullptr);
    CoreShutdown();
    UnregisterResources();
    s_onInitMenu = nullptr;
}

// The window starts at y 20 below the title strip and is kScreenH - 20 - MenuBarHeight() tall, so
// its bottom edge meets the top of the bar.
HWND ShellTest::Owner(const char16_t* title, HWND owner) {
    int top = 20;
    HWND hwnd = CreateWindowEx(0, u"Owner", title, WS_POPUP, 0, top, kScreenW,
                               kScreenH - top - MenuBarHeight(), owner, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    return hwnd;
}

HWND ShellTest::Bar(HWND owner, UINT resource, bool overrideBack) {
    HWND bar = MenuBarCreate(owner, WS_CHILD | WS_VISIBLE, AFX_IDW_TOOLBAR);
    // Returns nullptr when either the bar cannot be created or the resource cannot be inserted
    // into it.
    if (!bar || !MenuBarInsertMenuBar(bar, resource)) return nullptr;
    if (overrideBack) SendMessage(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00030003);
    return bar;
}

void ShellTest::Pump() {
    MSG msg;
    // The guard caps the loop at 100000 messages, so a window that keeps posting cannot hang the
    // test.
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Matches are returned in the order they were recorded.
std::vector<Received> ShellTest::Got(HWND hwnd, UINT message) const {
    std::vector<Received> out;
    for (const Received& r : s_received)
        if (r.hwnd == hwnd && r.message == message) out.push_back(r);
    return out;
}

std::vector<UINT> ShellTest::Commands(HWND hwnd) const {
    std::vector<UINT> out;
    // The command id is the low word of wParam.
    for (const Received& r : Got(hwnd, WM_COMMAND)) out.push_back(LOWORD(r.wParam));
    return out;
}

bool ShellTest::TraceHas(const std::string& text) const {
    for (const std::string& line : s_trace)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string ShellTest::TraceText() const {
    std::string out;
    // Every line ends with a newline, including the last.
    for (const std::string& line : s_trace) out += line + "\n";
    return out;
}

std::string ShellTest::Describe(HWND hwnd) const {
    std::string out;
    // The window writes into `out` through the pointer in lParam; if it does not handle the
    // message, the string stays empty.
    SendMessage(hwnd, WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
    return out;
}

// Pixels are read row-major using the surface width, and the top byte is masked off to give
// 0x00RRGGBB.
uint32_t ShellTest::Pixel(int x, int y) const {
    GdiSurface* s = CoreGetScreen();
    return s->pixels[y * s->width + x] & 0xFFFFFF;
}
