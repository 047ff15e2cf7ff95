// Filling a tree of 4,000 items, one insert at a time under an unfolded group as a page fills its
// tree, with the sideways bar and without it (TVS_NOHSCROLL), on the headless window system. The
// bar keeps the widest label as items come; the goal is a fill that costs little more than one
// without the bar. The tree's scroll bars are counted as drawn over a fill and the paint after it:
// once each, however often they changed. A fill of 16,000 items against one of 1,000 shows what an
// insert costs as the tree grows: the tree keeps its counts as items come, so the time per item
// stays the same. That pair is timed by the time the thread ran, which other work on a busy
// machine disturbs less than the clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "CoreHost.h"
#include "Median.h"
#include "TreeView.h"

namespace {

constexpr int kItems = 4000;
constexpr int kGroups = 20;
constexpr int kSmallFill = 1000, kLargeFill = 16000;

using Clock = std::chrono::steady_clock;

// The time this thread has run, in seconds: what a fill costs, whatever else the machine runs.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

// Seconds per fill, in pairs made one right after the other, so that both of a pair meet the
// same load of the machine.
std::vector<double> g_withBar, g_withoutBar;
unsigned g_mostBarDraws = 0;  // over a fill and the paint after it, in the fill that drew them most
// Seconds per item of a small and of a large fill, in pairs made one right after the other.
std::vector<double> g_smallPerItem, g_largePerItem;

// Labels of many widths, so that the widest changes now and then as they come.
std::u16string Label(int i) {
    std::string text = "Dish " + std::to_string(i) + " " + std::string((size_t)(i * 7919 % 37), 'o') + " of the house";
    return std::u16string(text.begin(), text.end());
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, const std::u16string& text) {
    TVINSERTSTRUCT is{};
    is.hParent = parent;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT;
    is.item.pszText = const_cast<LPWSTR>(text.c_str());
    return (HTREEITEM)SendMessage(tree, TVM_INSERTITEM, 0, (LPARAM)&is);
}

// One fill of a fresh tree with the first `count` labels, in seconds, and in `ran` the time the
// thread ran in it; the tree is made and destroyed outside the time. -1 when the tree could not be
// made or lost items. Kept out of line, so that a profiler counts the fills on their own.
[[gnu::noinline]] double Fill(const std::vector<std::u16string>& labels, DWORD extraStyle, int count = kItems,
                              double* ran = nullptr) {
    HWND tree = CreateWindowEx(0, WC_TREEVIEW, nullptr,
                               WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | extraStyle, 0, 20, 176,
                               174, nullptr, nullptr, nullptr, nullptr);
    if (!tree) return -1;
    const Clock::time_point start = Clock::now();
    const double startRan = ThreadSeconds();
    HTREEITEM root = Insert(tree, TVI_ROOT, u"Recommended Dishes");
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)root);
    HTREEITEM group = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % (count / kGroups) == 0) {
            group = Insert(tree, root, u"Regional Food");
            SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)group);
        }
        Insert(tree, group, labels[(size_t)i]);
    }
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    if (ran) *ran = ThreadSeconds() - startRan;
    CorePaintAll();
    g_mostBarDraws = std::max(g_mostBarDraws, CoreScrollBarDrawCount(tree));
    const bool whole = (int)SendMessage(tree, TVM_GETCOUNT, 0, 0) == count + kGroups + 1;
    DestroyWindow(tree);
    return whole ? took : -1;
}

// Each iteration fills a tree without the bar, then one with it; the time shown is the latter's.
void BM_FillWithSidewaysBar(benchmark::State& state) {
    std::vector<std::u16string> labels;
    for (int i = 0; i < kItems; ++i) labels.push_back(Label(i));
    double withoutSum = 0;
    for (auto _ : state) {
        const double without = Fill(labels, TVS_NOHSCROLL), with = Fill(labels, 0);
        if (without < 0 || with < 0) {
            state.SkipWithError("no tree view, or items lost");
            return;
        }
        g_withoutBar.push_back(without);
        g_withBar.push_back(with);
        withoutSum += without;
        state.SetIterationTime(with);
    }
    // The mean, as the time shown is.
    state.counters["without_bar_ms"] = benchmark::Counter(withoutSum * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FillWithSidewaysBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// Each iteration fills a tree of 1,000 items, then one of 16,000; the time shown is the latter's
// per item.
void BM_FillPerItem(benchmark::State& state) {
    std::vector<std::u16string> labels;
    for (int i = 0; i < kLargeFill; ++i) labels.push_back(Label(i));
    for (auto _ : state) {
        double small = 0, large = 0;
        if (Fill(labels, 0, kSmallFill, &small) < 0 || Fill(labels, 0, kLargeFill, &large) < 0) {
            state.SkipWithError("no tree view, or items lost");
            return;
        }
        g_smallPerItem.push_back(small / kSmallFill);
        g_largePerItem.push_back(large / kLargeFill);
        state.SetIterationTime(large / kLargeFill);
    }
}
BENCHMARK(BM_FillPerItem)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!CoreInit(176, 220) || !RegisterTreeViewClass()) {
        std::fprintf(stderr, "the window system did not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoreShutdown();
    // Each line is told when its benchmark ran (a filter may leave one out).
    if (g_withBar.empty() && g_largePerItem.empty()) return 1;
    std::printf("\n");
    if (!g_withBar.empty()) {
        std::vector<double> ratios;
        for (size_t i = 0; i < g_withBar.size(); ++i) ratios.push_back(g_withBar[i] / g_withoutBar[i]);
        std::printf("tree fill %d items: %.2fx the tree without a sideways bar (goal <= 1.5x); medians %.1f ms "
                    "against %.1f ms\n",
                    kItems, Median(ratios), Median(g_withBar) * 1e3, Median(g_withoutBar) * 1e3);
        std::printf(
            "tree fill: scroll bars drawn %u times at most over a fill and its paint (goal <= 2, once each: %s)\n",
            g_mostBarDraws, g_mostBarDraws <= 2 ? "met" : "missed");
    }
    if (!g_largePerItem.empty()) {
        std::vector<double> ratios;
        for (size_t i = 0; i < g_largePerItem.size(); ++i) ratios.push_back(g_largePerItem[i] / g_smallPerItem[i]);
        std::printf("tree fill per item: %d items %.2fx %d items (goal <= 1.2x); medians %.2f us against %.2f us "
                    "per item\n",
                    kLargeFill, Median(ratios), kSmallFill, Median(g_largePerItem) * 1e6,
                    Median(g_smallPerItem) * 1e6);
    }
    return 0;
}
