// console.h - a Korean text console on the frame buffer: text printed line
// after line in cells, scrolling, text windows with frames, keys read from
// the type-ahead queue, and a choice list.
//
// The screen is 80x30 cells of 8x16 pixels.  A single-byte character
// takes one cell, a two-byte one (a Hangul syllable or jamo, a hanja, a
// symbol) two; every cell has a foreground and a background colour.
// Output goes to the current window, the last one opened (at first the
// whole screen): a line wraps at its right edge, and a two-cell character
// that would straddle the edge goes to the next line whole.  A window
// keeps what lay under it and puts it back when it closes; windows nest
// and close in the reverse order.
//
// The console draws into the frame buffer given to con_init and never
// presents on its own, except while it waits for a key (con_read_key, the
// choice list, the line input), when it shows the frame as the line editor
// does.  What it changed since it last showed the frame is told by
// con_take_changed_rows, so a program can present only those rows.
//
// Text is a mixed string (hangul.h); han_johab_text gives one from a UTF-8
// literal on every target:
//     static constexpr auto hello = han_johab_text("안녕하세요\n");
//     con_write(hello);
//     con_printf(han_johab_text("%d번째 줄\n"), n);
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/frame.h"
#include "input/kbd.h"

/* The screen in cells, and a cell in pixels. */
constexpr int CON_COLUMNS = 80;
constexpr int CON_ROWS = 30;
constexpr int CON_CELL_WIDTH = 8;
constexpr int CON_CELL_HEIGHT = 16;

/* The most windows open at once, the whole screen among them. */
constexpr int CON_WINDOWS_MOST = 16;

/* What a call made of its request. */
enum ConStatus : std::uint8_t {
    CON_OK = 0,
    CON_CLIPPED = 1,   /* done, on the part of the rectangle inside the screen */
    CON_NO_ROOM = 2,   /* refused: nothing of the window would be inside the screen, or too little for its frame */
    CON_NO_MEMORY = 3, /* refused: no memory to keep what lies under it */
    CON_TOO_MANY = 4,  /* refused: CON_WINDOWS_MOST are open */
    CON_NOT_TOP = 5,   /* refused: the window is not the last one opened (or is the screen, or none) */
};

/* A window's frame, of KS X 1001 box-drawing characters (each two cells
 * wide, so a frame takes two columns on the left and right and a row at
 * the top and the bottom).  KS X 1001 has no double-line pieces: its
 * second set is the heavy line (━┃┏┓┛┗). */
enum ConFrame : std::uint8_t {
    CON_FRAME_NONE = 0,
    CON_FRAME_SINGLE = 1, /* ─│┌┐┘└ */
    CON_FRAME_HEAVY = 2,  /* ━┃┏┓┛┗ */
};

/* A window's colours and frame. */
struct ConStyle {
    std::uint8_t fg, bg;   /* the text and the background */
    std::uint8_t frame_fg; /* the frame and the title, on bg */
    ConFrame frame;        /* none, single or heavy */
};

/* A cell rectangle. */
struct ConRect {
    int col, row;   /* its top-left cell */
    int cols, rows; /* its size in cells */
};

/* con_screen.cpp */
/* Where the console takes the memory a window keeps what lies under it in
 * (std::malloc; tests put in one that fails).  It is given back with
 * std::free. */
extern void* (*con_alloc)(std::size_t bytes);
/* Starts the console on a frame buffer: the whole screen is the one window,
 * without a frame, white (15) on black (0), the cursor at its top left and
 * hidden.  The frame buffer is left as it is (con_clear clears it); any
 * windows still open are forgotten, their memory given back.  Given
 * nullptr, the console stops: its calls do nothing until the next
 * con_init. */
void con_init(FrameBuffer fb);
/* The frame buffer con_init was given; nullptr before. */
std::uint8_t* con_frame_buffer();
/* The pixel rows the console changed since it last showed the frame or
 * this was last called: true with the first and last row (0-479), false
 * when it changed none.  Either way the record starts again. */
bool con_take_changed_rows(int* first, int* last);
/* Shows the rows changed since the console last showed the frame
 * (gfx_present_rows), and starts the record again. */
void con_present();

/* con_write.cpp */
/* Writes a mixed string at the cursor in the current window's colours.
 * A new line (byte 0Ah) begins the next line, scrolling the window up at
 * its bottom; a carriage return (0Dh) goes back to the line's first
 * column; a tab (09h) writes spaces up to the next column that is a
 * multiple of 8; a backspace (08h) moves back over the character before
 * the cursor (both cells of a two-cell one), erasing nothing, and not past
 * the line's start.  Other bytes are characters.  A character
 * written in the last column leaves the cursor there, and the next
 * character begins the next line.  A lone lead byte, and a two-byte code
 * that is no character, are drawn as one mark cell (a '?' in inverted
 * colours). */
void con_write(const std::uint8_t* text);
/* The same, for a mixed string held as char. */
inline void con_write(const char* text)
{
    con_write(reinterpret_cast<const std::uint8_t*>(text));
}
/* Formats as printf does (a mixed string format; %s takes mixed strings)
 * and writes the result; the number of bytes written, or -1 when the
 * format is no format. */
int con_printf(const std::uint8_t* format, ...);
/* The same, for a format held as char. */
int con_printf(const char* format, ...);
/* The colours the next characters are written and cleared in. */
void con_set_colours(std::uint8_t fg, std::uint8_t bg);
/* The colours the current window writes in now. */
void con_get_colours(std::uint8_t* fg, std::uint8_t* bg);
/* Puts the cursor at column `col`, row `row` of the current window's text
 * area; coordinates outside it are brought to its nearest edge. */
void con_goto(int col, int row);
/* The cursor's column and row in the current window's text area. */
void con_where(int* col, int* row);
/* Whether the current window's cursor is shown. */
bool con_cursor_shown();
/* Shows the cursor, the line editor's underline, steady in the frame
 * buffer and blinking while the console waits for a key; or hides it. */
void con_show_cursor(bool shown);
/* Clears the current window's text area to its background colour and puts
 * the cursor at its top left. */
void con_clear();
/* Clears from the cursor to the end of its line; the cursor stays. */
void con_clear_line_end();
/* Scrolls the current window's text area up by `lines` (down when
 * negative): its pixels move and the lines that come in are cleared.  The
 * cursor stays. */
void con_scroll(int lines);

/* con_window.cpp */
/* Opens a window over the cell rectangle (col, row, cols, rows), frame
 * included, and makes it the current one: what lies under it is kept, it
 * is cleared to style.bg, its frame is drawn with the title (a mixed
 * string, or nullptr) in the middle of its top row, and its cursor is at
 * the top left of its text area, hidden.  A rectangle reaching outside the
 * screen is cut to it (CON_CLIPPED), the frame drawn round what is left.
 * *id (when not nullptr) receives the window's number for con_window_close;
 * on a refusal nothing changes. */
ConStatus con_window_open(int col, int row, int cols, int rows, const ConStyle& style, const std::uint8_t* title,
                          int* id);
/* Closes window `id`, putting back what lay under it; the window under it
 * is current again, its cursor where it was.  Only the last window opened
 * closes (CON_NOT_TOP for any other, the screen too). */
ConStatus con_window_close(int id);
/* Shows a mixed string (or nothing, for nullptr) at the right of the
 * current window's bottom frame row, a space either side, cut to the room
 * between its corners; a window without a frame shows nothing. */
void con_window_set_footer(const std::uint8_t* text);
/* The number of the current window (0: the whole screen). */
int con_window_current();
/* The current window's text area, in screen cells. */
ConRect con_window_area();

/* con_keys.cpp */
/* Waits for the next key of the type-ahead queue and returns it, showing
 * the frame while it waits (the cursor blinking, if shown) with the mouse's
 * pointer following the mouse. */
KbdKey con_read_key();
/* What a wait of con_read_input ended with. */
struct ConInput {
    KbdKey key;        /* the key; code 0 for a click */
    bool click;        /* a click of the mouse's left button, at pixel (x, y) */
    std::int16_t x, y; /* of the 640x480 screen */
};
/* As con_read_key, and a click of the mouse's left button since the last
 * look ends the wait too (two between two looks are one, at the second's
 * place). */
ConInput con_read_input();

/* con_list.cpp */
/* Choice list flags. */
constexpr std::uint8_t CON_LIST_NUMBERED = 1; /* items numbered 1-9 on their page; a digit picks */

/* A vertical list of items shown a page at a time in a cell rectangle,
 * one item a row, the highlighted one in inverted colours.  The caller
 * owns it; con_list_key and con_list_draw keep `highlight` and `top`. */
struct ConList {
    const std::uint8_t* const* items; /* mixed strings */
    int count;                        /* how many */
    int highlight;       /* the item Enter picks */
    int top;             /* the first item shown: a multiple of area.rows */
    ConRect area;        /* where the items are drawn, a row each */
    std::uint8_t fg, bg; /* the items' colours (the highlight inverts them) */
    std::uint8_t flags;  /* CON_LIST_* */
};

/* What a key did to a list. */
enum ConListAction : std::uint8_t {
    CON_LIST_IGNORED = 0, /* not a key of the list */
    CON_LIST_MOVED = 1,   /* the highlight moved (or stayed at an end) */
    CON_LIST_PICKED = 2,  /* Enter, or a hotkey: `highlight` is the pick */
    CON_LIST_CLOSED = 3,  /* Escape */
};

/* Acts on one key: the arrows move the highlight (Left and Right as Up and
 * Down), Page Up and Page Down a page, Home and End to the first and last
 * item; Enter picks the highlighted item and Escape closes.  A letter or
 * digit is a hotkey: it picks the one item whose text begins with it
 * (either case), or moves to the next of several; with CON_LIST_NUMBERED a
 * digit 1-9 picks the item of that number on the page shown instead.  The
 * page shown follows the highlight. */
ConListAction con_list_key(ConList* list, KbdKey key);
/* Draws the page of the list that holds its highlight into its area. */
void con_list_draw(ConList* list);
/* The item shown at screen cell (col, row), or -1 when none is. */
int con_list_item_at(const ConList* list, int col, int row);
/* Opens a window of `style` at (col, row, cols, rows) with the title, runs
 * a list of `count` items in its text area, the item `first` highlighted,
 * until a pick (its index) or Escape (-1), and closes the window.  With a
 * mouse, a click on an item picks it and a click outside the window
 * closes the list as Escape does (one on its frame or an empty row does
 * nothing).  With
 * more items than rows, the frame's bottom row shows the page.  -1 too
 * when the window cannot open or there are no items. */
int con_choose(int col, int row, int cols, int rows, const ConStyle& style, const std::uint8_t* title,
               const std::uint8_t* const* items, int count, int first, std::uint8_t flags);
