// fuzz_ksfonts.cpp - han_load_ks_fonts on two files of any length and
// content (HANJA.FNT and SYMBOL.FNT, the optional fonts of the symbols and
// hanja), or with either file missing.
//
// Input: a byte of choices (bit 0: no hanja font file at all, bit 1: the
// symbol font file does not exist), the length of the hanja font file
// (24-bit, little-endian, cut to what the input holds), then the hanja
// font file and after it the symbol font file.  Each file fills its block
// of han_ks_fonts in order as far as it reaches, and nothing else of the
// store changes, the blank glyph after the two blocks least of all; a
// missing file changes nothing.  Then a line of codes of the symbol and
// hanja area is drawn from what was loaded, to a frame between guard
// zones.
#include "fuzz_support.h"
#include "hangul/hangul.h"
#include "report/report.h"

using namespace fuzz;

namespace {

/* fuzz_ksfonts_guards:
 *  stops when a byte of either guard zone is no longer the pattern.
 */
void fuzz_ksfonts_guards(const FuzzScreen& screen)
{
    const std::uint8_t* pattern = FuzzScreen::pattern();
    const std::size_t after = FUZZ_GUARD + GFX_FB_SIZE;
    fuzz_check(std::memcmp(screen.block, pattern, FUZZ_GUARD) == 0 &&
                   std::memcmp(screen.block + after, pattern + after, FUZZ_GUARD) == 0,
               "drawing symbols and hanja wrote outside the frame buffer");
}

FuzzFile* fuzz_ksfonts_hanja;
FuzzFile* fuzz_ksfonts_symbols;

/* The store before every load: a pattern no file is likely to repeat, the
 * blank glyph left blank. */
void fuzz_ksfonts_fill(std::uint8_t* store)
{
    static std::uint8_t pattern[sizeof(HanKsFontStore)];
    static bool made = false;
    if (!made) {
        for (std::size_t i = 0; i < HAN_SYMBOL_FONT_SIZE + HAN_HANJA_FONT_SIZE; i++)
            pattern[i] = static_cast<std::uint8_t>(i * 29 + (i >> 9) + 0x3A);
        made = true;
    }
    std::memcpy(store, pattern, sizeof pattern);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_ksfonts_hanja = new FuzzFile("hanja");
    fuzz_ksfonts_symbols = new FuzzFile("symbol");
    report_set_stream(nullptr); /* a warning a load, by the million */
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint8_t choices = data[0];
    const std::uint8_t* files = data + 4;
    const std::size_t rest = size - 4;
    std::size_t hanja_size = data[1] | data[2] << 8 | static_cast<std::size_t>(data[3]) << 16;
    if (hanja_size > rest)
        hanja_size = rest;
    const std::uint8_t* symbols = files + hanja_size;
    const std::size_t symbols_size = rest - hanja_size;

    const char* hanja_path = choices & 1 ? nullptr : fuzz_ksfonts_hanja->put(files, hanja_size);
    const char* symbol_path = fuzz_ksfonts_symbols->put(symbols, symbols_size);
    const std::string missing = std::string(fuzz_ksfonts_symbols->path()) + ".missing";
    if (choices & 2)
        symbol_path = missing.c_str();

    static HanKsFontStore want;
    auto* store = reinterpret_cast<std::uint8_t*>(&han_ks_fonts);
    auto* expected = reinterpret_cast<std::uint8_t*>(&want);
    fuzz_ksfonts_fill(store);
    fuzz_ksfonts_fill(expected);
    if (hanja_path)
        std::memcpy(expected + HAN_SYMBOL_FONT_SIZE, files,
                    hanja_size < HAN_HANJA_FONT_SIZE ? hanja_size : HAN_HANJA_FONT_SIZE);
    if (!(choices & 2))
        std::memcpy(expected, symbols, symbols_size < HAN_SYMBOL_FONT_SIZE ? symbols_size : HAN_SYMBOL_FONT_SIZE);

    han_load_ks_fonts(hanja_path, symbol_path);
    fuzz_check(std::memcmp(store, expected, sizeof(HanKsFontStore)) == 0,
               "the symbol and hanja store is not the files' bytes over what it held");
    const HanFontsStatus status = han_ks_fonts_status();
    const bool whole = hanja_path && !(choices & 2) && hanja_size >= HAN_HANJA_FONT_SIZE &&
                       symbols_size >= HAN_SYMBOL_FONT_SIZE;
    fuzz_check((status == HAN_FONTS_LOADED) == whole, "the status does not tell whether both files were whole");

    /* The first and last cells of each area, codes that name no cell, and
     * the whole line clipped at the right edge. */
    static const std::uint8_t line[] = {0xD9, 0x31, 0xDE, 0xFE, 0xDA, 0xA1, 0xE0, 0x31, 0xF9, 0xFE,
                                        0xD9, 0x7F, 0xF9, 0x90, 0xDF, 0xA1, 0xE5, 0xA0, 0};
    static FuzzScreen screen;
    static bool first = true;
    if (first) {
        screen.reset();
        first = false;
    }
    han_draw_string(600, 100, line, 7, choices >> 2 & 3, screen.fb());
    han_draw_string_plain(-40, 200, line, 9, choices >> 4 & 3, screen.fb());
    fuzz_ksfonts_guards(screen);
    screen.reset();
    return 0;
}
