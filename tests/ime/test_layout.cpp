// test_layout.cpp - the two-set layout tables against the keycaps.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hangul/utf8.h"
#include "ime/ime.h"
#include "type_keys.h"

namespace {

/* Rows of the US keyboard: the first make code and the characters without
 * and with Shift. */
struct AsciiRow {
    std::uint8_t first;
    const char* plain;
    const char* shifted;
};

const AsciiRow ascii_rows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x37, "*", "*"},   /* keypad star */
    {0x39, " ", " "},   /* Space */
    {0x4A, "-", "-"},   /* keypad minus */
    {0x4E, "+", "+"},   /* keypad plus */
};

TEST(ImeLayout, AsciiTableIsTheUsArrangementAndNothingElse)
{
    std::uint8_t expected[2][128] = {};
    for (const AsciiRow& row : ascii_rows)
        for (std::size_t k = 0; row.plain[k]; k++) {
            expected[0][row.first + k] = static_cast<std::uint8_t>(row.plain[k]);
            expected[1][row.first + k] = static_cast<std::uint8_t>(row.shifted[k]);
        }
    for (int shift = 0; shift < 2; shift++)
        for (int code = 0; code < 128; code++)
            EXPECT_EQ(ime_scan_to_ascii(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(shift)),
                      expected[shift][code])
                << "code " << code << " shift " << shift;
    /* Backspace, Tab, Enter, Shift and the right arrow type nothing. */
    for (std::uint8_t code : {0x0E, 0x0F, 0x1C, 0x2A, 0x36, 0x4D})
        EXPECT_EQ(ime_scan_to_ascii(code, 0), 0) << "code " << int(code);
    /* Out of range: a break code types nothing, a stray shift value is Shift. */
    EXPECT_EQ(ime_scan_to_ascii(0x9E, 0), 0);
    EXPECT_EQ(ime_scan_to_ascii(0x1E, 2), 'A');
}

/* ---- the two-set keycaps ----
 *
 * The jamo each letter key shows, row by row over the US letters, without
 * and with Shift (a space where Shift gives the key nothing of its own).
 * A jamo's field values come from the toolkit's Unicode mapping (utf8.h,
 * itself held to iconv), not from the layout: a consonant's initial and a
 * vowel's medial from its compatibility jamo, a consonant's final from the
 * syllable 가 that ends in it, placed by Unicode's order of the finals. */

struct KeycapRow {
    const char* keys;
    const char* plain;
    const char* shifted;
};

const KeycapRow keycap_rows[] = {
    {"qwertyuiop", "ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ", "ㅃㅉㄸㄲㅆ   ㅒㅖ"},
    {"asdfghjkl", "ㅁㄴㅇㄹㅎㅗㅓㅏㅣ", "         "},
    {"zxcvbnm", "ㅋㅌㅊㅍㅠㅜㅡ", "       "},
};

/* The finals in Unicode's order: final k of a syllable is U+AC00 + k + 1
 * for the syllables 가... */
const char* const FINALS_IN_ORDER = "ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";

/* The characters of a UTF-8 string. */
std::vector<char32_t> chars_of(const char* utf8)
{
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        char32_t c = 0;
        const std::size_t n = han_utf8_next(s, &c);
        EXPECT_NE(n, 0u) << utf8;
        if (n == 0)
            break;
        out.push_back(c);
        s += n;
    }
    return out;
}

/* The final field value of a consonant, 0 when it ends no syllable. */
std::uint8_t final_of(char32_t jamo)
{
    const std::vector<char32_t> finals = chars_of(FINALS_IN_ORDER);
    for (std::size_t k = 0; k < finals.size(); k++)
        if (finals[k] == jamo)
            return johab_final(han_johab_from_unicode(0xAC00 + static_cast<char32_t>(k) + 1));
    return 0;
}

/* The initial field value of a consonant, 0 when it begins no syllable. */
std::uint8_t initial_of(char32_t jamo)
{
    const std::uint8_t v = johab_initial(han_johab_from_unicode(jamo));
    return v == 1 ? 0 : v; /* 1 is the fill of a final-only consonant */
}

/* The medial field value of a vowel. */
std::uint8_t medial_of(char32_t jamo)
{
    return johab_medial(han_johab_from_unicode(jamo));
}

bool is_vowel(char32_t jamo)
{
    return jamo >= 0x314F && jamo <= 0x3163;
}

/* The initial, medial and final a key's jamo gives (all 0 for a space). */
void fields_of(char32_t jamo, std::uint8_t out[3])
{
    out[IME_INITIAL] = out[IME_MEDIAL] = out[IME_FINAL] = 0;
    if (jamo == ' ')
        return;
    if (is_vowel(jamo)) {
        out[IME_MEDIAL] = medial_of(jamo);
    } else {
        out[IME_INITIAL] = initial_of(jamo);
        out[IME_FINAL] = final_of(jamo);
    }
}

TEST(ImeLayout, LetterKeysGiveTheJamoOnTheirKeycapsAndOtherKeysNone)
{
    std::uint8_t expected[2][3][128] = {};
    std::uint8_t kind[128] = {};
    int letters = 0;
    for (const KeycapRow& row : keycap_rows) {
        const std::vector<char32_t> plain = chars_of(row.plain), shifted = chars_of(row.shifted);
        ASSERT_EQ(plain.size(), std::strlen(row.keys)) << row.keys;
        ASSERT_EQ(shifted.size(), std::strlen(row.keys)) << row.keys;
        for (std::size_t k = 0; row.keys[k]; k++) {
            const std::uint8_t code = test_letter_code(row.keys[k]);
            ASSERT_NE(code, 0) << row.keys[k];
            kind[code] = is_vowel(plain[k]) ? IME_VOWEL : IME_CONSONANT;
            std::uint8_t f[3];
            fields_of(plain[k], f);
            for (int field = 0; field < 3; field++)
                expected[0][field][code] = f[field];
            fields_of(shifted[k], f);
            for (int field = 0; field < 3; field++)
                expected[1][field][code] = f[field];
            letters++;
        }
    }
    ASSERT_EQ(letters, 26);
    for (int code = 0; code < 128; code++) {
        EXPECT_EQ(ime_kind_table[code], kind[code]) << "code " << code;
        EXPECT_EQ(ime_letter_table[code], kind[code] ? 1 : 0) << "code " << code;
        for (int shift = 0; shift < 2; shift++)
            for (int field = 0; field < 3; field++)
                EXPECT_EQ(ime_jamo_table[shift][field][code], expected[shift][field][code])
                    << "code " << code << " shift " << shift << " field " << field;
    }
}

/* The compounds, each written as its two parts and itself, in the order the
 * tables are searched. */
const char* const vowel_compounds[IME_VOWEL_PAIRS] = {
    "ㅗㅏㅘ", "ㅗㅐㅙ", "ㅗㅣㅚ", "ㅜㅓㅝ", "ㅜㅔㅞ", "ㅜㅣㅟ", "ㅡㅣㅢ",
};
const char* const final_compounds[IME_FINAL_PAIRS] = {
    "ㄱㅅㄳ", "ㄴㅈㄵ", "ㄴㅎㄶ", "ㄹㄱㄺ", "ㄹㅁㄻ", "ㄹㅂㄼ",
    "ㄹㅅㄽ", "ㄹㅌㄾ", "ㄹㅍㄿ", "ㄹㅎㅀ", "ㅂㅅㅄ",
};

TEST(ImeLayout, CompoundTablesInTheirSearchOrder)
{
    for (int r = 0; r < IME_VOWEL_PAIRS; r++) {
        const std::vector<char32_t> jamo = chars_of(vowel_compounds[r]);
        ASSERT_EQ(jamo.size(), 3u);
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(ime_vowel_pairs[r][c], medial_of(jamo[c])) << vowel_compounds[r];
    }
    for (int r = 0; r < IME_FINAL_PAIRS; r++) {
        const std::vector<char32_t> jamo = chars_of(final_compounds[r]);
        ASSERT_EQ(jamo.size(), 3u);
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(ime_final_pairs[r][c], final_of(jamo[c])) << final_compounds[r];
    }
}

TEST(ImeLayout, FinalToInitialOverEveryValue)
{
    /* final value -> initial value of the same consonant, for every final
     * that is one consonant (all of them typed by some key, ㄲ and ㅆ with
     * Shift); the compound finals, the fill and the other values give 0. */
    std::uint8_t expected[256] = {};
    int singles = 0;
    for (char32_t jamo : chars_of(FINALS_IN_ORDER))
        if (initial_of(jamo) != 0) {
            expected[final_of(jamo)] = initial_of(jamo);
            singles++;
        }
    ASSERT_EQ(singles, 16);
    for (int f = 0; f < 256; f++)
        EXPECT_EQ(ime_final_to_initial(static_cast<std::uint8_t>(f)), expected[f]) << "final " << f;
}

} // namespace
