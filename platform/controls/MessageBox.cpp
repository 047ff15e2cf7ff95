// The message box, drawn by the window system.
#include "MessageBox.h"

#include <algorithm>
#include <map>
#include <string>

#include "../core/CoreHost.h"
#include "../core/Trace.h"
#include "Controls.h"
#include "DialogInternal.h"

namespace {

// The icon kinds a box can show, picked from the MB_ICONMASK bits by IconOf; None also takes the
// icon's column out of the layout.
enum class BoxIcon { None, Stop, Question, Exclamation, Information };

// Rectangles in the box window's client coordinates, computed by Layout; height is the whole box's
// height and never exceeds the screen's.
struct BoxLayout {
    RECT caption;
    RECT icon;
    RECT text;
    RECT softKeys;
    RECT ok;  // the left soft key's label, where a tap answers
    int height;
};

// Each open box's state, kept in Boxes() under its window; the text and caption are copies of what
// MessageBox was given.
struct BoxInfo {
    std::u16string text;
    std::u16string caption;
    BoxIcon icon = BoxIcon::None;
    BoxLayout layout{};
    // True while a tap that began on OK is held (with the mouse captured); Paint highlights the OK
    // label while it is set.
    bool pressed = false;
};

// A function-local static, so the map is built on first use; MessageBox adds an entry after
// CreateWindowEx returns, and WM_NCDESTROY erases it.
std::map<HWND, BoxInfo>& Boxes() {
    static std::map<HWND, BoxInfo> boxes;
    return boxes;
}

// Only the icon bits count: MB_ICONQUESTION | MB_OK, for example, gives Question, and any value in
// the mask other than the four known ones shows no icon.
BoxIcon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return BoxIcon::Stop;
    case MB_ICONQUESTION: return BoxIcon::Question;
    case MB_ICONEXCLAMATION: return BoxIcon::Exclamation;
    case MB_ICONASTERISK: return BoxIcon::Information;
    default: return BoxIcon::None;
    }
}

const char* IconName(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Stop: return "stop";
    case BoxIcon::Question: return "question";
    case BoxIcon::Exclamation: return "exclamation";
    case BoxIcon::Information: return "information";
    default: return "none";
    }
}

// Converts from 96 dpi to the screen's: 6 pixels at 192 dpi gives 12; the result is at least 1, so
// padding never vanishes.
int Scaled(int pixels) { return std::max(1, pixels * GdiGetScreenDpi() / 96); }

// The text wraps at spaces, and a word wider than a line (a file's path) is broken where it must,
// so that all of it shows.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

// The box at the bottom of the screen: caption strip, icon and text, the soft-key strip over the
// screen's own.
BoxLayout Layout(const BoxInfo& box) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int pad = Scaled(6);
    // A memory DC gives the system font's metrics and the wrapped text's height without drawing
    // anything; the old font is selected back before the DC is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int iconSize = box.icon == BoxIcon::None ? 0 : GetSystemMetrics(SM_CXICON);
    int textLeft = pad + (iconSize ? iconSize + pad : 0);
    // The text column is at least one pixel wide, even on a screen narrower than the padding and
    // the icon, so DrawText always gets a positive width.
    const int textRight = std::max(textLeft + 1, width - pad);
    RECT measure{textLeft, 0, textRight, 0};
    // DT_CALCRECT with the same flags that Paint uses, so the measured height matches the drawn
    // text; DrawText returns that height.
    int textHeight = DrawText(dc, box.text.c_str(), (int)box.text.size(), &measure, DT_CALCRECT | kTextFormat);
    SelectObject(dc, old);
    DeleteDC(dc);

    BoxLayout l{};
    int captionHeight = tm.tmHeight + pad;
    int softHeight = GetSystemMetrics(SM_CYMENU);
    int body = std::max(iconSize, textHeight);
    // With a 16-pixel font, pad 6, a 32-pixel icon, 40 pixels of text and a 26-pixel soft-key
    // strip: 22 + 6 + 40 + 6 + 26 = 100, capped at the screen height.
    l.height = std::min(screenHeight, captionHeight + pad + body + pad + softHeight);
    l.caption = RECT{0, 0, width, captionHeight};
    l.icon = RECT{pad, captionHeight + pad, pad + iconSize, captionHeight + pad + iconSize};
    l.softKeys = RECT{0, l.height - softHeight, width, l.height};
    // The text's bottom stays a pad above the soft keys, but never above its own top, so a height
    // cut by the cap gives an empty rectangle rather than an inverted one.
    l.text = RECT{textLeft, captionHeight + pad, textRight, std::max(captionHeight + pad, l.softKeys.top - pad)};
    // The left half of the soft-key strip: the only area where a tap answers.
    l.ok = RECT{0, l.softKeys.top, width / 2, l.height};
    return l;
}

// Where the box stands: across the bottom of the screen, as high as its layout.
RECT BoxRect(const BoxLayout& l) {
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    return RECT{0, screenHeight - l.height, GetSystemMetrics(SM_CXSCREEN), screenHeight};
}

// A new size while the box is up (the screen turned): laid out again for the screen as it is, as
// when it opened.
void Relayout(HWND hwnd, BoxInfo& box) {
    // Called on each WM_SIZE; because the window is moved only when its rectangle differs, the
    // WM_SIZE that comes back from this SetWindowPos finds the size already right and stops there.
    box.layout = Layout(box);
    RECT want = BoxRect(box.layout), now{};
    GetWindowRect(hwnd, &now);
    if (!EqualRect(&want, &now))
        SetWindowPos(hwnd, nullptr, want.left, want.top, want.right - want.left, want.bottom - want.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // The whole window is repainted, since every part may have moved; there is no erase because
    // Paint fills the client area itself.
    InvalidateRect(hwnd, nullptr, FALSE);
}

HFONT MakeFont(int pixelHeight, int weight) {
    LOGFONT lf{};
    // A negative height asks for that character height in pixels, not counting internal leading.
    lf.lfHeight = -pixelHeight;
    lf.lfWeight = weight;
    const char16_t face[] = u"Tahoma";
    // Seven units: the six letters and the terminating null.
    std::copy(face, face + 7, lf.lfFaceName);
    return CreateFontIndirect(&lf);
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// Draws into a square whose side is r's width: a triangle for Exclamation, or a filled circle (red
// for Stop, blue otherwise), then one centred glyph over it.
void DrawBoxIcon(HDC dc, BoxIcon icon, const RECT& r) {
    int size = r.right - r.left;
    if (icon == BoxIcon::None || size <= 0) return;
    COLORREF body = RGB(0, 90, 200);
    COLORREF glyphColor = RGB(255, 255, 255);
    const char16_t* glyph = u"i";
    if (icon == BoxIcon::Exclamation) {
        // A yellow warning triangle, row by row.
        HBRUSH yellow = CreateSolidBrush(RGB(255, 204, 0));
        int mid = r.left + size / 2;
        for (int y = 0; y < size; ++y) {
            // The half-width grows linearly from 0 on the top row to size/2 on the bottom: for
            // size 32, row 0 is 2 pixels wide and row 31 is 34.
            int half = (y * (size / 2)) / std::max(1, size - 1);
            RECT row{mid - half - 1, r.top + y, mid + half + 1, r.top + y + 1};
            FillRect(dc, &row, yellow);
        }
        DeleteObject(yellow);
        glyph = u"!";
        glyphColor = RGB(0, 0, 0);
    } else {
        if (icon == BoxIcon::Stop) body = RGB(200, 0, 0);
        HBRUSH brush = CreateSolidBrush(body);
        HPEN pen = CreatePen(PS_SOLID, 1, body);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // Corner ellipses as large as the rectangle turn it into a circle.
        RoundRect(dc, r.left, r.top, r.right, r.bottom, size, size);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
        if (icon == BoxIcon::Stop) glyph = u"X";
        if (icon == BoxIcon::Question) glyph = u"?";
    }
    HFONT font = MakeFont(size * 2 / 3, FW_BOLD);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, glyphColor);
    RECT g = r;
    // The triangle is wide at its bottom, so the "!" moves down a sixth of the size to sit in the
    // wide part.
    if (icon == BoxIcon::Exclamation) g.top += size / 6;
    DrawText(dc, glyph, 1, &g, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

// Paints in this order: the client area in the window colour, the caption strip, the icon, the
// body text, then the soft-key strip with its top line and the OK label.
void Paint(HWND hwnd, const BoxInfo& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const BoxLayout& l = box.layout;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);

    FillRect(dc, &l.caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // A bold caption font with the system font's character height: tmHeight less internal leading,
    // to match MakeFont's negative lfHeight.
    HFONT bold = MakeFont(tm.tmHeight - tm.tmInternalLeading, FW_BOLD);
    SelectObject(dc, bold);
    RECT caption = l.caption;
    caption.left += Scaled(6);
    DrawText(dc, box.caption.c_str(), (int)box.caption.size(), &caption,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The stock font goes back into the DC before the bold font is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(bold);

    DrawBoxIcon(dc, box.icon, l.icon);
    SetBkMode(dc, TRANSPARENT);
    // DrawBoxIcon leaves the glyph's colour in the DC, so the body text's colour is set after it.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = l.text;
    DrawText(dc, box.text.c_str(), (int)box.text.size(), &text, DT_LEFT | kTextFormat);

    FillRect(dc, &l.softKeys, GetSysColorBrush(COLOR_MENU));
    RECT line{l.softKeys.left, l.softKeys.top, l.softKeys.right, l.softKeys.top + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    // The highlight starts one pixel down, leaving the strip's top line visible.
    if (box.pressed) FillSolid(dc, RECT{l.ok.left, l.ok.top + 1, l.ok.right, l.ok.bottom}, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(box.pressed ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT ok = l.ok;
    DrawText(dc, u"OK", 2, &ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void Answer(HWND hwnd) {
    INT_PTR done;
    // A box already ended is not ended or traced again, for example when a key press and a
    // WM_CLOSE both arrive before the modal loop returns.
    if (IsDialogEnded(hwnd, &done)) return;
    PlatformTrace("messagebox answered OK");
    EndDialog(hwnd, IDOK);
}

void SetPressed(HWND hwnd, BoxInfo& box, bool pressed) {
    if (box.pressed == pressed) return;
    box.pressed = pressed;
    // Only the soft-key strip is repainted, and only when the state actually changes.
    InvalidateRect(hwnd, &box.layout.softKeys, FALSE);
}

LRESULT MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = Boxes().find(hwnd);
    // Messages sent before MessageBox has stored the entry (during creation), or after
    // WM_NCDESTROY has erased it, get the default dialog handling.
    if (it == Boxes().end()) return DefDlgProc(hwnd, message, wParam, lParam);
    BoxInfo& box = it->second;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: Paint(hwnd, box); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Relayout(hwnd, box); return 0;
    case WM_CLOSE:
        // OK is the only answer, so a close request is one too.
        Answer(hwnd);
        return 0;
    case WM_KEYDOWN:
        // Enter, the left soft key and the Back key all mean OK: there is no other answer.
        if (wParam == VK_RETURN || wParam == VK_F1 || wParam == VK_ESCAPE || wParam == VK_BACK) Answer(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (PtInRect(&box.layout.ok, pt)) {
            // Capturing the mouse makes the button-up arrive even when it happens outside the box.
            SetCapture(hwnd);
            SetPressed(hwnd, box, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (box.pressed) {
            SetPressed(hwnd, box, false);
            if (GetCapture() == hwnd) ReleaseCapture();
            // An answer needs the press to have begun on OK and to end there; sliding off OK
            // before letting go cancels the tap.
            if (PtInRect(&box.layout.ok, pt)) Answer(hwnd);
        }
        return 0;
    // When another window takes the capture, the press is dropped without an answer.
    case WM_CAPTURECHANGED: SetPressed(hwnd, box, false); return 0;
    case WM_STANDIN_DESCRIBE:
        // Appends a line naming the one button to the std::string that lParam points at; a null
        // lParam adds nothing.
        if (lParam) *(std::string*)lParam += "  button OK\n";
        return 0;
    case WM_NCDESTROY: {
        LRESULT r = DefDlgProc(hwnd, message, wParam, lParam);
        // The entry, and with it `box`, is gone after this line, which is why the result is saved
        // first.
        Boxes().erase(hwnd);
        return r;
    }
    default: return DefDlgProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

BOOL RegisterMessageBoxClass() {
    WNDCLASS existing;
    // A class that is already registered counts as success, so repeated calls do nothing.
    if (GetClassInfo(nullptr, WC_MESSAGEBOX, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.lpfnWndProc = MessageBoxProc;
    // Reserves the extra window bytes a dialog window needs, since DefDlgProc handles this class.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_MESSAGEBOX;
    return RegisterClass(&wc) != 0;
}

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    BoxInfo box;
    box.text = text ? text : u"";
    box.caption = caption ? caption : u"Error";
    box.icon = IconOf(type);
    // The type is checked before any class or window is made, so a refused box creates nothing and
    // leaves only a trace.
    if ((type & MB_TYPEMASK) != MB_OK) {
        PlatformTrace("messagebox %s %s refused: only an OK button is offered", TraceQuoted(box.caption).c_str(),
                      TraceQuoted(box.text).c_str());
        return 0;
    }
    if (!InitControlClasses()) return 0;
    // An owner that no longer exists is treated as none.
    if (owner && !IsWindow(owner)) owner = nullptr;
    // Without an owner the box belongs to the window the user sees, which waits for the answer.
    if (!owner) owner = GetActiveWindow();
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    // The owner is raised to its top-level window, and the desktop is never an owner.
    if (owner == GetDesktopWindow()) owner = nullptr;

    // The layout is computed before the window exists, so the window is created at its final place
    // and size.
    box.layout = Layout(box);
    RECT place = BoxRect(box.layout);
    // The owner is disabled before the box exists, as for every modal dialog.
    HWND disabled = DisableModalOwner(owner);
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, WC_MESSAGEBOX, box.caption.c_str(), WS_POPUP, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, owner, nullptr, nullptr, nullptr);
    if (!hwnd) {
        // On failure, the owner disabled just before is enabled again, if it still exists.
        if (disabled && IsWindow(disabled)) EnableWindow(disabled, TRUE);
        return 0;
    }
    AddDialogState(hwnd).caption = box.caption;
    // The entry is stored only after creation, so messages sent during CreateWindowEx go to
    // DefDlgProc.
    Boxes()[hwnd] = box;
    // The box waits for the user, not the program: the arrow, whatever cursor the program had
    // (a wait under way restores its own after the box).
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    PlatformTrace("messagebox %s %s icon=%s", TraceQuoted(box.caption).c_str(), TraceQuoted(box.text).c_str(),
                  IconName(box.icon));
    INT_PTR result = RunModalDialog(hwnd, FALSE, disabled);
    // Any result other than IDOK (the loop ended without an answer) becomes 0.
    return result == IDOK ? IDOK : 0;
}
