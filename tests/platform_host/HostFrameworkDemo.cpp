// A small program on the framework for the host tests: it starts as the program does (the
// framework's start-up with its single-instance rule, then a frame) and runs until it is closed.
#include "Afx.h"

namespace {

const ResourceString kStrings[] = {{128, u"Frame demo"}, {AFX_IDS_APP_TITLE, u"Host Frame Demo"}};
const ResourceTables kTables = {kStrings, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

class DemoApp : public CWinApp {
public:
    // The resources are there before the framework looks up the application's name.
    DemoApp() { RegisterResources(kTables); }

    BOOL InitInstance() override {
        CFrameWnd* frame = new CFrameWnd;
        m_pMainWnd = frame;
        if (!frame->LoadFrame(128)) return FALSE;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        return TRUE;
    }
};

DemoApp theApp;

}  // namespace
