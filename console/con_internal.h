// con_internal.h - what the console's files share: the cells of the
// screen, the open windows, and the drawing of what changed.
//
// The cells are the console's record of what each cell of the screen
// shows.  Output changes cells and notes them as to be drawn; each public
// call ends by drawing them (con_end), so the frame buffer is whole
// between calls.  Lines scrolled up in a window turn its rows of cells
// round (ConWindow::ring) instead of moving them, and its pixels move only
// at the end of the call, by all the lines together (con_flush): a line
// that scrolls away within the call is never drawn, and costs no more
// than its own cells.  The cells stay turned between calls; a window that
// opens over them keeps and puts back the screen's cells as they lie.
#pragma once

#include <cstdint>

#include "console/console.h"

/* What a cell holds (ConCell::kind). */
constexpr std::uint8_t CON_NARROW = 0; /* the single-byte character `code` (a blank is a space) */
constexpr std::uint8_t CON_LEFT = 1;   /* the left half of the two-byte character `code` */
constexpr std::uint8_t CON_RIGHT = 2;  /* its right half */
constexpr std::uint8_t CON_MARK = 3;   /* the mark of a malformed code */

/* One cell of the screen. */
struct ConCell {
    std::uint16_t code;  /* a byte 1-127, or a JohabCode */
    std::uint8_t fg, bg; /* its colours */
    std::uint8_t kind;   /* CON_NARROW, CON_LEFT, CON_RIGHT or CON_MARK */
};

/* One open window. */
struct ConWindow {
    ConRect outer;       /* the window, frame included, on the screen */
    ConRect text;        /* its text area */
    ConStyle style;      /* as opened */
    std::uint8_t fg, bg; /* the colours text is written in now */
    /* The cursor in the text area.  cx == text.cols: a character was
     * written in the last column, and the next one begins a new line. */
    int cx, cy;
    bool cursor_shown;
    /* The text area's rows of cells turned round: its line y is in screen
     * row text.row + (y + ring) % text.rows; its pixels are in order. */
    int ring;
    /* What lay under the window: its pixels, row by row, then its cells
     * (nullptr for the screen, which covers nothing). */
    std::uint8_t* under;
};

/* The console. */
struct ConState {
    std::uint8_t* fb;
    ConCell cells[CON_ROWS][CON_COLUMNS];
    /* [screen row]: the columns still to draw, lo..hi; none when lo > hi. */
    std::int8_t dirty_lo[CON_ROWS], dirty_hi[CON_ROWS];
    /* Lines the current window's text area has scrolled up in its cells
     * and not yet in its pixels. */
    int pending_scroll;
    /* The pixel rows changed since the frame was last shown; none when
     * lo > hi. */
    int changed_lo, changed_hi;
    ConWindow windows[CON_WINDOWS_MOST];
    int depth; /* the windows open, the screen the first */
    /* The steady cursor in the frame buffer: where, and what lies under
     * its underline. */
    bool cursor_drawn;
    int cursor_x, cursor_y, cursor_width;
    std::uint8_t cursor_under[16];
};

/* con_screen.cpp */
extern ConState con_state;

/* The screen row whose cells hold line y of window w's text area. */
inline int con_line_row(const ConWindow& w, int y)
{
    const int turned = y + w.ring; /* both below text.rows: no division */
    return w.text.row + (turned >= w.text.rows ? turned - w.text.rows : turned);
}

/* The current window. */
inline ConWindow& con_top()
{
    return con_state.windows[con_state.depth - 1];
}
/* The start of a call that changes the screen: the steady cursor comes off
 * the frame buffer.  False before con_init (the call then does nothing). */
bool con_begin();
/* The end of such a call: the cells still to draw are drawn, the pending
 * scroll made, and the steady cursor drawn if shown. */
void con_end();
/* Moves the current window's pixels by the pending scroll and draws the
 * cells still to draw, each where its line shows. */
void con_flush();
/* Puts the current window's rows of cells back in order (ring 0), for
 * code that reaches its cells by screen row; what is still to draw goes
 * with them. */
void con_unturn();
/* Notes columns lo..hi of screen row `row` as to be drawn. */
void con_mark(int row, int lo, int hi);
/* Notes pixel rows first..last as changed since the frame was shown. */
void con_note_changed(int first, int last);
/* The frame is shown: nothing is changed since. */
void con_note_shown();
/* Draws the steady cursor of the current window (when shown) with the
 * underline on for `on`, or takes it off. */
void con_cursor_draw(bool on);
/* Takes the steady cursor off the frame buffer, if it is drawn. */
void con_cursor_erase();
/* Draws columns lo..hi of the cells of screen row `row` into the frame
 * buffer now, at pixel row y. */
void con_draw_cells(int row, int lo, int hi, int y);

/* con_write.cpp */
/* A blank cell in the given colours. */
inline ConCell con_blank(std::uint8_t fg, std::uint8_t bg)
{
    return ConCell{' ', fg, bg, CON_NARROW};
}
/* Sets cells lo..hi of screen row `row` blank in the colours, to be drawn. */
void con_fill_row(int row, int lo, int hi, std::uint8_t fg, std::uint8_t bg);
/* Writes a mixed string into the current window, without con_begin and
 * con_end. */
void con_write_text(const std::uint8_t* text);
/* How many cells the first character of text takes (1 or 2), and how many
 * bytes it is (*bytes); a lone lead byte or a code that is no character
 * takes one cell as a mark (*mark). */
int con_char_cells(const std::uint8_t* text, int* bytes, bool* mark);

/* con_window.cpp */
/* Writes a mixed string into cells of screen row `row` from column `col`,
 * not past column `end` (exclusive) and without splitting a two-cell
 * character; the number of columns it took. */
int con_put_text(int col, int row, int end, const std::uint8_t* text, std::uint8_t fg, std::uint8_t bg);
