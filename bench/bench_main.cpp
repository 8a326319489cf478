// bench_main.cpp - runs the benchmarks, then prints the registered ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_ratio.h"

namespace {

struct HfRatio {
    std::string name, peer, ours;
};

std::vector<HfRatio>& hf_ratios()
{
    static std::vector<HfRatio> ratios;
    return ratios;
}

/* Keeps the real time per iteration of every benchmark, in nanoseconds
 * (the fastest of its repetitions), beside the usual console output. */
class HfRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns_per_iteration;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const double ns = run.GetAdjustedRealTime() /
                              benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            /* With repetitions the fastest stands for the benchmark: the
             * rest of the machine (other processes, a busy neighbour of a
             * virtual machine) only ever adds time to a run, so the
             * fastest is the closest to what the code itself costs. */
            if (run.run_type != Run::RT_Iteration)
                continue;
            auto [at, fresh] = ns_per_iteration.emplace(run.run_name.str(), ns);
            if (!fresh && ns < at->second)
                at->second = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

HfBenchRatio::HfBenchRatio(const char* name, const char* peer_benchmark, const char* our_benchmark)
{
    hf_ratios().push_back({name, peer_benchmark, our_benchmark});
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2; /* a wrong command line, as in every program of the project */
    HfRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const HfRatio& r : hf_ratios()) {
        auto peer = reporter.ns_per_iteration.find(r.peer);
        auto ours = reporter.ns_per_iteration.find(r.ours);
        if (peer == reporter.ns_per_iteration.end() || ours == reporter.ns_per_iteration.end())
            continue; /* filtered out of this run */
        std::printf("ratio %s: %.2f\n", r.name.c_str(), peer->second / ours->second);
    }
    return 0;
}
