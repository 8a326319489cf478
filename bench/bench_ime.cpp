// bench_ime.cpp - keys per second through the syllable composer, beside
// libhangul's two-set keyboard on the same keys.
//
// The keys are those of the readings in libhangul-data's hanja dictionary,
// word by word; each word ends with a commit (ours) or a flush (libhangul).
#include <benchmark/benchmark.h>
#include <hangul.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "hangul/utf8.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"

namespace {

struct BenchImeStream {
    std::vector<ImeKey> keys;        /* every word's keys, one after another */
    std::vector<char> ascii;         /* the same keys as libhangul takes them */
    std::vector<std::size_t> ends;   /* end of each word in keys */
};

/* bench_ime_stream:
 *  The key stream of the dictionary's distinct all-syllable readings,
 *  built once.
 */
const BenchImeStream& bench_ime_stream()
{
    static BenchImeStream stream = [] {
        BenchImeStream s;
        std::set<std::string> seen;
        std::ifstream in("/usr/share/libhangul/hanja/hanja.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            const std::string word = line.substr(0, line.find(':'));
            bool ok = !word.empty() && word.size() % 3 == 0 && word.size() < 96;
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
                s.ascii.push_back(static_cast<char>(ime_scan_to_ascii(k.code, k.shift)));
            }
            s.ends.push_back(s.keys.size());
        }
        return s;
    }();
    return stream;
}

void BM_ime_compose_key(benchmark::State& state)
{
    const BenchImeStream& s = bench_ime_stream();
    if (s.keys.empty()) {
        state.SkipWithError("no word list (libhangul-data)");
        return;
    }
    std::uint8_t text[256] = {};
    for (auto _ : state) {
        std::size_t k = 0;
        for (std::size_t end : s.ends) {
            std::uint16_t cursor = 0;
            for (; k < end; k++)
                cursor = ime_compose_key(text, cursor, s.keys[k].code, s.keys[k].shift);
            cursor = ime_commit(text, cursor);
            benchmark::DoNotOptimize(text);
            std::memset(text, 0, cursor + 2u);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.keys.size()));
}
BENCHMARK(BM_ime_compose_key)->Unit(benchmark::kMillisecond);

void BM_libhangul_ic_process(benchmark::State& state)
{
    const BenchImeStream& s = bench_ime_stream();
    if (s.keys.empty()) {
        state.SkipWithError("no word list (libhangul-data)");
        return;
    }
    HangulInputContext* hic = hangul_ic_new("2");
    for (auto _ : state) {
        std::size_t k = 0;
        for (std::size_t end : s.ends) {
            for (; k < end; k++) {
                hangul_ic_process(hic, s.ascii[k]);
                benchmark::DoNotOptimize(hangul_ic_get_commit_string(hic));
            }
            benchmark::DoNotOptimize(hangul_ic_flush(hic));
        }
    }
    hangul_ic_delete(hic);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.keys.size()));
}
BENCHMARK(BM_libhangul_ic_process)->Unit(benchmark::kMillisecond);

HF_BENCH_RATIO("compose_vs_libhangul", "BM_libhangul_ic_process", "BM_ime_compose_key");

} // namespace
