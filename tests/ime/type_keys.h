// type_keys.h - key strings for the Hangul input tests.
//
// A key string names keys by the US letters on their caps: a lower-case
// letter is that key, an upper-case one Shift with it; '\b' takes back a
// jamo and '>' commits, as the line editor's Backspace and right arrow do.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "ime/ime.h"

/* The make code of a letter key, from the keyboard's own rows; 0 for any
 * other character. */
inline std::uint8_t test_letter_code(char c)
{
    static const char* const rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const std::uint8_t starts[3] = {0x10, 0x1E, 0x2C};
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (int r = 0; r < 3; r++) {
        const char* at = std::strchr(rows[r], lower);
        if (lower != 0 && at)
            return static_cast<std::uint8_t>(starts[r] + (at - rows[r]));
    }
    return 0;
}

/* Types a key string into text from cursor; returns the cursor. */
inline std::uint16_t test_type(std::uint8_t* text, std::uint16_t cursor, const char* keys)
{
    for (; *keys; keys++) {
        if (*keys == '\b')
            ime_take_back_jamo(text, cursor);
        else if (*keys == '>')
            cursor = ime_commit(text, cursor);
        else
            cursor = ime_compose_key(text, cursor, test_letter_code(*keys),
                                     (*keys >= 'A' && *keys <= 'Z') ? 1 : 0);
    }
    return cursor;
}

/* The bytes of a text up to its terminating 0, as hex pairs: "D0 65 8B 69". */
inline std::string test_hex(const std::uint8_t* text)
{
    std::string out;
    char pair[4];
    for (; *text; text++) {
        std::snprintf(pair, sizeof pair, "%02X", *text);
        if (!out.empty())
            out += ' ';
        out += pair;
    }
    return out;
}
