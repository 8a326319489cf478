// ime_keys.h - the keys that type a UTF-8 text in the line editor.
//
// Hangul syllables and jamo become their two-set keys (a doubled consonant
// with Shift, a compound vowel or final as two keys), ASCII characters the
// US key that types them.  Shift+Space is put in wherever the editor has to
// change between English and Hangul mode, and the right arrow (which commits
// the composing syllable) wherever the next jamo would otherwise join the
// syllable before it, as ㅗ followed by ㅏ would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
/* Appends to *keys the presses that type the 0-terminated UTF-8 text,
 * starting in editor mode `mode` (0 English, 1 Hangul).  On failure *keys
 * holds the presses of the text before the fault. */
ImeKeysResult ime_utf8_to_keys(const char* utf8, std::uint8_t mode, std::vector<ImeKey>* keys);
