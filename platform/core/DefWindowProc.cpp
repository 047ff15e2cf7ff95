// The default processing of messages.
#include <algorithm>

#include "CoreState.h"

// Tests in this order: outside the window rectangle gives HTNOWHERE, inside the client area gives
// HTCLIENT, then the shown scroll bars in window coordinates, and anything else is border. Right
// and bottom edges are exclusive.
int NonClientHitTest(const Window* w, POINT ptScreen) {
    RECT wr = WindowScreenRect(w);
    if (ptScreen.x < wr.left || ptScreen.x >= wr.right || ptScreen.y < wr.top || ptScreen.y >= wr.bottom)
        return HTNOWHERE;
    RECT cr = ClientScreenRect(w);
    if (ptScreen.x >= cr.left && ptScreen.x < cr.right && ptScreen.y >= cr.top && ptScreen.y < cr.bottom)
        return HTCLIENT;
    POINT p{ptScreen.x - wr.left, ptScreen.y - wr.top};
    auto in = [p](const RECT& rc) { return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom; };
    if (w->vscroll.shown && in(VScrollRectInWindow(w))) return HTVSCROLL;
    if (w->hscroll.shown && in(HScrollRectInWindow(w))) return HTHSCROLL;
    return HTBORDER;
}

// A class brush of COLOR_xxx + 1 stands for that system colour.
static HBRUSH RealBrush(HBRUSH brush) {
    // Values just above SYS_COLOR_INDEX_FLAG and plain values 1 to 64 are both passed on as value
    // minus one; for example (HBRUSH)(COLOR_BACKGROUND + 1) becomes
    // GetSysColorBrush(COLOR_BACKGROUND).
    uintptr_t v = (uintptr_t)brush;
    if (v > (uintptr_t)SYS_COLOR_INDEX_FLAG && v <= (uintptr_t)SYS_COLOR_INDEX_FLAG + 64)
        return GetSysColorBrush((int)(v - 1));
    if (v > 0 && v <= 64) return GetSysColorBrush((int)(v - 1));
    return brush;
}

// Returns 1 only when it filled the client area, and 0 without a brush or DC, so the caller knows
// the background was left as it is.
LRESULT DefEraseBackground(Window* w, HDC dc) {
    HBRUSH brush = RealBrush(w->cls->background);
    if (!brush || !dc) return 0;
    RECT cr;
    GetClientRect(w->handle, &cr);
    FillRect(dc, &cr, brush);
    return 1;
}

// Sets the DC's text and background colours and returns the matching system brush for the control
// to fill with.
static HBRUSH ControlColor(HDC dc, int textColor, int backColor) {
    SetTextColor(dc, GetSysColor(textColor));
    SetBkColor(dc, GetSysColor(backColor));
    return GetSysColorBrush(backColor);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = WinFromHandle(hwnd);
    // A destroyed or unknown handle gets 0 for every message.
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCT* cs = (const CREATESTRUCT*)lParam;
        // Integer-resource names and a null name leave the text empty.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCPAINT: PaintNonClient(w); return 0;
    case WM_ERASEBKGND: return DefEraseBackground(w, (HDC)wParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Begin and end validate the update area, so an unhandled WM_PAINT is not sent again, and
        // paintCount records that it was answered.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* wp = (const WINDOWPOS*)lParam;
        if (!wp) return 0;
        RECT c = ClientRectInWindow(w);
        if (!(wp->flags & SWP_NOCLIENTMOVE))
            SendTo(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + c.left, w->rect.top + c.top));
        // Looked up again because the WM_MOVE handler may have destroyed the window; the client
        // rectangle is recomputed for the same reason.
        if (!(wp->flags & SWP_NOCLIENTSIZE) && (w = WinFromHandle(hwnd)) != nullptr) {
            c = ClientRectInWindow(w);
            SendTo(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
        }
        return 0;
    }
    case WM_SETTEXT:
        // Null sets empty text; for a top-level window the activation hook hears of the new title.
        w->text = lParam ? (LPCWSTR)lParam : u"";
        if (IsTopLevel(w)) NotifyActivationHook(hwnd);
        return TRUE;
    case WM_GETTEXT: {
        LPWSTR buf = (LPWSTR)lParam;
        int count = (int)wParam;
        if (!buf || count <= 0) return 0;
        // Example: text of 10 units and count 5 copies 4 units, writes the terminator at buf[4]
        // and returns 4.
        int n = (int)std::min<size_t>(w->text.size(), (size_t)count - 1);
        std::copy(w->text.begin(), w->text.begin() + n, buf);
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return (LRESULT)w->text.size();
    case WM_SETREDRAW:
        // Switching drawing on again repaints nothing by itself; callers invalidate.
        w->redraw = wParam != 0;
        return 0;
    case WM_ACTIVATE:
        // Any activation other than WA_INACTIVE gives the focus to the window itself.
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_NCHITTEST: return NonClientHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // Presses on the window's own scroll bars are converted from screen to window coordinates
        // before tracking starts.
        if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
            RECT wr = WindowScreenRect(w);
            ScrollBarPress(w, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                           POINT{GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top});
        }
        return 0;
    case WM_CANCELMODE:
        // Releases capture only when this window holds it.
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
        return (LRESULT)ControlColor((HDC)wParam, COLOR_WINDOWTEXT, COLOR_WINDOW);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
        return (LRESULT)ControlColor((HDC)wParam, COLOR_BTNTEXT, COLOR_BTNFACE);
    default: return 0;
    }
}
