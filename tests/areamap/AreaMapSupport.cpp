/*
 * Builds the fixture's world and the helpers the area map tests drive it with. SetUpTestSuite
 * builds the guide and opens its data once for all tests; SetUp then starts a fresh 240 x 320
 * window system, routes trace lines into `trace`, and hosts a new TestMap in a frame; TearDown
 * undoes these steps in reverse. Input helpers (Tap, Drag, Key, Command) post or send messages
 * and, except Command, pump the queue. Screen helpers paint first where they need it and read the
 * core's pixel surface, whose rows are `width` pixels long.
 */
#include "AreaMapSupport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "AfxInternal.h"
#include "ProgramResources.h"
#include "PtrList.h"
#include "Trace.h"

LRESULT TestMap::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Counts only keys that reach the base default handling, so a key the map consumes leaves
    // `defaultKeys` unchanged.
    if (message == WM_KEYDOWN) ++defaultKeys;
    return RestAreaMapWnd_C::DefWindowProc(message, wParam, lParam);
}

std::string TestMap::Dump() {
    std::string out;
    // The handler gets the string's address; the result is whatever it left in `out`.
    SendMessage(WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
    return out;
}

GuideFixture* AreaMapTest::s_guide = nullptr;
DataAccess_C* AreaMapTest::s_data = nullptr;
bool AreaMapTest::s_built = false;
bool AreaMapTest::s_opened = false;

void AreaMapTest::SetUpTestSuite() {
    s_guide = new GuideFixture();
    s_built = mapguide::Build(*s_guide);
    s_data = new DataAccess_C();
    // Opening is skipped when the build failed, so SetUp's assertion reports either failure.
    s_opened = s_built && s_data->OpenFolder(s_guide->Folder(), u"varlo");
}

void AreaMapTest::TearDownTestSuite() {
    delete s_data;
    delete s_guide;
}

void AreaMapTest::SetUp() {
    ASSERT_TRUE(s_built && s_opened);
    ASSERT_TRUE(CoreInit(240, 320));
    ASSERT_TRUE(RegisterProgramResources());
    SetTraceSink(&AreaMapTest::Sink, this);
    // A wait hook that returns FALSE at once keeps a test from blocking.
    hooks.wait = [](void*, DWORD) -> BOOL { return FALSE; };
    CoreSetHostHooks(&hooks);
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                nullptr, nullptr));
    map = std::make_unique<TestMap>(s_data);
    ASSERT_TRUE(map->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 240, 320), &parent,
                            IDC_AREA_MAP));
    map->SetFocus();
    Pump();
}

void AreaMapTest::TearDown() {
    // The map window is released before its parent is destroyed, and the core is shut down last,
    // after everything that uses it is gone.
    map.reset();
    if (parent.m_hWnd) parent.DestroyWindow();
    AfxDeleteTempObjects();
    CoreSetHostHooks(nullptr);
    SetTraceSink(nullptr, nullptr);
    CoreShutdown();
}

std::string AreaMapTest::GridPath() { return s_guide->DocFolder() + "/pic/map/grid.png"; }

std::string AreaMapTest::SizedPicture(int w, int h) {
    std::string path = s_guide->FolderUtf8() + "/sizes/" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    // Written only on first use; a failed write is recorded but the path is still returned.
    if (!std::filesystem::exists(path)) {
        EXPECT_TRUE(mapguide::WritePicture(path, w, h));
    }
    return path;
}

CString AreaMapTest::Wide(const std::string& s) { return CString(bwToUtf16(s).c_str()); }

const PlaceRecord* AreaMapTest::City(const char16_t* name) {
    for (bwPtrListNode* n = s_data->GetCities()->head; n; n = n->next) {
        auto* city = static_cast<const PlaceRecord*>(n->item);
        // Linear search by name; nullptr when no city has it, including for cities with a null
        // name.
        if (city && city->name && std::u16string(city->name) == name) return city;
    }
    return nullptr;
}

RestaurantRecord* AreaMapTest::Restaurant(const char16_t* cityName, const char16_t* name) {
    bwPtrList list;
    // A rectangle wide enough to take in every restaurant of the guide's maps.
    const MapRect everywhere(-1000, -1000, 1000, 1000);
    s_data->GetRestaurantsInArea(City(cityName), &everywhere, &list);
    RestaurantRecord* found = nullptr;
    for (bwPtrListNode* n = list.head; n; n = n->next) {
        auto* r = static_cast<RestaurantRecord*>(n->item);
        const std::u16string own = r->name ? r->name : u"";
        // No break: with duplicate names the last in the list wins; a null `name` matches a
        // restaurant whose name is null or empty.
        if (own == (name ? name : u"")) found = r;
    }
    list.RemoveAll();
    return found;
}

BOOL AreaMapTest::LoadGrid(const char16_t* cityName, MapRect rect, MapRect area) {
    BOOL loaded = map->LoadMap(Wide(GridPath()), &rect, &area);
    // The city is set only after a successful load, so a failed one leaves `m_pCity` as LoadMap
    // left it.
    if (loaded) map->m_pCity = City(cityName);
    return loaded;
}

void AreaMapTest::Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Stops at WM_QUIT without dispatching it; PeekMessage never waits, so this returns once
        // the queue is empty.
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void AreaMapTest::Key(UINT vk) {
    map->SendMessage(WM_KEYDOWN, vk, 1);
    Pump();
}

void AreaMapTest::Command(UINT id) { map->SendMessage(WM_COMMAND, id, 0); }

void AreaMapTest::Tap(int x, int y, DWORD gapMs) {
    // Advancing the clock first makes the default 1000 ms gap too late for a double click.
    ClockAdvance(gapMs);
    DevicePointer(WM_LBUTTONDOWN, x, y);
    DevicePointer(WM_LBUTTONUP, x, y);
    Pump();
}

void AreaMapTest::Drag(int x0, int y0, int x1, int y1, DWORD gapMs) {
    ClockAdvance(gapMs);
    DevicePointer(WM_LBUTTONDOWN, x0, y0);
    // A midpoint move, so the map sees a drag in two steps rather than a jump.
    DevicePointer(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2);
    DevicePointer(WM_MOUSEMOVE, x1, y1);
    DevicePointer(WM_LBUTTONUP, x1, y1);
    Pump();
}

uint32_t AreaMapTest::Pixel(int x, int y) {
    CorePaintAll();
    GdiSurface* screen = CoreGetScreen();
    return screen->pixels[(size_t)y * (size_t)screen->width + (size_t)x];
}

int AreaMapTest::CountPixels(const RECT& r, uint32_t argb) {
    CorePaintAll();
    GdiSurface* screen = CoreGetScreen();
    int n = 0;
    // The rectangle is clipped to the screen and colours must match exactly, unlike IsInk.
    for (int y = std::max(0L, (long)r.top); y < std::min((long)screen->height, (long)r.bottom); ++y)
        for (int x = std::max(0L, (long)r.left); x < std::min((long)screen->width, (long)r.right); ++x)
            if (screen->pixels[(size_t)y * (size_t)screen->width + (size_t)x] == argb) ++n;
    return n;
}

int AreaMapTest::TraceCount(const std::string& part) const {
    int n = 0;
    for (const std::string& line : trace)
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

std::string AreaMapTest::ViewText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

RestPOIPopupListWnd_C* AreaMapTest::Strip() { return static_cast<RestPOIPopupListWnd_C*>(map->m_pPopup); }

bool AreaMapTest::IsInk(uint32_t pixel, uint32_t argb) {
    // Only the low three bytes (blue, green, red) are compared, each within 0x50; alpha is
    // ignored. E.g. 0xFF803020 against 0xFF800000 differs by 0x20, 0x30 and 0: ink.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs((int)((pixel >> shift) & 0xFF) - (int)((argb >> shift) & 0xFF)) > 0x50) return false;
    return true;
}

RECT AreaMapTest::InkBox(const RECT& r, uint32_t argb) {
    GdiSurface* screen = CoreGetScreen();
    // Starts inverted, so with no ink found the box stays empty (left greater than right).
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = std::max(0L, (long)r.top); y < std::min((long)screen->height, (long)r.bottom); ++y)
        for (int x = std::max(0L, (long)r.left); x < std::min((long)screen->width, (long)r.right); ++x)
            if (IsInk(screen->pixels[(size_t)y * (size_t)screen->width + (size_t)x], argb)) {
                box.left = std::min(box.left, (LONG)x);
                box.top = std::min(box.top, (LONG)y);
                box.right = std::max(box.right, (LONG)x + 1);
                box.bottom = std::max(box.bottom, (LONG)y + 1);
            }
    return box;
}

POINT AreaMapTest::InkOrigin(CFont& font, const char16_t* text, SIZE size, uint32_t argb) {
    // An 8-pixel margin leaves room for ink that overhangs the measured extent.
    const int w = size.cx + 8, h = size.cy + 8;
    const COLORREF colour = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, w, h)) return POINT{-1, -1};
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    CFont* oldFont = dc.SelectObject(&font);
    // COLORREF 0xCCFFFF is kSelectedLabelArgb, the strip's ground, so smoothed edges blend as they
    // do on the strip.
    dc.FillSolidRect(0, 0, w, h, 0xCCFFFF);
    dc.SetTextColor(colour);
    RECT r{0, 0, w, h};
    dc.DrawText(CString(text), &r, DT_NOPREFIX);
    POINT ink{INT_MAX, INT_MAX};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = ::GetPixel(dc.m_hDC, x, y);
            if (IsInk(0xFF000000u | (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c), argb)) {
                // X and y are minimised separately, so the result need not be a single inked
                // pixel.
                ink.x = std::min(ink.x, (LONG)x);
                ink.y = std::min(ink.y, (LONG)y);
            }
        }
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    return ink.x == INT_MAX ? POINT{-1, -1} : ink;
}

// `context` is the fixture registered in SetUp.
void AreaMapTest::Sink(const char* line, void* context) { static_cast<AreaMapTest*>(context)->trace.push_back(line); }
