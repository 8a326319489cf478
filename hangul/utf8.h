// utf8.h - UTF-8 text to mixed strings and back.
//
// Programs and users write Korean in UTF-8; the toolkit keeps text as mixed
// strings (ASCII bytes and two-byte Johab codes).  The 11172 modern
// syllables (U+AC00-U+D7A3), the 51 compatibility jamo (U+3131-U+3163) and
// every other character of KS X 1001 (its 938 other symbols and 4888 hanja,
// the 268 compatibility ideographs U+F900-U+FA0B among them) have a Johab
// form, ASCII 1-127 stands for itself, and nothing else has one.  A
// syllable with a fill part, as the composers leave one (a final after a
// vowel alone, ㅓ over ㄹ), is written in Unicode as conjoining jamo with a
// filler (U+115F U+1165 U+11AF), and such a run of conjoining jamo reads
// back as its one code; so does a syllable written as conjoining jamo, and
// a consonant alone as a final where its compatibility jamo is the initial
// (ㄱ typed as a final in the three-set final layout: U+115F U+1160 U+11A8).
//
// han_johab_text("...") does the conversion at compile time:
//     static constexpr auto prompt = han_johab_text("문장을 입력하시오 :");
//     han_draw_string(8, 40, prompt, 15, 0, fb);
// A text with a character that has no Johab form, or invalid UTF-8, does not
// compile (the error names han_johab_text_error_no_johab_form or
// han_johab_text_error_bad_utf8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "hangul/johab.h"

/* ---- single characters (constexpr, shared by both directions) ---- */

/* The field values of the medial vowels and of the finals in the order of
 * their glyph indexes (which is also the Unicode order), entry 0 the fill:
 * johab.h's index tables turned round by the compiler, so that the two
 * directions are written once. */
struct HanFieldValues {
    std::uint8_t medial[22]; /* by medial glyph index */
    std::uint8_t final[28];  /* by final glyph index */
};

/* han_field_values_build:
 *  Each glyph index's field value, from the field values' glyph indexes.
 */
constexpr HanFieldValues han_field_values_build()
{
    HanFieldValues v = {};
    v.medial[0] = johab_medial(johab_fill());
    v.final[0] = johab_final(johab_fill());
    for (std::uint8_t value = 0; value < 32; value++) {
        if (johab_medial_index[value] != 0)
            v.medial[johab_medial_index[value]] = value;
        if (johab_final_index[value] != 0)
            v.final[johab_final_index[value]] = value;
    }
    return v;
}

/* The field values, made once by the compiler. */
inline constexpr HanFieldValues han_field_values = han_field_values_build();
/* Field values of the medial vowels by glyph index (0 the fill, 1 ㅏ ...
 * 21 ㅣ). */
inline constexpr const std::uint8_t (&han_medial_value)[22] = han_field_values.medial;
/* Field values of the finals by glyph index (0 the fill: no final, 1 ㄱ ...
 * 27 ㅎ). */
inline constexpr const std::uint8_t (&han_final_value)[28] = han_field_values.final;

/* han_field_values_round_trip:
 *  Whether every glyph index has one field value, in ascending order, whose
 *  glyph index is that index again.
 */
constexpr bool han_field_values_round_trip()
{
    for (int i = 1; i < 22; i++)
        if (johab_medial_index[han_medial_value[i]] != i || han_medial_value[i] <= han_medial_value[i - 1])
            return false;
    for (int i = 1; i < 28; i++)
        if (johab_final_index[han_final_value[i]] != i || han_final_value[i] <= han_final_value[i - 1])
            return false;
    return true;
}
static_assert(han_field_values_round_trip(), "johab.h's index tables give each glyph index once");
static_assert(han_medial_value[0] == 2 && han_medial_value[1] == 3 && han_medial_value[21] == 29,
              "fill 2, ㅏ 3, ㅣ 29");
static_assert(han_final_value[0] == 1 && han_final_value[16] == 17 && han_final_value[17] == 19 &&
                  han_final_value[27] == 29,
              "fill 1, ㅁ 17, ㅂ 19 (18 unassigned), ㅎ 29");

/* The compatibility jamo of each initial glyph index. */
inline constexpr char32_t han_compat_of_initial[20] = {
    0,      /*  0 none */
    0x3131, /*  1 ㄱ */
    0x3132, /*  2 ㄲ */
    0x3134, /*  3 ㄴ */
    0x3137, /*  4 ㄷ */
    0x3138, /*  5 ㄸ */
    0x3139, /*  6 ㄹ */
    0x3141, /*  7 ㅁ */
    0x3142, /*  8 ㅂ */
    0x3143, /*  9 ㅃ */
    0x3145, /* 10 ㅅ */
    0x3146, /* 11 ㅆ */
    0x3147, /* 12 ㅇ */
    0x3148, /* 13 ㅈ */
    0x3149, /* 14 ㅉ */
    0x314A, /* 15 ㅊ */
    0x314B, /* 16 ㅋ */
    0x314C, /* 17 ㅌ */
    0x314D, /* 18 ㅍ */
    0x314E, /* 19 ㅎ */
};

/* The compatibility jamo of each final glyph index. */
inline constexpr char32_t han_compat_of_final[28] = {
    0,      /*  0 none */
    0x3131, /*  1 ㄱ */
    0x3132, /*  2 ㄲ */
    0x3133, /*  3 ㄳ */
    0x3134, /*  4 ㄴ */
    0x3135, /*  5 ㄵ */
    0x3136, /*  6 ㄶ */
    0x3137, /*  7 ㄷ */
    0x3139, /*  8 ㄹ */
    0x313A, /*  9 ㄺ */
    0x313B, /* 10 ㄻ */
    0x313C, /* 11 ㄼ */
    0x313D, /* 12 ㄽ */
    0x313E, /* 13 ㄾ */
    0x313F, /* 14 ㄿ */
    0x3140, /* 15 ㅀ */
    0x3141, /* 16 ㅁ */
    0x3142, /* 17 ㅂ */
    0x3144, /* 18 ㅄ */
    0x3145, /* 19 ㅅ */
    0x3146, /* 20 ㅆ */
    0x3147, /* 21 ㅇ */
    0x3148, /* 22 ㅈ */
    0x314A, /* 23 ㅊ */
    0x314B, /* 24 ㅋ */
    0x314C, /* 25 ㅌ */
    0x314D, /* 26 ㅍ */
    0x314E, /* 27 ㅎ */
};

/* The Johab codes of the compatibility jamo U+3131-U+3163, built from the
 * letters above: a consonant that can begin a syllable is that initial with
 * the other fields filled, one that only ends syllables is that final
 * alone, a vowel (U+314F-U+3163, in glyph index order) is the medial
 * alone. */
struct HanCompatCodes {
    JohabCode codes[51]; /* U+3131 first */
};

/* han_compat_codes_build:
 *  The code of each compatibility jamo, from the jamo of each glyph index.
 */
constexpr HanCompatCodes han_compat_codes_build()
{
    HanCompatCodes t = {};
    const JohabCode fill = johab_fill();
    for (char32_t c = 0x3131; c <= 0x3163; c++) {
        JohabCode code = 0;
        if (c >= 0x314F)
            code = johab_set_medial(fill, han_medial_value[c - 0x314F + 1]);
        for (std::uint8_t value = 0; value < 32 && code == 0; value++)
            if (johab_initial_index[value] != 0 && han_compat_of_initial[johab_initial_index[value]] == c)
                code = johab_set_initial(fill, value);
        for (int fi = 1; fi < 28 && code == 0; fi++)
            if (han_compat_of_final[fi] == c)
                code = johab_set_final(fill, han_final_value[fi]);
        t.codes[c - 0x3131] = code;
    }
    return t;
}

/* The codes, made once by the compiler. */
inline constexpr HanCompatCodes han_compat_codes = han_compat_codes_build();
/* The Johab code of each compatibility jamo, U+3131 first. */
inline constexpr const JohabCode (&han_compat_jamo)[51] = han_compat_codes.codes;

/* han_ks_from_unicode:
 *  The Johab code of a symbol or hanja of KS X 1001 other than the
 *  compatibility jamo, found in the table turned round (ksx1001.cpp); 0 for
 *  any other character.
 */
JohabCode han_ks_from_unicode(char32_t c);

/* han_ks_from_unicode_search:
 *  The same, searched for cell by cell: what the compiler runs for a text
 *  it converts.
 */
constexpr JohabCode han_ks_from_unicode_search(char32_t c)
{
    if (c < 0x80 || c > 0xFFFF || (c >= 0x3131 && c <= 0x3163))
        return 0;
    for (std::uint16_t cell = 0; cell < JOHAB_SYMBOL_CELLS; cell++)
        if (han_ksx1001_symbol_ucs[cell] == c)
            return johab_from_ks(static_cast<std::uint8_t>(JOHAB_SYMBOL_ROW + cell / 94),
                                 static_cast<std::uint8_t>(cell % 94 + 1));
    for (std::uint16_t n = 0; n < JOHAB_HANJA_COUNT; n++)
        if (han_ksx1001_hanja_ucs[n] == c)
            return johab_from_ks(static_cast<std::uint8_t>(JOHAB_HANJA_ROW + n / 94),
                                 static_cast<std::uint8_t>(n % 94 + 1));
    return 0;
}

/* The 11172 modern syllables U+AC00-U+D7A3 are in the order of their jamo:
 * initial by initial, each with its 21 medials, each of those with its 28
 * finals (no final first).  A syllable's number s counts from U+AC00. */
inline constexpr int HAN_SYLLABLES = 11172;
inline constexpr int HAN_SYLLABLES_PER_INITIAL = 21 * 28;
inline constexpr int HAN_SYLLABLES_PER_MEDIAL = 28;

/* A modern syllable's jamo as glyph indexes: initial 1-19, medial 1-21,
 * final 0-27 (0: no final). */
struct HanSyllableJamo {
    std::uint8_t initial; /* 1-19 */
    std::uint8_t medial;  /* 1-21 */
    std::uint8_t final;   /* 0-27, 0 for none */
};

/* han_syllable_jamo:
 *  The jamo of syllable number s (below HAN_SYLLABLES).
 */
constexpr HanSyllableJamo han_syllable_jamo(int s)
{
    return {static_cast<std::uint8_t>(s / HAN_SYLLABLES_PER_INITIAL + 1),
            static_cast<std::uint8_t>(s % HAN_SYLLABLES_PER_INITIAL / HAN_SYLLABLES_PER_MEDIAL + 1),
            static_cast<std::uint8_t>(s % HAN_SYLLABLES_PER_MEDIAL)};
}

/* han_syllable_of_jamo:
 *  The number of the syllable of those jamo (initial and medial 1 on, as
 *  han_syllable_jamo gives them).
 */
constexpr int han_syllable_of_jamo(HanSyllableJamo j)
{
    return (j.initial - 1) * HAN_SYLLABLES_PER_INITIAL + (j.medial - 1) * HAN_SYLLABLES_PER_MEDIAL + j.final;
}
static_assert(han_syllable_of_jamo(han_syllable_jamo(HAN_SYLLABLES - 1)) == HAN_SYLLABLES - 1 &&
                  han_syllable_jamo(HAN_SYLLABLES - 1).initial == 19 &&
                  han_syllable_jamo(HAN_SYLLABLES - 1).medial == 21 && han_syllable_jamo(HAN_SYLLABLES - 1).final == 27,
              "the last syllable is the last initial, medial and final");

/* han_johab_from_unicode:
 *  The Johab code of a syllable, a compatibility jamo or any other
 *  character of KS X 1001; 0 for any other character (ASCII included: it
 *  needs no code).
 */
constexpr JohabCode han_johab_from_unicode(char32_t c)
{
    if (c >= 0xAC00 && c <= 0xD7A3) {
        const HanSyllableJamo j = han_syllable_jamo(static_cast<int>(c - 0xAC00));
        return static_cast<JohabCode>(0x8000 | ((j.initial + 1) << 10) | (han_medial_value[j.medial] << 5) |
                                      han_final_value[j.final]);
    }
    if (c >= 0x3131 && c <= 0x3163)
        return han_compat_jamo[c - 0x3131];
    if (c < 0xA1 || c > 0xFFFF)
        return 0;
    if (std::is_constant_evaluated())
        return han_ks_from_unicode_search(c);
    return han_ks_from_unicode(c);
}

/* han_unicode_from_johab:
 *  The character a Johab code stands for: a syllable; a compatibility jamo
 *  for a lone initial, medial or final; a symbol or hanja of KS X 1001.  0
 *  when johab_kind finds no character in it (not Hangul, a field value the
 *  code leaves unassigned, all fill, an empty cell), and for a syllable
 *  with a fill part, which stands for three (han_johab_chars).
 */
constexpr char32_t han_unicode_from_johab(JohabCode code)
{
    const JohabKind kind = johab_kind(code);
    if (kind == JOHAB_SYMBOL)
        return han_ksx1001_symbol_ucs[johab_symbol_cell(code)];
    if (kind == JOHAB_HANJA)
        return han_ksx1001_hanja_ucs[johab_hanja_index(code)];
    if (kind == JOHAB_NONE || kind == JOHAB_PARTIAL)
        return 0;
    const std::uint8_t ci = johab_initial_index[johab_initial(code)];
    const std::uint8_t vi = johab_medial_index[johab_medial(code)];
    const std::uint8_t fi = johab_final_index[johab_final(code)];
    if (ci && vi)
        return 0xAC00 + static_cast<char32_t>(han_syllable_of_jamo({ci, vi, fi}));
    if (ci)
        return han_compat_of_initial[ci];
    if (vi)
        return 0x314F + (vi - 1);
    return han_compat_of_final[fi];
}

/* The conjoining jamo, each run in glyph index order: the initials
 * U+1100-U+1112 and their filler, the medial filler and the vowels
 * U+1161-U+1175, the finals U+11A8-U+11C2. */
constexpr char32_t HAN_CHOSEONG_FIRST = 0x1100;
constexpr char32_t HAN_CHOSEONG_FILLER = 0x115F;
constexpr char32_t HAN_JUNGSEONG_FILLER = 0x1160;
constexpr char32_t HAN_JUNGSEONG_FIRST = 0x1161;
constexpr char32_t HAN_JONGSEONG_FIRST = 0x11A8;
/* The most characters one code stands for: an initial or its filler, a
 * vowel or its filler, and a final. */
constexpr std::size_t HAN_CHARS_PER_CODE = 3;
/* The most UTF-8 bytes one code becomes: three conjoining jamo. */
constexpr std::size_t HAN_UTF8_PER_CODE = 9;

/* han_johab_chars:
 *  The characters code stands for, in out, and how many (0 for none): the
 *  one han_unicode_from_johab gives; but for a syllable with a fill part,
 *  and for a lone final that is not its compatibility jamo's code (ㄱ alone
 *  as a final, where the jamo is ㄱ alone as an initial), the conjoining
 *  jamo: the initial or U+115F, the vowel or U+1160, and the final.  So
 *  every code reads back as itself.
 */
constexpr std::size_t han_johab_chars(JohabCode code, char32_t out[HAN_CHARS_PER_CODE])
{
    const JohabKind kind = johab_kind(code);
    if (kind != JOHAB_PARTIAL) {
        out[0] = han_unicode_from_johab(code);
        const bool own_code = kind != JOHAB_JAMO || han_compat_jamo[out[0] - 0x3131] == code;
        if (own_code)
            return out[0] != 0;
    }
    const std::uint8_t ci = johab_initial_index[johab_initial(code)];
    const std::uint8_t vi = johab_medial_index[johab_medial(code)];
    const std::uint8_t fi = johab_final_index[johab_final(code)];
    out[0] = ci ? HAN_CHOSEONG_FIRST + (ci - 1) : HAN_CHOSEONG_FILLER;
    out[1] = vi ? HAN_JUNGSEONG_FIRST + (vi - 1) : HAN_JUNGSEONG_FILLER;
    out[2] = HAN_JONGSEONG_FIRST + (fi - 1);
    return 3;
}

/* han_johab_from_conjoining:
 *  The code of the conjoining jamo l, v and t (t any other character when
 *  there is no final): an initial or U+115F, then a vowel or U+1160, then
 *  maybe a final.  How many of the three it takes (2 or 3), the code in
 *  *code; 0 when they make no character (not such a run, or both fillers
 *  without a final).
 */
constexpr std::size_t han_johab_from_conjoining(char32_t l, char32_t v, char32_t t, JohabCode* code)
{
    JohabCode c = johab_fill();
    if (l >= HAN_CHOSEONG_FIRST && l < HAN_CHOSEONG_FIRST + 19)
        c = johab_set_initial(c, static_cast<std::uint8_t>(l - HAN_CHOSEONG_FIRST + 2));
    else if (l != HAN_CHOSEONG_FILLER)
        return 0;
    if (v >= HAN_JUNGSEONG_FIRST && v < HAN_JUNGSEONG_FIRST + 21)
        c = johab_set_medial(c, han_medial_value[v - HAN_JUNGSEONG_FIRST + 1]);
    else if (v != HAN_JUNGSEONG_FILLER)
        return 0;
    std::size_t n = 2;
    if (t >= HAN_JONGSEONG_FIRST && t < HAN_JONGSEONG_FIRST + 27) {
        c = johab_set_final(c, han_final_value[t - HAN_JONGSEONG_FIRST + 1]);
        n = 3;
    }
    if (johab_kind(c) == JOHAB_NONE)
        return 0;
    *code = c;
    return n;
}

/* han_compat_jamo_round_trip:
 *  Whether each compatibility jamo's code reads back as that jamo.
 */
constexpr bool han_compat_jamo_round_trip()
{
    for (char32_t c = 0x3131; c <= 0x3163; c++)
        if (han_unicode_from_johab(han_compat_jamo[c - 0x3131]) != c)
            return false;
    return true;
}
static_assert(han_compat_jamo_round_trip(), "every compatibility jamo has a code that reads back as it");
static_assert(han_compat_jamo[0] == 0x8841 && han_compat_jamo[2] == 0x8444 && han_compat_jamo[30] == 0x8461 &&
                  han_compat_jamo[50] == 0x87A1,
              "ㄱ initial, ㄳ final, ㅏ and ㅣ medials");

/* han_utf8_next:
 *  Decodes the UTF-8 sequence at s (0-terminated) into *c and gives its
 *  length in bytes; 0 for an invalid sequence (a stray continuation byte,
 *  a cut sequence, an overlong form, a surrogate or a value past U+10FFFF).
 */
constexpr std::size_t han_utf8_next(const unsigned char* s, char32_t* c)
{
    const unsigned char b = s[0];
    std::size_t n = 0;
    char32_t v = 0, least = 0;
    if (b < 0x80) {
        *c = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        n = 2, v = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, v = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, v = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < n; k++) {
        if ((s[k] & 0xC0) != 0x80) /* also stops at the terminating 0 */
            return 0;
        v = (v << 6) | (s[k] & 0x3F);
    }
    if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    *c = v;
    return n;
}

/* han_utf8_next_code:
 *  The character at s (0-terminated) as han_utf8_next reads it, in *c, and
 *  its Johab code in *code (0 when it has none; ASCII has none either); a
 *  run of conjoining jamo that makes one syllable is read whole, *c then
 *  its first character.  Gives the bytes read; 0 for invalid UTF-8.
 */
constexpr std::size_t han_utf8_next_code(const unsigned char* s, char32_t* c, JohabCode* code)
{
    const std::size_t n = han_utf8_next(s, c);
    *code = 0;
    if (n == 0 || *c < 0x80)
        return n;
    if (*c == HAN_CHOSEONG_FILLER || (*c >= HAN_CHOSEONG_FIRST && *c < HAN_CHOSEONG_FIRST + 19)) {
        char32_t v = 0, t = 0;
        const std::size_t nv = han_utf8_next(s + n, &v);
        /* a final only after a vowel or its filler (and never past the
         * text's end) */
        const bool vowel = nv && (v == HAN_JUNGSEONG_FILLER || (v >= HAN_JUNGSEONG_FIRST && v < HAN_JUNGSEONG_FIRST + 21));
        const std::size_t nt = vowel ? han_utf8_next(s + n + nv, &t) : 0;
        const std::size_t taken = nv ? han_johab_from_conjoining(*c, v, nt ? t : 0, code) : 0;
        if (taken == 3)
            return n + nv + nt;
        if (taken == 2)
            return n + nv;
    }
    *code = han_johab_from_unicode(*c);
    return n;
}

/* han_utf8_put:
 *  The UTF-8 of c (below U+110000, no surrogate) at out; its length, 1-4.
 */
constexpr std::size_t han_utf8_put(char32_t c, std::uint8_t* out)
{
    if (c < 0x80) {
        out[0] = static_cast<std::uint8_t>(c);
        return 1;
    }
    std::size_t n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    const std::uint8_t lead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (std::size_t k = n - 1; k > 0; k--) {
        out[k] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<std::uint8_t>(lead[n] | c);
    return n;
}

/* ---- compile-time texts ---- */

/* A mixed string made at compile time: N bytes, 0-terminated (and padded
 * with 0 when the Johab form is shorter than the UTF-8 it came from). */
template <std::size_t N>
struct HanText {
    std::uint8_t bytes[N]; /* the mixed string */
    /* The text is a mixed string wherever one is taken. */
    constexpr operator const std::uint8_t*() const { return bytes; }
};

/* han_johab_text_error_no_johab_form, han_johab_text_error_bad_utf8:
 *  never defined: a compile-time conversion that reaches one of these stops
 *  the compiler with the function's name in its message. */
void han_johab_text_error_no_johab_form();
void han_johab_text_error_bad_utf8();

/* han_johab_text:
 *  The mixed string of a UTF-8 literal, made by the compiler.
 */
template <typename Char, std::size_t N>
consteval HanText<N> han_johab_text(const Char (&utf8)[N])
{
    static_assert(sizeof(Char) == 1, "han_johab_text takes a UTF-8 literal");
    unsigned char in[N + 4] = {};
    for (std::size_t k = 0; k < N; k++)
        in[k] = static_cast<unsigned char>(utf8[k]);
    HanText<N> text = {};
    std::size_t i = 0, o = 0;
    while (in[i] != 0) {
        char32_t c = 0;
        JohabCode code = 0;
        const std::size_t n = han_utf8_next_code(in + i, &c, &code);
        if (n == 0)
            han_johab_text_error_bad_utf8();
        if (c < 0x80) {
            text.bytes[o++] = static_cast<std::uint8_t>(c);
        } else {
            if (code == 0)
                han_johab_text_error_no_johab_form();
            text.bytes[o++] = static_cast<std::uint8_t>(code >> 8);
            text.bytes[o++] = static_cast<std::uint8_t>(code & 0xFF);
        }
        i += n;
    }
    return text;
}

/* ---- run-time conversions (utf8.cpp) ---- */

/* How a run-time conversion went. */
enum HanConvStatus : std::uint8_t {
    HAN_CONV_OK = 0,     /* converted whole */
    HAN_CONV_NO_JOHAB,   /* a character with no Johab form */
    HAN_CONV_BAD_UTF8,   /* bytes that are not UTF-8 */
    HAN_CONV_NO_UNICODE, /* a Johab code that is no syllable or jamo */
    HAN_CONV_CUT_CODE,   /* a lead byte with the terminator as its second byte */
    HAN_CONV_NO_ROOM,    /* the output buffer is full */
    HAN_CONV_NO_JOHAB_CODE, /* a code of the input with no Johab form (none of KS X 1001's) */
    HAN_CONV_NO_KSX1001, /* a syllable KS X 1001 does not hold (or one with a fill part): no EUC-KR form */
    HAN_CONV_BAD_CODE,   /* bytes that no code of the input stands for */
    HAN_CONV_NO_CP949,   /* ㉾ (EUC-KR A2E8), which glibc's CP949 lacks, or a syllable with a fill part: no CP949 form */
};

/* The outcome of a run-time conversion. */
struct HanConvResult {
    HanConvStatus status; /* HAN_CONV_OK, or what went wrong */
    std::size_t length; /* bytes written, without the terminating 0 */
    /* On an error: byte position of the fault in the input; after marks:
     * that of the first mark. */
    std::size_t offset;
    /* On an error: the code point, Johab code or bytes at fault; after
     * marks: those of the first mark. */
    std::uint32_t value;
    std::size_t marked = 0; /* characters replaced by HAN_CONV_MARK_CHAR */
    /* After marks: what was wrong where the first of them stands, the
     * status a conversion without the marking flags would have stopped
     * with (offset and value tell the rest). */
    HanConvStatus first_mark = HAN_CONV_OK;
};

/* Conversion flags: replace each character that has no form in the target
 * by HAN_CONV_MARK_CHAR and count it, rather than stop there; and (for the
 * conversions that read a file's code into a mixed string, cp949.h) the
 * same for bytes that are no code and a character cut at the end, one mark
 * for each bad byte or each cut or broken sequence. */
constexpr std::uint8_t HAN_CONV_FLAG_MARK = 1;
constexpr std::uint8_t HAN_CONV_FLAG_MARK_BAD = 2;
constexpr std::uint8_t HAN_CONV_MARK_CHAR = '?';

/* Converts 0-terminated UTF-8 into a 0-terminated mixed string of at most
 * out_size bytes (the UTF-8 length + 1 is always enough): ASCII copied,
 * each character of KS X 1001 and each syllable as its Johab code, any
 * other character HAN_CONV_NO_JOHAB.  On an error out holds the text
 * before the fault, still terminated when out_size > 0. */
HanConvResult han_utf8_to_johab(const char* utf8, std::uint8_t* out, std::size_t out_size);

/* Converts a mixed string into 0-terminated UTF-8 of at most out_size bytes
 * (HAN_UTF8_PER_CODE / 2 of the mixed string's length + 1 is always
 * enough; 3/2 of it when it holds no syllable with a fill part). */
HanConvResult han_johab_to_utf8(const std::uint8_t* text, char* out, std::size_t out_size);

/* A character named for a message: "U+6F22 (漢)", the code point and the
 * character itself (only the code point for a control character). */
void han_char_name(char32_t c, char* out, std::size_t out_size);

/* One line telling what went wrong, e.g. "U+0E01 (ก) at byte 3 has no
 * Johab form": a place is a byte offset from 0 in the input, a character
 * is named by its code point and shown; "ok" for HAN_CONV_OK. */
void han_conv_describe(const HanConvResult& result, char* out, std::size_t out_size);
