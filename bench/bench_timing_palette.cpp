// bench_timing_palette.cpp - one blend table: 256 mixes, each searched
// against all 256 palette entries (65536 distances).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gfx/gfx.h"
#include "gfx/palette.h"

namespace {

/* A scattered palette, so that mixed colours rarely hit an entry exactly
 * and each search runs through the whole palette. */
void hf_bench_palette(Palette pal)
{
    std::uint32_t x = 0x12345678;
    for (int i = 0; i < 768; i++) {
        x = x * 1103515245u + 12345u;
        pal[i] = static_cast<std::uint8_t>(x >> 23);
    }
}

void BM_pal_blend_table(benchmark::State& state)
{
    Palette pal;
    hf_bench_palette(pal);
    ColourMap map;
    const auto weight = static_cast<std::uint8_t>(state.range(0));
    for (auto _ : state) {
        pal_blend_table(pal, 255, 128, 0, weight, map);
        benchmark::DoNotOptimize(map);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
    state.SetLabel("time = ns per table; items = distances");
}

} // namespace

/* weight 50: a real blend; weight 100: every entry finds itself. */
BENCHMARK(BM_pal_blend_table)->Arg(50)->Arg(100);
