// hangul.h - Hangul text: Johab codes, combination fonts, the text renderer,
// the conversions between UTF-8, CP949, EUC-KR, Johab files and mixed
// strings, text files as pages of rows, and the dictionary of the Hanja
// key.
//
// A mixed string is a 0-terminated byte string: bytes 1-127 are ASCII
// characters, a byte of 128 or more begins a two-byte JohabCode (johab.h),
// high byte first.
#pragma once

#include <cstdint>

#include "gfx/frame.h"
#include "hangul/johab.h"
#include "hangul/utf8.h"
#include "hangul/cp949.h"
#include "hangul/hanja_dic.h"
#include "hangul/text_page.h"

/* font.cpp */

/* The loaded fonts: 16x16 glyphs (32 bytes, two bytes a row, most
 * significant bit leftmost) of the initial consonants, medial vowels and
 * final consonants in their sets, indexed by glyph index (johab.h); and the
 * 8x16 glyphs (16 bytes, one a row) of the single-byte characters.  Glyph 0
 * of every Hangul set is never drawn.  The layout is that of the font files:
 * "HFONT.FNT" holds the three Hangul blocks in this order (11520 bytes),
 * "EFONT.FNT" the 8x16 glyphs (4096 bytes). */
struct FontStore {
    std::uint8_t initial_sets[8][20][32]; /* 8 sets of the 19 initials */
    std::uint8_t medial_sets[4][22][32];  /* 4 sets of the 21 medials */
    std::uint8_t final_sets[4][28][32];   /* 4 sets of the 27 finals */
    std::uint8_t ascii_glyphs[256][16];   /* the 8x16 glyphs by byte value */
};

/* The sizes of the two font files. */
constexpr std::uint32_t HAN_HFONT_SIZE = 11520;
constexpr std::uint32_t HAN_EFONT_SIZE = 4096;

/* The one font store of the program; all zero until loaded. */
extern FontStore han_fonts;

/* Set selection, by medial index (22 entries) and by initial index (20). */
extern const std::uint8_t han_initial_set_nofinal[22];
extern const std::uint8_t han_initial_set_final[22];
extern const std::uint8_t han_final_set[22];
extern const std::uint8_t han_medial_set_nofinal[20];
extern const std::uint8_t han_medial_set_final[20];

/* Reads the Hangul combination font and the 8x16 font into han_fonts.  A
 * file that cannot be opened leaves its glyphs as they were; a short one
 * fills its blocks in order as far as it reaches.  Either prints one
 * warning line on stderr, under the running program's name, naming the
 * files; han_fonts_status tells the program what came of the load. */
void han_load_fonts(const char* hangul_path, const char* ascii_path);

/* What the last han_load_fonts made of its two files. */
enum HanFontsStatus : std::uint8_t {
    HAN_FONTS_NONE = 0,    /* han_load_fonts has not been called */
    HAN_FONTS_LOADED = 1,  /* both files were read whole */
    HAN_FONTS_SHORT = 2,   /* a file ended early (and none was missing) */
    HAN_FONTS_MISSING = 3, /* a file could not be opened */
};

/* The outcome of the last han_load_fonts: a program that cannot draw
 * without its fonts stops when it is not HAN_FONTS_LOADED (the load has
 * already said why, in its warning line). */
HanFontsStatus han_fonts_status();

/* Overlays the initial, medial and final glyphs of code, each from the set
 * its neighbours select, into out (a 16x16 glyph, 32 bytes).  A code of
 * the symbol and hanja area (first byte D9-DE or E0-F9) gives instead its
 * glyph from han_ks_fonts: blank for a cell with none, and until
 * han_load_ks_fonts has loaded them. */
void han_compose_glyph(JohabCode code, std::uint8_t out[32]);

/* The optional fonts of the symbols and hanja of KS X 1001: 16x16 glyphs
 * (32 bytes) of the 1128 cells of rows 1-12, row by row, and of the 4888
 * hanja in KS X 1001 order (johab_symbol_cell, johab_hanja_index).  The
 * layouts are those of the font files: "SYMBOL.FNT" holds the cells
 * (36096 bytes), "HANJA.FNT" the hanja (156416 bytes).  After them, one
 * glyph that stays blank, for the codes of the area that name no cell. */
struct HanKsFontStore {
    std::uint8_t symbols[JOHAB_SYMBOL_CELLS][32]; /* by symbol cell */
    std::uint8_t hanja[JOHAB_HANJA_COUNT][32];    /* by hanja index */
    std::uint8_t blank[32];                       /* never loaded */
};

/* The sizes of the two font files. */
constexpr std::uint32_t HAN_SYMBOL_FONT_SIZE = 32u * JOHAB_SYMBOL_CELLS;
constexpr std::uint32_t HAN_HANJA_FONT_SIZE = 32u * JOHAB_HANJA_COUNT;

/* The one store of the optional fonts; all zero until loaded, so that a
 * symbol or hanja draws as a blank full-width cell without them. */
extern HanKsFontStore han_ks_fonts;

/* Reads the optional fonts of the symbols and hanja into han_ks_fonts, as
 * han_load_fonts reads its two: a file that cannot be opened leaves its
 * glyphs as they were, a short one fills them in order as far as it
 * reaches, and either prints one warning line; nothing else changes.
 * han_ks_fonts_status tells what came of the load. */
void han_load_ks_fonts(const char* hanja_path, const char* symbol_path);

/* What the last han_load_ks_fonts made of its two files (HAN_FONTS_NONE
 * before the first). */
HanFontsStatus han_ks_fonts_status();

/* render.cpp */

/* Text flags: a one-pixel outline in palette index 0 around the strokes;
 * the body colour raised by 2 on every glyph row. */
constexpr std::uint8_t HAN_FLAG_OUTLINE = 1;
constexpr std::uint8_t HAN_FLAG_RAMP = 2;

/* Draws the mixed string text with its first cell's top-left pixel at
 * (x, y): syllables, symbols and hanja in 16x16 cells (the symbols and
 * hanja from han_ks_fonts, blank cells without them), single bytes in 8x16
 * cells, strokes in colour, nothing drawn behind them.  Cells reaching
 * outside the frame buffer are clipped pixel by pixel. */
void han_draw_string(std::int16_t x, std::int16_t y, const std::uint8_t* text,
                     std::uint8_t colour, std::uint8_t flags, FrameBuffer fb);
/* The same drawing with the plain code only, whatever the target: the twin
 * of the fast path (SSE2 where the compiler has it), which other targets,
 * the DOS build among them, draw with; tests hold the two to each other. */
void han_draw_string_plain(std::int16_t x, std::int16_t y, const std::uint8_t* text,
                           std::uint8_t colour, std::uint8_t flags, FrameBuffer fb);
/* The same, for a mixed string held as char. */
inline void han_draw_string(std::int16_t x, std::int16_t y, const char* text,
                            std::uint8_t colour, std::uint8_t flags, FrameBuffer fb)
{
    han_draw_string(x, y, reinterpret_cast<const std::uint8_t*>(text), colour, flags, fb);
}

/* Draws the 1-bits of a 16-row glyph of width 8 or 16 at (x, y); after each
 * row the colour grows by step unless keep_colour is non-zero.  Clipped to
 * the frame buffer. */
void han_blit_glyph(std::int32_t x, std::int32_t y, const std::uint8_t* bits, std::uint8_t width,
                    std::uint8_t colour, std::uint8_t keep_colour, std::uint8_t step,
                    FrameBuffer fb);

/* Draws a 16-row glyph of width 8 or 16 at (x, y) with its background:
 * ink where it has a 1 bit, paper where it has a 0.  Clipped to the frame
 * buffer. */
void han_blit_glyph_opaque(std::int32_t x, std::int32_t y, const std::uint8_t* bits, std::uint8_t width,
                           std::uint8_t ink, std::uint8_t paper, FrameBuffer fb);

/* Replaces a glyph (size 16: 8x16, size 32: 16x16) by the pixels next to
 * its strokes, left, right, above or below, inside the cell (outline 1), or
 * by nothing (outline 0). */
void han_outline_mask(std::uint8_t* glyph, std::uint8_t size, std::uint8_t outline);
