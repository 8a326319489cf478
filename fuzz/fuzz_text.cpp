// fuzz_text.cpp - han_text_read and han_text_rows on arbitrary bytes: the
// reading of a text file that the reader and `hanframe render --file` do,
// with every conversion into a mixed string behind it.
//
// Input: a byte of choices (bits 0-2: the code, 0-3 one of the four, 4-7
// guessed; bit 3: strict; bits 4-7: the row width less 1, in cells), then
// the file.  The text is read into a heap block of exactly han_text_room's
// size, so a byte written past it is an AddressSanitizer report.  A file
// read must give a 0-terminated mixed string of whole codes that holds no
// line end but '\n' and no tab, whose rows cover it in order without
// splitting a code or passing their width (but for one code wider than a
// row); a file with a 0 byte in it must be no text; a strict reading must
// refuse exactly where the forgiving one marks first.
#include <memory>

#include "fuzz_support.h"
#include "hangul/hangul.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t choices = data[0];
    const std::uint8_t* in = data + 1;
    const std::size_t in_len = size - 1;
    const HanCode codes[4] = {HAN_CODE_UTF8, HAN_CODE_CP949, HAN_CODE_EUCKR, HAN_CODE_JOHAB};
    const HanCode* code = (choices & 7) < 4 ? &codes[choices & 7] : nullptr;
    const std::uint8_t flags = (choices & 8) ? HAN_TEXT_STRICT : 0;
    const int cells = (choices >> 4) + 1;

    const std::size_t room = han_text_room(in, in_len);
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[room]);
    const HanTextRead r = han_text_read(in, in_len, code, flags, out.get(), room);
    const bool has_nul = std::memchr(in, 0, in_len) != nullptr;
    fuzz_check(has_nul == (r.status == HAN_TEXT_NOT_TEXT), "a 0 byte and no text do not go together");
    if (r.status == HAN_TEXT_NOT_TEXT) {
        fuzz_check(r.fault.offset < in_len && in[r.fault.offset] == 0, "no text, but not at a 0 byte");
        return 0;
    }
    fuzz_check(r.status != HAN_TEXT_NO_ROOM, "han_text_room's room was not enough");
    if (r.status == HAN_TEXT_REFUSED) {
        fuzz_check(flags & HAN_TEXT_STRICT, "a forgiving reading refused a file");
        fuzz_check(r.fault.offset < in_len, "a refusal's place lies outside the file");
        /* The forgiving reading marks its first there. */
        const HanTextRead f = han_text_read(in, in_len, code, 0, out.get(), room);
        fuzz_check(f.status == HAN_TEXT_OK && f.marks > 0 && f.fault.offset == r.fault.offset &&
                       f.fault.status == r.fault.status,
                   "the strict refusal is not where the first mark is");
        return 0;
    }
    fuzz_check(r.status == HAN_TEXT_OK, "an unknown status");
    fuzz_check(r.length < room && out[r.length] == 0, "the text is not terminated after its length");
    if (r.marks)
        fuzz_check(r.fault.offset < in_len && r.fault.status != HAN_CONV_OK, "a mark without its place");
    const std::uint8_t* text = out.get();
    for (std::size_t i = 0; i < r.length; i++) {
        fuzz_check(text[i] != 0 && text[i] != '\r' && text[i] != '\t', "a 0, CR or tab in the page's text");
        if (text[i] >= 0x80) {
            fuzz_check(i + 1 < r.length, "a code cut at the end of the page's text");
            i++;
        }
    }
    char line[160];
    han_conv_describe(r.fault, line, sizeof line);

    const std::size_t n = han_text_rows(text, r.length, cells, nullptr, 0);
    std::unique_ptr<HanTextRow[]> rows(new HanTextRow[n + 1]);
    fuzz_check(han_text_rows(text, r.length, cells, rows.get(), n) == n, "the rows counted twice differ");
    std::size_t at = 0;
    for (std::size_t k = 0; k < n; k++) {
        const HanTextRow& row = rows[k];
        fuzz_check(row.start >= at && row.start + row.length <= r.length, "a row outside the text or out of order");
        for (std::size_t i = at; i < row.start; i++)
            fuzz_check(text[i] == '\n', "the rows skip more than a line end");
        int used = 0;
        for (std::size_t i = row.start; i < row.start + row.length; i++) {
            fuzz_check(text[i] != '\n', "a line end inside a row");
            used += text[i] >= 0x80 ? 2 : 1;
            i += text[i] >= 0x80;
            fuzz_check(i < row.start + row.length, "a row splits a code");
        }
        fuzz_check(used <= cells || row.length == 2, "a row wider than its cells");
        at = row.start + row.length;
    }
    return 0;
}
