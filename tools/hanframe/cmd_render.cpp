// cmd_render.cpp - `hanframe render TEXT -o OUT.png`: UTF-8 text drawn with
// the built fonts, written as a PNG of the area the text covers.  With
// --file FILE the text is a file's, one row of cells a line, in the code
// --from names (UTF-8, CP949 or UHC, EUC-KR, JOHAB) or the one it is
// guessed to be.  A frame holds 30 lines: --page N draws lines 30(N-1)+1
// to 30N of a longer file.
//
// The text is drawn at the top-left of a cleared frame buffer with
// han_draw_string, exactly as the demo draws, in a 256-colour palette: 0-15
// the 16 EGA colours, 16-231 a 6x6x6 colour cube, 232-255 greys.  A text
// with symbols or hanja draws them with the fonts of the folder,
// HANJA.FNT and SYMBOL.FNT; without them (one warning line) they are blank
// cells.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "files/files.h"
#include "hangul/hangul.h"
#include "png/png_io.h"
#include "report/report.h"
#include "tools/hanframe/commands.h"

namespace {

const char* const RENDER_USAGE =
    "TEXT|--file FILE [--from CODE] [--page N] -o OUT.png [--colour N] [--background N] [--outline] [--ramp]"
    " [--scale N] [--fonts FACE|DIR]";
/* The rows of 16 pixels a frame holds: a file is drawn a page of them at a
 * time. */
constexpr long RENDER_PAGE_LINES = GFX_HEIGHT / 16;

/* render_palette:
 *  The palette the PNG is written with.
 */
void render_palette(std::uint8_t pal[768])
{
    static const std::uint8_t ega[16][3] = {
        {0, 0, 0},       /*  0 black */
        {0, 0, 170},     /*  1 blue */
        {0, 170, 0},     /*  2 green */
        {0, 170, 170},   /*  3 cyan */
        {170, 0, 0},     /*  4 red */
        {170, 0, 170},   /*  5 magenta */
        {170, 85, 0},    /*  6 brown */
        {170, 170, 170}, /*  7 light grey */
        {85, 85, 85},    /*  8 dark grey */
        {85, 85, 255},   /*  9 light blue */
        {85, 255, 85},   /* 10 light green */
        {85, 255, 255},  /* 11 light cyan */
        {255, 85, 85},   /* 12 light red */
        {255, 85, 255},  /* 13 light magenta */
        {255, 255, 85},  /* 14 yellow */
        {255, 255, 255}, /* 15 white */
    };
    for (int i = 0; i < 256; i++) {
        std::uint8_t* e = pal + 3 * i;
        if (i < 16) {
            std::memcpy(e, ega[i], 3);
        } else if (i < 232) {
            const int n = i - 16;
            e[0] = static_cast<std::uint8_t>(n / 36 * 51);
            e[1] = static_cast<std::uint8_t>(n / 6 % 6 * 51);
            e[2] = static_cast<std::uint8_t>(n % 6 * 51);
        } else {
            e[0] = e[1] = e[2] = static_cast<std::uint8_t>(8 + (i - 232) * 10);
        }
    }
}

/* render_number:
 *  Parses a whole number in [lo, hi] from an option's argument.
 */
bool render_number(const char* s, long lo, long hi, long* out)
{
    char* end = nullptr;
    const long v = std::strtol(s, &end, 0);
    if (!*s || *end || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

/* render_font_ok:
 *  Whether the font file at path opens and holds at least size bytes.
 */
bool render_font_ok(const std::string& path, long size)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    const bool ok = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= size;
    std::fclose(f);
    return ok;
}

/* render_file_lines:
 *  The mixed strings of a file's lines: its code guessed unless given, a
 *  line ended by LF or CR LF, a tab made spaces to the next 8-cell stop.
 *  Empty, with one error line printed, when the file cannot be read or
 *  converted.
 */
bool render_file_lines(const char* path, const char* from_name, std::vector<std::vector<std::uint8_t>>* lines)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!files_read(path, &bytes, &error)) {
        report_fail("%s", error.c_str());
        return false;
    }
    HanCode code = han_code_guess(bytes.data(), bytes.size());
    if (from_name)
        hf_code_parse(from_name, &code); /* a name render_parse took */
    std::vector<std::uint8_t> mixed(bytes.size() + 1);
    const HanConvResult conv = han_code_to_johab(code, bytes.data(), bytes.size(), mixed.data(), mixed.size(), 0);
    if (conv.status != HAN_CONV_OK) {
        char why[160];
        han_conv_describe(conv, why, sizeof why);
        report_fail("%s (read as %s): %s", path, han_code_name(code), why);
        return false;
    }
    std::vector<std::uint8_t> line;
    std::size_t cells = 0;
    for (std::size_t i = 0; i < conv.length; i++) {
        const std::uint8_t b = mixed[i];
        if (b == '\n' || (b == '\r' && i + 1 < conv.length && mixed[i + 1] == '\n')) {
            i += b == '\r';
            line.push_back(0);
            lines->push_back(line);
            line.clear();
            cells = 0;
        } else if (b == '\t') {
            do {
                line.push_back(' ');
            } while (++cells % 8);
        } else if (b >= 0x80) {
            line.push_back(b);
            line.push_back(mixed[++i]); /* a code is whole in a converted text */
            cells += 2;
        } else {
            line.push_back(b);
            cells++;
        }
    }
    if (!line.empty()) {
        line.push_back(0);
        lines->push_back(line);
    }
    return true;
}

/* The lines of text to draw, each a 0-terminated mixed string. */
typedef std::vector<std::vector<std::uint8_t>> RenderLines;

/* The command line of one run. */
struct RenderOptions {
    const char* text = nullptr; /* TEXT, or */
    const char* file = nullptr; /* --file FILE */
    const char* from = nullptr; /* --from CODE */
    std::string out;            /* -o OUT.png */
    std::string fonts = hf_run_dir(); /* the installed data folder, or the build's run folder */
    long colour = 1, background = 15, scale = 1;
    long page = 0;          /* --page N, 0 without */
    std::uint8_t flags = 0; /* HAN_FLAG_OUTLINE, HAN_FLAG_RAMP */
};

/* render_parse:
 *  Reads the command line into *o: 0, or its failing status with the error
 *  printed.
 */
int render_parse(int argc, char** argv, RenderOptions* o)
{
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "-o" && has_value) {
            o->out = argv[++i];
        } else if ((a == "--colour" || a == "--color") && has_value) {
            if (!render_number(argv[++i], 0, 255, &o->colour))
                return report_usage("--colour wants a palette index 0-255, not '%s'", argv[i]);
        } else if (a == "--background" && has_value) {
            if (!render_number(argv[++i], 0, 255, &o->background))
                return report_usage("--background wants a palette index 0-255, not '%s'", argv[i]);
        } else if (a == "--scale" && has_value) {
            if (!hf_scale_parse(argv[++i], &o->scale))
                return REPORT_USAGE_STATUS;
        } else if (a == "--file" && has_value) {
            o->file = argv[++i];
        } else if (a == "--page" && has_value) {
            if (!render_number(argv[++i], 1, 1000000, &o->page))
                return report_usage("--page wants a page number from 1, not '%s'", argv[i]);
        } else if (a == "--from" && has_value) {
            o->from = argv[++i];
        } else if (a == "--fonts" && has_value) {
            if (!hf_font_folder(argv[++i], &o->fonts))
                return 1;
        } else if (a == "--outline") {
            o->flags |= HAN_FLAG_OUTLINE;
        } else if (a == "--ramp") {
            o->flags |= HAN_FLAG_RAMP;
        } else if (!a.empty() && a[0] == '-') {
            return report_usage("unknown or incomplete option '%s' (usage: hanframe render %s)", a.c_str(),
                               RENDER_USAGE);
        } else if (!o->text) {
            o->text = argv[i];
        } else {
            return report_usage("one TEXT only (quote it): '%s'", argv[i]);
        }
    }
    if ((!o->text) == (!o->file) || o->out.empty() || (o->from && !o->file) || (o->page && !o->file))
        return report_usage("usage: hanframe render %s", RENDER_USAGE);
    HanCode code;
    if (o->from && !hf_code_parse(o->from, &code))
        return report_usage("unknown code '%s' (UTF-8, CP949, EUC-KR or JOHAB)", o->from);
    return 0;
}

/* render_file_page:
 *  The file's lines, or with --page the page's, whose first line is the
 *  file's line *first_line (from 0); a file of more than a page needs
 *  --page: 0, or 1 with the error printed.
 */
int render_file_page(const RenderOptions& o, RenderLines* lines, std::size_t* first_line)
{
    if (!render_file_lines(o.file, o.from, lines))
        return 1;
    const long pages = (static_cast<long>(lines->size()) + RENDER_PAGE_LINES - 1) / RENDER_PAGE_LINES;
    if (!o.page && pages > 1)
        return report_fail("%s has %zu lines, more than the %ld a frame holds: draw it a page at a time, "
                           "--page 1 to --page %ld",
                           o.file, lines->size(), RENDER_PAGE_LINES, pages);
    if (o.page > (pages ? pages : 1))
        return report_fail("%s has %ld page(s) of %ld lines: there is no page %ld", o.file, pages ? pages : 1,
                           RENDER_PAGE_LINES, o.page);
    if (o.page) {
        *first_line = static_cast<std::size_t>((o.page - 1) * RENDER_PAGE_LINES);
        const std::size_t last = std::min(lines->size(), *first_line + RENDER_PAGE_LINES);
        *lines = RenderLines(lines->begin() + static_cast<std::ptrdiff_t>(*first_line),
                             lines->begin() + static_cast<std::ptrdiff_t>(last));
    }
    return 0;
}

/* render_text_lines:
 *  The lines to draw: the file's (or its page's, starting at the file's
 *  line *first_line), or the one TEXT from UTF-8: 0, or 1 with the error
 *  printed.
 */
int render_text_lines(const RenderOptions& o, RenderLines* lines, std::size_t* first_line)
{
    if (o.file)
        return render_file_page(o, lines, first_line);
    std::vector<std::uint8_t> mixed(std::strlen(o.text) + 1);
    const HanConvResult conv = han_utf8_to_johab(o.text, mixed.data(), mixed.size());
    if (conv.status != HAN_CONV_OK) {
        char why[128];
        han_conv_describe(conv, why, sizeof why);
        return report_fail("%s", why);
    }
    lines->push_back(mixed);
    return 0;
}

/* render_measure:
 *  The width of the widest line in pixels, in *width, once every line is
 *  known to fit the frame and one has something to draw (first_line: the
 *  file's line the first one is): 0, or 1 with the error printed.
 */
int render_measure(const RenderOptions& o, const RenderLines& lines, std::size_t first_line, int* width)
{
    for (std::size_t k = 0; k < lines.size(); k++) {
        int line_width = 0;
        for (std::size_t i = 0; lines[k][i]; i++) {
            line_width += lines[k][i] < 0x80 ? 8 : 16;
            i += lines[k][i] >= 0x80;
        }
        if (line_width > GFX_WIDTH && o.file)
            return report_fail("line %zu of %s is %d pixels wide; the frame holds %d", first_line + k + 1, o.file,
                               line_width, GFX_WIDTH);
        if (line_width > GFX_WIDTH)
            return report_fail("the text is %d pixels wide; the frame holds %d", line_width, GFX_WIDTH);
        *width = line_width > *width ? line_width : *width;
    }
    if (*width == 0)
        return report_fail("the text is empty: nothing to draw");
    return 0;
}

/* render_needs_ks_fonts:
 *  Whether a line holds a code of the symbol and hanja area.
 */
bool render_needs_ks_fonts(const RenderLines& lines)
{
    for (const std::vector<std::uint8_t>& line : lines)
        for (std::size_t i = 0; line[i]; i += line[i] >= 0x80 ? 2 : 1)
            if (line[i] >= 0x80 && johab_ks_row(static_cast<JohabCode>(line[i] << 8 | line[i + 1])))
                return true;
    return false;
}

/* render_fonts_load:
 *  Loads the two fonts of the folder once both are whole, and the fonts of
 *  the symbols and hanja when the text has any: 0, or 1 with the error
 *  printed.
 */
int render_fonts_load(const std::string& fonts, const RenderLines& lines)
{
    const std::string hfont = fonts + "/HFONT.FNT", efont = fonts + "/EFONT.FNT";
    if (!render_font_ok(hfont, HAN_HFONT_SIZE))
        return report_fail("font %s is missing or shorter than %u bytes", hfont.c_str(), HAN_HFONT_SIZE);
    if (!render_font_ok(efont, HAN_EFONT_SIZE))
        return report_fail("font %s is missing or shorter than %u bytes", efont.c_str(), HAN_EFONT_SIZE);
    han_load_fonts(hfont.c_str(), efont.c_str());
    if (render_needs_ks_fonts(lines))
        han_load_ks_fonts((fonts + "/HANJA.FNT").c_str(), (fonts + "/SYMBOL.FNT").c_str());
    return 0;
}

/* render_write:
 *  Draws the lines into a cleared frame buffer, one row of cells each, and
 *  writes the area they cover (width pixels wide), scaled, as an indexed
 *  PNG: 0, or 1 with the error printed.
 */
int render_write(const RenderOptions& o, const RenderLines& lines, int width)
{
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, static_cast<std::uint8_t>(o.background));
    for (std::size_t k = 0; k < lines.size(); k++)
        han_draw_string(0, static_cast<std::int16_t>(16 * k), lines[k].data(), static_cast<std::uint8_t>(o.colour),
                        o.flags, fb.data());

    const int w = width * static_cast<int>(o.scale), h = 16 * static_cast<int>(lines.size() * o.scale);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pixels[static_cast<std::size_t>(y) * w + x] = fb[y / o.scale * GFX_WIDTH + x / o.scale];
    std::uint8_t pal[768];
    render_palette(pal);
    std::string error;
    if (!png_write_indexed(o.out, pixels.data(), w, h, pal, &error))
        return report_fail("%s", error.c_str());
    return 0;
}

/* render_run:
 *  Reads the options, converts the text, draws it with the fonts and
 *  writes the covered area, scaled, as an indexed PNG.
 */
int render_run(int argc, char** argv)
{
    RenderOptions o;
    RenderLines lines;
    std::size_t first_line = 0;
    int width = 0;
    if (const int parsed = render_parse(argc, argv, &o))
        return parsed;
    if (render_text_lines(o, &lines, &first_line) != 0 || render_measure(o, lines, first_line, &width) != 0 ||
        render_fonts_load(o.fonts, lines) != 0)
        return 1;
    return render_write(o, lines, width);
}

void render_options(std::FILE* out)
{
    std::fprintf(out, "  --file FILE        a text file instead of TEXT, one row of cells a line\n"
                      "  --from CODE        the file's code: UTF-8, CP949 (UHC), EUC-KR or JOHAB (default: guessed)\n"
                      "  --page N           lines 30(N-1)+1 to 30N of a file of more than a page\n"
                      "  -o OUT.png         the picture to write: the area the text covers\n"
                      "  --colour N         the text's palette index (default 1; 0-15 the EGA colours,\n"
                      "                     16-231 a 6x6x6 cube, 232-255 greys)\n"
                      "  --background N     the background's palette index (default 15)\n"
                      "  --outline          a one-pixel outline in index 0 around the strokes\n"
                      "  --ramp             the text's index raised by 2 on every row of a cell\n"
                      "  --scale N          each pixel N by N (1 to %ld, default 1)\n"
                      "  --fonts FACE|DIR   a face built into the run folder's fonts/, or a folder of fonts\n",
                 HF_SCALE_MAX);
}

const HfCommandRegistrar render_command({"render", RENDER_USAGE,
                                         "draw UTF-8 text, or a text file in any of the codes (30 lines a page), with the\n"
                                         "built fonts and write it as PNG",
                                         render_run, render_options});

} // namespace
