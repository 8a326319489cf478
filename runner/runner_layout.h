// runner_layout.h - the one option of the host's runner that the DOS and
// web runners take too: --layout, the layout the line editor and the text
// area type Hangul in.
#pragma once

/* runner_layout.cpp */
/* runner_layout_option:
 *  Takes --layout NAME (2, 390 or 3final) out of argv and makes that the
 *  current layout, leaving the program's own arguments in order after
 *  argv[0] (everything after "--" is the program's, "--" itself not);
 *  returns their count with argv[0], or -1 after the one line of an
 *  error.
 */
int runner_layout_option(int argc, char** argv);
