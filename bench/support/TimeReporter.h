// The console reporter that the benchmark programs share: it prints as usual and keeps each
// benchmark's time per iteration, in the benchmark's own unit, for the goals a program prints after
// its runs. With repetitions (--benchmark_repetitions) the median is kept, else the run's own time.
// A benchmark is named as it was registered, with its arguments ("BM_ArrowKeyPan/zoom_0.5").
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    times[name] = run.GetAdjustedRealTime();
                    m_medians.insert(name);
                }
            } else if (!m_medians.count(name)) {
                times[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;

private:
    std::set<std::string> m_medians;
};
