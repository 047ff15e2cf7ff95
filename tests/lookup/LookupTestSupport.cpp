/*
 * Builds the world each lookup test runs in and the helpers the tests drive it with. SetUp starts
 * the core, registers the program's resources and control classes, sends trace lines into the
 * shared `s_trace` and installs a wait hook that plays `s_script`. It then opens either the sample
 * guide or a small guide written on the spot, and creates the host window that pages are parented
 * to. The record helpers go through `GuideDBBase_C::Instance()`, so they only see data after SetUp
 * has opened a guide. `Pump` and `DiffersFrom` both call `CorePaintAll`, so screen pixels read
 * afterwards reflect every pending paint.
 */
#include "LookupTestSupport.h"

#include "AfxInternal.h"
#include "ExplainListWnd.h"
#include "PtrList.h"
#include "ProgramResources.h"
#include "Trace.h"

std::vector<std::string> LookupTest::s_trace;
std::deque<std::function<void()>> LookupTest::s_script;

namespace {

// The context pointer is ignored, so all lines go into one static vector; SetUp clears it so each
// test starts with an empty trace.
void CollectTrace(const char* line, void*) { LookupTest::s_trace.push_back(line); }

// Called by the host when a loop waits for input. The step is moved out and popped before it runs,
// so a step that queues more steps or waits again sees only the rest. FALSE on an empty queue is
// what ends the waiting loop.
BOOL ScriptWait(void*, DWORD) {
    auto& script = LookupTest::s_script;
    if (script.empty()) return FALSE;
    std::function<void()> step = std::move(script.front());
    script.pop_front();
    step();
    return TRUE;
}

}  // namespace

// The statics outlive a test, so they are cleared first. `m_hooks` is a member, so the pointer
// given to the core stays valid until TearDown removes it.
void LookupTest::SetUp() {
    s_trace.clear();
    s_script.clear();
    ASSERT_TRUE(CoreInit(240, 320));
    ASSERT_TRUE(RegisterProgramResources());
    ASSERT_TRUE(InitControlClasses());
    SetTraceSink(CollectTrace, nullptr);
    AfxInstallMessageFilter();
    m_hooks.wait = ScriptWait;
    CoreSetHostHooks(&m_hooks);

    if (UsesSampleGuide()) {
        ASSERT_TRUE(data.OpenFolder(NOMVA_GUIDE_FOLDER, u"varlo"));
    } else {
        BuildSmallGuide();
        // An ASSERT inside BuildSmallGuide only returns from that function, so this check keeps
        // SetUp from going on to create the host.
        if (HasFatalFailure()) return;
    }

    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(UINT_PTR)(COLOR_WINDOW + 1)), u"host",
                              WS_POPUP | WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr));
}

// Records get ids in the order they are added, which is what the TestFood and TestPhrase enums
// rely on: plain is 1, the five rated foods are 2 to 6, korbana is 7, and so on up to worded at
// 14. The phrases are 1 to 3.
void LookupTest::BuildSmallGuide() {
    fixture = std::make_unique<GuideFixture>();
    GuideDBBase_C* b = fixture->Builder();
    ASSERT_NE(b, nullptr);
    b->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 0, 0);
    b->AddPicture(u"wide.bmp", TABLE_FOOD, u"Ana Mirel", 0, nullptr);
    // No file is added for gone.bmp below, so the food that uses it has a missing picture.
    b->AddPicture(u"gone.bmp", TABLE_FOOD, u"Nobody", 0, nullptr);
    b->AddPicture(u"bad.bmp", TABLE_FOOD, u"Nobody", 0, nullptr);
    b->AddPicture(u"narrow.bmp", TABLE_FOOD, u"Photograph kindly lent by the Orvela market", 0, nullptr);
    ASSERT_TRUE(fixture->AddPictureFile("food", "wide.bmp", SolidBmp(40, 30, 0x2060C0)));
    ASSERT_TRUE(fixture->AddPictureFile("food", "bad.bmp", "not a picture at all"));
    ASSERT_TRUE(fixture->AddPictureFile("food", "narrow.bmp", SolidBmp(2, 12, 0x2060C0)));

    b->AddFood(u"plain", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const uint32_t rates[] = {1, 2, 3, 5, 9};
    // Each rated food is also given the keyword "rated", so a search for that word finds all five.
    for (uint32_t rate : rates) {
        FoodRecord* food = b->AddFood(u"rated", 1, 0, rate, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(food, nullptr);
        b->AddKeyword(u"rated", 0, TABLE_FOOD, food->id);
    }
    b->AddFood(u"korbana", 0, 0, 2, 1, 1, 0, u"A thick bean stew with smoked pork, eaten in winter.", u"kor-ba-na",
               nullptr, nullptr);
    b->AddFood(u"missing", 0, 0, 0, 2, 0, 0, u"Its picture is lost.", nullptr, nullptr, nullptr);
    b->AddFood(u"bad", 0, 0, 0, 3, 0, 0, u"Its picture is broken.", nullptr, nullptr, nullptr);
    b->AddFood(u"narrow", 0, 0, 0, 4, 0, 0, nullptr, nullptr, nullptr, nullptr);
    std::u16string longText;
    // Sixty copies of the sentence make an explanation much taller than the 320-pixel screen.
    for (int i = 0; i < 60; ++i) longText += u"Slowly simmered beans with herbs and smoked pork. ";
    b->AddFood(u"long", 0, 0, 1, 0, 0, 0, longText.c_str(), nullptr, nullptr, nullptr);
    b->AddFood(u"explained", 0, 0, 0, 0, 0, 0, u"A bean stew.", nullptr, nullptr, nullptr);
    b->AddFood(u"regional", 0, 0, 0, 0, 1, 0, nullptr, nullptr, nullptr, nullptr);
    b->AddFood(u"worded", 0, 0, 0, 0, 0, 0, nullptr, u"kor-ba-na", nullptr, nullptr);

    b->AddPhrase(u"cheers", 0, 0, 0, 0, 0, u"salu");
    b->AddPhrase(u"thank you", 0, 0, 0, 0, 0, nullptr);
    b->AddPhrase(nullptr, 0, 0, 0, 0, 0, u"merdo");
    // The guide has to be written to its folder before it can be opened from there.
    ASSERT_TRUE(fixture->Write());
    ASSERT_TRUE(data.OpenFolder(fixture->Folder(), u"varlo"));
}

// The host is destroyed while the data and core are still alive. The hooks are removed before
// CoreShutdown, and any script steps that never ran are dropped.
void LookupTest::TearDown() {
    if (host.m_hWnd) host.DestroyWindow();
    data.Close();
    AfxDeleteTempObjects();
    CoreSetHostHooks(nullptr);
    SetTraceSink(nullptr, nullptr);
    CoreShutdown();
    s_script.clear();
}

FoodRecord* LookupTest::Food(uint32_t id) {
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    return store ? static_cast<FoodRecord*>(store->GetRecord(TABLE_FOOD, id)) : nullptr;
}

PhraseRecord* LookupTest::Phrase(uint32_t id) {
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    return store ? static_cast<PhraseRecord*>(store->GetRecord(TABLE_PHRASE, id)) : nullptr;
}

// Scans ids from 1 up to RecordCount in order, so the lowest matching id wins. Records that are
// null or have no name are skipped.
FoodRecord* LookupTest::FoodNamed(const char16_t* name) {
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    if (!store) return nullptr;
    const std::u16string wanted = name;
    for (uint32_t id = 1; id <= store->RecordCount(TABLE_FOOD); ++id) {
        FoodRecord* food = Food(id);
        if (food && GetName(food) && wanted == GetName(food)) return food;
    }
    return nullptr;
}

int LookupTest::FoodHeightAt(FoodRecord* food, BOOL inDialog, int width) {
    EngExplainListWnd_C view(&data, inDialog);
    // The 10000-pixel height lets the content fit without a vertical bar. A failed Create returns
    // -1.
    if (!view.Create(nullptr, nullptr, WS_CHILD | WS_VSCROLL, RECT{0, 0, width, 10000}, &host, AFX_IDW_PANE_FIRST))
        return -1;
    view.m_pRecord = food;
    view.Refresh();
    CRect client;
    view.GetClientRect(&client);
    // A bar would have narrowed the text: the measure would not be at `width`.
    const int height = client.Width() == width ? view.ContentHeight() : -1;
    view.DestroyWindow();
    return height;
}

// Stops at an empty queue, or at WM_QUIT, which is removed and not dispatched. The installed
// filter sees each message first and swallows it when it returns nonzero. A final paint brings the
// screen up to date.
void LookupTest::Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        if (!CallMsgFilter(&msg, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    CorePaintAll();
}

void LookupTest::Key(UINT vk) {
    DeviceKeyDown(vk, 0);
    DeviceKeyUp(vk);
}

// The window writes into `out` through the pointer in lParam. A window that does not answer leaves
// it empty.
std::string LookupTest::Describe(HWND hwnd) {
    std::string out;
    SendMessage(hwnd, WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
    return out;
}

int LookupTest::TraceCount(const std::string& part) const {
    int n = 0;
    for (const std::string& line : s_trace)
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

// The coordinates are not bounds-checked. The mask keeps the low 24 bits, the 0xRRGGBB form the
// tests compare against.
uint32_t LookupTest::Pixel(int x, int y) {
    GdiSurface* s = CoreGetScreen();
    return s->pixels[(size_t)y * s->width + x] & 0x00FFFFFF;
}

// Returns -1 if the canvas cannot be made. The screen is painted before it is read, so the
// window's pending paint is counted.
int LookupTest::DiffersFrom(CWnd& wnd, const std::function<void(CDC&)>& draw) {
    CRect client;
    wnd.GetClientRect(&client);
    CClientDC screen(&wnd);
    CDC dc;
    CBitmap canvas;
    if (!dc.CreateCompatibleDC(&screen) || !canvas.CreateCompatibleBitmap(&screen, client.Width(), client.Height()))
        return -1;
    CBitmap* old = dc.SelectObject(&canvas);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    draw(dc);
    CorePaintAll();
    POINT origin{0, 0};
    wnd.ClientToScreen(&origin);
    int differing = 0;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            // COLORREF keeps red in its low byte. Moving it to bits 16 to 23 gives 0xRRGGBB, so
            // the value can be compared with Pixel.
            const uint32_t rgb = (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
            differing += Pixel(origin.x + x, origin.y + y) != rgb;
        }
    // The original bitmap is selected back in before `dc` and `canvas` are destroyed.
    dc.SelectObject(old);
    return differing;
}
