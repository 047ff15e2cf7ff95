// The restaurant detail page on a 240 x 320 screen, for the sample guide's first restaurant with
// both its pictures: how many pictures an opening decodes, and a turn of the screen and a scroll
// after it (goal: each picture once per opening, none on a turn or a scroll); and the time of an
// opening, from the dialog's creation to its first painted screen and its closing, beside the
// decoding of the same pictures alone in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include "AfxInternal.h"
#include "CoreHost.h"
#include "DataAccess.h"
#include "GuideDB.h"
#include "GuidePicture.h"
#include "GuideRecords.h"
#include "ProgramFolder.h"
#include "ProgramResources.h"
#include "RestPOIDetail.h"
#include "TimeReporter.h"
#include "bwUtfString.h"

namespace {

constexpr int kWidth = 240, kHeight = 320;

struct Scene {
    DataAccess_C data;
    const RestaurantRecord* restaurant = nullptr;
    CWnd frame;
    // Run one at a time whenever the dialog's loop waits for input.
    std::deque<std::function<void()>> steps;
};
Scene* g_scene = nullptr;

BOOL Wait(void*, DWORD) {
    if (g_scene->steps.empty()) return FALSE;
    std::function<void()> step = std::move(g_scene->steps.front());
    g_scene->steps.pop_front();
    step();
    return TRUE;
}

bool HasFile(const char16_t* path) { return path && *path; }

bool Prepare(Scene& s) {
    if (!CoreInit(kWidth, kHeight) || !RegisterProgramResources()) return false;
    AfxInstallMessageFilter();
    static CoreHostHooks hooks{};
    hooks.wait = &Wait;
    CoreSetHostHooks(&hooks);
    const std::u16string folder = bwToUtf16(ProgramFolder());
    if (!s.data.OpenFolder(folder.c_str(), u"varlo")) return false;
    GuideDBBase_C* store = GuideDBBase_C::Instance();
    for (uint32_t id = 1; store && id <= store->RecordCount(TABLE_RESTAURANT) && !s.restaurant; ++id) {
        auto* r = static_cast<const RestaurantRecord*>(store->GetRecord(TABLE_RESTAURANT, id));
        const char16_t* credit = nullptr;
        if (r && HasFile(r->GetPicturePath(&credit)) && HasFile(r->GetLocatePicPath(&credit))) s.restaurant = r;
    }
    // The main frame's place: the screen above the menu bar.
    return s.restaurant && s.frame.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                            kHeight - 26, nullptr, nullptr);
}

void CloseDialog(RestPOIDetailDlg_C& dialog) {
    g_scene->steps.push_back([&dialog] { dialog.EndDialog(IDOK); });
}

// One opening, counted: the pictures decoded until the page is shown, during a turn of the screen
// (and, not counted, the turn back), and during a scroll to the end and back.
struct Counts {
    unsigned long open = 0, turn = 0, scroll = 0;
    bool scrolled = false;
};
Counts CountDecodes() {
    Counts counts;
    unsigned long mark = GuidePicturesDecoded();
    auto since = [&mark] {
        const unsigned long now = GuidePicturesDecoded(), n = now - mark;
        mark = now;
        return n;
    };
    RestPOIDetailDlg_C dialog(&g_scene->frame, g_scene->restaurant);
    g_scene->steps.push_back([&] {
        counts.open = since();
        CoreRotateScreen();
    });
    g_scene->steps.push_back([&] {
        counts.turn = since();
        CoreRotateScreen();
    });
    g_scene->steps.push_back([&] {
        since();
        dialog.m_pList->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        dialog.m_pList->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        counts.scrolled = dialog.m_pList->ScrollPos() > 0;
        dialog.m_pList->SendMessage(WM_VSCROLL, SB_PAGEUP);
    });
    g_scene->steps.push_back([&] { counts.scroll = since(); });
    CloseDialog(dialog);
    dialog.DoModal();
    return counts;
}

void BM_OpenDetailPage(benchmark::State& state) {
    for (auto _ : state) {
        RestPOIDetailDlg_C dialog(&g_scene->frame, g_scene->restaurant);
        CloseDialog(dialog);
        benchmark::DoNotOptimize(dialog.DoModal());
    }
}

// The baseline: the page's two pictures decoded once each, as the loader decodes them.
void BM_DecodePictures(benchmark::State& state) {
    const RestaurantRecord& r = *g_scene->restaurant;
    for (auto _ : state) {
        const char16_t* credit = nullptr;
        for (int i = 0; i < 2; ++i) {
            const char16_t* path = i == 0 ? r.GetPicturePath(&credit) : r.GetLocatePicPath(&credit);
            HBITMAP bitmap = LoadGuidePicture(path, TABLE_PICTURE, i == 0 ? r.pictureId : r.locatePicId);
            benchmark::DoNotOptimize(bitmap);
            if (bitmap) DeleteObject(bitmap);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_scene = new Scene();
    if (!Prepare(*g_scene)) {
        std::fprintf(stderr, "the sample guide beside the program has no restaurant with both pictures to show\n");
        return 1;
    }
    const Counts counts = CountDecodes();
    benchmark::RegisterBenchmark("BM_DecodePictures", BM_DecodePictures)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenDetailPage", BM_OpenDetailPage)->Unit(benchmark::kMillisecond);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nrestaurant: %s, 2 pictures; screen %d x %d\n", bwToUtf8(GetName(g_scene->restaurant)).c_str(),
                kWidth, kHeight);
    std::printf("detail page: pictures decoded per open %lu, per turn %lu (goal: per open 2, the pictures shown; "
                "per turn 0)\n",
                counts.open, counts.turn);
    std::printf("detail page: pictures decoded per scroll %lu (goal 0)%s\n", counts.scroll,
                counts.scrolled ? "" : "; the page did not scroll");
    const auto decode = reporter.times.find("BM_DecodePictures");
    const auto open = reporter.times.find("BM_OpenDetailPage");
    if (decode != reporter.times.end() && open != reporter.times.end() && decode->second > 0)
        std::printf("detail page opening / its pictures decoded once: %.2fx (goal <= 2.00x)\n",
                    open->second / decode->second);

    g_scene->frame.DestroyWindow();
    delete g_scene;
    CoreShutdown();
    return 0;
}
