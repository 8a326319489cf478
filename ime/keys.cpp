// keys.cpp - UTF-8 text to key presses in the current layout.
//
// In two-set each jamo is written as the US keys that type it, an
// upper-case letter standing for Shift with that letter ("hk" is ㅗ then ㅏ,
// "R" Shift+r).  A three-set layout's keys are found in its own table: a
// jamo's key, or the two keys of its double or compound.
#include "ime/ime_keys.h"

#include "hangul/utf8.h"
#include "ime/ime.h"

namespace {

/* The 19 initial consonants in Unicode order. */
const char* const ime_keys_initial[19] = {
    "r", /*  0 ㄱ */
    "R", /*  1 ㄲ */
    "s", /*  2 ㄴ */
    "e", /*  3 ㄷ */
    "E", /*  4 ㄸ */
    "f", /*  5 ㄹ */
    "a", /*  6 ㅁ */
    "q", /*  7 ㅂ */
    "Q", /*  8 ㅃ */
    "t", /*  9 ㅅ */
    "T", /* 10 ㅆ */
    "d", /* 11 ㅇ */
    "w", /* 12 ㅈ */
    "W", /* 13 ㅉ */
    "c", /* 14 ㅊ */
    "z", /* 15 ㅋ */
    "x", /* 16 ㅌ */
    "v", /* 17 ㅍ */
    "g", /* 18 ㅎ */
};

/* The 21 vowels in Unicode order (also that of U+314F-U+3163). */
const char* const ime_keys_vowel[21] = {
    "k",  /*  0 ㅏ */
    "o",  /*  1 ㅐ */
    "i",  /*  2 ㅑ */
    "O",  /*  3 ㅒ */
    "j",  /*  4 ㅓ */
    "p",  /*  5 ㅔ */
    "u",  /*  6 ㅕ */
    "P",  /*  7 ㅖ */
    "h",  /*  8 ㅗ */
    "hk", /*  9 ㅘ */
    "ho", /* 10 ㅙ */
    "hl", /* 11 ㅚ */
    "y",  /* 12 ㅛ */
    "n",  /* 13 ㅜ */
    "nj", /* 14 ㅝ */
    "np", /* 15 ㅞ */
    "nl", /* 16 ㅟ */
    "b",  /* 17 ㅠ */
    "m",  /* 18 ㅡ */
    "ml", /* 19 ㅢ */
    "l",  /* 20 ㅣ */
};

/* The 27 finals in Unicode order, after "no final". */
const char* const ime_keys_final[28] = {
    "",   /*  0 none */
    "r",  /*  1 ㄱ */
    "R",  /*  2 ㄲ */
    "rt", /*  3 ㄳ */
    "s",  /*  4 ㄴ */
    "sw", /*  5 ㄵ */
    "sg", /*  6 ㄶ */
    "e",  /*  7 ㄷ */
    "f",  /*  8 ㄹ */
    "fr", /*  9 ㄺ */
    "fa", /* 10 ㄻ */
    "fq", /* 11 ㄼ */
    "ft", /* 12 ㄽ */
    "fx", /* 13 ㄾ */
    "fv", /* 14 ㄿ */
    "fg", /* 15 ㅀ */
    "a",  /* 16 ㅁ */
    "q",  /* 17 ㅂ */
    "qt", /* 18 ㅄ */
    "t",  /* 19 ㅅ */
    "T",  /* 20 ㅆ */
    "d",  /* 21 ㅇ */
    "w",  /* 22 ㅈ */
    "c",  /* 23 ㅊ */
    "z",  /* 24 ㅋ */
    "x",  /* 25 ㅌ */
    "v",  /* 26 ㅍ */
    "g",  /* 27 ㅎ */
};

/* The consonants of U+3131-U+314E; nullptr for the compound finals, which
 * no key sequence types on their own. */
const char* const ime_keys_compat_consonant[30] = {
    "r",     /* U+3131 ㄱ */
    "R",     /* U+3132 ㄲ */
    nullptr, /* U+3133 ㄳ */
    "s",     /* U+3134 ㄴ */
    nullptr, /* U+3135 ㄵ */
    nullptr, /* U+3136 ㄶ */
    "e",     /* U+3137 ㄷ */
    "E",     /* U+3138 ㄸ */
    "f",     /* U+3139 ㄹ */
    nullptr, /* U+313A ㄺ */
    nullptr, /* U+313B ㄻ */
    nullptr, /* U+313C ㄼ */
    nullptr, /* U+313D ㄽ */
    nullptr, /* U+313E ㄾ */
    nullptr, /* U+313F ㄿ */
    nullptr, /* U+3140 ㅀ */
    "a",     /* U+3141 ㅁ */
    "q",     /* U+3142 ㅂ */
    "Q",     /* U+3143 ㅃ */
    nullptr, /* U+3144 ㅄ */
    "t",     /* U+3145 ㅅ */
    "T",     /* U+3146 ㅆ */
    "d",     /* U+3147 ㅇ */
    "w",     /* U+3148 ㅈ */
    "W",     /* U+3149 ㅉ */
    "c",     /* U+314A ㅊ */
    "z",     /* U+314B ㅋ */
    "x",     /* U+314C ㅌ */
    "v",     /* U+314D ㅍ */
    "g",     /* U+314E ㅎ */
};

/* ime_keys_of_ascii:
 *  The key that types character c: the lowest make code that types it
 *  without Shift, else the lowest that types it with Shift.  False when no
 *  key types it.
 */
bool ime_keys_of_ascii(std::uint8_t c, ImeKey* key)
{
    if (c == 0)
        return false;
    for (std::uint8_t shift = 0; shift < 2; shift++)
        for (std::uint8_t code = 0; code < 128; code++)
            if (ime_ascii_table[shift][code] == c) {
                *key = ImeKey{code, shift};
                return true;
            }
    return false;
}

/* ime_keys_of_hangul_char:
 *  The key that types character c in Hangul mode in the current layout
 *  (the lowest make code without Shift, else with it); false when only
 *  English mode types it.
 */
bool ime_keys_of_hangul_char(std::uint8_t c, ImeKey* key)
{
    if (c == 0)
        return false;
    for (std::uint8_t shift = 0; shift < 2; shift++)
        for (std::uint8_t code = 0; code < 128; code++)
            if (!ime_hangul_is_jamo(code, shift) && ime_hangul_char(code, shift) == c) {
                *key = ImeKey{code, shift};
                return true;
            }
    return false;
}

/* ime_keys_jaso_key:
 *  The key of three-set layout t that types jamo `value` in place `field`
 *  (the lowest make code without Shift, else with it); false for none.
 */
bool ime_keys_jaso_key(const ImeJasoLayout& t, std::uint8_t field, std::uint8_t value, ImeKey* key)
{
    for (std::uint8_t shift = 0; shift < 2; shift++)
        for (std::uint8_t code = 0; code < 128; code++)
            if (t.keys[shift][code].field == field && t.keys[shift][code].value == value) {
                *key = ImeKey{code, shift};
                return true;
            }
    return false;
}

/* ime_keys_of_jaso:
 *  Appends the keys of three-set layout t that type jamo `value` in place
 *  `field`: its own key, else the keys of the two jamo of its double or
 *  compound.  False when the layout types it neither way.
 */
bool ime_keys_of_jaso(const ImeJasoLayout& t, std::uint8_t field, std::uint8_t value, std::vector<ImeKey>* keys)
{
    ImeKey key{}, second{};
    if (ime_keys_jaso_key(t, field, value, &key)) {
        keys->push_back(key);
        return true;
    }
    auto pair = [&](std::uint8_t a, std::uint8_t b) {
        if (!ime_keys_jaso_key(t, field, a, &key) || !ime_keys_jaso_key(t, field, b, &second))
            return false;
        keys->push_back(key);
        keys->push_back(second);
        return true;
    };
    for (const auto& row : ime_double_pairs)
        if (row[0] == field && row[2] == value && pair(row[1], row[1]))
            return true;
    if (field == IME_MEDIAL)
        for (const auto& row : ime_vowel_pairs)
            if (row[2] == value && pair(row[0], row[1]))
                return true;
    if (field == IME_FINAL)
        for (const auto& row : ime_final_pairs)
            if (row[2] == value && pair(row[0], row[1]))
                return true;
    return false;
}

/* ime_keys_of_code:
 *  Appends the keys of three-set layout t that type the fields of Johab
 *  code `code`, initial, medial, final; false when one has no keys.
 */
bool ime_keys_of_code(const ImeJasoLayout& t, JohabCode code, std::vector<ImeKey>* keys)
{
    const std::uint8_t i = johab_initial(code), m = johab_medial(code), f = johab_final(code);
    return (i <= 1 || ime_keys_of_jaso(t, IME_INITIAL, i, keys)) &&
           (m <= 2 || ime_keys_of_jaso(t, IME_MEDIAL, m, keys)) && (f <= 1 || ime_keys_of_jaso(t, IME_FINAL, f, keys));
}

/* ime_keys_append:
 *  Appends the keys of a layout string ("hk", "R") to *keys.
 */
void ime_keys_append(const char* layout, std::vector<ImeKey>* keys)
{
    for (; *layout; layout++) {
        ImeKey key{};
        ime_keys_of_ascii(static_cast<std::uint8_t>(*layout), &key);
        keys->push_back(key);
    }
}

/* ime_keys_compose:
 *  Types keys [from, to) into a scratch text holding the syllable `before`
 *  as the composing one (or nothing, for before = 0); true if that leaves
 *  `before` committed and exactly `after` composing.
 */
bool ime_keys_compose(JohabCode before, const std::vector<ImeKey>& keys, std::size_t from,
                      std::size_t to, JohabCode after)
{
    std::uint8_t text[64] = {};
    text[0] = static_cast<std::uint8_t>(before >> 8);
    text[1] = static_cast<std::uint8_t>(before & 0xFF);
    std::uint16_t cursor = 0;
    for (std::size_t k = from; k < to && cursor < 56; k++)
        cursor = ime_hangul_compose(nullptr, text, cursor, keys[k].code, keys[k].shift);
    const std::uint16_t expected = before ? 2 : 0;
    return cursor == expected && johab_read(text, cursor) == after && text[cursor + 2] == 0;
}

} // namespace

/* ime_utf8_to_keys:
 *  Turns a UTF-8 text into the presses that type it in the line editor in
 *  the current layout, starting in the given mode.  Hangul needs Hangul
 *  mode; an ASCII character is typed in Hangul mode where a key of the
 *  layout types it there (two-set: digits, punctuation, the space; 390: its
 *  digit pad too), otherwise in English mode (Shift+Space changes).
 */
ImeKeysResult ime_utf8_to_keys(const char* utf8, std::uint8_t mode, std::vector<ImeKey>* keys)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t i = 0;
    JohabCode composing = 0; /* the syllable the keys so far leave composing */
    mode = mode ? 1 : 0;
    while (s[i] != 0) {
        char32_t c = 0;
        const std::size_t n = han_utf8_next(s + i, &c);
        if (n == 0)
            return ImeKeysResult{false, i, mode};
        if (c < 0x80) {
            ImeKey key{};
            if (mode == 1 && ime_keys_of_hangul_char(static_cast<std::uint8_t>(c), &key)) {
                keys->push_back(key);
                composing = 0;
                i += n;
                continue;
            }
            if (!ime_keys_of_ascii(static_cast<std::uint8_t>(c), &key))
                return ImeKeysResult{false, i, mode};
            if (mode == 1) {
                keys->push_back(ImeKey{IME_KEY_SPACE, 1});
                mode = 0;
            }
            keys->push_back(key);
            composing = 0;
            i += n;
            continue;
        }

        const std::size_t first = keys->size();
        const ImeJasoLayout* three = ime_jaso_layout(ime_current_layout());
        if (three) {
            const JohabCode target = han_johab_from_unicode(c);
            if (target == 0 || !ime_keys_of_code(*three, target, keys)) {
                keys->resize(first);
                return ImeKeysResult{false, i, mode};
            }
        } else if (c >= 0xAC00 && c <= 0xD7A3) {
            const std::uint32_t v = c - 0xAC00;
            ime_keys_append(ime_keys_initial[v / 588], keys);
            ime_keys_append(ime_keys_vowel[v % 588 / 28], keys);
            ime_keys_append(ime_keys_final[v % 28], keys);
        } else if (c >= 0x3131 && c <= 0x314E && ime_keys_compat_consonant[c - 0x3131]) {
            ime_keys_append(ime_keys_compat_consonant[c - 0x3131], keys);
        } else if (c >= 0x314F && c <= 0x3163) {
            ime_keys_append(ime_keys_vowel[c - 0x314F], keys);
        } else {
            return ImeKeysResult{false, i, mode};
        }
        const JohabCode code = han_johab_from_unicode(c);
        if (mode == 0) {
            keys->insert(keys->begin() + static_cast<std::ptrdiff_t>(first), ImeKey{IME_KEY_SPACE, 1});
            mode = 1;
        } else if (composing != 0 && !ime_keys_compose(composing, *keys, first, keys->size(), code)) {
            /* The jamo would join the syllable before: commit it first. */
            keys->insert(keys->begin() + static_cast<std::ptrdiff_t>(first), ImeKey{IME_KEY_RIGHT, 0});
        }
        composing = code;
        i += n;
    }
    return ImeKeysResult{true, 0, mode};
}
