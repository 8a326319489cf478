// edit.cpp - the editor program.
//
// One text area fills the console's screen above the status row; the
// prompts (find, save as) are a one-row text area of their own in the
// status row, so Korean is typed there as in the text.  Each pass of the
// loop writes what changed into the console's cells (the view keeps what
// each row showed), and then waits for the next key of the type-ahead
// queue with the frame shown and the cursor blinking: keys typed while a
// frame is drawn wait in the queue, in order.
#include "app/edit.h"

#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "hangul/hangul.h"
#include "hangul/hanja_dic.h"
#include "input/kbd.h"
#include "input/mouse.h"
#include "report/report.h"
#include "session/session.h"
#include "text/text.h"

/* The area's names for the keys and modifiers are the driver's. */
static_assert(TEXT_KEY_ESCAPE == KBD_ESCAPE && TEXT_KEY_ENTER == KBD_ENTER && TEXT_KEY_UP == KBD_UP &&
                  TEXT_KEY_DOWN == KBD_DOWN_ARROW && TEXT_KEY_BACKSPACE == KBD_BACKSPACE &&
                  TEXT_KEY_TAB == KBD_TAB && TEXT_KEY_HOME == KBD_HOME && TEXT_KEY_END == KBD_END &&
                  TEXT_KEY_DELETE == KBD_DELETE && TEXT_KEY_LEFT == KBD_LEFT && TEXT_KEY_RIGHT == KBD_RIGHT &&
                  TEXT_KEY_PAGE_UP == KBD_PAGE_UP && TEXT_KEY_PAGE_DOWN == KBD_PAGE_DOWN,
              "text.h names the driver's make codes");
static_assert(TEXT_MOD_SHIFT == KBD_MOD_SHIFT && TEXT_MOD_CTRL == KBD_MOD_CTRL && TEXT_MOD_ALT == KBD_MOD_ALT,
              "text.h names the queue's modifiers");

namespace {

/* The keys of the program itself, by make code. */
constexpr std::uint8_t APP_EDITOR_KEY_S = 0x1F;   /* Ctrl+S: save */
constexpr std::uint8_t APP_EDITOR_KEY_F = 0x21;   /* Ctrl+F: find */
constexpr std::uint8_t APP_EDITOR_KEY_Q = 0x10;   /* Ctrl+Q: leave */
constexpr std::uint8_t APP_EDITOR_KEY_Y = 0x15;   /* yes */
constexpr std::uint8_t APP_EDITOR_KEY_N = 0x31;   /* no */
constexpr std::uint8_t APP_EDITOR_KEY_F3 = 0x3D;  /* find again */
constexpr std::uint8_t APP_EDITOR_KEY_F9 = 0x43;  /* the Hanja key */
constexpr std::uint8_t APP_EDITOR_KEY_F12 = 0x58; /* save as */

/* The palette entries it draws in, and their colours. */
enum : std::uint8_t {
    APP_EDITOR_PAPER = 0,
    APP_EDITOR_INK,
    APP_EDITOR_SELECT_PAPER,
    APP_EDITOR_SELECT_INK,
    APP_EDITOR_MARK_PAPER,
    APP_EDITOR_MARK_INK,
    APP_EDITOR_BAR,
    APP_EDITOR_BAR_INK,
    APP_EDITOR_BAR_NOTE,
    APP_EDITOR_FIELD,
    APP_EDITOR_COLOURS
};
constexpr std::uint8_t APP_EDITOR_RGB[APP_EDITOR_COLOURS][3] = {
    {16, 24, 48},    /* paper: deep blue */
    {232, 232, 216}, /* ink: warm white */
    {88, 120, 176},  /* the selection */
    {255, 255, 255},
    {192, 56, 56},   /* marks: kept bytes, control characters */
    {255, 255, 255},
    {176, 176, 160}, /* the status row */
    {16, 24, 48},
    {128, 16, 16},   /* what the status row has to say */
    {232, 232, 216}, /* a prompt's field */
};

/* The codes Save As offers, in the order Up and Down go through them. */
constexpr HanCode APP_EDITOR_CODES[] = {HAN_CODE_UTF8, HAN_CODE_CP949, HAN_CODE_EUCKR, HAN_CODE_JOHAB};

/* What the status row asks for. */
enum AppEditorPrompt : std::uint8_t {
    APP_EDITOR_NO_PROMPT = 0,
    APP_EDITOR_FIND,
    APP_EDITOR_SAVE_AS,
    APP_EDITOR_QUIT,
};

/* The status row, and the prompts' field in it: where it begins, how
 * wide. */
constexpr int APP_EDITOR_STATUS_ROW = APP_EDITOR_STATUS_Y / 16;
constexpr int APP_EDITOR_FIELD_COL = 10;
constexpr int APP_EDITOR_FIELD_COLS = 36;

/* The most bytes of a path. */
constexpr std::size_t APP_EDITOR_PATH_MOST = 260;

/* The editor's state, one for the program's run. */
struct AppEditor {
    TextArea area;
    TextView view;
    TextFileForm form;
    char path[APP_EDITOR_PATH_MOST];
    /* What the status row has to say until the next key: UTF-8, or a mixed
     * string when note_mixed (a character named as itself). */
    char note[240];
    bool note_mixed;
    AppEditorPrompt prompt;
    TextArea field;
    TextView field_view;
    HanCode save_code;
    /* The status row as last drawn, so that it is drawn only when it
     * changes. */
    std::uint8_t drawn_left[2 * APP_EDITOR_COLS + 1];
    std::uint8_t drawn_right[2 * APP_EDITOR_COLS + 1];
    bool status_valid;
    bool leave;
};

AppEditor app_editor;

/* app_editor_cut:
 *  a mixed string cut to at most `cells` cells, never inside a two-byte
 *  code.
 */
void app_editor_cut(std::uint8_t* text, int cells)
{
    int used = 0;
    for (std::size_t i = 0; text[i]; i += text[i] >= 0x80 ? 2 : 1) {
        const int w = text[i] >= 0x80 ? 2 : 1;
        if (used + w > cells || (w == 2 && text[i + 1] == 0)) {
            text[i] = 0;
            break;
        }
        used += w;
    }
}

/* app_editor_mixed:
 *  a UTF-8 or ASCII string (a path) as a mixed string of at most `cells`
 *  cells for the status row: what has no Johab form as '?'.
 */
void app_editor_mixed(const char* utf8, std::uint8_t* out, std::size_t out_size, int cells)
{
    if (han_utf8_to_johab(utf8, out, out_size).status != HAN_CONV_OK) {
        std::size_t o = 0;
        for (const char* p = utf8; *p && o + 1 < out_size; p++)
            out[o++] = static_cast<unsigned char>(*p) < 0x80 ? static_cast<std::uint8_t>(*p) : '?';
        out[o] = 0;
    }
    app_editor_cut(out, cells);
}

/* app_editor_note:
 *  what the status row says until the next key: UTF-8, or a mixed string.
 */
void app_editor_note(AppEditor* e, const char* line, bool mixed)
{
    std::snprintf(e->note, sizeof e->note, "%s", line);
    e->note_mixed = mixed;
}

/* app_editor_name:
 *  the last part of the file's path.
 */
const char* app_editor_name(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            name = p + 1;
    return name;
}

/* app_editor_layout_label:
 *  the current layout as the status row names it.
 */
const char* app_editor_layout_label()
{
    switch (ime_current_layout()) {
    case IME_LAYOUT_390: return "390";
    case IME_LAYOUT_3FINAL: return "3final";
    default: return "2-set";
    }
}

/* app_editor_notice:
 *  what the area had to tell, as the status row says it.
 */
void app_editor_notice(AppEditor* e, TextNotice notice)
{
    static const char* const lines[] = {
        nullptr,
        "no memory for that: nothing changed",
        "done, but without the memory to undo it: the undo history is gone",
        "nothing to undo",
        "nothing to redo",
        "copied",
        "the clipboard is empty",
        "not found",
        "found, from the top again",
    };
    if (notice != TEXT_NOTICE_NONE && notice < sizeof lines / sizeof lines[0])
        app_editor_note(e, lines[notice], false);
}

/* app_editor_draw_status:
 *  the status row, when what it shows changed: the name and the mark of
 *  changes (or what it has to say, or the prompt) on the left; the line
 *  and column, the code and line end, the layout and the mode on the
 *  right.
 */
bool app_editor_draw_status(AppEditor* e)
{
    TextArea* typing = e->prompt == APP_EDITOR_FIND || e->prompt == APP_EDITOR_SAVE_AS ? &e->field : &e->area;
    std::size_t line = 0, column = 0;
    text_area_where(&e->area, &line, &column);
    char right[96];
    if (e->prompt == APP_EDITOR_SAVE_AS)
        std::snprintf(right, sizeof right, "%s (Up/Down)  %s %s", han_code_name(e->save_code),
                      app_editor_layout_label(), typing->hangul ? "Hangul" : "English");
    else if (e->prompt == APP_EDITOR_FIND)
        std::snprintf(right, sizeof right, "%s %s", app_editor_layout_label(), typing->hangul ? "Hangul" : "English");
    else
        std::snprintf(right, sizeof right, "%lu:%lu  %s %s  %s %s", static_cast<unsigned long>(line),
                      static_cast<unsigned long>(column), han_code_name(e->form.code),
                      e->area.line_end_length == 2 ? "CRLF" : "LF", app_editor_layout_label(),
                      typing->hangul ? "Hangul" : "English");
    const int right_cells = static_cast<int>(std::strlen(right));
    std::uint8_t left[2 * APP_EDITOR_COLS + 1];
    const int room = APP_EDITOR_COLS - 3 - right_cells;
    if (e->prompt == APP_EDITOR_FIND)
        std::snprintf(reinterpret_cast<char*>(left), sizeof left, "Find:");
    else if (e->prompt == APP_EDITOR_SAVE_AS)
        std::snprintf(reinterpret_cast<char*>(left), sizeof left, "Save as:");
    else if (e->prompt == APP_EDITOR_QUIT)
        std::snprintf(reinterpret_cast<char*>(left), sizeof left, "Save the changes? Y yes, N no, Esc back");
    else if (e->note[0] && e->note_mixed) {
        /* Cut to the row first: the note may be longer than it. */
        std::uint8_t note[sizeof e->note];
        std::memcpy(note, e->note, sizeof note);
        app_editor_cut(note, room);
        std::memcpy(left, note, std::strlen(reinterpret_cast<char*>(note)) + 1);
    } else if (e->note[0])
        app_editor_mixed(e->note, left, sizeof left, room);
    else {
        char named[APP_EDITOR_PATH_MOST + 4];
        std::snprintf(named, sizeof named, "%s%s", app_editor_name(e->path),
                      text_area_modified(&e->area) ? " *" : "");
        app_editor_mixed(named, left, sizeof left, room);
    }
    if (e->status_valid && std::strcmp(reinterpret_cast<char*>(left), reinterpret_cast<char*>(e->drawn_left)) == 0 &&
        std::strcmp(right, reinterpret_cast<char*>(e->drawn_right)) == 0)
        return false;
    std::memcpy(e->drawn_left, left, sizeof left);
    std::snprintf(reinterpret_cast<char*>(e->drawn_right), sizeof e->drawn_right, "%s", right);
    e->status_valid = true;
    con_set_colours(APP_EDITOR_BAR_INK, APP_EDITOR_BAR);
    con_goto(0, APP_EDITOR_STATUS_ROW);
    con_clear_line_end();
    const bool note = e->prompt == APP_EDITOR_NO_PROMPT && e->note[0];
    con_set_colours(note ? APP_EDITOR_BAR_NOTE : APP_EDITOR_BAR_INK, APP_EDITOR_BAR);
    con_goto(1, APP_EDITOR_STATUS_ROW);
    con_write(left);
    con_set_colours(APP_EDITOR_BAR_INK, APP_EDITOR_BAR);
    con_goto(APP_EDITOR_COLS - 1 - right_cells, APP_EDITOR_STATUS_ROW);
    con_write(right);
    /* The field is written anew over the new row. */
    e->field_view.valid = false;
    return true;
}

/* app_editor_field_text:
 *  the prompt's text, the syllable being composed put in, as units;
 *  how many (at most `most`).
 */
int app_editor_field_text(AppEditor* e, TextUnit* out, int most)
{
    text_area_commit(&e->field);
    std::size_t n = text_area_length(&e->field);
    if (n > static_cast<std::size_t>(most))
        n = static_cast<std::size_t>(most);
    text_buffer_copy(&e->field.text, 0, n, out);
    return static_cast<int>(n);
}

/* app_editor_open_prompt:
 *  a prompt in the status row, its field holding `units`, in the mode the
 *  text is typed in.
 */
void app_editor_open_prompt(AppEditor* e, AppEditorPrompt prompt, const TextUnit* units, std::size_t n)
{
    e->prompt = prompt;
    e->note[0] = 0;
    text_area_commit(&e->area);
    text_area_free(&e->field);
    text_area_init(&e->field, APP_EDITOR_FIELD_COLS, 1, false);
    text_area_set_text(&e->field, units, n);
    text_area_set_cursor(&e->field, n, false);
    e->field.hangul = e->area.hangul;
    e->status_valid = false;
}

/* app_editor_close_prompt:
 *  back to the text, in the mode the prompt was left in.
 */
void app_editor_close_prompt(AppEditor* e)
{
    if (e->prompt == APP_EDITOR_FIND || e->prompt == APP_EDITOR_SAVE_AS)
        e->area.hangul = e->field.hangul;
    e->prompt = APP_EDITOR_NO_PROMPT;
    e->status_valid = false;
}

/* app_editor_save:
 *  the text written to path in code; true when it was, and the status row
 *  says how it went either way.
 */
bool app_editor_save(AppEditor* e, const char* path, HanCode code)
{
    char why[200];
    const TextWriteStatus s = text_file_write(&e->area, path, code, e->form, hf_file_replace, why, sizeof why);
    if (s != TEXT_WRITE_OK) {
        /* A character the code lacks is named as itself, a mixed string. */
        char line[sizeof e->note];
        std::snprintf(line, sizeof line, s == TEXT_WRITE_NO_FORM ? "%s, not saved" : "not saved: %s", why);
        app_editor_note(e, line, s == TEXT_WRITE_NO_FORM);
        return false;
    }
    if (path != e->path)
        std::snprintf(e->path, sizeof e->path, "%s", path);
    e->form.bom = e->form.bom && code == HAN_CODE_UTF8;
    e->form.code = code;
    char line[sizeof e->note];
    std::snprintf(line, sizeof line, "saved %s in %s", app_editor_name(e->path), han_code_name(code));
    app_editor_note(e, line, false);
    return true;
}

/* app_editor_save_as:
 *  Enter in the Save As prompt: the field's name, in the chosen code.
 */
void app_editor_save_as(AppEditor* e)
{
    TextUnit units[APP_EDITOR_PATH_MOST];
    const int n = app_editor_field_text(e, units, APP_EDITOR_PATH_MOST - 1);
    std::uint8_t mixed[2 * APP_EDITOR_PATH_MOST + 1];
    std::size_t m = 0;
    for (int i = 0; i < n; i++) {
        if (units[i] >= 0x8000)
            mixed[m++] = static_cast<std::uint8_t>(units[i] >> 8);
        mixed[m++] = static_cast<std::uint8_t>(units[i] & 0xFF);
    }
    mixed[m] = 0;
    char path[3 * APP_EDITOR_PATH_MOST + 1];
    const HanCode code = e->save_code;
    app_editor_close_prompt(e);
    if (n == 0 || han_johab_to_utf8(mixed, path, sizeof path).status != HAN_CONV_OK ||
        std::strlen(path) >= APP_EDITOR_PATH_MOST) {
        app_editor_note(e, "not saved: no file name", false);
        return;
    }
    app_editor_save(e, path, code);
}

/* app_editor_find:
 *  Enter in the Find prompt: the field's text found after the cursor.
 */
void app_editor_find(AppEditor* e)
{
    TextUnit pattern[TEXT_FIND_MOST];
    const int n = app_editor_field_text(e, pattern, TEXT_FIND_MOST);
    app_editor_close_prompt(e);
    if (n == 0)
        return;
    text_area_find(&e->area, pattern, n);
    app_editor_notice(e, text_area_take_notice(&e->area));
}

/* app_editor_prompt_key:
 *  a key while the status row asks.
 */
void app_editor_prompt_key(AppEditor* e, std::uint8_t code, std::uint8_t mods)
{
    if (e->prompt == APP_EDITOR_QUIT) {
        if (code == APP_EDITOR_KEY_Y && !(mods & TEXT_MOD_CTRL)) {
            app_editor_close_prompt(e);
            e->leave = app_editor_save(e, e->path, e->form.code);
        } else if (code == APP_EDITOR_KEY_N && !(mods & TEXT_MOD_CTRL)) {
            e->leave = true;
        } else if (code == TEXT_KEY_ESCAPE) {
            app_editor_close_prompt(e);
        }
        return;
    }
    if (code == TEXT_KEY_ESCAPE) {
        app_editor_close_prompt(e);
    } else if (code == TEXT_KEY_ENTER) {
        if (e->prompt == APP_EDITOR_FIND)
            app_editor_find(e);
        else
            app_editor_save_as(e);
    } else if (code == APP_EDITOR_KEY_F9) {
        text_view_hanja(&e->field_view, &e->field);
    } else if (e->prompt == APP_EDITOR_SAVE_AS && (code == TEXT_KEY_UP || code == TEXT_KEY_DOWN)) {
        const int count = static_cast<int>(sizeof APP_EDITOR_CODES / sizeof APP_EDITOR_CODES[0]);
        int i = 0;
        while (i < count && APP_EDITOR_CODES[i] != e->save_code)
            i++;
        i = (i + (code == TEXT_KEY_DOWN ? 1 : count - 1)) % count;
        e->save_code = APP_EDITOR_CODES[i];
    } else if (code != TEXT_KEY_TAB) {
        text_area_key(&e->field, code, mods);
    }
}

/* app_editor_key:
 *  a key of the text.
 */
void app_editor_key(AppEditor* e, std::uint8_t code, std::uint8_t mods)
{
    const bool ctrl = (mods & TEXT_MOD_CTRL) != 0;
    e->note[0] = 0;
    if (ctrl && code == APP_EDITOR_KEY_S) {
        app_editor_save(e, e->path, e->form.code);
    } else if (code == APP_EDITOR_KEY_F12) {
        TextUnit units[APP_EDITOR_PATH_MOST];
        std::uint8_t mixed[2 * APP_EDITOR_PATH_MOST + 1];
        app_editor_mixed(e->path, mixed, sizeof mixed, 2 * APP_EDITOR_PATH_MOST);
        std::size_t n = 0;
        for (std::size_t i = 0; mixed[i] && n < APP_EDITOR_PATH_MOST; i += mixed[i] >= 0x80 ? 2 : 1)
            units[n++] = mixed[i] >= 0x80 ? static_cast<TextUnit>(mixed[i] << 8 | mixed[i + 1]) : mixed[i];
        e->save_code = e->form.code;
        app_editor_open_prompt(e, APP_EDITOR_SAVE_AS, units, n);
    } else if ((ctrl && code == APP_EDITOR_KEY_F) || (code == APP_EDITOR_KEY_F3 && e->area.find_length == 0)) {
        app_editor_open_prompt(e, APP_EDITOR_FIND, e->area.find, static_cast<std::size_t>(e->area.find_length));
        text_area_select_all(&e->field);
    } else if (code == APP_EDITOR_KEY_F3) {
        text_area_find_again(&e->area);
        app_editor_notice(e, text_area_take_notice(&e->area));
    } else if (code == TEXT_KEY_ESCAPE || (ctrl && code == APP_EDITOR_KEY_Q)) {
        if (text_area_modified(&e->area))
            app_editor_open_prompt(e, APP_EDITOR_QUIT, nullptr, 0);
        else
            e->leave = true;
    } else if (code == APP_EDITOR_KEY_F9) {
        text_view_hanja(&e->view, &e->area);
    } else {
        text_area_key(&e->area, code, mods);
        app_editor_notice(e, text_area_take_notice(&e->area));
    }
}

/* app_editor_draw:
 *  what changed since the last frame, into the console's cells, and its
 *  cursor where the keys go.
 */
void app_editor_draw(AppEditor* e)
{
    text_view_draw(&e->view, &e->area);
    app_editor_draw_status(e);
    if (e->prompt == APP_EDITOR_FIND || e->prompt == APP_EDITOR_SAVE_AS) {
        text_view_draw(&e->field_view, &e->field);
        text_view_show_cursor(&e->field_view, &e->field);
    } else if (e->prompt == APP_EDITOR_QUIT) {
        con_show_cursor(false);
    } else {
        text_view_show_cursor(&e->view, &e->area);
    }
}

/* app_editor_drag:
 *  A press of the left button in the text at (x, y): the cursor goes to
 *  the character there, and while the button stays down the selection runs
 *  from it to the character under the pointer, the frame shown each pass;
 *  it ends where the button is let go.  A click is a drag that went
 *  nowhere: the cursor alone moves.
 */
void app_editor_drag(AppEditor* e, int x, int y, std::uint8_t* fb)
{
    text_area_set_cursor(&e->area, text_view_place_at(&e->view, &e->area, x, y), false);
    e->area.goal = -1;
    for (;;) {
        MouseState now{};
        mouse_read(&now);
        text_area_set_cursor(&e->area, text_view_place_at(&e->view, &e->area, now.x, now.y), true);
        if (!(now.buttons & MOUSE_LEFT_HELD))
            break;
        app_editor_draw(e);
        gfx_present(fb);
    }
    /* The release was seen here: none waits for the next look. */
    std::int16_t rx = 0, ry = 0;
    mouse_releases(MOUSE_LEFT, &rx, &ry);
}

/* app_editor_open:
 *  the file read into the area, or an empty text under its name; 0, or 1
 *  (after one line) when it is larger than memory allows.
 */
int app_editor_open(AppEditor* e, const char* path, int code, bool crlf)
{
    text_area_init(&e->area, APP_EDITOR_COLS, APP_EDITOR_ROWS, crlf);
    /* A new file, and one of ASCII alone (which every code reads alike),
     * are written in CP949, the code of the Korean text of the DOS years,
     * unless --from names another. */
    const HanCode plain = code >= 0 ? static_cast<HanCode>(code) : HAN_CODE_CP949;
    e->form = TextFileForm{plain, false, 0, 0, 0, true};
    std::snprintf(e->path, sizeof e->path, "%s", path);
    char why[200] = "";
    const TextReadStatus s = text_file_read(path, code, &e->area, &e->form, why, sizeof why);
    if (s == TEXT_READ_TOO_LARGE)
        return report_fail("%s", why);
    if (s == TEXT_READ_OK && e->form.ascii && !e->form.bom)
        e->form.code = plain;
    if (s != TEXT_READ_OK) {
        app_editor_note(e, why, false);
    } else if (e->form.kept) {
        char line[sizeof e->note];
        std::snprintf(line, sizeof line, "%lu characters %s has no code for, kept as they are and shown as ?",
                      static_cast<unsigned long>(e->form.kept), han_code_name(e->form.code));
        app_editor_note(e, line, false);
    }
    return 0;
}

/* app_editor_code_of:
 *  the code a name stands for, as iconv names them; -1 for none.
 */
int app_editor_code_of(const char* name)
{
    static const struct {
        const char* name;
        HanCode code;
    } names[] = {{"UTF-8", HAN_CODE_UTF8}, {"UTF8", HAN_CODE_UTF8},   {"CP949", HAN_CODE_CP949},
                 {"UHC", HAN_CODE_CP949},  {"EUC-KR", HAN_CODE_EUCKR}, {"EUCKR", HAN_CODE_EUCKR},
                 {"JOHAB", HAN_CODE_JOHAB}};
    for (const auto& n : names) {
        std::size_t i = 0;
        while (n.name[i] && name[i] && (name[i] & ~0x20) == (n.name[i] & ~0x20))
            i++;
        if (!n.name[i] && !name[i])
            return n.code;
    }
    return -1;
}

int app_editor_run(const char* path, int code, bool crlf)
{
    AppEditor* e = &app_editor;
    *e = AppEditor{};
    if (app_editor_open(e, path, code, crlf) != 0) {
        text_area_free(&e->area);
        return 1;
    }
    std::uint8_t* fb = session_open();
    if (!fb) {
        text_area_free(&e->area);
        return 1;
    }
    Palette pal = {};
    for (int k = 0; k < APP_EDITOR_COLOURS; k++)
        std::memcpy(pal + 3 * k, APP_EDITOR_RGB[k], 3);
    pal_set(pal);
    han_load_ks_fonts("HANJA.FNT", "SYMBOL.FNT");
    han_dic_open("HANJA.DIC");
    kbd_clear();

    con_init(fb);
    const TextViewColours colours = {APP_EDITOR_PAPER,      APP_EDITOR_INK,        APP_EDITOR_SELECT_PAPER,
                                     APP_EDITOR_SELECT_INK, APP_EDITOR_MARK_PAPER, APP_EDITOR_MARK_INK};
    text_view_init(&e->view, 0, 0, colours);
    TextViewColours field = colours;
    field.paper = APP_EDITOR_FIELD;
    field.ink = APP_EDITOR_PAPER;
    text_view_init(&e->field_view, APP_EDITOR_FIELD_COL, APP_EDITOR_STATUS_ROW, field);
    text_area_init(&e->field, APP_EDITOR_FIELD_COLS, 1, false);
    while (!e->leave) {
        app_editor_draw(e);
        /* The frame shown, the cursor blinking, until a key or a click
         * comes.  A click in the text puts the cursor at the character
         * there; one elsewhere, or while a prompt is open, is let go, so
         * that no click waits in the mouse driver for a list opened
         * later (the Hanja key's). */
        const ConInput in = con_read_input();
        if (in.click) {
            if (e->prompt == APP_EDITOR_NO_PROMPT && in.y < APP_EDITOR_STATUS_Y)
                app_editor_drag(e, in.x, in.y, fb);
            continue;
        }
        const KbdKey key = in.key;
        const auto mods = static_cast<std::uint8_t>(key.mods & (KBD_MOD_SHIFT | KBD_MOD_CTRL | KBD_MOD_ALT));
        if (e->prompt != APP_EDITOR_NO_PROMPT)
            app_editor_prompt_key(e, key.code, mods);
        else
            app_editor_key(e, key.code, mods);
    }
    con_init(nullptr);
    session_close(fb);
    text_area_free(&e->field);
    text_area_free(&e->area);
    return 0;
}

int app_editor_main(int argc, char** argv)
{
    const char* path = nullptr;
    int code = -1;
    bool crlf = true;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--from") == 0 && i + 1 < argc) {
            code = app_editor_code_of(argv[++i]);
            if (code < 0)
                return report_usage("--from takes UTF-8, CP949, EUC-KR or JOHAB, not %s", argv[i]);
        } else if (std::strcmp(argv[i], "--lf") == 0 || std::strcmp(argv[i], "--crlf") == 0) {
            crlf = argv[i][2] == 'c';
        } else if ((argv[i][0] == '-' && argv[i][1]) || path) {
            return report_usage("usage: edit [--from CODE] [--lf | --crlf] FILE");
        } else {
            path = argv[i];
        }
    }
    if (!path || std::strlen(path) >= APP_EDITOR_PATH_MOST)
        return report_usage("usage: edit [--from CODE] [--lf | --crlf] FILE");
    return app_editor_run(path, code, crlf);
}

} // namespace

const HfProgram app_editor_program = {"edit", app_editor_main, nullptr};
