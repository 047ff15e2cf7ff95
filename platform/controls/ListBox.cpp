// The list box control. Entries are kept by value in a vector and named by index only, so that a
// parent which empties and refills the list from inside a notification leaves nothing stale:
// after every notification the handler returns without looking at the entries again.
#include "ListBox.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "ControlShared.h"
#include "Dialog.h"
#include "ScrollState.h"

namespace {

constexpr int kTextPad = 2;  // before the text of an entry

// With the button down and the pointer above or below the list, the list scrolls an entry a tick.
constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 100;

struct Entry {
    std::u16string text;
    LPARAM data = 0;
};

struct List {
    HWND hwnd = nullptr;
    std::vector<Entry> entries;
    int sel = -1;
    ScrollState scroll;  // by entries; its position is the first entry shown
    HFONT font = nullptr;
    int itemHeight = 16;
    bool focused = false;
    int autoScroll = 0;  // -1 up, 1 down: where the held pointer lies beyond the list; 0 within
    LBDATALABELPROC labeler = nullptr;
    void* labelContext = nullptr;
};

List* ListOf(HWND hwnd) { return (List*)GetWindowLongPtr(hwnd, 0); }

int Count(const List& l) { return (int)l.entries.size(); }
bool ValidIndex(const List& l, WPARAM index) { return (INT_PTR)index >= 0 && (INT_PTR)index < Count(l); }

void UpdateItemHeight(List& l) {
    MeasureDC dc(l.font);
    TEXTMETRIC tm{};
    l.itemHeight = dc.get() && GetTextMetrics(dc.get(), &tm) ? std::max<int>(tm.tmHeight, 1) : 16;
}

// Entries that fit whole into the client area.
int PageRows(const List& l) {
    RECT rc;
    GetClientRect(l.hwnd, &rc);
    return std::max<int>(rc.bottom / l.itemHeight, 0);
}

int Top(const List& l) { return l.scroll.vert.pos; }

void EnsureVisible(List& l, int index) { l.scroll.BringIntoView(SB_VERT, index, index + 1); }

// A new size keeps the selected entry in view when it was in view before.
void Resized(List& l) {
    if (l.scroll.Resized(SB_VERT, l.sel, l.sel + 1)) EnsureVisible(l, l.sel);
}

// `show` brings the entry into view; a selection under the held pointer leaves the entries where
// they are, so that the pointer stays on the entry it selected.
void SetSelection(List& l, int index, bool show = true) {
    l.sel = index;
    if (index >= 0 && show) EnsureVisible(l, index);
    InvalidateRect(l.hwnd, nullptr, TRUE);
}

// A selection made by the user: reported to the parent with LBS_NOTIFY. The parent may reset,
// refill or destroy the list in its handler, so nothing of `l` is touched afterwards.
void SelectByUser(List& l, int index, bool show = true) {
    if (index == l.sel) return;
    SetSelection(l, index, show);
    if (GetWindowLong(l.hwnd, GWL_STYLE) & LBS_NOTIFY) NotifyParent(l.hwnd, LBN_SELCHANGE);
}

// Case is ignored for the order of LB_ADDSTRING in a sorted list (letters A-Z; other
// characters by their code).
int CompareNoCase(const std::u16string& a, const std::u16string& b) {
    auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? (char16_t)(c + 32) : c; };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

LRESULT Insert(List& l, INT_PTR index, LPARAM text, bool sorted) {
    if (!text) return LB_ERR;
    const std::u16string value((LPCWSTR)text);
    if (sorted) {
        index = 0;
        while (index < Count(l) && CompareNoCase(l.entries[(size_t)index].text, value) <= 0) ++index;
    } else if (index == -1) {
        index = Count(l);
    } else if (index < 0 || index > Count(l)) {
        return LB_ERR;
    }
    try {
        l.entries.insert(l.entries.begin() + index, Entry{value, 0});
    } catch (const std::bad_alloc&) {
        return LB_ERRSPACE;
    }
    // The selection stays with its entry.
    if (l.sel >= index) ++l.sel;
    l.scroll.Update();
    InvalidateRect(l.hwnd, nullptr, TRUE);
    return (LRESULT)index;
}

void Reset(List& l) {
    l.entries.clear();
    l.sel = -1;
    l.scroll.vert.pos = 0;
    l.scroll.Update();
    InvalidateRect(l.hwnd, nullptr, TRUE);
}

void KeyDown(List& l, UINT vk) {
    const int count = Count(l);
    if (count == 0) return;
    const int page = std::max(PageRows(l) - 1, 1);
    // Without a selection every key starts at the first entry shown.
    const int from = l.sel;
    int to;
    switch (vk) {
    case VK_UP: to = from < 0 ? Top(l) : from - 1; break;
    case VK_DOWN: to = from < 0 ? Top(l) : from + 1; break;
    case VK_PRIOR: to = from < 0 ? Top(l) : from - page; break;
    case VK_NEXT: to = from < 0 ? Top(l) : from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
    }
    to = std::clamp(to, 0, count - 1);
    if (to == from) EnsureVisible(l, to);
    else SelectByUser(l, to);
}

// The entry at client row y, when there is one there; a half-shown last row comes into view
// when the button goes up.
void SelectAt(List& l, int y) {
    const int index = Top(l) + y / l.itemHeight;
    if (index < Count(l)) SelectByUser(l, index, false);
}

bool Pressed(const List& l) { return GetCapture() == l.hwnd; }

void SetAutoScroll(List& l, int direction) {
    if (direction == l.autoScroll) return;
    l.autoScroll = direction;
    if (direction) SetTimer(l.hwnd, kAutoScrollTimer, kAutoScrollMs, nullptr);
    else KillTimer(l.hwnd, kAutoScrollTimer);
}

// A tick with the pointer held beyond the list: an entry further that way, and the entry at that
// edge selected.
void AutoScrollTick(List& l) {
    if (!Pressed(l) || !l.autoScroll) {
        SetAutoScroll(l, 0);
        return;
    }
    l.scroll.ScrollOn(SB_VERT, Top(l) + l.autoScroll);
    const int edge = l.autoScroll < 0 ? Top(l) : Top(l) + std::max(l.scroll.vert.page, 1) - 1;
    const int index = std::min(edge, Count(l) - 1);
    if (index >= 0) SelectByUser(l, index);
}

// The press is over (the button went up, or another window took the pointer): the selection
// comes whole into view.
void PressEnded(List& l) {
    SetAutoScroll(l, 0);
    if (l.sel >= 0) EnsureVisible(l, l.sel);
}

void ButtonDown(List& l, int y) {
    HWND hwnd = l.hwnd;
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (ListOf(hwnd) != &l) return;  // destroyed by a focus handler
    }
    if (y < 0) return;
    // The list holds the pointer while the button is down.
    SetCapture(hwnd);
    SelectAt(l, y);
}

// With the button down the selection follows the pointer over the entries shown; above or below
// the list a timer scrolls it, however often the pointer moves there.
void PointerMoved(List& l, int y) {
    if (!Pressed(l)) return;
    RECT rc;
    GetClientRect(l.hwnd, &rc);
    const int beyond = y < 0 ? -1 : y >= rc.bottom ? 1 : 0;
    SetAutoScroll(l, beyond);
    if (!beyond) SelectAt(l, y);
}

void Paint(List& l) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(l.hwnd, &ps);
    if (!dc) return;
    HWND hwnd = l.hwnd;
    HGDIOBJ oldFont = l.font ? SelectObject(dc, l.font) : nullptr;
    HBRUSH brush = ParentControlBrush(hwnd, dc, WM_CTLCOLORLISTBOX);
    if (ListOf(hwnd) != &l) {  // destroyed by the parent meanwhile
        EndPaint(hwnd, &ps);
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, brush);
    const COLORREF normal = IsWindowEnabled(hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    SetBkMode(dc, TRANSPARENT);
    for (int i = Top(l); i < Count(l) && (i - Top(l)) * l.itemHeight < rc.bottom; ++i) {
        const int y = (i - Top(l)) * l.itemHeight;
        RECT row{0, y, rc.right, y + l.itemHeight};
        if (i == l.sel) {
            FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, normal);
        }
        const Entry& entry = l.entries[(size_t)i];
        RECT text{kTextPad, y, rc.right, y + l.itemHeight};
        DrawText(dc, entry.text.c_str(), (int)entry.text.size(), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (i == l.sel && l.focused) DrawFocusRect(dc, &row);
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// The dump's lines: the state, then every entry (scrolled out of view or not).
void Describe(const List& l, std::string* out) {
    if (!out) return;
    *out += "  count=" + std::to_string(Count(l)) + " sel=" + std::to_string(l.sel) +
            " top=" + std::to_string(Top(l)) + "\n";
    for (int i = 0; i < Count(l); ++i) {
        const Entry& entry = l.entries[(size_t)i];
        std::string line = "  entry " + std::to_string(i) + " " + DescribeQuoted(entry.text);
        if (i == l.sel) line += " selected";
        std::string label;
        if (l.labeler) {
            l.labeler(l.hwnd, i, entry.data, &label, l.labelContext);
        } else if (entry.data) {
            char hex[32];
            snprintf(hex, sizeof hex, "0x%llx", (unsigned long long)(ULONG_PTR)entry.data);
            label = hex;
        }
        if (!label.empty()) line += " data=" + label;
        *out += line + "\n";
    }
}

LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answered = 0;
    List* l = ControlState<List>(hwnd, message, wParam, lParam, &answered,
                                 [](List& made, const CREATESTRUCT*) {
                                     UpdateItemHeight(made);
                                     made.scroll.Attach(made.hwnd, SB_VERT, [&made](int, ScrollAxis& axis) {
                                         axis.range = Count(made);
                                         axis.page = PageRows(made);
                                     });
                                 });
    if (!l) return answered;
    switch (message) {
    case WM_PAINT: Paint(*l); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the background in the parent's brush
    case WM_SIZE: Resized(*l); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        l->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        l->font = (HFONT)wParam;
        UpdateItemHeight(*l);
        l->scroll.Update();
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return (LRESULT)l->font;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: KeyDown(*l, (UINT)wParam); return 0;
    case WM_CHAR: return 0;  // no typing into a list ('\r' after Enter included)
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ButtonDown(*l, GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE: PointerMoved(*l, GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP:
        if (Pressed(*l)) ReleaseCapture();  // which ends the press
        return 0;
    case WM_CAPTURECHANGED:
        if ((HWND)lParam != hwnd) PressEnded(*l);
        return 0;
    case WM_TIMER:
        if (wParam == kAutoScrollTimer) AutoScrollTick(*l);
        return 0;
    case WM_VSCROLL: l->scroll.BarAction(SB_VERT, LOWORD(wParam), (short)HIWORD(wParam), 1); return 0;
    case WM_STANDIN_DESCRIBE: Describe(*l, (std::string*)lParam); return 0;

    case LB_ADDSTRING:
        return Insert(*l, -1, lParam, (GetWindowLong(hwnd, GWL_STYLE) & LBS_SORT) != 0);
    case LB_INSERTSTRING: return Insert(*l, (INT_PTR)wParam, lParam, false);
    case LB_RESETCONTENT: Reset(*l); return 0;
    case LB_SETCURSEL:
        if ((INT_PTR)wParam == -1) {
            SetSelection(*l, -1);
            return LB_ERR;
        }
        if (!ValidIndex(*l, wParam)) return LB_ERR;
        SetSelection(*l, (int)wParam);
        return (LRESULT)wParam;
    case LB_GETCURSEL: return l->sel;
    case LB_GETTEXT: {
        LPWSTR out = (LPWSTR)lParam;
        if (!ValidIndex(*l, wParam) || !out) return LB_ERR;
        const std::u16string& text = l->entries[wParam].text;
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
        return (LRESULT)text.size();
    }
    case LB_GETTEXTLEN:
        return ValidIndex(*l, wParam) ? (LRESULT)l->entries[wParam].text.size() : LB_ERR;
    case LB_GETCOUNT: return Count(*l);
    case LB_GETTOPINDEX: return Top(*l);
    case LB_GETITEMDATA: return ValidIndex(*l, wParam) ? (LRESULT)l->entries[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!ValidIndex(*l, wParam)) return LB_ERR;
        l->entries[wParam].data = lParam;
        return TRUE;
    case LB_GETITEMHEIGHT: return l->itemHeight;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

BOOL ListBoxSetDataLabel(HWND list, LBDATALABELPROC proc, void* context) {
    char16_t cls[16] = {};
    GetClassName(list, cls, 16);
    List* l = std::u16string(cls) == WC_LISTBOX ? ListOf(list) : nullptr;
    if (!l) return FALSE;
    l->labeler = proc;
    l->labelContext = context;
    return TRUE;
}

BOOL RegisterListBoxClass() { return RegisterControlClass(WC_LISTBOX, ListProc); }
