// Converting a region page of about 100 KB, beside the parser's bare parse of
// the same text (same library, same one-buffer feeding, no handlers).
#include <benchmark/benchmark.h>
#include <expat.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GuideRecords.h"
#include "TimeReporter.h"
#include "XmlHtmlPage.h"

static_assert(sizeof(XML_Char) == sizeof(char16_t), "the parser must be built for UTF-16 (XML_UNICODE)");

namespace {

constexpr size_t kPageBytes = 100 * 1024;

// A region page in the shape of the guide's own: a title, an introduction,
// chapters with topics, paragraphs with food links and pictures, and lists.
std::u16string MakeRegionPage() {
    const std::u16string paragraph =
        u"<ciepara>In the valley towns the midday meal is long and unhurried. Start with "
        u"<dishid>12</dishid><dishname>kava porridge</dishname> and bread baked in the morning; "
        u"the soup &amp; stew houses near the market serve <dishid>305</dishid>"
        u"<dishname>Kor &amp; Belisa</dishname> until the afternoon bell.\n"
        u"Ask for the &#x201C;house plate&#x201D; when you cannot choose.</ciepara>\n";
    const std::u16string list =
        u"<dfilist><dfditem>Smoked trout with <dishid>41</dishid><dishname>sole cream</dishname></dfditem>"
        u"<dfditem>Barley cakes</dfditem><dfditem>Cr\u00e8me of river herbs</dfditem></dfilist>\n";
    std::u16string xml =
        u"<region>\n<rheader>The Tarn &amp; its valley</rheader>\n"
        u"<giintro>Food here follows the river and the seasons.</giintro>\n";
    int chapter = 0;
    while (xml.size() * sizeof(char16_t) < kPageBytes) {
        chapter++;
        xml += u"<dofchapter>Chapter " + std::u16string(1, static_cast<char16_t>(u'A' + chapter % 26)) +
               u" of the valley</dofchapter>\n";
        for (int topic = 0; topic < 3; topic++) {
            xml += u"<dftopic>Dishes &amp; drinks, part " +
                   std::u16string(1, static_cast<char16_t>(u'1' + topic)) + u"</dftopic>\n";
            xml += paragraph;
            xml += u"<dishpic>valley.jpg</dishpic>\n";
            xml += list;
            xml += u"<citat>A cook's note</citat>\n" + paragraph;
        }
    }
    xml += u"</region>";
    return xml;
}

const std::u16string& Page() {
    static const std::u16string page = MakeRegionPage();
    return page;
}

void BM_BareParse(benchmark::State& state) {
    const std::u16string& text = Page();
    int n = static_cast<int>(text.size());
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate_MM(reinterpret_cast<const XML_Char*>(u"UTF-16"), nullptr, nullptr);
        void* buffer = XML_GetBuffer(parser, 2 * n + 1);
        std::memcpy(buffer, text.data(), static_cast<size_t>(n) * 2);
        bool ok = XML_ParseBuffer(parser, 2 * n, XML_FALSE) == XML_STATUS_OK &&
                  XML_ParseBuffer(parser, 0, XML_TRUE) == XML_STATUS_OK;
        XML_ParserFree(parser);
        if (!ok) state.SkipWithError("the page is not well-formed");
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n * 2);
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMicrosecond);

void BM_ConvertRegionPage(benchmark::State& state) {
    const std::u16string& text = Page();
    XmlTextRecord record{};
    record.tableId = TABLE_XMLTXT;
    record.id = 1;
    record.length = static_cast<int32_t>(text.size());
    record.content = text.c_str();
    for (auto _ : state) {
        RegionXmlPage_C page(u"Tarn Valley", &record);
        const char16_t* html = page.GetHtml();
        if (!html) state.SkipWithError("the page did not convert");
        benchmark::DoNotOptimize(html);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()) * 2);
    RegionXmlPage_C page(u"Tarn Valley", &record);
    const char16_t* html = page.GetHtml();
    state.counters["html_units"] = html ? static_cast<double>(std::char_traits<char16_t>::length(html)) : 0.0;
}
BENCHMARK(BM_ConvertRegionPage)->Unit(benchmark::kMicrosecond);

}  // namespace

void PrintRatio(const TimeReporter& reporter, const char* memory) {
    auto bare = reporter.times.find("BM_BareParse");
    auto convert = reporter.times.find("BM_ConvertRegionPage");
    if (bare == reporter.times.end() || convert == reporter.times.end() || convert->second <= 0) return;
    std::printf("conversion throughput / bare parse throughput, %s: %.2fx (goal >= 0.50x)\n", memory,
                bare->second / convert->second);
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // Two passes. Each conversion frees and takes again some 350 KB (parser
    // buffer, body, contents); with the C library's default trim threshold
    // (128 KB) every round hands that memory back to the kernel and faults it
    // in again, while the bare parse stays below the threshold. The first pass
    // shows that as it is; the second keeps freed memory in the process, so
    // that both loops measure parsing and conversion alone.
    TimeReporter asIs;
    benchmark::RunSpecifiedBenchmarks(&asIs);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    TimeReporter kept;
    benchmark::RunSpecifiedBenchmarks(&kept);
    benchmark::Shutdown();

    std::printf("\nregion page: %zu bytes of UTF-16 XML\n", Page().size() * sizeof(char16_t));
    PrintRatio(asIs, "default memory trimming");
    PrintRatio(kept, "freed memory kept");
    return 0;
}
