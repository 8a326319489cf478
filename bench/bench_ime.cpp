// bench_ime.cpp - keys per second through the syllable composers, beside
// libhangul's keyboards on the same keys: two-set ("2"), the three-set 390
// ("39"), final ("3f"), noshift ("3s") and on the two-set keys ("32"),
// romaja ("ro") and Ahnmatae ("ahn", its keys one after another).
//
// The keys are those of the readings in libhangul-data's hanja dictionary,
// word by word, as each layout types them; each word ends with a commit
// (ours) or a flush (libhangul), as does the right arrow that romaja puts
// between syllables a key would otherwise join.
// Also: the Hanja key's lookup of a word in WORDS.DIC and HANJA.DIC,
// beside libhangul's hanja_table_match_suffix on hanja.txt in memory.
// Also: one pass of the line editor on the stepped emulated PC (strip
// restore, cursor, text, present), beside a present alone.
#include <benchmark/benchmark.h>
#include <hangul.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "input/kbd.h"
#include "platform/pc_emu.h"

namespace {

/* The bytes a word of the stream may take, a syllable past its last one
 * included: each word's text is cleared for the next by a store of this
 * fixed size rather than a call. */
constexpr std::size_t BENCH_IME_WORD_BYTES = 64;

struct BenchImeStream {
    std::vector<ImeKey> keys;        /* every word's keys, one after another */
    std::vector<char> ascii;         /* the same keys as libhangul takes them */
    std::vector<std::size_t> ends;   /* end of each word in keys */
};

/* bench_ime_build_stream:
 *  The key stream of the dictionary's distinct all-syllable readings in
 *  `layout`.
 */
BenchImeStream bench_ime_build_stream(ImeLayoutId layout)
{
    const ImeLayoutId before = ime_current_layout();
    ime_set_layout(layout);
    BenchImeStream s;
    std::set<std::string> seen;
    std::ifstream in("/usr/share/libhangul/hanja/hanja.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string word = line.substr(0, line.find(':'));
        bool ok = !word.empty() && word.size() % 3 == 0 &&
                  word.size() / 3 * 2 + 2 <= BENCH_IME_WORD_BYTES;
        for (std::size_t i = 0; ok && i < word.size(); i += 3) {
            char32_t c = 0;
            ok = han_utf8_next(reinterpret_cast<const unsigned char*>(word.c_str()) + i, &c) == 3 &&
                 c >= 0xAC00 && c <= 0xD7A3;
        }
        if (!ok || !seen.insert(word).second)
            continue;
        std::vector<ImeKey> keys;
        if (!ime_utf8_to_keys(word.c_str(), 1, &keys).ok)
            continue;
        for (const ImeKey& k : keys) {
            s.keys.push_back(k);
            /* The right arrow commits: libhangul's flush. */
            s.ascii.push_back(k.code == IME_KEY_RIGHT ? '\0' : static_cast<char>(ime_scan_to_ascii(k.code, k.shift)));
        }
        s.ends.push_back(s.keys.size());
    }
    ime_set_layout(before);
    return s;
}

/* bench_ime_stream:
 *  The stream of a layout, built once.
 */
const BenchImeStream& bench_ime_stream(ImeLayoutId layout = IME_LAYOUT_2SET)
{
    static BenchImeStream streams[IME_LAYOUTS];
    static bool built[IME_LAYOUTS];
    if (!built[layout]) {
        streams[layout] = bench_ime_build_stream(layout);
        built[layout] = true;
    }
    return streams[layout];
}

/* BM_ime_compose_key:
 *  The whole stream through ime_compose_key, each word committed at its end
 *  and its bytes cleared for the next.
 */
void BM_ime_compose_key(benchmark::State& state)
{
    const BenchImeStream& s = bench_ime_stream();
    if (s.keys.empty()) {
        state.SkipWithError("no word list (libhangul-data)");
        return;
    }
    std::uint8_t text[256] = {};
    const ImeKey* const keys = s.keys.data();
    for (auto _ : state) {
        std::size_t k = 0;
        for (std::size_t end : s.ends) {
            std::uint16_t cursor = 0;
            for (; k < end; k++)
                cursor = ime_compose_key(text, cursor, keys[k].code, keys[k].shift);
            cursor = ime_commit(text, cursor);
            benchmark::DoNotOptimize(text);
            std::memset(text, 0, BENCH_IME_WORD_BYTES);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.keys.size()));
}
BENCHMARK(BM_ime_compose_key)->Unit(benchmark::kMillisecond);

/* BM_ime_compose_jaso:
 *  The stream of a three-set layout through ime_compose_jaso, following
 *  the keys in a trail as the line editor does; each word committed at its
 *  end and its bytes cleared for the next.
 */
void BM_ime_compose_jaso(benchmark::State& state, ImeLayoutId layout)
{
    const BenchImeStream& s = bench_ime_stream(layout);
    if (s.keys.empty()) {
        state.SkipWithError("no word list (libhangul-data)");
        return;
    }
    const ImeJasoLayout& table = *ime_jaso_layout(layout);
    std::uint8_t text[256] = {};
    ImeTrail trail{};
    const ImeKey* const keys = s.keys.data();
    for (auto _ : state) {
        std::size_t k = 0;
        for (std::size_t end : s.ends) {
            std::uint16_t cursor = 0;
            for (; k < end; k++)
                cursor = ime_compose_jaso(table, &trail, text, cursor, keys[k].code, keys[k].shift);
            cursor = ime_commit(text, cursor);
            benchmark::DoNotOptimize(text);
            std::memset(text, 0, BENCH_IME_WORD_BYTES);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.keys.size()));
}
BENCHMARK_CAPTURE(BM_ime_compose_jaso, 390, IME_LAYOUT_390)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ime_compose_jaso, 3final, IME_LAYOUT_3FINAL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ime_compose_jaso, 3noshift, IME_LAYOUT_3NOSHIFT)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ime_compose_jaso, 3on2, IME_LAYOUT_3ON2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ime_compose_jaso, ahnmatae, IME_LAYOUT_AHNMATAE)->Unit(benchmark::kMillisecond);

/* BM_ime_compose_romaja:
 *  The romaja stream through ime_compose_romaja with its trail, the right
 *  arrows committing, each word committed at its end and cleared.
 */
void BM_ime_compose_romaja(benchmark::State& state)
{
    const BenchImeStream& s = bench_ime_stream(IME_LAYOUT_ROMAJA);
    if (s.keys.empty()) {
        state.SkipWithError("no word list (libhangul-data)");
        return;
    }
    std::uint8_t text[256] = {};
    ImeTrail trail{};
    const ImeKey* const keys = s.keys.data();
    for (auto _ : state) {
        std::size_t k = 0;
        for (std::size_t end : s.ends) {
            std::uint16_t cursor = 0;
            for (; k < end; k++)
                cursor = keys[k].code == IME_KEY_RIGHT
                             ? ime_commit(text, cursor)
                             : ime_compose_romaja(ime_jaso_romaja, &trail, text, cursor, keys[k].code, keys[k].shift);
            cursor = ime_commit(text, cursor);
            benchmark::DoNotOptimize(text);
            std::memset(text, 0, BENCH_IME_WORD_BYTES);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.keys.size()));
}
BENCHMARK(BM_ime_compose_romaja)->Unit(benchmark::kMillisecond);

/* BM_libhangul_ic_process:
 *  The same keys as ASCII through libhangul's keyboard of the layout, the
 *  commit string taken after every key and each word flushed at its end.
 */
void BM_libhangul_ic_process(benchmark::State& state, ImeLayoutId layout, const char* keyboard)
{
    const BenchImeStream& s = bench_ime_stream(layout);
    if (s.keys.empty()) {
        state.SkipWithError("no word list (libhangul-data)");
        return;
    }
    HangulInputContext* hic = hangul_ic_new(keyboard);
    const char* const ascii = s.ascii.data();
    for (auto _ : state) {
        std::size_t k = 0;
        for (std::size_t end : s.ends) {
            for (; k < end; k++) {
                if (ascii[k] == 0) {
                    benchmark::DoNotOptimize(hangul_ic_flush(hic));
                    continue;
                }
                hangul_ic_process(hic, ascii[k]);
                benchmark::DoNotOptimize(hangul_ic_get_commit_string(hic));
            }
            benchmark::DoNotOptimize(hangul_ic_flush(hic));
        }
    }
    hangul_ic_delete(hic);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.keys.size()));
}
BENCHMARK_CAPTURE(BM_libhangul_ic_process, 2, IME_LAYOUT_2SET, "2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_libhangul_ic_process, 390, IME_LAYOUT_390, "39")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_libhangul_ic_process, 3final, IME_LAYOUT_3FINAL, "3f")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_libhangul_ic_process, 3noshift, IME_LAYOUT_3NOSHIFT, "3s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_libhangul_ic_process, 3on2, IME_LAYOUT_3ON2, "32")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_libhangul_ic_process, romaja, IME_LAYOUT_ROMAJA, "ro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_libhangul_ic_process, ahnmatae, IME_LAYOUT_AHNMATAE, "ahn")->Unit(benchmark::kMillisecond);

HF_BENCH_RATIO("compose_vs_libhangul", "BM_libhangul_ic_process/2", "BM_ime_compose_key");
HF_BENCH_RATIO("compose_vs_libhangul_390", "BM_libhangul_ic_process/390", "BM_ime_compose_jaso/390");
HF_BENCH_RATIO("compose_vs_libhangul_3final", "BM_libhangul_ic_process/3final", "BM_ime_compose_jaso/3final");
HF_BENCH_RATIO("compose_vs_libhangul_3noshift", "BM_libhangul_ic_process/3noshift", "BM_ime_compose_jaso/3noshift");
HF_BENCH_RATIO("compose_vs_libhangul_3on2", "BM_libhangul_ic_process/3on2", "BM_ime_compose_jaso/3on2");
HF_BENCH_RATIO("compose_vs_libhangul_romaja", "BM_libhangul_ic_process/romaja", "BM_ime_compose_romaja");
HF_BENCH_RATIO("compose_vs_libhangul_ahnmatae", "BM_libhangul_ic_process/ahnmatae", "BM_ime_compose_jaso/ahnmatae");

/* BM_ime_edit_pass:
 *  The demo's field: "문자없음" at (161, 19), colour 255, max 50, with the
 *  fonts of the run folder when they have been built.  Each present of the
 *  editor is one iteration; when the run is over, Enter ends the editing.
 */
void BM_ime_edit_pass(benchmark::State& state)
{
    pc_emu_start(PcEmuConfig{});
    gfx_write_window = 0;
    gfx_bank_shift = 0;
    gfx_bank_pos[0] = gfx_bank_pos[1] = 0;
    gfx_init();
    const std::string hfont = std::string(HF_RUN_DIR) + "/HFONT.FNT";
    const std::string efont = std::string(HF_RUN_DIR) + "/EFONT.FNT";
    if (std::ifstream(hfont).good() && std::ifstream(efont).good())
        han_load_fonts(hfont.c_str(), efont.c_str());
    auto* fb = static_cast<std::uint8_t*>(std::aligned_alloc(4096, GFX_FB_SIZE));
    std::memset(fb, 0x5A, GFX_FB_SIZE);
    std::uint8_t text[120] = {0xA2, 0x85, 0xB8, 0x61, 0xB4, 0xF4, 0xB7, 0x71};
    kbd_clear();
    kbd_install();
    bool done = false;
    PcEmuHooks hooks;
    hooks.on_frame = [&] {
        if (!done && !state.KeepRunning()) {
            done = true;
            pc_emu_key_byte(0x1C);
            pc_emu_key_byte(0x9C);
        }
    };
    pc_emu_set_hooks(hooks);
    ime_edit_line(161, 19, text, 255, 50, 0, fb);
    pc_emu_set_hooks(PcEmuHooks{});
    kbd_remove();
    std::free(fb);
    pc_emu_stop();
}
BENCHMARK(BM_ime_edit_pass);
HF_BENCH_RATIO("edit_pass_vs_present", "BM_present", "BM_ime_edit_pass");

} // namespace
