// Filling a tree of 4,000 items, one insert at a time under an unfolded group as a page fills its
// tree, with the sideways bar and without it (TVS_NOHSCROLL), on the headless window system. The
// bar keeps the widest label as items come; the goal is a fill that costs little more than one
// without the bar. The tree's scroll bars are counted as drawn over a fill and the paint after it:
// once each, however often they changed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CoreHost.h"
#include "TreeView.h"

namespace {

constexpr int kItems = 4000;
constexpr int kGroups = 20;

using Clock = std::chrono::steady_clock;

// Seconds per fill, in pairs made one right after the other, so that both of a pair meet the
// same load of the machine.
std::vector<double> g_withBar, g_withoutBar;
unsigned g_mostBarDraws = 0;  // over a fill and the paint after it, in the fill that drew them most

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

// One fill of a fresh tree, in seconds; the tree is made and destroyed outside the time. -1 when
// the tree could not be made or lost items.
double Fill(const std::vector<std::u16string>& labels, DWORD extraStyle) {
    HWND tree = CreateWindowEx(0, WC_TREEVIEW, nullptr,
                               WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | extraStyle, 0, 20, 176,
                               174, nullptr, nullptr, nullptr, nullptr);
    if (!tree) return -1;
    const Clock::time_point start = Clock::now();
    HTREEITEM root = Insert(tree, TVI_ROOT, u"Recommended Dishes");
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)root);
    HTREEITEM group = nullptr;
    for (int i = 0; i < kItems; ++i) {
        if (i % (kItems / kGroups) == 0) {
            group = Insert(tree, root, u"Regional Food");
            SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)group);
        }
        Insert(tree, group, labels[(size_t)i]);
    }
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    CorePaintAll();
    g_mostBarDraws = std::max(g_mostBarDraws, CoreScrollBarDrawCount(tree));
    const bool whole = (int)SendMessage(tree, TVM_GETCOUNT, 0, 0) == kItems + kGroups + 1;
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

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
    if (g_withBar.empty()) return 1;
    std::vector<double> ratios;
    for (size_t i = 0; i < g_withBar.size(); ++i) ratios.push_back(g_withBar[i] / g_withoutBar[i]);
    std::printf("\ntree fill %d items: %.2fx the tree without a sideways bar (goal <= 1.5x); medians %.1f ms "
                "against %.1f ms\n",
                kItems, Median(ratios), Median(g_withBar) * 1e3, Median(g_withoutBar) * 1e3);
    std::printf("tree fill: scroll bars drawn %u times at most over a fill and its paint (goal <= 2, once each: %s)\n",
                g_mostBarDraws, g_mostBarDraws <= 2 ? "met" : "missed");
    return 0;
}
