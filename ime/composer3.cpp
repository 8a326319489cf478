// composer3.cpp - taking back the last key of the three-set composer's
// syllable, and chords; the composer itself is inline, in composer3.h.
#include <algorithm>
#include <utility>

#include "ime/ime.h"

/* ime_take_back_jaso:
 *  Takes back the jamo of the last key typed into the composing syllable,
 *  that of its last place taken: a double or compound that the trail
 *  records as two keys goes back to its first key's jamo, any other jamo
 *  goes (the place becomes fill), and a syllable left without a jamo is
 *  removed (both bytes 0).  The places before stay, each an empty one as
 *  fill.  Without a composing syllable nothing changes.  The cursor stays.
 */
void ime_take_back_jaso(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor)
{
    const std::uint16_t w = ime_load_word(text, cursor);
    if ((w & ime_word(JOHAB_HANGUL_BIT)) == 0)
        return;
    const JohabCode s = ime_word(w);
    const bool taken[3] = {johab_field_taken(s, IME_INITIAL), johab_field_taken(s, IME_MEDIAL),
                           johab_field_taken(s, IME_FINAL)};
    int last = IME_FINAL;
    while (last >= IME_INITIAL && !taken[last])
        last--;
    const std::uint8_t joined = trail && ime_trail_holds(trail, cursor, w) ? trail->joined : 0;

    JohabCode built = johab_fill();
    bool any = false;
    for (int f = IME_INITIAL; f < last; f++)
        if (taken[f]) {
            built = johab_set_field(built, f, johab_field(s, f));
            any = true;
        }
    std::uint8_t still = last >= IME_INITIAL ? static_cast<std::uint8_t>(joined & ~(1 << last)) : 0;
    if (last >= IME_INITIAL && (joined >> last & 1) && trail->joins[last] > 0) {
        /* The place goes back to what it held before its last join, and
         * keeps the joins before that. */
        const int j = --trail->joins[last];
        built = johab_set_field(built, last, trail->first[last][j]);
        any = true;
        if (j > 0)
            still = static_cast<std::uint8_t>(still | 1 << last);
    }
    const std::uint16_t word = any ? ime_word(built) : 0;
    ime_store_word(text, cursor, word);
    if (trail) {
        trail->cursor = cursor;
        trail->joined = still;
        trail->word = word;
    }
}

namespace {

/* ime_chord_joins:
 *  Whether the jamo `values[order[0..n)]` of field `field`, typed in that
 *  order, join into one: each after the first makes a combination with
 *  what the ones before it made.
 */
bool ime_chord_joins(const ImeJasoJoins& joins, int field, const std::uint8_t* values, const int* order, int n)
{
    std::uint8_t now = values[order[0]];
    for (int i = 1; i < n; i++) {
        const std::uint16_t bits = joins.join[field][now][values[order[i]]];
        if (bits == 0)
            return false;
        now = johab_field(ime_word(bits), field);
    }
    return true;
}

/* ime_chord_order:
 *  An order of the n keys (n at most IME_CHORD_KEYS) of one place in
 *  which they all join: the first such permutation of the order pressed,
 *  or that order itself when none does.
 */
void ime_chord_order(const ImeJasoJoins& joins, int field, const std::uint8_t* values, int* order, int n)
{
    int trial[IME_CHORD_KEYS];
    for (int i = 0; i < n; i++)
        trial[i] = i;
    /* Heap's algorithm would do, but the permutations in lexicographic
     * order make the first join found the one nearest the order pressed. */
    for (;;) {
        if (ime_chord_joins(joins, field, values, trial, n)) {
            for (int i = 0; i < n; i++)
                order[i] = trial[i];
            return;
        }
        int i = n - 2;
        while (i >= 0 && trial[i] > trial[i + 1])
            i--;
        if (i < 0)
            break;
        int j = n - 1;
        while (trial[j] < trial[i])
            j--;
        std::swap(trial[i], trial[j]);
        std::reverse(trial + i + 1, trial + n);
    }
    for (int i = 0; i < n; i++)
        order[i] = i;
}

} // namespace

/* ime_compose_chord:
 *  The chord's jamo keys, initials first, then medials, then finals, each
 *  place's in an order in which they join, through ime_compose_jaso.
 */
std::uint16_t ime_compose_chord(const ImeJasoLayout& layout, ImeTrail* trail, std::uint8_t* text,
                                std::uint16_t cursor, const ImeChord& chord)
{
    const int count = chord.count < IME_CHORD_KEYS ? chord.count : IME_CHORD_KEYS;
    for (int field = IME_INITIAL; field <= IME_FINAL; field++) {
        std::uint8_t codes[IME_CHORD_KEYS], shifts[IME_CHORD_KEYS], values[IME_CHORD_KEYS];
        int n = 0;
        for (int k = 0; k < count; k++) {
            if (chord.code[k] >= 128)
                continue;
            const ImeJasoKey& key = layout.keys[chord.shift[k] != 0][chord.code[k]];
            if (key.field != field)
                continue;
            codes[n] = chord.code[k];
            shifts[n] = chord.shift[k];
            values[n] = key.value;
            n++;
        }
        if (n == 0)
            continue;
        int order[IME_CHORD_KEYS];
        ime_chord_order(*layout.joins, field, values, order, n);
        for (int i = 0; i < n; i++)
            cursor = ime_compose_jaso(layout, trail, text, cursor, codes[order[i]], shifts[order[i]]);
    }
    return cursor;
}
