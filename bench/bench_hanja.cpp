// bench_hanja.cpp - the Hanja key's lookup of a word: WORDS.DIC (a block
// read from disk a lookup) and HANJA.DIC, as ime_hanja_lookup makes it,
// beside libhangul's hanja_table_match_suffix on hanja.txt held in memory;
// words of 4, 9 and 127 syllables (the editor's longest field).
#include <benchmark/benchmark.h>
#include <hangul.h>

#include <cstring>
#include <string>

#include "hangul/hangul.h"
#include "ime/ime.h"

namespace {

/* The words, UTF-8, by their number of syllables. */
std::string bench_hanja_word(int syllables)
{
    if (syllables == 4)
        return "대한민국";
    if (syllables == 9)
        return "대한민국헌법제일조";
    std::string w;
    for (int n = 0; n < syllables - 4; n++)
        w += "가";
    return w + "대한민국";
}

/* BM_ime_hanja_lookup:
 *  ime_hanja_lookup of the word, the dictionaries of the run folder open.
 */
void BM_ime_hanja_lookup(benchmark::State& state)
{
    const std::string dic = std::string(HF_RUN_DIR) + "/HANJA.DIC", words = std::string(HF_RUN_DIR) + "/WORDS.DIC";
    if (han_dic_open(dic.c_str()) != HAN_DIC_OPEN || han_words_open(words.c_str()) != HAN_WORDS_OPEN) {
        state.SkipWithError("no HANJA.DIC or WORDS.DIC (libhangul-data)");
        return;
    }
    static std::uint8_t text[300];
    std::memset(text, 0, sizeof text);
    han_utf8_to_johab(bench_hanja_word(static_cast<int>(state.range(0))).c_str(), text, sizeof text);
    const std::uint16_t cursor = static_cast<std::uint16_t>(std::strlen(reinterpret_cast<char*>(text)));
    static ImeHanjaCandidates found;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ime_hanja_lookup(text, cursor, &found));
        benchmark::ClobberMemory();
    }
    state.counters["candidates"] = found.count;
    han_words_close();
    han_dic_close();
}
BENCHMARK(BM_ime_hanja_lookup)->Arg(4)->Arg(9)->Arg(127)->Unit(benchmark::kMicrosecond);

/* BM_libhangul_hanja_match_suffix:
 *  The same words through libhangul's table, loaded once.
 */
void BM_libhangul_hanja_match_suffix(benchmark::State& state)
{
    static HanjaTable* table = hanja_table_load(nullptr);
    if (!table) {
        state.SkipWithError("no hanja.txt (libhangul-data)");
        return;
    }
    const std::string word = bench_hanja_word(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HanjaList* list = hanja_table_match_suffix(table, word.c_str());
        benchmark::DoNotOptimize(list);
        hanja_list_delete(list);
    }
}
BENCHMARK(BM_libhangul_hanja_match_suffix)->Arg(4)->Arg(9)->Arg(127)->Unit(benchmark::kMicrosecond);

} // namespace
