// A small program on raw windows for the host tests: a frame that counts the ticks of a 100 ms
// timer in its title, an input box that shows typed characters (Back deletes one, Enter opens a
// modal box, the right soft key ends the program) and a pad that counts taps and follows drags.
// It ends with the exit code 40 + taps. DEMO_REFUSE_CLOSE=1 makes the frame ignore WM_CLOSE.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CoreHost.h"
#include "Host.h"
#include "Trace.h"
#include "User.h"

namespace {

constexpr int kEditId = 100;
constexpr int kPadId = 101;
constexpr COLORREF kPadIdle = RGB(200, 200, 200);
constexpr COLORREF kPadTapped = RGB(0, 160, 0);

// Shared by the window procedures: the box code disables `g_frame` and hands the focus back to
// `g_edit` once it closes.
HWND g_frame;
HWND g_edit;
int g_ticks;
// Read by the frame's WM_DESTROY for the exit code, so it counts every tap of the run; it never
// goes down.
int g_taps;
// Counted only while the pad holds the pointer capture, that is between a press and its release.
int g_moves;
// Stays at -1,-1 until the first release on the pad; afterwards it holds pad client coordinates.
POINT g_lastUp{-1, -1};
bool g_refuseClose;

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// The buffer has room for the terminator, then shrinks to the count copied, so the string ends
// without a nul: "box:" gets a buffer of 5 and ends with 4 characters.
std::u16string TextOf(HWND hwnd) {
    std::u16string text((size_t)GetWindowTextLength(hwnd) + 1, u'\0');
    text.resize((size_t)GetWindowText(hwnd, text.data(), (int)text.size()));
    return text;
}

// `lParam` carries a `std::string*` that collects the describe lines; each window appends one
// indented line of its own state.
void Describe(LPARAM lParam, const std::string& line) {
    *reinterpret_cast<std::string*>(lParam) += "  " + line + "\n";
}

// The modal box: its own loop, with the frame disabled, until it is closed.
LRESULT BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        // Control characters below 0x20, such as Enter's 0x0D, add nothing to the text.
        if (wParam >= 0x20) {
            std::u16string text = TextOf(hwnd) + (char16_t)wParam;
            SetWindowText(hwnd, text.c_str());
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillSolid(dc, r, RGB(255, 255, 160));
        std::u16string text = TextOf(hwnd);
        DrawText(dc, text.c_str(), (int)text.size(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Destroying the box makes `IsWindow(box)` false, which ends the loop in RunModalBox.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RunModalBox() {
    HWND box = CreateWindowEx(0, u"DemoBox", u"box:", WS_POPUP | WS_VISIBLE, 20, 200, 200, 60,
                              g_frame, nullptr, nullptr, nullptr);
    if (!box) return;
    // The frame is disabled while the box's own loop runs, so its children get no input until the
    // box is gone.
    EnableWindow(g_frame, FALSE);
    SetActiveWindow(box);
    SetFocus(box);
    PlatformTrace("demo: box opened");
    MSG msg;
    while (IsWindow(box)) {
        int r = GetMessage(&msg, nullptr, 0, 0);
        // On WM_QUIT the quit is posted again, so the loop in AfxProgramMain also ends, with the
        // same code; an error (-1) just leaves.
        if (r <= 0) {
            if (r == 0) PostQuitMessage((int)msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    PlatformTrace("demo: box closed");
    // The frame is enabled again before it is activated, and the focus goes back to the input box,
    // since the box had it.
    EnableWindow(g_frame, TRUE);
    SetActiveWindow(g_frame);
    SetFocus(g_edit);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_TBACK) {
            std::u16string text = TextOf(hwnd);
            // Removes one UTF-16 unit; empty text stays empty.
            if (!text.empty()) text.pop_back();
            SetWindowText(hwnd, text.c_str());
            InvalidateRect(hwnd, nullptr, TRUE);
        } else if (wParam == VK_RETURN) {
            // The whole modal loop runs inside this handler, so it returns only once the box has
            // closed.
            RunModalBox();
        } else if (wParam == VK_TSOFT2) {
            // Destroying the frame reaches its WM_DESTROY, which posts the quit with 40 + taps.
            DestroyWindow(g_frame);
        }
        return 0;
    case WM_CHAR:
        if (wParam >= 0x20) {
            std::u16string text = TextOf(hwnd) + (char16_t)wParam;
            SetWindowText(hwnd, text.c_str());
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillSolid(dc, r, RGB(255, 255, 255));
        std::u16string text = TextOf(hwnd);
        RECT inner{r.left + 3, r.top, r.right - 3, r.bottom};
        DrawText(dc, text.c_str(), (int)text.size(), &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_STANDIN_DESCRIBE:
        Describe(lParam, "chars=" + std::to_string(GetWindowTextLength(hwnd)));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT PadProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        ++g_taps;
        // The capture keeps moves and the release coming here even when the pointer leaves the
        // pad.
        SetCapture(hwnd);
        // Only the last digit is shown: 12 taps read "Taps: 2".
        std::u16string caption = u"Taps: " + std::u16string(1, (char16_t)(u'0' + g_taps % 10));
        SetWindowText(hwnd, caption.c_str());
        InvalidateRect(hwnd, nullptr, TRUE);
        PlatformTrace("demo: tap %d at %d,%d", g_taps, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) ++g_moves;
        return 0;
    case WM_LBUTTONUP:
        // With the capture held, the release may lie outside the pad, so these coordinates may be
        // negative.
        g_lastUp = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // Once any tap has happened the pad stays green, since `g_taps` only grows.
        FillSolid(dc, r, g_taps ? kPadTapped : kPadIdle);
        std::u16string text = TextOf(hwnd);
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, text.c_str(), (int)text.size(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_STANDIN_DESCRIBE:
        Describe(lParam, "moves=" + std::to_string(g_moves) + " up=" + std::to_string(g_lastUp.x) +
                             "," + std::to_string(g_lastUp.y));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER: {
        ++g_ticks;
        std::u16string title = u"ticks=";
        // The decimal digits are ASCII, so each widens to one UTF-16 unit: 12 ticks give
        // "ticks=12".
        for (char c : std::to_string(g_ticks)) title += (char16_t)c;
        SetWindowText(hwnd, title.c_str());
        return 0;
    }
    case WM_CLOSE:
        // With refusal on, WM_CLOSE is swallowed and the frame lives on.
        if (!g_refuseClose) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, 1);
        // Three taps end the program with 43.
        PostQuitMessage(40 + g_taps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void Register(const char16_t* name, WNDPROC proc) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    // Following the Win32 rule, a system colour index plus one stands for its brush; a failed
    // registration goes unchecked.
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

int AfxProgramMain() {
    const char* refuse = getenv("DEMO_REFUSE_CLOSE");
    // Only a value starting with '1' turns refusal on; unset, empty or "0" leave it off.
    g_refuseClose = refuse && refuse[0] == '1';
    Register(u"DemoFrame", FrameProc);
    Register(u"DemoEdit", EditProc);
    Register(u"DemoPad", PadProc);
    Register(u"DemoBox", BoxProc);

    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    g_frame = CreateWindowEx(0, u"DemoFrame", u"ticks=0", WS_POPUP | WS_VISIBLE, 0, 0, w, h,
                             nullptr, nullptr, nullptr, nullptr);
    g_edit = CreateWindowEx(0, u"DemoEdit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, w - 20,
                            30, g_frame, (HMENU)(uintptr_t)kEditId, nullptr, nullptr);
    CreateWindowEx(0, u"DemoPad", u"Taps: 0", WS_CHILD | WS_VISIBLE, 10, 100, w - 20, 60, g_frame,
                   (HMENU)(uintptr_t)kPadId, nullptr, nullptr);
    // Timer id 1, 100 ms, matching the KillTimer in WM_DESTROY.
    SetTimer(g_frame, 1, 100, nullptr);
    SetActiveWindow(g_frame);
    SetFocus(g_edit);

    MSG msg;
    int r;
    // GetMessage gives 0 on WM_QUIT and -1 on error; both stop the loop.
    while ((r = GetMessage(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // On a quit the code is the one given to PostQuitMessage; after an error it is 0.
    return r == 0 ? (int)msg.wParam : 0;
}
