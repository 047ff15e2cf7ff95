// The HTML view control. The source arrives in pieces and is laid out once it is complete; the
// page then scrolls by pixels under the window's own scroll bar, and its links take the focus one
// after the other within what shows.
#include "HtmlView.h"

#include <algorithm>
#include <climits>
#include <string>

#include "../controls/ControlShared.h"
#include "../controls/Dialog.h"
#include "../controls/ScrollState.h"
#include "../core/CoreHost.h"
#include "../gdi/PlatformText.h"
#include "HtmlDocument.h"

namespace {

struct View {
    HWND hwnd = nullptr;
    std::u16string source;  // the text sent so far
    HtmlDocument page;
    ScrollState scroll;     // by pixels: its position is the page's height scrolled off above
    int focusLink = -1;     // index into the page's links, -1 for none
    bool focused = false;
    int layoutWidth = 0;
    unsigned generation = 0;  // changes whenever another page is shown
    // A tap in progress: the link under it and the page it was on.
    bool tapping = false;
    int tapLink = -1;
    unsigned tapGeneration = 0;
};

View* ViewOf(HWND hwnd) { return (View*)GetWindowLongPtr(hwnd, 0); }

RECT Client(const View& v) {
    RECT rc;
    GetClientRect(v.hwnd, &rc);
    return rc;
}

int ViewHeight(const View& v) { return std::max<int>(Client(v).bottom, 0); }

int Top(const View& v) { return v.scroll.vert.pos; }

int MaxTop(const View& v) { return std::max(v.page.Height() - ViewHeight(v), 0); }

// A link shows when it lies within the window (a link taller than the window: when any of it
// shows).
bool LinkVisible(const View& v, int index) {
    const RECT& b = v.page.Links()[(size_t)index].bounds;
    const int top = Top(v), bottom = top + ViewHeight(v);
    if (b.bottom - b.top > ViewHeight(v)) return b.bottom > top && b.top < bottom;
    return b.top >= top && b.bottom <= bottom;
}

// At a new width the text wraps anew; the reader keeps the line that was at the top of the view.
// The scroll bar's update that follows brings the position within the new range; a bar shown or
// hidden by it comes back here and lays the page out at its width.
void Relayout(View& v) {
    const RECT rc = Client(v);
    if (rc.right == v.layoutWidth) return;
    v.layoutWidth = rc.right;
    const HtmlDocument::Place place = v.page.PlaceAt(Top(v));
    v.page.Relayout(rc.right, rc.bottom);
    v.scroll.vert.pos = v.page.ScrollFor(place);
    if (v.focusLink >= (int)v.page.Links().size()) v.focusLink = -1;
}

void ShowPage(View& v) {
    ++v.generation;
    v.scroll.vert.pos = 0;
    v.focusLink = -1;
    v.tapLink = -1;
    const RECT rc = Client(v);
    v.layoutWidth = rc.right;
    v.page.Load(v.source, rc.right, rc.bottom);
    v.scroll.Update();
    InvalidateRect(v.hwnd, nullptr, TRUE);
}

// The focus stays on a link only while it shows.
void DropFocusOutOfView(View& v) {
    if (v.focusLink >= 0 && !LinkVisible(v, v.focusLink)) v.focusLink = -1;
}

// A new size: the page laid out for it keeps its top line, or its last page when that was what
// showed, so that a turn and a turn back end where they began.
void Resized(View& v) {
    // The bar's measure is still the old size's here.
    const bool atEnd = v.scroll.vert.AtEnd();
    Relayout(v);
    // Held to the new last page by the update.
    if (atEnd) v.scroll.vert.pos = INT_MAX;
    v.scroll.Update();
    DropFocusOutOfView(v);
}

void ScrollTo(View& v, int top) {
    if (v.scroll.ScrollOn(SB_VERT, top)) DropFocusOutOfView(v);
}

BOOL JumpToAnchor(View& v, const std::u16string& name) {
    const int top = v.page.AnchorTop(name);
    if (top < 0) return FALSE;
    ScrollTo(v, top);
    return TRUE;
}

// Up and Down: the next link in that direction that shows; without one the page moves a line.
void MoveFocus(View& v, bool down) {
    const int count = (int)v.page.Links().size();
    int found = -1;
    if (down) {
        for (int i = v.focusLink + 1; i < count && found < 0; ++i)
            if (LinkVisible(v, i)) found = i;
    } else {
        for (int i = (v.focusLink >= 0 ? v.focusLink : count) - 1; i >= 0 && found < 0; --i)
            if (LinkVisible(v, i)) found = i;
    }
    if (found >= 0) {
        v.focusLink = found;
        InvalidateRect(v.hwnd, nullptr, TRUE);
        return;
    }
    ScrollTo(v, Top(v) + (down ? v.page.LineHeight() : -v.page.LineHeight()));
}

// Tells the parent; the parent may replace the page, open a dialog or destroy the control
// before this returns, so the view is not used afterwards.
void Activate(View& v, int index) {
    if (index < 0 || index >= (int)v.page.Links().size()) return;
    const std::u16string target = v.page.Links()[(size_t)index].target;
    HWND parent = GetParent(v.hwnd);
    if (!parent) return;
    NM_HTMLVIEWW nm{};
    nm.hdr.hwndFrom = v.hwnd;
    nm.hdr.idFrom = (UINT_PTR)GetDlgCtrlID(v.hwnd);
    nm.hdr.code = NM_HOTSPOT;
    nm.szTarget = target.c_str();
    SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
}

int LinkAt(const View& v, POINT pt) {
    const POINT onPage{pt.x, pt.y + Top(v)};
    const auto& links = v.page.Links();
    for (size_t i = 0; i < links.size(); ++i)
        for (const RECT& box : links[i].boxes)
            if (PtInRect(&box, onPage)) return (int)i;
    return -1;
}

bool StillThere(HWND hwnd, const View* v) { return IsWindow(hwnd) && ViewOf(hwnd) == v; }

void KeyDown(View& v, UINT vk) {
    switch (vk) {
    case VK_DOWN: MoveFocus(v, true); break;
    case VK_UP: MoveFocus(v, false); break;
    case VK_NEXT: ScrollTo(v, Top(v) + ViewHeight(v)); break;
    case VK_PRIOR: ScrollTo(v, Top(v) - ViewHeight(v)); break;
    case VK_RETURN: Activate(v, v.focusLink); break;
    default: break;
    }
}

void ButtonDown(View& v, POINT pt) {
    HWND hwnd = v.hwnd;
    View* self = &v;
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!StillThere(hwnd, self)) return;
    }
    v.tapLink = LinkAt(v, pt);
    v.tapGeneration = v.generation;
    v.tapping = true;
    SetCapture(hwnd);
    if (v.tapLink >= 0 && v.tapLink != v.focusLink) {
        v.focusLink = v.tapLink;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// A tap activates the link when it ends on the link it began on, on the same page.
void ButtonUp(View& v, POINT pt) {
    if (!v.tapping) return;
    v.tapping = false;
    if (GetCapture() == v.hwnd) ReleaseCapture();
    const int link = v.tapLink;
    v.tapLink = -1;
    if (link >= 0 && v.tapGeneration == v.generation && LinkAt(v, pt) == link) Activate(v, link);
}

void VScroll(View& v, UINT code, int thumb) {
    if (v.scroll.BarAction(SB_VERT, code, thumb, v.page.LineHeight())) DropFocusOutOfView(v);
}

void Paint(View& v) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(v.hwnd, &ps);
    if (!dc) return;
    const RECT rc = Client(v);
    RECT area;
    if (!IntersectRect(&area, &ps.rcPaint, &rc)) area = rc;
    HBRUSH background = CreateSolidBrush(v.page.Background());
    FillRect(dc, &area, background);
    DeleteObject(background);
    v.page.Draw(dc, Top(v), area);
    if (v.focused && v.focusLink >= 0) {
        for (RECT box : v.page.Links()[(size_t)v.focusLink].boxes) {
            OffsetRect(&box, 0, -Top(v));
            InflateRect(&box, 1, 0);
            DrawFocusRect(dc, &box);
        }
    }
    EndPaint(v.hwnd, &ps);
}

// The dump's lines: the page's title, where it is scrolled, the line at the top of the view and
// the focused link.
void Describe(const View& v, std::string* out) {
    if (!out) return;
    *out += "  page " + DescribeQuoted(v.page.Title()) + "\n";
    *out += "  scroll " + std::to_string(Top(v)) + " of " + std::to_string(MaxTop(v)) + " (page height " +
            std::to_string(v.page.Height()) + ")\n";
    const std::u16string top = v.page.TopLine(Top(v));
    *out += "  top line " + (top.empty() ? std::string("none") : DescribeQuoted(top)) + "\n";
    *out += "  focus link " +
            (v.focusLink >= 0 ? DescribeQuoted(v.page.Links()[(size_t)v.focusLink].target) : std::string("none")) +
            "\n";
}

UINT DialogCodeFor(const MSG* msg) {
    // Enter activates the focused link instead of closing the dialog.
    const bool enter = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
    return DLGC_WANTARROWS | (enter ? DLGC_WANTMESSAGE : 0);
}

LRESULT HtmlViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    View* v = ViewOf(hwnd);
    if (!v) {
        if (message == WM_NCCREATE) {
            v = new View;
            v->hwnd = hwnd;
            v->scroll.Attach(hwnd, SB_VERT, [v](int, ScrollAxis& axis) {
                axis.range = v->page.Height();
                axis.page = ViewHeight(*v);
            });
            SetWindowLongPtr(hwnd, 0, (LONG_PTR)v);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_NCDESTROY: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        SetWindowLongPtr(hwnd, 0, 0);
        delete v;
        return r;
    }
    case WM_SETTEXT:
        // Whatever the text, the page is emptied.
        DefWindowProc(hwnd, message, wParam, (LPARAM)u"");
        v->source.clear();
        ShowPage(*v);
        return TRUE;
    case DTM_ADDTEXTW:
        if (lParam) v->source += (const char16_t*)lParam;
        return 0;
    case DTM_ENDOFSOURCE: ShowPage(*v); return 0;
    case DTM_ANCHOR:
        return lParam ? JumpToAnchor(*v, PlatformUtf8ToUtf16((const char*)lParam)) : FALSE;
    case DTM_ANCHORW: return lParam ? JumpToAnchor(*v, (const char16_t*)lParam) : FALSE;
    case WM_PAINT: Paint(*v); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the background
    case WM_SIZE: Resized(*v); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        v->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE: return DialogCodeFor((const MSG*)lParam);
    case WM_KEYDOWN: KeyDown(*v, (UINT)wParam); return 0;
    case WM_LBUTTONDOWN: ButtonDown(*v, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP: ButtonUp(*v, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED:
        if ((HWND)lParam != hwnd) v->tapping = false;
        return 0;
    case WM_VSCROLL: VScroll(*v, LOWORD(wParam), (short)HIWORD(wParam)); return 0;
    case WM_STANDIN_DESCRIBE: Describe(*v, (std::string*)lParam); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

BOOL RegisterHtmlViewClass() {
    if (!CoreGetScreen()) return FALSE;
    WNDCLASS existing;
    if (GetClassInfo(nullptr, WC_HTMLVIEW, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = HtmlViewProc;
    wc.cbWndExtra = (int)sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = WC_HTMLVIEW;
    return RegisterClass(&wc) != 0;
}

BOOL RegisterHtmlViewClass(HINSTANCE) { return RegisterHtmlViewClass(); }
