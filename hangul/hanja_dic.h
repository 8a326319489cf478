// hanja_dic.h - the dictionary of the Hanja key, HANJA.DIC.
//
// For every key, a syllable or (for the symbols) a lone consonant, the
// characters of KS X 1001 it converts to, in the order of the dictionary
// it was made from (the most frequent first), each with its meaning: a
// mixed string, empty when there is none.  The file is made at build time
// from libhangul's hanja.txt and mssymbol.txt (tools/hanjadic); a program
// opens it once, and the line editor's Hanja key (F9) looks a key up when
// it is pressed: only the index stays in memory, a key's entries are read
// from the file on demand.
//
// The file, its numbers little-endian:
//   header, 16 bytes: "HDIC"; the version (16 bits, 1); the number of keys
//     K (16 bits, 1-HAN_DIC_MAX_KEYS); the size E of the entry area (32
//     bits); 4 bytes 0
//   the index, K records of 8 bytes, the keys in ascending order: the key's
//     Johab code (16 bits); its number of candidates (16 bits, 1 or more);
//     where its entries start in the entry area (32 bits).  The first key's
//     entries start at 0, each key's end where the next key's start, the
//     last key's at E.
//   the entry area, E bytes: for each candidate in order, its Johab code
//     (2 bytes, high byte first, as in a mixed string), the length of its
//     meaning (1 byte), and the meaning (a mixed string of that many bytes,
//     no terminator).
// The file ends with the entry area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/johab.h"

/* The file's layout. */
constexpr char HAN_DIC_MAGIC[4] = {'H', 'D', 'I', 'C'};
constexpr std::uint16_t HAN_DIC_VERSION = 1;
constexpr std::uint32_t HAN_DIC_HEADER_SIZE = 16;
constexpr std::uint32_t HAN_DIC_INDEX_RECORD = 8;
/* What the reader takes: keys in the index, the bytes of one key's
 * entries (so its candidates, 3 bytes each at least). */
constexpr std::uint16_t HAN_DIC_MAX_KEYS = 1024;
constexpr std::uint32_t HAN_DIC_MAX_ENTRY_BYTES = 16384;
constexpr std::uint16_t HAN_DIC_MAX_CANDIDATES = HAN_DIC_MAX_ENTRY_BYTES / 3;

/* What the last han_dic_open made of its file. */
enum HanDicStatus : std::uint8_t {
    HAN_DIC_NONE = 0,    /* none opened */
    HAN_DIC_OPEN = 1,    /* its index read whole and sound */
    HAN_DIC_MISSING = 2, /* the file cannot be opened */
    HAN_DIC_DAMAGED = 3, /* a header, index or entries that are not as described */
};

/* One candidate of a key: its Johab code and its meaning, meaning_length
 * bytes of a mixed string (not terminated) that stay as they are until the
 * next han_dic_lookup. */
struct HanDicCandidate {
    JohabCode code;               /* the hanja, symbol or jamo */
    std::uint8_t meaning_length;  /* bytes of the meaning, 0-255 */
    const std::uint8_t* meaning;  /* the meaning, a mixed string not terminated */
    const std::uint8_t* text;     /* the code's two bytes, high first, as a mixed string holds them */
};

/* hanja_dic.cpp */

/* Opens the dictionary at path: reads and checks its header and index and
 * keeps the index and the path (the entries are read on demand).  A file
 * that cannot be opened, or whose header or index is not as described,
 * leaves no dictionary open and prints one warning line. */
HanDicStatus han_dic_open(const char* path);

/* The outcome of the last han_dic_open; HAN_DIC_DAMAGED too when a lookup
 * since found a key's entries damaged, after which none is open. */
HanDicStatus han_dic_status();

/* Closes the dictionary: no key is found until the next han_dic_open. */
void han_dic_close();

/* The key of a code: the Johab code of the character it stands for, as
 * the conversions write it (a jamo written as a final alone, as its
 * initial, say); 0 for a code of no syllable or jamo. */
JohabCode han_dic_key(JohabCode code);

/* Reads the candidates of key (as han_dic_key gives it) from the file into
 * out, at most max of them, and gives how many there are (0 for a key the
 * index does not hold, or with no dictionary open).  Entries that are not
 * as described (a code that is no character of KS X 1001, a meaning that
 * runs past them, a file changed since it was opened) give 0, close the
 * dictionary and print one warning line. */
std::uint16_t han_dic_lookup(JohabCode key, HanDicCandidate* out, std::uint16_t max);
