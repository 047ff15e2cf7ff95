// Small pieces that the edit and list controls share: the parent's colours, a device context for
// measuring text in the control's font, and text quoted for the window dump.
#pragma once

#include <string>

#include "../core/Trace.h"
#include "../core/User.h"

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
