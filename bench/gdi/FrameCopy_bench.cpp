// Copies of one 240 x 320 frame on the headless window system, each beside a memcpy of the same
// number of bytes measured in the same run: a back buffer (a bitmap in a memory DC) copied to
// the screen, as a double-buffered paint ends; the screen copied onto itself a line of 14 pixels
// up, as BitBlt scrolls; and a full-screen window scrolled by ScrollWindowEx. On a busy machine
// run it with --benchmark_repetitions=5: the ratios then use the medians.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CoreHost.h"
#include "TimeReporter.h"

namespace {

constexpr int kWidth = 240, kHeight = 320, kLine = 14;

// A frame with something on every pixel, so that no copy can pass for a fill.
void Pattern(uint32_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kWidth) * kHeight), to(from.size());
    Pattern(from.data(), from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_FrameCopy(benchmark::State& state) {
    GdiSurface* screen = CoreGetScreen();
    const RECT all{0, 0, kWidth, kHeight};
    HDC dc = GdiCreateSurfaceDC(screen, POINT{0, 0}, &all, 1);
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
    Pattern(frame.data(), frame.size());
    HBITMAP bitmap = GdiCreateBitmapFromPixels(kWidth, kHeight, frame.data());
    HDC back = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(back, bitmap);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitBlt(dc, 0, 0, kWidth, kHeight, back, 0, 0, SRCCOPY));
        benchmark::ClobberMemory();
    }
    SelectObject(back, old);
    DeleteDC(back);
    DeleteObject(bitmap);
    GdiReleaseSurfaceDC(dc);
}

// The screen onto itself, a line up: source and destination overlap.
void BM_FrameScrollBlt(benchmark::State& state) {
    GdiSurface* screen = CoreGetScreen();
    Pattern(screen->pixels, size_t(kWidth) * kHeight);
    const RECT all{0, 0, kWidth, kHeight};
    HDC dc = GdiCreateSurfaceDC(screen, POINT{0, 0}, &all, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitBlt(dc, 0, 0, kWidth, kHeight - kLine, dc, 0, kLine, SRCCOPY));
        benchmark::ClobberMemory();
    }
    GdiReleaseSurfaceDC(dc);
}

// A window over the whole screen, scrolled a line up without invalidating anything.
void BM_ScrollWindow(benchmark::State& state) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"BenchScroll";
    RegisterClass(&wc);
    HWND window = CreateWindowEx(0, u"BenchScroll", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    CorePaintAll();
    Pattern(CoreGetScreen()->pixels, size_t(kWidth) * kHeight);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrollWindowEx(window, 0, -kLine, nullptr, nullptr, nullptr, nullptr, 0));
        benchmark::ClobberMemory();
    }
    DestroyWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!CoreInit(kWidth, kHeight)) {
        std::fprintf(stderr, "no screen\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FrameCopy", BM_FrameCopy)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FrameScrollBlt", BM_FrameScrollBlt)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ScrollWindow", BM_ScrollWindow)->Unit(benchmark::kMicrosecond);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    CoreShutdown();

    const auto memcpyTime = reporter.times.find("BM_Memcpy");
    struct Line {
        const char* name;
        const char* what;
    };
    const Line lines[] = {
        {"BM_FrameCopy", "frame copy"},
        {"BM_FrameScrollBlt", "frame scroll by BitBlt"},
        {"BM_ScrollWindow", "frame scroll by ScrollWindowEx"},
    };
    std::printf("\nscreen %d x %d, scrolled by %d pixels\n", kWidth, kHeight, kLine);
    for (const Line& l : lines) {
        const auto t = reporter.times.find(l.name);
        if (memcpyTime != reporter.times.end() && t != reporter.times.end() && memcpyTime->second > 0)
            std::printf("%s: %.2fx a memcpy of the frame (goal <= 2x)\n", l.what, t->second / memcpyTime->second);
    }
    return 0;
}
