// Small pieces that the controls share: their class registration, the parent's notifications
// and colours, a device context for measuring text in the control's font, and text quoted for the
// window dump.
#pragma once

#include <string>

#include "../core/CoreHost.h"
#include "../core/Trace.h"
#include "../core/User.h"

// Registers a control class whose state pointer lives in window long 0; TRUE when it is there
// already. FALSE when the window system is not running.
inline BOOL RegisterControlClass(LPCWSTR name, WNDPROC proc) {
    if (!CoreGetScreen()) return FALSE;
    WNDCLASS existing;
    if (GetClassInfo(nullptr, name, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = (int)sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

// The control's state object in window long 0: made on WM_NCCREATE (with its `hwnd` set, then
// `init(state, createStruct)`), deleted after the default processing of WM_NCDESTROY. Returns
// the state for the control's own handling; null when the message was answered here (before the
// state exists, and WM_NCDESTROY), with the answer in *result.
template <class State, class Init>
State* ControlState(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, Init init) {
    State* state = (State*)GetWindowLongPtr(hwnd, 0);
    if (state && message != WM_NCDESTROY) return state;
    if (!state && message == WM_NCCREATE) {
        state = new State;
        state->hwnd = hwnd;
        SetWindowLongPtr(hwnd, 0, (LONG_PTR)state);
        init(*state, (const CREATESTRUCT*)lParam);
    }
    *result = DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY && state) {
        SetWindowLongPtr(hwnd, 0, 0);
        delete state;
    }
    return nullptr;
}

// Tells the parent of a notification `code` as WM_COMMAND (the control's id and the code in
// wParam, the control in lParam). The parent may destroy the control in its handler.
inline void NotifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), (LPARAM)hwnd);
}

// The brush the control fills its background with: the parent's answer to `message`
// (WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, ...), which also sets the DC's colours; the system's
// default colours when the parent leaves it.
inline HBRUSH ParentControlBrush(HWND hwnd, HDC dc, UINT message) {
    HWND parent = GetParent(hwnd);
    HBRUSH brush = parent ? (HBRUSH)SendMessage(parent, message, (WPARAM)dc, (LPARAM)hwnd) : nullptr;
    if (!brush && IsWindow(hwnd)) brush = (HBRUSH)DefWindowProc(hwnd, message, (WPARAM)dc, (LPARAM)hwnd);
    return brush;
}

// A memory DC with the font selected (the system font for null), for measuring while no paint
// is under way; it works for hidden windows too.
class MeasureDC {
public:
    explicit MeasureDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_ && font) SelectObject(dc_, font);
    }
    ~MeasureDC() {
        if (dc_) DeleteDC(dc_);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Width of the first `count` units of `text`; 0 without a DC.
inline int TextWidth(HDC dc, const std::u16string& text, size_t count) {
    SIZE size{};
    if (!dc || count == 0 || !GetTextExtentPoint32(dc, text.c_str(), (int)count, &size)) return 0;
    return (int)size.cx;
}

// "text" in UTF-8 with '"' and '\' escaped, as the dump shows item texts.
inline std::string DescribeQuoted(const std::u16string& text) {
    std::string out = "\"";
    for (char c : TraceText(text.c_str())) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
