#include "RestPageSupport.h"

#include "AfxInternal.h"
#include "CoreHost.h"
#include "ProgramResources.h"
#include "Trace.h"

std::string MakeBmp(int w, int h, uint32_t rgb) {
    const int rowBytes = (w * 3 + 3) & ~3;
    const int imageBytes = rowBytes * h;
    std::string out(54 + (size_t)imageBytes, '\0');
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + (size_t)i] = (char)((value >> (8 * i)) & 0xFF);
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, (uint32_t)out.size(), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, (uint32_t)w, 4);
    put(22, (uint32_t)h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, (uint32_t)imageBytes, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(54 + (size_t)(y * rowBytes + x * 3), rgb, 3);
    return out;
}

void RestPageTest::SetUp() {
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
    if (self->steps.empty()) return FALSE;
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
