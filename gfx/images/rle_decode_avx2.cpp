// rle_decode_avx2.cpp - the row decoder's AVX2 forms, used where the
// processor has AVX2 (with BMI2 and POPCNT): byte shuffles that take the
// runs of one out of a 64-byte block, and a colour map of 32 values at
// once.  Their plain twins are the row decoder's item loop and pair map
// (rle_decode.cpp), which give the same bytes.  The functions are compiled
// for AVX2 by their own attribute; where the compiler does not target SSE2
// this file holds nothing (gfx_vector.h).
#if defined(__SSE2__)

#include <immintrin.h>

#include <bit>
#include <cstring>

#include "gfx/images/rle_decode.h"

namespace {

/* The colour map for 32 values at once with AVX2 byte shuffles, which look
 * up 16 entries by an index's low four bits, or give 0 when its top bit is
 * set.  Adding 0x70 - 16k with unsigned saturation to a value v below 128
 * keeps its low bits and leaves the top bit clear exactly when v < 16k + 16,
 * so shuffle k sees the values of the rows 0..k of 16 entries.  Its table
 * holds rows k and k + 1 exclusive-ored together (row 7 alone), and the
 * results of the eight shuffles exclusive-ored give v's entry.  The values
 * from 128 up go the same way with their top bit flipped.  Each table is
 * stored twice, once for each 128-bit half of a register. */
alignas(32) std::uint8_t img_rle_nibble_map[16][32];

ImgRleBuiltFrom img_rle_nibble_map_of;

} // namespace

/* img_rle_nibble_map_make:
 *  fills the nibble tables from a colour map, unless they hold it already.
 */
void img_rle_nibble_map_make(const std::uint8_t* map)
{
    if (!img_rle_stale(&img_rle_nibble_map_of, map))
        return;
    for (int half = 0; half < 2; half++)
        for (int k = 0; k < 8; k++)
            for (int l = 0; l < 16; l++) {
                const int row = half * 8 + k;
                std::uint8_t v = map[row * 16 + l];
                if (k < 7)
                    v = static_cast<std::uint8_t>(v ^ map[(row + 1) * 16 + l]);
                img_rle_nibble_map[row][l] = img_rle_nibble_map[row][16 + l] = v;
            }
}

/* img_rle_map_avx2:
 *  n values at src through the nibble tables to dst, 32 at a time; the last
 *  n % 32 are left to the caller.  With `transparent`, a value 0 leaves its
 *  dst byte as it was.
 */
__attribute__((target("avx2"))) std::size_t img_rle_map_avx2(const std::uint8_t* src, std::uint8_t* dst,
                                                             std::size_t n, bool transparent)
{
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const auto* tables = reinterpret_cast<const __m256i*>(img_rle_nibble_map);
    /* shuffle k of both halves: written out, so that the biases are
     * constants and the two halves' results are two independent chains */
#define HF_RLE_NIBBLE_STEP(k)                                                                                \
    do {                                                                                                     \
        const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x70 - 16 * (k)));                           \
        low = _mm256_xor_si256(low, _mm256_shuffle_epi8(_mm256_load_si256(tables + (k)),                     \
                                                        _mm256_adds_epu8(v, bias)));                         \
        high = _mm256_xor_si256(high, _mm256_shuffle_epi8(_mm256_load_si256(tables + 8 + (k)),               \
                                                          _mm256_adds_epu8(v_high, bias)));                  \
    } while (0)
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i v_high = _mm256_xor_si256(v, flip);
        __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
        HF_RLE_NIBBLE_STEP(0);
        HF_RLE_NIBBLE_STEP(1);
        HF_RLE_NIBBLE_STEP(2);
        HF_RLE_NIBBLE_STEP(3);
        HF_RLE_NIBBLE_STEP(4);
        HF_RLE_NIBBLE_STEP(5);
        HF_RLE_NIBBLE_STEP(6);
        HF_RLE_NIBBLE_STEP(7);
        __m256i out = _mm256_xor_si256(low, high);
        if (transparent) {
            const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            out = _mm256_blendv_epi8(out, old, _mm256_cmpeq_epi8(v, _mm256_setzero_si256()));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
#undef HF_RLE_NIBBLE_STEP
    return i;
}

/* img_rle_has_avx2:
 *  whether the processor (and the system, for the registers' state) offers
 *  AVX2, and BMI2 and POPCNT with it.
 */
bool img_rle_has_avx2()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
                            __builtin_cpu_supports("popcnt");
    return has;
}

namespace {

/* For each set m of header bytes among eight, the byte shuffle that keeps
 * the others in order: entry j is the position of the j-th byte kept, 0x80
 * (giving 0) past the last. */
struct ImgRleKeep {
    std::uint64_t pattern[256];
};

constexpr ImgRleKeep img_rle_keep_make()
{
    ImgRleKeep keep{};
    for (int m = 0; m < 256; m++) {
        std::uint64_t pattern = 0x8080808080808080ull;
        int kept = 0;
        for (int j = 0; j < 8; j++)
            if (!(m >> j & 1)) {
                pattern &= ~(0xFFull << (8 * kept));
                pattern |= static_cast<std::uint64_t>(j) << (8 * kept);
                kept++;
            }
        keep.pattern[m] = pattern;
    }
    return keep;
}

constexpr ImgRleKeep img_rle_keep = img_rle_keep_make();

} // namespace

/* img_rle_block_avx2:
 *  the items of a 64-byte block s whose true headers are `headers`, decoded
 *  to *out, as long as the row (ending at row_end) surely goes on past
 *  them.  Most headers of a dithered picture are runs of one, there only to
 *  carry a value with both top bits set; for those the output is the block
 *  with the header bytes taken out, which byte shuffles do eight input
 *  bytes at a time, whatever the headers' places.  Runs of any other length
 *  (and a header at byte 63, whose value is past the block) are filled one
 *  by one between such stretches.  Returns where the next item starts: 64
 *  or 65 when the block is done, else the first item left to the caller,
 *  which the row's end might fall into.
 */
__attribute__((target("avx2,bmi2,popcnt"))) std::ptrdiff_t img_rle_block_avx2(const std::uint8_t* s,
                                                                              std::uint64_t* headers_p,
                                                                              std::uint8_t** out_p,
                                                                              const std::uint8_t* row_end)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
    /* the bytes that look like headers, and of those the true ones */
    const __m256i top = _mm256_set1_epi8(static_cast<char>(0xC0));
    const std::uint64_t looks =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(a, top), top))) |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(b, top), top))))
            << 32;
    const std::uint64_t headers = img_rle_headers_true(looks);
    *headers_p = headers;
    /* the headers whose count is not 1 */
    const __m256i low6 = _mm256_set1_epi8(0x3F), one = _mm256_set1_epi8(1);
    const std::uint64_t ones =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(a, low6), one))) |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(b, low6), one))))
            << 32;
    std::uint64_t special = (headers & ~ones) | (headers & 1ull << 63);

    std::uint8_t* out = *out_p;
    std::ptrdiff_t at = 0;
    while (at < 64) {
        const std::ptrdiff_t next = special ? std::countr_zero(special) : 64;
        const std::ptrdiff_t len = next - at;
        /* the stretch [at, next) gives at most len bytes */
        if (len >= row_end - out)
            break;
        /* eight windows of eight, whatever the stretch's length: the bytes
         * past its end are written over by what follows */
        const std::uint64_t m = headers >> at;
        const std::uint8_t* from = s + at;
        std::uint8_t* to = out;
#define HF_RLE_WINDOW(j)                                                                                    \
    do {                                                                                                    \
        const unsigned k = static_cast<unsigned>(m >> (8 * (j))) & 0xFF;                                    \
        const __m128i window = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 8 * (j)));           \
        const __m128i pattern = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(img_rle_keep.pattern + k)); \
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(window, pattern));                \
        to += 8 - _mm_popcnt_u32(k);                                                                        \
    } while (0)
        HF_RLE_WINDOW(0);
        HF_RLE_WINDOW(1);
        HF_RLE_WINDOW(2);
        HF_RLE_WINDOW(3);
        HF_RLE_WINDOW(4);
        HF_RLE_WINDOW(5);
        HF_RLE_WINDOW(6);
        HF_RLE_WINDOW(7);
#undef HF_RLE_WINDOW
        out += len - static_cast<std::ptrdiff_t>(_mm_popcnt_u64(_bzhi_u64(m, static_cast<unsigned>(len))));
        if (!special) {
            at = 64;
            break;
        }
        /* the run at next */
        const std::ptrdiff_t n = s[next] & 0x3F;
        at = next;
        if (n >= row_end - out)
            break;
        const std::uint64_t fill = 0x0101010101010101ull * s[next + 1];
        std::memcpy(out, &fill, 8);
        for (std::ptrdiff_t j = 8; j < n; j += 8)
            std::memcpy(out + j, &fill, 8);
        out += n;
        at = next + 2;
        special &= special - 1;
    }
    *out_p = out;
    return at;
}
#endif
