// bench_fonts.h - what the benchmarks that draw text share: the fonts
// the build made, and a frame buffer of their own.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hangul/hangul.h"

/* bench_load_fonts:
 *  The fonts the build made; false (and the benchmark skipped) without.
 */
inline bool bench_load_fonts(benchmark::State& state)
{
    const std::string dir = HF_RUN_DIR;
    const std::string h = dir + "/HFONT.FNT", e = dir + "/EFONT.FNT";
    std::FILE* f = std::fopen(h.c_str(), "rb");
    if (!f) {
        state.SkipWithError("no HFONT.FNT in the run folder: build hf_fonts first");
        return false;
    }
    std::fclose(f);
    han_load_fonts(h.c_str(), e.c_str());
    han_load_ks_fonts((dir + "/HANJA.FNT").c_str(), (dir + "/SYMBOL.FNT").c_str());
    return true;
}

/* A frame buffer of the benchmark's own, page-aligned and cleared. */
struct BenchFrame {
    std::uint8_t* bytes;
    BenchFrame() : bytes(static_cast<std::uint8_t*>(std::aligned_alloc(4096, GFX_FB_SIZE)))
    {
        std::memset(bytes, 0, GFX_FB_SIZE);
    }
    ~BenchFrame() { std::free(bytes); }
};

