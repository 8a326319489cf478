// reader.cpp - the reader program.
//
// The file is read whole, its code guessed and converted with marks into a
// mixed string, tabs made spaces and line ends made '\n'; that text is
// broken into rows once, and each page writes the rows it shows through
// the console, a row of cells each, with the status row under them.
// Symbols and hanja are drawn from HANJA.FNT and SYMBOL.FNT, when they are
// there (without them, blank cells and one warning line).  Keys are taken
// from the keyboard's queue, in the order they were typed, so none pressed
// while a page is being drawn or presented is lost.
#include "app/reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "hangul/hangul.h"
#include "input/kbd.h"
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
    ReaderRow* rows;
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
 *  the file's bytes, from the heap; nullptr when it cannot be read.
 */
std::uint8_t* app_reader_load(const char* path, std::size_t* length)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return nullptr;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::uint8_t* bytes = nullptr;
    if (size >= 0 && std::fseek(f, 0, SEEK_SET) == 0)
        bytes = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size) + 1));
    if (bytes && std::fread(bytes, 1, static_cast<std::size_t>(size), f) != static_cast<std::size_t>(size)) {
        std::free(bytes);
        bytes = nullptr;
    }
    std::fclose(f);
    *length = bytes ? static_cast<std::size_t>(size) : 0;
    return bytes;
}

/* app_reader_tidy:
 *  mixed text as the page shows it, from the heap: CR before LF dropped, a
 *  lone CR ends a line too, tabs spaces to the next stop of 8 cells, a 0
 *  byte a space.
 */
std::uint8_t* app_reader_tidy(const std::uint8_t* mixed, std::size_t length, std::size_t* out_length)
{
    std::size_t tabs = 0;
    for (std::size_t i = 0; i < length; i++)
        tabs += mixed[i] == '\t';
    std::uint8_t* out = static_cast<std::uint8_t*>(std::malloc(length + 7 * tabs + 1));
    if (!out)
        return nullptr;
    std::size_t o = 0, cells = 0;
    for (std::size_t i = 0; i < length; i++) {
        const std::uint8_t b = mixed[i];
        if (b == '\r' && i + 1 < length && mixed[i + 1] == '\n')
            continue;
        if (b == '\n' || b == '\r') {
            out[o++] = '\n';
            cells = 0;
        } else if (b == '\t') {
            do
                out[o++] = ' ';
            while (++cells % 8);
        } else if (b >= 0x80 && i + 1 < length) {
            out[o++] = b;
            out[o++] = mixed[++i];
            cells += 2;
        } else {
            out[o++] = b ? b : ' ';
            cells++;
        }
    }
    out[o] = 0;
    *out_length = o;
    return out;
}

/* app_reader_open:
 *  reads, converts and lays out the file; 0, or 1 after one line.
 */
int app_reader_open(const char* path, ReaderText* t)
{
    std::size_t size = 0;
    std::uint8_t* bytes = app_reader_load(path, &size);
    if (!bytes)
        return app_reader_fail("cannot read ", path, "");
    t->code = han_code_guess(bytes, size);
    std::uint8_t* mixed = static_cast<std::uint8_t*>(std::malloc(size + 1));
    if (!mixed) {
        std::free(bytes);
        return app_reader_fail("no memory for ", path, "");
    }
    const HanConvResult r = han_code_to_johab(t->code, bytes, size, mixed, size + 1, HAN_CONV_FLAG_MARK);
    std::free(bytes);
    if (r.status != HAN_CONV_OK) {
        char why[160];
        han_conv_describe(r, why, sizeof why);
        report_warn("%s (read as %s): %s", path, han_code_name(t->code), why);
        std::free(mixed);
        return 1;
    }
    t->marked = r.marked;
    t->text = app_reader_tidy(mixed, r.length, &t->length);
    std::free(mixed);
    if (!t->text)
        return app_reader_fail("no memory for ", path, "");
    t->row_count = app_reader_layout(t->text, t->length, APP_READER_CELLS, nullptr, 0);
    t->rows = static_cast<ReaderRow*>(std::malloc((t->row_count + 1) * sizeof(ReaderRow)));
    if (!t->rows) {
        std::free(t->text);
        return app_reader_fail("no memory for ", path, "");
    }
    app_reader_layout(t->text, t->length, APP_READER_CELLS, t->rows, t->row_count);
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
            const ReaderRow& row = t.rows[top + r];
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

} // namespace

std::size_t app_reader_layout(const std::uint8_t* text, std::size_t length, int cells, ReaderRow* rows,
                              std::size_t max_rows)
{
    std::size_t count = 0, start = 0;
    int used = 0;
    auto end_row = [&](std::size_t end) {
        if (rows && count < max_rows)
            rows[count] = ReaderRow{static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(end - start)};
        count++;
    };
    std::size_t i = 0;
    while (i < length) {
        if (text[i] == '\n') {
            end_row(i);
            start = ++i;
            used = 0;
            continue;
        }
        const int w = text[i] >= 0x80 && i + 1 < length ? 2 : 1;
        if (used + w > cells) {
            end_row(i);
            start = i;
            used = 0;
        }
        used += w;
        i += w;
    }
    if (start < length)
        end_row(length);
    return count;
}

int app_reader_run(const char* path)
{
    ReaderText t = {};
    if (app_reader_open(path, &t) != 0)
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
        const std::uint8_t key = app_reader_key();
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
        redraw = top != before;
        if (!key)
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
    if (argc != 2)
        return report_usage("usage: reader FILE (a text file in UTF-8, CP949, EUC-KR or Johab)");
    return app_reader_run(argv[1]);
}

} // namespace

const HfProgram app_reader_program = {"reader", app_reader_main, nullptr};
