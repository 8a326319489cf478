// hanja_words.h - the word dictionary of the Hanja key, WORDS.DIC: the
// hanja of Korean words (대한민국 大韓民國), a file of its own beside
// HANJA.DIC, which holds the single syllables'.
//
// For every word of two syllables or more that libhangul's hanja.txt has
// (the reading, in Hangul), its conversions whose every character KS X
// 1001 has (hanja mostly, some with Hangul or ASCII kept), each with its
// meaning, in the list's order.  It is made at build time (tools/hanjadic,
// --words).  Nothing of it stays in memory but its header: each lookup
// finds its key's block by a binary search of the index on disk and reads
// that one block, so a DOS program is no bigger for it.
//
// The file, its numbers little-endian:
//   header, 32 bytes: "HWRD"; the version (16 bits, 1); the longest key in
//     syllables (16 bits, 2-HAN_WORDS_MAX_SYLLABLES); the number of keys
//     (32 bits); the number of blocks B (32 bits, 1 or more); the block
//     size (16 bits, HAN_WORDS_BLOCK); 10 bytes 0.
//   the index, B records of HAN_WORDS_INDEX_RECORD bytes, one a block in
//     order: the length of the block's first key in bytes (1 byte, even,
//     4 or more), the key (a mixed string of two-byte codes), 0 after it.
//     The first keys ascend, compared byte by byte.
//   the blocks, B of HAN_WORDS_BLOCK bytes: entries one after another,
//     the first of a block that of the key its index record names, the
//     keys ascending through all the blocks, no entry running past its
//     block, a key length of 0 (or the block's end) after a block's last.  An entry: the key's length in bytes (1 byte), the
//     key, its number of candidates (1 byte, 1 or more), and for each
//     candidate the length of its text (1 byte, 1 or more), the text (a
//     mixed string), the length of its meaning (1 byte) and the meaning (a
//     mixed string), none terminated.
// The file ends with the blocks.
#pragma once

#include <cstddef>
#include <cstdint>

/* The file's layout. */
constexpr char HAN_WORDS_MAGIC[4] = {'H', 'W', 'R', 'D'};
constexpr std::uint16_t HAN_WORDS_VERSION = 1;
constexpr std::uint32_t HAN_WORDS_HEADER_SIZE = 32;
constexpr std::uint16_t HAN_WORDS_BLOCK = 2048;
/* The longest key the file holds, in syllables, and so an index record:
 * the length, the key, a 0. */
constexpr std::uint8_t HAN_WORDS_MAX_SYLLABLES = 23;
constexpr std::uint32_t HAN_WORDS_INDEX_RECORD = 2 + 2 * HAN_WORDS_MAX_SYLLABLES;
/* The blocks the reader takes: the index's size is checked against the
 * file's before it is trusted. */
constexpr std::uint32_t HAN_WORDS_MAX_BLOCKS = 1u << 20;

/* What the last han_words_open made of its file. */
enum HanWordsStatus : std::uint8_t {
    HAN_WORDS_NONE = 0,    /* none opened */
    HAN_WORDS_OPEN = 1,    /* its header read and sound, the file the size it says */
    HAN_WORDS_MISSING = 2, /* the file cannot be opened */
    HAN_WORDS_DAMAGED = 3, /* a header, index or block that is not as described */
    HAN_WORDS_LATER = 4,   /* not there yet: han_words_fetch brings it at the first lookup */
};

/* One candidate of a word: the text that replaces the `replaces` bytes of
 * the word that end it (a suffix of the word looked up), and its meaning;
 * text and meaning are mixed strings, not terminated, in the caller's
 * area. */
struct HanWordCandidate {
    const std::uint8_t* text;     /* the text, a mixed string not terminated */
    std::uint8_t text_length;     /* its bytes, 1 or more */
    std::uint8_t replaces;        /* the bytes of the word it replaces, ending the word */
    const std::uint8_t* meaning;  /* the meaning, a mixed string not terminated */
    std::uint8_t meaning_length;  /* its bytes, 0-255 */
};

/* hanja_words.cpp */

/* How a page that has no file system of its own gets the file the first
 * time a word is looked up (the web build sets it: a fetch from beside the
 * page); nullptr elsewhere.  It returns whether the file is there now. */
extern bool (*han_words_fetch)(const char* path);

/* Opens the word dictionary at path: reads and checks its header and its
 * size, and keeps the path.  A file that cannot be opened leaves none
 * open with one warning line, unless han_words_fetch is set: then the
 * status is HAN_WORDS_LATER and the first lookup fetches and opens it. */
HanWordsStatus han_words_open(const char* path);

/* The outcome of the last han_words_open (or of the fetch and open a
 * lookup made); HAN_WORDS_DAMAGED too when a lookup found a block damaged,
 * after which none is open. */
HanWordsStatus han_words_status();

/* Closes the dictionary: no word is found until the next han_words_open. */
void han_words_close();

/* The candidates of every ending of the mixed string `word` (`bytes`
 * bytes of two-byte codes) of two syllables or more that the dictionary
 * holds, the longest ending first and each ending's in the dictionary's
 * order, as libhangul's hanja_table_match_suffix lists them: at most max
 * into out, their texts and meanings copied into `area` (area_size bytes;
 * a candidate that does not fit ends the list).  The number put in out; 0
 * with no dictionary open, or for a word with no ending it holds.  Entries
 * that are not as described close the dictionary with one warning line. */
std::uint16_t han_words_match_suffix(const std::uint8_t* word, std::size_t bytes, HanWordCandidate* out,
                                     std::uint16_t max, std::uint8_t* area, std::size_t area_size);
