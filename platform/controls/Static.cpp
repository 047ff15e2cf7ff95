// The static control.
#include "Static.h"

#include <string>

#include "ControlText.h"
#include "Dialog.h"

// The window's extra bytes hold the font set by WM_SETFONT.
static constexpr int kFontSlot = kControlFontSlot;

// Turns the SS_TYPEMASK alignment into DrawText flags; any type not listed, SS_LEFT among them,
// gives left-aligned wrapping text.
static UINT TextFormat(DWORD style) {
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: return DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT: return DT_RIGHT | DT_WORDBREAK;
    case SS_LEFTNOWORDWRAP: return DT_LEFT | DT_SINGLELINE;
    default: return DT_LEFT | DT_WORDBREAK;
    }
}

static void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    HFONT font = (HFONT)GetWindowLongPtr(hwnd, kFontSlot);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    // The parent picks the background and the DC's colours and mode; 0 means the defaults.
    HWND parent = GetParent(hwnd);
    HBRUSH brush = parent ? (HBRUSH)SendMessage(parent, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)hwnd)
                          : nullptr;
    // When the parent returns no brush, or there is no parent, DefWindowProc's answer supplies the
    // default brush and DC colours.
    if (!brush) brush = (HBRUSH)DefWindowProc(hwnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The parent's handler runs its own code, so the window is checked to still exist before its
    // text and style are read.
    if (IsWindow(hwnd)) {
        FillRect(dc, &rc, brush);
        int length = GetWindowTextLength(hwnd);
        if (length > 0) {
            // One extra unit for the terminator GetWindowText writes; DrawText gets `length`, so
            // the null is not drawn.
            std::u16string text((size_t)length + 1, u'\0');
            GetWindowText(hwnd, text.data(), length + 1);
            DWORD style = (DWORD)GetWindowLong(hwnd, GWL_STYLE);
            UINT format = TextFormat(style) | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
            DrawText(dc, text.c_str(), length, &rc, format);
        }
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

static LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT handled = 0;
    // Font and text messages are answered by HandleControlFontAndText when it returns true, with
    // its result in `handled`.
    if (HandleControlFontAndText(hwnd, message, wParam, lParam, &handled)) return handled;
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    // The background is painted with the text, in the parent's brush.
    case WM_ERASEBKGND: return 1;
    // Repainted when it is enabled or disabled, as the parent's colours may depend on that state.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

BOOL RegisterStaticClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, WC_STATIC, &existing)) return TRUE;
    WNDCLASS wc{};
    // Wrapping and alignment depend on the width, so any resize repaints the whole control.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StaticProc;
    // One LONG_PTR of extra bytes: the font slot.
    wc.cbWndExtra = (int)sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_STATIC;
    return RegisterClass(&wc) != 0;
}
