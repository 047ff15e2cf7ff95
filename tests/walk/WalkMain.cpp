// nomva_walk: a long random walk through the program under the headless host.
//
//   nomva_walk [--seed S] [--events N] [--run-size N] [--first-run R] [--dump-every N]
//              [--ms-per-event MS] [--keep DIR] [--program PATH] [--doc PATH]
//
// The program and its doc/ folder default to the ones beside nomva_walk. Exit code 0 when the
// walk found nothing, 1 on a finding (printed with the seed, run and events to repeat it), 2 on
// bad arguments or setup.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "WalkRun.h"

namespace {

// Accepts only a whole decimal number within [min, max] with nothing after it. Null or empty text,
// trailing characters and out-of-range values fail and leave *value untouched.
bool Whole(const char* text, long long min, long long max, long long* value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    long long v = strtoll(text, &end, 10);
    if (*end || v < min || v > max) return false;
    *value = v;
    return true;
}

// Prints the reason and the usage to standard error and returns 2, the bad-argument exit code, so
// main can return it directly.
int Usage(const char* why) {
    fprintf(stderr,
            "%s\nusage: nomva_walk [--seed S] [--events N] [--run-size N] [--first-run R] [--dump-every N]\n"
            "                  [--ms-per-event MS] [--keep DIR] [--program PATH] [--doc PATH]\n",
            why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    WalkSettings s;
    std::error_code ec;
    // The defaults for --program and --doc are nomva and doc in the executable's own folder, found
    // through /proc/self/exe. If that link cannot be read they fall back to the current folder.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path beside = ec ? std::filesystem::path(".") : self.parent_path();
    s.program = (beside / "nomva").string();
    s.doc = (beside / "doc").string();
    // Every option takes exactly one value, so arguments are consumed in pairs. A name with no
    // value after it, an unknown name, or a value outside its range stops with usage. A repeated
    // option overrides the earlier one.
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc) return Usage(("missing a value after " + name).c_str());
        const char* value = argv[++i];
        long long n = 0;
        if (name == "--seed" && Whole(value, 0, 0x7FFFFFFFFFFFFFFFll, &n))
            s.seed = (uint64_t)n;
        else if (name == "--events" && Whole(value, 1, 100000000, &n))
            s.events = n;
        else if (name == "--run-size" && Whole(value, 1, 100000, &n))
            s.runSize = (int)n;
        else if (name == "--first-run" && Whole(value, 0, 10000000, &n))
            s.firstRun = (int)n;
        else if (name == "--dump-every" && Whole(value, 1, 100000, &n))
            s.dumpEvery = (int)n;
        else if (name == "--ms-per-event" && Whole(value, 1, 60000, &n))
            s.msPerEvent = (int)n;
        else if (name == "--keep")
            s.keep = value;
        else if (name == "--program")
            s.program = value;
        else if (name == "--doc")
            s.doc = value;
        else
            return Usage(("bad argument: " + name + " " + value).c_str());
    }

    // Only the walk itself is timed. A setup failure returns 2 before anything reaches standard
    // output.
    auto start = std::chrono::steady_clock::now();
    WalkOutcome out = RunWalk(s);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (out.setupFailed) {
        fprintf(stderr, "nomva_walk: %s\n", out.setupError.c_str());
        return 2;
    }
    std::string pages;
    // pagesSeen counts how many checked dumps showed each page, printed as name and count pairs
    // such as " Varlo 30".
    for (const auto& [page, count] : out.pagesSeen) pages += " " + page + " " + std::to_string(count);
    printf("walk seed %llu: %lld events in %d runs (%d restarts after Quit), %d dumps checked, "
           "pages in dumps:%s; %.1f s\n",
           (unsigned long long)s.seed, out.eventsRun, out.runs, out.restarts, out.dumpsChecked,
           pages.empty() ? " none" : pages.c_str(), seconds);
    if (out.findings.empty()) {
        printf("no finding\n");
        return 0;
    }
    for (const WalkFinding& f : out.findings) {
        printf("FINDING seed %llu run %d events %lld..%lld: %s\n%s\n", (unsigned long long)s.seed, f.run,
               f.firstEvent, f.lastEvent, f.what.c_str(), f.details.c_str());
        // The repeat line replays only the failing run. Starting at its run number with events
        // equal to the run size makes exactly one run, and that run's screen and events come from
        // the seed and the run number alone.
        printf("repeat: nomva_walk --seed %llu --first-run %d --events %d --run-size %d --dump-every %d\n",
               (unsigned long long)s.seed, f.run, s.runSize, s.runSize, s.dumpEvery);
    }
    // Reached only with findings. The folder is the --keep folder when copying there worked, and
    // otherwise the temporary one.
    printf("files kept in %s\n", out.keptFolder.c_str());
    fflush(stdout);
    return 1;
}
