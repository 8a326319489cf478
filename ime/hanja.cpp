// hanja.cpp - the Hanja key of the line editor: what the text before the
// cursor converts to, and putting a pick in its place.
//
// The key converts the word that ends at the cursor: the Hangul characters
// (syllables and lone jamo) before it, back to the first character that is
// not Hangul (a space, a letter, a hanja), the syllable being composed
// included.  Its candidates are those of its endings of two syllables or
// more in the word dictionary (hangul/hanja_words.h), the longest ending
// first, then those of its last character in HANJA.DIC (hangul/hanja_dic.h):
// the hanja of a syllable, the symbols grouped under a lone consonant.  The
// list itself, its drawing and its keys, is hanja_list.cpp's.
//
// A pick replaces the ending it is of with its text (usually as long: a
// hanja for each syllable), and the syllable being composed is committed.
#include <cstring>

#include "hangul/hangul.h"
#include "ime/ime.h"

namespace {

/* The last character's candidates as HANJA.DIC gives them: as many as the
 * list takes after a word's (HANJA.DIC's keys have at most 94). */
constexpr std::uint16_t IME_HANJA_SYLLABLE_MOST = 128;
HanDicCandidate ime_hanja_syllables[IME_HANJA_SYLLABLE_MOST];

/* ime_hanja_is_hangul:
 *  Whether the two-byte character at p is Hangul a word is made of: a
 *  syllable or a lone jamo.
 */
bool ime_hanja_is_hangul(const std::uint8_t* text, std::uint16_t p)
{
    const JohabKind kind = johab_kind(static_cast<JohabCode>(text[p] << 8 | text[p + 1]));
    return kind == JOHAB_SYLLABLE || kind == JOHAB_JAMO;
}

} // namespace

/* ime_hanja_lookup:
 *  The word before the cursor and its candidates: the words' first, then
 *  the last character's.
 */
bool ime_hanja_lookup(const std::uint8_t* text, std::uint16_t cursor, ImeHanjaCandidates* out)
{
    out->count = 0;
    /* The word ends after the composing syllable, or at the cursor. */
    std::uint16_t end = cursor;
    if (text[cursor] >= 0x80)
        end = static_cast<std::uint16_t>(cursor + 2);
    std::uint16_t start = end;
    while (start >= 2) {
        const std::uint16_t before = ime_char_start_before(text, start);
        if (before + 2 != start || text[before] < 0x80 || !ime_hanja_is_hangul(text, before))
            break;
        start = before;
    }
    if (start == end)
        return false;
    out->start = start;
    out->end = end;
    if (end - start >= 4)
        out->count = han_words_match_suffix(text + start, end - start, out->list, IME_HANJA_MOST, out->area,
                                            sizeof out->area);
    const JohabCode last = static_cast<JohabCode>(text[end - 2] << 8 | text[end - 1]);
    const std::uint16_t found = han_dic_lookup(han_dic_key(last), ime_hanja_syllables, IME_HANJA_SYLLABLE_MOST);
    for (std::uint16_t n = 0; n < found && n < IME_HANJA_SYLLABLE_MOST && out->count < IME_HANJA_MOST; n++) {
        const HanDicCandidate& c = ime_hanja_syllables[n];
        out->list[out->count++] = HanWordCandidate{c.text, 2, 2, c.meaning, c.meaning_length};
    }
    return out->count != 0;
}

/* ime_hanja_apply:
 *  Candidate `picked` in the place of the ending it is of; nothing when
 *  it would make the text longer than max bytes.
 */
std::uint16_t ime_hanja_apply(std::uint8_t* text, std::uint16_t cursor, std::uint8_t max,
                              const ImeHanjaCandidates& found, std::uint16_t picked)
{
    if (picked >= found.count)
        return cursor;
    const HanWordCandidate& c = found.list[picked];
    const std::uint16_t from = static_cast<std::uint16_t>(found.end - c.replaces);
    const std::uint16_t new_end = static_cast<std::uint16_t>(from + c.text_length);
    /* A pick no longer than what it replaces always fits (the syllable
     * being composed may stand past max); a longer one must keep the text
     * within max. */
    if (c.replaces > found.end - found.start || (new_end > found.end && new_end > max))
        return cursor;
    std::memcpy(text + from, c.text, c.text_length);
    for (std::uint16_t p = new_end; p < found.end; p++)
        text[p] = 0;
    /* The pick is committed: the cursor stands after it. */
    return new_end;
}

/* ime_hanja_key:
 *  The Hanja key: the candidates of the word before the cursor in a list
 *  beside the field; the pick replaces the ending it is of.  The new
 *  cursor.
 */
std::uint16_t ime_hanja_key(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint16_t cursor,
                            std::uint8_t max, std::uint8_t colour, FrameBuffer fb)
{
    static ImeHanjaCandidates found;
    if (!ime_hanja_lookup(text, cursor, &found))
        return cursor;
    const int picked = ime_hanja_choose(x, y, found, colour, fb);
    if (picked < 0)
        return cursor;
    return ime_hanja_apply(text, cursor, max, found, static_cast<std::uint16_t>(picked));
}
