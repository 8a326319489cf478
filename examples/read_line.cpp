// read_line.cpp - a prompt that reads a line of Hangul and English with the
// line editor and shows it back.
//
// Type English; Shift+Space switches to Hangul on the two-set layout and
// back, Backspace takes back the last jamo, the right arrow ends a
// syllable, Enter ends the line.  Headless, a key script does the typing
// (--hangul types Korean text as its keys):
//     ./read_line --dir PREFIX/share/hanframe --hangul '안녕 Hi' --keys '{Enter}{Enter}'
#include <cstdint>

#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "input/kbd.h"
#include "platform/program.h"
#include "session/session.h"

namespace {

constexpr std::uint8_t BACKGROUND = 0, FIELD = 1, INK = 15;

constexpr auto PROMPT = han_johab_text("이름을 쓰고 Enter를 누르세요:");
constexpr auto ECHO = han_johab_text("입력한 글:");
constexpr auto BYE = han_johab_text("아무 키나 누르면 끝납니다.");

// The editor keeps the text in the caller's buffer, a mixed string that is
// edited in place.  It takes at most LINE_CELLS cells and needs 3 bytes of room
// beyond them.
constexpr std::uint8_t LINE_CELLS = 40;
std::uint8_t line[LINE_CELLS + 3];

void read_line_palette()
{
    Palette pal = {};
    const std::uint8_t field[3] = {32, 40, 72};
    for (int c = 0; c < 3; c++) {
        pal[FIELD * 3 + c] = field[c];
        pal[INK * 3 + c] = 255;
    }
    pal_set(pal);
}

int read_line_run(int, char**)
{
    // The mode, a frame buffer, the fonts and the keyboard handler, whose
    // tables the editor reads; without them it has said why.
    std::uint8_t* fb = session_open();
    if (!fb)
        return 1;
    read_line_palette();

    gfx_clear(BACKGROUND, fb);
    gfx_fill_box(16, 56, 16 + 8 * LINE_CELLS + 15, 79, FIELD, fb);
    han_draw_string(16, 32, PROMPT, INK, 0, fb);

    // The edit loop: each pass draws the field and the cursor, presents the
    // whole frame buffer and acts on at most one key, until Enter.  What was
    // under the field is kept and put back on every pass.
    line[0] = 0;
    ime_edit_line(20, 60, line, INK, LINE_CELLS, 0, fb);

    han_draw_string(16, 112, ECHO, INK, 0, fb);
    han_draw_string(16, 136, line, INK, 0, fb);
    han_draw_string(16, 184, BYE, INK, 0, fb);
    gfx_present(fb);

    kbd_wait_key();
    session_close(fb);
    return 0;
}

// The line is the program's result: the runner prints it in UTF-8.
const std::uint8_t* read_line_result()
{
    return line;
}

const HfProgram read_line_program = {"read_line", read_line_run, read_line_result};

} // namespace

int main(int argc, char** argv) { return hf_main(argc, argv, read_line_program); }
