/*
 * Implements the frame window and the dialog. LoadFrame turns a string resource into the title,
 * strips the FWS styles and creates the frame, recording the main frame's window for
 * single-instance activation; the frame deletes itself in PostNcDestroy. A dialog is built from a
 * template through CreateFromTemplate, where a creation hook joins the new window to the CDialog
 * object, so that AfxDlgProc can find it and call OnInitDialog. DoModal disables the owner first
 * and hands the window to the modal loop, and PreTranslateMessage gives the dialog's keyboard
 * messages to IsDialogMessage. Commands that neither window handles are passed on to the
 * application.
 */
#include "AfxInternal.h"

// ---------------------------------------------------------------------------------------------
// CFrameWnd

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    // The title is the first line of the frame's string.
    CString title;
    title.LoadString(resourceId);
    // For "Main\nDoc" only "Main" is kept; a string with no line break is used whole.
    int lineEnd = title.Find(u'\n');
    if (lineEnd >= 0) title = title.Left(lineEnd);
    style &= ~(DWORD)(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
    CWinApp* app = AfxGetApp();
    // Whether this frame is the main window is read before creation.
    bool isMain = app && app->m_pMainWnd == this;
    if (!Create(nullptr, title, style, RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, parent, nullptr, 0, context))
        return FALSE;  // the frame has deleted itself
    // The running instance's window, for a second start to bring to the front.
    if (isMain) AfxSingleInstanceSetWindow(m_hWnd);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCWSTR, DWORD exStyle, CCreateContext*) {
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    // CW_USEDEFAULT in left leaves all four values to the system; otherwise {10, 20, 110, 220}
    // gives x 10, y 20, cx 100, cy 200.
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left;
        y = rect.top;
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    return CreateEx(exStyle, className, title, style, x, y, cx, cy, parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) {
        // With no class given, one with double clicks and the arrow cursor is registered; if that
        // fails, creation is refused.
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
        if (!cs.lpszClass) return FALSE;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }

void CFrameWnd::OnSize(UINT type, int cx, int cy) { CWnd::OnSize(type, cx, cy); }

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo) {
    // The frame's own routing is tried first; the application gets only what it leaves.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, handlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, handlerInfo);
}

// The frame lives on the heap and goes with its window.
void CFrameWnd::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------------------------------------
// CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    // Other messages return FALSE, which leaves them to the dialog manager's default handling.
    if (message != WM_INITDIALOG) return FALSE;
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // A window not joined to a CDialog still returns TRUE, the same as the default OnInitDialog.
    if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CDialog))) return TRUE;
    return static_cast<CDialog*>(wnd)->OnInitDialog();
}

HWND CDialog::CreateFromTemplate(HWND owner) {
    AfxUseRegistryTemplates();
    InitControlClasses();
    const ResourceDialogTemplate* tmpl = LookupDialogTemplate(m_nIDTemplate);
    // A missing template, or a dialog that already has a window, gives no window.
    if (!tmpl || m_hWnd) return nullptr;
    AfxInstallMessageFilter();
    // The dialog window is the first that the dialog manager makes: the hook joins it to us.
    AfxHookWindowCreate(this);
    HWND hwnd = CreateDialogIndirectParam(AfxGetInstanceHandle(), tmpl, owner, &CDialog::AfxDlgProc, 0);
    // The hook is cleared at once, so windows made later are not joined to this dialog.
    AfxHookWindowCreate(nullptr);
    return hwnd;
}

INT_PTR CDialog::DoModal() {
    // The owner: the parent's top-level window, the main window without a parent.
    HWND owner = nullptr;
    if (m_pParentWnd && m_pParentWnd->m_hWnd) {
        // GA_ROOT gives the top-level window that contains the parent.
        owner = ::GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT);
    } else if (CWnd* main = AfxGetMainWnd()) {
        owner = main->m_hWnd;
    }
    // A stale handle is dropped, so no owner is disabled.
    if (owner && !::IsWindow(owner)) owner = nullptr;
    // The owner is disabled before the dialog exists.
    HWND disabled = DisableModalOwner(owner);
    HWND hwnd = CreateFromTemplate(owner);
    if (!hwnd) {
        // The owner disabled above is enabled again, and -1 reports the failure.
        if (disabled && ::IsWindow(disabled)) ::EnableWindow(disabled, TRUE);
        return -1;
    }
    // The framework's message filter runs the dialog keys (PreTranslateMessage).
    return RunModalDialog(hwnd, FALSE, disabled);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    // Unlike DoModal, the parent's own handle is used as is, and the owner is not disabled.
    HWND owner = parent ? parent->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
    return CreateFromTemplate(owner) != nullptr;
}

void CDialog::EndDialog(int result) {
    // Without a window this does nothing.
    if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // Only keyboard messages are considered, and only for the dialog or its children; anything
    // else returns FALSE and takes the normal path.
    if (!m_hWnd || !msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    return ::IsDialogMessage(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, handlerInfo)) return TRUE;
    // Commands nobody in the dialog handles go to the application.
    if ((UINT)nCode != CN_COMMAND && (UINT)nCode != CN_UPDATE_COMMAND_UI) return FALSE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, handlerInfo);
}
