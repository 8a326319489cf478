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
// composed, the syllables that misread or are not clean, syllables the face
// lacks, every set, the single-byte glyphs), a sample PNG of the commonest
// syllables of some texts if asked, and prints the fit's quality on the
// face's own syllables: how many read as themselves, how many are clean
// (fontbuild_clean.cpp), how many exact.  With --measure it measures fonts
// already built instead.  The result depends only on the input files: no
// randomness, fixed order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "files/files.h"
#include "hangul/hangul.h"
#include "report/report.h"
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

/* What the command line asks for. */
struct FontbuildOptions {
    std::string unifont = "/usr/share/unifont/unifont.hex";
    std::string face;     /* empty: Unifont's own syllables */
    std::string out_dir = ".";
    std::string specimen; /* empty: <out>/font-specimen.png */
    std::string sample;   /* empty: none */
    std::vector<std::string> texts;
    std::string measure;  /* a folder of fonts to measure instead of fitting; empty: fit */
    FontbuildFit fit = FontbuildFit::LEGIBLE;
};

/* The options, each with a value, and how each takes it (false, with the
 * reason, for a value it cannot take). */
struct FontbuildOption {
    const char* name;
    bool (*set)(FontbuildOptions* o, const std::string& value, std::string* error);
};

bool fontbuild_set_fit(FontbuildOptions* o, const std::string& f, std::string* error)
{
    if (f == "legible")
        o->fit = FontbuildFit::LEGIBLE;
    else if (f == "identical")
        o->fit = FontbuildFit::IDENTICAL;
    else if (f == "mean")
        o->fit = FontbuildFit::MEAN;
    else
        *error = "--fit wants legible, identical or mean, not '" + f + "'";
    return error->empty();
}

const FontbuildOption FONTBUILD_OPTIONS[] = {
    {"--unifont", [](FontbuildOptions* o, const std::string& v, std::string*) { return o->unifont = v, true; }},
    {"--face", [](FontbuildOptions* o, const std::string& v, std::string*) { return o->face = v, true; }},
    {"--fit", fontbuild_set_fit},
    {"--out", [](FontbuildOptions* o, const std::string& v, std::string*) { return o->out_dir = v, true; }},
    {"--specimen", [](FontbuildOptions* o, const std::string& v, std::string*) { return o->specimen = v, true; }},
    {"--sample", [](FontbuildOptions* o, const std::string& v, std::string*) { return o->sample = v, true; }},
    {"--text", [](FontbuildOptions* o, const std::string& v, std::string*) { return o->texts.push_back(v), true; }},
    {"--measure", [](FontbuildOptions* o, const std::string& v, std::string*) { return o->measure = v, true; }},
};

const char* const FONTBUILD_USAGE =
    "usage: fontbuild [--unifont FILE.hex] [--face FILE.bdf|FILE.pcf[.gz]] [--fit legible|identical|mean]\n"
    "                 [--out DIR | --measure DIR] [--specimen FILE.png] [--sample FILE.png --text FILE...]\n"
    "Fits HFONT.FNT to Unifont's syllables, or to those of the face given, and writes\n"
    "EFONT.FNT from Unifont.  --fit legible (the default) draws every syllable so that it\n"
    "reads as itself first, then as many as it can exactly like the face's own; --fit\n"
    "identical draws the most exactly; --fit mean gives the fewest wrong pixels.\n"
    "It prints how the composed syllables read, how many are clean (whole, single strokes:\n"
    "the face's holes, no more small pieces or thick blocks) and how many are exact.\n"
    "--measure DIR measures the HFONT.FNT and EFONT.FNT in DIR instead, fitting and writing\n"
    "no font.  --sample draws the 100 commonest syllables of the --text files (UTF-8; each\n"
    "--text adds one) at 4x, composed beside the face's own.\n";

/* How parsing the command line ended: options to build with, --help
 * answered, or a reason in the error. */
enum class FontbuildParsed { BUILD, HELP, BAD };

/* fontbuild_parse_options:
 *  The options of FONTBUILD_OPTIONS, each with its value, and --help.
 */
FontbuildParsed fontbuild_parse_options(int argc, char** argv, FontbuildOptions* o, std::string* error)
{
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h")
            return FontbuildParsed::HELP;
        const auto it = std::find_if(std::begin(FONTBUILD_OPTIONS), std::end(FONTBUILD_OPTIONS),
                                     [&](const FontbuildOption& opt) { return a == opt.name; });
        if (it == std::end(FONTBUILD_OPTIONS) || i + 1 >= argc) {
            *error = "unknown or incomplete option '" + a + "' (try --help)";
            return FontbuildParsed::BAD;
        }
        if (!it->set(o, argv[++i], error))
            return FontbuildParsed::BAD;
    }
    if (o->specimen.empty() && o->measure.empty())
        o->specimen = o->out_dir + "/font-specimen.png";
    if (!o->sample.empty() && o->texts.empty()) {
        *error = "--sample wants at least one --text to take the syllables from";
        return FontbuildParsed::BAD;
    }
    return FontbuildParsed::BUILD;
}

/* The syllables the sets are fitted to, and the face's name. */
struct FontbuildFace {
    std::vector<FontbuildSyllable> own;
    std::string name;
};

/* fontbuild_face_of:
 *  Unifont's 11172 syllables, or the face's, into *face; false, with the
 *  reason, when there are none to fit to.
 */
bool fontbuild_face_of(const FontbuildOptions& opt, const FontbuildUnifont& unifont, FontbuildFace* face,
                       std::string* error)
{
    if (opt.face.empty()) {
        face->name = "Unifont";
        for (int s = 0; s < HAN_SYLLABLES; s++) {
            auto it = unifont.find(0xAC00 + s);
            if (it == unifont.end() || it->second.size() != 32) {
                *error = "Unifont file " + opt.unifont + " lacks the 16x16 syllable U+" + std::to_string(0xAC00 + s);
                return false;
            }
            face->own.push_back({s, fontbuild_bits_of_glyph(it->second.data())});
        }
        return true;
    }
    if (!fontbuild_read_face(opt.face, &face->own, error))
        return false;
    /* The face's name: its file's, less the folder and the suffixes. */
    face->name = opt.face.substr(opt.face.find_last_of('/') + 1);
    for (const char* suffix : {".gz", ".pcf", ".bdf"})
        if (face->name.size() > std::strlen(suffix) && face->name.ends_with(suffix))
            face->name.resize(face->name.size() - std::strlen(suffix));
    return true;
}

/* fontbuild_read_texts:
 *  The files' texts, for the sample; false, with the reason, when one
 *  cannot be read.
 */
bool fontbuild_read_texts(const std::vector<std::string>& paths, std::vector<std::string>* texts, std::string* error)
{
    for (const std::string& path : paths) {
        std::vector<std::uint8_t> bytes;
        if (!files_read(path, &bytes, error))
            return false;
        texts->emplace_back(bytes.begin(), bytes.end());
    }
    return true;
}

/* fontbuild_write_hfont:
 *  HFONT.FNT of the fitted glyphs; false, with the reason, when it cannot
 *  be written.
 */
bool fontbuild_write_hfont(const std::string& path, const std::vector<Bits256>& g, std::string* error)
{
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
    return files_write(path, hfont, sizeof hfont, error);
}

/* fontbuild_make_efont:
 *  EFONT.FNT's bytes from Unifont's 8x16 glyphs, and how many bytes got
 *  the box; false, with the reason, when Unifont lacks an ASCII glyph.
 */
bool fontbuild_make_efont(const FontbuildOptions& opt, const FontbuildUnifont& unifont, std::uint8_t* efont,
                          int* boxes, std::string* error)
{
    *boxes = 0;
    for (int b = 1; b < 256; b++) {
        const char32_t cp = b >= 32 && b < 127 ? static_cast<char32_t>(b)
                            : b < 32           ? fontbuild_cp437_low[b]
                                               : fontbuild_cp437_high[b - 127];
        auto it = unifont.find(cp);
        if (it != unifont.end() && it->second.size() == 16) {
            std::memcpy(efont + b * 16, it->second.data(), 16);
        } else if (b >= 32 && b < 127) {
            *error = "Unifont file " + opt.unifont + " lacks the 8x16 ASCII glyph " + std::to_string(b);
            return false;
        } else {
            /* A plain box for a byte whose picture Unifont lacks 8 wide. */
            for (int r = 0; r < 16; r++)
                efont[b * 16 + r] = (r == 2 || r == 13) ? 0x7E : (r > 2 && r < 13) ? 0x42 : 0x00;
            (*boxes)++;
        }
    }
    return true;
}

/* fontbuild_percent: a share as "99.5%". */
std::string fontbuild_percent(int part, int whole)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * part / whole : 0.0);
    return text;
}

/* fontbuild_figure_words:
 *  The figures as phrases, to be read one after the other: how many
 *  syllables read as themselves, how many are exact, the mean of wrong
 *  pixels, the lone jamo.
 */
std::vector<std::string> fontbuild_figure_words(const FontbuildFigures& f)
{
    char mean[32];
    std::snprintf(mean, sizeof mean, "mean %.2f wrong pixels;", static_cast<double>(f.wrong) / f.syllables);
    std::vector<std::string> words;
    if (f.common) {
        words.push_back(fontbuild_percent(f.legible_common, f.common) + " of its " + std::to_string(f.common) +
                        " KS X 1001 syllables,");
        words.push_back(fontbuild_percent(f.legible, f.syllables) + " of all " + std::to_string(f.syllables) + ";");
    } else {
        words.push_back(fontbuild_percent(f.legible, f.syllables) + " of its " + std::to_string(f.syllables) + ";");
    }
    if (f.common)
        words.push_back("clean " + fontbuild_percent(f.clean_common, f.common) + " and " +
                        fontbuild_percent(f.clean, f.syllables) + ";");
    else
        words.push_back("clean " + fontbuild_percent(f.clean, f.syllables) + ";");
    words.push_back(fontbuild_percent(f.identical, f.syllables) + " pixel-identical,");
    words.push_back(mean);
    words.push_back("lone jamo: " + std::to_string(f.legible_jamo) + " of " + std::to_string(f.jamo) +
                    " read as themselves");
    return words;
}

/* fontbuild_wrap:
 *  Words in lines of at most width characters.
 */
std::vector<std::string> fontbuild_wrap(const std::vector<std::string>& words, std::size_t width)
{
    std::vector<std::string> lines(1);
    for (const std::string& w : words) {
        if (!lines.back().empty() && lines.back().size() + 1 + w.size() > width)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + w;
    }
    return lines;
}

const char* fontbuild_fit_name(FontbuildFit fit)
{
    return fit == FontbuildFit::LEGIBLE ? "legible" : fit == FontbuildFit::IDENTICAL ? "identical" : "mean";
}

} // namespace

/* main:
 *  Reads the face (Unifont unless --face), fits the Hangul sets, writes
 *  both fonts and the specimen, and prints how the composed syllables
 *  read and how closely they match the face's own.
 */
int main(int argc, char** argv)
{
    report_set_name("hf_fontbuild");
    FontbuildOptions opt;
    std::string error;
    const FontbuildParsed parsed = fontbuild_parse_options(argc, argv, &opt, &error);
    if (parsed == FontbuildParsed::HELP) {
        std::fputs(FONTBUILD_USAGE, stdout);
        return 0;
    }
    FontbuildUnifont unifont;
    FontbuildFace face;
    static std::uint8_t efont[HAN_EFONT_SIZE];
    int boxes = 0;
    if (parsed == FontbuildParsed::BAD)
        return report_usage("%s", error.c_str());
    std::vector<std::string> texts;
    if (!fontbuild_read_texts(opt.texts, &texts, &error) ||
        !fontbuild_read_unifont(opt.unifont, &unifont, &error) || !fontbuild_face_of(opt, unifont, &face, &error) ||
        !fontbuild_make_efont(opt, unifont, efont, &boxes, &error))
        return report_fail("%s", error.c_str());
    const bool hand_drawn = !opt.face.empty();
    const FontbuildReadings readings = fontbuild_readings_of(face.own, hand_drawn, unifont);

    /* A hand-drawn face's strokes move between syllables more than
     * Unifont's: keep them (see fontbuild_fit).  Its syllables sit far from
     * what the sets can draw, so the legible fit starts from glyphs that
     * are the face's own jamo, whole (fontbuild_fit_face.cpp), mends
     * misreadings at their full cost at once, and pays for every stroke it
     * breaks (a lone pixel, a gap in a stroke) as much as for 30 wrong
     * pixels, more than a misread syllable: pixel by pixel it would
     * otherwise break strokes to hedge between the places a stroke takes
     * in different syllables.  Its one stage pays nothing for roughness,
     * and tries no glyph whole as a syllable needs it: no set of 8/4/4
     * glyphs draws these faces both legible and clean (see README), and
     * they keep reading as themselves first (whole glyphs read batang's
     * worse). */
    FontbuildLegibility legibility;
    legibility.reading = &readings.syllables;
    legibility.common = readings.common;
    if (hand_drawn) {
        legibility.start = FontbuildFit::MEAN;
        legibility.stages = {{25, 0}};
        legibility.families = false;
        legibility.reads = 850000;
        legibility.nearest_rivals = false;
        legibility.whole_jamo = true;
        legibility.defect_cost = 30;
        legibility.whole_glyphs = false;
    }
    std::string hpath = opt.measure + "/HFONT.FNT", epath = opt.measure + "/EFONT.FNT";
    if (opt.measure.empty()) {
        const std::vector<Bits256> g = fontbuild_fit(face.own, opt.fit, hand_drawn, legibility);
        std::error_code made_dir;
        std::filesystem::create_directories(opt.out_dir, made_dir);
        hpath = opt.out_dir + "/HFONT.FNT";
        epath = opt.out_dir + "/EFONT.FNT";
        if (!fontbuild_write_hfont(hpath, g, &error) || !files_write(epath, efont, sizeof efont, &error))
            return report_fail("%s", error.c_str());
    }

    /* The figures on the face's own syllables, through the toolkit's own
     * loader and composition. */
    han_load_fonts(hpath.c_str(), epath.c_str());
    if (han_fonts_status() != HAN_FONTS_LOADED)
        return 1; /* the loader has said why */
    const FontbuildFigures f = fontbuild_measure(face.own, readings);
    std::vector<std::string> words = fontbuild_figure_words(f);
    const std::string fit = (opt.measure.empty() ? fontbuild_fit_name(opt.fit) + std::string(" fit")
                                                 : "the fonts of " + opt.measure) +
                            ": reads as itself";
    std::string said;
    for (const std::string& w : words)
        said += " " + w;
    words.insert(words.begin(), face.name + ", " + fit);
    /* The specimen's lines hold 80 characters. */
    if ((!opt.specimen.empty() &&
         !fontbuild_specimen(opt.specimen, face.name, fontbuild_wrap(words, 80), face.own, f, unifont, &error)) ||
        (!opt.sample.empty() && !fontbuild_sample(opt.sample, face.name, texts, face.own, f, &error)))
        return report_fail("%s", error.c_str());
    std::printf("fontbuild: %d syllables of %s, %s%s; %d single-byte glyphs drawn as a box\n", f.syllables,
                face.name.c_str(), fit.c_str(), said.c_str(), boxes);
    return 0;
}
