// utf8.h - UTF-8 text to mixed strings and back.
//
// Programs and users write Korean in UTF-8; the toolkit keeps text as mixed
// strings (ASCII bytes and two-byte Johab codes).  The 11172 modern
// syllables (U+AC00-U+D7A3) and the 51 compatibility jamo (U+3131-U+3163)
// have a Johab form, ASCII 1-127 stands for itself, and nothing else has one.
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

#include "hangul/johab.h"

/* ---- single characters (constexpr, shared by both directions) ---- */

/* Field values of the medial vowels and the finals in the order of their
 * glyph indexes (which is also the Unicode order); entry 0 is the fill. */
inline constexpr std::uint8_t han_medial_value[22] = {
    2,  /*  0 fill */
    3,  /*  1 ㅏ */
    4,  /*  2 ㅐ */
    5,  /*  3 ㅑ */
    6,  /*  4 ㅒ */
    7,  /*  5 ㅓ */
    10, /*  6 ㅔ */
    11, /*  7 ㅕ */
    12, /*  8 ㅖ */
    13, /*  9 ㅗ */
    14, /* 10 ㅘ */
    15, /* 11 ㅙ */
    18, /* 12 ㅚ */
    19, /* 13 ㅛ */
    20, /* 14 ㅜ */
    21, /* 15 ㅝ */
    22, /* 16 ㅞ */
    23, /* 17 ㅟ */
    26, /* 18 ㅠ */
    27, /* 19 ㅡ */
    28, /* 20 ㅢ */
    29, /* 21 ㅣ */
};

/* Field values of the finals in the order of their glyph indexes. */
inline constexpr std::uint8_t han_final_value[28] = {
    1,  /*  0 fill: no final */
    2,  /*  1 ㄱ */
    3,  /*  2 ㄲ */
    4,  /*  3 ㄳ */
    5,  /*  4 ㄴ */
    6,  /*  5 ㄵ */
    7,  /*  6 ㄶ */
    8,  /*  7 ㄷ */
    9,  /*  8 ㄹ */
    10, /*  9 ㄺ */
    11, /* 10 ㄻ */
    12, /* 11 ㄼ */
    13, /* 12 ㄽ */
    14, /* 13 ㄾ */
    15, /* 14 ㄿ */
    16, /* 15 ㅀ */
    17, /* 16 ㅁ */
    19, /* 17 ㅂ */
    20, /* 18 ㅄ */
    21, /* 19 ㅅ */
    22, /* 20 ㅆ */
    23, /* 21 ㅇ */
    24, /* 22 ㅈ */
    25, /* 23 ㅊ */
    26, /* 24 ㅋ */
    27, /* 25 ㅌ */
    28, /* 26 ㅍ */
    29, /* 27 ㅎ */
};

/* The Johab codes of the compatibility jamo U+3131-U+3163: a consonant that
 * can begin a syllable is that initial with the other fields filled, one
 * that only ends syllables is that final alone, a vowel is the medial
 * alone. */
inline constexpr JohabCode han_compat_jamo[51] = {
    0x8841, /* U+3131 ㄱ */
    0x8C41, /* U+3132 ㄲ */
    0x8444, /* U+3133 ㄳ (final) */
    0x9041, /* U+3134 ㄴ */
    0x8446, /* U+3135 ㄵ (final) */
    0x8447, /* U+3136 ㄶ (final) */
    0x9441, /* U+3137 ㄷ */
    0x9841, /* U+3138 ㄸ */
    0x9C41, /* U+3139 ㄹ */
    0x844A, /* U+313A ㄺ (final) */
    0x844B, /* U+313B ㄻ (final) */
    0x844C, /* U+313C ㄼ (final) */
    0x844D, /* U+313D ㄽ (final) */
    0x844E, /* U+313E ㄾ (final) */
    0x844F, /* U+313F ㄿ (final) */
    0x8450, /* U+3140 ㅀ (final) */
    0xA041, /* U+3141 ㅁ */
    0xA441, /* U+3142 ㅂ */
    0xA841, /* U+3143 ㅃ */
    0x8454, /* U+3144 ㅄ (final) */
    0xAC41, /* U+3145 ㅅ */
    0xB041, /* U+3146 ㅆ */
    0xB441, /* U+3147 ㅇ */
    0xB841, /* U+3148 ㅈ */
    0xBC41, /* U+3149 ㅉ */
    0xC041, /* U+314A ㅊ */
    0xC441, /* U+314B ㅋ */
    0xC841, /* U+314C ㅌ */
    0xCC41, /* U+314D ㅍ */
    0xD041, /* U+314E ㅎ */
    0x8461, /* U+314F ㅏ */
    0x8481, /* U+3150 ㅐ */
    0x84A1, /* U+3151 ㅑ */
    0x84C1, /* U+3152 ㅒ */
    0x84E1, /* U+3153 ㅓ */
    0x8541, /* U+3154 ㅔ */
    0x8561, /* U+3155 ㅕ */
    0x8581, /* U+3156 ㅖ */
    0x85A1, /* U+3157 ㅗ */
    0x85C1, /* U+3158 ㅘ */
    0x85E1, /* U+3159 ㅙ */
    0x8641, /* U+315A ㅚ */
    0x8661, /* U+315B ㅛ */
    0x8681, /* U+315C ㅜ */
    0x86A1, /* U+315D ㅝ */
    0x86C1, /* U+315E ㅞ */
    0x86E1, /* U+315F ㅟ */
    0x8741, /* U+3160 ㅠ */
    0x8761, /* U+3161 ㅡ */
    0x8781, /* U+3162 ㅢ */
    0x87A1, /* U+3163 ㅣ */
};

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

/* han_johab_from_unicode:
 *  The Johab code of a syllable or compatibility jamo; 0 for any other
 *  character (ASCII included: it needs no code).
 */
constexpr JohabCode han_johab_from_unicode(char32_t c)
{
    if (c >= 0xAC00 && c <= 0xD7A3) {
        const std::uint32_t s = c - 0xAC00;
        return static_cast<JohabCode>(0x8000 | ((s / 588 + 2) << 10) |
                                      (han_medial_value[s % 588 / 28 + 1] << 5) |
                                      han_final_value[s % 28]);
    }
    if (c >= 0x3131 && c <= 0x3163)
        return han_compat_jamo[c - 0x3131];
    return 0;
}

/* han_unicode_from_johab:
 *  The character a Johab code stands for: a syllable, or a compatibility
 *  jamo for a lone initial, medial or final.  0 when the code is not Hangul,
 *  uses a field value the code leaves unassigned, or is no whole syllable
 *  (all fill, or a final without a vowel or without an initial).
 */
constexpr char32_t han_unicode_from_johab(JohabCode code)
{
    const std::uint8_t iv = johab_initial(code), mv = johab_medial(code), fv = johab_final(code);
    const std::uint8_t ci = johab_initial_index[iv], vi = johab_medial_index[mv],
                       fi = johab_final_index[fv];
    if (!johab_is_hangul(code) || (ci == 0 && iv != 1) || (vi == 0 && mv != 2) ||
        (fi == 0 && fv != 1))
        return 0;
    if (ci && vi)
        return 0xAC00 + ((ci - 1) * 21 + (vi - 1)) * 28 + fi;
    if (ci && !fi)
        return han_compat_of_initial[ci];
    if (vi && !ci && !fi)
        return 0x314F + (vi - 1);
    if (fi && !ci && !vi)
        return han_compat_of_final[fi];
    return 0;
}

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
        const std::size_t n = han_utf8_next(in + i, &c);
        if (n == 0)
            han_johab_text_error_bad_utf8();
        if (c < 0x80) {
            text.bytes[o++] = static_cast<std::uint8_t>(c);
        } else {
            const JohabCode code = han_johab_from_unicode(c);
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
    HAN_CONV_NO_JOHAB_CODE, /* a code of the input (a hanja, a symbol) with no Johab form */
    HAN_CONV_NO_KSX1001, /* a syllable KS X 1001 does not hold: no EUC-KR form */
    HAN_CONV_BAD_CODE,   /* bytes that no code of the input stands for */
};

/* The outcome of a run-time conversion. */
struct HanConvResult {
    HanConvStatus status; /* HAN_CONV_OK, or what went wrong */
    std::size_t length; /* bytes written, without the terminating 0 */
    std::size_t offset; /* on an error: byte position of the fault in the input */
    std::uint32_t value; /* on an error: the code point, Johab code or bytes at fault */
    std::size_t marked = 0; /* characters replaced by HAN_CONV_MARK_CHAR */
};

/* Conversion flags: replace each character that has no form in the target
 * by HAN_CONV_MARK_CHAR and count it, rather than stop there. */
constexpr std::uint8_t HAN_CONV_FLAG_MARK = 1;
constexpr std::uint8_t HAN_CONV_MARK_CHAR = '?';

/* Converts 0-terminated UTF-8 into a 0-terminated mixed string of at most
 * out_size bytes (the UTF-8 length + 1 is always enough).  On an error out
 * holds the text before the fault, still terminated when out_size > 0. */
HanConvResult han_utf8_to_johab(const char* utf8, std::uint8_t* out, std::size_t out_size);

/* Converts a mixed string into 0-terminated UTF-8 of at most out_size bytes
 * (3/2 of the mixed string's length + 1 is always enough). */
HanConvResult han_johab_to_utf8(const std::uint8_t* text, char* out, std::size_t out_size);

/* One line telling what went wrong, e.g. "U+4E2D at byte 3 has no Johab
 * form"; "ok" for HAN_CONV_OK. */
void han_conv_describe(const HanConvResult& result, char* out, std::size_t out_size);
