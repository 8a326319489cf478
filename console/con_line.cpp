// con_line.cpp - the console's line input: the line editor in a field from
// the cursor to the end of its line, its history kept here, and the line
// put into the console's cells when it ends.
#include <cstring>

#include "console/con_line.h"
#include "console/console.h"
#include "ime/ime.h"

namespace {

/* The cells the editor needs beyond the text: its cursor, two cells wide
 * in Hangul mode. */
constexpr int CON_LINE_CURSOR_CELLS = 2;
/* The longest line the editor takes. */
constexpr int CON_LINE_MOST = 255;

/* The lines read before, for the Up and Down arrows. */
ImeHistory con_line_history;

} // namespace

/* con_read_line:
 *  A line read with the editor in a field from the cursor to the end of
 *  the line, then written into the cells as output is.
 */
int con_read_line(std::uint8_t* text, int max)
{
    std::uint8_t* fb = con_frame_buffer();
    if (fb == nullptr || text == nullptr || max <= 0)
        return 0;
    const ConRect area = con_window_area();
    int col = 0, row = 0;
    con_where(&col, &row);
    if (area.cols - col - CON_LINE_CURSOR_CELLS < 1) {
        con_write("\n");
        con_where(&col, &row);
    }
    int room = area.cols - col - CON_LINE_CURSOR_CELLS;
    if (room < 1)
        return 0;
    if (max > CON_LINE_MOST)
        max = CON_LINE_MOST;
    if (max > room)
        max = room;

    /* The field's background is the window's: the rest of the line is
     * cleared, and the console's own cursor is kept out of it. */
    const bool shown = con_cursor_shown();
    con_show_cursor(false);
    con_clear_line_end();
    std::uint8_t fg = 0, bg = 0;
    con_get_colours(&fg, &bg);
    std::memset(text, 0, static_cast<std::size_t>(max) + 3);
    ime_edit_line_history(static_cast<std::int16_t>((area.col + col) * CON_CELL_WIDTH),
                          static_cast<std::int16_t>((area.row + row) * CON_CELL_HEIGHT), text, fg,
                          static_cast<std::uint8_t>(max), 0, &con_line_history, fb);
    /* The editor drew the text over the field, and its cursor maybe; now
     * the cells hold the text, and the rest of the line is blank again. */
    con_goto(col, row);
    con_write(text);
    con_clear_line_end();
    con_write("\n");
    con_show_cursor(shown);
    return static_cast<int>(std::strlen(reinterpret_cast<const char*>(text)));
}
