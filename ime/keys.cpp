// keys.cpp - UTF-8 text to key presses in the current layout.
//
// In two-set each jamo is typed by the keys the layout's own inverse table
// gives (ime_jamo_keys, built from its key rows: ㅘ is ㅗ then ㅏ, ㄲ
// Shift+r).  The other layouts' keys are found in their own tables: a
// jamo's key, or the keys of the jamo its combinations make it of.  Where
// the keys of a syllable would join the one before (a romaja final that
// the next vowel takes along, say), the right arrow commits between them.
#include "ime/ime_keys.h"

#include "hangul/utf8.h"
#include "ime/ime.h"

namespace {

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
 *  The key that types character c (ASCII, or the Johab code of a symbol)
 *  in Hangul mode in the current layout (the lowest make code without
 *  Shift, else with it); false when only English mode types it.
 */
bool ime_keys_of_hangul_char(std::uint16_t c, ImeKey* key)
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

/* ime_keys_rank:
 *  The order in which the keys of layout t are tried for a jamo in place
 *  `field`: the make codes in order; in romaja the letters of the revised
 *  romanization first, as a reader of the keys would write the word (ㄹ r
 *  where it begins a syllable, l where it ends one), then its other
 *  letters.
 */
int ime_keys_rank(const ImeJasoLayout& t, int field, std::uint8_t code)
{
    if (&t == &ime_jaso_romaja) {
        const char* order = field == IME_FINAL ? "abcdeghijklmnopstu" "rfqvwxyz" : "abcdeghijkmnoprstu" "lfqvwxyz";
        const std::uint8_t letter = ime_scan_to_ascii(code, 0);
        for (int i = 0; order[i]; i++)
            if (order[i] == letter)
                return i;
    }
    return 128 + code;
}

/* ime_keys_jaso_key:
 *  The key of layout t that types jamo `value` in place `field` by itself
 *  (the first in ime_keys_rank's order without Shift, else with it): a key
 *  of that jamo, or in romaja, where a consonant after a vowel is its
 *  final, the key of the consonant of a final.  False for none.
 */
bool ime_keys_jaso_key(const ImeJasoLayout& t, int field, std::uint8_t value, ImeKey* key)
{
    const bool romaja = &t == &ime_jaso_romaja;
    for (std::uint8_t shift = 0; shift < 2; shift++) {
        int best = -1;
        for (std::uint8_t code = 0; code < 128; code++) {
            const ImeJasoKey& k = t.keys[shift][code];
            const bool own = k.field == field && k.value == value;
            const bool romaja_final = romaja && field == IME_FINAL && k.field == IME_INITIAL &&
                                      ime_romaja_finals.of_initial[k.value] == value;
            if ((own || romaja_final) && (best < 0 ||
                                            ime_keys_rank(t, field, code) <
                                                ime_keys_rank(t, field, static_cast<std::uint8_t>(best))))
                best = code;
        }
        if (best >= 0) {
            *key = ImeKey{static_cast<std::uint8_t>(best), shift};
            return true;
        }
    }
    return false;
}

/* The most keys' depth of a jamo: a combination of combinations, as
 * Ahnmatae's ㄾ (ㄹ with ㅎ, then ㄷ) and romaja's ㅕ (ㅣ with ㅔ, then ㅗ). */
constexpr int IME_KEYS_DEPTH = 2;

/* ime_keys_of_jaso:
 *  Appends the keys of layout t that type jamo `value` in place `field`:
 *  its own key, else the keys of two jamo its combinations make it of,
 *  those with keys of their own first (the lowest values first), then
 *  those of combinations themselves, down to `depth`.  False when the
 *  layout types it no way.
 */
bool ime_keys_of_jaso(const ImeJasoLayout& t, int field, std::uint8_t value, int depth, std::vector<ImeKey>* keys)
{
    ImeKey key{};
    if (ime_keys_jaso_key(t, field, value, &key)) {
        keys->push_back(key);
        return true;
    }
    const std::uint16_t wanted = ime_field_word(field, value);
    const std::uint8_t fill = johab_field_fill(field);
    for (int d = 0; d < depth; d++)
        for (std::uint8_t a = fill + 1; a < 32; a++)
            for (std::uint8_t b = fill + 1; b < 32; b++) {
                if (t.joins->join[field][a][b] != wanted || a == value || b == value)
                    continue;
                std::vector<ImeKey> both;
                if (ime_keys_of_jaso(t, field, a, d, &both) && ime_keys_of_jaso(t, field, b, d, &both)) {
                    keys->insert(keys->end(), both.begin(), both.end());
                    return true;
                }
            }
    return false;
}

/* ime_keys_of_code:
 *  Appends the keys of layout t that type the fields of Johab code `code`,
 *  initial, medial, final; false when one has no keys.  In romaja a vowel
 *  brings its syllable's initial ㅇ itself, and nothing else types it, so
 *  neither a vowel nor ㅇ stands alone, and a final needs the vowel before
 *  it.
 */
bool ime_keys_of_code(const ImeJasoLayout& t, JohabCode code, std::vector<ImeKey>* keys)
{
    constexpr std::uint8_t IEUNG = 13;
    const bool romaja = &t == &ime_jaso_romaja;
    /* A romaja final is a consonant after a vowel: without one it begins
     * a syllable instead. */
    if (romaja && johab_field_taken(code, IME_FINAL) && !johab_field_taken(code, IME_MEDIAL))
        return false;
    /* And a vowel with no initial begins with ㅇ. */
    if (romaja && johab_field_taken(code, IME_MEDIAL) && !johab_field_taken(code, IME_INITIAL))
        return false;
    for (int field = IME_INITIAL; field <= IME_FINAL; field++) {
        if (!johab_field_taken(code, field))
            continue;
        const std::uint8_t value = johab_field(code, field);
        if (romaja && field == IME_INITIAL && value == IEUNG && johab_field_taken(code, IME_MEDIAL))
            continue;
        if (!ime_keys_of_jaso(t, field, value, IME_KEYS_DEPTH, keys))
            return false;
    }
    return true;
}

/* ime_keys_of_two_set_code:
 *  Appends the two-set keys that type the fields of Johab code `code`,
 *  initial, medial, final; false when one has no keys, or for a final
 *  without a vowel, which no two-set key sequence leaves alone.
 */
bool ime_keys_of_two_set_code(JohabCode code, std::vector<ImeKey>* keys)
{
    if (johab_field_taken(code, IME_FINAL) && !johab_field_taken(code, IME_MEDIAL))
        return false;
    for (int field = IME_INITIAL; field <= IME_FINAL; field++) {
        if (!johab_field_taken(code, field))
            continue;
        const ImeJamoKeys& k = ime_jamo_keys.of[field][johab_field(code, field)];
        if (k.count == 0)
            return false;
        for (int n = 0; n < k.count; n++)
            keys->push_back(ImeKey{k.code[n], k.shift[n]});
    }
    return true;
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
    return cursor == expected && (!before || johab_read(text, 0) == before) && johab_read(text, cursor) == after &&
           text[cursor + 2] == 0;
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
        const JohabCode target = han_johab_from_unicode(c);
        const JohabKind kind = johab_kind(target);
        ImeKey symbol{};
        if ((kind == JOHAB_SYMBOL || kind == JOHAB_HANJA) && ime_keys_of_hangul_char(target, &symbol)) {
            /* A symbol the layout types in Hangul mode (final's · “ ” ※). */
            if (mode == 0) {
                keys->push_back(ImeKey{IME_KEY_SPACE, 1});
                mode = 1;
            }
            keys->push_back(symbol);
            composing = 0;
            i += n;
            continue;
        }
        const bool typed = (kind == JOHAB_SYLLABLE || kind == JOHAB_JAMO) &&
                           (three ? ime_keys_of_code(*three, target, keys) : ime_keys_of_two_set_code(target, keys));
        if (!typed) {
            keys->resize(first);
            return ImeKeysResult{false, i, mode};
        }
        const JohabCode code = target;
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
