// bench_console.cpp - the console beside what it is made of.
//
// console_write_vs_draw: 1 MB of the constitution text (hanja, Hangul,
// symbols and box drawing: tests/app/constitution.txt over and over) put
// through a full-screen console, with the scrolling that takes, against
// han_draw_string drawing the same text line by line, a line to a row,
// with no scrolling and no background.  The console is given the text as
// a program that shows a file would give it, 4 KB at a time.
//
// scroll_vs_memmove: the full-screen console scrolled up a line, against
// the frame buffer's own memmove of the 29 rows of cells that move.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "bench_ratio.h"
#include "console/console.h"
#include "hangul/hangul.h"

namespace {

constexpr std::size_t BENCH_TEXT_BYTES = 1 << 20;
constexpr std::size_t BENCH_CHUNK_BYTES = 4096;

/* The text, as a mixed string, in the two forms the sides take it. */
struct BenchConstitution {
    std::vector<std::vector<std::uint8_t>> chunks; /* 0-terminated, whole characters */
    std::vector<std::vector<std::uint8_t>> lines;  /* 0-terminated, without their '\n' */
    std::size_t bytes = 0;
};

/* bench_constitution:
 *  The constitution text converted once and repeated past 1 MB, cut into
 *  4 KB chunks and into lines; empty when the file cannot be read.
 */
const BenchConstitution& bench_constitution()
{
    static BenchConstitution t;
    if (t.bytes != 0)
        return t;
    std::ifstream in(HF_SOURCE_DIR "/tests/app/constitution.txt", std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint8_t> one(utf8.size() * 2 + 3);
    const HanConvResult r = han_utf8_to_johab(utf8.c_str(), one.data(), one.size());
    if (utf8.empty() || r.status != HAN_CONV_OK)
        return t;
    std::vector<std::uint8_t> all;
    while (all.size() < BENCH_TEXT_BYTES)
        all.insert(all.end(), one.begin(), one.begin() + static_cast<std::ptrdiff_t>(r.length));
    t.bytes = all.size();
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = at;
        while (end < all.size() && end - at < BENCH_CHUNK_BYTES)
            end += all[end] >= 0x80 ? 2 : 1;
        t.chunks.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(end));
        t.chunks.back().push_back(0);
        at = end;
    }
    std::vector<std::uint8_t> line;
    for (std::size_t i = 0; i < all.size(); i++) {
        if (all[i] == '\n') {
            line.push_back(0);
            t.lines.push_back(line);
            line.clear();
        } else {
            line.push_back(all[i]);
        }
    }
    return t;
}

/* bench_text_ready:
 *  The fonts and the text; false, with the benchmark skipped, without.
 */
bool bench_text_ready(benchmark::State& state)
{
    if (!bench_load_fonts(state))
        return false;
    if (bench_constitution().bytes == 0) {
        state.SkipWithError("tests/app/constitution.txt cannot be read");
        return false;
    }
    return true;
}

/* BM_console_write_constitution:
 *  The text through a full-screen console, 4 KB at a time.
 */
void BM_console_write_constitution(benchmark::State& state)
{
    if (!bench_text_ready(state))
        return;
    BenchFrame fb;
    const BenchConstitution& t = bench_constitution();
    for (auto _ : state) {
        con_init(fb.bytes);
        for (const auto& chunk : t.chunks)
            con_write(chunk.data());
        benchmark::ClobberMemory();
    }
    con_init(nullptr);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
}

/* BM_han_draw_constitution_lines:
 *  The same text drawn a line to a row, the rows used round and round.
 */
void BM_han_draw_constitution_lines(benchmark::State& state)
{
    if (!bench_text_ready(state))
        return;
    BenchFrame fb;
    const BenchConstitution& t = bench_constitution();
    for (auto _ : state) {
        int row = 0;
        for (const auto& line : t.lines) {
            han_draw_string(0, static_cast<std::int16_t>(row * 16), line.data(), 15, 0, fb.bytes);
            row = (row + 1) % CON_ROWS;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
}

/* BM_console_scroll_line:
 *  The full-screen console scrolled up a line: 29 rows of cells move, one
 *  comes in blank.
 */
void BM_console_scroll_line(benchmark::State& state)
{
    BenchFrame fb;
    con_init(fb.bytes);
    for (auto _ : state) {
        con_scroll(1);
        benchmark::ClobberMemory();
    }
    con_init(nullptr);
}

/* BM_memmove_frame_rows:
 *  The frame buffer's own memmove of the same 29 rows of cells.
 */
void BM_memmove_frame_rows(benchmark::State& state)
{
    BenchFrame fb;
    constexpr std::size_t line = 16 * GFX_WIDTH;
    for (auto _ : state) {
        std::memmove(fb.bytes, fb.bytes + line, GFX_FB_SIZE - line);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_console_write_constitution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_han_draw_constitution_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_console_scroll_line);
BENCHMARK(BM_memmove_frame_rows);
HF_BENCH_RATIO("console_write_vs_draw", "BM_han_draw_constitution_lines", "BM_console_write_constitution");
HF_BENCH_RATIO("scroll_vs_memmove", "BM_memmove_frame_rows", "BM_console_scroll_line");

} // namespace
