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
    const unsigned char* in = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t i = 0, o = 0;
    while (in[i] != 0) {
        char32_t c = 0;
        JohabCode code = 0;
        const std::size_t n = han_utf8_next_code(in + i, &c, &code);
        if (n == 0)
            return han_conv_fail(HAN_CONV_BAD_UTF8, i, in[i], o, out, out_size);
        if (c < 0x80) {
            if (o + 1 >= out_size)
                return han_conv_fail(HAN_CONV_NO_ROOM, i, c, o, out, out_size);
            out[o++] = static_cast<std::uint8_t>(c);
        } else {
            if (code == 0)
                return han_conv_fail(HAN_CONV_NO_JOHAB, i, c, o, out, out_size);
            if (o + 2 >= out_size)
                return han_conv_fail(HAN_CONV_NO_ROOM, i, c, o, out, out_size);
            out[o++] = static_cast<std::uint8_t>(code >> 8);
            out[o++] = static_cast<std::uint8_t>(code & 0xFF);
        }
        i += n;
    }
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
        if (text[i + 1] == 0)
            return han_conv_fail(HAN_CONV_CUT_CODE, i, text[i], o, dst, out_size);
        const JohabCode code = static_cast<JohabCode>(text[i] << 8 | text[i + 1]);
        char32_t chars[HAN_CHARS_PER_CODE];
        const std::size_t count = han_johab_chars(code, chars);
        if (count == 0)
            return han_conv_fail(HAN_CONV_NO_UNICODE, i, code, o, dst, out_size);
        std::uint8_t bytes[HAN_UTF8_PER_CODE + 3];
        std::size_t n = 0;
        for (std::size_t k = 0; k < count; k++)
            n += han_utf8_put(chars[k], bytes + n);
        if (o + n >= out_size)
            return han_conv_fail(HAN_CONV_NO_ROOM, i, code, o, dst, out_size);
        for (std::size_t k = 0; k < n; k++)
            dst[o++] = bytes[k];
        i += 2;
    }
    if (out_size == 0)
        return HanConvResult{HAN_CONV_NO_ROOM, 0, i, 0};
    dst[o] = 0;
    return HanConvResult{HAN_CONV_OK, o, 0, 0};
}

/* han_conv_name_chars:
 *  "U+XXXX (c)" for count characters: each code point, then the
 *  characters themselves in UTF-8 (left out when one is a control
 *  character, which the terminal would act on).
 */
void han_conv_name_chars(const char32_t* chars, std::size_t count, char* out, std::size_t out_size)
{
    std::size_t used = 0;
    auto put = [&](const char* piece, std::size_t n) {
        for (std::size_t k = 0; k < n && used + 1 < out_size; k++)
            out[used++] = piece[k];
    };
    for (std::size_t k = 0; k < count; k++) {
        char number[16];
        const int n = std::snprintf(number, sizeof number, "%sU+%04X", k ? " " : "", static_cast<unsigned>(chars[k]));
        put(number, static_cast<std::size_t>(n));
    }
    bool printable = true;
    for (std::size_t k = 0; k < count; k++)
        printable = printable && chars[k] >= 0x20 && chars[k] != 0x7F && !(chars[k] >= 0x80 && chars[k] < 0xA0);
    if (printable) {
        put(" (", 2);
        for (std::size_t k = 0; k < count; k++) {
            std::uint8_t bytes[4];
            put(reinterpret_cast<const char*>(bytes), han_utf8_put(chars[k], bytes));
        }
        put(")", 1);
    }
    if (out_size > 0)
        out[used] = 0;
}

/* han_char_name:
 *  han_conv_name_chars of one character.
 */
void han_char_name(char32_t c, char* out, std::size_t out_size)
{
    han_conv_name_chars(&c, 1, out, out_size);
}

/* han_conv_name_code:
 *  han_conv_name_chars of the characters a Johab code stands for.
 */
void han_conv_name_code(JohabCode code, char* out, std::size_t out_size)
{
    char32_t chars[HAN_CHARS_PER_CODE];
    const std::size_t count = han_johab_chars(code, chars);
    han_conv_name_chars(chars, count, out, out_size);
}

/* han_conv_describe:
 *  The one-line message of a conversion result.
 */
void han_conv_describe(const HanConvResult& result, char* out, std::size_t out_size)
{
    const unsigned long at = static_cast<unsigned long>(result.offset);
    const unsigned value = static_cast<unsigned>(result.value);
    char named[64];
    switch (result.status) {
    case HAN_CONV_OK:
        std::snprintf(out, out_size, "ok");
        break;
    case HAN_CONV_NO_JOHAB:
        han_char_name(result.value, named, sizeof named);
        std::snprintf(out, out_size, "%s at byte %lu has no Johab form", named, at);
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
    case HAN_CONV_NO_KSX1001:
        han_conv_name_code(static_cast<JohabCode>(value), named, sizeof named);
        std::snprintf(out, out_size, "%s at byte %lu is not in KS X 1001: no EUC-KR form", named, at);
        break;
    case HAN_CONV_NO_CP949:
        han_conv_name_code(static_cast<JohabCode>(value), named, sizeof named);
        std::snprintf(out, out_size, "%s at byte %lu has no CP949 form", named, at);
        break;
    case HAN_CONV_BAD_CODE:
        std::snprintf(out, out_size, value > 0xFF ? "invalid code 0x%04X at byte %lu" : "invalid byte 0x%02X at byte %lu",
                      value, at);
        break;
    }
}
