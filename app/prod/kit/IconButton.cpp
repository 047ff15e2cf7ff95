/*
 * Draws an owner-drawn button with up to three icons (main, idle, disabled), a caption and six
 * settable colours, and takes over the type of any button it subclasses. DrawItem reads the
 * pressed, focus and disabled state from each draw request, fills the background, draws the
 * border, picks an icon slot and centres the caption beside it. Flat buttons track hover: a move
 * over the button starts a polling timer whose callback posts WM_MOUSELEAVE once the cursor is
 * outside, and EndHover stops it, also on focus loss, deactivation, cancel mode and enable
 * changes. A checkbox-style button toggles its own check on each click, and any other opens its
 * stored address through the shell.
 */
#include "IconButton.h"

#include "ShellHelpers.h"

// The hover timer's id and its period in milliseconds: while a flat button shows hover,
// OnHoverTimer checks the cursor at this interval.
static const UINT_PTR kHoverTimerId = 1;
static const UINT kHoverPeriod = 50;

// BN_CLICKED is reflected back to the button itself through the _EX form, so OnClicked's return
// value decides whether the parent also gets the notification.
BEGIN_MESSAGE_MAP(IconButton_C, CButton)
    ON_WM_MOUSEMOVE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_ENABLE()
    ON_WM_GETDLGCODE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DESTROY()
    ON_WM_KILLFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_CANCELMODE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

IconButton_C::IconButton_C() { ResetColors(FALSE); }

// The button owns every icon stored in its slots and destroys them with itself.
IconButton_C::~IconButton_C() { FreeIcons(); }

void IconButton_C::FreeIcons() {
    for (IconSlot& slot : m_icons) {
        if (slot.icon) ::DestroyIcon(slot.icon);
        // Each slot is reset to empty, so a later draw finds no icon and SetIcon starts from
        // nothing.
        slot = IconSlot{};
    }
}

// ---------------------------------------------------------------------------------------------
// Setters

DWORD IconButton_C::SetIcon(HICON icon, int cx, int cy, HICON iconIdle, int cxIdle, int cyIdle, HICON iconDisabled,
                            int cxDisabled, int cyDisabled) {
    // The icons passed in become the button's and the old ones are destroyed first; the sizes kept
    // are used only for placing, since DrawIconEx draws each icon at its own size.
    FreeIcons();
    if (icon) {
        m_icons[0] = {icon, cx, cy};
        if (iconIdle) m_icons[1] = {iconIdle, cxIdle, cyIdle};
        if (iconDisabled) m_icons[2] = {iconDisabled, cxDisabled, cyDisabled};
    } else {
        // Without the main icon the others are not taken: they would be lost otherwise.
        if (iconIdle) ::DestroyIcon(iconIdle);
        if (iconDisabled) ::DestroyIcon(iconDisabled);
    }
    // Always returns 0; Repaint only invalidates when the window exists.
    Repaint();
    return 0;
}

DWORD IconButton_C::SetIcon(UINT iconId, int cx, int cy, UINT iconIdleId, int cxIdle, int cyIdle, UINT iconDisabledId,
                            int cxDisabled, int cyDisabled) {
    HINSTANCE res = AfxGetResourceHandle();
    // A zero size without LR_DEFAULTSIZE loads each icon at its resource's own size; an icon that
    // fails to load is null, and a null main icon makes the other overload destroy the idle and
    // disabled ones.
    HICON icon = (HICON)::LoadImage(res, MAKEINTRESOURCE(iconId), IMAGE_ICON, 0, 0, 0);
    HICON idle = iconIdleId ? (HICON)::LoadImage(res, MAKEINTRESOURCE(iconIdleId), IMAGE_ICON, 0, 0, 0) : nullptr;
    HICON disabled =
        iconDisabledId ? (HICON)::LoadImage(res, MAKEINTRESOURCE(iconDisabledId), IMAGE_ICON, 0, 0, 0) : nullptr;
    return SetIcon(icon, cx, cy, idle, cxIdle, cyIdle, disabled, cxDisabled, cyDisabled);
}

DWORD IconButton_C::SetFlat(BOOL flat, BOOL repaint) {
    m_bFlat = flat;
    if (repaint) Repaint();
    return 0;
}

DWORD IconButton_C::ResetColors(BOOL repaint) {
    // Even indexes are backgrounds and take the button face colour, odd ones are text and take the
    // button text colour; the constructor calls this with FALSE before any window exists.
    m_colors[0] = m_colors[2] = m_colors[4] = ::GetSysColor(COLOR_BTNFACE);
    m_colors[1] = m_colors[3] = m_colors[5] = ::GetSysColor(COLOR_BTNTEXT);
    if (repaint) Repaint();
    return 0;
}

DWORD IconButton_C::SetColor(int index, COLORREF color, BOOL repaint) {
    // The cast turns a negative index into a huge unsigned value, so -1 becomes 4294967295 and is
    // refused with 3, just as 6 is.
    if ((unsigned)index >= ColorCount) return 3;
    m_colors[index] = color;
    if (repaint) Repaint();
    return 0;
}

void IconButton_C::SetURL(LPCWSTR url) {
    m_szURL[0] = 0;
    if (!url) return;
    int n = 0;
    // At most UrlSize - 1 = 259 characters are copied, so a longer address is cut and the buffer
    // always ends in a zero; a null url leaves it empty, which OnClicked reads as no address.
    while (n < UrlSize - 1 && url[n]) {
        m_szURL[n] = url[n];
        ++n;
    }
    m_szURL[n] = 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

DWORD IconButton_C::FillBackground(CDC* dc, CRect* rect) {
    // Hover or press takes background 0; otherwise focus takes 4 and every other state takes 2.
    COLORREF color = (m_bHover || m_bPressed) ? m_colors[0] : m_bFocused ? m_colors[4] : m_colors[2];
    CBrush brush;
    brush.CreateSolidBrush(color);
    dc->FillRect(rect, &brush);
    return 0;
}

DWORD IconButton_C::DrawBorder(CDC* dc, CRect* rect) {
    // Pressed shows a sunken edge, shadow top-left and highlight bottom-right, even on a flat
    // button; a flat button neither pressed nor hovered gets no border, and all others get the
    // raised edge.
    if (m_bPressed) dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    else if (m_bFlat && !m_bHover) return 0;
    else dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    return 0;
}

void IconButton_C::PlaceIcon(const CRect& item, const IconSlot& slot, BOOL hasCaption, CRect* iconRect,
                             CRect* caption) {
    *iconRect = item;
    if (!hasCaption) {
        // Without a caption the icon is centred: in an item 100 pixels wide a 32-pixel icon starts
        // 34 pixels in.
        iconRect->left += (item.Width() - slot.width) / 2;
    } else {
        // With a caption the icon sits 3 pixels from the left, and the caption's area starts after
        // the icon plus another 3 pixels.
        iconRect->left = item.left + 3;
        caption->left += slot.width + 3;
    }
    iconRect->top += (item.Height() - slot.height) / 2;
    // A pressed push button shifts its icon one pixel down and right, as it does its caption; a
    // checkbox does not, since it looks pressed for as long as it is checked.
    if (!m_bCheckBox && m_bPressed) iconRect->OffsetRect(1, 1);
}

void IconButton_C::DrawIconImage(CDC* dc, const CRect& item, CRect* caption) {
    // Slot 0 is the fallback for every state whose own icon is missing.
    const IconSlot* slot = &m_icons[0];
    if (m_bDisabled) {
        if (m_icons[2].icon) slot = &m_icons[2];
    } else if (m_bCheckBox) {
        // A checkbox shows the idle icon only when it is neither checked nor held down; hover does
        // not change it.
        if (!m_bPressed && m_icons[1].icon) slot = &m_icons[1];
    } else if (!m_bPressed && !m_bHover && m_icons[1].icon) {
        slot = &m_icons[1];
    }
    CRect place;
    // Whether there is a caption comes from the window text length, and PlaceIcon narrows the
    // caption rectangle used for the text drawn afterwards.
    PlaceIcon(item, *slot, GetWindowTextLength() > 0, &place, caption);
    ::DrawIconEx(dc->m_hDC, place.left, place.top, slot->icon, 0, 0, 0, nullptr, DI_NORMAL);
}

void IconButton_C::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    // A checked checkbox draws as pressed even when it is not held down.
    if (m_bCheckBox) m_bPressed = (dis->itemState & ODS_SELECTED) || m_nCheck != 0;
    else m_bPressed = (dis->itemState & ODS_SELECTED) != 0;
    m_bFocused = (dis->itemState & ODS_FOCUS) != 0;
    m_bDisabled = (dis->itemState & ODS_DISABLED) != 0;

    CRect item(dis->rcItem);
    CRect r = item;
    dc->SetBkMode(TRANSPARENT);
    // A framed button that has the focus or is the dialog's default gets a one-pixel black
    // outline, and everything after is drawn inside it.
    if (!m_bFlat && (m_bFocused || m_bDefault)) {
        CBrush black;
        black.CreateSolidBrush(RGB(0, 0, 0));
        CRect edge(r.left, r.top, r.right, r.top + 1);
        dc->FillRect(&edge, &black);
        edge = CRect(r.right - 1, r.top, r.right, r.bottom);
        dc->FillRect(&edge, &black);
        edge = CRect(r.left, r.bottom - 1, r.right, r.bottom);
        dc->FillRect(&edge, &black);
        edge = CRect(r.left, r.top, r.left + 1, r.bottom);
        dc->FillRect(&edge, &black);
        r.DeflateRect(1, 1);
    }
    FillBackground(dc, &r);
    DrawBorder(dc, &r);

    WCHAR caption[256] = {};
    // The buffer cuts the caption to 255 characters.
    GetWindowText(caption, 256);
    int length = 0;
    while (caption[length]) ++length;

    CRect text = item;
    if (m_icons[0].icon) DrawIconImage(dc, item, &text);

    if (length > 0) {
        if (!m_bCheckBox && m_bPressed) text.OffsetRect(1, 1);
        CRect measured = text;
        // DT_CALCRECT only measures: the wrapped caption's size is found in a copy, then the text
        // rectangle is shrunk to that size and centred in the space left beside the icon; a 60 by
        // 16 caption in a 100 by 40 space moves by (20, 12).
        dc->DrawText(caption, length, &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        text.OffsetRect((text.Width() - measured.Width()) / 2, (text.Height() - measured.Height()) / 2);
        text.right = text.left + measured.Width();
        text.bottom = text.top + measured.Height();
        dc->SetBkMode(TRANSPARENT);
        // Disabled text is drawn twice, in highlight one pixel down-right and then in shadow at
        // its own place, for an etched look; the set colours are not used then.
        if (m_bDisabled) {
            text.OffsetRect(1, 1);
            dc->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
            dc->DrawText(caption, length, &text, DT_WORDBREAK | DT_CENTER);
            text.OffsetRect(-1, -1);
            dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
            dc->DrawText(caption, length, &text, DT_WORDBREAK | DT_CENTER);
        } else {
            BOOL active = m_bHover || m_bPressed;
            // Text 1 on background 0 while hovered or pressed, otherwise text 3 on background 2.
            dc->SetTextColor(active ? m_colors[1] : m_colors[3]);
            dc->SetBkColor(active ? m_colors[0] : m_colors[2]);
            dc->DrawText(caption, length, &text, DT_WORDBREAK | DT_CENTER);
        }
    }

    // The focus rectangle sits three pixels inside the outline, and only framed buttons draw it.
    if (!m_bFlat && m_bFocused) {
        CRect focus = r;
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(&focus);
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

void IconButton_C::PreSubclassWindow() {
    DWORD style = GetStyle();
    // A style with the checkbox bit makes each click toggle the check instead of opening the
    // address.
    if (style & BS_CHECKBOX) m_bCheckBox = TRUE;
    if ((style & 0x1F) == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
    // The masked type bits are replaced by owner-draw, so the system sends DrawItem for every
    // paint; SWP_FRAMECHANGED makes the new style take effect.
    ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

LRESULT IconButton_C::OnSetStyle(WPARAM wParam, LPARAM lParam) {
    UINT type = (UINT)wParam & 0x1F;
    // m_bDefault follows the type asked for, and it drives both the black outline and the code
    // OnGetDlgCode returns.
    if (type == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
    else if (type == BS_PUSHBUTTON) m_bDefault = FALSE;
    // The button stays owner-drawn when the dialog manager moves the default.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~(WPARAM)0x1F) | BS_OWNERDRAW, lParam);
}

UINT IconButton_C::OnGetDlgCode() {
    UINT code = CButton::OnGetDlgCode();
    // From this code the dialog manager learns whether the button is the default one, which Enter
    // presses.
    return code | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT IconButton_C::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A double tap counts as two presses.
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
}

void IconButton_C::OnLButtonDown(UINT flags, CPoint point) {
    // The pressed state is set before the default handling, so the sunken look shows from the
    // first press, and also for a double click that DefWindowProc turns into a press.
    SendMessage(BM_SETSTATE, TRUE);
    CButton::OnLButtonDown(flags, point);
}

// Reflected colour messages get a hollow brush, so nothing paints a background of its own under
// the owner-drawn face.
HBRUSH IconButton_C::CtlColor(CDC*, UINT) { return (HBRUSH)::GetStockObject(HOLLOW_BRUSH); }

void IconButton_C::OnKillFocus(CWnd* newWnd) {
    CButton::OnKillFocus(newWnd);
    // Losing focus, cancel mode, deactivation and enabling or disabling all end hover, because the
    // pointer may leave without a move ever reaching the button.
    EndHover();
}

void IconButton_C::OnCancelMode() {
    CButton::OnCancelMode();
    EndHover();
}

void IconButton_C::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CButton::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) EndHover();
}

void IconButton_C::OnEnable(BOOL enable) {
    CButton::OnEnable(enable);
    if (!enable) {
        // A disabled button cannot keep the focus: it goes on to the next control.
        CWnd* parent = GetParent();
        HWND next = parent ? ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, FALSE) : nullptr;
        // When the next tab item is the button itself, or there is none, the parent takes the
        // focus.
        if (next && next != m_hWnd) ::SetFocus(next);
        else if (parent) parent->SetFocus();
    }
    EndHover();
}

void IconButton_C::OnDestroy() {
    // The timer is killed with the window it belongs to.
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
    CButton::OnDestroy();
}

BOOL IconButton_C::OnClicked() {
    if (m_bCheckBox) {
        // The check toggles between 0 and 1, and the repaint shows it as pressed or not.
        m_nCheck = m_nCheck ? 0 : 1;
        Repaint();
    } else if (m_szURL[0]) {
        // The address is opened with the open verb while the shell's error interface is
        // suppressed; the result is not checked.
        SHELLEXECUTEINFO info{};
        info.cbSize = SHELLEXECUTEINFO_SIZE_32;
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpVerb = u"open";
        info.lpFile = m_szURL;
        info.nShow = 11;
        ::ShellExecuteEx(&info);
    }
    // The parent hears of the click too.
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Hover tracking

void IconButton_C::OnMouseMove(UINT flags, CPoint point) {
    CButton::OnMouseMove(flags, point);
    POINT screen = point;
    ClientToScreen(&screen);
    HWND under = ::WindowFromPoint(screen);
    // Hover is tracked only for flat buttons, and a move with the left button held does not start
    // it, so dragging in from outside shows no hover.
    if (((flags & MK_LBUTTON) && !m_bHover) || !m_bFlat) return;
    // Hover starts only when this window is the one under the cursor, not some window covering it.
    if (under == m_hWnd && !m_bHover) {
        m_bHover = TRUE;
        Repaint();
        m_nTimer = SetTimer(kHoverTimerId, kHoverPeriod, &IconButton_C::OnHoverTimer);
    }
}

void IconButton_C::OnHoverTimer(HWND hwnd, UINT, UINT_PTR, DWORD) {
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(hwnd, &pt);
    RECT client;
    ::GetClientRect(hwnd, &client);
    // The callback is static and gets only the window handle; once the cursor is outside the
    // client area it posts WM_MOUSELEAVE to OnMouseLeave, and it keeps firing until EndHover kills
    // the timer.
    if (!::PtInRect(&client, pt)) ::PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
}

LRESULT IconButton_C::OnMouseLeave(WPARAM, LPARAM) {
    EndHover();
    return 0;
}

void IconButton_C::EndHover() {
    // A framed button never starts hover, so there is nothing to end.
    if (!m_bFlat) return;
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
    if (m_bHover) {
        m_bHover = FALSE;
        Repaint();
    }
}
