// keys.cpp - UTF-8 text to key presses in the current layout.
//
// In two-set each jamo is typed by the keys the layout's own inverse table
// gives (ime_jamo_keys, built from its key rows: ㅘ is ㅗ then ㅏ, ㄲ
// Shift+r).  A three-set layout's keys are found in its own table: a
// jamo's key, or the two keys of its double or compound.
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
        const JohabCode target = han_johab_from_unicode(c);
        const JohabKind kind = johab_kind(target);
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
