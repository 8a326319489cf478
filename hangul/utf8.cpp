// utf8.cpp - run-time conversions between UTF-8 and mixed strings.
#include <cstdio>

#include "hangul/utf8.h"

/* han_conv_fail:
 *  Ends a conversion at a fault, keeping what was written terminated.
 */
static HanConvResult han_conv_fail(HanConvStatus status, std::size_t offset, std::uint32_t value,
                                   std::size_t length, std::uint8_t* out, std::size_t out_size)
{
    // Nothing may be written to a zero-size buffer. In the two conversions below, length stays
    // under out_size whenever out_size is above 0, so the terminator lands right after the last
    // whole character; the clamp covers a length that has reached the end.
    if (out_size > 0)
        out[length < out_size ? length : out_size - 1] = 0;
    return HanConvResult{status, length, offset, value};
}

/* han_utf8_to_johab:
 *  ASCII bytes are copied, syllables and the characters of KS X 1001 become
 *  their two Johab bytes; anything else stops the conversion with its
 *  position.
 */
HanConvResult han_utf8_to_johab(const char* utf8, std::uint8_t* out, std::size_t out_size)
{
    // Unsigned, so that bytes from 0x80 up meet the range tests of han_utf8_next as positive
    // values.
    const unsigned char* in = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t i = 0, o = 0;
    while (in[i] != 0) {
        char32_t c = 0;
        const std::size_t n = han_utf8_next(in + i, &c);
        // The offset and value reported are those of the sequence's first byte, even when a later
        // byte is the bad one: E0 41 gives 0xE0.
        if (n == 0)
            return han_conv_fail(HAN_CONV_BAD_UTF8, i, in[i], o, out, out_size);
        if (c < 0x80) {
            // One byte for the character and one kept for the terminator: an out_size of 4 holds
            // three ASCII characters.
            if (o + 1 >= out_size)
                return han_conv_fail(HAN_CONV_NO_ROOM, i, c, o, out, out_size);
            out[o++] = static_cast<std::uint8_t>(c);
        } else {
            const JohabCode code = han_johab_from_unicode(c);
            // Tested before the room, so a character without a code is reported as such even when
            // the buffer is full.
            if (code == 0)
                return han_conv_fail(HAN_CONV_NO_JOHAB, i, c, o, out, out_size);
            // Both bytes go in or neither, so a full buffer never ends in half a code.
            if (o + 2 >= out_size)
                return han_conv_fail(HAN_CONV_NO_ROOM, i, c, o, out, out_size);
            // Lead byte first, the order han_johab_to_utf8 reads: U+AC00 has code 0x8861 and is
            // stored as 88 61.
            out[o++] = static_cast<std::uint8_t>(code >> 8);
            out[o++] = static_cast<std::uint8_t>(code & 0xFF);
        }
        i += n;
    }
    // Only an empty input gets here with no buffer, since any character would have failed its room
    // test above.
    if (out_size == 0)
        return HanConvResult{HAN_CONV_NO_ROOM, 0, i, 0};
    out[o] = 0;
    return HanConvResult{HAN_CONV_OK, o, 0, 0};
}

/* han_johab_to_utf8:
 *  ASCII bytes are copied, each Johab code becomes the UTF-8 of its
 *  character; a code that stands for none stops the conversion.
 */
HanConvResult han_johab_to_utf8(const std::uint8_t* text, char* out, std::size_t out_size)
{
    std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(out);
    std::size_t i = 0, o = 0;
    while (text[i] != 0) {
        if (text[i] < 0x80) {
            if (o + 1 >= out_size)
                return han_conv_fail(HAN_CONV_NO_ROOM, i, text[i], o, dst, out_size);
            dst[o++] = text[i++];
            continue;
        }
        // Must come before the code is read: taking the terminator as a second byte would let i +=
        // 2 step past the end of the text.
        if (text[i + 1] == 0)
            return han_conv_fail(HAN_CONV_CUT_CODE, i, text[i], o, dst, out_size);
        const JohabCode code = static_cast<JohabCode>(text[i] << 8 | text[i + 1]);
        const char32_t c = han_unicode_from_johab(code);
        if (c == 0)
            return han_conv_fail(HAN_CONV_NO_UNICODE, i, code, o, dst, out_size);
        /* Every Johab character lies in U+00A1-U+FFE6: two UTF-8 bytes below
         * U+0800, three from there on. */
        const std::size_t n = c < 0x800 ? 2 : 3;
        // The value reported here is the Johab code, not the code point.
        if (o + n >= out_size)
            return han_conv_fail(HAN_CONV_NO_ROOM, i, code, o, dst, out_size);
        if (n == 2) {
            dst[o++] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        } else {
            // U+AC00 becomes EA B0 80: the top 4 bits, the middle 6, then the low 6 written below
            // for both lengths.
            dst[o++] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
            dst[o++] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        }
        dst[o++] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        i += 2;
    }
    if (out_size == 0)
        return HanConvResult{HAN_CONV_NO_ROOM, 0, i, 0};
    dst[o] = 0;
    return HanConvResult{HAN_CONV_OK, o, 0, 0};
}

/* han_conv_describe:
 *  The one-line message of a conversion result.
 */
void han_conv_describe(const HanConvResult& result, char* out, std::size_t out_size)
{
    // The casts match %lu and %X whatever types size_t and uint32_t are on the target.
    const unsigned long at = static_cast<unsigned long>(result.offset);
    const unsigned value = static_cast<unsigned>(result.value);
    // Every status has its case; there is no default, so a value outside the enum would leave out
    // untouched.
    switch (result.status) {
    case HAN_CONV_OK:
        std::snprintf(out, out_size, "ok");
        break;
    case HAN_CONV_NO_JOHAB:
        std::snprintf(out, out_size, "U+%04X at byte %lu has no Johab form", value, at);
        break;
    case HAN_CONV_BAD_UTF8:
        std::snprintf(out, out_size, "invalid UTF-8 at byte %lu (0x%02X)", at, value);
        break;
    case HAN_CONV_NO_UNICODE:
        std::snprintf(out, out_size, "Johab code 0x%04X at byte %lu stands for no character", value, at);
        break;
    case HAN_CONV_CUT_CODE:
        std::snprintf(out, out_size, "lead byte 0x%02X at byte %lu has no second byte", value, at);
        break;
    case HAN_CONV_NO_ROOM:
        std::snprintf(out, out_size, "output full at byte %lu", at);
        break;
    case HAN_CONV_NO_JOHAB_CODE:
        std::snprintf(out, out_size, "code 0x%04X at byte %lu has no Johab form", value, at);
        break;
    // The position is printed before the code here, so the arguments swap places too.
    case HAN_CONV_NO_KSX1001:
        std::snprintf(out, out_size,
                      "the syllable at byte %lu (Johab 0x%04X) is not in KS X 1001: no EUC-KR form", at,
                      value);
        break;
    case HAN_CONV_NO_CP949:
        std::snprintf(out, out_size, "the symbol at byte %lu (Johab 0x%04X) has no CP949 form", at, value);
        break;
    case HAN_CONV_BAD_CODE:
        // The size of the value picks the wording: 0xA1 reads as a byte, 0xA2E8 as a code. Both
        // formats take the same arguments in the same order.
        std::snprintf(out, out_size, value > 0xFF ? "invalid code 0x%04X at byte %lu" : "invalid byte 0x%02X at byte %lu",
                      value, at);
        break;
    }
}
