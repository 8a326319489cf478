// cp949_index.h - the rank index of the KS X 1001 syllables, derived from
// the bit table by the compiler, and the run reader of the conversions.
// Shared by the character-by-character conversions (cp949.cpp), which are
// the definition, and their fast path over runs of ASCII and the characters
// of KS X 1001 (cp949_runs.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/johab.h"
#include "hangul/ksx1001_table.h"
#include "hangul/utf8.h"

inline constexpr int HAN_KS_PAIRS = 399;        /* initial-medial pairs */
inline constexpr int HAN_KS_SYLLABLES = 2350;   /* in KS X 1001 */
inline constexpr int HAN_EXT_SYLLABLES = 8822;  /* in CP949's extension area */
inline constexpr int HAN_SELECT_STEP = 16;      /* syllables between select samples */

/* han_bits_count:
 *  the 1-bits of a 32-bit word (plain arithmetic, the same on every target).
 */
constexpr std::uint32_t han_bits_count(std::uint32_t v)
{
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    return (v * 0x01010101u) >> 24;
}

/* han_bits_select:
 *  the position of the k-th (from 0) 1-bit of a word that has more than k.
 */
constexpr std::uint32_t han_bits_select(std::uint32_t w, std::uint32_t k)
{
    std::uint32_t base = 0;
    for (;;) {
        const std::uint32_t c = han_bits_count(w & 0xFF);
        if (k < c)
            break;
        k -= c;
        w >>= 8;
        base += 8;
    }
    for (; k > 0; k--)
        w &= w - 1;
    std::uint32_t pos = 0;
    while (!(w & 1)) {
        w >>= 1;
        pos++;
    }
    return base + pos;
}

/* The index, derived from the bit table by the compiler:
 * before[p]: KS X 1001 syllables in the pairs before pair p (400 entries);
 * ks_pair[j]: the pair that holds KS X 1001 syllable 16 j;
 * ext_pair[j]: the pair that holds extension syllable 16 j. */
struct HanKsIndex {
    std::uint16_t before[HAN_KS_PAIRS + 1];
    std::uint16_t ks_pair[(HAN_KS_SYLLABLES + HAN_SELECT_STEP - 1) / HAN_SELECT_STEP];
    std::uint16_t ext_pair[(HAN_EXT_SYLLABLES + HAN_SELECT_STEP - 1) / HAN_SELECT_STEP];
};

constexpr HanKsIndex han_ks_index_build()
{
    HanKsIndex x = {};
    std::uint32_t ks = 0, ext = 0;
    for (int p = 0; p < HAN_KS_PAIRS; p++) {
        x.before[p] = static_cast<std::uint16_t>(ks);
        const std::uint32_t held = han_bits_count(han_ksx1001_syllables[p]);
        for (std::uint32_t n = ks; n < ks + held; n++)
            if (n % HAN_SELECT_STEP == 0)
                x.ks_pair[n / HAN_SELECT_STEP] = static_cast<std::uint16_t>(p);
        for (std::uint32_t n = ext; n < ext + 28 - held; n++)
            if (n % HAN_SELECT_STEP == 0)
                x.ext_pair[n / HAN_SELECT_STEP] = static_cast<std::uint16_t>(p);
        ks += held;
        ext += 28 - held;
    }
    x.before[HAN_KS_PAIRS] = static_cast<std::uint16_t>(ks);
    return x;
}

inline constexpr HanKsIndex han_ks_index = han_ks_index_build();
static_assert(han_ks_index.before[HAN_KS_PAIRS] == HAN_KS_SYLLABLES,
              "the bit table holds the 2350 syllables of KS X 1001");

/* han_pair_code:
 *  the Johab code of the syllable of pair p with final index f.
 */
constexpr JohabCode han_pair_code(std::uint32_t p, std::uint32_t f)
{
    return static_cast<JohabCode>(0x8000 | ((p / 21 + 2) << 10) | (han_medial_value[p % 21 + 1] << 5) |
                                  han_final_value[f]);
}

/* han_ks_select:
 *  the Johab code of KS X 1001 syllable n (0-2349, in Unicode order), found
 *  from the index.
 */
constexpr JohabCode han_ks_select(std::uint32_t n)
{
    std::uint32_t p = han_ks_index.ks_pair[n / HAN_SELECT_STEP];
    while (han_ks_index.before[p + 1] <= n)
        p++;
    return han_pair_code(p, han_bits_select(han_ksx1001_syllables[p], n - han_ks_index.before[p]));
}

/* The codes of the 2350 syllables of KS X 1001 in their order, found once by
 * the compiler with han_ks_select, each as its two bytes in string order:
 * the common syllables are most of a text, and reading one is then a copy. */
struct HanKsCodes {
    std::uint8_t bytes[HAN_KS_SYLLABLES][2];
};

constexpr HanKsCodes han_ks_codes_build()
{
    HanKsCodes x = {};
    for (std::uint32_t n = 0; n < HAN_KS_SYLLABLES; n++) {
        const JohabCode code = han_ks_select(n);
        x.bytes[n][0] = static_cast<std::uint8_t>(code >> 8);
        x.bytes[n][1] = static_cast<std::uint8_t>(code & 0xFF);
    }
    return x;
}

inline constexpr HanKsCodes han_ks_codes = han_ks_codes_build();

/* cp949_runs.cpp */

/* han_ks_decode_runs, han_ks_encode_runs:
 *  convert from in[*i] into out[*o], CP949 or EUC-KR into a mixed string
 *  (decode) or back (encode), for as long as the characters are ASCII or
 *  characters of KS X 1001 (but ㉾) and out has room; by blocks of 64 bytes from
 *  *next_block on (a block that holds anything else moves *next_block past
 *  it), else one character at a time.  They stop before any other
 *  character, and before the last byte, leaving both to the caller's
 *  reading character by character, which gives the same bytes.
 */
void han_ks_decode_runs(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out, std::size_t out_size,
                        std::size_t* i, std::size_t* o, std::size_t* next_block);
void han_ks_encode_runs(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out, std::size_t out_size,
                        std::size_t* i, std::size_t* o, std::size_t* next_block);
