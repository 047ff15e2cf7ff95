// The dialog manager.
#include "Dialog.h"

#include <map>
#include <vector>

#include "../core/CoreHost.h"
#include "../core/Trace.h"
#include "Button.h"
#include "Controls.h"
#include "DialogInternal.h"

// ---------------------------------------------------------------------------------------------
// Per-dialog state

static std::map<HWND, DialogState>& States() {
    // A function-local static, so the map exists before first use. Map nodes do not move, so
    // pointers from FindDialogState stay valid until that dialog's entry is erased.
    static std::map<HWND, DialogState> states;
    return states;
}

DialogState* FindDialogState(HWND hwnd) {
    auto it = States().find(hwnd);
    return it == States().end() ? nullptr : &it->second;
}

DialogState& AddDialogState(HWND hwnd) {
    // An entry already present for the handle is reset to a default state rather than kept.
    DialogState& st = States()[hwnd];
    st = DialogState();
    return st;
}

void RemoveDialogState(HWND hwnd) { States().erase(hwnd); }

// Like DescribeQuoted, but newlines and carriage returns are escaped too, so a caption traces on
// one line.
std::string TraceQuoted(const std::u16string& text) {
    std::string out = "\"";
    for (char c : TraceText(text.c_str())) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// ---------------------------------------------------------------------------------------------
// Templates

static DIALOGTEMPLATESOURCE g_templateSource = nullptr;

DIALOGTEMPLATESOURCE SetDialogTemplateSource(DIALOGTEMPLATESOURCE source) {
    // Returns the previous source so the caller can put it back.
    DIALOGTEMPLATESOURCE old = g_templateSource;
    g_templateSource = source;
    return old;
}

const ResourceDialogTemplate* LookupDialogTemplate(UINT id) {
    return g_templateSource ? g_templateSource(id) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Dialog units

static int MulDivRound(int value, int mul, int div) {
    // The product is taken in 64 bits and rounded half away from zero: MulDivRound(7, 5, 2) = (35
    // + 1) / 2 = 18, and MulDivRound(-7, 5, 2) = (-35 - 1) / 2 = -18.
    long long p = (long long)value * mul;
    return (int)(p >= 0 ? (p + div / 2) / div : (p - div / 2) / div);
}

// Average width of the letters (rounded) and the height of the font.
static void BaseUnitsOf(HFONT font, int* cx, int* cy) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    static const char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    // The width of the 52 letters divided by 26 is twice the average. A span of 338 gives 13, and
    // (13 + 1) / 2 = 7 rounds 6.5 up.
    GetTextExtentPoint32(dc, letters, 52, &size);
    *cx = (size.cx / 26 + 1) / 2;
    *cy = tm.tmHeight;
    // Both units are kept at least 1, so a font that measures as nothing still gives nonzero
    // sizes.
    if (*cx <= 0) *cx = 1;
    if (*cy <= 0) *cy = 1;
    SelectObject(dc, old);
    DeleteDC(dc);
}

LONG GetDialogBaseUnits() {
    int cx, cy;
    BaseUnitsOf(nullptr, &cx, &cy);
    return MAKELONG(cx, cy);
}

static RECT DluToPixels(int cxChar, int cyChar, int x, int y, int cx, int cy) {
    RECT r;
    // A horizontal unit is a quarter of the average width and a vertical one an eighth of the
    // height. Far edges are scaled from x + cx, so controls that touch in dialog units also touch
    // in pixels: with cxChar 6, x 1 and cx 1 give left 2 (1.5 rounded) and right 3, where adding a
    // separately rounded width would give 4.
    r.left = MulDivRound(x, cxChar, 4);
    r.top = MulDivRound(y, cyChar, 8);
    r.right = MulDivRound(x + cx, cxChar, 4);
    r.bottom = MulDivRound(y + cy, cyChar, 8);
    return r;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    DialogState* st = FindDialogState(dialog);
    // Uses the units stored when the dialog was made from its template, and gives FALSE for a
    // window without dialog state. Right and bottom are read as a corner, so the width and height
    // are passed to DluToPixels.
    if (!st || !rect) return FALSE;
    *rect = DluToPixels(st->cxChar, st->cyChar, rect->left, rect->top, rect->right - rect->left,
                        rect->bottom - rect->top);
    return TRUE;
}

// The template's font at its point size on the screen's dpi.
static HFONT CreateTemplateFont(const ResourceDialogTemplate* tmpl) {
    // No font without DS_SETFONT, a face name and a nonzero point size; the dialog then measures
    // with the system font.
    if (!(tmpl->style & DS_SETFONT) || !tmpl->fontFace || !tmpl->pointSize) return nullptr;
    LOGFONT lf{};
    int dpi = GdiGetScreenDpi();
    // A negative height asks for the character height in pixels: 8 points at 96 dpi is 8 * 96 / 72
    // = 10.67, rounded to 11, giving -11.
    lf.lfHeight = -MulDivRound(tmpl->pointSize, dpi, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    int i = 0;
    // The face name is cut to LF_FACESIZE - 1 characters so the terminator always fits.
    for (; i < LF_FACESIZE - 1 && tmpl->fontFace[i]; ++i) lf.lfFaceName[i] = tmpl->fontFace[i];
    lf.lfFaceName[i] = 0;
    return CreateFontIndirect(&lf);
}

// ---------------------------------------------------------------------------------------------
// Controls of a dialog

static std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> kids;
    // The direct children in GW_HWNDNEXT order, which is the order that tabbing and the arrow keys
    // walk.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
    return kids;
}

// The dialog's direct child that holds `hwnd`, null for the dialog itself or another window.
static HWND ControlOf(HWND dialog, HWND hwnd) {
    // Climbs from `hwnd` through its parents until the next one up is the dialog, so focus in a
    // nested child counts as being on the control that holds it.
    while (hwnd && hwnd != dialog) {
        HWND parent = GetAncestor(hwnd, GA_PARENT);
        if (parent == dialog) return hwnd;
        hwnd = parent;
    }
    return nullptr;
}

// Judged by the style bits, so that it works before the dialog is shown.
static bool Usable(HWND c) {
    DWORD style = (DWORD)GetWindowLong(c, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> kids = Controls(dialog);
    int n = (int)kids.size();
    if (n == 0) return nullptr;
    HWND from = ControlOf(dialog, control);
    // When `control` is not among the children, the start lies just outside the walk: forward from
    // n - 1 the first try is index 0, and backward from 0 it is n - 1.
    int start = previous ? 0 : n - 1;
    for (int i = 0; i < n; ++i)
        if (kids[i] == from) start = i;
    for (int k = 1; k <= n; ++k) {
        // Adding 2n keeps the index non-negative when stepping back. All n children are tried with
        // the start last, so with four children and start 1 the forward order is 2, 3, 0, 1, and a
        // lone tab stop returns itself.
        int i = previous ? (start - k + 2 * n) % n : (start + k) % n;
        if (Usable(kids[i]) && (GetWindowLong(kids[i], GWL_STYLE) & WS_TABSTOP)) return kids[i];
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> kids = Controls(dialog);
    int n = (int)kids.size();
    HWND from = ControlOf(dialog, control);
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (kids[i] == from) at = i;
    // With no control to start from, the first usable child is returned whatever its group.
    if (at < 0) {
        for (HWND c : kids)
            if (Usable(c)) return c;
        return nullptr;
    }
    // A group runs from a child with WS_GROUP up to, but not including, the next child that has
    // it; the first child starts one even without the bit.
    auto starts = [&](int i) { return (GetWindowLong(kids[i], GWL_STYLE) & WS_GROUP) != 0; };
    int first = at;
    while (first > 0 && !starts(first)) --first;
    int end = at + 1;
    while (end < n && !starts(end)) ++end;
    int size = end - first;
    for (int k = 1; k <= size; ++k) {
        // Steps wrap inside the group. With WS_GROUP on children 0 and 3 of six and `at` 4, the
        // group is 3..5 (size 3); forward tries 5, 3, then 4 itself, and backward tries 3, 5, 4.
        int i = first + (previous ? (at - first - k + 2 * size) % size : (at - first + k) % size);
        if (Usable(kids[i])) return kids[i];
    }
    return nullptr;
}

static UINT DialogCode(HWND hwnd, MSG* msg) {
    // The key goes in wParam and the message in lParam, so a control can claim single keys; a null
    // message asks for the control's general code.
    return (UINT)SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg);
}

static bool IsPushButton(HWND c) {
    return c && (DialogCode(c, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Focus to a control; a push button that gets it shows as the default for the time, otherwise
// the dialog's own default button does.
static void MoveDialogFocus(HWND dialog, HWND control) {
    DialogState* st = FindDialogState(dialog);
    HWND shown = nullptr;
    // The button now showing the default look is the last child whose code says default push
    // button.
    for (HWND c : Controls(dialog))
        if (DialogCode(c, nullptr) & DLGC_DEFPUSHBUTTON) shown = c;
    HWND want = IsPushButton(control) ? control : (st && st->defId ? GetDlgItem(dialog, st->defId) : nullptr);
    // The dialog's default id may name a control that is not a push button; then no button shows
    // as default.
    if (want && !IsPushButton(want)) want = nullptr;
    if (shown != want) {
        // Buttons are restyled only when the choice changes, and each BM_SETSTYLE here asks the
        // button to repaint.
        if (shown) SendMessage(shown, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (want) SendMessage(want, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
    SetFocus(control);
}

// ---------------------------------------------------------------------------------------------
// Keys

static void SendCommand(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // A disabled button cannot be pressed, by key either.
    if (control && !IsWindowEnabled(control)) return;
    // A missing control still gets the command sent, with a null control handle.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control);
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
    // Messages for other windows are left to the caller. Every message for the dialog or its
    // descendants is taken here and dispatched when no dialog key applies, so the caller must not
    // dispatch one that returned TRUE.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        UINT code = DialogCode(msg->hwnd, msg);
        // Answering WM_GETDLGCODE may destroy the dialog; the key then counts as consumed.
        if (!IsWindow(dialog)) return TRUE;
        HWND focus = ControlOf(dialog, GetFocus());
        // DLGC_WANTMESSAGE hands every key to the control. A want flag matching the key breaks out
        // of the switch to the plain dispatch below.
        if (!(code & DLGC_WANTMESSAGE)) {
            switch (msg->wParam) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
                    MoveDialogFocus(dialog, next);
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS) break;
                BOOL back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                // Labels are passed over.
                HWND next = focus;
                // Stepping stops at a control that is not a label, or after as many steps as there
                // are children, so a group made only of labels cannot loop forever; focus stays
                // put if it ends on a label.
                for (size_t guard = Controls(dialog).size(); guard > 0; --guard) {
                    next = GetNextDlgGroupItem(dialog, next, back);
                    if (!next || !(DialogCode(next, nullptr) & DLGC_STATIC)) break;
                }
                if (next && next != focus && !(DialogCode(next, nullptr) & DLGC_STATIC))
                    MoveDialogFocus(dialog, next);
                return TRUE;
            }
            case VK_RETURN: {
                // A focused, enabled push button clicks itself. Otherwise the dialog's default id
                // is pressed through SendCommand, or IDOK when DM_GETDEFID reports none.
                if (focus && IsPushButton(focus) && IsWindowEnabled(focus)) {
                    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                                (LPARAM)focus);
                    return TRUE;
                }
                LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
                SendCommand(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
                return TRUE;
            }
            case VK_ESCAPE: SendCommand(dialog, IDCANCEL); return TRUE;
            default: break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Default processing

// For these the dialog procedure's own result is the message's result.
static bool ReturnsProcResult(UINT message) {
    // WM_INITDIALOG and the WM_CTLCOLOR range return the procedure's own value, such as a brush
    // handle; every other handled message returns DWLP_MSGRESULT.
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

static HWND FocusTarget(HWND dialog, DialogState* st) {
    // The focus saved on deactivation is reused only while it is still a live, enabled child;
    // otherwise the first tab stop is taken.
    if (st && st->savedFocus && IsWindow(st->savedFocus) && IsChild(dialog, st->savedFocus) &&
        IsWindowEnabled(st->savedFocus))
        return st->savedFocus;
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

static LRESULT DialogDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* st = FindDialogState(hwnd);
    switch (message) {
    case WM_ERASEBKGND: {
        HDC dc = (HDC)wParam;
        // Sent to the dialog itself, so its procedure can supply the brush through DefDlgProc;
        // that procedure may destroy the dialog meanwhile.
        HBRUSH brush = (HBRUSH)SendMessage(hwnd, WM_CTLCOLORDLG, wParam, (LPARAM)hwnd);
        if (!IsWindow(hwnd)) return 1;
        if (!brush) brush = (HBRUSH)DefWindowProc(hwnd, WM_CTLCOLORDLG, wParam, (LPARAM)hwnd);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, brush);
        return 1;
    }
    case WM_CLOSE:
        // Closing acts as Cancel, posted so the command runs after this returns; lParam is null
        // when there is no IDCANCEL control.
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(hwnd, IDCANCEL));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Coming back later puts the focus where it was.
            HWND focus = GetFocus();
            if (st && focus && IsChild(hwnd, focus)) st->savedFocus = focus;
            return 0;
        }
        if (HWND target = FocusTarget(hwnd, st)) {
            SetFocus(target);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
        if (HWND target = FocusTarget(hwnd, st)) SetFocus(target);
        return 0;
    case WM_SETFONT:
        // The handle is only recorded; the dialog deletes only the font it made itself, in
        // ownFont.
        if (st) st->font = (HFONT)wParam;
        return 0;
    case WM_GETFONT: return st ? (LRESULT)st->font : 0;
    // The high word DC_HASDEFID marks a valid id and the low word holds it; 0 when none is set.
    case DM_GETDEFID: return st && st->defId ? MAKELRESULT(st->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID: {
        if (!st) return FALSE;
        // The old default button goes back to the plain look before the new one takes the default
        // look; the id is stored even when no such control exists.
        HWND old = st->defId ? GetDlgItem(hwnd, st->defId) : nullptr;
        st->defId = (int)wParam;
        HWND now = GetDlgItem(hwnd, (int)wParam);
        if (old && old != now && IsPushButton(old)) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (now && IsPushButton(now)) SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case WM_NCDESTROY:
        if (st) {
            if (st->traced)
                PlatformTrace("dialog closed %u %s", st->templateId, TraceQuoted(st->caption).c_str());
            if (st->ownFont) DeleteObject(st->ownFont);
            RemoveDialogState(hwnd);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The procedure is used only once dialog state exists; messages sent during CreateWindowEx,
    // before AddDialogState, go straight to the default processing.
    DLGPROC proc = FindDialogState(hwnd) ? (DLGPROC)GetWindowLongPtr(hwnd, DWLP_DLGPROC) : nullptr;
    if (message == WM_NCDESTROY) {
        // The state goes with the window whatever the procedure answers.
        if (proc) proc(hwnd, message, wParam, lParam);
        return DialogDefault(hwnd, message, wParam, lParam);
    }
    if (proc) {
        // Cleared before each call, so a result left by an earlier message is not returned for
        // this one.
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hwnd, message, wParam, lParam);
        if (handled) {
            // When the procedure destroyed the dialog, DWLP_MSGRESULT can no longer be read, so
            // its own return value is passed back.
            if (ReturnsProcResult(message) || !IsWindow(hwnd)) return handled;
            return GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
        }
        if (!IsWindow(hwnd)) return 0;
    }
    return DialogDefault(hwnd, message, wParam, lParam);
}

BOOL RegisterDialogClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, WC_DIALOG, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefDlgProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    return RegisterClass(&wc) != 0;
}

// ---------------------------------------------------------------------------------------------
// Creation

HWND CreateDialogIndirectParam(HINSTANCE instance, const ResourceDialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM initParam) {
    if (!tmpl || !InitControlClasses()) return nullptr;
    if (owner && !IsWindow(owner)) return nullptr;
    DWORD style = tmpl->style;
    // A top-level dialog is owned by the owner's root window.
    if (!(style & WS_CHILD) && owner) owner = GetAncestor(owner, GA_ROOT);

    HFONT font = CreateTemplateFont(tmpl);
    int cxChar, cyChar;
    BaseUnitsOf(font, &cxChar, &cyChar);
    RECT r = DluToPixels(cxChar, cyChar, tmpl->x, tmpl->y, tmpl->cx, tmpl->cy);
    // Placed relative to the owner's client area; the client area gets the template's size.
    POINT origin{0, 0};
    // Top-level dialogs are placed relative to the owner's client origin in screen coordinates;
    // child dialogs keep the template position inside their parent's client area.
    if (owner && !(style & WS_CHILD)) ClientToScreen(owner, &origin);
    // A dialog whose caption bits are just WS_BORDER gets one pixel added on each side, so its
    // client area keeps the template's size.
    int border = (style & WS_CAPTION) == WS_BORDER ? 1 : 0;
    // WS_VISIBLE is stripped, so the dialog shows only once its controls exist and WM_INITDIALOG
    // has run.
    HWND dlg = CreateWindowEx(tmpl->exStyle, WC_DIALOG, tmpl->caption, style & ~WS_VISIBLE,
                              origin.x + r.left, origin.y + r.top, r.right - r.left + 2 * border,
                              r.bottom - r.top + 2 * border, owner, nullptr, instance, nullptr);
    if (!dlg) {
        if (font) DeleteObject(font);
        return nullptr;
    }
    DialogState& st = AddDialogState(dlg);
    st.templateId = tmpl->id;
    st.caption = tmpl->caption ? tmpl->caption : u"";
    // From here the dialog owns `font`, which is deleted on WM_NCDESTROY.
    st.ownFont = font;
    st.font = font;
    st.cxChar = cxChar;
    st.cyChar = cyChar;
    SetWindowLongPtr(dlg, DWLP_DLGPROC, (LONG_PTR)proc);
    if (font) SendMessage(dlg, WM_SETFONT, (WPARAM)font, FALSE);

    for (int i = 0; i < tmpl->controlCount && IsWindow(dlg); ++i) {
        const ResourceDialogControl& c = tmpl->controls[i];
        RECT cr = DluToPixels(cxChar, cyChar, c.x, c.y, c.cx, c.cy);
        // Controls are always created as children, with the template id as their control id, and
        // without WM_PARENTNOTIFY.
        HWND control = CreateWindowEx(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className, c.text,
                                      c.style | WS_CHILD, cr.left, cr.top, cr.right - cr.left,
                                      cr.bottom - cr.top, dlg, (HMENU)(uintptr_t)c.id, instance, nullptr);
        if (!control) {
            // One failed control destroys the whole dialog, which also frees its font through
            // WM_NCDESTROY.
            DestroyWindow(dlg);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, (WPARAM)font, FALSE);
        DialogState* now = FindDialogState(dlg);
        // The first control that answers as a default push button becomes the default id, unless
        // one is already set.
        if (now && !now->defId && (DialogCode(control, nullptr) & DLGC_DEFPUSHBUTTON)) now->defId = (int)c.id;
    }
    if (!IsWindow(dlg)) return nullptr;
    if (DialogState* now = FindDialogState(dlg)) now->traced = true;
    PlatformTrace("dialog opened %u %s", tmpl->id, TraceQuoted(st.caption).c_str());

    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    // WM_INITDIALOG gets the first tab stop in wParam; a nonzero answer asks for that default
    // focus.
    LRESULT focusFirst = SendMessage(dlg, WM_INITDIALOG, (WPARAM)first, initParam);
    if (!IsWindow(dlg)) return nullptr;
    if (focusFirst) {
        // The default focus: the first tab stop, the dialog itself when it has none.
        if (first && IsWindow(first) && IsChild(dlg, first))
            MoveDialogFocus(dlg, first);
        else if (!first)
            SetFocus(dlg);
    }
    if ((style & WS_VISIBLE) && IsWindow(dlg)) ShowWindow(dlg, SW_SHOWNORMAL);
    return IsWindow(dlg) ? dlg : nullptr;
}

HWND CreateDialogParam(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam) {
    if (!IS_INTRESOURCE(templateName)) return nullptr;
    return CreateDialogIndirectParam(instance, LookupDialogTemplate((UINT)(uintptr_t)templateName),
                                     owner, proc, initParam);
}

// ---------------------------------------------------------------------------------------------
// Modal loops

struct ModalLoop {
    HWND dialog;
    bool dialogKeys;
    bool shown;  // the loop has shown the dialog (or found it shown)
};
// A stack of nested modal loops with the innermost last; RunModalDialog pushes and pops the
// entries.
static std::vector<ModalLoop> g_loops;
static MSGFILTERPROC g_outerFilter = nullptr;
// Only the outermost loop that wants dialog keys installs ModalFilter, and g_outerFilter keeps the
// filter it replaced.
static bool g_filterInstalled = false;

// The framework's filter first; then the dialog keys of the modal dialogs that asked for them.
static BOOL ModalFilter(MSG* msg) {
    if (g_outerFilter && g_outerFilter(msg)) return TRUE;
    // The innermost loop goes first, so keys reach the topmost modal dialog.
    for (size_t i = g_loops.size(); i-- > 0;)
        if (g_loops[i].dialogKeys && IsDialogMessage(g_loops[i].dialog, msg)) return TRUE;
    return FALSE;
}

static ModalLoop* LoopOf(HWND dialog) {
    for (size_t i = g_loops.size(); i-- > 0;)
        if (g_loops[i].dialog == dialog) return &g_loops[i];
    return nullptr;
}

static BOOL KeepRunning(void* context) {
    HWND dlg = (HWND)context;
    DialogState* st = FindDialogState(dlg);
    // Returning FALSE ends the modal loop: the dialog is gone, has no state, or EndDialog marked
    // it.
    if (!IsWindow(dlg) || !st || st->ended) return FALSE;
    // What was queued while the dialog was made (its own posts from WM_INITDIALOG included) runs
    // first; the dialog shows once the queue is empty.
    ModalLoop* loop = LoopOf(dlg);
    MSG msg;
    if (loop && !loop->shown && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        loop->shown = true;
        if (!IsWindowVisible(dlg)) {
            ShowWindow(dlg, SW_SHOWNORMAL);
            if (IsWindow(dlg)) UpdateWindow(dlg);
        }
        // Showing and painting can run the dialog's code, so the end test is made again.
        st = FindDialogState(dlg);
        return IsWindow(dlg) && st && !st->ended;
    }
    return TRUE;
}

HWND DisableModalOwner(HWND owner) {
    if (!owner || !IsWindow(owner)) return nullptr;
    owner = GetAncestor(owner, GA_ROOT);
    // A null result means nothing was disabled here, so the caller never re-enables a window that
    // was already disabled.
    if (!owner || owner == GetDesktopWindow() || !IsWindowEnabled(owner)) return nullptr;
    EnableWindow(owner, FALSE);
    return owner;
}

INT_PTR RunModalDialog(HWND dialog, BOOL dialogKeys, HWND disabledOwner) {
    DialogState* st = FindDialogState(dialog);
    if (!st || !IsWindow(dialog)) {
        // On failure the owner passed in is still re-enabled, as the caller disabled it for this
        // dialog.
        if (disabledOwner && IsWindow(disabledOwner)) EnableWindow(disabledOwner, TRUE);
        return -1;
    }
    HWND owner = GetWindow(dialog, GW_OWNER);
    bool ownerDisabled = disabledOwner != nullptr;
    if (ownerDisabled) {
        owner = disabledOwner;
    } else {
        // With no disabled owner given, the dialog's own owner is disabled here only if it was
        // enabled, and re-enabled only then.
        ownerDisabled = owner && IsWindowEnabled(owner);
        if (ownerDisabled) EnableWindow(owner, FALSE);
    }
    // A window below that still holds the pointer would take the taps meant for the dialog.
    HWND capture = GetCapture();
    if (capture && capture != dialog && !IsChild(dialog, capture)) {
        // WM_CANCELMODE lets the window end its own press; the capture is released if that window
        // still holds it.
        SendMessage(capture, WM_CANCELMODE, 0, 0);
        if (GetCapture() == capture) ReleaseCapture();
    }

    bool install = dialogKeys && !g_filterInstalled;
    if (install) {
        g_outerFilter = SetMessageFilter(ModalFilter);
        g_filterInstalled = true;
    }
    g_loops.push_back(ModalLoop{dialog, dialogKeys != FALSE, false});
    // The end test runs once first, so a dialog ended during creation never enters the loop.
    if (KeepRunning(dialog)) RunMessageLoop(KeepRunning, dialog, nullptr);
    g_loops.pop_back();
    if (install) {
        // SetMessageFilter returns the filter it replaces, which is ModalFilter unless something
        // changed the filter during the loop.
        MSGFILTERPROC current = SetMessageFilter(g_outerFilter);
        // Someone replaced the filter meanwhile: leave theirs in place.
        if (current != ModalFilter) SetMessageFilter(current);
        g_filterInstalled = false;
        g_outerFilter = nullptr;
    }

    st = FindDialogState(dialog);
    // -1 when the dialog went away without EndDialog.
    INT_PTR result = (st && st->ended) ? st->result : -1;
    if (ownerDisabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) {
        // The owner comes back before the dialog goes, so that nothing else gets activated.
        if (GetActiveWindow() == dialog && owner && IsWindow(owner)) SetActiveWindow(owner);
        // Each step checks the window again, since activation and hiding can run code that
        // destroys it.
        if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
        if (IsWindow(dialog)) DestroyWindow(dialog);
    } else if (owner && IsWindow(owner) && !GetActiveWindow()) {
        SetActiveWindow(owner);
    }
    return result;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const ResourceDialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM initParam) {
    // The owner is disabled before the dialog exists, as the dialog's creation may activate it.
    HWND disabled = tmpl && !(tmpl->style & WS_CHILD) ? DisableModalOwner(owner) : nullptr;
    HWND dlg = CreateDialogIndirectParam(instance, tmpl, owner, proc, initParam);
    if (!dlg) {
        if (disabled && IsWindow(disabled)) EnableWindow(disabled, TRUE);
        return -1;
    }
    // Passing TRUE routes Tab, arrows, Enter and Escape through IsDialogMessage for this dialog.
    return RunModalDialog(dlg, TRUE, disabled);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam) {
    if (!IS_INTRESOURCE(templateName)) return -1;
    return DialogBoxIndirectParam(instance, LookupDialogTemplate((UINT)(uintptr_t)templateName),
                                  owner, proc, initParam);
}

BOOL EndDialog(HWND hwnd, INT_PTR result) {
    DialogState* st = FindDialogState(hwnd);
    if (!st || !IsWindow(hwnd)) return FALSE;
    // Only marks the dialog; the modal loop's next KeepRunning call sees the mark and stops.
    st->ended = true;
    st->result = result;
    if (LoopOf(hwnd)) return TRUE;  // the modal loop ends and cleans up
    // A modeless dialog: the owner is enabled and, when the dialog was the active window,
    // activated before the dialog hides, so that no other window gets the activation.
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner) {
        // A modeless dialog is hidden, not destroyed, and its owner is enabled whatever its state
        // was before.
        EnableWindow(owner, TRUE);
        if (IsWindow(hwnd) && GetActiveWindow() == hwnd && IsWindow(owner)) SetActiveWindow(owner);
    }
    if (IsWindow(hwnd)) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL IsDialogEnded(HWND hwnd, INT_PTR* result) {
    DialogState* st = FindDialogState(hwnd);
    // Lets a caller running its own loop poll for the end and read the result.
    if (!st || !st->ended) return FALSE;
    if (result) *result = st->result;
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // 0 when the dialog has no control with that id.
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}
