// reader.h - the reader program: a Korean text file a page at a time.
//
// It reads the file named by its argument, in the code --from CODE names
// (UTF-8, CP949 or UHC, EUC-KR, JOHAB) or the one it is guessed to be
// (hangul/cp949.h), and shows it on the 640x480 screen, 29 rows of 80 cells
// a page over a status row with the file's name, its code and the page.  A
// line longer than a row goes on in the next one, broken before a
// character, never inside a two-byte code; tabs stop every 8 cells.  It
// reads forgivingly (hangul/text_page.h): a UTF-8 byte-order mark is
// skipped, and a byte that is no code, a character cut at the end and a
// character with no Johab form each show as one '?', counted in the status
// row.
//
// Keys: Page Down or Space the next page, Page Up the one before, Down and
// Up a row, Home and End the first and last page, Escape ends it.
//
// A file that cannot be read or is no text at all (it holds a 0 byte), or
// no file named, is one line on standard error and exit status 1, before
// the screen changes mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/program.h"

/* The page: rows of text, cells a row, where the status row is. */
constexpr int APP_READER_ROWS = 29;
constexpr int APP_READER_CELLS = 80;
constexpr int APP_READER_STATUS_Y = 464;

/* Palette entries it draws in. */
constexpr std::uint8_t APP_READER_PAPER = 0;
constexpr std::uint8_t APP_READER_INK = 1;
constexpr std::uint8_t APP_READER_BAR = 2;
constexpr std::uint8_t APP_READER_BAR_INK = 3;

/* app_reader_run:
 *  the whole reader on the file at path, read in the code named from
 *  (UTF-8, CP949, EUC-KR, JOHAB; nullptr: the code it is guessed to be); 0
 *  after Escape, 1 (and one line) when the file cannot be read or is no
 *  text, 2 for a name that is no code.
 */
int app_reader_run(const char* path, const char* from);

extern const HfProgram app_reader_program;
