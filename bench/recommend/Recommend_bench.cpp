// Opening the sample guide's largest region page from the recommendation tree, from "Go" to the
// first painted screen, and one jump to a chapter of the open page, on the headless window
// system with the program's resources and the HTML view control. And the first page with food
// links opened on a guide of 20,000 foods, beside the same page whose links are plain text, so
// that no link is checked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AfxInternal.h"
#include "CoreHost.h"
#include "DataAccess.h"
#include "GuideFixture.h"
#include "GuideRecords.h"
#include "HtmlViewDlg.h"
#include "Median.h"
#include "ProgramResources.h"
#include "PtrList.h"
#include "RecommandPage.h"
#include "ShellHelpers.h"
#include "XmlHtmlPage.h"
#include "bwUtfString.h"
#include "resource.h"

namespace {

using Clock = std::chrono::steady_clock;

// The loop's idle hooks: the first "present" after an opening is its first painted screen; the
// wait that follows closes the dialog.
struct Probe {
    bool opening = false;
    Clock::time_point painted;
    std::vector<double> openMs;
    std::vector<double> jumpMs;
    std::vector<double> linkedMs;  // the first page with food links, 20,000 foods
    std::vector<double> plainMs;   // the same page, its links plain text
} g_probe;

void Present(void*) {
    if (!g_probe.opening) return;
    // The wait sign is presented on its own while the page is made; the page counts once its
    // dialog is on the screen.
    auto* dialog = dynamic_cast<HtmlViewDlg_C*>(CWnd::GetActiveWindow());
    if (!dialog || !dialog->IsWindowVisible()) return;
    g_probe.painted = Clock::now();
    g_probe.opening = false;
}

BOOL Wait(void*, DWORD) {
    CWnd* active = CWnd::GetActiveWindow();
    if (auto* dialog = dynamic_cast<HtmlViewDlg_C*>(active)) {
        dialog->EndDialog(IDOK);
        dialog->PostMessage(WM_NULL);  // the loop notices the end with its next message
        return TRUE;
    }
    return FALSE;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The page with the longest text among the region pages, and the tree on the sample guide.
struct Setup {
    bool ready = false;
    DataAccess_C access;
    CWnd frame;
    RecommandPage_C* page = nullptr;
    XmlHtmlPage_V* largest = nullptr;
    std::vector<std::u16string> chapters;  // two chapter names of that page

    Setup() {
        if (!CoreInit(240, 320) || !RegisterProgramResources()) return;
        AfxInstallMessageFilter();
        static CoreHostHooks hooks{};
        hooks.wait = Wait;
        hooks.present = Present;
        CoreSetHostHooks(&hooks);
        ShellInitExtraControls();
        InitHtmlViewControl(AfxGetInstanceHandle());
        // Without the control there is nothing to measure.
        HWND probe = ::CreateWindowEx(0, WC_HTMLVIEW, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      AfxGetInstanceHandle(), nullptr);
        if (!probe) {
            std::fprintf(stderr, "the HTML view control is not registered\n");
            return;
        }
        ::DestroyWindow(probe);
        if (!access.OpenFolder(NOMVA_GUIDE_FOLDER, u"varlo")) {
            std::fprintf(stderr, "no sample guide in %s\n", bwToUtf8(NOMVA_GUIDE_FOLDER).c_str());
            return;
        }
        for (bwPtrListNode* node = access.GetRegionPages()->head; node; node = node->next) {
            auto* candidate = static_cast<XmlHtmlPage_V*>(node->item);
            if (!largest || candidate->m_pSource->length > largest->m_pSource->length) largest = candidate;
        }
        if (!largest) return;
        if (!frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP | WS_VISIBLE, 0, 20, 240, 274, nullptr,
                            nullptr))
            return;
        page = new RecommandPage_C(&access);
        if (!page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 274), &frame, 59650)) return;
        page->SetFocus();
        RecommandTreeView_C& tree = page->m_tree;
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextItem(item, TVGN_NEXTVISIBLE))
            if (tree.GetItemData(item) == (DWORD_PTR)largest) tree.SelectItem(item);
        // The chapters are the contents' links; take the first and the last.
        const char16_t* html = largest->GetHtml();
        if (!html) return;
        std::u16string text = html;
        std::vector<std::u16string> all;
        const std::u16string marker = u"<a href=\"#";
        for (size_t at = text.find(marker); at != std::u16string::npos; at = text.find(marker, at + 1)) {
            size_t from = at + marker.size();
            size_t end = text.find(u'"', from);
            std::u16string name = text.substr(from, end - from);
            if (name != u"top" && name.find(u'&') == std::u16string::npos) all.push_back(name);
        }
        if (all.size() < 2) return;
        chapters = {all.front(), all.back()};
        ready = true;
    }
};

Setup& Guide() {
    static Setup setup;
    return setup;
}

void BM_OpenLargestRegionPage(benchmark::State& state) {
    Setup& s = Guide();
    if (!s.ready) {
        state.SkipWithError("no sample guide or no HTML view");
        return;
    }
    for (auto _ : state) {
        g_probe.opening = true;
        Clock::time_point go = Clock::now();
        s.page->OnSoftKey1();  // "Go": converted on the first opening only, then the dialog
        double ms = Ms(g_probe.painted - go);
        g_probe.openMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_OpenLargestRegionPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_JumpToChapter(benchmark::State& state) {
    Setup& s = Guide();
    if (!s.ready) {
        state.SkipWithError("no sample guide or no HTML view");
        return;
    }
    HtmlViewDlgParam param;
    param.html = s.largest->GetHtml();
    param.data = &s.access;
    HtmlViewDlg_C dialog(&s.page->m_tree, &param);
    if (!dialog.Create(IDD_HTML_VIEW, &s.page->m_tree)) {
        state.SkipWithError("the dialog could not be made");
        return;
    }
    // Shown as the modal run shows it, so that every jump is painted.
    dialog.ShowWindow(SW_SHOW);
    CorePaintAll();
    // The two chapters must lie at different places, or the jumps would measure nothing.
    int at[2];
    for (int i = 0; i < 2; ++i) {
        dialog.JumpToAnchor(s.chapters[(size_t)i].c_str());
        at[i] = ::GetScrollPos(dialog.m_hHtmlCtrl, SB_VERT);
    }
    if (at[0] == at[1]) {
        state.SkipWithError("the jumps do not move the page");
        dialog.DestroyWindow();
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        dialog.JumpToAnchor(s.chapters[next].c_str());
        CorePaintAll();
        double ms = Ms(Clock::now() - start);
        g_probe.jumpMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
        next = 1 - next;
    }
    dialog.DestroyWindow();
}
BENCHMARK(BM_JumpToChapter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// ---- the first page with food links on a large guide ----

constexpr int kFoods = 20000;

// A region page of the size and shape of the sample guide's largest (some 6,500 units, a few dozen
// food links spread over the whole food table). With plain, each link is written as the very
// markup that the conversion makes of it, in character data, so that the page comes out the same
// and no link is checked.
std::u16string LinkPage(bool plain) {
    std::u16string xml = u"<region><rheader>Lowlands</rheader><giintro>Food of the river towns.</giintro>";
    for (int chapter = 0, link = 0; chapter < 8; chapter++) {
        xml += u"<dofchapter>Chapter " + std::u16string(1, static_cast<char16_t>(u'A' + chapter)) + u"</dofchapter>";
        for (int paragraph = 0; paragraph < 3; paragraph++) {
            xml += u"<ciepara>In the valley towns the midday meal is long and unhurried; start with ";
            for (int i = 0; i < 2; i++, link++) {
                const std::u16string number = bwToUtf16(std::to_string((link * 7919) % kFoods + 1));
                if (plain)
                    xml += u"<![CDATA[ <a href=\"foodid://" + number + u"\">]]>dish " + number + u"<![CDATA[</a> ]]>";
                else
                    xml += u"<dishid>" + number + u"</dishid><dishname>dish " + number + u"</dishname>";
                xml += i ? u" and bread baked in the morning. " : u", ";
            }
            xml += u"</ciepara>";
        }
    }
    return xml + u"</region>";
}

// A guide of 20,000 foods and two regions with a page each: the linked page and the plain one.
struct LinkGuide {
    bool ready = false;
    GuideFixture fixture;
    CWnd frame;

    LinkGuide() {
        Setup& base = Guide();  // the window system, the resources and the HTML view
        if (!base.ready) return;
        GuideDBBase_C* b = fixture.Builder();
        if (!b) return;
        const std::u16string linked = LinkPage(false), plain = LinkPage(true);
        b->AddXmlText(u"Lowlands", TABLE_REGION, 1, static_cast<int32_t>(linked.size()), linked.c_str());
        b->AddXmlText(u"Lowlands", TABLE_REGION, 2, static_cast<int32_t>(plain.size()), plain.c_str());
        b->AddRegion(u"Lowlands", 0, 0, 0, 0, 0, 1, 0);
        b->AddRegion(u"Lowlands, plain", 0, 0, 0, 0, 0, 2, 0);
        for (int i = 0; i < kFoods; i++)
            b->AddFood(u"dish", 1, 0, 3, 0, 1, 0, u"A dish of the river towns, with bread.", u"dish", nullptr, nullptr);
        if (!fixture.Write()) return;
        ready = frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP | WS_VISIBLE, 0, 20, 240, 274, nullptr,
                               nullptr) != FALSE;
    }

    // Opens the guide afresh and its region page `which` (0 linked, 1 plain) from "Go" to the first
    // painted screen; the time in ms, or a negative number when it could not be done.
    double OpenFirstPage(int which) {
        DataAccess_C access;
        if (!access.OpenFolder(fixture.Folder(), u"varlo")) return -1;
        bwPtrListNode* node = access.GetRegionPages()->head;
        for (int i = 0; i < which && node; i++) node = node->next;
        if (!node) return -1;
        auto* page = new RecommandPage_C(&access);
        double ms = -1;
        if (page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 274), &frame, 59650)) {
            page->SetFocus();
            RecommandTreeView_C& tree = page->m_tree;
            for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextItem(item, TVGN_NEXTVISIBLE))
                if (tree.GetItemData(item) == (DWORD_PTR)node->item) tree.SelectItem(item);
            g_probe.opening = true;
            Clock::time_point go = Clock::now();
            page->OnSoftKey1();
            ms = Ms(g_probe.painted - go);
            page->DestroyWindow();
        }
        delete page;
        access.Close();
        return ms;
    }
};

LinkGuide& Links() {
    static LinkGuide guide;
    return guide;
}

void OpenFirstPage(benchmark::State& state, int which, std::vector<double>& times) {
    LinkGuide& guide = Links();
    if (!guide.ready) {
        state.SkipWithError("no guide of 20,000 foods or no HTML view");
        return;
    }
    for (auto _ : state) {
        const double ms = guide.OpenFirstPage(which);
        if (ms < 0) {
            state.SkipWithError("the page could not be opened");
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
}

void BM_FirstPageWithFoodLinks(benchmark::State& state) { OpenFirstPage(state, 0, g_probe.linkedMs); }
void BM_FirstPageLinksAsText(benchmark::State& state) { OpenFirstPage(state, 1, g_probe.plainMs); }
// Taken in turns, so that both meet the same machine.
BENCHMARK(BM_FirstPageLinksAsText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FirstPageWithFoodLinks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FirstPageLinksAsText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FirstPageWithFoodLinks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Setup& s = Guide();
    if (!s.ready) return 1;
    std::printf("\nlargest region page: \"%s\", %d units of XML\n", bwToUtf8(s.largest->m_pszTitle).c_str(),
                s.largest->m_pSource->length);
    if (!g_probe.openMs.empty())
        std::printf("open from \"Go\" to the first painted screen: first %.2f ms (with the conversion), median %.2f ms "
                    "(goal <= 50 ms)\n",
                    g_probe.openMs.front(), Median(g_probe.openMs));
    if (!g_probe.jumpMs.empty())
        std::printf("jump to a chapter, painted: median %.3f ms (goal <= 5 ms)\n", Median(g_probe.jumpMs));
    if (!g_probe.linkedMs.empty() && !g_probe.plainMs.empty() && Median(g_probe.plainMs) > 0)
        std::printf("first page with food links, %d foods: %.2fx the page without the check (goal <= 1.2x); "
                    "median %.2f ms beside %.2f ms\n",
                    kFoods, Median(g_probe.linkedMs) / Median(g_probe.plainMs), Median(g_probe.linkedMs),
                    Median(g_probe.plainMs));
    return 0;
}
