// A dialog with the HTML view over its whole client area, showing the sample guide's largest
// region page (or the page whose title is DEMO_PAGE). Links to anchors jump there; any other
// link opens a message box with its target. The right soft key (F2) ends the program.
#include <cstdlib>
#include <string>

#include "Controls.h"
#include "CoreHost.h"
#include "Host.h"
#include "HtmlView.h"
#include "PlatformText.h"
#include "SampleGuidePages.h"
#include "ShellHelpers.h"

namespace {

constexpr int kViewId = 0x3021;

LRESULT DemoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY: {
        const auto* nm = (const NM_HTMLVIEWW*)lParam;
        if (nm->hdr.code != NM_HOTSPOT) break;
        const std::u16string target = nm->szTarget ? nm->szTarget : u"";
        HWND view = nm->hdr.hwndFrom;
        if (!target.empty() && target[0] == u'#') {
            SetFocus(view);
            SendMessage(view, DTM_ANCHOR, 0, (LPARAM)PlatformUtf16ToUtf8(target.c_str() + 1).c_str());
        } else {
            MessageBox(hwnd, target.c_str(), u"Link", MB_OK);
            SetFocus(view);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_F2) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int AfxProgramMain() {
    InitControlClasses();
    InitHtmlViewControl(nullptr);
    std::vector<SampleGuidePage> pages = ReadSampleGuidePages(ProgramFolder());
    const char* wanted = getenv("DEMO_PAGE");
    const SampleGuidePage* shown = nullptr;
    for (const SampleGuidePage& page : pages)
        if (wanted ? PlatformUtf16ToUtf8(page.title.c_str()) == wanted : page.region) {
            shown = &page;
            break;
        }

    WNDCLASS wc{};
    wc.lpfnWndProc = DemoProc;
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = u"HtmlDemo";
    RegisterClass(&wc);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HWND dialog = CreateWindowEx(0, u"HtmlDemo", shown ? shown->title.c_str() : u"No page", WS_POPUP | WS_VISIBLE, 0,
                                 0, w, h, nullptr, nullptr, nullptr, nullptr);
    RECT rc;
    GetClientRect(dialog, &rc);
    HWND view = CreateWindowEx(0, WC_HTMLVIEW, nullptr, WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right, rc.bottom,
                               dialog, nullptr, nullptr, nullptr);
    SetWindowLong(view, GWL_ID, kViewId);
    SetActiveWindow(dialog);
    SetFocus(view);
    SendMessage(view, WM_SETTEXT, 0, (LPARAM)u"");
    if (shown) SendMessage(view, DTM_ADDTEXTW, 0, (LPARAM)shown->html.c_str());
    SendMessage(view, DTM_ENDOFSOURCE, 0, 0);

    // The dialog manager's loop: it asks the view which keys it wants.
    MSG msg;
    int r;
    while ((r = GetMessage(&msg, nullptr, 0, 0)) > 0) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_F2) {
            DestroyWindow(dialog);
            continue;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return r == 0 ? (int)msg.wParam : 0;
}
