// showcase.h - the showcase program: what the toolkit does beyond the demo.
//
// It shows a BMP picture in its own palette and an RLE picture matched to
// that palette, fades the palette out and in on timer 0, tints part of the
// picture towards a colour through a blend table, draws the primitives and
// runs an animation paced by a software timer until a key is pressed.  The
// pictures are files in the current directory, made at build time (the
// hf_showcase_pictures tool), as are the fonts.
#pragma once

#include <cstdint>

#include "app/showcase_palette.h"
#include "platform/program.h"

/* showcase.cpp */
/* Runs the showcase: graphics mode, pictures, fades, tint, primitives,
 * animation; ends on a key press in the text mode and returns 0. */
int app_showcase_run();
/* The showcase as a program: it ignores its arguments and has no result. */
extern const HfProgram app_showcase_program;
