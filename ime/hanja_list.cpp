// hanja_list.cpp - the Hanja key's list of candidates, drawn in the frame
// buffer beside the editor's field.
//
// The list shows a page of candidates on one row, each numbered 1-9, the
// highlighted one inverted, and below them its meaning and the page; it
// runs passes of its own as the editor does (draw, present, act on at most
// one key) until a candidate is picked or Escape closes it, and then puts
// back what lay under it.  A page holds nine candidates, or as many as fit
// the row when they are words.
//
//   a digit 1-9             picks that candidate of the page
//   Enter, Space            picks the highlighted one
//   Left, Up / Right, Down  move the highlight (onto the page before or after)
//   Page Up / Page Down     the page before / after, its first highlighted
//   Escape                  closes the list, the text as it was
//
// What the candidates are, and what a pick does, is hanja.cpp's.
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

/* The list's shape: a row of nine slots of a digit, a full-width character
 * and a space (32 pixels); under it a row for the meaning and the page; 4
 * pixels of margin all round, 2 between the rows.  A word's slot is as wide
 * as its text, cut to the row if it is longer. */
constexpr int IME_HANJA_PAGE = 9;
constexpr int IME_HANJA_SLOT = 32;
constexpr int IME_HANJA_MARGIN = 4;
constexpr int IME_HANJA_ROW = IME_HANJA_PAGE * IME_HANJA_SLOT;
constexpr int IME_HANJA_WIDTH = 2 * IME_HANJA_MARGIN + IME_HANJA_ROW;
constexpr int IME_HANJA_HEIGHT = 2 * IME_HANJA_MARGIN + 16 + 2 + 16;
/* The make codes of the digits 1-9. */
constexpr std::uint8_t IME_KEY_DIGIT_1 = 0x02, IME_KEY_DIGIT_9 = 0x0A;

/* The open list. */
struct ImeHanjaList {
    const ImeHanjaCandidates* found;
    std::uint16_t highlight;                    /* among all the candidates */
    std::uint16_t pages;                        /* how many */
    std::uint16_t page_start[IME_HANJA_MOST + 1]; /* [page]: its first candidate; [pages]: the count */
    int x, y;                                   /* the box's top-left pixel */
};

ImeHanjaList ime_hanja_list;
/* What lay under the box. */
std::uint8_t ime_hanja_under[IME_HANJA_WIDTH * IME_HANJA_HEIGHT];

/* ime_hanja_slot_width:
 *  The pixels of a candidate's slot: the digit, its text (as much as fits
 *  a row) and a space.
 */
int ime_hanja_slot_width(const HanWordCandidate& c)
{
    const int width = 8 * (1 + c.text_length + 1);
    return width < IME_HANJA_ROW ? width : IME_HANJA_ROW;
}

/* ime_hanja_paginate:
 *  Where each page starts: nine candidates a page, fewer where they do not
 *  fit the row.
 */
void ime_hanja_paginate(ImeHanjaList* l)
{
    const ImeHanjaCandidates& f = *l->found;
    l->pages = 0;
    std::uint16_t i = 0;
    while (i < f.count) {
        l->page_start[l->pages++] = i;
        int used = 0, slots = 0;
        while (i < f.count && slots < IME_HANJA_PAGE) {
            const int w = ime_hanja_slot_width(f.list[i]);
            if (slots > 0 && used + w > IME_HANJA_ROW)
                break;
            used += w;
            slots++;
            i++;
        }
    }
    l->page_start[l->pages] = f.count;
}

/* ime_hanja_page_of:
 *  The page candidate i is on.
 */
int ime_hanja_page_of(const ImeHanjaList& l, std::uint16_t i)
{
    int page = 0;
    while (page + 1 < l.pages && l.page_start[page + 1] <= i)
        page++;
    return page;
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

/* ime_hanja_cut:
 *  The first `length` bytes of a mixed string that fit `room` columns,
 *  whole characters only, as a terminated string in out (room + 1 bytes).
 */
void ime_hanja_cut(const std::uint8_t* s, std::size_t length, int room, std::uint8_t* out)
{
    int used = 0;
    std::size_t n = 0;
    while (n < length) {
        const int w = s[n] >= 0x80 ? 2 : 1;
        if (used + w > room || n + static_cast<std::size_t>(w) > length)
            break;
        out[n] = s[n];
        if (w == 2)
            out[n + 1] = s[n + 1];
        n += static_cast<std::size_t>(w);
        used += w;
    }
    out[n] = 0;
}

/* ime_hanja_draw:
 *  The box: its page of candidates, the highlighted one inverted, its
 *  meaning (cut to the room left of the page number) and the page.
 */
void ime_hanja_draw(const ImeHanjaList& l, std::uint8_t colour, FrameBuffer fb)
{
    const ImeHanjaCandidates& f = *l.found;
    const int x = l.x, y = l.y;
    auto s16 = [](int v) { return static_cast<std::int16_t>(v); };
    gfx_fill_box(s16(x), s16(y), s16(x + IME_HANJA_WIDTH - 1), s16(y + IME_HANJA_HEIGHT - 1), 0, fb);
    gfx_outline_box(s16(x), s16(y), s16(x + IME_HANJA_WIDTH - 1), s16(y + IME_HANJA_HEIGHT - 1), colour, fb);
    const int page = ime_hanja_page_of(l, l.highlight);
    int sx = x + IME_HANJA_MARGIN;
    const int sy = y + IME_HANJA_MARGIN;
    for (std::uint16_t i = l.page_start[page]; i < l.page_start[page + 1]; i++) {
        const HanWordCandidate& c = f.list[i];
        const int width = ime_hanja_slot_width(c);
        const bool lit = i == l.highlight;
        if (lit)
            gfx_fill_box(s16(sx - 1), s16(sy), s16(sx + width - 8), s16(sy + 15), colour, fb);
        std::uint8_t slot[IME_HANJA_ROW / 8 + 2];
        slot[0] = static_cast<std::uint8_t>('1' + (i - l.page_start[page]));
        ime_hanja_cut(c.text, c.text_length, width / 8 - 2, slot + 1);
        han_draw_string(s16(sx), s16(sy), slot, lit ? 0 : colour, 0, fb);
        sx += width;
    }
    /* The page, right-aligned; the meaning before it, as much as fits. */
    char number[24];
    std::snprintf(number, sizeof number, "page %d/%d", page + 1, l.pages);
    const int number_width = 8 * static_cast<int>(std::strlen(number));
    const int row = y + IME_HANJA_MARGIN + 16 + 2;
    han_draw_string(s16(x + IME_HANJA_WIDTH - IME_HANJA_MARGIN - number_width), s16(row), number, colour, 0, fb);
    const HanWordCandidate& lit = f.list[l.highlight];
    std::uint8_t meaning[256];
    ime_hanja_cut(lit.meaning, lit.meaning_length, (IME_HANJA_WIDTH - 2 * IME_HANJA_MARGIN - number_width - 8) / 8,
                  meaning);
    han_draw_string(s16(x + IME_HANJA_MARGIN), s16(row), meaning, colour, 0, fb);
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

/* ime_hanja_run:
 *  Runs the list until a pick or Escape: the index of the candidate
 *  picked, or -1.
 */
int ime_hanja_run(ImeHanjaList* l, std::uint8_t colour, FrameBuffer fb)
{
    const int last = l->found->count - 1;
    for (;;) {
        ime_hanja_draw(*l, colour, fb);
        gfx_present(fb);
        const std::uint8_t k = ime_hanja_take_key();
        const int page = ime_hanja_page_of(*l, l->highlight);
        const int page_first = l->page_start[page], page_end = l->page_start[page + 1];
        if (k == IME_KEY_ESCAPE)
            return -1;
        if (k == IME_KEY_ENTER || k == IME_KEY_SPACE)
            return l->highlight;
        if (k >= IME_KEY_DIGIT_1 && k <= IME_KEY_DIGIT_9 && page_first + (k - IME_KEY_DIGIT_1) < page_end)
            return page_first + (k - IME_KEY_DIGIT_1);
        if ((k == IME_KEY_LEFT || k == IME_KEY_UP) && l->highlight > 0)
            l->highlight--;
        else if ((k == IME_KEY_RIGHT || k == IME_KEY_DOWN) && l->highlight < last)
            l->highlight++;
        else if (k == IME_KEY_PAGE_UP && page > 0)
            l->highlight = l->page_start[page - 1];
        else if (k == IME_KEY_PAGE_DOWN && page + 1 < l->pages)
            l->highlight = l->page_start[page + 1];
    }
}

} // namespace

/* ime_hanja_choose:
 *  The list below the field at the word's column (above the field when
 *  there is no room below, moved left to stay on the screen), run until a
 *  pick or Escape; what lay under it is then put back.
 */
int ime_hanja_choose(std::int16_t x, std::int16_t y, const ImeHanjaCandidates& found, std::uint8_t colour,
                     FrameBuffer fb)
{
    if (found.count == 0)
        return -1;
    ImeHanjaList& l = ime_hanja_list;
    l.found = &found;
    l.highlight = 0;
    ime_hanja_paginate(&l);
    l.x = x + 8 * found.start;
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
    const int picked = ime_hanja_run(&l, colour, fb);
    ime_hanja_area(l.x, l.y, fb, true);
    return picked;
}
