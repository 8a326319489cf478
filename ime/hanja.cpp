// hanja.cpp - the Hanja key of the line editor: what the text before the
// cursor converts to, its candidates on the console's choice list in a
// window beside the field, and putting the pick in its place.
//
// The key converts the word that ends at the cursor: the Hangul characters
// (syllables and lone jamo) before it, back to the first character that is
// not Hangul (a space, a letter, a hanja), the syllable being composed
// included.  Its candidates are those of its endings of two syllables or
// more in the word dictionary (hangul/hanja_words.h), the longest ending
// first, then those of its last character in HANJA.DIC (hangul/hanja_dic.h):
// the hanja of a syllable, the symbols grouped under a lone consonant.  The
// lookup (ime_hanja_lookup) and the pick (ime_hanja_apply) are apart from
// the list, which is the console's (con_choose): nine a page, numbered 1-9,
// each with its meaning, the highlighted one inverted and the page in the
// frame's bottom row; it reads the keys typed since the editor took F9 from
// the keyboard's queue (the editor empties it as it goes) until a candidate
// is picked or Escape closes it, and its window then puts back what lay
// under it.
//
//   a digit 1-9                picks that candidate of the page
//   Enter, Space               picks the highlighted one
//   Up, Left / Down, Right     move the highlight (onto the page before or after)
//   Page Up / Page Down        a page back / on
//   Home / End                 the first / the last candidate
//   Escape                     closes the list, the text as it was
//
// A pick replaces the ending it is of with its text (usually as long: a
// hanja for each syllable), and the syllable being composed is committed.
#include <cstring>

#include "console/console.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "input/kbd.h"

static_assert(IME_KEY_F9 == KBD_F9, "ime_keys.h names the driver's make codes");

namespace {

/* The list: nine candidates a page, in a window of 30 columns (26 inside
 * its frame: the number, the candidate, its meaning as far as it goes),
 * in the text's colour on palette index 0; the word as its title, as much
 * of its end as fits. */
constexpr int IME_HANJA_PAGE = 9;
constexpr int IME_HANJA_COLUMNS = 30;
constexpr int IME_HANJA_TITLE = 20;
constexpr std::uint8_t IME_HANJA_PAPER = 0;
/* The bytes of each candidate's row: its text, a space and its meaning,
 * cut at a whole character. */
constexpr int IME_HANJA_ITEM = 64;

/* The last character's candidates as HANJA.DIC gives them: as many as the
 * list takes after a word's (HANJA.DIC's keys have at most 94). */
constexpr std::uint16_t IME_HANJA_SYLLABLE_MOST = 128;
HanDicCandidate ime_hanja_syllables[IME_HANJA_SYLLABLE_MOST];

/* The open list's candidates, and their rows. */
ImeHanjaCandidates ime_hanja_found;
std::uint8_t ime_hanja_rows[IME_HANJA_MOST][IME_HANJA_ITEM];
const std::uint8_t* ime_hanja_items[IME_HANJA_MOST];

/* ime_hanja_is_hangul:
 *  Whether the two-byte character at p is Hangul a word is made of: a
 *  syllable or a lone jamo.
 */
bool ime_hanja_is_hangul(const std::uint8_t* text, std::uint16_t p)
{
    const JohabKind kind = johab_kind(static_cast<JohabCode>(text[p] << 8 | text[p + 1]));
    return kind == JOHAB_SYLLABLE || kind == JOHAB_JAMO;
}

/* ime_hanja_cut:
 *  Appends to row[*n..] as much of the mixed string s (length bytes) as
 *  fits before byte `room`, whole characters only.
 */
void ime_hanja_cut(std::uint8_t* row, std::size_t* n, const std::uint8_t* s, std::size_t length, std::size_t room)
{
    for (std::size_t k = 0; k < length;) {
        const std::size_t w = s[k] >= 0x80 ? 2 : 1;
        if (*n + w >= room || k + w > length)
            break;
        std::memcpy(row + *n, s + k, w);
        *n += w;
        k += w;
    }
}

/* ime_hanja_row:
 *  A candidate's row of the list: its text, a space and its meaning, cut
 *  at a whole character.
 */
void ime_hanja_row(const HanWordCandidate& c, std::uint8_t* row)
{
    std::size_t n = 0;
    ime_hanja_cut(row, &n, c.text, c.text_length, IME_HANJA_ITEM - 1);
    if (c.meaning_length != 0 && n + 1 < IME_HANJA_ITEM - 1) {
        row[n++] = ' ';
        ime_hanja_cut(row, &n, c.meaning, c.meaning_length, IME_HANJA_ITEM);
    }
    row[n] = 0;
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
 *  The Hanja key: the candidates of the word before the cursor on the
 *  console's choice list, in a window under the word (above the field when
 *  there is no room below), the word as its title; the pick replaces the
 *  ending it is of.  The new cursor.
 */
std::uint16_t ime_hanja_key(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint16_t cursor,
                            std::uint8_t max, std::uint8_t colour, FrameBuffer fb)
{
    ImeHanjaCandidates& found = ime_hanja_found;
    if (!ime_hanja_lookup(text, cursor, &found))
        return cursor;
    const int count = found.count;
    for (int i = 0; i < count; i++) {
        ime_hanja_row(found.list[i], ime_hanja_rows[i]);
        ime_hanja_items[i] = ime_hanja_rows[i];
    }

    /* The window: under the word, in the first row of cells below the
     * field and 2 pixels clear of it, or above the field when that leaves
     * too little room; moved left to stay on the screen. */
    const int rows = (count < IME_HANJA_PAGE ? count : IME_HANJA_PAGE) + 2;
    int col = (x + 8 * found.start) / CON_CELL_WIDTH;
    if (col + IME_HANJA_COLUMNS > CON_COLUMNS)
        col = CON_COLUMNS - IME_HANJA_COLUMNS;
    if (col < 0)
        col = 0;
    int row = (y + 16 + 2 + CON_CELL_HEIGHT - 1) / CON_CELL_HEIGHT;
    if (row + rows > CON_ROWS)
        row = (y - 2) / CON_CELL_HEIGHT - rows;
    if (row < 0)
        row = 0;
    /* The title: the word, or its end where it is longer than the frame. */
    std::uint8_t title[IME_HANJA_TITLE + 1];
    std::uint16_t from = found.start;
    while (found.end - from > IME_HANJA_TITLE)
        from = static_cast<std::uint16_t>(from + 2);
    std::memcpy(title, text + from, found.end - from);
    title[found.end - from] = 0;

    /* The console on this frame buffer, unless it is there already. */
    if (con_frame_buffer() != fb)
        con_init(fb);
    const ConStyle style{colour, IME_HANJA_PAPER, colour, CON_FRAME_SINGLE};
    const int picked = con_choose(col, row, IME_HANJA_COLUMNS, rows, style, title, ime_hanja_items, count, 0,
                                  CON_LIST_NUMBERED);
    if (picked < 0)
        return cursor;
    return ime_hanja_apply(text, cursor, max, found, static_cast<std::uint16_t>(picked));
}
