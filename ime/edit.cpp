// edit.cpp - the on-screen line editor.
//
// One pass of the loop: take a click, restore the background strip, draw
// the cursor and the text, present the frame buffer, then act on at most
// one key.  Keys
// are read by polling the keyboard driver's tables; a press waits in
// pressed[] until the end of a pass picks it as the pending key, and is
// typed in the pass after.  Space and Backspace are also read directly.
// The Hanja key, when it is the pending key, runs its candidate list
// (hanja.cpp) in that pass; with a history, the Up and Down arrows as the
// pending key bring back earlier lines.
//
// A click of the mouse's left button in the field places the cursor at the
// character boundary nearest the click, the composing syllable committed
// first.  The composer keeps its syllable at the end of the text, zeros
// after it (composer.h), so the text after the cursor waits in the
// editor's tail while the cursor stands before it: the caller's buffer
// holds the text up to the cursor, the field shows it and the tail after
// it, and Enter (or a line from the history) puts the two back together.
#include <cstdlib>
#include <cstring>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "input/kbd.h"
#include "input/kbd_table.h"
#include "input/mouse.h"

/* The editor's keys are the keyboard driver's codes for them. */
static_assert(IME_KEY_ENTER == KBD_ENTER && IME_KEY_BACKSPACE == KBD_BACKSPACE &&
                  IME_KEY_LEFT_SHIFT == KBD_LEFT_SHIFT && IME_KEY_RIGHT_SHIFT == KBD_RIGHT_SHIFT &&
                  IME_KEY_SPACE == KBD_SPACE && IME_KEY_RIGHT == KBD_RIGHT && IME_KEY_UP == KBD_UP &&
                  IME_KEY_DOWN == KBD_DOWN_ARROW,
              "ime_keys.h names the driver's make codes");

void* (*ime_edit_alloc)(std::size_t bytes) = std::malloc;

namespace {

/* Rows of the field, and the blink period in passes (shown for the first
 * half). */
constexpr int IME_FIELD_ROWS = 16;
constexpr int IME_BLINK_PASSES = 40;

/* The strip for the longest field (max 255), used when the heap cannot
 * give one, so that editing looks the same either way. */
std::uint8_t ime_edit_spare_strip[128 * 255 + 256];

/* ime_edit_strip_copy:
 *  Copies the field's background between the frame buffer and the strip:
 *  16 rows of `width` bytes from pixel (x, y).  Only the pixels inside
 *  the frame buffer move, so a field placed partly off screen touches
 *  nothing outside it.
 */
void ime_edit_strip_copy(int x, int y, int width, std::uint8_t* strip, FrameBuffer fb, bool to_screen)
{
    const auto x1 = static_cast<std::int16_t>(x), y1 = static_cast<std::int16_t>(y);
    const auto x2 = static_cast<std::int16_t>(x + width - 1), y2 = static_cast<std::int16_t>(y + IME_FIELD_ROWS - 1);
    if (to_screen)
        gfx_restore_box(x1, y1, x2, y2, strip, fb);
    else
        gfx_save_box(x1, y1, x2, y2, strip, fb);
}

/* ime_edit_latched:
 *  Whether key k has gone down since its pressed[] entry was last cleared.
 */
inline bool ime_edit_latched(std::uint8_t k)
{
    return kbd_table.pressed[k].load(std::memory_order_relaxed) == 1;
}

/* ime_edit_unlatch:
 *  Clears the pressed[] entry of key k.
 */
inline void ime_edit_unlatch(std::uint8_t k)
{
    kbd_table.pressed[k].store(0, std::memory_order_relaxed);
}

/* ime_edit_length:
 *  The length of the text in bytes, up to its terminating 0.
 */
inline std::uint16_t ime_edit_length(const std::uint8_t* text)
{
    return static_cast<std::uint16_t>(std::strlen(reinterpret_cast<const char*>(text)));
}

/* The most bytes the text takes: max (at most 255) and the two of a
 * syllable begun at the last place, with its 0. */
constexpr int IME_EDIT_MOST = 255 + 3;

/* The editor's state between passes. */
struct ImeEditState {
    std::uint16_t cursor;      /* byte position of the cursor in the text */
    std::uint8_t mode;         /* 0 English, 1 Hangul */
    std::uint8_t cursor_width; /* 8 in English mode, 16 in Hangul mode */
    std::uint8_t shift;        /* a Shift key held in this pass: 1, else 0 */
    std::uint8_t pending;      /* the key the next pass types, 0 for none */
    std::uint8_t blink;        /* passes into the cursor's blink period */
    ImeTrail trail;            /* the keys of the composing syllable */
    ImeChord chord;            /* the jamo keys held together, not yet typed */
    /* The history line shown, counted back from the newest (1); 0 while
     * the field holds the user's own text, which `draft` then keeps. */
    int back;
    std::uint8_t* draft;
    std::uint16_t tail_length; /* bytes of the text after the cursor, in tail */
    std::uint8_t tail[IME_EDIT_MOST]; /* the text after the cursor, with its 0 */
};

/* The field: where it is, and the background strip saved from under it. */
struct ImeEditField {
    std::int16_t x, y;
    std::uint8_t* strip;
    int strip_width;
};

/* ime_edit_show:
 *  Draws the field (its background, the cursor in the first half of its
 *  blink period, the text) and shows the frame.
 */
void ime_edit_show(const ImeEditField& f, ImeEditState* st, const std::uint8_t* text, std::uint8_t colour,
                   std::uint8_t flags, FrameBuffer fb)
{
    ime_edit_strip_copy(f.x, f.y, f.strip_width, f.strip, fb, true);
    if (st->blink < IME_BLINK_PASSES / 2) {
        const int cx = f.x + 8 * st->cursor;
        gfx_line(static_cast<std::int16_t>(cx), static_cast<std::int16_t>(f.y + 15),
                 static_cast<std::int16_t>(cx + st->cursor_width - 1), static_cast<std::int16_t>(f.y + 15), 255,
                 fb);
    }
    st->blink = static_cast<std::uint8_t>((st->blink + 1) % IME_BLINK_PASSES);
    std::uint8_t shown[2 * IME_EDIT_MOST];
    const std::uint16_t head = ime_edit_length(text);
    std::memcpy(shown, text, head);
    std::memcpy(shown + head, st->tail, st->tail_length + 1u);
    han_draw_string(f.x, f.y, shown, colour, flags, fb);
    gfx_present(fb);
}

/* ime_edit_join:
 *  Puts the tail back after the text in the caller's buffer: the whole
 *  text there, the tail empty.
 */
void ime_edit_join(std::uint8_t* text, ImeEditState* st)
{
    const std::uint16_t head = ime_edit_length(text);
    std::memcpy(text + head, st->tail, st->tail_length + 1u);
    st->tail_length = 0;
    st->tail[0] = 0;
}

/* ime_edit_shift_held:
 *  1 when either Shift key is down, else 0.
 */
inline std::uint8_t ime_edit_shift_held()
{
    return (kbd_table.down[IME_KEY_LEFT_SHIFT].load(std::memory_order_relaxed) == 1 ||
            kbd_table.down[IME_KEY_RIGHT_SHIFT].load(std::memory_order_relaxed) == 1)
               ? 1
               : 0;
}

/* ime_edit_switch_mode:
 *  Shift+Space: the other mode, its cursor width, the composing syllable
 *  committed; the Space latch goes, the pending key stays.
 */
void ime_edit_switch_mode(std::uint8_t* text, ImeEditState* st)
{
    st->mode = static_cast<std::uint8_t>(1 - st->mode);
    st->cursor_width = st->mode ? 16 : 8;
    st->cursor = ime_commit(text, st->cursor);
    ime_edit_unlatch(IME_KEY_SPACE);
}

/* ime_edit_backspace:
 *  Backspace: at cursor 1 the whole text goes; after a space the space
 *  goes, with a composing syllable behind it; with no composing syllable
 *  the character before the cursor goes whole; otherwise the composing
 *  syllable loses a jamo.  True when the pass ends at once (the first two
 *  cases), without the end of pass.
 */
bool ime_edit_backspace(std::uint8_t* text, ImeEditState* st)
{
    std::uint16_t& cursor = st->cursor;
    if (cursor == 1) {
        /* The text becomes empty; the latch stays, so the next pass sees
         * Backspace again with nothing to delete. */
        text[0] = text[1] = text[2] = 0;
        cursor = 0;
        return true;
    }
    if (cursor >= 2 && text[cursor - 1] == ' ') {
        cursor--;
        text[cursor] = text[cursor + 1] = text[cursor + 2] = 0;
        ime_edit_unlatch(IME_KEY_SPACE);
        ime_edit_unlatch(IME_KEY_BACKSPACE);
        return true;
    }
    if (cursor >= 2 && text[cursor] == 0)
        cursor = ime_edit_delete_before(text, cursor);
    else
        ime_hangul_take_back(&st->trail, text, cursor);
    return false;
}

/* ime_edit_type:
 *  Types the pending key, when it types something and there is room: in
 *  Hangul mode a jamo key of the current layout composes, any other key
 *  commits the composing syllable and puts its character (the layout's, in
 *  Hangul mode: ASCII, or a symbol of two bytes) after it.
 */
void ime_edit_type(std::uint8_t* text, ImeEditState* st, std::uint8_t max)
{
    const bool jamo = st->mode == 1 && ime_hangul_is_jamo(st->pending, st->shift);
    const std::uint16_t c =
        st->mode == 1 ? ime_hangul_char(st->pending, st->shift) : ime_scan_to_ascii(st->pending, st->shift);
    if ((!jamo && c == 0) || st->cursor + st->tail_length + st->mode >= max)
        return;
    if (jamo) {
        st->cursor = ime_hangul_compose(&st->trail, text, st->cursor, st->pending, st->shift);
        return;
    }
    const std::uint16_t at = ime_commit(text, st->cursor);
    if (c >= 0x80) {
        /* A symbol takes two bytes, and the text must keep within max. */
        if (at + st->tail_length + 2 > max)
            return;
        ime_write_code(text, at, c);
        st->cursor = static_cast<std::uint16_t>(at + 2);
    } else {
        text[at] = static_cast<std::uint8_t>(c);
        st->cursor = static_cast<std::uint16_t>(at + 1);
    }
}

/* ime_edit_chord_held:
 *  Whether a key of the waiting chord is still down.
 */
bool ime_edit_chord_held(const ImeChord& chord)
{
    for (int n = 0; n < chord.count; n++)
        if (kbd_table.down[chord.code[n]].load(std::memory_order_relaxed) == 1)
            return true;
    return false;
}

/* ime_edit_type_chord:
 *  Types the waiting chord, when there is room, and empties it.
 */
void ime_edit_type_chord(std::uint8_t* text, ImeEditState* st, std::uint8_t max)
{
    if (st->chord.count != 0 && st->cursor + st->tail_length + st->mode < max)
        st->cursor = ime_hangul_compose_chord(&st->trail, text, st->cursor, st->chord);
    st->chord.count = 0;
}

/* ime_edit_click:
 *  A click of the left button in the field since the last pass: a chord
 *  waiting typed and the composing syllable committed, the cursor at the character boundary
 *  nearest the click (by the pixel's middle, so the left half of a
 *  character is before it and the right half after), the text after it in
 *  the tail.  A click past the text's end puts the cursor at the end; one
 *  outside the field does nothing.
 */
void ime_edit_click(const ImeEditField& f, std::uint8_t* text, ImeEditState* st, std::uint8_t max)
{
    std::int16_t mx = 0, my = 0;
    if (mouse_presses(MOUSE_LEFT, &mx, &my) == 0)
        return;
    if (my < f.y || my >= f.y + IME_FIELD_ROWS || mx < f.x || mx >= f.x + f.strip_width)
        return;
    ime_edit_type_chord(text, st, max);
    st->cursor = ime_commit(text, st->cursor);
    ime_edit_join(text, st);
    const std::uint16_t length = ime_edit_length(text);
    /* Twice the distances, from the click's middle to each boundary. */
    const int click = 2 * (mx - f.x) + 1;
    std::uint16_t best = 0, p = 0;
    for (;;) {
        if (std::abs(click - 16 * p) < std::abs(click - 16 * best))
            best = p;
        if (p >= length)
            break;
        p = static_cast<std::uint16_t>(p + (text[p] >= 0x80 && p + 1 < length ? 2 : 1));
    }
    st->tail_length = static_cast<std::uint16_t>(length - best);
    std::memcpy(st->tail, text + best, st->tail_length + 1u);
    std::memset(text + best, 0, static_cast<std::size_t>(length - best));
    st->cursor = best;
    st->trail = ImeTrail{};
}

/* ime_edit_chords:
 *  Whether the editor gathers the jamo keys held together into chords:
 *  Hangul mode in a layout with chords.
 */
bool ime_edit_chords(const ImeEditState& st)
{
    return st.mode == 1 && ime_layout_has_chords(ime_current_layout());
}

/* ime_edit_end_pass:
 *  The end of a pass: the pending key's latch goes, the lowest latched key
 *  becomes the next one, and the Space and Backspace latches the pass
 *  acted on are cleared (one that came during the pass stays, for the
 *  next pass to act on).
 *  The keyboard's queue is emptied: the editor has seen its keys in the
 *  tables, and what is typed from now on is the next pass's (and, when
 *  the next key is F9, the candidate list's).
 */
void ime_edit_end_pass(ImeEditState* st, bool space, bool backspace)
{
    ime_edit_unlatch(st->pending);
    st->pending = 0;
    const bool chords = ime_edit_chords(*st);
    for (std::uint8_t k = 0; k < 128; k++) {
        if (!ime_edit_latched(k))
            continue;
        if (chords && ime_hangul_is_jamo(k, st->shift) && st->chord.count < IME_CHORD_KEYS) {
            /* A jamo key joins the chord, which is typed once its keys are
             * all up. */
            st->chord.code[st->chord.count] = k;
            st->chord.shift[st->chord.count] = st->shift;
            st->chord.count++;
            ime_edit_unlatch(k);
            continue;
        }
        if (st->pending == 0)
            st->pending = k;
    }
    if (space)
        ime_edit_unlatch(IME_KEY_SPACE);
    if (backspace)
        ime_edit_unlatch(IME_KEY_BACKSPACE);
    kbd_queue_clear();
}

/* ime_history_line:
 *  The line `back` lines before the newest one's next (1 the newest).
 */
const std::uint8_t* ime_history_line(const ImeHistory* h, int back)
{
    return h->lines[(h->next + IME_HISTORY_LINES - back) % IME_HISTORY_LINES];
}

/* ime_edit_replace:
 *  The field's text replaced by `line`, cut to max bytes without splitting
 *  a two-byte character and zero after, the cursor at its end; the
 *  composing syllable, if any, goes with the old text.
 */
void ime_edit_replace(std::uint8_t* text, const std::uint8_t* line, std::uint8_t max, ImeEditState* st)
{
    std::memset(text, 0, max + 3u);
    std::uint16_t n = 0;
    while (line[n] != 0) {
        const std::uint16_t w = line[n] >= 0x80 ? 2 : 1;
        if (n + w > max || (w == 2 && line[n + 1] == 0))
            break;
        std::memcpy(text + n, line + n, w);
        n = static_cast<std::uint16_t>(n + w);
    }
    st->cursor = n;
    st->trail = ImeTrail{};
    st->chord.count = 0;
}

/* ime_edit_recall:
 *  Up (older, step 1) or Down (newer, step -1) through the history: the
 *  draft kept when leaving the user's own text, and put back on coming to
 *  it again.
 */
void ime_edit_recall(std::uint8_t* text, ImeEditState* st, const ImeHistory* h, std::uint8_t max, int step)
{
    const int back = st->back + step;
    if (back < 0 || back > h->count)
        return;
    ime_edit_join(text, st); /* the whole text, kept or replaced */
    if (st->back == 0)
        std::memcpy(st->draft, text, max + 3u);
    st->back = back;
    ime_edit_replace(text, back == 0 ? st->draft : ime_history_line(h, back), max, st);
}

/* ime_edit_remember:
 *  Enter: the text joins the history, unless it is empty or the newest
 *  line already.
 */
void ime_edit_remember(ImeHistory* h, const std::uint8_t* text)
{
    if (text[0] == 0 || (h->count > 0 && std::strcmp(reinterpret_cast<const char*>(ime_history_line(h, 1)),
                                                     reinterpret_cast<const char*>(text)) == 0))
        return;
    std::uint8_t* line = h->lines[h->next % IME_HISTORY_LINES];
    std::size_t n = 0;
    for (; n < IME_HISTORY_LINE_BYTES - 1 && text[n] != 0; n++)
        line[n] = text[n];
    line[n] = 0;
    h->next = static_cast<std::uint8_t>((h->next + 1) % IME_HISTORY_LINES);
    if (h->count < IME_HISTORY_LINES)
        h->count++;
}

} // namespace

/* ime_char_start_before:
 *  Where the last character that begins before byte position `cursor`
 *  starts, the text read from its start (a byte of 80h or more and the
 *  byte after it are one character); 0 for cursor 0.
 */
std::uint16_t ime_char_start_before(const std::uint8_t* text, std::uint16_t cursor)
{
    std::uint16_t start = 0, p = 0;
    while (p < cursor) {
        start = p;
        p = static_cast<std::uint16_t>(p + (text[p] >= 0x80 ? 2 : 1));
    }
    return start;
}

/* ime_edit_delete_before:
 *  Deletes the character that ends at the cursor (its bytes become 0);
 *  returns the new cursor, where it started.
 */
std::uint16_t ime_edit_delete_before(std::uint8_t* text, std::uint16_t cursor)
{
    const std::uint16_t start = ime_char_start_before(text, cursor);
    for (std::uint16_t q = start; q < cursor; q++)
        text[q] = 0;
    return start;
}

/* ime_edit_line:
 *  Lets the user edit the mixed string `text` in a 16-row field at (x, y)
 *  until Enter is pressed.  Shift+Space switches between English and Hangul
 *  mode (not with IME_FLAG_ENGLISH_ONLY); in Hangul mode the jamo keys of
 *  the current layout compose syllables (in Ahnmatae the keys held down
 *  together, once they are all up) and the right arrow commits one; F9
 *  converts a syllable to hanja or a lone consonant to a symbol; a click in
 *  the field moves the cursor.  A key that types something is taken only
 *  while the text's length + mode is below max.
 *  The buffer holds at least max + 3 bytes, zero after the text.
 */
void ime_edit_line(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint8_t colour,
                   std::uint8_t max, std::uint8_t flags, FrameBuffer fb)
{
    ime_edit_line_history(x, y, text, colour, max, flags, nullptr, fb);
}

/* ime_edit_line_history:
 *  The editor's passes until Enter, the Up and Down arrows bringing back
 *  the history's lines.
 */
void ime_edit_line_history(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint8_t colour,
                           std::uint8_t max, std::uint8_t flags, ImeHistory* history, FrameBuffer fb)
{
    const std::size_t strip_size = 128u * max + 256u;
    ImeEditField field{x, y, static_cast<std::uint8_t*>(ime_edit_alloc(strip_size)), 8 * max + 16};
    const bool strip_from_heap = field.strip != nullptr;
    if (!strip_from_heap)
        field.strip = ime_edit_spare_strip;
    ime_edit_strip_copy(x, y, field.strip_width, field.strip, fb, false);

    std::uint8_t draft[IME_HISTORY_LINE_BYTES + 3];
    ImeEditState st{ime_edit_length(text), 0, 8, 0, 0, 0, {}, {}, 0, draft, 0, {}};
    for (;;) {
        /* The click first, so that the pass shows where it put the cursor;
         * the keys are looked at after the present, as ever. */
        ime_edit_click(field, text, &st, max);
        ime_edit_show(field, &st, text, colour, flags, fb);
        /* Shift state for this pass. */
        st.shift = ime_edit_shift_held();
        /* Space and Backspace as the pass finds them: the pass acts on
         * these, and clears only these at its end. */
        const bool space = ime_edit_latched(IME_KEY_SPACE);
        const bool backspace = ime_edit_latched(IME_KEY_BACKSPACE);
        /* A chord is typed once its keys are all up, or before any other
         * key acts. */
        if (st.chord.count != 0 &&
            (!ime_edit_chord_held(st.chord) || st.pending != 0 || ime_edit_latched(IME_KEY_ENTER) ||
             space || backspace ||
             ime_edit_latched(IME_KEY_RIGHT)))
            ime_edit_type_chord(text, &st, max);
        /* Enter ends the editing. */
        if (ime_edit_latched(IME_KEY_ENTER))
            break;
        /* Shift+Space switches the mode; the pending key waits for the
         * next pass. */
        if (space && st.shift == 1 && (flags & IME_FLAG_ENGLISH_ONLY) == 0) {
            ime_edit_switch_mode(text, &st);
            continue;
        }
        if (backspace) {
            if (ime_edit_backspace(text, &st))
                continue;
        } else if (ime_edit_latched(IME_KEY_RIGHT) && st.mode == 1 && st.cursor < ime_edit_length(text) &&
                   st.cursor + 2 < max) {
            /* The right arrow commits the composing syllable. */
            st.cursor = static_cast<std::uint16_t>(st.cursor + 2);
        } else if ((st.pending == IME_KEY_UP || st.pending == IME_KEY_DOWN) && history != nullptr) {
            ime_edit_recall(text, &st, history, max, st.pending == IME_KEY_UP ? 1 : -1);
        } else if (st.pending == IME_KEY_F9) {
            /* The Hanja key: the candidate list, over the frame as it is. */
            /* The text after the cursor waits in the tail: a pick may
             * lengthen the word only by what the whole text has room for. */
            st.cursor = ime_hanja_key(x, y, text, st.cursor, static_cast<std::uint8_t>(max - st.tail_length),
                                      colour, fb);
        } else {
            ime_edit_type(text, &st, max);
        }
        ime_edit_end_pass(&st, space, backspace);
    }

    ime_edit_join(text, &st);
    if (history != nullptr)
        ime_edit_remember(history, text);
    gfx_present(fb);
    kbd_clear();
    if (strip_from_heap)
        std::free(field.strip);
}
