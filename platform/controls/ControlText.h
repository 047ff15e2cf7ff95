// The font and text messages that the static and the button answer alike: the font lives in
// window long 0, and a new text, or a new font with redraw asked for, repaints the control.
#pragma once

#include "../core/User.h"

constexpr int kControlFontSlot = 0;

// TRUE when `message` is one of them; its result is then in *result.
inline BOOL HandleControlFontAndText(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_SETFONT:
        SetWindowLongPtr(hwnd, kControlFontSlot, (LONG_PTR)wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        *result = 0;
        return TRUE;
    case WM_GETFONT:
        *result = GetWindowLongPtr(hwnd, kControlFontSlot);
        return TRUE;
    case WM_SETTEXT:
        *result = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}
