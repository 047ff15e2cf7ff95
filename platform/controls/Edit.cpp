// The one-line edit control. The text, the selection (anchor and caret, in UTF-16 units, never
// inside a surrogate pair) and the sideways scroll offset in pixels live in the window's state.
#include "Edit.h"

#include <algorithm>
#include <string>

#include "ControlShared.h"
#include "Dialog.h"

namespace {

constexpr int kMargin = 1;            // between the border and the text, left and right
constexpr UINT_PTR kBlinkTimer = 1;
constexpr UINT kBlinkMs = 500;
constexpr UINT kNoLimit = 0x7FFFFFFE;

struct Edit {
    HWND hwnd = nullptr;
    std::u16string text;
    size_t anchor = 0;
    size_t caret = 0;
    int scroll = 0;  // pixels of the text hidden at the left
    UINT limit = kNoLimit;
    HFONT font = nullptr;
    bool focused = false;
    bool caretShown = false;
};

Edit* EditOf(HWND hwnd) { return (Edit*)GetWindowLongPtr(hwnd, 0); }

size_t SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
size_t SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Positions one character before and after `pos`, stepping over surrogate pairs whole.
size_t PrevPos(const std::u16string& text, size_t pos) {
    if (pos == 0) return 0;
    --pos;
    if (pos > 0 && IsLowSurrogate(text[pos])) --pos;
    return pos;
}

size_t NextPos(const std::u16string& text, size_t pos) {
    if (pos >= text.size()) return text.size();
    ++pos;
    if (pos < text.size() && IsLowSurrogate(text[pos])) ++pos;
    return pos;
}

// A position as given by a message: past the end or negative means the end; one that falls inside
// a surrogate pair moves to the pair's start.
size_t ClampPos(const std::u16string& text, long long pos) {
    if (pos < 0 || pos > (long long)text.size()) return text.size();
    size_t p = (size_t)pos;
    if (p > 0 && p < text.size() && IsLowSurrogate(text[p])) --p;
    return p;
}

int ClientWidth(const Edit& e) {
    RECT rc;
    GetClientRect(e.hwnd, &rc);
    return std::max<int>(rc.right - 2 * kMargin, 1);
}

// Keeps the scroll offset within the text and the caret in view.
void ScrollToCaret(Edit& e) {
    MeasureDC dc(e.font);
    const int width = ClientWidth(e);
    const int total = TextWidth(dc.get(), e.text, e.text.size());
    const int caretX = TextWidth(dc.get(), e.text, e.caret);
    // The caret takes one pixel after the last character.
    e.scroll = std::clamp(e.scroll, 0, std::max(total + 1 - width, 0));
    if (caretX < e.scroll) e.scroll = caretX;
    else if (caretX + 1 > e.scroll + width) e.scroll = caretX + 1 - width;
}

// The caret shows at once after every move or edit, and blinks while the control has the focus.
void RestartBlink(Edit& e) {
    e.caretShown = e.focused;
    if (e.focused) SetTimer(e.hwnd, kBlinkTimer, kBlinkMs, nullptr);
    InvalidateRect(e.hwnd, nullptr, TRUE);
}

void MoveCaret(Edit& e, size_t caret, bool extend) {
    e.caret = caret;
    if (!extend) e.anchor = caret;
    ScrollToCaret(e);
    RestartBlink(e);
}

void NotifyChange(Edit& e) { NotifyParent(e.hwnd, EN_CHANGE); }

// Replaces the selection with `insert` and reports the change. The parent may do anything in its
// notification, destroying the control too, so nothing of `e` is touched after it.
void ReplaceSelection(Edit& e, const std::u16string& insert) {
    const size_t start = SelStart(e);
    e.text.replace(start, SelEnd(e) - start, insert);
    MoveCaret(e, start + insert.size(), false);
    NotifyChange(e);
}

void TypeChar(Edit& e, char16_t ch) {
    const size_t selected = SelEnd(e) - SelStart(e);
    if (e.text.size() - selected + 1 > e.limit) return;  // full: the character is refused
    ReplaceSelection(e, std::u16string(1, ch));
}

// Back space (before the caret) or Delete (after it): the selection when there is one.
void DeleteChar(Edit& e, bool forward) {
    if (e.anchor == e.caret) {
        if (forward) {
            if (e.caret == e.text.size()) return;
            e.anchor = NextPos(e.text, e.caret);
        } else {
            if (e.caret == 0) return;
            e.anchor = PrevPos(e.text, e.caret);
        }
    }
    ReplaceSelection(e, std::u16string());
}

void KeyDown(Edit& e, UINT vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool selection = e.anchor != e.caret;
    switch (vk) {
    case VK_LEFT:
        // Without Shift a selection collapses to its start.
        if (selection && !shift) MoveCaret(e, SelStart(e), false);
        else MoveCaret(e, PrevPos(e.text, e.caret), shift);
        break;
    case VK_RIGHT:
        if (selection && !shift) MoveCaret(e, SelEnd(e), false);
        else MoveCaret(e, NextPos(e.text, e.caret), shift);
        break;
    case VK_HOME: MoveCaret(e, 0, shift); break;
    case VK_END: MoveCaret(e, e.text.size(), shift); break;
    case VK_DELETE: DeleteChar(e, true); break;
    default: break;
    }
}

void Char(Edit& e, WPARAM ch) {
    if (ch == VK_BACK) {
        DeleteChar(e, false);
    } else if (ch == 0x01) {  // Ctrl+A
        e.anchor = 0;
        MoveCaret(e, e.text.size(), true);
    } else if (ch >= 0x20 && ch != 0x7F && ch <= 0xFFFF) {
        // Other control characters (Enter's '\r', Escape, Tab) are not text.
        TypeChar(e, (char16_t)ch);
    }
}

// The character boundary nearest to a client x.
size_t PosAt(const Edit& e, int x) {
    MeasureDC dc(e.font);
    const int target = x - kMargin + e.scroll;
    size_t best = 0;
    int bestDistance = -1;
    for (size_t pos = 0;; pos = NextPos(e.text, pos)) {
        const int distance = std::abs(TextWidth(dc.get(), e.text, pos) - target);
        if (bestDistance < 0 || distance < bestDistance) {
            best = pos;
            bestDistance = distance;
        }
        if (pos >= e.text.size()) break;
    }
    return best;
}

void Paint(Edit& e) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(e.hwnd, &ps);
    if (!dc) return;
    HWND hwnd = e.hwnd;
    const bool enabled = IsWindowEnabled(hwnd);
    HGDIOBJ oldFont = e.font ? SelectObject(dc, e.font) : nullptr;
    // A disabled edit box asks for the colours of a static.
    HBRUSH brush = ParentControlBrush(hwnd, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    if (EditOf(hwnd) != &e) {  // destroyed by the parent meanwhile
        EndPaint(hwnd, &ps);
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, brush);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int top = std::max<int>((rc.bottom - tm.tmHeight) / 2, 0);
    const int left = kMargin - e.scroll;
    const COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor);
    if (!e.text.empty()) TextOut(dc, left, top, e.text.c_str(), (int)e.text.size());

    const DWORD style = (DWORD)GetWindowLong(hwnd, GWL_STYLE);
    const size_t start = SelStart(e), end = SelEnd(e);
    if (start != end && (e.focused || (style & ES_NOHIDESEL))) {
        const int x0 = left + TextWidth(dc, e.text, start);
        const int x1 = left + TextWidth(dc, e.text, end);
        RECT band{x0, top, x1, top + tm.tmHeight};
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOut(dc, x0, top, e.text.c_str() + start, (int)(end - start));
    }
    if (e.focused && e.caretShown) {
        const int x = left + TextWidth(dc, e.text, e.caret);
        RECT bar{x, top, x + GetSystemMetrics(SM_CXBORDER), top + tm.tmHeight};
        HBRUSH caretBrush = CreateSolidBrush(textColor);
        FillRect(dc, &bar, caretBrush);
        DeleteObject(caretBrush);
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void Describe(const Edit& e, std::string* out) {
    if (!out) return;
    *out += "  sel=" + std::to_string(SelStart(e)) + "," + std::to_string(SelEnd(e)) +
            " caret=" + std::to_string(e.caret) + " scroll=" + std::to_string(e.scroll) + "\n";
}

LRESULT CopyText(const Edit& e, WPARAM count, LPARAM buffer) {
    LPWSTR out = (LPWSTR)buffer;
    if (!out || count == 0) return 0;
    const size_t n = std::min(e.text.size(), (size_t)count - 1);
    std::copy(e.text.begin(), e.text.begin() + (long)n, out);
    out[n] = 0;
    return (LRESULT)n;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answered = 0;
    Edit* e = ControlState<Edit>(hwnd, message, wParam, lParam, &answered, [](Edit& made, const CREATESTRUCT* cs) {
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) made.text = cs->lpszName;
    });
    if (!e) return answered;
    switch (message) {
    case WM_DESTROY: KillTimer(hwnd, kBlinkTimer); return 0;
    case WM_PAINT: Paint(*e); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the background in the parent's brush
    case WM_SIZE:
        ScrollToCaret(*e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
        e->focused = true;
        RestartBlink(*e);
        return 0;
    case WM_KILLFOCUS:
        e->focused = false;
        e->caretShown = false;
        KillTimer(hwnd, kBlinkTimer);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_TIMER:
        if (wParam != kBlinkTimer) return 0;
        e->caretShown = e->focused && !e->caretShown;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        e->font = (HFONT)wParam;
        ScrollToCaret(*e);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return (LRESULT)e->font;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_KEYDOWN: KeyDown(*e, (UINT)wParam); return 0;
    case WM_CHAR: Char(*e, wParam); return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) {
            SetFocus(hwnd);
            if (EditOf(hwnd) != e) return 0;
        }
        MoveCaret(*e, PosAt(*e, GET_X_LPARAM(lParam)), false);
        return 0;
    }
    case WM_SETTEXT:
        e->text = lParam ? (LPCWSTR)lParam : u"";
        e->anchor = e->caret = 0;
        e->scroll = 0;
        RestartBlink(*e);
        NotifyChange(*e);
        return TRUE;
    case WM_GETTEXT: return CopyText(*e, wParam, lParam);
    case WM_GETTEXTLENGTH: return (LRESULT)e->text.size();
    case WM_CLEAR:
        if (e->anchor != e->caret) ReplaceSelection(*e, std::u16string());
        return 0;
    case EM_GETSEL: {
        const DWORD start = (DWORD)SelStart(*e), end = (DWORD)SelEnd(*e);
        if (wParam) *(DWORD*)wParam = start;
        if (lParam) *(DWORD*)lParam = end;
        return MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
        const long long start = (long long)(INT_PTR)wParam;
        const size_t caret = ClampPos(e->text, (long long)lParam);
        if (start == -1) {
            e->anchor = e->caret;  // no selection; the caret stays
        } else {
            e->anchor = ClampPos(e->text, start);
            e->caret = caret;
        }
        RestartBlink(*e);
        return 0;
    }
    case EM_SCROLLCARET:
        ScrollToCaret(*e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case EM_LIMITTEXT: e->limit = wParam ? (UINT)std::min<WPARAM>(wParam, kNoLimit) : kNoLimit; return 0;
    case EM_GETLIMITTEXT: return (LRESULT)e->limit;
    case WM_STANDIN_DESCRIBE: Describe(*e, (std::string*)lParam); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

BOOL RegisterEditClass() { return RegisterControlClass(WC_EDIT, EditProc); }
