// The button control.
#include "Button.h"

#include <string>

#include "ControlText.h"
#include "Dialog.h"

// Window extra bytes: the font, then the state bits.
static constexpr int kFontSlot = kControlFontSlot;
static constexpr int kStateSlot = (int)sizeof(LONG_PTR);
// Private state bits beside the BST_ ones.
static constexpr LONG_PTR kTracking = 0x100;   // pressed by the pointer, capture held
static constexpr LONG_PTR kSpaceDown = 0x200;  // pressed by the Space key

static LONG_PTR State(HWND hwnd) { return GetWindowLongPtr(hwnd, kStateSlot); }
static void SetStateBits(HWND hwnd, LONG_PTR bits, bool on) {
    // Sets or clears only `bits` by reading the state word and writing it back, so the other flags
    // are kept.
    LONG_PTR s = State(hwnd);
    SetWindowLongPtr(hwnd, kStateSlot, on ? (s | bits) : (s & ~bits));
}
static DWORD TypeOf(HWND hwnd) { return (DWORD)GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK; }

// Sent, not posted, so the parent's handler runs before this returns; that handler may destroy the
// button, and callers touch nothing after it.
static void Click(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), (LPARAM)hwnd);
}

// The parent's brush for the button, or the default one.
static HBRUSH ControlBrush(HWND hwnd, HDC dc) {
    HWND parent = GetParent(hwnd);
    // The parent's handler may set the DC's colours as well as return a brush; a null answer falls
    // back to the default processing, which is skipped if the handler destroyed the button.
    HBRUSH brush = parent ? (HBRUSH)SendMessage(parent, WM_CTLCOLORBTN, (WPARAM)dc, (LPARAM)hwnd)
                          : nullptr;
    if (!brush && IsWindow(hwnd))
        brush = (HBRUSH)DefWindowProc(hwnd, WM_CTLCOLORBTN, (WPARAM)dc, (LPARAM)hwnd);
    return brush;
}

// Draws a one-pixel bevel, with top and left in `topLeft` and bottom and right in `bottomRight`.
// The top row stops at right - 1 and the left column at bottom - 1, so for r = (0,0,10,5) the dark
// bottom row and right column own the corners at (9,0) and (0,4).
static void Edge(HDC dc, const RECT& r, int topLeft, int bottomRight) {
    HBRUSH tl = GetSysColorBrush(topLeft);
    HBRUSH br = GetSysColorBrush(bottomRight);
    RECT side{r.left, r.top, r.right - 1, r.top + 1};
    FillRect(dc, &side, tl);
    side = RECT{r.left, r.top, r.left + 1, r.bottom - 1};
    FillRect(dc, &side, tl);
    side = RECT{r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(dc, &side, br);
    side = RECT{r.right - 1, r.top, r.right, r.bottom};
    FillRect(dc, &side, br);
}

static void DrawPushButton(HWND hwnd, HDC dc, const RECT& client, LONG_PTR state) {
    // The parent gets its WM_CTLCOLORBTN as for any button, and its handler may destroy the
    // button, hence the check that follows.
    ControlBrush(hwnd, dc);
    if (!IsWindow(hwnd)) return;
    RECT r = client;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // The default button gets a black outer frame, and everything else is drawn one pixel further
    // in.
    if (TypeOf(hwnd) == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
        InflateRect(&r, -1, -1);
    }
    bool pushed = (state & BST_PUSHED) != 0;
    // Pressed draws a flat shadow frame. Raised draws two nested bevels, highlight and dark shadow
    // outside, light and shadow inside, giving a two-pixel edge.
    if (pushed) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        Edge(dc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        Edge(dc, inner, COLOR_3DLIGHT, COLOR_BTNSHADOW);
    }
    int length = GetWindowTextLength(hwnd);
    if (length > 0) {
        // The buffer has length + 1 units so GetWindowText has room for its terminator; DrawText
        // is then given `length` so the terminator is not drawn.
        std::u16string text((size_t)length + 1, u'\0');
        GetWindowText(hwnd, text.data(), length + 1);
        RECT t = r;
        if (pushed) OffsetRect(&t, 1, 1);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawText(dc, text.c_str(), length, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (state & BST_FOCUS) {
        RECT f = client;
        // Inset from the whole client area, not from the inner rect, so the focus rectangle sits
        // in the same place on default and ordinary buttons.
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
}

static void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    HFONT font = (HFONT)GetWindowLongPtr(hwnd, kFontSlot);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    RECT client;
    GetClientRect(hwnd, &client);
    LONG_PTR state = State(hwnd);
    // Owner-drawn buttons only report their state; the parent draws the whole item into this paint
    // DC in its WM_DRAWITEM handler.
    if (TypeOf(hwnd) == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = (UINT)GetDlgCtrlID(hwnd);
        dis.itemAction = ODA_DRAWENTIRE;
        if (state & BST_PUSHED) dis.itemState |= ODS_SELECTED;
        if (state & BST_FOCUS) dis.itemState |= ODS_FOCUS;
        if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = client;
        if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
    } else {
        DrawPushButton(hwnd, dc, client, state);
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

static void SetPushed(HWND hwnd, bool pushed) {
    // Returns at once when the pushed state already matches, so repeated mouse moves inside the
    // button do not repaint it each time.
    if (((State(hwnd) & BST_PUSHED) != 0) == pushed) return;
    SetStateBits(hwnd, BST_PUSHED, pushed);
    // The pushed look shows at once, even when the click then keeps the thread busy.
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

static bool PointInside(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

static LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT handled = 0;
    if (HandleControlFontAndText(hwnd, message, wParam, lParam, &handled)) return handled;
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND:
        // Push buttons fill their whole client area when painting, so for them erasing is skipped
        // by returning 1. Owner-drawn buttons get the parent's brush as background.
        if (TypeOf(hwnd) == BS_OWNERDRAW) {
            HDC dc = (HDC)wParam;
            HBRUSH brush = ControlBrush(hwnd, dc);
            if (brush && IsWindow(hwnd)) {
                RECT client;
                GetClientRect(hwnd, &client);
                FillRect(dc, &client, brush);
            }
        }
        return 1;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK instead of
    // WM_LBUTTONDOWN, so it must press the button too.
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        // SetFocus runs focus handlers that may destroy the button; capture and the pushed look
        // follow only if it still exists.
        if (!IsWindow(hwnd)) return 0;
        SetCapture(hwnd);
        SetStateBits(hwnd, kTracking, true);
        SendMessage(hwnd, BM_SETSTATE, TRUE, 0);
        return 0;
    case WM_MOUSEMOVE:
        // While tracking, the pushed look follows the pointer: leaving the client area releases
        // it, and coming back pushes it again.
        if ((State(hwnd) & kTracking) && GetCapture() == hwnd)
            SendMessage(hwnd, BM_SETSTATE, PointInside(hwnd, lParam), 0);
        return 0;
    case WM_LBUTTONUP:
        if (State(hwnd) & kTracking) {
            // Read before the state changes; only a release inside counts, so dragging out and
            // letting go gives no click.
            bool inside = PointInside(hwnd, lParam);
            // Tracking is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that the release
            // sends finds nothing left to undo.
            SetStateBits(hwnd, kTracking, false);
            if (GetCapture() == hwnd) ReleaseCapture();
            SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
            if (inside && IsWindow(hwnd)) Click(hwnd);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Lost the pointer before the release (a modal window came up): no click.
        if (State(hwnd) & kTracking) {
            SetStateBits(hwnd, kTracking, false);
            SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
        }
        return 0;
    case WM_KEYDOWN:
        // A held Space repeats WM_KEYDOWN, and the kSpaceDown test lets only the first one press;
        // a press already held by the pointer blocks it.
        if (wParam == VK_SPACE && !(State(hwnd) & (kTracking | kSpaceDown))) {
            SetStateBits(hwnd, kSpaceDown, true);
            SendMessage(hwnd, BM_SETSTATE, TRUE, 0);
        } else if (wParam == VK_RETURN) {
            Click(hwnd);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && (State(hwnd) & kSpaceDown)) {
            SetStateBits(hwnd, kSpaceDown, false);
            SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
            if (IsWindow(hwnd)) Click(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        SetStateBits(hwnd, BST_FOCUS, true);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus ends any press: a held Space gives no click, and releasing the capture
        // while still tracking lets WM_CAPTURECHANGED reset the press.
        SetStateBits(hwnd, BST_FOCUS | kSpaceDown, false);
        if ((State(hwnd) & kTracking) && GetCapture() == hwnd) ReleaseCapture();
        SetStateBits(hwnd, kTracking, false);
        // Cleared directly rather than through SetPushed, so the repaint waits for the next
        // WM_PAINT instead of happening at once.
        SetStateBits(hwnd, BST_PUSHED, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // The private kTracking and kSpaceDown bits are masked off.
    case BM_GETSTATE: return State(hwnd) & (BST_PUSHED | BST_FOCUS);
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
        DWORD style = (DWORD)GetWindowLong(hwnd, GWL_STYLE);
        // Only the type bits change; other style bits such as WS_TABSTOP are kept.
        SetWindowLong(hwnd, GWL_STYLE, (LONG)((style & ~BS_TYPEMASK) | ((DWORD)wParam & BS_TYPEMASK)));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETDLGCODE:
        // The dialog manager reads these codes to tell push buttons from other controls and to
        // find the one showing as default.
        switch (TypeOf(hwnd)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        default: return DLGC_BUTTON;
        }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

BOOL RegisterButtonClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, WC_BUTTON, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ButtonProc;
    // Two slots: the font at kControlFontSlot and the state word at kStateSlot.
    wc.cbWndExtra = 2 * (int)sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_BUTTON;
    return RegisterClass(&wc) != 0;
}
