/*
 * Sets up and tears down the shared per-test environment: the window core, the program's
 * resources, a trace sink and host hooks that point back at the test, the guide fixture and a host
 * window. The core calls the Wait hook when a loop waits for input, and Wait feeds queued steps,
 * so a test can drive a modal dialog from outside. Pump, Key and Tap deliver device input and
 * dispatch what it queues.
 */
#include "RestPageSupport.h"

#include "AfxInternal.h"
#include "CoreHost.h"
#include "ProgramResources.h"
#include "Trace.h"

void RestPageTest::SetUp() {
    // Everything after this line registers with or creates windows in the core, so the core is
    // started first.
    ASSERT_TRUE(CoreInit(240, 320));
    ASSERT_TRUE(RegisterProgramResources());
    SetTraceSink(&RestPageTest::Sink, this);
    AfxInstallMessageFilter();
    hooks.wait = &RestPageTest::Wait;
    hooks.context = this;
    CoreSetHostHooks(&hooks);
    fixture = std::make_unique<GuideFixture>();
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 294, nullptr,
                              nullptr));
}

void RestPageTest::TearDown() {
    // The host window and the data access are released before CoreShutdown, and the hooks and sink
    // that point at this object are cleared before it too.
    if (host.m_hWnd) host.DestroyWindow();
    access.Close();
    AfxDeleteTempObjects();
    CoreSetHostHooks(nullptr);
    SetTraceSink(nullptr, nullptr);
    CoreShutdown();
    fixture.reset();
}

bool RestPageTest::WriteGuide(const std::function<void(GuideDBBase_C*)>& build) {
    GuideDBBase_C* builder = fixture->Builder();
    if (!builder) return false;
    build(builder);
    return fixture->Write();
}

bool RestPageTest::OpenGuide() { return access.OpenFolder(fixture->Folder(), u"varlo"); }

BOOL RestPageTest::Wait(void* context, DWORD) {
    auto* self = static_cast<RestPageTest*>(context);
    // When no step is left, Wait returns FALSE and the loop gets no input from the test.
    if (self->steps.empty()) return FALSE;
    // The step is moved out and popped before it runs, so a step may push further steps onto the
    // deque without disturbing the one that is running.
    std::function<void()> step = std::move(self->steps.front());
    self->steps.pop_front();
    step();
    return TRUE;
}

void RestPageTest::Sink(const char* line, void* context) { static_cast<RestPageTest*>(context)->trace.push_back(line); }

void RestPageTest::Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        // Messages that the installed filter handles are not translated or dispatched a second
        // time.
        if (!CallMsgFilter(&msg, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void RestPageTest::Key(UINT vk, WCHAR ch) {
    DeviceKeyDown(vk, ch);
    DeviceKeyUp(vk);
    Pump();
}

void RestPageTest::BackKey() { Key(VK_TBACK, 0x1B); }

void RestPageTest::Tap(int x, int y) {
    DevicePointer(WM_LBUTTONDOWN, x, y);
    DevicePointer(WM_LBUTTONUP, x, y);
    Pump();
}

std::string RestPageTest::Describe(HWND hwnd) {
    std::string out;
    SendMessage(hwnd, WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
    return out;
}

bool RestPageTest::TraceHas(const std::string& part) const {
    for (const std::string& line : trace)
        if (line.find(part) != std::string::npos) return true;
    return false;
}
