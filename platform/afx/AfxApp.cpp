#include "AfxInternal.h"

#include "../core/Trace.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

CWinApp* g_app = nullptr;
AfxShellHooks g_shellHooks{};
bool g_haveShellHooks = false;
int g_waitCount = 0;
HCURSOR g_cursorBeforeWait = nullptr;
// The shell's end of the wait that is open, when the shell began it.
void (*g_waitOnShell)() = nullptr;

// The one program module; the value only has to be stable and not null.
HINSTANCE const kInstance = (HINSTANCE)(uintptr_t)0x00400000;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The application object

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCWSTR appName) {
    if (appName) {
        m_appName = appName;
        m_pszAppName = m_appName;
    }
    m_hInstance = kInstance;
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    AfxInstallMessageFilter();
    // Without a main window there is nothing to wait for.
    if (!m_pMainWnd) PostQuitMessage(0);
    int code = 0;
    RunMessageLoop(nullptr, nullptr, &code);
    m_nExitCode = code;
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_nExitCode; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return CWnd::WalkPreTranslateTree(nullptr, msg); }

void CWinApp::SetRegistryKey(LPCWSTR key) {
    // Nothing reads or writes a profile: the name is kept only.
    m_registryKey = key;
    m_pszRegistryKey = m_registryKey;
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(m_hInstance, MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadIcon(LPCWSTR name) const { return ::LoadIcon(m_hInstance, name); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return kInstance; }
HINSTANCE AfxGetResourceHandle() { return kInstance; }

LPCWSTR AfxGetAppName() {
    if (!g_app) return nullptr;
    // Without a name of its own the application is called by string AFX_IDS_APP_TITLE.
    if (!g_app->m_pszAppName && g_app->m_appName.LoadString(AFX_IDS_APP_TITLE))
        g_app->m_pszAppName = g_app->m_appName;
    return g_app->m_pszAppName;
}

void AfxUseRegistryTemplates() { SetDialogTemplateSource(&FindDialogTemplate); }

// ---------------------------------------------------------------------------------------------
// Message boxes

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
    // The box belongs to what the user sees: the active window, else the main window.
    HWND owner = ::GetActiveWindow();
    if (!owner && AfxGetMainWnd()) owner = AfxGetMainWnd()->m_hWnd;
    return ::MessageBox(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId);
}

// ---------------------------------------------------------------------------------------------
// Window classes

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::set<std::u16string> names;
    char buffer[128];
    snprintf(buffer, sizeof buffer, "Afx:%x:%llx:%llx:%llx", classStyle, (unsigned long long)(uintptr_t)cursor,
             (unsigned long long)(uintptr_t)background, (unsigned long long)(uintptr_t)icon);
    std::u16string name(buffer, buffer + strlen(buffer));
    LPCWSTR stable = names.insert(name).first->c_str();
    WNDCLASS wc{};
    if (GetClassInfo(kInstance, stable, &wc)) return stable;
    wc.style = classStyle;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hInstance = kInstance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = stable;
    return RegisterClass(&wc) ? stable : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Icons from the registry

HANDLE LoadImage(HINSTANCE, LPCWSTR name, UINT type, int cx, int cy, UINT) {
    if (type != IMAGE_ICON || !name || !IS_INTRESOURCE(name)) return nullptr;
    const IconImage* image = FindIconImage((UINT)(uintptr_t)name, cx, cy);
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    std::vector<uint32_t> colour = image->pixels;
    HBITMAP mask = nullptr;
    if (image->hasMask) {
        // One bit per pixel, rows padded to 16 bits: 1 where the background shows through, and
        // black colour there so that it changes nothing.
        int rowBytes = ((image->width + 15) / 16) * 2;
        std::vector<BYTE> bits((size_t)rowBytes * (size_t)image->height, 0);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                size_t i = (size_t)y * (size_t)image->width + (size_t)x;
                if ((colour[i] >> 24) == 0) {
                    bits[(size_t)y * (size_t)rowBytes + (size_t)(x / 8)] |= (BYTE)(0x80 >> (x % 8));
                    colour[i] = 0;
                }
            }
        mask = CreateBitmap(image->width, image->height, 1, 1, bits.data());
        if (!mask) return nullptr;
    }
    HBITMAP bitmap = GdiCreateBitmapFromPixels(image->width, image->height, colour.data());
    if (!bitmap) {
        if (mask) DeleteObject(mask);
        return nullptr;
    }
    ICONINFO info{TRUE, 0, 0, mask, bitmap};
    HICON icon = CreateIconIndirect(&info);
    // The icon keeps copies of its bitmaps.
    DeleteObject(bitmap);
    if (mask) DeleteObject(mask);
    return icon;
}

HICON LoadIcon(HINSTANCE instance, LPCWSTR name) { return (HICON)LoadImage(instance, name, IMAGE_ICON, 0, 0, 0); }

// ---------------------------------------------------------------------------------------------
// The wait indicator and the shell hooks

void AfxSetShellHooks(const AfxShellHooks* hooks) {
    g_haveShellHooks = hooks != nullptr;
    g_shellHooks = hooks ? *hooks : AfxShellHooks{};
}

const AfxShellHooks* AfxGetShellHooks() { return g_haveShellHooks ? &g_shellHooks : nullptr; }

// The outermost wait sets the cursor: the shell's when a shell is there (it shows its sign and
// tells the trace), else the framework's own. Inner waits only count.
static void WaitBegin() {
    if (g_waitCount++ > 0) return;
    const bool shell = g_haveShellHooks && g_shellHooks.beginWait && g_shellHooks.endWait;
    g_waitOnShell = shell ? g_shellHooks.endWait : nullptr;
    if (shell) {
        g_shellHooks.beginWait();
        return;
    }
    g_cursorBeforeWait = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    PlatformTrace("wait cursor on");
}

// The last end leaves the cursor as it was before the wait.
static void WaitEnd() {
    if (g_waitCount == 0 || --g_waitCount > 0) return;
    if (void (*end)() = g_waitOnShell) {
        g_waitOnShell = nullptr;
        end();
        return;
    }
    ::SetCursor(g_cursorBeforeWait);
    g_cursorBeforeWait = nullptr;
    PlatformTrace("wait cursor off");
}

// While a wait is open, the wait cursor again: something (a message box) set another one.
static void WaitRestore() {
    if (g_waitCount > 0) ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void CCmdTarget::BeginWaitCursor() { WaitBegin(); }
void CCmdTarget::EndWaitCursor() { WaitEnd(); }
void CCmdTarget::RestoreWaitCursor() { WaitRestore(); }

CWaitCursor::CWaitCursor() { WaitBegin(); }
CWaitCursor::~CWaitCursor() { WaitEnd(); }
void CWaitCursor::Restore() { WaitRestore(); }
