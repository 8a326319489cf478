// fontbuild.cpp - builds HFONT.FNT and EFONT.FNT from GNU Unifont.
//
// HFONT.FNT: the 8 initial, 4 medial and 4 final glyph sets are fitted so
// that composing each of the 11172 modern syllables (OR of its three parts,
// each from the set the set tables pick) comes as close as it can to
// Unifont's own 16x16 glyph of that syllable.  The OR model is exact per
// pixel, so every pixel is a small problem of its own over the glyphs'
// bits: start each glyph from what all syllables using it have in common,
// then let each glyph in turn take, pixel by pixel, the value that leaves
// the fewest wrong pixels given the others (finals, then medials, then
// initials), until no glyph changes.
//
// Where the syllables do not mind which part holds a pixel (ㄱ and ㅋ share
// strokes, so the vowels after them could hold those strokes as well as the
// consonants), light targets for the lone jamo decide: set 0 glyphs are
// drawn alone while typing, and must then be whole letters of their own.
//
// EFONT.FNT: Unifont's 8x16 glyphs of printable ASCII, and for 1-31, 127
// and 128-255 the code page 437 pictures where Unifont has them 8 wide, a
// plain box otherwise.
//
// Also writes a specimen PNG of every set and prints the fit's quality.
// The result depends only on the Unifont file: no randomness, fixed order.
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "platform/host/png_io.h"

namespace {

/* A 16x16 picture as 256 bits: pixel (c, r) is bit (r*16 + c). */
typedef std::array<std::uint64_t, 4> Bits256;

constexpr int NUM_SYLLABLES = 11172;

/* Glyph variables: every glyph of every set, numbered initial sets first. */
constexpr int VAR_INITIAL = 0;                    /* + set*20 + index */
constexpr int VAR_MEDIAL = VAR_INITIAL + 8 * 20;  /* + set*22 + index */
constexpr int VAR_FINAL = VAR_MEDIAL + 4 * 22;    /* + set*28 + index */
constexpr int NUM_VARS = VAR_FINAL + 4 * 28;

/* Weight of a syllable's pixel and of a lone jamo's pixel in the fit: a
 * lone jamo only decides between choices the syllables do not mind. */
constexpr int WEIGHT_SYLLABLE = 64;
constexpr int WEIGHT_LONE = 1;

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
    std::string out_dir = ".";
    std::string specimen; /* empty: <out>/font-specimen.png */
};

/* One use of a glyph variable: a syllable (or lone jamo target) and the
 * other variables that share its pixels (-1: none). */
struct FontbuildUse {
    int target;
    int other1, other2;
};

/* fontbuild_fail:
 *  The one line of a fatal error, then exit status 1.
 */
[[noreturn]] void fontbuild_fail(const std::string& message)
{
    std::fprintf(stderr, "fontbuild: %s\n", message.c_str());
    std::exit(1);
}

/* fontbuild_hex_value:
 *  Value of a hex digit, -1 for anything else.
 */
int fontbuild_hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/* fontbuild_read_unifont:
 *  The glyphs of a .hex file ("XXXX:bitmap" lines) that we need: code
 *  point -> bitmap bytes (16 for 8 wide, 32 for 16 wide).
 */
std::map<char32_t, std::vector<std::uint8_t>> fontbuild_read_unifont(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        fontbuild_fail("cannot open Unifont file " + path);
    std::map<char32_t, std::vector<std::uint8_t>> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 6)
            continue;
        char32_t cp = 0;
        bool ok = true;
        for (std::size_t k = 0; k < colon; k++) {
            const int v = fontbuild_hex_value(line[k]);
            ok = ok && v >= 0;
            cp = cp * 16 + (v < 0 ? 0 : v);
        }
        std::string hex = line.substr(colon + 1);
        while (!hex.empty() && (hex.back() == '\r' || hex.back() == ' '))
            hex.pop_back();
        if (!ok || (hex.size() != 32 && hex.size() != 64) || cp > 0xFFFF)
            continue;
        std::vector<std::uint8_t> bytes(hex.size() / 2);
        for (std::size_t k = 0; k < bytes.size() && ok; k++) {
            const int hi = fontbuild_hex_value(hex[2 * k]), lo = fontbuild_hex_value(hex[2 * k + 1]);
            ok = hi >= 0 && lo >= 0;
            bytes[k] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        if (ok)
            glyphs[cp] = std::move(bytes);
    }
    return glyphs;
}

/* fontbuild_bits_of_glyph / fontbuild_glyph_of_bits:
 *  Between the 32-byte font layout and the fitting's 256-bit form.
 */
Bits256 fontbuild_bits_of_glyph(const std::uint8_t* glyph)
{
    Bits256 b = {};
    for (int p = 0; p < 256; p++) {
        const int r = p / 16, c = p % 16;
        if (glyph[2 * r + c / 8] & (0x80 >> (c % 8)))
            b[p >> 6] |= std::uint64_t{1} << (p & 63);
    }
    return b;
}

void fontbuild_glyph_of_bits(const Bits256& b, std::uint8_t* glyph)
{
    std::memset(glyph, 0, 32);
    for (int p = 0; p < 256; p++) {
        const int r = p / 16, c = p % 16;
        if (b[p >> 6] >> (p & 63) & 1)
            glyph[2 * r + c / 8] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
    }
}

/* fontbuild_var_of_initial, fontbuild_var_of_medial, fontbuild_var_of_final:
 *  The variable of glyph n of set s.
 */
int fontbuild_var_of_initial(int s, int n) { return VAR_INITIAL + s * 20 + n; }
int fontbuild_var_of_medial(int s, int n) { return VAR_MEDIAL + s * 22 + n; }
int fontbuild_var_of_final(int s, int n) { return VAR_FINAL + s * 28 + n; }

/* fontbuild_syllable_vars:
 *  The (up to) three variables that compose syllable U+AC00 + s, chosen by
 *  the toolkit's own set tables.
 */
void fontbuild_syllable_vars(int s, int vars[3])
{
    const int ci = s / 588 + 1, vi = s % 588 / 28 + 1, fi = s % 28;
    if (fi) {
        vars[0] = fontbuild_var_of_initial(han_initial_set_final[vi], ci);
        vars[1] = fontbuild_var_of_medial(han_medial_set_final[ci], vi);
        vars[2] = fontbuild_var_of_final(han_final_set[vi], fi);
    } else {
        vars[0] = fontbuild_var_of_initial(han_initial_set_nofinal[vi], ci);
        vars[1] = fontbuild_var_of_medial(han_medial_set_nofinal[ci], vi);
        vars[2] = -1;
    }
}

/* fontbuild_shift:
 *  A picture moved dx pixels right and dy down; what leaves the cell is
 *  lost.
 */
Bits256 fontbuild_shift(const Bits256& b, int dx, int dy)
{
    Bits256 out = {};
    for (int p = 0; p < 256; p++) {
        const int r = p / 16 + dy, c = p % 16 + dx;
        if ((b[p >> 6] >> (p & 63) & 1) && r >= 0 && r < 16 && c >= 0 && c < 16)
            out[(r * 16 + c) >> 6] |= std::uint64_t{1} << ((r * 16 + c) & 63);
    }
    return out;
}

/* fontbuild_common_ink:
 *  The pixels inked in every syllable U+AC00 + s whose (ci, vi, fi) pass
 *  the filter (all pixels when none does).
 */
template <typename Filter>
Bits256 fontbuild_common_ink(const std::vector<Bits256>& syllables, Filter keep)
{
    Bits256 common = {~0ull, ~0ull, ~0ull, ~0ull};
    for (int s = 0; s < NUM_SYLLABLES; s++)
        if (keep(s / 588 + 1, s % 588 / 28 + 1, s % 28))
            for (int k = 0; k < 4; k++)
                common[k] &= syllables[s][k];
    return common;
}

/* fontbuild_add_lone_targets:
 *  What the set 0 glyphs should look like when drawn alone, as light
 *  targets that only settle what the syllables leave open (which part of
 *  a shared pixel holds it): the ink the glyph's own syllables share,
 *  less the strokes of the other parts.
 */
void fontbuild_add_lone_targets(std::vector<Bits256>* targets, std::vector<int>* weights,
                                std::vector<std::array<int, 3>>* target_vars)
{
    const std::vector<Bits256> syllables(targets->begin(), targets->begin() + NUM_SYLLABLES);
    auto add = [&](const Bits256& target, int var) {
        targets->push_back(target);
        weights->push_back(WEIGHT_LONE);
        target_vars->push_back({var, -1, -1});
    };
    /* Vowel strokes: what every syllable with that vowel shares. */
    Bits256 vowels_open = {}, vowels_closed = {};
    for (int v = 1; v <= 21; v++) {
        const Bits256 open = fontbuild_common_ink(
            syllables, [v](int, int vi, int fi) { return vi == v && fi == 0; });
        const Bits256 closed = fontbuild_common_ink(
            syllables, [v](int, int vi, int fi) { return vi == v && fi != 0; });
        for (int k = 0; k < 4; k++) {
            if (han_initial_set_nofinal[v] == 0)
                vowels_open[k] |= open[k];
            if (han_final_set[v] == 0)
                vowels_closed[k] |= closed[k];
        }
    }
    /* A lone vowel of set 0 (after ㄱ and ㅋ): the ink its own syllables
     * share that matches, moved by at most one pixel each way, the strokes
     * the vowel shows after all the other consonants (set 1); this leaves
     * out the strokes of ㄱ and ㅋ. */
    for (int v = 1; v <= 21; v++) {
        const Bits256 own = fontbuild_common_ink(syllables, [v](int ci, int vi, int fi) {
            return vi == v && fi == 0 && han_medial_set_nofinal[ci] == 0;
        });
        const Bits256 strokes = fontbuild_common_ink(syllables, [v](int ci, int vi, int fi) {
            return vi == v && fi == 0 && han_medial_set_nofinal[ci] == 1;
        });
        Bits256 t = {};
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const Bits256 moved = fontbuild_shift(strokes, dx, dy);
                for (int k = 0; k < 4; k++)
                    t[k] |= own[k] & moved[k];
            }
        add(t, fontbuild_var_of_medial(0, v));
    }
    for (int c = 1; c <= 19; c++) {
        Bits256 t = fontbuild_common_ink(syllables, [c](int ci, int vi, int fi) {
            return ci == c && fi == 0 && han_initial_set_nofinal[vi] == 0;
        });
        for (int k = 0; k < 4; k++)
            t[k] &= ~vowels_open[k];
        add(t, fontbuild_var_of_initial(0, c));
    }
    for (int f = 1; f <= 27; f++) {
        Bits256 t = fontbuild_common_ink(
            syllables, [f](int, int vi, int fi) { return fi == f && han_final_set[vi] == 0; });
        for (int k = 0; k < 4; k++)
            t[k] &= ~vowels_closed[k];
        add(t, fontbuild_var_of_final(0, f));
    }
}

/* fontbuild_fit:
 *  Fits every glyph variable to the targets (syllables, then lone jamo)
 *  by best-response coordinate descent; returns the glyphs.
 */
std::vector<Bits256> fontbuild_fit(const std::vector<Bits256>& targets,
                                   const std::vector<int>& weights,
                                   const std::vector<std::array<int, 3>>& target_vars)
{
    std::vector<std::vector<FontbuildUse>> uses(NUM_VARS);
    for (std::size_t t = 0; t < targets.size(); t++) {
        const std::array<int, 3>& v = target_vars[t];
        for (int k = 0; k < 3; k++)
            if (v[k] >= 0)
                uses[v[k]].push_back({static_cast<int>(t), v[(k + 1) % 3], v[(k + 2) % 3]});
    }
    /* Start: what every syllable using the glyph has in common. */
    std::vector<Bits256> g(NUM_VARS);
    for (int v = 0; v < NUM_VARS; v++) {
        Bits256 common = {~0ull, ~0ull, ~0ull, ~0ull};
        bool any = false;
        for (const FontbuildUse& u : uses[v]) {
            if (weights[u.target] != WEIGHT_SYLLABLE)
                continue;
            for (int w = 0; w < 4; w++)
                common[w] &= targets[u.target][w];
            any = true;
        }
        g[v] = any ? common : Bits256{};
    }
    const Bits256 none = {};
    for (int sweep = 0; sweep < 100; sweep++) {
        int changed = 0;
        /* Finals first, then medials, then initials: the parts drawn in
         * fewer syllables settle before the initials take what is left. */
        for (int v = NUM_VARS - 1; v >= 0; v--) {
            if (uses[v].empty())
                continue;
            /* gain[p]: weight of the wrong pixels that ink at p would
             * mend minus those it would make, where no other part inks. */
            int gain[256] = {};
            for (const FontbuildUse& u : uses[v]) {
                const Bits256& o1 = u.other1 >= 0 ? g[u.other1] : none;
                const Bits256& o2 = u.other2 >= 0 ? g[u.other2] : none;
                const Bits256& t = targets[u.target];
                const int w = weights[u.target];
                for (int k = 0; k < 4; k++) {
                    const std::uint64_t open = ~(o1[k] | o2[k]);
                    for (std::uint64_t on = open & t[k]; on; on &= on - 1)
                        gain[k * 64 + std::countr_zero(on)] += w;
                    for (std::uint64_t off = open & ~t[k]; off; off &= off - 1)
                        gain[k * 64 + std::countr_zero(off)] -= w;
                }
            }
            Bits256 best = {};
            for (int p = 0; p < 256; p++) {
                /* A tie keeps the pixel blank: no stray ink. */
                if (gain[p] > 0)
                    best[p >> 6] |= std::uint64_t{1} << (p & 63);
            }
            if (best != g[v]) {
                g[v] = best;
                changed++;
            }
        }
        if (!changed)
            break;
    }
    return g;
}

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

/* fontbuild_specimen:
 *  A PNG of every set: one row of glyphs per set (initial sets 0-7, medial
 *  sets 0-3, final sets 0-3), then the 256 single-byte glyphs in 8 rows,
 *  every pixel drawn 2x2, glyphs one pixel apart on a grey grid.
 */
void fontbuild_specimen(const std::string& path)
{
    constexpr int SCALE = 2, CELL = 18, COLUMNS = 32;
    const int rows = 8 + 4 + 4 + 8;
    const int width = COLUMNS * CELL * SCALE, height = (rows * CELL + 3 * 4) * SCALE;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height, 2);
    std::uint8_t palette[768] = {};
    const std::uint8_t colours[3][3] = {{255, 255, 255}, {0, 0, 0}, {200, 200, 210}};
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            palette[3 * i + k] = colours[i][k];
    auto draw = [&](int row_y, int column, const std::uint8_t* glyph, int glyph_width) {
        const int x0 = column * CELL + 1, y0 = row_y + 1;
        for (int r = 0; r < 16; r++)
            for (int c = 0; c < 16; c++) {
                std::uint8_t ink = 0;
                if (c < glyph_width)
                    ink = glyph_width == 16 ? (glyph[2 * r + c / 8] >> (7 - c % 8)) & 1
                                            : (glyph[r] >> (7 - c)) & 1;
                for (int dy = 0; dy < SCALE; dy++)
                    for (int dx = 0; dx < SCALE; dx++)
                        px[static_cast<std::size_t>((y0 + r) * SCALE + dy) * width +
                           (x0 + c) * SCALE + dx] = ink;
            }
    };
    int y = 0;
    for (int s = 0; s < 8; s++, y += CELL)
        for (int n = 1; n < 20; n++)
            draw(y, n - 1, han_fonts.initial_sets[s][n], 16);
    y += 4;
    for (int s = 0; s < 4; s++, y += CELL)
        for (int n = 1; n < 22; n++)
            draw(y, n - 1, han_fonts.medial_sets[s][n], 16);
    y += 4;
    for (int s = 0; s < 4; s++, y += CELL)
        for (int n = 1; n < 28; n++)
            draw(y, n - 1, han_fonts.final_sets[s][n], 16);
    y += 4;
    for (int b = 0; b < 256; b++)
        draw(y + b / 32 * CELL, b % 32, han_fonts.ascii_glyphs[b], 8);
    std::string error;
    if (!png_write_indexed(path, px.data(), width, height, palette, &error))
        fontbuild_fail("cannot write " + path + ": " + error);
}

/* fontbuild_parse_options:
 *  --unifont FILE, --out DIR, --specimen FILE.
 */
FontbuildOptions fontbuild_parse_options(int argc, char** argv)
{
    FontbuildOptions o;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if ((a == "--unifont" || a == "--out" || a == "--specimen") && i + 1 < argc) {
            (a == "--unifont" ? o.unifont : a == "--out" ? o.out_dir : o.specimen) = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::printf("usage: fontbuild [--unifont FILE.hex] [--out DIR] [--specimen FILE.png]\n");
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
 *  Reads Unifont, fits the Hangul sets, writes both fonts and the specimen,
 *  and prints how closely the composed syllables match Unifont's.
 */
int main(int argc, char** argv)
{
    const FontbuildOptions opt = fontbuild_parse_options(argc, argv);
    const std::map<char32_t, std::vector<std::uint8_t>> unifont = fontbuild_read_unifont(opt.unifont);

    /* Targets: the syllables, then the lone jamo of set 0. */
    std::vector<Bits256> targets;
    std::vector<int> weights;
    std::vector<std::array<int, 3>> target_vars;
    for (int s = 0; s < NUM_SYLLABLES; s++) {
        auto it = unifont.find(0xAC00 + s);
        if (it == unifont.end() || it->second.size() != 32)
            fontbuild_fail("Unifont file " + opt.unifont + " lacks the 16x16 syllable U+" +
                           std::to_string(0xAC00 + s));
        int v[3];
        fontbuild_syllable_vars(s, v);
        targets.push_back(fontbuild_bits_of_glyph(it->second.data()));
        weights.push_back(WEIGHT_SYLLABLE);
        target_vars.push_back({v[0], v[1], v[2]});
    }
    fontbuild_add_lone_targets(&targets, &weights, &target_vars);
    const std::vector<Bits256> g = fontbuild_fit(targets, weights, target_vars);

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

    const std::string hpath = opt.out_dir + "/HFONT.FNT", epath = opt.out_dir + "/EFONT.FNT";
    fontbuild_write_file(hpath, hfont, sizeof hfont);
    fontbuild_write_file(epath, efont, sizeof efont);

    /* Quality, through the toolkit's own loader and composition. */
    han_load_fonts(hpath.c_str(), epath.c_str());
    long differing = 0;
    int identical = 0;
    for (int s = 0; s < NUM_SYLLABLES; s++) {
        std::uint8_t out[32];
        han_compose_glyph(han_johab_from_unicode(0xAC00 + s), out);
        const Bits256 made = fontbuild_bits_of_glyph(out);
        int d = 0;
        for (int k = 0; k < 4; k++)
            d += std::popcount(made[k] ^ targets[s][k]);
        differing += d;
        identical += d == 0;
    }
    fontbuild_specimen(opt.specimen);
    std::printf("fontbuild: %d syllables, %.1f%% pixel-identical to Unifont, mean %.2f differing "
                "pixels per syllable; %d single-byte glyphs drawn as a box\n",
                NUM_SYLLABLES, 100.0 * identical / NUM_SYLLABLES,
                static_cast<double>(differing) / NUM_SYLLABLES, boxes);
    return 0;
}
