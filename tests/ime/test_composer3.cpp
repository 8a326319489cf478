// test_composer3.cpp - the three-set and romaja composers beyond what
// libhangul shows: taking back keys with and without a trail, every code at
// the cursor, and chords.
#include <gtest/gtest.h>

#include "hangul/johab.h"
#include "ime/ime.h"
#include "type_keys.h"

#include <algorithm>

namespace {

/* The make code of a key by its US character (390 and final share the
 * jamo of their unshifted keys). */
std::uint8_t code_of(char c)
{
    for (std::uint8_t code = 0; code < 128; code++)
        if (ime_scan_to_ascii(code, 0) == static_cast<std::uint8_t>(c))
            return code;
    return 0;
}

std::uint16_t type(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor, const char* keys)
{
    for (; *keys; keys++)
        cursor = ime_compose_jaso(ime_jaso_390, trail, text, cursor, code_of(*keys), 0);
    return cursor;
}

/* With its trail, Backspace takes back one key at a time; without one (or
 * with a trail of another syllable) it takes back a place at a time, since
 * the text alone cannot tell ㄺ from one key and from two. */
TEST(ImeComposeJaso, TakingBackWithAndWithoutTheTrail)
{
    std::uint8_t text[16] = {};
    ImeTrail trail{};
    EXPECT_EQ(type(&trail, text, 0, "ufwx"), 0); /* ㄷㅏㄹㄱ: 닭 */
    EXPECT_EQ(test_hex(text), "94 6A");
    std::uint8_t copy[16];
    std::copy(text, text + 16, copy);

    ime_take_back_jaso(&trail, text, 0);
    EXPECT_EQ(test_hex(text), "94 69"); /* 달 */
    ime_take_back_jaso(&trail, text, 0);
    EXPECT_EQ(test_hex(text), "94 61"); /* 다 */

    ime_take_back_jaso(nullptr, copy, 0);
    EXPECT_EQ(test_hex(copy), "94 61") << "without a trail ㄺ goes whole";
    ime_take_back_jaso(nullptr, copy, 0);
    EXPECT_EQ(test_hex(copy), "94 41");
    ime_take_back_jaso(nullptr, copy, 0);
    EXPECT_EQ(test_hex(copy), "");
    ime_take_back_jaso(nullptr, copy, 0); /* nothing composing: nothing happens */
    EXPECT_EQ(test_hex(copy), "");

    /* A trail left at cursor 0 does not apply to the syllable at cursor 2. */
    std::uint8_t two[16] = {};
    const std::uint16_t cursor = type(&trail, two, 0, "kfkkf"); /* 가 까 */
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(test_hex(two), "88 61 8C 61");
    ImeTrail stale = trail;
    stale.cursor = 0;
    ime_take_back_jaso(&stale, two, cursor);
    EXPECT_EQ(test_hex(two), "88 61 8C 41") << "ㅏ goes: a place at a time";
    ime_take_back_jaso(&stale, two, cursor);
    EXPECT_EQ(test_hex(two), "88 61") << "ㄲ goes whole";
    EXPECT_EQ(ime_commit(two, cursor), cursor);
}

/* A syllable as Backspace leaves it when the key typed last went into it:
 * its places, each empty one (initial 0 or 1, medial 0 to 2, final 0 or 1)
 * as fill; 0 when it has none taken. */
std::uint16_t as_taken_back(std::uint32_t code)
{
    const std::uint32_t i = code >> 10 & 31, m = code >> 5 & 31, f = code & 31;
    if (i <= 1 && m <= 2 && f <= 1)
        return 0;
    return static_cast<std::uint16_t>(0x8000 | (i <= 1 ? 1 : i) << 10 | (m <= 2 ? 2 : m) << 5 | (f <= 1 ? 1 : f));
}

/* Every two bytes at the cursor (a caller's own text included) and every
 * key of both layouts with and without Shift: the composer writes only the
 * syllable at the cursor or, committing, the two bytes after it, keeps a
 * committed code as it was, and leaves a Hangul code composing, which
 * Backspace then takes back. */
TEST(ImeComposeJaso, EveryCodeAndKeyStaysInItsBytes)
{
    for (const ImeJasoLayout* layout :
         {&ime_jaso_390, &ime_jaso_3final, &ime_jaso_3noshift, &ime_jaso_3on2, &ime_jaso_ahnmatae})
        for (std::uint8_t shift = 0; shift < 2; shift++)
            for (std::uint8_t key = 0; key < 128; key++) {
                if (layout->keys[shift][key].field == IME_CHARACTER)
                    continue;
                for (std::uint32_t code = 0; code < 0x10000; code++) {
                    std::uint8_t text[8] = {0x5A, 0x5A, static_cast<std::uint8_t>(code >> 8),
                                            static_cast<std::uint8_t>(code)};
                    ImeTrail trail{};
                    const std::uint16_t cursor = ime_compose_jaso(*layout, &trail, text, 2, key, shift);
                    ASSERT_TRUE(cursor == 2 || cursor == 4) << cursor;
                    ASSERT_EQ(text[0], 0x5A);
                    ASSERT_EQ(text[1], 0x5A);
                    ASSERT_TRUE(johab_is_hangul(johab_read(text, cursor))) << std::hex << code;
                    if (cursor == 4) {
                        ASSERT_EQ(johab_read(text, 2), code) << std::hex << code << " was committed as it was";
                        ASSERT_TRUE((code & 0x8000) != 0) << "only a syllable is committed";
                    }
                    ASSERT_EQ(text[6], 0);
                    ASSERT_EQ(text[7], 0);
                    /* Backspace at once takes back that key alone: a
                     * syllable it began goes; one it went into is again
                     * what it was (each empty place as fill), or goes
                     * when the key's jamo was its only one. */
                    ime_take_back_jaso(&trail, text, cursor);
                    const std::uint16_t back = cursor == 2 && (code & 0x8000) ? as_taken_back(code) : 0;
                    ASSERT_EQ(johab_read(text, cursor), back) << std::hex << code << " key " << +key;
                    if (cursor == 4) {
                        ASSERT_EQ(johab_read(text, 2), code);
                    }
                }
            }
}

/* Romaja on every two bytes at the cursor and every key with and without
 * Shift: it writes only the syllable at the cursor and, committing, the one
 * after it (a final the next vowel takes along changes the committed one),
 * leaves Hangul codes, and Backspace at once leaves the bytes before the
 * cursor as they were and a Hangul code or nothing at it. */
TEST(ImeComposeRomaja, EveryCodeAndKeyStaysInItsBytes)
{
    for (std::uint8_t shift = 0; shift < 2; shift++)
        for (std::uint8_t key = 0; key < 128; key++) {
            if (ime_jaso_romaja.keys[shift][key].field == IME_CHARACTER)
                continue;
            for (std::uint32_t code = 0; code < 0x10000; code++) {
                std::uint8_t text[8] = {0x5A, 0x5A, static_cast<std::uint8_t>(code >> 8),
                                        static_cast<std::uint8_t>(code)};
                ImeTrail trail{};
                const std::uint16_t cursor = ime_compose_romaja(ime_jaso_romaja, &trail, text, 2, key, shift);
                ASSERT_TRUE(cursor == 2 || cursor == 4) << cursor;
                ASSERT_EQ(text[0], 0x5A);
                ASSERT_EQ(text[1], 0x5A);
                ASSERT_TRUE(johab_is_hangul(johab_read(text, cursor))) << std::hex << code << " key " << +key;
                if (cursor == 4) {
                    ASSERT_TRUE(johab_is_hangul(johab_read(text, 2))) << std::hex << code << " key " << +key;
                    ASSERT_TRUE((code & 0x8000) != 0) << "only a syllable is committed";
                }
                ASSERT_EQ(text[6], 0);
                ASSERT_EQ(text[7], 0);
                const std::uint16_t before = johab_read(text, 2);
                ime_take_back_romaja(&trail, text, cursor);
                const std::uint16_t back = johab_read(text, cursor);
                ASSERT_TRUE(back == 0 || johab_is_hangul(back)) << std::hex << code << " key " << +key;
                if (cursor == 4) {
                    ASSERT_EQ(johab_read(text, 2), before);
                }
            }
        }
}

/* Romaja's Backspace with its trail takes back one key at a time, as it
 * typed them; without the trail each place counts as a key. */
TEST(ImeComposeRomaja, TakingBackWithAndWithoutTheTrail)
{
    const auto code_of_letter = [](char c) {
        for (std::uint8_t code = 0; code < 128; code++)
            if (ime_scan_to_ascii(code, 0) == static_cast<std::uint8_t>(c))
                return code;
        return std::uint8_t{0};
    };
    std::uint8_t text[16] = {};
    ImeTrail trail{};
    std::uint16_t cursor = 0;
    for (const char* k = "dalg"; *k; k++) /* ㄷ ㅏ ㄹ ㄱ: 닭 */
        cursor = ime_compose_romaja(ime_jaso_romaja, &trail, text, cursor, code_of_letter(*k), 0);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(test_hex(text), "94 6A");
    std::uint8_t copy[16];
    std::copy(text, text + 16, copy);
    for (const char* want : {"94 69", "94 61", "94 41", ""}) { /* 달 다 ㄷ, gone */
        ime_take_back_romaja(&trail, text, 0);
        EXPECT_EQ(test_hex(text), want);
    }
    ime_take_back_romaja(nullptr, copy, 0);
    EXPECT_EQ(test_hex(copy), "94 61") << "without a trail ㄺ goes whole";

    /* 아: the vowel brought ㅇ, and both go with it. */
    std::uint8_t a[8] = {};
    ImeTrail a_trail{};
    ime_compose_romaja(ime_jaso_romaja, &a_trail, a, 0, code_of_letter('a'), 0);
    EXPECT_EQ(test_hex(a), "B4 61");
    ime_take_back_romaja(&a_trail, a, 0);
    EXPECT_EQ(test_hex(a), "");
}

} // namespace
