// test_layout.cpp - the two-set layout tables against the keycaps.
#include <gtest/gtest.h>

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

/* Every letter key's jamo: initial, medial, final, then the same with
 * Shift, as Johab field values. */
struct LetterCase {
    char key;
    std::uint8_t jamo[2][3];
};

const LetterCase letter_cases[] = {
    {'q', {{9, 0, 19}, {10, 0, 0}}},  /* ㅂ, Shift ㅃ */
    {'w', {{14, 0, 24}, {15, 0, 0}}}, /* ㅈ, Shift ㅉ */
    {'e', {{5, 0, 8}, {6, 0, 0}}},    /* ㄷ, Shift ㄸ */
    {'r', {{2, 0, 2}, {3, 0, 3}}},    /* ㄱ, Shift ㄲ */
    {'t', {{11, 0, 21}, {12, 0, 22}}}, /* ㅅ, Shift ㅆ */
    {'y', {{0, 19, 0}, {0, 0, 0}}},   /* ㅛ */
    {'u', {{0, 11, 0}, {0, 0, 0}}},   /* ㅕ */
    {'i', {{0, 5, 0}, {0, 0, 0}}},    /* ㅑ */
    {'o', {{0, 4, 0}, {0, 6, 0}}},    /* ㅐ, Shift ㅒ */
    {'p', {{0, 10, 0}, {0, 12, 0}}},  /* ㅔ, Shift ㅖ */
    {'a', {{8, 0, 17}, {0, 0, 0}}},   /* ㅁ */
    {'s', {{4, 0, 5}, {0, 0, 0}}},    /* ㄴ */
    {'d', {{13, 0, 23}, {0, 0, 0}}},  /* ㅇ */
    {'f', {{7, 0, 9}, {0, 0, 0}}},    /* ㄹ */
    {'g', {{20, 0, 29}, {0, 0, 0}}},  /* ㅎ */
    {'h', {{0, 13, 0}, {0, 0, 0}}},   /* ㅗ */
    {'j', {{0, 7, 0}, {0, 0, 0}}},    /* ㅓ */
    {'k', {{0, 3, 0}, {0, 0, 0}}},    /* ㅏ */
    {'l', {{0, 29, 0}, {0, 0, 0}}},   /* ㅣ */
    {'z', {{17, 0, 26}, {0, 0, 0}}},  /* ㅋ */
    {'x', {{18, 0, 27}, {0, 0, 0}}},  /* ㅌ */
    {'c', {{16, 0, 25}, {0, 0, 0}}},  /* ㅊ */
    {'v', {{19, 0, 28}, {0, 0, 0}}},  /* ㅍ */
    {'b', {{0, 26, 0}, {0, 0, 0}}},   /* ㅠ */
    {'n', {{0, 20, 0}, {0, 0, 0}}},   /* ㅜ */
    {'m', {{0, 27, 0}, {0, 0, 0}}},   /* ㅡ */
};

TEST(ImeLayout, LetterKeysGiveTheirJamoAndOtherKeysNone)
{
    std::uint8_t expected[2][3][128] = {};
    std::uint8_t kind[128] = {};
    for (const LetterCase& c : letter_cases) {
        const std::uint8_t code = test_letter_code(c.key);
        kind[code] = c.jamo[0][1] ? IME_VOWEL : IME_CONSONANT;
        for (int shift = 0; shift < 2; shift++)
            for (int field = 0; field < 3; field++)
                expected[shift][field][code] = c.jamo[shift][field];
    }
    for (int code = 0; code < 128; code++) {
        EXPECT_EQ(ime_kind_table[code], kind[code]) << "code " << code;
        EXPECT_EQ(ime_letter_table[code], kind[code] ? 1 : 0) << "code " << code;
        for (int shift = 0; shift < 2; shift++)
            for (int field = 0; field < 3; field++)
                EXPECT_EQ(ime_jamo_table[shift][field][code], expected[shift][field][code])
                    << "code " << code << " shift " << shift << " field " << field;
    }
}

TEST(ImeLayout, CompoundTablesInTheirSearchOrder)
{
    const std::uint8_t vowels[IME_VOWEL_PAIRS][3] = {
        {13, 3, 14}, {13, 4, 15}, {13, 29, 18}, /* ㅘ ㅙ ㅚ */
        {20, 7, 21}, {20, 10, 22}, {20, 29, 23}, /* ㅝ ㅞ ㅟ */
        {27, 29, 28},                            /* ㅢ */
    };
    const std::uint8_t finals[IME_FINAL_PAIRS][3] = {
        {2, 21, 4}, {5, 24, 6}, {5, 29, 7},                   /* ㄳ ㄵ ㄶ */
        {9, 2, 10}, {9, 17, 11}, {9, 19, 12}, {9, 21, 13},    /* ㄺ ㄻ ㄼ ㄽ */
        {9, 27, 14}, {9, 28, 15}, {9, 29, 16}, {19, 21, 20},  /* ㄾ ㄿ ㅀ ㅄ */
    };
    for (int r = 0; r < IME_VOWEL_PAIRS; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(ime_vowel_pairs[r][c], vowels[r][c]) << "vowel row " << r + 1;
    for (int r = 0; r < IME_FINAL_PAIRS; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(ime_final_pairs[r][c], finals[r][c]) << "final row " << r + 1;
}

TEST(ImeLayout, FinalToInitialOverEveryValue)
{
    /* final value -> initial value of the same consonant; all others 0. */
    std::uint8_t expected[256] = {};
    const std::uint8_t pairs[][2] = {
        {2, 2},   /* ㄱ */ {3, 3},   /* ㄲ, from Shift+r */ {5, 4},   /* ㄴ */
        {8, 5},   /* ㄷ */ {9, 7},   /* ㄹ */ {17, 8},  /* ㅁ */
        {19, 9},  /* ㅂ */ {21, 11}, /* ㅅ */ {22, 12}, /* ㅆ, from Shift+t */
        {23, 13}, /* ㅇ */ {24, 14}, /* ㅈ */ {25, 16}, /* ㅊ */
        {26, 17}, /* ㅋ */ {27, 18}, /* ㅌ */ {28, 19}, /* ㅍ */
        {29, 20}, /* ㅎ */
    };
    for (const auto& p : pairs)
        expected[p[0]] = p[1];
    for (int f = 0; f < 256; f++)
        EXPECT_EQ(ime_final_to_initial(static_cast<std::uint8_t>(f)), expected[f]) << "final " << f;
}

} // namespace
