#include "TitleStrip.h"

#include <algorithm>
#include <string>

#include "../core/CoreHost.h"
#include "../core/Trace.h"
#include "ShellInternal.h"

namespace {

HWND strip = nullptr;
std::u16string shown;

std::u16string ActiveTitle() {
    HWND active = GetActiveWindow();
    if (!active) return u"";
    int n = GetWindowTextLength(active);
    std::u16string text(n + 1, u'\0');
    n = GetWindowText(active, text.data(), n + 1);
    text.resize(n > 0 ? n : 0);
    return text;
}

LRESULT StripProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, ShellDarkBrush());
        shown = ActiveTitle();
        HGDIOBJ oldFont = SelectObject(dc, ShellLabelFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT text = rc;
        InflateRect(&text, -6, 0);
        DrawText(dc, shown.c_str(), (int)shown.size(), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_STANDIN_DESCRIBE:
        if (lParam) *(std::string*)lParam += "  title \"" + TraceText(ActiveTitle().c_str()) + "\"\n";
        return 0;
    case WM_NCDESTROY:
        if (hwnd == strip) {
            // Without the strip the band goes back to the programs' windows.
            strip = nullptr;
            SetActivationHook(nullptr);
            CoreSetReservedTop(0);
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Called in the middle of activation: only marks the strip, so that no message reaches the
// program's windows from here; the title is read when the strip paints.
void OnActivationChange(HWND) {
    if (HWND hwnd = TitleStripWindow()) InvalidateRect(hwnd, nullptr, FALSE);
}

bool IsStrip(HWND hwnd) {
    char16_t name[16];
    int n = hwnd ? GetClassName(hwnd, name, 16) : 0;
    return n > 0 && std::u16string(name, n) == TITLESTRIP_CLASS;
}

}  // namespace

int TitleStripHeight() { return (20 * GdiGetScreenDpi() + 48) / 96; }

HWND TitleStripWindow() {
    // A shut-down window system takes the strip with it without a message.
    if (strip && !IsStrip(strip)) strip = nullptr;
    return strip;
}

HWND TitleStripCreate() {
    if (HWND existing = TitleStripWindow()) return existing;
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, TITLESTRIP_CLASS, &wc)) {
        wc.lpfnWndProc = StripProc;
        wc.lpszClassName = TITLESTRIP_CLASS;
        if (!RegisterClass(&wc)) return nullptr;
    }
    shown.clear();
    int height = std::min(TitleStripHeight(), GetSystemMetrics(SM_CYSCREEN));
    strip = CreateWindowEx(WS_EX_NOACTIVATE, TITLESTRIP_CLASS, u"", WS_POPUP, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), height, nullptr, nullptr, nullptr,
                           nullptr);
    if (!strip) return nullptr;
    // The band is the strip's own: windows placed by default, and programs that size themselves
    // to the desktop window, start below it.
    CoreSetReservedTop(height);
    SetActivationHook(OnActivationChange);
    ShowWindow(strip, SW_SHOWNOACTIVATE);
    return strip;
}

void TitleStripRefresh() {
    HWND hwnd = TitleStripWindow();
    if (hwnd && ActiveTitle() != shown) InvalidateRect(hwnd, nullptr, FALSE);
}
