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
// columns, A1-FE for the even row's (johab.h works the row and column out,
// both ways).  The mixed string holds these codes as they are, so a symbol
// or hanja goes between KS X 1001 and the mixed string by arithmetic on its
// row and column.
//
// glibc's quirks, which these conversions keep: its CP949 lacks ㉾ (A2E8,
// which its EUC-KR and Johab have); its Johab reads byte 5C as the won sign,
// where the toolkit's single bytes are ASCII (the mixed string's 5C is the
// backslash, and a Johab file's 5C is read as that byte).
//
// The conversions below read and write character by character, and are
// the definition.  Runs of ASCII and the characters of KS X 1001, most of
// a Korean text, go through their fast path, 64 bytes at a time
// (cp949_runs.cpp), which leaves every other character to them.
#include "hangul/cp949.h"

#include "hangul/cp949_index.h"

namespace {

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
    return han_ksx1001_symbol_ucs[(row - 1) * 94 + col - 1] != 0;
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
    HAN_READ_NO_FORM, /* a character with no Johab form (read from UTF-8) */
    HAN_READ_BAD,     /* no code */
    HAN_READ_CUT,     /* a lead byte at the end */
};

struct HanRead {
    HanReadKind kind;
    std::uint8_t length; /* bytes read */
    std::uint32_t code;  /* ASCII byte or Johab code; the input bytes (or code point) otherwise */
};

/* The extension area in two blocks.  The lead bytes 81-A0 take every
 * trail byte of the area: the capital letters 41-5A, the small letters
 * 61-7A, then 81-FE.  The lead bytes A1-C6 take only the trails below A1,
 * where KS X 1001 has none: 41-5A, 61-7A, 81-A0. */
constexpr std::uint8_t HAN_EXT_FIRST_LEAD = 0x81;  /* the first block's first lead */
constexpr std::uint8_t HAN_EXT_SECOND_LEAD = 0xA1; /* the second block's */
constexpr std::uint8_t HAN_EXT_LAST_LEAD = 0xC6;   /* whose row stops at C6 52 */
constexpr std::uint32_t HAN_EXT_LETTERS = 26;      /* trails 41-5A, and again 61-7A */
constexpr std::uint32_t HAN_EXT_FIRST_LEADS = HAN_EXT_SECOND_LEAD - HAN_EXT_FIRST_LEAD;          /* 32 */
constexpr std::uint32_t HAN_EXT_FIRST_TRAILS = 2 * HAN_EXT_LETTERS + (0xFE - 0x81 + 1);         /* 178 */
constexpr std::uint32_t HAN_EXT_SECOND_TRAILS = 2 * HAN_EXT_LETTERS + (0xA0 - 0x81 + 1);        /* 84 */
constexpr std::uint32_t HAN_EXT_FIRST_SYLLABLES = HAN_EXT_FIRST_LEADS * HAN_EXT_FIRST_TRAILS;   /* 5696 */
static_assert(HAN_EXT_FIRST_TRAILS == 178 && HAN_EXT_SECOND_TRAILS == 84 && HAN_EXT_FIRST_LEADS == 32,
              "178 syllables a lead byte in the first block, 84 in the second, 32 lead bytes before A1");
static_assert(HAN_EXT_FIRST_SYLLABLES + (HAN_EXT_LAST_LEAD - HAN_EXT_SECOND_LEAD) * HAN_EXT_SECOND_TRAILS +
                      (0x52 - 0x41 + 1) ==
                  HAN_EXT_SYLLABLES,
              "the 8822 syllables end at C6 52");

/* han_ext_trail:
 *  the place of an extension-area trail byte in its lead byte's row
 *  (41-5A, 61-7A, 81-FE), or -1.
 */
inline int han_ext_trail(std::uint8_t t)
{
    if (t >= 0x41 && t <= 0x5A)
        return t - 0x41;
    if (t >= 0x61 && t <= 0x7A)
        return static_cast<int>(t - 0x61 + HAN_EXT_LETTERS);
    if (t >= 0x81 && t <= 0xFE)
        return static_cast<int>(t - 0x81 + 2 * HAN_EXT_LETTERS);
    return -1;
}

/* han_ext_trail_byte:
 *  the trail byte of a place in a lead byte's row: han_ext_trail turned
 *  round.
 */
inline std::uint8_t han_ext_trail_byte(std::uint32_t place)
{
    if (place < HAN_EXT_LETTERS)
        return static_cast<std::uint8_t>(0x41 + place);
    if (place < 2 * HAN_EXT_LETTERS)
        return static_cast<std::uint8_t>(0x61 + place - HAN_EXT_LETTERS);
    return static_cast<std::uint8_t>(0x81 + place - 2 * HAN_EXT_LETTERS);
}

/* han_ext_number:
 *  the number (0-8821, in Unicode order) of the extension syllable at lead
 *  byte l and trail place `place`; HAN_EXT_SYLLABLES or more for a place
 *  the area leaves empty.
 */
inline std::uint32_t han_ext_number(std::uint8_t l, std::uint32_t place)
{
    if (l < HAN_EXT_SECOND_LEAD)
        return (l - HAN_EXT_FIRST_LEAD) * HAN_EXT_FIRST_TRAILS + place;
    if (l > HAN_EXT_LAST_LEAD || place >= HAN_EXT_SECOND_TRAILS)
        return HAN_EXT_SYLLABLES;
    return HAN_EXT_FIRST_SYLLABLES + (l - HAN_EXT_SECOND_LEAD) * HAN_EXT_SECOND_TRAILS + place;
}

/* han_ext_bytes:
 *  the lead and trail bytes of extension syllable m (0-8821): han_ext_number
 *  turned round.
 */
inline void han_ext_bytes(std::uint32_t m, std::uint8_t* lead, std::uint8_t* trail)
{
    std::uint32_t place;
    if (m < HAN_EXT_FIRST_SYLLABLES) {
        *lead = static_cast<std::uint8_t>(HAN_EXT_FIRST_LEAD + m / HAN_EXT_FIRST_TRAILS);
        place = m % HAN_EXT_FIRST_TRAILS;
    } else {
        *lead = static_cast<std::uint8_t>(HAN_EXT_SECOND_LEAD + (m - HAN_EXT_FIRST_SYLLABLES) / HAN_EXT_SECOND_TRAILS);
        place = (m - HAN_EXT_FIRST_SYLLABLES) % HAN_EXT_SECOND_TRAILS;
    }
    *trail = han_ext_trail_byte(place);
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
            return HanRead{HAN_READ_TEXT, 2,
                           johab_from_ks(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col))};
        return HanRead{HAN_READ_BAD, 2, bytes};
    }
    const int place = han_ext_trail(t);
    const std::uint32_t m = place < 0 ? HAN_EXT_SYLLABLES : han_ext_number(l, static_cast<std::uint32_t>(place));
    if (ks_only || m >= HAN_EXT_SYLLABLES)
        return HanRead{HAN_READ_BAD, static_cast<std::uint8_t>(t >= 0x41 ? 2 : 1), bytes};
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
    /* Syllables, jamo, symbols and hanja; row 4's jamo are written as
     * combination codes, never in the symbol area. */
    if (johab_kind(code) != JOHAB_NONE)
        return HanRead{HAN_READ_TEXT, 2, code};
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

/* han_read_to_johab:
 *  the loop of every conversion into a mixed string, over a reader; with
 *  KS_RUNS, runs of ASCII and KS X 1001 characters are read by the fast path
 *  (han_ks_decode_runs, cp949_runs.cpp).
 */
template <bool KS_RUNS, typename Reader>
HanConvResult han_read_to_johab(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                                std::size_t out_size, std::uint8_t flags, Reader read)
{
    std::size_t i = 0, o = 0, marked = 0, next_block = 0;
    HanConvResult first = {HAN_CONV_OK, 0, 0, 0};
    while (i < in_len) {
        if constexpr (KS_RUNS) {
            han_ks_decode_runs(in, in_len, out, out_size, &i, &o, &next_block);
            if (i >= in_len)
                break;
        }
        const HanRead r = read(in, in_len, i);
        const HanConvStatus fault = r.kind == HAN_READ_NO_FORM ? HAN_CONV_NO_JOHAB_CODE
                                    : r.kind == HAN_READ_CUT   ? HAN_CONV_CUT_CODE
                                                               : HAN_CONV_BAD_CODE;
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
        } else if ((r.kind == HAN_READ_NO_FORM && (flags & HAN_CONV_FLAG_MARK)) ||
                   (r.kind != HAN_READ_NO_FORM && (flags & HAN_CONV_FLAG_MARK_BAD))) {
            if (o + 1 >= out_size)
                return han_conv_stop(HAN_CONV_NO_ROOM, i, r.code, o, marked, out, out_size);
            out[o++] = HAN_CONV_MARK_CHAR;
            if (marked++ == 0)
                first = HanConvResult{HAN_CONV_OK, 0, i, r.code, 0, fault};
        } else {
            return han_conv_stop(fault, i, r.code, o, marked, out, out_size);
        }
        i += r.length;
    }
    if (out_size == 0)
        return HanConvResult{HAN_CONV_NO_ROOM, 0, i, 0, marked};
    out[o] = 0;
    return HanConvResult{HAN_CONV_OK, o, first.offset, first.value, marked, first.first_mark};
}

/* han_johab_to_ks:
 *  the loop of the conversions out of a mixed string.
 */
HanConvResult han_johab_to_ks(const std::uint8_t* text, std::size_t text_len, std::uint8_t* out,
                              std::size_t out_size, std::uint8_t flags, bool ks_only)
{
    std::size_t i = 0, o = 0, marked = 0, next_block = 0;
    while (i < text_len) {
        han_ks_encode_runs(text, text_len, out, out_size, &i, &o, &next_block);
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
        /* What a code with no form in the target is: a syllable outside KS
         * X 1001 for EUC-KR, or the symbol CP949 lacks. */
        HanConvStatus lacks = HAN_CONV_NO_KSX1001;
        if (ci && vi && (fi || fv == 1)) {
            /* A syllable: its rank among the syllables KS X 1001 holds. */
            const std::uint32_t p = (ci - 1) * 21u + (vi - 1u);
            const std::uint32_t word = han_ksx1001_syllables[p];
            const std::uint32_t rank = han_ks_index.before[p] + han_bits_count(word & ((1u << fi) - 1));
            if ((word >> fi) & 1) {
                lead = static_cast<std::uint8_t>(0xB0 + rank / 94);
                trail = static_cast<std::uint8_t>(0xA1 + rank % 94);
            } else if (!ks_only) {
                han_ext_bytes(p * 28 + fi - rank, &lead, &trail);
            }
        } else {
            const JohabKind kind = johab_kind(code);
            if (kind == JOHAB_NONE)
                return han_conv_stop(HAN_CONV_NO_UNICODE, i, code, o, marked, out, out_size);
            if (kind == JOHAB_PARTIAL) {
                /* A syllable with a fill part: KS X 1001 and CP949 have
                 * none. */
                lacks = ks_only ? HAN_CONV_NO_KSX1001 : HAN_CONV_NO_CP949;
            } else if (kind == JOHAB_JAMO) {
                /* A compatibility jamo, row 4. */
                lead = 0xA4;
                trail = static_cast<std::uint8_t>(0xA1 + (han_unicode_from_johab(code) - 0x3131));
            } else {
                lead = static_cast<std::uint8_t>(0xA0 + johab_ks_row(code));
                trail = static_cast<std::uint8_t>(0xA0 + johab_ks_column(code));
                if (!ks_only && han_cp949_lacks_cell(static_cast<std::uint16_t>(lead << 8 | trail))) {
                    lead = 0;
                    lacks = HAN_CONV_NO_CP949;
                }
            }
        }
        if (lead == 0) {
            if (!(flags & HAN_CONV_FLAG_MARK))
                return han_conv_stop(lacks, i, code, o, marked, out, out_size);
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

/* How far a text reads in a code before an error, and the characters read
 * well up to there: syllables, symbols and hanja (not ASCII, nor the jamo,
 * which a text in the other code reads as often as not). */
struct HanReadCount {
    std::size_t read;
    std::size_t characters;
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
        if (r.kind == HAN_READ_TEXT && r.code >= 0x80) {
            const JohabKind kind = johab_kind(static_cast<JohabCode>(r.code));
            c.characters += kind == JOHAB_SYLLABLE || kind == JOHAB_SYMBOL || kind == JOHAB_HANJA;
        }
        c.read += r.length;
    }
    return c;
}

/* The most bytes han_utf8_next_code looks at: three characters of up to
 * four bytes (it reads a third only after two conjoining jamo, but a
 * margin costs nothing). */
constexpr std::size_t HAN_UTF8_LOOK = 12;

/* han_utf8_at:
 *  han_utf8_next_code on in[i] of a text that is not 0-terminated: the
 *  last bytes are read through a padded copy.  A 0 byte is ASCII 0.
 */
std::size_t han_utf8_at(const std::uint8_t* in, std::size_t in_len, std::size_t i, char32_t* c, JohabCode* code)
{
    if (in[i] == 0) {
        *c = 0;
        *code = 0;
        return 1;
    }
    if (in_len - i >= HAN_UTF8_LOOK)
        return han_utf8_next_code(in + i, c, code);
    unsigned char tail[HAN_UTF8_LOOK + 1] = {};
    for (std::size_t k = 0; k < in_len - i; k++)
        tail[k] = in[i + k];
    return han_utf8_next_code(tail, c, code);
}

/* han_utf8_bad_length:
 *  the bytes of the invalid UTF-8 at in[i] that make one mark: a lead byte
 *  with the continuation bytes that could still have followed it (a
 *  sequence cut short, at the end of the text or before another
 *  character), else the one byte.
 */
std::uint8_t han_utf8_bad_length(const std::uint8_t* in, std::size_t in_len, std::size_t i)
{
    const std::uint8_t b = in[i];
    const std::size_t want = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 1;
    std::size_t n = 1;
    while (n < want && i + n < in_len) {
        const std::uint8_t t = in[i + n];
        /* the second byte's range narrows after E0, ED, F0 and F4: outside
         * it, the byte starts something else */
        const std::uint8_t lo = n == 1 && b == 0xE0 ? 0xA0 : n == 1 && b == 0xF0 ? 0x90 : 0x80;
        const std::uint8_t hi = n == 1 && b == 0xED ? 0x9F : n == 1 && b == 0xF4 ? 0x8F : 0xBF;
        if (t < lo || t > hi)
            break;
        n++;
    }
    return static_cast<std::uint8_t>(n);
}

/* han_utf8_read:
 *  the character at in[i] of UTF-8 (or the run of conjoining jamo that
 *  makes one syllable), for the conversion loop.
 */
HanRead han_utf8_read(const std::uint8_t* in, std::size_t in_len, std::size_t i)
{
    char32_t c = 0;
    JohabCode code = 0;
    const std::size_t n = han_utf8_at(in, in_len, i, &c, &code);
    if (n == 0)
        return HanRead{HAN_READ_BAD, han_utf8_bad_length(in, in_len, i), in[i]};
    if (c < 0x80)
        return HanRead{HAN_READ_TEXT, 1, c};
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

namespace {

struct HanCodeName {
    const char* name;
    HanCode code;
};

/* Every name each code answers to, the code's own name first. */
const HanCodeName han_code_names[] = {
    {"UTF-8", HAN_CODE_UTF8},   {"UTF8", HAN_CODE_UTF8},    {"CP949", HAN_CODE_CP949},
    {"UHC", HAN_CODE_CP949},    {"EUC-KR", HAN_CODE_EUCKR}, {"EUCKR", HAN_CODE_EUCKR},
    {"JOHAB", HAN_CODE_JOHAB},
};

/* han_name_is:
 *  whether name is want, letters in any case.
 */
bool han_name_is(const char* name, const char* want)
{
    for (; *name && *want; name++, want++) {
        const char a = *name >= 'a' && *name <= 'z' ? static_cast<char>(*name - 32) : *name;
        if (a != *want)
            return false;
    }
    return *name == *want;
}

} // namespace

bool han_code_from_name(const char* name, HanCode* code)
{
    for (const HanCodeName& n : han_code_names)
        if (han_name_is(name, n.name)) {
            *code = n.code;
            return true;
        }
    return false;
}

/* han_code_guess:
 *  valid UTF-8 first; then the reading of CP949 and Johab compared.
 */
HanCode han_code_guess(const std::uint8_t* in, std::size_t in_len)
{
    std::size_t i = 0;
    while (i < in_len) {
        char32_t c = 0;
        JohabCode code = 0;
        const std::size_t n = han_utf8_at(in, in_len, i, &c, &code);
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
        return jo.characters > cp.characters ? HAN_CODE_JOHAB : HAN_CODE_CP949;
    /* UTF-8 with a bad byte far in, or cut in its last character, reads
     * further as UTF-8 than as either of the others. */
    if (i > cp.read && i > jo.read)
        return HAN_CODE_UTF8;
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
    auto utf8_status = [](HanConvStatus s) {
        if (s == HAN_CONV_NO_JOHAB_CODE)
            return HAN_CONV_NO_JOHAB; /* the value is the code point */
        return s == HAN_CONV_BAD_CODE ? HAN_CONV_BAD_UTF8 : s;
    };
    r.status = utf8_status(r.status);
    r.first_mark = utf8_status(r.first_mark);
    return r;
}
