/*
 * Implements the soft-key menu bar as a top-level popup window per owner, with per-window state
 * kept in a map keyed by HWND. MenuBarCreate makes the window and its empty state;
 * MenuBarInsertMenuBar then fills at most two buttons from an RCDATA description and a MENU
 * resource and registers the soft-key hot keys. A soft-key hot key or a tap on one half of the bar
 * goes through Press, which either sends the button's command to the owner as WM_COMMAND or, for a
 * drop-down button, opens its sub-menu after WM_INITMENUPOPUP. WM_NCDESTROY drops the state and
 * destroys the menu.
 */
#include "MenuBar.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../core/CoreHost.h"
#include "../core/Trace.h"
#include "ShellInternal.h"
#include "TitleStrip.h"

namespace {

// Hot-key ids of the soft keys; the Back key's is public (MENUBAR_BACK_HOTKEY_ID).
constexpr int kSoftKey1HotKey = 0xB002;
// Both soft-key hot keys are registered on the bar window by MenuBarInsertMenuBar and arrive in
// OnHotKey.
constexpr int kSoftKey2HotKey = 0xB003;

// The RCDATA word of a button that opens no sub-menu.
constexpr WORD kNoSubMenu = 0xFFFF;
// After the two header words (menu id, button count) each button takes seven words: command at 1,
// state at 2, style at 3, label string id at 4, sub-menu position at 6.
constexpr int kWordsPerButton = 7;
constexpr int kMaxButtons = 2;  // one per soft key

// state and style hold TBSTATE_ and TBSTYLE_ bits; subMenu is a position in the bar's menu, -1
// when the button sends its command directly.
struct Button {
    int command = 0;
    BYTE state = 0;
    BYTE style = 0;
    std::u16string label;
    int subMenu = -1;
};

// The state of one bar window. serial grows with each creation so MenuBarFromOwner can pick the
// newest bar of an owner; menuOpen blocks a second drop-down while one is tracking; overrideFlags
// holds the SHMBOF_ bits set through SHCMBM_OVERRIDEKEY.
struct Bar {
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    UINT menuId = 0;
    uint64_t serial = 0;
    std::vector<Button> buttons;
    HMENU menu = nullptr;
    UINT overrideFlags = 0;
    bool menuOpen = false;
    bool swallowBackRelease = false;
    int pressedSlot = -1;  // a tap in progress
};

std::map<HWND, Bar>& Bars() {
    static std::map<HWND, Bar> bars;
    return bars;
}
// Starts at 1 and only grows, so a later bar of the same owner has the larger serial.
uint64_t nextSerial = 1;

bool IsBarWindow(HWND hwnd) {
    char16_t name[16];
    int n = GetClassName(hwnd, name, 16);
    return n > 0 && std::u16string(name, n) == MENUBAR_CLASS;
}

// A handle can outlive its window in the table when the window system is shut down without
// destroying windows one by one; the class check keeps a new window of that handle apart.
Bar* FindBar(HWND hwnd) {
    auto it = Bars().find(hwnd);
    return (it == Bars().end() || !IsBarWindow(hwnd)) ? nullptr : &it->second;
}

const char* SlotName(int index) { return index == 0 ? "left" : "right"; }

// A button acts only when it is shown and enabled; a hidden or greyed one ignores both taps and
// soft keys.
bool Usable(const Button& b) {
    return !(b.state & TBSTATE_HIDDEN) && (b.state & TBSTATE_ENABLED);
}

int FindButton(const Bar& bar, int command) {
    for (size_t i = 0; i < bar.buttons.size(); ++i)
        if (bar.buttons[i].command == command) return (int)i;
    return -1;
}

// The left soft key's slot is the left half of the bar, the right one's the right half.
RECT SlotRect(HWND hwnd, int index) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int mid = (rc.left + rc.right) / 2;
    if (index == 0) rc.right = mid;
    else rc.left = mid;
    return rc;
}

// PtInRect excludes the right edge, so x 120 on a 240-wide bar falls in slot 1, not slot 0. Slots
// exist only for buttons, so a one-button bar answers -1 on its right half.
int SlotAt(const Bar& bar, int x, int y) {
    for (size_t i = 0; i < bar.buttons.size(); ++i) {
        RECT rc = SlotRect(bar.hwnd, (int)i);
        if (PtInRect(&rc, POINT{x, y})) return (int)i;
    }
    return -1;
}

void TraceState(const Bar& bar, int index) {
    const Button& b = bar.buttons[index];
    PlatformTrace("menubar %u %s \"%s\"%s%s", bar.menuId, SlotName(index),
                  TraceText(b.label.c_str()).c_str(), (b.state & TBSTATE_HIDDEN) ? " hidden" : "",
                  (b.state & TBSTATE_ENABLED) ? "" : " greyed");
}

// Opens a drop-down button's menu; the update handlers set its states on WM_INITMENUPOPUP.
void OpenMenu(HWND hwnd, int index) {
    // The bar may be looked up again only through FindBar after any message is sent, because a
    // handler can destroy the bar and erase its entry.
    Bar* bar = FindBar(hwnd);
    if (!bar || bar->menuOpen) return;
    HMENU sub = GetSubMenu(bar->menu, bar->buttons[index].subMenu);
    if (!sub) return;
    // Owner and menu id are copied out first because the bar entry may be gone by the time the
    // trace and the command need them.
    HWND owner = bar->owner;
    UINT menuId = bar->menuId;
    // Set before WM_INITMENUPOPUP so a press arriving while the owner handles it cannot open a
    // second menu.
    bar->menuOpen = true;
    SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(bar->buttons[index].subMenu, FALSE));
    // The owner's handler may destroy the bar or the menu; either ends the open quietly.
    if (!FindBar(hwnd) || !IsMenu(sub)) return;
    PlatformTrace("menu open %u: %s", menuId, ShellDescribeMenu(sub).c_str());
    RECT anchor;
    GetWindowRect(hwnd, &anchor);
    bool closedByBack = false;
    // Tracking returns the chosen command, 0 when the menu closed without one; closedByBack
    // reports a close by the Back key.
    UINT command = ShellTrackPopup(sub, hwnd, anchor, index == 1, &closedByBack);
    if ((bar = FindBar(hwnd)) != nullptr) {
        bar->menuOpen = false;
        // The Back press that closed the menu still has its release coming; marking it lets
        // OnHotKey drop that release.
        if (closedByBack) bar->swallowBackRelease = true;
    }
    if (command) PlatformTrace("menu close %u: command %u", menuId, command);
    else PlatformTrace("menu close %u: none", menuId);
    // The command is sent only after tracking ends and only if the owner still exists.
    if (command && IsWindow(owner)) SendMessage(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Returns TRUE when the button acted, by opening its menu or sending its command; FALSE for an
// index outside the buttons, an unusable button or a disabled owner.
BOOL Press(HWND hwnd, int index) {
    Bar* bar = FindBar(hwnd);
    if (!bar || index < 0 || index >= (int)bar->buttons.size()) return FALSE;
    const Button& b = bar->buttons[index];
    // While the owner is disabled (its modal dialog or message box is up) its bar is dead too.
    if (!Usable(b) || !IsWindowEnabled(bar->owner)) return FALSE;
    // A drop-down style alone is not enough: without a sub-menu position the button sends its
    // command like any other.
    if ((b.style & TBSTYLE_DROPDOWN) && b.subMenu >= 0) {
        OpenMenu(hwnd, index);
        return TRUE;
    }
    PlatformTrace("menubar %u %s pressed: command %d", bar->menuId, SlotName(index), b.command);
    SendMessage(bar->owner, WM_COMMAND, MAKEWPARAM(b.command, 0), 0);
    return TRUE;
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // Background and top edge are painted even when no state is found for the window; labels need
    // the state.
    Bar* bar = FindBar(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, ShellDarkBrush());
    // One brush for the top edge and the divider, deleted once at the end of the paint.
    HBRUSH edge = CreateSolidBrush(RGB(96, 108, 132));
    RECT top{rc.left, rc.top, rc.right, rc.top + 1};
    FillRect(dc, &top, edge);
    if (bar) {
        HGDIOBJ oldFont = SelectObject(dc, ShellLabelFont());
        SetBkMode(dc, TRANSPARENT);
        for (size_t i = 0; i < bar->buttons.size(); ++i) {
            const Button& b = bar->buttons[i];
            if (b.state & TBSTATE_HIDDEN) continue;
            RECT slot = SlotRect(hwnd, (int)i);
            // The pressed slot is highlighted below the top edge line, so the edge stays visible
            // during a tap.
            if ((int)i == bar->pressedSlot) {
                HBRUSH hot = CreateSolidBrush(RGB(64, 96, 148));
                RECT inner{slot.left, slot.top + 1, slot.right, slot.bottom};
                FillRect(dc, &inner, hot);
                DeleteObject(hot);
            }
            SetTextColor(dc, (b.state & TBSTATE_ENABLED) ? RGB(255, 255, 255) : RGB(128, 136, 150));
            RECT text = slot;
            // Labels sit 6 pixels in from the slot edges: the left label left-aligned, the right
            // label right-aligned.
            InflateRect(&text, -6, 0);
            UINT align = (i == 0) ? DT_LEFT : DT_RIGHT;
            DrawText(dc, b.label.c_str(), (int)b.label.size(), &text,
                     align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        // A divider between two shown labels.
        if (bar->buttons.size() == 2 && !(bar->buttons[0].state & TBSTATE_HIDDEN) &&
            !(bar->buttons[1].state & TBSTATE_HIDDEN)) {
            int mid = (rc.left + rc.right) / 2;
            RECT line{mid, rc.top + 5, mid + 1, rc.bottom - 4};
            FillRect(dc, &line, edge);
        }
        SelectObject(dc, oldFont);
    }
    DeleteObject(edge);
    EndPaint(hwnd, &ps);
}

// Accepts both structure sizes, the 32-bit layout's and this build's own.
bool SizeAccepted(UINT cbSize) {
    return cbSize == TBBUTTONINFO_SIZE_32 || cbSize == sizeof(TBBUTTONINFO);
}

LRESULT GetButtonInfo(Bar& bar, int command, TBBUTTONINFO* info) {
    if (!info || !SizeAccepted(info->cbSize)) return FALSE;
    int index = FindButton(bar, command);
    if (index < 0) return FALSE;
    const Button& b = bar.buttons[index];
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        // Example: label "Menu" with cchText 3 copies "Me" and terminates it.
        int n = std::min<int>((int)b.label.size(), info->cchText - 1);
        std::memcpy(info->pszText, b.label.data(), n * sizeof(char16_t));
        info->pszText[n] = 0;
    }
    if (info->dwMask & TBIF_STATE) info->fsState = b.state;
    if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
    if (info->dwMask & TBIF_COMMAND) info->idCommand = b.command;
    if (info->dwMask & TBIF_IMAGE) info->iImage = I_IMAGENONE;
    if (info->dwMask & TBIF_SIZE) {
        RECT slot = SlotRect(bar.hwnd, index);
        // The reported width is the button's half of the bar, not a measure of its label.
        info->cx = (WORD)(slot.right - slot.left);
    }
    // Non-zero for every button, the first one too: callers treat 0 as failure.
    return TRUE;
}

// Only text and state are taken; other mask bits are ignored. Trace and repaint happen only when a
// value actually changes.
LRESULT SetButtonInfo(Bar& bar, int command, const TBBUTTONINFO* info) {
    if (!info || !SizeAccepted(info->cbSize)) return FALSE;
    int index = FindButton(bar, command);
    if (index < 0) return FALSE;
    Button& b = bar.buttons[index];
    bool changed = false;
    if (info->dwMask & TBIF_TEXT) {
        std::u16string label = info->pszText ? info->pszText : u"";
        changed |= (label != b.label);
        b.label = label;
    }
    if (info->dwMask & TBIF_STATE) {
        changed |= (info->fsState != b.state);
        b.state = info->fsState;
    }
    if (changed) {
        TraceState(bar, index);
        InvalidateRect(bar.hwnd, nullptr, TRUE);
    }
    return TRUE;
}

LRESULT OverrideKey(Bar& bar, WPARAM key, LPARAM lParam) {
    if (key != VK_TBACK) return FALSE;
    // The low word picks which flags to change and the high word gives their values. Example:
    // MAKELPARAM(SHMBOF_NOTIFY, SHMBOF_NOTIFY) sets NOTIFY and leaves NODEFAULT as it was;
    // MAKELPARAM(SHMBOF_NOTIFY, 0) clears it.
    UINT mask = LOWORD(lParam) & (SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
    UINT values = HIWORD(lParam);
    bar.overrideFlags = (bar.overrideFlags & ~mask) | (values & mask);
    // The bar holds the Back hot key, press and release, while any override flag is set, and gives
    // it back once both are clear.
    if (bar.overrideFlags) RegisterHotKey(bar.hwnd, MENUBAR_BACK_HOTKEY_ID, MOD_KEYUP, VK_TBACK);
    else UnregisterHotKey(bar.hwnd, MENUBAR_BACK_HOTKEY_ID);
    return TRUE;
}

void OnHotKey(HWND hwnd, WPARAM id, LPARAM lParam) {
    Bar* bar = FindBar(hwnd);
    if (!bar) return;
    // The key arrives in the high word and the modifiers, with MOD_KEYUP for a release, in the low
    // word.
    UINT vk = HIWORD(lParam);
    bool release = (LOWORD(lParam) & MOD_KEYUP) != 0;
    if (vk == VK_TBACK) {
        // The release of a press that closed the pop-up menu belongs to the menu.
        if (release && bar->swallowBackRelease) {
            bar->swallowBackRelease = false;
            return;
        }
        // Any other Back event ends the waiting for a swallowed release.
        bar->swallowBackRelease = false;
        // With only SHMBOF_NODEFAULT set the key is taken by the bar and nothing reaches the
        // owner.
        if (bar->overrideFlags & SHMBOF_NOTIFY) PostMessage(bar->owner, WM_HOTKEY, id, lParam);
        return;
    }
    // Soft keys act on the press; their releases are dropped.
    if (release) return;
    if (vk == VK_TSOFT1) Press(hwnd, 0);
    else if (vk == VK_TSOFT2) Press(hwnd, 1);
}

// Appends one line per button to the string whose address lParam carries.
void Describe(const Bar& bar, std::string* out) {
    if (!out) return;
    for (size_t i = 0; i < bar.buttons.size(); ++i) {
        const Button& b = bar.buttons[i];
        *out += "  softkey ";
        *out += SlotName((int)i);
        *out += " \"" + TraceText(b.label.c_str()) + "\" command " + std::to_string(b.command);
        if (b.style & TBSTYLE_DROPDOWN) *out += " menu";
        if (b.state & TBSTATE_HIDDEN) *out += " hidden";
        if (!(b.state & TBSTATE_ENABLED)) *out += " greyed";
        *out += "\n";
    }
}

LRESULT MenuBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent during CreateWindowEx arrive before MenuBarCreate adds the state, so bar can
    // be null here.
    Bar* bar = FindBar(hwnd);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the paint fills everything
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_HOTKEY:
        OnHotKey(hwnd, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (bar) {
            int slot = SlotAt(*bar, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // A tap starts only on a usable slot; capture makes the button-up arrive even when it
            // ends outside the bar.
            if (slot >= 0 && Usable(bar->buttons[slot])) {
                bar->pressedSlot = slot;
                SetCapture(hwnd);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (bar && bar->pressedSlot >= 0) {
            int slot = bar->pressedSlot;
            bar->pressedSlot = -1;
            ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            // A tap counts where it ends on the label it started on.
            if (SlotAt(*bar, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) == slot) Press(hwnd, slot);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window taking capture; losing it to another window cancels the tap
        // without pressing.
        if (bar && bar->pressedSlot >= 0 && (HWND)lParam != hwnd) {
            bar->pressedSlot = -1;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case TB_GETBUTTONINFO:
        return bar ? GetButtonInfo(*bar, (int)wParam, (TBBUTTONINFO*)lParam) : FALSE;
    case TB_SETBUTTONINFO:
        return bar ? SetButtonInfo(*bar, (int)wParam, (const TBBUTTONINFO*)lParam) : FALSE;
    case SHCMBM_OVERRIDEKEY:
        return bar ? OverrideKey(*bar, wParam, lParam) : FALSE;
    case SHCMBM_GETMENU:
        return bar ? (LRESULT)bar->menu : 0;
    case WM_STANDIN_DESCRIBE:
        if (bar) Describe(*bar, (std::string*)lParam);
        return 0;
    case WM_NCDESTROY: {
        // Searched directly rather than through FindBar, so the entry is erased and its menu
        // destroyed whatever FindBar's class check says.
        auto it = Bars().find(hwnd);
        if (it != Bars().end()) {
            if (it->second.menu) DestroyMenu(it->second.menu);
            Bars().erase(it);
        }
        // Falls through to DefWindowProc so the default handling of WM_NCDESTROY still runs.
        break;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool EnsureClass() {
    WNDCLASS wc{};
    // Registers the class on first use; later calls find it and do nothing.
    if (GetClassInfo(nullptr, MENUBAR_CLASS, &wc)) return true;
    wc.lpfnWndProc = MenuBarProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = MENUBAR_CLASS;
    return RegisterClass(&wc) != 0;
}

}  // namespace

// 26 pixels at 96 dpi, scaled and rounded to nearest: 120 dpi gives (3120 + 48) / 96 = 33.
int MenuBarHeight() { return (26 * GdiGetScreenDpi() + 48) / 96; }

HWND MenuBarCreate(HWND owner, DWORD style, UINT id) {
    if (!owner || !IsWindow(owner) || !EnsureClass()) return nullptr;
    // The bar spans the whole screen width along its bottom edge.
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = MenuBarHeight();
    int top = GetSystemMetrics(SM_CYSCREEN) - height;
    // Never the owner's child: the bar lies below the owner, not inside it, and stays above it.
    HWND hwnd = CreateWindowEx(WS_EX_NOACTIVATE, MENUBAR_CLASS, u"", WS_POPUP, 0, top, width,
                               height, owner, nullptr, nullptr, nullptr);
    if (!hwnd) return nullptr;
    Bar& bar = Bars()[hwnd];
    // Reset in case an entry is left over from a window that had the same handle.
    bar = Bar{};
    bar.hwnd = hwnd;
    // For a popup window GetParent returns its owner, the window that gets the bar's commands.
    bar.owner = GetParent(hwnd);
    bar.serial = nextSerial++;
    // The control id is kept in the window's GWL_ID.
    SetWindowLong(hwnd, GWL_ID, (LONG)id);
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

BOOL MenuBarInsertMenuBar(HWND hwnd, UINT resourceId) {
    Bar* bar = FindBar(hwnd);
    // A bar is filled only once; a bar that already has buttons refuses.
    if (!bar || !bar->buttons.empty()) return FALSE;
    const ResourceRcData* data = FindRcData(resourceId);
    if (!data || !data->words || data->wordCount < 2) return FALSE;
    const WORD* w = data->words;
    int count = w[1];
    // Example: a count of 2 needs at least 2 + 2 * 7 = 16 words.
    if (count < 1 || count > kMaxButtons || data->wordCount < 2 + count * kWordsPerButton)
        return FALSE;
    // The first word names the MENU resource that also serves as the bar's menu id.
    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(w[0]));
    if (!menu) return FALSE;
    std::vector<Button> buttons;
    for (int i = 0; i < count; ++i) {
        const WORD* b = w + 2 + i * kWordsPerButton;
        Button button;
        button.command = b[1];
        button.state = (BYTE)b[2];
        button.style = (BYTE)b[3];
        const char16_t* label = FindStringResource(b[4]);
        if (!label) {
            // Every failure after the menu is loaded destroys it, leaving the bar without buttons
            // or menu.
            DestroyMenu(menu);
            return FALSE;
        }
        button.label = label;
        if (b[6] != kNoSubMenu) {
            // The sub-menu position is checked against the loaded menu now, so OpenMenu later
            // finds it.
            if (!GetSubMenu(menu, b[6])) {
                DestroyMenu(menu);
                return FALSE;
            }
            button.subMenu = b[6];
        }
        buttons.push_back(button);
    }
    bar->buttons = std::move(buttons);
    bar->menu = menu;
    bar->menuId = w[0];
    // Hot keys are registered only after the buttons are in place, so a soft key never reaches an
    // empty bar.
    RegisterHotKey(hwnd, kSoftKey1HotKey, 0, VK_TSOFT1);
    RegisterHotKey(hwnd, kSoftKey2HotKey, 0, VK_TSOFT2);
    std::string labels;
    for (size_t i = 0; i < bar->buttons.size(); ++i) {
        const Button& b = bar->buttons[i];
        labels += std::string(i ? ", " : "") + SlotName((int)i) + " \"" + TraceText(b.label.c_str()) +
                  "\" " + std::to_string(b.command) + ((b.style & TBSTYLE_DROPDOWN) ? " menu" : "");
    }
    PlatformTrace("menubar %u created: %s", bar->menuId, labels.c_str());
    InvalidateRect(hwnd, nullptr, TRUE);
    TitleStripRefresh();
    return TRUE;
}

HMENU MenuBarGetMenu(HWND hwnd) {
    Bar* bar = FindBar(hwnd);
    return bar ? bar->menu : nullptr;
}

// Among the bars of an owner the one with the largest serial, the newest, is returned.
HWND MenuBarFromOwner(HWND owner) {
    Bar* best = nullptr;
    for (auto& [hwnd, bar] : Bars())
        if (bar.owner == owner && IsBarWindow(hwnd) && (!best || bar.serial > best->serial)) best = &bar;
    return best ? best->hwnd : nullptr;
}

BOOL MenuBarPressButton(HWND bar, int index) { return Press(bar, index); }
