// bench_ratio.h - comparisons printed after the benchmarks have run.
//
// HF_BENCH_RATIO(name, peer, ours) prints "ratio NAME: X" at the end of the
// run, X being the peer benchmark's real time per iteration divided by ours.
// Both benchmarks must do the same work per iteration.
#pragma once

struct HfBenchRatio {
    HfBenchRatio(const char* name, const char* peer_benchmark, const char* our_benchmark);
};

#define HF_BENCH_RATIO_CAT2(a, b) a##b
#define HF_BENCH_RATIO_CAT(a, b) HF_BENCH_RATIO_CAT2(a, b)
#define HF_BENCH_RATIO(name, peer, ours) \
    static HfBenchRatio HF_BENCH_RATIO_CAT(hf_bench_ratio_, __LINE__)(name, peer, ours)
