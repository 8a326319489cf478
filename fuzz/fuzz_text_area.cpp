// fuzz_text_area.cpp - the text area's reading of a file (text_file_decode) on
// arbitrary bytes in each code, and its keys on what it read.
//
// Input: a byte of choices (bits 0-1: the code; bits 2-3: the layout; bit
// 4: CR LF for Enter; bits 5-7: the area's width, 8 + 9 * that), the number
// of keys n, then n keys of two bytes (make code, modifiers), then the
// file.  The file read and written back in its own code must be its very
// bytes.  After each key the cursor and the selection's other end stand at
// a character's start inside the text, and the rows from the top cover the
// text without a gap; after the keys, undo to the start must give back the
// text that was read, and redo to the end again the text of the last step.
#include <vector>

#include "fuzz_support.h"
#include "text/text.h"

using namespace fuzz;

namespace {

/* fuzz_text_units:
 *  the area's text.
 */
std::vector<TextUnit> fuzz_text_units(const TextArea& a)
{
    std::vector<TextUnit> units(text_area_length(&a));
    text_buffer_copy(&a.text, 0, units.size(), units.data());
    return units;
}

/* fuzz_text_rows:
 *  the rows from the start: each begins where the one before ended, and
 *  the last ends at the end of the places.
 */
void fuzz_text_rows(const TextArea& a)
{
    const std::size_t length = text_area_shown_length(&a);
    std::size_t start = 0;
    for (std::size_t rows = 0; rows <= 2 * length + 2; rows++) {
        const TextRow r = text_area_row(&a, start);
        fuzz_check(r.start == start, "a row does not begin where the one before ended");
        fuzz_check(r.cells <= a.cols, "a row holds more cells than the area's width");
        if (r.last) {
            fuzz_check(r.end == length, "the last row does not end at the end of the text");
            return;
        }
        fuzz_check(r.end > start, "a row that is not the last does not move on");
        start = r.end;
    }
    fuzz_fail("the rows never reach the end of the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto code = static_cast<HanCode>(data[0] & 3);
    const auto layout = static_cast<ImeLayoutId>((data[0] >> 2) & 3);
    const bool crlf = (data[0] & 0x10) != 0;
    const int cols = 8 + 9 * (data[0] >> 5);
    const std::size_t keys = data[1];
    if (size < 2 + 2 * keys)
        return 0;
    const std::uint8_t* key = data + 2;
    const std::uint8_t* file = key + 2 * keys;
    const std::size_t file_size = size - 2 - 2 * keys;

    /* The file, read and written back. */
    std::vector<TextUnit> units(file_size + 1);
    TextFileForm form{};
    units.resize(text_file_decode(file, file_size, code, units.data(), &form));
    fuzz_check(units.size() <= file_size, "more units than bytes");
    TextBuffer b;
    text_buffer_init(&b);
    fuzz_check(text_buffer_insert(&b, 0, units.data(), units.size()), "no room for the units");
    std::vector<std::uint8_t> out(text_file_encode_most(units.size()));
    std::size_t length = 0;
    TextEncodeFault fault{};
    fuzz_check(text_file_encode(&b, code, code, form.bom, out.data(), &length, &fault),
               "a text read in a code is refused in that code");
    fuzz_check(length == file_size && std::memcmp(out.data(), file, file_size) == 0,
               "a file read and written back is not its own bytes");
    text_buffer_free(&b);

    /* The keys. */
    ime_set_layout(layout < IME_LAYOUTS ? layout : IME_LAYOUT_2SET);
    TextArea a;
    text_area_init(&a, cols, 6, crlf);
    fuzz_check(text_area_set_text(&a, units.data(), units.size()), "no room for the text");
    for (std::size_t k = 0; k < keys; k++) {
        text_area_key(&a, static_cast<std::uint8_t>(key[2 * k] & 0x7F), key[2 * k + 1]);
        const std::size_t n = text_area_length(&a);
        fuzz_check(a.cursor <= n && text_buffer_is_boundary(&a.text, a.cursor), "the cursor inside a character");
        fuzz_check(a.anchor <= n && text_buffer_is_boundary(&a.text, a.anchor),
                   "the selection's end inside a character");
        text_area_scroll_to_cursor(&a);
        fuzz_check(a.top <= a.cursor, "the top below the cursor");
        fuzz_text_rows(a);
    }
    /* Each key makes one step at most, the syllable put in one more: redo
     * to the last step, undo to the first and redo to the last again. */
    text_area_commit(&a);
    for (std::size_t k = 0; k <= keys + 1; k++)
        text_area_redo(&a);
    const std::vector<TextUnit> latest = fuzz_text_units(a);
    for (std::size_t k = 0; k <= keys + 1; k++) {
        text_area_take_notice(&a);
        text_area_undo(&a);
    }
    fuzz_check(text_area_take_notice(&a) == TEXT_NOTICE_NOTHING_TO_UNDO, "more steps than keys");
    fuzz_check(fuzz_text_units(a) == units, "undo to the start is not the text read");
    fuzz_check(!text_area_modified(&a), "the text read is not as saved after undo to the start");
    for (std::size_t k = 0; k <= keys + 1; k++)
        text_area_redo(&a);
    fuzz_check(fuzz_text_units(a) == latest, "redo to the end is not the text of the last step");
    text_area_free(&a);
    text_clipboard_set(nullptr, 0);
    return 0;
}
