// kbd_chars.h - what the keycaps of the US keyboard type: one row per key,
// read off the caps, spread over a table by make code at compile time.
// The type-ahead queue gives each key it hands out its character from
// here, and the line editor's English mode types these characters (its
// layout tables are built from this one).
#pragma once

#include <cstdint>

/* One key. */
struct KbdCharRow {
    std::uint8_t code;           /* its make code */
    std::uint8_t plain, shifted; /* its character without and with Shift */
};

/* The 51 keys that type a character; every other code types nothing. */
inline constexpr KbdCharRow kbd_char_rows[] = {
    {0x02, '1', '!'},  /* 1 */
    {0x03, '2', '@'},  /* 2 */
    {0x04, '3', '#'},  /* 3 */
    {0x05, '4', '$'},  /* 4 */
    {0x06, '5', '%'},  /* 5 */
    {0x07, '6', '^'},  /* 6 */
    {0x08, '7', '&'},  /* 7 */
    {0x09, '8', '*'},  /* 8 */
    {0x0A, '9', '('},  /* 9 */
    {0x0B, '0', ')'},  /* 0 */
    {0x0C, '-', '_'},  /* minus */
    {0x0D, '=', '+'},  /* equals */
    {0x10, 'q', 'Q'},  /* q */
    {0x11, 'w', 'W'},  /* w */
    {0x12, 'e', 'E'},  /* e */
    {0x13, 'r', 'R'},  /* r */
    {0x14, 't', 'T'},  /* t */
    {0x15, 'y', 'Y'},  /* y */
    {0x16, 'u', 'U'},  /* u */
    {0x17, 'i', 'I'},  /* i */
    {0x18, 'o', 'O'},  /* o */
    {0x19, 'p', 'P'},  /* p */
    {0x1A, '[', '{'},  /* left bracket */
    {0x1B, ']', '}'},  /* right bracket */
    {0x1E, 'a', 'A'},  /* a */
    {0x1F, 's', 'S'},  /* s */
    {0x20, 'd', 'D'},  /* d */
    {0x21, 'f', 'F'},  /* f */
    {0x22, 'g', 'G'},  /* g */
    {0x23, 'h', 'H'},  /* h */
    {0x24, 'j', 'J'},  /* j */
    {0x25, 'k', 'K'},  /* k */
    {0x26, 'l', 'L'},  /* l */
    {0x27, ';', ':'},  /* semicolon */
    {0x28, '\'', '"'}, /* apostrophe */
    {0x29, '`', '~'},  /* grave accent */
    {0x2B, '\\', '|'}, /* backslash */
    {0x2C, 'z', 'Z'},  /* z */
    {0x2D, 'x', 'X'},  /* x */
    {0x2E, 'c', 'C'},  /* c */
    {0x2F, 'v', 'V'},  /* v */
    {0x30, 'b', 'B'},  /* b */
    {0x31, 'n', 'N'},  /* n */
    {0x32, 'm', 'M'},  /* m */
    {0x33, ',', '<'},  /* comma */
    {0x34, '.', '>'},  /* full stop */
    {0x35, '/', '?'},  /* slash */
    {0x37, '*', '*'},  /* keypad star */
    {0x39, ' ', ' '},  /* Space */
    {0x4A, '-', '-'},  /* keypad minus */
    {0x4E, '+', '+'},  /* keypad plus */
};

/* The keycaps by make code. */
struct KbdChars {
    std::uint8_t c[2][128]; /* [Shift state][make code]: the character, 0 for none */
};

/* kbd_chars_build:
 *  Spreads the rows over the table.
 */
constexpr KbdChars kbd_chars_build()
{
    KbdChars t{};
    for (const KbdCharRow& r : kbd_char_rows) {
        t.c[0][r.code] = r.plain;
        t.c[1][r.code] = r.shifted;
    }
    return t;
}

/* The table, by Shift state (0 or 1) and make code. */
inline constexpr KbdChars kbd_chars = kbd_chars_build();

/* kbd_key_char:
 *  The character the cap of key `code` types on the US keyboard, shifted
 *  when `shift` is non-zero: a letter, digit, punctuation mark, Space or a
 *  keypad operator; 0 for any other key and for a code past 127.
 */
constexpr std::uint8_t kbd_key_char(std::uint8_t code, std::uint8_t shift)
{
    return code < 128 ? kbd_chars.c[shift ? 1 : 0][code] : 0;
}
