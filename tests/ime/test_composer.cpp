// test_composer.cpp - the syllable composer, key string by key string.
#include <gtest/gtest.h>

#include <vector>

/* The first of the project's headers: the composer's former header still
 * brings in all of it for the programs that include it alone. */
#include "ime/compose.h"

#include "hangul/johab.h"
#include "ime/ime.h"
#include "type_keys.h"

namespace {

struct ComposeCase {
    const char* keys;     /* from an empty text at cursor 0 */
    const char* bytes;    /* the whole text afterwards */
    std::uint16_t cursor; /* where the composing syllable (if any) stands */
};

const ComposeCase compose_cases[] = {
    /* Syllables and their states */
    {"gks", "D0 65", 0},                    /* ㅎㅏㄴ: 한 composing */
    {"gksrmf", "D0 65 8B 69", 2},           /* 한글 */
    {"ekfr", "94 6A", 0},                   /* ㄷㅏㄹㄱ: 닭 */
    {"ekfrk", "94 69 88 61", 2},            /* 닭 + ㅏ: 달가, the ㄱ moves */
    {"sjrt", "90 E4", 0},                   /* 넋 */
    {"sjrtl", "90 E2 AF A1", 2},            /* 넋 + ㅣ: 넉시 */
    {"dlT", "B7 B6", 0},                    /* ㅇㅣㅆ: 있 */
    {"dlTj", "B7 A1 B0 E1", 2},             /* 있 + ㅓ: 이써 */
    {"dkQ", "B4 61 A8 41", 2},              /* 아 + ㅃ: no final form */
    {"dkQk", "B4 61 A8 61", 2},             /* 아빠 */
    {"dkEkWk", "B4 61 98 61 BC 61", 4},     /* 아따짜 */
    {"rhk", "89 C1", 0},                    /* ㄱㅗㅏ: 과 */
    {"rhkl", "89 C1 87 A1", 2},             /* 과 + ㅣ: compounds are not extended */
    {"rkrO", "88 61 88 C1", 2},             /* 가 + 걔: ㄱ moves under Shift */
    {"rkO", "88 61 84 C1", 2},              /* 가 + ㅒ: ㅏ and ㅒ do not join */
    {"k", "84 61", 0},                      /* ㅏ alone */
    {"ks", "84 65", 0},                     /* ㅏ takes ㄴ as final */
    {"ksk", "84 61 90 61", 2},              /* ... and gives it to 나 */
    {"rr", "88 41 88 41", 2},               /* no joining of two initials */
    {"Rk", "8C 61", 0},                     /* 까: doubled only from Shift */
    {"rkR", "88 63", 0},                    /* 갂: ㄲ as a final */
    {"rkRk", "88 61 8C 61", 2},             /* 가까 */
    {"rksr", "88 65 88 41", 2},             /* 간 + ㄱ: ㄴㄱ does not join */
    {"qkqtk", "A4 73 AC 61", 2},            /* 밦 + ㅏ: 밥사, ㅄ splits */
    {"dhlsdo", "B6 45 B4 81", 2},           /* 왼애: ㄴㅇ does not join */
    /* Shift on a key the layout gives nothing with Shift: its plain jamo */
    {"A", "A0 41", 0},                      /* Shift+a: ㅁ */
    {"rK", "88 61", 0},                     /* ㄱ + Shift+k: 가 */
    {"rkA", "88 71", 0},                    /* 가 + Shift+a: 감 */
    {"rkS", "88 65", 0},                    /* 가 + Shift+s: 간 */
    /* Taking back */
    {"rhk\b", "88 41", 0},                  /* 과 -> ㄱ: the compound vowel whole */
    {"ekfr\b", "94 61", 0},                 /* 닭 -> 다: the compound final whole */
    {"ekfr\b\b", "94 41", 0},               /* -> ㄷ */
    {"ekfr\b\b\b", "", 0},                  /* -> nothing */
    {"ekfr\b\b\b\b", "", 0},                /* nothing left to take back */
    {"ekfr\b\b\bk", "84 61", 0},            /* a fresh start after taking all */
    {"k\b", "84 61", 0},                    /* a syllable begun with a vowel stays */
    {"gk>\b", "D0 61", 2},                  /* committed: nothing changes */
    {"gk>>", "D0 61", 2},                   /* commit without a syllable: stays */
    {"gk>s", "D0 61 90 41", 2},             /* after a commit ㄴ starts anew */
};

TEST(ImeCompose, KeyStrings)
{
    for (const ComposeCase& c : compose_cases) {
        std::uint8_t text[64] = {};
        const std::uint16_t cursor = test_type(text, 0, c.keys);
        EXPECT_EQ(test_hex(text), c.bytes) << "keys " << c.keys;
        EXPECT_EQ(cursor, c.cursor) << "keys " << c.keys;
    }
}

TEST(ImeCompose, CommitAndTakeBackKeepTheCursor)
{
    std::uint8_t text[16] = {};
    EXPECT_EQ(ime_commit(text, 0), 0);
    text[0] = 'a';
    EXPECT_EQ(ime_commit(text, 0), 0); /* an ASCII byte is no syllable */
    ime_take_back_jamo(text, 0);
    EXPECT_EQ(text[0], 'a');
}

TEST(ImeCompose, KeysThatAreNotLetterKeysChangeNothing)
{
    /* Space, a digit, Enter and a code past the table: no 0 field, no
     * write, the same cursor. */
    for (std::uint8_t key : {0x39, 0x02, 0x1C, 0x00, 0x80, 0xFF}) {
        std::uint8_t text[16] = {0x88, 0x61};
        EXPECT_EQ(ime_compose_key(text, 0, key, 0), 0) << "key " << int(key);
        EXPECT_EQ(test_hex(text), "88 61") << "key " << int(key);
    }
}

TEST(ImeCompose, SplitOfAFinalNoKeyTypesKeepsIt)
{
    /* A caller's syllable with the unassigned final 18: a vowel cannot move
     * it, so it stays and the vowel starts a syllable of its own. */
    std::uint8_t text[16] = {0x88, 0x72};
    EXPECT_EQ(ime_compose_key(text, 0, test_letter_code('k'), 0), 2);
    EXPECT_EQ(test_hex(text), "88 72 84 61");
}

/* Every two bytes that can stand at the cursor, every letter key and a few
 * others, Shift up, down and given as another non-zero value: the bytes and
 * cursor the composer leaves, as a checksum taken with the composer as it
 * was first written (searching its pair tables row by row), which any
 * faster composer must give again. */
TEST(ImeCompose, EveryCodeAndKeyAsTheFirstComposerDid)
{
    std::vector<std::uint8_t> keys = {0x00, 0x39, 0x7F, 0x80, 0xFF};
    for (char c = 'a'; c <= 'z'; c++)
        keys.push_back(test_letter_code(c));
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::uint8_t shift : {0, 1, 2})
        for (std::uint8_t key : keys)
            for (std::uint32_t code = 0; code < 0x10000; code++) {
                std::uint8_t text[6] = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
                const std::uint16_t cursor = ime_compose_key(text, 0, key, shift);
                std::uint64_t w = cursor;
                for (int i = 0; i < 6; i++)
                    w = w << 8 | text[i];
                h = (h ^ w) * 0x9E3779B97F4A7C15ull;
                h ^= h >> 29;
            }
    EXPECT_EQ(h, 0x92D79B8D851D36E5ull) << std::hex << h;
}

} // namespace
