// cp949.cpp - CP949, EUC-KR and Johab files to mixed strings and back.
//
// CP949 byte layout:
//   00-7F            ASCII
//   81-A0 + 41-5A, 61-7A, 81-FE   extension syllables (178 a lead byte)
//   A1-C6 + 41-5A, 61-7A, 81-A0   extension syllables (84 a lead byte; C6
//                                 only up to C6 52): 8822 in all
//   A1-FE + A1-FE    KS X 1001, row = lead - A0, column = trail - A0:
//                    rows 1-12 symbols (row 4 the jamo), 16-40 the 2350
//                    syllables, 42-93 hanja; 13-15, 41, 94 and the cells
//                    the symbol table leaves out are unassigned (and in
//                    CP949 the few cells of han_cp949_lacks)
// EUC-KR is the KS X 1001 part alone.
//
// Johab's symbol and hanja area: lead D9-DE for rows 1-12 and E0-F9 for
// rows 42-93, two rows a lead byte; trail 31-7E, 91-A0 for the odd row's 94
// columns, A1-FE for the even row's.
#include "hangul/cp949.h"

#include <bit>
#include <cstring>

#include "hangul/ksx1001_table.h"

namespace {

/* ---- the rank index ---- */

constexpr int HAN_KS_PAIRS = 399;        /* initial-medial pairs */
constexpr int HAN_KS_SYLLABLES = 2350;   /* in KS X 1001 */
constexpr int HAN_EXT_SYLLABLES = 8822;  /* in CP949's extension area */
constexpr int HAN_SELECT_STEP = 16;      /* syllables between select samples */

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

constexpr HanKsIndex han_ks_index = han_ks_index_build();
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

constexpr HanKsCodes han_ks_codes = han_ks_codes_build();

/* han_ks_syllable_code:
 *  the Johab code of KS X 1001 syllable n (0-2349).
 */
inline JohabCode han_ks_syllable_code(std::uint32_t n)
{
    return static_cast<JohabCode>(han_ks_codes.bytes[n][0] << 8 | han_ks_codes.bytes[n][1]);
}

/* han_ext_syllable_code:
 *  the Johab code of extension syllable m (0-8821, in Unicode order).
 */
inline JohabCode han_ext_syllable_code(std::uint32_t m)
{
    std::uint32_t p = han_ks_index.ext_pair[m / HAN_SELECT_STEP];
    while ((p + 1) * 28 - han_ks_index.before[p + 1] <= m)
        p++;
    return han_pair_code(
        p, han_bits_select(~han_ksx1001_syllables[p] & 0x0FFFFFFF, m - (p * 28 - han_ks_index.before[p])));
}

/* han_ks_symbol_assigned:
 *  whether KS X 1001 assigns the cell of symbol row 1-12, column 1-94.
 */
inline bool han_ks_symbol_assigned(std::uint32_t row, std::uint32_t col)
{
    const std::uint32_t c = col - 1;
    return (han_ksx1001_symbols[row - 1][c / 32] >> (c % 32)) & 1;
}

/* han_cp949_lacks_cell:
 *  whether the symbol cell is one of the few EUC-KR has and CP949 not.
 */
inline bool han_cp949_lacks_cell(std::uint16_t bytes)
{
    for (std::uint16_t lacked : han_cp949_lacks)
        if (lacked == bytes)
            return true;
    return false;
}

/* ---- reading one character ---- */

enum HanReadKind : std::uint8_t {
    HAN_READ_TEXT,    /* ASCII or a Johab code, in code */
    HAN_READ_NO_FORM, /* a character with no Johab form */
    HAN_READ_BAD,     /* no code */
    HAN_READ_CUT,     /* a lead byte at the end */
};

struct HanRead {
    HanReadKind kind;
    std::uint8_t length; /* bytes read */
    std::uint32_t code;  /* ASCII byte or Johab code; the input bytes (or code point) otherwise */
};

/* han_ext_trail:
 *  the place of an extension-area trail byte in its lead byte's run
 *  (41-5A, 61-7A, 81-FE), or -1.
 */
inline int han_ext_trail(std::uint8_t t)
{
    if (t >= 0x41 && t <= 0x5A)
        return t - 0x41;
    if (t >= 0x61 && t <= 0x7A)
        return t - 0x61 + 26;
    if (t >= 0x81 && t <= 0xFE)
        return t - 0x81 + 52;
    return -1;
}

/* han_cp949_read:
 *  the character at in[i] of CP949 (ks_only: EUC-KR), i < len.
 */
inline HanRead han_cp949_read(const std::uint8_t* in, std::size_t len, std::size_t i, bool ks_only)
{
    const std::uint8_t l = in[i];
    if (l < 0x80)
        return HanRead{HAN_READ_TEXT, 1, l};
    if (l == 0x80 || l == 0xFF || (ks_only && l < 0xA1))
        return HanRead{HAN_READ_BAD, 1, l};
    if (i + 1 >= len)
        return HanRead{HAN_READ_CUT, 1, l};
    const std::uint8_t t = in[i + 1];
    const std::uint16_t bytes = static_cast<std::uint16_t>(l << 8 | t);
    if (l >= 0xA1 && t >= 0xA1 && t != 0xFF) {
        const std::uint32_t row = l - 0xA0, col = t - 0xA0;
        if (row >= 16 && row <= 40)
            return HanRead{HAN_READ_TEXT, 2, han_ks_syllable_code((row - 16) * 94 + col - 1)};
        if (row == 4 && col <= 51)
            return HanRead{HAN_READ_TEXT, 2, han_compat_jamo[col - 1]};
        if ((row <= 12 && han_ks_symbol_assigned(row, col) && (ks_only || !han_cp949_lacks_cell(bytes))) ||
            (row >= 42 && row <= 93))
            return HanRead{HAN_READ_NO_FORM, 2, bytes};
        return HanRead{HAN_READ_BAD, 2, bytes};
    }
    const int place = han_ext_trail(t);
    if (ks_only || place < 0 || l > 0xC6 || (l >= 0xA1 && place >= 84))
        return HanRead{HAN_READ_BAD, static_cast<std::uint8_t>(t >= 0x41 ? 2 : 1), bytes};
    const std::uint32_t m = l <= 0xA0 ? (l - 0x81) * 178 + place : 32 * 178 + (l - 0xA1) * 84 + place;
    if (m >= HAN_EXT_SYLLABLES)
        return HanRead{HAN_READ_BAD, 2, bytes};
    return HanRead{HAN_READ_TEXT, 2, han_ext_syllable_code(m)};
}

/* han_johab_read_char:
 *  the character at in[i] of Johab, i < len.
 */
inline HanRead han_johab_read_char(const std::uint8_t* in, std::size_t len, std::size_t i)
{
    const std::uint8_t l = in[i];
    if (l < 0x80)
        return HanRead{HAN_READ_TEXT, 1, l};
    if (i + 1 >= len)
        return HanRead{HAN_READ_CUT, 1, l};
    const std::uint8_t t = in[i + 1];
    const std::uint16_t code = static_cast<std::uint16_t>(l << 8 | t);
    if (l >= 0x84 && l <= 0xD3)
        return HanRead{han_unicode_from_johab(code) ? HAN_READ_TEXT : HAN_READ_BAD, 2, code};
    const bool symbols = l >= 0xD9 && l <= 0xDE, hanja = l >= 0xE0 && l <= 0xF9;
    const bool trail = (t >= 0x31 && t <= 0x7E) || (t >= 0x91 && t <= 0xFE);
    if ((symbols || hanja) && trail) {
        const std::uint32_t row = (l - (symbols ? 0xD9 : 0xE0)) * 2 + (symbols ? 1 : 42) + (t >= 0xA1);
        const std::uint32_t col = t >= 0xA1 ? t - 0xA0 : t <= 0x7E ? t - 0x30 : t - 0x91 + 79;
        /* Row 4's jamo are written as combination codes, never here. */
        if (hanja || (han_ks_symbol_assigned(row, col) && !(row == 4 && col <= 51)))
            return HanRead{HAN_READ_NO_FORM, 2, code};
    }
    return HanRead{HAN_READ_BAD, static_cast<std::uint8_t>(t >= 0x31 ? 2 : 1), code};
}

/* ---- conversion loops ---- */

/* han_conv_stop:
 *  ends a conversion at a fault, keeping what was written terminated.
 */
HanConvResult han_conv_stop(HanConvStatus status, std::size_t offset, std::uint32_t value,
                            std::size_t length, std::size_t marked, std::uint8_t* out,
                            std::size_t out_size)
{
    if (out_size > 0)
        out[length < out_size ? length : out_size - 1] = 0;
    return HanConvResult{status, length, offset, value, marked};
}

/* ---- runs of ASCII and common syllables ----
 *
 * Most of a Korean text is ASCII and the 2350 syllables of KS X 1001, and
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

/* For reading rows 16-40: a lead byte's first syllable (row - 16) * 94 and
 * a trail byte's column - 1, each 0x4000 where the byte is not one, so that
 * their sum is a syllable's number only when both are. */
struct HanKsPlaces {
    std::uint16_t lead[256];
    std::uint16_t trail[256];
};

constexpr HanKsPlaces han_ks_places_build()
{
    HanKsPlaces x = {};
    for (std::uint32_t b = 0; b < 256; b++) {
        x.lead[b] = static_cast<std::uint16_t>(b >= 0xB0 && b <= 0xC8 ? (b - 0xB0) * 94 : 0x4000);
        x.trail[b] = static_cast<std::uint16_t>(b >= 0xA1 && b <= 0xFE ? b - 0xA1 : 0x4000);
    }
    return x;
}

constexpr HanKsPlaces han_ks_places = han_ks_places_build();

/* han_ks_decode_code:
 *  the two-byte code at p, if it is a syllable of rows 16-40, as its Johab
 *  code into out; 1 when it is one (out is written either way).
 */
inline std::uint32_t han_ks_decode_code(const std::uint8_t* p, std::uint8_t* out)
{
    const std::uint32_t n = han_ks_places.lead[p[0]] + han_ks_places.trail[p[1]];
    /* A comparison, not a branch: nothing here depends on the text. */
    const std::uint32_t syllable = n < HAN_KS_SYLLABLES;
    std::memcpy(out, han_ks_codes.bytes[n & (0u - syllable)], 2);
    return syllable;
}

/* For the way back the rank index is kept by pattern: many pairs hold the
 * same finals (399 pairs, 155 words), so each different word of the bit
 * table has one row giving, for every final field value, the rank of that
 * syllable among the pair's KS X 1001 syllables (0xFF when KS X 1001 does
 * not hold it, or the value is no final).  Row 0 holds none. */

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

constexpr int HAN_PATTERNS = han_pattern_count() + 1;

/* By the first byte and the second's top three bits (a Johab code's
 * syllable bit, initial and medial): the KS X 1001 syllables before that
 * pair, and where its pattern row starts (row 0 for field values that are
 * no letter, and for first bytes below 128).  Then the rows, and the two bytes of each
 * rank in rows 16-40, with room past the last for what a code that is no
 * KS X 1001 syllable sums to (at most 2350 + 255), so that its lookup needs
 * no check of its own. */
struct HanJohabIndex {
    std::uint16_t before[2048];
    std::uint16_t row[2048];
    std::uint8_t pattern[HAN_PATTERNS * 32];
    std::uint8_t place[HAN_KS_SYLLABLES + 256][2];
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
    return x;
}

constexpr HanJohabIndex han_johab_index = han_johab_index_build();

/* han_ks_encode_code:
 *  the Johab code at p, if it is a syllable KS X 1001 holds, in CP949 into
 *  out (its rank among them is its place in rows 16-40); 1 when it is one.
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

/* han_read_to_johab:
 *  the loop of every conversion into a mixed string, over a reader; with
 *  KS_RUNS, runs of ASCII and common syllables are read by han_ks_runs.
 */
template <bool KS_RUNS, typename Reader>
HanConvResult han_read_to_johab(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                                std::size_t out_size, std::uint8_t flags, Reader read)
{
    std::size_t i = 0, o = 0, marked = 0, next_block = 0;
    while (i < in_len) {
        if constexpr (KS_RUNS) {
            han_ks_runs(in, in_len, out, out_size, &i, &o, &next_block, han_ks_decode_code);
            if (i >= in_len)
                break;
        }
        const HanRead r = read(in, in_len, i);
        if (r.kind == HAN_READ_TEXT) {
            if (r.code < 0x80) {
                if (o + 1 >= out_size)
                    return han_conv_stop(HAN_CONV_NO_ROOM, i, r.code, o, marked, out, out_size);
                out[o++] = static_cast<std::uint8_t>(r.code);
            } else {
                if (o + 2 >= out_size)
                    return han_conv_stop(HAN_CONV_NO_ROOM, i, r.code, o, marked, out, out_size);
                out[o++] = static_cast<std::uint8_t>(r.code >> 8);
                out[o++] = static_cast<std::uint8_t>(r.code & 0xFF);
            }
        } else if (r.kind == HAN_READ_NO_FORM && (flags & HAN_CONV_FLAG_MARK)) {
            if (o + 1 >= out_size)
                return han_conv_stop(HAN_CONV_NO_ROOM, i, r.code, o, marked, out, out_size);
            out[o++] = HAN_CONV_MARK_CHAR;
            marked++;
        } else {
            const HanConvStatus status = r.kind == HAN_READ_NO_FORM ? HAN_CONV_NO_JOHAB_CODE
                                         : r.kind == HAN_READ_CUT   ? HAN_CONV_CUT_CODE
                                                                    : HAN_CONV_BAD_CODE;
            return han_conv_stop(status, i, r.code, o, marked, out, out_size);
        }
        i += r.length;
    }
    if (out_size == 0)
        return HanConvResult{HAN_CONV_NO_ROOM, 0, i, 0, marked};
    out[o] = 0;
    return HanConvResult{HAN_CONV_OK, o, 0, 0, marked};
}

/* han_johab_to_ks:
 *  the loop of the conversions out of a mixed string.
 */
HanConvResult han_johab_to_ks(const std::uint8_t* text, std::size_t text_len, std::uint8_t* out,
                              std::size_t out_size, std::uint8_t flags, bool ks_only)
{
    std::size_t i = 0, o = 0, marked = 0, next_block = 0;
    while (i < text_len) {
        han_ks_runs(text, text_len, out, out_size, &i, &o, &next_block, han_ks_encode_code);
        if (i >= text_len)
            break;
        const std::uint8_t b = text[i];
        if (b < 0x80) {
            if (o + 1 >= out_size)
                return han_conv_stop(HAN_CONV_NO_ROOM, i, b, o, marked, out, out_size);
            out[o++] = b;
            i++;
            continue;
        }
        if (i + 1 >= text_len || text[i + 1] == 0)
            return han_conv_stop(HAN_CONV_CUT_CODE, i, b, o, marked, out, out_size);
        const JohabCode code = static_cast<JohabCode>(b << 8 | text[i + 1]);
        const std::uint8_t ci = johab_initial_index[johab_initial(code)];
        const std::uint8_t vi = johab_medial_index[johab_medial(code)];
        const std::uint8_t fv = johab_final(code), fi = johab_final_index[fv];
        std::uint8_t lead = 0, trail = 0;
        if (ci && vi && (fi || fv == 1)) {
            /* A syllable: its rank among the syllables KS X 1001 holds. */
            const std::uint32_t p = (ci - 1) * 21u + (vi - 1u);
            const std::uint32_t word = han_ksx1001_syllables[p];
            const std::uint32_t rank = han_ks_index.before[p] + han_bits_count(word & ((1u << fi) - 1));
            if ((word >> fi) & 1) {
                lead = static_cast<std::uint8_t>(0xB0 + rank / 94);
                trail = static_cast<std::uint8_t>(0xA1 + rank % 94);
            } else if (!ks_only) {
                const std::uint32_t m = p * 28 + fi - rank;
                std::uint32_t place;
                if (m < 32 * 178) {
                    lead = static_cast<std::uint8_t>(0x81 + m / 178);
                    place = m % 178;
                } else {
                    lead = static_cast<std::uint8_t>(0xA1 + (m - 32 * 178) / 84);
                    place = (m - 32 * 178) % 84;
                }
                trail = static_cast<std::uint8_t>(place < 26 ? 0x41 + place
                                                  : place < 52 ? 0x61 + place - 26
                                                               : 0x81 + place - 52);
            }
        } else {
            const char32_t c = han_unicode_from_johab(code);
            if (c == 0)
                return han_conv_stop(HAN_CONV_NO_UNICODE, i, code, o, marked, out, out_size);
            /* Every other character is a compatibility jamo, row 4. */
            lead = 0xA4;
            trail = static_cast<std::uint8_t>(0xA1 + (c - 0x3131));
        }
        if (lead == 0) {
            if (!(flags & HAN_CONV_FLAG_MARK))
                return han_conv_stop(HAN_CONV_NO_KSX1001, i, code, o, marked, out, out_size);
            if (o + 1 >= out_size)
                return han_conv_stop(HAN_CONV_NO_ROOM, i, code, o, marked, out, out_size);
            out[o++] = HAN_CONV_MARK_CHAR;
            marked++;
        } else {
            if (o + 2 >= out_size)
                return han_conv_stop(HAN_CONV_NO_ROOM, i, code, o, marked, out, out_size);
            out[o++] = lead;
            out[o++] = trail;
        }
        i += 2;
    }
    if (out_size == 0)
        return HanConvResult{HAN_CONV_NO_ROOM, 0, i, 0, marked};
    out[o] = 0;
    return HanConvResult{HAN_CONV_OK, o, 0, 0, marked};
}

} // namespace

/* han_cp949_to_johab, han_euckr_to_johab:
 *  CP949 (or its KS X 1001 part) read character by character.
 */
HanConvResult han_cp949_to_johab(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                                 std::size_t out_size, std::uint8_t flags)
{
    return han_read_to_johab<true>(in, in_len, out, out_size, flags,
                             [](const std::uint8_t* s, std::size_t n, std::size_t i) {
                                 return han_cp949_read(s, n, i, false);
                             });
}

HanConvResult han_euckr_to_johab(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                                 std::size_t out_size, std::uint8_t flags)
{
    return han_read_to_johab<true>(in, in_len, out, out_size, flags,
                             [](const std::uint8_t* s, std::size_t n, std::size_t i) {
                                 return han_cp949_read(s, n, i, true);
                             });
}

/* han_johab_import:
 *  a Johab file checked code by code.
 */
HanConvResult han_johab_import(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                               std::size_t out_size, std::uint8_t flags)
{
    return han_read_to_johab<false>(in, in_len, out, out_size, flags, han_johab_read_char);
}

/* han_johab_to_cp949, han_johab_to_euckr:
 *  a mixed string written in CP949 or EUC-KR.
 */
HanConvResult han_johab_to_cp949(const std::uint8_t* text, std::size_t text_len, std::uint8_t* out,
                                 std::size_t out_size, std::uint8_t flags)
{
    return han_johab_to_ks(text, text_len, out, out_size, flags, false);
}

HanConvResult han_johab_to_euckr(const std::uint8_t* text, std::size_t text_len, std::uint8_t* out,
                                 std::size_t out_size, std::uint8_t flags)
{
    return han_johab_to_ks(text, text_len, out, out_size, flags, true);
}

/* ---- guessing ---- */

namespace {

/* How far a text reads in a code before an error, and the syllables up to
 * there. */
struct HanReadCount {
    std::size_t read;
    std::size_t syllables;
    bool clean;
};

template <typename Reader>
HanReadCount han_read_count(const std::uint8_t* in, std::size_t in_len, Reader read)
{
    HanReadCount c = {0, 0, true};
    while (c.read < in_len) {
        const HanRead r = read(in, in_len, c.read);
        if (r.kind == HAN_READ_BAD || r.kind == HAN_READ_CUT) {
            c.clean = false;
            break;
        }
        if (r.kind == HAN_READ_TEXT && han_unicode_from_johab(r.code) >= 0xAC00)
            c.syllables++;
        c.read += r.length;
    }
    return c;
}

/* han_utf8_at:
 *  han_utf8_next on in[i] of a text that is not 0-terminated: the last
 *  bytes are read through a padded copy.
 */
std::size_t han_utf8_at(const std::uint8_t* in, std::size_t in_len, std::size_t i, char32_t* c)
{
    if (in_len - i >= 4)
        return han_utf8_next(in + i, c);
    unsigned char tail[5] = {};
    for (std::size_t k = 0; k < in_len - i; k++)
        tail[k] = in[i + k];
    if (tail[0] == 0) { /* a 0 byte in the text is ASCII 0 */
        *c = 0;
        return 1;
    }
    return han_utf8_next(tail, c);
}

/* han_utf8_read:
 *  the character at in[i] of UTF-8, for the conversion loop.
 */
HanRead han_utf8_read(const std::uint8_t* in, std::size_t in_len, std::size_t i)
{
    char32_t c = 0;
    const std::size_t n = in[i] == 0 ? 1 : han_utf8_at(in, in_len, i, &c);
    if (n == 0)
        return HanRead{HAN_READ_BAD, 1, in[i]};
    if (c < 0x80)
        return HanRead{HAN_READ_TEXT, 1, c};
    const JohabCode code = han_johab_from_unicode(c);
    if (code == 0)
        return HanRead{HAN_READ_NO_FORM, static_cast<std::uint8_t>(n), c};
    return HanRead{HAN_READ_TEXT, static_cast<std::uint8_t>(n), code};
}

} // namespace

const char* han_code_name(HanCode code)
{
    switch (code) {
    case HAN_CODE_UTF8:
        return "UTF-8";
    case HAN_CODE_CP949:
        return "CP949";
    case HAN_CODE_EUCKR:
        return "EUC-KR";
    case HAN_CODE_JOHAB:
        return "JOHAB";
    }
    return "?";
}

/* han_code_guess:
 *  valid UTF-8 first; then the reading of CP949 and Johab compared.
 */
HanCode han_code_guess(const std::uint8_t* in, std::size_t in_len)
{
    std::size_t i = 0;
    while (i < in_len) {
        char32_t c = 0;
        const std::size_t n = in[i] == 0 ? 1 : han_utf8_at(in, in_len, i, &c);
        if (n == 0)
            break;
        i += n;
    }
    if (i >= in_len)
        return HAN_CODE_UTF8;
    const HanReadCount cp = han_read_count(in, in_len, [](const std::uint8_t* s, std::size_t n, std::size_t k) {
        return han_cp949_read(s, n, k, false);
    });
    const HanReadCount jo = han_read_count(in, in_len, han_johab_read_char);
    if (cp.clean != jo.clean)
        return cp.clean ? HAN_CODE_CP949 : HAN_CODE_JOHAB;
    if (cp.clean)
        return jo.syllables > cp.syllables ? HAN_CODE_JOHAB : HAN_CODE_CP949;
    return jo.read > cp.read ? HAN_CODE_JOHAB : HAN_CODE_CP949;
}

/* han_code_to_johab:
 *  the conversion of one code, chosen by name.
 */
HanConvResult han_code_to_johab(HanCode code, const std::uint8_t* in, std::size_t in_len,
                                std::uint8_t* out, std::size_t out_size, std::uint8_t flags)
{
    switch (code) {
    case HAN_CODE_CP949:
        return han_cp949_to_johab(in, in_len, out, out_size, flags);
    case HAN_CODE_EUCKR:
        return han_euckr_to_johab(in, in_len, out, out_size, flags);
    case HAN_CODE_JOHAB:
        return han_johab_import(in, in_len, out, out_size, flags);
    case HAN_CODE_UTF8:
        break;
    }
    HanConvResult r = han_read_to_johab<false>(in, in_len, out, out_size, flags, han_utf8_read);
    if (r.status == HAN_CONV_NO_JOHAB_CODE)
        r.status = HAN_CONV_NO_JOHAB; /* the value is the code point */
    else if (r.status == HAN_CONV_BAD_CODE)
        r.status = HAN_CONV_BAD_UTF8;
    return r;
}
