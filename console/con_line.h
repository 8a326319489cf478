// con_line.h - a line read in the console with the line editor, at the
// cursor of the current window.
//
// A library of its own above the console and the line editor: the
// editor's Hanja key shows its candidates on the console's choice list, so
// the console itself stays below the editor.
#pragma once

#include <cstdint>

/* con_line.cpp */
/* Reads a line at the cursor of the current window with the line editor,
 * in the window's colours: the current layout, Shift+Space between English
 * and Hangul, the Hanja key (F9), Backspace, and the Up and Down arrows
 * through the lines read before (the last 16), until Enter.  It takes at
 * most `max` bytes (at most 255), and no more than fit on the line from
 * the cursor, keeping two cells for the editor's cursor; a line with no
 * room for one byte is begun anew first.  `text` holds max + 3 bytes; it
 * is cleared first and receives the mixed string.  The line stays on the
 * screen, in the console's cells, and the cursor goes to the start of the
 * next line.  Returns the length in bytes; 0, and nothing changed, without
 * the console or room. */
int con_read_line(std::uint8_t* text, int max);
