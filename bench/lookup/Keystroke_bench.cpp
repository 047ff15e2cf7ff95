// One keystroke on the Varlan lookup page, as the user makes it: the character reaches the
// input box, the page searches, refills its candidate list and previews the selected food, and
// the screen is repainted. The guide has 65,535 keywords; the page runs in the window system
// without a host. Each keystroke is timed whole, and the search on the same text is timed on
// its own right after it, so that the summary can tell the search's share. The list's scroll bar
// is counted as drawn: once at most per keystroke, however many entries the list refills with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Afx.h"
#include "AfxInternal.h"
#include "Controls.h"
#include "CoreHost.h"
#include "DataAccess.h"
#include "GuideFixture.h"
#include "LookupPages.h"
#include "ProgramResources.h"
#include "PtrList.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKeywords = 65535;

// Names of two words of two or three syllables; a word is shared by many foods, as the roots of
// real dish names are, so a first letter or two finds thousands and a whole name a few.
struct Guide {
    std::unique_ptr<GuideFixture> fixture;
    std::vector<std::u16string> names;
};

std::unique_ptr<Guide> BuildGuide() {
    auto guide = std::make_unique<Guide>();
    std::mt19937 rng(7);
    const char16_t consonants[] = u"bdfgklmnprstvz";
    const char16_t vowels[] = u"aeiou";
    auto syllable = [&] { return std::u16string{consonants[rng() % 14], vowels[rng() % 5]}; };
    std::vector<std::u16string> words;
    for (int i = 0; i < 6000; ++i) words.push_back(syllable() + syllable() + (rng() % 2 ? syllable() : u""));

    guide->fixture = std::make_unique<GuideFixture>();
    GuideDBBase_C* b = guide->fixture->Builder();
    if (!b) return nullptr;
    struct Keyword {
        std::u16string word;
        uint32_t index, food;
    };
    std::vector<Keyword> keywords;
    for (uint32_t food = 1; (int)keywords.size() < kKeywords; ++food) {
        std::u16string first = words[rng() % words.size()];
        std::u16string second = words[rng() % words.size()];
        bool two = (int)keywords.size() + 2 <= kKeywords;
        std::u16string name = two ? first + u" " + second : first;
        b->AddFood(name.c_str(), two ? 2 : 1, 0, 1 + rng() % 3, 0, 0, 0,
                   u"A dish of the guide, explained in a sentence or two for the preview below the list.",
                   nullptr, nullptr, nullptr);
        guide->names.push_back(name);
        keywords.push_back({first, 0, food});
        if (two) keywords.push_back({second, 1, food});
    }
    for (const Keyword& k : keywords) b->AddKeyword(k.word.c_str(), k.index, TABLE_FOOD, k.food);
    if (!guide->fixture->Write()) return nullptr;
    return guide;
}

struct Figures {
    std::vector<double> keystrokeUs;
    std::vector<double> searchUs;
    double entries = 0;
    unsigned barDraws = 0, mostBarDraws = 0;  // the list's scroll bar, over all keystrokes and in one
};
Figures figures;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void PumpAndPaint() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!CallMsgFilter(&msg, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    CorePaintAll();
}

void BM_VarloPageKeystroke(benchmark::State& state) {
    static std::unique_ptr<Guide> guide = BuildGuide();
    if (!guide) {
        state.SkipWithError("cannot build the guide");
        return;
    }
    if (!CoreInit(240, 320) || !RegisterProgramResources() || !InitControlClasses()) {
        state.SkipWithError("cannot start the window system");
        return;
    }
    AfxInstallMessageFilter();
    {
        DataAccess_C data;
        if (!data.OpenFolder(guide->fixture->Folder(), u"varlo")) {
            state.SkipWithError("the guide did not open");
            return;
        }
        CWnd frame;
        frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr);
        VarloPage_C page(&data);
        page.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 240, 294}, &frame, AFX_IDW_PANE_FIRST);
        page.SetFocus();
        data.SearchFoods(u"a");  // the first search reads the food table
        PumpAndPaint();

        // Typing names letter by letter; Clear between names.
        size_t nameIndex = 0, letter = 0;
        for (auto _ : state) {
            const std::u16string& name = guide->names[(nameIndex * 7919) % guide->names.size()];
            if (letter == name.size()) {
                state.PauseTiming();
                page.ClearInput();
                PumpAndPaint();
                letter = 0;
                ++nameIndex;
                state.ResumeTiming();
                continue;
            }
            char16_t ch = name[letter++];
            const unsigned barDrawsBefore = CoreScrollBarDrawCount(page.m_list.m_hWnd);
            Clock::time_point start = Clock::now();
            DeviceChar(ch);
            PumpAndPaint();
            Clock::duration took = Clock::now() - start;

            state.PauseTiming();
            figures.keystrokeUs.push_back(Micros(took));
            const unsigned barDraws = CoreScrollBarDrawCount(page.m_list.m_hWnd) - barDrawsBefore;
            figures.barDraws += barDraws;
            figures.mostBarDraws = std::max(figures.mostBarDraws, barDraws);
            figures.entries += (double)page.m_list.SendMessage(LB_GETCOUNT);
            CString text;
            page.m_input.GetWindowText(text);
            Clock::time_point searchStart = Clock::now();
            bwPtrList* found = data.SearchFoods(text);
            figures.searchUs.push_back(Micros(Clock::now() - searchStart));
            benchmark::DoNotOptimize(found);
            state.ResumeTiming();
        }
        page.DestroyWindow();
        frame.DestroyWindow();
        data.Close();
    }
    CoreShutdown();
}

BENCHMARK(BM_VarloPageKeystroke)->Iterations(3000)->Unit(benchmark::kMicrosecond);

double Percentile(std::vector<double> v, int p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * (size_t)p / 100)];
}

double Sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
}

void PrintSummary() {
    const std::vector<double>& k = figures.keystrokeUs;
    if (k.empty()) return;
    double p50 = Percentile(k, 50), p99 = Percentile(k, 99);
    double share = Sum(figures.searchUs) / Sum(k);
    printf("\n%d keywords, %zu keystrokes, %.1f list entries per keystroke\n", kKeywords, k.size(),
           figures.entries / (double)k.size());
    printf("keystroke to repainted list and preview: p50 %.1f us, p99 %.1f us (goal p99 <= 2000 us: %s)\n", p50,
           p99, p99 <= 2000 ? "met" : "missed");
    printf("search p50 %.1f us, p99 %.1f us; share of the keystroke %.1f%% (goal <= 33.3%%: %s)\n",
           Percentile(figures.searchUs, 50), Percentile(figures.searchUs, 99), share * 100,
           share <= 1.0 / 3 ? "met" : "missed");
    printf("keystroke: list scroll bar drawn %.2f times per keystroke, at most %u (goal <= 1: %s)\n",
           figures.barDraws / (double)k.size(), figures.mostBarDraws, figures.mostBarDraws <= 1 ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
