// The pop-up menu that a drop-down soft key opens. It runs its own loop, as a menu does: the
// keys and taps meant for it never reach the program, everything else (painting, timers,
// posted messages) goes on as usual.
#include <algorithm>
#include <cstring>

#include "../core/CoreHost.h"
#include "../core/Trace.h"
#include "MenuBar.h"
#include "ShellInternal.h"

namespace {

constexpr char16_t kPopupClass[] = u"PopupMenu";

struct Tracking {
    HWND popup = nullptr;
    HMENU menu = nullptr;
    int selected = -1;
    int itemHeight = 0;
    int separatorHeight = 0;
    int checkWidth = 0;
    // Pixels of the item list above the pop-up's top edge: a list taller than the room above the
    // bar scrolls with the highlight.
    int scroll = 0;
};
Tracking* current = nullptr;

int Scaled(int px) { return (px * GdiGetScreenDpi() + 48) / 96; }

bool IsSeparator(const ShellMenuItemView& item) { return (item.flags & MF_SEPARATOR) != 0; }
bool IsChoosable(const ShellMenuItemView& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP));
}

// Item rectangles in the pop-up's client coordinates.
std::vector<RECT> Layout(const Tracking& t, const std::vector<ShellMenuItemView>& items, int width) {
    std::vector<RECT> rects;
    int y = 1 - t.scroll;
    for (const ShellMenuItemView& item : items) {
        int h = IsSeparator(item) ? t.separatorHeight : t.itemHeight;
        rects.push_back(RECT{1, y, width - 1, y + h});
        y += h;
    }
    return rects;
}

int ItemAt(const Tracking& t, int x, int y) {
    RECT rc;
    GetClientRect(t.popup, &rc);
    std::vector<ShellMenuItemView> items = ShellMenuItems(t.menu);
    std::vector<RECT> rects = Layout(t, items, rc.right);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], POINT{x, y})) return IsSeparator(items[i]) ? -1 : (int)i;
    return -1;
}

void DrawCheck(HDC dc, const RECT& cell, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 2, color);
    HGDIOBJ old = SelectObject(dc, pen);
    int cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2;
    int s = std::max(3, (cell.bottom - cell.top) / 5);
    MoveToEx(dc, cx - s, cy, nullptr);
    LineTo(dc, cx - s / 3, cy + s - 1);
    LineTo(dc, cx + s + 1, cy - s);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (current && current->popup == hwnd) {
        const Tracking& t = *current;
        std::vector<ShellMenuItemView> items = ShellMenuItems(t.menu);
        std::vector<RECT> rects = Layout(t, items, rc.right);
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        for (size_t i = 0; i < items.size(); ++i) {
            const ShellMenuItemView& item = items[i];
            RECT r = rects[i];
            bool selected = (int)i == t.selected;
            FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
            if (IsSeparator(item)) {
                int mid = (r.top + r.bottom) / 2;
                RECT line{r.left + 4, mid, r.right - 4, mid + 1};
                FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
                continue;
            }
            // Grey text would vanish in the highlight: a greyed item under it takes the light
            // grey of a button face instead.
            bool greyed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
            COLORREF color = GetSysColor(greyed ? (selected ? COLOR_BTNFACE : COLOR_GRAYTEXT)
                                                : (selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            if (item.flags & MF_CHECKED)
                DrawCheck(dc, RECT{r.left, r.top, r.left + t.checkWidth, r.bottom}, color);
            SetTextColor(dc, color);
            RECT text{r.left + t.checkWidth, r.top, r.right - Scaled(8), r.bottom};
            DrawText(dc, item.text.c_str(), (int)item.text.size(), &text,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        SelectObject(dc, oldFont);
    }
    // Last, over the halves of items scrolled against the edges.
    FrameRect(dc, &rc, ShellDarkBrush());
    EndPaint(hwnd, &ps);
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_STANDIN_DESCRIBE:
        if (current && current->popup == hwnd && lParam) {
            std::string* out = (std::string*)lParam;
            *out += "  " + ShellDescribeMenu(current->menu) + "\n";
            if (current->selected >= 0) *out += "  selected " + std::to_string(current->selected) + "\n";
            if (current->scroll > 0) *out += "  scrolled " + std::to_string(current->scroll) + "\n";
        }
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

bool EnsureClass() {
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, kPopupClass, &wc)) return true;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    return RegisterClass(&wc) != 0;
}

// Scrolls the list just enough for the selected item to be wholly inside the frame.
void ScrollToSelection(Tracking& t) {
    if (t.selected < 0) return;
    RECT rc;
    GetClientRect(t.popup, &rc);
    std::vector<RECT> rects = Layout(t, ShellMenuItems(t.menu), rc.right);
    if (t.selected >= (int)rects.size()) return;
    const RECT& item = rects[t.selected];
    if (item.top < 1)
        t.scroll -= 1 - item.top;
    else if (item.bottom > rc.bottom - 1)
        t.scroll += item.bottom - (rc.bottom - 1);
}

void Select(Tracking& t, int index) {
    if (index == t.selected) return;
    t.selected = index;
    ScrollToSelection(t);
    InvalidateRect(t.popup, nullptr, FALSE);
}

// The next item that is not a separator, in the direction given, wrapping around.
int Step(const Tracking& t, int direction) {
    std::vector<ShellMenuItemView> items = ShellMenuItems(t.menu);
    int n = (int)items.size();
    if (n == 0) return -1;
    int i = t.selected;
    for (int k = 0; k < n; ++k) {
        i = (i < 0) ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        if (!IsSeparator(items[i])) return i;
    }
    return t.selected;
}

bool BarMoved(HWND bar, const RECT& before) {
    RECT now;
    GetWindowRect(bar, &now);
    return !EqualRect(&now, &before);
}

// The command of the item at `index` when it can be chosen, else 0.
UINT Choose(const Tracking& t, int index) {
    std::vector<ShellMenuItemView> items = ShellMenuItems(t.menu);
    if (index < 0 || index >= (int)items.size() || !IsChoosable(items[index])) return 0;
    return items[index].id;
}

}  // namespace

HBRUSH ShellDarkBrush() {
    static HBRUSH brush = CreateSolidBrush(kShellDarkColour);
    return brush;
}

HFONT ShellLabelFont() {
    static HFONT font = nullptr;
    static int dpi = 0;
    if (!font || dpi != GdiGetScreenDpi()) {
        if (font) DeleteObject(font);
        dpi = GdiGetScreenDpi();
        LOGFONT lf{};
        lf.lfHeight = -((9 * dpi + 36) / 72);
        lf.lfWeight = FW_BOLD;
        const char16_t face[] = u"Tahoma";
        std::memcpy(lf.lfFaceName, face, sizeof(face));
        font = CreateFontIndirect(&lf);
    }
    return font;
}

std::string ShellDescribeMenu(HMENU menu) {
    std::string out;
    for (const ShellMenuItemView& item : ShellMenuItems(menu)) {
        if (!out.empty()) out += ", ";
        if (IsSeparator(item)) {
            out += "---";
            continue;
        }
        out += '"';
        out += TraceText(item.text.c_str());
        out += '"';
        if (item.flags & MF_POPUP) {
            out += " submenu";
        } else {
            out += ' ';
            out += std::to_string(item.id);
        }
        if (item.flags & MF_CHECKED) out += " checked";
        if (item.flags & (MF_GRAYED | MF_DISABLED)) out += " greyed";
    }
    return out;
}

UINT ShellTrackPopup(HMENU menu, HWND bar, const RECT& anchor, bool alignRight,
                     bool* closedByBackPress) {
    *closedByBackPress = false;
    if (current || !IsMenu(menu) || !EnsureClass()) return 0;
    std::vector<ShellMenuItemView> items = ShellMenuItems(menu);
    if (items.empty()) return 0;

    Tracking t;
    t.menu = menu;
    // Measure the texts with the font the items are drawn in.
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int textWidth = 0;
    for (const ShellMenuItemView& item : items) {
        RECT r{0, 0, 0, 0};
        DrawText(dc, item.text.c_str(), (int)item.text.size(), &r, DT_CALCRECT | DT_SINGLELINE);
        textWidth = std::max<int>(textWidth, r.right - r.left);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    t.itemHeight = tm.tmHeight + Scaled(8);
    t.separatorHeight = Scaled(7);
    t.checkWidth = Scaled(18);
    int height = 2;
    for (const ShellMenuItemView& item : items) height += IsSeparator(item) ? t.separatorHeight : t.itemHeight;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int width = std::min(screenWidth, std::max<int>(Scaled(100), 2 + t.checkWidth + textWidth + Scaled(16)));
    int left = alignRight ? anchor.right - width : anchor.left;
    left = std::max(0, std::min(left, screenWidth - width));
    // The room is the work area above the bar; a longer list scrolls inside it.
    RECT work;
    GetWindowRect(GetDesktopWindow(), &work);
    int room = std::max<int>(anchor.top - work.top, t.itemHeight + 2);
    height = std::min(height, room);
    int top = std::max<int>(0, anchor.top - height);

    // The menu stands above its bar: when the bar moves (the screen turned), the menu closes.
    RECT barAtOpen;
    GetWindowRect(bar, &barAtOpen);

    // Owned by the bar's owner, so that it stays above the owner and goes with it.
    HWND owner = GetParent(bar);
    t.popup = CreateWindowEx(WS_EX_NOACTIVATE, kPopupClass, u"", WS_POPUP, left, top, width, height,
                             owner ? owner : bar, nullptr, nullptr, nullptr);
    if (!t.popup) return 0;
    current = &t;
    t.selected = Step(t, 1);
    ShowWindow(t.popup, SW_SHOWNOACTIVATE);
    UpdateWindow(t.popup);

    UINT command = 0;
    bool open = true;
    bool eatUntilButtonUp = false;  // a tap outside closed the menu; its release is the menu's too
    MSG msg;
    while (open || eatUntilButtonUp) {
        int got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (got < 0) break;
        if (eatUntilButtonUp) {
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                if (msg.message == WM_LBUTTONUP) break;
                continue;
            }
            DispatchMessage(&msg);
            continue;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
            switch (msg.wParam) {
            case VK_UP: Select(t, Step(t, -1)); break;
            case VK_DOWN: Select(t, Step(t, 1)); break;
            case VK_RETURN:
                if ((command = Choose(t, t.selected)) != 0) open = false;
                break;
            case VK_ESCAPE:
            case VK_BACK: open = false; break;
            default: break;
            }
            break;
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            break;
        case WM_HOTKEY: {
            UINT vk = HIWORD(msg.lParam);
            bool release = (LOWORD(msg.lParam) & MOD_KEYUP) != 0;
            if (vk == VK_TBACK) {
                // Closed on the press; the release that follows must not reach the owner.
                if (!release) *closedByBackPress = true;
                open = false;
            } else if (vk == VK_TSOFT2 && !release) {
                open = false;
            }
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_NCLBUTTONDOWN:
            if (msg.hwnd == t.popup && msg.message != WM_NCLBUTTONDOWN) {
                int index = ItemAt(t, GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
                if (msg.message == WM_LBUTTONUP) {
                    if ((command = Choose(t, index)) != 0) open = false;
                } else if (msg.message != WM_MOUSEMOVE || (msg.wParam & MK_LBUTTON)) {
                    if (index >= 0) Select(t, index);
                }
            } else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                       msg.message == WM_NCLBUTTONDOWN) {
                open = false;
                eatUntilButtonUp = msg.message != WM_NCLBUTTONDOWN;
                DestroyWindow(t.popup);
            }
            break;
        default:
            DispatchMessage(&msg);
            break;
        }
        // Whatever ran meanwhile may have closed the bar, its owner or the menu.
        if (!IsWindow(t.popup) || !IsWindow(bar) || !IsMenu(menu)) {
            if (!eatUntilButtonUp || !IsWindow(bar)) {
                open = eatUntilButtonUp = false;
                if (!IsWindow(bar) || !IsMenu(menu)) command = 0;
            }
        } else if (open && BarMoved(bar, barAtOpen)) {
            // The screen turned under the menu (the whole screen is repainted, so a paint always
            // brings the loop here): its soft key is elsewhere now, and the menu was laid out for
            // the old screen. It closes, as for a tap outside; the key opens it again in its new
            // place.
            open = false;
        }
    }
    current = nullptr;
    if (IsWindow(t.popup)) DestroyWindow(t.popup);
    return command;
}
