// font.cpp - the combination fonts and the composition of syllable glyphs.
#include <cstdio>
#include <cstring>

#include "hangul/glyph_parts.h"
#include "hangul/hangul.h"
#include "report/report.h"

FontStore han_fonts;
HanKsFontStore han_ks_fonts;

static_assert(sizeof(FontStore) == HAN_HFONT_SIZE + HAN_EFONT_SIZE,
              "FontStore must be the two font files back to back");
static_assert(sizeof(HanKsFontStore) == HAN_SYMBOL_FONT_SIZE + HAN_HANJA_FONT_SIZE + 32 &&
                  HAN_SYMBOL_FONT_SIZE == 36096 && HAN_HANJA_FONT_SIZE == 156416,
              "HanKsFontStore must be the two font files back to back, and the blank glyph");

/* Initial consonant set by medial index, for syllables without a final. */
constexpr std::uint8_t han_initial_set_nofinal[22] = {
    0, /*  0 none */
    0, /*  1 ㅏ */
    0, /*  2 ㅐ */
    0, /*  3 ㅑ */
    0, /*  4 ㅒ */
    0, /*  5 ㅓ */
    0, /*  6 ㅔ */
    0, /*  7 ㅕ */
    0, /*  8 ㅖ */
    1, /*  9 ㅗ */
    3, /* 10 ㅘ */
    3, /* 11 ㅙ */
    3, /* 12 ㅚ */
    1, /* 13 ㅛ */
    2, /* 14 ㅜ */
    4, /* 15 ㅝ */
    4, /* 16 ㅞ */
    4, /* 17 ㅟ */
    2, /* 18 ㅠ */
    1, /* 19 ㅡ */
    3, /* 20 ㅢ */
    0, /* 21 ㅣ */
};

/* Initial consonant set by medial index, for syllables with a final. */
constexpr std::uint8_t han_initial_set_final[22] = {
    0, /*  0 none */
    5, /*  1 ㅏ */
    5, /*  2 ㅐ */
    5, /*  3 ㅑ */
    5, /*  4 ㅒ */
    5, /*  5 ㅓ */
    5, /*  6 ㅔ */
    5, /*  7 ㅕ */
    5, /*  8 ㅖ */
    6, /*  9 ㅗ */
    7, /* 10 ㅘ */
    7, /* 11 ㅙ */
    7, /* 12 ㅚ */
    6, /* 13 ㅛ */
    6, /* 14 ㅜ */
    7, /* 15 ㅝ */
    7, /* 16 ㅞ */
    7, /* 17 ㅟ */
    6, /* 18 ㅠ */
    6, /* 19 ㅡ */
    7, /* 20 ㅢ */
    5, /* 21 ㅣ */
};

/* Final consonant set by medial index. */
constexpr std::uint8_t han_final_set[22] = {
    0, /*  0 none */
    0, /*  1 ㅏ */
    2, /*  2 ㅐ */
    0, /*  3 ㅑ */
    2, /*  4 ㅒ */
    1, /*  5 ㅓ */
    2, /*  6 ㅔ */
    1, /*  7 ㅕ */
    2, /*  8 ㅖ */
    3, /*  9 ㅗ */
    0, /* 10 ㅘ */
    2, /* 11 ㅙ */
    1, /* 12 ㅚ */
    3, /* 13 ㅛ */
    3, /* 14 ㅜ */
    1, /* 15 ㅝ */
    2, /* 16 ㅞ */
    1, /* 17 ㅟ */
    3, /* 18 ㅠ */
    3, /* 19 ㅡ */
    1, /* 20 ㅢ */
    1, /* 21 ㅣ */
};

/* Medial vowel set by initial index, for syllables without a final. */
constexpr std::uint8_t han_medial_set_nofinal[20] = {
    0, /*  0 none */
    0, /*  1 ㄱ */
    1, /*  2 ㄲ */
    1, /*  3 ㄴ */
    1, /*  4 ㄷ */
    1, /*  5 ㄸ */
    1, /*  6 ㄹ */
    1, /*  7 ㅁ */
    1, /*  8 ㅂ */
    1, /*  9 ㅃ */
    1, /* 10 ㅅ */
    1, /* 11 ㅆ */
    1, /* 12 ㅇ */
    1, /* 13 ㅈ */
    1, /* 14 ㅉ */
    1, /* 15 ㅊ */
    0, /* 16 ㅋ */
    1, /* 17 ㅌ */
    1, /* 18 ㅍ */
    1, /* 19 ㅎ */
};

/* Medial vowel set by initial index, for syllables with a final. */
constexpr std::uint8_t han_medial_set_final[20] = {
    0, /*  0 none */
    2, /*  1 ㄱ */
    3, /*  2 ㄲ */
    3, /*  3 ㄴ */
    3, /*  4 ㄷ */
    3, /*  5 ㄸ */
    3, /*  6 ㄹ */
    3, /*  7 ㅁ */
    3, /*  8 ㅂ */
    3, /*  9 ㅃ */
    3, /* 10 ㅅ */
    3, /* 11 ㅆ */
    3, /* 12 ㅇ */
    3, /* 13 ㅈ */
    3, /* 14 ㅉ */
    3, /* 15 ㅊ */
    2, /* 16 ㅋ */
    3, /* 17 ㅌ */
    3, /* 18 ㅍ */
    3, /* 19 ㅎ */
};

/* han_part_offsets_build:
 *  For every initial, medial and final field value, and whether there is a
 *  final, the byte offset in han_fonts of the glyph the part is drawn with
 *  (the set chosen as han_compose_parts always chose it), 0 for a value
 *  with no glyph.
 */
constexpr HanPartOffsets han_part_offsets_build()
{
    HanPartOffsets t{};
    constexpr std::uint32_t medial_base = sizeof FontStore{}.initial_sets;
    constexpr std::uint32_t final_base = medial_base + sizeof FontStore{}.medial_sets;
    for (int m = 0; m < 32; m++)
        for (int f = 0; f < 32; f++) {
            const std::uint8_t vi = johab_medial_index[m], fi = johab_final_index[f];
            t.final[m << 5 | f] =
                static_cast<std::uint16_t>(fi ? final_base + (han_final_set[vi] * 28u + fi) * 32u : 0);
        }
    for (int with_final = 0; with_final < 2; with_final++)
        for (int i = 0; i < 32; i++)
            for (int m = 0; m < 32; m++) {
                const std::uint8_t ci = johab_initial_index[i], vi = johab_medial_index[m];
                const std::uint8_t is = with_final ? han_initial_set_final[vi] : han_initial_set_nofinal[vi];
                const std::uint8_t ms = with_final ? han_medial_set_final[ci] : han_medial_set_nofinal[ci];
                const std::uint32_t initial = ci ? (is * 20u + ci) * 32u : 0;
                const std::uint32_t medial = vi ? medial_base + (ms * 22u + vi) * 32u : 0;
                t.initial_medial[with_final][i << 5 | m] = initial | medial << 16;
            }
    return t;
}

constexpr HanPartOffsets han_part_offsets = han_part_offsets_build();

/* han_ks_glyph_places_build:
 *  For every first byte of the symbol and hanja area, 1 + the glyph number
 *  (the symbol cell, or 1128 + the hanja index) of its odd row's first
 *  column; for every byte, its place as a second byte within the two rows.
 */
constexpr HanKsGlyphPlaces han_ks_glyph_places_build()
{
    HanKsGlyphPlaces t{};
    for (std::uint32_t b = 0; b < 256; b++) {
        const JohabCode first = static_cast<JohabCode>(b << 8 | 0x31);
        const std::uint32_t cell = johab_symbol_cell(first), hanja = johab_hanja_index(first);
        t.first[b] = static_cast<std::uint16_t>(cell < JOHAB_SYMBOL_CELLS  ? 1 + cell
                                                : hanja < JOHAB_HANJA_COUNT ? 1 + JOHAB_SYMBOL_CELLS + hanja
                                                                            : 0);
        const JohabCode second = static_cast<JohabCode>(0xE000 | b);
        const std::uint8_t col = johab_ks_column(second);
        t.second[b] = static_cast<std::uint8_t>(col ? (johab_ks_row(second) - JOHAB_HANJA_ROW) * 94 + col - 1 : 188);
    }
    return t;
}

constexpr HanKsGlyphPlaces han_ks_glyph_places = han_ks_glyph_places_build();

static_assert(han_ks_glyph_places.first[0xD9] == 1 && han_ks_glyph_places.first[0xDE] == 1 + 10 * 94 &&
                  han_ks_glyph_places.first[0xE0] == 1 + 1128 && han_ks_glyph_places.first[0xDF] == 0 &&
                  han_ks_glyph_places.second[0x31] == 0 && han_ks_glyph_places.second[0xA0] == 93 &&
                  han_ks_glyph_places.second[0xA1] == 94 && han_ks_glyph_places.second[0x80] == 188,
              "row 1 at cell 0, row 11 at cell 940, the first hanja after the 1128 cells");

static_assert(han_part_offsets.initial_medial[0][20 << 5 | 3] == (19u * 32 | (5120u + (22 + 1) * 32) << 16),
              "ha: initial set 0 glyph 19, medial set 1 glyph 1");

namespace {

HanFontsStatus han_fonts_last = HAN_FONTS_NONE;
HanFontsStatus han_ks_fonts_last = HAN_FONTS_NONE;

/* han_fonts_read:
 *  Reads up to size bytes of the file at path into dst, in order; bytes the
 *  file does not reach keep their contents.  What went wrong, if anything,
 *  is appended to *problem as a phrase about the file.
 */
HanFontsStatus han_fonts_read(const char* path, std::uint8_t* dst, std::uint32_t size, char* problem,
                              std::size_t room)
{
    const std::size_t used = std::strlen(problem);
    const char* joint = used ? "; " : "";
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        std::snprintf(problem + used, room - used, "%sfont file %s cannot be opened", joint,
                      path ? path : "(none)");
        return HAN_FONTS_MISSING;
    }
    /* Read through a scratch block, a piece at a time, so that a short read
     * changes only the bytes the file holds. */
    static std::uint8_t scratch[HAN_HFONT_SIZE];
    std::size_t got = 0;
    while (got < size) {
        const std::size_t piece = size - got < sizeof scratch ? size - got : sizeof scratch;
        const std::size_t n = std::fread(scratch, 1, piece, f);
        std::memcpy(dst + got, scratch, n);
        got += n;
        if (n < piece)
            break;
    }
    std::fclose(f);
    if (got == size)
        return HAN_FONTS_LOADED;
    std::snprintf(problem + used, room - used, "%sfont file %s is short (%lu of %lu bytes)", joint, path,
                  static_cast<unsigned long>(got), static_cast<unsigned long>(size));
    return HAN_FONTS_SHORT;
}

} // namespace

/* han_load_fonts:
 *  Fills the three Hangul blocks from hangul_path and the 8x16 glyphs from
 *  ascii_path, raw bytes from the start of each file; one warning line for
 *  whatever could not be read.
 */
void han_load_fonts(const char* hangul_path, const char* ascii_path)
{
    char problem[2 * 320] = "";
    const HanFontsStatus a = han_fonts_read(hangul_path, &han_fonts.initial_sets[0][0][0], HAN_HFONT_SIZE,
                                            problem, sizeof problem);
    const HanFontsStatus b = han_fonts_read(ascii_path, &han_fonts.ascii_glyphs[0][0], HAN_EFONT_SIZE, problem,
                                            sizeof problem);
    han_fonts_last = a > b ? a : b;
    if (han_fonts_last != HAN_FONTS_LOADED)
        report_warn("%s; the glyphs not read stay as they were", problem);
}

/* han_fonts_status:
 *  The outcome of the last han_load_fonts.
 */
HanFontsStatus han_fonts_status()
{
    return han_fonts_last;
}

/* han_load_ks_fonts:
 *  Fills the hanja glyphs from hanja_path and the symbol cells from
 *  symbol_path, raw bytes from the start of each file; one warning line for
 *  whatever could not be read.
 */
void han_load_ks_fonts(const char* hanja_path, const char* symbol_path)
{
    char problem[2 * 320] = "";
    const HanFontsStatus a = han_fonts_read(hanja_path, &han_ks_fonts.hanja[0][0], HAN_HANJA_FONT_SIZE, problem,
                                            sizeof problem);
    const HanFontsStatus b = han_fonts_read(symbol_path, &han_ks_fonts.symbols[0][0], HAN_SYMBOL_FONT_SIZE,
                                            problem, sizeof problem);
    han_ks_fonts_last = a > b ? a : b;
    if (han_ks_fonts_last != HAN_FONTS_LOADED)
        report_warn("%s; the hanja and symbols not read stay as they were", problem);
}

/* han_ks_fonts_status:
 *  The outcome of the last han_load_ks_fonts.
 */
HanFontsStatus han_ks_fonts_status()
{
    return han_ks_fonts_last;
}

/* han_compose_glyph:
 *  The composed glyph of code, as bytes.
 */
void han_compose_glyph(JohabCode code, std::uint8_t out[32])
{
    const std::uint8_t* parts[3];
    han_compose_parts(code, parts);
    for (int k = 0; k < 4; k++) {
        const std::uint64_t w = han_compose_word(parts, k);
        std::memcpy(out + 8 * k, &w, 8);
    }
}
