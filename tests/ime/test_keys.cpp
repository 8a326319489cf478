// test_keys.cpp - UTF-8 texts turned into the key presses that type them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hangul/utf8.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"

namespace {

/* Key presses written back as the characters on their caps: an upper-case
 * letter is Shift with it; "{mode}" is Shift+Space, "{right}" the right
 * arrow. */
std::string keys_text(const std::vector<ImeKey>& keys)
{
    std::string out;
    for (const ImeKey& k : keys) {
        if (k.code == 0x39 && k.shift)
            out += "{mode}";
        else if (k.code == 0x4D)
            out += "{right}";
        else
            out += static_cast<char>(ime_scan_to_ascii(k.code, k.shift));
    }
    return out;
}

struct KeysCase {
    const char* utf8;
    std::uint8_t mode;     /* editor mode at the start */
    const char* keys;
    std::uint8_t end_mode;
};

const KeysCase keys_cases[] = {
    {"한글", 1, "gksrmf", 1},
    {"한글", 0, "{mode}gksrmf", 1},        /* the editor starts in English */
    {"닭알", 1, "ekfrdkf", 1},             /* compound final as two keys */
    {"있어", 1, "dlTdj", 1},               /* ㅆ with Shift */
    {"빠르다", 1, "Qkfmek", 1},            /* ㅃ with Shift */
    {"왜 의사", 1, "dho dmltk", 1},        /* compound vowels; Space in Hangul mode */
    {"ㄱㄴ", 1, "rs", 1},                  /* lone consonants never join */
    {"ㅗㅏ", 1, "h{right}k", 1},           /* would make ㅘ: commit between */
    {"ㅏㄴ", 1, "k{right}s", 1},           /* would make a final of ㄴ */
    {"가ㄴ", 1, "rk{right}s", 1},          /* would make 간 */
    {"가ㅏ", 1, "rkk", 1},                 /* ㅏ does not join 가 */
    {"a한", 0, "a{mode}gks", 1},
    {"한a", 1, "gks{mode}a", 0},           /* letters need English mode */
    {"한 1!", 1, "gks 1!", 1},             /* digits, punctuation in either mode */
    {"Hi, 2*3", 0, "Hi, 2*3", 0},
    {"", 1, "", 1},
};

TEST(ImeKeys, TextsBecomeTheirKeys)
{
    for (const KeysCase& c : keys_cases) {
        std::vector<ImeKey> keys;
        const ImeKeysResult r = ime_utf8_to_keys(c.utf8, c.mode, &keys);
        EXPECT_TRUE(r.ok) << c.utf8;
        EXPECT_EQ(keys_text(keys), c.keys) << c.utf8;
        EXPECT_EQ(r.mode, c.end_mode) << c.utf8;
    }
}

/* The same in the three-set layouts: each jamo its key in its place, a
 * double or compound without a key of its own as its two keys; the
 * characters the layout types in Hangul mode typed there (390's digit pad,
 * final's digits on the shifted right hand). */
struct KeysCase3 {
    ImeLayoutId layout;
    const char* utf8;
    std::uint8_t mode;
    const char* keys;
    std::uint8_t end_mode;
};

const KeysCase3 keys_cases_3set[] = {
    {IME_LAYOUT_390, "한글", 1, "mfskgw", 1},
    {IME_LAYOUT_390, "한글", 0, "{mode}mfskgw", 1},
    {IME_LAYOUT_390, "까닭", 1, "kkfufD", 1},      /* ㄲ from two strokes, ㄺ its own key */
    {IME_LAYOUT_3FINAL, "까닭", 1, "kkfuf@", 1},   /* final's ㄺ on Shift+2 */
    {IME_LAYOUT_390, "값", 1, "kfX", 1},
    {IME_LAYOUT_390, "앉", 1, "jfs!", 1},          /* ㄵ as ㄴ and Shift+1's ㅈ */
    {IME_LAYOUT_3FINAL, "앉", 1, "jfE", 1},        /* final has ㄵ on Shift+e */
    {IME_LAYOUT_390, "과의", 1, "kvfj8", 1},       /* ㅘ as ㅗ ㅏ, ㅢ its own key */
    {IME_LAYOUT_390, "ㄱㅅ", 1, "kn", 1},          /* two initials stay apart */
    {IME_LAYOUT_390, "ㄳ", 1, "xq", 1},            /* a lone compound final */
    {IME_LAYOUT_390, "ㄱㄱ", 1, "k{right}k", 1},   /* would make ㄲ: commit between */
    {IME_LAYOUT_390, "한 1!", 1, "mfs MB", 1},     /* the digit pad and Shift+b's ! */
    {IME_LAYOUT_3FINAL, "한 1!", 1, "mfs J?", 1},  /* final's 1 and ! */
    {IME_LAYOUT_390, "한a", 1, "mfs{mode}a", 0},   /* letters need English mode */
    {IME_LAYOUT_390, "[x]", 1, "[{mode}x]", 0},    /* [ types in both; x needs English */
    {IME_LAYOUT_3FINAL, "“가·나”", 1, "&kf\"hf*", 1}, /* final's symbols of KS X 1001 */
    {IME_LAYOUT_3FINAL, "a※", 0, "a{mode}~", 1},   /* a symbol needs Hangul mode */
    {IME_LAYOUT_3NOSHIFT, "닭값", 1, "ufwxkf3q", 1}, /* ㅄ as ㅂ and ㅅ, no Shift at all */
    {IME_LAYOUT_3ON2, "닭", 1, "ekFR", 1},          /* finals with Shift */
    {IME_LAYOUT_3ON2, "까※", 1, "rrk~", 1},
    {IME_LAYOUT_ROMAJA, "한국", 1, "han{right}gug", 1}, /* n g would be ng: commit between */
    {IME_LAYOUT_ROMAJA, "항아리", 1, "hangari", 1},   /* ng stays before a vowel */
    {IME_LAYOUT_ROMAJA, "서울", 1, "seoul", 1},       /* eo and u make no vowel: 우 */
    {IME_LAYOUT_ROMAJA, "까치", 1, "ggaci", 1},       /* gg, and c for ch */
    {IME_LAYOUT_ROMAJA, "닭", 1, "dalg", 1},
    {IME_LAYOUT_ROMAJA, "한a", 1, "han{mode}a", 0},   /* letters need English mode */
    {IME_LAYOUT_AHNMATAE, "닭", 1, "djv.", 1},       /* ㄺ is ㄱ with ㄹ */
    {IME_LAYOUT_AHNMATAE, "핥", 1, "tj./x", 1},       /* ㄾ is ㄹ with ㅎ, then ㄷ */
    {IME_LAYOUT_AHNMATAE, "왜", 1, "gjkl", 1},        /* ㅙ is ㅏ with ㅣ, then ㅗ */
    {IME_LAYOUT_AHNMATAE, "까", 1, "fgj", 1},         /* ㄲ is ㄱ with ㅇ */
};

TEST(ImeKeys, TextsBecomeTheirKeysInTheThreeSetLayouts)
{
    for (const KeysCase3& c : keys_cases_3set) {
        ime_set_layout(c.layout);
        std::vector<ImeKey> keys;
        const ImeKeysResult r = ime_utf8_to_keys(c.utf8, c.mode, &keys);
        EXPECT_TRUE(r.ok) << c.utf8;
        EXPECT_EQ(keys_text(keys), c.keys) << ime_layout_name(c.layout) << " " << c.utf8;
        EXPECT_EQ(r.mode, c.end_mode) << c.utf8;
    }
    ime_set_layout(IME_LAYOUT_2SET);
}

TEST(ImeKeys, LayoutNames)
{
    const struct {
        const char* name;
        bool ok;
        ImeLayoutId layout;
    } cases[] = {
        {"2", true, IME_LAYOUT_2SET},            {"390", true, IME_LAYOUT_390},
        {"3final", true, IME_LAYOUT_3FINAL},     {"3FINAL", true, IME_LAYOUT_3FINAL},
        {"3noshift", true, IME_LAYOUT_3NOSHIFT}, {"3on2", true, IME_LAYOUT_3ON2},
        {"Romaja", true, IME_LAYOUT_ROMAJA},     {"ahnmatae", true, IME_LAYOUT_AHNMATAE},
        /* libhangul's ids of the same keyboards */
        {"39", true, IME_LAYOUT_390},            {"3f", true, IME_LAYOUT_3FINAL},
        {"3s", true, IME_LAYOUT_3NOSHIFT},       {"32", true, IME_LAYOUT_3ON2},
        {"ro", true, IME_LAYOUT_ROMAJA},         {"AHN", true, IME_LAYOUT_AHNMATAE},
        {"3", false, {}},                        {"3finals", false, {}},
        {"", false, {}},                         {"2set", false, {}},
        {"2y", false, {}},                       {"3y", false, {}}, /* old Hangul: Johab cannot hold it */
    };
    for (const auto& c : cases) {
        ImeLayoutId layout = IME_LAYOUT_390;
        EXPECT_EQ(ime_layout_from_name(c.name, &layout), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(layout, c.layout) << c.name;
        }
    }
    for (int l = 0; l < IME_LAYOUTS; l++) {
        ImeLayoutId layout = IME_LAYOUT_2SET;
        const char* name = ime_layout_name(static_cast<ImeLayoutId>(l));
        EXPECT_TRUE(ime_layout_from_name(name, &layout) && layout == l) << name;
        EXPECT_NE(std::string(ime_layout_names()).find(name), std::string::npos) << name;
        EXPECT_STRNE(ime_layout_korean_name(static_cast<ImeLayoutId>(l)), "");
    }
    EXPECT_FALSE(ime_layout_from_name(nullptr, nullptr));
    EXPECT_STREQ(ime_layout_name(static_cast<ImeLayoutId>(IME_LAYOUTS)), "");
    /* A value that is no layout leaves the current one. */
    ime_set_layout(IME_LAYOUT_390);
    ime_set_layout(static_cast<ImeLayoutId>(IME_LAYOUTS));
    EXPECT_EQ(ime_current_layout(), IME_LAYOUT_390);
    ime_set_layout(IME_LAYOUT_2SET);
}

/* Each of the 11172 syllables and the 51 compatibility jamo, alone, types
 * back to its own code in every layout, through the current layout's
 * composer as the editor calls it; the jamo a layout cannot leave alone
 * are counted (the compound finals in two-set and romaja, and in romaja
 * the vowels and ㅇ, since a vowel alone begins with ㅇ). */
TEST(ImeKeys, EverySyllableAndJamoTypesBackToItselfInEveryLayout)
{
    struct TwoSetAfter {
        ~TwoSetAfter() { ime_set_layout(IME_LAYOUT_2SET); }
    } two_set_after;
    for (int l = 0; l < IME_LAYOUTS; l++) {
        const ImeLayoutId layout = static_cast<ImeLayoutId>(l);
        ime_set_layout(layout);
        int untyped = 0;
        for (char32_t c = 0x3131; c <= 0xD7A3; c++) {
            if (c == 0x3164)
                c = 0xAC00;
            const char utf8[4] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                                  static_cast<char>(0x80 | (c & 0x3F)), 0};
            std::vector<ImeKey> keys;
            if (!ime_utf8_to_keys(utf8, 1, &keys).ok) {
                ASSERT_LT(c, 0xAC00u) << ime_layout_name(layout) << " U+" << std::hex << unsigned(c);
                untyped++;
                continue;
            }
            std::uint8_t text[16] = {};
            std::uint16_t cursor = 0;
            ImeTrail trail{};
            for (const ImeKey& k : keys)
                cursor = ime_hangul_compose(&trail, text, cursor, k.code, k.shift);
            ASSERT_EQ(cursor, 0) << ime_layout_name(layout) << " U+" << std::hex << unsigned(c);
            ASSERT_EQ(johab_read(text, 0), han_johab_from_unicode(c))
                << ime_layout_name(layout) << " U+" << std::hex << unsigned(c) << " keys " << keys_text(keys);
        }
        const int expected = layout == IME_LAYOUT_2SET ? 11 : layout == IME_LAYOUT_ROMAJA ? 11 + 21 + 1 : 0;
        EXPECT_EQ(untyped, expected) << ime_layout_name(layout);
    }
}

struct BadCase {
    const char* utf8;
    std::size_t offset; /* of the character no key types */
    const char* keys;   /* typed before it */
};

const BadCase bad_cases[] = {
    {"漢", 0, ""},            /* no Hangul */
    {"가ㄳ", 3, "{mode}rk"},  /* a compound final cannot stand alone */
    {"ab\n", 2, "ab"},        /* no key types a line feed */
    {"a\xFF", 1, "a"},        /* not UTF-8 */
    {"\xEA\xB0", 0, ""},      /* a cut sequence */
};

TEST(ImeKeys, CharactersNoKeyTypesFailAtTheirOffset)
{
    for (const BadCase& c : bad_cases) {
        std::vector<ImeKey> keys;
        const ImeKeysResult r = ime_utf8_to_keys(c.utf8, 0, &keys);
        EXPECT_FALSE(r.ok) << c.utf8;
        EXPECT_EQ(r.offset, c.offset) << c.utf8;
        EXPECT_EQ(keys_text(keys), c.keys) << c.utf8;
    }
}

} // namespace
