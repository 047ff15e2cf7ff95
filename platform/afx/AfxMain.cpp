// The framework's entry, apart from the rest so that a test program that runs raw windows can
// bring its own.
#include "AfxInternal.h"

int AfxProgramMain() {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    AfxUseRegistryTemplates();
    AfxGetAppName();
    // A second start brings the first to the front and ends here, before anything is drawn: the
    // window host makes its window only when there is something to show, so such a start shows
    // none.
    if (AfxSingleInstanceBegin(app->m_pszAppName ? app->m_pszAppName : u"") == 0) return 0;
    AfxInstallMessageFilter();
    int code;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    AfxSingleInstanceEnd();
    AfxDeleteTempObjects();
    return code;
}
