#include "ShellHelpers.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../core/CoreHost.h"
#include "../core/Trace.h"
#include "ShellInternal.h"
#include "../gdi/PlatformText.h"
#include "TitleStrip.h"

extern char** environ;

namespace {

HTMLVIEWREGISTERPROC htmlViewRegistrar = nullptr;

std::string HandleText(const void* handle) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%#lx", (unsigned long)(uintptr_t)handle);
    return buffer;
}

std::string ClassOf(HWND hwnd) {
    char16_t name[64];
    int n = hwnd ? GetClassName(hwnd, name, 64) : 0;
    return n > 0 ? TraceText(std::u16string(name, n).c_str()) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Web addresses

bool StartsWithNoCase(const std::u16string& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = c - u'A' + u'a';
        if (c != (char16_t)prefix[i]) return false;
    }
    return true;
}

// Only http and https, with something after the scheme, and nothing but printable ASCII: no
// spaces or controls that could split or disguise the address.
const char* UrlProblem(const std::u16string& url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://")) schemeLength = 7;
    else if (StartsWithNoCase(url, "https://")) schemeLength = 8;
    else return "not an http or https address";
    if (url.size() == schemeLength) return "no host";
    if (url.size() > (size_t)kShellMaxUrlLength) return "too long";
    for (char16_t c : url)
        if (c <= 0x20 || c >= 0x7F) return "characters outside printable ASCII";
    return nullptr;
}

bool IsVerbOpen(LPCWSTR verb) {
    if (!verb) return true;  // no verb means the default one, open
    std::u16string v(verb);
    return v.size() == 4 && StartsWithNoCase(v, "open");
}

// xdg-open on the search path, as posix_spawnp would find it.
bool BrowserLauncherAvailable() {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        std::string file = dir;
        file += "/xdg-open";
        struct stat st;
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// Launchers started earlier that have ended are collected, so none lingers as a zombie.
void ReapChildren() {
    auto& list = Children();
    for (size_t i = 0; i < list.size();) {
        int status = 0;
        pid_t r = waitpid(list[i], &status, WNOHANG);
        if (r == list[i] || r < 0) list.erase(list.begin() + i);
        else ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// The wait indicator

int waitDepth = 0;
HWND waitWindow = nullptr;
HCURSOR cursorBeforeWait = nullptr;
constexpr char16_t kWaitClass[] = u"WaitIndicator";

LRESULT WaitProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;
    // However it goes (the end of a run takes every window), its handle is not kept.
    if (message == WM_NCDESTROY && hwnd == waitWindow) waitWindow = nullptr;
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, ShellDarkBrush());
    // An hourglass: two triangles meeting in the middle.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int w = rc.right, h = rc.bottom;
    POINT glass[] = {{w / 4, h / 5},         {3 * w / 4, h / 5}, {w / 2 + 1, h / 2},
                     {3 * w / 4, 4 * h / 5}, {w / 4, 4 * h / 5}, {w / 2 - 1, h / 2},
                     {w / 4, h / 5}};
    Polyline(dc, glass, 7);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    EndPaint(hwnd, &ps);
    return 0;
}

// The sign is made where it shows, in the middle of the screen as it is now (turned or not),
// and goes when the cursor changes.
void ShowSign() {
    if (waitWindow) return;
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, kWaitClass, &wc)) {
        wc.lpfnWndProc = WaitProc;
        wc.lpszClassName = kWaitClass;
        RegisterClass(&wc);
    }
    int size = (24 * GdiGetScreenDpi() + 48) / 96;
    waitWindow = CreateWindowEx(WS_EX_NOACTIVATE, kWaitClass, u"", WS_POPUP,
                                (GetSystemMetrics(SM_CXSCREEN) - size) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - size) / 2, size, size, nullptr,
                                nullptr, nullptr, nullptr);
    if (!waitWindow) return;
    ShowWindow(waitWindow, SW_SHOWNOACTIVATE);
    // Painted and shown now: the program is busy and runs no loop until it is done.
    UpdateWindow(waitWindow);
    CorePresentScreen();
}

void HideSign() {
    if (waitWindow) DestroyWindow(waitWindow);
    waitWindow = nullptr;
}

void FollowCursor(HCURSOR cursor) {
    if (cursor == LoadCursor(nullptr, IDC_WAIT)) ShowSign();
    else HideSign();
}

}  // namespace

// Ordinal 9.
BOOL ShellInitExtraControls() {
    PlatformTrace("shell init extra controls");
    TitleStripCreate();
    return TRUE;
}

// Ordinal 21.
BOOL ShellNotifyFocus(HWND hwnd, DWORD mode) {
    PlatformTrace("shell focus %s %s mode %u", HandleText(hwnd).c_str(), ClassOf(hwnd).c_str(),
                  (unsigned)mode);
    return IsWindow(hwnd);
}

// Ordinal 75.
HBITMAP ShellLoadPicture(LPCWSTR path) {
    std::string utf8 = PlatformUtf16ToUtf8(path);
    // No path is the loader's ERROR_INVALID_PARAMETER.
    HBITMAP bitmap = GdiLoadPicture(utf8.c_str());
    BITMAP info{};
    if (bitmap && GetObject(bitmap, sizeof info, &info)) {
        PlatformTrace("shell load picture \"%s\": %dx%d", utf8.c_str(), (int)info.bmWidth,
                      (int)info.bmHeight);
    } else {
        PlatformTrace("shell load picture \"%s\": none (error %u)", utf8.c_str(), (unsigned)GetLastError());
    }
    return bitmap;
}

// Ordinal 97.
BOOL ShellSendBackToFocusWindow(UINT message, WPARAM, LPARAM lParam) {
    HWND focus = GetFocus();
    if (message != WM_HOTKEY || HIWORD(lParam) != VK_TBACK || !focus) {
        PlatformTrace("shell back to focus window: nothing to hand on");
        return FALSE;
    }
    PlatformTrace("shell back to focus window %s %s", HandleText(focus).c_str(),
                  ClassOf(focus).c_str());
    // A Back space press as the keyboard would make it: one character goes.
    SendMessage(focus, WM_KEYDOWN, VK_BACK, 1);
    if (IsWindow(focus)) SendMessage(focus, WM_CHAR, VK_BACK, 1);
    if (IsWindow(focus)) SendMessage(focus, WM_KEYUP, VK_BACK, 1 | (3L << 30));
    return TRUE;
}

// Ordinal 183.
void ShellNavigateBack() { PlatformTrace("shell navigate back"); }

void SetHtmlViewRegistrar(HTMLVIEWREGISTERPROC registrar) { htmlViewRegistrar = registrar; }

// The HTML view library's ordinal 1.
BOOL InitHtmlViewControl(HINSTANCE instance) {
    PlatformTrace("shell init html view control%s", htmlViewRegistrar ? "" : ": no html view");
    return htmlViewRegistrar ? htmlViewRegistrar(instance) : TRUE;
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
    ReapChildren();
    if (!info) return FALSE;
    if (info->cbSize != SHELLEXECUTEINFO_SIZE_32 && info->cbSize != sizeof(SHELLEXECUTEINFO)) {
        PlatformTrace("shell execute refused: structure size %u", (unsigned)info->cbSize);
        return FALSE;
    }
    std::u16string file = info->lpFile ? info->lpFile : u"";
    // The address is traced only once it is known to be harmless printable text.
    if (!IsVerbOpen(info->lpVerb)) {
        PlatformTrace("shell execute refused: verb \"%s\"", TraceText(info->lpVerb).c_str());
        return FALSE;
    }
    if (const char* problem = UrlProblem(file)) {
        PlatformTrace("shell execute refused: %s", problem);
        return FALSE;
    }
    std::string url = PlatformUtf16ToUtf8(file.c_str());
    const char* headless = getenv("DEVICE_HEADLESS");
    if ((headless && std::strcmp(headless, "1") == 0) || !BrowserLauncherAvailable()) {
        PlatformTrace("shell execute open \"%s\": recorded, no browser", url.c_str());
        return TRUE;
    }
    // An argument vector, never a command line: the address is one argument whatever it holds.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), url.data(), nullptr};
    // The launcher and the browser it starts get none of the program's files, its
    // single-instance lock included: they may outlive the program.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        PlatformTrace("shell execute open \"%s\": not started (%s)", url.c_str(), strerror(rc));
        return FALSE;
    }
    Children().push_back(pid);
    PlatformTrace("shell execute open \"%s\": started", url.c_str());
    return TRUE;
}

void ShellBeginWaitCursor() {
    if (waitDepth++ > 0) return;
    PlatformTrace("wait cursor on");
    // The sign follows the cursor from here on: whatever sets another cursor (a message box)
    // takes it away, and setting the wait cursor again brings it back.
    SetCursorHook(&FollowCursor);
    cursorBeforeWait = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Already the wait cursor (set without the shell): the hook was not called.
    FollowCursor(GetCursor());
}

void ShellEndWaitCursor() {
    if (waitDepth <= 0 || --waitDepth > 0) return;
    SetCursor(cursorBeforeWait);
    FollowCursor(GetCursor());
    PlatformTrace("wait cursor off");
}

BOOL ShellIsWaitCursorShown() { return waitWindow != nullptr; }
