// ksxfont.cpp - the fonts of the symbols and hanja of KS X 1001, from GNU
// Unifont.
//
//   hf_ksxfont --unifont FILE.hex --out DIR
//
// writes DIR/HANJA.FNT (the 4888 hanja, 16x16 glyphs of 32 bytes, in KS X
// 1001 order: 156416 bytes) and DIR/SYMBOL.FNT (the 1128 cells of rows
// 1-12, row by row, the cells KS X 1001 leaves empty blank: 36096 bytes),
// the layouts DOS-era Korean systems kept such fonts in, and a specimen of
// each, DIR/hanja-specimen.png and DIR/symbol-specimen.png.  Each cell's
// character is the one glibc's EUC-KR reads there (ksx1001_table.h): the
// 268 compatibility ideographs take Unifont's glyph for their own code
// point.
//
// Unifont draws every hanja and 602 of the symbols 16 wide, and those are
// copied as they are.  The other 387 symbols it draws 8 wide, and a
// full-width cell gets them centred (columns 4-11), except the pieces that
// join their neighbours: the box drawing pieces (row 6) and the horizontal
// bar ― have the columns at their edges carried out to the cell's edges,
// so that a box drawn from ┌─┐│└┘ is closed, with no gap between cells, and
// the shade ▒ is repeated across the cell, so that it tiles.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/files.h"
#include "hangul/hangul.h"
#include "png/png_io.h"
#include "report/report.h"
#include "tools/fontbuild/fontbuild.h"

namespace {

/* ksxfont_glyph:
 *  the glyph of c in the font, empty when the file has none.
 */
const std::vector<std::uint8_t>& ksxfont_glyph(const FontbuildUnifont& font, char32_t c)
{
    static const std::vector<std::uint8_t> none;
    const auto at = font.find(c);
    return at == font.end() ? none : at->second;
}

/* How a narrow glyph goes into a full-width cell. */
enum KsxPlacing {
    KSX_CENTRED, /* columns 4-11, the rest blank */
    KSX_JOINED,  /* the edge columns carried out to the cell's edges */
    KSX_TILED,   /* repeated across the cell */
};

/* ksxfont_placing:
 *  the box drawing pieces and the horizontal bar join their neighbours,
 *  the shade tiles; everything else is centred.
 */
KsxPlacing ksxfont_placing(char32_t c)
{
    if ((c >= 0x2500 && c <= 0x257F) || c == 0x2015)
        return KSX_JOINED;
    if (c == 0x2592)
        return KSX_TILED;
    return KSX_CENTRED;
}

/* ksxfont_cell:
 *  the 16x16 glyph (32 bytes) of a character from its Unifont glyph.
 */
void ksxfont_cell(char32_t c, const std::vector<std::uint8_t>& glyph, std::uint8_t out[32])
{
    if (glyph.size() == 32) {
        std::memcpy(out, glyph.data(), 32);
        return;
    }
    const KsxPlacing placing = ksxfont_placing(c);
    for (int r = 0; r < 16; r++) {
        const std::uint32_t b = glyph[r];
        std::uint32_t row = b << 4; /* column c of the glyph is column c + 4 */
        if (placing == KSX_JOINED) {
            if (b & 0x80)
                row |= 0xF000;
            if (b & 0x01)
                row |= 0x000F;
        } else if (placing == KSX_TILED) {
            const std::uint32_t twice = b << 8 | b;
            row = ((twice >> 4) | (twice << 12)) & 0xFFFF;
        }
        out[2 * r] = static_cast<std::uint8_t>(row >> 8);
        out[2 * r + 1] = static_cast<std::uint8_t>(row);
    }
}

/* ---- the specimens ---- */

/* A picture in four palette entries, drawn at one pixel a pixel and
 * written larger. */
struct KsxCanvas {
    int width, height, scale;
    std::vector<std::uint8_t> px;
    KsxCanvas(int w, int h, int s) : width(w), height(h), scale(s), px(static_cast<std::size_t>(w) * h, 0) {}
    void fill(int x, int y, int w, int h, std::uint8_t colour)
    {
        for (int r = y; r < y + h && r < height; r++)
            for (int c = x; c < x + w && c < width; c++)
                px[static_cast<std::size_t>(r) * width + c] = colour;
    }
    /* A 16-row glyph 8 or 16 wide. */
    void glyph(int x, int y, const std::uint8_t* bits, int wide, std::uint8_t colour)
    {
        for (int r = 0; r < 16; r++)
            for (int c = 0; c < wide; c++) {
                const std::uint8_t byte = wide == 16 ? bits[2 * r + c / 8] : bits[r];
                if (byte & (0x80 >> (c % 8)))
                    px[static_cast<std::size_t>(y + r) * width + x + c] = colour;
            }
    }
    void text(int x, int y, const char* s, const FontbuildUnifont& font, std::uint8_t colour)
    {
        for (; *s; s++, x += 8) {
            const std::vector<std::uint8_t>& g = ksxfont_glyph(font, static_cast<unsigned char>(*s));
            if (g.size() == 16)
                glyph(x, y, g.data(), 8, colour);
        }
    }
    bool write(const std::string& path, std::string* why) const
    {
        static const std::uint8_t palette[768] = {
            255, 255, 250, /* 0 paper */
            16,  16,  24,  /* 1 ink */
            120, 120, 128, /* 2 labels */
            226, 226, 214, /* 3 a cell's square */
        };
        std::vector<std::uint8_t> big(static_cast<std::size_t>(width) * height * scale * scale);
        for (int y = 0; y < height * scale; y++)
            for (int x = 0; x < width * scale; x++)
                big[static_cast<std::size_t>(y) * width * scale + x] =
                    px[static_cast<std::size_t>(y / scale) * width + x / scale];
        return png_write_indexed(path, big.data(), width * scale, height * scale, palette, why);
    }
};

constexpr int KSX_LABEL = 40; /* the left margin, for a row's first code */

/* ksxfont_grid:
 *  rows of cells, `per_line` to a line, each on its square with a pixel
 *  between squares, every KS X 1001 row starting a line labelled with its
 *  first EUC-KR code; the canvas is made tall enough for `extra` more
 *  pixels below.
 */
KsxCanvas ksxfont_grid(const std::uint8_t* glyphs, int rows, int first_row, int per_line, int scale, int extra,
                       const FontbuildUnifont& font)
{
    const int lines_a_row = (94 + per_line - 1) / per_line;
    KsxCanvas cv(KSX_LABEL + per_line * 17 + 8, 8 + rows * lines_a_row * 17 + extra, scale);
    for (int r = 0; r < rows; r++) {
        const int y0 = 8 + r * lines_a_row * 17;
        char label[8];
        std::snprintf(label, sizeof label, "%02XA1", 0xA0 + first_row + r);
        cv.text(4, y0, label, font, 2);
        for (int col = 0; col < 94; col++) {
            const int x = KSX_LABEL + (col % per_line) * 17, y = y0 + (col / per_line) * 17;
            cv.fill(x, y, 16, 16, 3);
            cv.glyph(x, y, glyphs + (static_cast<std::size_t>(r) * 94 + col) * 32, 16, 1);
        }
    }
    return cv;
}

/* ksxfont_specimens:
 *  the two pictures: every hanja, a line of 94 for each row; every symbol
 *  cell twice the size, 47 to a line, and below them boxes drawn from the
 *  line pieces, cell against cell as text draws them.
 */
bool ksxfont_specimens(const std::string& dir, const std::vector<std::uint8_t>& hanja,
                       const std::vector<std::uint8_t>& symbols, const FontbuildUnifont& font, std::string* why)
{
    KsxCanvas h = ksxfont_grid(hanja.data(), JOHAB_HANJA_ROWS, JOHAB_HANJA_ROW, 94, 1, 8, font);
    if (!h.write(dir + "/hanja-specimen.png", why))
        return false;

    KsxCanvas s = ksxfont_grid(symbols.data(), JOHAB_SYMBOL_ROWS, JOHAB_SYMBOL_ROW, 47, 2, 5 * 16 + 16, font);
    /* Boxes, as KS X 1001 cells: light, heavy, and a table with its joints. */
    static const char* const boxes[5] = {
        "┌─┐ ┏━┓ ┌─┬─┐",
        "│①│ ┃漢┃ ├─┼─┤",
        "└─┘ ┗━┛ │※│★│",
        "        └─┴─┘",
        "―――― ▒▒▒▒",
    };
    const int y0 = s.height - 5 * 16 - 8;
    for (int line = 0; line < 5; line++) {
        std::uint8_t text[64];
        if (han_utf8_to_johab(boxes[line], text, sizeof text).status != HAN_CONV_OK) {
            *why = "a box line of the specimen has no Johab form";
            return false;
        }
        int x = KSX_LABEL;
        for (std::size_t i = 0; text[i]; i += text[i] >= 0x80 ? 2 : 1) {
            if (text[i] < 0x80) {
                x += 16; /* a space stands for an empty full-width cell */
                continue;
            }
            const JohabCode code = static_cast<JohabCode>(text[i] << 8 | text[i + 1]);
            const std::uint16_t cell = johab_symbol_cell(code), n = johab_hanja_index(code);
            const std::uint8_t* g = cell < JOHAB_SYMBOL_CELLS ? &symbols[cell * 32u] : &hanja[n * 32u];
            s.glyph(x, y0 + 16 * line, g, 16, 1);
            x += 16;
        }
    }
    return s.write(dir + "/symbol-specimen.png", why);
}

} // namespace

int main(int argc, char** argv)
{
    report_set_name("hf_ksxfont");
    std::string unifont, out;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--unifont" && i + 1 < argc)
            unifont = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            return report_usage("usage: hf_ksxfont --unifont FILE.hex --out DIR");
    }
    if (unifont.empty() || out.empty())
        return report_usage("usage: hf_ksxfont --unifont FILE.hex --out DIR");
    FontbuildUnifont font;
    std::string why;
    if (!fontbuild_read_unifont(unifont, &font, &why))
        return report_fail("%s", why.c_str());

    /* Each cell from the character glibc's EUC-KR reads there. */
    std::vector<std::uint8_t> hanja(JOHAB_HANJA_COUNT * 32u), symbols(JOHAB_SYMBOL_CELLS * 32u);
    int wide = 0, narrow = 0;
    for (std::uint16_t k = 0; k < JOHAB_SYMBOL_CELLS + JOHAB_HANJA_COUNT; k++) {
        const bool symbol = k < JOHAB_SYMBOL_CELLS;
        const char32_t c = symbol ? han_ksx1001_symbol_ucs[k] : han_ksx1001_hanja_ucs[k - JOHAB_SYMBOL_CELLS];
        if (c == 0)
            continue;
        const std::vector<std::uint8_t>& g = ksxfont_glyph(font, c);
        if (g.empty())
            return report_fail("%s has no glyph for U+%04X (KS X 1001 %s %u)", unifont.c_str(),
                               static_cast<unsigned>(c), symbol ? "symbol cell" : "hanja",
                               static_cast<unsigned>(symbol ? k : k - JOHAB_SYMBOL_CELLS));
        ksxfont_cell(c, g, symbol ? &symbols[k * 32u] : &hanja[(k - JOHAB_SYMBOL_CELLS) * 32u]);
        if (symbol)
            (g.size() == 32 ? wide : narrow)++;
    }
    if (!files_write(out + "/HANJA.FNT", hanja.data(), hanja.size(), &why) ||
        !files_write(out + "/SYMBOL.FNT", symbols.data(), symbols.size(), &why) ||
        !ksxfont_specimens(out, hanja, symbols, font, &why))
        return report_fail("%s", why.c_str());
    std::printf("HANJA.FNT: %u hanja, %zu bytes; SYMBOL.FNT: %d symbols (%d drawn 16 wide, %d 8 wide), %zu bytes\n",
                static_cast<unsigned>(JOHAB_HANJA_COUNT), hanja.size(), wide + narrow, wide, narrow, symbols.size());
    return 0;
}
