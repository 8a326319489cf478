// cmd_keyboard.cpp - `hanframe keyboard --layout NAME -o OUT.png`:
// a layout's key table drawn as a keyboard with the built fonts.
//
// Each key of the US keyboard's main block shows what it types in Hangul
// mode, Shift above and without Shift below, and its US character in a
// corner.  A jamo is drawn as the composer begins a syllable with it alone
// (an initial, a medial or a final in its own place, which the combination
// font shows where it goes in a syllable) and in the colour of its place;
// characters are drawn in white.  The picture is read straight from the
// tables the composer and the line editor use.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "png/png_io.h"
#include "report/report.h"
#include "tools/hanframe/commands.h"

namespace {

const char* const KEYBOARD_USAGE = "[--layout NAME] -o OUT.png [--scale N] [--fonts FACE|DIR]";

/* The picture's colours (palette indices). */
enum : std::uint8_t {
    KB_BACKGROUND = 0,
    KB_FACE,
    KB_EDGE,
    KB_INITIAL,
    KB_MEDIAL,
    KB_FINAL,
    KB_CHARACTER,
    KB_CAP,
    KB_TITLE,
    KB_COLOURS
};
const std::uint8_t kb_palette[KB_COLOURS][3] = {
    {28, 30, 38},    /* background */
    {62, 66, 78},    /* key face */
    {120, 126, 140}, /* key edge */
    {255, 140, 110}, /* initial */
    {130, 220, 130}, /* medial */
    {120, 175, 255}, /* final */
    {235, 235, 235}, /* character */
    {150, 150, 160}, /* the US character on the cap */
    {255, 255, 255}, /* title */
};

/* The rows of the main block: where each starts, in key widths, and its
 * make codes; Space below them. */
struct KbRow {
    int offset_eighths; /* from the left edge, in eighths of a key */
    std::vector<std::uint8_t> codes;
};
const KbRow kb_rows[] = {
    {0, {0x29, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D}},
    {12, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x2B}},
    {14, {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}},
    {18, {0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35}},
};
constexpr int KB_PITCH = 42, KB_KEY = 40, KB_LEFT = 8, KB_TOP = 40;

/* What a key shows in one Shift state: a mixed string and its colour. */
struct KbLabel {
    std::uint8_t text[3] = {};
    std::uint8_t colour = KB_CHARACTER;
};

/* kb_jamo_label:
 *  A jamo alone in its place, as the composer begins a syllable with it.
 */
KbLabel kb_jamo_label(JohabCode code, std::uint8_t field)
{
    KbLabel l;
    l.text[0] = static_cast<std::uint8_t>(code >> 8);
    l.text[1] = static_cast<std::uint8_t>(code & 0xFF);
    l.colour = field == IME_INITIAL ? KB_INITIAL : field == IME_MEDIAL ? KB_MEDIAL : KB_FINAL;
    return l;
}

/* kb_label:
 *  What key `code` types in Hangul mode in `layout`, Shift state `shift`.
 */
KbLabel kb_label(ImeLayoutId layout, std::uint8_t code, std::uint8_t shift)
{
    KbLabel l;
    if (const ImeJasoLayout* t = ime_jaso_layout(layout)) {
        const ImeJasoKey& k = t->keys[shift][code];
        if (k.field != IME_CHARACTER)
            return kb_jamo_label(ime_word(k.start), k.field);
        if (k.character >= 0x80) {
            l.text[0] = static_cast<std::uint8_t>(k.character >> 8);
            l.text[1] = static_cast<std::uint8_t>(k.character & 0xFF);
        } else {
            l.text[0] = static_cast<std::uint8_t>(k.character);
        }
        return l;
    }
    if (ime_letter_table[code]) {
        const JohabCode fill = johab_fill();
        const std::uint8_t initial = ime_jamo_table[shift][IME_INITIAL][code];
        const std::uint8_t medial = ime_jamo_table[shift][IME_MEDIAL][code];
        if (initial)
            return kb_jamo_label(johab_set_initial(fill, initial), IME_INITIAL);
        if (medial)
            return kb_jamo_label(johab_set_medial(fill, medial), IME_MEDIAL);
        return l; /* Shift gives this key nothing of its own */
    }
    l.text[0] = ime_scan_to_ascii(code, shift);
    return l;
}

/* kb_text:
 *  Draws UTF-8 text at (x, y); returns the column after it.
 */
int kb_text(int x, int y, const char* utf8, std::uint8_t colour, FrameBuffer fb)
{
    std::uint8_t mixed[256] = {};
    han_utf8_to_johab(utf8, mixed, sizeof mixed);
    han_draw_string(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), mixed, colour, 0, fb);
    return x + 8 * static_cast<int>(std::strlen(reinterpret_cast<char*>(mixed)));
}

/* kb_key:
 *  One key at (x, y), w pixels wide: face, edge, the Shift and plain
 *  labels, the US character.
 */
void kb_key(ImeLayoutId layout, std::uint8_t code, int x, int y, int w, FrameBuffer fb)
{
    auto s16 = [](int v) { return static_cast<std::int16_t>(v); };
    gfx_fill_box(s16(x), s16(y), s16(x + w - 1), s16(y + KB_KEY - 1), KB_FACE, fb);
    gfx_outline_box(s16(x), s16(y), s16(x + w - 1), s16(y + KB_KEY - 1), KB_EDGE, fb);
    const KbLabel shifted = kb_label(layout, code, 1), plain = kb_label(layout, code, 0);
    han_draw_string(s16(x + 4), s16(y + 3), shifted.text, shifted.colour, 0, fb);
    han_draw_string(s16(x + 4), s16(y + 21), plain.text, plain.colour, 0, fb);
    const std::uint8_t cap[2] = {ime_scan_to_ascii(code, 0), 0};
    if (cap[0] != ' ')
        han_draw_string(s16(x + w - 11), s16(y + 21), cap, KB_CAP, 0, fb);
}

/* kb_draw:
 *  The whole picture: title, the four rows and Space, the legend.  Returns
 *  its height.
 */
int kb_draw(ImeLayoutId layout, FrameBuffer fb)
{
    gfx_clear(KB_BACKGROUND, fb);
    /* A chorded layout says so: the keys of a syllable go down together. */
    const std::string title = std::string(ime_layout_korean_name(layout)) + " (" + ime_layout_name(layout) +
                              (ime_layout_has_chords(layout) ? ", chords: a syllable's keys together)" : ")");
    kb_text(KB_LEFT, 12, title.c_str(), KB_TITLE, fb);
    int y = KB_TOP;
    for (const KbRow& row : kb_rows) {
        int x = KB_LEFT + row.offset_eighths * KB_PITCH / 8;
        for (std::uint8_t code : row.codes) {
            kb_key(layout, code, x, y, KB_KEY, fb);
            x += KB_PITCH;
        }
        y += KB_PITCH;
    }
    kb_key(layout, 0x39, KB_LEFT + 4 * KB_PITCH, y, 6 * KB_PITCH - 2, fb);
    y += KB_PITCH + 8;
    int x = kb_text(KB_LEFT, y, "초성", KB_INITIAL, fb) + 16;
    x = kb_text(x, y, "중성", KB_MEDIAL, fb) + 16;
    x = kb_text(x, y, "종성", KB_FINAL, fb) + 16;
    x = kb_text(x, y, "문자", KB_CHARACTER, fb) + 24;
    kb_text(x, y, "위: Shift, 아래: 그냥 (Hangul mode)", KB_CAP, fb);
    return y + 24;
}

/* kb_has_symbols:
 *  Whether a key of the layout types a symbol of KS X 1001.
 */
bool kb_has_symbols(ImeLayoutId layout)
{
    if (const ImeJasoLayout* t = ime_jaso_layout(layout))
        for (const auto& shift : t->keys)
            for (const ImeJasoKey& k : shift)
                if (k.field == IME_CHARACTER && k.character >= 0x80)
                    return true;
    return false;
}

/* kb_fonts_load:
 *  Loads the folder's fonts (with a layout that types symbols, the fonts
 *  of KS X 1001 too, whose absence is a warning): 0, or 1 with the error
 *  printed.
 */
int kb_fonts_load(const std::string& folder, bool symbols)
{
    const std::string hfont = folder + "/HFONT.FNT", efont = folder + "/EFONT.FNT";
    for (const auto& [path, size] : {std::pair{hfont, HAN_HFONT_SIZE}, std::pair{efont, HAN_EFONT_SIZE}}) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || st.st_size < static_cast<off_t>(size))
            return report_fail("font %s is missing or shorter than %u bytes", path.c_str(), size);
    }
    han_load_fonts(hfont.c_str(), efont.c_str());
    if (symbols)
        han_load_ks_fonts((folder + "/HANJA.FNT").c_str(), (folder + "/SYMBOL.FNT").c_str());
    return han_fonts_status() == HAN_FONTS_LOADED ? 0 : 1;
}

int keyboard_run(int argc, char** argv)
{
    ImeLayoutId layout = IME_LAYOUT_2SET;
    std::string out, fonts = hf_run_dir();
    long scale = 1;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--layout" && has_value) {
            if (!ime_layout_from_name(argv[++i], &layout))
                return report_usage("--layout wants %s, not '%s'", ime_layout_names(), argv[i]);
        } else if (a == "-o" && has_value) {
            out = argv[++i];
        } else if (a == "--scale" && has_value) {
            if (!hf_scale_parse(argv[++i], &scale))
                return REPORT_USAGE_STATUS;
        } else if (a == "--fonts" && has_value) {
            if (!hf_font_folder(argv[++i], &fonts))
                return 1;
        } else {
            return report_usage("unexpected argument '%s' (usage: hanframe keyboard %s)", argv[i], KEYBOARD_USAGE);
        }
    }
    if (out.empty())
        return report_usage("no output file (usage: hanframe keyboard %s)", KEYBOARD_USAGE);
    if (kb_fonts_load(fonts, kb_has_symbols(layout)) != 0)
        return 1;

    std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    const int height = kb_draw(layout, fb.data());
    const int width = KB_LEFT + 12 * KB_PITCH / 8 + 13 * KB_PITCH + KB_LEFT - 2;
    const int w = width * static_cast<int>(scale), h = height * static_cast<int>(scale);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pixels[static_cast<std::size_t>(y) * w + x] = fb[(y / scale) * GFX_WIDTH + x / scale];
    std::uint8_t pal[768] = {};
    std::memcpy(pal, kb_palette, sizeof kb_palette);
    std::string error;
    if (!png_write_indexed(out, pixels.data(), w, h, pal, &error))
        return report_fail("%s", error.c_str());
    return 0;
}

void keyboard_options(std::FILE* out)
{
    std::fprintf(out, "  --layout NAME      2 (two-set, the default), the three-set 390, 3final, 3noshift\n"
                      "                     or 3on2, romaja or ahnmatae (libhangul's ids too)\n"
                      "  -o OUT.png         the picture to write\n"
                      "  --scale N          each pixel N by N (1 to %ld, default 1)\n"
                      "  --fonts FACE|DIR   a face built into the run folder's fonts/, or a folder of fonts\n",
                 HF_SCALE_MAX);
}

const HfCommandRegistrar keyboard_command({"keyboard", KEYBOARD_USAGE,
                                           "draw a Hangul layout's keys (two-set, the three-set ones, romaja,\n"
                                           "Ahnmatae) as a keyboard with the built fonts and write it as PNG",
                                           keyboard_run, keyboard_options});

} // namespace
