// The application object: the program's entry into the framework.
#pragma once

#include "Afx.h"

class bwSys;

class CNomvaraApp : public CWinApp {
public:
    CNomvaraApp();
    ~CNomvaraApp() override;

    BOOL InitInstance() override;
    // The loop's code, or 1 when the start-up failed (no frame, or no data): a run that could
    // not show the guide must not end as a success.
    int ExitInstance() override;

    bwSys* m_pSys = nullptr;

protected:
    void OnAppAbout();

    BOOL m_bStartFailed = FALSE;
    DECLARE_MESSAGE_MAP()
};

extern CNomvaraApp theApp;
