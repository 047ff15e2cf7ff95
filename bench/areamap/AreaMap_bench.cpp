// The area map's arrow-key pan on a 240 x 320 screen: the key goes to the map, which pans by 20
// client pixels and repaints (picture, outline, markers) into the screen, measured beside a
// plain copy of one full frame to the screen in the same run, and beside the pan at zoom 1.0
// (where the frame is a plain copy of the picture). On the sample guide beside the program, in
// its district with the most restaurants, at every zoom of the ladder (0.5, 1.0, 2.0, 4.0) and
// the fit zoom, with a view of the client's size as a resize leaves it; and at 0.5 and 2.0 with
// the view as the zoom to the district's area leaves it, a pixel or two larger than the client.
// Also the loading of that district's map picture (file read, decoding and the bordered copy).
// On a busy machine run it with --benchmark_repetitions=5: the ratios then use the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "CoreHost.h"
#include "DataAccess.h"
#include "GuideRecords.h"
#include "ProgramFolder.h"
#include "ProgramResources.h"
#include "PtrList.h"
#include "RestAreaMapWnd.h"
#include "TimeReporter.h"
#include "bwUtfString.h"
#include "resource.h"

namespace {

constexpr int kWidth = 240, kHeight = 320;

struct Scene {
    DataAccess_C data;
    const PlaceRecord* city = nullptr;
    const PlaceRecord* district = nullptr;
    int restaurants = 0;
    CString path;
    MapRect bounds, area;
    CWnd frame;
    std::unique_ptr<RestAreaMapWnd_C> map;
};
Scene* g_scene = nullptr;

// The district whose own rectangle holds the most restaurants of its city.
void FindBusiestDistrict(Scene& s) {
    for (bwPtrListNode* c = s.data.GetCities()->head; c; c = c->next) {
        auto* city = static_cast<const PlaceRecord*>(c->item);
        for (bwPtrListNode* d = s.data.GetDistricts(city)->head; d; d = d->next) {
            auto* district = static_cast<const PlaceRecord*>(d->item);
            MapRect area;
            if (!district->mapId || !district->GetRect(&area)) continue;
            bwPtrList list;
            const int n = s.data.GetRestaurantsInArea(city, &area, &list);
            list.RemoveAll();
            if (n > s.restaurants) {
                s.restaurants = n;
                s.city = city;
                s.district = district;
            }
        }
    }
}

bool Prepare(Scene& s) {
    if (!CoreInit(kWidth, kHeight) || !RegisterProgramResources()) return false;
    static CoreHostHooks hooks{};
    hooks.wait = [](void*, DWORD) -> BOOL { return FALSE; };
    CoreSetHostHooks(&hooks);
    const std::u16string folder = bwToUtf16(ProgramFolder());
    if (!s.data.OpenFolder(folder.c_str(), u"varlo")) return false;
    FindBusiestDistrict(s);
    if (!s.district) return false;
    s.path = CString(s.district->GetMapFile(&s.bounds));
    s.district->GetRect(&s.area);
    if (!s.frame.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                          nullptr))
        return false;
    s.map = std::make_unique<RestAreaMapWnd_C>(&s.data);
    if (!s.map->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, kWidth, kHeight), &s.frame,
                       IDC_AREA_MAP))
        return false;
    return true;
}

// The zoom a pan is measured at: a value, or the fit zoom (0); and the view as a resize leaves
// it (the client's size) or as the zoom to the area left it.
struct PanCase {
    float zoom;
    bool areaView;
};

// The district shown as the restaurant page shows it, then at the case's zoom around the same
// centre, and a selected restaurant of the city for which `key` pans the map (no restaurant
// shown that way; at the larger zooms, where the whole district shows, one at the city's edge).
bool SetUpPan(const PanCase& pan, UINT* key, RECT* view, RestaurantRecord** selected) {
    RestAreaMapWnd_C& map = *g_scene->map;
    for (UINT k : {VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN}) {
        bwPtrList list;
        g_scene->data.GetRestaurantsInArea(g_scene->city, &g_scene->bounds, &list);
        for (bwPtrListNode* n = list.head; n; n = n->next) {
            if (!map.LoadMap(g_scene->path, &g_scene->bounds, &g_scene->area)) return false;
            map.m_pCity = g_scene->city;
            map.ZoomToArea();
            map.m_zoom = pan.zoom > 0.0f ? pan.zoom : map.GetFitZoom();
            if (!pan.areaView) {
                const RECT& v = map.m_view;
                const RECT& c = map.m_client;
                const int cx = (v.left + v.right) / 2, cy = (v.top + v.bottom) / 2;
                const int cw = c.right - c.left, ch = c.bottom - c.top;
                map.m_view = RECT{cx - cw / 2, cy - ch / 2, cx - cw / 2 + cw, cy - ch / 2 + ch};
            }
            map.m_bZoomBanner = FALSE;
            map.m_pSelected = static_cast<RestaurantRecord*>(n->item);
            const RECT before = map.m_view;
            map.SendMessage(WM_KEYDOWN, k, 1);
            if (map.m_pSelected == n->item && !EqualRect(&before, &map.m_view)) {
                *key = k;
                *view = before;
                *selected = map.m_pSelected;
                list.RemoveAll();
                CorePaintAll();
                return true;
            }
        }
        list.RemoveAll();
    }
    return false;
}

void BM_ArrowKeyPan(benchmark::State& state, PanCase pan) {
    RestAreaMapWnd_C& map = *g_scene->map;
    UINT key = 0;
    RECT view{};
    RestaurantRecord* selected = nullptr;
    if (!SetUpPan(pan, &key, &view, &selected)) {
        state.SkipWithError("no restaurant to pan from");
        return;
    }
    for (auto _ : state) {
        // Back to the same place each time, so that every key pans the same way.
        map.m_view = view;
        map.m_pSelected = selected;
        map.SendMessage(WM_KEYDOWN, key, 1);
        map.UpdateWindow();
    }
    state.counters["restaurants"] = g_scene->restaurants;
    state.counters["zoom"] = map.m_zoom;
}

void BM_FrameCopy(benchmark::State& state) {
    CWnd& window = *g_scene->map;
    CClientDC screen(&window);
    CDC frame;
    CBitmap bitmap;
    frame.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight);
    CBitmap* old = frame.SelectObject(&bitmap);
    frame.FillSolidRect(0, 0, kWidth, kHeight, 0x808080);
    for (auto _ : state) benchmark::DoNotOptimize(screen.BitBlt(0, 0, kWidth, kHeight, &frame, 0, 0, SRCCOPY));
    frame.SelectObject(old);
}

void BM_LoadMapPicture(benchmark::State& state) {
    RestAreaMapWnd_C& map = *g_scene->map;
    for (auto _ : state) {
        map.ResetMap();  // forget the picture, so that the file is read again
        benchmark::DoNotOptimize(map.LoadMap(g_scene->path, &g_scene->bounds, &g_scene->area));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_scene = new Scene();
    if (!Prepare(*g_scene)) {
        std::fprintf(stderr, "the sample guide beside the program cannot be shown\n");
        return 1;
    }
    struct Named {
        const char* name;
        PanCase pan;
    };
    const Named pans[] = {
        {"zoom1.0", {1.0f, false}},      {"zoom0.5", {0.5f, false}},
        {"zoom2.0", {2.0f, false}},      {"zoom4.0", {4.0f, false}},
        {"zoomfit", {0.0f, false}},      {"zoom0.5/area-view", {0.5f, true}},
        {"zoom2.0/area-view", {2.0f, true}},
    };
    benchmark::RegisterBenchmark("BM_FrameCopy", BM_FrameCopy)->Unit(benchmark::kMicrosecond);
    for (const Named& p : pans)
        benchmark::RegisterBenchmark((std::string("BM_ArrowKeyPan/") + p.name).c_str(), BM_ArrowKeyPan, p.pan)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LoadMapPicture", BM_LoadMapPicture)->Unit(benchmark::kMillisecond);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\ndistrict: %s, %d restaurants in its area; screen %d x %d\n",
                bwToUtf8(GetName(g_scene->district)).c_str(), g_scene->restaurants, kWidth, kHeight);
    const auto copy = reporter.times.find("BM_FrameCopy");
    for (const Named& p : pans) {
        const auto pan = reporter.times.find(std::string("BM_ArrowKeyPan/") + p.name);
        if (copy != reporter.times.end() && pan != reporter.times.end() && copy->second > 0)
            std::printf("arrow-key pan at %s / full-frame copy: %.2fx (goal <= 3.00x)\n", p.name,
                        pan->second / copy->second);
    }
    // Every zoom against the picture's own size, where a pan is a plain copy of the picture.
    const auto own = reporter.times.find("BM_ArrowKeyPan/zoom1.0");
    for (const Named& p : pans) {
        const auto pan = reporter.times.find(std::string("BM_ArrowKeyPan/") + p.name);
        if (own != reporter.times.end() && pan != reporter.times.end() && own->second > 0)
            std::printf("arrow-key pan at %s / pan at zoom1.0: %.2fx (goal <= 1.5x)\n", p.name,
                        pan->second / own->second);
    }
    const auto load = reporter.times.find("BM_LoadMapPicture");
    if (load != reporter.times.end()) std::printf("map picture load: %.2f ms\n", load->second);

    g_scene->map.reset();
    g_scene->frame.DestroyWindow();
    delete g_scene;
    CoreShutdown();
    return 0;
}
