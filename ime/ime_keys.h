// ime_keys.h - the keys that type a UTF-8 text in the line editor.
//
// Hangul syllables and jamo become their keys in the current layout (in
// two-set a doubled consonant with Shift, a compound vowel or final as two
// keys; in three-set a jamo's own key, or the two keys of its double or
// compound), ASCII characters the key that types them.  Shift+Space is put in wherever the editor has to
// change between English and Hangul mode, and the right arrow (which commits
// the composing syllable) wherever the next jamo would otherwise join the
// syllable before it, as ㅗ followed by ㅏ would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/* The keys the line editor reads besides the layout's letters and
 * characters, by make code (scan code set 1): the keyboard driver's codes
 * for them (kbd.h, which edit.cpp holds these to), named for the editor
 * here, where the programs that type into it can read them without the
 * driver. */
constexpr std::uint8_t IME_KEY_ENTER = 0x1C;     /* ends the editing */
constexpr std::uint8_t IME_KEY_BACKSPACE = 0x0E; /* takes back a jamo or a character */
constexpr std::uint8_t IME_KEY_LEFT_SHIFT = 0x2A;
constexpr std::uint8_t IME_KEY_RIGHT_SHIFT = 0x36;
/* With either Shift key held, Space switches between English and Hangul
 * mode (unless the call is English only); otherwise it types a space. */
constexpr std::uint8_t IME_KEY_SPACE = 0x39;
constexpr std::uint8_t IME_KEY_RIGHT = 0x4D; /* the right arrow: commits the composing syllable */
/* The Hanja key: a list of the hanja (or, after a lone consonant, the
 * symbols) the syllable at or before the cursor converts to. */
constexpr std::uint8_t IME_KEY_F9 = 0x43;
/* The keys of the candidate list (the console's choice list, console.h)
 * besides Enter, Space, the right arrow, Home, End and the digits 1-9
 * (make codes 02h-0Ah). */
constexpr std::uint8_t IME_KEY_ESCAPE = 0x01;    /* closes it, nothing changed */
constexpr std::uint8_t IME_KEY_LEFT = 0x4B;      /* the highlight back */
constexpr std::uint8_t IME_KEY_UP = 0x48;        /* the same; in the editor, a history's line before */
constexpr std::uint8_t IME_KEY_DOWN = 0x50;      /* the highlight on; in the editor, a history's line after */
constexpr std::uint8_t IME_KEY_PAGE_UP = 0x49;   /* a page back */
constexpr std::uint8_t IME_KEY_PAGE_DOWN = 0x51; /* a page on */

/* One key press: make code (scan code set 1) and whether Shift is held. */
struct ImeKey {
    std::uint8_t code;  /* the make code */
    std::uint8_t shift; /* 1: Shift is held around it */
};

/* How ime_utf8_to_keys went. */
struct ImeKeysResult {
    bool ok; /* every character has its keys */
    /* Without ok: byte position of the first character that no key types
     * (or of bytes that are not UTF-8). */
    std::size_t offset;
    /* The editor's mode after the last key: 0 English, 1 Hangul. */
    std::uint8_t mode;
};

/* keys.cpp */
/* Appends to *keys the presses that type the 0-terminated UTF-8 text in the
 * current layout (ime_set_layout), starting in editor mode `mode` (0
 * English, 1 Hangul).  On failure *keys
 * holds the presses of the text before the fault. */
ImeKeysResult ime_utf8_to_keys(const char* utf8, std::uint8_t mode, std::vector<ImeKey>* keys);
