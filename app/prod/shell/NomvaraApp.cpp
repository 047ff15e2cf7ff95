#include "NomvaraApp.h"

#include <new>

#include "AboutDlg.h"
#include "MainFrm.h"
#include "ProgramResources.h"
#include "ShellHelpers.h"
#include "bwSys.h"
#include "resource.h"

CNomvaraApp theApp;

BEGIN_MESSAGE_MAP(CNomvaraApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CNomvaraApp::CNomvaraApp() : CWinApp(nullptr) {
    // The resources are part of the program file on the device: they are there before the
    // framework starts and looks up the application's name.
    RegisterProgramResources();
    m_pSys = new bwSys();
}

CNomvaraApp::~CNomvaraApp() {
    delete m_pSys;
    m_pSys = nullptr;
}

BOOL CNomvaraApp::InitInstance() {
    ShellInitExtraControls();
    InitHtmlViewControl(m_hInstance);
    SetRegistryKey(u"Nomvara-Varlo");

    CMainFrame* frame = new (std::nothrow) CMainFrame;
    if (!frame) {
        m_bStartFailed = TRUE;
        return FALSE;
    }
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        // The frame has deleted itself with its window.
        m_pMainWnd = nullptr;
        m_bStartFailed = TRUE;
        return FALSE;
    }
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();

    CString baseName(u"varlo");
    if (!frame->OpenDatabase(m_pSys, baseName)) {
        CString format, message;
        format.LoadString(IDS_OPEN_DATABASE_FAILED);
        message.Format(format, baseName);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION, 0);
        m_bStartFailed = TRUE;
        // Destroying the main window ends the loop and so the program.
        frame->DestroyWindow();
    }
    return TRUE;
}

int CNomvaraApp::ExitInstance() {
    int code = CWinApp::ExitInstance();
    return m_bStartFailed && code == 0 ? 1 : code;
}

void CNomvaraApp::OnAppAbout() {
    CAboutDlg about(nullptr);
    about.DoModal();
}
