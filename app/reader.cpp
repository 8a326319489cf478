// reader.cpp - the reader program.
//
// The file is read whole and made a page's text by han_text_read (its code
// guessed or given, bad bytes and characters with no Johab form as marks,
// tabs made spaces and line ends '\n'); that text is broken into rows once
// by han_text_rows, and each page writes the rows it shows through the
// console, a row of cells each, with the status row under them.  The
// reading is all in hangul/text_page.h; this file draws and takes the
// keys and clicks.  Symbols and hanja are drawn from HANJA.FNT and
// SYMBOL.FNT, when they are there (without them, blank cells and one
// warning line).  Keys are taken from the keyboard's queue, in the order
// they were typed, so none pressed while a page is being drawn or
// presented is lost.  With a mouse, a click on the lower half of the page
// turns to the next page and on the upper half to the one before, and the
// wheel, where there is one, scrolls three rows a notch.
#include "app/reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "hangul/hangul.h"
#include "input/kbd.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "report/report.h"
#include "session/session.h"

namespace {

/* Make codes of the keys it answers (the cursor-pad keys share them with
 * their keypad twins). */
constexpr std::uint8_t APP_READER_ESCAPE = 0x01;
constexpr std::uint8_t APP_READER_SPACE = 0x39;
constexpr std::uint8_t APP_READER_HOME = 0x47;
constexpr std::uint8_t APP_READER_UP = 0x48;
constexpr std::uint8_t APP_READER_PAGE_UP = 0x49;
constexpr std::uint8_t APP_READER_END = 0x4F;
constexpr std::uint8_t APP_READER_DOWN = 0x50;
constexpr std::uint8_t APP_READER_PAGE_DOWN = 0x51;

/* Rows the wheel scrolls a notch. */
constexpr int APP_READER_WHEEL_ROWS = 3;

/* The four colours, red, green, blue. */
constexpr std::uint8_t APP_READER_COLOURS[4][3] = {
    {16, 24, 48},    /* paper: deep blue */
    {232, 232, 216}, /* ink: warm white */
    {176, 176, 160}, /* status bar */
    {16, 24, 48},    /* status ink */
};

/* The file, converted and laid out; all taken from the heap, one block
 * each, and given back when the reader ends. */
struct ReaderText {
    std::uint8_t* text;   /* mixed string, '\n' between lines */
    std::size_t length;
    HanTextRow* rows;
    std::size_t row_count;
    HanCode code;
    std::size_t marked;   /* characters shown as the mark */
};

/* app_reader_fail:
 *  one line on standard error, under the running program's name; returns
 *  1.
 */
int app_reader_fail(const char* what, const char* path, const char* why)
{
    return report_fail("%s%s%s", what, path ? path : "", why ? why : "");
}

/* app_reader_load:
 *  the file's bytes, from the heap; nullptr when it cannot be read, with
 *  why in why (the system's reason).  It is read a block at a time to its
 *  end, not to the length a seek reports, which a folder or a device does
 *  not give truly.
 */
std::uint8_t* app_reader_load(const char* path, std::size_t* length, char* why, std::size_t why_size)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::snprintf(why, why_size, ": %s", std::strerror(errno));
        return nullptr;
    }
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0, room = 0;
    bool ok = true;
    for (;;) {
        if (size == room) {
            const std::size_t more = room ? 2 * room : 65536;
            std::uint8_t* grown = more > room ? static_cast<std::uint8_t*>(std::realloc(bytes, more)) : nullptr;
            if (!grown) {
                std::snprintf(why, why_size, ": too large for the memory");
                ok = false;
                break;
            }
            bytes = grown;
            room = more;
        }
        const std::size_t n = std::fread(bytes + size, 1, room - size, f);
        size += n;
        if (n == 0) {
            if (std::ferror(f)) {
                std::snprintf(why, why_size, ": %s", std::strerror(errno));
                ok = false;
            }
            break;
        }
    }
    std::fclose(f);
    if (!ok) {
        std::free(bytes);
        return nullptr;
    }
    *length = size;
    return bytes;
}

/* app_reader_open:
 *  reads the file and lays it out (hangul/text_page.h); 0, or 1 after one
 *  line when it cannot be read or is no text.
 */
int app_reader_open(const char* path, const HanCode* code, ReaderText* t)
{
    std::size_t size = 0;
    char why[96];
    std::uint8_t* bytes = app_reader_load(path, &size, why, sizeof why);
    if (!bytes)
        return app_reader_fail("cannot read ", path, why);
    const std::size_t room = han_text_room(bytes, size);
    t->text = static_cast<std::uint8_t*>(std::malloc(room));
    if (!t->text) {
        std::free(bytes);
        return app_reader_fail("no memory for ", path, "");
    }
    const HanTextRead r = han_text_read(bytes, size, code, 0, t->text, room);
    std::free(bytes);
    if (r.status != HAN_TEXT_OK) {
        std::free(t->text);
        return report_fail("%s is not a text file (byte %lu is 0)", path, static_cast<unsigned long>(r.fault.offset));
    }
    t->code = r.code;
    t->length = r.length;
    t->marked = r.marks;
    t->row_count = han_text_rows(t->text, t->length, APP_READER_CELLS, nullptr, 0);
    t->rows = static_cast<HanTextRow*>(std::malloc((t->row_count + 1) * sizeof(HanTextRow)));
    if (!t->rows) {
        std::free(t->text);
        return app_reader_fail("no memory for ", path, "");
    }
    han_text_rows(t->text, t->length, APP_READER_CELLS, t->rows, t->row_count);
    return 0;
}

/* app_reader_name:
 *  the last part of the path as a mixed string for the status row: UTF-8
 *  converted, anything else as ASCII with '?' for each other byte, cut to
 *  at most cells cells.
 */
void app_reader_name(const char* path, std::uint8_t* out, std::size_t out_size, int cells)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            name = p + 1;
    if (han_utf8_to_johab(name, out, out_size).status != HAN_CONV_OK) {
        std::size_t o = 0;
        for (const char* p = name; *p && o + 1 < out_size; p++)
            out[o++] = static_cast<unsigned char>(*p) < 0x80 ? static_cast<std::uint8_t>(*p) : '?';
        out[o] = 0;
    }
    int used = 0;
    for (std::size_t i = 0; out[i]; i++) {
        const int w = out[i] >= 0x80 ? 2 : 1;
        if (used + w > cells) {
            out[i] = 0;
            break;
        }
        used += w;
        i += w - 1;
    }
}

/* app_reader_draw:
 *  the page whose first row is top, and the status row: the rows written
 *  into the console's cells from the left edge, the rest of each line and
 *  the rows past the text cleared, in the page's colours; the status row
 *  in the bar's, the name from its second cell, the code and the page at
 *  its right.
 */
void app_reader_draw(const ReaderText& t, const std::uint8_t* name, std::size_t top)
{
    con_set_colours(APP_READER_INK, APP_READER_PAPER);
    std::uint8_t line[2 * APP_READER_CELLS + 1];
    for (int r = 0; r < APP_READER_ROWS; r++) {
        con_goto(0, r);
        if (top + r < t.row_count) {
            const HanTextRow& row = t.rows[top + r];
            std::memcpy(line, t.text + row.start, row.length);
            line[row.length] = 0;
            con_write(line);
        }
        con_clear_line_end(); /* nothing after a row of all 80 cells */
    }
    const std::size_t pages = t.row_count == 0 ? 1 : (t.row_count + APP_READER_ROWS - 1) / APP_READER_ROWS;
    char right[80];
    if (t.marked)
        std::snprintf(right, sizeof right, "%s  %lu shown as ?  page %lu/%lu", han_code_name(t.code),
                      static_cast<unsigned long>(t.marked), static_cast<unsigned long>(top / APP_READER_ROWS + 1),
                      static_cast<unsigned long>(pages));
    else
        std::snprintf(right, sizeof right, "%s  page %lu/%lu", han_code_name(t.code),
                      static_cast<unsigned long>(top / APP_READER_ROWS + 1), static_cast<unsigned long>(pages));
    const int status_row = APP_READER_STATUS_Y / CON_CELL_HEIGHT;
    con_set_colours(APP_READER_BAR_INK, APP_READER_BAR);
    con_goto(0, status_row);
    con_clear_line_end();
    con_goto(1, status_row);
    con_write(name);
    con_goto(CON_COLUMNS - 1 - static_cast<int>(std::strlen(right)), status_row);
    con_write(right);
}

/* app_reader_key:
 *  the next of the reader's keys typed, or 0 when none waits (other keys
 *  are passed over).
 */
std::uint8_t app_reader_key()
{
    KbdKey k;
    while (kbd_read_key(&k))
        if (k.code == APP_READER_ESCAPE || k.code == APP_READER_PAGE_DOWN || k.code == APP_READER_SPACE ||
            k.code == APP_READER_PAGE_UP || k.code == APP_READER_DOWN || k.code == APP_READER_UP ||
            k.code == APP_READER_HOME || k.code == APP_READER_END)
            return k.code;
    return 0;
}

/* app_reader_click:
 *  a click of the left button on the page since the last look, as the key
 *  it stands for: Page Down on the lower half, Page Up on the upper; 0
 *  for none, or one on the status row.
 */
std::uint8_t app_reader_click()
{
    std::int16_t x = 0, y = 0;
    if (mouse_presses(MOUSE_LEFT, &x, &y) == 0 || y >= APP_READER_STATUS_Y)
        return 0;
    return y >= APP_READER_STATUS_Y / 2 ? APP_READER_PAGE_DOWN : APP_READER_PAGE_UP;
}

} // namespace

int app_reader_run(const char* path, const char* from)
{
    HanCode code;
    if (from && !han_code_from_name(from, &code))
        return report_usage("--from wants UTF-8, CP949, EUC-KR or JOHAB, not '%s'", from);
    ReaderText t = {};
    if (app_reader_open(path, from ? &code : nullptr, &t) != 0)
        return 1;
    std::uint8_t name[2 * 48 + 1];
    app_reader_name(path, name, sizeof name, 40);

    std::uint8_t* fb = session_open();
    if (!fb) {
        std::free(t.rows);
        std::free(t.text);
        return 1; /* the start said why */
    }
    Palette pal = {};
    for (int k = 0; k < 4; k++)
        std::memcpy(pal + 3 * k, APP_READER_COLOURS[k], 3);
    pal_set(pal);
    mouse_show(); /* in the reader's colours: after its palette */
    han_load_ks_fonts("HANJA.FNT", "SYMBOL.FNT");
    kbd_clear();
    con_init(fb);

    const std::size_t pages = t.row_count == 0 ? 1 : (t.row_count + APP_READER_ROWS - 1) / APP_READER_ROWS;
    const std::size_t last_top = (pages - 1) * APP_READER_ROWS;
    std::size_t top = 0;
    for (bool redraw = true;;) {
        if (redraw) {
            app_reader_draw(t, name, top);
            gfx_present(fb);
        }
        std::uint8_t key = app_reader_key();
        if (!key)
            key = app_reader_click();
        const int notches = mouse_wheel();
        const std::size_t before = top;
        if (key == APP_READER_ESCAPE)
            break;
        if (key == APP_READER_PAGE_DOWN || key == APP_READER_SPACE)
            top = top + APP_READER_ROWS < last_top ? top + APP_READER_ROWS : last_top;
        else if (key == APP_READER_PAGE_UP)
            top = top > APP_READER_ROWS ? top - APP_READER_ROWS : 0;
        else if (key == APP_READER_DOWN)
            top = top < last_top ? top + 1 : last_top;
        else if (key == APP_READER_UP)
            top = top > 0 ? top - 1 : 0;
        else if (key == APP_READER_HOME)
            top = 0;
        else if (key == APP_READER_END)
            top = last_top;
        if (notches > 0)
            top = std::min(top + static_cast<std::size_t>(notches) * APP_READER_WHEEL_ROWS, last_top);
        else if (notches < 0)
            top -= std::min(top, static_cast<std::size_t>(-notches) * APP_READER_WHEEL_ROWS);
        redraw = top != before;
        /* A page that stays lets the pointer move over it. */
        if (!redraw && !mouse_refresh(fb) && !key && !notches)
            pc_release_time_slice();
    }

    con_init(nullptr);
    session_close(fb);
    std::free(t.rows);
    std::free(t.text);
    return 0;
}

namespace {

int app_reader_main(int argc, char** argv)
{
    const char* const usage = "usage: reader [--from CODE] FILE (a text file in UTF-8, CP949, EUC-KR or Johab)";
    /* reader FILE, or reader --from CODE FILE; a lone option is no file */
    const bool from = argc == 4 && !std::strcmp(argv[1], "--from");
    const char* file = from ? argv[3] : argc == 2 ? argv[1] : nullptr;
    if (!file || !std::strncmp(file, "--", 2))
        return report_usage("%s", usage);
    return app_reader_run(file, from ? argv[2] : nullptr);
}

} // namespace

const HfProgram app_reader_program = {"reader", app_reader_main, nullptr};
