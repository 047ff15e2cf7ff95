// The HTML view driven through its messages, as the HTML dialog drives it, on the sample guide's
// largest page and on a synthetic page of 100 KB: parse and layout, the first paint, one page
// scroll, one anchor jump and one turn of the screen (each with its paint); and the paint of one
// screen of the synthetic page against the same on the sample's shortest page.
// Goals: opening (parse, layout and first paint) of the sample page within 50 ms; a scroll and a
// jump within 5 ms; a turn, which lays the page out again, within 50 ms as opening; a paint that
// costs what the screen shows, not what the page holds: one screen of the 100 KB page within 1.5x
// the same on the shortest page.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

#include "CoreHost.h"
#include "HtmlView.h"
#include "PlatformText.h"
#include "SampleGuidePages.h"
#include "TimeReporter.h"

namespace {

// A region page in the shape of the converted ones: title, a contents list one level deeper per
// chapter, chapters of paragraphs with food links, lists and top links.
std::u16string SyntheticPage(size_t bytes) {
    std::u16string head = u"<HTML><HEAD><TITLE>Synthetic</TITLE></HEAD><BODY BGCOLOR=\"#ffffcc\">"
                          u"<h1><a name=\"top\">The synthetic valley</a></h1><hr />";
    std::u16string contents, body;
    int chapter = 0;
    while ((head.size() + contents.size() + body.size()) < bytes) {
        const std::u16string name = u"Chapter " + PlatformUtf8ToUtf16(std::to_string(++chapter));
        contents += u"<li><a href=\"#" + name + u"\">" + name + u"</a></li><ul>";
        body += u"<p align=\"right\"><a href=\"#top\">[top]</a></p><h2><a name=\"" + name + u"\">" + name +
                u"</a></h2>";
        for (int topic = 0; topic < 4; ++topic) {
            body += u"<h3><a name=\"" + name + u" topic\">Dishes &amp; drinks</a></h3><p>In the valley towns the "
                    u"midday meal is long and unhurried. Start with <a href=\"foodid://12\">kava porridge</a> and "
                    u"bread baked in the morning; the soup houses near the market serve "
                    u"<a href=\"foodid://305\">Kor &amp; Belisa</a> until the afternoon bell.</p>"
                    u"<ul><li>Smoked trout with <a href=\"foodid://41\">sole cream</a></li><li>Barley cakes</li>"
                    u"<li>Cr\u00e8me of river herbs</li></ul>";
        }
    }
    for (int i = 0; i < chapter; ++i) contents += u"</ul>";
    return head + u"<ul>" + contents + u"</ul>" + body + u"</BODY></HTML>";
}

// The last anchor name of the page: the deepest jump.
std::u16string LastAnchor(const std::u16string& html) {
    const std::u16string mark = u"<a name=\"";
    const size_t at = html.rfind(mark);
    if (at == std::u16string::npos) return u"top";
    const size_t start = at + mark.size();
    return html.substr(start, html.find(u'"', start) - start);
}

struct Fixture {
    HWND view = nullptr;
    Fixture() {
        CoreInit(240, 320);
        RegisterHtmlViewClass();
        view = CreateWindowEx(0, WC_HTMLVIEW, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                              nullptr, nullptr);
    }
    ~Fixture() { CoreShutdown(); }
    void Feed(const std::u16string& html) const {
        SendMessage(view, WM_SETTEXT, 0, (LPARAM)u"");
        SendMessage(view, DTM_ADDTEXTW, 0, (LPARAM)html.c_str());
        SendMessage(view, DTM_ENDOFSOURCE, 0, 0);
    }
};

void ParseAndLayout(benchmark::State& state, const std::u16string* html) {
    Fixture f;
    for (auto _ : state) {
        f.Feed(*html);
        state.PauseTiming();
        ValidateRect(f.view, nullptr);
        state.ResumeTiming();
    }
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    GetScrollInfo(f.view, SB_VERT, &si);
    state.counters["page_height"] = si.nMax + 1;
}

void FirstPaint(benchmark::State& state, const std::u16string* html) {
    Fixture f;
    f.Feed(*html);
    for (auto _ : state) {
        InvalidateRect(f.view, nullptr, TRUE);
        UpdateWindow(f.view);
    }
}

void Open(benchmark::State& state, const std::u16string* html) {
    Fixture f;
    for (auto _ : state) {
        f.Feed(*html);
        UpdateWindow(f.view);
    }
}

void PageScroll(benchmark::State& state, const std::u16string* html) {
    Fixture f;
    f.Feed(*html);
    UpdateWindow(f.view);
    int lastPos = -1;
    for (auto _ : state) {
        SendMessage(f.view, WM_KEYDOWN, VK_NEXT, 0);
        UpdateWindow(f.view);
        state.PauseTiming();
        const int pos = GetScrollPos(f.view, SB_VERT);
        if (pos == lastPos) {  // the end: back to the top, outside the timing
            SendMessage(f.view, WM_VSCROLL, SB_TOP, 0);
            UpdateWindow(f.view);
        }
        lastPos = GetScrollPos(f.view, SB_VERT);
        state.ResumeTiming();
    }
}

void AnchorJump(benchmark::State& state, const std::u16string* html) {
    Fixture f;
    f.Feed(*html);
    UpdateWindow(f.view);
    const std::u16string far = LastAnchor(*html);
    bool down = true;
    for (auto _ : state) {
        if (!SendMessage(f.view, DTM_ANCHORW, 0, (LPARAM)(down ? far.c_str() : u"top"))) {
            state.SkipWithError("the anchor was not found");
            break;
        }
        UpdateWindow(f.view);
        down = !down;
    }
}

// The screen turns at a chapter far down the page, portrait to landscape or back: the view laid
// out again at the new width, the reader's line kept at the top, and painted.
void Turn(benchmark::State& state, const std::u16string* html) {
    Fixture f;
    f.Feed(*html);
    SendMessage(f.view, DTM_ANCHORW, 0, (LPARAM)LastAnchor(*html).c_str());
    UpdateWindow(f.view);
    bool landscape = false;
    for (auto _ : state) {
        landscape = !landscape;
        SetWindowPos(f.view, nullptr, 0, 0, landscape ? 320 : 240, landscape ? 240 : 320, SWP_NOZORDER | SWP_NOMOVE);
        UpdateWindow(f.view);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::vector<SampleGuidePage> pages = ReadSampleGuidePages(ProgramFolder());
    if (pages.empty()) {
        std::fprintf(stderr, "the sample guide in %s/doc cannot be read\n", ProgramFolder().c_str());
        return 1;
    }
    static const std::u16string sample = pages.front().html;
    static const std::u16string shortest = pages.back().html;
    static const std::u16string synthetic = SyntheticPage(100 * 1024);
    std::printf("sample page \"%s\": %zu characters; shortest sample page \"%s\": %zu characters; synthetic "
                "page: %zu characters\n",
                PlatformUtf16ToUtf8(pages.front().title.c_str()).c_str(), sample.size(),
                PlatformUtf16ToUtf8(pages.back().title.c_str()).c_str(), shortest.size(), synthetic.size());

    struct Step {
        const char* name;
        void (*run)(benchmark::State&, const std::u16string*);
        double goalMs;
    };
    const Step steps[] = {{"ParseAndLayout", ParseAndLayout, 0},
                          {"FirstPaint", FirstPaint, 0},
                          {"Open", Open, 50},
                          {"PageScroll", PageScroll, 5},
                          {"AnchorJump", AnchorJump, 5},
                          {"Turn", Turn, 50}};
    for (const Step& step : steps) {
        benchmark::RegisterBenchmark((std::string(step.name) + "/sample").c_str(), step.run, &sample)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(step.name) + "/synthetic_100KB").c_str(), step.run, &synthetic)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("FirstPaint/shortest", FirstPaint, &shortest)->Unit(benchmark::kMicrosecond);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Step& step : steps) {
        for (const char* page : {"sample", "synthetic_100KB"}) {
            auto it = reporter.times.find(std::string(step.name) + "/" + page);
            if (it == reporter.times.end()) continue;
            const double ms = it->second / 1e3;  // reported in microseconds
            if (step.goalMs > 0)
                std::printf("%s/%s: %.2f ms (goal <= %.0f ms for the sample page: %.2fx of the goal)\n", step.name,
                            page, ms, step.goalMs, ms / step.goalMs);
            else
                std::printf("%s/%s: %.2f ms\n", step.name, page, ms);
        }
    }
    const auto paint = reporter.times.find("FirstPaint/synthetic_100KB");
    const auto paintShortest = reporter.times.find("FirstPaint/shortest");
    if (paint != reporter.times.end() && paintShortest != reporter.times.end() && paintShortest->second > 0)
        std::printf("paint of one screen, 100 KB page: %.2fx the same on the sample's shortest page (goal <= 1.5x)\n",
                    paint->second / paintShortest->second);
    benchmark::Shutdown();
    return 0;
}
