// composer_romaja.cpp - the romaja composer: Korean typed by its
// romanization (layout_romaja.cpp), as libhangul's romaja keyboard types it.
//
// A romanized syllable's end shows only at the next key: "han" is 한 until
// an "a" makes it 하나, "hang" is 항, and an "i" after it 항이.  So the
// composer keeps, like the others, the syllable being composed in the text
// at the cursor, and rewrites it and the one before as each key tells more.
// Backspace takes back the last key: the syllable's keys are kept in the
// trail, each with the jamo its place held after it, so that taking one
// back gives the place what the key before it left.
#include "ime/ime.h"

namespace {

/* The jamo the rules bring in on their own (Johab field values). */
constexpr std::uint8_t ROMAJA_INITIAL_IEUNG = 13; /* ㅇ: a vowel that begins a syllable takes it */
constexpr std::uint8_t ROMAJA_MEDIAL_EU = 27;     /* ㅡ: a lone initial before a consonant takes it */
constexpr std::uint8_t ROMAJA_FINAL_IEUNG = 23;   /* ng: a vowel after it begins with ㅇ, and it stays */

/* The syllable being composed, as the rules read it. */
struct ImeRomaja {
    const ImeJasoLayout* layout;
    std::uint8_t* text;
    std::uint16_t cursor;
    std::uint8_t place[3]; /* [field]: its jamo, 0 for an empty place */
    std::uint8_t keys;     /* the trail's keys, as ImeTrail keeps them */
    std::uint8_t key_field[IME_TRAIL_KEYS];
    std::uint8_t key_value[IME_TRAIL_KEYS];
};

/* ime_romaja_code:
 *  The syllable's code, each empty place as fill; 0 when all are empty.
 */
JohabCode ime_romaja_code(const ImeRomaja& r)
{
    if (!r.place[IME_INITIAL] && !r.place[IME_MEDIAL] && !r.place[IME_FINAL])
        return 0;
    JohabCode code = johab_fill();
    for (int field = IME_INITIAL; field <= IME_FINAL; field++)
        if (r.place[field])
            code = johab_set_field(code, field, r.place[field]);
    return code;
}

/* ime_romaja_load:
 *  The syllable at the cursor and its keys: the trail's, where it holds
 *  for that syllable as it stands; else one key per place taken.
 */
ImeRomaja ime_romaja_load(const ImeJasoLayout& layout, const ImeTrail* trail, std::uint8_t* text,
                          std::uint16_t cursor)
{
    ImeRomaja r{&layout, text, cursor, {}, 0, {}, {}};
    const JohabCode code = text[cursor] >= 0x80 ? ime_read_code(text, cursor) : 0;
    if (!code)
        return r;
    for (int field = IME_INITIAL; field <= IME_FINAL; field++)
        if (johab_field_taken(code, field))
            r.place[field] = johab_field(code, field);
    if (trail && trail->cursor == cursor && trail->word == ime_word(code) && trail->keys > 0 &&
        trail->keys <= IME_TRAIL_KEYS) {
        r.keys = trail->keys;
        for (int k = 0; k < r.keys; k++) {
            r.key_field[k] = trail->key_field[k];
            r.key_value[k] = trail->key_value[k];
        }
        return r;
    }
    for (int field = IME_INITIAL; field <= IME_FINAL; field++)
        if (r.place[field]) {
            r.key_field[r.keys] = static_cast<std::uint8_t>(field);
            r.key_value[r.keys] = r.place[field];
            r.keys++;
        }
    return r;
}

/* ime_romaja_store:
 *  Writes the syllable at the cursor (both bytes 0 when it has no jamo
 *  left) and its keys to the trail; the new cursor.
 */
std::uint16_t ime_romaja_store(const ImeRomaja& r, ImeTrail* trail)
{
    const JohabCode code = ime_romaja_code(r);
    ime_write_code(r.text, r.cursor, code);
    if (trail) {
        trail->cursor = r.cursor;
        trail->word = ime_word(code);
        trail->keys = r.keys;
        for (int k = 0; k < r.keys; k++) {
            trail->key_field[k] = r.key_field[k];
            trail->key_value[k] = r.key_value[k];
        }
        trail->joined = 0;
    }
    return r.cursor;
}

/* ime_romaja_commit:
 *  Leaves the syllable behind and begins an empty one after it; with
 *  `eu`, a lone initial takes ㅡ first (그, 크: how romaja writes a
 *  consonant with no vowel of its own).
 */
void ime_romaja_commit(ImeRomaja* r, bool eu)
{
    if (eu && r->place[IME_INITIAL] && !r->place[IME_MEDIAL] && !r->place[IME_FINAL])
        r->place[IME_MEDIAL] = ROMAJA_MEDIAL_EU;
    const JohabCode code = ime_romaja_code(*r);
    if (code) {
        ime_write_code(r->text, r->cursor, code);
        r->cursor = static_cast<std::uint16_t>(r->cursor + 2);
    }
    r->place[IME_INITIAL] = r->place[IME_MEDIAL] = r->place[IME_FINAL] = 0;
    r->keys = 0;
}

/* ime_romaja_push:
 *  Puts `value` in place `field` as a key's jamo.  A syllable of more
 *  keys than the trail holds forgets its first.
 */
void ime_romaja_push(ImeRomaja* r, int field, std::uint8_t value)
{
    r->place[field] = value;
    if (r->keys == IME_TRAIL_KEYS) {
        for (int k = 1; k < IME_TRAIL_KEYS; k++) {
            r->key_field[k - 1] = r->key_field[k];
            r->key_value[k - 1] = r->key_value[k];
        }
        r->keys--;
    }
    r->key_field[r->keys] = static_cast<std::uint8_t>(field);
    r->key_value[r->keys] = value;
    r->keys++;
}

/* ime_romaja_combine:
 *  The combination of two jamo of one place, 0 for none.
 */
std::uint8_t ime_romaja_combine(const ImeRomaja& r, int field, std::uint8_t now, std::uint8_t key)
{
    const std::uint16_t bits = r.layout->joins->join[field][now][key];
    return bits ? johab_field(ime_word(bits), field) : 0;
}

/* ime_romaja_vowel_after_final:
 *  A vowel after the syllable's final: ng stays and the vowel begins a
 *  syllable with ㅇ; any other final gives the new syllable its initial (a
 *  compound or double its second letter).
 */
void ime_romaja_vowel_after_final(ImeRomaja* r, std::uint8_t vowel)
{
    const std::uint8_t final = r->place[IME_FINAL];
    if (final == ROMAJA_FINAL_IEUNG) {
        ime_romaja_commit(r, false);
        r->place[IME_INITIAL] = ROMAJA_INITIAL_IEUNG;
        ime_romaja_push(r, IME_MEDIAL, vowel);
        return;
    }
    const std::uint8_t moves = ime_romaja_finals.move[final];
    r->place[IME_FINAL] = ime_romaja_finals.keep[final];
    ime_romaja_commit(r, false);
    ime_romaja_push(r, IME_INITIAL, moves);
    ime_romaja_push(r, IME_MEDIAL, vowel);
}

} // namespace

/* ime_compose_romaja:
 *  One key of romaja.  What it does depends on the last place the
 *  syllable filled: with a final, a consonant joins it or begins the next
 *  syllable and a vowel takes its last letter along; with a vowel, a
 *  consonant becomes the final and a vowel joins it or begins a syllable
 *  with ㅇ; with an initial alone, a consonant joins it or gives it ㅡ and
 *  begins the next.  x, romaja's one final key (ks), types its Shift
 *  jamo, the initial ㅈ, wherever no vowel stands before it.
 */
std::uint16_t ime_compose_romaja(const ImeJasoLayout& layout, ImeTrail* trail, std::uint8_t* text,
                                 std::uint16_t cursor, std::uint8_t key, std::uint8_t shift)
{
    if (key >= 128)
        return cursor;
    const ImeJasoKey& k = layout.keys[shift != 0][key];
    if (k.field == IME_CHARACTER)
        return cursor;
    ImeRomaja r = ime_romaja_load(layout, trail, text, cursor);
    /* An upper-case letter begins a syllable. */
    const std::uint8_t letter = ime_scan_to_ascii(key, shift);
    if (letter >= 'A' && letter <= 'Z')
        ime_romaja_commit(&r, false);
    const bool x = k.field == IME_FINAL;
    const std::uint8_t x_initial = layout.keys[1][key].value;

    if (r.place[IME_FINAL]) {
        if (x) {
            ime_romaja_commit(&r, false);
            ime_romaja_push(&r, IME_INITIAL, x_initial);
        } else if (k.field == IME_INITIAL) {
            const std::uint8_t joined =
                ime_romaja_combine(r, IME_FINAL, r.place[IME_FINAL], ime_romaja_finals.of_initial[k.value]);
            if (joined) {
                ime_romaja_push(&r, IME_FINAL, joined);
            } else {
                ime_romaja_commit(&r, false);
                ime_romaja_push(&r, IME_INITIAL, k.value);
            }
        } else {
            ime_romaja_vowel_after_final(&r, k.value);
        }
    } else if (r.place[IME_MEDIAL]) {
        if (k.field == IME_INITIAL) {
            const std::uint8_t final = ime_romaja_finals.of_initial[k.value];
            if (!r.place[IME_INITIAL]) {
                ime_romaja_push(&r, IME_INITIAL, k.value);
            } else if (final) {
                ime_romaja_push(&r, IME_FINAL, final);
            } else {
                ime_romaja_commit(&r, false);
                ime_romaja_push(&r, IME_INITIAL, k.value);
            }
        } else if (k.field == IME_MEDIAL) {
            const std::uint8_t joined = ime_romaja_combine(r, IME_MEDIAL, r.place[IME_MEDIAL], k.value);
            if (joined) {
                ime_romaja_push(&r, IME_MEDIAL, joined);
            } else {
                ime_romaja_commit(&r, false);
                r.place[IME_INITIAL] = ROMAJA_INITIAL_IEUNG;
                ime_romaja_push(&r, IME_MEDIAL, k.value);
            }
        } else {
            ime_romaja_push(&r, IME_FINAL, k.value);
        }
    } else if (r.place[IME_INITIAL]) {
        if (x) {
            ime_romaja_commit(&r, true);
            ime_romaja_push(&r, IME_INITIAL, x_initial);
        } else if (k.field == IME_INITIAL) {
            const std::uint8_t joined = ime_romaja_combine(r, IME_INITIAL, r.place[IME_INITIAL], k.value);
            if (joined) {
                ime_romaja_push(&r, IME_INITIAL, joined);
            } else {
                ime_romaja_commit(&r, true);
                ime_romaja_push(&r, IME_INITIAL, k.value);
            }
        } else {
            ime_romaja_push(&r, IME_MEDIAL, k.value);
        }
    } else {
        if (x) {
            ime_romaja_push(&r, IME_INITIAL, x_initial);
        } else if (k.field == IME_MEDIAL) {
            r.place[IME_INITIAL] = ROMAJA_INITIAL_IEUNG;
            ime_romaja_push(&r, IME_MEDIAL, k.value);
        } else {
            ime_romaja_push(&r, k.field, k.value);
        }
    }
    return ime_romaja_store(r, trail);
}

/* ime_take_back_romaja:
 *  Takes the last key off the syllable: its place gets the jamo of the
 *  key before it if that key was in the same place, else becomes empty;
 *  the syllable goes when it was its only key.
 */
void ime_take_back_romaja(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor)
{
    if (text[cursor] < 0x80)
        return;
    ImeRomaja r = ime_romaja_load(ime_jaso_romaja, trail, text, cursor);
    if (r.keys <= 1) {
        r.place[IME_INITIAL] = r.place[IME_MEDIAL] = r.place[IME_FINAL] = 0;
        r.keys = 0;
    } else {
        r.keys--;
        const int field = r.key_field[r.keys];
        const bool same = r.key_field[r.keys - 1] == field;
        r.place[field] = same ? r.key_value[r.keys - 1] : 0;
    }
    ime_romaja_store(r, trail);
}
