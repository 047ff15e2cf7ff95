/*
 * Joins native windows to CWnd objects through two handle maps: a permanent map filled by Attach,
 * and a map of owned temporary wrappers that FromHandle makes on demand and AfxDeleteTempObjects
 * frees once no window procedure or message filter is running. CreateEx fills a CREATESTRUCT, lets
 * PreCreateWindow change it, then records the object so the creation hook can subclass the new
 * window to AfxWndProc before it handles its first messages. AfxWndProc records the current
 * message in g_lastMsg so Default can replay it, and calls WindowProc, which sends the message to
 * OnWndMsg or to the saved procedure. OnWndMsg routes commands, notifications and color messages
 * through the message map and reflects them to the child's own object via OnChildNotify. After
 * WM_NCDESTROY the object is detached and PostNcDestroy runs.
 */
#include "AfxInternal.h"

#include <memory>
#include <unordered_map>

// ---------------------------------------------------------------------------------------------
// The handle maps and the message being handled

namespace {

// Handles joined to objects by Attach; the map does not own the objects, and Detach removes an
// entry only when it still points at the detaching object.
std::unordered_map<HWND, CWnd*>& PermanentWindows() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Wrappers made by FromHandle for handles that have no permanent object; the map owns them and
// AfxDeleteTempObjects frees all of them at once.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& TempWindows() {
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

// The object whose window CreateEx is making: the creation hook joins them.
CWnd* g_wndInit = nullptr;
// The hook that was installed before ours; AfxCreateHook calls it first so it keeps seeing every
// window creation.
CREATEHOOKPROC g_previousCreateHook = nullptr;

// The message AfxWndProc is dispatching now, read by Default and ReflectLastMsg; it is saved and
// restored around each dispatch, so after a nested sent message returns it names the outer message
// again.
MSG g_lastMsg{};
// Framework window procedures and message filters running now: temporary objects are deleted
// only when none is, so that no handler loses a pointer it holds.
int g_wndProcDepth = 0;
int g_filterDepth = 0;

// g_wndInit is cleared before subclassing, so only one window joins the object; windows created
// later, even from inside PreSubclassWindow, are not bound to it. Windows created while no
// CreateEx is pending are left alone.
void AfxCreateHook(HWND hwnd, const CREATESTRUCT* cs) {
    if (g_previousCreateHook) g_previousCreateHook(hwnd, cs);
    CWnd* wnd = g_wndInit;
    if (!wnd) return;
    g_wndInit = nullptr;
    wnd->SubclassWindow(hwnd);
}


// Temporary wrappers are freed only at the outermost level, for example not inside a modal loop
// run from a handler. The app's PreTranslateMessage decides whether the message is consumed; with
// no app, the walk up from the message's window decides.
BOOL AfxMessageFilter(MSG* msg) {
    if (g_wndProcDepth == 0 && g_filterDepth == 0) AfxDeleteTempObjects();
    ++g_filterDepth;
    CWinApp* app = AfxGetApp();
    BOOL handled = app ? app->PreTranslateMessage(msg) : CWnd::WalkPreTranslateTree(nullptr, msg);
    --g_filterDepth;
    return handled;
}

}  // namespace

// Must come right before ::CreateWindowEx, since the next window created takes g_wndInit. If our
// hook was already installed, the stored previous hook is kept; storing our own hook there would
// make AfxCreateHook call itself without end.
void AfxHookWindowCreate(CWnd* wnd) {
    // Installed anew each time: a restart of the window system clears the hooks.
    CREATEHOOKPROC current = SetWindowCreateHook(&AfxCreateHook);
    if (current != &AfxCreateHook) g_previousCreateHook = current;
    g_wndInit = wnd;
}

// Holds the cleanup that AfxWndProc runs once a window's last message has been handled.
struct AfxWndState {
    // Called after WM_NCDESTROY: the window is gone, the object lets go of it.
    static void AfterNcDestroy(CWnd* wnd, HWND hwnd) {
        // If a handler already detached the object, or the handle now belongs to another object,
        // nothing is done.
        if (CWnd::FromHandlePermanent(hwnd) != wnd) return;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == wnd) {
            // The main window is gone: the program's loop ends.
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        // Detach comes before PostNcDestroy, which may delete the object. m_pfnSuper is cleared so
        // a later window attached to the same object never calls the old window's procedure.
        wnd->Detach();
        wnd->m_pfnSuper = nullptr;
        wnd->PostNcDestroy();
    }
};

// Returns the filter installed before, so the caller can chain to it or put it back.
MSGFILTERPROC AfxInstallMessageFilter() {
    MSGFILTERPROC previous = SetMessageFilter(&AfxMessageFilter);
    return previous;
}

// Each wrapper's handle is cleared before it is destroyed, so its destructor sees no window and
// leaves the real window alone.
void AfxDeleteTempObjects() {
    auto& temps = TempWindows();
    for (auto& t : temps) t.second->m_hWnd = nullptr;
    temps.clear();
    AfxDeleteTempGdiObjects();
}

// A window with no permanent object, for example one already detached, gets system default
// processing. AfterNcDestroy runs while the depth is still raised, so temporary wrappers stay
// alive during that cleanup too.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) return ::DefWindowProc(hwnd, message, wParam, lParam);
    MSG saved = g_lastMsg;
    // Time and cursor point are not recorded; only the window, message and parameters are
    // replayed.
    g_lastMsg = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    ++g_wndProcDepth;
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // Runs after WindowProc so that the handlers of WM_NCDESTROY still see an attached object.
    if (message == WM_NCDESTROY) AfxWndState::AfterNcDestroy(wnd, hwnd);
    --g_wndProcDepth;
    g_lastMsg = saved;
    return result;
}

// ---------------------------------------------------------------------------------------------
// CWnd: the object and its window

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)

CWnd::CWnd() = default;

// If this object's CreateEx is still pending, g_wndInit is cleared so the hook never subclasses a
// destroyed object.
CWnd::~CWnd() {
    if (g_wndInit == this) g_wndInit = nullptr;
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The object goes first: the window must not call into it any more.
        HWND hwnd = m_hWnd;
        // DestroyWindow normally sends WM_NCDESTROY through AfxWndProc, which detaches the object;
        // the second check covers a window that was already invalid or was not detached that way.
        if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        if (FromHandlePermanent(hwnd) == this) Detach();
    }
}

// A null handle, or one with no permanent object, gives null.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& map = PermanentWindows();
    auto it = map.find(hwnd);
    return it == map.end() ? nullptr : it->second;
}

// Returns the permanent object, else the cached wrapper, else a new wrapper. A wrapper lives only
// until the next AfxDeleteTempObjects, which the message filter runs, so callers must not keep it
// past their return to the message loop.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hwnd)) return p;
    auto& temps = TempWindows();
    auto it = temps.find(hwnd);
    if (it != temps.end()) return it->second.get();
    auto obj = std::make_unique<CWnd>();
    obj->m_hWnd = hwnd;
    CWnd* raw = obj.get();
    temps.emplace(hwnd, std::move(obj));
    return raw;
}

// Fails on a null handle, when this object already holds a window, or when the handle already has
// a permanent object. A wrapper of the same handle stays in the temporary map until the next
// delete, but FromHandle finds the permanent object first from now on.
BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    // A temporary wrapper of the same window gives way to the permanent object.
    auto& temps = TempWindows();
    auto it = temps.find(hwnd);
    if (it != temps.end()) it->second->m_hWnd = nullptr;
    m_hWnd = hwnd;
    PermanentWindows()[hwnd] = this;
    return TRUE;
}

// Returns the handle held before, or null if there was none; the object's handle is cleared in
// either case.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        auto& map = PermanentWindows();
        auto it = map.find(h);
        if (it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

// Attach comes before the procedure is swapped, because AfxWndProc finds the object through the
// permanent map; messages arriving right after the swap already reach it. PreSubclassWindow runs
// with m_hWnd set but before the swap.
BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
    PreSubclassWindow();
    WNDPROC previous = (WNDPROC)::SetWindowLongPtr(hwnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    // A class registered with the framework's procedure has no other procedure to call.
    m_pfnSuper = previous == &AfxWndProc ? &::DefWindowProc : previous;
    return TRUE;
}

// Fails when parent is null or the parent has no child with that id.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    HWND item = ::GetDlgItem(parent->m_hWnd, (int)id);
    return item ? SubclassWindow(item) : FALSE;
}

// Puts back the procedure saved by SubclassWindow, then detaches. Without a saved procedure the
// window keeps AfxWndProc, which finds no object and gives default processing.
HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd) return nullptr;
    if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::PreSubclassWindow() {}

// With no class given, one is registered with double-click messages, the arrow cursor and the
// system window color as background; COLOR_WINDOW + 1 is how a system color is passed as a brush.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1), nullptr);
        if (!cs.lpszClass) return FALSE;
    }
    return TRUE;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, CCreateContext*) {
    // Only child windows are made this way.
    if (!parent || !(style & WS_CHILD)) return FALSE;
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
    // Turns the rectangle into origin and size: {10, 20, 110, 70} gives x 10, y 20, width 100,
    // height 50. The control id travels in the HMENU argument, as child windows take their id that
    // way.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    (HMENU)(uintptr_t)id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    // An object holds one window at a time; a second create on it fails.
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = (LONG)style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // A refused creation runs PostNcDestroy as if a window had been destroyed, so an object that
    // deletes itself there is already gone when FALSE comes back.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The hook is set right before the system call, so no window created in between can take this
    // object.
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // No window was made at all (unknown class): the hook never ran.
    if (g_wndInit == this) g_wndInit = nullptr;
    // A window whose creation failed has been destroyed, and may have taken the object with it.
    return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------------------------
// Messages

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    // Holds only the all-zero end entry; the map names CCmdTarget's map as its base.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// When OnWndMsg does not handle the message, the saved or system procedure gives the result.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// m_pfnSuper is set by SubclassWindow; a window never subclassed, or unsubclassed, gets the system
// default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Meaningful only while a message is dispatching; outside that it replays whatever g_lastMsg
// holds, which is the zeroed message at the outermost level.
LRESULT CWnd::Default() { return DefWindowProc(g_lastMsg.message, g_lastMsg.wParam, g_lastMsg.lParam); }

// Relies on the WM_CTLCOLOR messages being numbered contiguously from MSGBOX through STATIC.
static bool IsCtlColorMessage(UINT message) {
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// Order of routing: commands, notifications, any map entry for the message, color messages, then
// the few messages handled built in. A handled WM_COMMAND gives a result of 1.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    AFX_MSGCALL call{message, wParam, lParam, 0, nullptr, 0};
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* hdr = (NMHDR*)lParam;
        LRESULT r = 0;
        if (!hdr || !OnNotify(wParam, lParam, &r)) return FALSE;
        *result = r;
        return TRUE;
    }
    // What DispatchEntry returns decides whether default processing still runs.
    if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0)) {
        BOOL handled = DispatchEntry(e, call);
        *result = call.lResult;
        return handled;
    }
    if (IsCtlColorMessage(message)) {
        if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_CTLCOLOR, 0, 0)) {
            // The color type travels as an offset: WM_CTLCOLORSTATIC gives 6. The handler's brush
            // is returned and the message counts as handled whatever DispatchEntry returns.
            call.nID = message - WM_CTLCOLORMSGBOX;
            DispatchEntry(e, call);
            *result = call.lResult;
            return TRUE;
        }
        LRESULT r = 0;
        // Without a WM_CTLCOLOR handler, the control named by lParam may choose its own brush.
        if (ReflectMsg((HWND)lParam, message, wParam, lParam, &r)) {
            *result = r;
            return TRUE;
        }
        return FALSE;
    }
    switch (message) {
    case WM_INITMENUPOPUP:
        // wParam is the popup, the low word of lParam its index, the high word the system menu
        // flag.
        OnInitMenuPopup((HMENU)wParam, LOWORD(lParam), HIWORD(lParam));
        *result = 0;
        return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* dis = (const DRAWITEMSTRUCT*)lParam;
        LRESULT r = 0;
        // The owner-drawn control's own object draws the item; TRUE tells the system it was drawn,
        // and the reflected result is not used.
        if (dis && ReflectMsg(dis->hwndItem, message, wParam, lParam, &r)) {
            *result = TRUE;
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    HWND control = (HWND)lParam;
    int code = HIWORD(wParam);
    // A control's notification goes to the control's object first; only when that does not consume
    // it does the parent route it.
    if (control) {
        // The control's own map first; an _EX handler may let the parent have it too.
        if (ReflectMsg(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    } else {
        // Menus and soft keys.
        code = CN_COMMAND;
    }
    // Control notifications route with their own notification code, menu commands with CN_COMMAND,
    // under the same id.
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    NMHDR* hdr = (NMHDR*)lParam;
    if (!hdr) return FALSE;
    // The sending control gets the first chance. Otherwise the parent routes it with the
    // notification code in the low word and WM_NOTIFY in the high word of the code.
    if (hdr->hwndFrom && ReflectMsg(hdr->hwndFrom, WM_NOTIFY, (WPARAM)hdr->idFrom, lParam, result)) return TRUE;
    AFX_NOTIFY notify{result, hdr};
    return OnCmdMsg((UINT)hdr->idFrom, (int)MAKELONG(hdr->code, WM_NOTIFY), &notify, nullptr);
}

// Only controls with a permanent object receive reflected messages; the local result lets callers
// pass null.
BOOL CWnd::ReflectMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* wnd = FromHandlePermanent(child);
    if (!wnd) return FALSE;
    LRESULT dummy = 0;
    return wnd->OnChildNotify(message, wParam, lParam, result ? result : &dummy);
}

// Reflects the message being dispatched now, unchanged, to the child.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    return ReflectMsg(child, g_lastMsg.message, g_lastMsg.wParam, g_lastMsg.lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Reflected entries sit at WM_REFLECT_BASE plus the message; commands and notifications also
// select by notification code. FALSE lets the parent handle the message itself.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    AFX_MSGCALL call{WM_REFLECT_BASE + message, wParam, lParam, 0, nullptr, 0};
    if (message == WM_COMMAND) {
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (!e) return FALSE;
        call.nID = LOWORD(wParam);
        BOOL keep = DispatchEntry(e, call);
        // The result 1 is written only when the reflected command is handled.
        if (keep && result) *result = 1;
        return keep;
    }
    if (message == WM_NOTIFY) {
        NMHDR* hdr = (NMHDR*)lParam;
        if (!hdr) return FALSE;
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, hdr->code, 0);
        if (!e) return FALSE;
        LRESULT dummy = 0;
        AFX_NOTIFY notify{result ? result : &dummy, hdr};
        call.nID = (UINT)hdr->idFrom;
        call.pExtra = &notify;
        return DispatchEntry(e, call);
    }
    if (IsCtlColorMessage(message)) {
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        if (!e) return FALSE;
        call.nID = message - WM_CTLCOLORMSGBOX;
        // The handler's brush is passed back only when it handled the message.
        if (!DispatchEntry(e, call)) return FALSE;
        if (result) *result = call.lResult;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + message, 0, 0);
    if (!e) return FALSE;
    BOOL handled = DispatchEntry(e, call);
    if (result) *result = call.lResult;
    return handled;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Goes from the message's window up through parents while each has WS_CHILD, ending at stop, at
// the root, or at the first window that is not a child, which is still asked. The first
// PreTranslateMessage returning TRUE consumes the message.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    if (!msg || !msg->hwnd) return FALSE;
    HWND top = stop ? stop : ::GetAncestor(msg->hwnd, GA_ROOT);
    for (HWND h = msg->hwnd; h; h = (::GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr) {
        if (CWnd* wnd = FromHandlePermanent(h)) {
            if (wnd->PreTranslateMessage(msg)) return TRUE;
        }
        if (h == top) break;
        // A handler may have destroyed the windows of the walk.
        if (!::IsWindow(h)) break;
    }
    return FALSE;
}

// System menus are skipped; a popup menu is passed to the shell hook only if one is installed.
void CWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu) {
    const AfxShellHooks* hooks = AfxGetShellHooks();
    if (!sysMenu && popup && hooks && hooks->initMenuPopup) hooks->initMenuPopup(this, popup);
}

// Default handlers: the default processing of the message being handled.
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }

// Reflects the color message being dispatched to the control, which must therefore be a color
// message; a brush the control picked wins, otherwise the default brush is returned.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    LRESULT r = 0;
    if (wnd && ReflectLastMsg(wnd->m_hWnd, &r)) return (HBRUSH)r;
    return (HBRUSH)Default();
}

// ---------------------------------------------------------------------------------------------
// Window operations

CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::WindowFromPoint(POINT pt) { return FromHandle(::WindowFromPoint(pt)); }
// These wrap a result with no permanent object in a temporary wrapper; a null handle gives null.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }

// Starts at the parent, not this window; only permanent objects of the frame class count.
CFrameWnd* CWnd::GetParentFrame() const {
    if (!m_hWnd) return nullptr;
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* wnd = FromHandlePermanent(h);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

// Returns the id the window had before.
int CWnd::SetDlgCtrlID(int id) { return (int)::SetWindowLong(m_hWnd, GWL_ID, id); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

// Returns FALSE when nothing changes. For example, a style of WS_VISIBLE | WS_BORDER with
// WS_BORDER removed and nothing added becomes WS_VISIBLE. The position call is made only for
// nonzero swpFlags and cannot move, size or reorder the window.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, (LONG)changed);
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect) ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    HWND after = insertAfter ? insertAfter->m_hWnd : nullptr;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

// Converts both corners in place; r must not be null.
void CWnd::ClientToScreen(LPRECT r) const {
    POINT p[2] = {{r->left, r->top}, {r->right, r->bottom}};
    ::ClientToScreen(m_hWnd, &p[0]);
    ::ClientToScreen(m_hWnd, &p[1]);
    *r = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

void CWnd::ScreenToClient(LPRECT r) const {
    POINT p[2] = {{r->left, r->top}, {r->right, r->bottom}};
    ::ScreenToClient(m_hWnd, &p[0]);
    ::ScreenToClient(m_hWnd, &p[1]);
    *r = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

void CWnd::GetWindowText(CString& text) const {
    // The length is read first; GetWindowText is given n + 1 so there is room for the terminating
    // null.
    int n = ::GetWindowTextLength(m_hWnd);
    LPWSTR buffer = text.GetBuffer(n);
    ::GetWindowText(m_hWnd, buffer, n + 1);
    text.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int id, LPWSTR buffer, int count) const {
    return (int)::GetDlgItemText(m_hWnd, id, buffer, count);
}

// A missing item empties the text and gives 0.
int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) {
        text.Empty();
        return 0;
    }
    int n = ::GetWindowTextLength(item);
    LPWSTR buffer = text.GetBuffer(n);
    ::GetWindowText(item, buffer, n + 1);
    text.ReleaseBuffer();
    return text.GetLength();
}

// A null font sends a null handle, which makes the control use the system font.
void CWnd::SetFont(CFont* font, BOOL redraw) {
    ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle((HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0)); }

// The DC must be handed back through ReleaseDC of the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc) return 0;
    int r = ::ReleaseDC(m_hWnd, dc->m_hDC);
    // The handle is cleared so the wrapper no longer refers to the released DC.
    dc->m_hDC = nullptr;
    return r;
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect) {
    ::ScrollWindow(m_hWnd, dx, dy, scrollRect, clipRect);
}

// cbSize is filled in for the caller; TRUE comes back for any non-null info, whatever the system
// call returns.
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
    if (!info) return FALSE;
    info->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
    if (!info) return FALSE;
    info->cbSize = sizeof(SCROLLINFO);
    // The caller's fMask is replaced by mask.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const {
    int lo = 0, hi = 0;
    ::GetScrollRange(m_hWnd, bar, &lo, &hi);
    if (minPos) *minPos = lo;
    if (maxPos) *maxPos = hi;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
    ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
    // A null caption shows the application name.
    return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// ---------------------------------------------------------------------------------------------
// Device contexts of windows

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
    // EndPaint runs only when BeginPaint gave a DC; the handle is then detached from the object
    // either way.
    if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
    // The DC goes back to the window it was taken from; a null window means the screen DC.
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    Detach();
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    Detach();
}

// ---------------------------------------------------------------------------------------------
// Controls

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The common control classes are registered before the window is created with their class
    // name.
    InitControlClasses();
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    InitControlClasses();
    return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// When the parent reflects WM_DRAWITEM, the button draws itself through DrawItem, which does
// nothing in this class, and reports the item drawn; other messages take the usual reflection
// path.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        if (result) *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}
