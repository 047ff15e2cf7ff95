// A small program on the framework for the single-instance test: it starts as the program
// would, prints what happens on its standard output, and closes its frame when a second start
// has brought it to the front (or at once with --quit-when-ready).
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "Afx.h"
#include "CoreHost.h"
#include "Trace.h"

namespace {

bool g_quitWhenReady = false;

const ResourceString kStrings[] = {{128, u"Probe"}, {AFX_IDS_APP_TITLE, u"Probe App"}};
const ResourceTables kTables = {kStrings, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

class ProbeApp : public CWinApp {
public:
    BOOL InitInstance() override {
        printf("init\n");
        CFrameWnd* frame = new CFrameWnd;
        m_pMainWnd = frame;
        if (!frame->LoadFrame(128)) return FALSE;
        frame->ShowWindow(SW_SHOW);
        printf("ready\n");
        fflush(stdout);
        if (g_quitWhenReady) frame->PostMessage(WM_CLOSE);
        return TRUE;
    }
};

ProbeApp theApp;

void Sink(const char* line, void*) {
    printf("trace: %s\n", line);
    fflush(stdout);
    if (strstr(line, "brought to the front by a second start") && AfxGetMainWnd())
        AfxGetMainWnd()->PostMessage(WM_CLOSE);
}

// Real time for the clock: the poll timer fires as it would on the device.
BOOL Wait(void*, DWORD msToTimer) {
    DWORD ms = msToTimer < 20 ? msToTimer : 20;
    usleep(ms * 1000);
    ClockAdvance(ms);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    g_quitWhenReady = argc > 1 && strcmp(argv[1], "--quit-when-ready") == 0;
    // A probe that is never answered must not outlive its test.
    alarm(30);
    if (!RegisterResources(kTables) || !CoreInit(240, 320)) return 2;
    SetTraceSink(&Sink, nullptr);
    CoreHostHooks hooks{&Wait, nullptr, nullptr, nullptr};
    CoreSetHostHooks(&hooks);
    int code = AfxProgramMain();
    printf("exit %d\n", code);
    fflush(stdout);
    CoreShutdown();
    return code;
}
