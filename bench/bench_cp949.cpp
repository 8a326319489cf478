// bench_cp949.cpp - CP949 to mixed Johab and back, beside glibc's iconv
// converting the same text between "CP949" and "JOHAB".
//
// The text is about 1 MB of CP949: the 2350 common syllables (those of
// KS X 1001) and ASCII, in a fixed pseudo-random order, in words and lines.
// The mixed text is the same size again with a third of its characters
// hanja and symbols of KS X 1001.  Each iteration converts all of it into
// a buffer made before the loop.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <vector>

#include "bench_ratio.h"
#include "hangul/hangul.h"

namespace {

constexpr std::size_t BENCH_TEXT_BYTES = 1 << 20;

/* bench_ks_text:
 *  a CP949 text: words of one to six characters, now and then an ASCII
 *  word, spaces between, a line break every 60 or so bytes.  With mixed,
 *  a third of the characters of the words are hanja (rows 42-93) and
 *  symbols (the assigned cells of rows 1-12), one symbol to three hanja;
 *  the rest are the common syllables.
 */
std::vector<std::uint8_t> bench_ks_text(bool mixed)
{
    std::vector<std::uint8_t> text;
    std::vector<std::uint16_t> symbols;
    for (std::uint8_t row = 1; row <= 12; row++)
        for (std::uint8_t col = 1; col <= 94; col++) {
            const JohabKind kind = johab_kind(johab_from_ks(row, col));
            if (kind == JOHAB_SYMBOL && !(row == 2 && col == 72)) /* ㉾: not in glibc's CP949 */
                symbols.push_back(static_cast<std::uint16_t>((0xA0 + row) << 8 | (0xA0 + col)));
        }
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::size_t line = 0;
    while (text.size() < BENCH_TEXT_BYTES) {
        const std::size_t start = text.size();
        if (next(5) == 0) {
            for (std::uint32_t k = 0, n = 2 + next(7); k < n; k++)
                text.push_back(static_cast<std::uint8_t>('a' + next(26)));
        } else {
            for (std::uint32_t k = 0, n = 1 + next(6); k < n; k++) {
                const std::uint32_t kind = mixed ? next(12) : 11;
                if (kind < 3) {
                    const std::uint32_t h = next(4888);
                    text.push_back(static_cast<std::uint8_t>(0xCA + h / 94));
                    text.push_back(static_cast<std::uint8_t>(0xA1 + h % 94));
                } else if (kind < 4) {
                    const std::uint16_t b = symbols[next(static_cast<std::uint32_t>(symbols.size()))];
                    text.push_back(static_cast<std::uint8_t>(b >> 8));
                    text.push_back(static_cast<std::uint8_t>(b & 0xFF));
                } else {
                    const std::uint32_t s = next(2350);
                    text.push_back(static_cast<std::uint8_t>(0xB0 + s / 94));
                    text.push_back(static_cast<std::uint8_t>(0xA1 + s % 94));
                }
            }
        }
        line += text.size() - start;
        if (line > 60) {
            text.push_back('\n');
            line = 0;
        } else {
            text.push_back(next(8) == 0 ? '.' : ' ');
        }
    }
    return text;
}

/* bench_cp949_text, bench_mixed_cp949_text:
 *  the two texts, made once.
 */
const std::vector<std::uint8_t>& bench_cp949_text()
{
    static const std::vector<std::uint8_t> text = bench_ks_text(false);
    return text;
}

const std::vector<std::uint8_t>& bench_mixed_cp949_text()
{
    static const std::vector<std::uint8_t> text = bench_ks_text(true);
    return text;
}

/* bench_as_johab:
 *  a CP949 text as a mixed string (empty if the conversion fails).
 */
std::vector<std::uint8_t> bench_as_johab(const std::vector<std::uint8_t>& cp)
{
    std::vector<std::uint8_t> text(cp.size() + 1);
    const HanConvResult r = han_cp949_to_johab(cp.data(), cp.size(), text.data(), text.size(), 0);
    text.resize(r.status == HAN_CONV_OK ? r.length : 0);
    return text;
}

const std::vector<std::uint8_t>& bench_johab_text()
{
    static const std::vector<std::uint8_t> text = bench_as_johab(bench_cp949_text());
    return text;
}

const std::vector<std::uint8_t>& bench_mixed_johab_text()
{
    static const std::vector<std::uint8_t> text = bench_as_johab(bench_mixed_cp949_text());
    return text;
}

void bench_iconv(benchmark::State& state, const char* to, const char* from,
                 const std::vector<std::uint8_t>& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1) || in.empty()) {
        state.SkipWithError("iconv cannot convert between CP949 and JOHAB, or the text is empty");
        return;
    }
    std::vector<char> out(in.size() + 16);
    for (auto _ : state) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* ip = reinterpret_cast<char*>(const_cast<std::uint8_t*>(in.data()));
        char* op = out.data();
        std::size_t il = in.size(), ol = out.size();
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
            state.SkipWithError("iconv refused the text");
            break;
        }
        benchmark::DoNotOptimize(op);
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void bench_han(benchmark::State& state, HanConvResult (*convert)(const std::uint8_t*, std::size_t,
                                                                 std::uint8_t*, std::size_t, std::uint8_t),
               const std::vector<std::uint8_t>& in)
{
    std::vector<std::uint8_t> out(in.size() + 16);
    for (auto _ : state) {
        const HanConvResult r = convert(in.data(), in.size(), out.data(), out.size(), 0);
        if (r.status != HAN_CONV_OK) {
            state.SkipWithError("the conversion refused the text");
            break;
        }
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void BM_iconv_cp949_to_johab(benchmark::State& state)
{
    bench_iconv(state, "JOHAB", "CP949", bench_cp949_text());
}

void BM_han_cp949_to_johab(benchmark::State& state)
{
    bench_han(state, han_cp949_to_johab, bench_cp949_text());
}

void BM_iconv_johab_to_cp949(benchmark::State& state)
{
    bench_iconv(state, "CP949", "JOHAB", bench_johab_text());
}

void BM_han_johab_to_cp949(benchmark::State& state)
{
    bench_han(state, han_johab_to_cp949, bench_johab_text());
}

/* The mixed text: a third hanja and symbols. */
void BM_iconv_mixed_cp949_to_johab(benchmark::State& state)
{
    bench_iconv(state, "JOHAB", "CP949", bench_mixed_cp949_text());
}

void BM_han_mixed_cp949_to_johab(benchmark::State& state)
{
    bench_han(state, han_cp949_to_johab, bench_mixed_cp949_text());
}

void BM_iconv_mixed_johab_to_cp949(benchmark::State& state)
{
    bench_iconv(state, "CP949", "JOHAB", bench_mixed_johab_text());
}

void BM_han_mixed_johab_to_cp949(benchmark::State& state)
{
    bench_han(state, han_johab_to_cp949, bench_mixed_johab_text());
}

} // namespace

BENCHMARK(BM_iconv_cp949_to_johab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_han_cp949_to_johab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_iconv_johab_to_cp949)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_han_johab_to_cp949)->Unit(benchmark::kMicrosecond);
HF_BENCH_RATIO("cp949_to_johab_vs_iconv", "BM_iconv_cp949_to_johab", "BM_han_cp949_to_johab");
HF_BENCH_RATIO("johab_to_cp949_vs_iconv", "BM_iconv_johab_to_cp949", "BM_han_johab_to_cp949");
BENCHMARK(BM_iconv_mixed_cp949_to_johab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_han_mixed_cp949_to_johab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_iconv_mixed_johab_to_cp949)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_han_mixed_johab_to_cp949)->Unit(benchmark::kMicrosecond);
HF_BENCH_RATIO("mixed_cp949_to_johab_vs_iconv", "BM_iconv_mixed_cp949_to_johab", "BM_han_mixed_cp949_to_johab");
HF_BENCH_RATIO("mixed_johab_to_cp949_vs_iconv", "BM_iconv_mixed_johab_to_cp949", "BM_han_mixed_johab_to_cp949");
