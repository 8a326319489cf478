// text.h - the multi-line text area: a text of any length kept in a gap
// buffer, a cursor and a selection in it, typing in English and in Hangul
// through the composers, undo and redo, an internal clipboard, search, and
// the Korean text files it is read from and written to.
//
// The text is a sequence of units of 16 bits, one a character, so that the
// cursor steps back as easily as forward and a key costs the same anywhere
// in the text:
//     0000h-007Fh  an ASCII byte, control characters and line ends among them
//     8000h-FFFFh  a Johab code (hangul/johab.h): a syllable, a jamo, a
//                  symbol or a hanja
//     0100h | b    the byte b, kept as the file had it: it begins a
//                  character the file's code stands for nothing with (a
//                  stray byte), or none the toolkit can show (a UTF-8
//                  character with no Johab form)
//     0200h | b    the byte b, a further byte of that kept character
// A line ends with LF, or with CR LF, which the cursor takes as one
// character; each line end keeps the form it came with, and Enter types
// the text's own (TextArea::line_end).  So a file read and written again
// untouched gets back every byte it had.
//
// The units live in one block with a gap at the place of the last edit:
// typing moves nothing but the cursor's side of the gap, and a jump to a
// far place moves the units between once (a memmove, 1 MB in well under a
// millisecond).  One block is also what a DOS heap gives most easily.
//
// The area shows its text in rows of `cols` cells, a single byte taking
// one cell and a two-byte code two: a line longer than a row goes on in
// the next, broken before a character, never inside one.  The syllable
// being composed is not in the text until it is done: the area keeps it
// apart, shows it at the cursor, and puts it into the text as one
// character when the composer moves on (or any key that is not typing
// comes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/cp949.h"
#include "ime/ime.h"

/* One character of the text, as the table above says. */
using TextUnit = std::uint16_t;

constexpr TextUnit TEXT_KEPT = 0x0100;      /* | b: a kept byte that begins a character */
constexpr TextUnit TEXT_KEPT_MORE = 0x0200; /* | b: a further byte of it */

/* text_unit_is_code:
 *  whether u is a Johab code.
 */
constexpr bool text_unit_is_code(TextUnit u)
{
    return u >= 0x8000;
}

/* text_unit_is_kept:
 *  whether u is a kept byte, of either kind.
 */
constexpr bool text_unit_is_kept(TextUnit u)
{
    return (u & 0xFF00) == TEXT_KEPT || (u & 0xFF00) == TEXT_KEPT_MORE;
}

/* The text's units in one block with a gap: units [0, gap_start) and
 * [gap_end, capacity) hold the text, in that order.  The caller owns the
 * struct; its block comes from text_realloc. */
struct TextBuffer {
    TextUnit* units;       /* the block */
    std::size_t capacity;  /* its units, the gap's among them */
    std::size_t gap_start; /* the gap's first unit */
    std::size_t gap_end;   /* the first unit after the gap */
    /* A place whose line is known, kept so that asking for the line of a
     * place near the last one costs only the distance between them:
     * line_pos is the start of line line_no (0 the first). */
    std::size_t line_pos;
    std::size_t line_no; /* the line that begins at line_pos */
};

/* One edit of the undo history: a replacement of `removed` units at pos
 * by `inserted` units, kept in the history's pool of units (the removed
 * ones, then the inserted ones). */
struct TextEdit {
    std::size_t pos;      /* where it was made */
    std::size_t removed;  /* the units it took out */
    std::size_t inserted; /* the units it put in */
    std::size_t pool;     /* where its units begin in the pool */
    std::size_t cursor;   /* the cursor before it */
    std::uint8_t kind;    /* TEXT_EDIT_* */
};
/* The undo history: edits [0, now) are done, [now, count) undone, waiting
 * for redo.  Its blocks come from text_realloc. */
struct TextHistory {
    TextEdit* edits;          /* the edits, oldest first */
    std::size_t count;        /* how many */
    std::size_t now;          /* how many are done */
    std::size_t capacity;     /* the edits the block holds */
    TextUnit* pool;           /* the edits' units */
    std::size_t pool_used;    /* units in the pool */
    std::size_t pool_capacity; /* the units its block holds */
    /* `now` when the text was last saved (or read); the text is as saved
     * when now is that again, unless the saved state has been lost
     * (overwritten by a new edit after undoing past it, or dropped). */
    std::size_t saved;
    bool saved_lost;
    /* The last edit takes no more units: the next one starts anew. */
    bool sealed;
};

/* The kinds of edit: a run of typing, of Backspace or of Delete grows the
 * last edit while it is one of its kind and nothing came between; any
 * other edit is one step of its own. */
constexpr std::uint8_t TEXT_EDIT_OTHER = 0;
constexpr std::uint8_t TEXT_EDIT_TYPING = 1;
constexpr std::uint8_t TEXT_EDIT_BACKSPACE = 2;
constexpr std::uint8_t TEXT_EDIT_DELETE = 3;

/* The most units a search looks for. */
constexpr int TEXT_FIND_MOST = 128;

/* The most rows and cells a row an area shows. */
constexpr int TEXT_ROWS_MOST = 30;
constexpr int TEXT_COLS_MOST = 80;

/* Cells between tab stops. */
constexpr int TEXT_TAB_CELLS = 8;

/* The keys the area reads, by make code (scan code set 1): the keyboard
 * driver's codes for them, named here for the area, which takes its keys
 * from the program and never reads the driver.  The cursor-pad keys share
 * their codes with their keypad twins. */
constexpr std::uint8_t TEXT_KEY_ESCAPE = 0x01;
constexpr std::uint8_t TEXT_KEY_BACKSPACE = 0x0E;
constexpr std::uint8_t TEXT_KEY_TAB = 0x0F;
constexpr std::uint8_t TEXT_KEY_ENTER = 0x1C;
constexpr std::uint8_t TEXT_KEY_SPACE = 0x39;
constexpr std::uint8_t TEXT_KEY_HOME = 0x47;
constexpr std::uint8_t TEXT_KEY_UP = 0x48;
constexpr std::uint8_t TEXT_KEY_PAGE_UP = 0x49;
constexpr std::uint8_t TEXT_KEY_LEFT = 0x4B;
constexpr std::uint8_t TEXT_KEY_RIGHT = 0x4D;
constexpr std::uint8_t TEXT_KEY_END = 0x4F;
constexpr std::uint8_t TEXT_KEY_DOWN = 0x50;
constexpr std::uint8_t TEXT_KEY_PAGE_DOWN = 0x51;
constexpr std::uint8_t TEXT_KEY_DELETE = 0x53;
/* With Ctrl: select all, cut, copy, paste, undo, redo. */
constexpr std::uint8_t TEXT_KEY_A = 0x1E;
constexpr std::uint8_t TEXT_KEY_X = 0x2D;
constexpr std::uint8_t TEXT_KEY_C = 0x2E;
constexpr std::uint8_t TEXT_KEY_V = 0x2F;
constexpr std::uint8_t TEXT_KEY_Z = 0x2C;
constexpr std::uint8_t TEXT_KEY_Y = 0x15;

/* The modifiers of a key (the type-ahead queue's bits). */
constexpr std::uint8_t TEXT_MOD_SHIFT = 1;
constexpr std::uint8_t TEXT_MOD_CTRL = 2;
constexpr std::uint8_t TEXT_MOD_ALT = 4;

/* What the area has to tell, for the program's status row: set by the call
 * that found it, cleared by text_area_take_notice. */
enum TextNotice : std::uint8_t {
    TEXT_NOTICE_NONE = 0,
    TEXT_NOTICE_NO_MEMORY,   /* an edit was refused: no memory for it */
    TEXT_NOTICE_NO_UNDO,     /* done, but with no memory to undo it: the history is gone */
    TEXT_NOTICE_NOTHING_TO_UNDO,
    TEXT_NOTICE_NOTHING_TO_REDO,
    TEXT_NOTICE_COPIED,      /* the selection is on the clipboard */
    TEXT_NOTICE_CLIPBOARD_EMPTY,
    TEXT_NOTICE_NOT_FOUND,
    TEXT_NOTICE_WRAPPED,     /* found, from the top again */
};

/* A text area: its text, cursor and selection, its history, its shape,
 * and the syllable being composed.  The caller owns it (text_area_init,
 * text_area_free). */
struct TextArea {
    TextBuffer text;      /* the text */
    TextHistory history;  /* its edits, for undo and redo */
    /* The cursor, and the other end of the selection: the units between
     * them are selected; none when they are equal. */
    std::size_t cursor;
    std::size_t anchor; /* the selection's other end */
    /* The cell column the Up and Down arrows keep to; -1: the cursor's. */
    int goal;
    /* The rows and cells a row it shows, and the first unit of its top
     * row. */
    int cols, rows;
    std::size_t top;
    /* What Enter types: CR LF or LF. */
    TextUnit line_end[2];
    std::uint8_t line_end_length;
    /* 1: the keys type Hangul in the current layout; 0: English. */
    std::uint8_t hangul;
    /* The syllable being composed, as the composers keep it: its two bytes
     * at the start, zeros after (both 0: none). */
    std::uint8_t compose[8];
    ImeTrail trail;
    /* What F3 looks for again. */
    TextUnit find[TEXT_FIND_MOST];
    int find_length;
    TextNotice notice;
};

/* text_buffer.cpp */
/* Where the text, the history and the clipboard take their blocks from
 * (std::realloc; a test puts in one that fails).  Given back with
 * std::free. */
extern void* (*text_realloc)(void* block, std::size_t bytes);
/* An empty buffer, with no block yet. */
void text_buffer_init(TextBuffer* b);
/* Gives the block back; the buffer is empty again. */
void text_buffer_free(TextBuffer* b);
/* Makes room for `units` units in all; false, and nothing changed, when
 * the block cannot grow. */
bool text_buffer_reserve(TextBuffer* b, std::size_t units);
/* The number of units. */
std::size_t text_buffer_length(const TextBuffer* b);
/* The unit at pos; 0 at or past the end. */
TextUnit text_buffer_at(const TextBuffer* b, std::size_t pos);
/* Inserts n units at pos (at most the length); false, and nothing
 * changed, when there is no room and the block cannot grow. */
bool text_buffer_insert(TextBuffer* b, std::size_t pos, const TextUnit* units, std::size_t n);
/* Removes the n units at pos (cut to the end of the text). */
void text_buffer_erase(TextBuffer* b, std::size_t pos, std::size_t n);
/* Copies the n units at pos (cut to the end of the text) into out. */
void text_buffer_copy(const TextBuffer* b, std::size_t pos, std::size_t n, TextUnit* out);
/* The place after the character at pos: CR LF and a kept character with
 * its further bytes are one character.  The length at the end. */
std::size_t text_buffer_next(const TextBuffer* b, std::size_t pos);
/* The place of the character that ends at pos; 0 at the start. */
std::size_t text_buffer_prev(const TextBuffer* b, std::size_t pos);
/* Whether pos is the place of a character's start (the cursor can stand
 * there): not between CR and LF, nor before a kept character's further
 * byte, nor past the end. */
bool text_buffer_is_boundary(const TextBuffer* b, std::size_t pos);
/* The start of the line pos is in. */
std::size_t text_buffer_line_start(const TextBuffer* b, std::size_t pos);
/* The end of the line pos is in: the place of its line end (CR LF or LF),
 * or the end of the text. */
std::size_t text_buffer_line_end(const TextBuffer* b, std::size_t pos);
/* The line pos is in, 0 the first. */
std::size_t text_buffer_line_of(TextBuffer* b, std::size_t pos);
/* The start of line `line` (0 the first); the start of the last line for
 * a line past it. */
std::size_t text_buffer_line_at(TextBuffer* b, std::size_t line);
/* The number of lines: line ends + 1. */
std::size_t text_buffer_lines(TextBuffer* b);

/* text_history.cpp */
/* An empty history. */
void text_history_init(TextHistory* h);
/* Gives its blocks back; it is empty again. */
void text_history_free(TextHistory* h);
/* The most units the history keeps: past it, the oldest edits go. */
extern std::size_t text_history_most_units;

/* text_area.cpp */
/* An empty area of cols x rows cells (each brought to 1..the most), in
 * English, Enter typing line_end (CR LF when crlf, else LF). */
void text_area_init(TextArea* a, int cols, int rows, bool crlf);
/* Gives back the area's blocks; it is empty again. */
void text_area_free(TextArea* a);
/* Gives the text the n units at `units` in place of what it held, the
 * cursor at its start, the history empty and the text as saved; false,
 * and nothing changed, without the memory. */
bool text_area_set_text(TextArea* a, const TextUnit* units, std::size_t n);
/* The number of units of the text, the composing syllable left out. */
std::size_t text_area_length(const TextArea* a);
/* Whether the text differs from what was saved (or read), a syllable
 * being composed counting as a change. */
bool text_area_modified(const TextArea* a);
/* The text is now as saved. */
void text_area_mark_saved(TextArea* a);
/* Whether a syllable is being composed. */
bool text_area_composing(const TextArea* a);
/* The composing syllable, 0 for none. */
JohabCode text_area_compose_code(const TextArea* a);
/* Puts the composing syllable into the text as typed; nothing without
 * one. */
void text_area_commit(TextArea* a);
/* The selection, start and end; false (both the cursor) with none. */
bool text_area_selection(const TextArea* a, std::size_t* start, std::size_t* end);
/* Puts the cursor at pos (brought to the text and to a character's
 * start), the selection's other end staying where it was when `extend`,
 * else with it. */
void text_area_set_cursor(TextArea* a, std::size_t pos, bool extend);
/* Replaces the selection (or nothing, at the cursor) with n units, as one
 * step of the history of the given kind; the cursor after them.  False,
 * with TEXT_NOTICE_NO_MEMORY, when the text cannot grow. */
bool text_area_type(TextArea* a, const TextUnit* units, std::size_t n, std::uint8_t kind);
/* Backspace: the composing syllable loses its last jamo (or key), else
 * the selection goes, else the character before the cursor. */
void text_area_backspace(TextArea* a);
/* Delete: the composing syllable goes into the text, and then the
 * selection goes, else the character after the cursor. */
void text_area_delete(TextArea* a);
/* The selection on the clipboard. */
void text_area_copy(TextArea* a);
/* The selection on the clipboard and out of the text. */
void text_area_cut(TextArea* a);
/* The clipboard's units in place of the selection. */
void text_area_paste(TextArea* a);
/* The clipboard's units: its length, and them (nullptr when empty). */
const TextUnit* text_clipboard_units(std::size_t* length);
/* Puts n units on the clipboard; false without the memory. */
bool text_clipboard_set(const TextUnit* units, std::size_t n);
/* Undoes the last step (a composing syllable is put into the text first
 * and goes with it); the cursor where it was before the step. */
void text_area_undo(TextArea* a);
/* Makes the last undone step again; the cursor after what it put in. */
void text_area_redo(TextArea* a);
/* Selects the whole text. */
void text_area_select_all(TextArea* a);
/* The notice the last calls left, cleared. */
TextNotice text_area_take_notice(TextArea* a);

/* text_keys.cpp */
/* What a key did. */
enum TextKeyResult : std::uint8_t {
    TEXT_KEY_IGNORED = 0, /* not a key of the area: the program's */
    TEXT_KEY_DONE = 1,    /* taken: the text, the cursor, the mode or the selection may have changed */
};
/* Acts on one key, by make code (scan code set 1) and TEXT_MOD_* bits (a
 * queued key's KbdKey::mods as they are; other bits are passed over):
 *   characters       typed in the mode: English, or Hangul in the current
 *                    layout (a jamo key composes); replace the selection
 *   Shift+Space      switches between English and Hangul
 *   Enter, Tab       the line end (text's own), a tab
 *   Backspace, Del   text_area_backspace, text_area_delete
 *   arrows           a character, a row (keeping the cell column)
 *   Ctrl+Left, Right a word
 *   Home, End        the start and end of the line
 *   Page Up, Down    a page of rows, the view with them
 *   Ctrl+Home, End   the start and end of the text
 *   Shift+ a move    extends the selection
 *   Ctrl+A, X, C, V  select all, cut, copy, paste
 *   Ctrl+Z, Y        undo, redo
 * Every key but the typing ones puts the composing syllable into the text
 * first; the right arrow does only that when there is one. */
TextKeyResult text_area_key(TextArea* a, std::uint8_t code, std::uint8_t mods);

/* text_rows.cpp */
/* One row as the area shows it: the places [start, end) (the text with
 * the composing syllable in its place: text_area_shown_at), `cells` cells
 * used; `line_end` when it ends its line (or the text), `last` when no row
 * follows.  A row holds at most `cols` cells; a full row is always
 * followed by another, so that the cursor after its last character has a
 * cell: a line end after a full row is a row of its own, and so is the
 * end of the text after one. */
struct TextRow {
    std::size_t start, end; /* its places */
    int cells;              /* the cells it takes */
    bool line_end;          /* it ends its line, or the text */
    bool last;              /* no row follows */
};
/* text_unit_cells:
 *  the cells a unit takes at cell column `cell` of a row: a tab up to the
 *  next stop, a Johab code 2, a kept byte that begins a character 1, its
 *  further bytes 0, anything else 1.
 */
constexpr int text_unit_cells(TextUnit u, int cell)
{
    if (u == 0x09)
        return TEXT_TAB_CELLS - cell % TEXT_TAB_CELLS;
    if (text_unit_is_code(u))
        return 2;
    if ((u & 0xFF00) == TEXT_KEPT_MORE)
        return 0;
    return 1;
}
/* The row that begins at `start`.  Places count the composing syllable as
 * one unit at the cursor (text_area_shown_at), so that it wraps as the
 * character it will be. */
TextRow text_area_row(const TextArea* a, std::size_t start);
/* The unit shown at place `pos`: the composing syllable at the cursor,
 * the text's units after it one place on. */
TextUnit text_area_shown_at(const TextArea* a, std::size_t pos);
/* The number of places: the text's units, and the composing syllable. */
std::size_t text_area_shown_length(const TextArea* a);
/* The start of the row that holds place pos. */
std::size_t text_area_row_start(const TextArea* a, std::size_t pos);
/* The start of the row before the one that begins at `start`; 0 at the
 * top. */
std::size_t text_area_row_before(const TextArea* a, std::size_t start);
/* The cell column of place pos in its row. */
int text_area_cell_of(const TextArea* a, std::size_t pos);
/* The place in the row beginning at `start` whose character covers cell
 * column `cell`, or the row's last place (before its line end; on a row
 * that goes on in the next, before its last character). */
std::size_t text_area_place_at_cell(const TextArea* a, std::size_t start, int cell);
/* Moves `top` so that the cursor's row is shown (the least it can), and
 * to the start of its row. */
void text_area_scroll_to_cursor(TextArea* a);
/* Moves the cursor by `rows` rows (up when negative), keeping the cell
 * column `goal`; past the first or last row, to the start or end of the
 * text. */
void text_area_move_rows(TextArea* a, int rows, bool extend);
/* The cursor's line and column, 1 the first: the column counts characters
 * from the line's start. */
void text_area_where(TextArea* a, std::size_t* line, std::size_t* column);

/* text_view.cpp */
/* One cell of a row as shown: the character (an ASCII byte or a Johab
 * code, 0 for an empty cell) and how it is shown. */
struct TextCell {
    std::uint16_t ch;  /* an ASCII byte or a Johab code; 0 for an empty cell */
    std::uint8_t attr; /* TEXT_CELL_* */
};
constexpr std::uint8_t TEXT_CELL_SELECTED = 1;  /* in the selection */
constexpr std::uint8_t TEXT_CELL_MARK = 2;      /* a '?' in the mark's colours: a kept character, a control character */
constexpr std::uint8_t TEXT_CELL_RIGHT = 8;     /* the right half of a two-cell character */
constexpr std::uint8_t TEXT_CELL_COMPOSING = 16; /* the syllable being composed */
/* The cells of the row that begins at place `start`, `cols` of them: a
 * two-cell character as its code and a right half, a tab as spaces to its
 * stop, a kept character or a control character (not a tab or a line end)
 * as one mark cell; a selected line end as one selected empty cell after
 * the row's characters. */
void text_area_cells(const TextArea* a, std::size_t start, TextCell* cells);
/* The cursor's cell in the area's rows from its top: its column and its
 * row (the top row 0); false when it is not among them. */
bool text_area_cursor_cell(const TextArea* a, int* col, int* row);

/* The colours a view draws in. */
struct TextViewColours {
    std::uint8_t paper, ink;               /* the text */
    std::uint8_t select_paper, select_ink; /* the selection */
    std::uint8_t mark_paper, mark_ink;     /* the marks */
};
/* What a row of a view was made from: its places and the one after it
 * (all that decides where it ends), with the selection and the syllable
 * being composed within it, counted from its start.  A row of the next
 * frame made from the same is the same row, wherever in the text it now
 * begins, and is not walked again. */
struct TextRowMemo {
    std::uint16_t places;         /* units[] held; TEXT_MEMO_NONE: none, TEXT_MEMO_EMPTY: past the text */
    std::uint16_t span;           /* the row's own places: end - start */
    std::uint16_t cells;          /* the cells it takes */
    bool line_end, last;          /* as the row has them */
    std::uint16_t sel_lo, sel_hi; /* the selection within the row; equal: none */
    std::uint16_t compose;        /* the syllable's place in the row; TEXT_MEMO_NONE: none there */
    TextUnit units[TEXT_COLS_MOST + 4]; /* the places: a row's cells, a line end and the one after */
};
constexpr std::uint16_t TEXT_MEMO_NONE = 0xFFFF;  /* no places kept, or no syllable in the row */
constexpr std::uint16_t TEXT_MEMO_EMPTY = 0xFFFE; /* a row past the text's end */
/* An area shown in the console's current window (console.h), from cell
 * (col, row) of its text area, `rows` rows of `cols` cells as the area
 * has them.  What it showed, row by row, so that a frame writes only the
 * rows that changed.  The caller owns it. */
struct TextView {
    int col, row;            /* its first cell in the current window's text area */
    TextViewColours colours; /* what it writes in */
    bool valid;              /* shown[] is what the console's cells hold */
    TextCell shown[TEXT_ROWS_MOST][TEXT_COLS_MOST]; /* what it last wrote, by row */
    TextCell next[TEXT_ROWS_MOST][TEXT_COLS_MOST];  /* the frame being made */
    /* The cursor's cell as the last draw found it (cursor_row -1: not
     * among the rows shown), and the area as it was then: its cursor, top,
     * length, gap and syllable, which text_view_show_cursor holds to the
     * area's before it takes the cell rather than walk the rows again. */
    int cursor_col, cursor_row;
    std::size_t drawn_cursor, drawn_top, drawn_length, drawn_gap;
    std::uint16_t drawn_compose;
    /* What each row shown was made from, at the area's width memo_cols, and
     * the frame being made's. */
    int memo_cols;
    TextRowMemo memo[TEXT_ROWS_MOST];
    TextRowMemo memo_next[TEXT_ROWS_MOST];
    bool same[TEXT_ROWS_MOST]; /* the frame being made's row r is memo[r]'s */
};
/* A view from cell (col, row) of the current window, nothing shown yet. */
void text_view_init(TextView* v, int col, int row, const TextViewColours& colours);
/* Writes to the console the rows of the area (its rows from its top)
 * whose cells differ from what the view last wrote there, every row when
 * it is not valid; true when it wrote any.  The area's top is brought to
 * the cursor first. */
bool text_view_draw(TextView* v, TextArea* a);
/* Puts the console's cursor (the line editor's blinking underline, in
 * the ink colour) at the area's cursor, which the view shows, or hides it
 * when the cursor is not among the rows shown.  Right after a draw of the
 * same area it takes the cell that draw found. */
void text_view_show_cursor(const TextView* v, const TextArea* a);
/* The Hanja key: the candidates of the syllable being composed, or of the
 * one before the cursor (ime_hanja_key), in a list below it; the pick
 * takes its place in the text (one step of the history).  Nothing to
 * convert changes nothing. */
void text_view_hanja(const TextView* v, TextArea* a);
/* The place shown at pixel (x, y) of the screen: the character whose cell
 * holds it, in the row it is in (the nearest row and cell, outside the
 * view). */
std::size_t text_view_place_at(const TextView* v, const TextArea* a, int x, int y);

/* text_find.cpp */
/* The first place at or after `from` where the n units of `pattern`
 * stand (ASCII letters of either case matching), looking on from the
 * start after the end; true with it in *at (and *wrapped when it is before
 * `from`).  A pattern of no units is never found. */
bool text_buffer_find(const TextBuffer* b, const TextUnit* pattern, int n, std::size_t from, std::size_t* at,
                      bool* wrapped);
/* Remembers the pattern (at most TEXT_FIND_MOST units) and finds it after
 * the cursor (text_area_find_again). */
bool text_area_find(TextArea* a, const TextUnit* pattern, int n);
/* Finds the remembered pattern after the cursor's character (the start of
 * a selection that is a match), selects the match with the cursor at its
 * end, and shows it; false (TEXT_NOTICE_NOT_FOUND) when it is nowhere. */
bool text_area_find_again(TextArea* a);

/* text_file.cpp */
/* How a file came to the area, and how it goes back. */
struct TextFileForm {
    HanCode code;       /* the code it was read in, or is written in */
    bool bom;           /* UTF-8 with a byte-order mark, kept */
    std::size_t kept;   /* characters kept as bytes (shown as marks) */
    std::size_t crlf, lf; /* line ends of each form */
    bool ascii;         /* nothing but ASCII bytes: every code reads it alike */
};
/* Reads n bytes of a file in `code` into units: every character of the
 * code the toolkit holds as its unit, every byte of anything else kept
 * (TEXT_KEPT), so that text_file_encode gives the same n bytes back.  A
 * UTF-8 byte-order mark is left out and noted in form.  `out` holds at
 * least n units; returns how many it wrote. */
std::size_t text_file_decode(const std::uint8_t* bytes, std::size_t n, HanCode code, TextUnit* out,
                             TextFileForm* form);
/* Where an encoding stopped: the unit that has no form in the code. */
struct TextEncodeFault {
    std::size_t pos;  /* its place in the text */
    TextUnit unit;    /* the unit (a Johab code, or a kept byte) */
};
/* The most bytes text_file_encode writes for n units (with a byte-order
 * mark). */
std::size_t text_file_encode_most(std::size_t n);
/* Writes the text in `code` into out (text_file_encode_most bytes): ASCII
 * as it is, each Johab code in the code's form, kept bytes as they were
 * when `code` is `kept_code` (the code they were read in).  The number of
 * bytes; or false, with the first unit that has no form in the code (a
 * syllable CP949 lacks, a kept byte in another code) in *fault. */
bool text_file_encode(const TextBuffer* b, HanCode code, HanCode kept_code, bool bom, std::uint8_t* out,
                      std::size_t* length, TextEncodeFault* fault);

/* What text_file_read found. */
enum TextReadStatus : std::uint8_t {
    TEXT_READ_OK = 0,
    TEXT_READ_MISSING,    /* no such file: an empty text under its name */
    TEXT_READ_FAILED,     /* it cannot be opened or read (a folder, no permission) */
    TEXT_READ_TOO_LARGE,  /* more than memory allows */
};
/* The most bytes a file can have (the units, the bytes and the converted
 * text are in memory together). */
constexpr std::size_t TEXT_FILE_MOST = std::size_t{1} << 28;
/* Reads the file at path into the area: its code guessed (han_code_guess)
 * unless `code` names one (any value past HAN_CODE_JOHAB guesses), its
 * line end the form of its first line end (with none, the area's).  The
 * area changes only with TEXT_READ_OK; otherwise it is as it was and *why
 * (why_size bytes) holds one line saying what happened. */
TextReadStatus text_file_read(const char* path, int code, TextArea* a, TextFileForm* form, char* why,
                              std::size_t why_size);
/* Says in one line (why_size bytes) what a fault is, as a mixed string
 * for a status row: its line and column, and the character itself with its
 * code point (or Johab code): "3:5 뷁 (U+BDC1): no EUC-KR form". */
void text_file_describe_fault(TextArea* a, const TextEncodeFault& fault, HanCode code, char* why,
                              std::size_t why_size);

/* Writes a whole file: what hf_file_replace does (platform/program.h).
 * False, with one line in why, when it cannot. */
using TextFileReplace = bool (*)(const char* path, const void* data, std::size_t size, char* why,
                                 std::size_t why_size);
/* What text_file_write found. */
enum TextWriteStatus : std::uint8_t {
    TEXT_WRITE_OK = 0,
    TEXT_WRITE_NO_FORM,   /* a character has no form in the code: nothing written */
    TEXT_WRITE_NO_MEMORY, /* nothing written */
    TEXT_WRITE_FAILED,    /* the file could not be written: it is as it was */
};
/* Writes the area's text (a composing syllable put in first) to path in
 * `code`, through `replace`; the text is then as saved.  `form` is how the
 * text was read: its kept bytes go back as they were in its code, its
 * byte-order mark in UTF-8.  Anything but TEXT_WRITE_OK leaves *why one
 * line (a mixed string) and the text as it is. */
TextWriteStatus text_file_write(TextArea* a, const char* path, HanCode code, const TextFileForm& form,
                                TextFileReplace replace, char* why, std::size_t why_size);
