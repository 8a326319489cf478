// runner_text.cpp - a program's result as the runner prints it.
#include "runner/runner_text.h"

#include <cstdio>

#include "hangul/utf8.h"

std::string runner_text_utf8(const std::uint8_t* text)
{
    std::string out;
    for (std::size_t i = 0; text[i];) {
        if (text[i] < 0x80) {
            out += static_cast<char>(text[i++]);
            continue;
        }
        const std::uint8_t pair[3] = {text[i], text[i + 1], 0};
        char utf8[HAN_UTF8_PER_CODE + 1];
        const HanConvResult r = han_johab_to_utf8(pair, utf8, sizeof utf8);
        out += r.status == HAN_CONV_OK ? std::string(utf8, r.length) : std::string("\xEF\xBF\xBD");
        if (!text[i + 1])
            break;
        i += 2;
    }
    return out;
}

std::string runner_text_char_at(const char* utf8, std::size_t offset)
{
    const unsigned char* at = reinterpret_cast<const unsigned char*>(utf8) + offset;
    char32_t c = 0;
    char name[32];
    if (han_utf8_next(at, &c) == 0)
        std::snprintf(name, sizeof name, "byte 0x%02X", *at);
    else
        han_char_name(c, name, sizeof name);
    return name;
}

std::string runner_text_hex(const std::uint8_t* text)
{
    std::string out;
    // Two digits and snprintf's terminating 0; 0xA2 gives "A2".
    char digits[3];
    for (std::size_t i = 0; text[i]; i++) {
        std::snprintf(digits, sizeof digits, "%02X", text[i]);
        out += digits;
    }
    return out;
}
