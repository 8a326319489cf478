// cp949_runs.cpp - the fast path of the CP949 and EUC-KR conversions: runs
// of ASCII and the characters of KS X 1001 (the 2350 common syllables, the
// jamo, the symbols and the hanja), 64 bytes at a time.  Its plain twin is
// the reading character by character of cp949.cpp, the definition, which
// it leaves every other character to and which gives the same bytes.
#include <bit>
#include <cstring>

#include "hangul/cp949_index.h"

namespace {

/* ---- runs of ASCII and the characters of KS X 1001 ----
 *
 * Most of a Korean text is ASCII and the characters of KS X 1001, and
 * both keep their length and place in either direction (one byte, or two
 * bytes for two).  So 64 bytes at a time: the two-byte codes' first bytes
 * are found from the bytes of 128 or more alone, the block is copied, and
 * each code is written over its place, no code waiting on the one before.
 * A block holding anything else is done again character by character, and
 * the next block is tried 64 bytes later.  Plain integer arithmetic, the
 * same on every target. */

constexpr std::size_t HAN_BLOCK = 64;

/* han_block_leads:
 *  bit k set when byte k of the 64 at p begins a two-byte code, byte 0
 *  being the start of a character: the bytes of 128 or more come in runs,
 *  and a run's codes begin at its first byte and every second one after
 *  (a code whose second byte is below 128 ends its run).
 */
inline std::uint64_t han_block_leads(const std::uint8_t* p)
{
    std::uint64_t high = 0;
    for (int w = 0; w < 8; w++) {
        std::uint64_t v = 0;
        for (int b = 0; b < 8; b++)
            v |= static_cast<std::uint64_t>(p[8 * w + b]) << (8 * b);
        /* bit 7 of byte b to bit b */
        const std::uint64_t tops = (v >> 7) & 0x0101010101010101ull;
        high |= ((tops * 0x0102040810204080ull) >> 56) << (8 * w);
    }
    constexpr std::uint64_t EVEN = 0x5555555555555555ull;
    const std::uint64_t starts = high & ~(high << 1);
    /* Adding a run's first bit carries through the run and clears it. */
    const std::uint64_t even_runs = high & ~(high + (starts & EVEN));
    return (even_runs & EVEN) | (high & ~even_runs & ~EVEN);
}

/* For reading KS X 1001: a lead byte's first cell (row - 1) * 94 and a
 * trail byte's column - 1, each 0x4000 where the byte is not one, so that
 * their sum is a cell's number only when both are. */
struct HanKsPlaces {
    std::uint16_t lead[256];
    std::uint16_t trail[256];
};

constexpr HanKsPlaces han_ks_places_build()
{
    HanKsPlaces x = {};
    for (std::uint32_t b = 0; b < 256; b++) {
        x.lead[b] = static_cast<std::uint16_t>(b >= 0xA1 && b <= 0xFE ? (b - 0xA1) * 94 : 0x4000);
        x.trail[b] = static_cast<std::uint16_t>(b >= 0xA1 && b <= 0xFE ? b - 0xA1 : 0x4000);
    }
    return x;
}

constexpr HanKsPlaces han_ks_places = han_ks_places_build();

constexpr std::uint32_t HAN_KS_CELLS = 94 * 94;

/* The Johab code of every cell of KS X 1001, as its two bytes in string
 * order: the syllables of rows 16-40 by their rank, the jamo of row 4 by
 * their combination codes, the symbols and hanja by their row and column;
 * 0 0 for the cells the fast path leaves to the reading character by
 * character: the unassigned ones, and ㉾, which CP949 lacks and EUC-KR
 * has. */
struct HanKsGrid {
    std::uint8_t bytes[HAN_KS_CELLS + 1][2]; /* and 0 0 past the last cell */
};

constexpr HanKsGrid han_ks_grid_build()
{
    HanKsGrid x = {};
    for (std::uint32_t n = 0; n < HAN_KS_CELLS; n++) {
        const std::uint32_t row = n / 94 + 1, col = n % 94 + 1;
        JohabCode code = 0;
        if (row >= 16 && row <= 40)
            code = static_cast<JohabCode>(han_ks_codes.bytes[(row - 16) * 94 + col - 1][0] << 8 |
                                          han_ks_codes.bytes[(row - 16) * 94 + col - 1][1]);
        else if (row == 4 && col <= 51)
            code = han_compat_jamo[col - 1];
        else if (!(row == 2 && col == 72))
            code = johab_from_ks(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col));
        if (johab_kind(code) == JOHAB_NONE)
            code = 0;
        x.bytes[n][0] = static_cast<std::uint8_t>(code >> 8);
        x.bytes[n][1] = static_cast<std::uint8_t>(code & 0xFF);
    }
    return x;
}

constexpr HanKsGrid han_ks_grid = han_ks_grid_build();

/* han_ks_decode_code:
 *  the two-byte code at p, if it is a cell of KS X 1001 the fast path
 *  takes, as its Johab code into out; 1 when it is one (out is written
 *  either way).
 */
inline std::uint32_t han_ks_decode_code(const std::uint8_t* p, std::uint8_t* out)
{
    const std::uint32_t sum = han_ks_places.lead[p[0]] + han_ks_places.trail[p[1]];
    /* A comparison, not a branch: nothing here depends on the text.  Bytes
     * that are no cell read the entry past the last. */
    const std::uint32_t n = sum < HAN_KS_CELLS ? sum : HAN_KS_CELLS;
    const std::uint8_t* bytes = han_ks_grid.bytes[n];
    std::memcpy(out, bytes, 2);
    /* A Johab code's first byte is 80 or more; the entries of the cells
     * left to the reading character by character are 0. */
    return bytes[0] >> 7;
}

/* For the way back the rank index is kept by pattern: many pairs hold the
 * same finals (399 pairs, 155 words), so each different word of the bit
 * table has one row giving, for every final field value, the rank of that
 * syllable among the pair's KS X 1001 syllables (0xFF when KS X 1001 does
 * not hold it, or the value is no final).  Row 0 holds none.
 *
 * The symbol and hanja area is kept the same way: its codes' first byte
 * and the second's top three bits are a "pair" too, and each such pair
 * with a cell the fast path takes has a block of 32 places of its own
 * after the syllables' ranks, one for each value of the second byte's low
 * five bits, holding the code's CP949 bytes; its pattern row gives those
 * low bits where the code is such a cell (any symbol or hanja but ㉾,
 * which CP949 lacks and EUC-KR has), else 0xFF.  So the way back costs
 * the same for every code, whatever its kind. */

/* han_pattern_count:
 *  the different words of the bit table.
 */
constexpr int han_pattern_count()
{
    int n = 0;
    for (int p = 0; p < HAN_KS_PAIRS; p++) {
        bool seen = false;
        for (int q = 0; q < p && !seen; q++)
            seen = han_ksx1001_syllables[q] == han_ksx1001_syllables[p];
        n += !seen;
    }
    return n;
}

/* han_area_taken:
 *  whether the fast path writes the code in CP949 and EUC-KR alike: a
 *  symbol or hanja, but ㉾.
 */
constexpr bool han_area_taken(JohabCode code)
{
    const JohabKind kind = johab_kind(code);
    return (kind == JOHAB_SYMBOL || kind == JOHAB_HANJA) &&
           !(johab_ks_row(code) == 2 && johab_ks_column(code) == 72);
}

/* The area's pairs: first bytes D9-F9, the second's top three bits. */
constexpr std::uint32_t HAN_AREA_FIRST_PAIR = 0xD9 << 3, HAN_AREA_END_PAIR = 0xFA << 3;
constexpr std::uint32_t HAN_AREA_PAIRS = HAN_AREA_END_PAIR - HAN_AREA_FIRST_PAIR;

/* Each pair of the area as the low bits it takes, bit `low` for the code
 * pair << 5 | low; and how many pairs take any, with how many different
 * patterns. */
struct HanAreaMasks {
    std::uint32_t mask[HAN_AREA_PAIRS];
    int pairs, patterns;
};

constexpr HanAreaMasks han_area_masks_build()
{
    HanAreaMasks m = {};
    for (std::uint32_t p = 0; p < HAN_AREA_PAIRS; p++) {
        for (std::uint32_t low = 0; low < 32; low++)
            if (han_area_taken(static_cast<JohabCode>((HAN_AREA_FIRST_PAIR + p) << 5 | low)))
                m.mask[p] |= 1u << low;
        if (!m.mask[p])
            continue;
        m.pairs++;
        bool seen = false;
        for (std::uint32_t q = 0; q < p && !seen; q++)
            seen = m.mask[q] == m.mask[p];
        m.patterns += !seen;
    }
    return m;
}

constexpr HanAreaMasks han_area_masks = han_area_masks_build();
constexpr int HAN_PATTERNS = han_pattern_count() + han_area_masks.patterns + 1;
constexpr int HAN_PLACES = HAN_KS_SYLLABLES + 32 * han_area_masks.pairs;

/* By the first byte and the second's top three bits (a Johab code's
 * syllable bit, initial and medial, or its pair of the area): the places
 * before that pair's (the KS X 1001 syllables before it, or its block of
 * the area), and where its pattern row starts (row 0 for field values
 * that are no letter, for pairs of the area with no cell taken, and for
 * first bytes below 128).  Then the rows, and the two bytes of each
 * place: the ranks in rows 16-40, then the area's blocks, with room past
 * the last for what a code that is none of them sums to (at most the
 * last block's start + 255), so that its lookup needs no check of its
 * own. */
struct HanJohabIndex {
    std::uint16_t before[2048];
    std::uint16_t row[2048];
    std::uint8_t pattern[HAN_PATTERNS * 32];
    std::uint8_t place[HAN_PLACES + 256][2];
};

constexpr HanJohabIndex han_johab_index_build()
{
    HanJohabIndex x = {};
    for (int f = 0; f < 32; f++)
        x.pattern[f] = 0xFF;
    std::uint32_t words[HAN_PATTERNS] = {};
    int rows = 1;
    for (std::uint32_t k = 1024; k < 2048; k++) {
        const std::uint32_t ci = johab_initial_index[(k >> 5) & 0x1F], vi = johab_medial_index[k & 0x1F];
        if (!ci || !vi)
            continue;
        const std::uint32_t p = (ci - 1) * 21 + (vi - 1), word = han_ksx1001_syllables[p];
        int row = 1;
        while (row < rows && words[row] != word)
            row++;
        if (row == rows) {
            words[rows++] = word;
            for (std::uint32_t fv = 0; fv < 32; fv++) {
                const std::uint32_t fi = johab_final_index[fv];
                const bool held = (fi || fv == 1) && ((word >> fi) & 1);
                x.pattern[32 * row + fv] =
                    static_cast<std::uint8_t>(held ? han_bits_count(word & ((1u << fi) - 1)) : 0xFF);
            }
        }
        x.before[k] = han_ks_index.before[p];
        x.row[k] = static_cast<std::uint16_t>(32 * row);
    }
    for (std::uint32_t r = 0; r < HAN_KS_SYLLABLES; r++) {
        x.place[r][0] = static_cast<std::uint8_t>(0xB0 + r / 94);
        x.place[r][1] = static_cast<std::uint8_t>(0xA1 + r % 94);
    }
    /* The area: a row for each different pattern, a block for each pair. */
    const int syllable_rows = rows;
    std::uint32_t block = HAN_KS_SYLLABLES;
    for (std::uint32_t p = 0; p < HAN_AREA_PAIRS; p++) {
        const std::uint32_t mask = han_area_masks.mask[p], k = HAN_AREA_FIRST_PAIR + p;
        if (!mask)
            continue;
        int row = syllable_rows;
        while (row < rows && words[row] != mask)
            row++;
        if (row == rows) {
            words[rows++] = mask;
            for (std::uint32_t low = 0; low < 32; low++)
                x.pattern[32 * row + low] = static_cast<std::uint8_t>((mask >> low) & 1 ? low : 0xFF);
        }
        x.before[k] = static_cast<std::uint16_t>(block);
        x.row[k] = static_cast<std::uint16_t>(32 * row);
        for (std::uint32_t low = 0; low < 32; low++) {
            const JohabCode code = static_cast<JohabCode>(k << 5 | low);
            if ((mask >> low) & 1) {
                x.place[block + low][0] = static_cast<std::uint8_t>(0xA0 + johab_ks_row(code));
                x.place[block + low][1] = static_cast<std::uint8_t>(0xA0 + johab_ks_column(code));
            }
        }
        block += 32;
    }
    return x;
}

constexpr HanJohabIndex han_johab_index = han_johab_index_build();

/* han_ks_encode_code:
 *  the Johab code at p, if it is a syllable KS X 1001 holds (its rank among
 *  them is its place in rows 16-40) or a symbol or hanja the fast path
 *  takes (its place is in its pair's block), in CP949 into out; 1 when it
 *  is one.
 */
inline std::uint32_t han_ks_encode_code(const std::uint8_t* p, std::uint8_t* out)
{
    const std::uint32_t b0 = p[0], b1 = p[1];
    const std::uint32_t pair = (b0 << 3) | (b1 >> 5);
    const std::uint32_t within = han_johab_index.pattern[han_johab_index.row[pair] + (b1 & 0x1F)];
    std::memcpy(out, han_johab_index.place[han_johab_index.before[pair] + within], 2);
    return within != 0xFF;
}

/* han_ks_char:
 *  one character at p through a code step: ASCII copied, else the code;
 *  both bytes of out always written.  The length, 1 or 2; 0 when it is
 *  neither ASCII nor a code the step takes.
 */
template <typename Code>
inline std::uint32_t han_ks_char(const std::uint8_t* p, std::uint8_t* out, Code code)
{
    const std::uint32_t b0 = p[0];
    const std::uint32_t ascii = b0 < 0x80;
    std::uint8_t two[2];
    const std::uint32_t taken = code(p, two);
    out[0] = ascii ? static_cast<std::uint8_t>(b0) : two[0];
    out[1] = two[1];
    return (ascii | taken) ? 2 - ascii : 0;
}

/* han_ks_block:
 *  64 bytes at in (a character starting at byte 0) into out, each two-byte
 *  code through code: true, and *advance (63 when a code begins at byte
 *  63, so that the next block starts with it), when code takes them all.
 */
template <typename Code>
inline bool han_ks_block(const std::uint8_t* in, std::uint8_t* out, std::size_t* advance, Code code)
{
    std::uint64_t leads = han_block_leads(in);
    std::size_t limit = HAN_BLOCK;
    if (leads >> 63) {
        leads &= ~(1ull << 63);
        limit = HAN_BLOCK - 1;
    }
    /* The block is made in a buffer of its own and written out whole (all
     * 64 bytes: a code at byte 63 is written again by the next block), so
     * no read of the input waits on a write of the output. */
    std::uint8_t block[HAN_BLOCK + 1];
    std::memcpy(block, in, HAN_BLOCK);
    std::uint32_t taken = 1;
    for (std::uint64_t m = leads; m; m &= m - 1) {
        const unsigned k = static_cast<unsigned>(std::countr_zero(m));
        taken &= code(in + k, block + k);
    }
    std::memcpy(out, block, HAN_BLOCK);
    *advance = limit;
    return taken;
}

/* han_ks_runs:
 *  converts from in[*i] into out[*o] for as long as the characters are
 *  ASCII or codes that code takes and there is room: by blocks from
 *  *next_block on, else one character at a time.  Stops before any other
 *  character, and before the last byte.
 */
template <typename Code>
inline void han_ks_runs(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out, std::size_t out_size,
                        std::size_t* pi, std::size_t* po, std::size_t* next_block, Code code)
{
    std::size_t i = *pi, o = *po;
    for (;;) {
        const bool blocks = i >= *next_block;
        while (i + HAN_BLOCK + 1 <= in_len && o + HAN_BLOCK + 1 <= out_size && i >= *next_block) {
            std::size_t advance = 0;
            if (!han_ks_block(in + i, out + o, &advance, code)) {
                *next_block = i + HAN_BLOCK;
                break;
            }
            i += advance;
            o += advance;
        }
        bool stopped = false;
        while (i + 1 < in_len && o + 3 <= out_size) {
            if (i >= *next_block && i + HAN_BLOCK + 1 <= in_len && o + HAN_BLOCK + 1 <= out_size)
                break;
            const std::uint32_t n = han_ks_char(in + i, out + o, code);
            if (n == 0) {
                stopped = true;
                break;
            }
            i += n;
            o += n;
        }
        if (stopped || !(i + 1 < in_len && o + 3 <= out_size) || (!blocks && i < *next_block))
            break;
    }
    *pi = i;
    *po = o;
}

} // namespace

/* han_ks_decode_runs:
 *  the runs of CP949 or EUC-KR read into a mixed string.
 */
void han_ks_decode_runs(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out, std::size_t out_size,
                        std::size_t* i, std::size_t* o, std::size_t* next_block)
{
    han_ks_runs(in, in_len, out, out_size, i, o, next_block, han_ks_decode_code);
}

/* han_ks_encode_runs:
 *  the runs of a mixed string written in CP949 or EUC-KR.
 */
void han_ks_encode_runs(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out, std::size_t out_size,
                        std::size_t* i, std::size_t* o, std::size_t* next_block)
{
    han_ks_runs(in, in_len, out, out_size, i, o, next_block, han_ks_encode_code);
}
