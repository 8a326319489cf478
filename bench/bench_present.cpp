// bench_present.cpp - a whole present through the display banks beside a
// plain copy of the same 307200 bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "gfx/gfx.h"
#include "platform/pc_emu.h"

namespace {

/* Page-aligned 307200 bytes: where a buffer lands relative to another
 * changes copy speed by an order of magnitude (addresses 4 KB apart plus a
 * few bytes alias in the processor's store buffer), so every buffer here is
 * placed the same way. */
struct HfBenchBuffer {
    std::uint8_t* bytes;
    explicit HfBenchBuffer(std::uint8_t fill)
        : bytes(static_cast<std::uint8_t*>(std::aligned_alloc(4096, GFX_FB_SIZE)))
    {
        std::memset(bytes, fill, GFX_FB_SIZE);
    }
    ~HfBenchBuffer() { std::free(bytes); }
    std::uint8_t* data() { return bytes; }
};

void BM_present(benchmark::State& state)
{
    pc_emu_start(PcEmuConfig{});
    gfx_write_window = 0;
    gfx_bank_shift = 0;
    gfx_bank_pos[0] = gfx_bank_pos[1] = 0;
    gfx_init();
    HfBenchBuffer fb(0x5A);
    for (auto _ : state) {
        gfx_present(fb.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * GFX_FB_SIZE);
    pc_emu_stop();
}

void BM_memcpy_307200(benchmark::State& state)
{
    HfBenchBuffer src(0x5A), dst(0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), GFX_FB_SIZE);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * GFX_FB_SIZE);
}

/* The same bytes in the same five blocks, without the windows: what present
 * costs beyond the copy itself is the bank switching.  (A single memcpy of
 * 307200 bytes can be slower than five block copies: above a size set by the
 * cache, the C library switches to stores that bypass the cache.) */
void BM_memcpy_in_banks(benchmark::State& state)
{
    HfBenchBuffer src(0x5A), dst(0);
    for (auto _ : state) {
        for (std::uint32_t at = 0; at < GFX_FB_SIZE; at += 65536)
            std::memcpy(dst.data() + at, src.data() + at, std::min<std::uint32_t>(65536, GFX_FB_SIZE - at));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * GFX_FB_SIZE);
}

} // namespace

BENCHMARK(BM_present);
BENCHMARK(BM_memcpy_in_banks);
BENCHMARK(BM_memcpy_307200);
HF_BENCH_RATIO("present_vs_memcpy", "BM_memcpy_307200", "BM_present");
HF_BENCH_RATIO("present_vs_memcpy_in_banks", "BM_memcpy_in_banks", "BM_present");
