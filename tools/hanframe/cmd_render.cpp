// cmd_render.cpp - `hanframe render TEXT -o OUT.png`: UTF-8 text drawn with
// the built fonts, written as a PNG of the area the text covers; a newline
// begins a line, a tab is spaces to the next stop of 8 cells.  With --file
// FILE the text is a file's, laid out as the reader lays it out: in the
// code --from names (UTF-8, CP949 or UHC, EUC-KR, JOHAB) or the one it is
// guessed to be, rows of 80 cells, a longer line going on in the next row,
// a bad byte or a character with no Johab form one '?' (counted in one
// warning line; --strict refuses the file instead).  A frame holds 30 rows:
// --page N draws rows 30(N-1)+1 to 30N of a longer file.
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
    "TEXT|--file FILE [--from CODE] [--strict] [--page N] -o OUT.png [--colour N] [--background N] [--outline]"
    " [--ramp]"
    " [--scale N] [--fonts FACE|DIR]";
/* The rows of 16 pixels a frame holds: a file is drawn a page of them at a
 * time. */
constexpr long RENDER_PAGE_LINES = GFX_HEIGHT / 16;
/* How wide a row of TEXT may grow before it is cut into two: wider than
 * any frame, so that each line is one row, measured whole. */
constexpr int RENDER_TEXT_CELLS = 30000;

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

/* The rows of text to draw, each a 0-terminated mixed string. */
typedef std::vector<std::vector<std::uint8_t>> RenderLines;

/* render_rows:
 *  The rows of a tidy text (hangul/text_page.h), cells cells wide at most,
 *  each a mixed string of its own.
 */
void render_rows(const std::uint8_t* text, std::size_t length, int cells, RenderLines* lines)
{
    std::vector<HanTextRow> rows(han_text_rows(text, length, cells, nullptr, 0));
    han_text_rows(text, length, cells, rows.data(), rows.size());
    for (const HanTextRow& row : rows) {
        std::vector<std::uint8_t> line(text + row.start, text + row.start + row.length);
        line.push_back(0);
        lines->push_back(line);
    }
}

/* render_file_lines:
 *  The rows of a file as the reader lays them out, 80 cells wide: its code
 *  guessed unless given, read forgivingly (a mark for each bad byte and
 *  character with no Johab form, counted in *warning, which the caller
 *  prints once the picture is written, so that a run that fails later says
 *  one line only) or, with strict, refused at its first fault.  False,
 *  with one error line printed, when the file cannot be read or is no text.
 */
bool render_file_lines(const char* path, const char* from_name, bool strict, RenderLines* lines,
                       std::string* warning)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!files_read(path, &bytes, &error)) {
        report_fail("%s", error.c_str());
        return false;
    }
    HanCode code;
    if (from_name)
        han_code_from_name(from_name, &code); /* a name render_parse took */
    std::vector<std::uint8_t> text(han_text_room(bytes.data(), bytes.size()));
    const HanTextRead r = han_text_read(bytes.data(), bytes.size(), from_name ? &code : nullptr,
                                        strict ? HAN_TEXT_STRICT : 0, text.data(), text.size());
    char why[160];
    if (r.status == HAN_TEXT_NOT_TEXT) {
        report_fail("%s is not a text file (byte %zu is 0)", path, r.fault.offset);
        return false;
    }
    han_conv_describe(r.fault, why, sizeof why);
    if (r.status != HAN_TEXT_OK) {
        report_fail("%s (read as %s): %s", path, han_code_name(r.code), why);
        return false;
    }
    if (r.marks) {
        char line[400];
        std::snprintf(line, sizeof line, "%s (read as %s): %zu shown as %c, the first: %s", path,
                      han_code_name(r.code), r.marks, HAN_CONV_MARK_CHAR, why);
        *warning = line;
    }
    render_rows(text.data(), r.length, GFX_WIDTH / 8, lines);
    return true;
}


/* The command line of one run. */
struct RenderOptions {
    const char* text = nullptr; /* TEXT, or */
    const char* file = nullptr; /* --file FILE */
    const char* from = nullptr; /* --from CODE */
    bool strict = false;        /* --strict */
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
        } else if (a == "--strict") {
            o->strict = true;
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
    if ((!o->text) == (!o->file) || o->out.empty() || ((o->from || o->strict || o->page) && !o->file))
        return report_usage("usage: hanframe render %s", RENDER_USAGE);
    HanCode code;
    if (o->from && !han_code_from_name(o->from, &code))
        return report_usage("unknown code '%s' (UTF-8, CP949, EUC-KR or JOHAB)", o->from);
    return 0;
}

/* render_file_page:
 *  The file's rows, or with --page the page's; a file of more than a page
 *  needs --page: 0 (with what was marked in *warning), or 1 with the error
 *  printed.
 */
int render_file_page(const RenderOptions& o, RenderLines* lines, std::string* warning)
{
    if (!render_file_lines(o.file, o.from, o.strict, lines, warning))
        return 1;
    const long pages = (static_cast<long>(lines->size()) + RENDER_PAGE_LINES - 1) / RENDER_PAGE_LINES;
    if (!o.page && pages > 1)
        return report_fail("%s takes %zu rows of %d cells, more than the %ld a frame holds: draw it a page at a "
                           "time, --page 1 to --page %ld",
                           o.file, lines->size(), GFX_WIDTH / 8, RENDER_PAGE_LINES, pages);
    if (o.page > (pages ? pages : 1))
        return report_fail("%s has %ld page(s) of %ld rows: there is no page %ld", o.file, pages ? pages : 1,
                           RENDER_PAGE_LINES, o.page);
    if (o.page) {
        const std::size_t first = static_cast<std::size_t>((o.page - 1) * RENDER_PAGE_LINES);
        const std::size_t last = std::min(lines->size(), first + RENDER_PAGE_LINES);
        *lines = RenderLines(lines->begin() + static_cast<std::ptrdiff_t>(first),
                             lines->begin() + static_cast<std::ptrdiff_t>(last));
    }
    return 0;
}

/* render_text_lines:
 *  The rows to draw: the file's (or its page's), or those of TEXT from
 *  UTF-8, a newline ending one and a tab spaces to the next stop of 8
 *  cells: 0 (with a file's marks in *warning), or 1 with the error printed.
 */
int render_text_lines(const RenderOptions& o, RenderLines* lines, std::string* warning)
{
    if (o.file)
        return render_file_page(o, lines, warning);
    std::vector<std::uint8_t> mixed(std::strlen(o.text) + 1);
    const HanConvResult conv = han_utf8_to_johab(o.text, mixed.data(), mixed.size());
    if (conv.status != HAN_CONV_OK) {
        char why[128];
        han_conv_describe(conv, why, sizeof why);
        return report_fail("%s", why);
    }
    std::vector<std::uint8_t> text(conv.length + (HAN_TEXT_TAB - 1) * conv.length + 1);
    const std::size_t length = han_text_tidy(mixed.data(), conv.length, text.data(), text.size());
    /* Rows as wide as the text makes them: render_measure refuses one
     * wider than the frame. */
    render_rows(text.data(), length, RENDER_TEXT_CELLS, lines);
    if (static_cast<long>(lines->size()) > RENDER_PAGE_LINES)
        return report_fail("the text has %zu lines; the frame holds %ld", lines->size(), RENDER_PAGE_LINES);
    return 0;
}

/* render_measure:
 *  The width of the widest row in pixels, in *width, once every row is
 *  known to fit the frame (a file's rows always do) and one has something
 *  to draw: 0, or 1 with the error printed.
 */
int render_measure(const RenderLines& lines, int* width)
{
    for (const std::vector<std::uint8_t>& line : lines) {
        int line_width = 0;
        for (std::size_t i = 0; line[i]; i++) {
            line_width += line[i] < 0x80 ? 8 : 16;
            i += line[i] >= 0x80;
        }
        if (line_width > GFX_WIDTH)
            return report_fail("the text is %d pixels wide; the frame holds %d%s", line_width, GFX_WIDTH,
                               lines.size() > 1 ? " (break the line with a newline)" : "");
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
 *  writes the covered area, scaled, as an indexed PNG; then says what of a
 *  file was shown as marks, in one warning line.
 */
int render_run(int argc, char** argv)
{
    RenderOptions o;
    RenderLines lines;
    std::string warning;
    int width = 0;
    if (const int parsed = render_parse(argc, argv, &o))
        return parsed;
    if (render_text_lines(o, &lines, &warning) != 0 || render_measure(lines, &width) != 0 ||
        render_fonts_load(o.fonts, lines) != 0 || render_write(o, lines, width) != 0)
        return 1;
    if (!warning.empty())
        report_warn("%s", warning.c_str());
    return 0;
}

void render_options(std::FILE* out)
{
    std::fprintf(out, "  --file FILE        a text file instead of TEXT, one row of cells a line\n"
                      "  --from CODE        the file's code: UTF-8, CP949 (UHC), EUC-KR or JOHAB (default: guessed)\n"
                      "  --strict           refuse a file at its first bad byte or character cut short\n"
                      "                     (by default each is one ?, counted in one warning line)\n"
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
