// fontbuild.cpp - builds HFONT.FNT and EFONT.FNT from GNU Unifont, or
// HFONT.FNT from another bitmap face.
//
// HFONT.FNT: the 8 initial, 4 medial and 4 final glyph sets are fitted
// (fontbuild_fit.cpp) so that composing the syllables comes as close as it
// can to the face's own 16x16 glyphs: Unifont's 11172, or those a BDF or
// PCF face has (mostly the 2350 of KS X 1001); the sets then draw all
// 11172 in that face's style.
//
// EFONT.FNT: Unifont's 8x16 glyphs of printable ASCII, and for 1-31, 127
// and 128-255 the code page 437 pictures where Unifont has them 8 wide, a
// plain box otherwise.
//
// Also writes a specimen PNG (two pangrams in the face's own glyphs and
// composed, syllables the face lacks, every set, the single-byte glyphs)
// and prints the fit's quality on the face's own syllables.  The result
// depends only on the input files: no randomness, fixed order.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "platform/host/png_io.h"
#include "tools/fontbuild/fontbuild.h"

namespace {

/* Code page 437 pictures of bytes 0-31 and 127-255, as Unicode. */
const char32_t fontbuild_cp437_low[32] = {
    0x0000, /*  0 (never drawn) */
    0x263A, /*  1 white smiling face */
    0x263B, /*  2 black smiling face */
    0x2665, /*  3 heart */
    0x2666, /*  4 diamond */
    0x2663, /*  5 club */
    0x2660, /*  6 spade */
    0x2022, /*  7 bullet */
    0x25D8, /*  8 inverse bullet */
    0x25CB, /*  9 white circle */
    0x25D9, /* 10 inverse white circle */
    0x2642, /* 11 male sign */
    0x2640, /* 12 female sign */
    0x266A, /* 13 eighth note */
    0x266B, /* 14 beamed eighth notes */
    0x263C, /* 15 sun */
    0x25BA, /* 16 right-pointing pointer */
    0x25C4, /* 17 left-pointing pointer */
    0x2195, /* 18 up down arrow */
    0x203C, /* 19 double exclamation mark */
    0x00B6, /* 20 pilcrow */
    0x00A7, /* 21 section sign */
    0x25AC, /* 22 black rectangle */
    0x21A8, /* 23 up down arrow with base */
    0x2191, /* 24 up arrow */
    0x2193, /* 25 down arrow */
    0x2192, /* 26 right arrow */
    0x2190, /* 27 left arrow */
    0x221F, /* 28 right angle */
    0x2194, /* 29 left right arrow */
    0x25B2, /* 30 up-pointing triangle */
    0x25BC, /* 31 down-pointing triangle */
};

const char32_t fontbuild_cp437_high[129] = {
    0x2302, /* 127 house */
    0x00C7, /* 128 Ç */
    0x00FC, /* 129 ü */
    0x00E9, /* 130 é */
    0x00E2, /* 131 â */
    0x00E4, /* 132 ä */
    0x00E0, /* 133 à */
    0x00E5, /* 134 å */
    0x00E7, /* 135 ç */
    0x00EA, /* 136 ê */
    0x00EB, /* 137 ë */
    0x00E8, /* 138 è */
    0x00EF, /* 139 ï */
    0x00EE, /* 140 î */
    0x00EC, /* 141 ì */
    0x00C4, /* 142 Ä */
    0x00C5, /* 143 Å */
    0x00C9, /* 144 É */
    0x00E6, /* 145 æ */
    0x00C6, /* 146 Æ */
    0x00F4, /* 147 ô */
    0x00F6, /* 148 ö */
    0x00F2, /* 149 ò */
    0x00FB, /* 150 û */
    0x00F9, /* 151 ù */
    0x00FF, /* 152 ÿ */
    0x00D6, /* 153 Ö */
    0x00DC, /* 154 Ü */
    0x00A2, /* 155 ¢ */
    0x00A3, /* 156 £ */
    0x00A5, /* 157 ¥ */
    0x20A7, /* 158 ₧ */
    0x0192, /* 159 ƒ */
    0x00E1, /* 160 á */
    0x00ED, /* 161 í */
    0x00F3, /* 162 ó */
    0x00FA, /* 163 ú */
    0x00F1, /* 164 ñ */
    0x00D1, /* 165 Ñ */
    0x00AA, /* 166 ª */
    0x00BA, /* 167 º */
    0x00BF, /* 168 ¿ */
    0x2310, /* 169 ⌐ */
    0x00AC, /* 170 ¬ */
    0x00BD, /* 171 ½ */
    0x00BC, /* 172 ¼ */
    0x00A1, /* 173 ¡ */
    0x00AB, /* 174 « */
    0x00BB, /* 175 » */
    0x2591, /* 176 ░ */
    0x2592, /* 177 ▒ */
    0x2593, /* 178 ▓ */
    0x2502, /* 179 │ */
    0x2524, /* 180 ┤ */
    0x2561, /* 181 ╡ */
    0x2562, /* 182 ╢ */
    0x2556, /* 183 ╖ */
    0x2555, /* 184 ╕ */
    0x2563, /* 185 ╣ */
    0x2551, /* 186 ║ */
    0x2557, /* 187 ╗ */
    0x255D, /* 188 ╝ */
    0x255C, /* 189 ╜ */
    0x255B, /* 190 ╛ */
    0x2510, /* 191 ┐ */
    0x2514, /* 192 └ */
    0x2534, /* 193 ┴ */
    0x252C, /* 194 ┬ */
    0x251C, /* 195 ├ */
    0x2500, /* 196 ─ */
    0x253C, /* 197 ┼ */
    0x255E, /* 198 ╞ */
    0x255F, /* 199 ╟ */
    0x255A, /* 200 ╚ */
    0x2554, /* 201 ╔ */
    0x2569, /* 202 ╩ */
    0x2566, /* 203 ╦ */
    0x2560, /* 204 ╠ */
    0x2550, /* 205 ═ */
    0x256C, /* 206 ╬ */
    0x2567, /* 207 ╧ */
    0x2568, /* 208 ╨ */
    0x2564, /* 209 ╤ */
    0x2565, /* 210 ╥ */
    0x2559, /* 211 ╙ */
    0x2558, /* 212 ╘ */
    0x2552, /* 213 ╒ */
    0x2553, /* 214 ╓ */
    0x256B, /* 215 ╫ */
    0x256A, /* 216 ╪ */
    0x2518, /* 217 ┘ */
    0x250C, /* 218 ┌ */
    0x2588, /* 219 █ */
    0x2584, /* 220 ▄ */
    0x258C, /* 221 ▌ */
    0x2590, /* 222 ▐ */
    0x2580, /* 223 ▀ */
    0x03B1, /* 224 α */
    0x00DF, /* 225 ß */
    0x0393, /* 226 Γ */
    0x03C0, /* 227 π */
    0x03A3, /* 228 Σ */
    0x03C3, /* 229 σ */
    0x00B5, /* 230 µ */
    0x03C4, /* 231 τ */
    0x03A6, /* 232 Φ */
    0x0398, /* 233 Θ */
    0x03A9, /* 234 Ω */
    0x03B4, /* 235 δ */
    0x221E, /* 236 ∞ */
    0x03C6, /* 237 φ */
    0x03B5, /* 238 ε */
    0x2229, /* 239 ∩ */
    0x2261, /* 240 ≡ */
    0x00B1, /* 241 ± */
    0x2265, /* 242 ≥ */
    0x2264, /* 243 ≤ */
    0x2320, /* 244 ⌠ */
    0x2321, /* 245 ⌡ */
    0x00F7, /* 246 ÷ */
    0x2248, /* 247 ≈ */
    0x00B0, /* 248 ° */
    0x2219, /* 249 ∙ */
    0x00B7, /* 250 · */
    0x221A, /* 251 √ */
    0x207F, /* 252 ⁿ */
    0x00B2, /* 253 ² */
    0x25A0, /* 254 ■ */
    0x00A0, /* 255 no-break space */
};

struct FontbuildOptions {
    std::string unifont = "/usr/share/unifont/unifont.hex";
    std::string face;     /* empty: Unifont's own syllables */
    std::string out_dir = ".";
    std::string specimen; /* empty: <out>/font-specimen.png */
    FontbuildFit fit = FontbuildFit::IDENTICAL;
};

/* Texts of the specimen: two pangrams, and syllables most faces of KS X
 * 1001 lack (shown where the face does). */
const char* const FONTBUILD_PANGRAMS[2] = {
    "다람쥐 헌 쳇바퀴에 타고파",
    "키스의 고유조건은 입술끼리 만나야 하고 특별한 기술은 필요치 않다",
};
const char* const FONTBUILD_RARE = "똠쌰쓩햏뷁믜퓌휏펲갘꺍뙇횽썅궯";

/* fontbuild_write_file:
 *  Writes bytes to path, or fails with one line.
 */
void fontbuild_write_file(const std::string& path, const std::uint8_t* bytes, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes, 1, size, f) != size || std::fclose(f) != 0)
        fontbuild_fail("cannot write " + path);
}

/* fontbuild_box_glyph:
 *  The plain box drawn for a byte whose picture Unifont lacks at 8 wide.
 */
void fontbuild_box_glyph(std::uint8_t* glyph)
{
    for (int r = 0; r < 16; r++)
        glyph[r] = (r == 2 || r == 13) ? 0x7E : (r > 2 && r < 13) ? 0x42 : 0x00;
}

/* fontbuild_syllables_of:
 *  The syllables of a UTF-8 text, as indices from U+AC00 (-1 for a space
 *  or anything else).
 */
std::vector<int> fontbuild_syllables_of(const char* text)
{
    std::vector<int> out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        char32_t c = 0;
        const std::size_t n = han_utf8_next(s, &c);
        s += n ? n : 1;
        out.push_back(c >= 0xAC00 && c <= 0xD7A3 ? static_cast<int>(c - 0xAC00) : -1);
    }
    return out;
}

/* A picture drawn at 2x2 per pixel in three colours: 0 paper, 1 ink,
 * 2 the grey around glyph cells. */
struct FontbuildCanvas {
    static constexpr int SCALE = 2;
    int width, height; /* in unscaled pixels */
    std::vector<std::uint8_t> px;
};

void fontbuild_canvas_put(FontbuildCanvas* cv, int x, int y, std::uint8_t colour)
{
    if (x < 0 || y < 0 || x >= cv->width || y >= cv->height)
        return;
    for (int dy = 0; dy < FontbuildCanvas::SCALE; dy++)
        for (int dx = 0; dx < FontbuildCanvas::SCALE; dx++)
            cv->px[static_cast<std::size_t>(y * FontbuildCanvas::SCALE + dy) * cv->width * FontbuildCanvas::SCALE +
                   x * FontbuildCanvas::SCALE + dx] = colour;
}

/* fontbuild_canvas_glyph:
 *  A 16-row glyph, 8 or 16 wide, with its top-left at (x, y) on paper.
 */
void fontbuild_canvas_glyph(FontbuildCanvas* cv, int x, int y, const std::uint8_t* glyph, int glyph_width)
{
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < glyph_width; c++) {
            const int ink = glyph_width == 16 ? (glyph[2 * r + c / 8] >> (7 - c % 8)) & 1 : (glyph[r] >> (7 - c)) & 1;
            fontbuild_canvas_put(cv, x + c, y + r, static_cast<std::uint8_t>(ink));
        }
}

/* fontbuild_canvas_label:
 *  ASCII text in the loaded 8x16 glyphs at (x, y), on paper.
 */
void fontbuild_canvas_label(FontbuildCanvas* cv, int x, int y, const std::string& text)
{
    for (unsigned char c : text) {
        fontbuild_canvas_glyph(cv, x, y, han_fonts.ascii_glyphs[c], 8);
        x += 8;
    }
}

/* fontbuild_specimen:
 *  The specimen PNG: the pangrams in the face's own glyphs and composed
 *  from the sets, the syllables of FONTBUILD_RARE and an even spread of
 *  the others the face lacks, composed; then one row of glyphs per set
 *  (initial sets 0-7, medial sets 0-3, final sets 0-3) and the 256
 *  single-byte glyphs in 8 rows.  Glyph cells are one pixel apart on
 *  grey.
 */
void fontbuild_specimen(const std::string& path, const std::string& name, const std::string& figures,
                        const std::vector<FontbuildSyllable>& own)
{
    constexpr int CELL = 18, COLUMNS = 36, LACKING_ROWS = 2;
    std::map<int, const Bits256*> has;
    for (const FontbuildSyllable& s : own)
        has[s.first] = &s.second;
    std::vector<int> lacking;
    for (int s : fontbuild_syllables_of(FONTBUILD_RARE))
        if (s >= 0 && !has.count(s))
            lacking.push_back(s);
    std::vector<int> others;
    for (int s = 0; s < NUM_SYLLABLES; s++)
        if (!has.count(s))
            others.push_back(s);
    const std::size_t spread = std::min(others.size(), COLUMNS * LACKING_ROWS - lacking.size());
    for (std::size_t k = 0; k < spread; k++)
        lacking.push_back(others[k * others.size() / spread]);

    const int label = 20;
    const int text_rows = 4, lacking_rows = lacking.empty() ? 0 : LACKING_ROWS;
    FontbuildCanvas cv;
    cv.width = COLUMNS * CELL;
    cv.height = 3 * label + text_rows * CELL + (lacking_rows ? label + lacking_rows * CELL : 0) + label +
                (8 + 4 + 4) * CELL + 2 * 4 + 4 + 8 * CELL;
    cv.px.assign(static_cast<std::size_t>(cv.width) * cv.height * FontbuildCanvas::SCALE * FontbuildCanvas::SCALE, 0);
    auto cell = [&](int column, int y, const std::uint8_t* glyph, int glyph_width) {
        const int x0 = column * CELL;
        for (int r = 0; r < CELL; r++)
            for (int c = 0; c < CELL; c++)
                fontbuild_canvas_put(&cv, x0 + c, y + r, 2);
        fontbuild_canvas_glyph(&cv, x0 + 1, y + 1, glyph, glyph_width);
    };
    int y = 2;
    fontbuild_canvas_label(&cv, 2, y, figures);
    y += label;
    fontbuild_canvas_label(&cv, 2, y, name + ": its own glyphs, then composed from the sets");
    y += label;
    for (const char* pangram : FONTBUILD_PANGRAMS) {
        const std::vector<int> text = fontbuild_syllables_of(pangram);
        for (int pass = 0; pass < 2; pass++, y += CELL) {
            int column = 0;
            for (int s : text) {
                if (column >= COLUMNS)
                    break;
                if (s < 0) {
                    column++;
                    continue;
                }
                std::uint8_t glyph[32] = {};
                if (pass == 1)
                    han_compose_glyph(han_johab_from_unicode(static_cast<char32_t>(0xAC00 + s)), glyph);
                else if (has.count(s))
                    fontbuild_glyph_of_bits(*has[s], glyph);
                cell(column++, y, glyph, 16);
            }
        }
    }
    if (lacking_rows) {
        y += 4;
        fontbuild_canvas_label(&cv, 2, y, "syllables " + name + " lacks, composed");
        y += label;
        for (std::size_t k = 0; k < lacking.size(); k++) {
            std::uint8_t glyph[32];
            han_compose_glyph(han_johab_from_unicode(static_cast<char32_t>(0xAC00 + lacking[k])), glyph);
            cell(static_cast<int>(k % COLUMNS), y + static_cast<int>(k / COLUMNS) * CELL, glyph, 16);
        }
        y += lacking_rows * CELL;
    }
    y += 4;
    fontbuild_canvas_label(&cv, 2, y, "initial sets 0-7, medial sets 0-3, final sets 0-3, single bytes");
    y += label;
    for (int s = 0; s < 8; s++, y += CELL)
        for (int n = 1; n < 20; n++)
            cell(n - 1, y, han_fonts.initial_sets[s][n], 16);
    y += 4;
    for (int s = 0; s < 4; s++, y += CELL)
        for (int n = 1; n < 22; n++)
            cell(n - 1, y, han_fonts.medial_sets[s][n], 16);
    y += 4;
    for (int s = 0; s < 4; s++, y += CELL)
        for (int n = 1; n < 28; n++)
            cell(n - 1, y, han_fonts.final_sets[s][n], 16);
    y += 4;
    for (int b = 0; b < 256; b++)
        cell(b % 32, y + b / 32 * CELL, han_fonts.ascii_glyphs[b], 8);

    std::uint8_t palette[768] = {};
    const std::uint8_t colours[3][3] = {{255, 255, 255}, {0, 0, 0}, {200, 200, 210}};
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            palette[3 * i + k] = colours[i][k];
    std::string error;
    if (!png_write_indexed(path, cv.px.data(), cv.width * FontbuildCanvas::SCALE,
                           cv.height * FontbuildCanvas::SCALE, palette, &error))
        fontbuild_fail("cannot write " + path + ": " + error);
}

/* fontbuild_parse_options:
 *  --unifont FILE, --face FILE, --fit identical|mean, --out DIR,
 *  --specimen FILE.
 */
FontbuildOptions fontbuild_parse_options(int argc, char** argv)
{
    FontbuildOptions o;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if ((a == "--unifont" || a == "--face" || a == "--out" || a == "--specimen") && i + 1 < argc) {
            (a == "--unifont" ? o.unifont : a == "--face" ? o.face : a == "--out" ? o.out_dir : o.specimen) =
                argv[++i];
        } else if (a == "--fit" && i + 1 < argc) {
            const std::string f = argv[++i];
            if (f != "identical" && f != "mean")
                fontbuild_fail("--fit wants identical or mean, not '" + f + "'");
            o.fit = f == "mean" ? FontbuildFit::MEAN : FontbuildFit::IDENTICAL;
        } else if (a == "--help" || a == "-h") {
            std::printf(
                "usage: fontbuild [--unifont FILE.hex] [--face FILE.bdf|FILE.pcf[.gz]] [--fit identical|mean]\n"
                "                 [--out DIR] [--specimen FILE.png]\n"
                "Fits HFONT.FNT to Unifont's syllables, or to those of the face given, and writes\n"
                "EFONT.FNT from Unifont.  --fit identical (the default) draws as many syllables as\n"
                "it can exactly like the face's own; --fit mean gives the fewest wrong pixels.\n");
            std::exit(0);
        } else {
            fontbuild_fail("unknown or incomplete option '" + a + "' (try --help)");
        }
    }
    if (o.specimen.empty())
        o.specimen = o.out_dir + "/font-specimen.png";
    return o;
}

} // namespace

/* main:
 *  Reads the face (Unifont unless --face), fits the Hangul sets, writes
 *  both fonts and the specimen, and prints how closely the composed
 *  syllables match the face's own.
 */
int main(int argc, char** argv)
{
    const FontbuildOptions opt = fontbuild_parse_options(argc, argv);
    const std::map<char32_t, std::vector<std::uint8_t>> unifont = fontbuild_read_unifont(opt.unifont);

    std::vector<FontbuildSyllable> own;
    std::string name = "Unifont";
    if (opt.face.empty()) {
        for (int s = 0; s < NUM_SYLLABLES; s++) {
            auto it = unifont.find(0xAC00 + s);
            if (it == unifont.end() || it->second.size() != 32)
                fontbuild_fail("Unifont file " + opt.unifont + " lacks the 16x16 syllable U+" +
                               std::to_string(0xAC00 + s));
            own.push_back({s, fontbuild_bits_of_glyph(it->second.data())});
        }
    } else {
        own = fontbuild_read_face(opt.face);
        /* The face's name: its file's, less the folder and the suffixes. */
        name = opt.face.substr(opt.face.find_last_of('/') + 1);
        for (const char* suffix : {".gz", ".pcf", ".bdf"})
            if (name.size() > std::strlen(suffix) && name.ends_with(suffix))
                name.resize(name.size() - std::strlen(suffix));
    }
    /* A hand-drawn face's strokes move between syllables more than
     * Unifont's: keep them (see fontbuild_fit). */
    const std::vector<Bits256> g = fontbuild_fit(own, opt.fit, !opt.face.empty());

    static std::uint8_t hfont[HAN_HFONT_SIZE];
    for (int s = 0; s < 8; s++)
        for (int n = 1; n < 20; n++)
            fontbuild_glyph_of_bits(g[fontbuild_var_of_initial(s, n)], hfont + s * 640 + n * 32);
    for (int s = 0; s < 4; s++)
        for (int n = 1; n < 22; n++)
            fontbuild_glyph_of_bits(g[fontbuild_var_of_medial(s, n)], hfont + 5120 + s * 704 + n * 32);
    for (int s = 0; s < 4; s++)
        for (int n = 1; n < 28; n++)
            fontbuild_glyph_of_bits(g[fontbuild_var_of_final(s, n)], hfont + 7936 + s * 896 + n * 32);

    static std::uint8_t efont[HAN_EFONT_SIZE];
    int boxes = 0;
    for (int b = 1; b < 256; b++) {
        const char32_t cp = b >= 32 && b < 127 ? static_cast<char32_t>(b)
                            : b < 32           ? fontbuild_cp437_low[b]
                                               : fontbuild_cp437_high[b - 127];
        auto it = unifont.find(cp);
        if (it != unifont.end() && it->second.size() == 16) {
            std::memcpy(efont + b * 16, it->second.data(), 16);
        } else if (b >= 32 && b < 127) {
            fontbuild_fail("Unifont file " + opt.unifont + " lacks the 8x16 ASCII glyph " +
                           std::to_string(b));
        } else {
            fontbuild_box_glyph(efont + b * 16);
            boxes++;
        }
    }

    std::error_code made_dir;
    std::filesystem::create_directories(opt.out_dir, made_dir);
    const std::string hpath = opt.out_dir + "/HFONT.FNT", epath = opt.out_dir + "/EFONT.FNT";
    fontbuild_write_file(hpath, hfont, sizeof hfont);
    fontbuild_write_file(epath, efont, sizeof efont);

    /* Quality on the face's own syllables, through the toolkit's own
     * loader and composition. */
    han_load_fonts(hpath.c_str(), epath.c_str());
    long differing = 0;
    int identical = 0;
    for (const FontbuildSyllable& s : own) {
        std::uint8_t out[32];
        han_compose_glyph(han_johab_from_unicode(static_cast<char32_t>(0xAC00 + s.first)), out);
        const Bits256 made = fontbuild_bits_of_glyph(out);
        int d = 0;
        for (int k = 0; k < 4; k++)
            d += std::popcount(made[k] ^ s.second[k]);
        differing += d;
        identical += d == 0;
    }
    const int n = static_cast<int>(own.size());
    char figures[200];
    std::snprintf(figures, sizeof figures, "%d syllables of %s, %.1f%% pixel-identical to %s, mean %.2f differing "
                  "pixels per syllable (%s fit)", n, name.c_str(), 100.0 * identical / n,
                  opt.face.empty() ? "Unifont" : "the face", static_cast<double>(differing) / n,
                  opt.fit == FontbuildFit::MEAN ? "mean" : "identical");
    char label[120];
    std::snprintf(label, sizeof label, "%s, %d syllables: %.1f%% exact, mean %.2f pixels off (%s fit)", name.c_str(),
                  n, 100.0 * identical / n, static_cast<double>(differing) / n,
                  opt.fit == FontbuildFit::MEAN ? "mean" : "identical");
    fontbuild_specimen(opt.specimen, name, label, own);
    std::printf("fontbuild: %s; %d single-byte glyphs drawn as a box\n", figures, boxes);
    return 0;
}
