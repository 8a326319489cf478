// hanja.cpp - the Hanja key of the line editor: a list of candidates for
// the syllable being composed, or else the syllable just before the cursor,
// on the console's choice list in a window beside the field.
//
// The candidates are the dictionary's (hangul/hanja_dic.h): the hanja of a
// syllable, the symbols grouped under a lone consonant.  The list shows
// nine a page, numbered 1-9, each with its meaning, the highlighted one
// inverted and the page in the frame's bottom row; it reads the keys typed
// since the editor took F9 from the keyboard's queue (the editor empties
// it as it goes) until a candidate is picked or Escape closes it, and its
// window then puts back what lay under it.
//
//   a digit 1-9                picks that candidate of the page
//   Enter, Space               picks the highlighted one
//   Up, Left / Down, Right     move the highlight (onto the page before or after)
//   Page Up / Page Down        a page back / on
//   Home / End                 the first / the last candidate
//   Escape                     closes the list, the text as it was
//
// The pick replaces the syllable with the candidate's code: same length, so
// the text stays as long as it was, within the field; a composing syllable
// is committed, as the mode switch commits it.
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
 * in the text's colour on palette index 0. */
constexpr int IME_HANJA_PAGE = 9;
constexpr int IME_HANJA_COLUMNS = 30;
constexpr std::uint8_t IME_HANJA_PAPER = 0;
/* The most candidates a list takes (the dictionary's keys have at most a
 * hundred or so), and the bytes of each one's row: the candidate, a space
 * and its meaning, cut at a whole character. */
constexpr std::uint16_t IME_HANJA_MOST = 900;
constexpr int IME_HANJA_ITEM = 64;

/* The candidates of the open list, and their rows. */
HanDicCandidate ime_hanja_candidates[IME_HANJA_MOST];
std::uint8_t ime_hanja_rows[IME_HANJA_MOST][IME_HANJA_ITEM];
const std::uint8_t* ime_hanja_items[IME_HANJA_MOST];

/* ime_hanja_target:
 *  The byte position of the syllable the key acts on: the composing one at
 *  the cursor, else the two-byte character that ends at the cursor (the
 *  text read from its start); -1 when there is none.
 */
int ime_hanja_target(const std::uint8_t* text, std::uint16_t cursor)
{
    if (text[cursor] >= 0x80)
        return cursor;
    std::uint16_t start = 0, p = 0;
    while (p < cursor) {
        start = p;
        p = static_cast<std::uint16_t>(p + (text[p] >= 0x80 ? 2 : 1));
    }
    return cursor >= 2 && p == cursor && text[start] >= 0x80 ? start : -1;
}

/* ime_hanja_row:
 *  A candidate's row of the list: its code, a space and its meaning, cut
 *  at a whole character.
 */
void ime_hanja_row(const HanDicCandidate& c, std::uint8_t* row)
{
    row[0] = static_cast<std::uint8_t>(c.code >> 8);
    row[1] = static_cast<std::uint8_t>(c.code & 0xFF);
    row[2] = ' ';
    std::size_t n = 3;
    for (std::size_t k = 0; k < c.meaning_length;) {
        const std::size_t w = c.meaning[k] >= 0x80 ? 2 : 1;
        if (n + w >= IME_HANJA_ITEM || k + w > c.meaning_length)
            break;
        std::memcpy(row + n, c.meaning + k, w);
        n += w;
        k += w;
    }
    row[n] = 0;
}

} // namespace

/* ime_hanja_key:
 *  The Hanja key: the candidates of the syllable (or lone consonant) at or
 *  before the cursor, in a list below the field (above it when there is no
 *  room below), the syllable as its title; the pick replaces the syllable.
 *  The new cursor.
 */
std::uint16_t ime_hanja_key(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint16_t cursor,
                            std::uint8_t colour, FrameBuffer fb)
{
    const int at = ime_hanja_target(text, cursor);
    if (at < 0)
        return cursor;
    const JohabCode key = han_dic_key(static_cast<JohabCode>(text[at] << 8 | text[at + 1]));
    const std::uint16_t found = han_dic_lookup(key, ime_hanja_candidates, IME_HANJA_MOST);
    if (found == 0)
        return cursor;
    const int count = found < IME_HANJA_MOST ? found : IME_HANJA_MOST;
    for (int i = 0; i < count; i++) {
        ime_hanja_row(ime_hanja_candidates[i], ime_hanja_rows[i]);
        ime_hanja_items[i] = ime_hanja_rows[i];
    }

    /* The window: under the syllable, in the first row of cells below the
     * field and 2 pixels clear of it, or above the field when that leaves
     * too little room; moved left to stay on the screen. */
    const int rows = (count < IME_HANJA_PAGE ? count : IME_HANJA_PAGE) + 2;
    int col = (x + 8 * at) / CON_CELL_WIDTH;
    if (col + IME_HANJA_COLUMNS > CON_COLUMNS)
        col = CON_COLUMNS - IME_HANJA_COLUMNS;
    if (col < 0)
        col = 0;
    int row = (y + 16 + 2 + CON_CELL_HEIGHT - 1) / CON_CELL_HEIGHT;
    if (row + rows > CON_ROWS)
        row = (y - 2) / CON_CELL_HEIGHT - rows;
    if (row < 0)
        row = 0;
    const std::uint8_t title[] = {static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key & 0xFF), 0};

    /* The console on this frame buffer, unless it is there already. */
    if (con_frame_buffer() != fb)
        con_init(fb);
    const ConStyle style{colour, IME_HANJA_PAPER, colour, CON_FRAME_SINGLE};
    const int picked = con_choose(col, row, IME_HANJA_COLUMNS, rows, style, title, ime_hanja_items, count, 0,
                                  CON_LIST_NUMBERED);
    if (picked < 0)
        return cursor;
    const JohabCode code = ime_hanja_candidates[picked].code;
    text[at] = static_cast<std::uint8_t>(code >> 8);
    text[at + 1] = static_cast<std::uint8_t>(code & 0xFF);
    return at == cursor ? ime_commit(text, cursor) : cursor;
}
