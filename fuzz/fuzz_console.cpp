// fuzz_console.cpp - the console's write path on arbitrary bytes, in a
// window of arbitrary geometry (inside, across the screen's edges or off
// it), framed or not, with arbitrary cursor moves and scrolls between the
// writes.
//
// Input: the window's column and row (signed bytes), its columns and rows,
// the frame (its value mod 3), the place of a split in the text (two
// bytes), then the text: writes of mixed strings separated by 0 bytes;
// after each 0 the next byte is an action: cursor to (byte >> 4, byte &
// 15), a scroll by the byte as a signed number (mod 8), clear to the end
// of the line, or nothing.
// Promises checked:
//   - nothing outside the window's rectangle (cut to the screen) changes,
//     and nothing outside the frame buffer (guard zones);
//   - the text written in one call and the same text written in two calls,
//     split at a character, give the same frame;
//   - closing the window puts the frame buffer back exactly as it was.
#include <vector>

#include "console/console.h"
#include "fuzz_fonts.h"
#include "fuzz_support.h"
#include "hangul/hangul.h"

using namespace fuzz;

namespace {

/* One run of the input: the window opened, the writes and actions, and
 * (split > 0) the first write cut in two at a character boundary. */
ConStatus fuzz_console_run(const std::uint8_t* data, std::size_t size, std::size_t split, FuzzScreen* screen,
                           ConRect* where)
{
    const int col = static_cast<std::int8_t>(data[0]), row = static_cast<std::int8_t>(data[1]);
    const int cols = data[2], rows = data[3];
    const ConStyle style{15, 1, 14, static_cast<ConFrame>(data[4] % 3)};
    con_init(screen->fb());
    int id = 0;
    const ConStatus opened = con_window_open(col, row, cols, rows, style, nullptr, &id);
    if (opened != CON_OK && opened != CON_CLIPPED)
        return opened;
    /* The rectangle the window took, frame included. */
    const ConRect area = con_window_area();
    const bool framed = style.frame != CON_FRAME_NONE;
    *where = framed ? ConRect{area.col - 2, area.row - 1, area.cols + 4, area.rows + 2} : area;

    const std::uint8_t* p = data + 7;
    const std::uint8_t* end = data + size;
    bool first = true;
    while (p < end) {
        /* Each write in a heap block of its own, so a read past its end is
         * an AddressSanitizer report. */
        const std::uint8_t* stop = p;
        while (stop < end && *stop != 0)
            stop++;
        std::vector<std::uint8_t> text(p, stop);
        text.push_back(0);
        /* The first write cut at the character boundary at or before
         * `split`, as the console reads characters: a lead byte with a
         * second byte of 31h or more is two bytes. */
        std::size_t cut = 0;
        for (std::size_t i = 0; first && split > 0 && text[i] != 0;) {
            const std::size_t n = text[i] >= 0x80 && text[i + 1] >= 0x31 ? 2 : 1;
            if (i + n > split)
                break;
            i += n;
            cut = i;
        }
        if (cut > 0 && cut < text.size() - 1) {
            std::vector<std::uint8_t> head(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cut));
            head.push_back(0);
            std::vector<std::uint8_t> tail(text.begin() + static_cast<std::ptrdiff_t>(cut), text.end());
            con_write(head.data());
            con_write(tail.data());
        } else {
            con_write(text.data());
        }
        first = false;
        p = stop;
        if (p >= end)
            break;
        p++; /* the 0 */
        if (p >= end)
            break;
        const std::uint8_t action = *p++;
        switch (action % 4) {
        case 0:
            con_goto(action >> 4, action & 15);
            break;
        case 1:
            con_scroll(static_cast<std::int8_t>(action) % 8);
            break;
        case 2:
            con_clear_line_end();
            break;
        default:
            break;
        }
    }
    return opened;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_fill_fonts(0x2468ACE1u);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    static FuzzScreen whole, split;
    whole.reset();
    split.reset();
    ConRect where{};
    fuzz_console_run(data, size, 1 + (data[5] | data[6] << 8) % 64, &split, &where);
    /* The console left on `whole`, whose window is closed below. */
    const ConStatus opened = fuzz_console_run(data, size, 0, &whole, &where);

    const std::uint8_t* pattern = FuzzScreen::pattern();
    fuzz_check(std::memcmp(whole.block, split.block, sizeof whole.block) == 0,
               "one write and the same text in two writes give different frames");
    fuzz_check(std::memcmp(whole.block, pattern, FUZZ_GUARD) == 0 &&
                   std::memcmp(whole.block + FUZZ_GUARD + GFX_FB_SIZE, pattern + FUZZ_GUARD + GFX_FB_SIZE,
                               FUZZ_GUARD) == 0,
               "written outside the frame buffer");
    const bool open = opened == CON_OK || opened == CON_CLIPPED;
    const int x0 = open ? where.col * CON_CELL_WIDTH : 0, x1 = open ? (where.col + where.cols) * CON_CELL_WIDTH : 0;
    const int y0 = open ? where.row * CON_CELL_HEIGHT : 0, y1 = open ? (where.row + where.rows) * CON_CELL_HEIGHT : 0;
    for (int y = 0; y < GFX_HEIGHT; y++) {
        const std::size_t line = FUZZ_GUARD + static_cast<std::size_t>(y) * GFX_WIDTH;
        const bool crossed = y >= y0 && y < y1;
        const int lo = crossed ? x0 : GFX_WIDTH, hi = crossed ? x1 : GFX_WIDTH;
        fuzz_check(std::memcmp(whole.block + line, pattern + line, static_cast<std::size_t>(lo)) == 0 &&
                       std::memcmp(whole.block + line + hi, pattern + line + hi,
                                   static_cast<std::size_t>(GFX_WIDTH - hi)) == 0,
                   "written outside the window");
    }
    if (opened == CON_OK || opened == CON_CLIPPED) {
        fuzz_check(con_window_close(1) == CON_OK, "the window does not close");
        fuzz_check(std::memcmp(whole.block, pattern, sizeof whole.block) == 0,
                   "closing the window does not put back what lay under it");
    }
    con_init(nullptr);
    return 0;
}
