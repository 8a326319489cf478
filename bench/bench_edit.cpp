// bench_edit.cpp - the text area on a 1 MB CP949 file: the file opened to
// its first frame (read, code guessed, converted, written to the console
// and presented), and a key typed in its middle (the edit, the rows that
// changed written to the console's cells and drawn, the cursor, the status
// row's line and column) beside one present of the whole frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_edit_sample.h"
#include "bench_ratio.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "platform/pc_emu.h"
#include "text/text.h"

namespace {

/* The make code of 'a'. */
constexpr std::uint8_t BENCH_EDIT_KEY_A = 0x1E;

/* bench_edit_file:
 *  the 1 MB CP949 sample written to a file once, and its path.
 */
const std::string& bench_edit_file()
{
    static std::string path;
    if (!path.empty())
        return path;
    char name[] = "/tmp/hf_bench_edit_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        std::abort();
    close(fd);
    path = name;
    const std::vector<std::uint8_t> bytes = bench_edit_sample();
    std::FILE* f = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

/* bench_edit_machine:
 *  the emulated PC in mode 101h with the fonts, as the editor has them.
 */
void bench_edit_machine()
{
    pc_emu_start(PcEmuConfig{});
    gfx_write_window = 0;
    gfx_bank_shift = 0;
    gfx_bank_pos[0] = gfx_bank_pos[1] = 0;
    gfx_init();
    const std::string dir = HF_RUN_DIR;
    han_load_fonts((dir + "/HFONT.FNT").c_str(), (dir + "/EFONT.FNT").c_str());
    han_load_ks_fonts((dir + "/HANJA.FNT").c_str(), (dir + "/SYMBOL.FNT").c_str());
}

const TextViewColours bench_edit_colours = {0, 1, 2, 3, 4, 5};

void BM_edit_open_1mb(benchmark::State& state)
{
    const std::string& path = bench_edit_file();
    bench_edit_machine();
    std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    con_init(fb.data());
    for (auto _ : state) {
        TextArea a;
        text_area_init(&a, 80, 29, true);
        TextFileForm form{};
        char why[200];
        if (text_file_read(path.c_str(), -1, &a, &form, why, sizeof why) != TEXT_READ_OK ||
            form.code != HAN_CODE_CP949 || form.kept != 0) {
            state.SkipWithError(why);
            break;
        }
        TextView v;
        text_view_init(&v, 0, 0, bench_edit_colours);
        text_view_draw(&v, &a);
        gfx_present(fb.data());
        benchmark::DoNotOptimize(a.text.units);
        text_area_free(&a);
    }
    con_init(nullptr);
    pc_emu_stop();
}

void BM_edit_key_1mb(benchmark::State& state)
{
    const std::string& path = bench_edit_file();
    bench_edit_machine();
    std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    con_init(fb.data());
    TextArea a;
    text_area_init(&a, 80, 29, true);
    TextFileForm form{};
    char why[200];
    text_file_read(path.c_str(), -1, &a, &form, why, sizeof why);
    /* The middle of the text, and a frame drawn there. */
    text_area_set_cursor(&a, text_buffer_line_at(&a.text, text_buffer_lines(&a.text) / 2), false);
    TextView v;
    text_view_init(&v, 0, 0, bench_edit_colours);
    text_view_draw(&v, &a);
    for (auto _ : state) {
        text_area_key(&a, BENCH_EDIT_KEY_A, 0);
        text_view_draw(&v, &a);
        text_view_show_cursor(&v, &a);
        std::size_t line, column;
        text_area_where(&a, &line, &column);
        benchmark::DoNotOptimize(line + column);
        /* A line grown past its row: back to a line of its own. */
        if (column > 70) {
            text_area_key(&a, 0x1C, 0);
            text_view_draw(&v, &a);
        }
    }
    text_area_free(&a);
    con_init(nullptr);
    pc_emu_stop();
}

} // namespace

BENCHMARK(BM_edit_open_1mb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_edit_key_1mb);
/* What a key costs, in presents: at most 2. */
HF_BENCH_RATIO("edit_key_1mb_vs_present", "BM_edit_key_1mb", "BM_present");
