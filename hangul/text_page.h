// text_page.h - a text file as a reader shows it, a page of rows at a time.
//
// A Korean text file comes in UTF-8, CP949, EUC-KR or Johab, with CR LF,
// LF or CR line ends and tabs.  han_text_read turns its bytes into one
// mixed string as the page shows it: its code guessed unless it is given,
// a UTF-8 byte-order mark skipped, line ends made '\n', each tab spaces to
// the next stop of 8 cells.  It reads forgivingly, as a reader should: a
// byte that is no code, a character cut at the end of the file and a
// character with no Johab form each become one mark (HAN_CONV_MARK_CHAR),
// counted, with the place of the first in the file.  Only a file that is no
// text at all (one with a 0 byte in it: a program, a picture, UTF-16) is
// refused; with HAN_TEXT_STRICT the first mark refuses it too.
// han_text_rows then breaks the text into rows of so many cells, before a
// character, never inside a two-byte code.  Nothing here draws: the reader
// and `hanframe render --file` draw the rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/cp949.h"
#include "hangul/utf8.h"

/* How han_text_read went. */
enum HanTextStatus : std::uint8_t {
    HAN_TEXT_OK = 0,       /* read whole, its marks counted */
    HAN_TEXT_NOT_TEXT = 1, /* a 0 byte in it: no text file */
    HAN_TEXT_REFUSED = 2,  /* HAN_TEXT_STRICT, and a fault where a mark would be */
    HAN_TEXT_NO_ROOM = 3,  /* out is smaller than han_text_room */
};

/* The flag of han_text_read: refuse the file at its first fault. */
constexpr std::uint8_t HAN_TEXT_STRICT = 1;

/* The width of a tab stop, in cells. */
constexpr int HAN_TEXT_TAB = 8;

/* What han_text_read made of a file. */
struct HanTextRead {
    HanTextStatus status; /* how it went */
    HanCode code;        /* the code it was read in */
    bool bom;            /* a UTF-8 byte-order mark was skipped */
    std::size_t length;  /* bytes of the text, without its terminating 0 */
    std::size_t marks;   /* bytes and characters shown as HAN_CONV_MARK_CHAR */
    /* With marks, the first of them; with HAN_TEXT_REFUSED, the fault: as a
     * conversion that stops there gives it (han_conv_describe tells it),
     * its offset counted in the file's bytes from 0.  With
     * HAN_TEXT_NOT_TEXT, offset is that of the first 0 byte. */
    HanConvResult fault;
};

/* One row of a page: where it starts in the text and its bytes. */
struct HanTextRow {
    std::uint32_t start;  /* the byte of the text it starts at */
    std::uint16_t length; /* its bytes */
};

/* ---- text_page.cpp ---- */

/* The bytes han_text_read may need for in_len bytes of a file, its 0
 * included: each tab can become 8 spaces. */
std::size_t han_text_room(const std::uint8_t* in, std::size_t in_len);

/* Reads in_len bytes of a text file into out (out_size bytes, at least
 * han_text_room's; 0-terminated), in the code *code, or the one
 * han_code_guess finds when code is nullptr (UTF-8 after a byte-order
 * mark).  flags: 0 or HAN_TEXT_STRICT. */
HanTextRead han_text_read(const std::uint8_t* in, std::size_t in_len, const HanCode* code, std::uint8_t flags,
                          std::uint8_t* out, std::size_t out_size);

/* Writes a mixed string of length bytes as the page shows it into out
 * (0-terminated, at most out_size bytes): CR before LF dropped, a lone CR
 * a line end too, each tab spaces to the next stop of HAN_TEXT_TAB cells (a
 * two-byte code taking two), a 0 byte a space.  Returns the length the
 * whole text takes (without its 0), which may be more than was written:
 * length + 7 * the tabs + 1 bytes are always enough. */
std::size_t han_text_tidy(const std::uint8_t* mixed, std::size_t length, std::uint8_t* out, std::size_t out_size);

/* Breaks a tidy text of length bytes (lines ended by '\n') into rows of at
 * most cells cells, a two-byte code taking two, a code never split; writes
 * at most max_rows rows (rows may be nullptr to count them) and returns
 * how many there are.  A text that does not end in '\n' still ends its
 * last row; an empty text has none. */
std::size_t han_text_rows(const std::uint8_t* text, std::size_t length, int cells, HanTextRow* rows,
                          std::size_t max_rows);
