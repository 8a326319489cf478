// edit.h - the editor program: a Korean text file opened, edited and saved
// in its own code or another.
//
// `edit [--from CODE] [--lf | --crlf] FILE` shows the file on the 640x480
// screen in a text area of 29 rows of 80 cells over a status row with the
// file's name and a * while it has changes not saved, its code and line
// end, the cursor's line:column, the layout and Hangul or English.  The
// code is guessed as the reader guesses it (--from names it); bytes the
// code stands for nothing with are kept and shown as marks, and each line
// end keeps its form, so a file saved untouched is the same bytes.  A new
// file (FILE missing) starts empty; it, and a file of ASCII alone (which
// every code reads alike), are written in CP949 unless --from names a
// code.  Enter types the file's first line end, CR LF in a new one unless
// --lf.
//
// Keys, beside the text area's (text/text.h):
//   Ctrl+S        save in the file's code
//   F12           save as: a name and a code (Up and Down choose it)
//   Ctrl+F, F3    find (Korean can be typed), find again
//   F9            the Hanja key
//   Escape, Ctrl+Q  leave; with changes not saved it asks first: Y saves
//                 them, N throws them away, Escape goes back to the text
// A save that cannot be made (a character the code lacks, named with its
// line and column; a folder; a place that cannot be written) says so in
// the status row and the text stays as it is.  A file larger than memory
// allows, or a wrong command line, is one line and status 1 (2 for the
// command line) before the screen changes.
#pragma once

#include "platform/program.h"

/* The text area and the status row. */
constexpr int APP_EDITOR_ROWS = 29;
constexpr int APP_EDITOR_COLS = 80;
constexpr int APP_EDITOR_STATUS_Y = 464;

extern const HfProgram app_editor_program;
