// runner_layout.h - the one option the runners of a PC without a command
// line of their own take, --layout NAME, the line editor's layout: the DOS
// runner (runner/dos) from DOS's command line, the web page's (runner/web)
// from the page's address.
#pragma once

/* runner_layout.cpp */
/* runner_layout_take:
 *  Takes --layout NAME out of argv[1..argc) and makes NAME the line
 *  editor's layout (ime_set_layout), leaving the program's own arguments
 *  in order after argv[0] (and every one after "--"), argv[result] null;
 *  returns their count with argv[0], or -1 after the one line of a
 *  missing or unknown NAME.
 */
int runner_layout_take(int argc, char** argv);
