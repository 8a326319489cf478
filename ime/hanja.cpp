// hanja.cpp - the Hanja key of the line editor: a list of candidates for
// the syllable being composed, or else the syllable just before the cursor,
// drawn in the frame buffer beside the field.
//
// The candidates are the dictionary's (hangul/hanja_dic.h): the hanja of a
// syllable, the symbols grouped under a lone consonant.  The list shows
// nine a page, numbered 1-9, the highlighted one inverted, and below them
// its meaning and the page; it runs passes of its own as the editor does
// (draw, present, act on at most one key) until a candidate is picked or
// Escape closes it, and then puts back what lay under it.
//
//   a digit 1-9             picks that candidate of the page
//   Enter, Space            picks the highlighted one
//   Left, Up / Right, Down  move the highlight (onto the page before or after)
//   Page Up / Page Down     the page before / after, its first highlighted
//   Escape                  closes the list, the text as it was
//
// The pick replaces the syllable with the candidate's code: same length, so
// the text stays as long as it was, within the field; a composing syllable
// is committed, as the mode switch commits it.
#include <cstdio>
#include <cstring>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "input/kbd.h"
#include "input/kbd_table.h"

static_assert(IME_KEY_F9 == KBD_F9 && IME_KEY_ESCAPE == KBD_ESCAPE && IME_KEY_LEFT == KBD_LEFT &&
                  IME_KEY_UP == KBD_UP && IME_KEY_DOWN == KBD_DOWN_ARROW && IME_KEY_PAGE_UP == KBD_PAGE_UP &&
                  IME_KEY_PAGE_DOWN == KBD_PAGE_DOWN,
              "ime_keys.h names the driver's make codes");

namespace {

/* The list's shape: nine slots of a digit, a full-width character and a
 * space (32 pixels), on a row; under them a row for the meaning and the
 * page; 4 pixels of margin all round, 2 between the rows. */
constexpr int IME_HANJA_PAGE = 9;
constexpr int IME_HANJA_SLOT = 32;
constexpr int IME_HANJA_MARGIN = 4;
constexpr int IME_HANJA_WIDTH = 2 * IME_HANJA_MARGIN + IME_HANJA_PAGE * IME_HANJA_SLOT;
constexpr int IME_HANJA_HEIGHT = 2 * IME_HANJA_MARGIN + 16 + 2 + 16;
/* The most candidates a list takes (the dictionary's keys have at most a
 * hundred or so). */
constexpr std::uint16_t IME_HANJA_MOST = 900;
/* The make codes of the digits 1-9. */
constexpr std::uint8_t IME_KEY_DIGIT_1 = 0x02, IME_KEY_DIGIT_9 = 0x0A;

/* The open list. */
struct ImeHanjaList {
    HanDicCandidate candidates[IME_HANJA_MOST];
    std::uint16_t count;
    std::uint16_t highlight; /* among all the candidates */
    int x, y;                /* the box's top-left pixel */
};

ImeHanjaList ime_hanja_list;
/* What lay under the box. */
std::uint8_t ime_hanja_under[IME_HANJA_WIDTH * IME_HANJA_HEIGHT];

/* ime_hanja_target:
 *  The byte position of the syllable the key acts on: the composing one at
 *  the cursor, else the two-byte character that ends at the cursor (the
 *  text read from its start); -1 when there is none.
 */
int ime_hanja_target(const std::uint8_t* text, std::uint16_t cursor)
{
    if (text[cursor] >= 0x80)
        return cursor;
    const std::uint16_t start = ime_char_start_before(text, cursor);
    return cursor >= 2 && start + 2 == cursor && text[start] >= 0x80 ? start : -1;
}

/* ime_hanja_area:
 *  Copies the box's area between the frame buffer and the saved copy, the
 *  pixels inside the frame buffer only.
 */
void ime_hanja_area(int x, int y, FrameBuffer fb, bool to_screen)
{
    for (int r = 0; r < IME_HANJA_HEIGHT; r++) {
        if (y + r < 0 || y + r >= GFX_HEIGHT)
            continue;
        for (int c = 0; c < IME_HANJA_WIDTH; c++) {
            if (x + c < 0 || x + c >= GFX_WIDTH)
                continue;
            std::uint8_t& screen = fb[(y + r) * GFX_WIDTH + x + c];
            std::uint8_t& saved = ime_hanja_under[r * IME_HANJA_WIDTH + c];
            if (to_screen)
                screen = saved;
            else
                saved = screen;
        }
    }
}

/* ime_hanja_draw:
 *  The box: its page of candidates, the highlighted one inverted, its
 *  meaning (cut to the room left of the page number) and the page.
 */
void ime_hanja_draw(const ImeHanjaList& l, std::uint8_t colour, FrameBuffer fb)
{
    const int x = l.x, y = l.y;
    gfx_fill_box(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                 static_cast<std::int16_t>(x + IME_HANJA_WIDTH - 1), static_cast<std::int16_t>(y + IME_HANJA_HEIGHT - 1),
                 0, fb);
    gfx_outline_box(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    static_cast<std::int16_t>(x + IME_HANJA_WIDTH - 1),
                    static_cast<std::int16_t>(y + IME_HANJA_HEIGHT - 1), colour, fb);
    const int page = l.highlight / IME_HANJA_PAGE;
    for (int s = 0; s < IME_HANJA_PAGE; s++) {
        const int i = page * IME_HANJA_PAGE + s;
        if (i >= l.count)
            break;
        const int sx = x + IME_HANJA_MARGIN + s * IME_HANJA_SLOT, sy = y + IME_HANJA_MARGIN;
        const bool lit = i == l.highlight;
        if (lit)
            gfx_fill_box(static_cast<std::int16_t>(sx - 1), static_cast<std::int16_t>(sy),
                         static_cast<std::int16_t>(sx + 24), static_cast<std::int16_t>(sy + 15), colour, fb);
        const JohabCode code = l.candidates[i].code;
        const std::uint8_t slot[4] = {static_cast<std::uint8_t>('1' + s), static_cast<std::uint8_t>(code >> 8),
                                      static_cast<std::uint8_t>(code & 0xFF), 0};
        han_draw_string(static_cast<std::int16_t>(sx), static_cast<std::int16_t>(sy), slot, lit ? 0 : colour, 0, fb);
    }
    /* The page, right-aligned; the meaning before it, as much as fits. */
    char number[24];
    const int pages = (l.count + IME_HANJA_PAGE - 1) / IME_HANJA_PAGE;
    std::snprintf(number, sizeof number, "page %d/%d", page + 1, pages);
    const int number_width = 8 * static_cast<int>(std::strlen(number));
    const int row = y + IME_HANJA_MARGIN + 16 + 2;
    han_draw_string(static_cast<std::int16_t>(x + IME_HANJA_WIDTH - IME_HANJA_MARGIN - number_width),
                    static_cast<std::int16_t>(row), number, colour, 0, fb);
    const HanDicCandidate& lit = l.candidates[l.highlight];
    std::uint8_t meaning[256];
    const int room = (IME_HANJA_WIDTH - 2 * IME_HANJA_MARGIN - number_width - 8) / 8;
    int used = 0;
    std::size_t n = 0;
    while (n < lit.meaning_length) {
        const int w = lit.meaning[n] >= 0x80 ? 2 : 1;
        if (used + w > room)
            break;
        meaning[n] = lit.meaning[n];
        if (w == 2)
            meaning[n + 1] = lit.meaning[n + 1];
        n += static_cast<std::size_t>(w);
        used += w;
    }
    meaning[n] = 0;
    han_draw_string(static_cast<std::int16_t>(x + IME_HANJA_MARGIN), static_cast<std::int16_t>(row), meaning,
                    colour, 0, fb);
}

/* ime_hanja_take_key:
 *  The lowest make code of the list's keys latched since the last look,
 *  its latch cleared; 0 when none is.  Other keys stay latched for the
 *  editor.
 */
std::uint8_t ime_hanja_take_key()
{
    for (std::uint8_t k = 0; k < 128; k++) {
        const bool listed = (k >= IME_KEY_DIGIT_1 && k <= IME_KEY_DIGIT_9) || k == IME_KEY_ENTER ||
                            k == IME_KEY_SPACE || k == IME_KEY_ESCAPE || k == IME_KEY_LEFT || k == IME_KEY_UP ||
                            k == IME_KEY_RIGHT || k == IME_KEY_DOWN || k == IME_KEY_PAGE_UP ||
                            k == IME_KEY_PAGE_DOWN;
        if (listed && kbd_table.pressed[k].load(std::memory_order_relaxed) == 1) {
            kbd_table.pressed[k].store(0, std::memory_order_relaxed);
            return k;
        }
    }
    return 0;
}

/* ime_hanja_choose:
 *  Runs the list until a pick or Escape: the index of the candidate
 *  picked, or -1.
 */
int ime_hanja_choose(ImeHanjaList* l, std::uint8_t colour, FrameBuffer fb)
{
    const int last = l->count - 1;
    for (;;) {
        ime_hanja_draw(*l, colour, fb);
        gfx_present(fb);
        const std::uint8_t k = ime_hanja_take_key();
        const int page_first = l->highlight / IME_HANJA_PAGE * IME_HANJA_PAGE;
        if (k == IME_KEY_ESCAPE)
            return -1;
        if (k == IME_KEY_ENTER || k == IME_KEY_SPACE)
            return l->highlight;
        if (k >= IME_KEY_DIGIT_1 && k <= IME_KEY_DIGIT_9 && page_first + (k - IME_KEY_DIGIT_1) <= last)
            return page_first + (k - IME_KEY_DIGIT_1);
        if ((k == IME_KEY_LEFT || k == IME_KEY_UP) && l->highlight > 0)
            l->highlight--;
        else if ((k == IME_KEY_RIGHT || k == IME_KEY_DOWN) && l->highlight < last)
            l->highlight++;
        else if (k == IME_KEY_PAGE_UP && page_first > 0)
            l->highlight = static_cast<std::uint16_t>(page_first - IME_HANJA_PAGE);
        else if (k == IME_KEY_PAGE_DOWN && page_first + IME_HANJA_PAGE <= last)
            l->highlight = static_cast<std::uint16_t>(page_first + IME_HANJA_PAGE);
    }
}

} // namespace

/* ime_hanja_key:
 *  The Hanja key: the candidates of the syllable (or lone consonant) at or
 *  before the cursor, in a list below the field (above it when there is no
 *  room below); the pick replaces the syllable.  The new cursor.
 */
std::uint16_t ime_hanja_key(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint16_t cursor,
                            std::uint8_t colour, FrameBuffer fb)
{
    const int at = ime_hanja_target(text, cursor);
    if (at < 0)
        return cursor;
    const JohabCode key = han_dic_key(static_cast<JohabCode>(text[at] << 8 | text[at + 1]));
    ImeHanjaList& l = ime_hanja_list;
    const std::uint16_t found = han_dic_lookup(key, l.candidates, IME_HANJA_MOST);
    if (found == 0)
        return cursor;
    l.count = found < IME_HANJA_MOST ? found : IME_HANJA_MOST;
    l.highlight = 0;
    l.x = x + 8 * at;
    if (l.x + IME_HANJA_WIDTH > GFX_WIDTH)
        l.x = GFX_WIDTH - IME_HANJA_WIDTH;
    if (l.x < 0)
        l.x = 0;
    l.y = y + 16 + 2;
    if (l.y + IME_HANJA_HEIGHT > GFX_HEIGHT)
        l.y = y - 2 - IME_HANJA_HEIGHT;
    if (l.y < 0)
        l.y = 0;

    ime_hanja_area(l.x, l.y, fb, false);
    const int picked = ime_hanja_choose(&l, colour, fb);
    ime_hanja_area(l.x, l.y, fb, true);
    if (picked < 0)
        return cursor;
    const JohabCode code = l.candidates[picked].code;
    text[at] = static_cast<std::uint8_t>(code >> 8);
    text[at + 1] = static_cast<std::uint8_t>(code & 0xFF);
    return at == cursor ? ime_commit(text, cursor) : cursor;
}
