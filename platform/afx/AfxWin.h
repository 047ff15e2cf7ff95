// The framework's window classes: CWnd (the handle map, subclassing, message maps with cracked
// arguments, reflection, PreTranslateMessage), CFrameWnd, CDialog, the control wrappers CStatic
// and CButton, CWinApp with the run loop and the single-instance rule, CWaitCursor, message
// boxes, AfxRegisterWndClass and loading icons from the resource registry.
#pragma once

#include "../controls/Controls.h"
#include "../core/CoreHost.h"
#include "AfxCore.h"
#include "AfxGdi.h"
#include "AfxString.h"
#include "Resources.h"

typedef int* LPINT;
typedef CREATESTRUCT* LPCREATESTRUCT;

class CWnd;
class CFrameWnd;
class CWinApp;
class CScrollBar;
struct CCreateContext;

// ---------------------------------------------------------------------------------------------
// Values

// CFrameWnd::LoadFrame's frame styles, removed before the window is made.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// Control-bar styles (accepted and kept; the menu bar lays itself out).
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_BORDER_TOP 0x0800L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_TOP)
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_SIZE_DYNAMIC 0x0004L

// LoadImage
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_DEFAULTSIZE 0x0040

// ---------------------------------------------------------------------------------------------
// CWnd

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    // Destroys the window when it still exists.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    BOOL operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }

    // The program's own object of a window (its permanent object); null when it has none.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The permanent object, else a temporary wrapper (see AfxDeleteTempObjects); null for null.
    static CWnd* FromHandle(HWND hwnd);
    // Joins an existing window to this object without subclassing it; FALSE when either is
    // taken already.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Joins and subclasses: the window's messages go through this object's map first, the rest
    // to the window's previous procedure. PreSubclassWindow runs first.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creation: PreCreateWindow, then the window (WM_CREATE and WM_SIZE reach this object).
    // `className` null: the framework's default class.
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, CCreateContext* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    // TRUE stops the message before dispatch. The loops offer every message to its target
    // window's object and then to those of its parents up to the top-level window.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // The window procedure of the object: the map (OnWndMsg), else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The window's previous procedure (the class's), or the system's default processing.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc with the message being handled now.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification from this window to its parent, offered to this window's own map first
    // (reflection). TRUE keeps it from the parent.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // After WM_NCDESTROY, when the window is gone: nothing here; frames delete themselves.
    virtual void PostNcDestroy();
    // The states of a pop-up menu's items, through the update handlers (see AfxSetShellHooks).
    virtual void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);

    // Walks PreTranslateMessage from the message's window up to `stop` (or its top-level
    // window); TRUE when one of them took it.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // Windows
    static CWnd* GetActiveWindow();
    static CWnd* GetFocus();
    static CWnd* GetDesktopWindow();
    static CWnd* GetCapture();
    static CWnd* GetForegroundWindow();
    static CWnd* WindowFromPoint(POINT pt);
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    // The nearest frame window among the parents (the run-time class test); null when none.
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id);
    CWnd* SetFocus();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    CWnd* SetCapture();
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    DWORD GetStyle() const { return (DWORD)::GetWindowLong(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLong(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);

    // Geometry
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;

    // Text and font
    void SetWindowText(LPCWSTR text) { ::SetWindowText(m_hWnd, text); }
    int GetWindowText(LPWSTR buffer, int count) const { return ::GetWindowText(m_hWnd, buffer, count); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    int GetDlgItemText(int id, LPWSTR buffer, int count) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // Painting
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void SetRedraw(BOOL redraw = TRUE) { ::SendMessage(m_hWnd, WM_SETREDRAW, (WPARAM)redraw, 0); }
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    void ScrollWindow(int dx, int dy, LPCRECT scrollRect = nullptr, LPCRECT clipRect = nullptr);

    // Scroll bar
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL);
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, (int)bar, show); }

    // Messages and timers
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // A modal message box owned by this window; caption null: the application's name.
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);

protected:
    // Default handlers of the cracked messages: each does the default processing.
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnCancelMode();
    void OnEnable(BOOL enable);
    UINT OnGetDlgCode();
    void OnShowWindow(BOOL show, UINT status);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    // Offers a notification message from `child` to the child's own object (reflection); TRUE
    // when it kept it. ReflectLastMsg does so with the message being handled now.
    static BOOL ReflectMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    // Runs this window's reflected map entries for a child notification.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    WNDPROC m_pfnSuper = nullptr;

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct AfxWndState;
};

// The framework's window procedure, which every window of a framework object goes through.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Message-map entries for window messages with cracked arguments. Handlers have the forms of
// CWnd's default handlers above.

#define ON_WM_CREATE() AFX_ENTRY(WM_CREATE, 0, 0, 0, c_.lResult = AFX_THIS->OnCreate((LPCREATESTRUCT)c_.lParam); return TRUE;)
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, 0, 0, 0, AFX_THIS->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() AFX_ENTRY(WM_NCDESTROY, 0, 0, 0, AFX_THIS->OnNcDestroy(); return TRUE;)
#define ON_WM_CLOSE() AFX_ENTRY(WM_CLOSE, 0, 0, 0, AFX_THIS->OnClose(); return TRUE;)
#define ON_WM_SIZE() AFX_ENTRY(WM_SIZE, 0, 0, 0, AFX_THIS->OnSize((UINT)c_.wParam, (short)LOWORD(c_.lParam), (short)HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, 0, 0, 0, AFX_THIS->OnPaint(); return TRUE;)
#define ON_WM_ERASEBKGND() AFX_ENTRY(WM_ERASEBKGND, 0, 0, 0, c_.lResult = AFX_THIS->OnEraseBkgnd(CDC::FromHandle((HDC)c_.wParam)); return TRUE;)
#define ON_WM_SETFOCUS() AFX_ENTRY(WM_SETFOCUS, 0, 0, 0, AFX_THIS->OnSetFocus(CWnd::FromHandle((HWND)c_.wParam)); return TRUE;)
#define ON_WM_KILLFOCUS() AFX_ENTRY(WM_KILLFOCUS, 0, 0, 0, AFX_THIS->OnKillFocus(CWnd::FromHandle((HWND)c_.wParam)); return TRUE;)
#define ON_WM_ACTIVATE() AFX_ENTRY(WM_ACTIVATE, 0, 0, 0, AFX_THIS->OnActivate((UINT)LOWORD(c_.wParam), CWnd::FromHandle((HWND)c_.lParam), (BOOL)HIWORD(c_.wParam)); return TRUE;)
#define ON_WM_CANCELMODE() AFX_ENTRY(WM_CANCELMODE, 0, 0, 0, AFX_THIS->OnCancelMode(); return TRUE;)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, 0, 0, 0, AFX_THIS->OnEnable((BOOL)c_.wParam); return TRUE;)
#define ON_WM_GETDLGCODE() AFX_ENTRY(WM_GETDLGCODE, 0, 0, 0, c_.lResult = (LRESULT)AFX_THIS->OnGetDlgCode(); return TRUE;)
#define ON_WM_SHOWWINDOW() AFX_ENTRY(WM_SHOWWINDOW, 0, 0, 0, AFX_THIS->OnShowWindow((BOOL)c_.wParam, (UINT)c_.lParam); return TRUE;)
#define ON_WM_KEYDOWN() AFX_ENTRY(WM_KEYDOWN, 0, 0, 0, AFX_THIS->OnKeyDown((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_KEYUP() AFX_ENTRY(WM_KEYUP, 0, 0, 0, AFX_THIS->OnKeyUp((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_CHAR() AFX_ENTRY(WM_CHAR, 0, 0, 0, AFX_THIS->OnChar((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_VSCROLL() AFX_ENTRY(WM_VSCROLL, 0, 0, 0, AFX_THIS->OnVScroll((UINT)LOWORD(c_.wParam), (UINT)(short)HIWORD(c_.wParam), (CScrollBar*)CWnd::FromHandle((HWND)c_.lParam)); return TRUE;)
#define ON_WM_HSCROLL() AFX_ENTRY(WM_HSCROLL, 0, 0, 0, AFX_THIS->OnHScroll((UINT)LOWORD(c_.wParam), (UINT)(short)HIWORD(c_.wParam), (CScrollBar*)CWnd::FromHandle((HWND)c_.lParam)); return TRUE;)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, 0, 0, 0, AFX_THIS->OnTimer((UINT_PTR)c_.wParam); return TRUE;)
#define ON_WM_LBUTTONDOWN() AFX_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, AFX_THIS->OnLButtonDown((UINT)c_.wParam, CPoint(c_.lParam)); return TRUE;)
#define ON_WM_LBUTTONUP() AFX_ENTRY(WM_LBUTTONUP, 0, 0, 0, AFX_THIS->OnLButtonUp((UINT)c_.wParam, CPoint(c_.lParam)); return TRUE;)
#define ON_WM_LBUTTONDBLCLK() AFX_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, AFX_THIS->OnLButtonDblClk((UINT)c_.wParam, CPoint(c_.lParam)); return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_ENTRY(WM_MOUSEMOVE, 0, 0, 0, AFX_THIS->OnMouseMove((UINT)c_.wParam, CPoint(c_.lParam)); return TRUE;)
// Every WM_CTLCOLORxxx: HBRUSH fn(CDC*, CWnd* control, UINT nCtlColor)
#define ON_WM_CTLCOLOR() AFX_ENTRY(WM_CTLCOLOR, 0, 0, 0, c_.lResult = (LRESULT)AFX_THIS->OnCtlColor(CDC::FromHandle((HDC)c_.wParam), CWnd::FromHandle((HWND)c_.lParam), (UINT)c_.nID); return TRUE;)
// Reflected control colour: HBRUSH fn(CDC*, UINT nCtlColor); a null brush lets the parent decide.
#define ON_WM_CTLCOLOR_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, c_.lResult = (LRESULT)AFX_THIS->CtlColor(CDC::FromHandle((HDC)c_.wParam), (UINT)c_.nID); return c_.lResult != 0;)

// ---------------------------------------------------------------------------------------------
// Control wrappers

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    using CWnd::Create;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, (WPARAM)highlight); }
    UINT GetButtonStyle() const { return GetStyle() & 0xFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Owner-drawn buttons draw themselves here (the reflected WM_DRAWITEM).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// ---------------------------------------------------------------------------------------------
// Frames and dialogs

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    // Makes the frame from its resources: the title is the first line of string `resourceId`.
    // The frame styles (FWS_xxx) are removed from the window style. When the window cannot be
    // made the frame object deletes itself (as it does whenever its window is destroyed) and
    // FALSE is returned: the object must not be used any more.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(LPCWSTR className, LPCWSTR title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0},
                CWnd* parent = nullptr, LPCWSTR menuName = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr);
    using CWnd::Create;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The frame's own map, then the application object.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo) override;
    void PostNcDestroy() override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Makes the dialog from its template, owned by the top-level window of the parent (the main
    // window without one), disables the owner, runs the modal loop until EndDialog, then
    // re-enables and activates the owner and destroys the dialog. Returns the EndDialog value,
    // -1 when the dialog could not be made or the loop ended without EndDialog.
    virtual INT_PTR DoModal();
    // A modeless dialog.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    using CWnd::Create;
    // Ends a modal loop before its next message; may be called from anywhere, also from
    // PreTranslateMessage.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The dialog keys: key messages for the dialog or its controls go to the dialog manager.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Its own map, then the application object.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    static INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateFromTemplate(HWND owner);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------------
// The application

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The one application object; made as a static object by the program. Without a name the
    // name is string AFX_IDS_APP_TITLE (57344), loaded at start.
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // The loop: until the main window is destroyed (or WM_QUIT). Returns ExitInstance's code.
    virtual int Run();
    virtual int ExitInstance();
    // The main loop's and the modal loops' walk: the message's window and its parents up to
    // the top-level window.
    virtual BOOL PreTranslateMessage(MSG* msg);

    void SetRegistryKey(LPCWSTR key);
    HICON LoadIcon(UINT id) const;
    HICON LoadIcon(LPCWSTR name) const;
    HCURSOR LoadStandardCursor(LPCWSTR name) const { return ::LoadCursor(nullptr, name); }
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszRegistryKey = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    int m_nWaitCursorCount = 0;

protected:
    CString m_appName;
    CString m_registryKey;
    int m_nExitCode = 0;
    friend int AfxProgramMain();
    friend LPCWSTR AfxGetAppName();
};

// The program's application object, null before it is constructed.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
LPCWSTR AfxGetAppName();

// The framework's start: the single-instance rule, the template source for dialogs,
// InitInstance, Run, ExitInstance. Returns the program's exit code; 0 when another instance was
// brought to the front instead.
int AfxProgramMain();

// ---------------------------------------------------------------------------------------------
// The single-instance rule. The first instance holds a per-user lock file and listens on a
// local socket beside it, in the user's runtime folder (XDG_RUNTIME_DIR, else a folder of the
// user's own in /tmp, mode 0700). A later start finds the lock held, asks the running instance
// to come to the front (40 tries 250 ms apart) and ends. Only a peer of the same user is
// answered, and only a short fixed request.

// Takes the lock or asks the running instance. Returns 1 when this process is the first (the
// lock is held until AfxSingleInstanceEnd), 0 when the running instance was brought to the
// front, -1 when the rule could not be applied (no usable folder, or nobody answered): the
// program then starts anyway.
int AfxSingleInstanceBegin(LPCWSTR appName);
// The window that the running instance brings to the front (its main frame). Null: none yet,
// and a second start keeps asking.
void AfxSingleInstanceSetWindow(HWND hwnd);
// Answers waiting requests; the framework's loop calls it on a timer.
void AfxSingleInstancePoll();
void AfxSingleInstanceEnd();

// ---------------------------------------------------------------------------------------------
// Other framework calls

// A message box with the application's name as caption, owned by the main window (or the
// active window): answered by Enter, a soft key or a tap.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = (UINT)-1);

// The name of a window class with these properties, registered on first use with the
// framework's window procedure; the same name for the same combination. Null when it cannot be
// registered.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

// Icons from the resource registry. IMAGE_ICON only; width and height 0 give the icon's own
// size, otherwise the nearest image. The caller destroys the icon (DestroyIcon). Null when
// there is no such icon.
HANDLE LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
HICON LoadIcon(HINSTANCE instance, LPCWSTR name);

// The wait indicator for a scope.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    void Restore();
};

// Calls of the shell that the framework makes when a shell is there (the menu bar installs
// them): the pop-up menus' update handlers, and the wait indicator.
struct AfxShellHooks {
    void (*initMenuPopup)(CWnd* owner, HMENU popup);
    void (*beginWait)();
    void (*endWait)();
};
void AfxSetShellHooks(const AfxShellHooks* hooks);
