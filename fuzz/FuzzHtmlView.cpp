// The HTML view control on arbitrary markup: the page is fed in pieces, parsed, laid out and
// painted, then driven by keys, taps, scrolling, resizing and anchor jumps; an activated link
// whose target is an anchor jumps to it, as the program's page dialog does.
//
// Input: UTF-8 markup (invalid bytes become U+FFFD) up to the first 0 byte, then the actions,
// one byte each (some take the next bytes as arguments), at most kMaxActions of them: the view is
// painted after each, so a longer list costs more than it finds. Without actions a fixed sequence
// runs, so that every seed page is scrolled, followed and jumped in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Controls.h"
#include "CoreHost.h"
#include "HtmlView.h"
#include "PlatformText.h"
#include "ShellHelpers.h"

namespace {

constexpr int kScreenW = 240, kScreenH = 320;
constexpr int kMaxActions = 16;
HWND g_view = nullptr;

void Pump() {
    MSG msg;
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    CorePaintAll();
}

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* nm = reinterpret_cast<const NM_HTMLVIEWW*>(lParam);
        if (nm->hdr.code == NM_HOTSPOT && nm->szTarget && nm->szTarget[0] == u'#' && g_view) {
            std::string name = PlatformUtf16ToUtf8(nm->szTarget + 1);
            SendMessage(g_view, DTM_ANCHOR, 0, (LPARAM)name.c_str());
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool Setup() {
    if (!CoreInit(kScreenW, kScreenH) || !InitControlClasses() || !InitHtmlViewControl(nullptr)) return false;
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = u"FuzzParent";
    return RegisterClass(&wc) != 0;
}

void Key(UINT vk) {
    DeviceKeyDown(vk, 0);
    DeviceKeyUp(vk);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) __builtin_trap();

    size_t split = 0;
    while (split < size && data[split] != 0) ++split;
    std::u16string html = PlatformUtf8ToUtf16(std::string(reinterpret_cast<const char*>(data), split));
    // With actions, their first byte sets the size of the pieces the page is added in.
    static const uint8_t kDefault[] = {0, 0, 2, 8, 1, 2, 7, 2, 0, 0, 0, 2, 5, 3, 't', 'o', 'p', 2, 0x13, 2};
    bool given = split < size;
    const uint8_t* act = given ? data + split + 1 : kDefault;
    size_t actSize = given ? size - split - 1 : sizeof kDefault;
    size_t piece = given && actSize > 0 ? 1 + act[0] * 8u : 97;

    HWND parent = CreateWindowEx(0, u"FuzzParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, kScreenW, kScreenH, nullptr,
                                 nullptr, nullptr, nullptr);
    g_view = CreateWindowEx(0, WC_HTMLVIEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, kScreenW, kScreenH, parent,
                            (HMENU)(uintptr_t)1, nullptr, nullptr);
    if (!parent || !g_view) __builtin_trap();
    SetFocus(g_view);

    // The page in pieces, as a dialog adds it, and painted once laid out.
    SendMessage(g_view, WM_SETTEXT, 0, (LPARAM)u"");
    for (size_t at = 0; at < html.size(); at += piece) {
        std::u16string part = html.substr(at, piece);
        SendMessage(g_view, DTM_ADDTEXTW, 0, (LPARAM)part.c_str());
    }
    SendMessage(g_view, DTM_ENDOFSOURCE, 0, 0);
    Pump();

    auto arg = [&](size_t& i) -> uint8_t { return i < actSize ? act[i++] : 0; };
    size_t i = given ? 1 : 0;
    for (int n = 0; n < kMaxActions && i < actSize; ++n) {
        uint8_t op = arg(i);
        switch (op % 10) {
        case 0: Key(VK_DOWN); break;
        case 1: Key(VK_UP); break;
        case 2: Key(VK_RETURN); break;  // follows the link in focus
        case 3: Key(op & 0x10 ? VK_NEXT : VK_PRIOR); break;
        case 4: {
            int x = arg(i) * kScreenW / 256, y = arg(i) * kScreenH / 256;
            DevicePointer(WM_LBUTTONDOWN, x, y);
            if (op & 0x10) DevicePointer(WM_MOUSEMOVE, (x + 37) % kScreenW, (y + 53) % kScreenH);
            DevicePointer(WM_LBUTTONUP, x, y);
            break;
        }
        case 5: {
            size_t length = arg(i) % 24;
            std::string name;
            while (length-- > 0 && i < actSize) name += (char)arg(i);
            SendMessage(g_view, DTM_ANCHOR, 0, (LPARAM)name.c_str());
            break;
        }
        case 6: {
            int w = arg(i) % (kScreenW + 1), h = arg(i) * 2 % (kScreenH + 1);
            SetWindowPos(g_view, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOMOVE);
            break;
        }
        case 7: {
            int code = arg(i) % 9;
            int high = arg(i);
            int pos = (int16_t)(high << 8 | arg(i));
            SendMessage(g_view, WM_VSCROLL, MAKEWPARAM(code, pos), 0);
            break;
        }
        case 8: Key(op & 0x10 ? VK_LEFT : VK_RIGHT); break;
        case 9: {
            // A second page replaces the first: the text cleared and a tail of this one added.
            SendMessage(g_view, WM_SETTEXT, 0, (LPARAM)u"");
            std::u16string tail = html.substr(html.size() / (2 + arg(i) % 4));
            SendMessage(g_view, DTM_ADDTEXTW, 0, (LPARAM)tail.c_str());
            SendMessage(g_view, DTM_ENDOFSOURCE, 0, 0);
            break;
        }
        }
        Pump();
    }
    DestroyWindow(parent);
    g_view = nullptr;
    Pump();
    return 0;
}
