// text_page.cpp - a text file read forgivingly, and broken into rows.
//
// The file is converted with marks into the tail of the caller's buffer
// and tidied from there to its start, so that one buffer serves both: the
// tidy text never overtakes what it has still to read (see han_text_read).
#include "hangul/text_page.h"

#include <cstring>

namespace {

/* The UTF-8 byte-order mark. */
constexpr std::uint8_t HAN_TEXT_BOM[3] = {0xEF, 0xBB, 0xBF};

} // namespace

std::size_t han_text_room(const std::uint8_t* in, std::size_t in_len)
{
    std::size_t tabs = 0;
    for (std::size_t i = 0; i < in_len; i++)
        tabs += in[i] == '\t';
    return in_len + (HAN_TEXT_TAB - 1) * tabs + 1;
}

/* han_text_tidy:
 *  Each step reads all the bytes it takes before it writes, so the text
 *  may be read from the same buffer, further on (han_text_read).
 */
std::size_t han_text_tidy(const std::uint8_t* mixed, std::size_t length, std::uint8_t* out, std::size_t out_size)
{
    std::size_t o = 0;
    int cells = 0;
    auto put = [&](std::uint8_t b) {
        if (o + 1 < out_size)
            out[o] = b;
        o++;
    };
    for (std::size_t i = 0; i < length; i++) {
        const std::uint8_t b = mixed[i];
        if (b == '\r' && i + 1 < length && mixed[i + 1] == '\n')
            continue;
        if (b == '\n' || b == '\r') {
            put('\n');
            cells = 0;
        } else if (b == '\t') {
            do
                put(' ');
            while (++cells % HAN_TEXT_TAB);
        } else if (b >= 0x80 && i + 1 < length && mixed[i + 1] != 0) {
            const std::uint8_t second = mixed[++i];
            put(b);
            put(second);
            cells += 2;
        } else if (b >= 0x80) {
            put(HAN_CONV_MARK_CHAR); /* a code cut short: a mark, never half a code */
            cells++;
        } else {
            put(b ? b : ' ');
            cells++;
        }
    }
    if (out_size > 0)
        out[o < out_size ? o : out_size - 1] = 0;
    return o;
}

/* han_text_read:
 *  The text is converted into the last bytes of out and tidied from there
 *  into its first.  The converted text takes at most in_len + 1 bytes and
 *  starts at least 7 bytes a tab from out's start (out_size being at least
 *  han_text_room); each of its bytes becomes at most one byte, a tab at
 *  most 8, so the tidy text written before a byte never reaches that byte.
 */
HanTextRead han_text_read(const std::uint8_t* in, std::size_t in_len, const HanCode* code, std::uint8_t flags,
                          std::uint8_t* out, std::size_t out_size)
{
    HanTextRead r = {HAN_TEXT_OK, HAN_CODE_UTF8, false, 0, 0, HanConvResult{HAN_CONV_OK, 0, 0, 0}};
    if (out_size > 0)
        out[0] = 0;
    /* (an empty file may come with no bytes at all: in may be null) */
    if (const void* nul = in_len ? std::memchr(in, 0, in_len) : nullptr) {
        r.status = HAN_TEXT_NOT_TEXT;
        r.fault.offset = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - in);
        return r;
    }
    const bool bom = in_len >= 3 && std::memcmp(in, HAN_TEXT_BOM, 3) == 0;
    r.code = code ? *code : bom ? HAN_CODE_UTF8 : han_code_guess(in, in_len);
    r.bom = bom && r.code == HAN_CODE_UTF8;
    const std::size_t skip = r.bom ? 3 : 0;
    if (out_size < han_text_room(in, in_len)) {
        r.status = HAN_TEXT_NO_ROOM;
        return r;
    }
    const std::size_t mixed_size = in_len - skip + 1;
    std::uint8_t* mixed = out + out_size - mixed_size;
    const std::uint8_t marking = (flags & HAN_TEXT_STRICT) ? 0 : HAN_CONV_FLAG_MARK | HAN_CONV_FLAG_MARK_BAD;
    const HanConvResult c = han_code_to_johab(r.code, in + skip, in_len - skip, mixed, mixed_size, marking);
    if (c.status != HAN_CONV_OK) {
        r.status = HAN_TEXT_REFUSED;
        r.fault = c;
        r.fault.offset += skip;
        out[0] = 0;
        return r;
    }
    r.marks = c.marked;
    if (c.marked)
        r.fault = HanConvResult{c.first_mark, 0, c.offset + skip, c.value};
    r.length = han_text_tidy(mixed, c.length, out, out_size);
    return r;
}

std::size_t han_text_rows(const std::uint8_t* text, std::size_t length, int cells, HanTextRow* rows,
                          std::size_t max_rows)
{
    std::size_t count = 0, start = 0;
    int used = 0;
    auto end_row = [&](std::size_t end) {
        if (rows && count < max_rows)
            rows[count] = HanTextRow{static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(end - start)};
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
        if (used + w > cells && used > 0) {
            end_row(i);
            start = i;
            used = 0;
        }
        used += w;
        i += static_cast<std::size_t>(w);
    }
    if (start < length)
        end_row(length);
    return count;
}
